// The upload command up to the point where it hands over to the upload window (which is
// tested with the web engine on its own; here a stand-in records that it was asked for).

#include "workspace/open_result.h"

#include "workspace/rules/uploadsize.h"
#include "workspace/uploadopener.h"
#include "platform/core/programsettings.h"
#include "platform/ui/panelstatusbar.h"

#include <QFileInfo>
#include <QSettings>

namespace {

class UploadCommandTest : public OpenResultTest {
protected:
    void SetUp() override
    {
        OpenResultTest::SetUp();
        setSite(QStringLiteral("http://127.0.0.1:9"));
        setAccount(QStringLiteral("EXAMS OFFICE"));
        Set_Upload_Window_Opener([this] {
            ++windowsOpened;
            mainEnabledAtOpen = s().isEnabled();
            return true;
        });
    }
    void TearDown() override
    {
        Set_Upload_Window_Opener({});
        OpenResultTest::TearDown();
    }
    static void setSetting(const QString& key, const QString& value)
    {
        QSettings settings(programsettings::filePath(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }
    static void setSite(const QString& site) { setSetting(QStringLiteral("Upload/Site"), site); }
    static void setAccount(const QString& account) { setSetting(QStringLiteral("Upload/Account"), account); }
    // The result with two students, and as many more as asked for.
    void openCourse(int moreRows = 0)
    {
        openResult({{QStringLiteral("NCE/2024/0001"), 5, 6, 7, 40}, {QStringLiteral("NCE/2024/0002"), 8, 6, 9, 51}});
        if (moreRows > 0)
            onFile(QStringLiteral("insert into Result_data (sn, student_no, ca1, exam, remarks) "
                                  "with recursive n(i) as (select 3 union all select i + 1 from n where i < %1) "
                                  "select i, printf('NCE/2024/%06d', i), 5, 40, 'Pass' from n")
                       .arg(moreRows + 2));
        Course_Title = QStringLiteral("Foundations Of Education");
        Course_Dept = QStringLiteral("Education");
        Course_Session = QStringLiteral("2024/2025");
        Course_Semester = QStringLiteral("1st");
    }
    // Space the file keeps after a large table has gone: compaction gives it back.
    void addFreeSpace(int bytes)
    {
        onFile(QStringLiteral("create table pad (x blob)"));
        onFile(QStringLiteral("insert into pad values (zeroblob(%1))").arg(bytes));
        onFile(QStringLiteral("drop table pad"));
    }
    qint64 fileSize() const { return QFileInfo(path()).size(); }
    QStringList panels() const
    {
        QStringList out;
        for (int i = 1; i <= 6; ++i)
            out << const_cast<UploadCommandTest*>(this)->s().Status1->panelText(i);
        return out;
    }

    int windowsOpened = 0;
    // Starts as true, so that a false can only come from the opener having seen a disabled window.
    bool mainEnabledAtOpen = true;
};

}  // namespace

TEST_F(UploadCommandTest, WithoutAResultASiteOrAnAccountNothingHappens)
{
    s().upld_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"));
    EXPECT_EQ(host.last().title, QStringLiteral("Empty Course File"));
    EXPECT_EQ(host.last().flags, vbOKOnly);

    // A setting left out is told before the window opens, naming the file and the key.
    struct Case {
        const char* what;
        QString site, account;
        QString told;
        QString title;
    };
    const Case cases[] = {
        {"no site", QString(), QStringLiteral("EXAMS OFFICE"), QStringLiteral("THE RESULTS WEB SITE IS NOT SET"),
         QStringLiteral("Results Web Site")},
        {"no account", QStringLiteral("http://127.0.0.1:9"), QString(),
         QStringLiteral("THE ACCOUNT THE RESULTS WEB SITE SHOWS IS NOT SET. WRITE IT AS Account IN THE [Upload] "
                        "SECTION OF "),
         QStringLiteral("Results Web Site Account")},
        {"an account of blanks", QStringLiteral("http://127.0.0.1:9"), QStringLiteral("   "),
         QStringLiteral("THE ACCOUNT THE RESULTS WEB SITE SHOWS IS NOT SET"), QStringLiteral("Results Web Site Account")},
    };
    openCourse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSite(c.site);
        setAccount(c.account);
        host.clear();
        s().upld_Click();
        ASSERT_EQ(host.shown().size(), 1);
        EXPECT_TRUE(host.last().prompt.contains(c.told)) << host.last().prompt.toStdString();
        EXPECT_TRUE(host.last().prompt.contains(programsettings::filePath()));
        EXPECT_EQ(host.last().title, c.title);
        EXPECT_EQ(host.last().flags, vbCritical);
        EXPECT_EQ(windowsOpened, 0);
        EXPECT_TRUE(s().DataGrid1->isVisible()) << "the result stays open";
        EXPECT_TRUE(s().isEnabled());
    }
}

TEST_F(UploadCommandTest, ClosesTheResultKeepsItsPathAndKeepsWithinTheSizeLimit)
{
    struct Case {
        const char* what;
        int moreRows;
        int freeBytes;
        bool compacted;
        bool window;
    };
    // The limit is 0.5 Mb. The second file is large only through 700000 free bytes, so compaction
    // brings it under. The third also shrinks, by its 300000 free bytes, but its 20000 added rows
    // alone keep it over the limit.
    const Case cases[] = {
        {"small", 0, 0, false, true},
        {"over the limit until compacted", 0, 700000, true, true},
        {"over the limit whatever is done", 20000, 300000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windowsOpened = 0;
        host.clear();
        // A case that reached the upload window leaves the main window disabled, and the old file
        // is removed so that each case starts from a new one.
        s().setEnabled(true);
        QFile::remove(path());
        openCourse(c.moreRows);
        addFreeSpace(c.freeBytes);
        const qint64 before = fileSize();
        const QStringList rowsBefore = wholeFile();
        // Checks the cases themselves: exactly those with free space must start over the limit, or
        // the results below would prove nothing.
        ASSERT_EQ(Upload_Too_Large(Upload_Size_Mb(before)), c.freeBytes > 0);

        s().upld_Click();

        // The result is closed on screen but its path stays, since the upload still has to know
        // which file to send.
        EXPECT_EQ(Result_Path, path());
        EXPECT_TRUE(s().DataGrid1->isHidden());
        EXPECT_EQ(s().windowTitle(), Main_Caption);
        EXPECT_EQ(panels(), (QStringList{QStringLiteral("EDU111: Foundations Of Education"), QString(),
                                         QStringLiteral("Dept: Education"), QStringLiteral("Level: NCE 1"),
                                         QStringLiteral("Session: 2024/2025"), QStringLiteral("Sem: 1st")}));
        // A smaller file is the sign of compaction. The first case must keep its size, as a file
        // within the limit is not compacted.
        EXPECT_EQ(fileSize() < before, c.compacted);
        EXPECT_EQ(wholeFile(), rowsBefore) << "compaction keeps every row";
        EXPECT_EQ(windowsOpened, c.window ? 1 : 0);
        if (c.window) {
            EXPECT_TRUE(host.shown().isEmpty());
            EXPECT_FALSE(mainEnabledAtOpen);
        } else {
            ASSERT_EQ(host.shown().size(), 1);
            EXPECT_EQ(host.last().prompt, QStringLiteral("RESULT DATA CAN'T BE UPLOADED, IT IS MORE THAN THE "
                                                         "REQUIRED UPLOADABLE  SIZE (0.5 Mb) !"));
            // The title gives the size after compaction, so the file is measured again here and
            // the value in before would not do.
            EXPECT_EQ(host.last().title, Upload_Size_Title(Upload_Size_Mb(fileSize())));
            EXPECT_EQ(host.last().flags, vbCritical);
            EXPECT_TRUE(s().isEnabled());
        }
    }
}

TEST_F(UploadCommandTest, AFailedCompactionIsReportedAndLeavesTheFileAsItWas)
{
    openCourse();
    // Compaction is tried only on a file over the limit, so the file has to be padded first.
    addFreeSpace(700000);
    const QByteArray before = readFile(path());
    // The compaction's work file cannot be written where a folder of that name stands.
    writeFile(folders::settingsFile(QStringLiteral("TAVRELO.CMP/keep")), "x");

    s().upld_Click();

    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("RESULT DATA CAN'T BE UPLOADED, COMPACTING IT FAILED: ") +
                                              path()));
    EXPECT_EQ(host.last().title, QStringLiteral("Zararo File Error"));
    EXPECT_EQ(host.last().flags, vbCritical);
    // Compared byte for byte, free space included: a failed compaction may not leave even a
    // harmless change in the user's file.
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(windowsOpened, 0);
    EXPECT_TRUE(s().isEnabled());
    EXPECT_EQ(Result_Path, path());
}
