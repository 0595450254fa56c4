#pragma once
// The data control that binds the result grid to a table of a database file, and the
// recordset it holds: the rows of one query kept in memory, a current row, and every change
// written back to the file row by row, found there by the table's rid.
//
// It behaves as the desktop data control the program was designed around:
//  - a change to the current row stays pending until Update, or until the recordset moves
//    (a Move, AddNew, Find, setting the Bookmark, Refresh, a new binding), which stores it first;
//  - AddNew appends a row filled with the table's defaults; it reaches the file when stored;
//  - after Delete the position stands in the gap the row left: MoveNext goes on to the row
//    after it, MovePrevious to the row before it; Eof and Bof stay false until then.
// Nothing here talks to the user. Every failure leaves its reason in lastError(); a store
// that fails on the way to a move is also announced through storeFailed(), for whatever
// shows the rows. A write that fails leaves the row in memory as the file holds it.
//
// The rows are plain values (no object per row), so a whole result loads at about the cost
// of reading it.

#include "platform/core/database.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

#include <functional>
#include <vector>

// AbsolutePosition when the recordset stands on no row.
constexpr int adPosUnknown = -1;
constexpr int adPosBOF = -2;
constexpr int adPosEOF = -3;
// EditMode.
constexpr int adEditNone = 0;
constexpr int adEditInProgress = 1;
constexpr int adEditAdd = 2;
// Find's direction.
constexpr int adSearchForward = 1;
constexpr int adSearchBackward = -1;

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

class Recordset;

// One column of the current row, as Fields("student_no") gives it. Reading gives the value,
// assigning stores it as a pending change of the row.
class Field {
public:
    Field(::Recordset* rs, int index) : m_rs(rs), m_index(index) {}

    bool isValid() const;
    QString Name() const;
    QVariant Value() const;
    // False when the value does not fit the column (the reason is in the recordset's lastError()).
    bool setValue(const QVariant& value) const;
    Field& operator=(const QVariant& value)
    {
        setValue(value);
        return *this;
    }
    // Assigning one field to another copies the value, as the data control does.
    Field& operator=(const Field& other)
    {
        setValue(other.Value());
        return *this;
    }
    Field(const Field&) = default;
    operator QVariant() const { return Value(); }
    QString toString() const { return Value().toString(); }
    double toDouble() const { return Value().toDouble(); }
    int DefinedSize() const;
    bool isNumeric() const;

private:
    ::Recordset* m_rs;
    int m_index;
};

class DataControl;

class Recordset : public QObject {
    Q_OBJECT
public:
    explicit Recordset(QObject* parent = nullptr);

    // --- The columns ---------------------------------------------------------------------
    int FieldCount() const { return int(m_fields.size()); }
    const FieldInfo& fieldInfo(int index) const { return m_fields.at(index); }
    // Column names compare without regard to case, as the files' own names do. -1 when absent.
    int fieldIndex(const QString& name) const;
    QStringList fieldNames() const;
    Field Fields(const QString& name) { return Field(this, fieldIndex(name)); }
    Field Fields(int index) { return Field(this, index >= 0 && index < FieldCount() ? index : -1); }
    // The table the rows come from; "" when the source is not one table.
    const QString& sourceTable() const { return m_table; }
    // False when the rows cannot be written back (no rid, not one table, nothing bound).
    bool isUpdatable() const { return m_keyField >= 0; }

    // --- The current row -----------------------------------------------------------------
    // The value of a column of the current row, pending changes included.
    QVariant value(int field) const;
    QVariant value(const QString& field) const { return value(fieldIndex(field)); }
    // A pending change of a column of the current row. Numbers given as text must read as
    // numbers; texts longer than the column allows are refused.
    bool setValue(int field, const QVariant& value);
    bool setValue(const QString& field, const QVariant& value) { return setValue(fieldIndex(field), value); }
    // Several columns of the current row at once, in order, as setValue would set each; the
    // row is announced changed once. Stops at the first value refused (lastError() says why)
    // and returns how many were set.
    int setValues(const QList<int>& fields, const QVariantList& values);
    // Sets several columns of the current row and stores it: as setValues and then Update,
    // with the row announced changed once, when it is stored. Every value is checked before
    // any is set: one refused sets nothing and stores nothing (lastError() says why). A store
    // that fails leaves the row as the file holds it, as Update does, and a failure that makes
    // the database give up an open batch reloads the rows as Update would. A change of the
    // row already pending is stored together with these values. True when the row was
    // stored, or when there was nothing to store.
    bool storeValues(const QList<int>& fields, const QVariantList& values);

    int RecordCount() const { return int(m_rows.size()); }
    bool Eof() const;
    bool Bof() const;
    // 1 for the first row; adPosBOF, adPosEOF, or adPosUnknown on a deleted row's gap.
    int AbsolutePosition() const;
    bool setAbsolutePosition(int position);
    // Identifies a row for as long as the rows are loaded; a row with a rid keeps its
    // bookmark (the rid) across a Refresh. 0 when there is no current row.
    qint64 Bookmark() const;
    bool setBookmark(qint64 bookmark);
    int EditMode() const { return m_editMode; }

    // --- Moving ----------------------------------------------------------------------------
    // Each stores a pending change first and moves even when that store fails; the result is
    // false then, or when there was nowhere to move.
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    // Searches for the first row matching "column = literal" (the literal a number, or a text
    // in apostrophes with every apostrophe inside doubled), from the current row on (after
    // skipping skipRecords rows), forward or backward. Texts compare without regard to case,
    // as the files compare them. True when a row was found (it becomes current); otherwise
    // the recordset stands at its end (Eof, or Bof searching backward), and lastError() is
    // set only when the criterion itself could not be read.
    bool Find(const QString& criteria, int skipRecords = 0, int searchDirection = adSearchForward);
    bool Find(const QString& criteria, int skipRecords, int searchDirection, qint64 startBookmark);

    // --- Changing --------------------------------------------------------------------------
    bool AddNew();
    // Writes the pending change (or the new row) to the file. On failure the change is
    // dropped, so the row in memory is the row in the file (a new row is removed).
    bool Update();
    void CancelUpdate();
    // Deletes the current row from the file and from the rows.
    bool Delete();

    const QString& lastError() const { return m_error; }

    // --- Any row, without moving (what a grid shows) ----------------------------------------
    QVariant valueAt(int row, int field) const;
    qint64 bookmarkAt(int row) const;
    // -1 when no loaded row has that bookmark.
    int rowOfBookmark(qint64 bookmark) const;
    // The current row, 0-based; -1 at Bof, Eof or on a deleted row's gap.
    int currentRow() const;
    // The row a viewer should show as current: the current row, or on a gap the row that
    // now stands there (the last row when the gap is at the end); -1 at Bof or Eof.
    int displayRow() const;

signals:
    void rowsAboutToBeReset();
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    // A pending change could not be stored on the way to a move; the change is dropped.
    void storeFailed(const QString& error);

private:
    friend class DataControl;
    friend class Field;

    struct Loaded {
        QString table;
        QList<FieldInfo> fields;
        int keyField = -1;
        QList<QVariantList> rows;
    };
    void load(Database* db, Loaded&& data, qint64 keepBookmark);
    void reloadSame();
    // Takes up the rows held again in the order of the keys (rids) given, the first row
    // current, as a fresh read giving those rows would; false, with nothing changed, unless
    // the keys name exactly the rows held.
    bool reloadInOrder(const QList<qint64>& keys);
    // The same by the rows' places: order names each row held once.
    void reloadRows(const std::vector<int>& order);
    void unload();
    bool fail(const QString& text);
    // The columns of one row being stored and their values, held without an allocation for
    // a row of the usual width.
    using RowColumns = QVarLengthArray<int, 16>;
    using RowValues = QVarLengthArray<QVariant, 16>;
    // Checks a value for a column of the current row; when it fits, appends to into the
    // form the row holds it in.
    bool checkValue(int field, const QVariant& value, RowValues& into);
    bool putValue(int field, const QVariant& value);
    bool storePending();
    bool writeEdit();
    // Writes columns of a row (ascending, values in the same order) to the file and, once the
    // file holds them, to the row in memory; values are used up. The row is announced
    // changed on every way out.
    bool storeRow(int row, const RowColumns& columns, RowValues& values);
    QString updateText(const RowColumns& columns);
    bool writeNew();
    void dropNewRow();
    void setPosition(int pos, bool onGap = false);
    bool hasCurrent() const;
    void rebuildIndex() const;
    QString keyName() const { return m_fields.at(m_keyField).name; }
    void afterFailedWrite();

    Database* m_db = nullptr;
    DataControl* m_owner = nullptr;
    QString m_table;
    QList<FieldInfo> m_fields;
    int m_keyField = -1;
    QList<QVariantList> m_rows;
    QHash<quint64, QString> m_updateTexts;  // by the set of columns changed
    QList<qint64> m_keys;
    mutable QHash<qint64, int> m_index;
    mutable bool m_indexDirty = true;
    qint64 m_nextNewKey = -1;
    // Rows this recordset inserted, changed or deleted in the file since it was loaded, and
    // whether what it holds is still exactly what the file holds for those rows.
    qint64 m_ownChanges = 0;
    bool m_rowsAsFile = false;

    int m_pos = 0;          // -1 Bof, RecordCount() Eof; on a gap the index of the row after it
    bool m_onGap = false;
    int m_editMode = adEditNone;
    QVariantList m_edit;
    QList<bool> m_changed;
    int m_posBeforeAdd = 0;
    bool m_gapBeforeAdd = false;
    QString m_error;
};

struct Sort_Term;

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
    // Stores a pending change, empties the rows and closes the connection.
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
    // The table and the columns a query of every row of one table is ordered by, with how
    // each compares; false for a query of any other kind.
    bool tableOrder(const QString& source, QString* table, QList<Sort_Term>* terms);
    // Puts the rows held in the order of such a query, as the file would; false when the
    // record source is not one.
    bool sortHeldRows();
    // Runs the record source into rows.
    bool readInOrder(Database::Rows* rows);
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
