#pragma once
// Two installation folders and a new build in a temporary home, with the settings file
// pointing Veltrin at the folders.

#include "support/temp_home.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace updatertest {

constexpr QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;
// What an administrator might have given the installed program: nothing for others.
constexpr QFile::Permissions kInstalledMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;

constexpr QFile::Permissions kNotExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

// A file's permissions for its owner, group and others.
inline QFile::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// A real program of this machine, told apart from others by what follows its last section.
inline QByteArray program(const char* marker) { return readFile(QStringLiteral("/bin/true")) + QByteArray(marker); }
inline QByteArray oldProgram() { return program("old build"); }
inline QByteArray newProgram() { return program("new build"); }

inline void writeWithMode(const QString& path, const QByteArray& bytes, QFile::Permissions mode)
{
    writeFile(path, bytes);
    QFile::setPermissions(path, mode);
}

// The installation folders the settings file names, and the folder the new build sits in.
class UpdaterTest : public HomeTest {
protected:
    UpdaterTest()
    {
        writeFile(home.file(".config/Zararo/Zararo.conf"),
                  QStringLiteral("[Install]\nFolder1=%1\nFolder2=%2\n").arg(folder1(), folder2()).toUtf8());
    }
    QString folder1() const { return home.file("opt/Zararo"); }
    QString folder2() const { return home.file("usr/local/lib/Zararo"); }
    QString newBuild() const { return home.file("download/Zararo.ex_"); }
    void putNewBuild(const QByteArray& bytes = newProgram()) { writeWithMode(newBuild(), bytes, kExecutable); }
};

}  // namespace updatertest
