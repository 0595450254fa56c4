#include "platform/ui/typinglimit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Keys as the user presses them, one after another.
void type(QLineEdit& box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &release);
    }
}

void key(QLineEdit& box, Qt::Key k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

// Every text the box announces as changed.
struct Changes {
    explicit Changes(QLineEdit& box)
    {
        QObject::connect(&box, &QLineEdit::textChanged, &box, [this](const QString& t) { seen << t; });
    }
    QStringList seen;
};

}  // namespace

TEST(TypingLimit, NoKeyPastTheLimitIsTakenNorAnnounced)
{
    QLineEdit box;
    Limit_Typing(&box, 20);
    Changes changes(box);
    type(box, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(changes.seen.size(), 20);
    for (const QString& t : std::as_const(changes.seen))
        EXPECT_LE(t.size(), 20) << t.toStdString();

    // Pasting past the limit takes nothing either.
    QGuiApplication::clipboard()->setText(QStringLiteral("123"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&box, &paste);
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));

    // Room made by a deletion takes one key again, and only one.
    key(box, Qt::Key_Backspace);
    type(box, QStringLiteral("xyz"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSx"));
}

TEST(TypingLimit, ATextTheProgramSetsStaysWholeAndTypingOnlyShortensIt)
{
    QLineEdit box;
    Limit_Typing(&box, 4);
    box.setText(QStringLiteral("ABCDEFG"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFG"));
    EXPECT_TRUE(box.hasAcceptableInput());

    box.setCursorPosition(7);
    type(box, QStringLiteral("H"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFG"));
    key(box, Qt::Key_Backspace);
    key(box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("ABCDE"));
    type(box, QStringLiteral("Z"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDE"));
    EXPECT_EQ(Typing_Limit(&box), 4);
}
