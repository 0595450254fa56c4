/*
 * Answers questions about files and folders, and replaces files through a staged copy. The plain
 * helpers keep no state between calls and report failure by their return value, some with a text
 * for the caller. StagedFile carries a write through open, write and commit in that order, holding
 * the descriptor and the staged path, and whichever of the two is still set tells discard() what
 * is left to undo. The staged name's format is shared by open(), isStagedName() and
 * removeStaged(), so a change to it has to reach them together.
 */
#include "platform/core/fileops.h"
#include "platform/core/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileops {

namespace {
void setError(QString* error, const QString& text)
{
    // Callers may pass null when they don't want the text.
    if (error)
        *error = text;
}
}  // namespace

// A folder at path gives false here; dirExists() answers for those.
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
    // Device 8 and inode 42 give "8:42". The separator keeps pairs such as 1, 23 and 12, 3 apart.
    return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

bool deleteFile(const QString& path, QString* error)
{
    QFile f(path);
    // A file that is already gone counts as deleted, so the call can be repeated.
    if (!f.exists())
        return true;
    if (!f.remove()) {
        setError(error, QStringLiteral("%1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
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
    // ok tells a folder that can't be read from one with no matching files, as both return an
    // empty list.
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
        // The expression is unanchored and would also match inside a name: "*.tmp" finds "a.tmp"
        // in "a.tmp2". The match must therefore begin at 0 and span the whole name.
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
    // Files of different size are told apart without reading them. Equal sizes also let the loop
    // test only fa for its end.
    if (fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        // Reads 1 MiB at a time (1 << 20 bytes), so large files are never held whole in memory.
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
    StagedFile staged(path);
    // Stops at the first step that fails, which is the one that sets error. The destructor then
    // deletes whatever was staged.
    return staged.open(error) && staged.write(bytes, error) && staged.commit(error);
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    // A write may take only part of the bytes: with 10 to write and 4 taken, at moves on by 4 and
    // left becomes 6. Empty input succeeds without a call.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            // Nothing written and no error: the device is full in all but name.
            errno = ENOSPC;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

bool syncFolder(const QString& dir)
{
    // O_DIRECTORY makes the open fail when dir names something other than a folder.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

const QString kStagedMarker = QStringLiteral(".staged-");
// Equals the number of X's that open() puts at the end of the name for mkostemp() to fill in.
constexpr int kRandomLength = 6;

// Reads errno, so it must be called before any clean-up that could change it.
QString systemError(const QString& what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

// The mode open() gives a new file: 0666 less the umask, read without changing it (setting
// the umask to learn it would briefly change it for every thread).
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The value is octal: "0022" is read as 022, and 0666 less 022 gives 0644.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool isStagedName(const QString& fileName)
{
    // "." + a name of at least one character + marker + random part
    const qsizetype at = fileName.size() - kRandomLength - kStagedMarker.size();
    // The marker has 8 characters, so ".a.staged-abc123" (16 long) gives at = 16 - 6 - 8 = 2, the
    // shortest name accepted.
    if (at < 2 || !fileName.startsWith(u'.') || QStringView(fileName).mid(at, kStagedMarker.size()) != kStagedMarker)
        return false;
    for (const QChar c : QStringView(fileName).last(kRandomLength)) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

void removeStaged(const QString& dir, const QString& target)
{
    const QString prefix = target.isEmpty() ? QString() : u'.' + QFileInfo(target).fileName() + kStagedMarker;
    for (const QString& name : listFiles(dir, QStringLiteral("*"))) {
        // The length check spares the staged files of another target whose name merely begins
        // alike: for target "a" the prefix is ".a.staged-", which ".a.staged-b.staged-abc123" also
        // starts with. With no target the prefix is empty and any staged name goes.
        if (!isStagedName(name) || (!prefix.isEmpty() && name.size() != prefix.size() + kRandomLength) ||
            !name.startsWith(prefix))
            continue;
        const QString path = folders::join(dir, name);
        // The journal first: a journal left without its file is played into the next file of
        // that name.
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::remove(path);
    }
}

StagedFile::StagedFile(const QString& target) : m_target(QFileInfo(target).absoluteFilePath()) {}

StagedFile::~StagedFile() { discard(); }

bool StagedFile::open(QString* error)
{
    // Lets one object be opened again: an uncommitted earlier attempt is dropped first.
    discard();
    const QFileInfo target(m_target);
    const QString folder = target.absolutePath();
    // Deletes every staged file for this target name, even one another StagedFile is still
    // writing, so a target may have only one staged write at a time.
    removeStaged(folder, m_target);

    mode_t mode = newFileMode();
    struct stat old {};
    // Only a regular file hands on its mode, with 07777 keeping the permission bits and dropping
    // the file type.
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;

    // The staged file lies in the target's own folder, since a rename can't cross file systems.
    // mkostemp() overwrites the X's in this buffer, which is then the real name.
    QByteArray name = QFile::encodeName(folders::join(folder, u'.' + target.fileName() + kStagedMarker)) +
                      QByteArray(kRandomLength, 'X');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError(folder));
        return false;
    }
    m_fd = fd;
    // Set before fchmod(), so that discard() can delete the file if that call fails. fchmod() is
    // needed because mkostemp() creates the file with mode 0600.
    m_path = QFile::decodeName(name);
    if (::fchmod(fd, mode) != 0) {
        setError(error, systemError(m_path));
        discard();
        return false;
    }
    return true;
}

bool StagedFile::write(QByteArrayView bytes, QString* error)
{
    if (m_fd < 0 || !writeAll(m_fd, bytes)) {
        setError(error, m_fd < 0 ? QStringLiteral("%1 is not open").arg(m_target) : systemError(m_path));
        return false;
    }
    return true;
}

bool StagedFile::commit(QString* error, Commit how)
{
    if (m_fd < 0) {
        setError(error, QStringLiteral("%1 is not open").arg(m_target));
        return false;
    }
    // The bytes reach the disk before the name does, so a crash right after the rename
    // cannot leave an empty file under the target's name.
    if (::fsync(m_fd) != 0 || ::close(std::exchange(m_fd, -1)) != 0) {
        setError(error, systemError(m_path));
        discard();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_path), to = QFile::encodeName(m_target);
    int done = -1;
    if (how == Commit::Replace) {
        done = std::rename(from.constData(), to.constData());
    } else {
        done = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // File systems that cannot rename without replacing can still link without it.
        if (done != 0 && (errno == EINVAL || errno == ENOSYS) && ::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            done = 0;
        }
    }
    if (done != 0) {
        setError(error, errno == EEXIST ? QStringLiteral("%1 exists already").arg(m_target)
                                        : systemError(QStringLiteral("Cannot replace %1").arg(m_target)));
        discard();
        return false;
    }
    // The staged name no longer exists, and an empty path keeps the destructor from trying to
    // delete it.
    m_path.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

// Can be called repeatedly and in any state, as each member is reset while it is being used. The
// journal goes before its file, as in removeStaged().
void StagedFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_path.isEmpty()) {
        QFile::remove(m_path + QStringLiteral("-journal"));
        QFile::remove(std::exchange(m_path, QString()));
    }
}

}  // namespace fileops
