#pragma once
// The window manager's close box, and Alt+F4, end a window the way its own way out does
// (its Exit or Cancel button), so that whatever that way out sets right (the main window
// enabled, the result view shown again, a wait let go) is set right as well.

#include <functional>

class FormBase;
class QCloseEvent;

// For a window's closeEvent: the close itself is refused and `wayOut` runs instead, which
// unloads the window. A close that comes while a command pauses is dropped, as the user's
// clicks then are; a window already on its way out just closes.
void Close_By_Way_Out(FormBase& window, QCloseEvent* e, const std::function<void()>& wayOut);
