#include "platform/ui/sendkeys.h"

#include "platform/core/events.h"
#include "platform/core/keynotation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Offered by Qt Gui to deliver a key to the shortcut map first, as a key from the keyboard
// would be (menu shortcuts, Alt+letter mnemonics).
extern Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                                      Qt::KeyboardModifiers mods, const QString& text,
                                                      bool autorep, ushort count);

namespace {

QWidget* keyTarget()
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window)
        return focus;
    return window;
}

void deliver(const keynotation::Stroke& s)
{
    QWidget* target = keyTarget();
    if (!target)
        return;
    if (qt_sendShortcutOverrideEvent(target, 0, s.key, s.modifiers, s.text, false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have moved the focus (Tab) or closed the window; the release goes to
    // whoever has the key now, as it would from a keyboard.
    QWidget* after = keyTarget();
    if (!after)
        return;
    QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
    QCoreApplication::sendEvent(after, &release);
}

}  // namespace

bool Send_Keys(const QString& keys, bool wait)
{
    bool ok = false;
    const QList<keynotation::Stroke> strokes = keynotation::parse(keys, &ok);
    if (!ok)
        return false;
    for (const keynotation::Stroke& s : strokes) {
        deliver(s);
        if (wait)
            Do_Events();
    }
    return true;
}
