/*
 * Drives a recordset through its data control against result files, and compares what it holds in
 * memory with what is on disk. A value set on a field stays pending in the current row until
 * Update or a move stores it, and a refused store brings the row back to what the file has. A
 * batch puts several stores into one transaction. The later tests change rows, tables or the file
 * itself and then refresh, where rows in memory may be reused, and expect the rows, kinds and
 * order of a fresh query.
 */
#include "platform/core/recordset.h"

#include "platform/core/folders.h"
#include "platform/core/openfiles.h"
#include "support/result_fixture.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"

#include <QFile>

#include <cstdio>
#include <functional>
#include <random>
#include <tuple>

using fixture::Student;

namespace {

// The four rows get rid 1 to 4 in the order they are listed, while the recordset shows them
// sorted: a/1 (rid 3), A/1 (rid 2), b/2 (rid 1), C/3 (rid 4). fixture::onDisk answers in rid
// order, so its index is rid - 1: the exam of a/1, the first row shown, is at index 2.
class RecordsetTest : public HomeTest {
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst"));
        fixture::makeResult(path, {{1, "b/2", 40}, {3, "A/1", 30}, {2, "a/1", 20}, {4, "C/3", 50}});
        fixture::bind(dc, path);
    }
    Recordset& rs() { return dc.Recordset(); }
    QString number() { return rs().Fields(QStringLiteral("student_no")).toString(); }

    QString path;
    DataControl dc;
};

TEST_F(RecordsetTest, LoadsInNumberOrderWithoutRegardToCaseThenSerial)
{
    // a/1 and A/1 are equal without regard to case, so their serials 2 and 3 decide. A comparison
    // by bytes would put A/1 and C/3 before a/1.
    EXPECT_EQ(fixture::numbers(rs()), (QStringList{"a/1", "A/1", "b/2", "C/3"}));
    EXPECT_EQ(rs().RecordCount(), 4);
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    EXPECT_FALSE(rs().Bof());
    EXPECT_FALSE(rs().Eof());
    EXPECT_EQ(rs().Fields(QStringLiteral("SN")).toDouble(), 2);  // names without regard to case
    EXPECT_EQ(rs().Bookmark(), 3);                               // a row's bookmark is its rid
}

TEST_F(RecordsetTest, MovesStopAtBothEnds)
{
    ASSERT_TRUE(rs().MoveLast());
    EXPECT_EQ(rs().AbsolutePosition(), 4);
    // The step from the last row past the end still succeeds and leaves no current row; the next
    // one fails and sets lastError. One step back from either end returns to the nearest row.
    EXPECT_TRUE(rs().MoveNext());
    EXPECT_TRUE(rs().Eof());
    EXPECT_FALSE(rs().Bof());
    EXPECT_EQ(rs().AbsolutePosition(), adPosEOF);
    EXPECT_FALSE(rs().Fields(QStringLiteral("student_no")).Value().isValid());
    EXPECT_FALSE(rs().MoveNext());
    EXPECT_FALSE(rs().lastError().isEmpty());
    EXPECT_TRUE(rs().MovePrevious());
    EXPECT_EQ(number(), "C/3");

    ASSERT_TRUE(rs().MoveFirst());
    EXPECT_TRUE(rs().MovePrevious());
    EXPECT_TRUE(rs().Bof());
    EXPECT_EQ(rs().AbsolutePosition(), adPosBOF);
    EXPECT_FALSE(rs().MovePrevious());
    EXPECT_TRUE(rs().MoveNext());
    EXPECT_EQ(number(), "a/1");
}

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds)
{
    const QString empty = home.file(QStringLiteral("empty.Rst"));
    fixture::makeResult(empty, {});
    fixture::bind(dc, empty);
    EXPECT_EQ(rs().RecordCount(), 0);
    // With no rows both ends are true at once, so a loop that runs until either of them does not
    // start.
    EXPECT_TRUE(rs().Eof());
    EXPECT_TRUE(rs().Bof());
    EXPECT_FALSE(rs().MoveFirst());
    EXPECT_FALSE(rs().MoveLast());
    EXPECT_FALSE(rs().Find(QStringLiteral("student_no = 'x'")));
    EXPECT_EQ(rs().Bookmark(), 0);
}

TEST_F(RecordsetTest, AddNewAppendsARowWithTheTableDefaults)
{
    ASSERT_TRUE(rs().AddNew());
    EXPECT_EQ(rs().RecordCount(), 5);
    EXPECT_EQ(rs().AbsolutePosition(), 5);
    EXPECT_EQ(rs().EditMode(), adEditAdd);
    EXPECT_EQ(rs().Fields(QStringLiteral("student_no")).Value(), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(rs().Fields(QStringLiteral("grade")).Value(), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).Value(), QVariant(0.0));
    // The rid comes from the database on insert, so it is null while the row waits in memory.
    EXPECT_TRUE(rs().Fields(QStringLiteral("rid")).Value().isNull());
    EXPECT_EQ(fixture::onDisk(path, "count(*)"), QStringList{"4"});  // nothing written yet

    // RecordCount already counts the waiting row, so the serial becomes 5.
    rs().Fields(QStringLiteral("sn")) = rs().RecordCount();
    rs().Fields(QStringLiteral("student_no")) = QStringLiteral("ZZZ");
    ASSERT_TRUE(rs().MoveLast());  // moving stores the new row
    EXPECT_EQ(rs().EditMode(), adEditNone);
    // The new row has the highest rid, so it is the last one onDisk gives.
    EXPECT_EQ(fixture::onDisk(path, "student_no").last(), "ZZZ");
    EXPECT_EQ(fixture::onDisk(path, "sn").last(), "5");
    EXPECT_EQ(fixture::onDisk(path, "remarks").last(), " ");
    EXPECT_EQ(rs().Fields(QStringLiteral("rid")).Value().toLongLong(), 5);  // read back as stored
    EXPECT_EQ(number(), "ZZZ");  // stays at the end until the next refresh
}

TEST_F(RecordsetTest, CancelUpdateDropsTheChangeOrTheNewRow)
{
    // This is A/1 with an exam of 30: the 99 lives only in memory, and CancelUpdate puts the 30
    // back.
    rs().MoveNext();
    rs().Fields(QStringLiteral("exam")) = 99;
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).toDouble(), 99);
    rs().CancelUpdate();
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).toDouble(), 30);

    // Cancelling a new row also returns to the row that was current before AddNew, here A/1.
    // MoveLast would store a change still pending, so the unchanged file after it shows that
    // neither cancel left one behind.
    rs().AddNew();
    rs().CancelUpdate();
    EXPECT_EQ(rs().RecordCount(), 4);
    EXPECT_EQ(number(), "A/1");
    rs().MoveLast();
    EXPECT_EQ(fixture::onDisk(path, "exam"), (QStringList{"40", "30", "20", "50"}));
}

// A change of the current row is stored before the recordset goes anywhere else.
struct MoveCase {
    const char* name;
    // Takes the data control and not the recordset, because Refresh and Close are called on the
    // former.
    std::function<void(DataControl&)> move;
};

// Runs the same test for each way to leave a row. Refresh and Close count as moves, since both
// give up the place the recordset is at.
class PendingChangeTest : public RecordsetTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PendingChangeTest, IsStoredBeforeTheMove)
{
    rs().MoveNext();  // A/1, rid 2
    rs().Fields(QStringLiteral("exam")) = 77;
    // Setting a field writes nothing by itself, so the 77 found below can only come from the move.
    EXPECT_EQ(fixture::onDisk(path, "exam")[1], "30");
    GetParam().move(dc);
    EXPECT_EQ(fixture::onDisk(path, "exam")[1], "77") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PendingChangeTest,
    ::testing::Values(MoveCase{"MoveNext", [](DataControl& d) { d.Recordset().MoveNext(); }},
                      MoveCase{"MovePrevious", [](DataControl& d) { d.Recordset().MovePrevious(); }},
                      MoveCase{"MoveFirst", [](DataControl& d) { d.Recordset().MoveFirst(); }},
                      MoveCase{"MoveLast", [](DataControl& d) { d.Recordset().MoveLast(); }},
                      MoveCase{"AddNew", [](DataControl& d) { d.Recordset().AddNew(); }},
                      MoveCase{"Find", [](DataControl& d) { d.Recordset().Find(QStringLiteral("sn = 4")); }},
                      MoveCase{"Bookmark", [](DataControl& d) { d.Recordset().setBookmark(4); }},
                      MoveCase{"Refresh", [](DataControl& d) { d.Refresh(); }},
                      MoveCase{"Close", [](DataControl& d) { d.Close(); }}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(RecordsetTest, FindSearchesForwardFromTheCurrentRow)
{
    // By serial the rows are X1, O'Neil, x1, Y, 12. X1 and x1 match each other, so the position
    // tells which of the two was found.
    fixture::makeResult(home.file(QStringLiteral("f.Rst")),
                        {{1, "X1"}, {2, "O'Neil"}, {3, "x1"}, {4, "Y"}, {5, "12"}});
    fixture::bind(dc, home.file(QStringLiteral("f.Rst")), QStringLiteral("select * from Result_data order by sn"));

    EXPECT_TRUE(rs().Find(QStringLiteral("student_no = 'x1'")));  // the current row counts
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    // Skipping 1 starts the search at row 2, so it passes X1 and stops at x1 in row 3.
    EXPECT_TRUE(rs().Find(QStringLiteral("student_no='X1'"), 1));  // skipping it finds the next
    EXPECT_EQ(rs().AbsolutePosition(), 3);
    // Y is in row 4, ahead of row 3, so the backward search runs out at the start.
    EXPECT_FALSE(rs().Find(QStringLiteral("student_no = 'Y'"), 0, adSearchBackward));
    EXPECT_TRUE(rs().Bof());

    rs().MoveLast();
    // O'Neil is in row 2 and the search starts at row 5. Running out of rows is an answer and not
    // an error: it ends at Eof with lastError empty, unlike a criterion that cannot be read.
    EXPECT_FALSE(rs().Find(QStringLiteral("student_no = 'O''Neil'")));  // behind the start
    EXPECT_TRUE(rs().Eof());
    EXPECT_TRUE(rs().lastError().isEmpty());
    rs().MoveFirst();
    EXPECT_TRUE(rs().Find(QStringLiteral("student_no = 'O''Neil'")));
    EXPECT_EQ(number(), "O'Neil");
    EXPECT_TRUE(rs().Find(QStringLiteral("sn = 5")));
    EXPECT_EQ(number(), "12");

    // An apostrophe that is not doubled cannot end the text early and match something else.
    rs().MoveFirst();
    EXPECT_FALSE(rs().Find(QStringLiteral("student_no = 'x' or 'a'='a'")));
    EXPECT_FALSE(rs().lastError().isEmpty());
    EXPECT_EQ(rs().AbsolutePosition(), 1);  // a criterion that cannot be read moves nothing
    // An unknown column is reported as an error too, not as a search that found nothing.
    EXPECT_FALSE(rs().Find(QStringLiteral("nosuch = 1")));
    EXPECT_FALSE(rs().lastError().isEmpty());
}

TEST_F(RecordsetTest, BookmarkFindsTheRowAgainAcrossARefresh)
{
    rs().MoveLast();
    // The mark is the row's rid, 4, and not its position, so it outlives the refresh that puts the
    // recordset back on row 1.
    const qint64 mark = rs().Bookmark();
    rs().MoveFirst();
    ASSERT_TRUE(rs().setBookmark(mark));
    EXPECT_EQ(number(), "C/3");
    ASSERT_TRUE(dc.Refresh());
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    ASSERT_TRUE(rs().setBookmark(mark));
    EXPECT_EQ(number(), "C/3");
    // An unknown bookmark fails and leaves C/3 current, where a Find that finds nothing moves to
    // an end.
    EXPECT_FALSE(rs().setBookmark(12345));
    EXPECT_EQ(number(), "C/3");
}

// One delete followed by one step. After deleting row 2 (A/1) the step forward lands on b/2 and
// the step back on a/1.
struct DeleteCase {
    int position;       // 1-based row deleted
    bool forward;       // then MoveNext, else MovePrevious
    const char* landsOn;  // "" for the end it reaches
};

class DeleteTest : public RecordsetTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, RemovesTheRowAndMovesFromItsGap)
{
    const DeleteCase c = GetParam();
    ASSERT_TRUE(rs().setAbsolutePosition(c.position));
    // Read before the delete, as the row cannot be asked for its number afterwards.
    const QString gone = number();
    ASSERT_TRUE(rs().Delete());
    EXPECT_EQ(rs().RecordCount(), 3);
    EXPECT_FALSE(fixture::onDisk(path, "student_no").contains(gone));
    EXPECT_FALSE(fixture::numbers(rs()).contains(gone));
    // The deleted row leaves a gap that is neither end, even where it was the first or last row.
    // The step that follows goes from the gap to the row on that side, so the row after the
    // deleted one is not skipped.
    EXPECT_FALSE(rs().Eof());
    EXPECT_FALSE(rs().Bof());
    c.forward ? rs().MoveNext() : rs().MovePrevious();
    if (*c.landsOn)
        EXPECT_EQ(number(), c.landsOn);
    else
        EXPECT_TRUE(c.forward ? rs().Eof() : rs().Bof());
}

INSTANTIATE_TEST_SUITE_P(Rows, DeleteTest,
                         ::testing::Values(DeleteCase{2, true, "b/2"}, DeleteCase{2, false, "a/1"},
                                           DeleteCase{4, false, "b/2"}, DeleteCase{4, true, ""},
                                           DeleteCase{1, false, ""}, DeleteCase{1, true, "A/1"}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) {
                             return "Row" + std::to_string(info.param.position) +
                                    (info.param.forward ? "ThenNext" : "ThenPrevious");
                         });

TEST_F(RecordsetTest, DeletingBackwardFromTheEndVisitsEveryRow)
{
    // The walk that clears trailing rows: delete, step back, until the first row is gone.
    rs().MoveLast();
    int deleted = 0;
    // Each round deletes the last row and steps back onto the one before. After the first row is
    // deleted the step reaches Bof, which ends the loop with four rows counted.
    while (!rs().Bof() && !rs().Eof()) {
        ASSERT_TRUE(rs().Delete());
        ++deleted;
        rs().MovePrevious();
    }
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(fixture::onDisk(path, "count(*)"), QStringList{"0"});
}

struct RefusedValue {
    const char* field;
    QVariant value;
    // Only a part of the message, looked for inside lastError.
    const char* error;
};

class RefusedValueTest : public RecordsetTest, public ::testing::WithParamInterface<RefusedValue> {};

TEST_P(RefusedValueTest, LeavesTheRowAsStored)
{
    const RefusedValue c = GetParam();
    const QVariant before = rs().Fields(QString::fromUtf8(c.field)).Value();
    EXPECT_FALSE(rs().Fields(QString::fromUtf8(c.field)).setValue(c.value));
    EXPECT_TRUE(rs().lastError().contains(QString::fromUtf8(c.error))) << rs().lastError().toStdString();
    EXPECT_EQ(rs().Fields(QString::fromUtf8(c.field)).Value(), before);
    // A refused value must not open an edit, or the next move would store a row in which nothing
    // was changed.
    EXPECT_EQ(rs().EditMode(), adEditNone);
}

// The two texts are one character over their limits, 19 where 18 fit and 3 where 2 fit. An empty
// text is refused for a number column and not taken as 0, and a null has a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(RefusedValue{"student_no", QStringLiteral("1234567890123456789"),
                                   "student_no is longer than 18 characters"},
                      RefusedValue{"grade", QStringLiteral("B+X"), "grade is longer than 2 characters"},
                      RefusedValue{"exam", QStringLiteral("abc"), "exam takes a number"},
                      RefusedValue{"exam", QStringLiteral(""), "exam takes a number"},
                      RefusedValue{"exam", QVariant(), "exam cannot be empty"},
                      RefusedValue{"rid", 9, "numbered by the database"},
                      RefusedValue{"nosuch", 1, "no such column"}),
    [](const ::testing::TestParamInfo<RefusedValue>& info) { return std::to_string(info.index) + "_" + info.param.field; });

TEST_F(RecordsetTest, NumbersGivenAsTextAreStoredAsNumbers)
{
    // The spaces around the number are dropped and it reaches the file as a real. The student
    // number below is the counterpart: its 18 digits just fit and must stay text, since a double
    // cannot hold 123456789012345678 exactly.
    ASSERT_TRUE(rs().Fields(QStringLiteral("exam")).setValue(QStringLiteral(" 12.5 ")));
    ASSERT_TRUE(rs().Fields(QStringLiteral("student_no")).setValue(QStringLiteral("123456789012345678")));
    ASSERT_TRUE(rs().Update());
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).Value(), QVariant(12.5));
    EXPECT_EQ(fixture::onDisk(path, "typeof(exam)")[2], "real");
    EXPECT_EQ(fixture::onDisk(path, "student_no")[2], "123456789012345678");
}

// Adds triggers that refuse chosen values. Exam 666 and student number NO fail with abort, which
// undoes just that statement and leaves an open transaction standing. Exam 777 fails with
// rollback, which ends the whole transaction inside SQLite.
class RefusingFileTest : public RecordsetTest {
protected:
    void SetUp() override
    {
        // The base makes the file and binds dc to it, so it has to run before the triggers can be
        // added over a second connection.
        RecordsetTest::SetUp();
        // The file itself refuses certain writes, as a damaged or locked file would.
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("create trigger no_666 before update on Result_data when new.exam = 666 "
                                           "begin select raise(abort, 'refused by the file'); end")));
        ASSERT_TRUE(db.exec(QStringLiteral("create trigger give_up before update on Result_data when new.exam = 777 "
                                           "begin select raise(rollback, 'the file gave up'); end")));
        ASSERT_TRUE(db.exec(QStringLiteral("create trigger no_new before insert on Result_data when new.student_no = 'NO' "
                                           "begin select raise(abort, 'refused by the file'); end")));
    }
};

TEST_F(RefusingFileTest, AFailedStoreLeavesTheRowAsTheFileHoldsIt)
{
    int failed = 0;
    QObject::connect(&rs(), &Recordset::storeFailed, [&] { ++failed; });
    rs().Fields(QStringLiteral("exam")) = 666;
    EXPECT_FALSE(rs().Update());
    EXPECT_TRUE(rs().lastError().contains(QStringLiteral("refused by the file")));
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).toDouble(), 20);
    EXPECT_EQ(failed, 0);  // an explicit Update answers for itself

    rs().Fields(QStringLiteral("exam")) = 666;
    EXPECT_FALSE(rs().MoveNext());  // the move happens; the store on the way did not
    // The false from MoveNext could also mean that there was no row to go to; the signal tells
    // that a store failed.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(number(), "A/1");
    rs().MovePrevious();
    // The 666 is dropped from memory as well; had it stayed pending, the next move would try to
    // store it again.
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).toDouble(), 20);
    EXPECT_EQ(fixture::onDisk(path, "exam")[2], "20");
}

TEST_F(RefusingFileTest, ARefusedNewRowIsNotKept)
{
    rs().AddNew();
    rs().Fields(QStringLiteral("student_no")) = QStringLiteral("NO");
    EXPECT_FALSE(rs().Update());
    // The refused insert takes the new row out of memory too, so the count goes from 5 back to 4
    // and agrees with the file.
    EXPECT_EQ(rs().RecordCount(), 4);
    EXPECT_EQ(fixture::onDisk(path, "count(*)"), QStringList{"4"});
    rs().MoveLast();
    EXPECT_EQ(number(), "C/3");
}

TEST_F(RefusingFileTest, BatchRollsTheFileBackAndReloadsTheRows)
{
    // Every row rewritten; the third is refused, so none of them may stay.
    const bool ok = dc.Batch([&] {
        for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
            rs().Fields(QStringLiteral("exam")) = rs().AbsolutePosition() == 3 ? 666 : 1;
            // Update is called for its answer: rows 1 and 2 are stored with 1, row 3 (b/2) gets
            // 666 and fails, and the false returned makes Batch roll back.
            if (!rs().Update())
                return false;
        }
        return true;
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(dc.lastError().contains(QStringLiteral("refused by the file")));
    EXPECT_FALSE(dc.inTransaction());
    EXPECT_EQ(fixture::onDisk(path, "exam"), (QStringList{"40", "30", "20", "50"}));
    // The file gives 40, 30, 20, 50 by rid and memory gives 20, 30, 40, 50 by the order shown.
    // These are the same values, so the two 1s already stored are gone from both.
    QStringList inMemory;
    for (int i = 0; i < rs().RecordCount(); ++i)
        inMemory << rs().valueAt(i, rs().fieldIndex(QStringLiteral("exam"))).toString();
    EXPECT_EQ(inMemory, (QStringList{"20", "30", "40", "50"}));
    EXPECT_EQ(number(), "b/2");  // the row that was current is current again
}

TEST_F(RefusingFileTest, ABatchTheDatabaseGivesUpIsReloadedAndCannotBeCommitted)
{
    ASSERT_TRUE(dc.BeginTrans());
    rs().Fields(QStringLiteral("exam")) = 1;
    // Leaving a/1 stores its 1 inside the transaction, so that there is an earlier change to lose.
    ASSERT_TRUE(rs().MoveNext());
    rs().Fields(QStringLiteral("exam")) = 777;
    // The trigger's rollback ends the transaction behind the data control, which has to notice
    // that its batch is over, read the rows again and stay on A/1.
    EXPECT_FALSE(rs().Update());
    EXPECT_TRUE(rs().lastError().contains(QStringLiteral("the file gave up")));
    EXPECT_FALSE(dc.inTransaction());
    EXPECT_EQ(rs().valueAt(0, rs().fieldIndex(QStringLiteral("exam"))).toDouble(), 20);  // the earlier change went too
    EXPECT_EQ(number(), "A/1");
    // No batch is left to commit, and true here would pass off lost changes as saved.
    EXPECT_FALSE(dc.CommitTrans());
    EXPECT_EQ(fixture::onDisk(path, "exam"), (QStringList{"40", "30", "20", "50"}));
}

// Setting and storing a row's values in one go: the row is written once and announced once,
// and whatever fails leaves the row in memory as the file holds it.
TEST_F(RefusingFileTest, StoringValuesAtOnceWritesTheRowOrNothing)
{
    int announced = 0;
    QObject counting;
    QObject::connect(&rs(), &Recordset::rowChanged, &counting, [&] { ++announced; });
    const int exam = rs().fieldIndex(QStringLiteral("exam"));
    const int grade = rs().fieldIndex(QStringLiteral("grade"));
    const int total = rs().fieldIndex(QStringLiteral("total"));

    // a/1 (rid 3); exam given twice keeps the last.
    ASSERT_TRUE(rs().storeValues({grade, exam, total, exam}, {QStringLiteral("B"), 1, 9, 12.5}))
        << rs().lastError().toStdString();
    // Four values for three fields make a single announcement, as the row is written once.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(rs().EditMode(), adEditNone);
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).Value(), QVariant(12.5));
    EXPECT_EQ(fixture::onDisk(path, "exam")[2], "12.5");
    EXPECT_EQ(fixture::onDisk(path, "grade")[2], "B");
    EXPECT_EQ(fixture::onDisk(path, "total")[2], "9");

    announced = 0;
    // An empty list succeeds with nothing to write, so no change is announced.
    EXPECT_TRUE(rs().storeValues({}, {}));
    EXPECT_EQ(announced, 0);

    // A value refused sets nothing, so nothing is stored.
    EXPECT_FALSE(rs().storeValues({exam, grade}, {1, QStringLiteral("B+X")}));
    EXPECT_TRUE(rs().lastError().contains(QStringLiteral("grade is longer than 2 characters")));
    EXPECT_EQ(rs().EditMode(), adEditNone);
    // The 1 for exam was acceptable and came before the refused grade, yet it is undone and 12.5
    // stays. setValues differs here: it keeps what it set before the refusal.
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).toDouble(), 12.5);
    EXPECT_EQ(fixture::onDisk(path, "exam")[2], "12.5");
    EXPECT_EQ(announced, 0);

    // The file refuses the row.
    EXPECT_FALSE(rs().storeValues({total, exam}, {1, 666}));
    EXPECT_TRUE(rs().lastError().contains(QStringLiteral("refused by the file")));
    // The 1 for total went out in the same write as the refused exam, so it falls with it and the
    // 9 stays.
    EXPECT_EQ(rs().Fields(QStringLiteral("total")).toDouble(), 9);
    EXPECT_EQ(fixture::onDisk(path, "total")[2], "9");

    // A change already pending is stored with the values.
    rs().MoveNext();  // A/1, rid 2
    // Only set, not stored: the storeValues call for exam below writes both fields, so the file
    // gets 6 and 5.
    rs().Fields(QStringLiteral("total")) = 5;
    ASSERT_TRUE(rs().storeValues({exam}, {6}));
    EXPECT_EQ(fixture::onDisk(path, "exam")[1], "6");
    EXPECT_EQ(fixture::onDisk(path, "total")[1], "5");
}

TEST_F(RefusingFileTest, StoringValuesTheDatabaseGivesUpReloadsTheBatch)
{
    const int exam = rs().fieldIndex(QStringLiteral("exam"));
    ASSERT_TRUE(dc.BeginTrans());
    ASSERT_TRUE(rs().storeValues({exam}, {1}));
    ASSERT_TRUE(rs().MoveNext());
    // The second row meets the rollback trigger. The 1 stored on a/1 just before is lost with the
    // transaction, so the rows are read again and a/1 shows 20.
    EXPECT_FALSE(rs().storeValues({exam}, {777}));
    EXPECT_TRUE(rs().lastError().contains(QStringLiteral("the file gave up")));
    EXPECT_FALSE(dc.inTransaction());
    EXPECT_EQ(rs().valueAt(0, exam).toDouble(), 20);  // the earlier row went too
    EXPECT_EQ(number(), "A/1");
    EXPECT_FALSE(dc.CommitTrans());
    EXPECT_EQ(fixture::onDisk(path, "exam"), (QStringList{"40", "30", "20", "50"}));
}

TEST_F(RecordsetTest, BatchCommitsEveryChangeAtOnce)
{
    ASSERT_TRUE(dc.BeginTrans());
    // There is no Update in the loop: each MoveNext stores the row it leaves, the last one on its
    // way to Eof.
    for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext())
        rs().Fields(QStringLiteral("exam")) = 5;
    // Another connection still sees the file as it was until the batch is committed.
    EXPECT_EQ(fixture::onDisk(path, "exam"), (QStringList{"40", "30", "20", "50"}));
    ASSERT_TRUE(dc.Refresh());  // a reload inside the batch keeps it
    EXPECT_TRUE(dc.inTransaction());
    ASSERT_TRUE(dc.CommitTrans()) << dc.lastError().toStdString();
    EXPECT_EQ(fixture::onDisk(path, "exam"), (QStringList{"5", "5", "5", "5"}));
    // The first commit ended the batch, so there is none left for a second.
    EXPECT_FALSE(dc.CommitTrans());
}

TEST_F(RecordsetTest, BindingToTheScratchDatabaseReleasesTheFile)
{
    // If the file were not held open at this point, finding it released further down would prove
    // nothing.
    ASSERT_TRUE(fixture::processHolds(path));
    // Left pending, so that binding dc to another database has to store it in the old file before
    // letting that file go.
    rs().Fields(QStringLiteral("exam")) = 88;

    QDir().mkpath(folders::settingsDir());
    Create_Unlock_DB();
    fixture::bind(dc, folders::settingsFile(QStringLiteral("Unlock_DB.Dll")), QStringLiteral("select * from Result_ID"));
    EXPECT_EQ(rs().RecordCount(), 0);
    EXPECT_FALSE(fixture::processHolds(path));
    EXPECT_TRUE(fixture::processHolds(folders::settingsFile(QStringLiteral("Unlock_DB.Dll"))));
    EXPECT_EQ(fixture::onDisk(path, "exam")[2], "88");  // the change was stored on the way

    const QString moved = path + QStringLiteral(".moved");
    ASSERT_TRUE(QFile::rename(path, moved));
    ASSERT_TRUE(QFile::remove(moved));

    dc.Close();
    EXPECT_FALSE(fixture::processHolds(folders::settingsFile(QStringLiteral("Unlock_DB.Dll"))));
    EXPECT_TRUE(dc.path().isEmpty());
}

TEST_F(RecordsetTest, ClosingAllFilesStoresTheChangeAndReleasesTheResult)
{
    rs().Fields(QStringLiteral("exam")) = 61;
    // The call is not given dc, yet it must reach it, store its pending change and leave it
    // without rows.
    Close_All_Files();
    EXPECT_FALSE(fixture::processHolds(path));
    EXPECT_EQ(rs().RecordCount(), 0);
    EXPECT_EQ(fixture::onDisk(path, "exam")[2], "61");
}

TEST_F(RecordsetTest, ASourceThatIsNotAResultIsNeitherKeptOpenNorWritten)
{
    const QString text = home.file(QStringLiteral("notes.Rst"));
    writeFile(text, "just some text, not a database at all\n");
    dc.setConnectionString(Connection_String(text));
    // SQLite finds out that a file is no database only when it reads it, so the failure can come
    // after the file was opened.
    EXPECT_FALSE(dc.Refresh());
    EXPECT_FALSE(dc.lastError().isEmpty());
    EXPECT_EQ(rs().RecordCount(), 0);
    // Neither file may stay open after the failure: not the refused one, and not the result that
    // was bound before it.
    EXPECT_FALSE(fixture::processHolds(text));
    EXPECT_FALSE(fixture::processHolds(path));
    EXPECT_EQ(readFile(text), QByteArray("just some text, not a database at all\n"));

    dc.setConnectionString(Connection_String(path));
    // Here the file is a proper result and only the table is wrong; the failed query must release
    // the file all the same.
    dc.setRecordSource(QStringLiteral("select * from NoSuchTable"));
    EXPECT_FALSE(dc.Refresh());
    EXPECT_FALSE(fixture::processHolds(path));
}

TEST_F(RecordsetTest, RowsWithoutARidCannotBeChanged)
{
    // Without the rid among its columns a row has nothing that says which row of the table to
    // write, so edits, new rows and deletes are all refused.
    fixture::bind(dc, path, QStringLiteral("select student_no, exam from Result_data order by sn"));
    EXPECT_FALSE(rs().isUpdatable());
    EXPECT_FALSE(rs().Fields(QStringLiteral("exam")).setValue(1));
    EXPECT_FALSE(rs().AddNew());
    EXPECT_FALSE(rs().Delete());
    EXPECT_EQ(fixture::onDisk(path, "count(*)"), QStringList{"4"});

    fixture::bind(dc, path, QStringLiteral("select * from Result_ID"));
    EXPECT_FALSE(rs().isUpdatable());
}

TEST_F(RecordsetTest, SuccessiveRowsStoreEachTheirOwnColumns)
{
    // Rows changing different columns, and the same columns again, each write what they set.
    struct Change {
        std::initializer_list<std::pair<const char*, double>> values;
    };
    // One entry for each row in the order shown: a/1 sets exam, A/1 total, b/2 both and C/3 exam.
    // A store that went on with the columns of the row before would write the wrong field from the
    // second row on.
    const Change changes[] = {{{{"exam", 1}}}, {{{"total", 2}}}, {{{"exam", 3}, {"total", 3}}}, {{{"exam", 4}}}};
    rs().MoveFirst();
    for (const Change& c : changes) {
        for (const auto& [field, value] : c.values)
            ASSERT_TRUE(rs().Fields(QString::fromUtf8(field)).setValue(value));
        ASSERT_TRUE(rs().Update()) << rs().lastError().toStdString();
        rs().MoveNext();
    }
    // By rid: a/1 is rid 3, A/1 rid 2, b/2 rid 1, C/3 rid 4.
    EXPECT_EQ(fixture::onDisk(path, "exam"), (QStringList{"3", "30", "1", "4"}));
    // a/1 and C/3 did not set total, so they keep 20 and 50.
    EXPECT_EQ(fixture::onDisk(path, "total"), (QStringList{"3", "2", "20", "50"}));
}

TEST_F(RecordsetTest, SettingSeveralValuesStopsAtTheFirstRefusedAndAnnouncesTheRowOnce)
{
    int announced = 0;
    // The change left pending is stored when the data control closes, after this test: the
    // count must not be reached then.
    QObject counting;
    QObject::connect(&rs(), &Recordset::rowChanged, &counting, [&] { ++announced; });
    const QList<int> fields{rs().fieldIndex(QStringLiteral("exam")), rs().fieldIndex(QStringLiteral("grade")),
                            rs().fieldIndex(QStringLiteral("total"))};
    // The answer is how many values were set before one was refused: exam takes the 7, grade is
    // refused and total is not tried. The 7 stays in the row as a pending change.
    EXPECT_EQ(rs().setValues(fields, {7, QStringLiteral("B+X"), 9}), 1);
    EXPECT_TRUE(rs().lastError().contains(QStringLiteral("grade is longer than 2 characters")));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(rs().Fields(QStringLiteral("exam")).toDouble(), 7);
    EXPECT_EQ(rs().Fields(QStringLiteral("total")).toDouble(), 20);

    announced = 0;
    // The refusal comes at the first value, so nothing was set and there is no change to announce.
    EXPECT_EQ(rs().setValues({fields.at(1)}, {QStringLiteral("B+X")}), 0);
    EXPECT_EQ(announced, 0);
}

// A refresh may take up the rows it holds instead of reading them again, but what it gives
// must always be what reading the file would give now: every row, in the query's order,
// each value of the same kind. Each change is tried inside a batch and outside one.
struct RefreshChange {
    const char* name;
    std::function<void(DataControl&)> change;
    // The student numbers in the order the refresh after the change must give them.
    QStringList numbers;
    std::function<void(Database&)> prepare = {};  // on the file before it is bound
};

// GoogleTest finds this function by the type's namespace and prints a failing case by its name.
void PrintTo(const RefreshChange& c, std::ostream* os) { *os << c.name; }

// Every value of every row, with its kind, as the recordset holds them.
QStringList heldRows(Recordset& rs)
{
    QStringList out;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            // Each cell is written as kind:value, so a whole number 3 and a double 3, whose texts
            // are the same, still compare as different.
            const QVariant v = rs.valueAt(r, c);
            cells << QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "null"),
                                                 v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// The same as read from the file now, through the data control's own connection (which
// sees a batch's changes).
QStringList fileRows(DataControl& dc)
{
    Database::Rows rows;
    // A failed query comes back as one row holding the error text, so the comparison that follows
    // shows why it failed.
    if (!dc.Connection().query(dc.RecordSource(), {}, &rows))
        return {dc.Connection().lastError()};
    QStringList out;
    for (const QVariantList& row : std::as_const(rows.rows)) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "null"),
                                                 v.toString());
        out << cells.join(u'|');
    }
    return out;
}

// The bool of each pair says whether the change is made inside a batch.
class RefreshTest : public RecordsetTest, public ::testing::WithParamInterface<std::tuple<RefreshChange, bool>> {};

TEST_P(RefreshTest, GivesWhatTheFileHoldsNow)
{
    const auto& [c, inBatch] = GetParam();
    if (c.prepare) {
        // prepare has a connection of its own, closed at the end of this block, so dc meets the
        // new trigger or column only at its next refresh.
        Database db;
        ASSERT_TRUE(db.open(path));
        c.prepare(db);
    }
    if (inBatch)
        ASSERT_TRUE(dc.BeginTrans());
    // Fills memory with the rows that the refresh after the change may take up again.
    ASSERT_TRUE(dc.Refresh());
    // Makes C/3 (rid 4) the current row, which is the one the changes below rename or delete.
    rs().MoveLast();
    c.change(dc);
    ASSERT_TRUE(dc.Refresh()) << dc.lastError().toStdString();
    EXPECT_EQ(dc.inTransaction(), inBatch);
    EXPECT_EQ(fixture::numbers(rs()), c.numbers);
    // The numbers alone would miss a changed value in another column, or one of another kind, so
    // each cell is compared with a query run now.
    EXPECT_EQ(heldRows(rs()), fileRows(dc));
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    EXPECT_EQ(rs().EditMode(), adEditNone);
    // The bookmarks are the rows' rids again, also for a row added since the last read.
    for (int r = 0; r < rs().RecordCount(); ++r)
        EXPECT_EQ(rs().bookmarkAt(r), rs().valueAt(r, rs().fieldIndex(QStringLiteral("rid"))).toLongLong());
    if (inBatch)
        ASSERT_TRUE(dc.CommitTrans());
}

void setNumber(DataControl& dc, const char* number)
{
    // Only sets the field. A case that wants the row stored calls Update itself; PendingChange
    // leaves that to the refresh.
    dc.Recordset().Fields(QStringLiteral("student_no")) = QString::fromUtf8(number);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RefreshTest,
    ::testing::Combine(
        ::testing::Values(
            RefreshChange{"Nothing", [](DataControl&) {}, {"a/1", "A/1", "b/2", "C/3"}},
            RefreshChange{"PendingChange", [](DataControl& dc) { setNumber(dc, "0/0"); }, {"0/0", "a/1", "A/1", "b/2"}},
            RefreshChange{"StoredRow",
                          [](DataControl& dc) {
                              // C/3 becomes 0/0, which sorts before a/1, so the row has to move
                              // from last to first.
                              setNumber(dc, "0/0");
                              dc.Recordset().Update();
                          },
                          {"0/0", "a/1", "A/1", "b/2"}},
            RefreshChange{"NewRow",
                          [](DataControl& dc) {
                              dc.Recordset().AddNew();
                              setNumber(dc, "B/1");
                              dc.Recordset().Update();
                          },
                          {"a/1", "A/1", "B/1", "b/2", "C/3"}},
            RefreshChange{"DeletedRow", [](DataControl& dc) { dc.Recordset().Delete(); }, {"a/1", "A/1", "b/2"}},
            RefreshChange{"StatementOnTheConnection",
                          [](DataControl& dc) {
                              // This goes past the recordset: a/1 (rid 3) becomes Z/9 in the file
                              // while the rows in memory still have the old number and the old
                              // order.
                              dc.Connection().exec(QStringLiteral("update Result_data set student_no = 'Z/9' where rid = 3"));
                          },
                          {"A/1", "b/2", "C/3", "Z/9"}},
            RefreshChange{"TriggerChangesAnotherRow",
                          [](DataControl& dc) {
                              setNumber(dc, "0/0");
                              dc.Recordset().Update();
                          },
                          {"0/0", "a/1", "A/1", "b/2"},
                          [](Database& db) {
                              // Storing C/3 (rid 4) makes the file set the exam of b/2 (rid 1) to
                              // 99, in a row the recordset did not touch. The expected numbers do
                              // not show this; the comparison of cells does.
                              ASSERT_TRUE(db.exec(QStringLiteral(
                                  "create trigger also after update of student_no on Result_data when new.rid = 4 "
                                  "begin update Result_data set exam = 99 where rid = 1; end")));
                          }},
            RefreshChange{"NumberColumnOfLooseType",
                          [](DataControl& dc) {
                              // In a numeric column SQLite turns a whole real into an integer, so
                              // the 3.0 set here is read back as the integer 3. A row kept as it
                              // was set would hold the wrong kind.
                              dc.Recordset().Fields(QStringLiteral("extra")) = 3.0;
                              dc.Recordset().Update();
                          },
                          {"a/1", "A/1", "b/2", "C/3"},
                          [](Database& db) {
                              ASSERT_TRUE(db.exec(QStringLiteral("alter table Result_data add column extra numeric")));
                          }},
            RefreshChange{"OtherSource",
                          [](DataControl& dc) {
                              // Only the source changes, so the rows in memory are still right but
                              // their order is not: the serials now run 4, 3, 2, 1.
                              dc.setRecordSource(QStringLiteral("select * from Result_data order by sn desc"));
                          },
                          {"C/3", "A/1", "a/1", "b/2"}},
            RefreshChange{"FewerRows",
                          [](DataControl& dc) {
                              // Leaves out a/1 with its exam of 20, so the rows held cannot be
                              // taken up whole.
                              dc.setRecordSource(
                                  QStringLiteral("select * from Result_data where exam >= 30 order by student_no,sn"));
                          },
                          {"A/1", "b/2", "C/3"}},
            RefreshChange{"OrderByPosition",
                          [](DataControl& dc) {
                              // A bare 1 in an order by clause means the first column of the
                              // result and not a constant, so the rows must not stay in the order
                              // they had.
                              dc.setRecordSource(QStringLiteral("select * from Result_data order by 1 desc"));
                          },
                          {"C/3", "A/1", "a/1", "b/2"}}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<RefreshChange, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InBatch" : "OutsideABatch");
    });

// Another connection cannot write to the file during a batch, nor can the file be replaced.
INSTANTIATE_TEST_SUITE_P(
    OtherWriters, RefreshTest,
    ::testing::Combine(
        ::testing::Values(
            RefreshChange{"OtherConnectionCommits",
                          [](DataControl& dc) {
                              Database other;
                              ASSERT_TRUE(other.open(dc.path()));
                              // The change is committed over another connection and dc is told
                              // nothing, so the refresh has to learn from the file that its rows
                              // are old.
                              ASSERT_TRUE(other.exec(QStringLiteral("update Result_data set student_no = 'Z/9' where rid = 3")));
                          },
                          {"A/1", "b/2", "C/3", "Z/9"}},
            RefreshChange{"FileReplacedOnDisk",
                          [](DataControl& dc) {
                              const QString staged = dc.path() + QStringLiteral(".new");
                              fixture::makeResult(staged, {{1, "N/1", 10}, {2, "M/2", 20}});
                              // rename puts the new file in place of the existing one, which
                              // QFile::rename refuses to do. A connection opened earlier still
                              // reads the old file, which has lost its name, so the refresh must
                              // go by the path.
                              ASSERT_EQ(::rename(QFile::encodeName(staged).constData(),
                                                 QFile::encodeName(dc.path()).constData()),
                                        0);
                          },
                          {"M/2", "N/1"}}),
        ::testing::Values(false)),
    [](const ::testing::TestParamInfo<std::tuple<RefreshChange, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InBatch" : "OutsideABatch");
    });

TEST_F(RecordsetTest, ANewRowsBookmarkFindsItBeforeAndAfterARefresh)
{
    ASSERT_TRUE(rs().AddNew());
    rs().Fields(QStringLiteral("student_no")) = QStringLiteral("D/4");
    ASSERT_TRUE(rs().Update());
    // This row was added after the last read, so its mark has to work for the row held at the end
    // and again for the row read or sorted in later.
    const qint64 mark = rs().Bookmark();
    rs().MoveFirst();
    ASSERT_TRUE(rs().setBookmark(mark));
    EXPECT_EQ(number(), "D/4");
    ASSERT_TRUE(dc.Refresh());
    ASSERT_TRUE(rs().setBookmark(mark)) << rs().lastError().toStdString();
    EXPECT_EQ(number(), "D/4");
    EXPECT_EQ(rs().AbsolutePosition(), 5);  // the refresh sorted it in after C/3
}

// Rows read and sorted here, or re-sorted without reading them, must come in the very order
// the file gives: texts without regard to ASCII case only, other letters by their bytes,
// numbers before texts, descending terms, and rows equal in every term in the order of
// their rid.
class RefreshOrderTest : public RecordsetTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefreshOrderTest, IsTheOrderTheFileGives)
{
    // Only ASCII letters are folded, so the accented pair stays apart. Of the two texts with z,
    // the one with lead byte F0 comes after the one with EE, though in UTF-16 its surrogate is
    // smaller than E000. The underscore (95) tells folding to small letters (a is 97) from folding
    // to capitals (A is 65).
    const QStringList numbers{"a/1", "A/1", "b/2", "B/2", QString::fromUtf8("\xC3\xA4/1"), QString::fromUtf8("\xC3\x84/1"),
                              QString::fromUtf8("z\xF0\x9F\x98\x80"), QString::fromUtf8("z\xEE\x80\x80"), "", " ", "10",
                              "9", "ZZZ", "zzz", "_x", "~"};
    const QStringList grades{"A", "a", "B", "X", "x", " "};
    // A column of no declared type keeps empties, numbers, texts and bytes side by side.
    const QVariantList extras{QVariant(), qlonglong(2), 1.5, QStringLiteral("1"), QStringLiteral("b"),
                              QByteArray("\x01\x02", 2)};
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 random(7);
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("alter table Result_data add column extra")));
        // 300 rows drawn from 16 numbers and 6 grades give many ties, which only the rid can
        // settle.
        for (int i = 0; i < 300; ++i) {
            const QString number = numbers.at(int(random() % numbers.size()));
            // Remarks that all begin alike, as the numbers of one course do.
            ASSERT_TRUE(db.exec(
                QStringLiteral("insert into Result_data (student_no, grade, extra, remarks) values (?, ?, ?, ?)"),
                {number, grades.at(int(random() % grades.size())), extras.at(int(random() % extras.size())),
                 QStringLiteral("NCE/2019/") + number}));
        }
    }
    dc.setRecordSource(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(dc.Refresh());
    EXPECT_EQ(heldRows(rs()), fileRows(dc));  // read afresh
    // Changed through the recordset, the rows held are re-sorted when the source is read again.
    for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
        // Gives -0.5, 0, 0.5, 1 or 1.5, so the sort meets serials below zero, with fractions and
        // with many ties.
        rs().Fields(QStringLiteral("sn")) = double(int(random() % 5)) / 2 - 0.5;
        if (random() % 4 == 0)
            rs().Fields(QStringLiteral("student_no")) = numbers.at(int(random() % numbers.size()));
        // A stored row keeps its place until the refresh even when its number has changed, so the
        // loop meets each row once.
        ASSERT_TRUE(rs().Update()) << rs().lastError().toStdString();
    }
    ASSERT_TRUE(dc.Refresh());
    // The same comparison again, now for rows that may have been sorted in memory.
    EXPECT_EQ(heldRows(rs()), fileRows(dc));
}

// The sources differ in the case of the keywords, in brackets around a name and in direction, and
// mix terms of one type with a column that holds several.
INSTANTIATE_TEST_SUITE_P(Sources, RefreshOrderTest,
                         ::testing::Values("select * from Result_data order by student_no,sn",
                                           "select * from Result_data order by sn desc, student_no",
                                           "SELECT * FROM Result_data ORDER BY grade DESC, [sn] ASC",
                                           "select * from Result_data order by extra desc, student_no",
                                           "select * from Result_data order by remarks desc, sn"));

TEST_F(RecordsetTest, ARefreshInsideABatchSeesAChangedTable)
{
    ASSERT_TRUE(dc.BeginTrans());
    ASSERT_TRUE(dc.Refresh());
    // The column is added on dc's own connection inside the open transaction. Rows taken up again
    // with the columns of the first refresh would lack it.
    ASSERT_TRUE(dc.Connection().exec(QStringLiteral("alter table Result_data add column extra number")));
    ASSERT_TRUE(dc.Refresh());
    EXPECT_GE(rs().fieldIndex(QStringLiteral("extra")), 0);
    // SQLite rolls back table changes as well, so the new column goes with the batch.
    dc.RollbackTrans();
}

}  // namespace
