#include "workspace/resultfile/resultfile.h"

#include "platform/core/database.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/vbtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

// --- Header rows -----------------------------------------------------------------------------

const std::array<Header_Item, 9>& Header_Items()
{
    // The order is the item number less one, and insertHeaderRows pairs its values with these
    // entries by position, so both lists must be changed together.
    static const std::array<Header_Item, 9> items = {{
        {111, "Course Code"},
        {222, "Course Title"},
        {333, "Course Unit"},
        {444, "Year"},
        {555, "Department"},
        {666, "Level"},
        {777, "Semester"},
        {888, "Lecturer Name"},
        {999, "Lecturer PhoneNo"},
    }};
    return items;
}

// Accepts one, two or three equal digits: 3, 33 and 333 all give 3, while 34 or 7.5 gives 0. The
// three ranges do not overlap, so a number cannot mean two items.
int Header_Item_Of(double sn)
{
    for (int n = 1; n <= 9; ++n) {
        if (sn == n || sn == 11 * n || sn == 111 * n)
            return n;
    }
    return 0;
}

namespace {

// Returns a pointer into h for the caller to write through. Item 3 leads to the unit's text, not
// its number, and other numbers give null, so callers must rule out 0 first.
QString* headerField(Course_Header& h, int item)
{
    switch (item) {
    case 1: return &h.code;
    case 2: return &h.title;
    case 3: return &h.unitText;
    case 4: return &h.session;
    case 5: return &h.dept;
    case 6: return &h.level;
    case 7: return &h.semester;
    case 8: return &h.lecturerName;
    case 9: return &h.lecturerPhone;
    default: return nullptr;
    }
}

// The unit row holds " 3"; older files may hold "3" or "3.0". A text that is no number,
// or one outside a 16-bit whole number, is not a unit.
bool unitFromText(const QString& text, int* unit)
{
    bool ok = false;
    const double v = vb::Trim(text).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    // Rounded before the range test, so that a value just under the limit that rounds past it is
    // refused too. On failure *unit is left untouched.
    const double r = vb::Round_Even(v);
    if (r < -32768 || r > 32767)
        return false;
    *unit = static_cast<int>(r);
    return true;
}

// Same limits as unitFromText, but a value that does not fit becomes 0 because the caller has no
// way to report it: 40000 gives 0.
int wholeUnit(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = vb::Round_Even(v);
    if (r < -32768 || r > 32767)
        return 0;
    return static_cast<int>(r);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

// One character replaces one, so the length stays the same: "Children's Books" becomes "Children`s
// Books".
QString Backtick_Apostrophes(const QString& text)
{
    QString t = text;
    t.replace(u'\'', u'`');
    return t;
}

Course_Header Header_From_Fields(const Course_Fields& f)
{
    Course_Header h;
    h.code = Backtick_Apostrophes(vb::Trim(f.code));
    h.unit = wholeUnit(vb::Val(f.unit));
    h.title = Backtick_Apostrophes(vb::Trim(f.title));
    h.dept = Backtick_Apostrophes(vb::Trim(f.dept));
    h.level = Backtick_Apostrophes(vb::Trim(f.level));
    // The session and the phone number are only trimmed; apostrophes are replaced in the other
    // typed texts.
    h.session = vb::Trim(f.session);
    h.semester = f.firstSemester ? QStringLiteral("1st") : QStringLiteral("2nd");
    h.lecturerName = Backtick_Apostrophes(vb::Trim(f.lecturerName));
    h.lecturerPhone = vb::Trim(f.lecturerPhone);
    // Built from the number already converted above, not from what was typed, so text and number
    // agree.
    h.unitText = vb::Trim(vb::Str(h.unit));
    // A header made from the form has all nine items, unlike one read from a file, where rows may
    // be missing.
    h.present.fill(true);
    return h;
}

// --- Names and folders -----------------------------------------------------------------------

QString Result_File_Name(const QString& code, const QString& session)
{
    // "edu 111" and "2022/2023" give "EDU1112022-2023.Rst". Blanks are removed after joining, so
    // those inside the code go as well.
    QString name = vb::UCase(vb::Trim(code)) + vb::Replace(vb::Trim(session), QStringLiteral("/"), QStringLiteral("-")) +
                   QStringLiteral(".Rst");
    name.remove(u' ');
    return name;
}

QString Session_Folder_Name(const QString& session)
{
    // The folder takes an underscore where the file name takes a hyphen: "2022/2023" becomes
    // "2022_2023". Existing files are found only while both rules stay as they are.
    QString folder = vb::Replace(session, QStringLiteral("/"), QStringLiteral("_"));
    folder.remove(u' ');
    return folder;
}

QString Session_Folder(const QString& session) { return folders::join(folders::zararoRoot(), Session_Folder_Name(session)); }

QString Result_File_Path(const QString& code, const QString& session)
{
    return folders::join(Session_Folder(session), Result_File_Name(code, session));
}

// --- Checking and opening --------------------------------------------------------------------

QString Invalid_Database_Message(const QString& path) { return QStringLiteral("     INVALID DATABASE FORMAT: ") + path; }

// On success the caller's db is left open on the file; a failed table or column check closes it
// again. With db null a local object does the checking and ends with the call.
bool Open_Result_File(const QString& path, Database* db, QString* error)
{
    const QFileInfo fi(path);
    // Also false for a folder or a missing path, so opening cannot create a file by accident.
    if (!fi.isFile()) {
        setError(error, QStringLiteral("%1 is not a file").arg(path));
        return false;
    }
    // Looking at the first bytes keeps SQLite from ever opening another kind of file: an
    // empty file, for one, it would take for a new database and write to.
    if (!Database::isDatabaseFile(path)) {
        setError(error, QStringLiteral("%1 is not a database").arg(path));
        return false;
    }
    Database local;
    Database& d = db ? *db : local;
    if (!d.open(path)) {
        setError(error, d.lastError());
        return false;
    }
    // Every column of both tables: a table missing one would read as zeros or blanks, and a
    // recalculation would grade and store them as if they were the scores.
    static const std::pair<const char*, QStringList> Tables[] = {
        {"Result_ID", {"sn", "item", "valu"}},
        {"Result_data",
         {"sn", "student_no", "ca1", "ca2", "ca3", "ca", "exam", "total", "grade", "GP", "remarks", "rid"}},
    };
    for (const auto& [table, columns] : Tables) {
        const QString name = QLatin1String(table);
        Database::Rows rows;
        if (!d.hasTable(name) || !d.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name}, &rows)) {
            // An empty lastError means that the queries worked and the table is simply absent.
            setError(error, d.lastError().isEmpty() ? QStringLiteral("%1 has no table %2").arg(path, name)
                                                    : d.lastError());
            d.close();
            return false;
        }
        QStringList present;
        for (const QVariantList& row : std::as_const(rows.rows))
            present << row.value(0).toString();
        for (const QString& column : columns) {
            // SQLite ignores case in column names, so "SN" serves as "sn". Extra columns do no
            // harm.
            if (!present.contains(column, Qt::CaseInsensitive)) {
                setError(error, QStringLiteral("%1: the table %2 has no column %3").arg(path, name, column));
                d.close();
                return false;
            }
        }
    }
    return true;
}

bool Is_Result_File(const QString& path, QString* error)
{
    Database db;
    return Open_Result_File(path, &db, error);
}

bool Result_File_Sound(const QString& path, QString* error)
{
    Database db;
    if (!db.open(path)) {
        setError(error, db.lastError());
        return false;
    }
    Database::Rows rows;
    // The first fault is enough to refuse the file.
    if (!db.query(QStringLiteral("PRAGMA quick_check(1)"), {}, &rows)) {
        setError(error, db.lastError());
        return false;
    }
    const QString first = rows.rows.value(0).value(0).toString();
    if (first == QLatin1String("ok"))
        return true;
    setError(error, first.isEmpty() ? QStringLiteral("the check gave no answer") : first);
    return false;
}

QString Damaged_Result_Reason(const QString& fault)
{
    return QStringLiteral("\n\nTHE FILE IS DAMAGED AND HAS NOT BEEN OPENED (") + fault + QLatin1Char(')');
}

// --- Reading and writing the header ----------------------------------------------------------

bool Read_Course_Header(const QString& path, Course_Header* out, QString* error)
{
    Database db;
    if (!Open_Result_File(path, &db, error))
        return false;
    Database::Rows rows;
    // Rows come in rowid order, so if an item occurs twice, say as 1 and as 111, the later row
    // wins.
    if (!db.query(QStringLiteral("SELECT sn, valu FROM Result_ID ORDER BY rowid"), {}, &rows)) {
        setError(error, db.lastError());
        return false;
    }
    Course_Header h;
    for (const QVariantList& row : rows.rows) {
        const double sn = row.value(0).toDouble();
        // Only the course code row is looked at to tell the old numbering; 111 does not set the
        // flag.
        if (sn == 1 || sn == 11)
            h.oldNumbering = true;
        const int item = Header_Item_Of(sn);
        // Rows with unknown numbers are skipped, which also keeps headerField from returning null
        // below.
        if (item == 0)
            continue;
        *headerField(h, item) = vb::Trim(row.value(1).toString());
        h.present[item - 1] = true;
    }
    // A unit that cannot be read becomes 0 with unitOk false, and the text found stays in
    // unitText. This does not make the whole read fail.
    if (h.has(3)) {
        h.unitOk = unitFromText(h.unitText, &h.unit);
        if (!h.unitOk)
            h.unit = 0;
    }
    // Filled only at the end, so a failed read leaves the caller's header as it was.
    if (out)
        *out = h;
    return true;
}

namespace {

// The nine header inserts, each value bound so that it is stored exactly as given.
bool insertHeaderRows(Database& db, const Course_Header& h, QString* error)
{
    // The unit is written from the number, not from unitText. A failure part way leaves the
    // earlier rows in place, so the caller must undo them: by rollback on an existing file, by
    // deleting the temporary one on a new file.
    const QString values[9] = {h.code,  h.title, vb::Str(h.unit),   h.session,       h.dept,
                               h.level, h.semester, h.lecturerName, h.lecturerPhone};
    const auto& items = Header_Items();
    for (int i = 0; i < 9; ++i) {
        // The first three rows were always written without a blank before the value.
        const QString sql = QStringLiteral("insert into Result_ID (sn,item,valu) values (%1,'%2',%3?)")
                                .arg(items[i].sn)
                                .arg(QLatin1String(items[i].item))
                                .arg(i < 3 ? QString() : QStringLiteral(" "));
        // The blank added from the fourth row on stands in the SQL text before the placeholder, so
        // it does not become part of the stored value.
        if (!db.exec(sql, {values[i]})) {
            setError(error, db.lastError());
            return false;
        }
    }
    return true;
}

}  // namespace

bool Write_Course_Header(const QString& path, const Course_Header& header, QString* error)
{
    Database db;
    if (!Open_Result_File(path, &db, error))
        return false;
    if (!db.beginTransaction()) {
        setError(error, db.lastError());
        return false;
    }
    // Removes all rows, those with unknown numbers too; the transaction keeps the old header if an
    // insert then fails.
    if (!db.exec(QStringLiteral("Delete From Result_ID"))) {
        // The message is fetched before the rollback, which is itself a database call and could
        // replace it.
        setError(error, db.lastError());
        db.rollback();
        return false;
    }
    if (!insertHeaderRows(db, header, error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        setError(error, db.lastError());
        // SQLite can leave a transaction open when its commit fails, so it is ended here.
        db.rollback();
        return false;
    }
    return true;
}

bool Upgrade_Header_Numbers(const QString& path, QString* error)
{
    Database db;
    if (!Open_Result_File(path, &db, error))
        return false;
    if (!db.beginTransaction()) {
        setError(error, db.lastError());
        return false;
    }
    for (int n = 1; n <= 9; ++n) {
        // Turns 3 and 33 into 333 and leaves values and names alone. The new numbers match none of
        // the old ones, so a second run changes nothing.
        if (!db.exec(QStringLiteral("update Result_ID Set sn = ? where sn = ? or sn = ?"), {111 * n, n, 11 * n})) {
            setError(error, db.lastError());
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        setError(error, db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

// --- Creating --------------------------------------------------------------------------------

QString Result_ID_Table_Text() { return QStringLiteral("create table Result_ID (sn number, item varchar(20), valu varchar(70))"); }

// The column names must agree with the list in Open_Result_File, or newly created files would be
// refused. The defaults let an insert leave out scores, which then read as 0.
QString Result_data_Table_Text()
{
    return QStringLiteral(
        "create table Result_data (sn       number not null default 0,"
        "student_no varchar(18) not null default ' ',"
        "ca1     number not null default 0,"
        "ca2     number not null default 0,"
        "ca3     number not null default 0,"
        "ca      number not null default 0,"
        "exam    number not null default 0,"
        "total   number not null default 0,"
        "grade   varchar(2) not null default ' ',"
        "GP      number not null default 0,"
        "remarks varchar(30) not null default ' ',"
        "rid     identity)");
}

bool Create_Result_File(const QString& path, const Course_Header& header, QString* error)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink()) {
        setError(error, QStringLiteral("%1 exists already").arg(path));
        return false;
    }
    if (!target.absoluteDir().exists()) {
        setError(error, QStringLiteral("The folder %1 does not exist").arg(target.absolutePath()));
        return false;
    }
    // The staged name does not end in ".Rst", so no list of result files ever shows a
    // half-built file.
    fileops::StagedFile staged(path);
    QString why;
    bool ok = staged.open(&why);
    if (ok) {
        Database db;
        ok = db.open(staged.path()) && db.exec(Result_ID_Table_Text());
        if (!ok)
            why = db.lastError();
        if (ok)
            ok = insertHeaderRows(db, header, &why);
        if (ok && !(ok = db.exec(Result_data_Table_Text())))
            why = db.lastError();
    }
    // A file that appeared meanwhile stays.
    if (ok)
        ok = staged.commit(&why, fileops::StagedFile::Commit::KeepExisting);
    if (!ok) {
        staged.discard();
        setError(error, why);
        return false;
    }
    return true;
}
