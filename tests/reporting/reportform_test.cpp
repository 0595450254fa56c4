// The report chooser driven as the user drives it, from the main window's "CA / Exam" over a
// real result file in a temporary home: the options it remembers, the report data it
// prepares, and where the user is left when no preview follows.

#include "reporting/reportform.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "reporting/reportsview.h"
#include "reporting/rules/optionfiles.h"
#include "reporting/rules/reportdata.h"
#include "reporting/rules/reportgrading.h"
#include "reports/reportwindow.h"
#include "support/main_window.h"
#include "support/program_windows.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Student_Row {
    const char* number;
    double ca1, ca2, ca3, exam;
};

class ReportFormTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        startMain();
    }
    void TearDown() override { Unload_Program_Windows(); }

    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The main window as the user finds it, past its first activation.
    static void startMain()
    {
        Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
        startedMainWindow();
    }
    // A new run of the program: every window gone and the shared state as at start.
    void restart()
    {
        TearDown();
        Reset_Shared_State();
        startMain();
        openResult(m_rows);
    }

    QString path() const { return folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst")); }

    // Writes the result with these students and opens it with its view shown.
    void openResult(const std::vector<Student_Row>& rows)
    {
        m_rows = rows;
        if (!QFile::exists(path())) {
            QDir().mkpath(QFileInfo(path()).absolutePath());
            Course_Header h;
            h.code = QStringLiteral("EDU.111_");
            h.title = QStringLiteral("Foundations");
            h.unit = 3;
            h.session = QStringLiteral("2024/2025");
            h.level = QStringLiteral("300");
            h.semester = QStringLiteral("1st");
            QString error;
            ASSERT_TRUE(Create_Result_File(path(), h, &error)) << error.toStdString();
            Database db;
            ASSERT_TRUE(db.open(path()));
            double sn = 1;
            for (const Student_Row& r : rows) {
                // Stored as a recalculation leaves it.
                const double ca = r.ca1 + r.ca2 + r.ca3, total = ca + r.exam;
                const int band = total >= 70 ? 5 : total >= 60 ? 4 : total >= 50 ? 3 : total >= 45 ? 2 : total >= 40 ? 1 : 0;
                ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, ca, exam, "
                                                   "total, grade, GP, remarks) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                    {sn++, QString::fromLatin1(r.number), r.ca1, r.ca2, r.ca3, ca, r.exam, total,
                                     QString(QLatin1Char("FEDCBA"[band])), band, band ? "Pass" : "Fail"}))
                    << db.lastError().toStdString();
            }
        }
        Result_Path = path();
        Course_Code = QStringLiteral("EDU.111_");
        Course_Unit = 3;
        Course_Level = QStringLiteral("300");
        Course_Session = QStringLiteral("2024/2025");
        Course_Semester = QStringLiteral("1st");
        s().display_Result();
    }

    static Student& s() { return Student::instance(); }

    // "CA / Exam", then the chooser becomes the active window.
    static ReportForm& openChooser()
    {
        s().rep_Click();
        EXPECT_TRUE(ReportForm::exists());
        ReportForm& f = ReportForm::instance();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        return f;
    }

    // The preview the report button opened, active as the window system makes it, then
    // closed back to the chooser.
    static void closePreviewToChooser()
    {
        ASSERT_TRUE(ReportsView::exists());
        ReportsView& v = ReportsView::instance();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&v, &activate);
        QApplication::processEvents();
        v.R_Close->click();
        flush();
        EXPECT_FALSE(ReportsView::exists());
        ASSERT_TRUE(ReportForm::exists());
    }

    static QString settings(const QString& name) { return folders::settingsFile(name); }
    static QByteArray record(const char* text) { return QByteArray(10, '\0') + QByteArray(text).leftJustified(10, ' '); }

    // Which option of a group is ticked: the index of the one ticked, 0 when none is.
    template <int N>
    static int ticked(QRadioButton* const (&options)[N])
    {
        for (int i = 1; i < N; ++i)
            if (options[i]->isChecked())
                return i;
        return 0;
    }

    // R_data as "student_no letter GP GPA remarks" per row.
    static QStringList reportRows()
    {
        Database db;
        if (!db.open(Report_Database_Path()))
            return {QStringLiteral("<no Rpt.Dll>")};
        Database::Rows rows;
        if (!db.query(QStringLiteral("select student_no, A, BB, B, CC, C, D, E, F, GP, GPA, remarks from R_data"), {}, &rows))
            return {db.lastError()};
        QStringList out;
        for (const QVariantList& r : std::as_const(rows.rows)) {
            QString letter;
            for (int c = 1; c <= 8; ++c)
                letter += r.at(c).toString().trimmed();
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.at(0).toString(), letter, r.at(9).toString(),
                                                        r.at(10).toString(), r.at(11).toString());
        }
        return out;
    }

    static bool viewShown() { return !s().DataGrid1->isHidden() && !s().Framedistri->isHidden(); }

    ScriptedHost host;
    std::vector<Student_Row> m_rows;
};

const std::vector<Student_Row> Three = {
    {"UGG/ED/19/101", 10, 10, 10, 42},  // 72
    {"UGG/ED/19/102", 10, 10, 5, 33},   // 58
    {"UGG/ED/19/103", 5, 5, 5, 26},     // 41
};

TEST_F(ReportFormTest, FirstOpeningOfTheRunStartsFromTheShownOptions)
{
    openResult(Three);
    writeFile(Report_Database_Path(), "left from an earlier run");

    ReportForm& f = openChooser();
    EXPECT_FALSE(s().isEnabled());
    EXPECT_FALSE(viewShown());
    EXPECT_FALSE(QFile::exists(Report_Database_Path()));
    EXPECT_EQ(Report_Code, QStringLiteral("EDU111"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Report"));
    EXPECT_EQ(f.SG[2]->text(), QStringLiteral("Scores && Grades"));

    EXPECT_EQ(ticked(f.REPOT), 2);
    EXPECT_EQ(Report_Audience, 2);
    EXPECT_EQ(ticked(f.DegFormat), 1);
    EXPECT_EQ(Degree_Format, 0);  // only a click or the Degree button sets it
    EXPECT_EQ(ticked(f.SG), 2);
    EXPECT_EQ(Report_Content, 2);
    EXPECT_TRUE(f.G_NC->isChecked());
    EXPECT_TRUE(f.G->isChecked());
    EXPECT_TRUE(f.G2->isChecked());
    // The files are made by reading them; activation writes nothing into them.
    EXPECT_EQ(readFile(settings(Repo_Tp_File)), QByteArray());
    EXPECT_TRUE(QFile::exists(settings(Repo_Tp_File)));
    EXPECT_EQ(readFile(settings(DegRepo_Fmt_File)), QByteArray());
    EXPECT_TRUE(QFile::exists(settings(DegRepo_Fmt_File)));
    EXPECT_TRUE(host.shown().isEmpty());

    // Exit gives the main window and its view back; a later opening keeps Rpt.Dll.
    f.Exit->click();
    flush();
    EXPECT_FALSE(ReportForm::exists());
    EXPECT_TRUE(s().isEnabled());
    EXPECT_TRUE(viewShown());
    writeFile(Report_Database_Path(), "kept");
    openChooser();
    EXPECT_EQ(readFile(Report_Database_Path()), QByteArray("kept"));
    EXPECT_EQ(Report_Form_Loads, 2);
}

TEST_F(ReportFormTest, AudienceAndDegreeFormatAreRememberedAcrossRuns)
{
    openResult(Three);
    {
        ReportForm& f = openChooser();
        f.REPOT[1]->click();
        EXPECT_EQ(Report_Audience, 1);
        f.DegFormat[3]->click();
        EXPECT_EQ(Degree_Format, 3);
        f.SG[1]->click();
        EXPECT_EQ(Report_Content, 1);
        f.Exit->click();
        flush();
    }
    EXPECT_EQ(readFile(settings(Repo_Tp_File)), record(" 1"));
    EXPECT_EQ(readFile(settings(DegRepo_Fmt_File)), record(" 3"));

    {
        // The same run: the content choice holds too.
        ReportForm& f = openChooser();
        EXPECT_EQ(ticked(f.REPOT), 1);
        EXPECT_EQ(ticked(f.DegFormat), 3);
        EXPECT_EQ(ticked(f.SG), 1);
        EXPECT_TRUE(f.G2->isChecked());
        f.Exit->click();
        flush();
    }

    restart();
    {
        ReportForm& f = openChooser();
        EXPECT_EQ(ticked(f.REPOT), 1);
        EXPECT_EQ(Report_Audience, 1);
        EXPECT_EQ(ticked(f.DegFormat), 3);
        EXPECT_EQ(ticked(f.SG), 2);  // the content lasts for a run only
        f.REPOT[2]->click();
        f.DegFormat[2]->click();
        f.Exit->click();
        flush();
    }
    EXPECT_EQ(readFile(settings(Repo_Tp_File)), record(" 2"));
    EXPECT_EQ(readFile(settings(DegRepo_Fmt_File)), record(" 2"));
}

TEST_F(ReportFormTest, StoredValuesWithoutAnOptionReadAsTheOptionShown)
{
    openResult(Three);
    writeFile(settings(Repo_Tp_File), record(" 5"));
    writeFile(settings(DegRepo_Fmt_File), record(" 7"));
    ReportForm& f = openChooser();
    EXPECT_EQ(ticked(f.REPOT), 2);
    EXPECT_EQ(Report_Audience, 2);  // what the sheet prints is what the window shows
    EXPECT_EQ(ticked(f.DegFormat), 1);
}

TEST_F(ReportFormTest, DegreeReportFillsReportDataAndOpensThePreview)
{
    openResult(Three);
    ReportForm& f = openChooser();
    f.DegFormat[2]->click();
    f.TP->click();
    f.ExamUniE->click();
    flush();

    EXPECT_FALSE(ReportForm::exists());
    // Prepared as kind 6 in format 2; the preview shows kind 7.
    EXPECT_EQ(Degree_Format, 2);
    EXPECT_EQ(Report_Type, Report_Degree_2);
    EXPECT_EQ(Degree_TP, 1);
    EXPECT_EQ(Degree_Project, 0);
    EXPECT_EQ(reportRows(), QStringList({"UGG/ED/19/101 A 5.0 15.0 Pass", "UGG/ED/19/102 C 3.0 9.0 Pass",
                                         "UGG/ED/19/103 F 0.0 0.0 Fail"}));
    EXPECT_EQ(Report_Count_A, 1);
    EXPECT_EQ(Report_Count_C, 1);
    EXPECT_EQ(Report_Count_F, 1);
    EXPECT_EQ(Report_Count_E, 0);  // format 2 has no E: 41 is an F
    EXPECT_EQ(Conn_String, Connection_String(Report_Database_Path()));
    EXPECT_TRUE(ReportsView::exists());
    EXPECT_FALSE(viewShown());

    // Close on the preview brings a fresh chooser back.
    closePreviewToChooser();
    EXPECT_FALSE(s().isEnabled());
    EXPECT_EQ(Report_Form_Loads, 2);
}

TEST_F(ReportFormTest, OptionsAreTakenByTheButtonsOfTheirKind)
{
    openResult(Three);
    {
        ReportForm& f = openChooser();
        f.IT->click();
        f.ExaVantelReport->click();
        flush();
    }
    EXPECT_EQ(Report_Type, Report_Vantel_Diploma);
    EXPECT_EQ(Vantel_Project_IT, 1);
    EXPECT_EQ(Report_Count_E, 1);  // 41 in the diploma scale
    closePreviewToChooser();
    {
        // The certificate takes no option: the diploma's stays.
        ReportForm& f = ReportForm::instance();
        EXPECT_TRUE(f.G->isChecked());
        f.VANTELCert1->click();
        flush();
    }
    EXPECT_EQ(Report_Type, Report_Vantel_Certificate);
    EXPECT_EQ(Vantel_Project_IT, 1);
    closePreviewToChooser();
    {
        ReportForm& f = ReportForm::instance();
        f.IT_NC->click();
        f.ExamColReport->click();
        flush();
    }
    EXPECT_EQ(Report_Type, Report_NCE);
    EXPECT_EQ(NCE_TP_IT, 1);
    // The NCE report keeps the recalculation's grades.
    EXPECT_EQ(reportRows().first(), QStringLiteral("UGG/ED/19/101  5 15 Pass"));
    EXPECT_EQ(Report_Count_A + Report_Count_C + Report_Count_E + Report_Count_F, 0);
}

TEST_F(ReportFormTest, EmptyStudentListIsJudgedOnTheResultFile)
{
    openResult({});
    s().rep_Click();
    EXPECT_FALSE(ReportForm::exists());
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, QStringLiteral("    CANT CREATE REPORT FROM AN EMPTY STUDENT LIST     "));
    EXPECT_EQ(host.last().title, QStringLiteral("Empty Student List"));
    EXPECT_TRUE(viewShown());
    EXPECT_TRUE(s().isEnabled());
}

TEST_F(ReportFormTest, ChooserOpensWhileTheDataControlHoldsTheScratchDatabase)
{
    openResult(Three);
    // As a back-up leaves things: the view hidden with its flag still up, the data control
    // on the scratch database.
    s().DataGrid1->hide();
    s().Framedistri->hide();
    s().Fnd->hide();
    Create_Unlock_DB();
    s().Adodc1->setConnectionString(Connection_String(settings(QStringLiteral("Unlock_DB.Dll"))));
    s().Adodc1->setRecordSource(QStringLiteral("select * from Result_ID"));
    s().Adodc1->Refresh();

    s().rep_Click();
    EXPECT_TRUE(ReportForm::exists());
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(ReportFormTest, EmptyResultAtTheButtonGivesNoPreview)
{
    openResult(Three);
    ReportForm& f = openChooser();
    // The rows went after the chooser opened.
    {
        Database db;
        ASSERT_TRUE(db.open(path()));
        ASSERT_TRUE(db.exec(QStringLiteral("delete from Result_data")));
    }
    f.CAReport->click();
    flush();
    ASSERT_FALSE(host.shown().isEmpty());
    EXPECT_EQ(host.last().prompt, QStringLiteral("EMPTY RESULT"));
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_EQ(host.last().title, QStringLiteral("Empty"));
    EXPECT_FALSE(ReportForm::exists());
    EXPECT_FALSE(ReportsView::exists());
    EXPECT_TRUE(s().isEnabled());
    EXPECT_TRUE(viewShown());
    EXPECT_TRUE(reportRows().isEmpty());
}

TEST_F(ReportFormTest, ScratchDatabaseThatCannotBeMadeIsReportedAndSpoilsNothingLater)
{
    openResult(Three);
    // A folder stands where Rpt.Dll belongs and cannot be cleared away.
    ReportForm& f = openChooser();
    writeFile(Report_Database_Path() + QStringLiteral("/inside"), "x");
    f.ExaVantelReport2->click();
    flush();

    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("THE REPORT DATA COULD NOT BE PREPARED: ")));
    EXPECT_TRUE(host.last().prompt.contains(Report_Database_Path())) << host.last().prompt.toStdString();
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_FALSE(ReportForm::exists());
    EXPECT_FALSE(ReportsView::exists());
    EXPECT_TRUE(s().isEnabled());
    EXPECT_TRUE(viewShown());
    for (double c : {Report_Count_A, Report_Count_B, Report_Count_C, Report_Count_F})
        EXPECT_EQ(c, 0);

    // Once the folder is gone the next report is made as usual.
    QDir(Report_Database_Path()).removeRecursively();
    openChooser().ExaVantelReport2->click();
    flush();
    EXPECT_EQ(host.shown().size(), 1);
    EXPECT_EQ(reportRows().size(), 3);
    EXPECT_TRUE(ReportsView::exists());
}

TEST_F(ReportFormTest, DuplicateNumbersRefuseThePreviewAndShowTheViewAgain)
{
    openResult({{"UGG/ED/19/101", 10, 10, 10, 42}, {"UGG/ED/19/102", 10, 10, 5, 33}, {"UGG/ED/19/102", 5, 5, 5, 26}});
    openChooser().ExamUniE->click();
    flush();

    // The recalculation's own message is the only one.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("THESE NUMBER(S) EXIST MORE THAN ONCE ON THIS LIST:  ")))
        << host.last().prompt.toStdString();
    EXPECT_FALSE(ReportForm::exists());
    EXPECT_FALSE(ReportsView::exists());
    EXPECT_EQ(Report_Type, Report_Degree_1);  // stopped before the preview's kind was set
    EXPECT_TRUE(s().isEnabled());
    EXPECT_TRUE(viewShown());
    // The report data are made all the same.
    EXPECT_EQ(reportRows(), QStringList({"UGG/ED/19/101 A 5.0 15.0 Pass", "UGG/ED/19/102 C+ 3.5 10.5 Pass",
                                         "UGG/ED/19/102 E 1.0 3.0 Pass"}));
    EXPECT_EQ(Report_Count_CC, 1);
}

TEST_F(ReportFormTest, ResultTheRecalculationCannotStoreGivesNoReport)
{
    openResult(Three);
    ReportForm& f = openChooser();
    // Another program holds the file for writing while the report recalculates it.
    Database other;
    ASSERT_TRUE(other.open(path()));
    ASSERT_TRUE(other.beginTransaction());
    f.VANTELCert1->click();
    flush();
    other.rollback();

    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().title, QStringLiteral("Result Not Saved"));
    EXPECT_FALSE(ReportForm::exists());
    EXPECT_FALSE(ReportsView::exists());
    EXPECT_TRUE(s().isEnabled());
    EXPECT_TRUE(viewShown());
    EXPECT_FALSE(QFile::exists(Report_Database_Path()));
}

// Each sheet's summary counts what it prints of two A rows, a row whose number fails (a 72 the
// degree and centre sheets print as A, the NCE sheet as "X") and an illegal total ("X").
struct Summary_Case {
    const char* name;
    QPushButton* ReportForm::*button;
    int degreeFormat;
    const char* sheet;
    std::vector<std::pair<const char*, const char*>> printed;  // captions of the summary's controls
    QStringList rows;                  // R_data afterwards
};

TEST_F(ReportFormTest, EverySheetsSummaryCountsTheLettersItPrints)
{
    const QStringList Degree_Rows = {"UBAD A 5.0 15.0 Pass", "UGG/ED/19/101 A 5.0 15.0 Pass",
                                     "UGG/ED/19/102 A 5.0 15.0 Pass", "UGG/ED/19/103 XXXXXXXX 0.0 0.0 Ilegal"};
    const QStringList Plain_Rows = {"UBAD  5 15 Pass", "UGG/ED/19/101  5 15 Pass", "UGG/ED/19/102  5 15 Pass",
                                    "UGG/ED/19/103 XXXXXXXX 0 0 Ilegal"};
    const Summary_Case cases[] = {
        // Four rows printed: four candidates, two of them graded A.
        {"nce", &ReportForm::ExamColReport, 0, "ExamCollege", {{"Label46", "No of Cand:  4"}}, Plain_Rows},
        {"ca", &ReportForm::CAReport, 0, "ca", {{"Label18", "No of Cand:  4"}}, Plain_Rows},
        // Three A letters printed, the illegal total in none.
        {"degree1", &ReportForm::ExamUniE, 1, "ExamUniExam", {{"Label52", "03"}, {"Label65", "03"}}, Degree_Rows},
        {"diploma", &ReportForm::ExaVantelReport, 0, "ExamVantel", {{"Label52", "03"}, {"Label65", "03"}},
         Degree_Rows},
    };
    openResult({{"UGG/ED/19/101", 10, 10, 10, 42},   // 72: A
                {"UGG/ED/19/102", 10, 10, 10, 45},   // 75: A
                {"UGG/ED/19/103", 10, 10, 10, 75},   // 105: X, no point
                {"UBAD", 10, 10, 10, 42}});          // 72, a number that fails: X
    for (const Summary_Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            restart();
        ReportForm& f = openChooser();
        if (c.degreeFormat)
            f.DegFormat[c.degreeFormat]->click();
        (f.*c.button)->click();
        flush();

        // Invalid rows alone do not stop the preview, which puts the sheet beside it.
        ASSERT_TRUE(ReportsView::exists());
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&ReportsView::instance(), &activate);
        QApplication::processEvents();
        ReportWindow* sheet = ReportWindow::Existing(QString::fromLatin1(c.sheet));
        ASSERT_NE(sheet, nullptr);
        // The main window's counts leave both "X" rows out.
        EXPECT_EQ(Grade_Count_A, 2);
        EXPECT_EQ(Grade_Count_B + Grade_Count_C + Grade_Count_D + Grade_Count_E + Grade_Count_F, 0);
        for (const auto& [name, caption] : c.printed) {
            const sheets::SheetControl* control = sheet->frame().layout().findControl(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->caption, QLatin1String(caption)) << name;
        }
        if (c.button == &ReportForm::ExamColReport) {
            const QString dump = sheet->renderer().textDump();
            EXPECT_TRUE(dump.contains(QStringLiteral("A: 2(100%)"))) << dump.toStdString();
            EXPECT_TRUE(dump.contains(QStringLiteral("F: 0(0%)"))) << dump.toStdString();
        }
        EXPECT_EQ(reportRows(), c.rows);
    }
}

TEST_F(ReportFormTest, AUnitOutsideOneToNineIsRefusedBeforeAnythingIsPrepared)
{
    for (const int unit : {-5, 0, 10}) {
        SCOPED_TRACE(unit);
        openResult(Three);
        Course_Unit = unit;  // as a header holding " -5" opens
        host.clear();
        openChooser().ExamUniE->click();
        flush();

        ASSERT_EQ(host.shown().size(), 1);
        EXPECT_EQ(host.last().title, QStringLiteral("Invalid Course Unit"));
        EXPECT_EQ(host.last().prompt, QStringLiteral("THE COURSE UNIT OF THIS RESULT IS %1, IT MUST BE FROM 1 TO 9. "
                                                     "CORRECT IT WITH \"Edit Zararo Info\" AND TRY AGAIN")
                                          .arg(unit));
        EXPECT_FALSE(ReportForm::exists());
        EXPECT_FALSE(ReportsView::exists());
        EXPECT_FALSE(QFile::exists(Report_Database_Path()));
        EXPECT_TRUE(s().isEnabled());
        EXPECT_TRUE(viewShown());
    }
}

// The window manager's close box (or Alt+F4) on any window of the report road ends as that
// window's own way out: the chooser as Exit, the preview panel and its sheet as the panel's
// Exit. Either way the user is back at the enabled main window with the result view shown.
TEST_F(ReportFormTest, EveryReportWindowClosedByTheWindowManagerEndsAsItsWayOut)
{
    const struct {
        const char* name;
        bool preview;                        // closed once the preview is up
        std::function<QWidget*()> window;    // the window the close box belongs to
    } cases[] = {
        {"chooser", false, [] { return static_cast<QWidget*>(&ReportForm::instance()); }},
        {"panel", true, [] { return static_cast<QWidget*>(&ReportsView::instance()); }},
        {"sheet", true, [] { return static_cast<QWidget*>(ReportWindow::Existing(QStringLiteral("ExamCollege"))); }},
    };
    openResult(Three);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            restart();
        ReportForm& f = openChooser();
        if (c.preview) {
            f.ExamColReport->click();
            flush();
            ASSERT_TRUE(ReportsView::exists());
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(&ReportsView::instance(), &activate);
            QApplication::processEvents();
            ASSERT_NE(ReportWindow::Existing(QStringLiteral("ExamCollege")), nullptr);
            EXPECT_FALSE(viewShown());
        }
        EXPECT_FALSE(s().isEnabled());
        QWidget* w = c.window();
        ASSERT_NE(w, nullptr);
        w->close();
        QApplication::processEvents();
        flush();

        EXPECT_FALSE(ReportForm::exists());
        EXPECT_FALSE(ReportsView::exists());
        EXPECT_EQ(ReportWindow::Existing(QStringLiteral("ExamCollege")), nullptr);
        EXPECT_FALSE(Report_Connection.isOpen());
        EXPECT_TRUE(s().isEnabled());
        EXPECT_TRUE(viewShown());
        EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'|').toStdString();
    }
}

}  // namespace
