/*
 * Turns the rows of an open recordset into a styled workbook, and gives its name and folder. The
 * rows are first copied into plain structures, so the writing needs no database. The sheet is then
 * filled from the top down inside a callback given to Save_Workbook. The first cell that cannot be
 * written ends the callback with the library's message.
 */
#include "filetools/rules/excelexport.h"

#include "filetools/rules/workbookfile.h"
#include "platform/core/folders.h"
#include "platform/core/latexlsxwriter.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"

QString Excel_Export_Name(const QString& courseCode, const QString& session)
{
    QString name = vb::UCase(vb::Trim(courseCode)) +
                   vb::Replace(vb::Trim(session), QStringLiteral("/"), QStringLiteral("-")) + QStringLiteral(".xlsx");
    name.remove(u' ');
    return One_File_Name(name);
}

QString Excel_Export_Folder() { return folders::excelOut(); }

QString Clean_Export_Title(const QString& title)
{
    QString t = vb::Trim(title);
    t.remove(u'\r');
    return t;
}

QList<Export_Row> Export_Rows(const Recordset& rs)
{
    // The columns are looked up by name once, before the loop, so their order in the query does
    // not matter.
    const int sn = rs.fieldIndex(QStringLiteral("sn"));
    const int no = rs.fieldIndex(QStringLiteral("student_no"));
    const int ca = rs.fieldIndex(QStringLiteral("ca"));
    const int exam = rs.fieldIndex(QStringLiteral("exam"));
    const int total = rs.fieldIndex(QStringLiteral("total"));
    QList<Export_Row> rows;
    rows.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r)
        rows.append(Export_Row{rs.valueAt(r, sn).toDouble(), rs.valueAt(r, no).toString(), rs.valueAt(r, ca).toDouble(),
                               rs.valueAt(r, exam).toDouble(), rs.valueAt(r, total).toDouble()});
    return rows;
}

namespace {

constexpr int kLastColumn = 4;  // E

// Passes success through and otherwise leaves the library's message in why, so a caller can simply
// return false.
bool check(lxw_error e, QString* why)
{
    if (e == LXW_NO_ERROR)
        return true;
    *why = QString::fromUtf8(latexlsxwriter::lxw_strerror(e));
    return false;
}

}  // namespace

bool Write_Export_Book(const QString& path, const Export_Course& course, const QList<Export_Row>& rows,
                       QString* error)
{
    // The callback captures by reference, which holds only while course and rows live, that is,
    // during this call.
    return Save_Workbook(
        path,
        [&](lxw_workbook* book, lxw_worksheet* sheet, QString* why) {
            lxw_format* big = latexlsxwriter::workbook_add_format(book);
            latexlsxwriter::format_set_font_size(big, 16);
            lxw_format* bigBold = latexlsxwriter::workbook_add_format(book);
            latexlsxwriter::format_set_font_size(bigBold, 16);
            latexlsxwriter::format_set_bold(bigBold);
            lxw_format* plain = latexlsxwriter::workbook_add_format(book);

            // The position in this array is the sheet row counted from 0, and index 1 must stay
            // the title because the loop below widens that row.
            const QString lines[7] = {
                QStringLiteral("Code: ") + course.code,
                QStringLiteral("Title: ") + course.title + QStringLiteral(". "),
                QStringLiteral("Unit: ") + QString::number(course.unit),
                QStringLiteral("Session: ") + course.session,
                QStringLiteral("Level: ") + course.level,
                QStringLiteral("Semester: ") + course.semester,
                QStringLiteral("Department: ") + course.dept,
            };
            for (int r = 0; r < 7; ++r) {
                // The title's range runs one column further, to F. Merging formats the whole range
                // with the large type, so F2 has to be rewritten after this loop, not before it.
                const int last = r == 1 ? kLastColumn + 1 : kLastColumn;
                if (!check(latexlsxwriter::worksheet_merge_range(sheet, lxw_row_t(r), 0, lxw_row_t(r), lxw_col_t(last),
                                                 lines[r].toUtf8().constData(), big),
                           why))
                    return false;
            }
            // F2 lies under the title's range but outside the range the type size covers.
            if (!check(latexlsxwriter::worksheet_write_blank(sheet, 1, kLastColumn + 1, plain), why))
                return false;
            // A blank cell is stored only when it carries a format, which is why the empty row 8
            // (index 7) is written cell by cell.
            for (int c = 0; c <= kLastColumn; ++c)
                if (!check(latexlsxwriter::worksheet_write_blank(sheet, 7, lxw_col_t(c), big), why))
                    return false;
            const char* const titles[] = {"Sr.no", "Matric_No", "CA", "Exam", "Total"};
            for (int c = 0; c <= kLastColumn; ++c)
                if (!check(latexlsxwriter::worksheet_write_string(sheet, 8, lxw_col_t(c), titles[c], bigBold), why))
                    return false;

            // Rows count from 0 here, so 9 is sheet row 10, directly under the column titles.
            lxw_row_t r = 9;
            for (const Export_Row& row : rows) {
                // The error is carried through the row: once a write fails, the later ones are
                // passed over and the single check below reports the first failure.
                lxw_error e = latexlsxwriter::worksheet_write_number(sheet, r, 0, row.sn, big);
                if (e == LXW_NO_ERROR)
                    e = latexlsxwriter::worksheet_write_string(sheet, r, 1, row.student_no.toUtf8().constData(), big);
                // The scores go to columns C to E, hence c + 2. With ca 0, exam 45 and total 45, C
                // stays a formatted blank while D and E hold 45.
                const double scores[] = {row.ca, row.exam, row.total};
                for (int c = 0; c < 3 && e == LXW_NO_ERROR; ++c)
                    e = scores[c] == 0 ? latexlsxwriter::worksheet_write_blank(sheet, r, lxw_col_t(c + 2), big)
                                       : latexlsxwriter::worksheet_write_number(sheet, r, lxw_col_t(c + 2), scores[c], big);
                if (!check(e, why))
                    return false;
                ++r;
            }
            return true;
        },
        error);
}
