// The result view: the grid bound to the open result, its side panel with the grade counts,
// the row commands, paging, font size and column choices, and the Quick Finder.

#include "workspace/student.h"

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/heldpainting.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/twips.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/rules/studentno.h"
#include "workspace/rules/viewrules.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Builds the grid, the side panel and the Quick Finder in buildView, then shows and hides them
// through display_Result, a toggle kept in Grid_Shown. Showing goes through bindAndLayOut, which
// loads the rows of Result_Path into Adodc1 and sets up the columns and positions. The paging
// buttons and the finder move the current row of that same recordset, and Finder_State carries a
// search from one Ctrl+F to the next. buildView has to run first, since the other methods use its
// widgets without checking them. Positions and sizes go through the twips helpers.
constexpr double kFrameWidth = 2175;
constexpr double kCloseHeight = 855;
constexpr double kFinderWidth = 2655;
constexpr double kFinderHeight = 1935;
// Rows are set to this height whenever the user resizes one.
constexpr double kRowHeight = 285.1654;

const char* const kAllRows = "select * from Result_data order by student_no,sn";
const char* const kInvalidRows = "select * from Result_data where grade = 'X' order by student_no,sn";

// Columns 0 to 8 as the view shows them; GP, remarks and rid stay hidden.
struct ColumnLook {
    const char* caption;
    double width;
    bool wholeNumber;  // "###"
    bool centred;
    bool locked;
};
// The index is the grid's column number, and visib_Click counts on the order: columns 2 to 5 are
// the three tests and CA. Moving an entry means changing the offset there too.
const ColumnLook kColumns[9] = {
    {"S/No", 850, true, true, true},        {" COLLEGE No.", 2750, false, false, false},
    {"TEST1", 750, true, true, false},      {"TEST2", 750, true, true, false},
    {"TEST3", 750, true, true, false},      {"   CA", 850, true, true, true},
    {"EXAM", 800, true, true, false},       {"TOTAL", 900, true, true, true},
    {"GRADE", 900, false, true, true},
};

bool resultOpen() { return !vb::Trim(Result_Path).isEmpty(); }

View_Layout screenLayout(double logoLeft)
{
    return Result_View_Layout(twips::screenWidth(), twips::screenHeight(), kFrameWidth, kCloseHeight, kFinderWidth,
                              kFinderHeight, logoLeft);
}

// Starts from the widget's present font, so the family is kept. Leaving out bold sets normal
// weight, it does not keep the earlier one.
void setPixelFont(QWidget* w, int px, bool bold = false)
{
    QFont f = w->font();
    f.setPixelSize(px);
    f.setBold(bold);
    w->setFont(f);
}

QLabel* label(QWidget* parent, const QString& text, double left, double top, double width, double height,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    // Plain text stops Qt from guessing that a caption is rich text and reading it as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    setPixelFont(l, 12, bold);
    twips::setGeometry(l, left, top, width, height);
    return l;
}

QLineEdit* countBox(QWidget* parent, const char* name, double left, double top, double width)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignCenter);
    setPixelFont(t, 12, true);
    twips::setGeometry(t, left, top, width, 300);
    return t;
}

QPushButton* command(QWidget* parent, const QString& caption, const char* name, double left, double top,
                     double width, double height = 330)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    setPixelFont(b, 12, true);
    twips::setGeometry(b, left, top, width, height);
    return b;
}

// The key code a key press gives the box's KeyPress handler: Ctrl with a letter gives 1..26
// (Ctrl+F is 6), any other key that types something its first character; -1 for keys that
// type nothing (arrows, function keys).
int keyAscii(const QKeyEvent* k)
{
    // Worked out from the key and not from the text, so Shift makes no difference. Ctrl with
    // anything but a letter gives -1, which makes the filter pass the key on to the box untouched.
    if (k->modifiers() & Qt::ControlModifier) {
        if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)
            return k->key() - Qt::Key_A + 1;
        return -1;
    }
    const QString text = k->text();
    return text.isEmpty() ? -1 : int(text.at(0).unicode());
}

// Hands the key presses of the Quick Finder's box to its KeyPress handler, which may
// swallow the key by setting it to 0, and its loss of focus to LostFocus. A message box
// coming up or the user going to another program is no loss of focus.
class FinderKeys final : public QObject {
public:
    FinderKeys(Student* s, QObject* parent) : QObject(parent), m_s(s) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The filter returns false here in each case, so the box still does its own work on losing
        // focus.
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                m_s->TFind_LostFocus();
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        int key = keyAscii(static_cast<QKeyEvent*>(e));
        if (key < 0)
            return false;
        // The handler runs before the box takes the key, so it sees the text without the new
        // character. A typed 7 arrives as 55, comes back unchanged, and the false returned below
        // lets the box type it.
        m_s->TFind_KeyPress(key);
        // Ctrl+F is the finder's own key; it types nothing into the box.
        return key == 0 || key == 6;
    }

private:
    Student* m_s;
};

}  // namespace

// Lays the panel out from top to bottom with a running y. The geometry given to the panel here is
// provisional, as bindAndLayOut replaces it with one worked out from the screen. Canvas,
// Framedistri, Fnd and Adodc1 must exist before this is called.
void Student::buildView()
{
    DataGrid1 = new DataGrid(Canvas);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setDataSource(Adodc1);
    DataGrid1->hide();
    connect(DataGrid1, &DataGrid::RowColChange, this, &Student::DataGrid1_RowColChange);
    connect(DataGrid1, &DataGrid::RowResize, this, &Student::DataGrid1_RowResize);

    // --- The side panel. Its height follows the screen; Display places Close_view at its foot.
    QGroupBox* f = Framedistri;
    setPixelFont(f, 12, true);
    twips::setGeometry(f, 0, 450, kFrameWidth, 9000);

    Adodc1_Bar = new QLabel(f);
    Adodc1_Bar->setObjectName(QStringLiteral("Adodc1_Bar"));
    Adodc1_Bar->setTextFormat(Qt::PlainText);
    Adodc1_Bar->setAlignment(Qt::AlignCenter);
    Adodc1_Bar->setFrameShape(QFrame::Panel);
    Adodc1_Bar->setFrameShadow(QFrame::Sunken);
    Adodc1_Bar->setStyleSheet(QStringLiteral("font-family: monospace; font-size: 12px; background: white;"));
    twips::setGeometry(Adodc1_Bar, 100, 270, 1975, 300);
    // This label is where the record position becomes visible: bindAndLayOut and
    // DataGrid1_RowColChange set the caption on Adodc1, and the signal brings it here.
    connect(Adodc1, &DataControl::CaptionChanged, Adodc1_Bar, &QLabel::setText);

    double y = 650;
    // Addresses of the member pointers, so the loop can store each new box in its own field. The
    // three arrays must keep the same order.
    QLineEdit** counts[6] = {&TA, &TB, &TC, &TD, &TE, &TF};
    const char* names[6] = {"TA", "TB", "TC", "TD", "TE", "TF"};
    const char* letters[6] = {"A:", "B:", "C:", "D:", "E:", "F:"};
    for (int i = 0; i < 6; ++i) {
        const double left = i % 2 == 0 ? 100 : 1120;
        const double top = y + (i / 2) * 330;
        label(f, QLatin1String(letters[i]), left, top, 300, 300);
        *counts[i] = countBox(f, names[i], left + 330, top, 620);
    }
    y += 3 * 330 + 40;
    label(f, QStringLiteral("No. of Stud:"), 100, y, 1150, 300);
    Nstud = countBox(f, "Nstud", 1250, y, 825);
    y += 330;
    label(f, QStringLiteral("Unit(s):"), 100, y, 1150, 300);
    Textunit = countBox(f, "Textunit", 1250, y, 825);
    y += 370;

    FramePage = new QGroupBox(QStringLiteral("Page"), f);
    FramePage->setObjectName(QStringLiteral("FramePage"));
    setPixelFont(FramePage, 11, true);
    twips::setGeometry(FramePage, 100, y, 1975, 620);
    auto pageButton = [this](const char* name, Qt::ArrowType arrow, const QString& tip, double left) {
        auto* b = new QToolButton(FramePage);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(arrow);
        b->setToolTip(tip);
        twips::setGeometry(b, left, 240, 760, 320);
        return b;
    };
    PgUp = pageButton("PgUp", Qt::UpArrow, QStringLiteral("Previous Page"), 150);
    PgDn = pageButton("PgDn", Qt::DownArrow, QStringLiteral("Next Page"), 1065);
    connect(PgUp, &QToolButton::clicked, this, &Student::PgUp_Click);
    connect(PgDn, &QToolButton::clicked, this, &Student::PgDn_Click);
    y += 700;

    Update_Result = command(f, QStringLiteral("Update"), "Update_Result", 100, y, 1975);
    y += 370;
    Add_empty = command(f, QStringLiteral("Empty"), "Add_empty", 100, y, 1300);
    EMP = new QLineEdit(f);
    EMP->setObjectName(QStringLiteral("EMP"));
    EMP->setAlignment(Qt::AlignCenter);
    setPixelFont(EMP, 12, true);
    twips::setGeometry(EMP, 1450, y, 625, 330);
    y += 370;
    Delete_rec = command(f, QStringLiteral("Delete Row"), "Delete_rec", 100, y, 1975);
    Delete_rec->setToolTip(QStringLiteral("Delete the Current Row"));
    y += 370;
    Delete_All = command(f, QStringLiteral("Delete All"), "Delete_All", 100, y, 1975);
    Delete_All->setToolTip(QStringLiteral("Delete All Students"));
    y += 370;
    UnEmpty = command(f, QStringLiteral("Clear Empties"), "UnEmpty", 100, y, 1975);
    y += 370;
    ClearColumn = command(f, QStringLiteral("Clear Column"), "ClearColumn", 100, y, 1975);
    y += 420;
    connect(Update_Result, &QPushButton::clicked, this, &Student::Update_Result_Click);
    connect(Add_empty, &QPushButton::clicked, this, &Student::Add_empty_Click);
    connect(Delete_rec, &QPushButton::clicked, this, &Student::Delete_rec_Click);
    connect(Delete_All, &QPushButton::clicked, this, &Student::Delete_All_Click);
    connect(UnEmpty, &QPushButton::clicked, this, &Student::UnEmpty_Click);
    connect(ClearColumn, &QPushButton::clicked, this, &Student::ClearColumn_Click);

    label(f, QStringLiteral("VISIBILITY"), 100, y, 1975, 250, Qt::AlignCenter, true);
    y += 260;
    const char* columns[4] = {"Test1", "Test2", "Test3", "CA"};
    for (int i = 0; i < 4; ++i) {
        visib[i] = new QCheckBox(QLatin1String(columns[i]), f);
        visib[i]->setObjectName(QStringLiteral("visib%1").arg(i));
        visib[i]->setChecked(true);
        setPixelFont(visib[i], 12);
        twips::setGeometry(visib[i], i % 2 == 0 ? 150 : 1150, y + (i / 2) * 270, 950, 260);
        // The index is captured by value, since i changes with the loop and is gone by the time a
        // box is clicked.
        connect(visib[i], &QCheckBox::clicked, this, [this, i] { visib_Click(i); });
    }
    y += 2 * 270 + 40;

    label(f, QStringLiteral("SIZE"), 100, y, 1975, 250, Qt::AlignCenter, true);
    y += 260;
    for (int i = 1; i <= 2; ++i) {
        SZ[i] = new QRadioButton(QString::number(i), f);
        SZ[i]->setObjectName(QStringLiteral("SZ%1").arg(i));
        setPixelFont(SZ[i], 12);
        twips::setGeometry(SZ[i], i == 1 ? 150 : 1150, y, 900, 260);
        connect(SZ[i], &QRadioButton::clicked, this, [this, i] { SZ_Click(i); });
    }

    // The size buttons above start at y = 6450 and end at 6710, so this provisional top of 9000 -
    // 855 - 150 = 7995 is clear of them. A new row of controls has to fit into that gap, and into
    // the panel height that the screen gives.
    Close_view = command(f, QStringLiteral("  Close"), "Close_view", 100, 9000 - kCloseHeight - 150, 1975, kCloseHeight);
    Close_view->setToolTip(QStringLiteral("Hide Zararo"));
    connect(Close_view, &QPushButton::clicked, this, &Student::Close_view_Click);

    // --- The Quick Finder, to the right of the grid.
    setPixelFont(Fnd, 12, true);
    twips::setGeometry(Fnd, 0, 0, kFinderWidth, kFinderHeight);
    TFind = new QLineEdit(Fnd);
    TFind->setObjectName(QStringLiteral("TFind"));
    Limit_Typing(TFind, 6);
    TFind->setAlignment(Qt::AlignCenter);
    setPixelFont(TFind, 16, true);
    twips::setGeometry(TFind, 300, 330, 2055, 420);
    // The filter is a child of the box it watches, so Qt deletes it with the box and no pointer to
    // it need be kept.
    TFind->installEventFilter(new FinderKeys(this, TFind));
    QLabel* advice = label(Fnd,
                           QStringLiteral("To Quickly Locate a Number, type the Last 2 to 6 Digits of the Number and "
                                          "Press Ctrl+F"),
                           120, 820, 2415, 1020, Qt::AlignCenter);
    advice->setWordWrap(true);
    setPixelFont(advice, 11);
}

void Student::display_Result()
{
    if (!resultOpen()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE !!!"), vbOKOnly, QStringLiteral("Empty Zararo"));
        return;
    }
    if (!SZ[1]->isChecked() && !SZ[2]->isChecked()) {
        SZ[2]->setChecked(true);
        SZ_Click(2);
    }
    if (Grid_Shown != 0) {
        Grid_Shown = 0;
        Framedistri->hide();
        DataGrid1->hide();
        Fnd->hide();
        DelRange->hide();
    } else {
        Grid_Shown = 1;
        Display();
        Framedistri->raise();
        DataGrid1->raise();
        Fnd->raise();
        Fnd->show();
        const View_Layout l = screenLayout(image1Tw.left());
        twips::move(Fnd, l.finder.left(), l.finder.top());
        EMP->setText(QStringLiteral("1"));
    }
    // In the hide branch this counts whatever the data control holds now (none once released).
    Nstud->setText(QString::number(Adodc1->Recordset().RecordCount()));
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
    keepScorePanelsOver();
}

void Student::Displayre_Click() { display_Result(); }

bool Student::holdOpenResult()
{
    if (!resultOpen())
        return false;
    // Bound to the open result (every row or, after a recalculation that found some, only the
    // invalid ones): the rows and the current row stay as they are.
    if (Adodc1->ConnectionString() == Connection_String(Result_Path) && !Adodc1->path().isEmpty())
        return true;
    Adodc1->setConnectionString(Connection_String(Result_Path));
    Adodc1->setRecordSource(QLatin1String(kAllRows));
    const bool loaded = Adodc1->Refresh();
    Grid_Shown = DataGrid1->isHidden() ? 0 : 1;
    return loaded;
}

// Neither this nor Display2 touches Grid_Shown; display_Result sets it before it calls here.
void Student::Display() { bindAndLayOut(QLatin1String(kAllRows)); }

void Student::Display2() { bindAndLayOut(QLatin1String(kInvalidRows)); }

void Student::bindAndLayOut(const QString& recordSource)
{
    if (!resultOpen())
        return;
    // The grid is painted once, when it is laid out: the events let through below would
    // otherwise paint it with the rows new and the columns not yet set, only for the
    // steps after them to have it painted again.
    const Held_Painting held(DataGrid1);
    Wait_Ms(5);
    Adodc1->setConnectionString(Connection_String(Result_Path));
    Adodc1->setRecordSource(recordSource);
    const bool loaded = Adodc1->Refresh();
    Do_Events();
    // An empty grid over a file that could not be read would pass for a result without
    // students; the user is told instead, and the view still comes up, empty.
    if (!loaded)
        Message_Box(Invalid_Database_Message(Result_Path), vbCritical, QLatin1String(Invalid_Database_Title));

    for (int c = 0; c < 9; ++c)
        DataGrid1->Columns(c).setCaption(QLatin1String(kColumns[c].caption));
    Textunit->setText(vb::Trim(vb::Str(Course_Unit)));

    const View_Layout l = screenLayout(image1Tw.left());
    twips::setGeometry(DataGrid1, l.grid.left(), l.grid.top(), l.grid.width(), l.grid.height());
    DataGrid1->show();
    twips::setGeometry(Framedistri, l.frame.left(), l.frame.top(), l.frame.width(), l.frame.height());
    Framedistri->show();
    twips::move(Close_view, twips::left(Close_view), l.closeTop);

    if (!m_panelLocked)
        setMenuEnabled(Processes, true);
    Displayre->setEnabled(true);

    for (int c = 0; c < 9; ++c) {
        GridColumn col = DataGrid1->Columns(c);
        col.setWidth(kColumns[c].width);
        col.setLocked(kColumns[c].locked);
        if (kColumns[c].wholeNumber)
            col.setNumberFormat(QStringLiteral("###"));
        if (kColumns[c].centred)
            col.setAlignment(dbgCenter);
    }
    for (int c = 9; c <= 11; ++c)
        DataGrid1->Columns(c).setVisible(false);
    for (int c = 0; c < DataGrid1->ColumnCount(); ++c)
        DataGrid1->Columns(c).setAllowSizing(false);

    Adodc1->setCaption(Pad_Record_No(Adodc1->Recordset().AbsolutePosition()));
    keepScorePanelsOver();
}

void Student::DataGrid1_RowColChange(qint64, int)
{
    Adodc1->setCaption(Pad_Record_No(Adodc1->Recordset().AbsolutePosition()));
}

void Student::DataGrid1_RowResize(bool*) { DataGrid1->setRowHeight(kRowHeight); }

void Student::SZ_Click(int index) { DataGrid1->setFontSize(index == 1 ? 12 : 14); }

// Box 0 stands for TEST1 in column 2 and box 3 for CA in column 5, hence the offset of 2. Indexes
// outside 0 to 3 are turned away because visib has no box for them.
void Student::visib_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    DataGrid1->Columns(index + 2).setVisible(visib[index]->isChecked());
}

// Moves the current row down by one page, whose length depends on the font size chosen, and stops
// at the last row instead of wrapping.
void Student::PgDn_Click()
{
    Recordset& rs = Adodc1->Recordset();
    // Without rows there is no record to move to.
    if (rs.RecordCount() <= 0)
        return;
    const int step = Page_Step(SZ[1]->isChecked());
    // Hidden while the current row walks, so the grid repaints once.
    DataGrid1->hide();
    // Going past the last row sets Eof, and the next step brings the row back. From row 8 of 10
    // with a step of 5 the walk is 9, 10, Eof, 10, Eof, and the check after the loop settles it on
    // 10.
    for (int i = 0; i < step; ++i) {
        if (!rs.Eof())
            rs.MoveNext();
        else
            rs.MoveLast();
    }
    if (rs.Eof())
        rs.MoveLast();
    DataGrid1->show();
}

// The mirror of PgDn_Click, with Bof in place of Eof. From row 2 with a step of 4 the walk is 1,
// Bof, 1, Bof, and the last check settles it on row 1.
void Student::PgUp_Click()
{
    Recordset& rs = Adodc1->Recordset();
    if (rs.RecordCount() <= 0)
        return;
    const int step = Page_Step(SZ[1]->isChecked());
    DataGrid1->hide();
    for (int i = 0; i < step; ++i) {
        if (!rs.Bof())
            rs.MovePrevious();
        else
            rs.MoveFirst();
    }
    if (rs.Bof())
        rs.MoveFirst();
    DataGrid1->show();
}

// Setting the flag to 1 first makes the toggle take its hiding branch, even if the flag had said
// hidden. With no result open, display_Result shows its message and hides nothing.
void Student::Close_view_Click()
{
    Grid_Shown = 1;
    display_Result();
}

void Student::TFind_KeyPress(int& KeyAscii)
{
    const QString t = vb::Trim(TFind->text());
    if (t != TFind->text())
        TFind->setText(t);
    if (KeyAscii != 6)
        return;

    holdOpenResult();
    Recordset& rs = Adodc1->Recordset();
    if (rs.RecordCount() <= 0)
        return;
    const int L = int(t.size());
    SelectedRows& selected = DataGrid1->SelBookmarks();
    auto endsInT = [&] { return vb::Right(rs.value(QStringLiteral("student_no")).toString(), L) == t; };
    // Each search leaves only the row it found selected.
    auto select = [&] {
        selected.Clear();
        selected.Add(rs.Bookmark());
    };

    if (L == 5) {
        // Five characters are the serial of a number of the usual form: its exact number wins.
        const QString number = Fix_Matric_Year(QStringLiteral("10/") + t);
        selected.Clear();
        rs.MoveFirst();
        if (rs.Find(QStringLiteral("student_no='") + vb::Replace(number, QStringLiteral("'"), QStringLiteral("''")) +
                    QStringLiteral("'"))) {
            select();
            return;
        }
        rs.MoveFirst();
    }

    if (Finder_State == 0) {
        rs.MoveFirst();
        if (endsInT()) {
            select();
            DataGrid1->show();
            Finder_State = 1;
            return;
        }
    }

    Finder_State = 1;
    if (!rs.Eof())
        rs.MoveNext();
    selected.Clear();
    DataGrid1->hide();
    while (!rs.Eof()) {
        if (endsInT()) {
            select();
            DataGrid1->show();
            return;
        }
        rs.MoveNext();
    }
    // The end: the next Ctrl+F starts again from the first row.
    DataGrid1->show();
    rs.MoveLast();
    Finder_State = 0;
}

// Leaving the box ends the search: the text goes, and the next Ctrl+F starts from the first row.
// FinderKeys does not call this when a message box or another program takes the focus, so the text
// survives those.
void Student::TFind_LostFocus()
{
    TFind->setText(QString());
    Finder_State = 0;
}
