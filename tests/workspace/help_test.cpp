/*
 * Checks the help and about windows: what they show, and that the main window is locked while one
 * is open and released however it is left. Help keeps ten text pages in one place and brings the
 * chosen one to the front, so the tests ask which page lies on top at a point instead of reading a
 * current index. Windows are opened through the main window's actions or their static Show(), and
 * the fixture unloads them after each test.
 */
#include "workspace/help.h"

#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "platform/ui/twips.h"
#include "workspace/aboutprogram.h"
#include "workspace/student.h"

#include <QAction>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QSet>
#include <QTimer>

#include <functional>
#include <QPushButton>
#include <QTextBrowser>

namespace {

// The three windows are singletons, so they are unloaded after every test, whether or not that
// test created them, and the main window goes last. Delivering the deferred deletions stops an old
// window from reaching the next test.
class HelpTest : public HomeTest {
protected:
    void TearDown() override
    {
        Help::unload();
        AboutProgram::unload();
        Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScriptedHost host;
};

// The page the user sees where the pages are placed.
QTextBrowser* pageInFront(Help& h)
{
    // Positions are in twips. The pages start at (1000, 1100) and measure 9000 by 6900, so the
    // point (5500, 4100) lies well inside them: halfway across and a little above the middle.
    const QPoint middle(twips::toPxX(1000 + 4500), twips::toPxY(1100 + 3000));
    // childAt() gives the innermost widget, often the viewport inside a text browser, hence the
    // ancestor test besides plain equality. With no child at that point it gives null, nothing
    // matches and the result is null.
    QWidget* w = h.childAt(middle);
    for (int k = 0; k < 10; ++k) {
        if (h.container(k)->isAncestorOf(w) || h.container(k) == w)
            return h.container(k);
    }
    return nullptr;
}

}  // namespace

TEST_F(HelpTest, OpensOnTheIntroductionWithTheMainWindowLocked)
{
    Student& s = Student::instance();
    s.ProgHelp->trigger();
    ASSERT_TRUE(Help::exists());
    Help& h = Help::instance();

    // The order of the topics is part of the contract: the topic's index also selects its page.
    QStringList topics;
    for (int i = 0; i < h.HelpT->count(); ++i)
        topics << h.HelpT->itemText(i);
    EXPECT_EQ(topics, QStringList({"Introduction", "Workability", "Creating new Zararo File",
                                   "Opening Existing Zararo File", "Entering Scores", "Adding to Scores",
                                   "Copy Numbers from another Zararo", "Making Report", "Numbering",
                                   "Copy Zararo Data"}));
    EXPECT_FALSE(h.HelpT->isEditable());
    EXPECT_EQ(h.HelpT->currentIndex(), 0);
    // The list index alone would not prove that the page was raised, so the page in front is
    // checked as well.
    EXPECT_EQ(pageInFront(h), h.Intro);
    EXPECT_TRUE(h.isVisible());
    EXPECT_FALSE(s.isEnabled());
    EXPECT_EQ(h.Timer1->interval(), 400);
}

TEST_F(HelpTest, EachTopicShowsItsOwnPageInTheSamePlace)
{
    Student::instance();
    Help& h = Help::Show();
    const QRect place = twips::rect(1000, 1100, 9000, 6900);
    // In topic order, so pages[k] belongs to HelpT item k. The names are close: COP is topic 6,
    // copying numbers, and CO_PY is topic 9, copying a whole file's data.
    const QList<QTextBrowser*> pages = {h.Intro, h.Workab, h.CreateNew, h.OpenFile, h.Enter_Res,
                                        h.AddScore, h.COP, h.Repo, h.NUM, h.CO_PY};
    // Numbering after Introduction first, then every topic in turn.
    for (int k : {8, 0, 1, 2, 3, 4, 5, 6, 7, 9}) {
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the signal is emitted by hand to reach the handler.
        h.HelpT->setCurrentIndex(k);
        emit h.HelpT->activated(k);
        EXPECT_EQ(pageInFront(h), pages[k]) << "topic " << k;
        // Only the corner is compared, not the size given in place.
        EXPECT_EQ(pages[k]->geometry().topLeft(), place.topLeft()) << "topic " << k;
        EXPECT_FALSE(pages[k]->toPlainText().trimmed().isEmpty()) << "topic " << k;
        // Each page opens with its topic's title, which catches two pages swapped in the table of
        // texts.
        EXPECT_TRUE(pages[k]->toPlainText().startsWith(h.HelpT->itemText(k))) << "topic " << k;
    }
    // The pages are the program's own texts, one per topic.
    QSet<QString> texts;
    for (QTextBrowser* p : pages)
        texts << p->toPlainText();
    // A set drops duplicates, so a text used for two topics would bring the count below ten.
    EXPECT_EQ(texts.size(), 10);
}

TEST_F(HelpTest, EveryWayOutGivesTheMainWindowBack)
{
    Student& s = Student::instance();
    // One way of opening a window and one way of leaving it. exists tells whether that window's
    // singleton is gone, since the table mixes two classes.
    struct Way {
        const char* what;
        std::function<void()> open;
        std::function<void()> leave;
        std::function<bool()> exists;
    };
    // The last entry deletes the window without closing it first, so the release of the main
    // window cannot rest on the close event alone.
    const Way ways[] = {
        {"Help Close button", [] { Help::Show(); }, [] { Help::instance().AboutClose->click(); }, [] { return Help::exists(); }},
        {"Help window closed", [] { Help::Show(); }, [] { Help::instance().close(); }, [] { return Help::exists(); }},
        {"About Close button", [&] { s.aboutauthor->trigger(); }, [] { AboutProgram::instance().AboutClose->click(); },
         [] { return AboutProgram::exists(); }},
        {"About window closed", [] { AboutProgram::Show(); }, [] { AboutProgram::instance().close(); },
         [] { return AboutProgram::exists(); }},
        {"About destroyed", [] { AboutProgram::Show(); }, [] { delete &AboutProgram::instance(); },
         [] { return AboutProgram::exists(); }},
    };
    for (const Way& w : ways) {
        w.open();
        EXPECT_FALSE(s.isEnabled()) << w.what;
        w.leave();
        EXPECT_TRUE(s.isEnabled()) << w.what;
        // Checked before deferred deletions are delivered: the singleton must count as gone as
        // soon as the window closes, or the next Show() could pick up a dying window.
        EXPECT_FALSE(w.exists()) << w.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HelpTest, AboutNamesTheOwnerAndTheMaker)
{
    Student::instance();
    AboutProgram& a = AboutProgram::Show();
    EXPECT_EQ(a.windowTitle(), QStringLiteral(" Zararo: Version 2025"));
    QStringList texts;
    // The labels are collected without regard to their order or position; the test asks only that
    // each text appears, leading blank included.
    for (QLabel* l : a.findChildren<QLabel*>())
        texts << l->text();
    for (const char* t : {" Zararo: Version 2025", "This Program is a Property of:", "Korlanti College of Education",
                          "Powered By:", "Quillon"})
        EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
    EXPECT_EQ(a.AboutClose->text(), QStringLiteral(" Close"));
    EXPECT_EQ(a.Timer1->interval(), 400);
}
