/*
 * Each wrapper looks up its function in one shared late-loaded library object at call time and,
 * when the lookup gives null, returns a fixed answer instead.
 */
#include "platform/ui/latecups.h"

#include "platform/core/latelibrary.h"

#include <string>

namespace latecups {
namespace {

Late_Library& library()
{
    static Late_Library cups(ZARARO_CUPS_SONAME);
    return cups;
}

}  // namespace

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance)
{
    auto call = LATE_FUNCTION(library(), cupsGetNamedDest);
    return call ? call(http, name, instance) : nullptr;
}

void cupsFreeDests(int num_dests, cups_dest_t* dests)
{
    if (auto call = LATE_FUNCTION(library(), cupsFreeDests))
        call(num_dests, dests);
}

ipp_status_t cupsLastError()
{
    auto call = LATE_FUNCTION(library(), cupsLastError);
    // The fallback lies above 0x00ff, so Print_Job counts it as a failed request.
    return call ? call() : IPP_STATUS_ERROR_INTERNAL;
}

const char* cupsLastErrorString()
{
    if (auto call = LATE_FUNCTION(library(), cupsLastErrorString))
        return call();
    // The returned pointer must outlive the call; it stays good until this thread next gets here.
    thread_local std::string text;
    const QString why = library().failure();
    text = why.isEmpty() ? std::string("the library ") + library().soname() + " cannot be used" : why.toStdString();
    return text.c_str();
}

}  // namespace latecups
