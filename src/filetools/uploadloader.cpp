#include "filetools/uploadloader.h"

#include "filetools/uploadopener.h"
#include "platform/core/fileops.h"
#include "platform/core/messagehost.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

void* openImage(QByteArrayView image, QString* why)
{
    // A file in memory, named through /proc; where that is not to be had, a private file in
    // the temporary folder, removed as soon as it is loaded.
    int fd = memfd_create("zararo-upload", MFD_CLOEXEC);
    QByteArray name;
    QByteArray temporary;
    if (fd >= 0) {
        name = "/proc/self/fd/" + QByteArray::number(fd);
    } else {
        temporary = QFile::encodeName(QDir::tempPath()) + "/.zararo-upload-XXXXXX";
        fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            *why = QStringLiteral("no place to load it from: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return nullptr;
        }
        name = temporary;
    }
    void* handle = nullptr;
    if (!fileops::writeAll(fd, image)) {
        *why = QStringLiteral("it cannot be written out: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    } else {
        handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            *why = error ? QString::fromLocal8Bit(error) : QStringLiteral("it is not a module");
        }
    }
    ::close(fd);
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    return handle;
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
