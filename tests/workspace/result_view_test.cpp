/*
 * Drives the result window through its buttons, boxes and key events, then checks what the grid,
 * the record set and the result file hold. The fixture writes a result file and points the globals
 * Result_Path and Course_Unit at it; display_Result then loads that file and shows the view. That
 * call toggles on Grid_Shown, so on a shown view it takes two calls to reload: one hides, the next
 * shows. Paging and the Quick Finder both work by moving the record set's current row, which is
 * why tests read their outcome from rs() as well as from the grid. Message boxes land in host,
 * where a test can count and read them.
 */
#include "workspace/student.h"

#include "open_result.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/twips.h"
#include "support/qt_print.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/rules/studentno.h"
#include "workspace/rules/viewrules.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One line of Result_data as a test seeds it. The default for exam lets a test write {1,
// "NCE/001"} when the score does not matter; the row is then inserted with 0.
struct Row {
    double sn;
    QString number;
    double exam = 0;
};

// Adds to the open-result fixture the seeding of rows, the reading back of grid and selection, and
// the key presses of the Quick Finder. None of the helpers calls display_Result, so a test can
// still change the file or the globals before the view loads.
class ResultViewTest : public OpenResultTest {
protected:
    void SetUp() override
    {
        // Assigned ahead of the base SetUp, so that the caption is in place before the window
        // comes up.
        Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
        // Shown and past its first activation, as the user finds it.
        OpenResultTest::SetUp();
    }

    // Writes the result with these rows and makes it the open one, as opening it does.
    void openResult(const QList<Row>& rows)
    {
        // An ASSERT in a helper returns from the helper only: the test itself runs on. Result_Path
        // is assigned after the rows are in, so a failed insert leaves it as it was.
        ASSERT_TRUE(writeResult(path()));
        Database db;
        ASSERT_TRUE(db.open(path()));
        for (const Row& r : rows)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no, exam) values (?, ?, ?)"),
                                {r.sn, r.number, r.exam}));
        Result_Path = path();
        Course_Unit = 3;
    }
    void openNumbered(int count)
    {
        // Numbers are padded to three digits so that text order equals serial order: 2 gives
        // NCE/002, which sorts before NCE/010. Row n of the view is therefore student n, which the
        // paging test counts on.
        QList<Row> rows;
        for (int i = 1; i <= count; ++i)
            rows << Row{double(i), QStringLiteral("NCE/%1").arg(i, 3, 10, QLatin1Char('0'))};
        openResult(rows);
    }

    // The numbers the grid shows, top to bottom.
    QStringList shownNumbers()
    {
        // Reads the model's display text in column 1, so the result is the order and spelling the
        // user sees, not that of the file.
        QStringList out;
        QAbstractItemModel* m = s().DataGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out;
    }
    QString current() { return rs().value(QStringLiteral("student_no")).toString(); }
    QStringList selectedNumbers()
    {
        // A bookmark names a record, not a position, so each one is turned into a row of the
        // record set before its number is read.
        QStringList out;
        SelectedRows& sel = s().DataGrid1->SelBookmarks();
        for (int i = 0; i < sel.Count(); ++i)
            out << rs().valueAt(rs().rowOfBookmark(sel.Item(i)), 1).toString();
        return out;
    }

    // Keys as the user presses them in the Quick Finder.
    void typeInFinder(const QString& text)
    {
        // The keys are sent one by one because setText would pass by the key handling of the box.
        // Qt::Key_unknown leaves the character to the event's text. sendEvent delivers at once, so
        // the box is up to date on return.
        s().TFind->clear();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(s().TFind, &press);
        }
    }
    void ctrlF()
    {
        // Goes straight to the box, so the test does not depend on which widget has the focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
        QApplication::sendEvent(s().TFind, &press);
    }
};

TEST_F(ResultViewTest, DisplayWithoutAnOpenResultOnlySaysSo)
{
    s().display_Result();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE !!!"));
    EXPECT_EQ(host.last().title, QStringLiteral("Empty Zararo"));
    EXPECT_EQ(host.last().flags, vbOKOnly);
    EXPECT_EQ(s().Grid_Shown, 0);
    EXPECT_TRUE(s().DataGrid1->isHidden());
    // The default size is taken only when a result is really displayed, so neither size box is
    // ticked yet.
    EXPECT_FALSE(s().SZ[1]->isChecked() || s().SZ[2]->isChecked());

    // Display itself returns without a word.
    s().Display();
    // Still 1: the message from display_Result stays in the list, and Display adds none.
    EXPECT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(s().DataGrid1->isHidden());
}

TEST_F(ResultViewTest, DisplayTogglesByTheFlagAndReloadsWhenShowing)
{
    openNumbered(3);
    s().display_Result();
    EXPECT_EQ(s().Grid_Shown, 1);
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_FALSE(s().Framedistri->isHidden());
    EXPECT_FALSE(s().Fnd->isHidden());
    // The two 3s have different sources: Nstud counts the three rows, Textunit shows Course_Unit
    // as openResult set it.
    EXPECT_EQ(s().Nstud->text(), QStringLiteral("3"));
    EXPECT_EQ(s().Textunit->text(), QStringLiteral("3"));
    EXPECT_EQ(s().EMP->text(), QStringLiteral("1"));
    EXPECT_EQ(s().Adodc1->Caption(), QStringLiteral("   1"));
    EXPECT_EQ(s().Adodc1_Bar->text(), QStringLiteral("   1"));
    EXPECT_TRUE(Student::menuEnabled(s().Processes));
    EXPECT_TRUE(s().Displayre->isEnabled());
    // With no size chosen the first display takes size 2: 14 points.
    EXPECT_TRUE(s().SZ[2]->isChecked());
    EXPECT_EQ(s().DataGrid1->FontSize(), 14);
    EXPECT_TRUE(host.shown().isEmpty());

    // Two calls on a shown view hide it and show it again, reloaded from the file.
    s().EMP->setText(QStringLiteral("7"));
    {
        // The fourth row goes in through a separate connection, so the view can learn of it only
        // by reading the file again.
        Database db;
        ASSERT_TRUE(db.open(path()));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no) values (4, 'NCE/004')")));
    }
    s().display_Result();
    EXPECT_EQ(s().Grid_Shown, 0);
    // The casts give the braced list one element type, since the widgets are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(s().DataGrid1), static_cast<QWidget*>(s().Framedistri),
                       static_cast<QWidget*>(s().Fnd), static_cast<QWidget*>(s().DelRange)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // The reload counts the fourth row and replaces the 7 typed into EMP with 1.
    s().display_Result();
    EXPECT_EQ(s().Grid_Shown, 1);
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_EQ(s().Nstud->text(), QStringLiteral("4"));
    EXPECT_EQ(s().EMP->text(), QStringLiteral("1"));
    EXPECT_EQ(shownNumbers().size(), 4);

    // A command that hid the view itself leaves the flag at 1: the next call only hides,
    // the one after it shows.
    s().DataGrid1->hide();
    s().Framedistri->hide();
    s().Fnd->hide();
    s().display_Result();
    EXPECT_EQ(s().Grid_Shown, 0);
    EXPECT_TRUE(s().DataGrid1->isHidden());
    s().display_Result();
    EXPECT_FALSE(s().DataGrid1->isHidden());

    // Close hides whatever the flag says.
    s().Close_view->click();
    EXPECT_EQ(s().Grid_Shown, 0);
    EXPECT_TRUE(s().DataGrid1->isHidden());
    EXPECT_TRUE(s().Fnd->isHidden());
}

TEST_F(ResultViewTest, ViewIsLaidOutOnTheScreenAsDesigned)
{
    openNumbered(2);
    s().display_Result();
    // The expected places come from the same layout function, worked out in twips and turned into
    // pixels. The test therefore checks that the window follows the layout, not the layout's own
    // figures.
    const View_Layout l = Result_View_Layout(twips::screenWidth(), twips::screenHeight(), 2175, 855, 2655, 1935,
                                             twips::left(s().Image1));
    auto px = [](const QRectF& tw) { return twips::rect(tw.left(), tw.top(), tw.width(), tw.height()); };
    EXPECT_EQ(s().DataGrid1->geometry(), px(l.grid));
    EXPECT_EQ(s().Framedistri->geometry(), px(l.frame));
    EXPECT_EQ(s().Fnd->geometry(), px(l.finder));
    EXPECT_EQ(s().Close_view->y(), twips::toPxY(l.closeTop));
    EXPECT_EQ(s().Close_view->height(), twips::toPxY(855));
}

TEST_F(ResultViewTest, ShowsTheRowsByNumberWithoutRegardToCaseThenSerial)
{
    // Ignoring case leaves three groups: ABC, then A with serials 0, 2 and 4, then B with 1 and 3.
    // Within a group the serial decides, so the NCE/A of serial 0 comes first although it was
    // inserted last.
    openResult({{1, "nce/b"}, {2, "NCE/A"}, {3, "NCE/B"}, {4, "nce/a"}, {5, "ABC"}, {0, "NCE/A"}});
    s().display_Result();
    EXPECT_EQ(shownNumbers(), QStringList({"ABC", "NCE/A", "NCE/A", "nce/a", "nce/b", "NCE/B"}));
    QAbstractItemModel* m = s().DataGrid1->model();
    EXPECT_EQ(m->index(1, 0).data().toString(), QString());  // sn 0 shows as nothing under "###"
    EXPECT_EQ(m->index(2, 0).data().toString(), QStringLiteral("2"));

    QStringList captions;
    for (int c = 0; c <= 8; ++c)
        captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, QStringList({"S/No", " COLLEGE No.", "TEST1", "TEST2", "TEST3", "   CA", "EXAM", "TOTAL",
                                     "GRADE"}));
    // Locked: S/No, CA, TOTAL, GRADE. GP, remarks and rid are not shown; no column is sized by the user.
    for (int c = 0; c < s().DataGrid1->ColumnCount(); ++c) {
        const bool editable = m->index(0, c).flags() & Qt::ItemIsEditable;
        if (c <= 8)
            EXPECT_EQ(editable, c == 1 || c == 2 || c == 3 || c == 4 || c == 6) << c;
        EXPECT_EQ(s().DataGrid1->isColumnHidden(c), c >= 9) << c;
        EXPECT_EQ(s().DataGrid1->horizontalHeader()->sectionResizeMode(c), QHeaderView::Fixed) << c;
    }
    EXPECT_EQ(s().DataGrid1->columnWidth(1), twips::toPxX(2750));
}

TEST_F(ResultViewTest, CellEditsReachTheFileWhenTheRowIsLeft)
{
    openResult({{1, "NCE/001"}, {2, "NCE/002"}});
    s().display_Result();
    QAbstractItemModel* m = s().DataGrid1->model();
    // Two cells of the same row are changed before it is left, so both must be written together.
    ASSERT_TRUE(m->setData(m->index(0, 6), QStringLiteral("55"), Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("NCE/009"), Qt::EditRole));
    // Making another row current is what sends the pending edits to the file.
    s().DataGrid1->setCurrentIndex(m->index(1, 6));

    Database db;
    Database::Rows rows;
    ASSERT_TRUE(db.open(path()));
    // Ordered by sn because the edited number NCE/009 now sorts after NCE/002; by serial the
    // edited row is still the first.
    ASSERT_TRUE(db.query(QStringLiteral("select student_no, exam from Result_data order by sn"), {}, &rows));
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0].value(0).toString(), QStringLiteral("NCE/009"));
    EXPECT_EQ(rows.rows[0].value(1).toDouble(), 55);
    EXPECT_EQ(rows.rows[1].value(1).toDouble(), 0);
    EXPECT_EQ(s().Adodc1->Caption(), QStringLiteral("   2"));
}

TEST_F(ResultViewTest, HiddenColumnsFollowTheVisibilityBoxes)
{
    openNumbered(2);
    s().display_Result();
    // Box i governs column i + 2: box 0 hides TEST1 in column 2, box 3 hides CA in column 5.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(s().visib[i]->isChecked());
        s().visib[i]->click();
        for (int c = 2; c <= 5; ++c)
            EXPECT_EQ(s().DataGrid1->isColumnHidden(c), c == i + 2) << "box " << i << " column " << c;
        // Ticked again so that the next box starts with all four columns showing.
        s().visib[i]->click();
    }

    // Unticked CA stays hidden across a reload.
    s().visib[3]->click();
    // The view is shown, so the first call hides it and the second loads it anew.
    s().display_Result();
    s().display_Result();
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_TRUE(s().DataGrid1->isColumnHidden(5));
    EXPECT_FALSE(s().DataGrid1->isColumnHidden(4));
    // Ticking from code runs nothing; the handler run as a procedure applies the box.
    s().visib[3]->setChecked(true);
    EXPECT_TRUE(s().DataGrid1->isColumnHidden(5));
    s().visib_Click(3);
    EXPECT_FALSE(s().DataGrid1->isColumnHidden(5));
}

TEST_F(ResultViewTest, PagesStopAtTheLastAndFirstRow)
{
    openNumbered(30);
    s().display_Result();
    s().SZ[1]->click();
    EXPECT_EQ(s().DataGrid1->FontSize(), 12);

    // The steps build on one another. At 12 points a page moves 19 rows: 1 to 20, then 39 is cut
    // to the last row, 30; going up, 30 to 11, then -8 is cut to 1.
    struct Step {
        QToolButton* button;
        int row;
    } steps[] = {
        {s().PgDn, 20}, {s().PgDn, 30}, {s().PgDn, 30}, {s().PgUp, 11}, {s().PgUp, 1}, {s().PgUp, 1},
    };
    for (const Step& step : steps) {
        step.button->click();
        EXPECT_EQ(rs().AbsolutePosition(), step.row) << step.button->objectName().toStdString();
        EXPECT_FALSE(s().DataGrid1->isHidden());
    }
    // The grid shows the current row.
    s().PgDn->click();
    // Row 20 of the record set counts from 1, the grid's index from 0, hence 19.
    EXPECT_EQ(s().DataGrid1->currentIndex().row(), 19);

    s().SZ[2]->click();
    EXPECT_EQ(s().DataGrid1->FontSize(), 14);
    // Back to row 1 before measuring the larger font, where a page moves 17 rows: 1 to 18.
    rs().MoveFirst();
    s().PgDn->click();
    EXPECT_EQ(rs().AbsolutePosition(), 18);
}

TEST_F(ResultViewTest, PagingAndFindingOnAResultWithoutRowsDoNothing)
{
    // With no rows there is no current record to move from, so paging and finding must leave
    // everything as it is and raise no message.
    openResult({});
    s().display_Result();
    s().PgDn->click();
    s().PgUp->click();
    typeInFinder(QStringLiteral("45"));
    ctrlF();
    EXPECT_EQ(s().Finder_State, 0);
    EXPECT_EQ(rs().RecordCount(), 0);
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(ResultViewTest, QuickFinderFindsTheRowsEndingInTheTextOneAtATime)
{
    openResult({{1, "NCE/145"}, {2, "NCE/200"}, {3, "NCE/245"}, {4, "NCE/300"}, {5, "NCE/345"}, {6, "NCE/400"}});
    s().display_Result();
    // An earlier selection goes before the finder selects.
    s().DataGrid1->SelBookmarks().Add(rs().bookmarkAt(1));
    s().DataGrid1->SelBookmarks().Add(rs().bookmarkAt(3));

    typeInFinder(QStringLiteral(" 45"));
    // Each press goes on from the row the one before it reached, so the order of these entries
    // matters. State 1 means a search is under way, 0 that the next press begins at the first row.
    const struct {
        const char* current;
        QStringList selected;
        int state;
    } presses[] = {
        {"NCE/145", {"NCE/145"}, 1},
        {"NCE/245", {"NCE/245"}, 1},
        {"NCE/345", {"NCE/345"}, 1},
        // The end: nothing selected, the last row current, and the next press starts over.
        {"NCE/400", {}, 0},
        {"NCE/145", {"NCE/145"}, 1},
    };
    for (const auto& p : presses) {
        ctrlF();
        EXPECT_EQ(current(), QLatin1String(p.current));
        EXPECT_EQ(selectedNumbers(), p.selected);
        EXPECT_EQ(s().Finder_State, p.state);
        EXPECT_FALSE(s().DataGrid1->isHidden());
    }
    // The blank typed ahead of 45 has not been kept, so it takes no part in the search.
    EXPECT_EQ(s().TFind->text(), QStringLiteral("45"));

    // Leaving the box empties it and starts the next search from the first row.
    ctrlF();
    EXPECT_EQ(current(), QStringLiteral("NCE/245"));
    // The handler is called directly rather than by moving the focus. Without the reset the next
    // press would go on to NCE/345 instead of back to NCE/145.
    s().TFind_LostFocus();
    EXPECT_EQ(s().TFind->text(), QString());
    EXPECT_EQ(s().Finder_State, 0);
    typeInFinder(QStringLiteral("45"));
    ctrlF();
    EXPECT_EQ(current(), QStringLiteral("NCE/145"));
}

TEST_F(ResultViewTest, QuickFinderWithFiveCharactersPrefersTheExactNumber)
{
    const QString exact = Fix_Matric_Year(QStringLiteral("10/12345"));
    // The other two numbers also end in 12345. A search by ending would step on to them, so three
    // presses that stay on one row show that the exact match wins each time.
    openResult({{1, "A/9912345"}, {2, exact}, {3, "Z/12345"}});
    s().display_Result();
    typeInFinder(QStringLiteral("12345"));
    for (int press = 0; press < 3; ++press) {
        ctrlF();
        EXPECT_EQ(current(), exact) << press;
        EXPECT_EQ(selectedNumbers(), QStringList({exact})) << press;
        EXPECT_EQ(s().Finder_State, 0);
    }

    // Without the exact number the rows ending in the five characters come one per press.
    s().Close_view->click();
    // Closing the view first set Grid_Shown to 0; otherwise the single display_Result below would
    // only hide the grid and not load this second file.
    ASSERT_TRUE(writeResult(folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/B.Rst"))));
    Result_Path = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/B.Rst"));
    {
        Database db;
        ASSERT_TRUE(db.open(Result_Path));
        // Inserted out of order: the finder still meets A/9912345 first, since it follows the
        // view's sorting, and passes over M/00000 on its way to Z/12345.
        for (const char* n : {"Z/12345", "A/9912345", "M/00000"})
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (student_no) values (?)"), {QLatin1String(n)}));
    }
    s().display_Result();
    typeInFinder(QStringLiteral("12345"));
    ctrlF();
    EXPECT_EQ(current(), QStringLiteral("A/9912345"));
    ctrlF();
    EXPECT_EQ(current(), QStringLiteral("Z/12345"));

    // An apostrophe stands in the exact search as a plain character.
    typeInFinder(QStringLiteral("1'345"));
    // Five characters again, so the exact search runs with the apostrophe in its text. No row
    // matches, and no error message may appear.
    ctrlF();
    EXPECT_TRUE(selectedNumbers().isEmpty());
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(ResultViewTest, AFileThatIsNotAResultIsReportedNotShownAsEmpty)
{
    writeFile(path(), "not a database at all");
    Result_Path = path();
    s().display_Result();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, QStringLiteral("     INVALID DATABASE FORMAT: ") + path());
    EXPECT_EQ(host.last().title, QStringLiteral("Zararo File Error"));
    // The file must keep its bytes: a failed open may not turn it into a new, empty result.
    EXPECT_EQ(readFile(path()), QByteArray("not a database at all"));
    EXPECT_EQ(s().Nstud->text(), QStringLiteral("0"));
}

}  // namespace
