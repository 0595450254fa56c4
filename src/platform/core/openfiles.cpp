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

Instance_Lock Try_Instance_Lock(const QString& lockPath, QString* error)
{
    if (g_lockFd >= 0)
        return Instance_Lock::Taken;
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return Instance_Lock::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(why));
        ::close(fd);
        // Only a lock someone else holds means another instance; anything else is a fault here.
        return why == EWOULDBLOCK ? Instance_Lock::Held_Elsewhere : Instance_Lock::Failed;
    }
    g_lockFd = fd;
    return Instance_Lock::Taken;
}

bool Take_Instance_Lock(const QString& lockPath, QString* error)
{
    return Try_Instance_Lock(lockPath, error) == Instance_Lock::Taken;
}

bool Instance_Lock_Held() { return g_lockFd >= 0; }

void Close_All_Files()
{
    // Besides the lock, only the data controls keep a file open beyond one operation (the
    // result on screen); every other file is closed by the operation that opened it.
    DataControl::CloseAll();
}
