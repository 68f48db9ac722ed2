// The sail bar in the main window's left dock: the sails, the selected sail's fibre
// groups and the analysis sets as quick lists with check boxes and row colours, the
// heel, pole and sheet edits, and Edit Colours. Its handlers are the core bar's; the
// frame's relay refreshes it.
#pragma once

#include "viewer/core/CSailChoiceDialogBar.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QQuickListWidget;

class QSailChoiceBar : public QWidget, public SailChoiceBarHost {
public:
    // The document is asked anew for every event; redrawViews repaints the design view.
    QSailChoiceBar(std::function<CSailglanceDoc*()> document, std::function<void()> redrawViews,
                   QWidget* parent = nullptr);
    ~QSailChoiceBar() override;

    CSailChoiceDialogBar& Core() { return *m_core; }
    QQuickListWidget* List(SailBarList list) const;
    QLineEdit* SheetEdit() const { return m_sheet; }
    QLineEdit* PoleEdit() const { return m_pole; }
    QLineEdit* HeelEdit() const { return m_heel; }
    QPushButton* EditColoursButton() const { return m_editColours; }
    // The relay's "design changed".
    void OnDesignChanged();
    // How Edit Colours runs the dialog; by default a modal QMaterialColoursDialog.
    std::function<bool(CBasicSail*)> runColours;

    void SetRowCount(SailBarList list, int rows) override;
    void RedrawCell(SailBarList list, int row, int column) override;
    void EnableSheetEdit(bool on) override;
    void EnableFibreList(bool on) override;
    void ShowAngles(double sheet, double pole, double heel) override;
    void RedrawAllViews() override;
    bool RunMaterialColours(CBasicSail* sail) override;
    void BadNumber(int editId) override;

private:
    class ListParent;
    void UpdateEditColours();
    void OnOK();

    std::unique_ptr<CSailChoiceDialogBar> m_core;
    std::function<void()> m_redrawViews;
    std::unique_ptr<ListParent> m_parents[3];
    QQuickListWidget* m_lists[3] = {nullptr, nullptr, nullptr};
    QLineEdit* m_sheet = nullptr;
    QLineEdit* m_pole = nullptr;
    QLineEdit* m_heel = nullptr;
    QPushButton* m_editColours = nullptr;
};
