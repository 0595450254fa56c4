#include "filetools/merge_course.h"

#include "filetools/resultview.h"
#include "filetools/rules/merge.h"
#include "filetools/rules/samefile.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/twips.h"
#include "platform/ui/typinglimit.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/filerules.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace {

constexpr double kWidth = 12735, kHeight = 8685;
const QString kTitle = QStringLiteral("MERGE RESULTS");
const QColor kBackColour(236, 233, 216);
const QColor kCodeColour(128, 255, 255), kSessionColour(255, 128, 255), kUnitColour(255, 255, 128);

using controls::boldFont;

// The boxes of a header frame, left to right. Both frames use the same columns, so each value
// of the picked file stands over the open result's: caption, left and width in twips, colour,
// and whether the user may type into the box (the unit only, at most 8 characters).
struct Header_Column {
    const char* caption;
    double left, width;
    QColor colour;
    bool typed;
};
// An empty {} is an invalid QColor, which headerFrame takes to mean that the box keeps its own
// colour. The last box ends at 11400 + 735 = 12135 twips, inside the frame's 12255. The order
// matters: the names and boxes passed to headerFrame are matched to these columns by index.
const Header_Column kColumns[6] = {
    {"Code", 120, 1815, kCodeColour, false},   {"Session", 2040, 1575, kSessionColour, false},
    {"Dept", 3720, 2775, {}, false},           {"Title", 6600, 3495, {}, false},
    {"No of Stud", 10200, 1095, Qt::white, false}, {"Unit", 11400, 735, kUnitColour, true},
};

QGroupBox* headerFrame(QWidget* parent, const char* name, const QString& caption, double top, double height,
                       const std::array<const char*, 6>& names, const std::array<QLineEdit**, 6>& boxes)
{
    // Each box made here is handed back through the address of the form's own pointer, so the
    // members are null until this has run. The boxes are children of the frame and are deleted
    // with it.
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFont(boldFont(9.75));
    twips::setGeometry(frame, 120, top, 12255, height);
    for (int i = 0; i < 6; ++i) {
        const Header_Column& c = kColumns[i];
        controls::caption(frame, QLatin1String(c.caption), c.left, 300, c.width, 255)->setFont(boldFont(9.75));
        auto* box = new QLineEdit(frame);
        box->setObjectName(QLatin1String(names[i]));
        box->setFont(boldFont(9.75));
        box->setReadOnly(!c.typed);
        if (c.typed)
            Limit_Typing(box, 8);
        if (c.colour.isValid()) {
            QPalette p = box->palette();
            p.setColor(QPalette::Base, c.colour);
            box->setPalette(p);
        }
        twips::setGeometry(box, c.left, 600, c.width, 375);
        *boxes[i] = box;
    }
    return frame;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip, double l,
                    double t, double w, double h)
{
    QPushButton* b = controls::button(parent, caption, name, l, t, w, h);
    b->setFont(boldFont(12));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QFrame* bar(QWidget* parent, const char* name, const QColor& colour)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    f->setPalette(p);
    // Both bars get the same place. The second is made later and so lies above the first, which
    // shows as the track wherever the second is narrower.
    twips::setGeometry(f, 120, 330, 5775, 250);
    return f;
}

}  // namespace

Merge_Course::Merge_Course() : Form<Merge_Course>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Merge_Course"));
    setWindowTitle(kTitle);
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 = controls::titleStrip(this, QStringLiteral("  ") + kTitle, controls::titleFont(), kWidth, 420);

    Desktop = button(this, "Desktop", QStringLiteral("Desktop"), {}, 360, 555, 2775, 495);
    DafaultDir = button(this, "DafaultDir", QStringLiteral("Default Zararo Folder"), QStringLiteral("Zararo Default Folder"),
                        360, 1125, 2775, 495);

    Chooser = new FileChooser(this, {.order = Session_Order_Sort_Ascending, .enterOnClick = folders::zararoRoot()});
    // These members point at the chooser's own widgets, so that the form can place and style them
    // while the chooser fills them.
    Drive1 = Chooser->Drive1;
    Dir1 = Chooser->Dir1;
    File1 = Chooser->File1;
    Lst3 = Chooser->Lst3;
    Drive1->setFont(boldFont(12));
    twips::setGeometry(Drive1, 360, 1725, 2175, 420);
    Dir1->setFont(boldFont(10));
    twips::setGeometry(Dir1, 360, 2160, 2655, 2400);
    QFont listFont;
    listFont.setFamilies({QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    listFont.setStyleHint(QFont::Monospace);
    listFont.setPointSizeF(12);
    listFont.setBold(true);
    Lst3->setFont(listFont);
    twips::setGeometry(Lst3, 3480, 880, 3495, 3660);

    Label18 = controls::caption(this, QStringLiteral("Select Zararo to Merge:"), 3480, 480, 2895, 375);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setFont(boldFont(12));
    Label11 = controls::caption(this,
                                QStringLiteral("NOTE: The first 7 Characters of the two courses to be merged  must be "
                                               "the same. E.g. EDU 121 and EDU 121B can go together, but EDU 121 and "
                                               "EDU 122 can not go together."),
                                7200, 1200, 5295, 1935);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setWordWrap(true);
    Label11->setFont(boldFont(14.25, QStringLiteral("Arial")));

    Frame1 = headerFrame(this, "Frame1", QStringLiteral("Merge: "), 4680, 1320,
                         {"Tc", "Ts", "Td", "Tt", "NST", "Un"}, {&Tc, &Ts, &Td, &Tt, &NST, &Un});
    Frame2 = headerFrame(this, "Frame2", QStringLiteral("With: "), 6120, 1215,
                         {"Tcode", "Tsession", "Tdept", "TTitle", "TNOS", "Tunit"},
                         {&Tcode, &Tsession, &Tdept, &TTitle, &TNOS, &Tunit});
    TNOS->setEnabled(false);

    LoadFile = button(this, "LoadFile", QStringLiteral(" Merge Results"), QStringLiteral("Merge Selected Course into Coalition"),
                      8040, 7440, 2415, 855);
    cancel = button(this, "cancel", QStringLiteral(" Exit"), QStringLiteral("Exit Course Loading"), 10560, 7440, 1815, 855);
    // Nothing is picked yet. File1_Click enables the button, and a refilled list, a change of
    // folder or an unreadable file disables it again.
    LoadFile->setEnabled(false);

    Frame3 = new QGroupBox(QStringLiteral(" Merging "), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFont(boldFont(9.75));
    // The box appears over the file list, so it has to paint its own background or the list would
    // show through.
    Frame3->setAutoFillBackground(true);
    twips::setGeometry(Frame3, 4800, 3120, 6135, 735);
    FrameLoad1 = bar(Frame3, "FrameLoad1", QColor(0xC0, 0xC0, 0xC0));
    FrameLoad2 = bar(Frame3, "FrameLoad2", QColor(0x40, 0x40, 0x40));
    Frame3->hide();

    OsenXPStatusBar1 = controls::statusStrip(this, 8340, kWidth, 345);

    connect(Desktop, &QPushButton::clicked, this, &Merge_Course::Desktop_Click);
    connect(DafaultDir, &QPushButton::clicked, this, &Merge_Course::DafaultDir_Click);
    connect(LoadFile, &QPushButton::clicked, this, &Merge_Course::LoadFile_Click);
    connect(cancel, &QPushButton::clicked, this, &Merge_Course::cancel_Click);
    // A refilled list has no picked file, so the preview of the last one must go. Un is cleared
    // separately because clearPreview leaves it alone.
    connect(Chooser, &FileChooser::listFilled, this, [this] {
        LoadFile->setEnabled(false);
        clearPreview();
        Un->clear();
    });
    connect(Chooser, &FileChooser::folderMoved, this, [this] { LoadFile->setEnabled(false); });
    connect(Chooser, &FileChooser::fileClicked, this, &Merge_Course::File1_Click);

    Timer1 = keepInFront(200);
    centreOnScreen();
}

void Merge_Course::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBackColour);
}

// --- Life cycle ----------------------------------------------------------------------------------

void Merge_Course::Form_Load()
{
    Chooser->start(Browse_Start_Folder(Last_Result_Folder));
}

void Merge_Course::Form_Activate()
{
    // Sets the top to a third of the difference in height: a main window of 900 pixels and a form
    // of 579 give 321 / 3 = 107. Without a taller main window, the form stays where it is.
    if (QWidget* main = mainForm(); main && main->height() > height())
        move(x(), (main->height() - height()) / 3);
    filetools::showResultView();
    Student& s = Student::instance();
    // The lower frame is filled from the open course again at each activation. LoadFile_Click
    // later compares these texts, not the course variables themselves.
    Tcode->setText(Course_Code);
    Tunit->setText(QString::number(Course_Unit));
    TTitle->setText(Course_Title);
    Tdept->setText(Course_Dept);
    Tsession->setText(Course_Session);
    TNOS->setText(QString::number(s.Adodc1->Recordset().RecordCount()));
    Picked_Code.clear();
    // An order below List_Order_By_Session is raised to it before the list is filled, and a higher
    // one is kept.
    if (List_Order < List_Order_By_Session)
        List_Order = List_Order_By_Session;
    List_Result_Files();
}

void Merge_Course::Form_Unload()
{
    // Needed here as well as in cancel_Click, because a successful merge unloads the form without
    // going through Exit.
    setMainEnabled(true);
    List_Order = List_Order_By_Session;
}

void Merge_Course::cancel_Click()
{
    setMainEnabled(true);
    Unload();
}

// --- The list and the preview --------------------------------------------------------------------

void Merge_Course::List_Result_Files() { Chooser->fillList(); }

QString Merge_Course::Other_Result_Path() const { return Chooser->chosenFilePath(); }

void Merge_Course::clearPreview()
{
    // Un is left out because the user may type a unit there. File1_Click replaces it only when the
    // picked file has a unit of its own.
    for (QLineEdit* e : {Tc, Ts, Td, Tt, NST})
        e->clear();
}

void Merge_Course::failPreview(const QString& path)
{
    // A file that cannot be read cannot be merged; the user is told why nothing is offered.
    LoadFile->setEnabled(false);
    Message_Box(Invalid_Database_Message(path), vbCritical, QLatin1String(Invalid_Database_Title));
}

void Merge_Course::File1_Click()
{
    const QString path = Other_Result_Path();
    LoadFile->setEnabled(true);
    clearPreview();
    // Lets the emptied boxes paint before the file is read, so the values of the last pick do not
    // stand beside the new one.
    Do_Events();
    Course_Header h;
    qint64 rows = 0;
    // Both reads have to succeed before any box is filled, so an unreadable file leaves no
    // half-filled preview. The merge button was enabled above, and failPreview takes that back.
    if (!Read_Course_Header(path, &h) || !Count_Student_Rows(path, &rows)) {
        failPreview(path);
        return;
    }
    // Where has() is false the box stays empty, as clearPreview left it, except Un, which keeps
    // what was in it.
    if (h.has(1))
        Tc->setText(h.code);
    if (h.has(2))
        Tt->setText(h.title);
    if (h.has(3))
        Un->setText(h.unitText);
    if (h.has(4))
        Ts->setText(h.session);
    if (h.has(5))
        Td->setText(h.dept);
    Picked_Code = vb::Trim(Tc->text());
    NST->setText(QString::number(rows));
}

// --- Browsing ------------------------------------------------------------------------------------

void Merge_Course::Desktop_Click()
{
    clearPreview();
    Un->clear();
    Chooser->goTo(folders::desktop());
}

void Merge_Course::DafaultDir_Click()
{
    // Made first, so that there is a folder to go to even if it has been removed.
    fileops::makeDir(folders::zararoRoot());
    Chooser->goTo(folders::zararoRoot());
}

// --- The merge -----------------------------------------------------------------------------------

void Merge_Course::setProgress(qsizetype done, qsizetype all)
{
    const double track = twips::width(FrameLoad1);
    // The dark bar takes its share of the track: 50 of 200 rows on a track of 5775 twips give 5775
    // * 50 / 200 = 1443.75. A total of 0 gives an empty bar instead of a division by zero, which
    // is how LoadFile_Click resets it.
    twips::setWidth(FrameLoad2, all > 0 ? track * double(done) / double(all) : 0);
}

bool Merge_Course::mergeRows(const QString& other, QString* error)
{
    QList<Merge_Row> rows;
    if (!Read_Merge_Rows(other, &rows, error))
        return false;
    // The rows are searched as the file holds them, every one of them: the data control may
    // hold the scratch database or only the invalid rows of the last recalculation.
    DataControl* dc = Student::instance().Adodc1;
    if (!filetools::bindOpenResult()) {
        *error = dc->lastError();
        return false;
    }
    Recordset& rs = dc->Recordset();
    const int numberField = rs.fieldIndex(QStringLiteral("student_no"));
    const QList<int> fields = {numberField, rs.fieldIndex(QStringLiteral("ca1")), rs.fieldIndex(QStringLiteral("ca2")),
                               rs.fieldIndex(QStringLiteral("ca3")), rs.fieldIndex(QStringLiteral("exam"))};
    if (fields.contains(-1)) {
        *error = QStringLiteral("The open result has no column for every score");
        return false;
    }
    QStringList openNumbers;
    QList<qint64> bookmarks;
    openNumbers.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVariant v = rs.valueAt(i, numberField);
        openNumbers << (v.isNull() ? QString() : v.toString());
        bookmarks << rs.bookmarkAt(i);
    }
    QStringList otherNumbers;
    otherNumbers.reserve(rows.size());
    for (const Merge_Row& r : std::as_const(rows))
        otherNumbers << r.number;
    const Merge_Plan plan = Plan_Merge(openNumbers, otherNumbers);

    // The row being stored when the batch failed, so the refusal can name its student.
    qsizetype failedRow = -1;
    const bool ok = dc->Batch([&] {
        for (qsizetype k = 0; k < rows.size(); ++k) {
            failedRow = k;
            setProgress(k + 1, rows.size());
            Do_Events();
            const int target = plan.target.at(k);
            if (target < 0)
                continue;
            const Merge_Row& r = rows.at(k);
            if (target < bookmarks.size()) {
                if (!rs.setBookmark(bookmarks.at(target)))
                    return false;
            } else if (!rs.AddNew()) {
                return false;
            }
            if (!rs.storeValues(fields, {r.number, r.ca1, r.ca2, r.ca3, r.exam}))
                return false;
            if (target >= bookmarks.size())
                bookmarks << rs.Bookmark();
        }
        failedRow = -1;
        return true;
    });
    if (!ok) {
        *error = failedRow < 0 ? dc->lastError()
                               : QStringLiteral("STUDENT %1: %2").arg(rows.at(failedRow).number, dc->lastError());
    }
    return ok;
}

void Merge_Course::LoadFile_Click()
{
    if (Message_Box(QStringLiteral("HAVE A SPARE (BACK-UP) COPY OF BOTH RESULTS BEFORE THIS OPERATION BECAUSE IT IS "
                                   "IRRIVERSIBLE. ARE YOU SURE THAT YOU WANT TO MERGE THESE TWO RESULTS?    "),
                    vbYesNo, QStringLiteral("   MERGE RESULTS ???")) != vbYes)
        return;
    Last_Result_Folder = Chooser->folder();

    // Taken from the boxes, so a unit typed by the user counts in the comparison.
    const Merge_Header picked{Tc->text(), Ts->text(), Un->text()};
    const Merge_Header open{Tcode->text(), Tsession->text(), Tunit->text()};
    if (!Merge_Headers_Match(picked, open)) {
        Message_Box(Merge_Mismatch_Prompt(picked, open), vbCritical, Merge_Mismatch_Title());
        return;
    }
    const QString other = Other_Result_Path();
    // The header test cannot catch this, because a file's header agrees with itself.
    if (Same_File(other, Result_Path)) {
        Message_Box(QStringLiteral("YOU CANT MERGE A RESULT WITH ITSELF !"), vbCritical, QStringLiteral("SELF MERGING"));
        return;
    }

    filetools::hideResultView();
    Frame3->move((width() - Frame3->width()) / 2, Frame3->y());
    setProgress(0, 0);
    Frame3->show();
    Frame3->raise();
    // mergeRows lets events run to keep the bar moving. With the form disabled, a click on Merge
    // or Exit meanwhile cannot start a second merge or close the form under the first.
    setEnabled(false);

    QString why;
    // The outcome is kept and looked at only after the form is enabled and the progress box
    // hidden, so both happen whether or not the merge succeeded.
    const bool merged = mergeRows(other, &why);

    setEnabled(true);
    Frame3->hide();
    if (!merged) {
        // Nothing was written: the open result is as it was, and the user may pick again.
        filetools::showResultView();
        Message_Box(QStringLiteral("THE RESULTS WERE NOT MERGED, THE OPEN RESULT IS AS IT WAS. ") + why, vbCritical,
                    QStringLiteral("Merge Error"));
        return;
    }
    filetools::showResultView();
    Do_Events();
    // The form goes first, and the recalculation is then called on the Student instance, so
    // nothing of this form is used after it has been unloaded.
    Unload();
    Student::instance().Update_Result_Click();
}
