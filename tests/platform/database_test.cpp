/*
 * Exercises the database layer on real files in a temporary home folder: creating and opening
 * them, running statements with bound values, transactions and prepared statements. Most tests
 * share a fixture that creates a file, opens it through a connection string and makes one table,
 * whose column lengths and defaults the expectations rely on. Failures are checked from both
 * sides, by the returned false with its message and by what is left in the file afterwards. The
 * last tests need no table and look at opening files, at reading the path out of a connection
 * string and at SQL that passes through untouched.
 */
#include "platform/core/database.h"
#include "platform/core/jetsql.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

// The lengths 18 and 2 are the limits the refusal tests step over by one, and the one-space
// defaults are what an insert that names other columns leaves behind. The rid column numbers the
// rows by itself.
const char* kStudentTable =
    "create table Result_data (sn       number not null default 0,"
    "student_no varchar(18) not null default ' ',"
    "ca1     number not null default 0,"
    "grade   varchar(2) not null default ' ',"
    "rid     identity)";

class DatabaseTest : public HomeTest {
protected:
    // create() comes before open(), because open() does not make a missing file. The path is
    // wrapped in a connection string here, while other tests pass it plain.
    void SetUp() override
    {
        path = home.file(QStringLiteral("r.Rst"));
        ASSERT_TRUE(Database::create(path));
        ASSERT_TRUE(db.open(QStringLiteral("Provider=X;Data Source=") + path + QStringLiteral(";Persist Security Info=False")));
        ASSERT_TRUE(db.exec(QString::fromLatin1(kStudentTable))) << db.lastError().toStdString();
    }
    QString path;
    Database db;
};

TEST_F(DatabaseTest, TableTextsKeepDefaultsAndNumberRowIds)
{
    // Names sn alone, so that every other column has to come from its default or from the row
    // numbering.
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn) values (?)"), {1}));
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn) values (?)"), {2}));
    Database::Rows rows;
    ASSERT_TRUE(db.query(QStringLiteral("select student_no, ca1, grade, rid from Result_data order by rid"), {}, &rows));
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0].toString(), QStringLiteral(" "));
    // A number column gives a double even for a default written as a plain 0, so callers need not
    // handle an integer type as well.
    EXPECT_EQ(rows.rows[0][1].typeId(), QMetaType::Double);
    EXPECT_EQ(rows.rows[0][2].toString(), QStringLiteral(" "));
    EXPECT_EQ(rows.rows[0][3].toLongLong(), 1);
    EXPECT_EQ(rows.rows[1][3].toLongLong(), 2);
}

TEST_F(DatabaseTest, OverlongTextIsRefusedWithAClearMessage)
{
    // 19 characters against varchar(18), one too many. The row is refused whole rather than cut to
    // fit, as the count of 0 below shows, and 18 characters then go in.
    EXPECT_FALSE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"),
                         {QString(19, u'9')}));
    EXPECT_TRUE(db.lastError().contains(QStringLiteral("student_no is longer than 18 characters")))
        << db.lastError().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Result_data")).toInt(), 0);
    EXPECT_TRUE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {QString(18, u'9')}));
}

TEST_F(DatabaseTest, TextComparesAndSortsWithoutCase)
{
    // Inserted out of order and in mixed case. A comparison by character code would give A1, B1,
    // a3, b2, so the expected order can come only from sorting without case.
    for (const char* n : {"b2", "A1", "a3", "B1"})
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {QString::fromLatin1(n)}));
    Database::Rows rows;
    ASSERT_TRUE(db.query(QStringLiteral("select student_no from Result_data order by student_no"), {}, &rows));
    QStringList order;
    for (const auto& r : rows.rows)
        order << r[0].toString();
    EXPECT_EQ(order, (QStringList{"A1", "a3", "B1", "b2"}));
    // Equality ignores case as well: 'a1' finds the stored A1.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Result_data where student_no = 'a1'")).toInt(), 1);
}

TEST_F(DatabaseTest, BoundValuesAreStoredExactly)
{
    // Cut to the column's 18 characters this is "O'Neil'); drop tab", which still holds both
    // quotes, the bracket and the semicolon. It must come back character for character, since a
    // bound value is never part of the SQL text.
    const QString tricky = QStringLiteral("O'Neil'); drop table x;--");
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {tricky.left(18)}));
    EXPECT_EQ(db.scalar(QStringLiteral("select student_no from Result_data")).toString(), tricky.left(18));
}

TEST_F(DatabaseTest, RolledBackTransactionLeavesTheFileAsItWas)
{
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn) values (1)")));
    ASSERT_TRUE(db.beginTransaction());
    ASSERT_TRUE(db.exec(QStringLiteral("update Result_data set sn = 5")));
    // 30 characters do not fit into 18, so this statement fails inside the transaction. The
    // transaction has to stay open in spite of that: rollback() must still succeed and undo the
    // earlier update, taking sn from 5 back to 1.
    EXPECT_FALSE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {QString(30, u'x')}));
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(db.scalar(QStringLiteral("select sn from Result_data")).toDouble(), 1.0);
}

TEST_F(DatabaseTest, StatementsRunAgainHoldNoLockAndFollowTheFile)
{
    // The same two texts are run again and again below, on both connections, so that a statement
    // kept from an earlier run is put to use.
    const QString count = QStringLiteral("select count(*) from Result_data");
    const QString add = QStringLiteral("insert into Result_data (sn) values (?)");
    ASSERT_TRUE(db.exec(add, {1}));
    EXPECT_EQ(db.scalar(count).toInt(), 1);

    // A second connection writes at once: the first one's statements, kept between runs,
    // lock nothing.
    Database other;
    // A plain path is accepted as well as a connection string.
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.beginTransaction()) << other.lastError().toStdString();
    ASSERT_TRUE(other.exec(add, {2}));
    ASSERT_TRUE(other.commit());
    // One row from each connection: the kept count statement sees what the other one committed.
    EXPECT_EQ(db.scalar(count).toInt(), 2);

    // A failed run leaves the statement usable, with no value of the failed run left bound.
    EXPECT_FALSE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {QString(19, u'9')}));
    EXPECT_TRUE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {QStringLiteral("14/13500")}));

    // The table made again with other columns: the same text reads the new table.
    ASSERT_TRUE(other.exec(QStringLiteral("drop table Result_data")));
    ASSERT_TRUE(other.exec(QStringLiteral("create table Result_data (sn number, extra number)")));
    // The other connection runs its kept insert against the new table too.
    ASSERT_TRUE(other.exec(add, {7}));
    Database::Rows rows;
    ASSERT_TRUE(db.query(QStringLiteral("select * from Result_data"), {}, &rows)) << db.lastError().toStdString();
    // The columns must be those of the new table. A statement still tied to the old one would give
    // its five columns or fail.
    EXPECT_EQ(rows.columns, (QStringList{"sn", "extra"}));
    // The 1 is the row put into the new table; the earlier rows went with the old one.
    EXPECT_EQ(db.scalar(count).toInt(), 1);
}

// Fills the table through one statement run repeatedly, then reads it back with a second one. The
// inner block ends the insert statement before the select is prepared.
TEST_F(DatabaseTest, PreparedStatementRunsOncePerRowAndReadsBack)
{
    {
        PreparedStatement insert(db, QStringLiteral("insert into Result_data (sn, student_no, grade) values (?, ?, ?)"));
        ASSERT_TRUE(insert.isValid()) << insert.lastError().toStdString();
        for (int i = 1; i <= 3; ++i) {
            // Parameters count from 0, in the order of the question marks. No reset is needed
            // between one run and the next bind.
            insert.bind(0, double(i));
            insert.bind(1, QStringLiteral("NCE/%1 \u00e9'").arg(i));  // quotes and non-ASCII stay as given
            insert.bind(2, QStringLiteral("A"));
            ASSERT_TRUE(insert.run()) << insert.lastError().toStdString();
        }
        // A refused row says why and leaves the statement usable.
        insert.bind(2, QStringLiteral("ABC"));
        // Three characters against varchar(2) for the grade.
        EXPECT_FALSE(insert.run());
        EXPECT_TRUE(insert.lastError().contains(QStringLiteral("grade is longer than 2 characters")))
            << insert.lastError().toStdString();
        // This form takes all the values in one list, in place of separate bind() calls.
        EXPECT_TRUE(insert.run({4.0, QStringLiteral("NCE/4"), QStringLiteral("B")}));
    }
    PreparedStatement select(db, QStringLiteral("select sn, student_no, grade from Result_data order by sn"));
    QStringList read;
    while (select.next())
        read << QStringLiteral("%1 %2 %3").arg(select.number(0)).arg(select.text(1), select.text(2));
    // next() gives false at the end of the rows and also on failure, so the empty error text is
    // what shows that the loop ended because the rows ran out.
    EXPECT_TRUE(select.lastError().isEmpty());
    EXPECT_EQ(read, QStringList({QStringLiteral("1 NCE/1 \u00e9' A"), QStringLiteral("2 NCE/2 \u00e9' A"),
                                 QStringLiteral("3 NCE/3 \u00e9' A"), QStringLiteral("4 NCE/4 B")}));

    // The constructor cannot return a failure, so it is kept in the object: isValid() is false,
    // next() yields no row and lastError() holds the reason.
    PreparedStatement broken(db, QStringLiteral("select nothing from nowhere"));
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.next());
    EXPECT_FALSE(broken.lastError().isEmpty());
}

// Opening must leave the disk alone: a missing file stays missing and a file of another kind keeps
// its bytes. Making a file is left to create(), which in turn refuses a path that is already
// taken.
TEST(DatabaseFiles, OpenNeverCreatesAndRefusesOtherFiles)
{
    TempHome home;
    Database db;
    EXPECT_FALSE(db.open(home.file(QStringLiteral("missing.Rst"))));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("missing.Rst"))));

    const QString text = home.file(QStringLiteral("notes.Rst"));
    writeFile(text, "just some words, not a database at all....");
    EXPECT_FALSE(Database::isDatabaseFile(text));
    EXPECT_FALSE(db.open(text));
    EXPECT_EQ(readFile(text), QByteArray("just some words, not a database at all...."));

    const QString made = home.file(QStringLiteral("new.Rst"));
    ASSERT_TRUE(Database::create(made));
    EXPECT_TRUE(Database::isDatabaseFile(made));
    EXPECT_FALSE(Database::create(made));
}

TEST(JetSql, DataSourceIsReadFromTheConnectionString)
{
    // The path is taken from the middle of the string, without the parts on either side.
    EXPECT_EQ(Database::dataSource(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a/b.Rst;Persist Security Info=False")),
              QStringLiteral("/a/b.Rst"));
    // The key is found whatever its case, and a space in the path is kept.
    EXPECT_EQ(Database::dataSource(QStringLiteral("Provider=x;data source=/c d/e.Dll;Jet OLEDB:Engine Type=5;")),
              QStringLiteral("/c d/e.Dll"));
    // Text without a Data Source key is taken to be the path itself, which is what lets open()
    // accept both forms.
    EXPECT_EQ(Database::dataSource(QStringLiteral("/plain/path.Rst")), QStringLiteral("/plain/path.Rst"));
    // A semicolon may belong to the path. Stopping at the first one would give "/a" here instead
    // of "/a;b/c.Rst".
    EXPECT_EQ(Database::dataSource(QStringLiteral("Provider=x;Data Source=/a;b/c.Rst;Persist Security Info=False")),
              QStringLiteral("/a;b/c.Rst"));
}

TEST(JetSql, OtherStatementsPassUnchanged)
{
    // The missing space after the comma stays as it is too: the text is handed back, not rebuilt.
    const QString s = QStringLiteral("select * from Result_data order by student_no,sn");
    EXPECT_EQ(jetsql::translate(s), s);
}

}  // namespace
