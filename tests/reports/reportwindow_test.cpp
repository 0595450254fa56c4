#include "reports/reportwindow.h"
#include "sheet_course.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace sheets;

class ReportWindowTest : public HomeTest {
protected:
    void SetUp() override
    {
        sheetcourse::setCourse();
        Line_Height = 1;
        Page_No_On = 1;
        Page_No_Format = 2;
        Report_Audience = 2;
        main.resize(400, 300);
        main.show();
        FormBase::setMainForm(&main);
    }
    void TearDown() override
    {
        for (const char* s : {"ca", "ExamCollege"})
            if (ReportWindow* w = ReportWindow::Existing(QString::fromLatin1(s)))
                w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormBase::setMainForm(nullptr);
    }

    // As the preview panel shows a sheet: placed, bound, shown, in front.
    ReportWindow* shown(const char* sheet, int students)
    {
        ReportWindow* w = ReportWindow::Of(QString::fromLatin1(sheet));
        if (!w)
            return nullptr;
        w->setLeft(2250);
        w->setWidth(12000);
        w->setHeight(9000);
        w->setDataSource(sheetcourse::rows(students));
        w->Show();
        w->ZOrder(0);
        return w;
    }

    QWidget main;
};

TEST_F(ReportWindowTest, MakingTheWindowLocksTheMainWindowAndUnloadingFreesIt)
{
    ReportWindow* w = ReportWindow::Of(QStringLiteral("ExamCollege"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(w->Visible()) << "hidden while it is built, until it is shown";
    EXPECT_EQ(Report_Reload_Count, 0);
    EXPECT_EQ(w->frame().builds(), 2);
    EXPECT_EQ(ReportWindow::Of(QStringLiteral("ExamCollege")), w) << "one instance per sheet";
    EXPECT_EQ(ReportWindow::OfKind(2), w);

    w->Unload();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(ReportWindow::Exists(QStringLiteral("ExamCollege")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A new instance reads the shared variables again; closing it by its frame ends it too.
    Lecturer_Name = QStringLiteral("musa ibrahim");
    ReportWindow* again = ReportWindow::Of(QStringLiteral("ExamCollege"));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(again->frame().layout().findControl(u"N_Name")->caption,
              QStringLiteral(": Musa Ibrahim"));
    again->Show();
    again->close();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(ReportWindow::Exists(QStringLiteral("ExamCollege")));
}

TEST_F(ReportWindowTest, NamesThatAreNoSheetHaveNoWindow)
{
    EXPECT_EQ(ReportWindow::Of(QStringLiteral("examvantel")), nullptr);
    EXPECT_EQ(ReportWindow::OfKind(9), nullptr);
    EXPECT_EQ(ReportWindow::OfKind(0), nullptr);
    EXPECT_TRUE(main.isEnabled());
    ASSERT_NE(ReportWindow::OfKind(1), nullptr);
    EXPECT_EQ(ReportWindow::OfKind(1)->sheetName(), QStringLiteral("ca"));
}

TEST_F(ReportWindowTest, PlacedInTwipsHiddenAndShownAgainAsItWas)
{
    ReportWindow* w = shown("ca", 10);
    ASSERT_NE(w, nullptr);
    // One pixel is 15 twips on a 96-dpi screen.
    EXPECT_NEAR(w->Left(), 2250, 15);
    EXPECT_NEAR(w->Width(), 12000, 15);
    EXPECT_NEAR(w->Height(), 9000, 15);
    w->setTop(0);
    EXPECT_NEAR(w->Top(), 0, 15);
    EXPECT_TRUE(w->Visible());

    w->Step_Zoom_Down();
    w->setVisible(false);
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(ReportWindow::Exists(QStringLiteral("ca")));
    EXPECT_FALSE(main.isEnabled());
    w->setVisible(true);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->zoomText(), QStringLiteral("75%"));
    EXPECT_EQ(w->pageCount(), 1);
}

TEST_F(ReportWindowTest, ZoomBoxStartsAtActualSizeAndStepsDownToThreeQuarters)
{
    ReportWindow* w = shown("ExamCollege", 120);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Zoom->itemText(0), QStringLiteral("100%"));
    EXPECT_EQ(w->Zoom->itemText(1), QStringLiteral("75%"));
    EXPECT_EQ(w->zoomIndex(), 0);
    const int fullWidth = w->Pages->widget()->width();

    w->Step_Zoom_Down();
    EXPECT_EQ(w->zoomText(), QStringLiteral("75%"));
    EXPECT_NEAR(w->Pages->widget()->width() - 24, (fullWidth - 24) * 0.75, 2);

    // The down key stops at the last entry.
    for (int i = 0; i < 20; ++i)
        w->Step_Zoom_Down();
    EXPECT_EQ(w->zoomIndex(), w->Zoom->count() - 1);
}

TEST_F(ReportWindowTest, PageNavigationAndTheFirstPageFooter)
{
    ReportWindow* w = shown("ExamCollege", 120);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->pageCount(), 3);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(w->Page_Box->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(w->Previous_Page->isEnabled());

    w->Next_Page->click();
    EXPECT_EQ(w->currentPage(), 2);
    w->Last_Page->click();
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_EQ(w->Page_Box->text(), QStringLiteral("Page 3 of 3"));
    EXPECT_FALSE(w->Next_Page->isEnabled());
    w->First_Page->click();
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(w->Pages->verticalScrollBar()->value(), 6);

    w->Step_Zoom_Down();
    w->Show_First_Page_Footer();
    const QRectF footer = w->firstPageFooterArea();
    ASSERT_FALSE(footer.isEmpty());
    const int top = w->Pages->verticalScrollBar()->value();
    const int bottom = top + w->Pages->viewport()->height();
    EXPECT_GT(top, 0);
    EXPECT_GE(footer.top(), top);
    EXPECT_LE(footer.bottom(), bottom);
    EXPECT_EQ(w->currentPage(), 1);
}

TEST_F(ReportWindowTest, WritesTheSamePagesIntoAPdfFile)
{
    ReportWindow* w = shown("ExamCollege", 120);
    ASSERT_NE(w, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sheets/EDU211.pdf"));
    QString error;
    ASSERT_TRUE(w->Write_Pdf(path, &error)) << error.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.split(u'\f', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(text.contains(QLatin1String("No of Cand:"))) << text.toStdString();

    // A file where the folder should be: nothing written, the reason given.
    error.clear();
    EXPECT_FALSE(w->Write_Pdf(path + QStringLiteral("/inside.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
