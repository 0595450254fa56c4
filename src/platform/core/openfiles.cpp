#include "platform/core/openfiles.h"

#include "platform/core/recordset.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
int g_lockFd = -1;
}

bool Take_Instance_Lock(const QString& lockPath, QString* error)
{
    if (g_lockFd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    g_lockFd = fd;
    return true;
}

bool Instance_Lock_Held() { return g_lockFd >= 0; }

void Release_Instance_Lock()
{
    if (g_lockFd < 0)
        return;
    ::close(g_lockFd);  // closing the descriptor releases the lock
    g_lockFd = -1;
}

void Close_All_Files()
{
    // Besides the lock, two kinds of connection outlive one operation: the data controls'
    // (the result on screen), closed here, and the preview panel's to the report database,
    // which the panel closes when it goes. Every other file is closed by the operation that
    // opened it.
    DataControl::CloseAll();
}
