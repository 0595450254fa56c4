// A result killed in the middle of "Update" while it lay loose in ~/Zararo, then the next
// start: the start-up sorting must carry the result as it was before the Update, whole.

#include "workspace/student.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/resultfiles.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;

// Every row as the file holds it, in the order of rid, hashed.
QByteArray rowsDigest(const QString& path)
{
    Database db;
    Database::Rows rows;
    if (!db.open(path) || !db.query(QStringLiteral("select * from Result_data order by rid"), {}, &rows))
        return "<unreadable>";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariantList& r : std::as_const(rows.rows)) {
        for (const QVariant& v : r)
            hash.addData(v.toString().toUtf8() + '|');
        hash.addData("\n");
    }
    return QByteArray::number(rows.rows.size()) + ':' + hash.result().toHex();
}

timespec modifiedAt(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

class KilledUpdateTest : public HomeTest {
protected:
    void TearDown() override
    {
        if (Student::exists())
            Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScriptedHost host;
};

TEST_F(KilledUpdateTest, ALooseResultKilledMidUpdateIsSortedWholeWithEveryRowAsBefore)
{
    QDir().mkpath(folders::settingsDir());
    const QString loose = folders::join(folders::zararoRoot(), QStringLiteral("EDU1112024-2025.Rst"));
    Fixture_Course course;
    ASSERT_TRUE(writeResult(loose, course));
    {
        // Halves to round and totals to make: Update rewrites every row.
        Database db;
        ASSERT_TRUE(db.open(loose));
        ASSERT_TRUE(db.beginTransaction());
        for (int i = 1; i <= kRows; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, exam) "
                                               "values (?, ?, ?, ?, ?, ?)"),
                                {i, QStringLiteral("NCE/%1").arg(i, 6, 10, QLatin1Char('0')), 10.5, i % 11, 3, 40.5}));
        ASSERT_TRUE(db.commit());
    }
    const QByteArray before = rowsDigest(loose);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program with the loose result open, running Update until it is killed.
        // It started before the result was put loose (the sorting of that start is done).
        Student::instance().First_Activation_Count = 1;
        Student::instance().buildHiddenParts();
        Result_Path = loose;
        Course_Code = course.code;
        Course_Unit = course.unit;
        Course_Level = course.level;
        Student::instance().show();
        Student::instance().display_Result();
        Student::instance().Update_Result_Click();
        _exit(0);
    }
    // Killed once SQLite has begun writing pages of the Update into the file itself: the
    // journal holds the old pages, and the file changes after it did.
    // An Update quicker than the polling (a fast disk, a loaded machine) ends before it is
    // seen writing: that run shows nothing either way.
    int status = 0;
    bool ended = false;
    const auto childEnded = [&] {
        if (!ended && ::waitpid(child, &status, WNOHANG) == child)
            ended = true;
        return ended;
    };
    const QString journal = resultfiles::journalOf(loose);
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(journal).size() <= 0 && !childEnded() && waited.elapsed() < 120000)
        ::usleep(100);
    const timespec journalled = modifiedAt(loose);
    while (modifiedAt(loose) == journalled && !childEnded() && waited.elapsed() < 120000)
        ::usleep(100);
    if (!childEnded()) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    if (!WIFSIGNALED(status))
        GTEST_SKIP() << "Update ended before the polling saw it write the file";
    ASSERT_GT(QFileInfo(resultfiles::journalOf(loose)).size(), 0) << "no hot journal was left";

    // The next start.
    Student::instance().Form_Activate();

    const QString sorted = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst"));
    EXPECT_FALSE(QFile::exists(loose));
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(loose)));
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(sorted)));
    {
        Database db;
        ASSERT_TRUE(db.open(sorted));
        EXPECT_EQ(db.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    }
    EXPECT_EQ(rowsDigest(sorted), before);
    EXPECT_TRUE(host.shown().isEmpty());
}

}  // namespace
