// Convert, copy to another drive and Excel export under a per-process file-size limit, as
// "ulimit -f" sets it: the write that passes the limit fails, the command says so, and the
// result, the file it would have replaced and its folder are as they were.
//
// Each command runs in a forked child that ignores SIGXFSZ as the program does at start; the
// program itself is started under a limit by the start-up test.

#include "filetools/convexcel.h"
#include "filetools/copydatabase.h"
#include "filetools/cvt.h"
#include "filetools/rules/convert.h"
#include "filetools/rules/excelexport.h"
#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/ui/filechooser.h"
#include "support/child_process.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int kRows = 3000;

// Every header and student row as the file holds it, counted and hashed.
std::string wholeResult(const QString& path)
{
    Database db;
    Database::Rows rows;
    if (!db.open(path) || !db.query(QStringLiteral("select * from Result_data order by rid"), {}, &rows))
        return "<unreadable>";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(headerRowTexts(path).join(QLatin1Char('\n')).toUtf8());
    for (const QVariantList& r : std::as_const(rows.rows)) {
        for (const QVariant& v : r)
            hash.addData(v.toString().toUtf8() + '|');
        hash.addData("\n");
    }
    return std::to_string(rows.rows.size()) + " rows " + hash.result().toHex().toStdString();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// How a child ended and the prompts of the message boxes it showed.
struct Command_End {
    bool exited = false;
    int signal = 0;
    QStringList prompts;
};

class FileSizeLimitTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        QStringList students;
        for (int i = 1; i <= kRows; ++i)
            students << QStringLiteral("14/%1").arg(10000 + i);
        ASSERT_TRUE(writeResult(path(), course, students));
        Database db;
        ASSERT_TRUE(db.open(path()));
        ASSERT_TRUE(db.exec(QStringLiteral("update Result_data set ca1 = 5, ca2 = 6, ca3 = 7, exam = 40")));
    }
    QString path() const { return folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst")); }
    QString resultFolder() const { return QFileInfo(path()).absolutePath(); }

    // Opens the result on the main window in a child, limits the size of the files it writes
    // to limit bytes and runs command there.
    Command_End inChild(rlim_t limit, const std::function<void()>& command)
    {
        const Child_End end = runInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            Student& s = Student::instance();
            s.First_Activation_Count = 1;
            s.buildHiddenParts();
            Result_Path = path();
            Course_Code = course.code;
            Course_Unit = course.unit;
            Course_Level = course.level;
            Course_Session = course.session;
            s.show();
            s.display_Result();
            const rlimit rl{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &rl);
            command();
            QByteArray said;
            for (const QString& p : host.prompts())
                said += p.toUtf8() + '\0';
            return said;
        });
        Command_End out{end.exited, end.signal, {}};
        for (const QByteArray& p : end.said.split('\0'))
            if (!p.isEmpty())
                out.prompts << QString::fromUtf8(p);
        return out;
    }

    Fixture_Course course;
    ScriptedHost host;
};

TEST_F(FileSizeLimitTest, EachCommandPastTheLimitSaysSoAndLeavesEveryFileAsItWas)
{
    const QString stick = home.file("stick");
    const QString copy = folders::join(stick, QFileInfo(path()).fileName());
    const QString exported = folders::join(folders::desktop(), QStringLiteral("EXL_OUT/EDU1112024-2025.xlsx"));
    writeFile(copy, "an older copy");
    writeFile(exported, "an earlier workbook");
    writeFile(Convert_Marker_Path());
    // Recalculated once as it is: the recalculation before an export then changes nothing.
    ASSERT_TRUE(inChild(RLIM_INFINITY, [] { Student::instance().Update_Result_Click(); }).exited);
    const qint64 resultSize = QFileInfo(path()).size();
    const QStringList settingsBefore = filesIn(folders::settingsDir());

    struct Case {
        const char* what;
        // Below what the command writes, above the scratch database that releases the result.
        rlim_t limit;
        std::function<void()> command;
        QString message;  // how the failure message starts
        QString earlier;  // the file the command would have replaced
        QByteArray earlierBytes;
    };
    const Case cases[] = {
        {"convert", static_cast<rlim_t>(resultSize / 2),
         [] {
             CVT& w = CVT::instance();
             w.show();
             w.Form_Activate();
             w.ConvertDB_Click();
         },
         "ERROR CONVERTING RESULT DATABASE FILE: " + path(), path(), {}},
        {"copy to another drive", static_cast<rlim_t>(resultSize / 2),
         [&] {
             Student::instance().Copy_Database_Click();
             Do_Events();
             CopyDataBase& w = CopyDataBase::instance();
             w.Form_Activate();
             w.Chooser->goTo(stick);
             host.answer(vbYes);
             w.COPPY_Click();
         },
         "The Zararo DataDase File CANNOT be Copied to the Specified destination.", copy, "an older copy"},
        // The recalculation before the export is what passes the limit: the workbook of a
        // result is smaller than the result.
        {"export", static_cast<rlim_t>(resultSize / 2),
         [&] {
             host.answer(vbYes);
             Export_Result_To_Excel(Student::instance());
         },
         " NO EXCEL FILE HAS BEEN CREATED FOR THIS RESULT", exported, "an earlier workbook"},
    };
    for (const Case& c : cases) {
        const std::string before = wholeResult(path());
        const QStringList resultFiles = filesIn(resultFolder());
        const QStringList earlierFiles = filesIn(QFileInfo(c.earlier).absolutePath());

        const Command_End end = inChild(c.limit, c.command);
        ASSERT_TRUE(end.exited) << c.what << ": ended by signal " << end.signal;
        ASSERT_FALSE(end.prompts.isEmpty()) << c.what;
        EXPECT_TRUE(end.prompts.last().startsWith(c.message)) << c.what << ": " << end.prompts.last().toStdString();

        EXPECT_EQ(wholeResult(path()), before) << c.what;
        if (!c.earlierBytes.isEmpty())
            EXPECT_EQ(readFile(c.earlier), c.earlierBytes) << c.what;
        EXPECT_EQ(filesIn(resultFolder()), resultFiles) << c.what;
        EXPECT_EQ(filesIn(QFileInfo(c.earlier).absolutePath()), earlierFiles) << c.what;
        // The scratch database that released the result may be new there; nothing else is.
        QStringList settings = filesIn(folders::settingsDir());
        settings.removeAll(QStringLiteral("Unlock_DB.Dll"));
        EXPECT_EQ(settings, settingsBefore) << c.what;
    }
}

// The workbook itself past the limit: the export's own failure, and the earlier workbook stays.
TEST_F(FileSizeLimitTest, AWorkbookPastTheLimitIsNotWrittenAndTheEarlierOneStays)
{
    const QString folder = home.file("EXL_OUT");
    const QString book = folder + "/EDU1112024-2025.xlsx";
    writeFile(book, "an earlier workbook");
    QList<Export_Row> rows;
    for (int i = 1; i <= kRows; ++i)
        rows << Export_Row{double(i), QStringLiteral("14/%1").arg(10000 + i), 18, 40, 58};
    const Export_Course course{"EDU111", "Foundations Of Education", "2024/2025", "NCE 1", "1st", "Education", 3};

    const Child_End end = runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        QString why;
        return Write_Export_Book(book, course, rows, &why) ? QByteArray("written") : why.toUtf8();
    });
    ASSERT_TRUE(end.exited) << "ended by signal " << end.signal;
    const QByteArray& said = end.said;
    EXPECT_TRUE(said.startsWith("Cannot write " + QFile::encodeName(book))) << said.toStdString();
    EXPECT_EQ(readFile(book), "an earlier workbook");
    EXPECT_EQ(filesIn(folder), QStringList{"EDU1112024-2025.xlsx"});
}

}  // namespace
