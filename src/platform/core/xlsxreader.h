#pragma once
// Reads the values of the first worksheet of a spreadsheet workbook (.xlsx), whichever
// program wrote it. The workbook is a zip of XML parts: the sheet is found through the
// workbook part and its relationships, never by assuming a part name, and each cell comes
// out as empty, a number or a text, as a person reading the sheet would take it.
//
// Only the first few columns are kept (the caller says how many). A file that is not a
// workbook, a damaged or truncated one, one without a worksheet, a part that would unpack
// beyond a sane size, a text or a piece of markup larger than any a spreadsheet writes or a
// sheet with too many used rows is refused with the reason; so is every workbook while the
// zip library cannot be loaded. Nothing here shows anything to the user.
//
// Parts are unpacked and parsed piece by piece: what is held at once is a piece, the token
// being parsed and the texts kept, whatever the part holds and whatever its zip entry
// claims.

#include <QList>
#include <QString>

namespace xlsx {

struct Cell {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    int sharedString = -1;  // for a text taken from the workbook's shared strings, its index

    bool isEmpty() const { return kind == Kind::Empty; }
};

// One used row of the sheet: its number on the sheet (1 for the first) and the kept columns,
// cells[0] being column A. Cells beyond the last one that holds a value may be missing.
struct Row {
    int number = 0;
    QList<Cell> cells;

    // Column 0 for A; an empty cell for one not held.
    const Cell& cell(int column) const;
};

struct Sheet {
    QString name;        // as the workbook lists it
    QList<Row> rows;     // the rows holding a value in a kept column, in sheet order
    qint64 usedRows = 0; // rows holding a value in any column
};

enum class Failure {
    None,
    Missing,      // no file at the path
    NotWorkbook,  // not a zip, or a zip without a workbook part
    Damaged,      // a damaged or truncated zip, or a part that is not well-formed
    NoSheet,      // the workbook lists no worksheet
    TooLarge,     // a part would unpack beyond Limits::maxPartBytes, or holds a text or
                  // markup larger than any a spreadsheet writes
    TooManyRows,  // more used rows than Limits::maxRows
    NoLibrary,    // the zip library cannot be loaded (detail: what the user is told)
};

struct Limits {
    int columns = 3;                         // columns kept, from A
    qint64 maxRows = 100000;                 // used rows allowed on the sheet
    qint64 maxPartBytes = 64ll * 1024 * 1024; // largest unpacked part read
    int maxTextChars = 32767;                // longest text of a cell, as spreadsheets allow
};

struct Read_Result {
    Failure failure = Failure::None;
    QString detail;  // what went wrong, for a message (English, not for matching)
    bool ok() const { return failure == Failure::None; }
};

Read_Result Read_First_Sheet(const QString& path, Sheet* out, const Limits& limits = {});

// The column number (1 for A) and row number of a cell reference such as "AB12"; 0 for a
// part that is missing or not readable.
void Parse_Cell_Reference(QStringView ref, int* column, int* row);

}  // namespace xlsx
