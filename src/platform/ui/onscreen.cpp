#include "platform/ui/onscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QRect workingArea(const QWidget* w)
{
    QScreen* s = w->window()->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// The offset that brings `r` inside `room`, its left and top edges first.
QPoint into(const QRect& r, const QRect& room)
{
    auto shift = [](int start, int length, int roomStart, int roomLength) {
        const int over = start + length - (roomStart + roomLength);
        int d = over > 0 ? -over : 0;
        if (start + d < roomStart)
            d = roomStart - start;
        return d;
    };
    return {shift(r.left(), r.width(), room.left(), room.width()),
            shift(r.top(), r.height(), room.top(), room.height())};
}

}  // namespace

void Keep_On_Screen(QWidget* w)
{
    if (!w)
        return;
    const QRect area = workingArea(w);
    if (area.isEmpty())
        return;
    if (w->isWindow()) {
        // The frame counts once the window manager has put one round the window.
        w->move(w->pos() + into(w->frameGeometry(), area));
        return;
    }
    QWidget* parent = w->parentWidget();
    if (!parent)
        return;
    const QRect room = QRect(parent->mapFromGlobal(area.topLeft()), area.size()) & parent->rect();
    if (!room.isEmpty())
        w->move(w->pos() + into(w->geometry(), room));
}
