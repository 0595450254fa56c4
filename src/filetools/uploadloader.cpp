#include "filetools/uploadloader.h"

#include "filetools/uploadopener.h"
#include "platform/core/fileops.h"
#include "platform/core/messagehost.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Writes the image to fd and loads it by name; nullptr with the reason otherwise.
void* loadFrom(int fd, const QByteArray& name, QByteArrayView image, QString* why)
{
    if (!fileops::writeAll(fd, image)) {
        *why = QStringLiteral("it cannot be written out: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        *why = error ? QString::fromLocal8Bit(error) : QStringLiteral("it is not a module");
    }
    return handle;
}

void* openImage(QByteArrayView image, QString* why)
{
    // First a file in memory, named through /proc. Where that is not to be had or may not
    // hold code, a private file in the session's, the temporary or the cache folder. The
    // first reason is the one told.
    QString first;
    const auto failed = [&](const QString& reason) {
        if (first.isEmpty())
            first = reason;
    };
    const int memory = memfd_create("zararo-upload", MFD_CLOEXEC);
    if (memory >= 0) {
        QString reason;
        void* handle = loadFrom(memory, "/proc/self/fd/" + QByteArray::number(memory), image, &reason);
        ::close(memory);
        if (handle)
            return handle;
        failed(reason);
    } else {
        failed(QStringLiteral("no file in memory: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    const QStringList folders = {QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath(),
                                 QStandardPaths::writableLocation(QStandardPaths::CacheLocation)};
    for (const QString& folder : folders) {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        const QByteArray path = QFile::encodeName(folder);
        // A file without a name, which nothing can leave behind; where the folder's file
        // system has none such, a named one, removed as soon as it is loaded.
        const int unnamed = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (unnamed >= 0) {
            QString reason;
            void* handle = loadFrom(unnamed, "/proc/self/fd/" + QByteArray::number(unnamed), image, &reason);
            ::close(unnamed);
            if (handle)
                return handle;
            failed(reason);
            continue;
        }
        QByteArray name = path + "/.zararo-upload-XXXXXX";
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            failed(QStringLiteral("no place to load it from: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            continue;
        }
        QString reason;
        void* handle = loadFrom(fd, name, image, &reason);
        ::close(fd);
        ::unlink(name.constData());
        if (handle)
            return handle;
        failed(reason);
    }
    *why = first;
    return nullptr;
}

}  // namespace

Show_Upload_Window Load_Upload_Module(QByteArrayView image, QString* why)
{
    if (image.isEmpty()) {
        *why = QStringLiteral("the program carries no upload module");
        return nullptr;
    }
    void* handle = openImage(image, why);
    if (!handle)
        return nullptr;
    // The module stays loaded for the rest of the run: its window and timers live on.
    auto show = reinterpret_cast<Show_Upload_Window>(dlsym(handle, "Zararo_Show_Upload_Window"));
    if (!show)
        *why = QStringLiteral("the module has no upload window");
    return show;
}

void Register_Upload_Module(QByteArrayView image)
{
    // Loaded once for this registration, at the first command.
    auto show = std::make_shared<Show_Upload_Window>(nullptr);
    Set_Upload_Window_Opener([image, show] {
        if (!*show) {
            QString why;
            *show = Load_Upload_Module(image, &why);
            if (!*show) {
                Message_Box(QStringLiteral("THE UPLOAD WINDOW CANNOT BE OPENED: ") + why, vbCritical,
                            QStringLiteral("Zararo Upload Error"));
                return false;
            }
        }
        (*show)();
        return true;
    });
}
