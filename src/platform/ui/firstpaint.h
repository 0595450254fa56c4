#pragma once
// The start-up timing switch. With the environment variable named by the caller set to 1,
// the program prints one line when its main window has painted its first frame and then
// ends:
//
//     FIRST_PAINT elapsed_ms=<since the process started> clock_ms=<monotonic clock>
//
// elapsed_ms is counted from the process's start as the system records it (to the system's
// clock tick); clock_ms is the monotonic clock, which lets a caller that noted the same
// clock just before it started the process measure the start to the millisecond.
//
// Header only, with nothing but Qt Widgets, so that a bare comparison program can use the
// very same detection.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace firstpaint {

// The monotonic clock in milliseconds.
inline double clockMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds since this process started, or -1 when the system does not say.
inline double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name in brackets may hold blanks; the fields are counted after it.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the whole line, the start time in clock ticks after boot, is the 20th here.
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) / 1e6;
    return nowMs - startTicks * 1e3 / double(sysconf(_SC_CLK_TCK));
}

class Watcher final : public QObject {
public:
    explicit Watcher(QWidget* window) : QObject(window), m_widget(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (m_done)
            return false;
        if (watched == m_widget) {
            // The window's own surface exists once it is shown.
            if (e->type() == QEvent::Show && !m_surface && m_widget->windowHandle()) {
                m_surface = m_widget->windowHandle();
                m_surface->installEventFilter(this);
            } else if (e->type() == QEvent::Paint) {
                m_painted = true;
            }
            return false;
        }
        if (watched == m_surface && !m_inside &&
            (e->type() == QEvent::Expose || e->type() == QEvent::UpdateRequest)) {
            // The window paints itself and its children and hands the frame to the screen
            // while it handles this event: it is handled here, so that the line follows the
            // frame at once, whatever else is waiting.
            m_inside = true;
            static_cast<QObject*>(m_surface)->event(e);
            m_inside = false;
            if (m_painted) {
                m_done = true;
                std::printf("FIRST_PAINT elapsed_ms=%.1f clock_ms=%.3f\n", msSinceProcessStart(), clockMs());
                std::fflush(stdout);
                exitOnceRunning();
            }
            return true;
        }
        return false;
    }

private:
    // A frame painted inside a pause of the start-up work, before the event loop runs,
    // must not end the process halfway through that work: the end waits for the loop.
    static void exitOnceRunning()
    {
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
        else
            QTimer::singleShot(0, qApp, &exitOnceRunning);
    }

    QWidget* m_widget;
    QWindow* m_surface = nullptr;
    bool m_painted = false;
    bool m_inside = false;
    bool m_done = false;
};

// Watches the window when the variable is set to 1; call before the window is shown.
inline void watchIfAsked(QWidget* window, const char* variable)
{
    if (qEnvironmentVariableIntValue(variable) == 1)
        new Watcher(window);
}

}  // namespace firstpaint
