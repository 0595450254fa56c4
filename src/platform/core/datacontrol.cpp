/*
 * Reads a record source into the recordset m_rs through the control's one connection, m_db, and
 * groups changes into a transaction. Refresh() opens the file unless the rows held can be taken up
 * again; reload() then runs the query, has its columns described and hands the result to m_rs.
 * m_batch says that a transaction is open, and m_batchBroken remembers one given up before the
 * caller ended it. fail() keeps the text that lastError() returns.
 */
#include "platform/core/datacontrol.h"

#include "platform/core/folders.h"
#include "platform/core/jetsql.h"
#include "platform/core/sqliteorder.h"

#include <vector>

using sqliteorder::Sort_Term;
using tablecolumns::readableError;

namespace {

// Built on first use, inside a control's constructor, so the list outlives even a control with
// static storage, whose destructor still has to take itself off it.
QList<DataControl*>& liveControls()
{
    static QList<DataControl*> controls;
    return controls;
}

}  // namespace

DataControl::DataControl(QObject* parent) : QObject(parent)
{
    m_rs.m_owner = this;
    m_rs.m_db = &m_db;
    liveControls().append(this);
}

DataControl::~DataControl()
{
    // Off the list first, so that CloseAll() cannot reach a control that is being taken apart.
    liveControls().removeAll(this);
    // Going away stores and announces nothing: a pending change is stored by the Close the
    // program calls, and whatever shows the rows may be going away too. An open batch is
    // given up, so the file stays as it was.
    m_rs.blockSignals(true);
    m_rs.clearEdit();
    if (m_batch)
        m_db.rollback();
    m_rs.unload();
    m_db.close();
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
    // Stored while the old connection is still open, since the steps below may close it.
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
    // Forgotten before the connection changes, so that a failed open or read leaves no state
    // behind that matches the old rows.
    m_loaded = FileState();
    if (!keep) {
        // The transaction lives on the connection about to be closed. It is rolled back here, and
        // m_batchBroken lets a later CommitTrans() report the loss.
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
    // The bookmark is taken before load() replaces the rows; 0 asks for no row to be kept.
    const qint64 keep = keepPosition ? m_rs.Bookmark() : 0;
    QStringList columns;
    Held_Rows rows;
    if (!readInOrder(&columns, &rows)) {
        // Copied before the connection is closed, so the message of the failed read is the one
        // reported.
        const QString why = m_db.lastError();
        m_rs.unload();
        if (!m_batch)
            m_db.close();
        return fail(why);
    }

    tablecolumns::Description described =
        tablecolumns::describe(m_db, m_source, columns, rows.isEmpty() ? QVariantList() : rows.row(0));
    ::Recordset::Loaded data;
    data.table = std::move(described.table);
    data.fields = std::move(described.fields);
    data.keyField = described.keyField;
    const bool exact = described.exact;
    data.rows = std::move(rows);
    m_rs.load(&m_db, std::move(data), keep);
    // Rows whose description is not exact get an empty state, so the next Refresh() reads them
    // again.
    m_loaded = exact ? fileState() : FileState();
    return true;
}

bool DataControl::readAll(const QString& sql, QStringList* columns, Held_Rows* rows)
{
    // Collected in a local, so a query that fails midway leaves the caller's rows untouched.
    Held_Rows read;
    if (!m_db.query(sql, {}, columns, [&read](sqlite3_stmt* st) { read.appendRead(st); }))
        return false;
    *rows = std::move(read);
    return true;
}

bool DataControl::readInOrder(QStringList* columns, Held_Rows* rows)
{
    // The file reads a whole table faster than it sorts it: such a query is read as it lies
    // and sorted here, as the file would have sorted it (rows equal in every column keep the
    // order they were read in, as they do there).
    QString table;
    QList<Sort_Term> terms;
    if (!sqliteorder::tableOrder(m_db.isOpen() ? m_db.handle() : nullptr, m_source, &table, &terms))
        return readAll(m_source, columns, rows);
    QStringList names;
    Held_Rows read;
    if (!readAll(QStringLiteral("SELECT * FROM %1").arg(jetsql::quoteName(table)), &names, &read))
        return readAll(m_source, columns, rows);
    bool known = true;
    for (Sort_Term& term : terms) {
        // Each sort term gets the index of the first column with its name, letter case ignored:
        // with columns ID and Name, a term "name" gets 1. A term without a column stays at -1, and
        // the query is then run as written.
        term.field = -1;
        for (int c = 0; c < names.size() && term.field < 0; ++c)
            if (names.at(c).compare(term.name, Qt::CaseInsensitive) == 0)
                term.field = c;
        known = known && term.field >= 0;
    }
    // The positions 0, 1, 2 and so on are the order of reading, which settles ties between equal
    // rows.
    std::vector<qint64> position(static_cast<size_t>(read.size()));
    for (size_t i = 0; i < position.size(); ++i)
        position[i] = qint64(i);
    std::vector<int> order;
    // The test of known comes first, so sortRows() is not handed a term whose field is -1.
    if (!known || !sqliteorder::sortRows(read, terms, position, &order))
        return readAll(m_source, columns, rows);
    *columns = std::move(names);
    *rows = read.reordered(order);
    return true;
}

void DataControl::Close()
{
    m_loaded = FileState();
    m_rs.storePending();
    // An open batch is given up, not committed; a change stored just above as part of it is undone
    // too.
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
    // The flag is cleared before reload(), which keeps the connection open after a failed read
    // only while a batch is open. CommitTrans() and RollbackTrans() use the same order.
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
    // A change pending from before the batch is stored outside the transaction, so a later
    // rollback does not take it back.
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
        // The loss is told once: this call clears the flag, and the next one answers that no batch
        // is open.
        if (m_batchBroken) {
            m_batchBroken = false;
            return fail(QStringLiteral("The batch was given up and the file left as it was"));
        }
        return fail(QStringLiteral("No batch is open"));
    }
    m_rs.storePending();
    // Tested again because batchLost() clears m_batch if the batch is given up while the pending
    // change is being stored.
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
    // The edit in progress is dropped before the rollback, so it cannot be stored afterwards into
    // the restored file.
    m_rs.CancelUpdate();
    m_batch = false;
    const bool ok = m_db.rollback();
    // Read before reload(), whose own queries use the same connection and could replace the
    // message.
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
    // Taken before RollbackTrans(), which clears m_error and reloads the rows; fail() then sets
    // the reason again as the last step.
    const QString why = m_rs.lastError().isEmpty() ? QStringLiteral("The changes were abandoned") : m_rs.lastError();
    RollbackTrans();
    return fail(why);
}
