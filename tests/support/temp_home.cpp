/*
 * Gives a test a home folder of its own through the environment, puts the old variables back at
 * the end, and reads and writes whole files for the tests.
 */
#include "support/temp_home.h"

#include "workspace/rules/mainmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempHome::TempHome()
{
    m_oldHome = qgetenv("HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    // Without this variable the configuration folder falls back to .config under the new HOME.
    qunsetenv("XDG_CONFIG_HOME");
    Reset_Shared_State();
}

TempHome::~TempHome()
{
    qputenv("HOME", m_oldHome);
    // A variable that was not set reads as empty, and is removed again instead of being left set
    // to nothing.
    if (m_oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TempHome::file(const QString& relative) const { return m_dir.filePath(relative); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
