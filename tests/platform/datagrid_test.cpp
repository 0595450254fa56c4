/*
 * Drives the data grid against a real result file and checks that grid, recordset and file agree.
 * A data control bound to the file feeds the grid; tests act through the grid's model or the
 * recordset, then look at the shown text, the recordset's position and the values on disk. An edit
 * first waits in the recordset and reaches the file when the row is left, so many tests move to
 * another row before they read the file. Messages go to a scripted host that records them. Further
 * tests cover row heights, fonts, selection, the lifetime of the data control and the painting of
 * the scroll bar.
 */
#include "platform/ui/datagrid.h"
#include "platform/ui/twips.h"

#include "platform/core/events.h"
#include "platform/core/recordset.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>
#include <functional>
#include <memory>

using fixture::Student;

namespace {

// Three rows whose order on screen differs from their order in the file, so that a mix-up of row,
// position and rid shows up. Grid row 0 is a/1 with rid 2, found at index 1 of what onDisk()
// returns.
class DataGridTest : public HomeTest {
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst"));
        // rid 1 b/2, rid 2 a/1, rid 3 c/3; shown as a/1, b/2, c/3.
        fixture::makeResult(path, {{1, "b/2", 40}, {2, "a/1", 20}, {3, "c/3", 55.6}});
        fixture::bind(dc, path);
        grid.setDataSource(&dc);
        grid.resize(900, 400);
        grid.show();
    }
    Recordset& rs() { return dc.Recordset(); }
    QAbstractItemModel* model() { return grid.model(); }
    // Looks the column up by field name, so the tests do not hang on column numbers. Rows count
    // from 0, unlike AbsolutePosition(), which counts from 1.
    QModelIndex cell(int row, const char* field)
    {
        return model()->index(row, rs().fieldIndex(QString::fromUtf8(field)));
    }
    QString shown(int row, const char* field) { return cell(row, field).data().toString(); }

    ScriptedHost host;
    QString path;
    DataControl dc;
    // Declared after the data control and so destroyed before it. The opposite order has tests of
    // its own below.
    DataGrid grid;
};

TEST_F(DataGridTest, ColumnsTakeCaptionWidthFormatAlignmentAndLocks)
{
    grid.Columns(0).setCaption(QStringLiteral("S/No"));
    grid.Columns(1).setCaption(QStringLiteral(" COLLEGE No."));
    grid.Columns(0).setWidth(850);
    grid.Columns(1).setWidth(2750);
    for (int c : {0, 2, 6, 7})
        grid.Columns(c).setNumberFormat(QStringLiteral("###"));
    grid.Columns(0).setAlignment(dbgCenter);
    grid.Columns(0).setLocked(true);
    grid.Columns(11).setVisible(false);
    for (int c = 0; c < grid.ColumnCount(); ++c)
        grid.Columns(c).setAllowSizing(false);

    EXPECT_EQ(grid.ColumnCount(), 12);
    EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), " COLLEGE No.");
    EXPECT_EQ(model()->headerData(6, Qt::Horizontal).toString(), "exam");  // not set: the field's name
    EXPECT_EQ(grid.columnWidth(0), twips::toPxX(850));
    EXPECT_EQ(grid.columnWidth(1), twips::toPxX(2750));
    // Widths are in twips, 1440 to the inch. At 96 dots per inch 2750 twips are 183.33 pixels, so
    // a value worked back from whole pixels could not be 2750 again.
    EXPECT_DOUBLE_EQ(grid.Columns(1).Width(), 2750);
    EXPECT_TRUE(grid.isColumnHidden(11));
    EXPECT_FALSE(grid.isColumnHidden(10));
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(4), QHeaderView::Fixed);

    // The stored 55.6 is rounded for display, not cut to 55.
    EXPECT_EQ(shown(2, "exam"), "56");    // "###": whole numbers
    EXPECT_EQ(shown(2, "ca1"), "");       // "###" shows 0 as nothing
    EXPECT_EQ(shown(2, "ca2"), "0");      // without a format, as it is
    EXPECT_EQ(shown(2, "total"), "56");
    EXPECT_EQ(cell(2, "exam").data(Qt::EditRole).toString(), "55.6");  // the editor gets the value itself
    // The mask drops the vertical part of the alignment, which may be set as well and would spoil
    // a plain comparison.
    EXPECT_EQ(cell(0, "sn").data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // No alignment was set for these two columns: numbers then go to the right and text to the
    // left.
    EXPECT_EQ(cell(0, "exam").data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(cell(0, "student_no").data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_FALSE(model()->flags(cell(0, "sn")) & Qt::ItemIsEditable);
    // The rid column refuses editing without having been locked here.
    EXPECT_FALSE(model()->flags(cell(0, "rid")) & Qt::ItemIsEditable);
    EXPECT_TRUE(model()->flags(cell(0, "student_no")) & Qt::ItemIsEditable);
    // A locked column refuses a value even when one is put to it directly.
    EXPECT_FALSE(model()->setData(cell(0, "sn"), QStringLiteral("9")));

    // Reloading the same columns keeps their settings.
    ASSERT_TRUE(dc.Refresh());
    EXPECT_TRUE(grid.isColumnHidden(11));
    EXPECT_EQ(grid.columnWidth(1), twips::toPxX(2750));
    EXPECT_EQ(grid.Columns(0).Caption(), "S/No");
}

// One entry the grid must turn down: the field, the text typed into it and a part of the message
// expected.
struct Refusal {
    const char* field;
    const char* typed;
    const char* says;
};

class RefusalTest : public DataGridTest, public ::testing::WithParamInterface<Refusal> {};

// A refused entry must leave nothing pending. The edit mode is checked for that, and then the row
// is left, since leaving is what would write a pending value to the file.
TEST_P(RefusalTest, KeepsTheStoredValueAndSaysWhy)
{
    const Refusal c = GetParam();
    const QString before = shown(0, c.field);
    EXPECT_FALSE(model()->setData(cell(0, c.field), QString::fromUtf8(c.typed)));
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.contains(QString::fromUtf8(c.says))) << host.last().prompt.toStdString();
    EXPECT_EQ(host.last().title, "Invalid Entry");
    EXPECT_EQ(shown(0, c.field), before);
    EXPECT_EQ(rs().EditMode(), adEditNone);
    grid.setCurrentIndex(cell(1, c.field));
    // Index 1 on disk is a/1, the row that was edited, although the grid now stands on b/2.
    EXPECT_EQ(fixture::onDisk(path, c.field)[1], before);
}

// 1e999 is well formed but too large for a double, and the student number has 19 characters where
// 18 fit. The index goes into each test name because exam occurs several times: 0_exam, 1_exam and
// so on.
INSTANTIATE_TEST_SUITE_P(
    Typed, RefusalTest,
    ::testing::Values(Refusal{"exam", "abc", "  abc IS NOT A NUMBER: exam NEEDS A NUMBER  "},
                      Refusal{"exam", "12abc", "IS NOT A NUMBER"}, Refusal{"exam", "  ", "  exam NEEDS A NUMBER  "},
                      Refusal{"exam", "1e999", "IS NOT A NUMBER"},
                      Refusal{"student_no", "NCE/2024/1234567890", "TOO LONG: student_no TAKES AT MOST 18 CHARACTERS"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::to_string(info.index) + "_" + info.param.field; });

TEST_F(DataGridTest, ACellEditReachesTheFileWhenTheRowIsLeft)
{
    qint64 lastRow = -1;
    int changes = 0;
    QObject::connect(&grid, &DataGrid::RowColChange, [&](qint64 last, int) {
        lastRow = last;
        ++changes;
    });
    grid.setCurrentIndex(cell(0, "exam"));
    // The spaces around the number are dropped, so 75 is shown and stored.
    ASSERT_TRUE(model()->setData(cell(0, "exam"), QStringLiteral(" 75 ")));
    ASSERT_TRUE(model()->setData(cell(0, "student_no"), QStringLiteral("a/1x")));
    EXPECT_EQ(shown(0, "exam"), "75");
    EXPECT_EQ(fixture::onDisk(path, "exam")[1], "20");  // pending while the row is current
    grid.setCurrentIndex(cell(0, "ca1"));               // another column of the same row
    EXPECT_EQ(fixture::onDisk(path, "exam")[1], "20");

    // The move to another column may have raised the event too, so the count starts afresh for the
    // one row change that matters.
    changes = 0;
    grid.setCurrentIndex(cell(1, "exam"));
    // Both edits of the row arrive with the one move.
    EXPECT_EQ(fixture::onDisk(path, "exam")[1], "75");
    EXPECT_EQ(fixture::onDisk(path, "student_no")[1], "a/1x");
    EXPECT_EQ(rs().AbsolutePosition(), 2);
    EXPECT_EQ(changes, 1);
    // The row left was at position 1, so the 2 cannot be its position.
    EXPECT_EQ(lastRow, 2);  // the row left, by bookmark
    EXPECT_TRUE(host.shown().isEmpty());

    // A value typed into a row that is not current moves there first.
    ASSERT_TRUE(model()->setData(cell(2, "exam"), QStringLiteral("1d1")));
    EXPECT_EQ(rs().AbsolutePosition(), 3);
    // Leaving row 3 stores its value. The d in "1d1" is read as an exponent sign, so the file gets
    // 1 times 10, that is 10.
    rs().MoveFirst();
    EXPECT_EQ(fixture::onDisk(path, "exam")[2], "10");
}

TEST_F(DataGridTest, FollowsTheRecordsetWithoutMovingIt)
{
    rs().MoveLast();
    EXPECT_EQ(grid.currentIndex().row(), 2);

    // Hidden, the grid catches up only when shown again.
    grid.hide();
    rs().MoveFirst();
    // The recordset is already back on the first row, while the hidden grid still stands on its
    // last one.
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.show();
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // A deleted row leaves the recordset on its gap, whatever row the grid now shows.
    rs().setAbsolutePosition(2);
    ASSERT_TRUE(rs().Delete());
    EXPECT_EQ(model()->rowCount(), 2);
    // From the gap that b/2 left, one step back is a/1. Had the delete moved the recordset on to
    // c/3 or back to a/1, this step would end somewhere else.
    rs().MovePrevious();
    EXPECT_EQ(rs().Fields(QStringLiteral("student_no")).toString(), "a/1");
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // The new row appears at the end and becomes current before anything is stored; cancelling
    // takes it away again.
    rs().AddNew();
    EXPECT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    rs().CancelUpdate();
    EXPECT_EQ(model()->rowCount(), 2);
}

TEST_F(DataGridTest, SelectedRowsAndColumnsAreApartFromTheCurrentRow)
{
    const QBrush highlight = grid.palette().brush(QPalette::Active, QPalette::Highlight);
    // Selection is seen through the background the model hands out, which equals the palette's
    // highlight brush for a selected cell.
    auto marked = [&](int row, const char* field) { return cell(row, field).data(Qt::BackgroundRole) == highlight; };

    grid.SelBookmarks().Add(rs().bookmarkAt(2));
    EXPECT_EQ(grid.SelBookmarks().Count(), 1);
    EXPECT_TRUE(marked(2, "student_no"));
    EXPECT_FALSE(marked(0, "student_no"));
    // Selecting the third row leaves the recordset on the first.
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    grid.SelBookmarks().Add(rs().bookmarkAt(1));
    // The 0 is a place in the list, not a grid row: it removes row 2, which was added first, and
    // leaves row 1.
    grid.SelBookmarks().Remove(0);
    EXPECT_FALSE(marked(2, "student_no"));
    EXPECT_TRUE(marked(1, "student_no"));

    // Position 2 is grid row 1, the one row still selected.
    rs().setAbsolutePosition(2);
    ASSERT_TRUE(rs().Delete());  // a selected row that goes leaves the list
    EXPECT_EQ(grid.SelBookmarks().Count(), 0);

    // Both ends are included, so 6 to 6 selects the single column exam.
    grid.setSelStartCol(6);
    grid.setSelEndCol(6);
    EXPECT_TRUE(marked(0, "exam"));
    EXPECT_FALSE(marked(0, "ca3"));
    grid.ClearSelCols();
    EXPECT_FALSE(marked(0, "exam"));

    grid.SelBookmarks().Add(rs().bookmarkAt(0));
    ASSERT_TRUE(dc.Refresh());
    // A reload empties the list of selected rows, whereas the column settings survive it.
    EXPECT_EQ(grid.SelBookmarks().Count(), 0);
}

// The grid must let go of a data control that is destroyed first: the source becomes null, the
// rows go, and painting still works with nothing behind it.
TEST_F(DataGridTest, OutlivesItsDataControl)
{
    auto other = std::make_unique<DataControl>();
    fixture::bind(*other, path);
    DataGrid second;
    second.setDataSource(other.get());
    second.show();
    EXPECT_EQ(second.model()->rowCount(), 3);
    other.reset();
    EXPECT_EQ(second.DataSource(), nullptr);
    EXPECT_EQ(second.model()->rowCount(), 0);
    second.repaint();
}

// Destroying a data control with an edit pending must drop the edit without a word. The value 75
// could have been stored, and 666 would be refused by the trigger and could raise a message;
// neither may happen.
TEST_F(DataGridTest, ADataControlGoingAwayStoresAndShowsNothing)
{
    {
        Database db;
        // This connection lives in a block of its own, so it is closed before the data controls
        // below use the file.
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("create trigger no_666 before update on Result_data when new.exam = 666 "
                                           "begin select raise(abort, 'refused by the file'); end")));
    }
    for (const char* typed : {"75", "666"}) {
        auto other = std::make_unique<DataControl>();
        fixture::bind(*other, path);
        DataGrid second;
        second.setDataSource(other.get());
        // Sets the value on the recordset directly, which leaves it pending because no row is left
        // afterwards.
        ASSERT_TRUE(other->Recordset().setValue(QStringLiteral("exam"), QString::fromLatin1(typed)));
        other.reset();
        // Gives a message that was merely queued the chance to appear, so that the empty list
        // below means something.
        Do_Events();
        EXPECT_EQ(fixture::onDisk(path, "exam")[1], "20") << typed;
        EXPECT_TRUE(host.shown().isEmpty()) << typed;
    }
    // The close the program calls still stores the change.
    ASSERT_TRUE(rs().setValue(QStringLiteral("exam"), QStringLiteral("75")));
    dc.Close();
    EXPECT_EQ(fixture::onDisk(path, "exam")[1], "75");
}

// What the handler of the resize event does: turn the change down, set a height of its own, or
// neither.
struct ResizeCase {
    const char* name;
    bool cancel;
    bool handlerSetsHeight;
};

class RowResizeTest : public DataGridTest, public ::testing::WithParamInterface<ResizeCase> {};

// Dragging one row's border sets the height of all rows, and the event raised on release lets a
// handler cancel or replace it.
TEST_P(RowResizeTest, EveryRowTakesTheHeightTheEventLeaves)
{
    const ResizeCase c = GetParam();
    // Read from row 1 although row 0 is dragged: the rows share one height, so either would do.
    const int before = grid.rowHeight(1);
    int events = 0;
    QObject::connect(&grid, &DataGrid::RowResize, [&](bool* cancel) {
        ++events;
        if (c.cancel)
            *cancel = true;
        if (c.handlerSetsHeight)
            grid.setRowHeight(285.1654);
    });
    // The user drags the border of the first row and lets go.
    grid.verticalHeader()->resizeSection(0, before + 25);
    // Nothing is raised while the border is still moving; the release sent next is what ends the
    // drag.
    EXPECT_EQ(events, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid.verticalHeader()->viewport(), &release);
    EXPECT_EQ(events, 1);

    // Kept gives the old height plus 25, Cancelled the old height, and SetByHandler 285.1654
    // twips, about 19 pixels at 96 dots per inch. The handler's height must win over the dragged
    // one.
    const int expected = c.handlerSetsHeight && !c.cancel ? twips::toPxY(285.1654) : c.cancel ? before : before + 25;
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid.rowHeight(r), expected) << c.name << " row " << r;
}

INSTANTIATE_TEST_SUITE_P(Handlers, RowResizeTest,
                         ::testing::Values(ResizeCase{"Kept", false, false}, ResizeCase{"Cancelled", true, false},
                                           ResizeCase{"SetByHandler", false, true}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(DataGridTest, FontSizeChangesTheCellsAndTheRowsNotTheCaptions)
{
    // Taken before the change, so that the comparison at the end shows the captions kept their
    // font.
    const QFont captions = grid.horizontalHeader()->font();
    grid.setFontSize(12);
    EXPECT_DOUBLE_EQ(grid.FontSize(), 12);
    const int rows12 = grid.rowHeight(0);
    grid.setFontSize(14);
    EXPECT_DOUBLE_EQ(grid.FontSize(), 14);
    EXPECT_GT(grid.rowHeight(0), rows12);
    // A row must be at least as high as a line of the new font, or the text would be cut off.
    EXPECT_GE(grid.rowHeight(0), QFontMetrics(grid.font()).height());
    EXPECT_EQ(grid.horizontalHeader()->font(), captions);
}

TEST_F(DataGridTest, AChangeTheFileRefusesIsReportedAndTheStoredValueShown)
{
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("create trigger no_666 before update on Result_data when new.exam = 666 "
                                           "begin select raise(abort, 'refused by the file'); end")));
    }
    // Where the grid stands when the message is shown.
    int rowAtMessage = -1;
    // Notes the grid's row at the moment a message is shown; looking afterwards could not tell
    // whether the move had finished by then.
    WatchingHost watching(&host, [&] { rowAtMessage = grid.currentIndex().row(); });

    grid.setCurrentIndex(cell(0, "exam"));
    // The model accepts 666, as it is a valid number. The trigger objects later, when the move to
    // the next row tries to store it.
    ASSERT_TRUE(model()->setData(cell(0, "exam"), QStringLiteral("666")));
    grid.setCurrentIndex(cell(1, "exam"));
    // The store failed in the middle of the row change: the message waits until it is over.
    EXPECT_TRUE(host.shown().isEmpty());
    Do_Events();
    Do_Events();
    ASSERT_EQ(host.shown().size(), 1);
    // Row 1 is where the user was going, so the refusal did not hold the grid back or return it to
    // row 0.
    EXPECT_EQ(rowAtMessage, 1);
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("  THE CHANGE COULD NOT BE STORED: refused by the file")))
        << host.last().prompt.toStdString();
    EXPECT_EQ(host.last().flags, vbCritical);
    // The refused 666 is gone from the grid as well, which shows the file's value again.
    EXPECT_EQ(shown(0, "exam"), "20");
    EXPECT_EQ(rs().AbsolutePosition(), 2);
}

}  // namespace

namespace {

// The grid paints its vertical scroll bar in bands; each state of the bar must come out
// as the style paints it whole.
TEST_F(DataGridTest, TheScrollBarLooksAsTheStylePaintsIt)
{
    struct Case {
        int height;
        int value;
        bool down;
    };
    // Covers very short bars, both ends of the range, positions between them and a slider that is
    // held down.
    const Case cases[] = {{40, 0, false}, {49, 50, false}, {600, 0, false}, {600, 37, false},
                          {600, 100, false}, {733, 61, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " px, at " << c.value << (c.down ? ", held" : ""));
        QImage pictures[2];
        // The first picture uses the default style and the second the style of the grid's own bar;
        // everything else about the two bars is the same.
        for (int banded = 0; banded < 2; ++banded) {
            QScrollBar bar(Qt::Vertical);
            if (banded)
                bar.setStyle(grid.verticalScrollBar()->style());
            bar.resize(16, c.height);
            bar.setRange(0, 100);
            bar.setPageStep(20);
            bar.setValue(c.value);
            bar.setSliderDown(c.down);
            pictures[banded] = bar.grab().toImage();
        }
        // Two null images would compare equal, so a failed grab has to be ruled out first.
        EXPECT_FALSE(pictures[0].isNull());
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

}  // namespace
