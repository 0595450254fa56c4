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

// Renames a replacement that lies beside its target over it. Unlike a staged copy it is the
// only copy of its data, so it stays where it is when the rename fails.
bool renameOver(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, QStringLiteral("Cannot replace %1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno))));
    fileops::syncFolder(QFileInfo(to).absolutePath());
    return true;
}

}  // namespace

QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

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
    // write lock.
    if (!db.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(error, QStringLiteral("%1 is being written by another program (%2)").arg(path, db.lastError()));
    // Taking the lock found the journal not hot, and holding it nobody else can begin a write:
    // the journal is a dead write's and goes, or a copy of the file taken from outside the
    // program would still have one beside it.
    const bool removed = fileops::deleteFile(journalOf(path), error);
    db.exec(QStringLiteral("ROLLBACK"));
    return removed;
}

bool stage(const QString& source, fileops::StagedFile& staged, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
    if (!staged.open(error))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            staged.discard();
            return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
        }
        if (!staged.write(chunk, error)) {
            staged.discard();
            return false;
        }
    }
    if (!fileops::sameContents(source, staged.path())) {
        staged.discard();
        return fail(error, QStringLiteral("The copy of %1 could not be verified").arg(source));
    }
    return true;
}

bool commit(fileops::StagedFile& staged, QString* error)
{
    if (fileops::dirExists(staged.target())) {
        staged.discard();
        return fail(error, QStringLiteral("A folder stands where %1 belongs").arg(staged.target()));
    }
    if (!clearTarget(staged.target(), error)) {
        staged.discard();
        return false;
    }
    return staged.commit(error);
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
    fileops::StagedFile staged(target);
    if (!stage(source, staged, error))
        return false;
    if (options.keepTime) {
        const qint64 time = fileops::modifiedMs(source);
        QFile copy(staged.path());
        if (time >= 0 && copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QDateTime::fromMSecsSinceEpoch(time), QFileDevice::FileModificationTime);
    }
    return staged.commit(error);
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
        return renameOver(replacement, target, error);
    fileops::StagedFile staged(target);
    return stage(replacement, staged, error) && staged.commit(error);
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
