/*
 * Puts the core's CComboListCtrl on a Qt table: the control decides what clicks and edits do, and
 * the widget answers its questions about geometry, focus and text. Cell texts live in the model,
 * while cell colours are asked from the control at each paint. A left press goes to the control,
 * which can call back for the default selection or for an in-place editor. One editor at a time is
 * held in m_editor, a child of the viewport; its keys and loss of focus go to the core's editor
 * singletons, and CloseEditor takes it down.
 */
#include "viewer/qt/QComboListWidget.h"

#include "viewer/qt/QtListColours.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

using namespace listctl;
using qtlist::ToCRect;

// Stored texts, with each cell's background from the list's colour table.
class ComboListModel : public QAbstractTableModel {
public:
    // Keeps a reference to the list, which therefore has to exist before the model does.
    ComboListModel(const CComboListCtrl& list, QObject* parent) : QAbstractTableModel(parent), m_list(list) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(Text(index.row(), index.column()));
        if (role == Qt::BackgroundRole) {
            if (const auto colour = m_list.CellColour(index.row(), index.column()))
                return qtlist::FromColorRef(*colour);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_headers.size()))
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(m_headers[static_cast<std::size_t>(section)]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
        return {};
    }
    // Outside the table this gives an empty text, so callers need not check the range. The lookup
    // relies on each row having as many texts as there are headers, which SetHeaders and SetRows
    // maintain.
    std::string Text(int row, int column) const
    {
        if (row < 0 || row >= static_cast<int>(m_texts.size()) || column < 0 ||
            column >= static_cast<int>(m_headers.size()))
            return {};
        return m_texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    void SetText(int row, int column, const std::string& text)
    {
        if (row < 0 || row >= static_cast<int>(m_texts.size()) || column < 0 ||
            column >= static_cast<int>(m_headers.size()))
            return;
        m_texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
        emit dataChanged(index(row, column), index(row, column));
    }
    // Texts already stored survive a change of columns: rows are cut or padded with empty texts to
    // the new width.
    void SetHeaders(std::vector<std::string> headers)
    {
        beginResetModel();
        m_headers = std::move(headers);
        for (auto& row : m_texts)
            row.resize(m_headers.size());
        endResetModel();
    }
    // Starts afresh: earlier texts are dropped even when the count stays the same. A negative
    // count gives no rows.
    void SetRows(int rows)
    {
        beginResetModel();
        m_texts.assign(static_cast<std::size_t>(rows > 0 ? rows : 0), std::vector<std::string>(m_headers.size()));
        endResetModel();
    }

private:
    const CComboListCtrl& m_list;
    std::vector<std::string> m_headers;
    std::vector<std::vector<std::string>> m_texts;
};

QComboListWidget::QComboListWidget(QWidget* parent) : QTableView(parent)
{
    m_list = std::make_unique<CComboListCtrl>(*this, nullptr);
    m_model = new ComboListModel(*m_list, this);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

// The core goes first, while this object can still answer its calls. An editor left after that is
// a child destroyed later by the base class, so its filter must not lead back here.
QComboListWidget::~QComboListWidget()
{
    // The core closes an editor open over this list through CloseEditor.
    m_list.reset();
    if (m_editor)
        m_editor->removeEventFilter(this);
}

QComboBox* QComboListWidget::ComboEditor() const { return qobject_cast<QComboBox*>(m_editor); }
QLineEdit* QComboListWidget::LineEditor() const { return qobject_cast<QLineEdit*>(m_editor); }

void QComboListWidget::SetColumns(const std::vector<std::pair<std::string, int>>& columns)
{
    std::vector<std::string> headers;
    for (const auto& c : columns)
        headers.push_back(c.first);
    // Headers come first, because a width can only be set on a column the model already has.
    m_model->SetHeaders(headers);
    for (std::size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(static_cast<int>(i), columns[i].second);
}

void QComboListWidget::SetRowCount(int rows) { m_model->SetRows(rows); }
int QComboListWidget::RowCount() const { return m_model->rowCount(); }

// An empty table has no row at the top edge, which is reported as row 0.
int QComboListWidget::TopRow() const
{
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

// Counts whole rows only: a viewport 200 high with rows of 22 gives 9.
int QComboListWidget::RowsPerPage() const
{
    const int height = verticalHeader()->defaultSectionSize();
    return height > 0 ? viewport()->height() / height : 0;
}

// In viewport coordinates, so the result moves with scrolling: columns of 80 and 120 scrolled
// right by 30 give left -30 and right 170. An unknown row or a table without columns gives an
// empty rectangle.
CRect QComboListWidget::RowBounds(int row) const
{
    if (row < 0 || row >= RowCount() || ColumnCount() == 0)
        return CRect();
    const int top = rowViewportPosition(row);
    int width = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        width += columnWidth(c);
    const int left = columnViewportPosition(0);
    return CRect(left, top, left + width, top + rowHeight(row));
}

int QComboListWidget::ColumnCount() const { return m_model->columnCount(); }
int QComboListWidget::ColumnWidth(int column) const { return columnWidth(column); }
CRect QComboListWidget::ClientRect() const { return ToCRect(viewport()->rect()); }

// Lets Qt apply its own selection to the press now being handled. The arguments are not needed, as
// the original event is at hand in m_press; outside a press this does nothing.
void QComboListWidget::DefaultClick(CPoint, bool, bool)
{
    if (m_press)
        QTableView::mousePressEvent(m_press);
}

bool QComboListWidget::IsRowFocused(int row) const { return currentIndex().isValid() && currentIndex().row() == row; }

void QComboListWidget::SetRowFocused(int row)
{
    // NoUpdate moves the focus row and leaves the selection as it is.
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

bool QComboListWidget::HasFocus() const { return hasFocus(); }
void QComboListWidget::TakeFocus() { setFocus(); }
std::string QComboListWidget::ItemText(int row, int column) const { return m_model->Text(row, column); }
void QComboListWidget::SetItemText(int row, int column, const std::string& text) { m_model->SetText(row, column, text); }

bool QComboListWidget::EnsureRowVisible(int row) { return qtlist::EnsureRowVisible(*this, row, RowCount()); }

void QComboListWidget::ScrollHorizontally(int dx) { qtlist::ScrollHorizontally(*this, dx); }

namespace {

// The drop-down: Return and Escape go to the core; choosing an entry closes it up.
class InPlaceComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void keyPressEvent(QKeyEvent* event) override
    {
        // Both keys return without reaching the base class, as the core may have closed this box
        // during the call.
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CInPlaceCombo::GetInstance()->OnChar(VK_RETURN);
            return;
        }
        if (key == Qt::Key_Escape) {
            CInPlaceCombo::GetInstance()->OnChar(VK_ESCAPE);
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

// The text box: the core's character filter and its check of a paste.
class InPlaceLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    void keyPressEvent(QKeyEvent* event) override
    {
        CInPlaceEditComboList* edit = CInPlaceEditComboList::GetInstance();
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            edit->OnKeyDown(key == Qt::Key_Escape ? VK_ESCAPE : VK_RETURN);
            return;
        }
        // A paste is judged as a whole text before anything is inserted; a refused one leaves the
        // box unchanged.
        if (event->matches(QKeySequence::Paste)) {
            const QString clip = QApplication::clipboard()->text();
            if (edit->PasteAllowed(clip.toStdString()))
                paste();
            return;
        }
        const QString text = event->text();
        // Only printable characters are put to the filter: "a" (97) is asked about, while
        // Backspace (8) and Ctrl shortcuts go straight to the base class.
        if (text.size() == 1 && text.at(0).unicode() >= 32 && !(event->modifiers() & Qt::ControlModifier) &&
            !edit->FilterChar(text.at(0).unicode()))
            return;
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

void QComboListWidget::OpenCombo(const CRect& rect, int dropWidth, const std::vector<std::string>& choices)
{
    auto* combo = new InPlaceComboBox(viewport());
    combo->setObjectName("inPlaceCombo");
    combo->setFont(font());
    for (const std::string& choice : choices)
        combo->addItem(QString::fromStdString(choice));
    // Qt selects the first entry added to an empty box; this clears it until SelectComboItem names
    // one.
    combo->setCurrentIndex(-1);
    // The closed box covers the cell; the list below it drops to the rectangle's depth.
    const QRect area = qtlist::ToQRect(rect);
    combo->setGeometry(area.left(), area.top(), area.width(), rowHeight(0) > 0 ? rowHeight(0) : area.height());
    combo->view()->setMinimumWidth(dropWidth);
    // One row's height is taken off for the closed box: a depth of 120 with rows of 20 shows 5
    // entries. The inner maximum prevents a division by zero when there is no row, the outer one
    // keeps at least one entry visible.
    combo->setMaxVisibleItems(std::max(1, area.height() / std::max(1, rowHeight(0)) - 1));
    // The activated signal comes from the user's choice only, so SelectComboItem does not close
    // the box.
    QObject::connect(combo, &QComboBox::activated, combo, [] { CInPlaceCombo::GetInstance()->OnCloseUp(); });
    m_editor = combo;
    combo->installEventFilter(this);
    combo->show();
    combo->setFocus();
}

void QComboListWidget::SelectComboItem(int index)
{
    if (QComboBox* combo = ComboEditor())
        combo->setCurrentIndex(index);
}

void QComboListWidget::OpenEdit(const CRect& rect, const std::string& text)
{
    auto* edit = new InPlaceLineEdit(viewport());
    edit->setObjectName("inPlaceEdit");
    edit->setFont(font());
    edit->setGeometry(qtlist::ToQRect(rect));
    edit->setText(QString::fromStdString(text));
    edit->selectAll();
    // Set before the filter and the focus, because eventFilter recognises the editor by this
    // member.
    m_editor = edit;
    edit->installEventFilter(this);
    edit->show();
    edit->setFocus();
}

std::string QComboListWidget::EditorText() const
{
    if (const QComboBox* combo = ComboEditor())
        return combo->currentText().toStdString();
    if (const QLineEdit* edit = LineEditor())
        return edit->text().toStdString();
    return {};
}

// Harmless when nothing is open. The member is cleared and the filter removed before hiding, since
// hiding takes the focus away and would otherwise report a loss of focus for an edit already
// ending. Deletion is deferred because the call can come from within the editor's own key handler
// or signal.
void QComboListWidget::CloseEditor()
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
}

// Tells the core when the open editor loses the focus, choosing the singleton by the editor's
// kind. The event itself is passed on, so the editor still handles it.
bool QComboListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        // A popup of the combo's own takes the focus without ending the edit.
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() != Qt::PopupFocusReason) {
            if (ComboEditor())
                CInPlaceCombo::GetInstance()->OnFocusLost();
            else
                CInPlaceEditComboList::GetInstance()->OnFocusLost();
        }
    }
    return QTableView::eventFilter(watched, event);
}

void QComboListWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    // Valid only during this call, for DefaultClick; it is cleared afterwards because Qt owns the
    // event.
    m_press = event;
    const QPoint p = event->position().toPoint();
    m_list->OnLButtonDown(CPoint(p.x(), p.y()), event->modifiers() & Qt::ShiftModifier,
                          event->modifiers() & Qt::ControlModifier);
    m_press = nullptr;
}

// A double click is a second press: it does what a press does.
void QComboListWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// Qt comes through here whether the bars, the wheel or code did the scrolling, so the core hears
// of each one, before the contents are moved.
void QComboListWidget::scrollContentsBy(int dx, int dy)
{
    m_list->OnScroll();
    QTableView::scrollContentsBy(dx, dy);
}
