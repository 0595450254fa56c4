#include "platform/core/latelibrary.h"

#include <QStringList>

#include <dlfcn.h>

void Late_Library::load()
{
    std::call_once(m_once, [this] {
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char* why = dlerror();
            m_why = why ? why : "";
            m_failure = std::string("the library ") + m_soname + " cannot be loaded" + (why ? ": " + m_why : std::string());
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

QString Late_Library::tableFailure()
{
    load();
    const QString head = QStringLiteral("THE LIBRARY %1 CANNOT BE LOADED: ").arg(QString::fromLocal8Bit(m_soname));
    if (!m_handle)
        return head + QString::fromLocal8Bit(m_why);
    if (m_missing.empty())
        return {};
    QStringList names;
    for (const std::string& name : m_missing)
        names << QString::fromStdString(name);
    return head + QStringLiteral("it has no function %1").arg(names.join(QStringLiteral(", ")));
}
