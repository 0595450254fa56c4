/*
 * Tests the access code for converting and rebuilds a result as a new file. The build opens the
 * staged file, writes the header table, adds an empty student table, then copies the old rows in
 * one transaction. The first step to fail ends the build with its reason, and the staged file is
 * discarded.
 */
#include "filetools/rules/convert.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/vbtext.h"


QString Convert_Marker_Path() { return folders::settingsFile(QStringLiteral("Rell.Dll")); }

bool Access_Code_Accepted(const QString& typed, const QString& expected)
{
    const QString code = vb::Trim(vb::UCase(typed));
    // The empty test matters because two blank texts compare equal: without it a blank answer
    // would match a blank expected code.
    return !code.isEmpty() && code == vb::Trim(vb::UCase(expected));
}

bool Access_Code_Set(const QString& expected) { return !vb::Trim(expected).isEmpty(); }

namespace {

bool createWorkFile(Database& db, fileops::StagedFile& work, const Course_Header& h, QString* why)
{
    if (!work.open(why) || !db.open(work.path()) || !db.exec(Result_ID_Table_Text())) {
        // The database's message is only a fallback, so a reason already given by work.open is
        // kept.
        if (why->isEmpty())
            *why = db.lastError();
        return false;
    }
    // These must stay in the order of Header_Items, as one index reads both: i = 0 puts the code
    // at sn 11, i = 8 the lecturer's phone at sn 99.
    const QString values[9] = {h.code,  h.title,    vb::Str(h.unit), h.session,       h.dept,
                               h.level, h.semester, h.lecturerName,  h.lecturerPhone};
    const auto& items = Header_Items();
    for (int i = 0; i < 9; ++i) {
        if (!db.exec(QStringLiteral("insert into Result_ID (sn, item, valu) values (?, ?, ?)"),
                     {11 * (i + 1), QString::fromLatin1(items[i].item), values[i]})) {
            *why = db.lastError();
            return false;
        }
    }
    if (!db.exec(Result_data_Table_Text())) {
        *why = db.lastError();
        return false;
    }
    return true;
}

bool fillWorkFile(Database& db, const QString& resultPath, QString* why)
{
    Database source;
    if (!Open_Result_File(resultPath, &source, why))
        return false;
    Database::Rows rows;
    if (!source.query(QStringLiteral("select sn, student_no, ca1, ca2, ca3, ca, exam, total from Result_data "
                                     "order by student_no, sn"),
                      {}, &rows)) {
        *why = source.lastError();
        return false;
    }
    if (!db.beginTransaction()) {
        *why = db.lastError();
        return false;
    }
    // The eight placeholders follow the column order of the select above, so each row read can be
    // run unchanged.
    PreparedStatement insert(db, QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, ca, exam, "
                                                "total) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!insert.isValid()) {
        *why = insert.lastError();
        db.rollback();
        return false;
    }
    for (const QVariantList& row : std::as_const(rows.rows)) {
        if (!insert.run(row)) {
            *why = insert.lastError();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        *why = db.lastError();
        db.rollback();
        return false;
    }
    return true;
}

}  // namespace

bool Build_Converted_Result(const QString& resultPath, fileops::StagedFile& work, const Course_Header& header,
                            QString* error)
{
    QString why;
    bool ok;
    {
        // The inner block ends the database object's life before the staged file is discarded, or
        // handed back to the caller.
        Database db;
        ok = createWorkFile(db, work, header, &why) && fillWorkFile(db, resultPath, &why);
    }
    if (!ok) {
        work.discard();
        if (error)
            *error = why;
    }
    return ok;
}
