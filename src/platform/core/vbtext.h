#pragma once
// The text and number operations the program's rules are written in.
// They follow the classic desktop-basic semantics the result files were made with.

#include <QString>

namespace vb {

// Removes leading and trailing blanks (the space character only).
QString Trim(const QString& t);
QString LTrim(const QString& t);
QString RTrim(const QString& t);
// Upper-cases the letters.
QString UCase(const QString& t);
QString LCase(const QString& t);
// Decimal text of n, with one leading blank when n is not negative.
QString Str(double n);
// The number t begins with; blanks are skipped, reading stops at the first character
// that cannot continue the number, 0 when there is none. Never fails: an exponent too
// large gives +/-infinity, which every range check treats as out of range.
double Val(const QString& t);
// Nearest whole number, halves to the even neighbour.
double Round_Even(double n);
// Largest whole number not above n.
double Int(double n);
// Left / Right / Mid on characters; out-of-range lengths are clamped, never read outside.
QString Left(const QString& t, int n);
QString Right(const QString& t, int n);
QString Mid(const QString& t, int start1, int len = -1);
// InStr: 1-based position of what in t at or after start1, 0 when absent.
int InStr(const QString& t, const QString& what, int start1 = 1);
QString Replace(const QString& t, const QString& what, const QString& with);

// Number formats: "#", "0" digit places, one optional "." with decimal places,
// halves away from zero as the display formats do. "###" shows 0 as the empty text.
QString Format(double n, const QString& pattern);

// True when the text is a plain decimal number the grid may store
// (optional sign, digits, optional fraction, optional exponent).
bool IsNumeric(const QString& t);

}  // namespace vb
