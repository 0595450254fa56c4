#pragma once
// The workbook writer's calls, through libxlsxwriter loaded when first used, as one table
// resolved together (see latelibrary.h). A writer asks latexlsxwriter::available() once
// before it starts a workbook; after that each latexlsxwriter:: call behaves as the
// library's function of the same name.

#include "platform/core/latelibrary.h"

#include <xlsxwriter.h>

#define LATEXLSXWRITER_FUNCTIONS(F)                                                         \
    F(workbook_new)                                                                         \
    F(workbook_add_worksheet)                                                               \
    F(workbook_add_format)                                                                  \
    F(workbook_close)                                                                       \
    F(format_set_bold)                                                                      \
    F(format_set_font_size)                                                                 \
    F(worksheet_merge_range)                                                                \
    F(worksheet_write_blank)                                                                \
    F(worksheet_write_number)                                                               \
    F(worksheet_write_string)                                                               \
    F(lxw_strerror)

namespace latexlsxwriter {
LATE_TABLE_DECLARE(LATEXLSXWRITER_FUNCTIONS)
}  // namespace latexlsxwriter
