#pragma once
// The workbook writer's calls, through libxlsxwriter loaded when first used (see
// latelibrary.h). Each behaves as the library's function of the same name; while the
// library cannot be loaded, workbook_new gives nullptr and failure() says why.

#include <xlsxwriter.h>

#include <QString>

namespace latexlsxwriter {

// Why the library cannot be used; empty when it can.
QString failure();

lxw_workbook* workbook_new(const char* filename);
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname);
lxw_format* workbook_add_format(lxw_workbook* workbook);
lxw_error workbook_close(lxw_workbook* workbook);
void format_set_bold(lxw_format* format);
void format_set_font_size(lxw_format* format, double size);
lxw_error worksheet_merge_range(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_col_t first_col,
                                lxw_row_t last_row, lxw_col_t last_col, const char* string, lxw_format* format);
lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format);
lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format);
lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format);
const char* lxw_strerror(lxw_error error);

}  // namespace latexlsxwriter
