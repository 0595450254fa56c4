#pragma once
// The user's input as the window system queues it: delivered by the next round of the event
// loop, or by a pause of a command that is still running, as input from the user (not as
// input the program sends itself).

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QtTest/QTest>

// A left click on the middle of a widget.
inline void queueClick(QWidget* w)
{
    QMetaObject::invokeMethod(
        w, [target = QPointer<QWidget>(w)] {
            if (target)
                QTest::mouseClick(target, Qt::LeftButton);
        },
        Qt::QueuedConnection);
}
