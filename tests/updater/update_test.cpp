/*
 * Drives the updater's window with events sent straight to its widgets and checks its text, its
 * layout and the folders on disk. The first activation runs the update, so the path of the new
 * build has to be set before it; later activations must leave everything alone.
 */
#include "updater/update.h"
#include "updater/replace.h"
#include "updater/updater_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace updatertest;

namespace {

// sendEvent returns after the handlers have run, so a caller can check the outcome at once.
void activate(QWidget* w)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &e);
}

void click(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The release names the left button as its cause but NoButton as still held, as Qt reports a
    // real one.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

class UpdateWindowTest : public UpdaterTest {
protected:
    // The first folder holds the old program; in the second the program cannot be replaced.
    void installOneGoodOneBroken()
    {
        writeWithMode(folder1() + "/Zararo", oldProgram(), kInstalledMode);
        writeFile(folder2() + "/Zararo/in the way", "a folder where the program should be");
        writeFile(folder2() + "/readme.txt", "Zararo");
        putNewBuild();
    }
    // Sets the path before show, so that an activation that comes with showing the window would
    // already find it.
    Update& shown()
    {
        window.New_Build = newBuild();
        window.show();
        return window;
    }
    Update window;
};

TEST_F(UpdateWindowTest, TheFirstActivationUpdatesOnceAndShowsEveryOutcomeAboveTheOkPicture)
{
    installOneGoodOneBroken();
    Update& w = shown();
    EXPECT_TRUE(w.Label1->text().isEmpty());

    activate(&w);
    const QString target1 = folder1() + "/Zararo", target2 = folder2() + "/Zararo";
    EXPECT_EQ(w.Label1->text(), target1 + " UPDATED\nEror Copying Zararo.exe file (" + target2 + " is not a file)");
    EXPECT_EQ(readFile(target1), newProgram());
    // Every line can be read, and none runs under the Ok picture.
    EXPECT_GE(w.Label1->height(), w.Label1->heightForWidth(w.Label1->width()));
    EXPECT_LE(w.Label1->geometry().bottom(), w.Image1->geometry().top());

    // Later activations run nothing again.
    putNewBuild(program("a later build"));
    // The build on disk has changed since the first run, so a second run would show in the
    // installed bytes.
    activate(&w);
    EXPECT_EQ(readFile(target1), newProgram());
}

TEST_F(UpdateWindowTest, NothingInstalledLeavesTheTextEmpty)
{
    putNewBuild();
    Update& w = shown();
    activate(&w);
    EXPECT_TRUE(w.Label1->text().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder1() + "/Zararo"));
}

TEST_F(UpdateWindowTest, TheOkPictureAndTheCloseBoxEndTheProgram)
{
    // Closing uses up the window, so each way of closing gets a new one.
    for (bool byCloseBox : {false, true}) {
        Update w;
        w.show();
        ASSERT_TRUE(w.isVisible());
        if (byCloseBox)
            w.CloseBox->click();
        else
            click(w.Image1);
        // The only window closed: the application's loop ends with it.
        EXPECT_FALSE(w.isVisible()) << (byCloseBox ? "close box" : "Ok picture");
    }
    // Closing the last window ends the event loop only while this setting is on.
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

}  // namespace
