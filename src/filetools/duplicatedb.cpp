/*
 * Runs the window that copies the open result to a second file under an altered course code.
 * Loading the window fills in the two code forms on offer, and clicking one records the choice
 * that the create step turns into a target path. That step refuses a missing choice or an unusable
 * path, asks before overwriting, then hides the result view and has Student release the file
 * before the copy is made. A failed copy puts the view back and leaves this window open, while a
 * successful one closes it the same way as Exit.
 */
#include "filetools/duplicatedb.h"

#include "filetools/rules/duplicate.h"
#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/ui/controls.h"
#include "platform/ui/twips.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr double kWidth = 10110, kHeight = 7185;

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font, double l, double t, double w,
              double h)
{
    QLabel* lb = controls::caption(parent, text, l, t, w, h);
    lb->setObjectName(QLatin1String(name));
    lb->setFont(font);
    return lb;
}

}  // namespace

DuplicateDB::DuplicateDB() : Form<DuplicateDB>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DuplicateDB"));
    setWindowTitle(QStringLiteral("Duplicate Zararo Database"));
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 = controls::titleStrip(this, QStringLiteral("  Duplicate Zararo Database"), controls::titleFont(),
                                       kWidth, 450);

    Label5 = label(this, "Label5",
                   QStringLiteral("THE DUPLICATE MUST HAVE A DIFERENT NAME FROM THE ORIGINAL DATABASE SIMPLY BY "
                                  "ALTERING THE COURSE CODE SLIGHTLY BUT NOT SIGINIFICANTLY."),
                   controls::boldFont(12, QStringLiteral("Arial")), 120, 840, 9735, 645);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignCenter);

    const QFont black = controls::boldFont(12, QStringLiteral("Arial Black"));
    NCD = label(this, "NCD", QString(), black, 1200, 1920, 5775, 405);
    QFont underlined = black;
    underlined.setUnderline(true);
    Label1 = label(this, "Label1", QStringLiteral("FORM OF COURSE CODE ALTERATIOIN"), underlined, 1200, 2520, 5175, 405);

    // Slot 0 of C1 stays null, so that a button's index is also the suffix number given to
    // Duplicate_Code and kept in Suffix_Index. Option 1 sits at 3120 twips and option 2 at 3600.
    for (int i = 1; i <= 2; ++i) {
        C1[i] = new QRadioButton(this);
        C1[i]->setObjectName(QStringLiteral("C1_%1").arg(i));
        C1[i]->setFont(controls::boldFont(14.25, QStringLiteral("Arial")));
        twips::setGeometry(C1[i], 3000, i == 1 ? 3120 : 3600, 2415, 375);
        connect(C1[i], &QRadioButton::clicked, this, [this, i] { C1_Click(i); });
    }

    creater = controls::button(this, QStringLiteral(" Create Duplicate"), "creater", 6840, 4400, 2895, 975);
    cancel = controls::button(this, QStringLiteral(" Exit"), "cancel", 6840, 5520, 2895, 975);
    for (QPushButton* b : {creater, cancel})
        b->setFont(controls::boldFont(12));
    connect(creater, &QPushButton::clicked, this, &DuplicateDB::creater_Click);
    connect(cancel, &QPushButton::clicked, this, &DuplicateDB::cancel_Click);

    Timer1 = keepInFront(400);
    centreOnScreen();
}

void DuplicateDB::paintEvent(QPaintEvent*) { controls::paintToolBackground(this); }

void DuplicateDB::Form_Load()
{
    // These texts depend on the open course, so the constructor leaves them empty and they are
    // filled in on loading.
    NCD->setText(QStringLiteral("NORMAL COURSE CODE:   ") + Course_Code);
    for (int i = 1; i <= 2; ++i)
        C1[i]->setText(QStringLiteral("==> ") + Duplicate_Code(Course_Code, i));
}

void DuplicateDB::C1_Click(int index)
{
    Plain_Code = Remove_Spaces(Course_Code);
    // Stays 0 until an option is clicked, and creater_Click refuses any value but 1 and 2.
    Suffix_Index = index;
}

void DuplicateDB::creater_Click()
{
    const QString target = Duplicate_Path(Result_Path, Course_Code, Suffix_Index);
    if (Suffix_Index != 1 && Suffix_Index != 2) {
        Message_Box(QStringLiteral("SELECT A FORM OF COURSE CODE ALTERATION "), vbCritical, QStringLiteral("  Empty Type"));
        return;
    }
    // A duplicate may never land on the open file itself, nor in a folder that is not there.
    const QString problem = Duplicate_Path_Problem(Result_Path, target);
    if (!problem.isEmpty()) {
        Message_Box(QStringLiteral("CAN'T DUPLICATE THIS RESULT AS ") + target + QStringLiteral(": ") + problem.toUpper(),
                    vbCritical, QStringLiteral("Duplicate Zararo Database"));
        return;
    }
    // Asked while the result is still on view and its file still held, so answering No leaves the
    // main window untouched.
    if (QFileInfo::exists(target)) {
        if (Message_Box(QStringLiteral("DUPLICATE RESULT DATABASE ALREADY EXIST: ") + target +
                            QStringLiteral("  DO YOU WANT TO OVERWRITE ?"),
                        vbYesNo, QStringLiteral("  Duplicate Zararo in The Format Selected Already Exist")) != vbYes)
            return;
        Wait_Ms(5);
    }

    Student& s = Student::instance();
    // The view is hidden and the file released before copying starts. From here on, a failure has
    // to put the result back on the main window.
    s.Framedistri->hide();
    s.DataGrid1->hide();
    s.Fnd->hide();
    s.DelRange->hide();
    s.releaseResultFile();

    QString why;
    if (!Make_Duplicate(Result_Path, target, Duplicate_Code(Course_Code, Suffix_Index), &why)) {
        // The result goes back on the main window as it was; the earlier duplicate, if any, stays.
        s.Grid_Shown = 0;
        s.display_Result();
        Message_Box(QStringLiteral("ERROR DUPLICATING RESULT DATABASE FILE: ") + Result_Path +
                        QStringLiteral(" ==> ") + target + QStringLiteral("   ") + why,
                    vbCritical, QStringLiteral("Duplicate Zararo Database"));
        // Returning without cancel_Click keeps this window open with the option still chosen, so
        // the user can try again.
        return;
    }
    Message_Box(QStringLiteral("RESULT SUCESSFULY DUPLICATED ") + Result_Path + QStringLiteral(" ==> ") + target,
                vbCritical, QStringLiteral("  Zararo Duplication Sucessful"));
    Wait_Ms(3);
    // Closes as Exit does. The result view is not brought back on this path.
    cancel_Click();
}

void DuplicateDB::cancel_Click()
{
    // Enabled first, so that the main window can take input as soon as this one is gone.
    setMainEnabled(true);
    Unload();
}
