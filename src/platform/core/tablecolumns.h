#pragma once
// What a table says of its columns (types, sizes, defaults, the length checks it states),
// and the one check of a value against a column, which the recordset applies when a value
// is set and the grid uses to word its own message.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// What the recordset knows of one of its columns.
struct FieldInfo {
    QString name;
    bool numeric = false;      // stored as a number; values given as text must read as one
    bool integer = false;      // a whole-number column
    int definedSize = 0;       // longest text the column takes; 0 when unlimited
    bool notNull = false;
    bool writable = false;     // a column of the source table that the program may set
    bool autoNumber = false;   // numbered by the database (rid)
    QVariant defaultValue;     // what a new row holds until it is set
};

namespace tablecolumns {

// Why a value does not fit a column.
enum class Fault {
    None,
    Empty,      // no value, and the column needs one
    NotNumber,  // a number column given a text that reads as no (finite) number
    NotWhole,   // a whole-number column given a fraction or a number too large
    TooLong,    // a text longer than the column takes
};

// The value as the column holds it, or the reason it does not fit. A number or a text is
// never empty; anything else null or invalid is.
struct Fit {
    Fault fault = Fault::None;
    QVariant value;
    bool fits() const { return fault == Fault::None; }
};
Fit fitValue(const FieldInfo& column, const QVariant& value);
// The reason in words, naming the column.
QString faultText(const FieldInfo& column, Fault fault, const QVariant& value);

// True for a value held as a number (whole, real or boolean).
inline bool isNumberValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A rid as rows read from the file hold it (a whole number), without the general conversion.
inline qint64 keyOf(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong ? *static_cast<const qlonglong*>(v.constData()) : v.toLongLong();
}

// A database message made readable: the length checks carry their meaning in their name.
QString readableError(const QString& dbError);

// The single table a query reads, or "" for anything else (a join, a union, a sub-query).
QString sourceTableOf(const QString& sql);

// The columns of the rows a query gave, described from their table where they are its
// columns (an expression of the query is shown as it comes, never written).
struct Description {
    QString table;        // "" when the rows are not of one table
    QList<FieldInfo> fields;
    int keyField = -1;    // the rid the database numbers, by which a row is found in the file
    // Every value written to a writable column reads back as the very value written, so
    // rows held may later stand in for the file.
    bool exact = false;
};
Description describe(Database& db, const QString& source, const QStringList& columns, const QVariantList& firstRow);

}  // namespace tablecolumns
