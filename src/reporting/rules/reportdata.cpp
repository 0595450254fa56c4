#include "reporting/rules/reportdata.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/vbtext.h"
#include "reporting/rules/reportgrading.h"
#include "workspace/resultfile/resultfile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QVariant>

namespace {

// Rows written between two runs of the request's pump: often enough for the windows to
// repaint, seldom enough not to slow the copy down.
constexpr int Rows_Per_Pump = 256;

// What is read of one result row.
struct Source_Row {
    qint64 rowid = 0;
    QString studentNo;
    double scores[7] = {};  // sn, ca1, ca2, ca3, ca, exam, total
    Report_Source_Row grading;
};

QString Insert_Text()
{
    return QStringLiteral(
        "insert into R_data (sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, un,"
        " A, BB, B, CC, C, D, E, F, GP, GPA, remarks)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// Every column of a result row is NOT NULL; a null from an older file reads as the default.
QString Text_Or_Blank(const PreparedStatement& st, int column)
{
    return st.isNull(column) ? QStringLiteral(" ") : st.text(column);
}

bool Read_Result_Rows(const QString& path, QList<Source_Row>* out, QString* error, bool* endRowDeleted)
{
    Database db;
    if (!Open_Result_File(path, &db, error))
        return false;
    {
        // rowid breaks ties of sn the way the rows were added.
        PreparedStatement select(db, QStringLiteral("select rowid, student_no, sn, ca1, ca2, ca3, ca, exam, total,"
                                                    " grade, GP, remarks from Result_data order by sn, rowid"));
        while (select.next()) {
            Source_Row s;
            s.rowid = select.integer(0);
            s.studentNo = Text_Or_Blank(select, 1);
            for (int c = 0; c < 7; ++c)
                s.scores[c] = select.number(2 + c);
            s.grading.total = s.scores[6];
            s.grading.grade = Text_Or_Blank(select, 9);
            s.grading.GP = select.number(10);
            s.grading.remarks = Text_Or_Blank(select, 11);
            out->append(std::move(s));
        }
        if (!select.lastError().isEmpty()) {
            *error = select.lastError();
            return false;
        }
    }

    // The end row a recalculation leaves behind when it cannot finish. Only the last row
    // counts: a "ZZZ" anywhere else is a row like any other.
    if (!out->isEmpty() && vb::Trim(out->last().studentNo) == QStringLiteral("ZZZ")) {
        if (!db.exec(QStringLiteral("delete from Result_data where rowid = ?"), {out->last().rowid})) {
            *error = db.lastError();
            return false;
        }
        out->removeLast();
        *endRowDeleted = true;
    }
    return true;
}

// One attempt at the scratch side: open (or make) the file, empty R_data and write every
// row, all or nothing.
bool Write_Report_Rows(const Report_Data_Request& request, const QList<Source_Row>& rows, QString* error)
{
    const QString& path = request.reportPath;
    Database db;
    if (!QFileInfo::exists(path)) {
        // A journal without its file belongs to a file that is gone; replayed into the new
        // one it would spoil it.
        Delete_Report_Database(path);
        if (!Database::create(path, error))
            return false;
        if (!db.open(path) || !db.exec(R_data_Table_Text())) {
            *error = db.lastError();
            return false;
        }
    } else if (!db.open(path)) {
        *error = db.lastError();
        return false;
    }

    Clear_Report_Counts();
    auto fail = [&](const QString& why) {
        *error = why;
        db.rollback();
        Clear_Report_Counts();
        return false;
    };
    if (!db.beginTransaction())
        return fail(db.lastError());
    if (!db.exec(QStringLiteral("Delete from R_data")))
        return fail(db.lastError());
    PreparedStatement insert(db, Insert_Text());
    if (!insert.isValid())
        return fail(insert.lastError());

    int written = 0;
    for (const Source_Row& s : rows) {
        const Report_Row r = Regrade_Report_Row(request.reportKind, request.degreeFormat, s.grading, request.courseUnit);
        Count_Report_Row(r);
        insert.bind(0, s.scores[0]);
        insert.bind(1, s.studentNo);
        for (int c = 1; c < 7; ++c)
            insert.bind(1 + c, s.scores[c]);
        insert.bind(8, r.grade);
        insert.bind(9, r.un);
        for (int l = 0; l < Report_Letter_Columns; ++l)
            insert.bind(10 + l, r.letters[l]);
        insert.bind(18, r.GP);
        insert.bind(19, r.GPA);
        insert.bind(20, r.remarks);
        if (!insert.run())
            return fail(insert.lastError());
        if (++written % Rows_Per_Pump == 0 && request.pump)
            request.pump();
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

}  // namespace

QString Report_Database_Path() { return folders::settingsFile(Rpt_File); }

QString R_data_Table_Text()
{
    return QStringLiteral(
        "create table R_data (sn  number not null default 0,"
        "student_no varchar(18) not null default ' ',"
        "ca1     number not null default 0,"
        "ca2     number not null default 0,"
        "ca3     number not null default 0,"
        "ca      number not null default 0,"
        "exam    number not null default 0,"
        "total   number not null default 0,"
        "grade   varchar(2) not null default ' ',"
        "un      number not null default 0,"
        "A       varchar(2) not null default ' ',"
        "BB      varchar(2) not null default ' ',"
        "B       varchar(2) not null default ' ',"
        "CC      varchar(2) not null default ' ',"
        "C       varchar(2) not null default ' ',"
        "D       varchar(2) not null default ' ',"
        "E       varchar(2) not null default ' ',"
        "F       varchar(2) not null default ' ',"
        "GP      varchar(5) not null default ' ',"
        "GPA     varchar(6) not null default ' ',"
        "remarks varchar(30) not null default ' ',"
        "rid     identity)");
}

bool Delete_Report_Database(const QString& path)
{
    bool gone = true;
    for (const QString& f : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
                             path + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(f) && !QFile::remove(f))
            gone = false;
    }
    return gone;
}

int Result_Row_Count(const QString& resultPath, QString* error)
{
    Database db;
    if (!Open_Result_File(resultPath, &db, error))
        return -1;
    const QVariant n = db.scalar(QStringLiteral("select count(*) from Result_data"));
    if (!n.isValid()) {
        if (error)
            *error = db.lastError();
        return -1;
    }
    return n.toInt();
}

Report_Data_Result Fill_Report_Data(const Report_Data_Request& request)
{
    Report_Data_Result result;
    QList<Source_Row> rows;
    if (!Read_Result_Rows(request.resultPath, &rows, &result.error, &result.endRowDeleted)) {
        Clear_Report_Counts();
        return result;
    }
    // The result's emptiness is judged before the end row goes: a result holding only a
    // "ZZZ" row prepares an empty report rather than refusing.
    const bool emptyResult = rows.isEmpty() && !result.endRowDeleted;

    QString firstError;
    if (!Write_Report_Rows(request, rows, &firstError)) {
        // A scratch file that is damaged, of another kind, or holds another table is of no
        // use to anyone: build it anew once.
        result.rebuilt = true;
        if (!Delete_Report_Database(request.reportPath)) {
            result.error = QStringLiteral("%1; %2 cannot be deleted").arg(firstError, request.reportPath);
            return result;
        }
        if (!Write_Report_Rows(request, rows, &result.error)) {
            if (result.error != firstError)
                result.error = firstError + QStringLiteral("; ") + result.error;
            return result;
        }
    }
    result.rows = int(rows.size());
    result.outcome = emptyResult ? Report_Data_Outcome::Empty_Result : Report_Data_Outcome::Filled;
    return result;
}
