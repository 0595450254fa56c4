#pragma once
// The small settings files in which the report windows remember their options between runs.
//
// Option_Record_File (Repo_Tp.Dll, DegRepo_Fmt.Dll, LineHeight.Dll): records of 10 bytes;
// record 1 (bytes 0-9) is zero bytes, record 2 (bytes 10-19) the value as text, one blank and
// the digits, padded with blanks to 10 characters. 20 bytes in all.
//
// Option_Variant_File (Zoom_Sz.Dll): the same records, but record 2 holds a tagged text: the
// type code 8 (16-bit little-endian), the text length (16-bit little-endian) and the text,
// one blank and the digits. 16 bytes for a one-digit value.
//
// Reading a missing file creates it empty, as the windows always have; a missing, empty or
// unreadable file reads as 0. The windows then turn the raw value into one of their options
// with the *_From_File functions, so that what a window ticks and what the sheet prints agree.

#include <QByteArray>
#include <QString>

inline const QString Repo_Tp_File = QStringLiteral("Repo_Tp.Dll");
inline const QString DegRepo_Fmt_File = QStringLiteral("DegRepo_Fmt.Dll");
inline const QString LineHeight_File = QStringLiteral("LineHeight.Dll");
inline const QString Zoom_Sz_File = QStringLiteral("Zoom_Sz.Dll");

// --- Option_Record_File --------------------------------------------------------------------
// The 20 bytes of a file holding value.
QByteArray Option_Record_Bytes(int value);
// The number record 2 of the file's bytes begins with (blanks skipped); 0 when none.
double Option_Record_Value(const QByteArray& fileBytes);
// Reads the file at path, creating it empty when it is missing.
double Read_Option_Record_File(const QString& path);
// Replaces the file at path by one holding value. False (with the reason) when it cannot
// be written; the old file is then left as it was.
bool Write_Option_Record_File(const QString& path, int value, QString* error = nullptr);

// --- Option_Variant_File -------------------------------------------------------------------
QByteArray Option_Variant_Bytes(int value);
// The number the tagged text of record 2 begins with; 0 when record 2 holds no text.
double Option_Variant_Value(const QByteArray& fileBytes);
double Read_Option_Variant_File(const QString& path);
bool Write_Option_Variant_File(const QString& path, int value, QString* error = nullptr);

// --- From a raw value to the option a window shows -----------------------------------------
// Audience_Option: 1 (exam officers' collation) stays 1, anything else is 2.
int Audience_From_File(double value);
// Degree grade format to tick: 2 and 3 stay, anything else is 1.
int Degree_Format_From_File(double value);
// Line_Height_Step: 0 (no choice yet) stays 0 and the first option is ticked; 1 to 4 stay;
// anything else is the first option, 1.
int Line_Height_From_File(double value);
// The line-height option to tick for a Line_Height (1 for 0).
int Line_Height_Option(int lineHeight);
// Zoom_Option: 2 (100%) stays 2, anything else is 1 (75%).
int Zoom_From_File(double value);

// --- The four files, in the settings folder ------------------------------------------------
int Read_Report_Audience();
bool Write_Report_Audience(int audience, QString* error = nullptr);
int Read_Degree_Format();
bool Write_Degree_Format(int format, QString* error = nullptr);
int Read_Line_Height();
bool Write_Line_Height(int step, QString* error = nullptr);
int Read_Zoom_Option();
bool Write_Zoom_Option(int zoom, QString* error = nullptr);
