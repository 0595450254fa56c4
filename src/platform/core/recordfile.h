#pragma once
// Random-access record files: the small settings files are read and written as fixed-length
// records, record n starting at byte (n - 1) * record length. Each call opens the file,
// does its work and closes it again.

#include <QByteArray>
#include <QString>

namespace recordfile {

// Writes bytes at record n (bytes may be shorter than the record; the rest is left as it is).
// Creates the file when missing.
bool put(const QString& path, int recordLength, int recordNo, const QByteArray& bytes,
         QString* error = nullptr);
// Reads record n; past the end of the file the missing bytes read as zero bytes.
// False when the file cannot be opened.
bool get(const QString& path, int recordLength, int recordNo, QByteArray* bytes,
         QString* error = nullptr);

}  // namespace recordfile
