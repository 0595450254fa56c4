#include "workspace/rules/housekeeping.h"

#include "platform/core/database.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/recordfile.h"
#include "platform/core/resultfiles.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/filerules.h"

#include <QFile>
#include <QFileInfo>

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

namespace {

// The folders result files live in: ~/Zararo, its session folders and the back-up folder.
QStringList resultFolders()
{
    const QString root = folders::zararoRoot();
    QStringList dirs{root};
    for (const QString& dir : fileops::listDirs(root))
        dirs << folders::join(root, dir);
    dirs << folders::backupRoot();
    return dirs;
}

}  // namespace

void Remove_Orphan_Journals()
{
    const QString suffix = resultfiles::journalOf(QString());
    QStringList dirs = resultFolders();
    dirs << folders::settingsDir();
    for (const QString& dir : std::as_const(dirs)) {
        for (const QString& name : fileops::listFiles(dir, u'*' + suffix)) {
            const QString journal = folders::join(dir, name);
            // Only the exact name SQLite gives a journal pairs it with its file.
            if (!name.endsWith(suffix))
                continue;
            if (!QFileInfo::exists(journal.left(journal.size() - suffix.size())))
                fileops::deleteFile(journal);
        }
    }
}

void Settle_Result_Journals()
{
    const QString suffix = resultfiles::journalOf(QString());
    for (const QString& dir : resultFolders()) {
        for (const QString& name : fileops::listFiles(dir, QStringLiteral("*.Rst"))) {
            const QString path = folders::join(dir, name);
            // A journal played into a file that is no database would only damage it.
            if (fileops::exists(path + suffix) && Database::isDatabaseFile(path))
                resultfiles::settle(path);
        }
    }
}

void Delete_Leftover_Files()
{
    const QString root = folders::zararoRoot();
    deleteMatching(root, QStringLiteral("*.tmp"));
    deleteMatching(root, QStringLiteral("*.Dll"));
    deleteMatching(root, QStringLiteral("*.ldb"));
    deleteMatching(folders::settingsDir(), QStringLiteral("*.tmp"));
    // Files staged by a write that was killed before it renamed them into place: the file
    // they were for is as it was. None is in use before the start-up is done.
    QStringList staging = resultFolders();
    staging << folders::settingsDir() << folders::excelOut() << folders::excelIn();
    for (const QString& dir : std::as_const(staging))
        fileops::removeStaged(dir);
    // The names earlier versions staged copies and work files under. Other .tmp files of the
    // session folders are the user's.
    for (const QString& dir : resultFolders()) {
        deleteMatching(dir, QStringLiteral("*.Rst.tmp"));
        deleteMatching(dir, QStringLiteral(".*.Rst.*tmp"));
    }
    // The compacted copy of a result: the result itself is only ever replaced by a whole copy.
    const QString compacted = folders::settingsFile(Compaction_File_Name);
    fileops::deleteFile(compacted);
    fileops::deleteFile(resultfiles::journalOf(compacted));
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
    // Both files are settled before they are compared: a journal left by a killed write
    // belongs to its file, and the bytes only tell what the file holds once it is played back.
    if (!resultfiles::settle(source, error))
        return Arrange_Outcome::Failed;
    if (fileops::exists(target)) {
        if (fileops::exists(resultfiles::journalOf(target)) && !resultfiles::settle(target, error))
            return Arrange_Outcome::Failed;
        // A sorting killed after its copy was in place but before the loose file went.
        if (fileops::sameContents(source, target))
            return resultfiles::remove(source, error) ? Arrange_Outcome::Moved : Arrange_Outcome::Failed;
        if (fileops::modifiedMs(target) > fileops::modifiedMs(source))
            return Arrange_Outcome::Kept_Newer;
    }
    // The copy keeps the loose file's time, so that a later comparison of the two stays fair.
    if (!resultfiles::move(source, target, true, error))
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
