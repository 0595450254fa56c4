#pragma once
// The workbook reader's zip calls, through the zip library loaded when first used (see
// latelibrary.h). Each behaves as the library's function of the same name; while the
// library cannot be loaded, opening fails with ZIP_ER_OPEN and the error texts say why.

#include <zip.h>

namespace latezip {

zip_t* zip_open(const char* path, int flags, int* error);
void zip_discard(zip_t* archive);
void zip_error_init_with_code(zip_error_t* error, int code);
const char* zip_error_strerror(zip_error_t* error);
void zip_error_fini(zip_error_t* error);
const char* zip_strerror(zip_t* archive);
zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags);
void zip_stat_init(zip_stat_t* st);
int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st);
zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags);
zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length);
const char* zip_file_strerror(zip_file_t* file);
int zip_fclose(zip_file_t* file);

}  // namespace latezip
