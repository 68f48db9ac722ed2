// The quick list on the toolkit: a table view over an owner-data model (a row count,
// nothing stored) whose delegate paints every cell from the core's cell record, with a
// line edit as the in-place edit. Keys, clicks, type-ahead, tool tips, scrolling and
// the empty-list text go through the core.
#pragma once

#include "viewer/core/CQuickList.h"

#include <QTableView>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QuickListModel;

class QQuickListWidget : public QTableView, public QuickListView {
public:
    explicit QQuickListWidget(QWidget* parent = nullptr);
    ~QQuickListWidget() override;

    CQuickList& List() { return *m_list; }
    void SetListParent(QuickListParent* parent) { m_list->SetParent(parent); }
    // Columns: header, width and alignment (HDF_*).
    void SetColumns(const std::vector<std::pair<std::string, int>>& columns, int alignment);
    void SetItemCount(int rows);
    void SetFullRowSelect(bool on) { m_fullRow = on; }
    // The open in-place edit, null when none.
    QLineEdit* Editor() const { return m_editor; }
    // Repaints one cell.
    void RedrawCell(int row, int column);

    // QuickListView
    int RowCount() const override;
    int ColumnCount() const override;
    int ColumnWidth(int column) const override;
    int ColumnFormat(int column) const override;
    bool IsRowSelected(int row) const override;
    int FocusedRow() const override;
    bool HasFocus() const override;
    bool FullRowSelect() const override { return m_fullRow; }
    bool ShowSelectionAlways() const override { return m_showSelectionAlways; }
    CRect CellRect(int row, int column) const override;
    CRect ClientRect() const override;
    int TopRow() const override;
    int RowsPerPage() const override;
    int RowLeft() const override;
    bool EnsureRowVisible(int row) override;
    void ScrollHorizontally(int dx) override;
    void InvalidateRect(const CRect& rect) override;
    void OpenEdit(const CRect& rect, int alignment, const std::string& text) override;
    std::string EditText() const override;
    void CloseEdit() override;
    void TakeFocus() override;

    bool m_showSelectionAlways = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    std::unique_ptr<CQuickList> m_list;
    QuickListModel* m_model = nullptr;
    std::vector<int> m_alignments;
    bool m_fullRow = false;
    QLineEdit* m_editor = nullptr;
};
