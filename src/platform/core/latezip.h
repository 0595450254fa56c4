#pragma once
// The workbook reader's zip calls, through the zip library loaded when first used, as one
// table resolved together (see latelibrary.h). A reader asks latezip::available() once
// before it opens anything; after that each latezip:: call behaves as the library's
// function of the same name.

#include "platform/core/latelibrary.h"

#include <zip.h>

#define LATEZIP_FUNCTIONS(F)                                                                \
    F(zip_open)                                                                             \
    F(zip_discard)                                                                          \
    F(zip_error_init_with_code)                                                             \
    F(zip_error_strerror)                                                                   \
    F(zip_error_fini)                                                                       \
    F(zip_strerror)                                                                         \
    F(zip_name_locate)                                                                      \
    F(zip_stat_init)                                                                        \
    F(zip_stat_index)                                                                       \
    F(zip_fopen_index)                                                                      \
    F(zip_fread)                                                                            \
    F(zip_file_strerror)                                                                    \
    F(zip_fclose)

namespace latezip {
LATE_TABLE_DECLARE(LATEZIP_FUNCTIONS)
}  // namespace latezip
