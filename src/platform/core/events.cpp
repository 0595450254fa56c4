/*
 * Runs nested event loops as pauses and ends the process. Wait_Ms() and Do_Events() each hold a
 * Pause object while events are handled, and the shared count g_pauses lets only the outermost one
 * call the installed hold functions.
 */
#include "platform/core/events.h"

#include "platform/core/openfiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace {

std::function<void()> g_endHandler;
std::function<void()> g_holdBegin;
std::function<void()> g_holdEnd;
int g_pauses = 0;

class Pause {
public:
    Pause()
    {
        // With a pause inside a pause the count goes 0, 1, 2, 1, 0: begin runs on the first step
        // and end on the last.
        if (g_pauses++ == 0 && g_holdBegin)
            g_holdBegin();
    }
    ~Pause()
    {
        if (--g_pauses == 0 && g_holdEnd)
            g_holdEnd();
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
};

}  // namespace

void setPauseHold(std::function<void()> begin, std::function<void()> end)
{
    g_holdBegin = std::move(begin);
    g_holdEnd = std::move(end);
}

void Wait_Ms(double ms)
{
    if (!QCoreApplication::instance()) {
        return;
    }
    if (ms < 1)
        ms = 1;
    const Pause pause;
    QEventLoop loop;
    // Adding 0.5 before the cut rounds to the nearest millisecond: 2.5 waits 3, and 0.2, raised to
    // 1 above, waits 1.
    QTimer::singleShot(static_cast<int>(ms + 0.5), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

void Do_Events()
{
    if (!QCoreApplication::instance())
        return;
    const Pause pause;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void setEndProcessHandler(std::function<void()> handler) { g_endHandler = std::move(handler); }

void End_Process()
{
    Close_All_Files();
    if (g_endHandler)
        g_endHandler();
    // _Exit() runs no destructors or exit handlers, so buffered C output is flushed by hand.
    std::fflush(nullptr);
    std::_Exit(0);
}
