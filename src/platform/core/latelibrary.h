#pragma once
// Libraries the program needs only for some commands (reading and writing workbooks,
// asking the print service) are loaded the first time one of their functions is called,
// not when the program starts: a start that loads them all takes twice as long before the
// first window shows. Each such library has a header of its own (latezip.h, ...) that
// declares the functions the program calls, in a namespace, under their own names.
//
// The workbook libraries come as one table of their functions (Late_Table), resolved
// together: a command asks once whether the table is there before it calls anything, and
// a library that is missing, or too old to have every function, is told as such instead of
// failing part way as a damaged workbook would.

#include <QString>

#include <mutex>
#include <string>
#include <vector>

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

    // Sets slot to the function `name`, or to nullptr, noting the name as missing.
    template <class Pointer>
    void take(Pointer& slot, const char* name)
    {
        slot = reinterpret_cast<Pointer>(symbol(name));
        if (!slot)
            m_missing.emplace_back(name);
    }
    // Why a table taken through take() cannot be used, as the user is told it; empty when
    // every function was found.
    QString tableFailure();

private:
    void load();

    const char* m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
    std::string m_failure;
    std::string m_why;  // what the loader said
    std::vector<std::string> m_missing;
};

// The functions of one library the program calls, as a struct of pointers, resolved all at
// once the first time the table is asked for. resolve takes each function through
// Late_Library::take.
template <class Functions>
class Late_Table {
public:
    using Resolve = void (*)(Late_Library&, Functions&);
    Late_Table(const char* soname, Resolve resolve) : m_library(soname), m_resolve(resolve) {}

    // Every function resolved, or nullptr when the library cannot be used (failure()).
    const Functions* functions()
    {
        load();
        return m_failure.isEmpty() ? &m_functions : nullptr;
    }
    // "THE LIBRARY libzip.so.4 CANNOT BE LOADED: ..." while the table cannot be had; empty
    // when it can.
    QString failure()
    {
        load();
        return m_failure;
    }
    const char* soname() const { return m_library.soname(); }

private:
    void load()
    {
        std::call_once(m_once, [this] {
            m_resolve(m_library, m_functions);
            m_failure = m_library.tableFailure();
        });
    }

    Late_Library m_library;
    Resolve m_resolve;
    std::once_flag m_once;
    Functions m_functions{};
    QString m_failure;
};

// A library's table in its own namespace, from the list of its functions (a macro that
// applies its argument to each function's name, as LATEZIP_FUNCTIONS does). In the header:
//   struct Functions  - a pointer to each function, typed as the library's header has it
//   functions()       - the table, every function resolved; nullptr while it cannot be had
//   failure()         - "THE LIBRARY libzip.so.4 CANNOT BE LOADED: ..." then; empty else
//   available()       - whether functions() gives the table
//   each function by its own name, for code that has found the library available
// and in one source file the definitions, for the library of the given soname.
#define LATE_TABLE_POINTER(name) decltype(&::name) name;
#define LATE_TABLE_CALL(name)                                                               \
    template <class... Args>                                                                \
    auto name(Args... args)                                                                 \
    {                                                                                       \
        return functions()->name(args...);                                                  \
    }
#define LATE_TABLE_TAKE(name) library.take(table.name, #name);

#define LATE_TABLE_DECLARE(LIST)                                                            \
    struct Functions {                                                                      \
        LIST(LATE_TABLE_POINTER)                                                            \
    };                                                                                      \
    const Functions* functions();                                                           \
    QString failure();                                                                      \
    inline bool available() { return functions() != nullptr; }                              \
    LIST(LATE_TABLE_CALL)

#define LATE_TABLE_DEFINE(LIST, SONAME)                                                     \
    namespace {                                                                             \
    void resolveTable(Late_Library& library, Functions& table) { LIST(LATE_TABLE_TAKE) }    \
    Late_Table<Functions>& table()                                                          \
    {                                                                                       \
        static Late_Table<Functions> loaded(SONAME, resolveTable);                          \
        return loaded;                                                                      \
    }                                                                                       \
    }                                                                                       \
    const Functions* functions() { return table().functions(); }                            \
    QString failure() { return table().failure(); }

// The function `name` of `library` (a Late_Library), typed as the library's header
// declares it, resolved once; nullptr when it cannot be had.
#define LATE_FUNCTION(library, name)                                                        \
    ([]() -> decltype(&::name) {                                                           \
        static decltype(&::name) const resolved =                                          \
            reinterpret_cast<decltype(&::name)>((library).symbol(#name));                  \
        return resolved;                                                                   \
    }())
