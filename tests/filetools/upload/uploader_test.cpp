#include "filetools/uploader.h"
#include "workspace/uploadopener.h"

#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/core/programsettings.h"
#include "platform/ui/datagrid.h"
#include "results_site.h"
#include "support/main_window.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/wait_for.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Used both for the page the site shows and for the setting it is compared with, so the two agree
// until a test changes the site's account.
const QString kAccount = QStringLiteral("EXAMS OFFICE");
// The same message is expected for a wrong account, a missing site and an upload that breaks off.
const QString kNoConnection = QStringLiteral("POOR OR NO INTERNET CONNECTION .... !");

class UploaderTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        port = site.start();
        ASSERT_NE(port, 0);
        QSettings settings(programsettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Upload/Site"), site.address());
        settings.setValue(QStringLiteral("Upload/Account"), kAccount);
        settings.sync();
        Register_Upload_Window();

        startedMainWindow();
        ASSERT_TRUE(writeResult(path(), {}, {QStringLiteral("NCE/2024/001"), QStringLiteral("NCE/2024/002")}));
        Result_Path = path();
        Course_Code = QStringLiteral("EDU111");
        Course_Title = QStringLiteral("Foundations Of Education");
        Course_Unit = 3;
        Student::instance().display_Result();
    }
    void TearDown() override
    {
        if (Uploader::exists())
            Uploader::unload();
        if (Student::exists())
            Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Set_Upload_Window_Opener({});
    }

    static QString path() { return folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst")); }

    // Runs the command; the window's first activation, once it is shown, loads the upload page.
    Uploader& openWindow()
    {
        Student::instance().upld_Click();
        EXPECT_TRUE(Uploader::exists());
        Uploader& u = Uploader::instance();
        EXPECT_TRUE(waitFor([&u] { return u.Activation_Count > 1; }, 5000));
        return u;
    }

    // No wait running is also the state before one has begun. Where the start may lag behind the
    // click, a test first waits for the expected kind and only then calls this.
    static bool waitsOver(Uploader& u, int ms = 40000)
    { return waitFor([&u] { return u.runningWait() == Uploader::Wait_Kind::None; }, ms); }

    // What a script gives in the window's page.
    static QVariant onPage(Uploader& u, const QString& script)
    {
        QVariant out;
        bool answered = false;
        // runJavaScript returns at once and hands over the value later through the callback, so
        // events must be processed until it has come.
        u.WebBrowser1->page()->runJavaScript(script, [&](const QVariant& v) {
            out = v;
            answered = true;
        });
        waitFor([&] { return answered; }, 10000);
        return out;
    }
    // The file names the listing page shows, one per uploaded file: "name|name|...".
    static std::string listedFiles(Uploader& u)
    {
        return onPage(u, QStringLiteral("Array.from(document.querySelectorAll('td:first-child'))"
                                        ".map(function(c){return c.textContent;}).join('|')"))
            .toString()
            .toStdString();
    }
    static QString fileField(Uploader& u)
    { return onPage(u, QStringLiteral("document.getElementById('fupload1').value")).toString(); }

    // Presses Select and answers our file chooser with file.
    bool choose(Uploader& u, const QString& file)
    {
        bool seen = false;
        // Polls for the chooser from a timer started before the click, so it can be answered even
        // if the click does not return while the chooser is open.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* chooser = u.findChild<QFileDialog*>(QStringLiteral("UploadChooser"));
            if (!chooser || !chooser->isVisible())
                return;
            // Title and filter are checked once, not on each tick of the timer.
            if (!seen) {
                seen = true;
                EXPECT_EQ(chooser->windowTitle(), Uploader::chooserTitle());
                EXPECT_EQ(chooser->nameFilters(), QStringList{QStringLiteral("Zararo Files (*.Rst)")});
            }
            // Typed into the chooser's file name box, as a user may.
            if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(file);
            // Accepted only once the chooser reports exactly this file; until then later ticks
            // enter the name again. The call goes by name because accept is protected in
            // QFileDialog.
            if (chooser->selectedFiles() == QStringList{file})
                QMetaObject::invokeMethod(chooser, "accept");
        });
        answer.start(50);
        u.SelectR->click();
        // A closed chooser is not enough: the window must also have taken over the path and set
        // the chosen file, since the next steps of the tests build on both.
        const bool chosen = waitFor([&] { return seen && u.Chosen_Path == file && !u.Chosen_File.isEmpty(); }, 20000);
        EXPECT_TRUE(chosen) << (seen ? "the chooser was shown" : "no chooser was shown") << "; messages: "
                            << host.prompts().join(u'|').toStdString();
        return chosen;
    }

    // Each test gets a new fixture object, so uploads and page requests count from zero.
    ResultsSite site{kAccount};
    quint16 port = 0;
    ScriptedHost host;
};

}  // namespace

TEST_F(UploaderTest, TheOpenResultReachesTheSiteAndIsListed)
{
    Uploader& u = openWindow();
    Student& s = Student::instance();
    EXPECT_FALSE(s.isEnabled());
    EXPECT_TRUE(s.DataGrid1->isHidden()) << "the result is closed while the window is open";
    EXPECT_EQ(Result_Path, path());
    EXPECT_EQ(u.OsenXPForm1->text(), QStringLiteral("    UPLOAD RESULT DATA:  ") + path());
    // The window is still waiting for the page here, so its notice is visible and its buttons are
    // locked; both turn round once the wait is over.
    EXPECT_TRUE(u.Waitng->isVisible());
    EXPECT_FALSE(u.Frame2->isEnabled());

    ASSERT_TRUE(waitsOver(u));
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    EXPECT_TRUE(u.Frame2->isEnabled());
    EXPECT_FALSE(u.Waitng->isVisible());
    EXPECT_FALSE(u.Frame1->isEnabled()) << "the page takes no input of the user's";
    // Exactly one request, so opening the window does not load the page twice.
    EXPECT_EQ(site.pageRequests(), 1);
    EXPECT_FALSE(u.UploadButton->isEnabled());

    ASSERT_TRUE(choose(u, path()));
    // The page's own file field holds the file, under the folder name that browsers put in place
    // of the real one.
    EXPECT_EQ(fileField(u), QStringLiteral("C:\\fakepath\\EDU1112024-2025.Rst"));
    ASSERT_TRUE(waitFor([&] { return u.UploadButton->isEnabled(); }));
    if (const QByteArray dir = qgetenv("ZARARO_SHOTS"); !dir.isEmpty())
        EXPECT_TRUE(u.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/uploader.png")));

    u.UploadButton->click();
    // Without this step waitsOver could succeed before the upload has begun, and the site would be
    // checked too early.
    ASSERT_TRUE(waitFor([&] { return u.runningWait() == Uploader::Wait_Kind::Upload_Done; }, 10000));
    ASSERT_TRUE(waitsOver(u));
    EXPECT_TRUE(host.shown().isEmpty()) << "a completed upload says nothing";
    ASSERT_EQ(site.uploads().size(), 1);
    EXPECT_EQ(site.uploads()[0].fileName, QStringLiteral("EDU1112024-2025.Rst"));
    EXPECT_EQ(site.uploads()[0].bytes, readFile(path()));
    // The form arrives with an empty "fup" field and the page has no script, so the path can only
    // have been filled in by the window.
    EXPECT_EQ(site.uploads()[0].fup, path());
    EXPECT_EQ(fileField(u), QString()) << "the site answers with the form again";
    EXPECT_TRUE(u.UploadButton->isEnabled());

    u.Display_Uploads->click();
    ASSERT_TRUE(waitsOver(u));
    EXPECT_EQ(u.Frame1->title(), QStringLiteral(" Uploaded Results Data Files: "));
    EXPECT_EQ(listedFiles(u), "EDU1112024-2025.Rst");

    // Once more: the listing, which the site lets the browser keep, is asked for afresh.
    u.RRefresh->click();
    // The form is loaded again first, because the browser is still on the listing, which has no
    // file field.
    ASSERT_TRUE(waitsOver(u));
    ASSERT_TRUE(choose(u, path()));
    u.UploadButton->click();
    // Both conditions are needed: the site records the file before the window has seen the reply,
    // and the window has no running wait before the upload begins.
    ASSERT_TRUE(waitFor([&] { return site.uploads().size() == 2 && u.runningWait() == Uploader::Wait_Kind::None; }));
    u.Display_Uploads->click();
    ASSERT_TRUE(waitsOver(u));
    // The listing may be kept for an hour, so a copy from the browser's cache would still show one
    // name. Two names prove a new request, and also that a repeated file is not merged with the
    // first.
    EXPECT_EQ(listedFiles(u), "EDU1112024-2025.Rst|EDU1112024-2025.Rst");

    // The scroll buttons move the page itself, four arrow-key steps at a time.
    onPage(u, QStringLiteral("document.body.style.height='5000px'"));
    const auto scrolledTo = [&u](int y) {
        return waitFor([&] { return qRound(onPage(u, QStringLiteral("window.scrollY")).toDouble()) == y; }, 5000);
    };
    u.BrowserDN->click();
    // Four steps make 160 pixels, so one step is 40. Down and up again from there must end at 160,
    // and one more up at the top.
    EXPECT_TRUE(scrolledTo(160));
    u.BrowserDN->click();
    u.BroserUP->click();
    EXPECT_TRUE(scrolledTo(160));
    u.BroserUP->click();
    EXPECT_TRUE(scrolledTo(0));
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();

    u.cancel->click();
    EXPECT_FALSE(Uploader::exists());
    EXPECT_TRUE(s.isEnabled());
}

TEST_F(UploaderTest, APageWithAnotherAccountIsNotTheUploadPage)
{
    // Set before the window opens, so the very first page already shows the wrong account. The
    // page loads without error, and only the account tells it apart.
    site.setAccount(QStringLiteral("REGISTRY"));
    Uploader& u = openWindow();
    ASSERT_TRUE(waitsOver(u));
    // Exactly one message, although the load itself succeeded.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, kNoConnection);
    EXPECT_EQ(host.last().title, QStringLiteral("Internet Connection"));
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_TRUE(u.Frame2->isEnabled());
    // The next check waits for any message at all, so the old one has to go first.
    host.clear();

    u.SelectR->click();
    ASSERT_TRUE(waitFor([&] { return !host.shown().isEmpty(); }));
    EXPECT_EQ(host.last().prompt, QStringLiteral("MISSING WEBPAGE ON THE BROWSER .... REFRESH PLEASE !"));
    EXPECT_EQ(host.last().title, QStringLiteral("Inapropriate Webpage or Poor Internet Connection"));
    EXPECT_EQ(host.last().flags, vbCritical);
    host.clear();
    // Called directly, because the upload button is disabled until a file is chosen and a click on
    // a disabled button does nothing.
    u.Uploader_Click();
    ASSERT_TRUE(waitFor([&] { return !host.shown().isEmpty(); }));
    EXPECT_EQ(host.last().prompt, QStringLiteral("MISSING WEBPAGE ON THE BROWSER OR THE DISPLAYED WEBPAGE IS "
                                                 "INAPROPRIATE FOR THIS OPERATION .... REFRESH PLEASE !"));
    EXPECT_EQ(host.last().title, QStringLiteral("Poor Internet Connection or Inapropriate Webpage"));
    EXPECT_TRUE(site.uploads().isEmpty());
    host.clear();

    // The account in other letter case, with blanks around it, is the same account for the
    // wait and for the buttons alike.
    site.setAccount(QStringLiteral(" exams office"));
    // The changed account shows only after a reload, and the form is sent as "no-store", so the
    // refresh gets the new text.
    u.RRefresh->click();
    ASSERT_TRUE(waitsOver(u));
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    EXPECT_TRUE(choose(u, path()));
    EXPECT_TRUE(Uploader::exists());
}

TEST_F(UploaderTest, AMissingSiteReportsNoConnectionAndRefreshRecovers)
{
    site.stop();
    Uploader& u = openWindow();
    ASSERT_TRUE(waitsOver(u));
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, kNoConnection);
    EXPECT_TRUE(Uploader::exists());
    EXPECT_TRUE(u.Frame2->isEnabled());
    host.clear();

    // The settings still hold the old address, so the site has to come back on the same port for
    // the refresh to find it.
    ASSERT_EQ(site.start(port), port);
    u.RRefresh->click();
    ASSERT_TRUE(waitsOver(u));
    EXPECT_TRUE(host.shown().isEmpty());
    // The attempt against the stopped site was never counted, and stopping does not reset the
    // count, so this one request is the refresh.
    EXPECT_EQ(site.pageRequests(), 1);
}

TEST_F(UploaderTest, AnUploadThatBreaksOffReportsNoConnection)
{
    Uploader& u = openWindow();
    ASSERT_TRUE(waitsOver(u));
    ASSERT_TRUE(choose(u, path()));
    // The site goes away after the file was chosen, so the page is complete in the browser and
    // only the sending can fail.
    site.stop();
    u.Uploader_Click();
    ASSERT_TRUE(waitFor([&] { return u.runningWait() == Uploader::Wait_Kind::Upload_Done; }, 10000));
    // Twice the usual limit, to leave the window time to give up by itself.
    ASSERT_TRUE(waitsOver(u, 80000));
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, kNoConnection);
    EXPECT_EQ(host.last().title, QStringLiteral("Internet Connection"));
    EXPECT_TRUE(u.Frame2->isEnabled());
}

TEST_F(UploaderTest, ACopyOfTheSameNameInAnotherFolderIsNotThePresentCourse)
{
    const QString stale = home.file(QStringLiteral("Desktop/old/2024_2025/EDU1112024-2025.Rst"));
    ASSERT_TRUE(writeResult(stale));
    Uploader& u = openWindow();
    ASSERT_TRUE(waitsOver(u));
    ASSERT_TRUE(choose(u, stale));
    ASSERT_TRUE(waitFor([&] { return u.UploadButton->isEnabled(); }));
    u.UploadButton->click();
    ASSERT_TRUE(waitFor([&] { return !host.shown().isEmpty(); }));
    EXPECT_EQ(host.last().prompt, QStringLiteral("SELECT THE PRESENT COURRSE TO UPLOAD: ") + path());
    EXPECT_EQ(host.last().title, QStringLiteral("Wrong Zararo"));
    EXPECT_EQ(host.last().flags, vbCritical);
    // The page runs scripts in the order they are given: once it has answered one given
    // after the refusal, a press of its submit control would have been made, and its wait begun.
    onPage(u, QStringLiteral("1"));
    EXPECT_EQ(u.runningWait(), Uploader::Wait_Kind::None);
    EXPECT_TRUE(site.uploads().isEmpty());
}

// Exit, or the window manager's close box, which ends the window the same way.
TEST_F(UploaderTest, ExitDuringEachWaitClosesTheWindowQuietly)
{
    using Kind = Uploader::Wait_Kind;
    struct Case {
        const char* what;
        Kind wait;
    };
    const Case cases[] = {{"page", Kind::Upload_Page}, {"upload", Kind::Upload_Done}, {"listing", Kind::Upload_List}};
    for (const bool closeBox : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (closeBox ? " closed" : " exit"));
        Result_Path = path();
        if (c.wait == Kind::Upload_Page)
            site.hold(true);
        Uploader& u = openWindow();
        if (c.wait != Kind::Upload_Page) {
            ASSERT_TRUE(waitsOver(u));
            if (c.wait == Kind::Upload_Done)
                ASSERT_TRUE(choose(u, path()));
            site.hold(true);
            if (c.wait == Kind::Upload_Done)
                u.Uploader_Click();
            else
                u.Display_Uploads->click();
        }
        ASSERT_TRUE(waitFor([&] { return u.runningWait() == c.wait; }, 10000));
        ASSERT_TRUE(waitFor([&] { return site.heldRequests() > 0; }, 10000));
        if (closeBox)
            u.close();
        else
            u.cancel->click();
        EXPECT_FALSE(Uploader::exists());
        EXPECT_TRUE(Student::instance().isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The stalled answer goes out after the window has gone.
        QSignalSpy sent(&site, &ResultsSite::answered);
        const int held = site.heldRequests();
        site.hold(false);
        ASSERT_TRUE(waitFor([&] { return sent.count() >= held; }, 10000));
        Do_Events();
        EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    }
}
