#include "workspace/rules/mainmodule.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/openfiles.h"
#include "platform/core/resultfiles.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/housekeeping.h"

#include <QFileInfo>

void Reset_Shared_State()
{
    Shared = Shared_State();
    Release_Instance_Lock();
}

QString Connection_String(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Persist Security Info=False");
}

QString Proper_Case(const QString& text)
{
    const QString t = vb::Trim(text);
    QString out;
    out.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only a blank or a dot starts a new word: "b.sc ed" becomes "B.Sc Ed", but "jean-paul"
        // becomes "Jean-paul".
        const bool wordStart = i == 0 || t.at(i - 1) == u' ' || t.at(i - 1) == u'.';
        out += wordStart ? c.toUpper() : c.toLower();
    }
    return vb::Trim(out);
}

QString Two_Digits(double n)
{
    // Zero and negative numbers also give "00".
    if (!(n >= 1))  // also NaN
        return QStringLiteral("00");
    // The fraction is cut off, not rounded: 3.7 gives "03".
    if (n <= 9)
        return u'0' + QString::number(static_cast<long long>(n));
    return vb::Str(n);
}

QString Remove_Spaces(const QString& text)
{
    QString out = text;
    out.remove(u' ');
    return out;
}

QString Semester_Name(const QString& semester)
{
    // The case of the text does not matter, but anything other than "1st", the empty text
    // included, gives "Second".
    return vb::UCase(semester) == QStringLiteral("1ST") ? QStringLiteral("First") : QStringLiteral("Second");
}

bool Valid_Course_Code(const QString& code)
{
    // Blanks are ignored and lower case is refused: "EDU 111" passes, "edu111" does not. A code
    // that is empty or all blanks passes, as there is no character to refuse.
    for (const QChar c : Remove_Spaces(code)) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString Unlock_DB_Table_Text()
{
    // Every column but rid is not null with a default, so an insert may name only the columns it
    // has values for.
    return QStringLiteral(
        "create table Result_ID (sn       number not null default 0,"
        "student_no varchar(20) not null default ' ',"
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

void Create_Unlock_DB()
{
    const QString path = folders::settingsFile(QStringLiteral("Unlock_DB.Dll"));
    // The old file has to go first: the create table statement fails where Result_ID already
    // exists.
    fileops::deleteFile(path);
    Database::create(path);
    // Shared state: Conn_String points at this database from here on, even when the open below
    // fails.
    Conn_String = Connection_String(path);
    Database db;
    if (db.open(Conn_String))
        db.exec(Unlock_DB_Table_Text());
}

bool Compact_Result(const QString& path, QString* error)
{
    const QString cmp = folders::settingsFile(Compaction_File_Name);
    // VACUUM INTO refuses a target that already holds data, so a copy left by an interrupted run
    // must be removed first.
    if (!resultfiles::remove(cmp, error))
        return false;
    Database db;
    if (!db.open(Connection_String(path))) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // VACUUM INTO writes a compacted copy and fails while another connection writes the file.
    if (!db.exec(QStringLiteral("VACUUM INTO ?"), {cmp})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // The connection is closed before the file under it is replaced. Every earlier return leaves
    // the result as it was, since only the copy has been written.
    db.close();
    Wait_Ms(5);
    // The result stays whole until the checked copy is renamed over it.
    return resultfiles::replace(cmp, path, error);
}

Instance_Check Check_Double_Loading()
{
    Instance_Check check;
    const QString dir = folders::settingsDir();
    check.lockPath = folders::settingsFile(QStringLiteral("Result_Load.Dll"));
    if (fileops::dirExists(dir) || fileops::makeDir(dir, &check.why))
        check.lock = Try_Instance_Lock(check.lockPath, &check.why);
    else
        check.why = QFileInfo::exists(dir) ? QStringLiteral("a file of that name is in the way") : check.why;
    check.folderUsable = fileops::dirExists(dir);
    return check;
}
