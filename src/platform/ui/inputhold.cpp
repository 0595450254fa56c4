#include "platform/ui/inputhold.h"

#include "platform/core/events.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

#include <optional>

namespace {

// Every window held by some hold in force, and whether that hold lets the program's own
// input through. A window closed meanwhile reads as null here, so a window made later at
// the same address is not taken for it.
struct Held_Window {
    QPointer<QWidget> window;
    bool userOnly = false;
};

QList<Held_Window>& heldWindows()
{
    static QList<Held_Window> windows;
    return windows;
}

// The user's input comes from the window system; what the program sends itself does not.
bool isHeld(const QWidget* window, const QEvent* event)
{
    for (const Held_Window& h : std::as_const(heldWindows()))
        if (h.window && h.window.data() == window && (!h.userOnly || event->spontaneous()))
            return true;
    return false;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The window an event is meant for: a widget's own window, or for a menu action or a
// shortcut the window of the nearest widget it belongs to.
const QWidget* windowOf(QObject* receiver)
{
    for (QObject* o = receiver; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o)->window();
    return nullptr;
}

class Input_Filter final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (heldWindows().isEmpty() || !isInput(event->type()))
            return false;
        const QWidget* window = windowOf(receiver);
        // A shortcut of no window at all belongs to the program as a whole.
        return window ? isHeld(window, event) : event->type() == QEvent::Shortcut;
    }
};

Input_Filter* g_filter = nullptr;
int g_holds = 0;

}  // namespace

InputHold::InputHold(Held held)
{
    if (!g_filter && qApp) {
        g_filter = new Input_Filter;
        g_filter->setParent(qApp);
        qApp->installEventFilter(g_filter);
    }
    ++g_holds;
    m_start = heldWindows().size();
    for (QWidget* w : QApplication::topLevelWidgets())
        heldWindows() << Held_Window{QPointer<QWidget>(w), held == Held::UserInput};
}

InputHold::~InputHold()
{
    heldWindows().resize(m_start);
    --g_holds;
}

bool InputHold::active() { return g_holds > 0; }

void InputHold::holdDuringPauses()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Pauses nest, and only the outermost begins and ends a hold: one at a time is enough.
    static std::optional<InputHold> pauseHold;
    setPauseHold([] { pauseHold.emplace(Held::UserInput); }, [] { pauseHold.reset(); });
}
