#pragma once
// Unloads every window of the program a test may have left open, the main window last, and
// closes the report preview's connection: the next test (or run) starts from none.
void Unload_Program_Windows();
