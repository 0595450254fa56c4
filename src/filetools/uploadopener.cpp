#include "filetools/uploadopener.h"

namespace {
std::function<void()>& opener()
{
    static std::function<void()> open;
    return open;
}
}  // namespace

void Set_Upload_Window_Opener(std::function<void()> open) { opener() = std::move(open); }

bool Upload_Window_Available() { return bool(opener()); }

bool Open_Upload_Window()
{
    if (!opener())
        return false;
    opener()();
    return true;
}
