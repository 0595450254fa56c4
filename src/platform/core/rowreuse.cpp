// Taking up the rows a recordset holds again instead of reading them, when they are provably
// what a fresh read of the record source would give.
//
// The data control and its recordset are one unit, hence friends, and this file defines
// members of both: the recordset lives inside its control, which owns the connection and
// fills and empties it; here the control's connection, record source and file state prove
// the rows still what the file holds, and the recordset's rows, keys and order are taken up
// again in the same step.

#include "platform/core/datacontrol.h"

#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/jetsql.h"
#include "platform/core/sqliteorder.h"

#include <QRegularExpression>

#include <vector>

using sqliteorder::Sort_Term;
using tablecolumns::keyOf;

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
    // By the rid each row holds (a row added since the read has one once it is stored).
    QHash<qint64, int> rowOfKey;
    rowOfKey.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const QVariant key = m_rows.value(i, m_keyField);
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
    Loaded data;
    data.table = m_table;
    data.fields = m_fields;
    data.keyField = m_keyField;
    data.rows = m_rows.reordered(order);
    load(m_db, std::move(data), 0);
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
    if (order.isEmpty() || tablecolumns::sourceTableOf(m_source).compare(m_rs.m_table, Qt::CaseInsensitive) != 0)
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

bool DataControl::sortHeldRows()
{
    ::Recordset& rs = m_rs;
    QString table;
    QList<Sort_Term> terms;
    if (rs.m_keyField < 0 || !sqliteorder::tableOrder(m_db.isOpen() ? m_db.handle() : nullptr, m_source, &table, &terms) || table.compare(rs.m_table, Qt::CaseInsensitive) != 0)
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
        rids[size_t(r)] = rs.m_rows.key(r, rs.m_keyField);
    std::vector<int> order;
    if (!sqliteorder::sortRows(rs.m_rows, terms, rids, &order))
        return false;
    rs.reloadRows(order);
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
    s.fileId = fileops::identity(m_db.path());
    s.source = m_source;
    return s;
}

