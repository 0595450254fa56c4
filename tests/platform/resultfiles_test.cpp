#include "platform/core/database.h"
#include "platform/core/fileops.h"
#include "platform/core/resultfiles.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ResultFilesTest : public HomeTest {
protected:
    // A database of n rows numbered 1..n in one table.
    QString makeDatabase(const QString& name, int rows = 2000)
    {
        const QString path = home.file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(Database::create(path));
        Database db;
        EXPECT_TRUE(db.open(path));
        EXPECT_TRUE(db.exec(QStringLiteral("create table t (n integer, pad text)")));
        db.beginTransaction();
        for (int i = 1; i <= rows; ++i)
            db.exec(QStringLiteral("insert into t values (?, ?)"), {i, QString(200, u'x')});
        db.commit();
        return path;
    }

    // Leaves a hot journal: a child process changes every row with a tiny page cache, so
    // pages reach the file, and dies before it commits.
    void killMidWrite(const QString& path)
    {
        dieWriting(path, "pragma cache_size=2; begin; update t set n = -n, pad = 'changed';");
    }

    // A child process runs the statements on the file and dies before it commits.
    void dieWriting(const QString& path, const char* statements)
    {
        const QByteArray name = QFile::encodeName(path);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(name.constData(), &db);
            sqlite3_exec(db, statements, nullptr, nullptr, nullptr);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_GT(fileops::fileSize(resultfiles::journalOf(path)), 0);
    }

    static void expectWhole(const QString& path, int rows)
    {
        Database db;
        ASSERT_TRUE(db.open(path)) << db.lastError().toStdString();
        EXPECT_EQ(db.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from t where n > 0 and pad <> 'changed'")).toInt(),
                  rows);
    }
};

TEST_F(ResultFilesTest, MoveOfAFileKilledMidWriteCarriesTheRolledBackFileAndLeavesNoJournal)
{
    const QString source = makeDatabase(QStringLiteral("Zararo/A.Rst"));
    killMidWrite(source);
    const QString target = home.file(QStringLiteral("Zararo/2024_2025/A.Rst"));
    QDir().mkpath(QFileInfo(target).absolutePath());

    QString why;
    ASSERT_TRUE(resultfiles::move(source, target, true, &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(source)));
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(target)));
    EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("A.Rst")});
    expectWhole(target, 2000);
}

TEST_F(ResultFilesTest, AJournalOfAWriteKilledBeforeAnyPageReachedTheFileStopsNothing)
{
    // Few pages and a cache that holds them all: the write dies with its journal begun and the
    // file untouched. SQLite never plays such a journal back.
    const QString source = makeDatabase(QStringLiteral("Zararo/A.Rst"), 3);
    dieWriting(source, "begin; update t set n = -n, pad = 'changed';");

    const QString copy = home.file(QStringLiteral("ResultBackUp/A.Rst"));
    const QString target = home.file(QStringLiteral("Zararo/2024_2025/A.Rst"));
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString why;
    ASSERT_TRUE(resultfiles::copy(source, copy, {}, &why)) << why.toStdString();
    expectWhole(copy, 3);
    // Nothing is writing the file: the dead write's journal goes, or a copy taken from
    // outside the program would carry it.
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(source)));
    ASSERT_TRUE(resultfiles::move(source, target, true, &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(source)));
    expectWhole(target, 3);
}

TEST_F(ResultFilesTest, ReplacingAFileNeverInheritsItsJournal)
{
    // The file to be replaced was killed mid-write; the replacement must not receive its journal.
    const QString target = makeDatabase(QStringLiteral("A.Rst"), 50);
    killMidWrite(target);
    const QString fresh = makeDatabase(QStringLiteral("elsewhere/B.Rst"), 30);
    QString why;
    ASSERT_TRUE(resultfiles::replace(fresh, target, &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(target)));
    expectWhole(target, 30);
    EXPECT_TRUE(QFile::exists(fresh));

    // An orphan journal whose file is gone goes before a copy arrives under that name.
    const QString orphanTarget = home.file(QStringLiteral("C.Rst"));
    writeFile(resultfiles::journalOf(orphanTarget), QByteArray(4096, '\x01'));
    ASSERT_TRUE(resultfiles::copy(fresh, orphanTarget, {}, &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(resultfiles::journalOf(orphanTarget)));
    expectWhole(orphanTarget, 30);
}

TEST_F(ResultFilesTest, RefusalsLeaveEverythingWhereItWas)
{
    const QString good = makeDatabase(QStringLiteral("A.Rst"), 10);
    const QString other = makeDatabase(QStringLiteral("B.Rst"), 5);
    const QByteArray otherBytes = readFile(other);
    const QString notDb = home.file(QStringLiteral("junk.Rst"));
    writeFile(notDb, "this is not a database at all");
    QString why;

    EXPECT_FALSE(resultfiles::copy(good, home.file(QStringLiteral("./A.Rst")), {}, &why));
    EXPECT_FALSE(resultfiles::copy(good, other, {.overwrite = false}, &why));
    EXPECT_EQ(readFile(other), otherBytes);
    EXPECT_FALSE(resultfiles::move(notDb, home.file(QStringLiteral("moved.Rst")), true, &why));
    EXPECT_TRUE(QFile::exists(notDb));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("moved.Rst"))));
    EXPECT_FALSE(resultfiles::copy(home.file(QStringLiteral("missing.Rst")), other, {}, &why));
    EXPECT_EQ(readFile(other), otherBytes);

    // A replacement beside its target that cannot be renamed over it is the only copy of its
    // data: it stays.
    const QString replacement = makeDatabase(QStringLiteral("D.Rst.new"), 4);
    writeFile(home.file(QStringLiteral("D.Rst/inside")), "a folder in the way");
    EXPECT_FALSE(resultfiles::replace(replacement, home.file(QStringLiteral("D.Rst")), &why));
    expectWhole(replacement, 4);

    // Another connection in the middle of a write: the file is not taken.
    Database writer;
    ASSERT_TRUE(writer.open(good));
    writer.exec(QStringLiteral("pragma cache_size=1"));
    ASSERT_TRUE(writer.beginTransaction());
    ASSERT_TRUE(writer.exec(QStringLiteral("update t set pad = 'half'")));
    EXPECT_FALSE(resultfiles::move(good, home.file(QStringLiteral("C.Rst")), true, &why));
    EXPECT_TRUE(QFile::exists(good));
    writer.rollback();
}

TEST_F(ResultFilesTest, CopyKeepsTheTimeWhenAskedAndTheSourceAlways)
{
    const QString source = makeDatabase(QStringLiteral("A.Rst"), 3);
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::fromSecsSinceEpoch(1'600'000'000), QFileDevice::FileModificationTime);
    f.close();
    const QString kept = home.file(QStringLiteral("kept.Rst")), fresh = home.file(QStringLiteral("fresh.Rst"));
    ASSERT_TRUE(resultfiles::copy(source, kept, {.keepTime = true}));
    ASSERT_TRUE(resultfiles::copy(source, fresh));
    EXPECT_EQ(fileops::modifiedMs(kept), fileops::modifiedMs(source));
    EXPECT_GT(fileops::modifiedMs(fresh), fileops::modifiedMs(source));
    EXPECT_TRUE(fileops::sameContents(source, kept));
    ASSERT_TRUE(resultfiles::remove(kept));
    EXPECT_FALSE(QFile::exists(kept));
}

}  // namespace
