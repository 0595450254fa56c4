/*
 * Builds a one-sheet workbook in a staged file and commits it to the target only after fill has
 * agreed and the writer has closed without an error. The order is fixed: library check, folder
 * check, staging, fill, close, commit. A step that fails returns false before commit is reached,
 * with its reason passed to setError, which accepts a null error.
 */
#include "filetools/rules/workbookfile.h"

#include "platform/core/fileops.h"
#include "platform/core/latexlsxwriter.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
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
    fileops::StagedFile staged(path);
    QString why;
    if (!staged.open(&why)) {
        setError(error, QStringLiteral("Cannot write in ") + why);
        return false;
    }
    const QByteArray stagedName = QFile::encodeName(staged.path());
    lxw_workbook* book = latexlsxwriter::workbook_new(stagedName.constData());
    lxw_worksheet* sheet = book ? latexlsxwriter::workbook_add_worksheet(book, nullptr) : nullptr;
    if (!sheet) {
        // A book that got no sheet must still be closed, since closing is also what frees it.
        if (book)
            latexlsxwriter::workbook_close(book);
        const QString why = latexlsxwriter::failure();
        setError(error, why.isEmpty() ? QStringLiteral("Cannot start a workbook at %1").arg(staged.path())
                                      : QStringLiteral("Cannot start a workbook at %1: %2").arg(staged.path(), why));
        return false;
    }
    const bool filled = fill(book, sheet, &why);
    // Closed even when fill gave up, or the book would leak. Closing writes the file and frees the
    // book, so neither pointer may be used after this.
    const lxw_error closed = latexlsxwriter::workbook_close(book);
    if (!filled || closed != LXW_NO_ERROR) {
        // When fill failed, its own reason is reported, whatever closing returned.
        setError(error, filled ? QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(latexlsxwriter::lxw_strerror(closed)))
                               : why);
        return false;
    }
    return staged.commit(error);
}
