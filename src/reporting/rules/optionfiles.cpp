/*
 * Turns small option values into the bytes of the settings files and back. A write goes from the
 * number through Value_Text and one of the two layouts to a replacement of the whole file. A read
 * takes the file's first bytes, decodes record 2 to a double, and a *_From_File function narrows
 * that to an option the windows know. Writers store the value as given, so the narrowing happens
 * on reading alone. A file has to be read with the layout it was written in.
 */
#include "reporting/rules/optionfiles.h"

#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/vbtext.h"

#include <QFile>

namespace {

constexpr int Record_Length = 10;
constexpr int Value_At = Record_Length;  // record 2
constexpr quint16 Text_Type = 8;
// Enough for record 2 of either layout, whatever length a damaged tag claims.
constexpr qint64 Most_Read = Value_At + 4 + 0xFFFF;

// The file's first bytes; a missing file is created empty, as opening it for random access
// always did. Nothing can be read from a file that cannot be opened: it holds no value.
QByteArray Read_Settings_Bytes(const QString& path)
{
    QFile f(path);
    if (!f.exists()) {
        if (f.open(QIODevice::WriteOnly))
            f.close();
        return {};
    }
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(Most_Read);
}

quint16 Word_At(const QByteArray& bytes, int at)
{
    // The casts to quint8 keep a byte above 0x7F from being sign-extended where char is signed,
    // which would set the high bits of the word. The caller checks that at + 1 lies inside the
    // array.
    return static_cast<quint16>(static_cast<quint8>(bytes.at(at)) |
                                (static_cast<quint8>(bytes.at(at + 1)) << 8));
}

void Append_Word(QByteArray& bytes, quint16 w)
{
    bytes.append(static_cast<char>(w & 0xFF));
    bytes.append(static_cast<char>(w >> 8));
}

// The text a value is kept as: one blank and the digits (a minus sign instead for a negative).
QByteArray Value_Text(int value) { return vb::Str(value).toLatin1(); }

}  // namespace

QByteArray Option_Record_Bytes(int value)
{
    QByteArray bytes(Record_Length, '\0');
    // For 2 this gives " 2" and eight blanks. left() cuts a longer text, so record 2 is 10 bytes
    // whatever the value.
    bytes.append(Value_Text(value).left(Record_Length).leftJustified(Record_Length, ' '));
    return bytes;
}

double Option_Record_Value(const QByteArray& fileBytes)
{
    // mid() past the end gives an empty array, so a file cut off within record 1 needs no check of
    // its own.
    return vb::Val(QString::fromLatin1(fileBytes.mid(Value_At, Record_Length)));
}

double Read_Option_Record_File(const QString& path) { return Option_Record_Value(Read_Settings_Bytes(path)); }

bool Write_Option_Record_File(const QString& path, int value, QString* error)
{
    return fileops::writeFileAtomic(path, Option_Record_Bytes(value), error);
}

QByteArray Option_Variant_Bytes(int value)
{
    const QByteArray text = Value_Text(value);
    QByteArray bytes(Record_Length, '\0');
    // For 2 the bytes after record 1 are 08 00, 02 00 and " 2".
    Append_Word(bytes, Text_Type);
    Append_Word(bytes, static_cast<quint16>(text.size()));
    bytes.append(text);
    return bytes;
}

double Option_Variant_Value(const QByteArray& fileBytes)
{
    // The size test has to come first: Word_At reads bytes 10 to 13 unchecked.
    if (fileBytes.size() < Value_At + 4 || Word_At(fileBytes, Value_At) != Text_Type)
        return 0;
    const int length = Word_At(fileBytes, Value_At + 2);
    // A length reaching past the end of the file is harmless here, as mid() stops at the last byte
    // there is.
    return vb::Val(QString::fromLatin1(fileBytes.mid(Value_At + 4, length)));
}

double Read_Option_Variant_File(const QString& path)
{
    return Option_Variant_Value(Read_Settings_Bytes(path));
}

bool Write_Option_Variant_File(const QString& path, int value, QString* error)
{
    return fileops::writeFileAtomic(path, Option_Variant_Bytes(value), error);
}

int Audience_From_File(double value) { return value == 1 ? 1 : 2; }

int Degree_Format_From_File(double value)
{
    if (value == 2)
        return 2;
    if (value == 3)
        return 3;
    return 1;
}

int Line_Height_From_File(double value)
{
    // The comparison is exact, so 2.5 matches no step and gives 1, just as 7 or -1 does.
    for (int step = 0; step <= 4; ++step)
        if (value == step)
            return step;
    return 1;
}

int Line_Height_Option(int lineHeight) { return lineHeight >= 1 && lineHeight <= 4 ? lineHeight : 1; }

int Zoom_From_File(double value) { return value == 2 ? 2 : 1; }

int Read_Report_Audience()
{
    return Audience_From_File(Read_Option_Record_File(folders::settingsFile(Repo_Tp_File)));
}

bool Write_Report_Audience(int audience, QString* error)
{
    return Write_Option_Record_File(folders::settingsFile(Repo_Tp_File), audience, error);
}

int Read_Degree_Format()
{
    return Degree_Format_From_File(Read_Option_Record_File(folders::settingsFile(DegRepo_Fmt_File)));
}

bool Write_Degree_Format(int format, QString* error)
{
    return Write_Option_Record_File(folders::settingsFile(DegRepo_Fmt_File), format, error);
}

int Read_Line_Height()
{
    return Line_Height_From_File(Read_Option_Record_File(folders::settingsFile(LineHeight_File)));
}

bool Write_Line_Height(int step, QString* error)
{
    return Write_Option_Record_File(folders::settingsFile(LineHeight_File), step, error);
}

int Read_Zoom_Option()
{
    // Zoom is the one option kept in the tagged layout; its reader and writer must change
    // together.
    return Zoom_From_File(Read_Option_Variant_File(folders::settingsFile(Zoom_Sz_File)));
}

bool Write_Zoom_Option(int zoom, QString* error)
{
    return Write_Option_Variant_File(folders::settingsFile(Zoom_Sz_File), zoom, error);
}
