#pragma once
// Lets the program's events run until a condition holds or the time is up; says whether it
// holds.

#include "platform/core/events.h"

#include <QElapsedTimer>

#include <functional>

inline bool waitFor(const std::function<bool()>& done, int ms = 40000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        Wait_Ms(10);
    }
    return true;
}
