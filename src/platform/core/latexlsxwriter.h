#pragma once
// The workbook writer's calls, through libxlsxwriter loaded when first used (see
// latelibrary.h), as one table resolved together. A writer asks available() once before it
// starts a workbook; after that each call below behaves as the library's function of the
// same name.

#include <xlsxwriter.h>

#include <QString>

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

struct Functions {
#define LATEXLSXWRITER_POINTER(name) decltype(&::name) name;
    LATEXLSXWRITER_FUNCTIONS(LATEXLSXWRITER_POINTER)
#undef LATEXLSXWRITER_POINTER
};

// The table, every function in it resolved; nullptr while the library cannot be used.
const Functions* functions();
// "THE LIBRARY libxlsxwriter.so.4 CANNOT BE LOADED: ..." while the table cannot be had;
// empty when it can.
QString failure();
inline bool available() { return functions() != nullptr; }

// The calls by their own names, for code that has found the library available.
#define LATEXLSXWRITER_CALL(name)                                                           \
    template <class... Args>                                                                \
    auto name(Args... args)                                                                 \
    {                                                                                       \
        return functions()->name(args...);                                                  \
    }
LATEXLSXWRITER_FUNCTIONS(LATEXLSXWRITER_CALL)
#undef LATEXLSXWRITER_CALL

}  // namespace latexlsxwriter
