// Commands run after, or while, another command has released the open result or a score
// panel lies over the main window: they act on the result file exactly as they do
// otherwise, and leave the window's locks as they found them.

#include "open_result.h"

#include "filetools/duplicatedb.h"
#include "platform/core/messagehost.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/twips.h"
#include "reporting/reportform.h"
#include "reporting/reportsview.h"
#include "support/program_windows.h"
#include "workspace/editcourse.h"
#include "workspace/openfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

using Step = std::function<void(Student&)>;

// Carries out pending deleteLater calls at once. No event loop runs here, so a closed form could
// otherwise still be found by the exists() checks that follow.
void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void closeWindows() { Unload_Program_Windows(); }

// Hands the activation to the widget directly, so the tests do not depend on a window system
// giving it focus. sendEvent is synchronous: the widget's handling is over when this returns.
void activate(QWidget* w)
{
    QEvent a(QEvent::WindowActivate);
    QApplication::sendEvent(w, &a);
}

// --- The commands that release the open result -----------------------------------------------

void backUp(Student& s) { s.Back_UP_Click(); }

// Opens the form and cancels it, so no course detail is edited and the outcome can be compared
// with a run that had no release. A failed ASSERT ends this helper alone, not the test that called
// it.
void editCourseAndCancel(Student& s)
{
    s.editres_Click();
    ASSERT_TRUE(EditCourse::exists());
    EditCourse::instance().cancel_Click();
    flush();
}

// The form must be gone at the end, or it would still be open while the command under test runs.
void duplicate(Student& s)
{
    s.DupDB_Click();
    ASSERT_TRUE(DuplicateDB::exists());
    DuplicateDB& w = DuplicateDB::instance();
    w.C1[1]->click();
    w.creater_Click();
    flush();
    ASSERT_FALSE(DuplicateDB::exists());
}

// The name goes into the failure trace, and the step runs between opening the result and the
// command.
const struct Release {
    const char* name;
    Step run;
} kReleases[] = {
    {"Back Up", backUp},
    {"Edit Zararo Info", editCourseAndCancel},
    {"Duplicate", duplicate},
};

// --- The commands that read or write rows --------------------------------------------------------

void pickScoreColumn(Student& s, const char* item) { s.ComboScore->setCurrentIndex(s.ComboScore->findText(item)); }

// QPushButton's click() does nothing on a disabled button, so a panel left locked by a release
// shows up as a score missing from the file.
void enterExam(Student& s, const char* number, const char* exam)
{
    s.Tsn->setText(QLatin1String(number));
    s.Exam->setText(QLatin1String(exam));
    s.Enterscore->click();
}

// An empty before step means the command opens what it needs itself. The runner tests the function
// before calling it, since calling an empty std::function throws.
const struct Command {
    const char* name;
    Step before;  // run before the release: a panel the command works in
    Step act;
} kCommands[] = {
    {"report", {},
     [](Student& s) {
         // The report command may stop without opening its form. Leaving here is not a failure, as
         // the outcome is compared with the plain run either way.
         s.rep_Click();
         if (!ReportForm::exists())
             return;
         activate(&ReportForm::instance());
         ReportForm::instance().ExamColReport->click();
         flush();
     }},
    {"score entry",
     [](Student& s) {
         // The entry panel is opened ahead of the release, so the release happens underneath it
         // and the scores are typed afterwards.
         s.score_Click();
         s.exm->setChecked(true);
         s.Select_Scores->click();
     },
     [](Student& s) {
         // One number that the file holds twice and one it does not hold, so both kinds of entry
         // are compared.
         enterExam(s, "14/13500", "55");
         enterExam(s, "14/13599", "55");
     }},
    {"bulk add", {},
     [](Student& s) {
         s.fillconts_Click();
         s.Mk->setText(QStringLiteral("5"));
         pickScoreColumn(s, "Exam (Exam)");
         s.AddScore->click();
     }},
    {"Update", {}, [](Student& s) { s.Update_Result_Click(); }},
    {"export", {}, [](Student& s) { s.ConvExcel_Click(); }},
};

class ReleasedResultTest : public OpenResultTest {
protected:
    // What two runs are compared by: the file's content, the boxes shown, and whether a report
    // preview or an exported workbook came out.
    struct Outcome {
        QStringList file;
        QStringList prompts;
        bool previewed = false;
        bool exported = false;
    };

    // One run from the program's start in a home of its own: the result opened and shown,
    // the command's panel opened, the release (when given) and then the command.
    Outcome run(const Release* release, const Command& command)
    {
        // Windows of the previous run are closed before the new home is set up, so that they do
        // not carry its files into this one.
        closeWindows();
        TempHome runHome;
        QDir().mkpath(folders::settingsDir());
        s().show();
        s().Form_Activate();
        // 14/13500 twice: the recalculation must report it.
        openResult({{QStringLiteral("14/13501"), 10, 5, 0, 40},
                    {QStringLiteral("14/13500"), 3, 0, 0, 50},
                    {QStringLiteral("14/13500"), 7, 0, 0, 20}});
        if (command.before)
            command.before(s());
        // A null release gives the plain run that the others are measured against.
        if (release)
            release->run(s());
        // Drops the boxes the release itself raised, such as the back-up's success message. The
        // plain run has none of them, so keeping them would make the prompts differ.
        host.clear();
        command.act(s());

        Outcome o;
        o.file = wholeFile();
        // Each run has a home with its own path. Replacing it by ~ lets a prompt that names a file
        // compare equal between runs.
        for (const QString& p : host.prompts())
            o.prompts << QString(p).replace(runHome.path(), QStringLiteral("~"));
        o.previewed = ReportsView::exists();
        o.exported = QFile::exists(folders::join(folders::desktop(), QStringLiteral("EXL_OUT/EDU1112024-2025.xlsx")));
        // Comes after the preview check, which closing would spoil, and before runHome is
        // destroyed on return, while the windows' files still exist.
        closeWindows();
        return o;
    }
};

TEST_F(ReleasedResultTest, EveryCommandActsOnTheResultAsIfNothingHadReleasedIt)
{
    // Five commands with one plain run and three released ones each make 20 runs. Only sameness is
    // checked here; the next test states what the report has to do.
    for (const Command& command : kCommands) {
        const Outcome plain = run(nullptr, command);
        for (const Release& release : kReleases) {
            SCOPED_TRACE(std::string(release.name) + " then " + command.name);
            const Outcome after = run(&release, command);
            EXPECT_EQ(after.file, plain.file);
            EXPECT_EQ(after.prompts, plain.prompts);
            EXPECT_EQ(after.previewed, plain.previewed);
            EXPECT_EQ(after.exported, plain.exported);
        }
    }
}

TEST_F(ReleasedResultTest, AReportAfterABackUpIsStoppedByTheDuplicateItHas)
{
    openResult({{QStringLiteral("14/13500"), 3, 0, 0, 50}, {QStringLiteral("14/13500"), 7, 0, 0, 20}});
    s().Back_UP_Click();
    // Removes the back-up's message, so that the first box below is the report's own.
    host.clear();
    s().rep_Click();
    ASSERT_TRUE(ReportForm::exists());
    activate(&ReportForm::instance());
    ReportForm::instance().ExamColReport->click();
    flush();
    ASSERT_FALSE(host.shown().isEmpty());
    EXPECT_TRUE(host.shown().first().prompt.startsWith(QStringLiteral("THESE NUMBER(S) EXIST MORE THAN ONCE")))
        << host.prompts().join(u'\n').toStdString();
    EXPECT_EQ(Duplicate_Numbers.trimmed(), QStringLiteral("14/13500"));
    // The duplicate stops the report before a preview opens.
    EXPECT_FALSE(ReportsView::exists());
    closeWindows();
}

// --- A score panel open while another command runs ------------------------------------------------

const struct Panel {
    const char* name;
    Step open;
} kPanels[] = {
    {"chooser",
     [](Student& s) {
         s.score_Click();
         s.c1->setChecked(true);
         s.exm->setChecked(true);
     }},
    {"entry panel",
     [](Student& s) {
         // The same ticks as for the chooser, but confirmed, which takes the user on from
         // Fselect_Score to EnterScores.
         s.score_Click();
         s.c1->setChecked(true);
         s.exm->setChecked(true);
         s.Select_Scores->click();
     }},
    {"add to scores", [](Student& s) { s.fillconts_Click(); }},
};

class OpenPanelTest : public OpenResultTest {
protected:
    QString otherPath() const
    {
        return folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/GSE1012024-2025.Rst"));
    }
    void openAnother(Student& s)
    {
        Fixture_Course c;
        c.code = QStringLiteral("GSE101");
        ASSERT_TRUE(writeResult(otherPath(), c, {"14/20000"}));
        // Set before the open command so that its window starts in the folder holding the new
        // file, where the chooser can select it by name.
        Last_Result_Folder = QFileInfo(otherPath()).absolutePath();
        s.open_Click();
        ASSERT_TRUE(OpenFile::exists());
        OpenFile& w = OpenFile::instance();
        w.Form_Activate();
        ASSERT_TRUE(w.Chooser->selectName(QStringLiteral("GSE1012024-2025.Rst")));
        w.OppenFile_Click();
        flush();
        // From here Result_Path names the second file, and storedIn follows it, so the later
        // checks read whichever result is open.
        ASSERT_EQ(Result_Path, otherPath());
    }
    // The open result's rows, read from its file.
    QStringList storedIn(const QString& columns) { return stored(columns, Result_Path); }
};

TEST_F(OpenPanelTest, ACommandRunUnderAScorePanelLeavesTheLocksAndThePanelStoresEveryScore)
{
    const struct Other {
        const char* name;
        Step run;
    } commands[] = {
        {"export", [](Student& s) { s.ConvExcel_Click(); }},
        {"Delete Some Students",
         [this](Student& s) {
             // Serials 1 to 1 with a Yes for each of the two questions, so at most one of the two
             // rows goes and the panel still has one to work on.
             s.DelStuds_Click();
             s.NumbDel1->setText(QStringLiteral("1"));
             s.NumbDel2->setText(QStringLiteral("1"));
             host.answer(vbYes);
             host.answer(vbYes);
             s.DelNum_Click();
         }},
        {"Session for NCE", [](Student& s) { s.NCE_Ses_Click(); }},
        {"Back Up", backUp},
        {"Edit Zararo Info", editCourseAndCancel},
        {"opening another result", [this](Student& s) { openAnother(s); }},
    };
    // Three panels and six commands give 18 combinations.
    for (const Panel& panel : kPanels) {
        for (const Other& command : commands) {
            SCOPED_TRACE(std::string(command.name) + " under the " + panel.name);
            closeWindows();
            // The combinations share one home, so the files an earlier one exported, changed or
            // created are removed first.
            QFile::remove(folders::join(folders::desktop(), QStringLiteral("EXL_OUT/EDU1112024-2025.xlsx")));
            QFile::remove(path());
            QFile::remove(otherPath());
            s().show();
            s().Form_Activate();
            openResult({{QStringLiteral("14/13500"), 10, 5, 0, 40}, {QStringLiteral("14/13501"), 3, 0, 0, 50}});
            panel.open(s());
            host.clear();
            command.run(s());

            // The open panel holds these locks. A command that locks the window for its own work
            // must not lift them when it finishes.
            EXPECT_FALSE(Student::menuEnabled(s().Processes));
            EXPECT_FALSE(Student::menuEnabled(s().Files));
            EXPECT_FALSE(Student::menuEnabled(s().repo));
            EXPECT_FALSE(s().ToolBar1->isEnabled());
            // No second panel: the menus' commands (and their shortcuts) open nothing now.
            const bool adding = std::string(panel.name) == "add to scores";
            // Both calls must do nothing while a panel is up. A chooser opened afresh could lose
            // the tick on c1, which the two score panels set and "add to scores" does not.
            s().score_Click();
            s().fillconts_Click();
            EXPECT_EQ(s().c1->isChecked(), !adding) << "the columns chosen stay chosen";

            if (adding) {
                EXPECT_FALSE(s().FrameScore->isHidden());
                EXPECT_TRUE(s().Fselect_Score->isHidden());
                // Read after the command, because it may have deleted a row or opened another
                // file. The expected values are worked out from these rows: "14/13500|40" becomes
                // "14/13500|45".
                const QStringList before = storedIn(QStringLiteral("student_no, exam"));
                s().Mk->setText(QStringLiteral("5"));
                pickScoreColumn(s(), "Exam (Exam)");
                s().AddScore->click();
                QStringList raised;
                for (const QString& row : before) {
                    const QStringList cells = row.split(u'|');
                    raised << cells[0] + u'|' + QString::number(cells[1].toDouble() + 5);
                }
                EXPECT_EQ(storedIn(QStringLiteral("student_no, exam")), raised);
            } else {
                EXPECT_TRUE(s().FrameScore->isHidden());
                if (std::string(panel.name) == "chooser") {
                    EXPECT_TRUE(s().EnterScores->isHidden());
                    // The chooser is confirmed only now, after the command, so the entry panel has
                    // to be laid out in a window the command may have changed.
                    s().Select_Scores->click();
                    // The entry panel stands under the short grid, whole on the screen.
                    EXPECT_NEAR(twips::height(s().DataGrid1), 5000, 15);
                    EXPECT_LE(twips::top(s().EnterScores) + twips::height(s().EnterScores), twips::screenHeight());
                } else {
                    EXPECT_TRUE(s().Fselect_Score->isHidden());
                }
                ASSERT_FALSE(s().EnterScores->isHidden());
                // A number in neither file, so a new row must appear: ca1 7 gives ca 7, and with
                // exam 70 the total is 77. An emptied number box is the sign that the entry was
                // taken.
                s().Tsn->setText(QStringLiteral("23/00300"));
                s().T1->setText(QStringLiteral("7"));
                s().Exam->setText(QStringLiteral("70"));
                s().Enterscore->click();
                EXPECT_TRUE(s().Tsn->text().isEmpty()) << host.prompts().join(u'\n').toStdString();
                EXPECT_TRUE(storedIn(QStringLiteral("student_no, ca1, ca, exam, total")).contains("23/00300|7|7|70|77"))
                    << storedIn(QStringLiteral("student_no, ca1, ca, exam, total")).join(u' ').toStdString();
                s().EnterExit->click();
            }
            // By now AddScore or EnterExit has ended the panel, and the locks must be lifted with
            // it.
            EXPECT_TRUE(Student::menuEnabled(s().Processes));
            EXPECT_TRUE(s().ToolBar1->isEnabled());
        }
    }
    closeWindows();
}

TEST_F(OpenPanelTest, Screenshot)
{
    const QByteArray dir = qgetenv("ZARARO_SHOTS");
    // Without the variable the test is skipped, not passed. GTEST_SKIP returns, so no window work
    // is done.
    if (dir.isEmpty())
        GTEST_SKIP() << "set ZARARO_SHOTS to a folder to save the picture";
    QList<Stored_Row> rows;
    // Thirty rows, 14/13500 to 14/13529, with varied scores: i = 12 gives 14/13512 with 2, 5, 0
    // and 42.
    for (int i = 0; i < 30; ++i)
        rows << Stored_Row{QStringLiteral("14/%1").arg(13500 + i), double(i % 10), 5, 0, double(30 + i)};
    openResult(rows);
    // The entry panel chosen after a Session for NCE run under the chooser.
    s().score_Click();
    s().c1->setChecked(true);
    s().exm->setChecked(true);
    s().NCE_Ses_Click();
    s().Select_Scores->click();
    // Lets pending layout and paint events run, so the picture shows the panel in its final place.
    QApplication::processEvents();
    EXPECT_TRUE(s().grab().save(QString::fromLocal8Bit(dir) + "/entry_after_session.png"));
    closeWindows();
}

}  // namespace
