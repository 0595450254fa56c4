/*
 * Runs the result-file functions against real SQLite files in a temporary home: naming, creating,
 * reading, renumbering, rewriting and refusing them. Most tests build a file, either with
 * Create_Result_File or by hand with writeOldResult, call the function under test by path, and
 * then open the file again through headerRows or studentRows to see what reached the disk.
 * Header_From_Fields turns the typed fields into the Course_Header that the writers take, so its
 * clean-up is tested through the stored rows. Failure tests compare file bytes, rows or folder
 * listings from before and after, because a refused call must change nothing.
 */
#include "workspace/resultfile/resultfile.h"

#include "platform/core/database.h"
#include "platform/core/vbtext.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// One stored header row. The defaulted comparison is exact even for the double, which works
// because the row numbers are whole.
struct Row {
    double sn;
    QString item;
    QString valu;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row. It makes a failed list comparison show readable rows.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << '{' << r.sn << ", \"" << r.item.toStdString() << "\", \"" << r.valu.toStdString() << "\"}";
}

// Gives the header rows in rowid order, which is the order they were inserted, so tests can check
// the writing order as well as the content. Rows are not sorted by sn here.
QList<Row> headerRows(const QString& path)
{
    Database db;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. A file that
    // can't be opened marks the test as failed but still lets this helper return.
    EXPECT_TRUE(db.open(path)) << db.lastError().toStdString();
    Database::Rows rows;
    EXPECT_TRUE(db.query(QStringLiteral("SELECT sn, item, valu FROM Result_ID ORDER BY rowid"), {}, &rows));
    QList<Row> out;
    for (const QVariantList& r : rows.rows)
        out << Row{r.value(0).toDouble(), r.value(1).toString(), r.value(2).toString()};
    return out;
}

qlonglong studentRows(const QString& path)
{
    Database db;
    EXPECT_TRUE(db.open(path));
    return db.scalar(QStringLiteral("SELECT count(*) FROM Result_data")).toLongLong();
}

// A complete set of valid fields that tests copy and then change one by one. The unit has a
// leading space, the same form in which the header row stores it.
Course_Fields sampleFields()
{
    Course_Fields f;
    f.code = QStringLiteral("EDU 111");
    f.title = QStringLiteral("Foundations Of Education");
    f.unit = QStringLiteral(" 3");
    f.dept = QStringLiteral("Education");
    f.level = QStringLiteral("NCE 1");
    f.session = QStringLiteral("2024/2025");
    f.firstSemester = true;
    f.lecturerName = QStringLiteral("Ada Obi");
    f.lecturerPhone = QStringLiteral("08030000000");
    return f;
}

// A result file as older versions wrote it: header rows numbered base * n, in the order given.
void writeOldResult(const QString& path, int base, const QList<int>& order, const QStringList& values)
{
    // The ASSERT lines below only leave this helper, not the test that called it, so a broken
    // setup shows up as a failure here followed by failures in the caller.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(Database::create(path));
    Database db;
    ASSERT_TRUE(db.open(path));
    ASSERT_TRUE(db.exec(Result_ID_Table_Text()));
    // The entries of order count from 1, while Header_Items and values count from 0. With base 11,
    // n = 5 writes sn 55 with the fifth item and values[4].
    for (int n : order) {
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_ID (sn,item,valu) values (?,?,?)"),
                            {base * n, QString::fromLatin1(Header_Items()[n - 1].item), values[n - 1]}))
            << db.lastError().toStdString();
    }
    // The student table is needed even though it stays empty: a file without Result_data is
    // refused as a result file, and the header could not be read.
    ASSERT_TRUE(db.exec(Result_data_Table_Text()));
}

// Values for header rows 1 to 9, in that order. The code and the unit carry outer spaces on
// purpose, so that reading them back as EDU112 and 2 shows that they are trimmed.
const QStringList Old_Values = {QStringLiteral(" EDU112 "), QStringLiteral("Child Psychology"), QStringLiteral(" 2"),
                                QStringLiteral("2013/2014"), QStringLiteral("Education"), QStringLiteral("NCE 2"),
                                QStringLiteral("2nd"), QStringLiteral("Ada Obi"), QStringLiteral("0803")};

class ResultFileTest : public HomeTest {};

// --- Names and folders -----------------------------------------------------------------------

TEST_F(ResultFileTest, NameAndFolderComeFromCodeAndSession)
{
    struct Case {
        const char* code;
        const char* session;
        const char* name;
        const char* folder;
    };
    // For "edu 111" and "2024/2025" the code loses its space and goes to upper case, and the slash
    // becomes a hyphen in the file name but an underscore in the folder. Dots and underscores in a
    // code are kept, and spaces inside or around a session are dropped.
    const Case cases[] = {
        {"edu 111", "2024/2025", "EDU1112024-2025.Rst", "2024_2025"},
        {" COM_112.A ", " 2013/2014 ", "COM_112.A2013-2014.Rst", "2013_2014"},
        {".EDU1", "2024 / 2025", ".EDU12024-2025.Rst", "2024_2025"},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code), session = QString::fromUtf8(c.session);
        EXPECT_EQ(Result_File_Name(code, session), QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(Session_Folder_Name(session), QString::fromUtf8(c.folder)) << c.session;
    }
    EXPECT_EQ(Result_File_Path(QStringLiteral("edu 111"), QStringLiteral("2024/2025")),
              home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst")));
}

// --- Creating --------------------------------------------------------------------------------

TEST_F(ResultFileTest, CreatesAnEmptyResultWithNineHeaderRowsAndTheTables)
{
    const QString path = Result_File_Path(QStringLiteral("edu 111"), QStringLiteral("2024/2025"));
    ASSERT_EQ(path, home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst")));
    // Create_Result_File does not make the folder itself, so it has to exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QString error;
    ASSERT_TRUE(Create_Result_File(path, Header_From_Fields(sampleFields()), &error)) << error.toStdString();

    // Nothing but the new file is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("EDU1112024-2025.Rst")});

    // The semester text comes from the firstSemester flag: true is stored as "1st", false as
    // "2nd". Numbers run in steps of 111, so row 4 is 444.
    const QList<Row> expected = {
        {111, "Course Code", "EDU 111"},    {222, "Course Title", "Foundations Of Education"},
        {333, "Course Unit", " 3"},         {444, "Year", "2024/2025"},
        {555, "Department", "Education"},   {666, "Level", "NCE 1"},
        {777, "Semester", "1st"},           {888, "Lecturer Name", "Ada Obi"},
        {999, "Lecturer PhoneNo", "08030000000"},
    };
    EXPECT_EQ(headerRows(path), expected);
    EXPECT_EQ(studentRows(path), 0);

    // Columns in order, with their types, required flags and defaults.
    Database db;
    ASSERT_TRUE(db.open(path));
    // Describes each column as "name type notnull default pk" in table order. "ca1 REAL 1 0 0"
    // therefore means a required REAL column with default 0 that is not part of the primary key. A
    // column without a default shows "-", which keeps it apart from one whose default is 0.
    auto columns = [&](const char* table) {
        Database::Rows r;
        EXPECT_TRUE(db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                             {QString::fromLatin1(table)}, &r));
        QStringList out;
        for (const QVariantList& c : r.rows)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(c[0].toString(), c[1].toString(), c[2].toString(),
                            c[3].isNull() ? QStringLiteral("-") : c[3].toString(), c[4].toString());
        return out;
    };
    EXPECT_EQ(columns("Result_ID"), (QStringList{"sn REAL 0 - 0", "item TEXT 0 - 0", "valu TEXT 0 - 0"}));
    // The text defaults are a quoted single space, not an empty string. SQLite reports rid with
    // notnull 0 because that flag reflects only a declared NOT NULL; the final 1 marks it as the
    // primary key.
    EXPECT_EQ(columns("Result_data"),
              (QStringList{"sn REAL 1 0 0", "student_no TEXT 1 ' ' 0", "ca1 REAL 1 0 0", "ca2 REAL 1 0 0",
                           "ca3 REAL 1 0 0", "ca REAL 1 0 0", "exam REAL 1 0 0", "total REAL 1 0 0",
                           "grade TEXT 1 ' ' 0", "GP REAL 1 0 0", "remarks TEXT 1 ' ' 0", "rid INTEGER 0 - 1"}));
    db.close();

    // The sqlite3 shell reads it as an ordinary database, with the length limits in its schema.
    QProcess shell;
    // Needs the sqlite3 program on the path. If it can't be started, waitForFinished returns false
    // and the test fails instead of skipping this part.
    shell.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".schema")});
    ASSERT_TRUE(shell.waitForFinished(10000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QString schema = QString::fromUtf8(shell.readAllStandardOutput());
    // Looks for separate pieces of the schema, so its spacing and the order of its clauses may
    // change without breaking the test. The length limits show only here, since the column listing
    // above has no checks in it.
    for (const char* part : {"TABLE IF NOT EXISTS \"Result_ID\" (", "TABLE IF NOT EXISTS \"Result_data\" (",
                             "CHECK (length(\"item\") <= 20)", "CHECK (length(\"valu\") <= 70)",
                             "CHECK (length(\"student_no\") <= 18)", "CHECK (length(\"grade\") <= 2)",
                             "CHECK (length(\"remarks\") <= 30)", "\"rid\" INTEGER PRIMARY KEY AUTOINCREMENT"})
        EXPECT_TRUE(schema.contains(QLatin1String(part))) << part << "\n" << schema.toStdString();
}

TEST_F(ResultFileTest, StudentRowsTakeTheDefaultsAndTheLengthLimits)
{
    const QString path = home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(Create_Result_File(path, Header_From_Fields(sampleFields())));
    Database db;
    ASSERT_TRUE(db.open(path));

    // Each insert names a single column, so whatever else the rows hold has to come from the
    // table's defaults.
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {QStringLiteral("14/13500")}));
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn) values (2)")));
    Database::Rows rows;
    ASSERT_TRUE(db.query(QStringLiteral("SELECT * FROM Result_data ORDER BY rid"), {}, &rows));
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0], (QVariantList{0.0, "14/13500", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, " ", 0.0, " ", 1LL}));
    // An omitted student number is stored as one space, neither null nor empty.
    EXPECT_EQ(rows.rows[1][1], QVariant(QStringLiteral(" ")));
    EXPECT_EQ(rows.rows[1][11], QVariant(2LL));

    struct Case {
        const char* column;
        int limit;
    };
    // Tries both sides of each limit: for grade, "99" is accepted and "999" is refused.
    for (const Case c : {Case{"student_no", 18}, Case{"grade", 2}, Case{"remarks", 30}}) {
        const QString column = QString::fromLatin1(c.column);
        // A column name can't be bound as a parameter, so it is put into the text. It comes from
        // the fixed list above, while the value is still bound.
        const QString sql = QStringLiteral("insert into Result_data (%1) values (?)").arg(column);
        const QString fits(c.limit, u'9');
        EXPECT_TRUE(db.exec(sql, {fits})) << c.column;
        EXPECT_FALSE(db.exec(sql, {fits + u'9'})) << c.column;
        // The error has to be read before another statement runs on this connection. It must name
        // the column and its limit.
        EXPECT_TRUE(db.lastError().contains(QStringLiteral("%1 is longer than %2 characters").arg(column).arg(c.limit)))
            << db.lastError().toStdString();
        // Shows that the refused row was not stored at full length.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Result_data WHERE length(%1) > %2").arg(column).arg(c.limit)),
                  QVariant(0LL));
    }
}

TEST_F(ResultFileTest, ApostrophesBecomeBackticksExceptInPhoneAndSession)
{
    Course_Fields f = sampleFields();
    f.code = QStringLiteral("EDU'1");
    f.title = QStringLiteral(" Teacher's Practice ");
    f.dept = QStringLiteral("Int'l Studies");
    f.level = QStringLiteral("NCE'2");
    f.lecturerName = QStringLiteral("O'Neil");
    // This text would end the statement early if it were pasted into the SQL. Finding it unchanged
    // in the stored row shows that it was handled as a plain value.
    f.lecturerPhone = QStringLiteral("0803'); drop table Result_data; --");
    f.session = QStringLiteral("2024/2025'");
    f.unit = QStringLiteral("2.5");
    f.firstSemester = false;
    const Course_Header h = Header_From_Fields(f);
    EXPECT_EQ(h.unit, 2);  // halves go to the even neighbour

    const QString path = home.file(QStringLiteral("Zararo/x.Rst"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    ASSERT_TRUE(Create_Result_File(path, h, &error)) << error.toStdString();
    QStringList stored;
    for (const Row& r : headerRows(path))
        stored << r.valu;
    // The code, title, department, level and lecturer name have their apostrophes replaced, and
    // the title is also trimmed. The session and phone keep theirs. The unit 2.5 is stored as its
    // rounded value, " 2".
    EXPECT_EQ(stored, (QStringList{"EDU`1", "Teacher`s Practice", " 2", "2024/2025'", "Int`l Studies", "NCE`2",
                                   "2nd", "O`Neil", "0803'); drop table Result_data; --"}));
    EXPECT_EQ(studentRows(path), 0);
}

// One way to make creation fail. The setup runs on a valid header and path just before the call,
// so the change it makes is the sole reason for the failure.
struct FailCase {
    const char* what;
    std::function<void(Course_Header&, QString&)> setup;  // may change the header and the path
};

TEST_F(ResultFileTest, AFailedCreateLeavesNothingBehind)
{
    const QString folder = home.file(QStringLiteral("Zararo/2024_2025"));
    QDir().mkpath(folder);
    const FailCase cases[] = {
        {"value too long for its column", [](Course_Header& h, QString&) { h.title = QString(71, u'T'); }},
        {"phone too long", [](Course_Header& h, QString&) { h.lecturerPhone = QString(71, u'1'); }},
        {"folder missing", [&](Course_Header&, QString& p) { p = home.file(QStringLiteral("Zararo/1999_2000/A.Rst")); }},
    };
    // The header and path are rebuilt on each pass because setup changes them. The title and phone
    // cases use 71 characters, one more than the 70 that valu accepts.
    for (const FailCase& c : cases) {
        Course_Header h = Header_From_Fields(sampleFields());
        QString path = folder + QStringLiteral("/EDU1112024-2025.Rst");
        c.setup(h, path);
        QString error;
        EXPECT_FALSE(Create_Result_File(path, h, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
        // Lists hidden entries and folders too, so a half-written or temporary file would be
        // noticed as well as the result itself.
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) << c.what;
    }
    // After a failure the same name can be created.
    const QString path = folder + QStringLiteral("/EDU1112024-2025.Rst");
    // A leftover from the failed attempts would make this call fail, since an existing file is
    // refused.
    EXPECT_TRUE(Create_Result_File(path, Header_From_Fields(sampleFields())));
}

TEST_F(ResultFileTest, CreateRefusesAnExistingFileAndLeavesItAsItWas)
{
    const QString path = home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(Create_Result_File(path, Header_From_Fields(sampleFields())));
    const QByteArray before = readFile(path);
    Course_Fields other = sampleFields();
    // A different title makes an overwrite visible: with the same header, a rewritten file could
    // look much like the old one.
    other.title = QStringLiteral("Another Title");
    QString error;
    EXPECT_FALSE(Create_Result_File(path, Header_From_Fields(other), &error));
    EXPECT_FALSE(error.isEmpty());
    // Compares bytes rather than rows, so even a change that leaves the header values alone would
    // be caught.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// --- Reading the header ----------------------------------------------------------------------

TEST_F(ResultFileTest, EveryNumberingReadsTheSameHeader)
{
    struct Case {
        int base;
        bool old;
    };
    // The three numberings give row 3 the sn 3, 33 or 333. The first two count as old, and 111 is
    // the one now written.
    for (const Case c : {Case{1, true}, Case{11, true}, Case{111, false}}) {
        const QString path = home.file(QStringLiteral("old%1.Rst").arg(c.base));
        // Rows stand in any order; readers never rely on it.
        writeOldResult(path, c.base, {5, 9, 1, 3, 2, 8, 4, 7, 6}, Old_Values);
        Course_Header h;
        QString error;
        ASSERT_TRUE(Read_Course_Header(path, &h, &error)) << error.toStdString();
        EXPECT_EQ(h.code, QStringLiteral("EDU112"));
        EXPECT_EQ(h.title, QStringLiteral("Child Psychology"));
        EXPECT_EQ(h.unit, 2);
        EXPECT_TRUE(h.unitOk);
        EXPECT_EQ(h.unitText, QStringLiteral("2"));
        EXPECT_EQ(h.session, QStringLiteral("2013/2014"));
        EXPECT_EQ(h.dept, QStringLiteral("Education"));
        EXPECT_EQ(h.level, QStringLiteral("NCE 2"));
        EXPECT_EQ(h.semester, QStringLiteral("2nd"));
        EXPECT_EQ(h.lecturerName, QStringLiteral("Ada Obi"));
        EXPECT_EQ(h.lecturerPhone, QStringLiteral("0803"));
        // Each of the nine rows was written, so none may be marked as missing, whatever its
        // numbering and position.
        for (int n = 1; n <= 9; ++n)
            EXPECT_TRUE(h.has(n)) << n;
        EXPECT_EQ(h.oldNumbering, c.old) << c.base;

        // Renumbering keeps the values and ends the old numbering for good.
        ASSERT_TRUE(Upgrade_Header_Numbers(path, &error)) << error.toStdString();
        QList<double> sns;
        for (const Row& r : headerRows(path))
            sns << r.sn;
        // Sorted because the file was written in a mixed order and this test makes no demand on
        // the row order after renumbering.
        std::sort(sns.begin(), sns.end());
        EXPECT_EQ(sns, (QList<double>{111, 222, 333, 444, 555, 666, 777, 888, 999})) << c.base;
        // Read into a new header, so that no value left from the first reading can hide a loss.
        Course_Header again;
        ASSERT_TRUE(Read_Course_Header(path, &again));
        EXPECT_FALSE(again.oldNumbering);
        EXPECT_EQ(again.code, h.code);
        EXPECT_EQ(again.lecturerPhone, h.lecturerPhone);
    }
}

TEST_F(ResultFileTest, MissingRowsAreMarkedAndLaterRowsWin)
{
    const QString path = home.file(QStringLiteral("part.Rst"));
    // Rows 2 to 9 only: not an old numbering (there is no row 1 or 11).
    writeOldResult(path, 1, {2, 3, 4, 5, 6, 7, 8, 9}, Old_Values);
    {
        // The inner block ends this connection's life before the header is read through another
        // one.
        Database db;
        ASSERT_TRUE(db.open(path));
        // The file now has two title rows: sn 2 with "Child Psychology" and, inserted later, sn
        // 222 with "Newer". The later one must be the title. The next insert uses 5000, which
        // belongs to no header item and must not disturb the reading.
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_ID (sn,item,valu) values (222,'Course Title','Newer')")));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_ID (sn,item,valu) values (5000,'Other','x')")));
    }
    Course_Header h;
    ASSERT_TRUE(Read_Course_Header(path, &h));
    // A missing row is not an error: the read succeeds, has(1) is false and the code stays empty.
    EXPECT_FALSE(h.has(1));
    EXPECT_TRUE(h.code.isEmpty());
    EXPECT_FALSE(h.oldNumbering);
    EXPECT_EQ(h.title, QStringLiteral("Newer"));
}

TEST_F(ResultFileTest, UnitIsReadAsAWholeNumber)
{
    struct Case {
        const char* text;
        bool ok;
        int unit;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text that is not entirely a
    // number is refused, and so is 99999, which is a number but too large. A refused unit reads as
    // 0, so unitOk is needed to tell it from a real 0.
    const Case cases[] = {{" 3", true, 3}, {"3", true, 3}, {"2.5", true, 2}, {"3.5", true, 4}, {"abc", false, 0},
                          {"", false, 0},  {"99999", false, 0}, {"nan", false, 0}, {"3 units", false, 0}};
    for (const Case& c : cases) {
        const QString path = home.file(QStringLiteral("unit.Rst"));
        // The cases share one file name, so the file from the previous pass has to go first.
        QFile::remove(path);
        QStringList values = Old_Values;
        values[2] = QString::fromUtf8(c.text);
        // Three rows are enough here, because missing rows don't stop the header from being read.
        writeOldResult(path, 111, {1, 2, 3}, values);
        Course_Header h;
        // A bad unit doesn't fail the read. The caller learns of it through unitOk and can still
        // show the trimmed text in unitText.
        ASSERT_TRUE(Read_Course_Header(path, &h)) << c.text;
        EXPECT_EQ(h.unitOk, c.ok) << c.text;
        EXPECT_EQ(h.unit, c.unit) << c.text;
        EXPECT_EQ(h.unitText, vb::Trim(QString::fromUtf8(c.text))) << c.text;
    }
}

// --- Writing the header ----------------------------------------------------------------------

TEST_F(ResultFileTest, WritingTheHeaderReplacesEveryRowOrNone)
{
    const QString path = home.file(QStringLiteral("old.Rst"));
    writeOldResult(path, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9}, Old_Values);
    // Taken before the failed write, with the old numbers 11 to 99, so a partly replaced header
    // would differ from it.
    const QList<Row> before = headerRows(path);

    Course_Header h = Header_From_Fields(sampleFields());
    h.title = QString(71, u'T');  // too long: the whole rewrite is undone
    QString error;
    EXPECT_FALSE(Write_Course_Header(path, h, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("valu is longer than 70 characters"))) << error.toStdString();
    EXPECT_EQ(headerRows(path), before);

    h.title = QStringLiteral("Fine");
    ASSERT_TRUE(Write_Course_Header(path, h, &error)) << error.toStdString();
    const QList<Row> after = headerRows(path);
    // Nine rows, not eighteen: the new rows replace the old ones instead of joining them, and the
    // numbering changes from 11 steps to 111 steps in the same write.
    ASSERT_EQ(after.size(), 9);
    EXPECT_EQ(after[0], (Row{111, "Course Code", "EDU 111"}));
    EXPECT_EQ(after[1], (Row{222, "Course Title", "Fine"}));
    EXPECT_EQ(after[2], (Row{333, "Course Unit", " 3"}));
    EXPECT_EQ(after[8], (Row{999, "Lecturer PhoneNo", "08030000000"}));
}

// --- Files that are not result files ---------------------------------------------------------

TEST_F(ResultFileTest, AFileThatIsNoResultIsRefusedAndNeverWritten)
{
    // One kind of unsuitable file. The make function writes it at the given path, and the same
    // checks then run on each.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // SQLite opens a zero-length file as an empty database, so opening without an error proves
    // nothing. Both tables have to be looked for, which is why the last two cases each leave one
    // out.
    const Case cases[] = {
        {"text file", [](const QString& p) { writeFile(p, "course,unit\nEDU111,3\n"); }},
        {"empty file", [](const QString& p) { writeFile(p); }},
        {"database without tables", [](const QString& p) { ASSERT_TRUE(Database::create(p)); }},
        {"database without Result_data",
         [](const QString& p) {
             ASSERT_TRUE(Database::create(p));
             Database db;
             ASSERT_TRUE(db.open(p));
             ASSERT_TRUE(db.exec(Result_ID_Table_Text()));
             // Even a filled header table doesn't make a result file while the student table is
             // absent.
             ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_ID values (1,'Course Code','X')")));
         }},
        {"database without Result_ID",
         [](const QString& p) {
             ASSERT_TRUE(Database::create(p));
             Database db;
             ASSERT_TRUE(db.open(p));
             ASSERT_TRUE(db.exec(Result_data_Table_Text()));
         }},
    };
    const Course_Header h = Header_From_Fields(sampleFields());
    for (const Case& c : cases) {
        // Each case has its own folder, so the listing below shows just what was done to that one
        // file.
        const QString dir = home.file(QString::fromLatin1(c.name));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/EDU1112024-2025.Rst");
        c.make(path);
        const QByteArray before = readFile(path);

        QString error;
        Course_Header read;
        EXPECT_FALSE(Is_Result_File(path, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // Reading, writing and renumbering must each refuse the file on their own, without the
        // caller having asked Is_Result_File first. The error argument is left out here, as it is
        // optional.
        EXPECT_FALSE(Read_Course_Header(path, &read)) << c.name;
        EXPECT_FALSE(Write_Course_Header(path, h)) << c.name;
        EXPECT_FALSE(Upgrade_Header_Numbers(path)) << c.name;

        EXPECT_EQ(readFile(path), before) << c.name;
        // Catches side files, such as a SQLite journal, that a refused call might leave beside the
        // original.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("EDU1112024-2025.Rst")})
            << c.name;
    }
    EXPECT_FALSE(Is_Result_File(home.file(QStringLiteral("missing.Rst"))));
    // An existing folder is refused just as a missing file is.
    EXPECT_FALSE(Is_Result_File(home.path()));
    EXPECT_EQ(Invalid_Database_Message(QStringLiteral("/x/A.Rst")), QStringLiteral("     INVALID DATABASE FORMAT: /x/A.Rst"));
}

}  // namespace
