/*
 * Handles both ends of the spreadsheet import: writing an empty template and reading a filled
 * sheet back. Planning sorts the sheet's rows into accepted and refused ones without touching a
 * database, and rows with nothing to import are dropped silently. The refused rows can be put into
 * words for the user, and the accepted ones are stored by a separate call. Sheet row numbers
 * travel with both kinds so that messages can point at the sheet.
 */
#include "filetools/rules/excelimport.h"

#include "filetools/rules/workbookfile.h"
#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/latexlsxwriter.h"
#include "platform/core/vbtext.h"

#include <QHash>

#include <cmath>

QString Import_Book_Name(const QString& courseCode, const QString& session)
{
    // Positions count from 1, so "2024/2025" gives "24" and "25": code "EDU 111" becomes
    // "EDU111_2425.xlsx" once blanks are removed. The code's letter case is kept.
    QString name = courseCode + QStringLiteral("_") + vb::Mid(session, 3, 2) + vb::Mid(session, 8, 2) +
                   QStringLiteral(".xlsx");
    name.remove(u' ');
    return One_File_Name(name);
}

QString Import_Book_Folder() { return folders::excelIn(); }

bool Write_Import_Template(const QString& path, QString* error)
{
    return Save_Workbook(
        path,
        [](lxw_workbook* book, lxw_worksheet* sheet, QString* why) {
            lxw_format* title = latexlsxwriter::workbook_add_format(book);
            latexlsxwriter::format_set_bold(title);
            latexlsxwriter::format_set_font_size(title, 14);
            // isTitleRow looks for exactly these texts, so a change here must be made there too,
            // or the template's own heading would be read as a student.
            const char* const titles[] = {"Matric_No", "CA", "EXAM"};
            for (int c = 0; c < 3; ++c) {
                const lxw_error e = latexlsxwriter::worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], title);
                if (e != LXW_NO_ERROR) {
                    *why = QString::fromUtf8(latexlsxwriter::lxw_strerror(e));
                    return false;
                }
            }
            return true;
        },
        error);
}

QString Cell_Text(const xlsx::Cell& cell)
{
    switch (cell.kind) {
    case xlsx::Cell::Kind::Empty:
        return {};
    case xlsx::Cell::Kind::Text:
        return cell.text;
    case xlsx::Cell::Kind::Number:
        break;
    }
    const double n = cell.number;
    // A student number typed as a number must come back as its plain digits: 20241234 gives
    // "20241234", with no decimals or exponent. Below 1e15 a double still holds every whole number
    // exactly.
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(n, 'f', 0);
    // Fifteen significant digits hide the binary remainder of a decimal, so 0.1 reads "0.1".
    return QString::number(n, 'g', 15);
}

namespace {

// Empty is kept apart from a number 0: a row with two empty scores is skipped, while a typed 0 is
// imported.
enum class Score_Kind { Empty, Number, Not_A_Number, Out_Of_Range };

struct Score {
    Score_Kind kind = Score_Kind::Empty;
    double value = 0;
};

// A score cell: a number, a text that reads as one (a number typed into a text cell), or
// empty; anything else is refused. The score columns hold any finite number; a cell
// holding no number at all (NaN) is not a number, whatever its type.
Score readScore(const xlsx::Cell& cell)
{
    double n = 0;
    switch (cell.kind) {
    case xlsx::Cell::Kind::Empty:
        return {};
    case xlsx::Cell::Kind::Number:
        n = cell.number;
        break;
    case xlsx::Cell::Kind::Text: {
        const QString t = cell.text.trimmed();
        if (t.isEmpty())
            return {};
        // IsNumeric decides before Val converts, so a text it rejects is reported instead of being
        // turned into some number.
        if (!vb::IsNumeric(t))
            return {Score_Kind::Not_A_Number, 0};
        n = vb::Val(t);
        break;
    }
    }
    // NaN has to be tested first, because isfinite is false for it too and would report it as out
    // of range.
    if (std::isnan(n))
        return {Score_Kind::Not_A_Number, 0};
    if (!std::isfinite(n))
        return {Score_Kind::Out_Of_Range, 0};
    return {Score_Kind::Number, n};
}

bool isTitleRow(const xlsx::Row& row)
{
    auto textIs = [&row](int column, const char* title) {
        const xlsx::Cell& c = row.cell(column);
        return c.kind == xlsx::Cell::Kind::Text && c.text == QLatin1String(title);
    };
    // One matching heading is enough, so a title row with a reworded column is still recognised.
    // The match is exact in letter case and needs a text cell.
    return textIs(0, "Matric_No") || textIs(1, "CA") || textIs(2, "EXAM");
}

// Told by the length alone where it can be: a text of more than twice the limit in UTF-16
// has more characters than the limit, however many of them are pairs.
bool tooLong(const QString& s, int limit)
{
    // UTF-16 units are never fewer than characters, so this pass is certain. For a limit of 5, up
    // to 5 units pass, 11 or more fail, and only 6 to 10 need the count below.
    if (s.size() <= limit)
        return false;
    if (s.size() > 2 * limit)
        return true;
    return s.toUcs4().size() > limit;
}

// A sheet may name one shared string on every row: its score is worked out once.
class Score_Reader {
public:
    Score read(const xlsx::Cell& cell)
    {
        // A negative index marks a cell without a shared string. Such cells are read directly, as
        // caching them under one key would give them all the same score.
        if (cell.sharedString < 0)
            return readScore(cell);
        const auto known = m_shared.constFind(cell.sharedString);
        if (known != m_shared.cend())
            return *known;
        return *m_shared.insert(cell.sharedString, readScore(cell));
    }

private:
    QHash<int, Score> m_shared;
};

}  // namespace

Import_Plan Plan_Import(const xlsx::Sheet& sheet)
{
    Import_Plan plan;
    Score_Reader scores;
    for (const xlsx::Row& row : sheet.rows) {
        if (isTitleRow(row))
            continue;
        const QString number = Cell_Text(row.cell(0));
        // The trimmed text serves only for this test; the number is stored below as it stands in
        // the cell.
        if (vb::Trim(number).isEmpty())
            continue;
        const Score ca = scores.read(row.cell(1));
        const Score exam = scores.read(row.cell(2));
        // This comes before the checks, so a number without any score is left out quietly, even
        // when it is too long. Repeated numbers are not merged: each row with a score is judged by
        // itself.
        if (ca.kind == Score_Kind::Empty && exam.kind == Score_Kind::Empty)
            continue;

        // Problems are collected, not stopped at the first, so the user sees all that is wrong
        // with a row at once.
        Refused_Row refused{row.number, {}};
        if (tooLong(number, Student_No_Limit))
            refused.problems << Import_Problem::Number_Too_Long;
        if (ca.kind == Score_Kind::Not_A_Number)
            refused.problems << Import_Problem::CA_Not_A_Number;
        if (ca.kind == Score_Kind::Out_Of_Range)
            refused.problems << Import_Problem::CA_Out_Of_Range;
        if (exam.kind == Score_Kind::Not_A_Number)
            refused.problems << Import_Problem::Exam_Not_A_Number;
        if (exam.kind == Score_Kind::Out_Of_Range)
            refused.problems << Import_Problem::Exam_Out_Of_Range;
        if (!refused.problems.isEmpty()) {
            plan.refused << refused;
            continue;
        }
        // An empty score beside a filled one is a 0, what the column holds by default.
        plan.rows << Import_Row{row.number, number, ca.value, exam.value};
    }
    return plan;
}

QString Refused_Rows_Text(const QList<Refused_Row>& refused)
{
    // Limits the message to ten rows; with 12 refused, ten are listed and the text ends with "AND
    // 2 MORE ROW(S)".
    constexpr int kShown = 10;
    QStringList rows;
    for (int i = 0; i < refused.size() && i < kShown; ++i) {
        QStringList why;
        // The enumeration has no default branch here, so a new Import_Problem needs its own case
        // or its row would show no reason for it.
        for (Import_Problem p : refused.at(i).problems) {
            switch (p) {
            case Import_Problem::Number_Too_Long:
                why << QStringLiteral("NUMBER LONGER THAN %1 CHARACTERS").arg(Student_No_Limit);
                break;
            case Import_Problem::CA_Not_A_Number:
                why << QStringLiteral("CA IS NOT A NUMBER");
                break;
            case Import_Problem::Exam_Not_A_Number:
                why << QStringLiteral("EXAM IS NOT A NUMBER");
                break;
            case Import_Problem::CA_Out_Of_Range:
                why << QStringLiteral("CA IS TOO LARGE");
                break;
            case Import_Problem::Exam_Out_Of_Range:
                why << QStringLiteral("EXAM IS TOO LARGE");
                break;
            }
        }
        rows << QStringLiteral("ROW %1: %2").arg(refused.at(i).sheetRow).arg(why.join(QStringLiteral(", ")));
    }
    QString text = rows.join(QStringLiteral(";  "));
    if (refused.size() > kShown)
        text += QStringLiteral(";  AND %1 MORE ROW(S)").arg(refused.size() - kShown);
    return text;
}

// No transaction is begun or rolled back here. The loop stops at the first failing row, so a
// caller that wants all rows or none has to wrap the call in one.
bool Store_Import_Rows(Database& db, const QList<Import_Row>& rows, QString* error)
{
    // Only three columns are named, with the sheet's CA going into ca1; the others are left to the
    // table's defaults.
    PreparedStatement insert(db, QStringLiteral("insert into Result_data (student_no, ca1, exam) values (?, ?, ?)"));
    if (!insert.isValid()) {
        if (error)
            *error = insert.lastError();
        return false;
    }
    for (const Import_Row& r : rows) {
        // Bind positions count from 0 and follow the column list above. All three are bound anew
        // for each row, so no value carries over from the previous one.
        insert.bind(0, r.student_no);
        insert.bind(1, r.ca1);
        insert.bind(2, r.exam);
        if (!insert.run()) {
            if (error)
                *error = QStringLiteral("Sheet row %1: %2").arg(r.sheetRow).arg(insert.lastError());
            return false;
        }
    }
    return true;
}
