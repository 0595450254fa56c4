// One session along the road a user takes, through the real windows in a temporary home:
// a new result, scores typed in, a cell mended in the grid, Update, the result closed and
// opened again, the NCE sheet previewed and written as a PDF, and back to the main window.
// The windows are tested one by one elsewhere; this is about them handing over to each other.

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/panelstatusbar.h"
#include "reporting/reportform.h"
#include "reporting/reportsview.h"
#include "reports/reportwindow.h"
#include "support/pdf_text.h"
#include "support/program_windows.h"
#include "support/qt_print.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/createnewr.h"
#include "workspace/openfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

void flush()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window system's part when the user moves to a window: offscreen nobody sends it.
void activate(QWidget& w)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &e);
    QApplication::processEvents();
}

void type(QLineEdit* box, const QString& text)
{
    box->clear();
    box->insert(text);
}

class RoadTest : public HomeTest {
protected:
    void TearDown() override { Unload_Program_Windows(); }

    static Student& s() { return Student::instance(); }

    // "sn|student_no|ca1|ca2|ca3|ca|exam|total|grade|remarks" per stored row, in sn order.
    static QStringList stored(const QString& path)
    {
        Database db;
        Database::Rows rows;
        if (!db.open(path) ||
            !db.query(QStringLiteral("select sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, remarks "
                                     "from Result_data order by sn"),
                      {}, &rows))
            return {QStringLiteral("<unreadable>")};
        QStringList out;
        for (const QVariantList& r : std::as_const(rows.rows)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }

    // The row of the grid that shows a student number, -1 when none does.
    static int gridRow(const QString& number)
    {
        QAbstractItemModel* m = s().DataGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == number)
                return r;
        return -1;
    }

    static QStringList counts()
    {
        return {s().TA->text(), s().TB->text(), s().TC->text(), s().TD->text(), s().TE->text(), s().TF->text(),
                s().Nstud->text()};
    }

    ScriptedHost host;
};

TEST_F(RoadTest, ATypicalSessionFromANewResultToItsPdfSheet)
{
    // --- The program starts: first activation on a home that has never seen it.
    Main_Caption.clear();
    s().show();
    activate(s());
    ASSERT_EQ(s().First_Activation_Count, 1);
    EXPECT_TRUE(QFileInfo(folders::settingsDir()).isDir());
    EXPECT_TRUE(QFileInfo(folders::zararoRoot()).isDir());
    EXPECT_FALSE(Student::menuEnabled(s().Processes));

    // --- A new result through its window.
    s().createnew->trigger();
    ASSERT_TRUE(createnewr::exists());
    createnewr& nw = createnewr::instance();
    activate(nw);
    EXPECT_FALSE(s().isEnabled());
    type(nw.ccode, QStringLiteral("edu 111"));
    nw.ccode_LostFocus();
    type(nw.ctitle, QStringLiteral("Foundations of Education"));
    type(nw.cunit, QStringLiteral("3"));
    nw.cunit_LostFocus();
    nw.LVL->click();
    nw.ComboNCE->setCurrentIndex(2);
    emit nw.ComboNCE->activated(2);
    ASSERT_EQ(nw.Level->text(), QStringLiteral("NCE 1"));
    type(nw.Dept, QStringLiteral("school of education"));
    nw.Dept_LostFocus();
    nw.SEM[1]->click();
    type(nw.LectName, QStringLiteral("ada obi"));
    nw.LectName_LostFocus();
    type(nw.LectPhone, QStringLiteral("08030000000"));
    host.answer(vbYes);
    nw.creater->click();
    flush();
    ASSERT_FALSE(createnewr::exists());
    ASSERT_EQ(host.shown().size(), 1) << host.prompts().join(u'\n').toStdString();
    host.clear();

    const QString path = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst"));
    ASSERT_EQ(Result_Path, path);
    EXPECT_TRUE(s().isEnabled());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_TRUE(Student::menuEnabled(s().Processes));

    // --- Two students through score entry, every column at once.
    s().score->trigger();
    for (QCheckBox* c : {s().c1, s().c2, s().c3, s().exm})
        c->setChecked(true);
    s().Select_Scores->click();
    ASSERT_FALSE(s().EnterScores->isHidden());
    struct Entry {
        const char *number, *t1, *t2, *t3, *exam;
    };
    for (const Entry& e : {Entry{"14/i3500", "10", "10", "10", "45"}, Entry{"14/13501", "8", "7", "5", "30"}}) {
        type(s().Tsn, QString::fromLatin1(e.number));
        type(s().T1, QString::fromLatin1(e.t1));
        type(s().T2, QString::fromLatin1(e.t2));
        type(s().T3, QString::fromLatin1(e.t3));
        type(s().Exam, QString::fromLatin1(e.exam));
        s().Enterscore->click();
    }
    s().EnterExit->click();
    EXPECT_TRUE(s().DataGrid1->isEnabled());
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();

    // --- One empty row from the side panel; the user fills it in the grid, and mends an exam.
    type(s().EMP, QStringLiteral("1"));
    s().Add_empty->click();
    host.clear();
    QAbstractItemModel* m = s().DataGrid1->model();
    const int empty = gridRow(QStringLiteral("XXX"));
    ASSERT_GE(empty, 0);
    ASSERT_TRUE(m->setData(m->index(empty, 1), QStringLiteral("14/13502"), Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(empty, 6), QStringLiteral("38"), Qt::EditRole));
    const int second = gridRow(QStringLiteral("14/13501"));
    ASSERT_GE(second, 0);
    s().DataGrid1->setCurrentIndex(m->index(second, 6));
    ASSERT_TRUE(m->setData(m->index(second, 6), QStringLiteral("45"), Qt::EditRole));

    // --- Update: numbers cleaned, rows totalled and graded, counts in the side panel.
    s().Update_Result->click();
    flush();
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    // Serials follow the order the grid showed before the numbers were cleaned.
    EXPECT_EQ(stored(path), (QStringList{"1|14/13501|8|7|5|20|45|65|B|Pass",
                                         "2|14/13502|0|0|0|0|38|38|F|Fail",
                                         "3|14/13500|10|10|10|30|45|75|A|Pass"}));
    EXPECT_EQ(counts(), (QStringList{"1", "1", "0", "0", "0", "1", "3"}));
    EXPECT_TRUE(s().isEnabled());

    // --- Closed, then opened again through the chooser.
    s().Close_Result->trigger();
    EXPECT_TRUE(Result_Path.isEmpty());
    EXPECT_TRUE(s().DataGrid1->isHidden());
    s().open->trigger();
    ASSERT_TRUE(OpenFile::exists());
    OpenFile& of = OpenFile::instance();
    activate(of);
    EXPECT_FALSE(s().isEnabled());
    ASSERT_TRUE(of.Chooser->goTo(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(of.Chooser->selectName(QStringLiteral("EDU1112024-2025.Rst")));
    EXPECT_EQ(of.Tc->text(), QStringLiteral("EDU 111"));
    EXPECT_EQ(of.NST->text(), QStringLiteral("3"));
    of.OppenFile->click();
    flush();
    ASSERT_FALSE(OpenFile::exists());
    ASSERT_EQ(Result_Path, path);
    EXPECT_TRUE(s().isEnabled());
    EXPECT_EQ(s().Status1->panelText(1), QStringLiteral("EDU 111: Foundations of Education"));
    EXPECT_EQ(Course_Level, QStringLiteral("NCE 1"));
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_EQ(s().DataGrid1->model()->rowCount(), 3);

    // --- "CA / Exam", the NCE sheet, its preview beside the sheet.
    s().rep->trigger();
    ASSERT_TRUE(ReportForm::exists());
    activate(ReportForm::instance());
    EXPECT_FALSE(s().isEnabled());
    ReportForm::instance().ExamColReport->click();
    flush();
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    EXPECT_FALSE(ReportForm::exists());
    ASSERT_TRUE(ReportsView::exists());
    ReportsView& v = ReportsView::instance();
    activate(v);
    EXPECT_FALSE(s().isEnabled());
    ReportWindow* sheet = ReportWindow::Existing(QStringLiteral("ExamCollege"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(v.isVisible());
    // The panel's controls stay clear of the sheet.
    EXPECT_LE(v.Frame1->mapToGlobal(QPoint(v.Frame1->width(), 0)).x(), sheet->frameGeometry().left());

    // --- To PDF in the documents folder: the students, their grades and the course.
    v.CPDF->click();
    v.PDFDest[1]->click();
    v.PDF->click();
    flush();
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    const QStringList pdfs = QDir(folders::documents()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(v.Pdf_Path, folders::documents() + u'/' + pdfs.first());
    const QString text = pdfText(v.Pdf_Path);
    for (const char* expected : {"EDU 111", "Foundations", "2024/2025", "14/13500", "14/13501",
                                 "14/13502"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // Each student's row carries the student's grade.
    for (const auto& [number, grade] : {std::pair{"14/13500", "A"}, {"14/13501", "B"},
                                        {"14/13502", "F"}}) {
        const QString line = text.section(QLatin1String(number), 1, 1).section(u'\n', 0, 0);
        EXPECT_TRUE(line.split(u' ', Qt::SkipEmptyParts).contains(QLatin1String(grade)))
            << number << ": " << line.toStdString();
    }

    // --- Exit: the main window is the user's again, with the result shown.
    v.R_Exit->click();
    flush();
    EXPECT_FALSE(ReportsView::exists());
    EXPECT_EQ(ReportWindow::Existing(QStringLiteral("ExamCollege")), nullptr);
    EXPECT_TRUE(s().isEnabled());
    EXPECT_EQ(Result_Path, path);
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
}

} // namespace
