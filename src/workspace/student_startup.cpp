// The main window's first activation: folders, the single-instance lock, the tidying of
// the result folder, the status-bar layout.

#include "workspace/student.h"

#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/messagehost.h"
#include "platform/core/vbtext.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "workspace/rules/housekeeping.h"
#include "workspace/rules/mainmodule.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <QLayout>

namespace {

// A lock not taken ends this start: the user is told why.
void Refuse_Start(const Instance_Check& check)
{
    if (check.lock == Instance_Lock::Held_Elsewhere)
        Message_Box(QStringLiteral("ANOTHER INSTANCE OF THIS PROGRAM IS CURRENTLY RUNNING ON THIS COMPUTER !!!"),
                    vbOKOnly, QStringLiteral("Double Loading"));
    else
        Message_Box(QStringLiteral("THE PROGRAM CANNOT START: ") +
                        (check.folderUsable ? QStringLiteral("ITS LOCK FILE ") + check.lockPath
                                            : QStringLiteral("ITS SETTINGS FOLDER ") + folders::settingsDir()) +
                        QStringLiteral(" CANNOT BE USED (") + check.why + QStringLiteral(")"),
                    vbCritical, QStringLiteral("Zararo Start Error"));
    End_Process();
}

}  // namespace

void Student::showAtStart()
{
    showMaximized();
    raise();
    activateWindow();
    QTimer::singleShot(1000, this, [this] {
        if (First_Activation_Count == 0 && FormBase::activeForm() == nullptr)
            Form_Activate();
    });
}

void Student::Form_Activate()
{
    if (First_Activation_Count != 0 || m_activating)
        return;
    if (waitForFirstFrame())
        return;
    buildHiddenParts();
    // The pauses below let other activations through; the work runs once.
    m_activating = true;

    // The load's pause, then the activation's own.
    Wait_Ms(10);
    Wait_Ms(10);
    // The lock is taken before anything is deleted: a second start must leave the files
    // of the running instance alone, so it may only create folders before it gives up.
    Make_Program_Folders();
    if (const Instance_Check check = Check_Double_Loading(); check.lock != Instance_Lock::Taken)
        Refuse_Start(check);
    // First of all: a journal whose result is gone would be played into the next file that
    // arrives under that name.
    Remove_Orphan_Journals();
    Settle_Result_Journals();
    if (!fileops::exists(folders::settingsFile(QStringLiteral("Unlock_DB.Dll"))))
        Create_Unlock_DB();
    Delete_Leftover_Files();

    First_Activation_Count = 1;
    Finder_State = 0;
    Arrange_Result_Folder();

    // The panels were designed for a screen 20490 twips wide.
    if (layout())
        layout()->activate();
    const int designWidths[7] = {0, 300, 1, 275, 145, 165, 110};
    const double scale = twips::width(Status1) / 20490.0 * 1.3;
    for (int i = 1; i <= 6; ++i)
        Status1->setPanelWidth(i, int(vb::Round_Even(designWidths[i] * scale)));

    Main_Caption = windowTitle();
    DataGrid1->setFontSize(14);
    Do_Events();
    m_activating = false;
}

namespace {

// Runs the first activation once the window has shown its first frame.
class FirstFrameWait final : public QObject {
public:
    FirstFrameWait(Student* s, QWindow* w) : QObject(s), m_s(s) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // The frame is painted while the exposure is handled; the work follows it.
            QTimer::singleShot(0, m_s, [s = m_s, self = this] {
                self->deleteLater();
                s->Form_Activate();
            });
        }
        return false;
    }

private:
    Student* m_s;
};

// Makes the main window's hidden parts at the first input event of the user, should one
// come before the first activation has made them: every handler may reach them.
class HiddenPartsOnInput final : public QObject {
public:
    explicit HiddenPartsOnInput(Student* s) : QObject(s), m_s(s) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
            qApp->removeEventFilter(this);
            m_s->buildHiddenParts();
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    Student* m_s;
};

}  // namespace

void Student::makeHiddenPartsBeforeInput() { new HiddenPartsOnInput(this); }

bool Student::waitForFirstFrame()
{
    if (m_firstFrameWaited)
        return false;
    QWindow* w = windowHandle();
    if (!isVisible() || !w || w->isExposed())
        return false;
    m_firstFrameWaited = true;
    new FirstFrameWait(this, w);
    return true;
}

void Student::Arrange_Result_Folder()
{
    if (Reset_Settings_Folder())
        Do_Events();

    const QStringList loose = Loose_Result_Files();
    if (!loose.isEmpty()) {
        const double w = twips::width(Arange_File);
        const double h = twips::height(Arange_File);
        twips::setGeometry(Arange_File, (twips::width(Canvas) - w) / 2, twips::height(this) / 3, w, h);
        Arange_File->show();
        Arange_File->raise();
        setEnabled(false);
        Do_Events();
    }
    for (const QString& name : loose) {
        // A file that cannot be moved stays where it is; the others still get sorted.
        Arrange_Result_File(name);
        Wait_Ms(5);
    }
    Remove_Empty_Session_Folders();

    Arange_File->hide();
    setEnabled(true);
    Do_Events();
}
