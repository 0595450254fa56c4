/*
 * Tests a limit that holds for typing and pasting into a line edit but not for text set by the
 * program, by sending keys to a box and reading its text and the changes it announced.
 */
#include "platform/ui/typinglimit.h"

#include "support/keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every text the box announces as changed.
struct Changes {
    // The connection keeps a pointer to this object, so it must stay where it was built while the
    // box can still change.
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
    typeKeys(&box, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // Of 36 keys 20 are taken, with one announcement each; the refused ones announce nothing.
    EXPECT_EQ(changes.seen.size(), 20);
    for (const QString& t : std::as_const(changes.seen))
        EXPECT_LE(t.size(), 20) << t.toStdString();

    // Pasting past the limit takes nothing either.
    QGuiApplication::clipboard()->setText(QStringLiteral("123"));
    pressKey(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));

    // Room made by a deletion takes one key again, and only one.
    pressKey(&box, Qt::Key_Backspace);
    typeKeys(&box, QStringLiteral("xyz"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSx"));
}

TEST(TypingLimit, ATextTheProgramSetsStaysWholeAndTypingOnlyShortensIt)
{
    QLineEdit box;
    Limit_Typing(&box, 4);
    box.setText(QStringLiteral("ABCDEFG"));
    // The line edit's own maximum length would have cut this text to 4 characters.
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFG"));
    EXPECT_TRUE(box.hasAcceptableInput());

    box.setCursorPosition(7);
    typeKeys(&box, QStringLiteral("H"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDEFG"));
    pressKey(&box, Qt::Key_Backspace);
    pressKey(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("ABCDE"));
    // Two deletions bring 7 characters down to 5, which is still over 4, so the key is refused.
    typeKeys(&box, QStringLiteral("Z"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDE"));
    EXPECT_EQ(Typing_Limit(&box), 4);
}
