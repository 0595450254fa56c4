#include "platform/ui/inputhold.h"

#include <QApplication>

namespace {
int g_holds = 0;
}

InputHold::InputHold()
{
    ++g_holds;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            m_held << w;
        }
    }
}

InputHold::~InputHold()
{
    for (const QPointer<QWidget>& w : std::as_const(m_held))
        if (w)
            w->setEnabled(true);
    --g_holds;
}

bool InputHold::active() { return g_holds > 0; }
