#include "updater/replace.h"

#include "updater/wholeprogram.h"

#include "platform/core/fileops.h"
#include "platform/core/programsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrin {

namespace {

const QString kTargetName = QStringLiteral("Zararo");
const QString kNewBuildName = QStringLiteral("Zararo.ex_");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Reads errno, so it has to run before any close or unlink, which could overwrite the code of the
// call that failed.
QString systemError(const QString& what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

// Execute permission wherever there is read permission: an installed program that its
// users could read but not start would be no update.
mode_t executableMode(mode_t mode)
{
    return mode | ((mode & 0444) >> 2);
}

}  // namespace

QString newBuildPath()
{
    // Needs a living QCoreApplication, which supplies the folder.
    return QDir(QCoreApplication::applicationDirPath()).filePath(kNewBuildName);
}

QStringList installFolders()
{
    return {programsettings::installFolder1(), programsettings::installFolder2()};
}

// Cleaning removes a doubled slash, so "/opt/a/" gives "/opt/a/Zararo". A blank folder would give
// "/Zararo"; updateFolders passes over such a folder before it gets here.
QString targetIn(const QString& folder) { return QDir::cleanPath(folder + QLatin1Char('/') + kTargetName); }

bool holdsOrdinaryFile(const QString& folder, bool* listed)
{
    if (listed)
        *listed = true;
    // A blank setting names no folder (QDir would take it for the current one).
    if (folder.trimmed().isEmpty())
        return false;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    // Asked separately because an unreadable folder would list as empty and be passed over in
    // silence instead of being reported.
    if (!QFileInfo(folder).isReadable()) {
        if (listed)
            *listed = false;
        return false;
    }
    // Without QDir::Hidden and QDir::System: dot files, devices, sockets and pipes are not
    // ordinary files.
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty())
            return true;
    }
    return false;
}

NewBuild readNewBuild(const QString& path)
{
    NewBuild b;
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir()) {
        b.error = QStringLiteral("%1 is missing").arg(path);
        return b;
    }
    // Checked and copied from the same bytes, so what is checked is what is installed.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        b.error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return b;
    }
    b.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        b.error = QStringLiteral("%1: %2").arg(path, f.errorString());
        b.bytes.clear();
        return b;
    }
    if (const QString fault = programFault(b.bytes); !fault.isEmpty()) {
        b.error = QStringLiteral("%1: %2").arg(path, fault);
        b.bytes.clear();
        return b;
    }
    b.usable = true;
    return b;
}

bool replaceExecutable(const QByteArray& bytes, const QString& target, QString* error)
{
    const QByteArray targetName = QFile::encodeName(target);

    mode_t mode = 0755;
    struct stat old {};
    const bool hadTarget = ::stat(targetName.constData(), &old) == 0;
    if (hadTarget) {
        if (!S_ISREG(old.st_mode)) {
            setError(error, QStringLiteral("%1 is not a file").arg(target));
            return false;
        }
        mode = executableMode(old.st_mode & 07777);
    }

    // Opening clears what an earlier run left staged for this program in the folder.
    fileops::StagedFile staged(target);
    if (!staged.open(error))
        return false;
    const int fd = staged.handle();
    // Told by the program's name: the staged copy is hidden and gone by the time it is read.
    auto named = [&](bool done) {
        if (!done && error)
            error->replace(staged.path(), target);
        return done;
    };
    auto fail = [&](const QString& what) {
        setError(error, systemError(what));
        staged.discard();
        return false;
    };
    if (!named(staged.write(bytes, error)))
        return false;
    // The owner first: changing it clears set-id bits, which the mode then puts back.
    if (hadTarget && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, mode) != 0)
        return fail(target);
    // One step: the folder holds either the old program or the new one, never part of one.
    // A running program keeps the old file, which goes once it ends.
    return named(staged.commit(error));
}

QList<FolderOutcome> updateFolders(const QString& newBuild, const QStringList& folders)
{
    QList<FolderOutcome> outcomes;
    NewBuild build;
    bool read = false;
    for (const QString& folder : folders) {
        bool listed = true;
        const bool installed = holdsOrdinaryFile(folder, &listed);
        if (listed && !installed)
            continue;
        // The outcome starts as Failed and only a completed replacement changes it.
        FolderOutcome o;
        o.target = targetIn(folder);
        if (!listed) {
            o.error = QStringLiteral("%1 cannot be read").arg(folder);
        } else {
            if (!read) {
                build = readNewBuild(newBuild);
                // Set even when the build turns out unusable, so the file is not read again and
                // later folders report the same error.
                read = true;
            }
            if (!build.usable)
                o.error = build.error;
            else if (replaceExecutable(build.bytes, o.target, &o.error))
                o.outcome = Outcome::Updated;
        }
        outcomes << o;
    }
    return outcomes;
}

QString outcomeText(const QList<FolderOutcome>& outcomes)
{
    QStringList lines;
    for (const FolderOutcome& o : outcomes) {
        if (o.outcome == Outcome::Updated)
            lines << o.target + QStringLiteral(" UPDATED");
        else
            lines << QStringLiteral("Eror Copying Zararo.exe file (%1)").arg(o.error);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace veltrin
