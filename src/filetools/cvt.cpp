#include "filetools/cvt.h"

#include "filetools/rules/convert.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/messagehost.h"
#include "platform/core/programsettings.h"
#include "platform/core/resultfiles.h"
#include "platform/ui/controls.h"
#include "platform/ui/twips.h"
#include "workspace/courseinfo.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr double kWidth = 10230, kHeight = 7440;

}  // namespace

CVT::CVT() : Form<CVT>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CVT"));
    setWindowTitle(QStringLiteral("Zararo Database Format"));
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 = controls::titleStrip(this, QStringLiteral("Zararo Database Format"), controls::titleFont(), kWidth, 450);

    ConvertDB = controls::button(this, QStringLiteral("Convert"), "ConvertDB", 7560, 4320, 1935, 1095);
    ExitAddscore = controls::button(this, QStringLiteral("Exit"), "ExitAddscore", 7560, 5640, 1935, 1125);
    for (QPushButton* b : {ConvertDB, ExitAddscore})
        b->setFont(controls::boldFont(12));
    connect(ConvertDB, &QPushButton::clicked, this, &CVT::ConvertDB_Click);
    connect(ExitAddscore, &QPushButton::clicked, this, &CVT::ExitAddscore_Click);

    Waitng = new QLineEdit(QStringLiteral("W a i t,  Converting . . . ."), this);
    Waitng->setObjectName(QStringLiteral("Waitng"));
    Waitng->setReadOnly(true);
    Waitng->setAlignment(Qt::AlignCenter);
    Waitng->setFont(controls::boldFont(14.25, QStringLiteral("Arial Black")));
    Waitng->setStyleSheet(QStringLiteral("QLineEdit { color: #ffffff; background: #400000; }"));
    twips::setGeometry(Waitng, 5520, 3360, 5295, 525);
    Waitng->hide();

    Timer1 = keepInFront(400);
    centreOnScreen();
}

void CVT::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0xE0, 0xDF, 0xE3));
}

// The second test sees what the first call did. A hidden grid that the first call brings up gets a
// second call, while a grid already showing gets just one.
void CVT::reloadMainView()
{
    Student& s = Student::instance();
    if (s.DataGrid1->isHidden())
        s.Displayre_Click();
    if (!s.DataGrid1->isHidden())
        s.Displayre_Click();
}

void CVT::Form_Activate()
{
    // Once per showing: coming back to the window from the main window asks nothing again.
    if (m_gatePassed)
        return;
    m_gatePassed = true;
    reloadMainView();
    const QString marker = Convert_Marker_Path();
    if (fileops::exists(marker))
        return;
    const QString expected = programsettings::convertAccessCode();
    if (!Access_Code_Set(expected)) {
        // No answer could be right: the user is told what to mend instead of being asked.
        Message_Box(QStringLiteral("THE ACCESS CODE OF THE CONVERSION IS NOT SET: GIVE [Convert] AccessCode A VALUE "
                                   "IN ") +
                        programsettings::filePath(),
                    vbCritical, QStringLiteral("Code"));
    } else if (Access_Code_Accepted(Input_Box(QString(), QString()), expected)) {
        fileops::writeFileAtomic(marker, QByteArray());
        return;
    } else {
        Message_Box(QStringLiteral("  WRONG CODE  "), vbCritical, QStringLiteral("Code"));
    }
    setMainEnabled(true);
    Wait_Ms(5);
    Unload();
}

void CVT::showResult(const QString& path)
{
    Student& s = Student::instance();
    // The path and the flag must be in place before display_Result runs, since it works on the
    // main window's current state.
    Result_Path = path;
    s.Grid_Shown = 0;
    s.display_Result();
    Show_Course_On_Main();
}

void CVT::ConvertDB_Click()
{
    ConvertDB->setEnabled(false);
    // Leaving in the middle would leave the main window without its result.
    ExitAddscore->setEnabled(false);
    Waitng->move((width() - Waitng->width()) / 2, (height() - Waitng->height()) / 3);
    Do_Events();
    Waitng->show();
    Do_Events();

    const QString kept = Result_Path;
    fileops::StagedFile work(kept);
    const Course_Header header = Open_Course_Header();

    // A change typed into the grid reaches the file before its rows are read.
    reloadMainView();
    Do_Events();
    QString why;
    bool ok = Build_Converted_Result(kept, work, header, &why);
    Student& s = Student::instance();
    if (ok) {
        s.CloseRst_Click();
        Wait_Ms(20);
        ok = resultfiles::commit(work, &why);
    }
    showResult(kept);
    Waitng->hide();
    ExitAddscore->setEnabled(true);
    if (!ok) {
        Message_Box(QStringLiteral("ERROR CONVERTING RESULT DATABASE FILE: ") + kept +
                        QStringLiteral("  THE RESULT IS LEFT AS IT WAS.   ") + why,
                    vbCritical, QStringLiteral("Zararo Conversion"));
        return;
    }
    Message_Box(QStringLiteral("Conversion Sucesful ! "), vbOKOnly, QStringLiteral("Zararo Conversion"));
}

void CVT::ExitAddscore_Click()
{
    setMainEnabled(true);
    Unload();
}
