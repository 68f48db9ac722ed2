// The combo list on the toolkit: a table view over a model of stored texts whose cells
// take the core's colours; presses go through the core, which opens the shared
// drop-down (a combo box) or text box (a line edit with the character filter and the
// checked paste) over the cell.
#pragma once

#include "viewer/core/CComboListCtrl.h"

#include <QTableView>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class ComboListModel;

class QComboListWidget : public QTableView, public ComboListView {
public:
    explicit QComboListWidget(QWidget* parent = nullptr);
    ~QComboListWidget() override;

    CComboListCtrl& List() { return *m_list; }
    QWidget* Editor() const { return m_editor; }
    QComboBox* ComboEditor() const;
    QLineEdit* LineEditor() const;

    // ComboListView
    void SetColumns(const std::vector<std::pair<std::string, int>>& columns) override;
    void SetRowCount(int rows) override;
    int RowCount() const override;
    int TopRow() const override;
    int RowsPerPage() const override;
    CRect RowBounds(int row) const override;
    int ColumnCount() const override;
    int ColumnWidth(int column) const override;
    CRect ClientRect() const override;
    void DefaultClick(CPoint point, bool shift, bool control) override;
    bool IsRowFocused(int row) const override;
    void SetRowFocused(int row) override;
    bool HasFocus() const override;
    void TakeFocus() override;
    std::string ItemText(int row, int column) const override;
    void SetItemText(int row, int column, const std::string& text) override;
    bool EnsureRowVisible(int row) override;
    void ScrollHorizontally(int dx) override;
    void OpenCombo(const CRect& rect, int dropWidth, const std::vector<std::string>& choices) override;
    void SelectComboItem(int index) override;
    void OpenEdit(const CRect& rect, const std::string& text) override;
    std::string EditorText() const override;
    void CloseEditor() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<CComboListCtrl> m_list;
    ComboListModel* m_model = nullptr;
    QWidget* m_editor = nullptr;
    QMouseEvent* m_press = nullptr;
};
