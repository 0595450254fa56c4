/*
 * Makes report windows over sample rows and checks their life cycle, placement, zoom, paging, PDF
 * output and printing. The windows share state with the program: the report variables they read,
 * the main form they lock and a lookup with one instance per sheet, so the fixture sets all this
 * up before a test and clears it afterwards. The printing tests compare the words of the printed
 * file with those of a PDF written directly by the same window. A ScriptedHost collects the
 * messages a print would show, which lets a test tell a quiet success or cancel from a reported
 * failure. The last tests add a print service of their own and examine what reaches its queue.
 */
#include "pdfwords.h"
#include "print_service.h"
#include "reports/reportwindow.h"
#include "sheet_course.h"
#include "support/pdf_text.h"
#include "support/qt_print.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

using namespace sheets;

class ReportWindowTest : public HomeTest {
protected:
    void SetUp() override
    {
        // The course and the settings below are shared variables that a window reads as it is
        // built, so they must stand before a test makes its first window.
        sheetcourse::setCourse();
        Line_Height = 1;
        Page_No_On = 1;
        Page_No_Format = 2;
        Report_Audience = 2;
        main.resize(400, 300);
        main.show();
        // Making a window disables the registered main form and unloading it enables the form
        // again; the tests read this lock through main.isEnabled().
        FormBase::setMainForm(&main);
        // No job of a test reaches the machine's printers: without a service of the test's
        // own, the print service is one that is not there.
        qputenv("CUPS_SERVER", home.file(QStringLiteral("no-print-service")).toLocal8Bit());
    }
    void TearDown() override
    {
        // These are the two sheets the tests here open. A test that opens another must add its
        // name, or the window would outlive the test and be found again by the next one.
        for (const char* s : {"ca", "ExamCollege"})
            if (ReportWindow* w = ReportWindow::Existing(QString::fromLatin1(s)))
                w->Unload();
        // An object given to deleteLater goes when an event loop handles the request, and none
        // runs between tests. Sending the event by hand destroys such windows while the main form
        // is still registered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormBase::setMainForm(nullptr);
    }

    // As the preview panel shows a sheet: placed, bound, shown, in front.
    ReportWindow* shown(const char* sheet, int students)
    {
        // An unknown sheet name gives nullptr, which is passed on, so each caller asserts on the
        // result before using it.
        ReportWindow* w = ReportWindow::Of(QString::fromLatin1(sheet));
        if (!w)
            return nullptr;
        // Positions are in twips. At 15 twips a pixel, 2250 is 150 pixels from the left and 12000
        // by 9000 is 800 by 600 pixels.
        w->setLeft(2250);
        w->setWidth(12000);
        w->setHeight(9000);
        w->setDataSource(sheetcourse::rows(students));
        w->Show();
        w->ZOrder(0);
        return w;
    }

    // The NCE sheet of 120 students on show, with its PDF written directly to compare with.
    ReportWindow* nceSheetAndItsPdf()
    {
        // The result is nullptr both when there is no window and when the PDF could not be
        // written, so one assertion in the caller also proves that directPdf() was written.
        ReportWindow* w = shown("ExamCollege", 120);
        return w && w->Write_Pdf(directPdf()) ? w : nullptr;
    }
    QString directPdf() const { return out.filePath(QStringLiteral("direct.pdf")); }

    QWidget main;
    QTemporaryDir out;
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
    // The sheet is gone from the lookup as soon as Unload returns, before any deferred delete is
    // handled. The pointer w must not be used after the next line.
    EXPECT_FALSE(ReportWindow::Exists(QStringLiteral("ExamCollege")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A new instance reads the shared variables again; closing it by its frame ends it too.
    Lecturer_Name = QStringLiteral("musa ibrahim");
    ReportWindow* again = ReportWindow::Of(QStringLiteral("ExamCollege"));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(main.isEnabled());
    // The shared name is in lower case; the caption capitalises each word and puts a colon and a
    // space before it.
    EXPECT_EQ(again->frame().layout().findControl(u"N_Name")->caption,
              QStringLiteral(": Musa Ibrahim"));
    again->Show();
    again->close();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(ReportWindow::Exists(QStringLiteral("ExamCollege")));
}

TEST_F(ReportWindowTest, NamesThatAreNoSheetHaveNoWindow)
{
    // The name differs from that of the sheet ExamVantel in case alone, and still finds no window.
    EXPECT_EQ(ReportWindow::Of(QStringLiteral("examvantel")), nullptr);
    EXPECT_EQ(ReportWindow::OfKind(9), nullptr);
    EXPECT_EQ(ReportWindow::OfKind(0), nullptr);
    // A failed lookup must leave the main window usable, since there would be no report window
    // whose unloading could free it.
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

    // The zoom is changed before hiding so that the check for 75% below can tell the kept window
    // from a rebuilt one, which would start at 100%.
    w->Step_Zoom_Down();
    w->setVisible(false);
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(ReportWindow::Exists(QStringLiteral("ca")));
    // Hiding is not unloading: the instance stays in the lookup and the main window stays locked.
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
    // The page area has 24 pixels of width that do not scale, so they are taken off before
    // comparing. A width of 824 at full size, for example, should become 800 * 0.75 + 24 = 624,
    // give or take 2 for rounding.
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
    // The top of the first page is at scroll value 6, not 0.
    EXPECT_EQ(w->Pages->verticalScrollBar()->value(), 6);

    w->Step_Zoom_Down();
    w->Show_First_Page_Footer();
    const QRectF footer = w->firstPageFooterArea();
    ASSERT_FALSE(footer.isEmpty());
    // The footer's area is compared with the visible band, which runs from the scroll value down
    // by the height of the viewport. Both edges of the footer must lie inside it.
    const int top = w->Pages->verticalScrollBar()->value();
    const int bottom = top + w->Pages->viewport()->height();
    // A value above zero shows that the view really scrolled, and that the footer was not simply
    // in sight from the start.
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
    // The folder Sheets does not exist in the new temporary directory, so writing has to create it
    // first.
    const QString path = dir.filePath(QStringLiteral("Sheets/EDU211.pdf"));
    QString error;
    ASSERT_TRUE(w->Write_Pdf(path, &error)) << error.toStdString();
    const QString text = pdfText(path);
    // Pages are separated by form feeds; skipping empty parts keeps one after the last page from
    // counting as a fourth.
    EXPECT_EQ(text.split(u'\f', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(text.contains(QLatin1String("No of Cand:"))) << text.toStdString();

    // A file where the folder should be: nothing written, the reason given.
    error.clear();
    EXPECT_FALSE(w->Write_Pdf(path + QStringLiteral("/inside.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

// --- Printing ----------------------------------------------------------------------------

// The words of two PDF files agree: the same texts on the same pages, in the same places.
void expectSameWords(const QString& printed, const QString& direct)
{
    // A failed ASSERT in this helper leaves the helper but not the test that called it, so later
    // checks in the caller still run.
    QString error;
    const std::vector<pdfwords::Word> a = pdfwords::read(printed, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::vector<pdfwords::Word> b = pdfwords::read(direct, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Without this, two files with no words at all would count as equal.
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // A page or text that differs ends the comparison, because one word out of step would make
        // the following pairs differ too. A shifted position does not, so each one is reported.
        ASSERT_EQ(a[i].page, b[i].page) << i;
        ASSERT_EQ(a[i].text, b[i].text) << i;
        EXPECT_NEAR(a[i].box.left(), b[i].box.left(), 0.001) << a[i].text.toStdString();
        EXPECT_NEAR(a[i].box.top(), b[i].box.top(), 0.001) << a[i].text.toStdString();
    }
}

// The file a PDF printer is set to print into.
std::unique_ptr<QPrinter> filePrinter(const QString& path)
{
    // A QPrinter cannot be copied, so it is handed over by pointer and the caller owns it.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

TEST_F(ReportWindowTest, PrintingIntoAFileGivesThePdfsPagesWithoutAWord)
{
    ReportWindow* w = nceSheetAndItsPdf();
    ASSERT_NE(w, nullptr);
    ScriptedHost host;

    const QString printed = out.filePath(QStringLiteral("printed.pdf"));
    auto printer = filePrinter(printed);
    EXPECT_TRUE(w->PrintReport(*printer));
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'|').toStdString();
    expectSameWords(printed, directPdf());
    // PrintReport names the job on the caller's own printer object, so the name can be read here
    // after printing.
    EXPECT_EQ(printer->docName(), QStringLiteral("EDU.211_2425.pdf"));
}

TEST_F(ReportWindowTest, APrintIntoAFileThatFailsIsReportedAndKeepsTheOlderFile)
{
    ReportWindow* w = nceSheetAndItsPdf();
    ASSERT_NE(w, nullptr);
    // The size of the complete PDF sets the write limit of the second case, so that the limit
    // falls inside the sheet.
    const qint64 size = QFileInfo(directPdf()).size();
    const QString blocker = out.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "a file where a folder should be");

    const struct {
        const char* what;
        QString path;
        // These run directly before and after the print, so that a case can break the surroundings
        // for that one call.
        std::function<void()> before, after;
    } cases[] = {
        {"the folder cannot be made", blocker + QStringLiteral("/EDU211.pdf"), [] {}, [] {}},
        {"the disk fills up half way", out.filePath(QStringLiteral("EDU211.pdf")),
         [size] {
             // Writes past half the sheet fail, as on a full disk.
             std::signal(SIGXFSZ, SIG_IGN);
             // Exceeding the file size limit raises SIGXFSZ, which would end the process; with the
             // signal ignored, the write returns an error instead. The current limits are read
             // first so that the hard one is passed back unchanged.
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             // For a PDF of 40000 bytes, writes past byte 20000 fail. Lowering the soft limit
             // alone lets the process raise it again without special rights.
             limit.rlim_cur = static_cast<rlim_t>(size / 2);
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [] {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray older = "the sheet printed last week";
        if (!c.path.startsWith(blocker))
            writeFile(c.path, older);
        // A new host for each case keeps the count of messages below to those of this print.
        ScriptedHost host;
        auto printer = filePrinter(c.path);
        c.before();
        const bool printed = w->PrintReport(*printer);
        // The limit holds for the whole process, so it is lifted before any assertion can leave
        // the test and before other files are written.
        c.after();
        EXPECT_FALSE(printed);
        ASSERT_EQ(host.shown().size(), 1);
        EXPECT_TRUE(host.last().prompt.contains(c.path)) << host.last().prompt.toStdString();
        EXPECT_EQ(host.last().title, QStringLiteral("Print Error"));
        EXPECT_EQ(host.last().flags, vbCritical);
        // The older file must survive byte for byte, so a print that fails may not have emptied or
        // partly overwritten it. The blocked path is left out because no file can exist beneath a
        // plain file.
        if (!c.path.startsWith(blocker))
            EXPECT_EQ(readFile(c.path), older);
    }
}

TEST_F(ReportWindowTest, WithoutAPrinterNothingIsPrintedAndTheUserIsTold)
{
    ReportWindow* w = shown("ca", 10);
    ASSERT_NE(w, nullptr);
    // This relies on the fixture's CUPS_SERVER setting; a default printer found here would receive
    // a real job.
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    ScriptedHost host;
    EXPECT_FALSE(w->PrintReport());
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt,
              QStringLiteral(" NO PRINTER IS SET UP ON THIS COMPUTER: THE RESULT SHEET WAS NOT PRINTED "));
}

TEST_F(ReportWindowTest, WithPrintersButNoneTheDefaultTheUserIsToldToChooseOne)
{
    ReportWindow* w = shown("ca", 10);
    ASSERT_NE(w, nullptr);
    printservice::PrintService service;
    QString why;
    // The false starts the service without making its queue the default. The two assertions below
    // confirm that state: printers exist, but none is the default.
    if (!service.start(&why, false))
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    ASSERT_FALSE(QPrinterInfo::availablePrinterNames().isEmpty());
    ScriptedHost host;
    EXPECT_FALSE(w->PrintReport());
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, QStringLiteral(" NONE OF THE PRINTERS SET UP ON THIS COMPUTER IS CHOSEN AS THE "
                                                 "DEFAULT: THE RESULT SHEET WAS NOT PRINTED "));
    EXPECT_EQ(host.last().title, QStringLiteral("Print Error"));
    EXPECT_TRUE(service.spooled().isEmpty());
}

TEST_F(ReportWindowTest, ThePrintDialogOpensWithTheSheetsOwnName)
{
    ReportWindow* w = shown("ca", 10);
    ASSERT_NE(w, nullptr);
    // The starting text shows up in the failure message if the dialog never opened.
    QString docName = QStringLiteral("no dialog");
    // PrintReport(true) does not return while the dialog is open, so the answer is queued
    // beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, w, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            docName = dialog->printer()->docName();
            dialog->reject();
        }
    });
    ScriptedHost host;
    EXPECT_FALSE(w->PrintReport(true)) << "the dialog was cancelled";
    EXPECT_EQ(docName, QStringLiteral("EDU.211_2425.pdf"));
    // Cancelling returns false like a failed print, but is the user's choice and brings no
    // message.
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'|').toStdString();
}

// With a print service of the test's own, where one is installed.
class ReportPrintServiceTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first because it points CUPS_SERVER at a service that is not there; run
        // later, it would do so after the test's own service had started.
        ReportWindowTest::SetUp();
        QString why;
        // A skip in SetUp also keeps the test body from running, so the tests below can rely on a
        // started service.
        if (!service.start(&why))
            GTEST_SKIP() << why.toStdString();
    }
    printservice::PrintService service;
};

TEST_F(ReportPrintServiceTest, ThePrintServiceGetsWhatThePdfHolds)
{
    ReportWindow* w = nceSheetAndItsPdf();
    ASSERT_NE(w, nullptr);

    ScriptedHost host;
    EXPECT_TRUE(w->PrintReport());
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'|').toStdString();
    const QString spooled = service.firstSpooled();
    ASSERT_FALSE(spooled.isEmpty()) << "nothing reached the queue";
    expectSameWords(spooled, directPdf());
    EXPECT_EQ(printservice::PrintService::titleOf(spooled), QStringLiteral("EDU.211_2425.pdf"));
}

TEST_F(ReportPrintServiceTest, AJobThePrintServiceRefusesIsReportedWithThePrinterAndTheReason)
{
    ReportWindow* w = shown("ca", 10);
    ASSERT_NE(w, nullptr);
    // Each case is done to the queue chosen before it, one after the other.
    const struct {
        const char* what;
        // A pointer to the member function that brings the queue into the state of the case.
        bool (printservice::PrintService::*make)(QString*);
        const char* reason;
    } cases[] = {
        {"the queue refuses jobs", &printservice::PrintService::rejectJobs, "not accepting jobs"},
        {"the queue was removed after it was chosen", &printservice::PrintService::remove,
         "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The printer is chosen while the queue still exists, since the second case removes it
        // afterwards. By then the queue is also refusing jobs from the first case, yet the reason
        // expected is that it does not exist.
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        ASSERT_EQ(printer.printerName(), QLatin1String(printservice::PrintService::kQueue));
        QString why;
        ASSERT_TRUE((service.*c.make)(&why)) << why.toStdString();

        ScriptedHost host;
        EXPECT_FALSE(w->PrintReport(printer));
        ASSERT_EQ(host.shown().size(), 1);
        const QString prompt = host.last().prompt;
        EXPECT_TRUE(prompt.contains(QLatin1String("\"Spool\""))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QLatin1String(c.reason))) << prompt.toStdString();
        EXPECT_TRUE(service.spooled().isEmpty());
    }
}

TEST_F(ReportPrintServiceTest, PrintFromTheDialogIsCheckedAsWell)
{
    ReportWindow* w = shown("ca", 10);
    ASSERT_NE(w, nullptr);
    QString why;
    // The queue refuses jobs before the dialog opens, so accepting the dialog succeeds and the
    // failure has to come from the check that follows it.
    ASSERT_TRUE(service.rejectJobs(&why)) << why.toStdString();
    QString chosen;
    QTimer::singleShot(0, w, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            dialog->accept();  // the printer it offers: the default queue
            chosen = dialog->printer()->printerName();
        }
    });
    ScriptedHost host;
    EXPECT_FALSE(w->PrintReport(true));
    // The name stays empty if no dialog appeared, so this also proves that the print went through
    // the dialog.
    EXPECT_EQ(chosen, QLatin1String(printservice::PrintService::kQueue));
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.contains(QLatin1String("not accepting jobs")))
        << host.last().prompt.toStdString();
}

}  // namespace
