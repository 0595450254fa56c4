// The main window and every panel and window it opens, on small screens: from 1366 x 768
// pixels up the result view keeps clear of the logo, its banner and the label sliding under
// it; from 1024 x 768 up every button of a panel or window lies on the screen.
//
// The test program's screen is the offscreen platform's own, so the cases run in a child
// test program whose offscreen screen is made the size to try.

#include "workspace/student.h"

#include "open_result.h"

#include "platform/core/events.h"
#include "platform/ui/formbase.h"
#include "reporting/reportform.h"
#include "reporting/reportsview.h"
#include "reports/reportwindow.h"
#include "workspace/rules/mainmodule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The child's screen, "1366x768", in this variable.
const char* const kChildScreen = "ZARARO_SMALL_SCREEN_CHILD";

bool inChild() { return qEnvironmentVariableIsSet(kChildScreen); }
QSize childScreen()
{
    const QStringList wh = qEnvironmentVariable(kChildScreen).split(u'x');
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

QRect globalRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

// The buttons (push buttons, options, check boxes) shown in `w` that do not lie wholly on
// the screen, by their text or name.
QStringList buttonsOffScreen(const QWidget* w)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QStringList out;
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || screen.contains(globalRect(b)))
            continue;
        const QString name = b->text().trimmed().isEmpty() ? b->objectName() : b->text().trimmed();
        out << QStringLiteral("%1 at (%2, %3)").arg(name).arg(globalRect(b).right()).arg(globalRect(b).bottom());
    }
    return out;
}

// Every top-level window of the program now shown.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !w->isHidden())
            out << w;
    return out;
}

class SmallScreenChild : public OpenResultTest {
protected:
    void SetUp() override
    {
        if (!inChild())
            GTEST_SKIP() << "run by SmallScreen.EverythingFitsAt1366By768";
        Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
        OpenResultTest::SetUp();
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), childScreen());
        QList<Stored_Row> rows;
        for (int i = 1; i <= 60; ++i)
            rows << Stored_Row{QStringLiteral("NCE/2019/%1").arg(10000 + i * 37), 5, 5, 5, double(20 + i % 40)};
        openResult(rows);
        s().showMaximized();
        Do_Events();
    }
    void TearDown() override
    {
        if (!inChild())
            return;
        if (ReportsView::exists())
            ReportsView::instance().Unload();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<FormBase*>(w); f && f != &s() && !f->isUnloading())
                f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Report_Connection.close();
        OpenResultTest::TearDown();
    }
    static void activate(QWidget* w)
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
        QApplication::processEvents();
    }
};

TEST_F(SmallScreenChild, TheResultViewKeepsClearOfTheLogo)
{
    if (childScreen().width() < 1366)
        GTEST_SKIP() << "the view and the logo take more room than there is";
    const QRect grid = globalRect(s().DataGrid1), frame = globalRect(s().Framedistri), finder = globalRect(s().Fnd);
    // The logo's column: its banner, and the label sliding under it from end to end.
    const QRect banner = globalRect(s().Image1), logo = globalRect(s().logo);
    const QRect sliding(banner.left(), globalRect(s().TAVRELO).top(), banner.width(), s().TAVRELO->height());
    for (const QRect& r : {banner, logo, sliding}) {
        EXPECT_FALSE(grid.intersects(r)) << grid.right() << " reaches " << r.left();
        EXPECT_FALSE(frame.intersects(r));
        EXPECT_FALSE(finder.intersects(r));
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const QRect& r : {grid, frame, finder, banner, logo})
        EXPECT_TRUE(screen.contains(r)) << r.left() << "," << r.top() << " " << r.width() << "x" << r.height();
    EXPECT_FALSE(grid.intersects(frame));
    EXPECT_FALSE(grid.intersects(finder));
}

struct Opening {
    const char* name;
    std::function<void(Student&)> open;
};

class SmallScreenOpening : public SmallScreenChild, public ::testing::WithParamInterface<Opening> {};

TEST_P(SmallScreenOpening, EveryButtonIsOnTheScreen)
{
    GetParam().open(s());
    Do_Events();
    // Each opens a panel or a window of its own.
    bool panel = false;
    for (const QWidget* p : {s().Fselect_Score, s().EnterScores, s().FrameScore, s().ClearCol, s().DelRange})
        panel = panel || p->isVisible();
    ASSERT_TRUE(panel || shownWindows().size() > 1);
    for (QWidget* w : shownWindows())
        if (w != &s())
            activate(w);
    Do_Events();
    for (QWidget* w : shownWindows())
        EXPECT_EQ(buttonsOffScreen(w), QStringList()) << w->objectName().toStdString();
}

// A report button of the chooser, which puts the preview panel and its sheet up.
void preview(Student& s, QPushButton* ReportForm::*button)
{
    s.rep_Click();
    (ReportForm::instance().*button)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const Opening Openings[] = {
    {"scoreChoice", [](Student& s) { s.score_Click(); }},
    {"scoreEntry",
     [](Student& s) {
         s.score_Click();
         s.c1->setChecked(true);
         s.exm->setChecked(true);
         s.Select_Scores_Click();
     }},
    // A command run meanwhile lays the grid out at its full height again: the entry panel
    // under it would stand below the screen's edge.
    {"scoreEntryAfterSessionForNce",
     [](Student& s) {
         s.score_Click();
         s.NCE_Ses_Click();
         s.c1->setChecked(true);
         s.exm->setChecked(true);
         s.Select_Scores_Click();
     }},
    {"addToScores", [](Student& s) { s.fillconts_Click(); }},
    {"clearColumn", [](Student& s) { s.ClearColumn_Click(); }},
    {"deleteRange", [](Student& s) { s.DelStuds_Click(); }},
    {"newResult", [](Student& s) { s.createnew_Click(); }},
    {"openResult", [](Student& s) { s.open_Click(); }},
    // The open window laid out for copying numbers, into a result without students.
    {"copyNumbers",
     [](Student& s) {
         Database db;
         ASSERT_TRUE(db.open(Result_Path));
         ASSERT_TRUE(db.exec(QStringLiteral("delete from Result_data")));
         s.cpy_Click();
     }},
    {"editCourse", [](Student& s) { s.editres_Click(); }},
    {"help", [](Student& s) { s.ProgHelp_Click(); }},
    {"about", [](Student& s) { s.aboutauthor_Click(); }},
    {"reportChooser", [](Student& s) { s.rep_Click(); }},
    // The CA sheet's window keeps the top it is given; the certificate's is put at the top.
    {"caPreview", [](Student& s) { preview(s, &ReportForm::CAReport); }},
    {"certificatePreview", [](Student& s) { preview(s, &ReportForm::VANTELCert1); }},
    {"duplicate", [](Student& s) { s.DupDB_Click(); }},
    {"merge", [](Student& s) { s.M_erg_Click(); }},
    {"copyToDrive", [](Student& s) { s.Copy_Database_Click(); }},
    // Its access code given on an earlier run.
    {"convert",
     [](Student& s) {
         writeFile(folders::settingsFile(QStringLiteral("Rell.Dll")));
         s.CvtDB_Click();
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, SmallScreenOpening, ::testing::ValuesIn(Openings),
                         [](const auto& info) { return std::string(info.param.name); });

// The parent: runs the cases above on screens of these sizes and reports what they found.
TEST(SmallScreen, EverythingFitsOnSmallScreens)
{
    if (inChild())
        GTEST_SKIP();
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        writeFile(config, QStringLiteral("{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                         "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                              .arg(size.width())
                              .arg(size.height())
                              .toUtf8());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QString::fromLatin1(kChildScreen), name);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SmallScreenChild.*:Windows/SmallScreenOpening.*")});
        ASSERT_TRUE(child.waitForFinished(240000)) << "the child did not finish";
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // Every case ran.
        EXPECT_TRUE(output.contains(QStringLiteral("[==========] %1 tests").arg(1 + std::size(Openings))))
            << output.toStdString();
    }
}

}  // namespace
