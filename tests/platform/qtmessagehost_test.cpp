/*
 * Puts real Qt message and input boxes on the screen and answers them from inside their own event
 * loop. Message_Box and Input_Box do not return until the box is closed, so each test first queues
 * an action with whenShown and then makes the call. The action notes what the box shows and
 * presses a button, and the checks follow once the call has returned.
 */
#include "platform/ui/qtmessagehost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act on the box once it is on screen.
void whenShown(std::function<void(QWidget*)> act)
{
    // The timer must be set before the box opens: it fires only when the box's event loop runs,
    // and by then the box is the active modal widget.
    QTimer::singleShot(0, [act] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

// Puts a Qt host in place for one test. The former host goes back in TearDown, before the host
// member is destroyed with the fixture.
class QtHostTest : public ::testing::Test {
protected:
    void SetUp() override { previous = setMessageHost(&host); }
    void TearDown() override { setMessageHost(previous); }
    QtMessageHost host;
    MessageHost* previous = nullptr;
};

}  // namespace

TEST_F(QtHostTest, ShowsTheButtonsAndIconOfTheFlagsAndReturnsTheAnswer)
{
    struct Case {
        int flags;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int answer;
    };
    // The flags add up: vbYesNo + vbExclamation must give the Yes and No buttons together with the
    // warning icon, while an icon flag alone leaves just Ok.
    const Case cases[] = {
        {vbOKOnly, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, vbOK},
        {vbYesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon, QMessageBox::Yes, vbYes},
        {vbYesNo + vbExclamation, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, QMessageBox::No, vbNo},
        {vbCritical, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, vbOK},
        {vbInformation, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, vbOK},
    };
    for (const Case& c : cases) {
        bool showing = false;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text, title;
        whenShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            showing = messageBoxShowing();
            buttons = box->standardButtons();
            icon = box->icon();
            text = box->text();
            title = box->windowTitle();
            box->button(c.press)->click();
        });
        // The spaces around the text and the title have to reach the box untrimmed.
        const int answer = Message_Box(QStringLiteral("  DELETE THIS RESULT ?  "), c.flags, QStringLiteral(" Delete "));
        EXPECT_EQ(answer, c.answer) << c.flags;
        EXPECT_EQ(buttons, c.buttons) << c.flags;
        EXPECT_EQ(icon, c.icon) << c.flags;
        EXPECT_EQ(text, QStringLiteral("  DELETE THIS RESULT ?  "));
        EXPECT_EQ(title, QStringLiteral(" Delete "));
        EXPECT_TRUE(showing);
        EXPECT_FALSE(messageBoxShowing());
    }
}

TEST_F(QtHostTest, PromptsAreShownAsPlainText)
{
    // The label belongs to the box, so its format is copied while the box is up; afterwards the
    // pointer is only compared with null.
    QLabel* label = nullptr;
    Qt::TextFormat format = Qt::AutoText;
    whenShown([&](QWidget* w) {
        label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label)
            format = label->textFormat();
        static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    Message_Box(QStringLiteral("<b>NOT BOLD</b>"), vbOKOnly, QStringLiteral("t"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(QtHostTest, InputBoxGivesTheTypedTextOrNothingOnCancel)
{
    struct Case {
        bool accept;
        const char* expected;
    };
    // Both cases type the same text, so the empty answer of the second shows that cancelling drops
    // what was typed and does not give back the preset x.
    for (const Case c : {Case{true, "  EDU 111 "}, Case{false, ""}}) {
        QString label, value;
        whenShown([&](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(box, nullptr);
            label = box->labelText();
            value = box->textValue();
            box->findChild<QLineEdit*>()->setText(QStringLiteral("  EDU 111 "));
            c.accept ? box->accept() : box->reject();
        });
        EXPECT_EQ(Input_Box(QStringLiteral(" TYPE THE COURSE CODE "), QStringLiteral("Code"), QStringLiteral("x")),
                  QLatin1String(c.expected));
        EXPECT_EQ(label, QStringLiteral(" TYPE THE COURSE CODE "));
        EXPECT_EQ(value, QStringLiteral("x"));
    }
}
