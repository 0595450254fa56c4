#pragma once
// Gives the main window its way to the report chooser (workspace/windowopeners.h).
void Register_Report_Window();
