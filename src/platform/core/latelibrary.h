#pragma once
// Libraries the program needs only for some commands (reading and writing workbooks,
// asking the print service) are loaded the first time one of their functions is called,
// not when the program starts: a start that loads them all takes twice as long before the
// first window shows. Each such library has a header of its own (latezip.h, ...) that
// declares the functions the program calls, in a namespace, under their own names.

#include <QString>

#include <mutex>
#include <string>

class Late_Library {
public:
    // soname: the name the library was linked against at build time, e.g. "libzip.so.4".
    explicit Late_Library(const char* soname) : m_soname(soname) {}
    Late_Library(const Late_Library&) = delete;
    Late_Library& operator=(const Late_Library&) = delete;

    // The address of one of the library's functions, loading the library the first time;
    // nullptr when the library or the function cannot be found (failure() says why).
    void* symbol(const char* name);
    // Why the library could not be loaded; empty while it loads.
    QString failure();
    const char* soname() const { return m_soname; }

private:
    void load();

    const char* m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
    std::string m_failure;
};

// The function `name` of `library` (a Late_Library), typed as the library's header
// declares it, resolved once; nullptr when it cannot be had.
#define LATE_FUNCTION(library, name)                                                        \
    ([]() -> decltype(&::name) {                                                           \
        static decltype(&::name) const resolved =                                          \
            reinterpret_cast<decltype(&::name)>((library).symbol(#name));                  \
        return resolved;                                                                   \
    }())
