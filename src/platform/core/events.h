#pragma once
// Pauses that keep the windows alive, and the end of the process.

#include <functional>

// Pauses for ms milliseconds while window events (timers included) go on being handled.
void Wait_Ms(double ms);
// Handles the window events that are waiting, then returns.
void Do_Events();
// Ends the process at once (after closing the program's open files). Tests replace it.
[[noreturn]] void End_Process();
// Replaces what End_Process does; the replacement must not return (it may throw).
void setEndProcessHandler(std::function<void()> handler);
