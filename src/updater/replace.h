#pragma once
// Veltrin's work: the new build of Zararo, placed beside Veltrin as Zararo.ex_, replaces the
// program Zararo in each installation folder that holds a file.
//
// A replacement never leaves a half-written program: the new build is written to a temporary
// file in the target's folder with the old program's permissions and then renamed over it.
// A Zararo that is running keeps running on its old file and starts from the new one next time.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace veltrin {

// Zararo.ex_ in the folder of Veltrin's own executable.
QString newBuildPath();
// The two installation folders of the settings file ([Install] Folder1, Folder2).
QStringList installFolders();
// The program to replace in an installation folder.
QString targetIn(const QString& folder);

// Whether the folder holds an ordinary file: a visible file whose name is not blank. Hidden
// files and subfolders do not count; a blank name is no folder. listed is false when the folder exists but cannot be read.
bool holdsOrdinaryFile(const QString& folder, bool* listed = nullptr);

// The new build, read once: usable only when it is a whole program that this machine runs
// (programFault). Its own permissions do not matter: a downloaded or copied build often
// lacks the execute bit, and the installed program gets one anyway.
struct NewBuild {
    QByteArray bytes;
    bool usable = false;
    QString error;
};
NewBuild readNewBuild(const QString& path);

// Replaces target with bytes: a temporary file in target's folder, the old target's
// permissions with execute set wherever read is (0755 when there was no target), flushed to
// disk, renamed over target. Temporary files that an earlier, killed run left in the folder
// go first.
bool replaceExecutable(const QByteArray& bytes, const QString& target, QString* error = nullptr);

enum class Outcome { Updated, Failed };
struct FolderOutcome {
    QString target;
    Outcome outcome = Outcome::Failed;
    QString error;
};

// Tries each folder in turn; a folder that does not exist or holds no ordinary file is passed
// over. The new build is read only when a folder needs it.
// A failure's error names the file concerned and what went wrong.
QList<FolderOutcome> updateFolders(const QString& newBuild, const QStringList& folders);

// One line per outcome, in the order the folders were tried.
QString outcomeText(const QList<FolderOutcome>& outcomes);

}  // namespace veltrin
