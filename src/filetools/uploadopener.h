#pragma once
// How the upload command reaches its window. The window carries the web engine, which only
// the program itself (and the tests of that window) link; the program registers the window
// at start-up, and without a registration the command opens nothing.

#include <functional>

void Set_Upload_Window_Opener(std::function<void()> open);
bool Upload_Window_Available();
// Shows the upload window; false when none is registered.
bool Open_Upload_Window();
