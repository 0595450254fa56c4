/*
 * Drives the Excel export through ConvExcel_Click and judges it by the boxes shown, the workbook
 * left on the desktop and the state of the main window. The tests follow the command's order: a
 * result with rows must be open, an existing workbook is replaced only after Yes, the
 * recalculation has to finish and be stored, and only then is the sheet written. The Course_
 * variables are shared by the form and the tests, so open() puts the course header back before
 * each run.
 */
#include "workspace/open_result.h"

#include "platform/core/xlsxreader.h"
#include "platform/ui/inputhold.h"
#include "support/qt_print.h"
#include "support/workbook_fixture.h"

#include <QLabel>

#include <functional>

namespace {

// Answers as the scripted host does and looks at the main window whenever a box is shown.
class Watching_Host final : public MessageHost {
public:
    // Stands in front of the current message host for as long as it lives. setMessageHost hands
    // back the host it replaces, and the destructor installs that one again, so nested watchers
    // must go in reverse order. The inner host is not owned and has to outlive this one.
    Watching_Host(MessageHost* inner, std::function<void(const QString&)> look) : m_inner(inner), m_look(std::move(look))
    {
        m_previous = setMessageHost(this);
    }
    ~Watching_Host() override { setMessageHost(m_previous); }
    int messageBox(const QString& prompt, int flags, const QString& title) override
    {
        // The look comes before the answer, so it sees the window as it stands while the box would
        // be on screen.
        m_look(prompt);
        return m_inner->messageBox(prompt, flags, title);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString& text) override
    {
        return m_inner->inputBox(prompt, title, text);
    }

private:
    MessageHost* m_inner;
    std::function<void(const QString&)> m_look;
    MessageHost* m_previous = nullptr;
};

class ExcelExportTest : public OpenResultTest {
protected:
    // The result as opening it leaves the course header.
    void open(const QList<Stored_Row>& rows, bool show = true)
    {
        // A test may open several results in turn. The earlier one is closed before its file is
        // removed, so no open database still uses it.
        if (!Result_Path.isEmpty()) {
            s().Close_Result_Click();
            QFile::remove(path());
        }
        openResult(rows, QStringLiteral("NCE 1"), show);
        const Fixture_Course c;
        Course_Title = c.title;
        Course_Session = c.session;
        Course_Dept = c.dept;
        Course_Semester = c.semester;
    }
    QString exported() const
    {
        return folders::join(folders::desktop(), QStringLiteral("EXL_OUT/EDU1112024-2025.xlsx"));
    }
    // The student rows of the written sheet: "sn|number|ca|exam|total", empty cells blank.
    QStringList exportedRows()
    {
        xlsx::Sheet sheet;
        const xlsx::Read_Result r = xlsx::Read_First_Sheet(exported(), &sheet, xlsx::Limits{5});
        if (!r.ok())
            return {QStringLiteral("<unreadable: ") + r.detail + u'>'};
        QStringList out;
        for (const xlsx::Row& row : sheet.rows) {
            // Rows are told apart by their sheet number, not by their place in the list: students
            // start at row 10, and what stands above is heading.
            if (row.number < 10)
                continue;
            QStringList cells;
            // A missing score gives an empty string between the bars, so CA 12 without an exam
            // mark reads 2|14/13501|12||12, which differs from a written 0.
            for (int c = 0; c < 5; ++c)
                cells << (row.cell(c).kind == xlsx::Cell::Kind::Number ? QString::number(row.cell(c).number)
                                                                       : row.cell(c).text);
            out << cells.join(u'|');
        }
        return out;
    }
    // The last box says that no workbook was written.
    void expectToldNoWorkbook()
    {
        EXPECT_EQ(host.last().prompt, " NO EXCEL FILE HAS BEEN CREATED FOR THIS RESULT: CORRECT WHAT THE UPDATE "
                                      "REPORTED AND EXPORT AGAIN ");
        EXPECT_EQ(host.last().title, "Error in Excel Conversion");
        EXPECT_EQ(host.last().flags, vbExclamation);
    }
    // The grid, Framedistri and Fnd go together, while the banner EX_EX must be in the opposite
    // state.
    void viewShown(bool shown)
    {
        EXPECT_EQ(!s().DataGrid1->isHidden(), shown);
        EXPECT_EQ(!s().Framedistri->isHidden(), shown);
        EXPECT_EQ(!s().Fnd->isHidden(), shown);
        EXPECT_EQ(s().EX_EX->isHidden(), shown);
    }
};

TEST_F(ExcelExportTest, NoResultOrNoRows)
{
    s().ConvExcel_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "PLEASE CREATE OR OPEN A COURSE FILE");
    EXPECT_EQ(host.last().title, "Empty Course File");
    EXPECT_EQ(host.last().flags, vbOKOnly);

    open({}, false);
    host.clear();
    s().ConvExcel_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "    NO RECORDS FOUND     ");
    EXPECT_EQ(host.last().title, " Empty Zararo");
    EXPECT_FALSE(QFile::exists(exported()));
}

// The rows are stored out of order so that the sorting shows. 14/13502 has 10 + 5 + 0 = 15 for CA
// and 40 for the exam, 55 in total, and moves from first to third; 14/13500 has only zeros and
// becomes row 1 with three blank cells.
TEST_F(ExcelExportTest, RecalculatesAndWritesEveryStudentWhileTheViewIsHeldOff)
{
    // The grid is hidden when the command is chosen: the result is shown first.
    open({{QStringLiteral("14/13502"), 10, 5, 0, 40},
                {QStringLiteral("14/13500"), 0, 0, 0, 0},
                {QStringLiteral("14/13501"), 12, 0, 0, 0}},
         false);
    // The file name is made from the code and the session, with the space dropped and the letters
    // raised: edu 111 and 2024-2025 give EDU1112024-2025.xlsx, while the sheet keeps the code as
    // typed. The title's outer blanks and carriage return are trimmed in the global itself.
    Course_Code = QStringLiteral("edu 111");
    Course_Title = QStringLiteral("  Chemistry I\r");
    struct Seen {
        bool held, bannerShown, gridHidden;
    };
    QList<Seen> seen;
    Watching_Host watch(&host, [&](const QString&) {
        seen << Seen{InputHold::active(), !s().EX_EX->isHidden(), s().DataGrid1->isHidden()};
    });
    s().ConvExcel_Click();

    ASSERT_EQ(host.shown().size(), 1) << host.prompts().join(u'\n').toStdString();
    EXPECT_EQ(host.last().prompt, " EXCEL FILE FOR THIS RESULT HAS BEEN SUCESFULY CREATED ON THE DESKTOP EXL_OUT FOLDER ");
    EXPECT_EQ(host.last().title, "  Zararo to Excel:  " + folders::join(folders::desktop(), "EXL_OUT") +
                                     "  => EDU1112024-2025.xlsx");
    EXPECT_EQ(host.last().flags, vbInformation);
    // One entry must exist before seen[0] is read. It shows that the success box appears while
    // input is still held, the banner is up and the grid hidden; the view returns only after the
    // box is answered.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].held);
    EXPECT_TRUE(seen[0].bannerShown);
    EXPECT_TRUE(seen[0].gridHidden);
    viewShown(true);
    EXPECT_FALSE(InputHold::active());

    EXPECT_EQ(Gen_File_Name, "EDU1112024-2025.xlsx");
    EXPECT_EQ(Course_Title, "Chemistry I");
    // Renumbered and totalled by the recalculation, in the order of the numbers; a zero
    // leaves only its own cell empty.
    EXPECT_EQ(exportedRows(), (QStringList{"1|14/13500|||", "2|14/13501|12||12", "3|14/13502|15|40|55"}));
    xlsx::Sheet sheet;
    ASSERT_TRUE(xlsx::Read_First_Sheet(exported(), &sheet).ok());
    EXPECT_EQ(sheet.rows[0].cell(0).text, "Code: edu 111");
    EXPECT_EQ(sheet.rows[1].cell(0).text, "Title: Chemistry I. ");
}

TEST_F(ExcelExportTest, AViewABackUpHidUnderItsFlagIsShownFirst)
{
    open({{QStringLiteral("14/13501"), 12, 0, 0, 30}, {QStringLiteral("14/13500"), 0, 0, 0, 50}});
    s().Back_UP_Click();  // hides the view and leaves the data control on the scratch database
    host.clear();
    s().ConvExcel_Click();
    ASSERT_EQ(host.shown().size(), 1) << host.prompts().join(u'\n').toStdString();
    EXPECT_EQ(host.last().flags, vbInformation);
    EXPECT_EQ(exportedRows(), (QStringList{"1|14/13500||50|50", "2|14/13501|12|30|42"}));
}

TEST_F(ExcelExportTest, AnEarlierExportIsReplacedOnlyOnYes)
{
    open({{QStringLiteral("14/13501"), 12, 0, 0, 30}, {QStringLiteral("14/13500"), 0, 0, 0, 50}});
    writeFile(exported(), "earlier export");
    // 14/13501 is stored ahead of 14/13500, so a recalculation would reorder and renumber the
    // file; an unchanged file therefore proves that the question comes before it.
    const QStringList before = wholeFile();

    s().ConvExcel_Click();  // answered No
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "EXCEL  VERSION  FOR  THIS  RESULT  ALREADY  EXIST;  DO YOU  WANT  TO  OVERWRITE  "
                                  "IT ???:  " +
                                      exported());
    EXPECT_EQ(host.last().title, "  Replaced Conversion");
    EXPECT_EQ(host.last().flags, vbYesNo);
    EXPECT_EQ(readFile(exported()), "earlier export");
    EXPECT_EQ(wholeFile(), before);  // nothing recalculated

    host.clear();
    host.answer(vbYes);
    s().ConvExcel_Click();
    EXPECT_EQ(host.shown().size(), 2);
    EXPECT_EQ(exportedRows(), (QStringList{"1|14/13500||50|50", "2|14/13501|12|30|42"}));
}

// Each way of stopping gives two boxes: the recalculation names its reason, then the export says
// that there is no workbook. In the first case 10 and 95 add to 105, which is refused; in the
// second one number stands on two rows.
TEST_F(ExcelExportTest, NothingIsWrittenWhenTheRecalculationStops)
{
    struct Case {
        const char* what;
        QList<Stored_Row> rows;
        const char* firstPrompt;
    } cases[] = {
        {"invalid total",
         {{QStringLiteral("14/13500"), 10, 0, 0, 95}, {QStringLiteral("14/13501"), 0, 0, 0, 55}},
         "WRONG NUMBERING OR SCORING, PLEASE MAKE APROPRIATE CORECTION"},
        {"duplicate numbers",
         {{QStringLiteral("14/13500"), 1, 0, 0, 5}, {QStringLiteral("14/13500"), 2, 0, 0, 5}},
         "THESE NUMBER(S) EXIST MORE THAN ONCE ON THIS LIST:  14/13500    Please RESOLVE !"},
    };
    for (const Case& c : cases) {
        open(c.rows);
        host.clear();
        s().ConvExcel_Click();
        ASSERT_EQ(host.shown().size(), 2) << c.what << host.prompts().join(u'\n').toStdString();
        EXPECT_EQ(host.shown().first().prompt, c.firstPrompt) << c.what;
        expectToldNoWorkbook();
        EXPECT_FALSE(QFile::exists(exported())) << c.what;
        EXPECT_TRUE(s().EX_EX->isHidden()) << c.what;
    }

    // A result the recalculation could not store is not exported either.
    open({{QStringLiteral("14/13500"), 1, 0, 0, 5}});
    // The row itself is valid, so the recalculation gets as far as storing it. The trigger makes
    // SQLite abort each update of Result_data, and the export stops there instead of writing marks
    // that the file does not hold.
    onFile(QStringLiteral("create trigger refuse before update on Result_data begin select raise(abort, 'locked'); end"));
    host.clear();
    s().ConvExcel_Click();
    ASSERT_EQ(host.shown().size(), 2);
    EXPECT_EQ(host.shown().first().title, "Result Not Saved");
    expectToldNoWorkbook();
    EXPECT_FALSE(QFile::exists(exported()));
}

TEST_F(ExcelExportTest, AFailedSaveIsReportedAndTheViewComesBack)
{
    open({{QStringLiteral("14/13500"), 1, 0, 0, 5}});
    // EXL_OUT is a file, so the folder cannot be made.
    writeFile(folders::join(folders::desktop(), QStringLiteral("EXL_OUT")), "in the way");
    s().ConvExcel_Click();
    ASSERT_EQ(host.shown().size(), 1) << host.prompts().join(u'\n').toStdString();
    EXPECT_TRUE(host.last().prompt.startsWith(
        QStringLiteral("EDU1112024-2025.xlsx IS NOT ACCESSIBLE, PROBABLY OPENED BY ANOTHER APPLICATION !")));
    EXPECT_EQ(host.last().title, "Error in Excel Conversion");
    EXPECT_EQ(host.last().flags, vbCritical);
    viewShown(true);
    EXPECT_FALSE(InputHold::active());

    // The target is a folder: the earlier file stays and the staged one is removed.
    QFile::remove(folders::join(folders::desktop(), QStringLiteral("EXL_OUT")));
    QDir().mkpath(exported());
    writeFile(exported() + QStringLiteral("/inside"), "kept");
    host.clear();
    host.answer(vbYes);
    s().ConvExcel_Click();
    EXPECT_EQ(host.last().title, "Error in Excel Conversion");
    // Hidden entries are listed too, so a leftover staged file with a dot name would show up
    // beside the target.
    EXPECT_EQ(QDir(folders::join(folders::desktop(), QStringLiteral("EXL_OUT")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"EDU1112024-2025.xlsx"});
    EXPECT_EQ(readFile(exported() + QStringLiteral("/inside")), "kept");
}

}  // namespace

namespace {

}  // namespace
