/*
 * Checks which clicks get through while a command pauses for events. Each case queues a click on a
 * button, lets Do_Events() run with or without an InputHold, and reads the button's counter.
 */
#include "platform/ui/inputhold.h"

#include "platform/core/events.h"
#include "platform/ui/formbase.h"
#include "support/queued_input.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class Window : public Form<Window> {
public:
    Window()
    {
        button = new QPushButton(QStringLiteral("Go"), this);
        button->resize(80, 30);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    QPushButton* button = nullptr;
    int clicks = 0;
};

// A click the program makes itself, as on a page that opens a chooser only for a click.
void programClick(QWidget* w)
{
    // The events go straight to the widget with sendEvent(), not through the queue that carries
    // the user's input. A button reports a click only after both press and release.
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

TEST(InputHold, APauseDropsTheUsersClicksAndLetsTheProgramsOwnThrough)
{
    struct Case {
        const char* what;
        bool byUser;
        bool explicitHold;
        int reaching;
    };
    // A plain pause tells the two kinds of click apart; an explicit hold stops both, the program's
    // own included.
    const Case cases[] = {
        {"the user's click in a pause", true, false, 0},
        {"the program's click in a pause", false, false, 1},
        {"the user's click in a hold", true, true, 0},
        {"the program's click in a hold", false, true, 0},
    };
    for (const Case& c : cases) {
        Window& w = Window::Show();
        w.clicks = 0;
        if (c.byUser)
            queueClick(w.button);
        else
            QMetaObject::invokeMethod(&w, [&w] { programClick(w.button); }, Qt::QueuedConnection);
        if (c.explicitHold) {
            // The hold lasts until the end of this block, so it is gone before the later click
            // that must arrive.
            const InputHold hold;
            Do_Events();
        } else {
            Do_Events();
        }
        EXPECT_EQ(w.clicks, c.reaching) << c.what;
        // With no command running the user's click arrives.
        w.clicks = 0;
        queueClick(w.button);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(w.clicks, 1) << c.what;
        Window::unload();
        // Deletes the unloaded window now, so nothing of it remains when the next case shows a new
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
