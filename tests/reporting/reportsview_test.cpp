// The preview panel beside a real sheet window, over R_data in a scratch database of a
// temporary home: the settings files it keeps, the options that reach the sheet, the ways
// out, and the PDF conversion.

#include "reporting/reportsview.h"

#include "reporting/reportform.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/ui/twips.h"
#include "reporting/rules/optionfiles.h"
#include "reporting/rules/reportdata.h"
#include "reports/engine/layoutfile.h"
#include "reports/reportwindow.h"
#include "reports/sheet_course.h"
#include "reports/sheetsettings.h"
#include "support/pdf_text.h"
#include "support/qt_print.h"
#include "support/queued_input.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace sheets;

// Answers every box with OK and notes whether the keep-in-front timer ran meanwhile.
class TimerWatchingHost final : public MessageHost {
public:
    // setMessageHost() hands back the host it replaces. The destructor puts that one in again, so
    // a host made inside a loop round, as in the failed conversion test, ends with its round.
    TimerWatchingHost() { m_previous = setMessageHost(this); }
    ~TimerWatchingHost() override { setMessageHost(m_previous); }
    int messageBox(const QString& prompt, int flags, const QString& title) override
    {
        boxes << ShownBox{prompt, flags, title, false};
        // exists() is asked first, so instance() is not reached for a box that comes up while
        // there is no panel; such a box is noted as false.
        timerRunning << (ReportsView::exists() && ReportsView::instance().Timer1->isActive());
        return vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }

    // The two lists grow together, one entry per box: timerRunning[0] tells the state of the timer
    // while boxes[0] was up.
    QList<ShownBox> boxes;
    QList<bool> timerRunning;

private:
    MessageHost* m_previous = nullptr;
};

// The tests share process-wide state: the Report_ and Page_No_ globals, Report_Connection, the
// main form pointer and the windows found by name. SetUp() sets the starting choice and TearDown()
// takes the windows down, so each test can call open() from the same ground. Tests that need a
// settings file write it before open().
class ReportsViewTest : public HomeTest {
protected:
    void SetUp() override
    {
        // Some tests write a settings file before the panel exists, so the folder has to be there
        // already.
        QDir().mkpath(folders::settingsDir());
        sheetcourse::setCourse();
        // Type 2 is the kind whose sheet is found as ExamCollege, the name sheet() looks up. The
        // last test changes Report_Type, so it is set again here each time.
        Report_Type = 2;
        Report_Audience = 2;
        Report_Content = 2;
        main.resize(twips::toPxX(20000), twips::toPxY(12000));
        main.show();
        FormBase::setMainForm(&main);
    }
    void TearDown() override
    {
        // The failed conversion test also calls TearDown() itself, between its rounds, so each
        // step must bear finding nothing to unload.
        if (ReportsView::exists())
            ReportsView::instance().Unload();
        if (ReportForm::exists())
            ReportForm::instance().Unload();
        for (const char* s : {"ca", "ExamCollege"})
            if (ReportWindow* w = ReportWindow::Existing(QString::fromLatin1(s)))
                w->Unload();
        // No event loop of the application runs here, and processEvents() does not deliver
        // deferred deletes. They are sent by hand, while the connection is still open and before
        // the main form goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Report_Connection.close();
        // `main` is a member of the fixture and dies with it, so the global pointer to it must not
        // outlive the test.
        FormBase::setMainForm(nullptr);
    }

    // R_data as the report preparation leaves it, for `students` rows.
    static void prepare(int students)
    {
        // The ASSERT macros need a function returning void. A failure leaves prepare() alone:
        // open() carries on after it, with the failure recorded.
        const auto rows = sheetcourse::rows(students);
        const QString path = Report_Database_Path();
        // A test may call open() several times. The file of the round before goes first, so the
        // table is made anew and holds just this round's rows. On the first call there is nothing
        // to remove, and the result is not looked at.
        QFile::remove(path);
        ASSERT_TRUE(Database::create(path));
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(R_data_Table_Text()));
        const QStringList columns = rows->columnNames();
        // One question mark per column: for columns a, b and c this gives "insert into R_data
        // (a,b,c) values (?,?,?)".
        const QString insert = QStringLiteral("insert into R_data (%1) values (%2)")
                                   .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
        ASSERT_TRUE(db.beginTransaction());
        for (int r = 0; r < rows->rowCount(); ++r) {
            // The values are bound by position, so they must follow the order of `columns`, which
            // also gave the column list of the insert.
            QVariantList values;
            for (int c = 0; c < columns.size(); ++c)
                values << rows->value(r, c);
            ASSERT_TRUE(db.exec(insert, values)) << db.lastError().toStdString();
        }
        ASSERT_TRUE(db.commit());
    }

    // The chooser's last step: the panel shows, is activated, and puts the sheet beside it.
    ReportsView& open(int students = 10)
    {
        // The data must be in place before the panel is activated, since the activation is what
        // brings up the sheet that shows it.
        prepare(students);
        ReportsView& v = ReportsView::Show();
        // The activation is sent directly, so the test does not depend on a window manager giving
        // the panel the focus. sendEvent() returns when the panel has handled it; processEvents()
        // then lets queued work run.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&v, &activate);
        QApplication::processEvents();
        return v;
    }

    // Looked up afresh on each call, because an option change closes the window and makes a new
    // one under the same name. A pointer kept across such a change may dangle. The result is null
    // when no sheet is open.
    static ReportWindow* sheet() { return ReportWindow::Existing(QStringLiteral("ExamCollege")); }
    static QString settings(const QString& name) { return folders::settingsFile(name); }
    static int detailHeight(const ReportWindow* w)
    {
        // Read from the layout the window is using, not from the layout file, so it shows whether
        // the chosen line height reached the sheet.
        return w->frame().layout().section(SectionKind::Detail).height;
    }
    static bool footerInView(const ReportWindow* w)
    {
        // The scroll value is the top edge of what is visible. With a value of 500 and a viewport
        // 400 high, a footer from 820 to 880 is in view and one from 880 to 920 is not. An empty
        // footer area counts as not in view.
        const QRectF footer = w->firstPageFooterArea();
        const int top = w->Pages->verticalScrollBar()->value();
        return !footer.isEmpty() && footer.top() >= top &&
               footer.bottom() <= top + w->Pages->viewport()->height();
    }

    // A plain widget stands in for the application's main window. The tests read its enabled
    // state: disabled while the preview is up, enabled once it has ended.
    QWidget main;
};

// --- Showing the sheet, and the two settings files -----------------------------------------

TEST_F(ReportsViewTest, WithoutSettingsFilesTheFirstOptionsAndTheDesignedRowHeight)
{
    // Taken from the layout itself before any panel exists, as the measure for a sheet whose
    // height no option has changed.
    const int designed = loadSheetLayout(QStringLiteral("ExamCollege"))->section(SectionKind::Detail).height;
    ReportsView& v = open();
    EXPECT_TRUE(v.LH[1]->isChecked());
    EXPECT_TRUE(v.ZS[1]->isChecked());
    // The first option is ticked, yet the value stays 0: without a stored choice the sheet keeps
    // its designed row height. A click on an option, or a stored value, gives a number from 1 up.
    EXPECT_EQ(Line_Height, 0);
    EXPECT_EQ(v.Zoom_Option, 1);
    EXPECT_EQ(QFileInfo(settings(LineHeight_File)).size(), 0);
    EXPECT_EQ(QFileInfo(settings(Zoom_Sz_File)).size(), 0);
    // size() is 0 for a missing file too, so the checks above do not tell an empty file from none.
    // This one shows that the zoom file was made.
    EXPECT_TRUE(QFileInfo::exists(settings(Zoom_Sz_File)));

    ReportWindow* w = sheet();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(detailHeight(w), designed);
    EXPECT_EQ(w->zoomText(), QStringLiteral("75%"));
    EXPECT_EQ(v.Prog->text(), QStringLiteral("NCE"));
    EXPECT_TRUE(v.Frame1->isVisible());
    EXPECT_TRUE(v.Frame1->isEnabled());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(v.Activation_Count, 1);

    // Beside the panel, as wide as the room left.
    EXPECT_NEAR(twips::width(&v), 2250, 15);
    // Positions are in twips, and 15 of them make one pixel at 96 dpi, hence the tolerance. With a
    // Frame1 of 2100 the sheet would start 2150 right of the panel's left edge and be 13250 wide,
    // ending 100 short of 15500.
    EXPECT_NEAR(w->Left(), twips::left(&v) + twips::width(v.Frame1) + 50, 15);
    EXPECT_NEAR(w->Width(), 15500 - (twips::width(v.Frame1) + 150), 15);
    EXPECT_NEAR(w->Height(), twips::height(&v) * 0.99, 15);
    EXPECT_EQ(w->DataSource()->rowCount(), 10);

    // Later activations do nothing more.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    QApplication::sendEvent(&v, &activate);
    // At least 2, as the exact number of activations is not the point. The unchanged sheet pointer
    // below shows that no second sheet was made.
    EXPECT_GE(v.Activation_Count, 2);
    EXPECT_EQ(sheet(), w);
}

TEST_F(ReportsViewTest, LineHeightChoiceIsWrittenAndReachesTheSheet)
{
    ReportsView& v = open();
    v.LH[3]->click();
    // The option's digit stands after ten zero bytes and a space, and spaces fill the rest of the
    // field.
    EXPECT_EQ(readFile(settings(LineHeight_File)), QByteArray(10, '\0') + QByteArray(" 3        "));
    EXPECT_EQ(Line_Height, 3);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(detailHeight(sheet()), 320);
    EXPECT_EQ(sheet()->zoomText(), QStringLiteral("75%")) << "every showing steps the zoom";

    // Exit ends the panel, so `v` must not be used after this. Once the deferred deletes are
    // delivered, open() builds a new panel, which has to tick the stored option by itself.
    v.R_Exit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportsView& next = open();
    EXPECT_TRUE(next.LH[3]->isChecked());
    EXPECT_EQ(detailHeight(sheet()), 320);
}

TEST_F(ReportsViewTest, ZoomChoiceIsWrittenAndHoldsForTheNextPanel)
{
    ReportsView& v = open();
    v.ZS[2]->click();
    // The last byte is the digit of the option, 0x32 for 2 here and 0x31 for 1 further down. The
    // length 6 must be given, because the text holds zero bytes and would otherwise be cut at the
    // first one.
    EXPECT_EQ(readFile(settings(Zoom_Sz_File)),
              QByteArray(10, '\0') + QByteArray("\x08\x00\x02\x00\x20\x32", 6));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->zoomText(), QStringLiteral("100%"));
    // A change of line height makes a new sheet window, so the zoom must be applied again to that
    // one and not fall back to 75%.
    v.LH[2]->click();
    EXPECT_EQ(sheet()->zoomText(), QStringLiteral("100%"));

    v.ZS[1]->click();
    EXPECT_EQ(readFile(settings(Zoom_Sz_File)),
              QByteArray(10, '\0') + QByteArray("\x08\x00\x02\x00\x20\x31", 6));
    EXPECT_EQ(sheet()->zoomText(), QStringLiteral("75%"));

    v.ZS[2]->click();
    v.R_Exit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportsView& next = open();
    EXPECT_TRUE(next.ZS[2]->isChecked());
    EXPECT_EQ(sheet()->zoomText(), QStringLiteral("100%"));
}

TEST_F(ReportsViewTest, ValuesOutsideTheOptionsReadAsTheFirstOption)
{
    // The digits 7 here and 5 below (0x35) match no option button, while the records themselves
    // keep the usual form.
    writeFile(settings(LineHeight_File), QByteArray(10, '\0') + QByteArray(" 7        "));
    writeFile(settings(Zoom_Sz_File), QByteArray(10, '\0') + QByteArray("\x08\x00\x02\x00\x20\x35", 6));
    ReportsView& v = open();
    EXPECT_TRUE(v.LH[1]->isChecked());
    // Unlike a missing file, which leaves 0 and the designed height, a stored value out of range
    // becomes 1. The sheet then gets the 280 of the first option.
    EXPECT_EQ(Line_Height, 1);
    EXPECT_EQ(detailHeight(sheet()), 280) << "the sheet prints the ticked option";
    EXPECT_TRUE(v.ZS[1]->isChecked());
    EXPECT_EQ(sheet()->zoomText(), QStringLiteral("75%"));
}

// --- Page numbers ----------------------------------------------------------------------------

TEST_F(ReportsViewTest, OneHundredAndTwentyStudentsGetPageOfPagesWithoutAClick)
{
    // With the first option stored, the rows are 280 high whatever height the layout was designed
    // with. The count of three pages below rests on that.
    writeFile(settings(LineHeight_File), Option_Record_Bytes(1));
    ReportsView& v = open(120);
    EXPECT_TRUE(v.Pag->isChecked());
    EXPECT_TRUE(v.FramePage->isVisible());
    // Here the panel picks the second format itself. When the box is ticked by hand, as in a later
    // test, neither format is chosen.
    EXPECT_TRUE(v.PgFormat[2]->isChecked());
    EXPECT_EQ(Page_No_On, 1);
    EXPECT_EQ(Page_No_Format, 2);
    ASSERT_NE(sheet(), nullptr);
    ASSERT_EQ(sheet()->pageCount(), 3);
    // pageText() counts pages from 0 and the printed numbers from 1, so index 2 is the page that
    // reads 3 of 3.
    EXPECT_TRUE(sheet()->renderer().pageText(0).contains(QLatin1String("Page  1  of  3")));
    EXPECT_TRUE(sheet()->renderer().pageText(2).contains(QLatin1String("Page  3  of  3")));
}

TEST_F(ReportsViewTest, OneHundredAndNineteenStudentsGetNoPageNumbers)
{
    // One student below the limit: 120 turns the page numbers on, 119 does not.
    ReportsView& v = open(119);
    EXPECT_FALSE(v.Pag->isChecked());
    EXPECT_FALSE(v.FramePage->isVisible());
    EXPECT_EQ(Page_No_On, 0);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_FALSE(sheet()->renderer().pageText(0).contains(QLatin1String("Page")));
}

TEST_F(ReportsViewTest, PageNumberChoicesReachTheSheetAndBringItsFooterIntoView)
{
    ReportsView& v = open(60);
    ReportWindow* first = sheet();
    ASSERT_NE(first, nullptr);

    // Ticking alone changes nothing on the sheet.
    v.Pag->click();
    EXPECT_EQ(Page_No_On, 1);
    EXPECT_TRUE(v.FramePage->isVisible());
    EXPECT_FALSE(v.PgFormat[1]->isChecked());
    EXPECT_FALSE(v.PgFormat[2]->isChecked());
    EXPECT_EQ(sheet(), first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // "x": the page number alone, and the footer scrolled into view.
    v.PgFormat[1]->click();
    EXPECT_EQ(Page_No_Format, 1);
    ASSERT_NE(sheet(), nullptr);
    const QString page1 = sheet()->renderer().pageText(0);
    EXPECT_FALSE(page1.contains(QLatin1String("Page"))) << page1.toStdString();
    // The page number must be a line of its own. Searching the whole text for "1" would also be
    // satisfied by digits inside other entries of the sheet.
    EXPECT_TRUE(page1.split(u'\n').contains(QStringLiteral("1")));
    EXPECT_TRUE(footerInView(sheet()));

    v.PgFormat[2]->click();
    EXPECT_TRUE(sheet()->renderer().pageText(0).contains(QLatin1String("Page  1  of  2")));
    EXPECT_TRUE(footerInView(sheet()));

    // Unticking shows the sheet without numbers.
    v.Pag->click();
    EXPECT_FALSE(v.FramePage->isVisible());
    EXPECT_EQ(Page_No_On, 0);
    // The format goes back to 0 as well, so a later tick starts with none chosen.
    EXPECT_EQ(Page_No_Format, 0);
    EXPECT_FALSE(sheet()->renderer().pageText(0).contains(QLatin1String("Page")));
    EXPECT_GT(sheet()->Pages->verticalScrollBar()->value(), 0) << "the foot of the first page";

    // Unticking with no format chosen leaves the sheet as it is.
    ReportWindow* before = sheet();
    // The format is 0 since the last untick. The first click ticks the box and the second unticks
    // it, with no format picked between them, so there is nothing to redraw.
    v.Pag->click();
    v.Pag->click();
    EXPECT_EQ(sheet(), before);
}

// --- The help box ------------------------------------------------------------------------------

TEST_F(ReportsViewTest, LineHeightHelpWidensThePanelOverTheHiddenSheet)
{
    ReportsView& v = open();
    v.LineHT->click();
    // The panel grows from 2250 to 15500, the whole width that panel and sheet share otherwise.
    // The help box is centred in it: a box 7500 wide would start at 4000.
    EXPECT_NEAR(twips::width(&v), 15500, 15);
    EXPECT_TRUE(v.LHH->isVisible());
    EXPECT_NEAR(twips::left(v.LHH), (twips::width(&v) - twips::width(v.LHH)) / 2, 15);
    EXPECT_NEAR(twips::top(v.LHH), (twips::height(&v) - twips::height(v.LHH)) / 2, 15);
    EXPECT_FALSE(v.Frame1->isEnabled());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_FALSE(sheet()->Visible());
    EXPECT_EQ(v.LHH->title(), QStringLiteral("Line Height"));

    // The sheet is hidden and not unloaded during the help, so OK must bring back this same
    // window.
    ReportWindow* same = sheet();
    v.LH_Ok->click();
    EXPECT_NEAR(twips::width(&v), 2250, 15);
    EXPECT_TRUE(v.Frame1->isEnabled());
    EXPECT_EQ(sheet(), same);
    EXPECT_TRUE(sheet()->Visible());
    EXPECT_FALSE(main.isEnabled());

    v.LineHT->click();
    EXPECT_EQ(v.LHH->title(), QStringLiteral("Line Hieght"));
}

// --- The main window while the sheet is shown, and the ways out --------------------------------

TEST_F(ReportsViewTest, MainWindowStaysLockedWhileSheetsComeAndGo)
{
    ReportsView& v = open();
    // Each option change closes the sheet window (which would free the main window) and
    // makes a new one.
    bool freed = false;
    // A timer of interval 0 fires on each pass of event processing, also on those inside a
    // command. `freed` keeps the first sighting of an enabled main window, which a check after the
    // clicks would miss.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { freed = freed || main.isEnabled(); });
    probe.start(0);
    v.LH[2]->click();
    v.ZS[2]->click();
    probe.stop();
    EXPECT_FALSE(freed);
    EXPECT_FALSE(main.isEnabled());

}

TEST_F(ReportsViewTest, ClosingThePanelOrItsSheetByTheWindowManagerEndsThePreviewAsExit)
{
    for (const bool sheetsOwn : {true, false}) {
        SCOPED_TRACE(sheetsOwn ? "sheet" : "panel");
        ReportsView& v = open();
        ASSERT_NE(sheet(), nullptr);
        QWidget* closed = sheetsOwn ? static_cast<QWidget*>(sheet()) : &v;
        // close() takes the same way as a window manager's request, through the close event, and
        // not through the Exit button. Both windows must lead to the same end.
        closed->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_FALSE(ReportsView::exists());
        EXPECT_FALSE(Report_Connection.isOpen());
        EXPECT_TRUE(main.isEnabled());
        // Left disabled so that the second round's check for an enabled window cannot pass on what
        // the first round did.
        main.setEnabled(false);
    }
}

TEST_F(ReportsViewTest, AWindowManagersCloseWhileACommandRunsIsDropped)
{
    ReportsView& v = open();
    // The close box is pressed on the sheet while a change of line height redraws it.
    bool tried = false;
    // The shot waits for the next event processing, which should come inside LH_Click(). If it
    // fired as late as processEvents() below, the command would be over and the close would end
    // the preview, failing the exists() check.
    QTimer::singleShot(0, [&] {
        if (ReportWindow* w = sheet()) {
            tried = true;
            w->close();
        }
    });
    // setChecked() ticks the button without emitting clicked(); the direct call then runs the
    // command to its end before the next line.
    v.LH[3]->setChecked(true);
    v.LH_Click(3);
    QApplication::processEvents();
    EXPECT_TRUE(tried);
    EXPECT_TRUE(ReportsView::exists());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->Visible());
    EXPECT_FALSE(main.isEnabled());
}

TEST_F(ReportsViewTest, AClickWhileACommandRunsIsDropped)
{
    ReportsView& v = open();
    // Exit is clicked while a change of the zoom redraws the sheet.
    queueClick(v.R_Exit);
    v.ZS[1]->setChecked(true);
    v.ZS_Click(1);
    EXPECT_TRUE(ReportsView::exists());
    // Dropped, not kept for later.
    QCoreApplication::sendPostedEvents();
    // A click that had merely been put off would be delivered by now and would have closed the
    // panel.
    EXPECT_TRUE(ReportsView::exists());
    EXPECT_FALSE(main.isEnabled());
}

TEST_F(ReportsViewTest, ExitReturnsToTheEnabledMainWindow)
{
    ReportsView& v = open();
    ASSERT_TRUE(Report_Connection.isOpen());
    // The checks follow without a pass for posted events: all of this must be done when click()
    // returns. `v` is not to be used afterwards.
    v.R_Exit->click();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_FALSE(ReportsView::exists());
    EXPECT_FALSE(Report_Connection.isOpen());
}

TEST_F(ReportsViewTest, CloseLeadsToAFreshChooserWithTheMainWindowLockedThroughout)
{
    ReportsView& v = open();
    bool freed = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { freed = freed || main.isEnabled(); });
    probe.start(0);
    // Unlike Exit, Close goes on to the chooser, so the main window must not be enabled even for a
    // moment in between. The probe watches that while events are processed.
    v.R_Close->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    probe.stop();
    EXPECT_FALSE(freed) << "the main window was free between the preview and the chooser";
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(ReportsView::exists());
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_FALSE(Report_Connection.isOpen());
    ASSERT_TRUE(ReportForm::exists());
    ReportForm::instance().Unload();
}

// --- PDF conversion ------------------------------------------------------------------------------

TEST_F(ReportsViewTest, ConvertWritesTheSheetToTheChosenDestination)
{
    // Installed before the panel opens, so that a box shown at any point is caught. The last line
    // of the test expects none.
    ScriptedHost host;
    ReportsView& v = open(60);
    struct Case {
        int dest;
        QString folder;
    };
    for (const Case& c : {Case{1, folders::documents()}, Case{2, folders::desktop()}}) {
        v.CPDF->click();
        EXPECT_TRUE(v.PDFFrame->isVisible());
        EXPECT_TRUE(v.PDFDest[1]->isChecked()) << "My Documents comes first";
        v.PDFDest[c.dest]->click();
        v.PDF->click();

        // The file name differs from the text on the sheet: the code is written EDU.211, and the
        // session 2024/2025 shrinks to 2425.
        const QString path = c.folder + QStringLiteral("/EDU.211_2425.pdf");
        EXPECT_EQ(v.Pdf_Path, path);
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        const QString text = pdfText(path);
        for (const char* expected :
             {"Code: EDU211", "Title: Curriculum Studies", "Session: 2024/2025", "KCE/2024/1060"})
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
        EXPECT_FALSE(v.CPDF->isChecked());
        EXPECT_FALSE(v.PDFFrame->isVisible());
        // Hidden files are listed too, so a temporary file left beside the PDF would fail the
        // comparison.
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("EDU.211_2425.pdf")});
    }
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'|').toStdString();
}

TEST_F(ReportsViewTest, AFailedConversionSaysSoAndWhyWithTheTimerStopped)
{
    const QString Prompt = QStringLiteral("PDF Conversion ERROR ! Simply Print to PDF Printer \n");
    const QString target = folders::desktop() + QStringLiteral("/EDU.211_2425.pdf");
    struct Case {
        const char* name;
        std::function<void()> spoil;  // what stands in the way
        QString reason;               // the reason given after the Part's text
    };
    const Case cases[] = {
        // A folder where the file should go: the file cannot be put in place.
        {"folderInTheWay", [&] { QDir().mkpath(target); }, target + QStringLiteral(" could not be written")},
        // A file where the desktop folder should be: the folder cannot be made.
        {"noFolder",
         [] {
             const QString desktop = folders::desktop();  // made when asked for
             // The path is held in a local because another call of folders::desktop() would make
             // the folder again, and the plain file below could not take its place.
             QDir(desktop).removeRecursively();
             QFile f(desktop);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("the folder ") + folders::desktop() + QStringLiteral(" could not be created")},
        // Nothing on show (the sheet hidden): nothing to convert.
        {"noSheet", [] { sheet()->setVisible(false); }, QStringLiteral("the result sheet is not on show")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so `boxes` starts empty and index 0 is the box of this
        // conversion.
        TimerWatchingHost host;
        ReportsView& v = open();
        // Spoiled after open(), so the panel and sheet come up normally and the conversion alone
        // meets the obstacle.
        c.spoil();
        v.CPDF->click();
        v.PDFDest[2]->click();
        v.PDF->click();
        ASSERT_EQ(host.boxes.size(), 1);
        EXPECT_TRUE(host.boxes[0].prompt.startsWith(Prompt)) << host.boxes[0].prompt.toStdString();
        // The text after the fixed prompt has to begin with the reason; more may follow it.
        EXPECT_TRUE(host.boxes[0].prompt.mid(Prompt.size()).startsWith(c.reason)) << host.boxes[0].prompt.toStdString();
        EXPECT_EQ(host.boxes[0].flags, vbCritical);
        EXPECT_EQ(host.boxes[0].title, QStringLiteral("Conversion Error"));
        // The timer must be stopped while the box is up and, as the next line checks, running
        // again once it has been answered.
        EXPECT_FALSE(host.timerRunning[0]);
        EXPECT_TRUE(v.Timer1->isActive());
        // isFile() and not exists(), because in the first case a folder of that name stands there
        // by design.
        EXPECT_FALSE(QFileInfo(target).isFile());
        // Derived from `target`, since asking folders::desktop() here could make the folder anew.
        // In the second case the path is a plain file, and the listing below is skipped.
        const QString desktop = QFileInfo(target).absolutePath();
        if (QFileInfo(desktop).isDir())
            EXPECT_EQ(QDir(desktop).entryList(QDir::Files | QDir::Hidden), QStringList{})
                << "no half-written file is left";
        // The round is wound up by hand so that the next case starts with new windows and a clean
        // desktop path. remove() clears the plain file of the second case, removeRecursively() the
        // folder of the others; each does nothing where it does not apply.
        TearDown();
        QFile::remove(desktop);
        QDir(desktop).removeRecursively();
        SetUp();
    }
}

TEST_F(ReportsViewTest, AClickOnThePanelGroundClosesTheDestinationBox)
{
    ReportsView& v = open();
    v.CPDF->click();
    ASSERT_TRUE(v.PDFFrame->isVisible());
    // On a label: no click of the frame.
    const QPoint onLabel = v.Label4->geometry().center();
    QMouseEvent labelUp(QEvent::MouseButtonRelease, onLabel, v.Frame1->mapToGlobal(onLabel),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Sent to the frame itself with a point over the label, so the frame has to find out from the
    // position that the click was not on its bare ground.
    QApplication::sendEvent(v.Frame1, &labelUp);
    EXPECT_TRUE(v.PDFFrame->isVisible());

    const QPoint ground(3, v.Frame1->height() / 2);
    // Guards the test's own premise: were a control ever placed at this point, the release would
    // no longer count as a click on the ground.
    ASSERT_EQ(v.Frame1->childAt(ground), nullptr);
    QMouseEvent up(QEvent::MouseButtonRelease, ground, v.Frame1->mapToGlobal(ground), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.Frame1, &up);
    EXPECT_FALSE(v.PDFFrame->isVisible());
    EXPECT_FALSE(v.CPDF->isChecked());
}

// --- Every kind ----------------------------------------------------------------------------------

TEST_F(ReportsViewTest, EachKindShowsItsOwnSheetUnderItsCaption)
{
    for (int kind = 1; kind <= 8; ++kind) {
        Report_Type = kind;
        ReportsView& v = open();
        EXPECT_EQ(v.Prog->text(), sheetCaptionOfKind(kind));
        // Looked up by the name of the kind, as sheet() knows a single name.
        ReportWindow* w = ReportWindow::Existing(sheetNameOfKind(kind));
        ASSERT_NE(w, nullptr) << kind;
        EXPECT_TRUE(w->Visible());
        // From the third kind on, the sheet must sit at the top edge, to within one pixel at 96
        // dpi.
        if (kind >= 3)
            EXPECT_NEAR(w->Top(), 0, 15);
        EXPECT_EQ(w->zoomText(), QStringLiteral("75%"));
        // Each round has to close its own sheet: TearDown() unloads windows of two names and would
        // leave the other kinds open.
        v.R_Exit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ReportWindow::Exists(sheetNameOfKind(kind)));
        EXPECT_TRUE(main.isEnabled());
    }
}

}  // namespace
