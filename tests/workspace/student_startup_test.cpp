// The main window as the program starts it: its first frame before its hidden parts and
// before the start-up work.

#include "workspace/student.h"

#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

namespace {

class FirstFrameFirstTest : public HomeTest {
protected:
    void SetUp() override { s = &Student::instance(); }
    void TearDown() override
    {
        if (Student::exists())
            Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Student* s = nullptr;
    ScriptedHost host;
};

TEST_F(FirstFrameFirstTest, TheFirstActivationWaitsForTheFirstFrameAndMakesTheHiddenParts)
{
    EXPECT_EQ(s->DataGrid1, nullptr);
    EXPECT_EQ(s->Framedistri, nullptr);
    s->show();
    // Activated before the window is on the screen: nothing is done yet.
    s->Form_Activate();
    EXPECT_EQ(s->First_Activation_Count, 0);
    EXPECT_EQ(s->DataGrid1, nullptr);

    ASSERT_TRUE(waitFor([this] { return s->startUpWorkDone(); }));
    // The pictures drawn meanwhile are in place.
    for (const QLabel* picture : {s->logo, s->Image1, s->Image2})
        EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
    ASSERT_NE(s->DataGrid1, nullptr);
    EXPECT_TRUE(s->DataGrid1->isHidden());
    EXPECT_TRUE(QFileInfo(folders::settingsFile(QStringLiteral("Settings.Dat"))).exists());

    // Made late, they still lie where they would have lain: under the logo, its banner and
    // letters, with the tidying banner over everything.
    const QObjectList order = s->Canvas->children();
    const qsizetype logo = order.indexOf(s->logo);
    for (QWidget* part : std::initializer_list<QWidget*>{s->Framedistri, s->Fnd, s->DelRange, s->DataGrid1,
                                                         s->EX_EX, s->Update})
        EXPECT_LT(order.indexOf(part), logo) << part->objectName().toStdString();
    EXPECT_EQ(order.indexOf(s->Arange_File), order.size() - 1);
}

TEST_F(FirstFrameFirstTest, AKeyBeforeTheFirstActivationFindsTheHiddenPartsMade)
{
    ASSERT_EQ(s->DataGrid1, nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    QApplication::sendEvent(s, &key);
    EXPECT_NE(s->DataGrid1, nullptr);
    EXPECT_NE(s->TFind, nullptr);
    EXPECT_NE(s->Arange_File, nullptr);
}

}  // namespace
