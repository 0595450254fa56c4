#include "platform/ui/datagrid.h"

#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/bands.h"
#include "platform/ui/twips.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include <cmath>

namespace {

// Paints the vertical scroll bar in bands (bands.h): the style fills its groove with a
// gradient as tall as the grid. Each band is the whole bar painted onto a picture as tall as
// the band and copied into place (the style sets clips of its own, so a clip alone does not
// hold it to the band); the bar paints every pixel opaque, so the copy is the same pixels as
// one fill.
class BandedScrollBarStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const QRect area = option->rect;
        if (control != CC_ScrollBar || area.height() <= bands::kHeight || !widget) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const qreal ratio = widget->devicePixelRatioF();
        bands::forEach(area, [&](const QRect& band) {
            QPixmap piece(band.size() * ratio);
            piece.setDevicePixelRatio(ratio);
            piece.fill(Qt::transparent);
            QPainter p(&piece);
            p.translate(-band.topLeft());
            QProxyStyle::drawComplexControl(control, option, &p, widget);
            p.end();
            painter->drawPixmap(band.topLeft(), piece);
        });
    }
};

// The record selectors down the left of the rows. The grid fixes their width, so the size
// the header would ask for is never used; working it out measures the captions of two
// hundred rows, and the view asks again whenever the rows are read afresh.
class RowSelectorHeader final : public QHeaderView {
public:
    explicit RowSelectorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the view's own row header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override
    {
        if (minimumWidth() == maximumWidth())
            return QSize(minimumWidth(), defaultSectionSize());
        return QHeaderView::sizeHint();
    }
};

}  // namespace

// The recordset seen as a table. It holds nothing of its own: every cell is read from the
// recordset when the view paints it, so only the rows on screen cost anything.
class RecordsetModel final : public QAbstractTableModel {
public:
    explicit RecordsetModel(DataGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    Recordset* rs() const { return m_grid->recordset(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !rs() ? 0 : rs()->RecordCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !rs() ? 0 : rs()->FieldCount();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        Recordset* r = rs();
        if (!r || !index.isValid())
            return QVariant();
        const int col = index.column();
        const DataGrid::ColumnSettings* cs = col < m_grid->m_columns.size() ? &m_grid->m_columns.at(col) : nullptr;
        switch (role) {
        case Qt::DisplayRole: {
            const QVariant v = r->valueAt(index.row(), col);
            if (v.isNull())
                return QString();
            if (cs && !cs->numberFormat.isEmpty() && isNumber(v))
                return vb::Format(v.toDouble(), cs->numberFormat);
            return v.toString();
        }
        case Qt::EditRole:
            // Always text, so the editor is a plain line the user may type anything into;
            // what the column cannot take is refused when the cell is committed.
            return r->valueAt(index.row(), col).toString();
        case Qt::TextAlignmentRole: {
            const int a = cs ? cs->alignment : dbgGeneral;
            Qt::Alignment h = Qt::AlignLeft;
            if (a == dbgRight || (a == dbgGeneral && r->fieldInfo(col).numeric))
                h = Qt::AlignRight;
            else if (a == dbgCenter)
                h = Qt::AlignHCenter;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole:
            if (highlighted(index))
                return m_grid->palette().brush(QPalette::Active, QPalette::Highlight);
            return QVariant();
        case Qt::ForegroundRole:
            if (highlighted(index))
                return m_grid->palette().brush(QPalette::Active, QPalette::HighlightedText);
            return QVariant();
        default:
            return QVariant();
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid())
            return false;
        return m_grid->commitCell(index.row(), index.column(), value);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        Recordset* r = rs();
        const int col = index.column();
        const bool locked = col < m_grid->m_columns.size() && m_grid->m_columns.at(col).locked;
        if (r && r->isUpdatable() && r->fieldInfo(col).writable && !locked)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Horizontal)
            return m_grid->columnLabel(section);
        // The record selector marks the current row.
        Recordset* r = rs();
        return r && r->displayRow() == section ? QStringLiteral("\u25B8") : QString();
    }

    // The thin wrappers the grid drives the view's bookkeeping with.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginInsert(int row) { beginInsertRows(QModelIndex(), row, row); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int row) { beginRemoveRows(QModelIndex(), row, row); }
    void endRemove() { endRemoveRows(); }
    void rowChanged(int row)
    {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void allChanged()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    void captionsChanged()
    {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    void selectorMoved(int from, int to)
    {
        const int n = rowCount();
        if (from >= 0 && from < n)
            emit headerDataChanged(Qt::Vertical, from, from);
        if (to >= 0 && to < n)
            emit headerDataChanged(Qt::Vertical, to, to);
    }

private:
    static bool isNumber(const QVariant& v)
    {
        const int t = v.typeId();
        return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Float;
    }
    bool highlighted(const QModelIndex& index) const
    {
        const int c = index.column();
        if (m_grid->m_selStartCol >= 0 && m_grid->m_selEndCol >= 0 &&
            c >= qMin(m_grid->m_selStartCol, m_grid->m_selEndCol) && c <= qMax(m_grid->m_selStartCol, m_grid->m_selEndCol))
            return true;
        return !m_grid->m_selected.m_list.isEmpty() && m_grid->m_selected.contains(rs()->bookmarkAt(index.row()));
    }

    DataGrid* m_grid;
};

// Paints a cell as the style paints a plain text cell, without the style's general item
// machinery (icons, check boxes, several lines of text) that the grid never shows: a
// screenful of cells painted that way took longer than recalculating a thousand rows.
// Each text is laid out once per font and kept: the same numbers, grades and remarks come
// back on row after row and paint after paint.
class GridCellPainter final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* view = opt.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        if (opt.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(opt.rect, opt.backgroundBrush);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active)  ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, QPalette::Text));
        const QStaticText& laidOut = textFor(opt.text, opt.font);
        const QSizeF size = laidOut.size();
        if (size.width() <= area.width()) {
            qreal x = area.left();
            if (opt.displayAlignment & Qt::AlignRight)
                x = area.right() + 1 - size.width();
            else if (opt.displayAlignment & Qt::AlignHCenter)
                x = area.left() + (area.width() - size.width()) / 2;
            const qreal y = area.top() + (area.height() - size.height()) / 2;
            painter->drawStaticText(QPointF(x, y), laidOut);
        } else {
            painter->drawText(area, int(opt.displayAlignment) | Qt::TextSingleLine,
                              opt.fontMetrics.elidedText(opt.text, opt.textElideMode, area.width()));
        }
        painter->restore();
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = opt.rect;
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = opt.palette.color(group, QPalette::Base);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
    }

private:
    const QStaticText& textFor(const QString& text, const QFont& font) const
    {
        if (font != m_font || m_texts.size() > 4096) {
            m_texts.clear();
            m_font = font;
        }
        auto it = m_texts.find(text);
        if (it == m_texts.end()) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(QTransform(), font);
            it = m_texts.insert(text, laidOut);
        }
        return *it;
    }

    mutable QFont m_font;
    mutable QHash<QString, QStaticText> m_texts;
};

// ===== GridColumn ============================================================================

bool GridColumn::isValid() const { return m_grid && m_index >= 0 && m_index < m_grid->m_columns.size(); }
QString GridColumn::DataField() const { return isValid() ? m_grid->m_columns.at(m_index).field : QString(); }
QString GridColumn::Caption() const { return isValid() ? m_grid->columnLabel(m_index) : QString(); }
double GridColumn::Width() const { return isValid() ? m_grid->m_columns.at(m_index).width : 0; }
QString GridColumn::NumberFormat() const { return isValid() ? m_grid->m_columns.at(m_index).numberFormat : QString(); }
int GridColumn::Alignment() const { return isValid() ? m_grid->m_columns.at(m_index).alignment : dbgGeneral; }
bool GridColumn::Locked() const { return isValid() && m_grid->m_columns.at(m_index).locked; }
bool GridColumn::Visible() const { return isValid() && m_grid->m_columns.at(m_index).visible; }
bool GridColumn::AllowSizing() const { return isValid() && m_grid->m_columns.at(m_index).allowSizing; }

void GridColumn::setCaption(const QString& caption)
{
    if (!isValid())
        return;
    m_grid->m_columns[m_index].caption = caption;
    emit m_grid->m_model->headerDataChanged(Qt::Horizontal, m_index, m_index);
}

void GridColumn::setWidth(double tw)
{
    if (!isValid())
        return;
    m_grid->m_columns[m_index].width = tw;
    m_grid->applyColumn(m_index);
}

void GridColumn::setNumberFormat(const QString& format)
{
    if (!isValid())
        return;
    m_grid->m_columns[m_index].numberFormat = format;
    m_grid->viewport()->update();
}

void GridColumn::setAlignment(int alignment)
{
    if (!isValid())
        return;
    m_grid->m_columns[m_index].alignment = alignment;
    m_grid->viewport()->update();
}

void GridColumn::setLocked(bool locked)
{
    if (!isValid())
        return;
    m_grid->m_columns[m_index].locked = locked;
}

void GridColumn::setVisible(bool visible)
{
    if (!isValid())
        return;
    m_grid->m_columns[m_index].visible = visible;
    m_grid->applyColumn(m_index);
}

void GridColumn::setAllowSizing(bool allow)
{
    if (!isValid())
        return;
    m_grid->m_columns[m_index].allowSizing = allow;
    m_grid->applyColumn(m_index);
}

// ===== SelectedRows ==========================================================================

void SelectedRows::Add(qint64 bookmark)
{
    if (bookmark == 0 || m_list.contains(bookmark))
        return;
    m_list.append(bookmark);
    m_grid->refreshHighlight();
}

void SelectedRows::Remove(int index)
{
    if (index < 0 || index >= m_list.size())
        return;
    m_list.removeAt(index);
    m_grid->refreshHighlight();
}

void SelectedRows::Clear()
{
    if (m_list.isEmpty())
        return;
    m_list.clear();
    m_grid->refreshHighlight();
}

// ===== DataGrid ==============================================================================

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_selected(this)
{
    m_model = new RecordsetModel(this);
    setModel(m_model);
    setItemDelegate(new GridCellPainter(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    setVerticalHeader(new RowSelectorHeader(this));
    // The captions keep their own size when the cells' font size changes.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        QFont f = header->font();
        f.setPointSizeF(f.pointSizeF());
        header->setFont(f);
    }
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setFixedWidth(18);
    verticalHeader()->viewport()->installEventFilter(this);
    // A copy of the style the grid draws with, under any proxy of the program's own.
    const QStyle* drawing = style();
    while (auto* proxy = qobject_cast<const QProxyStyle*>(drawing)) {
        if (!proxy->baseStyle())
            break;
        drawing = proxy->baseStyle();
    }
    auto* banded = new BandedScrollBarStyle(QStyleFactory::create(drawing->name()));
    banded->setParent(this);
    verticalScrollBar()->setStyle(banded);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &DataGrid::rowSectionResized);
    m_rowHeight = twips::fromPxY(verticalHeader()->defaultSectionSize());
}

DataGrid::~DataGrid()
{
    for (const QMetaObject::Connection& c : std::as_const(m_links))
        disconnect(c);
}

Recordset* DataGrid::recordset() const { return m_source ? &m_source->Recordset() : nullptr; }

void DataGrid::setDataSource(DataControl* source)
{
    for (const QMetaObject::Connection& c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    m_model->beginReset();
    m_source = source;
    m_model->endReset();
    if (m_source) {
        Recordset* rs = recordset();
        m_links << connect(rs, &Recordset::rowsAboutToBeReset, this, [this] { m_model->beginReset(); });
        m_links << connect(rs, &Recordset::rowsReset, this, [this] {
            m_model->endReset();
            afterReset();
        });
        m_links << connect(rs, &Recordset::rowAboutToBeInserted, this, [this](int row) {
            ++m_fromCode;
            m_model->beginInsert(row);
        });
        m_links << connect(rs, &Recordset::rowInserted, this, [this](int) {
            m_model->endInsert();
            --m_fromCode;
        });
        m_links << connect(rs, &Recordset::rowAboutToBeRemoved, this, [this](int row) {
            ++m_fromCode;
            m_model->beginRemove(row);
        });
        m_links << connect(rs, &Recordset::rowRemoved, this, [this](int) {
            m_model->endRemove();
            --m_fromCode;
            rowsRemoved();
        });
        m_links << connect(rs, &Recordset::rowChanged, this, [this](int row) {
            // A hidden grid paints every row afresh when it is shown again, so a walk that
            // changes every row with the grid hidden need not tell the view of each. An open
            // editor still hears of its row at once.
            if (isHidden() && state() != QAbstractItemView::EditingState) {
                m_changedWhileHidden = true;
                return;
            }
            m_model->rowChanged(row);
        });
        m_links << connect(rs, &Recordset::currentChanged, this, [this](int) { followRecordset(); });
        // A store fails in the middle of a data operation (the view changing its current row,
        // a Refresh): the message waits until that operation is over, so no box runs its own
        // event loop inside it.
        m_links << connect(
            rs, &Recordset::storeFailed, this,
            [](const QString& why) {
                Message_Box(QStringLiteral("  THE CHANGE COULD NOT BE STORED: ") + why + QStringLiteral("  "),
                            vbCritical, QStringLiteral("Entry Not Stored"));
            },
            Qt::QueuedConnection);
        m_links << connect(m_source, &QObject::destroyed, this, [this] {
            // Its recordset is already gone: nothing may read it from here on.
            m_links.clear();
            m_source = nullptr;
            m_model->beginReset();
            m_model->endReset();
            afterReset();
        });
    }
    afterReset();
}

void DataGrid::afterReset()
{
    Recordset* rs = recordset();
    const QStringList fields = rs ? rs->fieldNames() : QStringList();
    QStringList had;
    for (const ColumnSettings& c : std::as_const(m_columns))
        had << c.field;
    // The same columns keep their settings across a reload; other columns start afresh.
    if (had != fields) {
        m_columns.clear();
        for (const QString& f : fields) {
            ColumnSettings c;
            c.field = f;
            m_columns << c;
        }
        m_selStartCol = m_selEndCol = -1;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        applyColumn(i);
    // Bookmarks are kept by rows with a rid, but a reload is a new set of rows.
    m_selected.m_list.clear();
    if (m_col >= m_columns.size() || (m_col >= 0 && m_col < m_columns.size() && !m_columns.at(m_col).visible))
        m_col = firstVisibleColumn();
    m_lastBookmark = 0;
    followRecordset();
}

int DataGrid::firstVisibleColumn() const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).visible)
            return i;
    return 0;
}

QString DataGrid::columnLabel(int col) const
{
    if (col < 0 || col >= m_columns.size())
        return QString();
    const ColumnSettings& c = m_columns.at(col);
    return c.caption.isNull() ? c.field : c.caption;
}

void DataGrid::applyColumn(int index)
{
    if (index < 0 || index >= m_columns.size() || index >= m_model->columnCount())
        return;
    const ColumnSettings& c = m_columns.at(index);
    setColumnHidden(index, !c.visible);
    horizontalHeader()->setSectionResizeMode(index, c.allowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    if (c.width > 0)
        setColumnWidth(index, twips::toPxX(c.width));
}

void DataGrid::refreshHighlight()
{
    viewport()->update();
}

void DataGrid::rowsRemoved()
{
    Recordset* rs = recordset();
    if (!rs)
        return;
    for (int i = int(m_selected.m_list.size()) - 1; i >= 0; --i)
        if (rs->rowOfBookmark(m_selected.m_list.at(i)) < 0)
            m_selected.m_list.removeAt(i);
    followRecordset();
}

void DataGrid::followRecordset()
{
    // While hidden the grid only notes that it must catch up: a walk over every row with the
    // grid hidden then costs nothing here.
    if (isHidden()) {
        m_followPending = true;
        return;
    }
    m_followPending = false;
    Recordset* rs = recordset();
    const int row = rs ? rs->displayRow() : -1;
    const QModelIndex was = currentIndex();
    ++m_fromCode;
    if (row < 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        int col = m_col;
        if (col < 0 || col >= m_columns.size() || !m_columns.at(col).visible)
            col = firstVisibleColumn();
        const QModelIndex target = m_model->index(row, col);
        if (target != was)
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        scrollTo(target);
    }
    --m_fromCode;
    m_model->selectorMoved(was.row(), row);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    Recordset* rs = recordset();
    if (!rs || !current.isValid())
        return;
    m_col = current.column();
    if (m_fromCode == 0 && current.row() != rs->currentRow()) {
        // The user moved: the recordset follows, which stores the row being left.
        ++m_fromCode;
        rs->setAbsolutePosition(current.row() + 1);
        --m_fromCode;
        m_model->selectorMoved(previous.row(), rs->displayRow());
    }
    const qint64 last = m_lastBookmark;
    const int lastCol = previous.isValid() ? previous.column() : -1;
    m_lastBookmark = rs->bookmarkAt(current.row());
    if (current.row() != previous.row() || current.column() != previous.column())
        emit RowColChange(last, lastCol);
}

void DataGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (m_changedWhileHidden) {
        m_changedWhileHidden = false;
        viewport()->update();
    }
    if (m_followPending)
        followRecordset();
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    // Clicking a cell ends the selection of rows, as choosing a cell does in the grid.
    if (indexAt(event->position().toPoint()).isValid())
        m_selected.Clear();
    QTableView::mousePressEvent(event);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease &&
        m_rowResizePending) {
        m_rowResizePending = false;
        bool cancel = false;
        emit RowResize(&cancel);
        // A handler that set the height itself has the last word.
        if (cancel)
            setRowHeight(twips::fromPxY(m_rowResizeFrom));
        else if (verticalHeader()->defaultSectionSize() != twips::toPxY(m_rowHeight))
            setRowHeight(twips::fromPxY(m_rowResizeTo));
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::rowSectionResized(int logical, int oldSize, int newSize)
{
    Q_UNUSED(logical);
    if (m_fromCode > 0)
        return;
    // The user dragged a row's border: every row takes that height, and the grid reports the
    // resize once the button is let go.
    if (!m_rowResizePending)
        m_rowResizeFrom = oldSize;
    m_rowResizePending = true;
    m_rowResizeTo = newSize;
    ++m_fromCode;
    verticalHeader()->setDefaultSectionSize(newSize);
    --m_fromCode;
    m_rowHeight = twips::fromPxY(newSize);
}

void DataGrid::setRowHeight(double tw)
{
    m_rowHeight = tw;
    ++m_fromCode;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(qMax(1, twips::toPxY(tw)));
    --m_fromCode;
}

double DataGrid::FontSize() const { return font().pointSizeF(); }

void DataGrid::setFontSize(double points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    setRowHeight(twips::fromPxY(QFontMetrics(f).height() + 4));
}

void DataGrid::setCol(int col)
{
    if (col < 0 || col >= m_columns.size())
        return;
    m_col = col;
    followRecordset();
}

qint64 DataGrid::Bookmark() const
{
    Recordset* rs = recordset();
    return rs ? rs->Bookmark() : 0;
}

void DataGrid::setSelStartCol(int col)
{
    m_selStartCol = col;
    if (m_selEndCol < 0)
        m_selEndCol = col;
    refreshHighlight();
}

void DataGrid::setSelEndCol(int col)
{
    m_selEndCol = col;
    if (m_selStartCol < 0)
        m_selStartCol = col;
    refreshHighlight();
}

void DataGrid::ClearSelCols()
{
    m_selStartCol = m_selEndCol = -1;
    refreshHighlight();
}

bool DataGrid::commitCell(int row, int col, const QVariant& typed)
{
    Recordset* rs = recordset();
    if (!rs || col < 0 || col >= rs->FieldCount() || row < 0 || row >= rs->RecordCount())
        return false;
    if (col < m_columns.size() && m_columns.at(col).locked)
        return false;
    const FieldInfo& f = rs->fieldInfo(col);
    const QString label = vb::Trim(columnLabel(col));
    const QString text = typed.toString();
    // Numbers may come with spaces around them; the column's own check says whether the
    // typed text fits, and the message says it in the grid's words.
    const QString t = f.numeric ? vb::Trim(text) : text;
    tablecolumns::Fit fit = rs->fitValue(col, t);
    if (fit.fault == tablecolumns::Fault::NotNumber) {
        const QString prompt = t.isEmpty() ? QStringLiteral("  ") + label + QStringLiteral(" NEEDS A NUMBER  ")
                                           : QStringLiteral("  ") + t + QStringLiteral(" IS NOT A NUMBER: ") + label +
                                                 QStringLiteral(" NEEDS A NUMBER  ");
        Message_Box(prompt, vbExclamation, QStringLiteral("Invalid Entry"));
        return false;
    }
    if (fit.fault == tablecolumns::Fault::TooLong) {
        Message_Box(QStringLiteral("  TOO LONG: ") + label + QStringLiteral(" TAKES AT MOST %1 CHARACTERS  ").arg(f.definedSize),
                    vbExclamation, QStringLiteral("Invalid Entry"));
        return false;
    }
    // Any other refusal is worded by setValue below.
    const QVariant value = fit.fits() ? std::move(fit.value) : QVariant(t);
    if (rs->valueAt(row, col) == value && rs->valueAt(row, col).typeId() == value.typeId())
        return true;
    if (row != rs->currentRow()) {
        const qint64 target = rs->bookmarkAt(row);
        ++m_fromCode;
        rs->setBookmark(target);
        --m_fromCode;
        if (rs->Bookmark() != target)
            return false;
    }
    if (!rs->setValue(col, value)) {
        Message_Box(QStringLiteral("  THE CHANGE COULD NOT BE MADE: ") + rs->lastError() + QStringLiteral("  "),
                    vbExclamation, QStringLiteral("Invalid Entry"));
        return false;
    }
    return true;
}
