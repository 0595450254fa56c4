/*
 * Checks that rows held in memory give back each value with its type, its nullness and its content
 * unchanged. The first test fills them straight from a running SQLite statement and compares them
 * with an ordinary query of the same table. The others put values in by hand, overwrite them, and
 * take rows up in another order, where source and copy must not disturb each other.
 */
#include "platform/core/recordset_rows.h"

#include "platform/core/database.h"
#include "support/temp_home.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A value and its type, as a test failure shows them.
std::string shown(const QVariant& v)
{
    // An invalid value has no type name, and a std::string cannot be made from a null pointer.
    return std::string(v.typeName() ? v.typeName() : "invalid") + " " + v.toString().toStdString();
}

// Equality alone is too lenient: an int 7 equals a qlonglong 7, and a null QString equals an empty
// one. So the type and, for texts, the nullness are compared separately.
void expectSame(const QVariant& got, const QVariant& expected)
{
    EXPECT_EQ(got.typeId(), expected.typeId()) << shown(got) << " against " << shown(expected);
    EXPECT_EQ(got, expected) << shown(got) << " against " << shown(expected);
    if (expected.typeId() == QMetaType::QString)
        EXPECT_EQ(got.toString().isNull(), expected.toString().isNull()) << shown(expected);
}

// The columns a and b have no declared type, so SQLite keeps each value as it is bound and
// converts none.
class HeldRowsTest : public HomeTest {
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("rows.db"));
        ASSERT_TRUE(Database::create(path));
        ASSERT_TRUE(db.open(path)) << db.lastError().toStdString();
        ASSERT_TRUE(db.exec(QStringLiteral("create table t (a, b)")));
    }
    QString path;
    Database db;
};

// Every kind of value the file holds, with the texts that need more than a byte a character
// and a text with a zero inside.
TEST_F(HeldRowsTest, ReadsEachValueAsTheFileGivesIt)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a whole number passed through a
    // double would come back changed.
    const QVariantList values{QVariant(),
                              qlonglong(0),
                              qlonglong(std::numeric_limits<qint64>::min()),
                              qlonglong(9007199254740993LL),
                              -0.5,
                              1e300,
                              QStringLiteral(""),
                              QStringLiteral("NCE/2019/00001"),
                              QString::fromUtf8("\xC3\xA4/1"),
                              QString::fromUtf8("z\xF0\x9F\x98\x80 and on"),
                              QString("a") + QChar(0) + "b",
                              QByteArray("\x01\x00\x02", 3)};
    for (const QVariant& v : values)
        ASSERT_TRUE(db.exec(QStringLiteral("insert into t (a, b) values (?, ?)"), {v, QStringLiteral("x")}));

    Database::Rows expected;
    ASSERT_TRUE(db.query(QStringLiteral("select a, b from t"), {}, &expected));
    QStringList columns;
    Held_Rows rows;
    ASSERT_TRUE(db.query(QStringLiteral("select a, b from t"), {}, &columns,
                         [&rows](sqlite3_stmt* st) { rows.appendRead(st); }));
    EXPECT_EQ(columns, expected.columns);
    ASSERT_EQ(rows.size(), expected.rows.size());
    EXPECT_EQ(rows.width(), 2);
    for (int r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        expectSame(rows.value(r, 0), expected.rows.at(r).at(0));
        expectSame(rows.value(r, 1), QStringLiteral("x"));
    }
}

TEST(HeldRows, GiveBackEachValueAsItWasPutIn)
{
    const QVariantList values{QVariant(),         QVariant(QMetaType::fromType<QString>()),
                              QString(),          QStringLiteral(""),
                              QStringLiteral("A"), QString::fromUtf8("\xC3\xA4"),
                              qlonglong(-7),      7,
                              true,               2.5,
                              QByteArray("b"),    QVariant(QMetaType::fromType<double>())};
    Held_Rows rows(2);
    rows.appendRow({QStringLiteral("first"), 1.0});
    for (const QVariant& v : values) {
        SCOPED_TRACE(shown(v));
        // The same cell takes each value in turn, so it changes from one kind to the next: the 1.0
        // it starts with gives way to an invalid value, then to a null text, and so on.
        rows.setValue(0, 1, v);
        expectSame(rows.value(0, 1), v);
        rows.appendRow({v, v});
        expectSame(rows.value(rows.size() - 1, 0), v);
        rows.setRow(rows.size() - 1, {QStringLiteral("z"), v});
        expectSame(rows.value(rows.size() - 1, 1), v);
        // The cell beside the one rewritten must still hold its text after each change.
        expectSame(rows.value(0, 0), QStringLiteral("first"));
    }
}

// Rows taken up in another order share their cells with the rows they came from; a change
// to either leaves the other as it was.
TEST(HeldRows, RowsTakenUpAgainChangeApartFromTheirSource)
{
    Held_Rows rows(2);
    for (int i = 0; i < 4; ++i)
        rows.appendRow({qlonglong(i), QStringLiteral("row %1").arg(i)});
    // Each number names the source row that comes to that place, so row 0 of the copy is row 3 of
    // the source.
    Held_Rows reversed = rows.reordered({3, 2, 1, 0});
    reversed.setValue(0, 1, QStringLiteral("changed"));
    // Takes out source row 2, which leaves 3, 1 and 0 in the copy and all four rows in the source.
    reversed.removeRow(1);
    // The cell changes from a whole number to a double in the source alone; the copy's last row
    // must keep its 0.
    rows.setValue(0, 0, 9.5);

    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.row(0), (QVariantList{9.5, QStringLiteral("row 0")}));
    EXPECT_EQ(rows.row(3), (QVariantList{qlonglong(3), QStringLiteral("row 3")}));
    ASSERT_EQ(reversed.size(), 3);
    EXPECT_EQ(reversed.row(0), (QVariantList{qlonglong(3), QStringLiteral("changed")}));
    EXPECT_EQ(reversed.row(1), (QVariantList{qlonglong(1), QStringLiteral("row 1")}));
    EXPECT_EQ(reversed.row(2), (QVariantList{qlonglong(0), QStringLiteral("row 0")}));
    EXPECT_EQ(reversed.key(0, 0), 3);
}

}  // namespace
