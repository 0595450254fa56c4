#pragma once
// Small result files for tests: a header, optionally numbered the old way, and a few rows.

#include <QList>
#include <QString>
#include <QStringList>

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
