#pragma once
// The base of every window of the program.
//
// Each window has one default instance, made the first time it is used (instance()) and
// destroyed when it is unloaded; the next use makes a fresh one (or takes up the one kept,
// see setKeptBetweenUses). Three hooks follow the window's life: Form_Load when the
// instance is made, Form_Activate when the window becomes the active one of our windows,
// Form_Unload when it goes away.
//
// Activation: a window the program shows is activated once it is shown, whether or not a
// window manager hands it the focus (the main window excepted: its first activation is the
// program's start, which main() sequences itself). Afterwards it is activated again when
// the user moves to it from another of our windows. Returning from a message or input box
// is no such move, and neither is the window manager handing the focus to a disabled window
// (the main window while a dialog is open), which the user cannot be working in.
//
// Dialogs are modal by convention: a dialog window disables the main window when it loads
// and every way out of it (Unload, the window being closed, the instance being destroyed)
// enables the main window again. The main window's timers keep running meanwhile.

#include <QPointer>
#include <QWidget>

#include <utility>

class QTimer;

class FormBase : public QWidget {
    Q_OBJECT
public:
    ~FormBase() override;

    // The main window, which dialogs disable while they are open.
    static void setMainForm(QWidget* main);
    static QWidget* mainForm();
    static void setMainEnabled(bool on);

    // The window the user last moved to.
    static FormBase* activeForm();

    // The window system reports that this window has become the active window (its
    // WindowActivate event comes here; tests call it as a window manager would). Runs
    // Form_Activate when that is an activation of ours (see above).
    void windowSystemActivated();
    // For tests that stand in for the window system: while off, its own activations are not
    // listened to, and only calls of windowSystemActivated() arrive.
    static void listenToWindowSystem(bool on);

    // Hides the window and ends it being the default instance, runs Form_Unload with the
    // user's input held off (Form_Unload may pause for events: a click then reaches no
    // window, and naming the window meanwhile makes a fresh one), gives the main window back
    // when modal, and destroys the window once control is back in the event loop, so a
    // handler of the window may unload its own window.
    void Unload();
    bool isUnloading() const { return m_unloading; }

    // Raises the window unless a message box or another modal box is showing: the boxes
    // must stay on top of everything.
    void bringToFront();

protected:
    explicit FormBase(Qt::WindowFlags flags = {});

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    // Call in the constructor of a dialog window.
    void setModalByConvention(bool on) { m_modal = on; }
    // A window that is dear to build may stay built when it is unloaded: hidden, and no
    // longer the default instance, it becomes the next use's instance, which Form_Reuse puts
    // back as it was built before the load runs again. Off again, the next use builds anew.
    void setKeptBetweenUses(bool on) { m_keep = on; }
    virtual void Form_Reuse() {}
    bool modalByConvention() const { return m_modal; }
    // Brings the window to the front every intervalMs (see bringToFront).
    QTimer* keepInFront(int intervalMs);
    // Places the window in the middle of the primary screen.
    void centreOnScreen();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // Made by Form<T>::instance(): runs the load once the object is complete.
    void runLoad();
    virtual void releaseInstance() {}
    // Keeps the unloaded window for the next use; false when there is one kept already.
    virtual bool keepForNextUse() { return false; }
    // Takes a kept window up again as the next use's instance.
    void reuse();

private:
    // Form_Activate, unless the window is already the active one of ours.
    void activate();
    // The activation of a window just shown, once control is back in the event loop.
    void activateWhenShown();

    bool m_modal = false;
    bool m_keep = false;
    bool m_unloading = false;
    bool m_loaded = false;
    static QPointer<QWidget> s_main;
    static QPointer<FormBase> s_lastActive;
    static bool s_listening;
};

template <class T>
class Form : public FormBase {
public:
    // The default instance, made (and loaded) on first use. When its load unloaded it again,
    // this is the window on its way out (alive until control is back in the event loop);
    // loadedInstance() tells the two apart.
    static T& instance()
    {
        if (!s_instance) {
            T* made = std::exchange(s_kept, nullptr);
            if (made)
                made->reuse();
            else
                made = new T();
            s_instance = made;
            made->runLoad();
            return *made;
        }
        return *s_instance;
    }
    // As instance(), but null when the load unloaded the window.
    static T* loadedInstance()
    {
        instance();
        return s_instance;
    }
    static bool exists() { return s_instance != nullptr; }
    // Loads the window when needed, shows it and makes it the active window (unless its load
    // unloaded it).
    static T& Show()
    {
        T& f = instance();
        if (!f.isUnloading()) {
            f.show();
            f.raise();
            f.activateWindow();
        }
        return f;
    }
    static void unload()
    {
        if (s_instance)
            s_instance->Unload();
    }

protected:
    explicit Form(Qt::WindowFlags flags = {}) : FormBase(flags) {}
    ~Form() override
    {
        releaseInstance();
        if (s_kept && static_cast<Form<T>*>(s_kept) == this)
            s_kept = nullptr;
    }
    void releaseInstance() override
    {
        if (s_instance && static_cast<Form<T>*>(s_instance) == this)
            s_instance = nullptr;
    }
    bool keepForNextUse() override
    {
        if (s_kept)
            return false;
        s_kept = static_cast<T*>(this);
        return true;
    }

private:
    inline static T* s_instance = nullptr;
    inline static T* s_kept = nullptr;
};
