#pragma once
// The result files' table texts are written in the desktop database dialect of the
// original files ("sn number not null default 0", "student_no varchar(18)", "rid identity").
// This turns such a text into SQLite's:
//   number       -> REAL
//   varchar(n)   -> TEXT COLLATE NOCASE with a named length check (a clear error when exceeded)
//   text / memo  -> TEXT COLLATE NOCASE
//   integer/long -> INTEGER
//   identity / counter / autoincrement -> INTEGER PRIMARY KEY AUTOINCREMENT
// Text is compared and sorted without regard to case, as the original engine did.
// Any other statement is returned unchanged.

#include <QString>

namespace jetsql {

QString translate(const QString& sql);
// Quotes a table or column name for use in a statement.
QString quoteName(const QString& name);

}  // namespace jetsql
