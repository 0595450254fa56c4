/*
 * Checks the path rules behind copying a result and deleting a copy: where the copy lands, when
 * deletion is refused, and when two paths mean one file. The first group needs only strings, while
 * the other tests lay out real files under a temporary home. Same_File matters because one file
 * can be reached by several spellings or links, which comparing text would miss.
 */
#include "filetools/rules/copyresult.h"

#include "filetools/rules/samefile.h"
#include "platform/core/folders.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The separator is added only where the folder lacks one: "/" gives "/ABC.Rst" rather than
// "//ABC.Rst", and "/media/u/STICK" with or without its slash gives the same path. Whatever folder
// the result came from is dropped.
TEST(CopyDestination, TheFolderOneSeparatorAndTheResultsOwnName)
{
    struct Case {
        const char* folder;
        const char* result;
        const char* destination;
    } cases[] = {
        {"/", "/home/u/Zararo/2024_2025/EDU1112024-2025.Rst", "/EDU1112024-2025.Rst"},
        {"/media/u/STICK/", "/home/u/Zararo/2024_2025/EDU1112024-2025.Rst", "/media/u/STICK/EDU1112024-2025.Rst"},
        {"/media/u/STICK", "/home/u/Desktop/ABC.Rst", "/media/u/STICK/ABC.Rst"},
        {"/tmp", "ABC.Rst", "/tmp/ABC.Rst"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Copy_Destination(QString::fromUtf8(c.folder), QString::fromUtf8(c.result)),
                  QString::fromUtf8(c.destination));
    EXPECT_EQ(Path_File_Name(""), "");
}

class CopyRulesTest : public HomeTest {
protected:
    // Both paths are built after the base class, so home already exists when they are set.
    QString root = folders::zararoRoot();
    QString away = home.file("Desktop/away");
};

// The folder rule outranks the missing name: an empty name in the result folder gives
// In_Result_Folder, while elsewhere it gives No_File.
TEST_F(CopyRulesTest, DeletingIsRefusedInTheResultFolderItselfForTheOpenResultAndWithoutAFile)
{
    writeFile(folders::join(away, "EDU1112024-2025.Rst"));
    writeFile(folders::join(away, "GSE1012024-2025.Rst"));
    const QString session = folders::join(root, "2024_2025");
    writeFile(folders::join(session, "EDU1112024-2025.Rst"));
    writeFile(folders::join(session, "GSE1012024-2025.Rst"));
    const QString openAway = folders::join(away, "EDU1112024-2025.Rst");
    const QString openInSession = folders::join(session, "EDU1112024-2025.Rst");
    struct Case {
        QString folder, name, open;
        Copy_Delete_Refusal refusal;
    } cases[] = {
        {away, "", "", Copy_Delete_Refusal::No_File},
        {root, "EDU1112024-2025.Rst", "", Copy_Delete_Refusal::In_Result_Folder},
        {root + "/", "EDU1112024-2025.Rst", "", Copy_Delete_Refusal::In_Result_Folder},
        {" " + root + " ", "EDU1112024-2025.Rst", "", Copy_Delete_Refusal::In_Result_Folder},
        {root, "", "", Copy_Delete_Refusal::In_Result_Folder},
        {session + "/..", "X.Rst", "", Copy_Delete_Refusal::In_Result_Folder},
        // Its session folders are not the result folder.
        {session, "GSE1012024-2025.Rst", "", Copy_Delete_Refusal::None},
        {session, "GSE1012024-2025.Rst", openInSession, Copy_Delete_Refusal::None},
        {session, "EDU1112024-2025.Rst", openInSession, Copy_Delete_Refusal::Open_Result},
        {folders::join(session, "deeper"), "X.Rst", "", Copy_Delete_Refusal::None},
        {session, "", "", Copy_Delete_Refusal::No_File},
        {away, "EDU1112024-2025.Rst", openAway, Copy_Delete_Refusal::Open_Result},
        // The open result reached through another spelling of its folder.
        {away + "/../away/", "EDU1112024-2025.Rst", openAway, Copy_Delete_Refusal::Open_Result},
        {away, "GSE1012024-2025.Rst", openAway, Copy_Delete_Refusal::None},
        {away, "EDU1112024-2025.Rst", "", Copy_Delete_Refusal::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check_Copy_Delete(c.folder, c.name, c.open), c.refusal) << c.folder.toStdString() << " " << c.name.toStdString();
}

TEST_F(CopyRulesTest, SameFileThroughLinksAndOtherSpellings)
{
    const QString a = folders::join(away, "A.Rst");
    writeFile(a, "a");
    // B.Rst holds the same byte as A.Rst, so a comparison by content would wrongly match them.
    writeFile(folders::join(away, "B.Rst"), "a");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(folders::join(away, "hard.Rst")).constData()), 0);
    ASSERT_TRUE(QFile::link(a, folders::join(away, "soft.Rst")));
    EXPECT_TRUE(Same_File(a, folders::join(away, "hard.Rst")));
    EXPECT_TRUE(Same_File(a, folders::join(away, "soft.Rst")));
    EXPECT_TRUE(Same_File(a, away + "/./A.Rst"));
    EXPECT_FALSE(Same_File(a, folders::join(away, "B.Rst")));
    // A path with no file behind it matches nothing and must give false, not an error.
    EXPECT_FALSE(Same_File(a, folders::join(away, "gone.Rst")));
}

}  // namespace
