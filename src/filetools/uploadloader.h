#pragma once
// The upload window carries the web engine, whose libraries take longer to load than the
// rest of the program together. It is built as a module of its own, which the program
// carries inside its executable (one file to install and to update) and loads the first
// time the window is asked for; the module finds the program's own functions in the
// executable.

#include <QByteArrayView>
#include <QString>

// The module as the executable carries it.
QByteArrayView Embedded_Upload_Module();

using Show_Upload_Window = void (*)();

// Loads a module image and gives its entry that shows the window; nullptr, with the reason
// in *why, when the image cannot be loaded or has no such entry.
Show_Upload_Window Load_Upload_Module(QByteArrayView image, QString* why);

// Makes the upload command load the program's own module, once, and show its window. A
// module that cannot be loaded is reported to the user and the command shows nothing.
void Register_Upload_Module(QByteArrayView image = Embedded_Upload_Module());
