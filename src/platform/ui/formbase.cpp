#include "platform/ui/formbase.h"

#include "platform/core/messagehost.h"
#include "platform/ui/inputhold.h"
#include "platform/ui/onscreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

QPointer<QWidget> FormBase::s_main;
QPointer<FormBase> FormBase::s_lastActive;

FormBase::FormBase(Qt::WindowFlags flags) : QWidget(nullptr, flags) { InputHold::holdDuringPauses(); }

FormBase::~FormBase()
{
    // A dialog destroyed by any road still gives the main window back.
    if (m_modal)
        setMainEnabled(true);
}

void FormBase::setMainForm(QWidget* main) { s_main = main; }
QWidget* FormBase::mainForm() { return s_main.data(); }

void FormBase::setMainEnabled(bool on)
{
    if (s_main)
        s_main->setEnabled(on);
}

FormBase* FormBase::activeForm() { return s_lastActive.data(); }

void FormBase::runLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_modal)
        setMainEnabled(false);
    Form_Load();
}

void FormBase::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    hide();
    releaseInstance();
    if (s_lastActive == this)
        s_lastActive = nullptr;
    {
        const InputHold hold(InputHold::Held::UserInput);
        Form_Unload();
    }
    if (m_modal)
        setMainEnabled(true);
    deleteLater();
}

void FormBase::bringToFront()
{
    if (messageBoxShowing() || QApplication::activeModalWidget())
        return;
    if (isVisible() && !m_unloading)
        raise();
}

QTimer* FormBase::keepInFront(int intervalMs)
{
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, &FormBase::bringToFront);
    timer->start();
    return timer;
}

void FormBase::centreOnScreen()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    // A window larger than the screen shows its top left, where its title and buttons begin.
    Keep_On_Screen(this);
}

bool FormBase::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !m_unloading) {
        // Coming back from a message box (or any box that is not one of our windows) leaves
        // the last active window unchanged, so it is no activation.
        if (!messageBoxShowing() && s_lastActive != this) {
            s_lastActive = this;
            Form_Activate();
        }
    }
    return QWidget::event(e);
}

void FormBase::closeEvent(QCloseEvent* e)
{
    e->accept();
    Unload();
}
