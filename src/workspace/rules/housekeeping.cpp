#include "workspace/rules/housekeeping.h"

#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/recordfile.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/filerules.h"

#include <QDateTime>
#include <QFile>

namespace {

const QString kLockFile = QStringLiteral("Result_Load.Dll");
const QString kMarkerFile = QStringLiteral("Settings.Dat");
const QString kColourFile = QStringLiteral("Colo.Dll");

void deleteMatching(const QString& dir, const QString& pattern)
{
    for (const QString& name : fileops::listFiles(dir, pattern))
        fileops::deleteFile(folders::join(dir, name));
}

}  // namespace

QString Session_Folder_From_File_Name(const QString& name) { return Session_Folder_Of_File(name); }

void Make_Program_Folders()
{
    fileops::makeDir(folders::zararoRoot());
    // The leading dot of the settings folder's name is what hides it here.
    fileops::makeDir(folders::settingsDir());
}

void Delete_Leftover_Files()
{
    const QString root = folders::zararoRoot();
    deleteMatching(root, QStringLiteral("*.tmp"));
    deleteMatching(root, QStringLiteral("*.Dll"));
    deleteMatching(root, QStringLiteral("*.ldb"));
    deleteMatching(folders::settingsDir(), QStringLiteral("*.tmp"));
}

bool Reset_Settings_Folder()
{
    const QString dir = folders::settingsDir();
    if (fileops::exists(folders::settingsFile(kMarkerFile)) || !fileops::dirExists(dir))
        return false;
    for (const QString& name : fileops::listFiles(dir, QStringLiteral("*"))) {
        // The lock file is held by this very run; deleting it would let a second start
        // take a lock of its own on a new file.
        if (name.compare(kLockFile, Qt::CaseInsensitive) == 0)
            continue;
        fileops::deleteFile(folders::join(dir, name));
    }
    QFile marker(folders::settingsFile(kMarkerFile));
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
    return true;
}

bool Write_Colour_Scheme(int scheme)
{
    const QByteArray text = QString::number(scheme).leftJustified(5, u' ', true).toLatin1();
    return recordfile::put(folders::settingsFile(kColourFile), Colour_Record_Length, 1, text);
}

bool Read_Colour_Scheme(int* scheme)
{
    QByteArray record;
    if (!recordfile::get(folders::settingsFile(kColourFile), Colour_Record_Length, 1, &record))
        return false;
    const QString text = QString::fromLatin1(record.left(5));
    if (scheme)
        *scheme = static_cast<int>(vb::Val(text));
    return true;
}

QStringList Loose_Result_Files() { return fileops::listFiles(folders::zararoRoot(), QStringLiteral("*.Rst")); }

Arrange_Outcome Arrange_Result_File(const QString& name, QString* error)
{
    const QString root = folders::zararoRoot();
    const QString source = folders::join(root, name);
    const QString folder = folders::join(root, Session_Folder_From_File_Name(name));
    const QString target = folders::join(folder, name);

    if (!fileops::dirExists(folder) && !fileops::makeDir(folder, error))
        return Arrange_Outcome::Failed;
    if (fileops::dirExists(target)) {
        if (error)
            *error = QStringLiteral("A folder stands where %1 belongs").arg(target);
        return Arrange_Outcome::Failed;
    }
    const qint64 sourceTime = fileops::modifiedMs(source);
    if (fileops::exists(target) && fileops::modifiedMs(target) > sourceTime)
        return Arrange_Outcome::Kept_Newer;

    if (!fileops::copyFile(source, target, true, error))
        return Arrange_Outcome::Failed;
    if (!fileops::sameContents(source, target)) {
        if (error)
            *error = QStringLiteral("The copy of %1 could not be verified").arg(source);
        return Arrange_Outcome::Failed;
    }
    // A move keeps the file's time, so that a later comparison of two copies stays fair.
    {
        QFile copy(target);
        if (sourceTime >= 0 && copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QDateTime::fromMSecsSinceEpoch(sourceTime), QFileDevice::FileModificationTime);
    }
    if (!fileops::deleteFile(source, error))
        return Arrange_Outcome::Failed;
    return Arrange_Outcome::Moved;
}

void Remove_Empty_Session_Folders()
{
    const QString root = folders::zararoRoot();
    // Only an empty folder can be removed, so a folder that still holds a result file (or
    // anything else) stays.
    for (const QString& dir : fileops::listDirs(root))
        fileops::removeDir(folders::join(root, dir));
}
