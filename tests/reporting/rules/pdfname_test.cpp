/*
 * Checks the name a report's PDF gets from course code and session, and the full path it gets for
 * a chosen destination. The name starts with "/" so that it can be put straight behind a folder.
 * Code and session are passed in, or taken from the shared values of the open course.
 */
#include "reporting/rules/pdfname.h"

#include "platform/core/folders.h"
#include "support/qt_print.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* code;
    const char* session;
    const char* name;
};

TEST(PdfFileName, FromCodeAndSession)
{
    // The expected names fit a session part made of its third and fourth characters and its last
    // two: "2024/2025" gives "24" and "25", while "24/25" gives "/2" and "25", which is "225" once
    // the slash is dropped.
    const NameCase cases[] = {
        {"EDU 111", "2024/2025", "/EDU111_2425.pdf"},
        {"EDU.111_", "2024/2025", "/EDU.111__2425.pdf"},     // dots and underscores stay
        {" G S E  101 ", "2019/2020", "/GSE101_1920.pdf"},   // every blank goes
        {"EDU111", "24/25", "/EDU111_225.pdf"},              // an old short session: no "/"
        {"EDU/111", "2024/2025", "/EDU111_2425.pdf"},        // nor in the code
        {"EDU\t1\n11", "2024/2025", "/EDU111_2425.pdf"},     // control characters go
        {"EDU111", "", "/EDU111_.pdf"},
        {"", "2024/2025", "/_2425.pdf"},
        {"../..", "2024/2025", "/...._2425.pdf"},            // never leaves its folder
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(Pdf_File_Name(QString::fromUtf8(c.code), QString::fromUtf8(c.session)),
                  QString::fromUtf8(c.name))
            << c.code << " / " << c.session;
}

TEST(PdfFileName, OfTheOpenCourse)
{
    // The call without arguments reads these two shared values, so both must be set before it.
    Course_Code = QStringLiteral("PHY 212");
    Course_Session = QStringLiteral("2023/2024");
    EXPECT_EQ(Pdf_File_Name(), QStringLiteral("/PHY212_2324.pdf"));
}

class PdfDestination : public HomeTest {};

TEST_F(PdfDestination, DocumentsOrDesktopFollowedByTheName)
{
    EXPECT_EQ(Pdf_Path_Of(Pdf_To_Documents, QStringLiteral("EDU 111"), QStringLiteral("2024/2025")),
              folders::documents() + QStringLiteral("/EDU111_2425.pdf"));
    EXPECT_EQ(Pdf_Path_Of(Pdf_To_Desktop, QStringLiteral("EDU 111"), QStringLiteral("2024/2025")),
              folders::desktop() + QStringLiteral("/EDU111_2425.pdf"));
    // If both folders were the same, the two checks above could not tell the destinations apart.
    EXPECT_NE(folders::documents(), folders::desktop());
    // 0 and 3 are no destinations, and the answer is an empty path rather than a default folder.
    EXPECT_TRUE(Pdf_Path_Of(0, QStringLiteral("EDU 111"), QStringLiteral("2024/2025")).isEmpty());
    EXPECT_TRUE(Pdf_Path_Of(3, QStringLiteral("EDU 111"), QStringLiteral("2024/2025")).isEmpty());
}

}  // namespace
