/*
 * Derives the path and course code of a duplicate result and makes the file. The path is checked
 * apart from the copying, so a caller has to ask for the problem before making the duplicate. The
 * copy is edited while still staged and takes its final name only when the header has been
 * changed.
 */
#include "filetools/rules/duplicate.h"

#include "platform/core/database.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/resultfiles.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"

#include <QFileInfo>

QString Code_Suffix(int index)
{
    switch (index) {
    case 1: return QStringLiteral(".");
    case 2: return QStringLiteral("_");
    default: return QString();
    }
}

QString Duplicate_Path(const QString& resultPath, const QString& courseCode, int index)
{
    const QString plain = Remove_Spaces(courseCode);
    // Replacing an empty text would put the suffix around every character, so a blank code leaves
    // the path alone.
    if (plain.isEmpty())
        return resultPath;
    QString out = resultPath;
    return out.replace(plain, plain + Code_Suffix(index), Qt::CaseSensitive);
}

QString Duplicate_Code(const QString& courseCode, int index) { return courseCode + Code_Suffix(index); }

QString Duplicate_Path_Problem(const QString& resultPath, const QString& duplicatePath)
{
    // An unchanged path also results from an index other than 1 or 2, whose suffix is empty.
    if (resultPath == duplicatePath || folders::samePath(resultPath, duplicatePath))
        return QStringLiteral("the name of the result file does not hold its course code");
    const QString folder = QFileInfo(duplicatePath).absolutePath();
    if (!fileops::dirExists(folder))
        return QStringLiteral("the folder %1 does not exist").arg(folder);
    return QString();
}

bool Make_Duplicate(const QString& resultPath, const QString& duplicatePath, const QString& code, QString* error)
{
    fileops::StagedFile staged(duplicatePath);
    auto fail = [&](const QString& why) {
        staged.discard();
        if (error)
            *error = why;
        return false;
    };
    QString why;
    if (!resultfiles::settle(resultPath, &why) || !resultfiles::stage(resultPath, staged, &why))
        return fail(why);
    {
        // The block closes the staged database before the commit below gives the file its final
        // name.
        Database db;
        if (!Open_Result_File(staged.path(), &db, &why))
            return fail(why);
        Conn_String = Connection_String(duplicatePath);
        if (!db.exec(QStringLiteral("update Result_ID set valu = ? where sn = 111 or sn = 11 or sn = 1"), {code}))
            return fail(db.lastError());
        // An update that matches no row still succeeds in SQL, so the count of changed rows is
        // what shows a header without a code row.
        if (db.changes() == 0)
            return fail(QStringLiteral("%1 has no course code row").arg(resultPath));
    }
    if (!resultfiles::commit(staged, &why))
        return fail(why);
    return true;
}
