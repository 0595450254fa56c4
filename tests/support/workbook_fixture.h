#pragma once
// Workbooks made on the spot for the reader and import tests: any set of parts zipped, or a
// small workbook around one sheet's XML; and the committed workbooks other programs wrote.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using Zip_Parts = QList<QPair<QString, QByteArray>>;

// Zips the parts (deflated) into path, its folder made. False on any failure.
bool writeZip(const QString& path, const Zip_Parts& parts);

// The parts of a workbook whose only sheet ("Sheet1", stored as xl/worksheets/sheet1.xml)
// holds sheetData (the inside of <sheetData>), with shared strings when sst is not empty
// (the inside of <sst>).
Zip_Parts workbookParts(const QByteArray& sheetData, const QByteArray& sst = {});

// A committed workbook of tests/filetools/fixtures.
QString fixtureBook(const char* name);

// The text of one part of a zip; empty when it is missing.
QByteArray zipPart(const QString& path, const QString& part);
