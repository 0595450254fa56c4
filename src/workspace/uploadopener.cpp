/*
 * Holds one process-wide callback, empty until registered; opening tests it first, because calling
 * an empty std::function throws.
 */
#include "workspace/uploadopener.h"

namespace {
std::function<bool()>& opener()
{
    static std::function<bool()> open;
    return open;
}
}  // namespace

void Set_Upload_Window_Opener(std::function<bool()> open) { opener() = std::move(open); }

bool Upload_Window_Available() { return bool(opener()); }

bool Open_Upload_Window()
{
    if (!opener())
        return false;
    return opener()();
}
