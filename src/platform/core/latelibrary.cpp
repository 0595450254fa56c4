/*
 * Opens a shared library at the first request and looks up functions in it; a failed load is
 * remembered with its reason and not tried again.
 */
#include "platform/core/latelibrary.h"

#include <dlfcn.h>

void Late_Library::load()
{
    std::call_once(m_once, [this] {
        // RTLD_NOW brings out unresolved symbols here, where dlerror() can still explain them.
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char* why = dlerror();
            m_failure = std::string("the library ") + m_soname + " cannot be loaded" + (why ? std::string(": ") + why : std::string());
        }
    });
}

void* Late_Library::symbol(const char* name)
{
    load();
    if (!m_handle)
        return nullptr;
    return dlsym(m_handle, name);
}

QString Late_Library::failure()
{
    load();
    return QString::fromStdString(m_failure);
}
