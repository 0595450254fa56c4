/*
 * Drives the copy window as a user would: open it from the main form, choose a folder in the
 * Chooser, then copy or delete. The tests judge the boxes the scripted host was shown, the files
 * on disk and the state of both windows. The recurring rule is that the open result comes first:
 * whatever a copy or a deletion does, the result file keeps its contents and the form ends up
 * holding it. The host records boxes until it is cleared, so a count of boxes depends on where
 * host.clear() stands.
 */
#include "filetools/copydatabase.h"

#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/resultfiles.h"
#include "platform/ui/filechooser.h"
#include "support/list_texts.h"
#include "support/qt_print.h"
#include "workspace/open_result.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kName = QStringLiteral("EDU1112024-2025.Rst");
const QString kCopyFailed = QStringLiteral(
    "The Zararo DataDase File CANNOT be Copied to the Specified destination. The Drive/Disc may be BAD or UNUSABLE or "
    "READONLY");

class CopyDataBaseTest : public OpenResultTest {
protected:
    // CopyDataBase is reached through one shared instance, so a window left open would carry over
    // into the next test. It goes before the base fixture is taken down, and exists() is asked
    // first because a test may have closed it already.
    void TearDown() override
    {
        if (CopyDataBase::exists())
            CopyDataBase::unload();
        OpenResultTest::TearDown();
    }

    QString stick() const { return home.file("Desktop/stick"); }

    // Opens the window as the Tools menu does.
    CopyDataBase& showCopy()
    {
        s().Copy_Database_Click();
        Do_Events();
        CopyDataBase& w = CopyDataBase::instance();
        // If the events brought no activation, RDS is still empty and the step is run by hand. The
        // check keeps it from running twice.
        if (w.RDS->text().isEmpty())
            w.Form_Activate();
        return w;
    }
    bool resultHeld() { return folders::samePath(s().Adodc1->path(), Result_Path); }
    // Selects name in the file list and runs Delete, answering Yes to its question.
    void deleteWithYes(CopyDataBase& w, const QString& name)
    {
        // A failed ASSERT leaves only this helper and the calling test goes on, so callers check
        // the boxes and files themselves. Clearing the host first makes their count cover this one
        // deletion.
        ASSERT_TRUE(w.Chooser->selectName(name));
        host.clear();
        host.answer(vbYes);
        w.Del_Click();
    }
    void ctrlR(CopyDataBase& w)
    {
        // The text is control character 0x12, or 18, R being the 18th letter, as a keyboard sends
        // it with Ctrl. The event goes straight to the list, so the window needs no focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
        QCoreApplication::sendEvent(w.Lst3, &press);
    }
};

TEST_F(CopyDataBaseTest, TheCopyLandsUnderTheResultsNameAndIsSelected)
{
    openResult({{"14/13500", 10, 10, 10, 40}, {"14/13501"}});
    QDir().mkpath(stick());
    CopyDataBase& w = showCopy();
    EXPECT_FALSE(s().isEnabled());
    EXPECT_EQ(w.RDS->text(), path());
    EXPECT_EQ(w.Dir1->Path(), home.path());
    EXPECT_EQ(w.RDD->text(), "Destination: " + home.path());
    EXPECT_FALSE(w.Del->isEnabled());
    EXPECT_EQ(w.DB_File(), kName);

    ASSERT_TRUE(w.Chooser->goTo(stick()));
    EXPECT_EQ(w.RDD->text(), "Destination: " + stick());
    w.COPPY_Click();
    const QString copy = folders::join(stick(), kName);
    EXPECT_TRUE(host.shown().isEmpty());  // nothing to overwrite, nothing asked
    EXPECT_TRUE(fileops::sameContents(copy, path()));
    // Hidden files are listed as well: nothing but the finished copy may remain, so a working file
    // left in the folder would fail here.
    EXPECT_EQ(QDir(stick()).entryList(QDir::Files | QDir::Hidden), QStringList({kName}));
    EXPECT_EQ(w.File1->FileName(), kName);
    EXPECT_EQ(w.Lst3->Text(), kName);
    EXPECT_TRUE(w.Del->isEnabled());
    EXPECT_TRUE(w.Waitng->isHidden());
    EXPECT_TRUE(resultHeld());
    EXPECT_EQ(rs().RecordCount(), 2);
    // The grid was on show: the one call of the view's toggle hides it.
    EXPECT_TRUE(s().DataGrid1->isHidden());

    // No at the overwrite question leaves the copy there as it is.
    writeFile(copy, "older copy");
    w.COPPY_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "  Resut Data Already Exist at the Destination: " + copy +
                                      "   Do you want to Ovewrite it ?  ");
    EXPECT_EQ(host.last().flags, vbYesNo);
    EXPECT_EQ(host.last().title, "Destination Already Exist !");
    EXPECT_EQ(readFile(copy), "older copy");
    EXPECT_TRUE(w.Waitng->isHidden());
    EXPECT_TRUE(resultHeld());

    // Yes replaces it; with the grid hidden, the view stays as it was.
    host.answer(vbYes);
    w.COPPY_Click();
    EXPECT_TRUE(fileops::sameContents(copy, path()));
    EXPECT_TRUE(s().DataGrid1->isHidden());
    EXPECT_TRUE(resultHeld());

    w.cancel_Click();
    // A deleteLater only posts an event, which waits until control returns to an event loop or the
    // event is sent by type, as here. Without this line exists() could still find the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s().isEnabled());
    EXPECT_FALSE(CopyDataBase::exists());
}

TEST_F(CopyDataBaseTest, ACopyThatFailsIsReportedAndTheResultStaysOpen)
{
    openResult({{"14/13500", 10, 10, 10, 40}});
    const QByteArray before = readFile(path());
    CopyDataBase& w = showCopy();

    // The result's own folder: the copy would land on the result itself.
    ASSERT_TRUE(w.Chooser->goTo(QFileInfo(path()).absolutePath()));
    w.COPPY_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt,
              "THE RESULT CANNOT BE COPIED ONTO ITSELF, CHOOSE ANOTHER DESTINATION: " + folders::join(w.File1->Path(), kName));
    // The refusal touches nothing: the file's bytes are unchanged and the grid is still on show,
    // where a finished copy would have hidden it.
    EXPECT_EQ(readFile(path()), before);
    EXPECT_FALSE(s().DataGrid1->isHidden());

    // A folder that cannot be written to.
    if (QFileInfo(QStringLiteral("/proc")).isDir()) {
        // Linux keeps /proc closed to new files even for root, while a folder made read-only by
        // its permissions would still let root write, and the copy would then succeed.
        ASSERT_TRUE(w.Chooser->goTo(QStringLiteral("/proc")));
        w.COPPY_Click();
        EXPECT_EQ(host.last().prompt, kCopyFailed);
        EXPECT_EQ(host.last().flags, vbCritical);
        EXPECT_EQ(host.last().title, "Error Coying Zararo Data File!");
    }
    // A folder standing where the copy belongs.
    QDir().mkpath(folders::join(stick(), kName));
    ASSERT_TRUE(w.Chooser->goTo(stick()));
    host.answer(vbYes);
    w.COPPY_Click();
    EXPECT_EQ(host.last().prompt, kCopyFailed);
    EXPECT_TRUE(QFileInfo(folders::join(stick(), kName)).isDir());

    EXPECT_TRUE(w.Waitng->isHidden());
    EXPECT_TRUE(CopyDataBase::exists());
    // After the failures the result is the same to the byte, held by the form and readable with
    // its one record. The grid is still shown, so a failed copy does not switch the view as a
    // finished one does.
    EXPECT_EQ(readFile(path()), before);
    EXPECT_TRUE(resultHeld());
    EXPECT_EQ(rs().RecordCount(), 1);
    EXPECT_FALSE(s().DataGrid1->isHidden());
}

TEST_F(CopyDataBaseTest, AFolderGoneOrReplacedSinceItWasChosenTakesNoCopy)
{
    openResult({{"14/13500"}});
    QDir().mkpath(stick());
    CopyDataBase& w = showCopy();
    const QString goneMessage = "THE DRIVE OR FOLDER CHOSEN IS NO LONGER THERE: " + stick() +
                                "   THE DISC MAY HAVE BEEN REMOVED. CHOOSE THE DESTINATION AGAIN.";

    // The stick is pulled out: its mount folder is left behind, empty, as another folder.
    ASSERT_TRUE(w.Chooser->goTo(stick()));
    // Renaming keeps the first folder alive, so the one made next under the same path is certain
    // to be a different folder. The copy is refused although the path exists: the window goes by
    // which folder was chosen and not just by its name.
    ASSERT_TRUE(QDir().rename(stick(), stick() + ".gone"));
    ASSERT_TRUE(QDir().mkpath(stick()));
    w.COPPY_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, goneMessage);
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_EQ(host.last().title, "Error Coying Zararo Data File!");
    EXPECT_TRUE(QDir(stick()).isEmpty());
    EXPECT_TRUE(QDir(stick() + ".gone").isEmpty());
    // The lists start afresh where the window starts them.
    EXPECT_EQ(w.Dir1->Path(), home.path());
    EXPECT_EQ(w.RDD->text(), "Destination: " + home.path());
    EXPECT_TRUE(w.Waitng->isHidden());
    EXPECT_TRUE(resultHeld());

    // A folder that has gone altogether.
    ASSERT_TRUE(w.Chooser->goTo(stick()));
    ASSERT_TRUE(QDir(stick()).removeRecursively());
    host.clear();
    w.COPPY_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, goneMessage);
    EXPECT_FALSE(QFileInfo::exists(stick()));

    // Chosen again, the folder now there takes the copy.
    ASSERT_TRUE(QDir().mkpath(stick()));
    ASSERT_TRUE(w.Chooser->goTo(stick()));
    host.clear();
    w.COPPY_Click();
    EXPECT_TRUE(host.shown().isEmpty());
    EXPECT_TRUE(fileops::sameContents(folders::join(stick(), kName), path()));
}

TEST_F(CopyDataBaseTest, DeleteAsksOnceActsOnlyOnASelectedFileAndNeverInTheResultFolderItself)
{
    openResult({{"14/13500"}});
    writeResult(folders::join(stick(), "GSE1012024-2025.Rst"));
    writeResult(folders::join(stick(), "ABC.Rst"));
    CopyDataBase& w = showCopy();
    ASSERT_TRUE(w.Chooser->goTo(stick()));

    // Ctrl+R with nothing selected does nothing, and no key code is ever shown.
    ctrlR(w);
    EXPECT_TRUE(host.shown().isEmpty());

    const QString gse = folders::join(stick(), "GSE1012024-2025.Rst");
    ASSERT_TRUE(w.Chooser->selectName("GSE1012024-2025.Rst"));
    EXPECT_TRUE(w.Del->isEnabled());
    // Ctrl+R asks the same question as the Delete button. No answer was lined up, so the question
    // counts as No and the file stays.
    ctrlR(w);
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "ARE YOU SURE YOU WANT TO DELETE: " + gse);
    EXPECT_EQ(host.last().flags, vbYesNo);
    EXPECT_EQ(host.last().title, "Course Deletion ???");
    EXPECT_TRUE(QFile::exists(gse));

    host.answer(vbYes);
    w.Del_Click();
    EXPECT_FALSE(QFile::exists(gse));
    EXPECT_EQ(listTexts(w.Lst3), QStringList({"ABC.Rst"}));
    EXPECT_FALSE(w.Del->isEnabled());
    EXPECT_TRUE(w.Waitng->isHidden());

    // A file that cannot be settled (a journal that is not its own) is reported and stays.
    const QString abc = folders::join(stick(), "ABC.Rst");
    writeFile(abc, "not a database");
    writeFile(abc + "-journal", "journal");
    ASSERT_TRUE(w.Chooser->selectName("ABC.Rst"));
    host.answer(vbYes);
    w.Del_Click();
    EXPECT_EQ(host.last().prompt, "ERROR IN DELETING FILE " + abc);
    EXPECT_EQ(host.last().title, "Deletion Error");
    EXPECT_TRUE(QFile::exists(abc));

    // The result folder itself is refused, whatever is selected in it.
    const QString loose = folders::join(folders::zararoRoot(), "LOOSE.Rst");
    writeResult(loose);
    ASSERT_TRUE(w.Chooser->goTo(folders::zararoRoot()));
    deleteWithYes(w, "LOOSE.Rst");
    // One box means that the refusal takes the place of the question: the Yes lined up by the
    // helper does not get a chance to delete.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "You cant Delete in this way inside the Default folder " + folders::zararoRoot());
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_EQ(host.last().title, "Deletion Imposible");
    EXPECT_TRUE(QFile::exists(loose));

    // Its session folders are not: another result there is deleted after the one question,
    // and the open result there is still refused.
    const QString sessionFolder = QFileInfo(path()).absolutePath();
    const QString other = folders::join(sessionFolder, "GSE1012024-2025.Rst");
    writeResult(other);
    ASSERT_TRUE(w.Chooser->goTo(sessionFolder));
    deleteWithYes(w, "GSE1012024-2025.Rst");
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "ARE YOU SURE YOU WANT TO DELETE: " + other);
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(listTexts(w.Lst3), QStringList({kName}));
    deleteWithYes(w, kName);
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "You cant Delete the open result in this way, close it first");
    EXPECT_TRUE(QFile::exists(path()));

    // The open result kept elsewhere.
    const QString away = folders::join(stick(), kName);
    ASSERT_TRUE(resultfiles::copy(path(), away));
    // The first file stays in its session folder under the same name, and only the open path moves
    // to the stick. The refusal below therefore has to follow the open result to wherever it is
    // kept, not a fixed folder.
    Result_Path = away;
    s().display_Result();
    s().display_Result();
    ASSERT_TRUE(w.Chooser->goTo(stick()));
    deleteWithYes(w, kName);
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "You cant Delete the open result in this way, close it first");
    EXPECT_TRUE(QFile::exists(away));
}

TEST_F(CopyDataBaseTest, ADriveThatCannotBeReadLeavesTheListsWhereTheyWere)
{
    openResult({});
    CopyDataBase& w = showCopy();
    const QString before = w.Dir1->Path();
    w.Drive1->addItem(QStringLiteral("/no-such-drive"), QStringLiteral("/no-such-drive"));
    w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
    // Choosing an entry from code shows no box by itself; Change is raised by hand to run the
    // reading of the drive, and exactly one box follows.
    emit w.Drive1->Change();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "Drive nor acessible");
    EXPECT_EQ(host.last().flags, vbOKOnly);
    EXPECT_EQ(host.last().title, "Error Reading Disk Drive");
    EXPECT_EQ(w.Dir1->Path(), before);
    EXPECT_TRUE(folders::isUnder(before, w.Drive1->Drive()));
}

TEST_F(CopyDataBaseTest, TheMenuItemAndToolbarItem13NeedAnOpenResult)
{
    s().Copy_Database_Click();
    s().ToolBar1_ButtonClick(13);
    // Two commands, two boxes: the menu item and button 13 each stop at the same check, before a
    // window is made.
    ASSERT_EQ(host.shown().size(), 2);
    for (const ShownBox& b : host.shown()) {
        EXPECT_EQ(b.prompt, "PLEASE CREATE OR OPEN A COURSE FILE");
        EXPECT_EQ(b.title, "Empty Zararo");
    }
    EXPECT_FALSE(CopyDataBase::exists());

    // An empty result may be copied.
    openResult({});
    // The check asks for an open file, not for records, so zero rows pass here where the Excel
    // export refuses them.
    s().ToolBar1_ButtonClick(13);
    EXPECT_TRUE(CopyDataBase::exists());
    EXPECT_FALSE(s().isEnabled());
}

}  // namespace
