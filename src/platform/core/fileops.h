#pragma once
// File operations the program uses, with the results its callers need.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace fileops {

bool exists(const QString& path);
bool dirExists(const QString& path);
// The file or folder a path names, as the file system knows it (its device and inode): one
// replaced on disk by another under the same name, or a medium mounted anew, has another
// identity. "" when there is nothing at path.
QString identity(const QString& path);
bool deleteFile(const QString& path, QString* error = nullptr);
bool makeDir(const QString& path, QString* error = nullptr);
// Removes an empty folder only.
bool removeDir(const QString& path);
// Files directly in dir whose names match the wildcard pattern ("*.Rst", "*.tmp"),
// compared without regard to case; hidden files included. Names only, sorted.
QStringList listFiles(const QString& dir, const QString& pattern, bool* ok = nullptr);
// Sub-folders directly in dir (names only, sorted), hidden ones included.
QStringList listDirs(const QString& dir, bool* ok = nullptr);
// File size in bytes, -1 when missing.
qint64 fileSize(const QString& path);
// Byte-for-byte equality of two files.
bool sameContents(const QString& a, const QString& b);
// Modification time in ms since the epoch, -1 when missing.
qint64 modifiedMs(const QString& path);
// Writes the whole file through a staged file (below).
bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Writes all of bytes to an open file descriptor, going on after interrupted and short
// writes; false (errno set) when the system refuses or writes nothing.
bool writeAll(int fd, QByteArrayView bytes);

// Makes the renames and deletions done in dir reach the disk.
bool syncFolder(const QString& dir);

// Every file the program replaces or creates whole is written beside its target under a
// hidden name, ".<target's name>.staged-XXXXXX" (six random letters or digits), flushed to
// disk, renamed over the target in one step, and the folder synced. A kill at any moment
// leaves the target either as it was or whole, and at worst a staged file that is known by
// its name alone and may always be deleted.
bool isStagedName(const QString& fileName);
// Deletes the staged files left in dir (and any journal SQLite kept beside one); with
// target, only those staged for that file name. Errors are ignored.
void removeStaged(const QString& dir, const QString& target = QString());

class StagedFile {
public:
    explicit StagedFile(const QString& target);
    ~StagedFile();  // discards the staged file unless it was committed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Deletes what earlier writes of the target left staged, then creates the staged file
    // with the mode of the file it will replace, or the mode a new file gets.
    bool open(QString* error = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    const QString& target() const { return m_target; }
    // The staged file's path, for writers that open it by name (SQLite, the workbook writer).
    const QString& path() const { return m_path; }
    int handle() const { return m_fd; }
    bool write(QByteArrayView bytes, QString* error = nullptr);

    enum class Commit { Replace, KeepExisting };
    // Flushes the staged file to disk and renames it to the target; with KeepExisting a file
    // that stands at the target by then stays and the call fails. The staged file goes
    // whenever the call fails.
    bool commit(QString* error = nullptr, Commit how = Commit::Replace);
    void discard();

private:
    QString m_target;
    QString m_path;
    int m_fd = -1;
};

}  // namespace fileops
