/*
 * Keeps one callback per window in a function-local map; registering again replaces the earlier
 * one, and an empty callback counts as not registered.
 */
#include "workspace/windowopeners.h"

#include <map>

namespace {
std::map<Linked_Window, std::function<void()>>& openers()
{
    static std::map<Linked_Window, std::function<void()>> all;
    return all;
}
}  // namespace

void Set_Window_Opener(Linked_Window window, std::function<void()> open) { openers()[window] = std::move(open); }

bool Open_Linked_Window(Linked_Window window)
{
    const auto it = openers().find(window);
    if (it == openers().end() || !it->second)
        return false;
    it->second();
    return true;
}
