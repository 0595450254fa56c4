#pragma once
// The start-up timing switch. With the environment variable named by the caller set to 1,
// the program prints one line when its main window has painted its first frame and ends
// once its own start-up work is through:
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
#include <functional>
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
    Watcher(QWidget* window, std::function<bool()> mayEnd)
        : QObject(window), m_widget(window), m_mayEnd(std::move(mayEnd))
    {
        window->installEventFilter(this);
    }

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
                endWhenAllowed();
            }
            return true;
        }
        return false;
    }

private:
    // The process ends from the event loop itself, once the program says its own work
    // allows it (a start must not be cut off halfway through what it does to the files).
    void endWhenAllowed()
    {
        if (QThread::currentThread()->loopLevel() == 1 && (!m_mayEnd || m_mayEnd()))
            QCoreApplication::exit(0);
        else
            QTimer::singleShot(5, this, &Watcher::endWhenAllowed);
    }

    QWidget* m_widget;
    std::function<bool()> m_mayEnd;
    QWindow* m_surface = nullptr;
    bool m_painted = false;
    bool m_inside = false;
    bool m_done = false;
};

// Watches the window when the variable is set to 1; call before the window is shown.
// After the line the process ends as soon as mayEnd (when given) allows it.
inline void watchIfAsked(QWidget* window, const char* variable, std::function<bool()> mayEnd = {})
{
    if (qEnvironmentVariableIntValue(variable) == 1)
        new Watcher(window, std::move(mayEnd));
}

}  // namespace firstpaint
