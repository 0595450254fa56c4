/*
 * Runs FcInit() on a separate thread and lets callers wait for it through a shared future, which
 * g_mutex guards.
 */
#include "platform/ui/fontconfiguration.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace {

std::mutex g_mutex;
std::shared_future<void> g_reading;

}  // namespace

void Start_Reading_Font_Configuration()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_reading.valid())
        // Qt's font database takes the configuration read here as its own.
        g_reading = std::async(std::launch::async, [] { FcInit(); }).share();
}

void Wait_For_Font_Configuration()
{
    std::shared_future<void> reading;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        // Copied so that the wait happens outside the lock and does not hold up other callers.
        reading = g_reading;
    }
    if (reading.valid())
        reading.wait();
}
