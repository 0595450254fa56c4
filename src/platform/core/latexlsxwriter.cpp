/*
 * Passes workbook calls on to libxlsxwriter, which is opened by the first of them. Each wrapper
 * finds its function through the one library() object, and the macro's static keeps the address,
 * or the null of a failed search, for later calls. Without the function a wrapper answers with
 * null, kUnavailable or, for the void ones, by doing nothing. Callers start with workbook_new()
 * and ask failure() when it gives null.
 */
#include "platform/core/latexlsxwriter.h"

#include "platform/core/latelibrary.h"

#include <string>

namespace latexlsxwriter {
namespace {

Late_Library& library()
{
    // Constructing the object only stores the name; the library is opened at the first symbol
    // lookup or failure() call.
    static Late_Library xlsxwriter(ZARARO_XLSXWRITER_SONAME);
    return xlsxwriter;
}

// Nothing below is reached without a workbook, which only the library makes.
constexpr lxw_error kUnavailable = LXW_ERROR_CREATING_XLSX_FILE;

}  // namespace

QString failure()
{
    const QString why = library().failure();
    // The reason is empty once the library has loaded, so returning it then means all is well. A
    // library that loads but lacks workbook_new gets the text below.
    if (!why.isEmpty() || LATE_FUNCTION(library(), workbook_new))
        return why;
    return QStringLiteral("the library %1 has no function workbook_new").arg(QLatin1String(library().soname()));
}

lxw_workbook* workbook_new(const char* filename)
{
    // The macro writes ::workbook_new, the library's own declaration, not this wrapper. It is used
    // only for its type, so it creates no link-time need for the library.
    auto call = LATE_FUNCTION(library(), workbook_new);
    return call ? call(filename) : nullptr;
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname)
{
    auto call = LATE_FUNCTION(library(), workbook_add_worksheet);
    return call ? call(workbook, sheetname) : nullptr;
}

lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    auto call = LATE_FUNCTION(library(), workbook_add_format);
    return call ? call(workbook) : nullptr;
}

lxw_error workbook_close(lxw_workbook* workbook)
{
    auto call = LATE_FUNCTION(library(), workbook_close);
    // An error code, so that a missing function is not taken for a saved file.
    return call ? call(workbook) : kUnavailable;
}

void format_set_bold(lxw_format* format)
{
    if (auto call = LATE_FUNCTION(library(), format_set_bold))
        call(format);
}

void format_set_font_size(lxw_format* format, double size)
{
    if (auto call = LATE_FUNCTION(library(), format_set_font_size))
        call(format, size);
}

lxw_error worksheet_merge_range(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_col_t first_col,
                                lxw_row_t last_row, lxw_col_t last_col, const char* string, lxw_format* format)
{
    auto call = LATE_FUNCTION(library(), worksheet_merge_range);
    return call ? call(worksheet, first_row, first_col, last_row, last_col, string, format) : kUnavailable;
}

lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format)
{
    auto call = LATE_FUNCTION(library(), worksheet_write_blank);
    return call ? call(worksheet, row, col, format) : kUnavailable;
}

lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format)
{
    auto call = LATE_FUNCTION(library(), worksheet_write_number);
    return call ? call(worksheet, row, col, number, format) : kUnavailable;
}

lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format)
{
    auto call = LATE_FUNCTION(library(), worksheet_write_string);
    return call ? call(worksheet, row, col, string, format) : kUnavailable;
}

const char* lxw_strerror(lxw_error error)
{
    if (auto call = LATE_FUNCTION(library(), lxw_strerror))
        return call(error);
    // The caller gets a bare pointer, so the text must outlive this call. Each thread has its own
    // copy, overwritten when that thread comes here again.
    thread_local std::string text;
    text = failure().toStdString();
    return text.c_str();
}

}  // namespace latexlsxwriter
