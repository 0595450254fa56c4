#pragma once
// Whether a file is a whole program that this machine can start: Veltrin installs nothing
// else, since a cut-off download or a library under the program's name would leave Zararo
// unable to start.

#include <QByteArray>
#include <QString>

namespace veltrin {

// Empty when bytes are a whole program of this machine: an ELF executable or position-
// independent executable with a program interpreter, of the class, byte order and machine
// of the running program, whose program headers, segments and section headers all lie
// inside the file. Otherwise what is wrong with it, in a few words.
QString programFault(const QByteArray& bytes);

}  // namespace veltrin
