#pragma once
// The data-bound grid: a table view over the recordset of a data control. It shows every row
// of the recordset, follows its current row (and moves it when the user moves), and writes a
// typed cell through it; the change is stored when the user leaves the row, as the recordset
// stores a pending change on every move. A typed value the column cannot take (not a number,
// or a text too long) is refused with a message and the stored value stays.
//
// Per column: caption, width in twips, number format, alignment, locked, visible and whether
// the user may resize it. Besides the current row the grid keeps a list of selected rows
// (SelBookmarks) and a column selection, both shown highlighted; neither moves the current row.

#include <QList>
#include <QString>
#include <QTableView>

class DataControl;
class DataGrid;
class RecordsetModel;
class Recordset;

// Column alignments.
constexpr int dbgLeft = 0;
constexpr int dbgRight = 1;
constexpr int dbgCenter = 2;
constexpr int dbgGeneral = 3;  // numbers to the right, texts to the left

// One column of the grid, as Columns(i) gives it.
class GridColumn {
public:
    GridColumn(DataGrid* grid, int index) : m_grid(grid), m_index(index) {}
    bool isValid() const;
    int ColIndex() const { return m_index; }
    QString DataField() const;

    QString Caption() const;
    void setCaption(const QString& caption);
    // Width in twips; 0 until set (the grid's default width).
    double Width() const;
    void setWidth(double tw);
    // "" shows numbers as they are; "###" whole numbers, 0 as nothing (vb::Format patterns).
    QString NumberFormat() const;
    void setNumberFormat(const QString& format);
    int Alignment() const;
    void setAlignment(int alignment);
    bool Locked() const;
    void setLocked(bool locked);
    bool Visible() const;
    void setVisible(bool visible);
    bool AllowSizing() const;
    void setAllowSizing(bool allow);

private:
    DataGrid* m_grid;
    int m_index;
};

// The grid's selected rows, by bookmark, in the order they were selected.
class SelectedRows {
public:
    explicit SelectedRows(DataGrid* grid) : m_grid(grid) {}
    int Count() const { return int(m_list.size()); }
    qint64 Item(int index) const { return m_list.value(index); }
    bool contains(qint64 bookmark) const { return m_list.contains(bookmark); }
    void Add(qint64 bookmark);
    void Remove(int index);
    void Clear();

private:
    friend class DataGrid;
    friend class RecordsetModel;
    DataGrid* m_grid;
    QList<qint64> m_list;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSource(DataControl* source);
    DataControl* DataSource() const { return m_source; }

    int ColumnCount() const { return int(m_columns.size()); }
    GridColumn Columns(int index) { return GridColumn(this, index); }

    SelectedRows& SelBookmarks() { return m_selected; }

    // The column selection: the first and last selected column, -1 when none.
    int SelStartCol() const { return m_selStartCol; }
    int SelEndCol() const { return m_selEndCol; }
    void setSelStartCol(int col);
    void setSelEndCol(int col);
    void ClearSelCols();

    // Height of every row, in twips.
    double RowHeight() const { return m_rowHeight; }
    void setRowHeight(double tw);
    // Point size of the cells' font; the rows take the height that font needs.
    double FontSize() const;
    void setFontSize(double points);

    // The current column, and the bookmark of the current row (0 when none).
    int Col() const { return m_col; }
    void setCol(int col);
    qint64 Bookmark() const;

signals:
    // The current cell moved; the row and column it was on before.
    void RowColChange(qint64 LastRow, int LastCol);
    // The user resized the rows; setting *Cancel to true puts the old height back.
    void RowResize(bool* Cancel);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridColumn;
    friend class SelectedRows;
    friend class RecordsetModel;

    struct ColumnSettings {
        QString field;
        QString caption;
        double width = 0;
        QString numberFormat;
        int alignment = dbgGeneral;
        bool locked = false;
        bool visible = true;
        bool allowSizing = true;
    };

    Recordset* recordset() const;
    void afterReset();
    void applyColumn(int index);
    void followRecordset();
    void refreshHighlight();
    void rowsRemoved();
    void rowSectionResized(int logical, int oldSize, int newSize);
    bool commitCell(int row, int col, const QVariant& typed);
    QString columnLabel(int col) const;
    int firstVisibleColumn() const;

    DataControl* m_source = nullptr;
    RecordsetModel* m_model = nullptr;
    QList<ColumnSettings> m_columns;
    SelectedRows m_selected;
    int m_selStartCol = -1;
    int m_selEndCol = -1;
    double m_rowHeight = 0;
    int m_col = 0;
    qint64 m_lastBookmark = 0;
    int m_fromCode = 0;
    bool m_followPending = false;
    bool m_changedWhileHidden = false;
    bool m_rowResizePending = false;
    int m_rowResizeFrom = 0;
    int m_rowResizeTo = 0;
    QList<QMetaObject::Connection> m_links;
};
