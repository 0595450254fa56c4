/*
 * Decides a close event by unloading state first, then input hold.
 */
#include "platform/ui/closebox.h"

#include "platform/ui/formbase.h"
#include "platform/ui/inputhold.h"

#include <QCloseEvent>

void Close_By_Way_Out(FormBase& window, QCloseEvent* e, const std::function<void()>& wayOut)
{
    if (window.isUnloading()) {
        e->accept();
        return;
    }
    // Must precede the hold check, since a close event arrives already accepted.
    e->ignore();
    if (InputHold::active())
        return;
    wayOut();
}
