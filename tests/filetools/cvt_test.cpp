#include "filetools/cvt.h"
#include "platform/core/events.h"
#include "filetools/rules/convert.h"

#include "platform/core/programsettings.h"
#include "platform/ui/panelstatusbar.h"
#include "support/result_fixture.h"
#include "workspace/open_result.h"

#include <QPushButton>

#include <csignal>
#include <sys/resource.h>

namespace {

TEST(ConvertRules, AccessCodeIsUpperCasedAndTrimmed)
{
    struct Case {
        const char* typed;
        const char* expected;  // the setting, as written in the settings file
        bool accepted;
    };
    const Case cases[] = {
        {"K402", "K402", true},   {"k402", "K402", true},  {" K402 ", "K402", true}, {"K 402", "K402", false},
        {"K403", "K402", false},  {"", "K402", false},     {"   ", "K402", false},
        {"K402", "k402", true},   {"k402", " K402 ", true}, {"", "", false},         {" ", "  ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Access_Code_Accepted(QString::fromLatin1(c.typed), QString::fromLatin1(c.expected)), c.accepted)
            << "'" << c.typed << "' against '" << c.expected << "'";
    EXPECT_FALSE(Access_Code_Set(QString()));
    EXPECT_FALSE(Access_Code_Set(QStringLiteral("  ")));
    EXPECT_TRUE(Access_Code_Set(QStringLiteral("k402")));
}

class CvtTest : public OpenResultTest {
protected:
    void TearDown() override
    {
        // The window is one shared instance, so it is unloaded before the base fixture takes away
        // the result it works on. Some tests end with it already closed, hence the check.
        if (CVT::exists())
            CVT::unload();
        OpenResultTest::TearDown();
    }
    // Shown as the menu command shows it, then activated once.
    CVT& showWindow()
    {
        s().CvtDB_Click();
        EXPECT_TRUE(CVT::exists());
        CVT& w = CVT::instance();
        w.Form_Activate();
        return w;
    }
    void openFull()
    {
        // One row has a fraction (1.5) and one has a number but no marks, so rounding a mark or
        // dropping an incomplete row would show when the rows are compared after the conversion.
        openResult({{"B2", 5, 6, 7, 40}, {"A1", 1.5, 2, 3, 50}, {"XXX"}});
        Course_Title = QStringLiteral("Foundations Of Education");
        Course_Session = QStringLiteral("2024/2025");
        Course_Dept = QStringLiteral("Education");
        Course_Semester = QStringLiteral("1st");
        Lecturer_Name = QStringLiteral("Ada Obi");
        Lecturer_Phone = QStringLiteral("08030000000");
        Main_Caption = QStringLiteral("R E S U L T");
        // Runs after the globals are filled. The header texts expected after a conversion are
        // these same values, so each one is distinct and a swapped pair of fields would be
        // noticed.
        ASSERT_TRUE(s().Update_Result_Click());
    }
};

TEST_F(CvtTest, GuardsOfTheCommand)
{
    s().CvtDB_Click();
    EXPECT_EQ(host.last().prompt, "PLEASE CREATE OR OPEN A COURSE FILE");
    // A file is open now but holds no rows, so the command passes its first check and stops at the
    // second.
    openResult({});
    s().CvtDB_Click();
    EXPECT_EQ(host.last().prompt, " EMPTY RECORDSET ");
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_FALSE(CVT::exists());
}

TEST_F(CvtTest, TheCodeIsAskedOnceAndAWrongOneClosesTheWindow)
{
    openResult({{"A1", 5, 5, 5, 40}});
    struct Case {
        const char* typed;  // nullptr: cancelled
        bool opens;
    };
    const Case cases[] = {{nullptr, false}, {"K403", false}, {" k402 ", true}};
    for (const Case& c : cases) {
        host.clear();
        if (c.typed)
            host.type(QString::fromLatin1(c.typed));
        CVT& w = showWindow();
        ASSERT_TRUE(host.shown().value(0).input);
        if (c.opens) {
            EXPECT_EQ(host.shown().size(), 1);
            EXPECT_TRUE(QFile::exists(Convert_Marker_Path()));
            EXPECT_FALSE(s().isEnabled());
            w.Form_Activate();
            EXPECT_EQ(host.shown().size(), 1) << "asked once per showing";
        } else {
            EXPECT_EQ(host.last().prompt, "  WRONG CODE  ");
            EXPECT_EQ(host.last().title, "Code");
            EXPECT_TRUE(s().isEnabled());
            EXPECT_FALSE(QFile::exists(Convert_Marker_Path()));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(CVT::exists(), c.opens) << (c.typed ? c.typed : "cancel");
    }
    CVT::instance().ExitAddscore_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With the marker present nothing is asked, and the expected code is the setting's.
    host.clear();
    showWindow();
    EXPECT_TRUE(host.shown().isEmpty());
    CVT::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(Convert_Marker_Path());
    writeFile(programsettings::filePath(), "[Convert]\nAccessCode=Q777\n");
    host.type(QStringLiteral("K402"));
    showWindow();
    EXPECT_EQ(host.last().prompt, "  WRONG CODE  ");
    CVT::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A setting written in lower case with blanks round it is the code all the same.
    host.clear();
    writeFile(programsettings::filePath(), "[Convert]\nAccessCode= k402 \n");
    host.type(QStringLiteral("K402"));
    showWindow();
    EXPECT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(QFile::exists(Convert_Marker_Path()));
    CVT::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(Convert_Marker_Path());

    // An empty setting takes no answer: the window says so instead of asking, and closes.
    host.clear();
    writeFile(programsettings::filePath(), "[Convert]\nAccessCode=\n");
    showWindow();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_FALSE(host.last().input);
    EXPECT_EQ(host.last().prompt, "THE ACCESS CODE OF THE CONVERSION IS NOT SET: GIVE [Convert] AccessCode A VALUE IN " +
                                      programsettings::filePath());
    EXPECT_EQ(host.last().title, "Code");
    EXPECT_TRUE(s().isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(CVT::exists());
    EXPECT_FALSE(QFile::exists(Convert_Marker_Path()));
}

TEST_F(CvtTest, ConvertsTheResultInItsPlace)
{
    openFull();
    writeFile(Convert_Marker_Path());
    const QStringList before = stored(QStringLiteral("sn, student_no, ca1, ca2, ca3, ca, exam, total"));
    CVT& w = showWindow();
    w.ConvertDB_Click();
    EXPECT_EQ(host.last().prompt, "Conversion Sucesful ! ");
    EXPECT_EQ(host.last().title, "Zararo Conversion");
    EXPECT_EQ(headerRowTexts(path()),
              (QStringList{"11=EDU111", "22=Foundations Of Education", "33= 3", "44=2024/2025", "55=Education",
                           "66=NCE 1", "77=1st", "88=Ada Obi", "99=08030000000"}));
    EXPECT_EQ(stored(QStringLiteral("sn, student_no, ca1, ca2, ca3, ca, exam, total")), before);
    // Grade and remarks hold a blank and GP is 0 after the conversion, while the marks compared
    // above keep their values.
    EXPECT_EQ(stored(QStringLiteral("rid, grade, GP, remarks")), (QStringList{"1| |0| ", "2| |0| ", "3| |0| "}));
    EXPECT_EQ(Result_Path, path());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_EQ(s().Adodc1->Recordset().RecordCount(), 3);
    EXPECT_EQ(s().Status1->panelText(1), "EDU111: Foundations Of Education");
    EXPECT_EQ(s().Status1->panelText(6), "Sem: 1st");
    EXPECT_EQ(s().windowTitle(), "R E S U L T :       " + path());
    EXPECT_FALSE(w.ConvertDB->isEnabled());
    EXPECT_TRUE(w.ExitAddscore->isEnabled());
    EXPECT_TRUE(w.Waitng->isHidden());
    // Hidden files are listed too, so a work file left beside the result would be seen even if its
    // name began with a dot.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path()).fileName()});
}

TEST_F(CvtTest, AFailedConversionLeavesTheResultAsItWasAndOpen)
{
    openFull();
    writeFile(Convert_Marker_Path());
    const QStringList before = wholeFile();
    const QStringList header = headerRowTexts(path());
    CVT& w = showWindow();
    // No file may grow past its first page: the new file cannot be built.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unlimited = limit;
    limit.rlim_cur = 4096;
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    w.ConvertDB_Click();
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(host.last().prompt.startsWith("ERROR CONVERTING RESULT DATABASE FILE: " + path()));
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_EQ(wholeFile(), before);
    EXPECT_EQ(headerRowTexts(path()), header);
    EXPECT_EQ(Result_Path, path());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_EQ(s().Adodc1->Recordset().RecordCount(), 3);
    EXPECT_TRUE(w.ExitAddscore->isEnabled());
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path()).fileName()});
}

}  // namespace

namespace {

}  // namespace
