#include "filetools/rules/uploadrules.h"

#include <gtest/gtest.h>

// Both sides are normalised, so blanks and letter case in the setting matter as little as those on
// the page. Only the ends are trimmed: two blanks inside the name make it a different account.
TEST(UploadPage, AccountIsComparedTrimmedAndUpperCased)
{
    struct Case {
        const char* shown;
        const char* expected;
        bool recognised;
    };
    const Case cases[] = {
        {"EXAMS OFFICE", "EXAMS OFFICE", true},
        {"exams office", "EXAMS OFFICE", true},
        {" EXAMS OFFICE ", "EXAMS OFFICE", true},
        {"EXAMS OFFICE", " exams office", true},
        {"EXAMS  OFFICE", "EXAMS OFFICE", false},
        {"REGISTRY", "EXAMS OFFICE", false},
        {"", "EXAMS OFFICE", false},
        {"", "", false},  // with no account set no page is the upload page
        {"ANY", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Upload_Page_Recognised(QString::fromUtf8(c.shown), QString::fromUtf8(c.expected)), c.recognised)
            << '"' << c.shown << "\" for \"" << c.expected << '"';
}

TEST(UploadPage, FileFieldNameAndSiteAddresses)
{
    // Browsers hide the real folder of a chosen file behind "C:\fakepath\", so only the part after
    // the last separator is usable. Both kinds of slash count as separators, and trailing blanks
    // are dropped.
    EXPECT_EQ(File_Field_Name(QStringLiteral("C:\\fakepath\\EDU1112024-2025.Rst")), QStringLiteral("EDU1112024-2025.Rst"));
    EXPECT_EQ(File_Field_Name(QStringLiteral("/home/u/EDU111.Rst ")), QStringLiteral("EDU111.Rst"));
    EXPECT_EQ(File_Field_Name(QString()), QString());
    // The three spellings must give the same addresses: outer blanks go, and a closing slash must
    // not lead to a double one before "mis_results".
    for (const QString site : {QStringLiteral("https://results.example.edu"), QStringLiteral("https://results.example.edu/"),
                               QStringLiteral(" https://results.example.edu ")}) {
        EXPECT_EQ(Upload_Page_Address(site), QStringLiteral("https://results.example.edu/mis_results/upload.php"));
        EXPECT_EQ(Upload_List_Address(site), QStringLiteral("https://results.example.edu/mis_results/browsedir.php"));
    }
}
