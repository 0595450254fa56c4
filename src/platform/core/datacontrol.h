#pragma once
// The data control: the binding of a recordset to a query of a database file, its Refresh,
// and batches of changes in one transaction.

#include "platform/core/database.h"
#include "platform/core/recordset.h"

#include <QObject>
#include <QString>

#include <functional>

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // The binding. Setting either takes effect at the next Refresh.
    const QString& ConnectionString() const { return m_connection; }
    void setConnectionString(const QString& connection) { m_connection = connection; }
    const QString& RecordSource() const { return m_source; }
    void setRecordSource(const QString& sql) { m_source = sql; }

    // Stores a pending change, then opens the file named by "Data Source=" (a connection to
    // another file is closed first, so that file is released), runs the record source and
    // loads its rows; the first row becomes current. On failure the rows are empty and no
    // connection stays open.
    bool Refresh();
    // Stores a pending change, empties the rows and closes the connection. Destroying the
    // data control neither stores nor announces anything: a pending change is dropped.
    void Close();
    // The file the data control holds open, "" when none.
    QString path() const { return m_db.isOpen() ? m_db.path() : QString(); }

    ::Recordset& Recordset() { return m_rs; }
    const ::Recordset& Recordset() const { return m_rs; }

    // The caption shown on the control (the current record number).
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // Several changes in one transaction on the data control's own connection. While a batch
    // is open, each Update is part of it; CommitTrans makes them all durable. RollbackTrans,
    // a failed commit, or a failure that made the database give the batch up, puts the file
    // back as it was and reloads the rows from it (the current row kept where it still exists).
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    bool inTransaction() const { return m_batch; }
    // Runs work inside a batch: committed when work returns true, rolled back otherwise.
    // False when work failed or the commit did; lastError() says why.
    bool Batch(const std::function<bool()>& work);

    // The connection itself, for statements a batch needs besides row changes. Rows changed
    // through it show in the recordset only after the next Refresh.
    Database& Connection() { return m_db; }

    const QString& lastError() const { return m_error; }

    // Closes every data control's connection (the program's files are closed before it ends).
    static void CloseAll();

signals:
    void CaptionChanged(const QString& caption);

private:
    friend class ::Recordset;
    bool fail(const QString& text);
    bool reload(bool keepPosition);
    void batchLost();
    struct FileState {
        sqlite3* connection = nullptr;
        qint64 changes = -1;
        QVariant schema;
        QVariant dataVersion;  // changes when another connection commits to the file
        QString fileId;
        QString source;
    };
    FileState fileState();
    // Takes up the rows held again, without reading them, when they are what the file holds.
    bool reuseRows(const QString& path);
    // Puts the rows held in the order of such a query, as the file would; false when the
    // record source is not one.
    bool sortHeldRows();
    // Runs the record source into rows.
    bool readInOrder(QStringList* columns, Held_Rows* rows);
    bool readAll(const QString& sql, QStringList* columns, Held_Rows* rows);
    // The record source selecting only the rows' rid, in the same order; "" when there is none.
    QString keyQuery(const QString& source) const;

    Database m_db;
    ::Recordset m_rs;
    QString m_connection;
    QString m_source;
    QString m_caption;
    QString m_error;
    bool m_batch = false;
    bool m_batchBroken = false;
    // What the file held when the rows were last read; invalid when the rows held cannot
    // stand in for the file.
    FileState m_loaded;
};
