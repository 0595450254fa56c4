#include "platform/core/database.h"

#include "platform/core/jetsql.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <vector>

Database::~Database() { close(); }

Database::Database(Database&& other) noexcept
    : m_db(other.m_db), m_path(std::move(other.m_path)), m_error(std::move(other.m_error)),
      m_statements(std::move(other.m_statements)), m_useClock(other.m_useClock),
      m_lastText(std::move(other.m_lastText)), m_lastStatement(other.m_lastStatement)
{
    other.m_db = nullptr;
    other.m_statements.clear();
    other.m_lastText.clear();
    other.m_lastStatement = nullptr;
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
        m_statements = std::move(other.m_statements);
        m_useClock = other.m_useClock;
        m_lastText = std::move(other.m_lastText);
        m_lastStatement = other.m_lastStatement;
        other.m_db = nullptr;
        other.m_statements.clear();
        other.m_lastText.clear();
        other.m_lastStatement = nullptr;
    }
    return *this;
}

QString Database::dataSource(const QString& connectionOrPath)
{
    static const QRegularExpression key(QStringLiteral("data source\\s*=\\s*"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = key.match(connectionOrPath);
    if (!m.hasMatch())
        return connectionOrPath;
    // The path runs to the next "; Key=" of the string, so a ";" inside a folder name stays.
    static const QRegularExpression nextKey(
        QStringLiteral(";\\s*[A-Za-z][A-Za-z0-9 ]*(:[A-Za-z0-9 ]+)?\\s*="));
    const QString rest = connectionOrPath.mid(m.capturedEnd());
    const QRegularExpressionMatch n = nextKey.match(rest);
    QString path = n.hasMatch() ? rest.left(n.capturedStart()) : rest;
    while (path.endsWith(u';'))
        path.chop(1);
    return path.trimmed();
}

bool Database::isDatabaseFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return head == QByteArray("SQLite format 3\0", 16);
}

bool Database::create(const QString& connectionOrPath, QString* error)
{
    const QString path = dataSource(connectionOrPath);
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Database already exists: %1").arg(path);
        return false;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK;
    // An empty SQLite file has no header yet; writing the schema version makes it a real one.
    if (ok)
        ok = sqlite3_exec(db, "PRAGMA user_version = 0; VACUUM;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && error)
        *error = QStringLiteral("Cannot create %1: %2")
                     .arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_close(db);
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool Database::open(const QString& connectionOrPath)
{
    close();
    m_error.clear();
    const QString path = dataSource(connectionOrPath);
    if (!QFileInfo(path).isFile())
        return failText(QStringLiteral("Cannot open %1: no such file").arg(path));
    // A connection is only ever used from the thread that opened it: SQLite need not lock
    // it on every call (reading a row's columns would otherwise take a lock per value).
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        return failText(QStringLiteral("Cannot open %1: %2").arg(path, msg));
    }
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_extended_result_codes(m_db, 1);
    // Reading the schema tells a database from any other file.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        return failText(QStringLiteral("Cannot open %1: %2").arg(path, msg));
    }
    m_path = path;
    return true;
}

void Database::close()
{
    finalizeStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

bool Database::failText(const QString& text)
{
    m_error = text;
    return false;
}

bool Database::fail(const QString& sql)
{
    m_error = QStringLiteral("%1 [%2]").arg(QString::fromUtf8(sqlite3_errmsg(m_db)), sql);
    return false;
}

namespace {

// The UTF-8 bytes of the texts bound to one run of a statement. A run binds only a few, so
// they are held without a separate allocation.
using BoundTexts = QVarLengthArray<QByteArray, 8>;

// The UTF-8 of a text. Plain ASCII, as nearly every stored text is, is its own UTF-8 and is
// copied byte for byte, without the general conversion's room for three bytes a character.
QByteArray utf8Of(const QString& s)
{
    QByteArray bytes(s.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return s.toUtf8();
        *out++ = char(c.unicode());
    }
    return bytes;
}

// With texts given, texts and blobs are bound without a copy by SQLite: their bytes are kept
// in texts, which the caller holds until the statement has been reset. Without, SQLite keeps
// copies of its own, bound until replaced.
bool bindValues(sqlite3_stmt* st, std::span<const QVariant> values, BoundTexts* kept = nullptr)
{
    BoundTexts own;
    BoundTexts& texts = kept ? *kept : own;
    const auto keep = kept ? SQLITE_STATIC : SQLITE_TRANSIENT;
    texts.clear();
    // A text with no NUL inside is bound as a terminated string (QByteArray always ends in
    // one): SQLite can then read it as text, as the length checks of the columns do, without
    // copying it first to add the terminator.
    auto bindText = [&](int at, QByteArray&& utf8) {
        texts.append(std::move(utf8));
        const QByteArray& t = texts.last();
        const int length = qstrlen(t.constData()) == size_t(t.size()) ? -1 : int(t.size());
        return sqlite3_bind_text(st, at, t.constData(), length, keep);
    };
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc = SQLITE_OK;
        const int at = int(i) + 1;
        // Numbers and texts are never null; any other value is asked first.
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st, at, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(st, at, *static_cast<const double*>(v.constData()));
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, at, v.toDouble());
            break;
        case QMetaType::QString:
            rc = bindText(at, utf8Of(*static_cast<const QString*>(v.constData())));
            break;
        default:
            if (v.isNull() || !v.isValid()) {
                rc = sqlite3_bind_null(st, at);
            } else if (v.typeId() == QMetaType::QByteArray) {
                texts.append(v.toByteArray());
                const QByteArray& b = texts.last();
                rc = sqlite3_bind_blob(st, at, b.constData(), int(b.size()), keep);
            } else {
                rc = bindText(at, v.toString().toUtf8());
            }
            break;
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

QVariant columnValue(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                   sqlite3_column_bytes(st, c)));
    default:
        return QVariant();
    }
}

// The texts of one column as rows are read. A column of few short values (a grade, a
// remark) repeats them on row after row; each is made once and shared, which saves both
// the conversion and the memory. A column that turns out to hold many values is read
// plainly from then on.
class Column_Texts {
public:
    QVariant value(sqlite3_stmt* st, int c)
    {
        if (m_plain || sqlite3_column_type(st, c) != SQLITE_TEXT)
            return columnValue(st, c);
        const int size = sqlite3_column_bytes(st, c);
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        if (size > kShort)
            return QVariant(QString::fromUtf8(text, size));
        const QByteArrayView bytes(text, size);
        for (const Entry& e : m_seen)
            if (e.bytes == bytes)
                return e.value;
        QVariant v(QString::fromUtf8(text, size));
        if (m_seen.size() < kKept)
            m_seen.push_back(Entry{QByteArray(text, size), v});
        else if (++m_misses > kKept)
            m_plain = true;
        return v;
    }

private:
    static constexpr int kShort = 12;
    static constexpr qsizetype kKept = 16;
    struct Entry {
        QByteArray bytes;
        QVariant value;
    };
    QVarLengthArray<Entry, kKept> m_seen;
    int m_misses = 0;
    bool m_plain = false;
};

}  // namespace

sqlite3_stmt* Database::prepared(const QString& sqlIn)
{
    // A statement run again (one per row of a long walk) is prepared once: parsing it costs
    // more than running it.
    // The very text of the last statement again (a walk storing row after row with one
    // text) is known without hashing it.
    if (m_lastStatement && sqlIn.size() == m_lastText.size() && sqlIn.constData() == m_lastText.constData())
        return m_lastStatement;
    const auto it = m_statements.find(sqlIn);
    if (it != m_statements.end()) {
        it->used = ++m_useClock;
        m_lastText = it.key();
        m_lastStatement = it->statement;
        return it->statement;
    }
    const QString sql = jetsql::translate(sqlIn);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    // A full cache gives up the statement unused longest. A walk storing rows that change
    // different sets of columns keeps one statement per set in use; giving them all up at
    // once would prepare each of them again and again.
    if (m_statements.size() >= kStatementCache) {
        auto oldest = m_statements.begin();
        for (auto i = m_statements.begin(); i != m_statements.end(); ++i)
            if (i->used < oldest->used)
                oldest = i;
        if (oldest->statement == m_lastStatement) {
            m_lastText.clear();
            m_lastStatement = nullptr;
        }
        sqlite3_finalize(oldest->statement);
        m_statements.erase(oldest);
    }
    m_statements.insert(sqlIn, Cached{st, ++m_useClock});
    m_lastText = sqlIn;
    m_lastStatement = st;
    return st;
}

void Database::finalizeStatements()
{
    for (const Cached& c : std::as_const(m_statements))
        sqlite3_finalize(c.statement);
    m_statements.clear();
    m_lastText.clear();
    m_lastStatement = nullptr;
}

bool Database::query(const QString& sql, const QVariantList& values, Rows* out)
{
    const std::span<const QVariant> bound(values.constData(), size_t(values.size()));
    if (!out)
        return run(sql, bound, nullptr, nullptr);
    Rows rows;
    std::vector<Column_Texts> columnTexts;
    const Row_Reader read = [&](sqlite3_stmt* st) {
        const int n = int(rows.columns.size());
        columnTexts.resize(size_t(n));
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.emplaceBack(columnTexts[size_t(c)].value(st, c));
        rows.rows.emplaceBack(std::move(row));
    };
    if (!run(sql, bound, &rows.columns, &read))
        return false;
    *out = std::move(rows);
    return true;
}

bool Database::query(const QString& sql, const QVariantList& values, QStringList* columns, const Row_Reader& eachRow)
{
    QStringList names;
    if (!run(sql, std::span<const QVariant>(values.constData(), size_t(values.size())), &names, &eachRow))
        return false;
    if (columns)
        *columns = std::move(names);
    return true;
}

bool Database::run(const QString& sqlIn, std::span<const QVariant> values, QStringList* columns, const Row_Reader* eachRow)
{
    if (!m_db)
        return failText(QStringLiteral("No database is open [%1]").arg(sqlIn));
    sqlite3_stmt* st = prepared(sqlIn);
    if (!st)
        return fail(sqlIn);
    BoundTexts texts;
    // Reset on every way out, so that a kept statement holds no lock on the file (and no
    // longer reads the bound texts).
    struct Reset {
        sqlite3_stmt* st;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    if (!bindValues(st, values, &texts))
        return fail(sqlIn);
    // The columns are read after the first step: a statement made before another connection
    // changed the table is made again by that step.
    int rc = sqlite3_step(st);
    if (columns) {
        const int n = sqlite3_column_count(st);
        columns->clear();
        for (int c = 0; c < n; ++c)
            *columns << QString::fromUtf8(sqlite3_column_name(st, c));
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st))
        if (eachRow)
            (*eachRow)(st);
    if (rc != SQLITE_DONE)
        return fail(sqlIn);
    return true;
}

bool Database::exec(const QString& sql, const QVariantList& values) { return query(sql, values, nullptr); }

bool Database::exec(const QString& sql, std::span<const QVariant> values) { return run(sql, values, nullptr, nullptr); }

QVariant Database::scalar(const QString& sql, const QVariantList& values)
{
    Rows r;
    if (!query(sql, values, &r) || r.rows.isEmpty() || r.rows.first().isEmpty())
        return QVariant();
    return r.rows.first().first();
}

bool Database::beginTransaction() { return exec(QStringLiteral("BEGIN IMMEDIATE")); }
bool Database::commit() { return exec(QStringLiteral("COMMIT")); }

bool Database::rollback()
{
    if (!inTransaction())
        return true;
    return exec(QStringLiteral("ROLLBACK"));
}

bool Database::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool Database::hasTable(const QString& name)
{
    const QVariant v = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                              {name});
    return v.toLongLong() > 0;
}

qint64 Database::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
int Database::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }
qint64 Database::totalChanges() const { return m_db ? sqlite3_total_changes64(m_db) : 0; }

PreparedStatement::PreparedStatement(Database& db, const QString& sql) : m_db(db), m_sql(sql)
{
    if (!db.handle()) {
        m_error = QStringLiteral("No database is open [%1]").arg(sql);
        return;
    }
    const QByteArray utf8 = jetsql::translate(sql).toUtf8();
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_st, nullptr) != SQLITE_OK) {
        fail();
        sqlite3_finalize(m_st);
        m_st = nullptr;
        return;
    }
    m_texts.resize(sqlite3_bind_parameter_count(m_st));
}

PreparedStatement::~PreparedStatement() { sqlite3_finalize(m_st); }

bool PreparedStatement::fail()
{
    m_error = QStringLiteral("%1 [%2]").arg(QString::fromUtf8(sqlite3_errmsg(m_db.handle())), m_sql);
    return false;
}

void PreparedStatement::bind(int index, double value)
{
    if (m_st)
        sqlite3_bind_double(m_st, index + 1, value);
}

void PreparedStatement::bind(int index, const QString& value)
{
    if (!m_st || index < 0 || index >= m_texts.size())
        return;
    // The text stays alive in m_texts while it is bound, so SQLite need not copy it.
    m_texts[index] = value.toUtf8();
    const QByteArray& t = m_texts.at(index);
    sqlite3_bind_text(m_st, index + 1, t.constData(), int(t.size()), SQLITE_STATIC);
}

bool PreparedStatement::run()
{
    if (!m_st)
        return false;
    int rc;
    while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_reset(m_st);
    return rc == SQLITE_DONE;
}

bool PreparedStatement::run(const QVariantList& values)
{
    if (!m_st)
        return false;
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    if (!bindValues(m_st, std::span<const QVariant>(values.constData(), size_t(values.size()))))
        return fail();
    return run();
}

bool PreparedStatement::next()
{
    if (!m_st)
        return false;
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_reset(m_st);
    return false;
}

bool PreparedStatement::isNull(int column) const
{
    return !m_st || sqlite3_column_type(m_st, column) == SQLITE_NULL;
}

double PreparedStatement::number(int column) const { return m_st ? sqlite3_column_double(m_st, column) : 0; }

qint64 PreparedStatement::integer(int column) const { return m_st ? sqlite3_column_int64(m_st, column) : 0; }

QString PreparedStatement::text(int column) const
{
    if (!m_st)
        return QString();
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, column));
    return QString::fromUtf8(t, sqlite3_column_bytes(m_st, column));
}
