#include "platform/ui/sendkeys.h"

#include "platform/core/events.h"
#include "platform/core/keynotation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QWidget>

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

bool usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

bool actionUsable(const QAction* a, const QWidget* window)
{
    if (!a->isEnabled())
        return false;
    // Where the action is shown decides whether its shortcut works, as in the shortcut map:
    // in a menu of this window, or on a widget of it that can be used.
    const QList<QObject*> shownOn = a->associatedObjects();
    for (const QObject* o : shownOn)
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            if (w->window() == window && (qobject_cast<const QMenu*>(w) || usable(w)))
                return true;
        }
    return false;
}

// Runs the shortcut the stroke stands for in the window of target, as the keyboard would
// before the key reaches the focused widget: an action of the window or of its menus, a
// shortcut object, a button's mnemonic, a menu title's mnemonic. False when none takes it.
bool runShortcut(QWidget* target, const keynotation::Stroke& s)
{
    if (s.key == 0)
        return false;
    const QKeySequence typed(QKeyCombination(s.modifiers, Qt::Key(s.key)));
    QWidget* window = target->window();
    // The focused widget may want the key for itself (a text box and Ctrl+A, say).
    QKeyEvent override(QEvent::ShortcutOverride, s.key, s.modifiers, s.text);
    override.ignore();
    QCoreApplication::sendEvent(target, &override);
    if (override.isAccepted())
        return false;

    QSet<QAction*> seen;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : std::as_const(widgets)) {
        for (QAction* a : w->actions()) {
            if (seen.contains(a))
                continue;
            seen.insert(a);
            if (a->shortcuts().contains(typed) && actionUsable(a, window)) {
                a->trigger();
                return true;
            }
        }
    }
    for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        if (shortcut->isEnabled() && shortcut->keys().contains(typed)) {
            emit shortcut->activated();
            return true;
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (usable(button) && button->shortcut() == typed) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
            return true;
        }
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!usable(bar))
            continue;
        for (QAction* a : bar->actions()) {
            if (a->isEnabled() && a->isVisible() && QKeySequence::mnemonic(a->text()) == typed) {
                bar->setActiveAction(a);
                return true;
            }
        }
    }
    return false;
}

void deliver(const keynotation::Stroke& s)
{
    QWidget* target = keyTarget();
    if (!target)
        return;
    if (runShortcut(target, s))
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
