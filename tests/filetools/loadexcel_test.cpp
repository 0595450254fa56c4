#include "filetools/loadexcel.h"

#include "workspace/open_result.h"

#include "filetools/rules/excelimport.h"
#include "platform/core/events.h"
#include "platform/ui/twips.h"
#include "platform/core/xlsxreader.h"
#include "support/qt_print.h"
#include "support/workbook_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ExcelImportTest : public OpenResultTest {
protected:
    void TearDown() override
    {
        // The refusal tests leave the window open, so it is unloaded here while the main window
        // and the result still exist.
        if (LoadExcel::exists())
            LoadExcel::unload();
        OpenResultTest::TearDown();
    }
    QString inFolder() const { return folders::join(folders::desktop(), QStringLiteral("EXL_IN")); }
    // The two years of the session are shortened to their last digits: EDU111 with 2024/2025 gives
    // EDU111_2425.xlsx.
    QString book() const { return folders::join(inFolder(), QStringLiteral("EDU111_2425.xlsx")); }
    // An empty result open and shown, and the window opened on it as the menu opens it.
    LoadExcel& openWindow()
    {
        openResult({});
        // Has to be set before the command runs, because the window settles the workbook's name
        // when it opens.
        Course_Session = QStringLiteral("2024/2025");
        s().Copy_Excel_Click();
        EXPECT_TRUE(LoadExcel::exists());
        return LoadExcel::instance();
    }
    void closed()
    {
        // Closing only schedules the deletion, so it is carried out here before the window is
        // looked for. The main window, disabled while this one is up, must then be usable again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(LoadExcel::exists());
        EXPECT_TRUE(s().isEnabled());
    }
};

TEST_F(ExcelImportTest, OpensOnlyOnAnEmptyResult)
{
    // No result is open at all. The count of exactly one box shows that the command stopped at
    // this check and did not go on to count rows.
    s().Copy_Excel_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "    CREATE AN EMPTY RESULT PLEASE     ");
    EXPECT_EQ(host.last().title, "No Zararo");
    EXPECT_FALSE(LoadExcel::exists());

    // The view is hidden: it is shown first, then the rows are counted.
    openResult({{QStringLiteral("14/13500"), 1, 0, 0, 5}}, QStringLiteral("NCE 1"), false);
    host.clear();
    s().Copy_Excel_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt,
              "    CAN ONLY LOAD FROM EXCEL INTO AN EMPTY RESULT, THIS RESULT ALREADY CONTAINS RECORD(S)     ");
    EXPECT_EQ(host.last().title, "Non Empty Zararo");
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_FALSE(LoadExcel::exists());

    // A view hidden by a command that left its flag set (a back-up) is shown all the same,
    // so the count is the result's own and not that of the scratch database.
    s().Back_UP_Click();
    host.clear();
    s().Copy_Excel_Click();
    EXPECT_EQ(host.last().title, "Non Empty Zararo");
    EXPECT_FALSE(LoadExcel::exists());
}

TEST_F(ExcelImportTest, WindowNamesTheCoursesWorkbook)
{
    Course_Code = QStringLiteral("EDU 111");
    LoadExcel& w = openWindow();
    EXPECT_FALSE(s().isEnabled());
    EXPECT_TRUE(QFileInfo(inFolder()).isDir());
    EXPECT_EQ(w.Import_Book_Name, "EDU111_2425.xlsx");
    EXPECT_EQ(w.Import_Book_Path, book());
    EXPECT_EQ(w.LabelCreate->text(), "Create Excel File: EDU111_2425.xlsx In the EXL_IN folder on the Desktop");
    EXPECT_EQ(w.LabelLoad->text(), "Load Zararo From: EDU111_2425.xlsx In the EXL_IN folder on the Desktop");
    EXPECT_EQ(w.Label1->text(),
              "Zararo must be arranged in the: " + book() + " Excel file Created in this format: "
              "Column A1: StudentNumber, Column A2: CA, Column A3: EXAM. Zararo will not be Loaded corectly if "
              "Number, CA & EXAM are not arranged in the Columns as specified.");
    EXPECT_TRUE(w.Waitng->isHidden());
    w.cancel->click();
    closed();
}

TEST_F(ExcelImportTest, CreateWritesOnlyThisCoursesTemplateAndAsksBeforeReplacing)
{
    LoadExcel& w = openWindow();
    const QString other = folders::join(inFolder(), QStringLiteral("GSE101_2425.xlsx"));
    writeFile(other, "a colleague's workbook");

    w.create_excel_file->click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "EXCEL FILE HAS BEEN SUCESFULY CREATED IN THE EXL_IN FOLDER ON THE DESKTOP");
    EXPECT_EQ(host.last().title, "::" + book());
    EXPECT_EQ(host.last().flags, vbExclamation);
    EXPECT_EQ(readFile(other), "a colleague's workbook");
    xlsx::Sheet sheet;
    ASSERT_TRUE(xlsx::Read_First_Sheet(book(), &sheet).ok());
    EXPECT_EQ(sheet.rows.size(), 1);

    // A filled-in workbook is replaced only on Yes.
    writeFile(book(), "filled in");
    host.clear();
    w.create_excel_file->click();  // answered No
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt,
              book() + ": HAS ALREADY BEEN CREATED !  DO YOU WANT TO REPLACE IT WITH A NEW EMPTY ONE ???");
    EXPECT_EQ(host.last().title, "   Excel File Already Created: ::" + book());
    EXPECT_EQ(host.last().flags, vbYesNo);
    EXPECT_EQ(readFile(book()), "filled in");
    host.clear();
    host.answer(vbYes);
    w.create_excel_file->click();
    EXPECT_EQ(host.shown().size(), 2);
    EXPECT_TRUE(xlsx::Read_First_Sheet(book(), &sheet).ok());
    EXPECT_TRUE(LoadExcel::exists());  // the window stays for the Load step

    // The folder cannot take the workbook: said so, and the window stays.
    QFile::remove(book());
    QDir().mkpath(book());
    host.clear();
    host.answer(vbYes);
    w.create_excel_file->click();
    EXPECT_EQ(host.last().title, "   Excel File Not Created: ::" + book());
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_TRUE(LoadExcel::exists());
}

TEST_F(ExcelImportTest, LoadBeforeCreate)
{
    LoadExcel& w = openWindow();
    // Neither Create nor the test has made the file. Load has to say so and keep the window, so
    // that Create can still be pressed.
    w.Load_Excel_File->click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "EDU111_2425.xlsx HAS NOT BEEN CREATED !");
    EXPECT_EQ(host.last().title, "EDU111_2425.xlsx Not Found ");
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_TRUE(LoadExcel::exists());
}

TEST_F(ExcelImportTest, LoadsWorkbooksOtherProgramsWrote)
{
    struct Case {
        const char* fixture;
        QStringList rows;  // student_no|ca1|exam, in the order of the numbers
    } cases[] = {
        {"openpyxl_scores.xlsx",
         {"123456789012345|0|0", "20241002|30|41", "NCE/2024/001|25|50", "NCE/2024/004|15|0",
          "NCE/2024/010|0|55"}},
        {"libreoffice_scores.xlsx",
         {"NCE/2024/020|12|48", "NCE/2024/021|20|40", "NCE/2024/022|18|33", "NCE/2024/023|10|10"}},
    };
    for (const Case& c : cases) {
        // Loading needs an empty result, so the one filled in the round before is closed and its
        // file removed. In the first round no result is open and there is nothing to clear.
        if (!Result_Path.isEmpty()) {
            s().Close_Result_Click();
            QFile::remove(path());
        }
        LoadExcel& w = openWindow();
        QDir().mkpath(inFolder());
        // QFile::copy does not overwrite, so the last round's workbook has to go first or the copy
        // would fail.
        QFile::remove(book());
        ASSERT_TRUE(QFile::copy(fixtureBook(c.fixture), book())) << c.fixture;
        host.clear();
        w.Load_Excel_File->click();
        closed();
        // Loaded, then recalculated: numbered in the order of the numbers and totalled.
        EXPECT_EQ(stored(QStringLiteral("student_no, ca1, exam")), c.rows) << c.fixture;
        QStringList sns = stored(QStringLiteral("sn"));
        for (int i = 0; i < sns.size(); ++i)
            EXPECT_EQ(sns[i], QString::number(i + 1)) << c.fixture;
        // Other boxes may appear during the recalculation, so only the report of an empty load is
        // ruled out.
        for (const ShownBox& b : host.shown())
            EXPECT_NE(b.title, " Empty Loading") << c.fixture;
    }
}

TEST_F(ExcelImportTest, AClickOnLoadWhileItRunsIsDropped)
{
    LoadExcel& w = openWindow();
    ASSERT_TRUE(QFile::copy(fixtureBook("libreoffice_scores.xlsx"), book()));
    // A second click, waiting when the load lets the windows paint.
    const QPointF centre = QRectF(w.Load_Excel_File->rect()).center();
    const QPointF global = w.Load_Excel_File->mapToGlobal(centre);
    // Posted events wait in the queue, which takes ownership of them, until events are next
    // processed. The click() below calls the handler directly, so this press and release reach the
    // button while the load is already under way.
    QCoreApplication::postEvent(w.Load_Excel_File, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w.Load_Excel_File, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    w.Load_Excel_File->click();
    closed();
    // The fixture holds four students; eight rows would mean that the waiting click had started a
    // second load.
    EXPECT_EQ(stored(QStringLiteral("student_no")).size(), 4);
}

TEST_F(ExcelImportTest, ABigSheetIsLoadedWhole)
{
    LoadExcel& w = openWindow();
    QByteArray rows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>Matric_No</t></is></c></row>";
    // Row 1 holds the heading, so rows 2 to 2501 give 2500 students with serials 10002 to 12501.
    // The CA is i % 40 and so stays between 0 and 39.
    for (int i = 2; i <= 2501; ++i)
        rows += "<row r=\"" + QByteArray::number(i) + "\"><c t=\"inlineStr\"><is><t>14/" +
                QByteArray::number(10000 + i) + "</t></is></c><c><v>" + QByteArray::number(i % 40) +
                "</v></c><c><v>30</v></c></row>";
    ASSERT_TRUE(writeZip(book(), workbookParts(rows)));
    w.Load_Excel_File->click();
    closed();
    const QStringList numbers = stored(QStringLiteral("student_no"));
    ASSERT_EQ(numbers.size(), 2500);
    // (the recalculation sets the year of each number by its serial)
    EXPECT_TRUE(numbers.first().endsWith(QStringLiteral("/10002"))) << numbers.first().toStdString();
    EXPECT_TRUE(numbers.last().endsWith(QStringLiteral("/12501"))) << numbers.last().toStdString();
}

TEST_F(ExcelImportTest, RefusalsLeaveTheResultEmptyAndTheWindowOpen)
{
    const QByteArray whole = readFile(fixtureBook("openpyxl_scores.xlsx"));
    Zip_Parts noSheets = workbookParts("");
    noSheets[1].second = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets/>"
                         "</workbook>";
    QByteArray tooMany;
    for (int i = 1; i <= 100001; ++i)
        tooMany += "<row><c><v>1</v></c></row>";
    struct Case {
        const char* what;
        QByteArray bytes;
        Zip_Parts parts;
        const char* reason;
    } cases[] = {
        {"text file", "Matric_No,CA,EXAM\n", {}, "IT IS NOT AN EXCEL WORKBOOK (.xlsx)"},
        {"truncated", whole.left(whole.size() - 200), {}, "THE WORKBOOK IS DAMAGED OR INCOMPLETE"},
        {"no sheets", {}, noSheets, "THE WORKBOOK HAS NO WORKSHEET"},
        {"zip bomb", {}, workbookParts(QByteArray(65 * 1024 * 1024, ' ')),
         "THE WORKBOOK IS TOO LARGE TO BE UNPACKED SAFELY"},
        {"too many rows", {}, workbookParts(tooMany), "ITS FIRST SHEET HAS MORE THAN 100,000 USED ROWS"},
        {"rows that cannot go in", {},
         workbookParts("<row r=\"2\"><c t=\"inlineStr\"><is><t>14/13500</t></is></c><c><v>10</v></c></row>"
                       "<row r=\"3\"><c t=\"inlineStr\"><is><t>14/13501</t></is></c><c t=\"inlineStr\"><is><t>ABS"
                       "</t></is></c></row>"
                       "<row r=\"4\"><c t=\"inlineStr\"><is><t>14/135020000000000000</t></is></c><c><v>1</v></c>"
                       "</row>"),
         "THESE ROWS OF THE SHEET ARE NOT CORRECT: ROW 3: CA IS NOT A NUMBER;  ROW 4: NUMBER LONGER THAN 18 "
         "CHARACTERS."},
    };
    LoadExcel& w = openWindow();
    for (const Case& c : cases) {
        QFile::remove(book());
        if (c.parts.isEmpty())
            writeFile(book(), c.bytes);
        else
            ASSERT_TRUE(writeZip(book(), c.parts)) << c.what;
        host.clear();
        w.Load_Excel_File->click();
        ASSERT_EQ(host.shown().size(), 1) << c.what;
        EXPECT_TRUE(host.last().prompt.startsWith(
            "NOTHING HAS BEEN LOADED FROM: " + book() + ", " +
            QLatin1String(c.reason)))
            << c.what << ": " << host.last().prompt.toStdString();
        EXPECT_EQ(host.last().title, "EDU111_2425.xlsx Not Loaded") << c.what;
        EXPECT_EQ(host.last().flags, vbCritical) << c.what;
        EXPECT_TRUE(wholeFile().isEmpty()) << c.what;
        EXPECT_TRUE(LoadExcel::exists()) << c.what;
        EXPECT_TRUE(w.Waitng->isHidden()) << c.what;
    }

    // The file refuses a row: nothing of the sheet stays in it.
    onFile(QStringLiteral("create trigger refuse before insert on Result_data when new.student_no = '14/13501' "
                          "begin select raise(abort, 'refused'); end"));
    ASSERT_TRUE(writeZip(book(), workbookParts("<row><c t=\"inlineStr\"><is><t>14/13500</t></is></c><c><v>1</v></c></row>"
                                               "<row><c t=\"inlineStr\"><is><t>14/13501</t></is></c><c><v>1</v></c></row>")));
    host.clear();
    w.Load_Excel_File->click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.contains(QStringLiteral("THE RESULT COULD NOT BE SAVED AND IS LEFT AS IT WAS")));
    EXPECT_TRUE(wholeFile().isEmpty());
    EXPECT_EQ(rs().RecordCount(), 0);
    EXPECT_TRUE(LoadExcel::exists());
}

TEST_F(ExcelImportTest, AResultAnotherProgramHoldsLockedIsToldAsLockedOnce)
{
    LoadExcel& w = openWindow();
    ASSERT_TRUE(writeZip(book(), workbookParts("<row><c t=\"inlineStr\"><is><t>14/13500</t></is></c><c><v>1</v></c>"
                                               "</row>")));
    Database other;
    ASSERT_TRUE(other.open(path()));
    ASSERT_TRUE(other.exec(QStringLiteral("begin exclusive"))) << other.lastError().toStdString();
    host.clear();
    w.Load_Excel_File->click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.contains(QStringLiteral("THE RESULT COULD NOT BE SAVED AND IS LEFT AS IT WAS")));
    EXPECT_TRUE(host.last().prompt.contains(QStringLiteral("locked"))) << host.last().prompt.toStdString();
    EXPECT_TRUE(LoadExcel::exists());

    // The same with the data control left on the scratch database, as a release leaves it.
    s().releaseResultFile();
    host.clear();
    w.Load_Excel_File->click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.contains(QStringLiteral("locked"))) << host.last().prompt.toStdString();
    EXPECT_TRUE(LoadExcel::exists());

    ASSERT_TRUE(other.exec(QStringLiteral("rollback")));
    EXPECT_TRUE(wholeFile().isEmpty());
}

TEST_F(ExcelImportTest, ASheetWithoutStudentsIsReportedAndTheWindowCloses)
{
    LoadExcel& w = openWindow();
    w.create_excel_file->click();
    host.clear();
    w.Load_Excel_File->click();
    closed();
    ASSERT_GE(host.shown().size(), 1);
    EXPECT_EQ(host.shown()[0].prompt,
              "NO RECORDS LOADED FROM:  " + book() + ". MAY BE THERE WERE NO RESULT RECORDS OR THE "
              "RECORDS WERE NOT PUT INTO THE CORRECT COLUMNS AS APPOPRIATE.");
    EXPECT_EQ(host.shown()[0].title, " Empty Loading");
    EXPECT_EQ(host.shown()[0].flags, vbCritical);
    EXPECT_TRUE(wholeFile().isEmpty());
}

}  // namespace

namespace {

}  // namespace
