#pragma once
// Input as the window system queues it: delivered by the next round of the event loop, or by
// a pause of a command that is still running.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A left click on the middle of a widget.
inline void queueClick(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(w, new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton,
                                                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                       Qt::NoModifier));
}
