#include "platform/ui/formbase.h"

#include "platform/core/messagehost.h"
#include "platform/ui/inputhold.h"
#include "platform/ui/onscreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

QPointer<QWidget> FormBase::s_main;
QPointer<FormBase> FormBase::s_lastActive;
bool FormBase::s_listening = true;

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
    // Set before Form_Load(), so a runLoad() called from within it returns at once.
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
    if (m_keep && keepForNextUse())
        return;
    deleteLater();
}

void FormBase::reuse()
{
    m_unloading = false;
    m_loaded = false;
    Form_Reuse();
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

void FormBase::activate()
{
    if (m_unloading || s_lastActive == this)
        return;
    s_lastActive = this;
    Form_Activate();
}

void FormBase::windowSystemActivated()
{
    // While a message box is up the activations are the box's and its return's; a window
    // that is disabled is one the user cannot have moved to.
    if (messageBoxShowing() || !isEnabled())
        return;
    activate();
}

void FormBase::activateWhenShown()
{
    QPointer<FormBase> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible() || self->m_unloading)
            return;
        // Shown and at once asked something: activated once the box has been answered.
        if (messageBoxShowing()) {
            QTimer::singleShot(50, self, [self] {
                if (self)
                    self->activateWhenShown();
            });
            return;
        }
        self->activate();
    });
}

void FormBase::listenToWindowSystem(bool on) { s_listening = on; }

bool FormBase::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && s_listening)
        windowSystemActivated();
    return QWidget::event(e);
}

void FormBase::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Shown by the program, not given back by the window system after being minimised.
    if (!e->spontaneous() && this != s_main)
        activateWhenShown();
}

void FormBase::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // A window the program hides is no longer the one the user is in; shown again, it is
    // activated again.
    if (!e->spontaneous() && s_lastActive == this)
        s_lastActive = nullptr;
}

void FormBase::closeEvent(QCloseEvent* e)
{
    e->accept();
    Unload();
}
