#include "support/result_fixture.h"

#include "platform/core/database.h"
#include "platform/core/vbtext.h"
#include "workspace/resultfile/resultfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

Course_Header fixtureHeader(const Fixture_Course& c)
{
    Course_Header h;
    h.code = c.code;
    h.title = c.title;
    h.unit = c.unit;
    h.unitText = vb::Trim(vb::Str(c.unit));
    h.session = c.session;
    h.dept = c.dept;
    h.level = c.level;
    h.semester = c.semester;
    h.lecturerName = c.lecturerName;
    h.lecturerPhone = c.lecturerPhone;
    // Each item counts as present here, which matches a file written with an empty skip list.
    h.present.fill(true);
    return h;
}

bool writeResult(const QString& path, const Fixture_Course& c, const QStringList& students, int base,
                 const QList<int>& skip)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!Database::create(path))
        return false;
    Database db;
    // One transaction: a result of many rows is written in a moment.
    if (!db.open(path) || !db.beginTransaction() || !db.exec(Result_ID_Table_Text()) ||
        !db.exec(Result_data_Table_Text()))
        return false;
    const QString values[9] = {c.code,  c.title,    vb::Str(c.unit),  c.session,      c.dept,
                               c.level, c.semester, c.lecturerName, c.lecturerPhone};
    for (int n = 1; n <= 9; ++n) {
        if (skip.contains(n))
            continue;
        if (!db.exec(QStringLiteral("insert into Result_ID (sn,item,valu) values (?,?,?)"),
                     {base * n, QString::fromLatin1(Header_Items()[n - 1].item), values[n - 1]}))
            return false;
    }
    int sn = 0;
    for (const QString& s : students) {
        if (!db.exec(QStringLiteral("insert into Result_data (sn, student_no) values (?, ?)"), {++sn, s}))
            return false;
    }
    return db.commit();
}

QStringList studentRows(const QString& path)
{
    Database db;
    Database::Rows rows;
    QStringList out;
    // A failure gives one marker text, so a test can tell it from a readable table without rows,
    // which gives an empty list.
    if (!db.open(path) ||
        !db.query(QStringLiteral("SELECT sn, student_no FROM Result_data ORDER BY rid"), {}, &rows))
        return {QStringLiteral("<unreadable>")};
    for (const QVariantList& r : rows.rows)
        out << QStringLiteral("%1:%2").arg(r.value(0).toDouble()).arg(r.value(1).toString());
    return out;
}

QStringList headerRowTexts(const QString& path)
{
    Database db;
    Database::Rows rows;
    QStringList out;
    if (!db.open(path) || !db.query(QStringLiteral("SELECT sn, valu FROM Result_ID ORDER BY rowid"), {}, &rows))
        return {QStringLiteral("<unreadable>")};
    for (const QVariantList& r : rows.rows)
        out << QStringLiteral("%1=%2").arg(r.value(0).toDouble()).arg(r.value(1).toString());
    return out;
}

bool killMidWrite(const QString& path)
{
    // Encoded before the fork, so the child has nothing left to do but call SQLite.
    const QByteArray name = QFile::encodeName(path);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The child opens its own connection, since an SQLite connection must not be carried
        // across a fork.
        sqlite3* db = nullptr;
        sqlite3_open(name.constData(), &db);
        // Rows as long as their columns allow: pages split, and more change than the cache keeps.
        sqlite3_exec(db,
                     "pragma cache_size=2; begin; update Result_data set student_no = printf('%.18c', 'K'),"
                     " remarks = printf('%.30c', 'R');",
                     nullptr, nullptr, nullptr);
        // Leaves without closing the connection or running exit handlers. A normal close would
        // roll the transaction back and remove the journal this method is meant to leave.
        _exit(0);
    }
    int status = 0;
    // Once the child is gone its file locks are gone too, and the journal no longer changes. The
    // exit status is not looked at; the journal alone decides the result.
    waitpid(pid, &status, 0);
    // SQLite plays a journal back only once its header is written, which it does before the
    // first page reaches the file.
    QFile journal(path + QStringLiteral("-journal"));
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    // A missing or shorter journal compares unequal and gives false as well.
    return journal.open(QIODevice::ReadOnly) && journal.read(8) == magic;
}

QStringList fixtureStudents(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("U/%1").arg(i);
    return out;
}
