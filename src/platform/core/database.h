#pragma once
// The one owner of a database connection. Every statement runs through exec()/query(),
// which keep SQLite's message together with the statement in lastError(). The data layer
// never shows anything to the user; its callers decide what to say.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

class Database {
public:
    struct Rows {
        QStringList columns;
        QList<QVariantList> rows;
    };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;

    // The file named by "Data Source=" in a connection string; a bare path is returned as is.
    static QString dataSource(const QString& connectionOrPath);
    // Creates a new, empty database file. Fails when the file exists already.
    static bool create(const QString& connectionOrPath, QString* error = nullptr);
    // True when the file starts as an SQLite database does.
    static bool isDatabaseFile(const QString& path);

    // Opens an existing database file. Never creates one.
    bool open(const QString& connectionOrPath);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs one statement with the values bound to its "?" in order. Create-table texts in
    // the result files' dialect are translated first (see jetsql.h).
    bool exec(const QString& sql, const QVariantList& values = {});
    // The same for values held elsewhere than in a list (a row's values, gathered on the stack).
    bool exec(const QString& sql, std::span<const QVariant> values);
    bool query(const QString& sql, const QVariantList& values, Rows* out);
    // Reading into a store of the caller's own, without a value object per cell: the column
    // names, then each row handed over with the statement standing on it.
    using Row_Reader = std::function<void(sqlite3_stmt*)>;
    bool query(const QString& sql, const QVariantList& values, QStringList* columns, const Row_Reader& eachRow);
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    bool hasTable(const QString& name);
    qint64 lastInsertId() const;
    int changes() const;
    // Rows inserted, changed or deleted through this connection since it was opened.
    qint64 totalChanges() const;
    const QString& lastError() const { return m_error; }

    sqlite3* handle() const { return m_db; }

private:
    bool fail(const QString& sql);
    bool failText(const QString& text);
    bool run(const QString& sql, std::span<const QVariant> values, QStringList* columns, const Row_Reader* eachRow);
    sqlite3_stmt* prepared(const QString& sql);
    void finalizeStatements();
    // Room for every set of columns one walk over a result stores, a statement each.
    static constexpr int kStatementCache = 128;

    struct Cached {
        sqlite3_stmt* statement = nullptr;
        quint64 used = 0;  // when it was last looked up, on m_useClock
    };
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_error;
    QHash<QString, Cached> m_statements;
    quint64 m_useClock = 0;
    QString m_lastText;                      // the key of the statement prepared or found last
    sqlite3_stmt* m_lastStatement = nullptr;
};

// One statement prepared once and run for many sets of values, for reading or writing many
// rows without translating and preparing the same text for every row. The text is translated
// as exec() translates it; values are bound to its "?" in order (index 0 is the first "?").
class PreparedStatement {
public:
    PreparedStatement(Database& db, const QString& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    bool isValid() const { return m_st != nullptr; }
    const QString& lastError() const { return m_error; }

    // Writing: binds the values, runs the statement to its end and makes it ready for the
    // next run.
    bool run(const QVariantList& values);
    // The same with values bound one by one beforehand; a value stays bound until replaced.
    void bind(int index, double value);
    void bind(int index, const QString& value);
    bool run();

    // Reading: steps to the next row of the result, false at the end (or on an error, which
    // lastError() then tells).
    bool next();
    bool isNull(int column) const;
    double number(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;

private:
    bool fail();

    Database& m_db;
    sqlite3_stmt* m_st = nullptr;
    QString m_sql;
    QString m_error;
    QList<QByteArray> m_texts;  // the bound texts, kept until the statement is done with them
};
