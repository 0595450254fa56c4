#include "platform/core/sqliteorder.h"

#include "platform/core/database.h"
#include "support/temp_home.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using sqliteorder::Sort_Term;

class SqliteOrderTest : public HomeTest {
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("order.db"));
        ASSERT_TRUE(Database::create(path));
        ASSERT_TRUE(db.open(path)) << db.lastError().toStdString();
        ASSERT_TRUE(db.exec(QStringLiteral("create table t (rid integer primary key, a, b text collate nocase, "
                                           "c text collate rtrim)")))
            << db.lastError().toStdString();
    }
    // The rows of t sorted here by several orders, against the order the file gives them.
    void expectSameOrder();
    QString path;
    Database db;
};

// Values of every kind a row is read as, with the neighbours where the comparison is easy to
// get wrong: whole numbers past what a double holds exactly, case, and bytes beyond ASCII.
const QVariantList& untypedValues()
{
    static const QVariantList values{
        QVariant(), qlonglong(0), qlonglong(-3), qlonglong(2), qlonglong(9007199254740993LL),
        qlonglong(std::numeric_limits<qint64>::max()), qlonglong(std::numeric_limits<qint64>::min()), 1.5, -0.5,
        9007199254740992.0, 9.2233720368547758e18, 1e300, QStringLiteral(""), QStringLiteral("10"), QStringLiteral("9"),
        QStringLiteral("a"), QStringLiteral("A"), QString::fromUtf8("\xC3\xA4"), QString::fromUtf8("z\xF0\x9F\x98\x80"),
        QString::fromUtf8("z\xEE\x80\x80"), QByteArray("\x01\x02", 2), QByteArray("\x01", 1)};
    return values;
}

const QStringList& texts()
{
    static const QStringList values{"NCE/2019/0001", "nce/2019/0001", "NCE/2019/0010", "NCE/2019/001", "",
                                    " ", "_x", "~", "ZZZ", "zzz", QString::fromUtf8("\xC3\x84/1"),
                                    QString::fromUtf8("\xC3\xA4/1")};
    return values;
}

// Texts that all begin alike and part on either side of the bytes kept beside each row
// (the 8th and the 16th after the shared beginning), one a prefix of another there, with a
// zero byte and a character of several bytes across the boundary.
const QStringList& alikeTexts()
{
    static const QStringList values{
        "NCE/2019/00001", "NCE/2019/00001 ", "NCE/2019/0000", "NCE/2019/00002", "NCE/2019/",
        "NCE/2019/12345678", "NCE/2019/12345679", "NCE/2019/1234567", "NCE/2019/1234567\x01",
        "NCE/2019/ABCDEFGHIJKLMNOP", "NCE/2019/ABCDEFGHIJKLMNOPQ", "NCE/2019/ABCDEFGHIJKLMNOq",
        "NCE/2019/abcdefghijklmnoP", QString::fromUtf8("NCE/2019/1234567\xC3\xA4"),
        QString::fromUtf8("NCE/2019/1234567\xC3\x84x"), QString("NCE/2019/1234567") + QChar(0) + "x",
        QString("NCE/2019/1234567") + QChar(0)};
    return values;
}

TEST_F(SqliteOrderTest, SortsAsTheDatabaseOrdersTheSameRows)
{
    struct Case {
        const char* what;
        const QStringList* texts;
    };
    const Case cases[] = {{"texts of every kind", &texts()}, {"texts that begin alike", &alikeTexts()}};
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db.exec(QStringLiteral("delete from t")));
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into t (a, b) values (?, ?)"),
                                {untypedValues().at(int(random() % untypedValues().size())),
                                 c.texts->at(int(random() % c.texts->size()))}))
                << db.lastError().toStdString();
        expectSameOrder();
    }
}

void SqliteOrderTest::expectSameOrder()
{
    Database::Rows read;
    ASSERT_TRUE(db.query(QStringLiteral("select rid, a, b from t"), {}, &read));
    std::vector<qint64> rids;
    for (const QVariantList& r : std::as_const(read.rows))
        rids.push_back(r.at(0).toLongLong());
    // The rows as a recordset holds them, cell by cell.
    Held_Rows held;
    ASSERT_TRUE(db.query(QStringLiteral("select rid, a, b from t"), {}, nullptr,
                         [&held](sqlite3_stmt* st) { held.appendRead(st); }));

    for (const char* by : {"a", "a desc", "b, a desc", "b desc, a", "a, b"}) {
        SCOPED_TRACE(by);
        QString table;
        QList<Sort_Term> terms;
        ASSERT_TRUE(sqliteorder::tableOrder(db.handle(), QStringLiteral("select * from t order by %1").arg(by), &table,
                                            &terms));
        EXPECT_EQ(table, "t");
        for (Sort_Term& term : terms)
            term.field = term.name == QStringLiteral("a") ? 1 : 2;
        std::vector<int> order;
        ASSERT_TRUE(sqliteorder::sortRows(held, terms, rids, &order));
        QList<qint64> sorted;
        for (const int r : order)
            sorted << rids.at(size_t(r));

        Database::Rows expected;
        ASSERT_TRUE(db.query(QStringLiteral("select rid from t order by %1, rid").arg(by), {}, &expected));
        QList<qint64> inFile;
        for (const QVariantList& r : std::as_const(expected.rows))
            inFile << r.at(0).toLongLong();
        EXPECT_EQ(sorted, inFile);
    }
}

TEST_F(SqliteOrderTest, OnlyAWholeTableByColumnsOfAKnownCollationIsTakenUp)
{
    struct Case {
        const char* source;
        bool taken;
    };
    const Case cases[] = {
        {"select * from t order by a, b desc", true},
        {"SELECT * FROM t ORDER BY [b] ASC, \"a\";", true},
        {"select a, b from t order by a", false},          // not every column
        {"select * from t where a = 1 order by a", false},  // not every row
        {"select * from t order by nope", false},          // no column of the table
        {"select * from t order by c", false},             // a collation not known here
        {"select * from t order by a collate nocase", false},
        {"select * from t", false},
    };
    for (const Case& c : cases) {
        QString table;
        QList<Sort_Term> terms;
        EXPECT_EQ(sqliteorder::tableOrder(db.handle(), QString::fromLatin1(c.source), &table, &terms), c.taken)
            << c.source;
    }
    QString table;
    QList<Sort_Term> terms;
    ASSERT_TRUE(sqliteorder::tableOrder(db.handle(), QStringLiteral("select * from t order by b desc, a"), &table, &terms));
    ASSERT_EQ(terms.size(), 2);
    EXPECT_TRUE(terms.at(0).descending);
    EXPECT_TRUE(terms.at(0).nocase);
    EXPECT_FALSE(terms.at(1).descending);
    EXPECT_FALSE(terms.at(1).nocase);
}

}  // namespace
