/*
 * Works out the names, folders and order of result files and performs the operations that rename,
 * move, read, empty, fill or re-head them. The name, list and path functions return plain values,
 * while those that open a file report success by a bool or an enum and put the reason into an
 * optional error text. Row deletions share one transaction helper. A header edit takes two calls:
 * Plan_Course_Edit turns the new code and session into paths, and Apply_Course_Edit checks those
 * paths, moves the file and writes the header, undoing the move if the write fails.
 */
#include "workspace/rules/filerules.h"

#include "platform/core/database.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/resultfiles.h"
#include "platform/core/vbtext.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

void setError(QString* error, const QString& text)
{
    // Callers may pass no error pointer, so failure paths can report without testing it
    // themselves.
    if (error)
        *error = text;
}

QString fileNameOf(const QString& path)
{
    const int slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString folderOf(const QString& path)
{
    const int slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    // A slash at position 0 is the root folder itself; left(0) would give an empty text, which
    // reads as "no folder".
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

}  // namespace

// --- Names -----------------------------------------------------------------------------------

QString Backup_File_Name(const QString& resultPath)
{
    const QString name = fileNameOf(resultPath);
    if (name.size() > 20)
        return name;
    // A name of 19 or 20 characters comes out unchanged, since at most the slash fits in front of
    // it. From 18 down, the end of the folder name enters the result, so one file name kept under
    // 2023_2024 and 2024_2025 gives two back-ups, starting with 4 and 5.
    QString tail = vb::Right(resultPath, 20);
    tail.remove(u'/');
    return tail;
}

QString Backup_File_Path(const QString& resultPath)
{
    return folders::join(folders::backupRoot(), Backup_File_Name(resultPath));
}

QString Session_Folder_Of_File(const QString& fileName)
{
    // "2024-2025.Rst" is 13 characters, so the first 9 of them are the session. A name without
    // one, such as MTH101.Rst, yields "MTH101.Rs" and falls through to the Others.Rst folder.
    QString folder = vb::Left(vb::Right(fileName, 13), 9);
    folder.remove(u' ');
    folder.replace(u'-', u'_');
    if (!folder.startsWith(QStringLiteral("20")))
        return QStringLiteral("Others.Rst");
    return folder;
}

bool Is_Duplicate_Code(const QString& courseCode)
{
    return courseCode.endsWith(u'_') || courseCode.endsWith(u'.');
}

QString Rst_Extension_Name(const QString& fileName)
{
    if (fileName.endsWith(QStringLiteral(".RST")))
        return fileName.left(fileName.size() - 4) + QStringLiteral(".Rst");
    return fileName;
}

bool Fix_Rst_Extension(const QString& path, QString* newPath, QString* error)
{
    const QString name = fileNameOf(path);
    const QString fixed = Rst_Extension_Name(name);
    // Nothing to rename counts as success, and the disk is not touched. On failure newPath is left
    // as the caller set it.
    if (fixed == name) {
        if (newPath)
            *newPath = path;
        return true;
    }
    const QString target = folders::join(folderOf(path), fixed);
    if (!resultfiles::move(path, target, false, error))
        return false;
    if (newPath)
        *newPath = target;
    return true;
}

// --- Lists -----------------------------------------------------------------------------------

bool Session_Order_Before(const QString& x, const QString& y)
{
    const QString tx = vb::Right(x, 13);
    const QString ty = vb::Right(y, 13);
    // The trimmed tails decide the session, but the tie-break below needs the untrimmed tails to
    // be equal. Two names whose tails differ just in outer blanks therefore go before each other
    // in neither direction.
    const int c = QString::compare(vb::Trim(tx), vb::Trim(ty), Qt::CaseSensitive);
    if (c > 0)
        return true;
    return tx == ty && QString::compare(x, y, Qt::CaseSensitive) < 0;
}

namespace {

// The exchange pass the lists have always been sorted by: each name in turn is moved in
// front of the first earlier name it goes before. Kept as it is because the order is not
// a strict weak order (names whose last 13 characters differ only in blanks tie), and this
// pass decides those ties the way users have always seen them.
template <typename Before>
QStringList exchangeSort(QStringList a, Before before)
{
    const qsizetype n = a.size();
    for (qsizetype i = 0; i < n; ++i) {
        // After a swap a[i] holds the displaced name, and the rest of the inner loop carries that
        // one on to its place. With 3, 1, 2 ascending: i=1 gives 1, 3, 2, and i=2 passes 1 and
        // swaps with 3 to give 1, 2, 3. A standard sort requires a strict weak order and must not
        // be given these comparisons.
        for (qsizetype j = 0; j < i; ++j) {
            if (before(a[i], a[j]))
                std::swap(a[i], a[j]);
        }
    }
    return a;
}

}  // namespace

QStringList Session_Order_Sort(const QStringList& names) { return exchangeSort(names, Session_Order_Before); }

QStringList Session_Order_Sort_Ascending(const QStringList& names)
{
    // This is not the newest-first order reversed: the sessions run the other way, but names
    // within one session still go from smaller to larger.
    return exchangeSort(names, [](const QString& x, const QString& y) {
        const QString tx = vb::Right(x, 13);
        const QString ty = vb::Right(y, 13);
        const int c = QString::compare(vb::Trim(tx), vb::Trim(ty), Qt::CaseSensitive);
        if (c < 0)
            return true;
        return tx == ty && QString::compare(x, y, Qt::CaseSensitive) < 0;
    });
}

QString Db_Size_Text(qint64 bytes)
{
    // Scaling by 10 before the rounding keeps one decimal: 1,300,000 bytes are 1.2695, then
    // 12.695, rounded to 13, shown as 1.3.
    const double mb = vb::Round_Even(static_cast<double>(bytes) / 1024000.0 * 10.0) / 10.0;
    return vb::Format(mb, QStringLiteral("#0.#")) + QStringLiteral(" Mb");
}

// --- Paths -----------------------------------------------------------------------------------

bool Under_Result_Root(const QString& path) { return folders::isUnder(path, folders::zararoRoot()); }

// --- Reading for the chooser -----------------------------------------------------------------

bool Count_Student_Rows(const QString& path, qint64* count, QString* error)
{
    Database db;
    if (!Open_Result_File(path, &db, error))
        return false;
    const QVariant n = db.scalar(QStringLiteral("SELECT count(*) FROM Result_data"));
    // count(*) yields a row even for an empty table, so an invalid value means the query failed,
    // whereas 0 students is a valid answer.
    if (!n.isValid()) {
        setError(error, db.lastError());
        return false;
    }
    if (count)
        *count = n.toLongLong();
    return true;
}

bool Read_Delete_Confirmation(const QString& path, Delete_Confirmation* out, QString* error)
{
    Course_Header h;
    if (!Read_Course_Header(path, &h, error))
        return false;
    // A missing code row is an error, but a row with a blank code is accepted and handled below by
    // asking for the file name.
    if (!h.has(1)) {
        setError(error, QStringLiteral("%1 holds no course code").arg(path));
        return false;
    }
    if (out) {
        out->byFileName = h.code.isEmpty();
        out->expected = out->byFileName ? QFileInfo(path).fileName() : h.code;
    }
    return true;
}

// --- Deleting a result file ------------------------------------------------------------------

Delete_Check Check_Delete_Code(const QString& typed, const QString& fileCode)
{
    // Tested before the comparison because two empty texts are equal, and Cancel would then
    // confirm the deletion of a file with a blank code.
    if (typed.isEmpty() || fileCode.isEmpty())
        return Delete_Check::Wrong_Code;
    return QString::compare(typed, fileCode, Qt::CaseSensitive) == 0 ? Delete_Check::Allowed
                                                                     : Delete_Check::Wrong_Code;
}

// --- Rows of the open result -------------------------------------------------------------------

namespace {

bool execInTransaction(const QString& path, const QString& sql, const QVariantList& values, QString* error)
{
    Database db;
    if (!Open_Result_File(path, &db, error))
        return false;
    // The chain stops at the first step that fails, so a statement that did not run is not
    // committed. The error text is fetched before the rollback, which works on the same connection
    // and could replace it.
    if (!db.beginTransaction() || !db.exec(sql, values) || !db.commit()) {
        setError(error, db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

}  // namespace

bool Delete_All_Rows(const QString& path, QString* error)
{
    return execInTransaction(path, QStringLiteral("Delete From Result_Data"), {}, error);
}

bool Delete_Row_Range(const QString& path, double from, double to, QString* error)
{
    // The bounds are bound as values, not written into the SQL. With from above to, say 5 and 3,
    // no row matches and the call still succeeds. The remaining rows keep their sn, so a gap stays
    // where the range was.
    return execInTransaction(path, QStringLiteral("Delete from Result_Data Where sn >= ? and sn <= ?"), {from, to},
                             error);
}

// Str puts a blank in the sign's place of a number that is not negative; Trim takes it off.
QString Range_Text(double value) { return vb::Trim(vb::Str(value)); }

// --- Copying student numbers -----------------------------------------------------------------

Copy_Numbers_Result Copy_Student_Numbers(const QString& source, const QString& target, qint64* copied,
                                         qint64* targetRows, QString* error)
{
    Database src;
    if (!Open_Result_File(source, &src, error))
        return Copy_Numbers_Result::Failed;
    Database::Rows rows;
    if (!src.query(QStringLiteral("SELECT student_no FROM Result_data order by student_no"), {}, &rows)) {
        setError(error, src.lastError());
        return Copy_Numbers_Result::Failed;
    }
    // The source is fully read into memory and closed before the target is opened. Naming one file
    // as both is therefore harmless: its own rows make it come back as Target_Not_Empty.
    src.close();
    if (rows.rows.isEmpty()) {
        setError(error, QStringLiteral("%1 has no student rows").arg(source));
        return Copy_Numbers_Result::Failed;
    }

    Database dst;
    if (!Open_Result_File(target, &dst, error))
        return Copy_Numbers_Result::Failed;
    if (!dst.beginTransaction()) {
        setError(error, dst.lastError());
        return Copy_Numbers_Result::Failed;
    }
    const QVariant existing = dst.scalar(QStringLiteral("SELECT count(*) FROM Result_data"));
    if (!existing.isValid()) {
        setError(error, dst.lastError());
        dst.rollback();
        return Copy_Numbers_Result::Failed;
    }
    if (existing.toLongLong() > 0) {
        if (targetRows)
            *targetRows = existing.toLongLong();
        // Nothing has been written at this point; the rollback just ends the transaction opened
        // for the count.
        dst.rollback();
        return Copy_Numbers_Result::Target_Not_Empty;
    }
    // k serves as the serial number and, after the loop, as the count of rows copied. A number
    // that occurs twice in the source gets an insert and a serial for each occurrence.
    qint64 k = 0;
    for (const QVariantList& row : std::as_const(rows.rows)) {
        ++k;
        if (!dst.exec(QStringLiteral("insert into Result_data (sn, student_no) values (?, ?)"), {k, row.value(0)})) {
            setError(error, dst.lastError());
            dst.rollback();
            return Copy_Numbers_Result::Failed;
        }
    }
    // The output counts are filled in after the commit succeeds, so a failed copy does not report
    // rows that were rolled back.
    if (!dst.commit()) {
        setError(error, dst.lastError());
        dst.rollback();
        return Copy_Numbers_Result::Failed;
    }
    if (copied)
        *copied = k;
    if (targetRows)
        *targetRows = 0;
    return Copy_Numbers_Result::Copied;
}

// --- Editing the course header -----------------------------------------------------------------

Course_Edit_Plan Plan_Course_Edit(const QString& currentPath, const QString& code, const QString& session,
                                  const QString& shownSession)
{
    Course_Edit_Plan plan;
    plan.currentPath = currentPath;
    const QString folder = folderOf(currentPath);
    const QString newName = Result_File_Name(code, session);
    plan.renamedPath = folders::join(folder, newName);
    plan.sameFile = QString::compare(plan.renamedPath, currentPath, Qt::CaseInsensitive) == 0;
    // A name that differs from the new one only in letter case stays as it is.
    const QString keptName = plan.sameFile ? fileNameOf(currentPath) : newName;
    // A file outside the result root is at most renamed in its own folder, even when its session
    // changes. The new session is trimmed for the comparison but shownSession is compared as
    // given.
    plan.move = Under_Result_Root(currentPath) && shownSession != vb::Trim(session);
    if (plan.move) {
        plan.moveFolder = Session_Folder(vb::Trim(session));
        plan.finalPath = folders::join(plan.moveFolder, keptName);
    } else {
        // Keeping currentPath for a name that differs in case alone makes Apply_Course_Edit see no
        // move, so just the header is rewritten.
        plan.finalPath = plan.sameFile ? currentPath : plan.renamedPath;
    }
    return plan;
}

Course_Edit_Result Apply_Course_Edit(const Course_Edit_Plan& plan, const Course_Header& header, QString* error)
{
    const QString values[] = {header.code,  header.title,    header.session,     header.dept,
                              header.level, header.semester, header.lecturerName, header.lecturerPhone};
    for (const QString& v : values) {
        // The limit is inclusive: 70 characters pass and 71 are refused. This runs before any disk
        // access, so an overlong value leaves nothing to undo.
        if (v.size() > Header_Value_Limit) {
            setError(error, QStringLiteral("The value %1 is longer than %2 characters").arg(v).arg(Header_Value_Limit));
            return Course_Edit_Result::Value_Too_Long;
        }
    }
    if (!Is_Result_File(plan.currentPath, error))
        return Course_Edit_Result::Failed;

    // This check applies to a moving file as well: a different file holding the new name in the
    // old folder refuses the edit, although finalPath lies elsewhere.
    if (!plan.sameFile && QFileInfo(plan.renamedPath).exists()) {
        setError(error, QStringLiteral("%1 exists already").arg(plan.renamedPath));
        return Course_Edit_Result::Name_Exists;
    }
    // Set when this call creates the folder, so that the undo steps below leave a folder that was
    // there before alone.
    bool madeFolder = false;
    if (plan.move) {
        const QFileInfo fi(plan.moveFolder);
        if (fi.exists() && !fi.isDir()) {
            setError(error, QStringLiteral("%1 is not a folder").arg(plan.moveFolder));
            return Course_Edit_Result::Folder_Blocked;
        }
        const QFileInfo target(plan.finalPath);
        // exists() follows links and is false for a link whose target is gone, hence the separate
        // isSymLink test. The samePath exemption covers a file that already lies in its new
        // session's folder under the right name.
        if ((target.exists() || target.isSymLink()) && !folders::samePath(plan.finalPath, plan.currentPath)) {
            setError(error, QStringLiteral("%1 exists already").arg(plan.finalPath));
            return Course_Edit_Result::Target_Exists;
        }
        // Created after the refusals above, so a refused edit leaves no empty folder behind.
        if (!fi.exists()) {
            if (!fileops::makeDir(plan.moveFolder, error))
                return Course_Edit_Result::Failed;
            madeFolder = true;
        }
    }

    const bool moves = !folders::samePath(plan.finalPath, plan.currentPath);
    if (moves && !resultfiles::move(plan.currentPath, plan.finalPath, false, error)) {
        if (madeFolder)
            fileops::removeDir(plan.moveFolder);
        return Course_Edit_Result::Failed;
    }
    // Holds the header's own reason until the undo is finished; moving the file back is done
    // without an error text, so it cannot replace that reason.
    QString why;
    if (!Write_Course_Header(plan.finalPath, header, &why)) {
        // The header is as it was (one transaction); put the file back where it was.
        if (moves) {
            // The undo runs in reverse order: the new folder holds the file until it has been
            // moved back, and can be removed after that.
            resultfiles::move(plan.finalPath, plan.currentPath, false);
            if (madeFolder)
                fileops::removeDir(plan.moveFolder);
        }
        setError(error, why);
        return Course_Edit_Result::Failed;
    }
    return Course_Edit_Result::Done;
}

QString Browse_Start_Folder(const QString& lastFolder)
{
    // The trimmed copy serves the blank test alone; the folder is looked up and returned exactly
    // as given.
    if (!vb::Trim(lastFolder).isEmpty() && fileops::dirExists(lastFolder))
        return lastFolder;
    const QString root = folders::zararoRoot();
    fileops::makeDir(root);
    return root;
}
