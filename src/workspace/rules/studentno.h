#pragma once
// Student numbers arrive typed by hand, copied or imported: with blanks, lower case, the
// letters O and I for 0 and 1, backslashes, doubled slashes and a year prefix that does not
// match the serial. These rules turn such a number into its stored form and tell whether a
// number is well formed for the level of a course. Every comparison is exact and
// case-sensitive.

#include <QString>

// The stored form of a number: upper case, no blanks or backticks, O/I as 0/1, "\" and "//"
// as "/", the misspellings of "UGG" mended, "." as "/" in numbers beginning with "U", and an
// eight-character number's year prefix set from its serial.
QString Clean_Student_No(const QString& number);

// For a number of 8 characters with "/" third, the year prefix that its five-character serial
// belongs to; any other number, or a serial outside every year's range, comes back unchanged.
QString Fix_Matric_Year(const QString& number);

// True when number is well formed for a course of the given level.
bool Student_No_Checks(const QString& number, const QString& level);
