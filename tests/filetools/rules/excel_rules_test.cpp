/*
 * Exercises both directions of the Excel exchange: writing a result as a workbook, and turning a
 * filled-in sheet into rows for the result file. Export tests write a real .xlsx, then read values
 * back through the sheet reader and read fonts and merged ranges straight from the XML parts.
 * Import tests build sheets in memory from the small cell helpers, pass them to Plan_Import, and
 * compare the accepted and refused rows as text. The last test stores planned rows in a database
 * and checks that a refusal stops the work.
 */
#include "filetools/rules/excelexport.h"
#include "filetools/rules/excelimport.h"

#include "platform/core/database.h"
#include "platform/core/xlsxreader.h"
#include "support/result_fixture.h"
#include "support/temp_home.h"
#include "support/workbook_fixture.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

namespace {

using xlsx::Cell;

Cell number(double n)
{
    Cell c;
    c.kind = Cell::Kind::Number;
    c.number = n;
    return c;
}
Cell text(const char* t)
{
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text = QString::fromUtf8(t);
    return c;
}

// The index stands for the string's place in the workbook's shared table. Cells given the same
// index must also be given the same text, as they would be in a real workbook.
Cell shared(const QString& t, int index)
{
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text = t;
    c.sharedString = index;
    return c;
}

xlsx::Row row(int n, const QList<Cell>& cells) { return xlsx::Row{n, cells}; }

// How each cell of a written sheet looks: its type size and boldness, read from the styles.
struct Cell_Look {
    // These defaults are also what a failed lookup returns, so a cell without a resolvable font
    // reads as size 0 and not bold.
    double size = 0;
    bool bold = false;
};
// Resolves each cell's font in two steps: the cell's s attribute picks an entry in cellXfs, and
// that entry's fontId picks a font. The styles part must therefore be read in full before the
// sheet is walked. The result is keyed by reference, such as "B9".
QMap<QString, Cell_Look> looks(const QString& path)
{
    QList<Cell_Look> fonts;
    QList<int> xfFonts;
    QXmlStreamReader styles(zipPart(path, QStringLiteral("xl/styles.xml")));
    // Holds the last of the three containers opened. It is needed because xf elements occur under
    // both cellStyleXfs and cellXfs, and only the latter are what cells index. Fonts nested in
    // later parts, such as differential formats, are not counted either, which would shift nothing
    // already listed but add false entries.
    QString section;
    while (!styles.atEnd()) {
        styles.readNext();
        if (!styles.isStartElement())
            continue;
        const auto name = styles.name();
        if (name == u"fonts" || name == u"cellXfs" || name == u"cellStyleXfs")
            section = name.toString();
        else if (section == u"fonts" && name == u"font")
            fonts << Cell_Look{};
        else if (section == u"fonts" && name == u"sz")
            fonts.last().size = styles.attributes().value(QLatin1String("val")).toDouble();
        else if (section == u"fonts" && name == u"b")
            fonts.last().bold = true;
        else if (section == u"cellXfs" && name == u"xf")
            xfFonts << styles.attributes().value(QLatin1String("fontId")).toInt();
    }
    QMap<QString, Cell_Look> out;
    QXmlStreamReader sheet(zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c") {
            // A cell without an s attribute converts to 0, which is the format the standard gives
            // such a cell.
            const int xf = sheet.attributes().value(QLatin1String("s")).toInt();
            out[sheet.attributes().value(QLatin1String("r")).toString()] = fonts.value(xfFonts.value(xf));
        }
    }
    return out;
}

// Ranges come back in document order, so comparing them with a list also fixes the order in which
// they were written.
QStringList mergedRanges(const QString& path)
{
    QStringList out;
    QXmlStreamReader sheet(zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"mergeCell")
            out << sheet.attributes().value(QLatin1String("ref")).toString();
    }
    return out;
}

// The "#" marks a true number, so a matric number stored as the text 20241002 cannot pass for the
// numeric cell #20241002.
QString cellText(const Cell& c)
{
    return c.kind == Cell::Kind::Number ? QStringLiteral("#") + QString::number(c.number) : c.text;
}

class ExcelRulesTest : public HomeTest {};

// The two names follow different rules. The export name upper-cases the code and uses the whole
// session, while the import name keeps the code's case and takes the third, fourth, eighth and
// ninth characters of the session as given. So "2024/2025" gives 2425, a leading blank shifts it
// to 0202, and "2023 / 2024" gives 2320. An empty session leaves just the underscore after the
// code.
TEST_F(ExcelRulesTest, WorkbookNames)
{
    struct Case {
        const char* code;
        const char* session;
        const char* exportName;
        const char* importName;
    } cases[] = {
        {"edu 111", "2024/2025", "EDU1112024-2025.xlsx", "edu111_2425.xlsx"},
        {" EDU 111 ", " 2024/2025", "EDU1112024-2025.xlsx", "EDU111_0202.xlsx"},
        {"GSE.", "2023 / 2024", "GSE.2023-2024.xlsx", "GSE._2320.xlsx"},
        {"MTH_", "", "MTH_.xlsx", "MTH__.xlsx"},
        // A code from an old header never leads the workbook into another folder.
        {"../EDU/1", "2024/2025", "..EDU12024-2025.xlsx", "..EDU1_2425.xlsx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Excel_Export_Name(QString::fromUtf8(c.code), QString::fromUtf8(c.session)), c.exportName) << c.code;
        EXPECT_EQ(Import_Book_Name(QString::fromUtf8(c.code), QString::fromUtf8(c.session)), c.importName) << c.code;
    }
    // Carriage returns and outer blanks go, but a line feed inside the title stays.
    EXPECT_EQ(Clean_Export_Title(QStringLiteral("  Chemistry I\r")), "Chemistry I");
    EXPECT_EQ(Clean_Export_Title(QStringLiteral(" Two\r\nLines ")), "Two\nLines");
}

TEST_F(ExcelRulesTest, ExportWritesTheCourseTheTitlesAndEveryRow)
{
    const Export_Course course{QStringLiteral("edu 111"), QStringLiteral("Chemistry I"), QStringLiteral("2024/2025"),
                               QStringLiteral("NCE 1"),   QStringLiteral("1st"),          QStringLiteral("Education"),
                               3};
    // The zeros are deliberate: they show that a zero score is written as an empty cell. Student 2
    // loses only the CA, student 3 loses CA, exam and total.
    const QList<Export_Row> rows = {
        {1, QStringLiteral("NCE/2024/001"), 25, 50, 75},
        {2, QStringLiteral("20241002"), 0, 41, 41},       // a number kept as the text it is
        {3, QStringLiteral("NCE/2024/003"), 0, 0, 0},
    };
    const QString path = home.file(QStringLiteral("out/EDU1112024-2025.xlsx"));
    QDir().mkpath(home.file(QStringLiteral("out")));
    QString why;
    ASSERT_TRUE(Write_Export_Book(path, course, rows, &why)) << why.toStdString();

    xlsx::Limits limits;
    limits.columns = 6;
    xlsx::Sheet sheet;
    ASSERT_TRUE(xlsx::Read_First_Sheet(path, &sheet, limits).ok());
    QStringList read;
    for (const xlsx::Row& r : sheet.rows) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << cellText(r.cell(c));
        // The sheet's own row number leads each line, so a gap shows. Row 8 is absent from the
        // rows read, although the look check further down finds formatted blank cells there.
        read << QString::number(r.number) + u':' + cells.join(u'|');
    }
    EXPECT_EQ(read, (QStringList{
                        "1:Code: edu 111||||",
                        "2:Title: Chemistry I. ||||",
                        "3:Unit: 3||||",
                        "4:Session: 2024/2025||||",
                        "5:Level: NCE 1||||",
                        "6:Semester: 1st||||",
                        "7:Department: Education||||",
                        "9:Sr.no|Matric_No|CA|Exam|Total",
                        "10:#1|NCE/2024/001|#25|#50|#75",
                        "11:#2|20241002||#41|#41",
                        "12:#3|NCE/2024/003|||",
                    }));
    // The title's range reaches column F, one column past the table; every other heading stops at
    // E.
    EXPECT_EQ(mergedRanges(path), (QStringList{"A1:E1", "A2:F2", "A3:E3", "A4:E4", "A5:E5", "A6:E6", "A7:E7"}));

    // Every cell of A1:E12 carries the 16-point type, blanks included; only row 9 is bold.
    const QMap<QString, Cell_Look> look = looks(path);
    // Row 12 is the last one: the table titles stand in row 9 and the three students fill rows 10
    // to 12.
    for (int r = 1; r <= 12; ++r)
        for (char c = 'A'; c <= 'E'; ++c) {
            const QString ref = QChar(c) + QString::number(r);
            ASSERT_TRUE(look.contains(ref)) << ref.toStdString();
            EXPECT_EQ(look[ref].size, 16) << ref.toStdString();
            EXPECT_EQ(look[ref].bold, r == 9) << ref.toStdString();
        }
    // value() gives size 0 for a missing key, so this holds whether F2 is absent or merely has
    // another size.
    EXPECT_NE(look.value(QStringLiteral("F2")).size, 16);
    EXPECT_FALSE(look.contains(QStringLiteral("A13")));
}

TEST_F(ExcelRulesTest, AFailedExportLeavesTheEarlierWorkbook)
{
    const QString path = home.file(QStringLiteral("EDU1112024-2025.xlsx"));
    // Plain bytes stand in for the old workbook, so any write to the target before the new book is
    // complete would show.
    writeFile(path, "earlier export");
    // A text longer than a cell takes: the writer gives up part way.
    const QList<Export_Row> rows = {{1, QStringLiteral("A1"), 1, 1, 2}, {2, QString(40000, u'x'), 1, 1, 2}};
    QString why;
    EXPECT_FALSE(Write_Export_Book(path, {}, rows, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(path), "earlier export");
    // Hidden files are listed too, so a temporary file left behind by the failed export would be
    // caught.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"EDU1112024-2025.xlsx"});

    EXPECT_FALSE(Write_Export_Book(home.file(QStringLiteral("no/such/folder/x.xlsx")), {}, {}, &why));
}

TEST_F(ExcelRulesTest, WorkbooksGetTheModeOfANewFileOrOfTheFileTheyReplace)
{
    // The mask keeps the permission bits and drops the file type. If stat fails, the zeroed
    // structure gives mode 0, which matches none of the expected values.
    auto modeOf = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // The umask belongs to the whole process, so the old value is kept to be put back at the end.
    // With 022, a new file asked for as 0666 comes out as 0644.
    const mode_t before = ::umask(022);
    const QString book = home.file(QStringLiteral("EDU1112024-2025.xlsx"));
    const QString templ = home.file(QStringLiteral("EDU111_2425.xlsx"));
    const QList<Export_Row> rows = {{1, QStringLiteral("A1"), 1, 1, 2}};
    EXPECT_TRUE(Write_Export_Book(book, {}, rows));
    EXPECT_TRUE(Write_Import_Template(templ));
    EXPECT_EQ(modeOf(book), 0644u);
    EXPECT_EQ(modeOf(templ), 0644u);
    // 0640 differs from the 0644 a fresh file would get, so the next check can tell a preserved
    // mode from a new one.
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0640), 0);
    EXPECT_TRUE(Write_Export_Book(book, {}, rows));
    EXPECT_EQ(modeOf(book), 0640u);
    ::umask(before);
}

// The template holds nothing but its title row, and these are the titles that Plan_Import skips,
// so they never turn into a student.
TEST_F(ExcelRulesTest, TemplateHoldsTheThreeTitles)
{
    const QString path = home.file(QStringLiteral("EDU111_2425.xlsx"));
    ASSERT_TRUE(Write_Import_Template(path));
    xlsx::Sheet sheet;
    ASSERT_TRUE(xlsx::Read_First_Sheet(path, &sheet).ok());
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows[0].cell(0).text, "Matric_No");
    EXPECT_EQ(sheet.rows[0].cell(1).text, "CA");
    EXPECT_EQ(sheet.rows[0].cell(2).text, "EXAM");
    const QMap<QString, Cell_Look> look = looks(path);
    for (const char* ref : {"A1", "B1", "C1"}) {
        EXPECT_EQ(look[QLatin1String(ref)].size, 14) << ref;
        EXPECT_TRUE(look[QLatin1String(ref)].bold) << ref;
    }
}

// Numbers show at most 15 significant digits. 123456789012345 has exactly 15 and stays whole, a
// sixteenth digit forces rounding and an exponent, and 0.30000000000000004 shrinks to 0.3. Text is
// passed on untouched, outer blanks included.
TEST_F(ExcelRulesTest, NumbersInTheNumberColumnReadAsTheyShow)
{
    struct Case {
        Cell cell;
        const char* shown;
    } cases[] = {
        {number(20241001), "20241001"},
        {number(123456789012345), "123456789012345"},
        {number(-42), "-42"},
        {number(12.5), "12.5"},
        {number(0.30000000000000004), "0.3"},
        {number(1234567890123456), "1.23456789012346e+15"},
        {text(" NCE/1 "), " NCE/1 "},
        {Cell{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cell_Text(c.cell), c.shown) << c.shown;
}

// A row counts when it has a number and at least one score, and the missing score becomes 0. Rows
// 3 and 6 mark the difference: typed zeros are kept, while two empty score cells drop the row.
TEST_F(ExcelRulesTest, PlanSkipsTitlesAndUnscoredRowsAndKeepsZeros)
{
    xlsx::Sheet sheet;
    sheet.rows = {
        row(1, {text("Matric_No"), text("CA"), text("EXAM")}),
        row(2, {text("A1"), number(10), number(20)}),
        row(3, {text("A2"), number(0), number(0)}),       // explicit zeros are scores
        row(4, {text("A3"), number(15)}),                 // an empty exam is 0
        row(5, {text("A4"), Cell{}, number(30)}),
        row(6, {text("A5")}),                             // no score at all
        row(7, {text("  "), number(5), number(5)}),        // no number
        row(8, {Cell{}, number(5), number(5)}),
        row(9, {text("x"), text("CA"), number(1)}),       // a title in any of the three columns
        row(10, {text("y"), number(1), text("EXAM")}),
        row(11, {number(20241001), text(" 12 "), text("")}),  // a score typed as text
        row(12, {text("A6"), text("  "), text(" ")}),     // blank texts are empty cells
    };
    const Import_Plan plan = Plan_Import(sheet);
    // Skipped rows are not refusals: titles, rows without a number and rows without scores pass
    // silently.
    EXPECT_TRUE(plan.refused.isEmpty());
    QStringList got;
    for (const Import_Row& r : plan.rows)
        got << QStringLiteral("%1:%2:%3:%4").arg(r.sheetRow).arg(r.student_no).arg(r.ca1).arg(r.exam);
    // Row 11 shows both conversions: the numeric matric number becomes text, and the score typed
    // as " 12 " becomes 12.
    EXPECT_EQ(got, (QStringList{"2:A1:10:20", "3:A2:0:0", "4:A3:15:0", "5:A4:0:30", "11:20241001:12:0"}));
}

TEST_F(ExcelRulesTest, PlanRefusesRowsTheResultCannotTake)
{
    xlsx::Sheet sheet;
    sheet.rows = {
        row(2, {text("A1"), number(10), number(20)}),
        row(3, {text("ABCDEFGHIJKLMNOPQRS"), number(1), number(1)}),  // 19 characters
        row(4, {text("ABCDEFGHIJKLMNOPQR"), number(1), number(1)}),   // 18 fit
        row(5, {text("A3"), text("ABS"), number(1)}),
        row(6, {text("A4"), number(1), text("#DIV/0!")}),
        row(7, {text("A5"), text("1e999"), text("TRUE")}),
    };
    // Twelve more bad rows, 20 to 31, push the refusals past what the message lists. With rows 3,
    // 5, 6 and 7 there are 16; the text names ten, ending at row 25, and counts the other 6.
    for (int i = 0; i < 12; ++i)
        sheet.rows << row(20 + i, {text("B"), text("x")});
    const Import_Plan plan = Plan_Import(sheet);
    EXPECT_EQ(plan.rows.size(), 2);
    ASSERT_EQ(plan.refused.size(), 16);
    EXPECT_EQ(plan.refused[0].sheetRow, 3);
    // Index 3 is sheet row 7. Both of its faults are recorded, CA first: 1e999 reads as a number
    // too big to hold, whereas "TRUE" is no number at all.
    EXPECT_EQ(plan.refused[3].problems, (QList<Import_Problem>{Import_Problem::CA_Out_Of_Range,
                                                               Import_Problem::Exam_Not_A_Number}));
    EXPECT_EQ(Refused_Rows_Text(plan.refused),
              "ROW 3: NUMBER LONGER THAN 18 CHARACTERS;  ROW 5: CA IS NOT A NUMBER;  ROW 6: EXAM IS NOT A NUMBER;  "
              "ROW 7: CA IS TOO LARGE, EXAM IS NOT A NUMBER;  ROW 20: CA IS NOT A NUMBER;  ROW 21: CA IS NOT A "
              "NUMBER;  ROW 22: CA IS NOT A NUMBER;  ROW 23: CA IS NOT A NUMBER;  ROW 24: CA IS NOT A NUMBER;  ROW "
              "25: CA IS NOT A NUMBER;  AND 6 MORE ROW(S)");
}

TEST_F(ExcelRulesTest, PlanTellsNoNumberFromTooLargeAndJudgesEachSharedStringByItself)
{
    const QString longNumber(32767, u'n');
    // This character takes two UTF-16 units, so 18 of them make a QString of size 36. Row 10 must
    // still be accepted and row 11, with 19, refused, which a limit on QString::size() would get
    // wrong.
    const QString smiles18 = QString::fromUcs4(std::u32string(18, U'\U0001F600').c_str());
    const QString smiles19 = QString::fromUcs4(std::u32string(19, U'\U0001F600').c_str());
    xlsx::Sheet sheet;
    sheet.rows = {
        row(2, {text("A1"), number(std::nan("")), number(1)}),
        row(3, {text("A2"), number(1), number(-std::nan(""))}),
        row(4, {text("A3"), number(INFINITY), number(1)}),
        // One shared string in both score columns, and another beside it.
        row(5, {text("A4"), shared(QStringLiteral("12"), 0), shared(QStringLiteral("12"), 0)}),
        row(6, {text("A5"), shared(QStringLiteral("x"), 1), shared(QStringLiteral("12"), 0)}),
        row(7, {text("A6"), shared(QStringLiteral("12"), 0), shared(QStringLiteral("x"), 1)}),
        // The longest text a cell holds as the number on two rows; characters counted, not
        // their halves.
        row(8, {shared(longNumber, 2), number(1)}),
        row(9, {shared(longNumber, 2), number(1)}),
        row(10, {Cell{Cell::Kind::Text, 0, smiles18}, number(1)}),
        row(11, {Cell{Cell::Kind::Text, 0, smiles19}, number(1)}),
    };
    const Import_Plan plan = Plan_Import(sheet);
    QStringList got;
    for (const Import_Row& r : plan.rows)
        got << QStringLiteral("%1:%2:%3").arg(r.sheetRow).arg(r.ca1).arg(r.exam);
    // Only two rows survive. Row 5 uses one shared string for both scores, and row 10 has no exam
    // cell, hence its 0.
    EXPECT_EQ(got, (QStringList{"5:12:12", "10:1:0"}));
    // NaN of either sign is reported as no number, infinity as too large. Rows 6 and 7 mirror each
    // other, so a verdict on one shared string must not leak to the other string or to the other
    // column.
    EXPECT_EQ(Refused_Rows_Text(plan.refused),
              "ROW 2: CA IS NOT A NUMBER;  ROW 3: EXAM IS NOT A NUMBER;  ROW 4: CA IS TOO LARGE;  ROW 6: CA IS NOT A "
              "NUMBER;  ROW 7: EXAM IS NOT A NUMBER;  ROW 8: NUMBER LONGER THAN 18 CHARACTERS;  ROW 9: NUMBER LONGER "
              "THAN 18 CHARACTERS;  ROW 11: NUMBER LONGER THAN 18 CHARACTERS");
}

TEST_F(ExcelRulesTest, StoringStopsAtARowTheFileRefuses)
{
    const QString path = home.file(QStringLiteral("r.Rst"));
    ASSERT_TRUE(writeResult(path));
    Database db;
    ASSERT_TRUE(db.open(path));
    // The trigger refuses only student Z, so the row for A goes in first and the failure comes
    // part way through the list.
    ASSERT_TRUE(db.exec(QStringLiteral("create trigger no_z before insert on Result_data when new.student_no = 'Z' "
                                       "begin select raise(abort, 'refused'); end")));
    QString why;
    ASSERT_TRUE(db.beginTransaction());
    EXPECT_FALSE(Store_Import_Rows(db, {{4, QStringLiteral("A"), 1, 2}, {9, QStringLiteral("Z"), 1, 2}}, &why));
    // The message names the row of the sheet, 9, not the position in the list, so the user can
    // find it in the workbook.
    EXPECT_TRUE(why.startsWith(QStringLiteral("Sheet row 9"))) << why.toStdString();
    // Undoing the partial work is left to the caller. This removes A, so the next call starts from
    // an empty table.
    db.rollback();
    ASSERT_TRUE(Store_Import_Rows(db, {{4, QStringLiteral(" a1 "), 12.5, 40}}, &why));
    // The number is stored with its blanks, and sn and ca2, which an import row does not carry,
    // read as 0.0. The single text also shows that the columns hold reals, since 40 comes back as
    // 40.0.
    EXPECT_EQ(db.scalar(QStringLiteral("select student_no || ':' || ca1 || ':' || exam || ':' || sn || ':' || ca2 "
                                       "from Result_data")).toString(),
              " a1 :12.5:40.0:0.0:0.0");
}

}  // namespace
