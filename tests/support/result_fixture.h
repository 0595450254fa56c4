#pragma once
// Small result files for tests: a header, optionally numbered the old way, and a few rows
// (writeResult); and result-like databases with the student rows a test gives and no
// header rows, for the data control and grid tests (namespace fixture).

#include "platform/core/database.h"
#include "platform/core/recordset.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

struct Course_Header;

struct Fixture_Course {
    QString code = QStringLiteral("EDU111");
    QString title = QStringLiteral("Foundations Of Education");
    int unit = 3;
    QString session = QStringLiteral("2024/2025");
    QString dept = QStringLiteral("Education");
    QString level = QStringLiteral("NCE 1");
    QString semester = QStringLiteral("1st");
    QString lecturerName = QStringLiteral("Ada Obi");
    QString lecturerPhone = QStringLiteral("08030000000");
};

Course_Header fixtureHeader(const Fixture_Course& c = {});

// Writes a result file at path (its folder is made). The header rows are numbered
// base * n (base 111, 11 or 1); items listed in skip get no row. Each student number
// becomes a row with sn 1, 2, 3 ... in the order given. Returns false on any failure.
bool writeResult(const QString& path, const Fixture_Course& c = {}, const QStringList& students = {}, int base = 111,
                 const QList<int>& skip = {});

// The rows of a result file as "sn:student_no", in the order of rid.
QStringList studentRows(const QString& path);
// The header rows as "sn=valu", in the order of the table.
QStringList headerRowTexts(const QString& path);

// Leaves a hot journal beside a result file with rows (a thousand or so): a child process
// rewrites every row of Result_data with a tiny page cache, so that changed pages reach the
// file, and dies before it commits. False when no journal SQLite would play back was left.
bool killMidWrite(const QString& path);
// The students of a result file (numbered "U/1" .. "U/n") for killMidWrite to rewrite.
QStringList fixtureStudents(int n);

namespace fixture {

inline const QString& allRows()
{
    static const QString sql = QStringLiteral("select * from Result_data order by student_no,sn");
    return sql;
}

struct Student {
    double sn;
    const char* number;
    double exam = 0;
};

// A result file at path with the students in the order given (rid 1, 2, 3 ... in that order).
inline void makeResult(const QString& path, std::initializer_list<Student> students)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
    Database db;
    ASSERT_TRUE(db.open(path)) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(Result_ID_Table_Text())) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(Result_data_Table_Text())) << db.lastError().toStdString();
    for (const Student& s : students)
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no, exam, total) values (?, ?, ?, ?)"),
                            {s.sn, QString::fromUtf8(s.number), s.exam, s.exam}))
            << db.lastError().toStdString();
}

// One column of every row as the file holds it, by rid.
inline QStringList onDisk(const QString& path, const QString& column)
{
    Database db;
    if (!db.open(path))
        return {QStringLiteral("<cannot open>")};
    Database::Rows rows;
    if (!db.query(QStringLiteral("select %1 from Result_data order by rid").arg(column), {}, &rows))
        return {db.lastError()};
    QStringList out;
    for (const QVariantList& r : std::as_const(rows.rows))
        out << r.first().toString();
    return out;
}

// The student numbers of the recordset in its order.
inline QStringList numbers(Recordset& rs)
{
    QStringList out;
    for (int i = 0; i < rs.RecordCount(); ++i)
        out << rs.valueAt(i, rs.fieldIndex(QStringLiteral("student_no"))).toString();
    return out;
}

inline void bind(DataControl& dc, const QString& path, const QString& source = allRows())
{
    dc.setConnectionString(Connection_String(path));
    dc.setRecordSource(source);
    ASSERT_TRUE(dc.Refresh()) << dc.lastError().toStdString();
}

// True while this process holds a descriptor open on the file.
inline bool processHolds(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath().isEmpty() ? QFileInfo(path).absoluteFilePath()
                                                                          : QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString link = QFile::symLinkTarget(fds.filePath(fd));
        if (link == target || link == target + QStringLiteral(" (deleted)"))
            return true;
    }
    return false;
}

}  // namespace fixture
