#pragma once
// Reading the system's font configuration takes several milliseconds, and the first text
// drawn waits for it. The program starts reading it on a thread of its own when it starts,
// so that it is read while the application and the main window are set up.

// Starts the reading, once.
void Start_Reading_Font_Configuration();
// Waits until a reading started above is done; returns at once when none was started.
void Wait_For_Font_Configuration();
