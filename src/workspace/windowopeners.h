#pragma once
// How the main window reaches the windows built on top of it: the report chooser and the
// file tools. Those windows know the main window, not the other way round; each way to
// them is registered when the program puts its windows together, and a command whose way
// is not registered opens nothing.

#include <functional>

enum class Linked_Window {
    Report_Chooser,
    Copy_Database,
    Merge_Course,
    Duplicate,
    Convert,
    Excel_Import,
    Excel_Export,  // the export runs at once: its window is the main window's banner
};

void Set_Window_Opener(Linked_Window window, std::function<void()> open);
// Runs the registered way; false when there is none.
bool Open_Linked_Window(Linked_Window window);
