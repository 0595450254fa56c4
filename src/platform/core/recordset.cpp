/*
 * Keeps a query result in memory with a cursor over it, and writes changes back to its table one
 * row at a time. A value that is set is checked and held in m_edit until Update, a move, a search
 * or AddNew stores it; storeValues goes straight to the file when nothing is pending. Memory takes
 * over a changed value only after the database has accepted it. m_rows and m_keys run in parallel,
 * one bookmark per row, and m_index is derived from m_keys when it is next needed. Signals bracket
 * each insertion, removal and reset, so views can follow.
 */
#include "platform/core/recordset.h"

#include "platform/core/jetsql.h"
#include "platform/core/vbtext.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <memory>
#include <utility>

using tablecolumns::isNumberValue;
using tablecolumns::keyOf;
using tablecolumns::readableError;

namespace {

// A search criterion "column = literal" as Find reads it.
struct Criterion {
    int field = -1;
    QString text;        // the literal as written (unquoted)
    bool isNumber = false;
    double number = 0;
};

// Giving back the memory of a large result takes milliseconds. What a recordset lets go of
// is handed over whole and freed once control is back in the event loop (the pause before
// the next reading, say), not on the spot; nothing else holds it meanwhile.
template <class Held>
void freeLater(Held& held)
{
    // Fewer than 1000 entries, or no application object to post to, are cleared on the spot.
    if (held.isEmpty())
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || held.size() < 1000) {
        held.clear();
        return;
    }
    // The shared pointer makes the lambda copyable without copying the rows; the last copy to go
    // frees them.
    auto gone = std::make_shared<Held>(std::move(held));
    // A moved-from container has no promised content, so it is replaced by a fresh empty one that
    // the caller can go on using.
    held = Held();
    // Freed with the event, whether it is run or dropped when the application ends.
    QMetaObject::invokeMethod(app, [gone] {}, Qt::QueuedConnection);
}

}  // namespace

// ===== Field =================================================================================

bool Field::isValid() const { return m_rs && m_index >= 0 && m_index < m_rs->FieldCount(); }
QString Field::Name() const { return isValid() ? m_rs->fieldInfo(m_index).name : QString(); }
QVariant Field::Value() const { return m_rs ? m_rs->value(m_index) : QVariant(); }
// Const because only the recordset changes, not this handle. The value lands in the current row's
// pending edit and is not yet in the file.
bool Field::setValue(const QVariant& value) const { return m_rs && m_rs->setValue(m_index, value); }
int Field::DefinedSize() const { return isValid() ? m_rs->fieldInfo(m_index).definedSize : 0; }
bool Field::isNumeric() const { return isValid() && m_rs->fieldInfo(m_index).numeric; }

// ===== Recordset =============================================================================

Recordset::Recordset(QObject* parent) : QObject(parent) {}

// Returns false in every case, so that a caller can record the reason and leave in one statement.
bool Recordset::fail(const QString& text)
{
    m_error = text;
    return false;
}

// Forgets the pending values without a signal; a caller whose row then shows other values has to
// emit rowChanged itself.
void Recordset::clearEdit()
{
    m_editMode = adEditNone;
    m_edit.clear();
    m_changed.clear();
}

// A column number out of range is not reported here: the value comes back unchanged with no fault.
tablecolumns::Fit Recordset::fitValue(int field, const QVariant& value) const
{
    if (field < 0 || field >= m_fields.size())
        return {tablecolumns::Fault::None, value};
    return tablecolumns::fitValue(m_fields.at(field), value);
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const FieldInfo& f : m_fields)
        names << f.name;
    return names;
}

// The cursor is m_pos together with m_onGap. On a gap, where a row was removed, m_pos is the index
// of the row that followed it, so the gap lies between m_pos - 1 and m_pos and there is no current
// row.
bool Recordset::hasCurrent() const { return !m_onGap && m_pos >= 0 && m_pos < m_rows.size(); }

// With no rows both Eof and Bof are true; on a gap among remaining rows both are false, even when
// the gap lies at the very end.
bool Recordset::Eof() const { return m_rows.isEmpty() || (!m_onGap && m_pos >= m_rows.size()); }
bool Recordset::Bof() const { return m_rows.isEmpty() || (!m_onGap && m_pos < 0); }

int Recordset::currentRow() const { return hasCurrent() ? m_pos : -1; }

// A view needs some row to mark even on a gap: the one after it, or the last row when nothing
// follows. With 3 rows left and the gap at 3, this gives 2.
int Recordset::displayRow() const
{
    if (m_rows.isEmpty())
        return -1;
    if (m_onGap)
        return qMin(m_pos, int(m_rows.size()) - 1);
    return currentRow();
}

int Recordset::AbsolutePosition() const
{
    if (m_rows.isEmpty() || m_onGap)
        return adPosUnknown;
    if (m_pos < 0)
        return adPosBOF;
    if (m_pos >= m_rows.size())
        return adPosEOF;
    return m_pos + 1;
}

QVariant Recordset::value(int field) const
{
    if (field < 0 || field >= m_fields.size() || !hasCurrent())
        return QVariant();
    // During an edit m_edit holds a full copy of the current row, so unchanged columns can be read
    // from it as well.
    if (m_editMode != adEditNone)
        return m_edit.at(field);
    return m_rows.value(m_pos, field);
}

QVariant Recordset::valueAt(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return QVariant();
    if (m_editMode != adEditNone && row == m_pos && !m_onGap)
        return m_edit.at(field);
    return m_rows.value(row, field);
}

qint64 Recordset::bookmarkAt(int row) const
{
    return row >= 0 && row < m_keys.size() ? m_keys.at(row) : 0;
}

// Maps each bookmark to its row. Should two rows share a key, the later one wins.
void Recordset::rebuildIndex() const
{
    m_index.clear();
    m_index.reserve(m_keys.size());
    for (int i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys.at(i), i);
    m_indexDirty = false;
}

// Bookmark 0 means "none" throughout, matching what Bookmark() gives without a current row.
// Removals only mark the index dirty, so a run of deletions costs one rebuild at the next lookup.
int Recordset::rowOfBookmark(qint64 bookmark) const
{
    if (bookmark == 0)
        return -1;
    if (m_indexDirty)
        rebuildIndex();
    return m_index.value(bookmark, -1);
}

qint64 Recordset::Bookmark() const { return hasCurrent() ? m_keys.at(m_pos) : 0; }

// Moves the cursor without a range check and without storing a pending edit; callers do both
// first. currentChanged is emitted even when the position stays the same, since the row under it
// may be another one.
void Recordset::setPosition(int pos, bool onGap)
{
    m_pos = pos;
    m_onGap = onGap;
    emit currentChanged(displayRow());
}

bool Recordset::setValue(int field, const QVariant& in)
{
    if (!putValue(field, in))
        return false;
    emit rowChanged(m_pos);
    return true;
}

// Stops at the first refused value and returns how many were set. Those before it stay pending and
// m_error tells why the next was refused. Views hear of the row once, not once per column.
int Recordset::setValues(const QList<int>& fields, const QVariantList& values)
{
    int set = 0;
    while (set < fields.size() && set < values.size() && putValue(fields.at(set), values.at(set)))
        ++set;
    if (set > 0)
        emit rowChanged(m_pos);
    return set;
}

// Appends the fitted value to into only when every test passes, and leaves the row and its pending
// edit untouched, so storeValues can test a whole list before it changes anything.
bool Recordset::checkValue(int field, const QVariant& in, RowValues& into)
{
    if (field < 0 || field >= m_fields.size())
        return fail(QStringLiteral("There is no such column"));
    if (!hasCurrent())
        return fail(QStringLiteral("There is no current row"));
    if (!isUpdatable())
        return fail(QStringLiteral("The rows of this source cannot be changed"));
    const FieldInfo& f = m_fields.at(field);
    if (f.autoNumber)
        return fail(QStringLiteral("%1 is numbered by the database").arg(f.name));
    if (!f.writable)
        return fail(QStringLiteral("%1 is not a column of %2").arg(f.name, m_table));

    tablecolumns::Fit fit = tablecolumns::fitValue(f, in);
    if (!fit.fits())
        return fail(tablecolumns::faultText(f, fit.fault, in));
    into.emplace_back(std::move(fit.value));
    return true;
}

bool Recordset::putValue(int field, const QVariant& in)
{
    m_error.clear();
    RowValues v;
    if (!checkValue(field, in, v))
        return false;
    // The first change copies the row into m_edit; later ones, and those to a row begun by AddNew,
    // go into the copy that is already there.
    if (m_editMode == adEditNone) {
        m_edit = m_rows.row(m_pos);
        m_changed = QList<bool>(m_fields.size(), false);
        m_editMode = adEditInProgress;
    }
    m_edit[field] = std::move(v.first());
    m_changed[field] = true;
    return true;
}

bool Recordset::storeValues(const QList<int>& fields, const QVariantList& values)
{
    m_error.clear();
    if (fields.size() != values.size())
        return fail(QStringLiteral("Every column set needs one value"));
    // Every value is checked before any is set, so that a refused one leaves the row alone.
    RowValues checked;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (!checkValue(fields.at(i), values.at(i), checked))
            return false;

    // An edit is already open, so the new values join it and the whole row goes to the file in one
    // statement. This also happens when fields is empty.
    if (m_editMode != adEditNone) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            m_edit[fields.at(i)] = std::move(checked[i]);
            m_changed[fields.at(i)] = true;
        }
        return Update();
    }
    if (fields.isEmpty())
        return true;

    // No change is pending: the values go to the file as they are, without a copy of the row
    // to hold them meanwhile. The columns are written in their own order, a column given
    // twice with the last of its values, as setValues would leave them.
    QVarLengthArray<qsizetype, 32> last(m_fields.size(), -1);
    // For fields 2, 0, 2 this leaves last[0] = 1 and last[2] = 2, so the loop below writes column
    // 0 with the second value and column 2 with the third.
    for (qsizetype i = 0; i < fields.size(); ++i)
        last[fields.at(i)] = i;
    RowColumns columns;
    RowValues written;
    for (int c = 0; c < m_fields.size(); ++c) {
        if (last[c] >= 0) {
            columns.append(c);
            written.append(std::move(checked[last[c]]));
        }
    }
    return storeRow(m_pos, columns, written);
}

void Recordset::afterFailedWrite()
{
    // Some failures (a full disk, an I/O error) make the database give up the whole open
    // transaction; the rows changed earlier in it are then no longer what the file holds.
    if (m_owner && m_owner->m_batch && m_db && !m_db->inTransaction()) {
        // Kept across batchLost, so that the caller still reads the failure that caused the loss.
        const QString why = m_error;
        m_owner->batchLost();
        m_error = why;
    }
}

// The mask tells which columns are set but not their order, so columns must be ascending, as
// writeEdit and storeValues build them; otherwise a cached text would bind values to the wrong
// columns. Columns 0 and 2 give mask 5. Beyond 64 columns the mask has too few bits and the text
// is made each time.
QString Recordset::updateText(const RowColumns& columns)
{
    // A walk over every row changes the same few columns of each: the text of the statement
    // is made once per set of columns, and the database keeps it prepared.
    quint64 mask = 0;
    const bool keyed = m_fields.size() <= 64;
    if (keyed) {
        for (int i : columns)
            mask |= quint64(1) << i;
        const auto it = m_updateTexts.constFind(mask);
        if (it != m_updateTexts.constEnd())
            return *it;
    }
    QStringList sets;
    sets.reserve(columns.size());
    for (int i : columns)
        sets << jetsql::quoteName(m_fields.at(i).name) + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(jetsql::quoteName(m_table), sets.join(QStringLiteral(", ")),
                                 jetsql::quoteName(keyName()));
    if (keyed)
        m_updateTexts.insert(mask, sql);
    return sql;
}

// The edit is closed before the write, so a failed Update does not leave it open: the pending
// values are gone and the row shows the stored ones again.
bool Recordset::writeEdit()
{
    const int row = m_pos;
    RowColumns columns;
    RowValues values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_changed.at(i)) {
            columns.append(i);
            values.append(std::move(m_edit[i]));
        }
    }
    clearEdit();
    if (columns.isEmpty())
        return true;
    return storeRow(row, columns, values);
}

// Expects values in the order of columns and adds the key as the last parameter, for the WHERE
// clause. Failures emit rowChanged too, because a view may still be showing pending values that
// have just been given up.
bool Recordset::storeRow(int row, const RowColumns& columns, RowValues& values)
{
    const QVariant key = m_rows.value(row, m_keyField);
    if (key.isNull()) {
        emit rowChanged(row);
        return fail(QStringLiteral("The row has no %1 to find it by in the file").arg(keyName()));
    }
    values.append(key);
    const QString sql = updateText(columns);
    if (!m_db || !m_db->exec(sql, std::span<const QVariant>(values.constData(), size_t(values.size())))) {
        const QString why = m_db ? readableError(m_db->lastError()) : QStringLiteral("No database is open");
        emit rowChanged(row);
        fail(why);
        afterFailedWrite();
        return false;
    }
    // The statement ran but matched no row, so the row was deleted or its key changed since it was
    // loaded. Memory is left as it was.
    if (m_db->changes() == 0) {
        emit rowChanged(row);
        return fail(QStringLiteral("The row is no longer in the file"));
    }
    m_ownChanges += m_db->changes();
    // Runs over columns, not values, which is one longer because of the key added above.
    for (qsizetype i = 0; i < columns.size(); ++i)
        m_rows.setValue(row, columns.at(i), values.at(i));
    emit rowChanged(row);
    return true;
}

// A row begun by AddNew is the last one until it is stored or dropped. The edit is cleared first,
// so that whoever handles the removal signals no longer finds the row in edit.
void Recordset::dropNewRow()
{
    const int row = m_rows.size() - 1;
    clearEdit();
    emit rowAboutToBeRemoved(row);
    m_rows.removeRow(row);
    m_keys.removeLast();
    m_indexDirty = true;
    emit rowRemoved(row);
}

bool Recordset::writeNew()
{
    const int row = m_rows.size() - 1;
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        // Columns nobody set are left out of the statement, so the table's own defaults apply.
        // With none set at all the list would be empty, hence the DEFAULT VALUES form.
        if (m_changed.at(i) && m_fields.at(i).writable) {
            names << jetsql::quoteName(m_fields.at(i).name);
            marks << QStringLiteral("?");
            values << m_edit.at(i);
        }
    }
    const QVariantList edited = m_edit;
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(jetsql::quoteName(m_table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(jetsql::quoteName(m_table), names.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", ")));
    if (!m_db || !m_db->exec(sql, values)) {
        const QString why = m_db ? readableError(m_db->lastError()) : QStringLiteral("No database is open");
        dropNewRow();
        // A new row that was refused leaves the cursor on a gap at the end. The error is recorded
        // after the signals, since their handlers may call methods that clear m_error.
        setPosition(m_rows.size(), true);
        fail(why);
        afterFailedWrite();
        return false;
    }
    // Read before any other statement runs on the connection, since a further insert would replace
    // it.
    const qint64 rowid = m_db->lastInsertId();
    m_ownChanges += m_db->changes();
    clearEdit();

    // The file fills in what was not set (the defaults, the rid); the row is read back so
    // that memory holds exactly what was stored.
    QVariantList stored = edited;
    QStringList readCols;
    QList<int> readIdx;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).writable || m_fields.at(i).autoNumber) {
            readCols << jetsql::quoteName(m_fields.at(i).name);
            readIdx << i;
        }
    }
    Database::Rows back;
    if (m_db->query(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                        .arg(readCols.join(QStringLiteral(", ")), jetsql::quoteName(m_table)),
                    {rowid}, &back) &&
        back.rows.size() == 1) {
        for (int j = 0; j < readIdx.size(); ++j)
            stored[readIdx.at(j)] = back.rows.first().at(j);
    } else {
        stored[m_keyField] = rowid;
        m_rowsAsFile = false;  // the defaults the file filled in are not known here
    }
    m_rows.setRow(row, stored);
    // From here the row is known by its rid, as it will be after the next Refresh, so a
    // bookmark taken now still finds it then.
    const QVariant key = m_rows.value(row, m_keyField);
    // Until now the row carried a provisional bookmark from AddNew; one taken before this point no
    // longer finds it.
    if (!key.isNull()) {
        m_keys[row] = keyOf(key);
        m_indexDirty = true;
    }
    emit rowChanged(row);
    return true;
}

bool Recordset::Update()
{
    m_error.clear();
    if (m_editMode == adEditInProgress)
        return writeEdit();
    if (m_editMode == adEditAdd)
        return writeNew();
    return true;
}

// Called before the cursor leaves a row. The callers go on even when storing fails, so storeFailed
// is how the loss is made known at once, besides their own false result.
bool Recordset::storePending()
{
    if (m_editMode == adEditNone)
        return true;
    const bool ok = Update();
    if (!ok)
        emit storeFailed(m_error);
    return ok;
}

// Dropping a change keeps the cursor where it is; dropping a new row puts it back where it stood
// before AddNew, gap included.
void Recordset::CancelUpdate()
{
    m_error.clear();
    if (m_editMode == adEditInProgress) {
        clearEdit();
        emit rowChanged(m_pos);
    } else if (m_editMode == adEditAdd) {
        dropNewRow();
        setPosition(m_posBeforeAdd, m_gapBeforeAdd);
    }
}

// Appends a row of default values in memory only; the file gets it at the next Update or move. A
// false result can mean that the row edited before could not be stored while the new one was still
// begun.
bool Recordset::AddNew()
{
    m_error.clear();
    if (!isUpdatable())
        return fail(QStringLiteral("The rows of this source cannot be changed"));
    const bool stored = storePending();
    const QString storeError = m_error;
    // Noted only after storePending, which may itself move the cursor when an earlier new row is
    // refused.
    m_posBeforeAdd = m_pos;
    m_gapBeforeAdd = m_onGap;
    QVariantList row;
    row.reserve(m_fields.size());
    for (const FieldInfo& f : m_fields)
        row << f.defaultValue;
    const int at = m_rows.size();
    emit rowAboutToBeInserted(at);
    m_rows.appendRow(row);
    // Provisional bookmarks count downwards and are not reused, so each unsaved row has its own.
    m_keys.append(m_nextNewKey--);
    if (!m_indexDirty)
        m_index.insert(m_keys.last(), at);
    emit rowInserted(at);
    m_edit = row;
    m_changed = QList<bool>(m_fields.size(), false);
    m_editMode = adEditAdd;
    setPosition(at);
    m_error = storeError;
    return stored;
}

bool Recordset::Delete()
{
    m_error.clear();
    // A row not yet stored has nothing in the file to delete, so cancelling it is enough.
    if (m_editMode == adEditAdd) {
        CancelUpdate();
        return true;
    }
    if (!hasCurrent())
        return fail(QStringLiteral("There is no current row"));
    if (!isUpdatable())
        return fail(QStringLiteral("The rows of this source cannot be changed"));
    // Changes pending on a row about to go are dropped, not stored.
    if (m_editMode == adEditInProgress) {
        clearEdit();
    }
    const int row = m_pos;
    const QVariant key = m_rows.value(row, m_keyField);
    if (key.isNull())
        return fail(QStringLiteral("The row has no %1 to find it by in the file").arg(keyName()));
    if (!m_db->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                        .arg(jetsql::quoteName(m_table), jetsql::quoteName(keyName())),
                    {key})) {
        fail(readableError(m_db->lastError()));
        afterFailedWrite();
        return false;
    }
    m_ownChanges += m_db->changes();
    emit rowAboutToBeRemoved(row);
    m_rows.removeRow(row);
    m_keys.removeAt(row);
    m_indexDirty = true;
    emit rowRemoved(row);
    // After deleting row 2 of rows 0 to 4 the gap is at 2: MoveNext then lands on 2, the former
    // row 3, and MovePrevious on 1.
    setPosition(row, true);
    return true;
}

// As in the other moves, the cursor moves even when the pending edit could not be stored; false
// then reports that failure and m_error holds its text.
bool Recordset::MoveFirst()
{
    m_error.clear();
    bool ok = storePending();
    if (m_rows.isEmpty())
        return fail(QStringLiteral("There are no rows"));
    setPosition(0);
    return ok;
}

bool Recordset::MoveLast()
{
    m_error.clear();
    bool ok = storePending();
    if (m_rows.isEmpty())
        return fail(QStringLiteral("There are no rows"));
    setPosition(m_rows.size() - 1);
    return ok;
}

bool Recordset::MoveNext()
{
    m_error.clear();
    bool ok = storePending();
    // The row after the gap already has index m_pos, so adding one would skip it. A gap at the end
    // leads to Eof.
    if (m_onGap) {
        setPosition(qMin(m_pos, int(m_rows.size())));
        return ok;
    }
    if (Eof())
        return fail(QStringLiteral("The recordset is at its end"));
    // Stepping off the last row succeeds and gives Eof; only the next call fails.
    setPosition(m_pos + 1);
    return ok;
}

bool Recordset::MovePrevious()
{
    m_error.clear();
    bool ok = storePending();
    if (m_onGap) {
        setPosition(m_pos - 1);
        return ok;
    }
    if (Bof())
        return fail(QStringLiteral("The recordset is before its first row"));
    setPosition(m_pos - 1);
    return ok;
}

bool Recordset::setAbsolutePosition(int position)
{
    m_error.clear();
    bool ok = storePending();
    if (position < 1 || position > m_rows.size())
        return fail(QStringLiteral("There is no row %1").arg(position));
    setPosition(position - 1);
    return ok;
}

bool Recordset::setBookmark(qint64 bookmark)
{
    m_error.clear();
    bool ok = storePending();
    // Looked up after storing, because that can give a new row its final bookmark or remove it.
    const int row = rowOfBookmark(bookmark);
    if (row < 0)
        return fail(QStringLiteral("The bookmark names no row"));
    setPosition(row);
    return ok;
}

bool Recordset::Find(const QString& criteria, int skipRecords, int searchDirection)
{
    return Find(criteria, skipRecords, searchDirection, 0);
}

// Parses the criterion fully before touching anything, so a malformed one leaves the pending edit
// and the cursor alone. When no row matches, the result is false with m_error empty unless storing
// failed, which tells "not found" from a bad search.
bool Recordset::Find(const QString& criteria, int skipRecords, int searchDirection, qint64 startBookmark)
{
    m_error.clear();
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*=\\s*(.*?)\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(criteria);
    if (!m.hasMatch())
        return fail(QStringLiteral("The search \"%1\" is not of the form column = value").arg(criteria));
    Criterion c;
    c.field = fieldIndex(m.captured(1));
    if (c.field < 0)
        return fail(QStringLiteral("The search \"%1\" names no column of the rows").arg(criteria));
    const QString lit = m.captured(2);
    if (lit.startsWith(u'\'')) {
        int i = 1;
        bool closed = false;
        // A doubled quote stands for one quote inside the text: 'O''Neil' is read as O'Neil. A
        // single quote ends it, and only blanks may follow.
        while (i < lit.size()) {
            if (lit.at(i) == u'\'') {
                if (i + 1 < lit.size() && lit.at(i + 1) == u'\'') {
                    c.text += u'\'';
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            c.text += lit.at(i++);
        }
        if (!closed || !lit.mid(i).trimmed().isEmpty())
            return fail(QStringLiteral("The text in the search \"%1\" is not closed properly").arg(criteria));
        // A quoted number can match a numeric column too: '12' is kept both as text and as 12.
        c.isNumber = vb::IsNumeric(c.text);
        c.number = vb::Val(c.text);
    } else if (vb::IsNumeric(lit)) {
        c.text = lit;
        c.isNumber = true;
        c.number = vb::Val(lit);
    } else {
        return fail(QStringLiteral("The value in the search \"%1\" is neither a number nor a quoted text").arg(criteria));
    }

    storePending();
    const QString storeError = m_error;

    // Counted after storePending, since a refused new row is removed again.
    const int n = m_rows.size();
    const int dir = searchDirection < 0 ? -1 : 1;
    int start;
    if (startBookmark != 0) {
        start = rowOfBookmark(startBookmark);
        if (start < 0)
            return fail(QStringLiteral("The bookmark names no row"));
    } else if (m_onGap) {
        // On a gap the search begins with the nearest row on the side it is heading for, so
        // neither neighbour is missed.
        start = dir > 0 ? m_pos : m_pos - 1;
    } else if (m_pos < 0) {
        start = dir > 0 ? 0 : -1;
    } else if (m_pos >= n) {
        start = dir > 0 ? n : n - 1;
    } else {
        start = m_pos;
    }

    const FieldInfo& f = m_fields.at(c.field);
    // skipRecords counts in the direction of the search: from row 4 backwards with 1 skipped it
    // begins at row 3. A start outside the rows ends the loop at once.
    for (int i = start + skipRecords * dir; i >= 0 && i < n; i += dir) {
        // A text is compared where it is held, without a copy of its own.
        const Held_Rows::Cell& cell = m_rows.cell(i, c.field);
        if (cell.kind == Held_Rows::Cell::Text && !f.numeric) {
            if (m_rows.text(cell).compare(c.text, Qt::CaseInsensitive) == 0) {
                setPosition(i);
                m_error = storeError;
                return true;
            }
            continue;
        }
        const QVariant v = m_rows.value(i, c.field);
        // An empty value matches nothing, not even a search for ''.
        if (v.isNull())
            continue;
        bool match;
        // Numbers are compared by value, so 5 finds 5.0, and a search text that is not a number
        // matches none of them. Other values are compared as text, ignoring case.
        if (f.numeric || isNumberValue(v))
            match = c.isNumber && v.toDouble() == c.number;
        else
            match = v.toString().compare(c.text, Qt::CaseInsensitive) == 0;
        if (match) {
            setPosition(i);
            m_error = storeError;
            return true;
        }
    }
    // A search without a match ends at Eof going forward and at Bof going backward, not on the row
    // it started from.
    setPosition(dir > 0 ? n : -1);
    m_error = storeError;
    return false;
}

// Replaces everything held with a new result; a pending edit is dropped, not stored. The cursor
// goes to the row named by keepBookmark if it is still there, otherwise to the first.
void Recordset::load(Database* db, Loaded&& data, qint64 keepBookmark)
{
    emit rowsAboutToBeReset();
    m_db = db;
    m_table = data.table;
    m_fields = std::move(data.fields);
    m_keyField = data.keyField;
    // The cached statements name the old table and columns, so the same mask would now mean
    // something else.
    m_updateTexts.clear();
    freeLater(m_rows);
    m_rows = std::move(data.rows);
    // An empty result may come without the right width, yet AddNew has to append rows of
    // m_fields.size() values to it.
    if (m_rows.isEmpty() && m_rows.width() != m_fields.size())
        m_rows = Held_Rows(int(m_fields.size()));
    m_keys.clear();
    m_keys.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r) {
        // Integer keys are taken straight from the cell, which spares building a QVariant for
        // every row.
        if (m_keyField >= 0 && m_rows.cell(r, m_keyField).kind == Held_Rows::Cell::Integer) {
            m_keys << m_rows.cell(r, m_keyField).integer;
            continue;
        }
        const QVariant k = m_keyField >= 0 ? m_rows.value(r, m_keyField) : QVariant();
        // Rows without a key still need distinct bookmarks, so they draw on the same falling
        // counter as new rows.
        m_keys << (k.isNull() ? m_nextNewKey-- : keyOf(k));
    }
    m_indexDirty = true;
    m_ownChanges = 0;
    m_rowsAsFile = true;
    clearEdit();
    m_error.clear();
    int pos = 0;
    if (keepBookmark != 0) {
        const int row = rowOfBookmark(keepBookmark);
        if (row >= 0)
            pos = row;
    }
    // Set directly and not through setPosition, so that currentChanged follows rowsReset and no
    // view is sent to a row it does not know yet.
    m_pos = pos;
    m_onGap = false;
    emit rowsReset();
    emit currentChanged(displayRow());
}

// Leaves the recordset empty, with no fields and no table; a pending edit is lost. Listeners get
// the same signals in the same order as from load, with -1 for no row.
void Recordset::unload()
{
    emit rowsAboutToBeReset();
    m_table.clear();
    m_fields.clear();
    m_keyField = -1;
    m_updateTexts.clear();
    freeLater(m_rows);
    m_keys.clear();
    freeLater(m_index);
    m_indexDirty = true;
    m_ownChanges = 0;
    m_rowsAsFile = false;
    clearEdit();
    m_pos = 0;
    m_onGap = false;
    emit rowsReset();
    emit currentChanged(-1);
}
