#pragma once
// How the upload command reaches its window. The window carries the web engine, which the
// program loads only when the window is first asked for; the program registers the way to
// it at start-up, and without a registration the command opens nothing.

#include <functional>

// open shows the window and says whether it could.
void Set_Upload_Window_Opener(std::function<bool()> open);
bool Upload_Window_Available();
// Shows the upload window; false when none is registered or it could not be shown.
bool Open_Upload_Window();
