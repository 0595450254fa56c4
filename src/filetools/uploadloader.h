#pragma once
// The upload window carries the web engine, whose libraries take longer to load than the
// rest of the program together. It is built as a module of its own, loaded the first time
// the window is asked for; the module finds the program's own functions in the executable,
// which exports just those (the build lists them).
//
// Where the module comes from, first found first:
//   1. the file the environment variable ZARARO_UPLOAD_MODULE names;
//   2. in a build configured to install it as a file of its own (distribution packages),
//      zararo_upload.so in the program's folder;
//   3. otherwise the copy the executable carries (one file to install and to update),
//      written to a file in memory, or where that cannot hold code, to a file without a
//      name, or a private one removed once loaded, in the user's cache folder.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

// The module as the executable carries it; empty in a build that installs it beside the
// program.
QByteArrayView Embedded_Upload_Module();

using Show_Upload_Window = void (*)();

// An open file the module's bytes are written to, and the name the loader maps it by. A
// named file is removed as soon as it is loaded; fd is -1 when no such file could be made.
struct Module_File {
    int fd = -1;
    QByteArray name;
    bool named = false;
};
using Module_Place = Module_File (*)(QString* why);

// A file in memory, named through /proc.
Module_File Module_File_In_Memory(QString* why);
// In the user's cache folder: a file without a name where its file system has them, else
// Module_Named_File_In_Cache.
Module_File Module_File_In_Cache(QString* why);
// A private named file in the user's cache folder.
Module_File Module_Named_File_In_Cache(QString* why);

// The places the carried module is loaded from, in the order tried.
inline constexpr Module_Place kModulePlaces[] = {Module_File_In_Memory, Module_File_In_Cache};

// Loads a module image from the first of places that takes it and gives its entry that
// shows the window; nullptr, with the first reason in *why, when none does or the module
// has no such entry.
Show_Upload_Window Load_Upload_Module(QByteArrayView image, QString* why,
                                      std::span<const Module_Place> places = kModulePlaces);
// The same for a module file.
Show_Upload_Window Load_Upload_Module_File(const QString& file, QString* why);

// The module the program loads: a file to load, or else an image.
struct Upload_Module_Origin {
    QString file;
    QByteArrayView image;
};
// Chosen in the order above.
Upload_Module_Origin Program_Upload_Module();

// Makes the upload command load the module, once, and show its window. A module that cannot
// be loaded is reported to the user and the command shows nothing.
void Register_Upload_Module(Upload_Module_Origin origin = Program_Upload_Module());
