#include "platform/ui/formbase.h"

#include "platform/core/messagehost.h"
#include "support/queued_input.h"

#include "platform/core/events.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class Probe : public Form<Probe> {
public:
    Probe() { ++made; }
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    void Form_Unload() override { ++unloads; }
    int loads = 0, activations = 0;
    static inline int made = 0, unloads = 0;
};

class Dialog : public Form<Dialog> {
public:
    Dialog() { setModalByConvention(true); }
    void Form_Activate() override { ++activations; }
    int activations = 0;
};

// A window whose unload pauses for events, as most of the program's windows do, and looks
// at itself meanwhile.
class Pausing : public Form<Pausing> {
public:
    Pausing()
    {
        button = new QPushButton(QStringLiteral("Go"), this);
        button->resize(80, 30);
        connect(button, &QPushButton::clicked, this, [] { ++clicks; });
    }
    void Form_Load() override
    {
        if (unloadOnLoad)
            Unload();
    }
    void Form_Unload() override
    {
        if (beforePause)
            beforePause(*this);
        Do_Events();
        visibleDuring = isVisible();
        existsDuring = exists();
    }
    QPushButton* button = nullptr;
    std::function<void(Pausing&)> beforePause;
    bool visibleDuring = true, existsDuring = true;
    static inline int clicks = 0;
    static inline bool unloadOnLoad = false;
};

// A dialog as most of the program's are: its activation sets its state afresh and pauses
// for events, its button asks a question or takes an answer typed in.
class Asking : public Form<Asking> {
public:
    Asking() : Form<Asking>(Qt::Tool | Qt::FramelessWindowHint)
    {
        setModalByConvention(true);
        button = new QPushButton(QStringLiteral("Copy"), this);
        button->resize(80, 30);
        connect(button, &QPushButton::clicked, this, [this] {
            ++clicks;
            if (asksByInput)
                Input_Box(QStringLiteral("Code"));
            else
                Message_Box(QStringLiteral("Destination Already Exist !"), vbYesNo);
            folder = QStringLiteral("changed by the user");
        });
    }
    void Form_Activate() override
    {
        ++activations;
        ++everActivated;
        folder = QStringLiteral("home");
        Do_Events();
    }
    QPushButton* button = nullptr;
    QString folder;
    int activations = 0, clicks = 0;
    bool asksByInput = false;
    static inline int everActivated = 0;
};

// Stands in for a window manager: the window system's own activations are not listened to
// while it is there, and it hands the focus to windows as a window manager may, or not at all.
struct FakeWindowManager {
    FakeWindowManager() { FormBase::listenToWindowSystem(false); }
    ~FakeWindowManager() { FormBase::listenToWindowSystem(true); }
    void focus(FormBase* w) { w->windowSystemActivated(); }
    // A click on a button of a window that has not the focus: the focus first, the click
    // queued behind it.
    void clickInto(FormBase* window, QPushButton* button)
    {
        queueClick(button);
        focus(window);
        QCoreApplication::sendPostedEvents();
    }
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Lets the event loop run once, as it does after the command that showed a window.
void backInTheEventLoop()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void activate(QWidget* w)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

TEST(FormBase, OneInstanceMadeAtFirstUseAndFreshAfterUnload)
{
    Probe::made = Probe::unloads = 0;
    EXPECT_FALSE(Probe::exists());
    Probe& first = Probe::instance();
    EXPECT_EQ(&Probe::instance(), &first);
    EXPECT_EQ(Probe::made, 1);
    EXPECT_EQ(first.loads, 1);

    first.loads = 42;
    Probe::unload();
    EXPECT_EQ(Probe::unloads, 1);
    EXPECT_FALSE(Probe::exists());
    flushDeletes();

    Probe& second = Probe::instance();
    EXPECT_EQ(Probe::made, 2);
    EXPECT_EQ(second.loads, 1);
    Probe::unload();
    flushDeletes();
}

TEST(FormBase, ActivationCountsOnlyMovesBetweenOurWindows)
{
    Probe& p = Probe::instance();
    Dialog& d = Dialog::instance();
    activate(&p);
    EXPECT_EQ(p.activations, 1);
    // Back from a message box, or from any window that is not ours: no new activation.
    activate(&p);
    EXPECT_EQ(p.activations, 1);

    activate(&d);
    activate(&p);
    EXPECT_EQ(d.activations, 1);
    EXPECT_EQ(p.activations, 2);

    // An activation that arrives while a message box is up is the box's return, not a move.
    class ActivatingHost final : public MessageHost {
    public:
        QWidget* target = nullptr;
        int messageBox(const QString&, int, const QString&) override
        {
            activate(target);
            return vbOK;
        }
        QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    } host;
    host.target = &d;
    MessageHost* previous = setMessageHost(&host);
    Message_Box(QStringLiteral("x"));
    setMessageHost(previous);
    EXPECT_EQ(d.activations, 1);

    Probe::unload();
    Dialog::unload();
    flushDeletes();
}

TEST(FormBase, ADialogLocksTheMainWindowUntilEveryWayOut)
{
    QWidget main;
    FormBase::setMainForm(&main);
    struct Way {
        const char* what;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"unload", [] { Dialog::unload(); }},
        {"window closed", [] { Dialog::instance().close(); }},
        {"instance destroyed", [] { delete &Dialog::instance(); }},
    };
    for (const Way& w : ways) {
        Dialog::Show();
        EXPECT_FALSE(main.isEnabled()) << w.what;
        w.leave();
        EXPECT_TRUE(main.isEnabled()) << w.what;
        EXPECT_FALSE(Dialog::exists()) << w.what;
        flushDeletes();
    }
    // A window that is no dialog leaves the main window alone.
    Probe::Show();
    EXPECT_TRUE(main.isEnabled());
    Probe::unload();
    flushDeletes();
    FormBase::setMainForm(nullptr);
}

TEST(FormBase, AWindowMayUnloadItselfFromItsOwnHandler)
{
    Probe& p = Probe::instance();
    QObject::connect(&p, &QObject::objectNameChanged, &p, [&p] { p.Unload(); });
    p.setObjectName(QStringLiteral("gone"));
    EXPECT_FALSE(Probe::exists());
    flushDeletes();
    EXPECT_FALSE(Probe::exists());
}

TEST(FormBase, DuringItsUnloadTheWindowIsGoneAndAClickReachesNothing)
{
    QWidget main;
    main.show();
    auto* other = new QPushButton(QStringLiteral("Main"), &main);
    int mainClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++mainClicks; });
    Pausing::clicks = 0;
    Pausing& p = Pausing::Show();
    // Both clicks arrive while the unload pauses.
    p.beforePause = [&](Pausing& self) {
        queueClick(self.button);
        queueClick(other);
    };
    p.Unload();
    EXPECT_FALSE(p.visibleDuring);
    EXPECT_FALSE(p.existsDuring);
    EXPECT_EQ(Pausing::clicks, 0);
    EXPECT_EQ(mainClicks, 0);
    flushDeletes();
    // Afterwards the main window takes clicks again (delivered as the event loop does).
    queueClick(other);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(mainClicks, 1);
}

TEST(FormBase, AWindowItsLoadUnloadedIsNeitherShownNorHandedOutAsLoaded)
{
    Pausing::unloadOnLoad = true;
    EXPECT_EQ(Pausing::loadedInstance(), nullptr);
    EXPECT_FALSE(Pausing::exists());
    Pausing& p = Pausing::Show();  // a window on its way out, never shown
    EXPECT_TRUE(p.isUnloading());
    EXPECT_FALSE(p.isVisible());
    Pausing::unloadOnLoad = false;
    flushDeletes();
    Pausing* loaded = Pausing::loadedInstance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, &Pausing::instance());
    Pausing::unload();
    flushDeletes();
}

// A main window shown, and a window manager that hands out the focus only when told.
class FormBaseActivation : public ::testing::Test {
protected:
    FormBaseActivation()
    {
        main.show();
        FormBase::setMainForm(&main);
    }
    ~FormBaseActivation() override
    {
        FormBase::setMainForm(nullptr);
        Probe::unload();
        flushDeletes();
    }
    FakeWindowManager wm;
    Probe& main = Probe::instance();
};

TEST_F(FormBaseActivation, AWindowTheProgramShowsIsActivatedOnceWhetherOrNotTheWindowSystemDoes)
{

    Asking& w = Asking::Show();
    EXPECT_EQ(w.activations, 0) << "activated once the command that showed it is done";
    backInTheEventLoop();
    EXPECT_EQ(w.activations, 1);
    EXPECT_EQ(FormBase::activeForm(), &w);
    // The window manager's own activation, should one come, is the same one.
    wm.focus(&w);
    EXPECT_EQ(w.activations, 1);

    // Hidden and shown again by the program: a new showing, a new activation.
    w.hide();
    w.show();
    backInTheEventLoop();
    EXPECT_EQ(w.activations, 2);

    // The first click is the button's, also where the window system activates the window
    // with it.
    w.folder = QStringLiteral("picked");
    wm.clickInto(&w, w.button);
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(w.activations, 2);

    Asking::unload();
    flushDeletes();

    // A window shown and unloaded before the event loop comes round is never activated.
    const int before = Asking::everActivated;
    Asking::Show();
    Asking::unload();
    backInTheEventLoop();
    flushDeletes();
    EXPECT_EQ(Asking::everActivated, before);
}

TEST_F(FormBaseActivation, AReturnFromOurBoxIsNoActivationWhereverTheWindowManagerPutsTheFocus)
{
    struct Case {
        const char* what;
        std::function<void(FakeWindowManager&, Asking&, Probe& main)> afterTheBox;
    };
    const Case cases[] = {
        {"back to the window", [](FakeWindowManager& m, Asking& w, Probe&) { m.focus(&w); }},
        {"to the disabled main window, then back",
         [](FakeWindowManager& m, Asking& w, Probe& mainWindow) {
             m.focus(&mainWindow);
             m.focus(&w);
         }},
        {"to the disabled main window, until the user clicks the window",
         [](FakeWindowManager& m, Asking&, Probe& mainWindow) { m.focus(&mainWindow); }},
        {"nowhere", [](FakeWindowManager&, Asking&, Probe&) {}},
    };
    for (const bool byInput : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byInput ? ", input box" : ", message box"));
            // Whatever the box's own window does, the focus leaves ours meanwhile.
            class LeavingHost final : public MessageHost {
            public:
                std::function<void()> during;
                int messageBox(const QString&, int, const QString&) override
                {
                    during();
                    return vbNo;
                }
                QString inputBox(const QString&, const QString&, const QString&) override
                {
                    during();
                    return {};
                }
            } host;
            MessageHost* previous = setMessageHost(&host);

            Asking& w = Asking::Show();
            w.asksByInput = byInput;
            backInTheEventLoop();
            ASSERT_EQ(w.activations, 1);
            EXPECT_FALSE(main.isEnabled());
            // The main window disabled behind the box may also take the focus while it is up.
            host.during = [&] { wm.focus(&main); };

            w.button->click();
            c.afterTheBox(wm, w, main);
            backInTheEventLoop();
            EXPECT_EQ(w.activations, 1);
            EXPECT_EQ(w.folder, QStringLiteral("changed by the user"));
            // The next click is the user's own, and it reaches the button.
            wm.clickInto(&w, w.button);
            EXPECT_EQ(w.clicks, 2);
            EXPECT_EQ(w.activations, 1);

            setMessageHost(previous);
            Asking::unload();
            flushDeletes();
        }
    }
}
