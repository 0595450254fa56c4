#pragma once
// The data control that binds the result grid to a table of a database file (datacontrol.h),
// and the recordset it holds: the rows of one query kept in memory, a current row, and every
// change written back to the file row by row, found there by the table's rid.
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
// The rows are plain values held cell by cell in one block (recordset_rows.h), so a whole
// result loads at about the cost of reading it.

#include "platform/core/database.h"
#include "platform/core/recordset_rows.h"
#include "platform/core/tablecolumns.h"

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
    // bookmark (the rid) across a Refresh, a new row from the moment it is stored. 0 when
    // there is no current row.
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

    // Whether a value fits a column (the reason when it does not), and the value as the
    // column would hold it: the check setValue applies to the value itself. A column that
    // does not exist raises no fault here; setValue refuses it.
    tablecolumns::Fit fitValue(int field, const QVariant& value) const;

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
        Held_Rows rows;
    };
    void load(Database* db, Loaded&& data, qint64 keepBookmark);
    // Forgets the pending change (its values and its mode) without storing it; the rows
    // are left as they are.
    void clearEdit();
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
    Held_Rows m_rows;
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

// Recordset and DataControl came as one header; including this one still gives both.
#include "platform/core/datacontrol.h"
