#pragma once
// The print-service calls, through the print service's library loaded when first used
// (see platform/core/latelibrary.h). Each behaves as the library's function of the same
// name; while the library cannot be loaded, no queue is found, the last request counts as
// failed and its text says why.

#include <cups/cups.h>

namespace latecups {

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance);
void cupsFreeDests(int num_dests, cups_dest_t* dests);
ipp_status_t cupsLastError();
const char* cupsLastErrorString();

}  // namespace latecups
