#pragma once
// Rows put in the order SQLite gives them for an ORDER BY of some of a table's columns, so
// that a whole table can be read as it lies and sorted here, and rows already held can be
// put in a new order without reading them again.

#include "platform/core/recordset_rows.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

struct sqlite3;

namespace sqliteorder {

// One column of an ORDER BY and how it compares.
struct Sort_Term {
    QString name;
    int field = -1;  // its place in the rows sorted; set by the caller
    bool descending = false;
    bool nocase = false;  // COLLATE NOCASE; otherwise BINARY
};

// The table and the terms of "select * from <table> order by <column> [asc|desc], ...",
// each column one of the table's with a collation known here (BINARY or NOCASE); false for
// a query of any other kind.
bool tableOrder(sqlite3* db, const QString& source, QString* table, QList<Sort_Term>* terms);

// The order of the rows by the terms (fields set), as the file sorts them; rows equal in
// every term in the order of their ties. False when a value is of a kind the rows are never
// read as, or there are no terms.
bool sortRows(const Held_Rows& rows, const QList<Sort_Term>& terms, const std::vector<qint64>& ties,
              std::vector<int>* order);

}  // namespace sqliteorder
