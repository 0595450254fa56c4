#include "filetools/rules/workbookfile.h"

#include "platform/core/latexlsxwriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The bytes reach the disk before the name does, so a crash right after the rename cannot
// leave an empty workbook under the target's name.
bool flushToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

QString One_File_Name(QString name)
{
    name.remove(u'/');
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return name;
}

bool Save_Workbook(const QString& path, const std::function<bool(lxw_workbook*, lxw_worksheet*, QString*)>& fill,
                   QString* error)
{
    if (!latexlsxwriter::available()) {
        setError(error, latexlsxwriter::failure());
        return false;
    }
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        setError(error, QStringLiteral("The folder %1 does not exist").arg(folder));
        return false;
    }
    // The temporary file only reserves a name the workbook is then written under.
    QString staged;
    {
        QTemporaryFile reserve(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            setError(error, QStringLiteral("Cannot write in %1: %2").arg(folder, reserve.errorString()));
            return false;
        }
        staged = reserve.fileName();
    }
    const QByteArray stagedName = QFile::encodeName(staged);
    lxw_workbook* book = latexlsxwriter::workbook_new(stagedName.constData());
    lxw_worksheet* sheet = book ? latexlsxwriter::workbook_add_worksheet(book, nullptr) : nullptr;
    if (!sheet) {
        if (book)
            latexlsxwriter::workbook_close(book);
        QFile::remove(staged);
        const QString why = latexlsxwriter::failure();
        setError(error, why.isEmpty() ? QStringLiteral("Cannot start a workbook at %1").arg(staged)
                                      : QStringLiteral("Cannot start a workbook at %1: %2").arg(staged, why));
        return false;
    }
    QString why;
    const bool filled = fill(book, sheet, &why);
    const lxw_error closed = latexlsxwriter::workbook_close(book);
    if (!filled || closed != LXW_NO_ERROR) {
        QFile::remove(staged);
        setError(error, filled ? QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(latexlsxwriter::lxw_strerror(closed)))
                               : why);
        return false;
    }
    if (!flushToDisk(staged)) {
        QFile::remove(staged);
        setError(error, QStringLiteral("Cannot write %1 to the disk").arg(path));
        return false;
    }
    // rename replaces the target in one step.
    if (std::rename(stagedName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(staged);
        setError(error, QStringLiteral("Cannot replace %1").arg(path));
        return false;
    }
    return true;
}
