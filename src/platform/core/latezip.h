#pragma once
// The workbook reader's zip calls, through the zip library loaded when first used (see
// latelibrary.h), as one table resolved together. A reader asks available() once before it
// opens anything; after that each call below behaves as the library's function of the
// same name.

#include <zip.h>

#include <QString>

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

struct Functions {
#define LATEZIP_POINTER(name) decltype(&::name) name;
    LATEZIP_FUNCTIONS(LATEZIP_POINTER)
#undef LATEZIP_POINTER
};

// The table, every function in it resolved; nullptr while the library cannot be used.
const Functions* functions();
// "THE LIBRARY libzip.so.4 CANNOT BE LOADED: ..." while the table cannot be had; empty
// when it can.
QString failure();
inline bool available() { return functions() != nullptr; }

// The calls by their own names, for code that has found the library available.
#define LATEZIP_CALL(name)                                                                  \
    template <class... Args>                                                                \
    auto name(Args... args)                                                                 \
    {                                                                                       \
        return functions()->name(args...);                                                  \
    }
LATEZIP_FUNCTIONS(LATEZIP_CALL)
#undef LATEZIP_CALL

}  // namespace latezip
