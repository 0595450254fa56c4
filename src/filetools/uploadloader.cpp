#include "filetools/uploadloader.h"

#include "workspace/uploadopener.h"
#include "platform/core/fileops.h"
#include "platform/core/messagehost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray procName(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

QString loaderError()
{
    const char* error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QStringLiteral("it is not a module");
}

// The user's cache folder, made when missing; empty with the reason when it cannot be.
QByteArray cacheFolder(QString* why)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        *why = QStringLiteral("no cache folder to load it from: %1").arg(folder);
        return {};
    }
    return QFile::encodeName(folder);
}

// Writes the image to the file and loads it; nullptr with the reason otherwise.
void* loadFrom(const Module_File& file, QByteArrayView image, QString* why)
{
    void* handle = nullptr;
    if (!fileops::writeAll(file.fd, image))
        *why = QStringLiteral("it cannot be written out: %1").arg(systemError());
    else if (!(handle = dlopen(file.name.constData(), RTLD_NOW | RTLD_LOCAL)))
        *why = loaderError();
    ::close(file.fd);
    if (file.named)
        ::unlink(file.name.constData());
    return handle;
}

Show_Upload_Window entryOf(void* handle, QString* why)
{
    // The module stays loaded for the rest of the run: its window and timers live on.
    auto show = reinterpret_cast<Show_Upload_Window>(dlsym(handle, "Zararo_Show_Upload_Window"));
    if (!show)
        *why = QStringLiteral("the module has no upload window");
    return show;
}

}  // namespace

Module_File Module_File_In_Memory(QString* why)
{
    const int fd = memfd_create("zararo-upload", MFD_CLOEXEC);
    if (fd < 0) {
        *why = QStringLiteral("no file in memory: %1").arg(systemError());
        return {};
    }
    return {fd, procName(fd), false};
}

Module_File Module_File_In_Cache(QString* why)
{
    const QByteArray folder = cacheFolder(why);
    if (folder.isEmpty())
        return {};
    // A file without a name, which nothing can leave behind, not even a program killed
    // while it loads.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return {fd, procName(fd), false};
    return Module_Named_File_In_Cache(why);
}

Module_File Module_Named_File_In_Cache(QString* why)
{
    const QByteArray folder = cacheFolder(why);
    if (folder.isEmpty())
        return {};
    QByteArray name = folder + "/.zararo-upload-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = QStringLiteral("no file to load it from in %1: %2").arg(QFile::decodeName(folder), systemError());
        return {};
    }
    return {fd, name, true};
}

Show_Upload_Window Load_Upload_Module(QByteArrayView image, QString* why, std::span<const Module_Place> places)
{
    if (image.isEmpty()) {
        *why = QStringLiteral("the program carries no upload module");
        return nullptr;
    }
    // The first reason is the one told: the later places are the fallbacks.
    QString first;
    for (const Module_Place place : places) {
        QString reason;
        const Module_File file = place(&reason);
        if (file.fd >= 0) {
            if (void* handle = loadFrom(file, image, &reason))
                return entryOf(handle, why);
        }
        if (first.isEmpty())
            first = reason;
    }
    *why = first.isEmpty() ? QStringLiteral("nowhere to load it from") : first;
    return nullptr;
}

Show_Upload_Window Load_Upload_Module_File(const QString& file, QString* why)
{
    // A bare name would send the loader searching the library path.
    const QByteArray name = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *why = loaderError();
        return nullptr;
    }
    return entryOf(handle, why);
}

Upload_Module_Origin Program_Upload_Module()
{
    const QString named = qEnvironmentVariable("ZARARO_UPLOAD_MODULE");
    if (!named.isEmpty())
        return {named, {}};
#ifdef ZARARO_UPLOAD_MODULE_BESIDE
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/zararo_upload.so"), {}};
#else
    return {QString(), Embedded_Upload_Module()};
#endif
}

void Register_Upload_Module(Upload_Module_Origin origin)
{
    // Loaded once for this registration, at the first command.
    auto show = std::make_shared<Show_Upload_Window>(nullptr);
    Set_Upload_Window_Opener([origin, show] {
        if (!*show) {
            QString why;
            *show = origin.file.isEmpty() ? Load_Upload_Module(origin.image, &why)
                                          : Load_Upload_Module_File(origin.file, &why);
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
