#pragma once
// Pauses that keep the windows alive, and the end of the process.

#include <functional>

// Pauses for ms milliseconds while window events (timers included) go on being handled.
void Wait_Ms(double ms);
// Handles the window events that are waiting, then returns.
void Do_Events();
// Both pause inside a command that is still running, so neither lets the user's input reach
// the windows that were there when the pause began: the windows' layer installs the hold,
// begun when the outermost pause begins and ended when it ends. A pause inside a pause
// (a timer's handler pausing) runs under the hold already in force.
void setPauseHold(std::function<void()> begin, std::function<void()> end);
// Ends the process at once (after closing the program's open files). Tests replace it.
[[noreturn]] void End_Process();
// Replaces what End_Process does; the replacement must not return (it may throw).
void setEndProcessHandler(std::function<void()> handler);
