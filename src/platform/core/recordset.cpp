#include "platform/core/recordset.h"

#include "platform/core/folders.h"
#include "platform/core/jetsql.h"
#include "platform/core/vbtext.h"

#include <QFile>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

QList<DataControl*>& liveControls()
{
    static QList<DataControl*> controls;
    return controls;
}

// Code points, as the database counts the length of a text.
int textLength(const QString& s)
{
    int n = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// A rid as rows read from the file hold it (a whole number), without the general conversion.
qint64 keyOf(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong ? *static_cast<const qlonglong*>(v.constData()) : v.toLongLong();
}

bool isNumberType(const QVariant& v)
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

// A database message made readable: the length checks carry their meaning in their name.
QString readableError(const QString& dbError)
{
    static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (.*?)(?: \\[.*)?$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = check.match(dbError);
    if (m.hasMatch())
        return m.captured(1).trimmed();
    static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: (?:[^.\\s]*\\.)?(\\S+)"));
    const QRegularExpressionMatch n = notNull.match(dbError);
    if (n.hasMatch())
        return QStringLiteral("%1 cannot be empty").arg(n.captured(1));
    return dbError;
}

// The single table a query reads, or "" for anything else (a join, a union, a sub-query).
QString sourceTableOf(const QString& sql)
{
    static const QRegularExpression several(QStringLiteral("\\b(join|union)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (several.match(sql).hasMatch())
        return QString();
    static const QRegularExpression from(
        QStringLiteral("\\bfrom\\s+(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_]*))\\s*(,)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch() || !m.captured(4).isEmpty())
        return QString();
    for (int i = 1; i <= 3; ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i);
    return QString();
}

// A column default as the table states it: a number, a quoted text or NULL. Anything else
// is an expression the database works out itself when the row is written.
QVariant parseDefault(const QVariant& stated, bool numeric, bool integer)
{
    if (stated.isNull())
        return QVariant();
    QString s = stated.toString().trimmed();
    while (s.startsWith(u'(') && s.endsWith(u')'))
        s = s.mid(1, s.size() - 2).trimmed();
    QString text;
    bool quoted = false;
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\'')) {
        text = s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        quoted = true;
    } else if (s.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0) {
        return QVariant();
    } else {
        text = s;
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (numeric) {
        if (!ok)
            return QVariant();
        return integer ? QVariant(qlonglong(d)) : QVariant(d);
    }
    if (!quoted && !ok)
        return QVariant();
    return text;
}

// Whether a value the recordset writes into a column of this declared type reads back as
// the very value it holds (numbers as numbers of the same kind, texts as texts): the
// database's own rules for what a declared type means.
bool roundTripsExactly(const QString& declared, bool numeric, bool integer)
{
    const QString t = declared.toUpper();
    enum { Integer, Text, Blob, Real, Numeric } affinity;
    if (t.contains(QStringLiteral("INT")))
        affinity = Integer;
    else if (t.contains(QStringLiteral("CHAR")) || t.contains(QStringLiteral("CLOB")) || t.contains(QStringLiteral("TEXT")))
        affinity = Text;
    else if (t.contains(QStringLiteral("BLOB")) || t.trimmed().isEmpty())
        affinity = Blob;
    else if (t.contains(QStringLiteral("REAL")) || t.contains(QStringLiteral("FLOA")) || t.contains(QStringLiteral("DOUB")))
        affinity = Real;
    else
        affinity = Numeric;
    if (numeric)
        return integer ? affinity == Integer : affinity == Real;
    return affinity == Text || affinity == Blob;
}

// The file a path names, as the file system knows it: a file replaced on disk by another
// under the same name has another identity. "" when there is no such file.
QString fileIdentity(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

bool isNumericType(const QString& declared)
{
    const QString t = declared.toUpper();
    return t.contains(QStringLiteral("INT")) || t.contains(QStringLiteral("REAL")) ||
           t.contains(QStringLiteral("FLOA")) || t.contains(QStringLiteral("DOUB")) ||
           t.contains(QStringLiteral("NUM")) || t.contains(QStringLiteral("DEC"));
}

struct Criterion {
    int field = -1;
    QString text;        // the literal as written (unquoted)
    bool quoted = false;
    bool isNumber = false;
    double number = 0;
};

}  // namespace

// ===== Field =================================================================================

bool Field::isValid() const { return m_rs && m_index >= 0 && m_index < m_rs->FieldCount(); }
QString Field::Name() const { return isValid() ? m_rs->fieldInfo(m_index).name : QString(); }
QVariant Field::Value() const { return m_rs ? m_rs->value(m_index) : QVariant(); }
bool Field::setValue(const QVariant& value) const { return m_rs && m_rs->setValue(m_index, value); }
int Field::DefinedSize() const { return isValid() ? m_rs->fieldInfo(m_index).definedSize : 0; }
bool Field::isNumeric() const { return isValid() && m_rs->fieldInfo(m_index).numeric; }

// ===== Recordset =============================================================================

Recordset::Recordset(QObject* parent) : QObject(parent) {}

bool Recordset::fail(const QString& text)
{
    m_error = text;
    return false;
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

bool Recordset::hasCurrent() const { return !m_onGap && m_pos >= 0 && m_pos < m_rows.size(); }

bool Recordset::Eof() const { return m_rows.isEmpty() || (!m_onGap && m_pos >= m_rows.size()); }
bool Recordset::Bof() const { return m_rows.isEmpty() || (!m_onGap && m_pos < 0); }

int Recordset::currentRow() const { return hasCurrent() ? m_pos : -1; }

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
    if (m_editMode != adEditNone)
        return m_edit.at(field);
    return m_rows.at(m_pos).at(field);
}

QVariant Recordset::valueAt(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return QVariant();
    if (m_editMode != adEditNone && row == m_pos && !m_onGap)
        return m_edit.at(field);
    return m_rows.at(row).at(field);
}

qint64 Recordset::bookmarkAt(int row) const
{
    return row >= 0 && row < m_keys.size() ? m_keys.at(row) : 0;
}

void Recordset::rebuildIndex() const
{
    m_index.clear();
    m_index.reserve(m_keys.size());
    for (int i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys.at(i), i);
    m_indexDirty = false;
}

int Recordset::rowOfBookmark(qint64 bookmark) const
{
    if (bookmark == 0)
        return -1;
    if (m_indexDirty)
        rebuildIndex();
    return m_index.value(bookmark, -1);
}

qint64 Recordset::Bookmark() const { return hasCurrent() ? m_keys.at(m_pos) : 0; }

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

int Recordset::setValues(const QList<int>& fields, const QVariantList& values)
{
    int set = 0;
    while (set < fields.size() && set < values.size() && putValue(fields.at(set), values.at(set)))
        ++set;
    if (set > 0)
        emit rowChanged(m_pos);
    return set;
}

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

    // A number or a text, what is nearly always given, is never null: only a value of any
    // other type needs asking.
    const bool number = isNumberType(in);
    if (!number && in.typeId() != QMetaType::QString && (in.isNull() || !in.isValid())) {
        if (f.notNull)
            return fail(QStringLiteral("%1 cannot be empty").arg(f.name));
        into.emplace_back();
    } else if (f.numeric) {
        double d = 0;
        if (in.typeId() == QMetaType::Double) {
            d = *static_cast<const double*>(in.constData());
        } else if (number) {
            d = in.toDouble();
        } else {
            const QString s = in.toString();
            if (!vb::IsNumeric(s))
                return fail(QStringLiteral("%1 takes a number, not \"%2\"").arg(f.name, s));
            d = vb::Val(s);  // also reads the "1d2" form of an exponent
        }
        if (!std::isfinite(d))
            return fail(QStringLiteral("%1 takes a number, not \"%2\"").arg(f.name, in.toString()));
        if (f.integer) {
            if (d != std::floor(d) || std::fabs(d) > 9.0e15)
                return fail(QStringLiteral("%1 takes a whole number, not %2").arg(f.name, in.toString()));
            into.emplace_back(qlonglong(d));
        } else {
            into.emplace_back(d);
        }
    } else {
        QString s = in.toString();
        if (f.definedSize > 0 && textLength(s) > f.definedSize)
            return fail(QStringLiteral("%1 is longer than %2 characters").arg(f.name).arg(f.definedSize));
        into.emplace_back(std::move(s));
    }
    return true;
}

bool Recordset::putValue(int field, const QVariant& in)
{
    m_error.clear();
    RowValues v;
    if (!checkValue(field, in, v))
        return false;
    if (m_editMode == adEditNone) {
        m_edit = m_rows.at(m_pos);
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
        const QString why = m_error;
        m_owner->batchLost();
        m_error = why;
    }
}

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
    m_editMode = adEditNone;
    m_edit.clear();
    m_changed.clear();
    if (columns.isEmpty())
        return true;
    return storeRow(row, columns, values);
}

bool Recordset::storeRow(int row, const RowColumns& columns, RowValues& values)
{
    const QVariant& key = m_rows.at(row).at(m_keyField);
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
    if (m_db->changes() == 0) {
        emit rowChanged(row);
        return fail(QStringLiteral("The row is no longer in the file"));
    }
    m_ownChanges += m_db->changes();
    // The values stored change places with those they replace, which leave with values.
    QVariantList& stored = m_rows[row];
    for (qsizetype i = 0; i < columns.size(); ++i)
        stored[columns.at(i)].swap(values[i]);
    emit rowChanged(row);
    return true;
}

void Recordset::dropNewRow()
{
    const int row = m_rows.size() - 1;
    m_editMode = adEditNone;
    m_edit.clear();
    m_changed.clear();
    emit rowAboutToBeRemoved(row);
    m_rows.removeLast();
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
        setPosition(m_rows.size(), true);
        fail(why);
        afterFailedWrite();
        return false;
    }
    const qint64 rowid = m_db->lastInsertId();
    m_ownChanges += m_db->changes();
    m_editMode = adEditNone;
    m_edit.clear();
    m_changed.clear();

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
    m_rows[row] = stored;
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

bool Recordset::storePending()
{
    if (m_editMode == adEditNone)
        return true;
    const bool ok = Update();
    if (!ok)
        emit storeFailed(m_error);
    return ok;
}

void Recordset::CancelUpdate()
{
    m_error.clear();
    if (m_editMode == adEditInProgress) {
        m_editMode = adEditNone;
        m_edit.clear();
        m_changed.clear();
        emit rowChanged(m_pos);
    } else if (m_editMode == adEditAdd) {
        dropNewRow();
        setPosition(m_posBeforeAdd, m_gapBeforeAdd);
    }
}

bool Recordset::AddNew()
{
    m_error.clear();
    if (!isUpdatable())
        return fail(QStringLiteral("The rows of this source cannot be changed"));
    const bool stored = storePending();
    const QString storeError = m_error;
    m_posBeforeAdd = m_pos;
    m_gapBeforeAdd = m_onGap;
    QVariantList row;
    row.reserve(m_fields.size());
    for (const FieldInfo& f : m_fields)
        row << f.defaultValue;
    const int at = m_rows.size();
    emit rowAboutToBeInserted(at);
    m_rows.append(row);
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
    if (m_editMode == adEditAdd) {
        CancelUpdate();
        return true;
    }
    if (!hasCurrent())
        return fail(QStringLiteral("There is no current row"));
    if (!isUpdatable())
        return fail(QStringLiteral("The rows of this source cannot be changed"));
    if (m_editMode == adEditInProgress) {
        m_editMode = adEditNone;
        m_edit.clear();
        m_changed.clear();
    }
    const int row = m_pos;
    const QVariant key = m_rows.at(row).at(m_keyField);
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
    m_rows.removeAt(row);
    m_keys.removeAt(row);
    m_indexDirty = true;
    emit rowRemoved(row);
    setPosition(row, true);
    return true;
}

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
    if (m_onGap) {
        setPosition(qMin(m_pos, int(m_rows.size())));
        return ok;
    }
    if (Eof())
        return fail(QStringLiteral("The recordset is at its end"));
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
        c.quoted = true;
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

    const int n = m_rows.size();
    const int dir = searchDirection < 0 ? -1 : 1;
    int start;
    if (startBookmark != 0) {
        start = rowOfBookmark(startBookmark);
        if (start < 0)
            return fail(QStringLiteral("The bookmark names no row"));
    } else if (m_onGap) {
        start = dir > 0 ? m_pos : m_pos - 1;
    } else if (m_pos < 0) {
        start = dir > 0 ? 0 : -1;
    } else if (m_pos >= n) {
        start = dir > 0 ? n : n - 1;
    } else {
        start = m_pos;
    }

    const FieldInfo& f = m_fields.at(c.field);
    for (int i = start + skipRecords * dir; i >= 0 && i < n; i += dir) {
        const QVariant& v = m_rows.at(i).at(c.field);
        if (v.isNull())
            continue;
        bool match;
        if (f.numeric || isNumberType(v))
            match = c.isNumber && v.toDouble() == c.number;
        else
            match = v.toString().compare(c.text, Qt::CaseInsensitive) == 0;
        if (match) {
            setPosition(i);
            m_error = storeError;
            return true;
        }
    }
    setPosition(dir > 0 ? n : -1);
    m_error = storeError;
    return false;
}

void Recordset::load(Database* db, Loaded&& data, qint64 keepBookmark)
{
    emit rowsAboutToBeReset();
    m_db = db;
    m_table = data.table;
    m_fields = std::move(data.fields);
    m_keyField = data.keyField;
    m_updateTexts.clear();
    m_rows = std::move(data.rows);
    m_keys.clear();
    m_keys.reserve(m_rows.size());
    for (const QVariantList& r : std::as_const(m_rows)) {
        const QVariant k = m_keyField >= 0 ? r.at(m_keyField) : QVariant();
        m_keys << (k.isNull() ? m_nextNewKey-- : keyOf(k));
    }
    m_indexDirty = true;
    m_ownChanges = 0;
    m_rowsAsFile = true;
    m_editMode = adEditNone;
    m_edit.clear();
    m_changed.clear();
    m_error.clear();
    int pos = 0;
    if (keepBookmark != 0) {
        const int row = rowOfBookmark(keepBookmark);
        if (row >= 0)
            pos = row;
    }
    m_pos = pos;
    m_onGap = false;
    emit rowsReset();
    emit currentChanged(displayRow());
}

void Recordset::reloadSame()
{
    Loaded data;
    data.table = m_table;
    data.fields = m_fields;
    data.keyField = m_keyField;
    data.rows = m_rows;
    load(m_db, std::move(data), 0);
}

bool Recordset::reloadInOrder(const QList<qint64>& keys)
{
    if (keys.size() != m_rows.size())
        return false;
    // By the rid each row holds: a row added since the read still has a bookmark of its own.
    QHash<qint64, int> rowOfKey;
    rowOfKey.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const QVariant& key = m_rows.at(i).at(m_keyField);
        if (key.isNull() || rowOfKey.contains(keyOf(key)))
            return false;
        rowOfKey.insert(keyOf(key), i);
    }
    std::vector<int> order;
    order.reserve(size_t(m_rows.size()));
    for (const qint64 key : keys) {
        const auto it = rowOfKey.constFind(key);
        if (it == rowOfKey.constEnd())
            return false;  // not held, or named twice
        order.push_back(*it);
        rowOfKey.erase(it);
    }
    reloadRows(order);
    return true;
}

void Recordset::reloadRows(const std::vector<int>& order)
{
    QList<QVariantList> rows;
    rows.reserve(qsizetype(order.size()));
    for (const int r : order)
        rows << m_rows.at(r);
    Loaded data;
    data.table = m_table;
    data.fields = m_fields;
    data.keyField = m_keyField;
    data.rows = std::move(rows);
    load(m_db, std::move(data), 0);
}

void Recordset::unload()
{
    emit rowsAboutToBeReset();
    m_table.clear();
    m_fields.clear();
    m_keyField = -1;
    m_updateTexts.clear();
    m_rows.clear();
    m_keys.clear();
    m_index.clear();
    m_indexDirty = true;
    m_ownChanges = 0;
    m_rowsAsFile = false;
    m_editMode = adEditNone;
    m_edit.clear();
    m_changed.clear();
    m_pos = 0;
    m_onGap = false;
    emit rowsReset();
    emit currentChanged(-1);
}

// ===== DataControl ===========================================================================

DataControl::DataControl(QObject* parent) : QObject(parent)
{
    m_rs.m_owner = this;
    m_rs.m_db = &m_db;
    liveControls().append(this);
}

DataControl::~DataControl()
{
    liveControls().removeAll(this);
    Close();
}

void DataControl::CloseAll()
{
    for (DataControl* dc : liveControls())
        dc->Close();
}

bool DataControl::fail(const QString& text)
{
    m_error = text;
    return false;
}

void DataControl::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit CaptionChanged(m_caption);
}

bool DataControl::Refresh()
{
    m_error.clear();
    m_rs.storePending();

    const QString path = Database::dataSource(m_connection);
    if (path.trimmed().isEmpty()) {
        Close();
        return fail(QStringLiteral("No database is named in the connection string"));
    }
    if (m_source.trimmed().isEmpty()) {
        Close();
        return fail(QStringLiteral("The data control has no record source"));
    }
    if (reuseRows(path))
        return true;
    // Inside a batch the connection is kept, or the batch would be lost; otherwise the file
    // is opened afresh, so a file replaced on disk is read as it is now.
    const bool keep = m_batch && m_db.isOpen() && folders::samePath(m_db.path(), path);
    m_loaded = FileState();
    if (!keep) {
        if (m_batch) {
            m_db.rollback();
            m_batch = false;
            m_batchBroken = true;
        }
        m_db.close();
        if (!m_db.open(path)) {
            const QString why = m_db.lastError();
            m_rs.unload();
            return fail(why);
        }
    }
    return reload(false);
}

bool DataControl::reload(bool keepPosition)
{
    const qint64 keep = keepPosition ? m_rs.Bookmark() : 0;
    Database::Rows rows;
    if (!readInOrder(&rows)) {
        const QString why = m_db.lastError();
        m_rs.unload();
        if (!m_batch)
            m_db.close();
        return fail(why);
    }

    ::Recordset::Loaded data;
    data.table = sourceTableOf(m_source);
    QHash<QString, FieldInfo> described;
    QHash<QString, QString> declaredTypes;
    if (!data.table.isEmpty()) {
        Database::Rows info;
        if (m_db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                       {data.table}, &info) &&
            !info.rows.isEmpty()) {
            const QString createText =
                m_db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                            {data.table})
                    .toString();
            // The longest text each column takes, where the table checks it: the first
            // check named for a column holds.
            static const QRegularExpression lengthCheck(
                QStringLiteral("length\\s*\\(\\s*(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|`([^`]+)`|([A-Za-z_][A-Za-z0-9_]*))"
                               "\\s*\\)\\s*<=\\s*(\\d+)"),
                QRegularExpression::CaseInsensitiveOption);
            QHash<QString, int> lengthChecks;
            for (auto it = lengthCheck.globalMatch(createText); it.hasNext();) {
                const QRegularExpressionMatch lm = it.next();
                const QString name = (lm.captured(1) + lm.captured(2) + lm.captured(3) + lm.captured(4)).toLower();
                if (!lengthChecks.contains(name))
                    lengthChecks.insert(name, lm.captured(5).toInt());
            }
            for (const QVariantList& r : std::as_const(info.rows)) {
                FieldInfo f;
                f.name = r.at(0).toString();
                const QString type = r.at(1).toString();
                f.numeric = isNumericType(type);
                f.integer = type.toUpper().contains(QStringLiteral("INT"));
                f.notNull = r.at(2).toLongLong() != 0;
                f.autoNumber = r.at(4).toLongLong() == 1 && type.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
                f.writable = !f.autoNumber;
                f.defaultValue = parseDefault(r.at(3), f.numeric, f.integer);
                static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
                const QRegularExpressionMatch sm = sized.match(type);
                if (!f.numeric && sm.hasMatch())
                    f.definedSize = sm.captured(1).toInt();
                const auto checked = lengthChecks.constFind(f.name.toLower());
                if (checked != lengthChecks.constEnd())
                    f.definedSize = *checked;
                described.insert(f.name.toLower(), f);
                declaredTypes.insert(f.name.toLower(), type);
            }
        } else {
            data.table.clear();
        }
    }
    for (int c = 0; c < rows.columns.size(); ++c) {
        const QString name = rows.columns.at(c);
        auto it = described.constFind(name.toLower());
        FieldInfo f;
        if (it != described.constEnd()) {
            f = *it;
        } else {
            // An expression of the query: shown as it comes, never written.
            f.name = name;
            f.numeric = !rows.rows.isEmpty() && isNumberType(rows.rows.first().at(c));
        }
        // Rows are found in the file by rid only where the database numbers it, so that it
        // names exactly one row.
        if (f.name.compare(QStringLiteral("rid"), Qt::CaseInsensitive) == 0 && it != described.constEnd() &&
            f.autoNumber)
            data.keyField = c;
        data.fields << f;
    }
    if (data.table.isEmpty())
        data.keyField = -1;
    // Rows held may stand in for the file later only when every value written reads back
    // as written.
    bool exact = data.keyField >= 0;
    for (const FieldInfo& f : std::as_const(data.fields))
        if (exact && f.writable)
            exact = roundTripsExactly(declaredTypes.value(f.name.toLower()), f.numeric, f.integer);
    data.rows = std::move(rows.rows);
    m_rs.load(&m_db, std::move(data), keep);
    m_loaded = exact ? fileState() : FileState();
    return true;
}

bool DataControl::reuseRows(const QString& path)
{
    // Reading a large result again costs far more than working with it; rows already held
    // are taken up again when they are provably what a fresh read would give: the same file
    // (not replaced on disk) through the same connection, no other connection has committed
    // to it, its tables are as they were, and every row written since went through this
    // recordset with nothing else changed alongside (a trigger's changes count too).
    if (!m_loaded.connection || !m_db.isOpen() || m_db.handle() != m_loaded.connection ||
        m_rs.m_editMode != adEditNone || !m_rs.m_rowsAsFile || !folders::samePath(m_db.path(), path))
        return false;
    const FileState now = fileState();
    if (now.fileId.isEmpty() || now.fileId != m_loaded.fileId || !now.schema.isValid() ||
        now.schema != m_loaded.schema || !now.dataVersion.isValid() || now.dataVersion != m_loaded.dataVersion ||
        now.changes != m_loaded.changes + m_rs.m_ownChanges)
        return false;
    if (m_rs.m_ownChanges == 0 && now.source == m_loaded.source) {
        m_rs.reloadSame();
        m_loaded = now;
        return true;
    }
    // Every row of the table in the order of some of its columns: sorted here, as the file
    // would sort them.
    if (sortHeldRows()) {
        m_loaded = now;
        return true;
    }
    // Rows changed, added or removed, or another selection of the same table: the file
    // says which rows the query gives and in which order, by their rid alone.
    const QString order = keyQuery(m_source);
    if (order.isEmpty() || sourceTableOf(m_source).compare(m_rs.m_table, Qt::CaseInsensitive) != 0)
        return false;
    Database::Rows keys;
    if (!m_db.query(order, {}, &keys))
        return false;
    QList<qint64> inOrder;
    inOrder.reserve(keys.rows.size());
    for (const QVariantList& r : std::as_const(keys.rows)) {
        if (r.isEmpty() || r.first().typeId() != QMetaType::LongLong)
            return false;
        inOrder << r.first().toLongLong();
    }
    if (!m_rs.reloadInOrder(inOrder))
        return false;
    m_loaded = now;
    return true;
}

namespace {

}  // namespace

struct Sort_Term {
    QString name;
    int field = -1;
    bool descending = false;
    bool nocase = false;
};

namespace {

// One value as the database orders it: empty first, then numbers by value, then texts by
// their UTF-8 bytes (with A-Z read as a-z under NOCASE), then anything else by its bytes.
// The bytes of all keys are kept in one buffer, so that sorting a large result allocates
// next to nothing.
struct Sort_Key {
    int kind = 0;
    long double number = 0;  // holds every whole number and every double exactly
    size_t offset = 0;
    size_t length = 0;
};

void appendUtf8(std::string& out, QStringView text, bool nocase)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (c < 0x80) {
            if (nocase && c >= U'A' && c <= U'Z')
                c += U'a' - U'A';
            out.push_back(char(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;  // as the text was written to the file
        if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// False for a kind of value the rows are never read as.
bool makeSortKey(const QVariant& v, bool nocase, std::string& bytes, Sort_Key& k)
{
    k = Sort_Key();
    if (v.isNull() || !v.isValid())
        return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        k.kind = 1;
        k.number = static_cast<long double>(v.toDouble());
        return true;
    case QMetaType::QString:
        k.kind = 2;
        k.offset = bytes.size();
        appendUtf8(bytes, *static_cast<const QString*>(v.constData()), nocase);
        k.length = bytes.size() - k.offset;
        return true;
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        k.kind = 3;
        k.offset = bytes.size();
        bytes.append(b.constData(), size_t(b.size()));
        k.length = size_t(b.size());
        return true;
    }
    default:
        if (!isNumberType(v))
            return false;
        k.kind = 1;
        k.number = static_cast<long double>(v.toLongLong());
        return true;
    }
}

int compareKeys(const Sort_Key& a, const Sort_Key& b, const char* bytes)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == 0)
        return 0;
    if (a.kind == 1)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    const size_t n = std::min(a.length, b.length);
    const int c = n > 0 ? std::memcmp(bytes + a.offset, bytes + b.offset, n) : 0;
    if (c != 0)
        return c;
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

}  // namespace

bool DataControl::tableOrder(const QString& source, QString* table, QList<Sort_Term>* terms)
{
    // Only "select * from <table> order by <column> [asc|desc], ...": every row of the table,
    // ordered by columns whose comparison is known here.
    static const QRegularExpression form(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+order\\s+by\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(source);
    if (!m.hasMatch() || !m_db.isOpen())
        return false;
    static const QRegularExpression termForm(
        QStringLiteral("^\\s*(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_]*))\\s*(asc|desc)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    *table = m.captured(1);
    terms->clear();
    const QByteArray tableName = table->toUtf8();
    for (const QString& text : m.captured(2).split(u',')) {
        const QRegularExpressionMatch t = termForm.match(text);
        if (!t.hasMatch())
            return false;
        Sort_Term term;
        term.name = t.captured(1) + t.captured(2) + t.captured(3);
        term.descending = t.captured(4).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
        // A name that is no column of the table (an alias, say) fails here too.
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(m_db.handle(), "main", tableName.constData(), term.name.toUtf8().constData(),
                                          nullptr, &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !collation)
            return false;
        if (qstricmp(collation, "NOCASE") == 0)
            term.nocase = true;
        else if (qstricmp(collation, "BINARY") != 0)
            return false;
        *terms << term;
    }
    return true;
}

namespace {

// The order of the rows by the terms, as the file sorts them; rows equal in every term in
// the order of their ties. False when a value is of a kind the rows are never read as.
bool sortRows(const QList<QVariantList>& rows, const QList<Sort_Term>& terms, const std::vector<qint64>& ties,
              std::vector<int>* order)
{
    const int n = int(rows.size());
    const int width = int(terms.size());
    if (width == 0)
        return false;
    std::vector<Sort_Key> keys(size_t(n) * size_t(width));
    std::string bytes;
    bytes.reserve(size_t(n) * size_t(width) * 12);
    for (int r = 0; r < n; ++r) {
        const QVariantList& row = rows.at(r);
        for (int t = 0; t < width; ++t)
            if (!makeSortKey(row.at(terms.at(t).field), terms.at(t).nocase, bytes, keys[size_t(r) * width + t]))
                return false;
    }
    // Eight bytes of the first term are kept beside each row, big-endian, so that most
    // comparisons settle there without looking further: the eight after the bytes that all
    // texts (or all byte values) of the term begin with, as student numbers of one course do.
    const char* const data = bytes.data();
    size_t common[2] = {0, 0};
    const Sort_Key* first[2] = {nullptr, nullptr};
    for (int r = 0; r < n; ++r) {
        const Sort_Key& k = keys[size_t(r) * width];
        if (k.kind < 2)
            continue;
        const int kind = k.kind - 2;
        if (!first[kind]) {
            first[kind] = &k;
            common[kind] = k.length;
            continue;
        }
        size_t same = 0;
        const size_t most = std::min(common[kind], k.length);
        while (same < most && data[k.offset + same] == data[first[kind]->offset + same])
            ++same;
        common[kind] = same;
    }
    struct Entry {
        quint64 prefix;
        int kind;
        int row;
    };
    std::vector<Entry> entries(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const Sort_Key& k = keys[size_t(r) * width];
        quint64 prefix = 0;
        if (k.kind >= 2) {
            const size_t from = common[k.kind - 2];
            for (size_t i = from; i < from + 8; ++i)
                prefix = (prefix << 8) | (i < k.length ? quint8(data[k.offset + i]) : 0u);
        }
        entries[size_t(r)] = Entry{prefix, k.kind, r};
    }
    const bool firstDescending = terms.first().descending;
    const auto before = [&](const Entry& x, const Entry& y) {
        if (x.kind != y.kind)
            return firstDescending ? x.kind > y.kind : x.kind < y.kind;
        if (x.prefix != y.prefix)
            return firstDescending ? x.prefix > y.prefix : x.prefix < y.prefix;
        const int a = x.row, b = y.row;
        for (int t = 0; t < width; ++t) {
            const int c = compareKeys(keys[size_t(a) * width + t], keys[size_t(b) * width + t], data);
            if (c != 0)
                return terms.at(t).descending ? c > 0 : c < 0;
        }
        return ties[size_t(a)] < ties[size_t(b)];
    };
    // Rows seldom change places between two readings: a row added at the end, scores changed.
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::sort(entries.begin(), entries.end(), before);
    order->resize(size_t(n));
    for (int r = 0; r < n; ++r)
        (*order)[size_t(r)] = entries[size_t(r)].row;
    return true;
}

}  // namespace

bool DataControl::sortHeldRows()
{
    ::Recordset& rs = m_rs;
    QString table;
    QList<Sort_Term> terms;
    if (rs.m_keyField < 0 || !tableOrder(m_source, &table, &terms) || table.compare(rs.m_table, Qt::CaseInsensitive) != 0)
        return false;
    for (Sort_Term& term : terms)
        if ((term.field = rs.fieldIndex(term.name)) < 0)
            return false;
    // The rows held are rows of the table, each once; as many as the table has, they are all of it.
    const int n = rs.m_rows.size();
    if (m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(jetsql::quoteName(rs.m_table))).toLongLong() != n)
        return false;
    // Rows equal in every column come in the order the file keeps them, by rid.
    std::vector<qint64> rids(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        rids[size_t(r)] = keyOf(rs.m_rows.at(r).at(rs.m_keyField));
    std::vector<int> order;
    if (!sortRows(rs.m_rows, terms, rids, &order))
        return false;
    rs.reloadRows(order);
    return true;
}

bool DataControl::readInOrder(Database::Rows* rows)
{
    // The file reads a whole table faster than it sorts it: such a query is read as it lies
    // and sorted here, as the file would have sorted it (rows equal in every column keep the
    // order they were read in, as they do there).
    QString table;
    QList<Sort_Term> terms;
    if (!tableOrder(m_source, &table, &terms))
        return m_db.query(m_source, {}, rows);
    Database::Rows read;
    if (!m_db.query(QStringLiteral("SELECT * FROM %1").arg(jetsql::quoteName(table)), {}, &read))
        return m_db.query(m_source, {}, rows);
    bool known = true;
    for (Sort_Term& term : terms) {
        term.field = -1;
        for (int c = 0; c < read.columns.size() && term.field < 0; ++c)
            if (read.columns.at(c).compare(term.name, Qt::CaseInsensitive) == 0)
                term.field = c;
        known = known && term.field >= 0;
    }
    std::vector<qint64> position(static_cast<size_t>(read.rows.size()));
    for (size_t i = 0; i < position.size(); ++i)
        position[i] = qint64(i);
    std::vector<int> order;
    if (!known || !sortRows(read.rows, terms, position, &order))
        return m_db.query(m_source, {}, rows);
    rows->columns = std::move(read.columns);
    rows->rows.clear();
    rows->rows.reserve(read.rows.size());
    for (const int r : order)
        rows->rows << std::move(read.rows[r]);
    return true;
}

QString DataControl::keyQuery(const QString& source) const
{
    // Only "select * from <table> ..." names every column of the rows held; the same query
    // selecting the rid instead gives the rows' order. An ORDER BY by column position would
    // mean another column once the list is the rid alone, so such a query is read in full.
    if (m_rs.m_keyField < 0)
        return QString();
    static const QRegularExpression all(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = all.match(source);
    if (!m.hasMatch())
        return QString();
    const QString rest = source.mid(m.capturedEnd());
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b(.*?)(?:\\blimit\\b.*)?$"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch o = orderBy.match(rest);
    if (o.hasMatch()) {
        static const QRegularExpression position(QStringLiteral("^\\s*[+-]?\\d"));
        for (const QString& term : o.captured(1).split(u','))
            if (position.match(term).hasMatch())
                return QString();
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(jetsql::quoteName(m_rs.keyName()), rest);
}

DataControl::FileState DataControl::fileState()
{
    FileState s;
    s.connection = m_db.handle();
    s.changes = m_db.totalChanges();
    s.schema = m_db.scalar(QStringLiteral("PRAGMA schema_version"));
    s.dataVersion = m_db.scalar(QStringLiteral("PRAGMA data_version"));
    s.fileId = fileIdentity(m_db.path());
    s.source = m_source;
    return s;
}

void DataControl::Close()
{
    m_loaded = FileState();
    m_rs.storePending();
    if (m_batch) {
        m_db.rollback();
        m_batch = false;
        m_batchBroken = true;
    }
    m_rs.unload();
    m_db.close();
}

void DataControl::batchLost()
{
    m_batch = false;
    m_batchBroken = true;
    m_db.rollback();
    reload(true);
}

bool DataControl::BeginTrans()
{
    m_error.clear();
    if (m_batch)
        return fail(QStringLiteral("A batch is already open"));
    if (!m_db.isOpen())
        return fail(QStringLiteral("The data control holds no database"));
    if (!m_rs.storePending())
        return fail(m_rs.lastError());
    if (!m_db.beginTransaction())
        return fail(readableError(m_db.lastError()));
    m_batch = true;
    m_batchBroken = false;
    return true;
}

bool DataControl::CommitTrans()
{
    m_error.clear();
    if (!m_batch) {
        if (m_batchBroken) {
            m_batchBroken = false;
            return fail(QStringLiteral("The batch was given up and the file left as it was"));
        }
        return fail(QStringLiteral("No batch is open"));
    }
    m_rs.storePending();
    if (!m_batch) {
        m_batchBroken = false;
        return fail(QStringLiteral("The batch was given up and the file left as it was"));
    }
    if (!m_db.commit()) {
        const QString why = readableError(m_db.lastError());
        m_batch = false;
        m_db.rollback();
        reload(true);
        return fail(why);
    }
    m_batch = false;
    return true;
}

bool DataControl::RollbackTrans()
{
    m_error.clear();
    if (!m_batch) {
        const bool broken = m_batchBroken;
        m_batchBroken = false;
        if (broken)
            return true;  // already rolled back when it was given up
        return fail(QStringLiteral("No batch is open"));
    }
    m_rs.CancelUpdate();
    m_batch = false;
    const bool ok = m_db.rollback();
    const QString why = m_db.lastError();
    reload(true);
    return ok ? true : fail(why);
}

bool DataControl::Batch(const std::function<bool()>& work)
{
    if (!BeginTrans())
        return false;
    const bool ok = work();
    if (ok)
        return CommitTrans();
    const QString why = m_rs.lastError().isEmpty() ? QStringLiteral("The changes were abandoned") : m_rs.lastError();
    RollbackTrans();
    return fail(why);
}
