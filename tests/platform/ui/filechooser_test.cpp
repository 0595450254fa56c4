/*
 * Runs a FileChooser over real folders in a temporary home and follows the way from a chosen
 * folder to its list of files. goTo, a click or Enter in Dir1 and a change in Drive1 each set the
 * folder, and the matching names end up in Lst3. The tests highlight a row first and then emit the
 * list's signal themselves, as the chooser acts on the signal. Messages go to the scripted host,
 * where a test can count and read them.
 */
#include "platform/ui/filechooser.h"

#include "platform/core/folders.h"
#include "support/list_texts.h"
#include "support/qt_print.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Looks a folder up by the full path kept with its row, not by the text shown. A path not listed
// gives -1, which as a current row would highlight nothing.
int rowOf(const DirListBox* dirs, const QString& path)
{
    for (int i = 0; i < dirs->count(); ++i) {
        if (dirs->item(i)->data(Qt::UserRole).toString() == path)
            return i;
    }
    return -1;
}

class FileChooserTest : public HomeTest {
protected:
    // Stands before session, whose initializer uses it.
    QString root = folders::zararoRoot();
    QString session = folders::join(root, "2024_2025");
    QWidget window;
    ScriptedHost host;
};

TEST_F(FileChooserTest, ListsTheMatchingFilesHiddenOnesIncludedInTheOrderItIsGiven)
{
    for (const char* name : {"EDU1112023-2024.Rst", "GSE1012024-2025.Rst", "ABC.Rst", ".DOT1012024-2025.Rst",
                             "X2024-2025.RST", "notes.txt", "EDU1112024-2025.Rst.tmp"})
        writeFile(folders::join(session, QString::fromLatin1(name)));
    QDir().mkpath(folders::join(session, "sub.Rst"));  // a folder is no file

    FileChooser plain(&window);
    ASSERT_TRUE(plain.goTo(session));
    // The ending matches in capitals too, but has to be the last one, so "EDU1112024-2025.Rst.tmp"
    // stays out. The names come sorted, with the leading dot before the letters.
    EXPECT_EQ(listTexts(plain.Lst3), QStringList({".DOT1012024-2025.Rst", "ABC.Rst", "EDU1112023-2024.Rst",
                                              "GSE1012024-2025.Rst", "X2024-2025.RST"}));
    EXPECT_TRUE(host.shown().isEmpty());

    // The window's order decides the list; the limit then cuts it.
    QStringList given;
    // The order function gets names already filtered and sorted. Reversed, they begin with X and
    // GSE, and the limit of 2 keeps those. Cutting before ordering would have left ABC and .DOT
    // instead.
    FileChooser ordered(&window, {.order = [&](const QStringList& names) {
                                      given = names;
                                      QStringList out = names;
                                      std::reverse(out.begin(), out.end());
                                      return out;
                                  },
                                  .nameLimit = 2});
    ASSERT_TRUE(ordered.goTo(session));
    EXPECT_EQ(given, listTexts(plain.Lst3));
    EXPECT_EQ(listTexts(ordered.Lst3), QStringList({"X2024-2025.RST", "GSE1012024-2025.Rst"}));
}

TEST_F(FileChooserTest, NoFixedLimitOnTheNumberOfFiles)
{
    QDir().mkpath(session);
    // The number is padded to four digits so that order by name is order by number. The last file,
    // 2599, has 2599 % 20 = 19 and so the years 2019-2020.
    for (int i = 0; i < 2600; ++i)
        writeFile(folders::join(session, QStringLiteral("C%1%2-%3.Rst").arg(i, 4, 10, QChar('0')).arg(2000 + i % 20).arg(2001 + i % 20)));
    FileChooser chooser(&window);
    ASSERT_TRUE(chooser.goTo(session));
    ASSERT_EQ(chooser.Lst3->count(), 2600);
    EXPECT_EQ(chooser.Lst3->item(0)->text(), "C00002000-2001.Rst");
    EXPECT_EQ(chooser.Lst3->item(2599)->text(), "C25992019-2020.Rst");
}

TEST_F(FileChooserTest, ClicksInTheFolderListAndTheFileList)
{
    writeFile(folders::join(session, "EDU1112024-2025.Rst"));
    writeFile(folders::join(root, "2025_2026/EDU1112025-2026.Rst"));
    FileChooser chooser(&window, {.enterOnClick = root});
    int moved = 0, clicked = 0;
    QObject::connect(&chooser, &FileChooser::folderMoved, [&] { ++moved; });
    QObject::connect(&chooser, &FileChooser::fileClicked, [&] { ++clicked; });
    ASSERT_TRUE(chooser.start(session));
    // Starting builds no list yet.
    EXPECT_EQ(chooser.Lst3->count(), 0);
    // With no file chosen yet, the path is the folder with a closing slash.
    EXPECT_EQ(chooser.chosenFilePath(), session + "/");

    // A click on a folder shows its files while the folder list stays where it was.
    const QString other = folders::join(root, "2025_2026");
    chooser.Dir1->Refresh();
    chooser.Dir1->setCurrentRow(rowOf(chooser.Dir1, root));
    emit chooser.Dir1->Click();
    // ... except the folder the window names, which the folder list enters at once.
    EXPECT_EQ(chooser.Dir1->Path(), root);
    EXPECT_EQ(chooser.folder(), root);
    // Both year folders lie directly in root, so their rows can be found now that the list has
    // entered it.
    chooser.Dir1->setCurrentRow(rowOf(chooser.Dir1, other));
    emit chooser.Dir1->Click();
    EXPECT_EQ(chooser.Dir1->Path(), root);
    // From here the folder shown and the path of the folder list differ: the files come from
    // other, while Dir1 stays at root.
    EXPECT_EQ(chooser.folder(), other);
    EXPECT_EQ(listTexts(chooser.Lst3), QStringList({"EDU1112025-2026.Rst"}));

    // Enter moves into the highlighted folder.
    chooser.Dir1->setCurrentRow(rowOf(chooser.Dir1, session));
    emit chooser.Dir1->KeyPress(Qt::Key_Return);
    EXPECT_EQ(chooser.Dir1->Path(), session);
    // A lower bound, as the test does not fix how many times one move is announced.
    EXPECT_GE(moved, 2);
    EXPECT_EQ(listTexts(chooser.Lst3), QStringList({"EDU1112024-2025.Rst"}));

    // Selecting by name is announced like a click and needs the exact spelling: the same name in
    // small letters is refused.
    ASSERT_TRUE(chooser.selectName("EDU1112024-2025.Rst"));
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(chooser.chosenFilePath(), folders::join(session, "EDU1112024-2025.Rst"));
    EXPECT_FALSE(chooser.selectName("edu1112024-2025.rst"));
}

TEST_F(FileChooserTest, AFolderThatCannotBeListedIsReported)
{
    writeFile(folders::join(session, "EDU1112024-2025.Rst"));
    FileChooser chooser(&window);
    ASSERT_TRUE(chooser.goTo(session));
    const QString gone = folders::join(root, "gone");
    // This folder was never made. A failed move gives one message and leaves both the folder and
    // its list as they were.
    EXPECT_FALSE(chooser.goTo(gone));
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "THE FOLDER CANNOT BE OPENED OR LISTED: " + gone);
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_EQ(chooser.Dir1->Path(), session);
    EXPECT_EQ(listTexts(chooser.Lst3), QStringList({"EDU1112024-2025.Rst"}));

    // The folder went away under the list.
    QDir(session).removeRecursively();
    // Unlike a failed move, refilling empties the list, so no names remain of files that are gone.
    chooser.fillList();
    EXPECT_EQ(host.last().prompt, "THE FOLDER CANNOT BE OPENED OR LISTED: " + session);
    EXPECT_EQ(chooser.Lst3->count(), 0);
}

TEST_F(FileChooserTest, DrivesAreTheRootAndTheMountedVolumes)
{
    FileChooser chooser(&window);
    ASSERT_FALSE(chooser.Drive1->drives().isEmpty());
    EXPECT_EQ(chooser.Drive1->drives().first(), "/");
    // The kernel's own file systems are mounted too, but they are not places to choose files from.
    for (const QString& d : chooser.Drive1->drives()) {
        EXPECT_FALSE(d.startsWith("/proc")) << d.toStdString();
        EXPECT_FALSE(d.startsWith("/sys")) << d.toStdString();
    }
    QDir().mkpath(session);
    ASSERT_TRUE(chooser.start(session));
    // The drive need not be "/" here, since the temporary home may lie on a volume mounted
    // elsewhere.
    EXPECT_TRUE(folders::isUnder(session, chooser.Drive1->Drive()));

    // Choosing the root drive moves the folder list to it.
    chooser.Drive1->setCurrentIndex(0);
    // Emitted by hand because setting the index signals no change when that drive is already the
    // current one.
    emit chooser.Drive1->Change();
    EXPECT_EQ(chooser.Dir1->Path(), "/");
    EXPECT_EQ(chooser.folder(), "/");
}

}  // namespace
