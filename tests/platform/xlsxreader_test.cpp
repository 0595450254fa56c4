/*
 * Feeds xlsx::Read_First_Sheet small workbooks and checks both the failure it returns and the
 * sheet it fills. Most books are built in memory as a list of zip parts, written into the
 * temporary home and read back from disk; a few are ready fixtures made by other programs.
 * Accepted sheets are flattened to one line of text per row, so a whole sheet compares in one
 * step. For sizes that lie, a sound zip is written first, its headers are then patched in the
 * bytes and the file is written again. Refused books must also leave no rows behind wherever the
 * rows are checked.
 */
#include "platform/core/xlsxreader.h"

#include "support/temp_home.h"
#include "support/workbook_fixture.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using xlsx::Cell;
using xlsx::Failure;

// "n:12.5", "t:NCE/1" or "-" for an empty cell.
std::string shown(const Cell& c)
{
    // Seventeen significant digits tell any two doubles apart and keep 123456789012345 out of
    // exponent form. They also show binary rounding, 0.1 as 0.10000000000000001, so expected
    // fractions should be exact ones such as 12.5.
    switch (c.kind) {
    case Cell::Kind::Empty:
        return "-";
    case Cell::Kind::Number:
        return "n:" + QString::number(c.number, 'g', 17).toStdString();
    case Cell::Kind::Text:
        return "t:" + c.text.toStdString();
    }
    return "?";
}

// Every row read, as "row: A | B | C".
std::vector<std::string> rowsOf(const xlsx::Sheet& sheet)
{
    std::vector<std::string> out;
    for (const xlsx::Row& r : sheet.rows)
        out.push_back(std::to_string(r.number) + ": " + shown(r.cell(0)) + " | " + shown(r.cell(1)) + " | " +
                      shown(r.cell(2)));
    return out;
}

// Each book gets a file name of its own, so one test can write several without overwriting an
// earlier one.
class XlsxReaderTest : public HomeTest {
protected:
    QString book(const Zip_Parts& parts)
    {
        const QString path = home.file(QStringLiteral("book%1.xlsx").arg(++m_books));
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning QString cannot do.
        EXPECT_TRUE(writeZip(path, parts));
        return path;
    }
    int m_books = 0;
};

TEST_F(XlsxReaderTest, CellsOfEveryKindAsAPersonSeesThem)
{
    // Cells name these entries by position from 0. Entry 1 must join its two runs into "NCE/2024
    // /1" and leave out "guide", which is a phonetic hint and not part of the text. Entry 2 is
    // empty and must read like an empty cell.
    const QByteArray sst = "<si><t>plain</t></si>"
                           "<si><r><rPr><b/></rPr><t>NCE/</t></r><r><t xml:space=\"preserve\">2024 /1</t></r>"
                           "<rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>"
                           "<si><t></t></si>";
    const QByteArray data =
        // Shared strings, rich text, an empty shared string, a number.
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"
        // Cells without references follow one another; a row without one follows the last.
        "<row><c t=\"inlineStr\"><is><t>in</t><r><t>line</t></r></is></c><c><v>12.5</v></c><c><v>7</v></c></row>"
        // Cached formula results: a text, a number, a truth value, an error; a formula never
        // calculated is empty, and so is a formatted cell.
        "<row r=\"5\"><c r=\"A5\" t=\"str\"><f>\"A\"&amp;\"B\"</f><v>AB</v></c><c r=\"B5\"><f>1+1</f><v>2</v></c>"
        "<c r=\"C5\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"6\"><c r=\"A6\" t=\"e\"><v>#DIV/0!</v></c><c r=\"B6\"><f>B5*2</f></c><c r=\"C6\" s=\"3\"/></row>"
        // Only a formatted cell and a value past column C: used, but nothing kept.
        "<row r=\"7\"><c r=\"A7\" s=\"1\"/><c r=\"F7\"><v>1</v></c></row>"
        // A missing cell between two, and a value far to the right.
        "<row r=\"9\"><c r=\"A9\"><v>20241001</v></c><c r=\"C9\"><v>40</v></c><c r=\"XFD9\"><v>1</v></c></row>"
        // A row of formatted cells only is not used.
        "<row r=\"10\"><c r=\"A10\" s=\"2\"/></row>";
    xlsx::Sheet sheet;
    const xlsx::Read_Result r = xlsx::Read_First_Sheet(book(workbookParts(data, sst)), &sheet);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(sheet.name, "Sheet1");
    EXPECT_EQ(rowsOf(sheet), (std::vector<std::string>{
                                 "1: t:plain | t:NCE/2024 /1 | -",
                                 "2: t:inline | n:12.5 | n:7",
                                 "5: t:AB | n:2 | t:TRUE",
                                 "6: t:#DIV/0! | - | -",
                                 "9: n:20241001 | - | n:40",
                             }));
    // Rows 1, 2, 5, 6, 7 and 9. Row 7 counts because of F7 although it adds nothing to sheet.rows,
    // so this number can exceed the size of the list.
    EXPECT_EQ(sheet.usedRows, 6);
}

TEST_F(XlsxReaderTest, CellReferences)
{
    // Columns and rows count from 1, and 0 marks a part that gives no usable value. Letters are
    // digits in base 26: AB is 1 * 26 + 2 = 28, and XFD is 24 * 676 + 6 * 26 + 4 = 16384. A bad
    // row leaves a good column standing ("A1x" gives 1 and 0), but four letters void both.
    struct Case {
        const char* ref;
        int column, row;
    } cases[] = {{"A1", 1, 1}, {"c12", 3, 12}, {"AB7", 28, 7}, {"XFD1048576", 16384, 1048576},
                 {"ABCD1", 0, 0}, {"A", 1, 0},  {"12", 0, 12}, {"A1x", 1, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1 exposes a call that leaves an output unset, since 0 is itself an
        // expected answer.
        int column = -1, row = -1;
        xlsx::Parse_Cell_Reference(QString::fromLatin1(c.ref), &column, &row);
        EXPECT_EQ(column, c.column) << c.ref;
        EXPECT_EQ(row, c.row) << c.ref;
    }
}

TEST_F(XlsxReaderTest, WorkbooksOtherProgramsWrote)
{
    xlsx::Sheet sheet;
    // The first sheet is stored as sheet2.xml; sheet1.xml holds the second.
    ASSERT_TRUE(xlsx::Read_First_Sheet(fixtureBook("openpyxl_scores.xlsx"), &sheet).ok());
    EXPECT_EQ(sheet.name, "Scores");
    const std::vector<std::string> rows = rowsOf(sheet);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "1: t:Matric_No | t:CA | t:EXAM");
    EXPECT_EQ(rows[2], "3: n:20241002 | n:30.5 | n:41");
    EXPECT_EQ(rows[3], "4: n:123456789012345 | n:0 | n:0");

    ASSERT_TRUE(xlsx::Read_First_Sheet(fixtureBook("libreoffice_scores.xlsx"), &sheet).ok());
    // The same sheet object served the read before, so comparing the whole list also shows that
    // the old rows are gone. The 18 in row 4 is stored as text and must stay text, not turn into a
    // number.
    EXPECT_EQ(rowsOf(sheet), (std::vector<std::string>{
                                 "1: t:Matric_No | t:CA | t:EXAM",
                                 "2: t:NCE/2024/020 | n:12 | n:48",
                                 "3: t:NCE/2024/021 | n:20 | n:40",
                                 "4: t:NCE/2024/022 | t:18 | n:33",
                                 "5: t:NCE/2024/023 | n:10 | n:10",
                             }));
}

TEST_F(XlsxReaderTest, RefusesWhatIsNoSoundWorkbook)
{
    const QByteArray whole = readFile(fixtureBook("openpyxl_scores.xlsx"));
    Zip_Parts noSheets = workbookParts("");
    // Parts are addressed by position: 1 is the workbook and 3 the first sheet. A change to the
    // order in workbookParts breaks these edits without a compile error.
    noSheets[1].second = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                         "<sheets/></workbook>";
    Zip_Parts sheetMissing = workbookParts("");
    sheetMissing.removeAt(3);
    Zip_Parts noWorkbook;
    noWorkbook << qMakePair(QStringLiteral("word/document.xml"), QByteArray("<document/>"));
    // An entry whose size in the directory is 0xFFFFFFFF, with no zip64 record to give it.
    QByteArray noZip64 = whole;
    // In a zip directory record the packed size stands 20 bytes after the signature, in
    // little-endian order. Only the first record is changed.
    qToLittleEndian<quint32>(0xFFFFFFFFu, noZip64.data() + noZip64.indexOf("PK\x01\x02") + 20);

    // The failures separate a file that is no workbook at all from one that is a workbook but
    // broken. In the last case index 4 points past a table of one string, which must count as
    // damage and not as an empty cell.
    struct Case {
        const char* what;
        QByteArray bytes;  // written as the file, unless parts are given
        Zip_Parts parts;
        Failure failure;
    } cases[] = {
        {"text file", "Matric_No,CA,EXAM\nA1,10,20\n", {}, Failure::NotWorkbook},
        {"empty file", "", {}, Failure::NotWorkbook},
        {"truncated zip", whole.left(whole.size() / 2), {}, Failure::Damaged},
        {"directory size without zip64", noZip64, {}, Failure::Damaged},
        {"zip of something else", {}, noWorkbook, Failure::NotWorkbook},
        {"no sheets", {}, noSheets, Failure::NoSheet},
        {"sheet part missing", {}, sheetMissing, Failure::Damaged},
        {"malformed sheet", {}, workbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), Failure::Damaged},
        {"sheet cut short", {}, workbookParts("<row r=\"1\"><c r=\"A1\"><v>1"), Failure::Damaged},
        {"missing shared string", {}, workbookParts("<row><c t=\"s\"><v>4</v></c></row>", "<si><t>a</t></si>"),
         Failure::Damaged},
    };
    for (const Case& c : cases) {
        const QString path = home.file(QStringLiteral("refused.xlsx"));
        // All cases share one file name, so the previous case's file is cleared first.
        QFile::remove(path);
        // The "empty file" case has neither bytes nor parts; it lands here and gets a file of no
        // bytes.
        if (c.parts.isEmpty())
            writeFile(path, c.bytes);
        else
            ASSERT_TRUE(writeZip(path, c.parts)) << c.what;
        xlsx::Sheet sheet;
        const xlsx::Read_Result r = xlsx::Read_First_Sheet(path, &sheet);
        EXPECT_EQ(int(r.failure), int(c.failure)) << c.what << ": " << r.detail.toStdString();
        // Some cases break off inside a row, so this also proves that a partly read sheet is not
        // handed out.
        EXPECT_TRUE(sheet.rows.isEmpty()) << c.what;
    }
    xlsx::Sheet sheet;
    EXPECT_EQ(int(xlsx::Read_First_Sheet(home.file("none.xlsx"), &sheet).failure), int(Failure::Missing));
}

TEST_F(XlsxReaderTest, DocumentTypesAreRefusedBeforeAnyEntityIsExpanded)
{
    Zip_Parts parts = workbookParts("");
    // The whole part is replaced because a document type must stand before the root element, which
    // workbookParts writes itself. Entity b would expand to only 4 * 10 = 40 characters, so no
    // size limit can explain the refusal; Damaged must come from the declaration.
    parts[3].second = "<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                      "<row><c t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>";
    xlsx::Sheet sheet;
    EXPECT_EQ(int(xlsx::Read_First_Sheet(book(parts), &sheet).failure), int(Failure::Damaged));
}

TEST_F(XlsxReaderTest, APartThatUnpacksBeyondTheLimitIsNotUnpacked)
{
    // 65 MiB of blanks and empty elements inside the sheet pack into well under a megabyte.
    QByteArray filler = (QByteArray(1020, ' ') + "<x/>").repeated(65 * 1024);
    xlsx::Sheet sheet;
    // The one real row stands before the filler, so a reader could already hold a good value when
    // it meets the limit.
    const QString bomb = book(workbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + filler));
    filler.clear();
    // Shows that the file itself is small, so the refusal below rests on the unpacked size.
    EXPECT_LT(QFile(bomb).size(), 1024 * 1024);
    EXPECT_EQ(int(xlsx::Read_First_Sheet(bomb, &sheet).failure), int(Failure::TooLarge));

    // The bytes unpacked decide, not the sizes the zip claims: here every entry claims to
    // unpack to 100 bytes.
    QByteArray rows;
    // Each row takes at least 32 bytes, so the part unpacks to over 160,000 bytes, far past both
    // the claimed 100 and the limit of 4096 set below.
    for (int i = 1; i <= 5000; ++i)
        rows += "<row r=\"" + QByteArray::number(i) + "\"><c><v>" + QByteArray::number(i) + "</v></c></row>";
    const QString lying = book(workbookParts(rows));
    QByteArray bytes = readFile(lying);
    // Overwrites the 32-bit field sizeAt bytes after each occurrence of the signature; searching
    // on from at + 4 steps past the one just handled.
    auto claim = [&bytes](const QByteArray& signature, int sizeAt) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4))
            qToLittleEndian<quint32>(100, bytes.data() + at + sizeAt);
    };
    // The unpacked size is kept twice, 22 bytes into an entry's local header and 24 bytes into its
    // directory record. Both must lie, or a reader could still learn the true size from the other.
    claim(QByteArray("PK\x03\x04", 4), 22);
    claim(QByteArray("PK\x01\x02", 4), 24);
    writeFile(lying, bytes);
    xlsx::Limits small;
    small.maxPartBytes = 4096;
    const xlsx::Read_Result r = xlsx::Read_First_Sheet(lying, &sheet, small);
    // Either answer is right: the reader may stop at the limit or notice that the data do not
    // match the claimed size.
    EXPECT_TRUE(r.failure == Failure::TooLarge || r.failure == Failure::Damaged) << r.detail.toStdString();
    EXPECT_TRUE(sheet.rows.isEmpty());
}

// A zip entry that claims 4,000 bytes and unpacks to far more.
void claimSize(QByteArray& zip, const char* part, quint32 claim)
{
    const QByteArray name(part);
    // Only the named entry is changed. A local header holds the name's length at 26 and the name
    // at 30; the directory record in the second loop holds them at 28 and 46.
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4))
        if (zip.mid(at + 30, qFromLittleEndian<quint16>(zip.constData() + at + 26)) == name)
            qToLittleEndian<quint32>(claim, zip.data() + at + 22);
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        if (zip.mid(at + 46, qFromLittleEndian<quint16>(zip.constData() + at + 28)) == name)
            qToLittleEndian<quint32>(claim, zip.data() + at + 24);
}

TEST_F(XlsxReaderTest, TextsAndMarkupLargerThanAnySpreadsheetWritesAreRefused)
{
    const QByteArray row = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    auto inlineCell = [](const QByteArray& text) {
        return "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
    };
    // Used in four cases, each placing it in a different kind of markup: a comment, a CDATA
    // section, a processing instruction and an attribute value.
    const QByteArray mib2(2 * 1024 * 1024, 'x');
    QByteArray attributes = "<row r=\"1\"";
    // The names are numbered because a repeated attribute is malformed XML, which would be refused
    // for another reason than size.
    for (int i = 0; i < 20000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    attributes += "/>";
    const QByteArray longest(32767, 'n');
    QByteArray runs;  // rich runs, each short, together one character too many
    // No run is longer than 1024 characters, so a check on single runs would pass; only the sum,
    // 32 * 1024 + 1 = 32769, goes over 32767.
    for (int i = 0; i < 32; ++i)
        runs += "<r><t>" + QByteArray(1024, 'r') + "</t></r>";
    runs += "<r><t>r</t></r>";

    struct Case {
        const char* what;
        QByteArray sheetData;
        QByteArray sst;
        bool refused;
        qint64 claim = -1;  // what the sheet's entry claims to unpack to, when it lies
    } cases[] = {
        {"80 MiB comment, 4,000 bytes claimed", "<!--" + QByteArray(80 * 1024 * 1024, 'a') + "-->" + row,
         {}, true, 4000},
        {"80 MiB text cell, 4,000 bytes claimed", inlineCell(QByteArray(80 * 1024 * 1024, 'a')), {}, true, 4000},
        {"60 MB text cell told truly", inlineCell(QByteArray(60 * 1000 * 1000, 'a')), {}, true},
        {"2 MiB comment", "<!--" + mib2 + "-->" + row, {}, true},
        {"2 MiB CDATA section", "<![CDATA[" + mib2 + "]]>" + row, {}, true},
        {"2 MiB processing instruction", "<?pi " + mib2 + "?>" + row, {}, true},
        {"2 MiB attribute", "<row r=\"1\" x=\"" + mib2 + "\"/>", {}, true},
        {"element of 20,000 attributes", attributes, {}, true},
        {"shared string one character too long", "<row><c t=\"s\"><v>0</v></c></row>", "<si><t>n" + longest + "</t></si>",
         true},
        {"shared string of rich runs one character too long", "<row><c t=\"s\"><v>0</v></c></row>", "<si>" + runs + "</si>",
         true},
        {"inline text one character too long", inlineCell("n" + longest), {}, true},
        {"formula text one character too long", "<row><c t=\"str\"><f>A</f><v>n" + longest + "</v></c></row>", {}, true},
        // What spreadsheets write: the longest text a cell holds, a short comment, a section.
        {"longest shared string", "<row><c t=\"s\"><v>0</v></c></row>", "<si><t>" + longest + "</t></si>", false},
        {"longest inline text, a comment and a section",
         "<!-- made by hand -->" + inlineCell(longest) + "<row r=\"3\"><c r=\"A3\" t=\"str\"><v><![CDATA[a<b]]></v></c></row>",
         {}, false},
    };
    for (const Case& c : cases) {
        const QString path = book(workbookParts(c.sheetData, c.sst));
        // The default of -1 leaves the zip's true sizes alone.
        if (c.claim >= 0) {
            QByteArray bytes = readFile(path);
            claimSize(bytes, "xl/worksheets/sheet1.xml", quint32(c.claim));
            writeFile(path, bytes);
        }
        xlsx::Sheet sheet;
        const xlsx::Read_Result r = xlsx::Read_First_Sheet(path, &sheet);
        EXPECT_EQ(int(r.failure), int(c.refused ? Failure::TooLarge : Failure::None))
            << c.what << ": " << r.detail.toStdString();
        if (c.refused)
            EXPECT_TRUE(sheet.rows.isEmpty()) << c.what;
        else
            EXPECT_EQ(sheet.rows.value(0).cell(0).text.size(), 32767) << c.what;
        QFile::remove(path);
    }
}

TEST_F(XlsxReaderTest, UsedRowsBeyondTheLimitAreRefused)
{
    QByteArray rows;
    // Six rows numbered 2, 4 up to 12, so passing with a limit of 6 shows that used rows are
    // counted and not the highest row number. Column D lies just past the kept columns.
    for (int i = 1; i <= 6; ++i)
        rows += "<row r=\"" + QByteArray::number(i * 2) + "\"><c r=\"D" + QByteArray::number(i * 2) + "\"><v>1</v></c></row>";
    const QString path = book(workbookParts(rows));
    xlsx::Limits limits;
    limits.maxRows = 6;
    xlsx::Sheet sheet;
    ASSERT_TRUE(xlsx::Read_First_Sheet(path, &sheet, limits).ok());
    EXPECT_EQ(sheet.usedRows, 6);
    EXPECT_TRUE(sheet.rows.isEmpty());  // the values lie past the kept columns
    // The limit itself is allowed: six used rows pass with 6 and fail with 5, even though none of
    // them has a value to keep.
    limits.maxRows = 5;
    EXPECT_EQ(int(xlsx::Read_First_Sheet(path, &sheet, limits).failure), int(Failure::TooManyRows));
}

}  // namespace
