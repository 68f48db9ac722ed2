// The bar at the left of the main window: the document's sails, the fibre groups of
// the selected sail and the analysis sets, with check boxes choosing what the design
// view shows; the heel, pole and sheeting angles; and the material colours of the
// selected sail. The document is looked up anew for every event; without one every
// handler does nothing. The toolkit's bar adapts these handlers and its three quick
// lists ask their cells here.
#pragma once

#include "viewer/core/CQuickList.h"

#include <functional>
#include <string>

class CBasicSail;
class CSailglanceDoc;

enum class SailBarList { Sails, FibreGroups, Analyses };

// What the bar asks of its window.
class SailChoiceBarHost {
public:
    virtual ~SailChoiceBarHost() = default;
    virtual void SetRowCount(SailBarList list, int rows) = 0;
    virtual void RedrawCell(SailBarList list, int row, int column) = 0;
    virtual void EnableSheetEdit(bool on) = 0;
    virtual void EnableFibreList(bool on) = 0;
    // The three edits show the angle fields.
    virtual void ShowAngles(double sheet, double pole, double heel) = 0;
    virtual void RedrawAllViews() {}
    // Runs the material colours dialog on the sail; true for OK.
    virtual bool RunMaterialColours(CBasicSail* sail) = 0;
    // The framework's message for an edit that holds no number.
    virtual void BadNumber(int /*editId*/) {}
};

class CSailChoiceDialogBar {
public:
    enum : int { kSailList = 1003, kFibreList = 1009, kAnalysisList = 1005,
                 kSheetEdit = 1004, kPoleEdit = 1015, kHeelEdit = 1013, kEditColours = 1018 };

    CSailChoiceDialogBar(std::function<CSailglanceDoc*()> document, SailChoiceBarHost& host)
        : m_document(std::move(document)), m_host(host)
    {
    }

    // The lists' columns: header and width for the DPI factor.
    static std::vector<std::pair<std::string, int>> Columns(SailBarList list, int dpiFactor);
    // The colours of a row by its parity.
    static void SetRowColours(CListCellInfo& cell);

    void OnInitDialog();
    // The relay's "design changed": the sail and analysis lists follow the document.
    void OnDesignChanged();
    void GetCell(SailBarList list, CListCellInfo& cell);
    void OnCellClick(SailBarList list, const QuickListCellClick& click);
    void SelectSail(int index);
    // OK: the three edits' texts, read sheet, pole, heel; an edit that is no number
    // keeps its old value and the ones after it, as the framework's exchange stops.
    void OnOK(const std::string& sheet, const std::string& pole, const std::string& heel);
    void OnEditColours();
    bool IsEditColoursEnabled() const;

    int GetSelectedSail() const { return m_selectedSail; }
    double m_sheetAngle = 0.0;
    double m_poleAngle = 0.0;
    double m_heelAngle = 0.0;

private:
    CSailglanceDoc* Document() const { return m_document ? m_document() : nullptr; }
    bool SelectedSailExists(const CSailglanceDoc& doc) const;

    std::function<CSailglanceDoc*()> m_document;
    SailChoiceBarHost& m_host;
    int m_selectedSail = -1;
};
