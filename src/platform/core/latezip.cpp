/*
 * Passes zip calls on to the zip library, which is opened by the first of them. When a function
 * cannot be had, its wrapper answers in the library's own terms, such as null or -1, so callers
 * need no separate check for a missing library. An error code travels from zip_open() through
 * zip_error_init_with_code() to zip_error_strerror(), and zip_error_fini() ends its use. The
 * fallbacks keep that path working without the library.
 */
#include "platform/core/latezip.h"

#include "platform/core/latelibrary.h"

#include <string>

namespace latezip {
namespace {

Late_Library& library()
{
    static Late_Library zip(ZARARO_LIBZIP_SONAME);
    return zip;
}

// What the error texts give while the library is missing. The text lives until the next
// call on the same thread, as the library's own texts live until the next call.
const char* missingText(const char* function)
{
    thread_local std::string text;
    const QString why = library().failure();
    // An empty reason means the library did load, so the function itself is what is missing.
    text = why.isEmpty() ? std::string("the library ") + library().soname() + " has no function " + function
                         : why.toStdString();
    return text.c_str();
}

}  // namespace

zip_t* zip_open(const char* path, int flags, int* error)
{
    if (auto call = LATE_FUNCTION(library(), zip_open))
        return call(path, flags, error);
    // The caller may pass null when it does not want the code.
    if (error)
        *error = ZIP_ER_OPEN;
    return nullptr;
}

void zip_discard(zip_t* archive)
{
    if (auto call = LATE_FUNCTION(library(), zip_discard))
        call(archive);
}

void zip_error_init_with_code(zip_error_t* error, int code)
{
    if (auto call = LATE_FUNCTION(library(), zip_error_init_with_code))
        return call(error, code);
    // Filled by hand so the structure is defined even without the library. The null str means
    // there is no text to free later.
    error->zip_err = code;
    error->sys_err = 0;
    error->str = nullptr;
}

const char* zip_error_strerror(zip_error_t* error)
{
    if (auto call = LATE_FUNCTION(library(), zip_error_strerror))
        return call(error);
    return missingText("zip_error_strerror");
}

void zip_error_fini(zip_error_t* error)
{
    if (auto call = LATE_FUNCTION(library(), zip_error_fini))
        call(error);
}

const char* zip_strerror(zip_t* archive)
{
    if (auto call = LATE_FUNCTION(library(), zip_strerror))
        return call(archive);
    return missingText("zip_strerror");
}

zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags)
{
    if (auto call = LATE_FUNCTION(library(), zip_name_locate))
        return call(archive, name, flags);
    // Also the library's answer for a name that is not in the archive.
    return -1;
}

void zip_stat_init(zip_stat_t* st)
{
    // The fallback zeroes the structure, so its valid mask marks no field as filled.
    if (auto call = LATE_FUNCTION(library(), zip_stat_init))
        return call(st);
    *st = zip_stat_t{};
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st)
{
    if (auto call = LATE_FUNCTION(library(), zip_stat_index))
        return call(archive, index, flags, st);
    return -1;
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    if (auto call = LATE_FUNCTION(library(), zip_fopen_index))
        return call(archive, index, flags);
    return nullptr;
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length)
{
    if (auto call = LATE_FUNCTION(library(), zip_fread))
        return call(file, buffer, length);
    // Not 0, which would read as the end of the entry.
    return -1;
}

const char* zip_file_strerror(zip_file_t* file)
{
    if (auto call = LATE_FUNCTION(library(), zip_file_strerror))
        return call(file);
    return missingText("zip_file_strerror");
}

int zip_fclose(zip_file_t* file)
{
    if (auto call = LATE_FUNCTION(library(), zip_fclose))
        return call(file);
    // Success is 0, so this counts as a failed close.
    return -1;
}

}  // namespace latezip
