#include "platform/core/resultfiles.h"

#include "platform/core/database.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace resultfiles {

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Settles a file about to be replaced, so no journal of its own outlives it; a journal whose
// file is gone is an orphan and goes.
bool clearTarget(const QString& target, QString* error)
{
    const QString journal = journalOf(target);
    if (fileops::exists(target)) {
        if (fileops::exists(journal) && !settle(target, error))
            return false;
        return true;
    }
    return fileops::deleteFile(journal, error);
}

// Writes source to staged and makes sure the bytes are on disk before it is renamed.
bool writeStaged(const QString& source, const QString& staged, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
    QFile out(staged);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, QStringLiteral("%1: %2").arg(staged, out.errorString()));
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            ok = fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
        else if (out.write(chunk) != chunk.size())
            ok = fail(error, QStringLiteral("%1: %2").arg(staged, out.errorString()));
    }
    if (ok && (!out.flush() || ::fsync(out.handle()) != 0))
        ok = fail(error, QStringLiteral("%1: %2").arg(staged, out.errorString()));
    out.close();
    if (ok && !fileops::sameContents(source, staged))
        ok = fail(error, QStringLiteral("The copy of %1 could not be verified").arg(source));
    if (!ok)
        QFile::remove(staged);
    return ok;
}

// Makes a rename in the folder reach the disk, as the fsync of the file did for its bytes.
void syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Renames from over to. A staged copy that cannot be renamed goes; anything else stays where
// it is (a replacement beside its target is the only copy of its data).
bool renameOver(const QString& from, const QString& to, bool fromIsStaged, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (fromIsStaged)
            QFile::remove(from);
        return fail(error, QStringLiteral("Cannot replace %1: %2").arg(to, why));
    }
    syncFolderOf(to);
    return true;
}

}  // namespace

QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

QString stagingOf(const QString& target) { return target + QStringLiteral(".tmp"); }

bool settle(const QString& path, QString* error)
{
    if (!fileops::exists(path))
        return fail(error, QStringLiteral("File not found: %1").arg(path));
    Database db;
    // Opening reads the schema, which is the read that plays a hot journal back.
    if (!db.open(path) || !db.scalar(QStringLiteral("select count(*) from sqlite_master")).isValid())
        return fail(error, db.lastError());
    if (!fileops::exists(journalOf(path)))
        return true;
    // A journal still there belongs to a write under way, or to a write killed before any page
    // reached the file, which SQLite never plays back. Only the first keeps others from the
    // write lock; the second stays with its file like any other.
    if (!db.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(error, QStringLiteral("%1 is being written by another program (%2)").arg(path, db.lastError()));
    db.exec(QStringLiteral("ROLLBACK"));
    return true;
}

bool copy(const QString& source, const QString& target, CopyOptions options, QString* error)
{
    if (folders::samePath(source, target))
        return fail(error, QStringLiteral("%1 cannot be copied onto itself").arg(source));
    if (!options.overwrite && QFileInfo::exists(target))
        return fail(error, QStringLiteral("File already exists: %1").arg(target));
    if (fileops::dirExists(target))
        return fail(error, QStringLiteral("A folder stands where %1 belongs").arg(target));
    if (!settle(source, error) || !clearTarget(target, error))
        return false;
    const QString staged = stagingOf(target);
    if (!writeStaged(source, staged, error))
        return false;
    if (options.keepTime) {
        const qint64 time = fileops::modifiedMs(source);
        QFile copy(staged);
        if (time >= 0 && copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QDateTime::fromMSecsSinceEpoch(time), QFileDevice::FileModificationTime);
    }
    return renameOver(staged, target, true, error);
}

bool move(const QString& source, const QString& target, bool overwrite, QString* error)
{
    if (!copy(source, target, {.overwrite = overwrite, .keepTime = true}, error))
        return false;
    return remove(source, error);
}

bool replace(const QString& replacement, const QString& target, QString* error)
{
    if (folders::samePath(replacement, target))
        return true;
    if (!settle(replacement, error) || !clearTarget(target, error))
        return false;
    const QFileInfo from(replacement), to(target);
    if (folders::samePath(from.absolutePath(), to.absolutePath()))
        return renameOver(replacement, target, false, error);
    const QString staged = stagingOf(target);
    return writeStaged(replacement, staged, error) && renameOver(staged, target, true, error);
}

bool remove(const QString& path, QString* error)
{
    if (!fileops::exists(path))
        return fileops::deleteFile(journalOf(path), error);
    if (fileops::exists(journalOf(path)) && !settle(path, error))
        return false;
    return fileops::deleteFile(path, error) && fileops::deleteFile(journalOf(path), error);
}

}  // namespace resultfiles
