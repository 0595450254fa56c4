#include "platform/core/events.h"

#include "platform/core/openfiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace {
std::function<void()> g_endHandler;
}

void Wait_Ms(double ms)
{
    if (!QCoreApplication::instance()) {
        return;
    }
    if (ms < 1)
        ms = 1;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(ms + 0.5), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

void Do_Events()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void setEndProcessHandler(std::function<void()> handler) { g_endHandler = std::move(handler); }

void End_Process()
{
    Close_All_Files();
    if (g_endHandler)
        g_endHandler();
    std::fflush(nullptr);
    std::_Exit(0);
}
