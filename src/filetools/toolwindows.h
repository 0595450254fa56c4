#pragma once
// Gives the main window its ways to the file tools (workspace/windowopeners.h).
void Register_File_Tool_Windows();
