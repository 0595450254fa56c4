/*
 * Tests the key notation on two levels: first as the list of strokes keynotation::parse makes of a
 * text, then through the effect Send_Keys has on a live window. The fixture builds that window
 * with two line edits, a spin box and an Alt+F action, and leaves the focus in the first edit. A
 * sent key goes to the widget that has the focus when its turn comes, so the tests read texts,
 * focus and counters afterwards.
 */
#include "platform/ui/sendkeys.h"

#include "platform/core/events.h"
#include "platform/core/keynotation.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using keynotation::Stroke;

// A capital carries Shift along with its own text, and a stroke under Alt or Ctrl carries no text.
// A modifier before brackets covers the whole group and ends with it: "+(ab)c" gives A and B with
// Shift, then a plain c.
TEST(KeyNotation, ReadsTheNotation)
{
    struct Case {
        const char* keys;
        QList<Stroke> strokes;
    };
    const Case cases[] = {
        {"aB", {{Qt::Key_A, Qt::NoModifier, "a"}, {Qt::Key_B, Qt::ShiftModifier, "B"}}},
        {"%(f)", {{Qt::Key_F, Qt::AltModifier, ""}}},
        {"^h", {{Qt::Key_H, Qt::ControlModifier, ""}}},
        {"+(ab)c", {{Qt::Key_A, Qt::ShiftModifier, "A"}, {Qt::Key_B, Qt::ShiftModifier, "B"}, {Qt::Key_C, Qt::NoModifier, "c"}}},
        {"{BS}", {{Qt::Key_Backspace, Qt::NoModifier, ""}}},
        {"{TAB 2}", {{Qt::Key_Tab, Qt::NoModifier, "\t"}, {Qt::Key_Tab, Qt::NoModifier, "\t"}}},
        {"~", {{Qt::Key_Return, Qt::NoModifier, "\r"}}},
        {"{+}{%}{{}{}}", {{Qt::Key_Plus, Qt::NoModifier, "+"}, {Qt::Key_Percent, Qt::NoModifier, "%"},
                          {Qt::Key_BraceLeft, Qt::NoModifier, "{"}, {Qt::Key_BraceRight, Qt::NoModifier, "}"}}},
        {"+{TAB}", {{Qt::Key_Tab, Qt::ShiftModifier, "\t"}}},
        {"{x 3}", {{Qt::Key_X, Qt::NoModifier, "x"}, {Qt::Key_X, Qt::NoModifier, "x"}, {Qt::Key_X, Qt::NoModifier, "x"}}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(keynotation::parse(QLatin1String(c.keys), &ok), c.strokes) << c.keys;
        EXPECT_TRUE(ok) << c.keys;
    }

    bool ok = true;
    const QList<Stroke> many = keynotation::parse(QStringLiteral("{DOWN 55}"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(many.size(), 55);
    EXPECT_TRUE(std::all_of(many.begin(), many.end(), [](const Stroke& s) { return s.key == Qt::Key_Down; }));

    // One mistake spoils the whole text: "%(f" gives an empty list, not the Alt+F read so far. The
    // flag is set to true before each text, so a parser that left it untouched would fail here.
    for (const char* bad : {"{TAB", "{NOSUCHKEY}", "a)", "%(f", "{TAB x}", "}"}) {
        ok = true;
        EXPECT_TRUE(keynotation::parse(QLatin1String(bad), &ok).isEmpty()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

class SendKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout hands the three widgets over to the window, which then owns them. They join
        // it in this order, and Tab follows the same order.
        auto* column = new QVBoxLayout(&window);
        column->addWidget(first);
        column->addWidget(second);
        column->addWidget(spin);
        // From 60, the 55 steps down sent later end at 5, short of the lower bound, so a lost or
        // doubled stroke would show in the value.
        spin->setRange(0, 100);
        spin->setValue(60);
        shortcut->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
        window.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, [this] { ++shortcutRuns; });
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        Do_Events();
        // The window is shown and made active first, because a widget in an inactive window does
        // not become the application's focus widget.
        first->setFocus();
        Do_Events();
    }
    // Declared before the action, whose initializer takes the window as its parent.
    QWidget window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QSpinBox* spin = new QSpinBox;
    QAction* shortcut = new QAction(&window);
    int shortcutRuns = 0;
};

TEST_F(SendKeysTest, TypesIntoTheFocusedWidget)
{
    ASSERT_EQ(QApplication::focusWidget(), first);
    // Traced: "ab", the backspace leaves "a", then "ac", the shifted group gives "acDE", and the
    // braced plus is typed as a character.
    EXPECT_TRUE(Send_Keys(QStringLiteral("ab{BS}c+(de){+}"), false));
    EXPECT_EQ(first->text(), QStringLiteral("acDE+"));
    EXPECT_TRUE(second->text().isEmpty());
}

TEST_F(SendKeysTest, TabsMoveTheFocusAndLaterKeysFollowIt)
{
    // Two tabs go from first over second to spin, and the downs in the same text already reach
    // spin. Shift+Tab then goes back one step, so the x lands in second.
    EXPECT_TRUE(Send_Keys(QStringLiteral("{TAB 2}{DOWN 55}"), false));
    EXPECT_EQ(QApplication::focusWidget(), spin);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_TRUE(Send_Keys(QStringLiteral("+{TAB}x"), true));
    EXPECT_EQ(second->text(), QStringLiteral("x"));
}

TEST_F(SendKeysTest, ShortcutsRunAsFromTheKeyboard)
{
    EXPECT_TRUE(Send_Keys(QStringLiteral("%(f)"), false));
    EXPECT_EQ(shortcutRuns, 1);
    EXPECT_TRUE(first->text().isEmpty());

    // A menu item's shortcut and a button's mnemonic, with the text box focused.
    QMenuBar bar(&window);
    QMenu* menu = bar.addMenu(QStringLiteral("&Tools"));
    int saves = 0, goes = 0;
    QAction* save = menu->addAction(QStringLiteral("Save"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    auto* go = new QPushButton(QStringLiteral("&Go"), &window);
    go->show();
    QObject::connect(go, &QPushButton::clicked, [&] { ++goes; });
    bar.show();
    first->setFocus();
    EXPECT_TRUE(Send_Keys(QStringLiteral("^(s)%(g)"), false));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(goes, 1);
    // A disabled item takes nothing.
    save->setEnabled(false);
    // The result is still true: it tells that the notation could be read, not that anything took
    // the key.
    EXPECT_TRUE(Send_Keys(QStringLiteral("^(s)"), false));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(first->text().isEmpty());
}

TEST_F(SendKeysTest, NothingLeavesWhenTheTextIsBadOrNoWindowOfOursIsActive)
{
    // The "ab" before the unclosed brace is not typed either, so the text is checked as a whole
    // before the first key goes out.
    EXPECT_FALSE(Send_Keys(QStringLiteral("ab{TAB"), false));
    EXPECT_TRUE(first->text().isEmpty());

    window.hide();
    QApplication::setActiveWindow(nullptr);
    Do_Events();
    EXPECT_TRUE(Send_Keys(QStringLiteral("abc"), false));
    EXPECT_TRUE(first->text().isEmpty());
}
