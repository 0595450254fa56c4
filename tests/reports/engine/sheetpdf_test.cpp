/*
 * Prints sheets to PDF files in a temporary folder and checks what ends up on disk. nceSheet
 * prepares a stored design and graded rows; the first test reads the text back page by page, and
 * the second covers replacing a file and two ways of failing. Both also list the folder
 * afterwards, so a leftover working file would make them fail.
 */
#include "reports/engine/layoutfile.h"
#include "reports/engine/sheetrenderer.h"
#include "sheet_fixture.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace sheets;

// The NCE design with its captions filled and page numbers on, over `count` graded rows.
SheetRenderer nceSheet(int count)
{
    auto l = loadSheetLayout(QStringLiteral("ExamCollege"));
    // ASSERT_TRUE needs a function that returns void, so this helper can only use EXPECT_TRUE.
    EXPECT_TRUE(l);
    l->findControl(u"CTitle")->caption = QStringLiteral("Title: Curriculum Studies");
    l->findControl(u"Label31")->caption = QStringLiteral("Code: EDU211");
    l->findControl(u"Label46")->caption = QStringLiteral("No of Cand:  %1").arg(count);
    SheetControl* paging = l->findControl(u"Paging");
    // The stored page number is hidden, so it is shown here and given a height and a caption. %p
    // stands for the current page and %P for the page count.
    paging->visible = true;
    paging->height = 255;
    paging->caption = QStringLiteral("Page  %p  of  %P");

    auto rows = std::make_shared<RowTable>(
        QStringList{QStringLiteral("sn"), QStringLiteral("student_no"), QStringLiteral("ca"),
                    QStringLiteral("exam"), QStringLiteral("total"), QStringLiteral("grade"),
                    QStringLiteral("GP"), QStringLiteral("GPA"), QStringLiteral("remarks")},
        QList<QVariantList>{});
    for (int i = 1; i <= count; ++i) {
        // The marks vary from row to row, so a value printed in the wrong row shows up. Row 30
        // gets CA 10 + 0 = 10 and exam 20 + 30 = 50, total 60.
        const double ca = 10 + i % 30, exam = 20 + i % 40;
        rows->addRow({double(i), QStringLiteral("KCE/NCE/%1").arg(1000 + i), ca, exam, ca + exam,
                      QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("12"),
                      QStringLiteral("Pass")});
    }
    return SheetRenderer(*l, rows);
}

TEST(SheetPdf, HoldsThePaintedValuesOnItsPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sheets/EDU211.pdf"));  // folder missing
    const SheetRenderer r = nceSheet(60);
    ASSERT_EQ(r.pageCount(), 2);
    QString error;
    ASSERT_TRUE(r.writePdf(path, &error)) << error.toStdString();

    const QString text = pdfText(path);
    // Form feeds separate the pages. Empty parts are dropped, so one after the last page does not
    // count as a page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    for (const char* expected : {"OFFICE OF THE REGISTRAR", "Title: Curriculum Studies",
                                 "Code: EDU211", "REGD NO.", "KCE/NCE/1001"})
        EXPECT_TRUE(pages[0].contains(QLatin1String(expected))) << expected;
    // The report header prints on the first page only, while the column headings appear on both.
    EXPECT_FALSE(pages[1].contains(QLatin1String("OFFICE OF THE REGISTRAR")));
    EXPECT_TRUE(pages[1].contains(QLatin1String("REGD NO."))) << "headings repeat";
    EXPECT_TRUE(pages[1].contains(QLatin1String("KCE/NCE/1060")));
    EXPECT_TRUE(pages[1].contains(QLatin1String("DISTRIBUTION")));
    // Row 7: CA 17, exam 27, total 44.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("KCE/NCE/1007\\s+27\\s+17\\s+44\\s+B\\s+4\\s+12\\s+Pass"))
                    .match(pages[0])
                    .hasMatch())
        << pages[0].toStdString();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Page\\s+%1\\s+of\\s+2").arg(i + 1))
                        .match(pages[i])
                        .hasMatch())
            << "page " << i + 1;
    // Only the finished file is left behind.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Sheets"))).entryList(QDir::Files),
              QStringList{QStringLiteral("EDU211.pdf")});
}

TEST(SheetPdf, ReplacesAnEarlierFileAndReportsAFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        // The inner block closes the old file before the sheet is written over it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older sheet");
    }
    const SheetRenderer r(sheetfixture::smallSheet(), sheetfixture::numberedRows(3));
    // The error argument may be left out.
    ASSERT_TRUE(r.writePdf(path));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF-"));

    // A folder in the way of the file, and a file in the way of the folder.
    const QString folder = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString error;
    EXPECT_FALSE(r.writePdf(folder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Cleared so that the message from the first failure cannot pass for one from the second.
    error.clear();
    EXPECT_FALSE(r.writePdf(path + QStringLiteral("/inside.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Neither failed attempt leaves a file behind or removes the good sheet. The folder named
    // taken is not listed, because only files are asked for.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.pdf")});
}

}  // namespace
