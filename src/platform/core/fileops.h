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
// Copies src to dst; with overwrite an existing dst is replaced (through a temporary
// file in dst's folder, so dst is never left half written).
bool copyFile(const QString& src, const QString& dst, bool overwrite, QString* error = nullptr);
bool deleteFile(const QString& path, QString* error = nullptr);
// Renames; across file systems it copies, checks the copy and deletes the source.
bool renameFile(const QString& from, const QString& to, QString* error = nullptr);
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
// Writes the whole file through a temporary file renamed into place.
bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Writes all of bytes to an open file descriptor, going on after interrupted and short
// writes; false (errno set) when the system refuses.
bool writeAll(int fd, QByteArrayView bytes);

}  // namespace fileops
