/*
 * Turns a record number into a byte offset and reads or writes there, opening the file anew on
 * each call.
 */
#include "platform/core/recordfile.h"

#include <QFile>

namespace recordfile {

bool put(const QString& path, int recordLength, int recordNo, const QByteArray& bytes, QString* error)
{
    QFile f(path);
    // The arguments are tested before open, because ReadWrite creates a missing file and a refused
    // call must not leave one behind.
    if (recordLength <= 0 || recordNo < 1 || bytes.size() > recordLength || !f.open(QIODevice::ReadWrite)) {
        if (error)
            *error = f.errorString().isEmpty() ? QStringLiteral("bad record") : f.errorString();
        return false;
    }
    // Widened before multiplying so that large files do not overflow int; record 3 of length 128
    // starts at byte 256.
    const qint64 at = qint64(recordNo - 1) * recordLength;
    if (f.size() < at && !f.resize(at)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!f.seek(at) || f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool get(const QString& path, int recordLength, int recordNo, QByteArray* bytes, QString* error)
{
    QFile f(path);
    if (recordLength <= 0 || recordNo < 1 || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const qint64 at = qint64(recordNo - 1) * recordLength;
    QByteArray out;
    if (f.size() > at && f.seek(at))
        out = f.read(recordLength);
    // A last record cut short is padded, so the caller gets exactly recordLength bytes.
    if (out.size() < recordLength)
        out.append(QByteArray(recordLength - out.size(), '\0'));
    if (bytes)
        *bytes = out;
    return true;
}

}  // namespace recordfile
