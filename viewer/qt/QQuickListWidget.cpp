/*
 * Shows a quick list as a Qt table that stores no cell contents. The model knows the row count and
 * the headers; the delegate asks the CQuickList core for a record of each cell it paints. Keys,
 * clicks, scrolling and tool tips become core calls, and the core uses the view methods here to
 * read geometry or to open and close the in-place edit. Changing the columns or the row count
 * resets the model, which drops the current cell and the selection; SetItemCount puts them back
 * where it can, SetColumns does not.
 */
#include "viewer/qt/QQuickListWidget.h"

#include "viewer/qt/QtListColours.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QToolTip>

using namespace listctl;
using qtlist::ToCRect;

// Owner data: a row count and the headers, no cell contents.
class QuickListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The table is flat, so a valid parent, which would be a cell, has no rows below it.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
    }
    // Empty for every role, so Qt's default painting, tool tips and type-ahead would find nothing
    // here; the widget and its delegate replace all three.
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_headers.size()))
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(m_headers[static_cast<std::size_t>(section)]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_alignment);
        return {};
    }
    void SetHeaders(std::vector<std::string> headers, Qt::Alignment alignment)
    {
        // The column count changes with the headers, so the swap must sit inside a reset or the
        // view would keep stale sections.
        beginResetModel();
        m_headers = std::move(headers);
        m_alignment = alignment;
        endResetModel();
    }
    void SetRows(int rows)
    {
        beginResetModel();
        // A negative count is stored as 0, so rowCount never falls below zero.
        m_rows = rows > 0 ? rows : 0;
        endResetModel();
    }

private:
    int m_rows = 0;
    std::vector<std::string> m_headers;
    Qt::Alignment m_alignment = Qt::AlignHCenter | Qt::AlignVCenter;
};

namespace {

// Paints each cell from the core's record: check box, progress bar, text, focus.
class QuickListDelegate : public QStyledItemDelegate {
public:
    explicit QuickListDelegate(QQuickListWidget* view) : QStyledItemDelegate(view), m_view(view) {}

    // The base paint is not called, so the style adds no selection or hover look of its own. Order
    // matters: each ground is filled before what lies on it, and the focus frame comes last. A
    // cell with progressMaximum above 0 is a bar, any other is plain text, and a check box can go
    // with either.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CQuickList& list = m_view->List();
        const CListCellInfo info = list.GetCellInfo(index.row(), index.column());
        const CRect cell = ToCRect(option.rect);
        const QPalette& palette = m_view->palette();
        // A colour of none paints nothing and leaves what is already there.
        const auto fill = [&](const CRect& r, const ResolvedColour& c) {
            if (!c.IsNone() && !r.IsRectEmpty())
                painter->fillRect(qtlist::ToQRect(r), qtlist::Resolve(c, palette));
        };
        // One painter serves many cells in a repaint, so pen and font changes must be undone
        // before the next cell.
        painter->save();
        if (info.checkBox) {
            fill(CQuickList::CheckBoxRect(cell, info, false),
                 list.Background(info, info.checkBoxWithoutSelectionBackground || info.noSelectionColours));
            QStyleOptionButton box;
            // The box is drawn 2 pixels in on each side of its rectangle: 16 by 16 becomes 12 by
            // 12.
            box.rect = qtlist::ToQRect(CQuickList::CheckBoxRect(cell, info, true)).adjusted(2, 2, -2, -2);
            // On or Off is assigned first and Enabled added after, so an inactive box is drawn as
            // disabled but keeps its tick.
            box.state = (info.checkBoxStyle & DFCS_CHECKED) ? QStyle::State_On : QStyle::State_Off;
            if (!(info.checkBoxStyle & DFCS_INACTIVE))
                box.state |= QStyle::State_Enabled;
            m_view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_view);
        }
        // True when the view does not select whole rows or when the cell refuses selection
        // colours; false only with full rows on and no such refusal.
        const bool plainText = !(m_view->FullRowSelect() && !info.noSelectionColours);
        const CRect textArea = list.TextRect(cell, info);
        const CRect progress = list.ProgressRect(cell, info);
        if (info.progressMaximum > 0) {
            fill(textArea, list.Background(info, plainText));
            if (info.progressEdge != 0) {
                // A sunken edge: dark above and left, light below and right.
                const QRect edge = qtlist::ToQRect(progress).adjusted(0, 0, -1, -1);
                painter->setPen(palette.color(QPalette::Dark));
                painter->drawLine(edge.topLeft(), edge.topRight());
                painter->drawLine(edge.topLeft(), edge.bottomLeft());
                // The light pair is drawn last and so owns the two corners it shares with the dark
                // pair, bottom left and top right.
                painter->setPen(palette.color(QPalette::Light));
                painter->drawLine(edge.bottomLeft(), edge.bottomRight());
                painter->drawLine(edge.topRight(), edge.bottomRight());
            }
            const CRect inner = CQuickList::ProgressInnerRect(progress, info);
            fill(inner, list.ProgressBackground(info));
            // The fill is measured from the inner left edge: with an inner width of 100 and a fill
            // of 40, the bar covers offsets 0 to 39 and the rest starts at 40.
            const int filled = CQuickList::ProgressFillWidth(info, inner.Width());
            if (filled > 0)
                fill(CRect(inner.left, inner.top, inner.left + filled, inner.bottom), list.ProgressColour(info));
            if (!info.text.empty()) {
                SelectFont(*painter, info);
                // The text is drawn twice in the same place, clipped first to the filled part and
                // then to the rest, so a letter lying across the boundary changes colour in the
                // middle.
                const QRect done = qtlist::ToQRect(CRect(inner.left, inner.top, inner.left + filled, inner.bottom));
                const QRect rest = qtlist::ToQRect(CRect(inner.left + filled, inner.top, inner.right, inner.bottom));
                DrawText(*painter, info, qtlist::ToQRect(inner), done,
                         qtlist::Resolve(list.ProgressTextColour(info), palette));
                DrawText(*painter, info, qtlist::ToQRect(inner), rest,
                         qtlist::Resolve(list.TextColour(info, true, false), palette));
            }
        } else {
            fill(textArea, list.Background(info, plainText));
            if (!info.text.empty()) {
                SelectFont(*painter, info);
                QRect area = qtlist::ToQRect(textArea);
                // setLeft keeps the right edge, so the text area loses 2 pixels of width, 50
                // becoming 48, and eliding works with the smaller figure.
                area.setLeft(area.left() + 2);
                DrawText(*painter, info, area, area,
                         qtlist::Resolve(list.TextColour(info, info.noSelectionColours, false), palette));
            }
        }
        if (list.HasFocusRect(info)) {
            QStyleOptionFocusRect focus;
            focus.rect = qtlist::ToQRect(textArea);
            focus.state = QStyle::State_HasFocus;
            m_view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_view);
        }
        painter->restore();
    }

private:
    static void SelectFont(QPainter& painter, const CListCellInfo& info)
    {
        // Starting from the painter's current font keeps the family and size; bold and italic
        // follow the record, and are switched off as well as on.
        QFont font = painter.font();
        font.setBold(info.bold);
        font.setItalic(info.italic);
        painter.setFont(font);
    }
    // The text as it stands: the painter takes an "&" literally, so the doubling the
    // desktop's text drawing needs has no place here.
    static void DrawText(QPainter& painter, const CListCellInfo& info, const QRect& area, const QRect& clip,
                         const QColor& colour)
    {
        // An empty clip draws nothing, so the progress branch needs no test for a bar that is
        // quite empty or quite full.
        if (!colour.isValid() || clip.isEmpty())
            return;
        // Centre is tested before right, and left is what remains when neither flag is set.
        // Without DT_VCENTER the text sits at the top.
        Qt::Alignment align = Qt::AlignLeft;
        if (info.textFormat & DT_CENTER)
            align = Qt::AlignHCenter;
        else if (info.textFormat & DT_RIGHT)
            align = Qt::AlignRight;
        align |= (info.textFormat & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
        QString text = QString::fromStdString(info.text);
        // The width measured is that of the whole area, not of the clip, so both passes over a
        // progress bar shorten the text alike.
        if (info.textFormat & DT_END_ELLIPSIS)
            text = painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width());
        painter.save();
        painter.setClipRect(clip);
        painter.setPen(colour);
        painter.drawText(area, static_cast<int>(align) | Qt::TextSingleLine, text);
        painter.restore();
    }

    QQuickListWidget* m_view;
};

} // namespace

QQuickListWidget::QQuickListWidget(QWidget* parent) : QTableView(parent)
{
    // The core comes before setModel and the header calls, because these can lead to overrides
    // such as scrollContentsBy, which use m_list without a test. Its parent stays null until
    // SetListParent gives one.
    m_list = std::make_unique<CQuickList>(*this, nullptr);
    m_model = new QuickListModel(this);
    setModel(m_model);
    setItemDelegate(new QuickListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(false);
    verticalHeader()->hide();
    // A font height of 16 gives rows of 20. RowsPerPage divides by this same default size, so it
    // relies on rows keeping it.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // A right click on the header goes to the parent with the column and the screen point.
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's point is in header coordinates, hence the mapping from the header. Right of the
    // last column logicalIndexAt gives -1, which is passed on as it is.
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QPoint screen = horizontalHeader()->mapToGlobal(at);
        m_list->OnHeaderRightClick(horizontalHeader()->logicalIndexAt(at), CPoint(screen.x(), screen.y()));
    });
}

// The edit is a child of the viewport, which the base class destroys after m_list is gone. Taking
// the filter off first keeps the edit's last events away from this widget.
QQuickListWidget::~QQuickListWidget()
{
    if (m_editor)
        m_editor->removeEventFilter(this);
}

void QQuickListWidget::SetColumns(const std::vector<std::pair<std::string, int>>& columns, int alignment)
{
    std::vector<std::string> headers;
    for (const auto& c : columns)
        headers.push_back(c.first);
    const Qt::Alignment align = alignment == HDF_CENTER  ? Qt::AlignHCenter
                                : alignment == HDF_RIGHT ? Qt::AlignRight
                                                         : Qt::AlignLeft;
    // One alignment serves all columns. The model gets it as Qt flags for the header, while
    // m_alignments keeps the HDF value that ColumnFormat hands back to the core.
    m_model->SetHeaders(headers, align | Qt::AlignVCenter);
    m_alignments.assign(columns.size(), alignment);
    // Widths come after the headers, since the sections they apply to exist only once the model
    // has been reset.
    for (std::size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(static_cast<int>(i), columns[i].second);
}

// The current cell and whether its row was selected are noted before the reset and put back if the
// row still exists. Going from 10 rows to 5 keeps row 3 current, but with row 7 no cell is current
// afterwards.
void QQuickListWidget::SetItemCount(int rows)
{
    const QModelIndex current = currentIndex();
    const bool selected = current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex());
    setUpdatesEnabled(false);
    m_model->SetRows(rows);
    if (current.isValid() && current.row() < rows) {
        setCurrentIndex(m_model->index(current.row(), current.column()));
        // In this selection mode setCurrentIndex also selects the row, so a row that was current
        // but not selected has to be cleared again.
        if (!selected)
            selectionModel()->clearSelection();
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void QQuickListWidget::RedrawCell(int row, int column)
{
    viewport()->update(visualRect(m_model->index(row, column)));
}

int QQuickListWidget::RowCount() const { return m_model->rowCount(); }
int QQuickListWidget::ColumnCount() const { return m_model->columnCount(); }
int QQuickListWidget::ColumnWidth(int column) const { return columnWidth(column); }

int QQuickListWidget::ColumnFormat(int column) const
{
    // A column without a stored alignment counts as left.
    return column >= 0 && column < static_cast<int>(m_alignments.size()) ? m_alignments[static_cast<std::size_t>(column)]
                                                                         : HDF_LEFT;
}

bool QQuickListWidget::IsRowSelected(int row) const
{
    // A view has no selection model until a model has been set.
    return selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
}

int QQuickListWidget::FocusedRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
bool QQuickListWidget::HasFocus() const { return hasFocus(); }
CRect QQuickListWidget::CellRect(int row, int column) const { return ToCRect(visualRect(m_model->index(row, column))); }
CRect QQuickListWidget::ClientRect() const { return ToCRect(viewport()->rect()); }

int QQuickListWidget::TopRow() const
{
    // rowAt gives -1 when no row lies at the top, as in an empty list; the caller then gets 0.
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

int QQuickListWidget::RowsPerPage() const
{
    // Counts whole rows only: a viewport height of 110 with rows of 20 gives 5.
    const int height = verticalHeader()->defaultSectionSize();
    return height > 0 ? viewport()->height() / height : 0;
}

// Goes negative once the list is scrolled to the right: 30 pixels of scroll give -30.
int QQuickListWidget::RowLeft() const { return columnViewportPosition(0); }

bool QQuickListWidget::EnsureRowVisible(int row) { return qtlist::EnsureRowVisible(*this, row, RowCount()); }

void QQuickListWidget::ScrollHorizontally(int dx) { qtlist::ScrollHorizontally(*this, dx); }

void QQuickListWidget::InvalidateRect(const CRect& rect) { viewport()->update(qtlist::ToQRect(rect)); }

void QQuickListWidget::OpenEdit(const CRect& rect, int alignment, const std::string& text)
{
    // As a child of the viewport the edit shares its coordinates with CellRect and ClientRect.
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName("quickEdit");
    m_editor->setFont(font());
    m_editor->setAlignment(alignment == HDF_CENTER  ? Qt::AlignHCenter
                           : alignment == HDF_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft);
    m_editor->setGeometry(qtlist::ToQRect(rect));
    m_editor->setText(QString::fromStdString(text));
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus();
    // The caret goes to the end with nothing selected, so typing adds to the text instead of
    // replacing it.
    m_editor->end(false);
}

std::string QQuickListWidget::EditText() const { return m_editor ? m_editor->text().toStdString() : std::string(); }

void QQuickListWidget::CloseEdit()
{
    if (!m_editor)
        return;
    // The edit is forgotten and its filter removed before hide, because hiding a focused widget
    // sends FocusOut, which would otherwise reach OnEditFocusLost in the middle of closing.
    // deleteLater allows a close from inside the edit's own event, where deleting at once would
    // pull the object from under Qt. A second call finds null and returns.
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
}

void QQuickListWidget::TakeFocus() { setFocus(); }

bool QQuickListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_list->OnEditReturn();
                // Swallowed, so the line edit does not act on the key as well.
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_list->OnEditEscape();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Reported but not swallowed: the line edit still needs the event for its own focus
            // handling.
            m_list->OnEditFocusLost();
        }
    }
    return QTableView::eventFilter(watched, event);
}

// Keys pass through three stages: mapped keys go to OnKeyDown, one-character text goes to OnChar,
// and what the core turns down goes to Qt. A mapped key that OnKeyDown refuses can still reach the
// later two.
void QQuickListWidget::keyPressEvent(QKeyEvent* event)
{
    int key = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = VK_RETURN;
        break;
    case Qt::Key_F2:
        key = VK_F2;
        break;
    case Qt::Key_Left:
        key = VK_LEFT;
        break;
    case Qt::Key_Right:
        key = VK_RIGHT;
        break;
    default:
        break;
    }
    if (key != 0 && m_list->OnKeyDown(key)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // The second argument is 1 for a first press and 2 for an auto-repeat, however long the key is
    // held.
    if (text.size() == 1 && m_list->OnChar(text.at(0).unicode(), event->isAutoRepeat() ? 2 : 1)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void QQuickListWidget::keyboardSearch(const QString& search)
{
    // The search starts at the focused row, or at row 0 when there is none. A negative result
    // leaves the current cell alone.
    const int start = FocusedRow() < 0 ? 0 : FocusedRow();
    const int row = m_list->FindItem(start, search.toStdString());
    if (row < 0)
        return;
    const int column = m_list->GetNavigationColumn();
    setCurrentIndex(m_model->index(row, column));
}

void QQuickListWidget::mousePressEvent(QMouseEvent* event)
{
    // The base runs first, so the current cell and the selection are already up to date when
    // OnClick reaches the core.
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        m_list->OnClick(index.row(), index.column(), CPoint(event->position().toPoint().x(), event->position().toPoint().y()));
}

// Qt sends this event in place of the second press, so a double click gives the core one OnClick
// and one OnDoubleClick. A left double click never reaches the base.
void QQuickListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const QModelIndex index = indexAt(p);
    if (index.isValid())
        m_list->OnDoubleClick(index.row(), index.column(), CPoint(p.x(), p.y()));
}

// The list sees no mouse moves: hovering never selects.
void QQuickListWidget::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void QQuickListWidget::wheelEvent(QWheelEvent* event)
{
    // Told to the core even when the wheel moves nothing, as at the end of the list. When it does
    // move, scrollContentsBy reports it again, so OnScroll has to bear repeated calls.
    m_list->OnScroll();
    QTableView::wheelEvent(event);
}

void QQuickListWidget::scrollContentsBy(int dx, int dy)
{
    // Scroll bars, keys and code that moves the bars end up here, so the core also hears of
    // scrolling that no wheel caused.
    m_list->OnScroll();
    QTableView::scrollContentsBy(dx, dy);
}

bool QQuickListWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const std::string tip = index.isValid() ? m_list->ToolTipText(index.row(), index.column()) : std::string();
        // An empty tip also takes down one still showing from another cell. True is returned
        // either way, so the base does not look for a tip in the model.
        if (tip.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromStdString(tip), viewport());
        }
        return true;
    }
    return QTableView::viewportEvent(event);
}

void QQuickListWidget::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!m_list->ShowsEmptyText())
        return;
    // Made on the viewport, the surface this event paints, and after the base has finished, so the
    // text lies on top.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    QRect area = viewport()->rect();
    // setTop keeps the bottom edge, so the text starts 10 pixels down and can wrap over the
    // remaining height.
    area.setTop(10);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(m_list->m_emptyText));
}
