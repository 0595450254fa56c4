#include "platform/core/fileops.h"
#include "platform/core/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace fileops {

namespace {
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
}  // namespace

bool exists(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool dirExists(const QString& path) { return QFileInfo(path).isDir(); }

QString identity(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

bool copyFile(const QString& src, const QString& dst, bool overwrite, QString* error)
{
    if (!exists(src)) {
        setError(error, QStringLiteral("File not found: %1").arg(src));
        return false;
    }
    if (!overwrite && QFileInfo::exists(dst)) {
        setError(error, QStringLiteral("File already exists: %1").arg(dst));
        return false;
    }
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(src, in.errorString()));
        return false;
    }
    QSaveFile out(dst);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(dst, out.errorString()));
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            setError(error, QStringLiteral("%1: %2").arg(src, in.errorString()));
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            setError(error, QStringLiteral("%1: %2").arg(dst, out.errorString()));
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        setError(error, QStringLiteral("%1: %2").arg(dst, out.errorString()));
        return false;
    }
    return true;
}

bool deleteFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.remove()) {
        setError(error, QStringLiteral("%1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

bool renameFile(const QString& from, const QString& to, QString* error)
{
    if (!exists(from)) {
        setError(error, QStringLiteral("File not found: %1").arg(from));
        return false;
    }
    if (QFileInfo::exists(to) && !folders::samePath(from, to)) {
        setError(error, QStringLiteral("File already exists: %1").arg(to));
        return false;
    }
    // std::rename replaces in one step on the same file system.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // Another file system: copy, verify, then remove the source.
    if (!copyFile(from, to, false, error))
        return false;
    if (!sameContents(from, to)) {
        QFile::remove(to);
        setError(error, QStringLiteral("Copy of %1 could not be verified").arg(from));
        return false;
    }
    return deleteFile(from, error);
}

bool makeDir(const QString& path, QString* error)
{
    if (QDir().mkpath(path))
        return true;
    setError(error, QStringLiteral("Cannot create the folder %1").arg(path));
    return false;
}

bool removeDir(const QString& path) { return QDir().rmdir(path); }

namespace {
QRegularExpression wildcard(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                  pattern, QRegularExpression::UnanchoredWildcardConversion),
                              QRegularExpression::CaseInsensitiveOption);
}
}  // namespace

QStringList listFiles(const QString& dir, const QString& pattern, bool* ok)
{
    QDir d(dir);
    if (!d.exists() || !d.isReadable()) {
        if (ok)
            *ok = false;
        return {};
    }
    const QRegularExpression re = wildcard(pattern);
    QStringList out;
    const QFileInfoList entries =
        d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        const QString name = fi.fileName();
        const QRegularExpressionMatch m = re.match(name);
        if (m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == name.size())
            out << name;
    }
    if (ok)
        *ok = true;
    return out;
}

QStringList listDirs(const QString& dir, bool* ok)
{
    QDir d(dir);
    if (!d.exists() || !d.isReadable()) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

qint64 fileSize(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() ? fi.size() : -1;
}

bool sameContents(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

qint64 modifiedMs(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() ? fi.lastModified().toMSecsSinceEpoch() : -1;
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        setError(error, QStringLiteral("%1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

}  // namespace fileops
