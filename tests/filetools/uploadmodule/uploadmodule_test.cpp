// The upload window as the program itself reaches it: from the module the executable
// carries, loaded the first time the upload command runs.

#include "filetools/uploadloader.h"
#include "filetools/uploadopener.h"

#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/core/programsettings.h"
#include "../upload/results_site.h"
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
#include <QGroupBox>
#include <QSettings>

#include <functional>

#include <gtest/gtest.h>

namespace {

class UploadModuleTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        ASSERT_NE(site.start(), 0);
        QSettings settings(programsettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Upload/Site"), site.address());
        settings.setValue(QStringLiteral("Upload/Account"), QStringLiteral("EXAMS OFFICE"));
        settings.sync();

        startedMainWindow();
        const QString path = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst"));
        ASSERT_TRUE(writeResult(path, {}, {QStringLiteral("NCE/2024/001")}));
        Result_Path = path;
        Course_Code = QStringLiteral("EDU111");
        Course_Unit = 3;
        Student::instance().display_Result();
    }
    void TearDown() override
    {
        if (QWidget* w = uploadWindow())
            w->close();
        if (Student::exists())
            Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Set_Upload_Window_Opener({});
    }

    static QWidget* uploadWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Uploader") && w->isVisible())
                return w;
        return nullptr;
    }

    ResultsSite site{QStringLiteral("EXAMS OFFICE")};
    ScriptedHost host;
};

TEST_F(UploadModuleTest, TheCarriedModuleShowsTheUploadWindowOnTheSitesPage)
{
    Register_Upload_Module();
    Student::instance().upld_Click();
    QWidget* w = uploadWindow();
    ASSERT_NE(w, nullptr) << host.prompts().join(u'\n').toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Student::instance().isEnabled());

    // Where no window manager hands out activation, the window is told of it by hand.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    auto* buttons = w->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(waitFor([&] { return buttons->isEnabled() && site.pageRequests() == 1; }));
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();

    // A second command finds the module loaded.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waitFor([] { return Student::instance().isEnabled(); }, 5000));
    Student::instance().display_Result();
    Student::instance().upld_Click();
    EXPECT_NE(uploadWindow(), nullptr);
}

TEST_F(UploadModuleTest, AnImageThatIsNoModuleIsReportedAndTheMainWindowComesBack)
{
    struct Case {
        const char* what;
        QByteArray image;
    };
    const Case cases[] = {
        {"no module at all", QByteArray()},
        {"bytes that are not a module", QByteArrayLiteral("\x7f" "ELF but not really")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        Register_Upload_Module(QByteArrayView(c.image));
        Student::instance().upld_Click();
        EXPECT_EQ(uploadWindow(), nullptr);
        ASSERT_EQ(host.shown().size(), 1);
        EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("THE UPLOAD WINDOW CANNOT BE OPENED: ")))
            << host.last().prompt.toStdString();
        EXPECT_GT(host.last().prompt.size(), QStringLiteral("THE UPLOAD WINDOW CANNOT BE OPENED: ").size());
        EXPECT_EQ(host.last().title, QStringLiteral("Zararo Upload Error"));
        EXPECT_TRUE(Student::instance().isEnabled());
    }
}

}  // namespace
