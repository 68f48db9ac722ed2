/*
 * Supplies three lists, of sails, the selected sail's fibre groups and analyses, with cells from
 * the document, and turns clicks on their check boxes into changes of that document.
 * m_selectedSail links the lists: a click in the sail list sets it through SelectSail, which
 * refills the fibre list and the sheet angle. The angles are kept in members, shown through m_host
 * and handed to the document in OnOK. Document() may give null, so methods that use it test it,
 * and stored indexes are checked again before use.
 */
#include "viewer/core/CSailChoiceDialogBar.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "platform/NumericLocale.h"
#include "sail/CBasicSail.h"
#include "viewer/core/CSailglanceDoc.h"

#include <cstdlib>

using namespace listctl;

// The order of the columns is a contract: GetCell and OnCellClick address them by index, so in the
// fibre list 1 is Show and 2 is Show All. Widths are multiplied by c, so 45 becomes 90 when c is
// 2.
std::vector<std::pair<std::string, int>> CSailChoiceDialogBar::Columns(SailBarList list, int c)
{
    switch (list) {
    case SailBarList::Sails:
        return {{"Name", 150 * c}, {"Show", 45 * c}};
    case SailBarList::FibreGroups:
        return {{"Name", 76 * c}, {"Show", 45 * c}, {"Show All", 75 * c}};
    case SailBarList::Analyses:
        return {{"Name", 76 * c}, {"Cp", 45 * c}, {"Disp", 45 * c}};
    }
    return {};
}

// Even and odd rows get two alternating sets, apart from the hot text colour, which both share.
// The fields are set explicitly, so the list's system colours do not replace them.
void CSailChoiceDialogBar::SetRowColours(CListCellInfo& cell)
{
    const bool even = cell.row % 2 == 0;
    cell.textColour = even ? 0x14050A : 0x280A28;
    cell.backgroundColour = even ? 0xFFB4B4 : 0xFFDCDC;
    cell.hotTextColour = 0x960AAA;
    cell.selectedTextColour = even ? 0x80C8F0 : 0x80FAF0;
    cell.selectedBackgroundColour = even ? 0x60001E : 0x60321E;
    cell.selectedBackgroundColourNoFocus = even ? 0x781414 : 0x783C14;
    cell.navigationTextColour = even ? 0xE6DCC8 : 0xE6C8C8;
    cell.navigationBackgroundColour = even ? 0x463C8C : 0x4646A0;
}

// The sheet angle belongs to a sail, so its edit stays disabled until SelectSail finds one. Zero
// rows keep the lists from asking for cells at this point.
void CSailChoiceDialogBar::OnInitDialog()
{
    m_host.ShowAngles(m_sheetAngle, m_poleAngle, m_heelAngle);
    m_host.EnableSheetEdit(false);
    m_host.SetRowCount(SailBarList::Sails, 0);
    m_host.SetRowCount(SailBarList::FibreGroups, 0);
    m_host.SetRowCount(SailBarList::Analyses, 0);
}

// The fibre list is not counted here, since its rows depend on the selected sail; SelectSail sets
// them.
void CSailChoiceDialogBar::OnDesignChanged()
{
    CSailglanceDoc* doc = Document();
    if (!doc)
        return;
    m_host.SetRowCount(SailBarList::Sails, doc->GetNumSails());
    m_host.SetRowCount(SailBarList::Analyses, doc->GetNumAnalyses());
}

// The stored index can outlive the sail it named when the document changes, so it is checked
// against the current count and for a null sail before each use.
bool CSailChoiceDialogBar::SelectedSailExists(const CSailglanceDoc& doc) const
{
    return m_selectedSail >= 0 && m_selectedSail < doc.GetNumSails() && doc.GetSail(m_selectedSail);
}

void CSailChoiceDialogBar::GetCell(SailBarList list, CListCellInfo& cell)
{
    cell.editable = false;
    cell.noSelectionColours = false;
    // The colours come before the document test, so a row is striped even when there is no content
    // to show.
    SetRowColours(cell);
    CSailglanceDoc* doc = Document();
    if (!doc)
        return;
    const int row = cell.row;
    const auto checkBox = [&cell](bool checked, bool inactive) {
        cell.checkBox = true;
        cell.checkBoxWithoutSelectionBackground = true;
        cell.checkBoxStyle = (checked ? DFCS_CHECKED : 0u) | (inactive ? DFCS_INACTIVE : 0u);
    };
    switch (list) {
    case SailBarList::Sails:
        // A list's row count may lag behind the document, so the row is checked here and an
        // outdated one stays blank.
        if (row < 0 || row >= doc->GetNumSails())
            return;
        if (cell.column == 0)
            cell.text = doc->GetSailName(row).GetString();
        else if (cell.column == 1)
            checkBox(doc->IsSailShown(row), false);
        return;
    case SailBarList::FibreGroups: {
        CBasicSail* sail = SelectedSailExists(*doc) ? doc->GetSail(m_selectedSail) : nullptr;
        CSailFiberLayout* layout = sail ? sail->GetFiberLayout() : nullptr;
        // Sail, layout, row and group are tested in turn, as each step may yield nothing; the cell
        // then keeps just its colours.
        CSailFiberBundle* group = layout && row >= 0 && row < layout->GetNumFibers() ? layout->GetFiberAt(row) : nullptr;
        if (!group)
            return;
        if (cell.column == 0)
            cell.text = group->GetName().GetString();
        else if (cell.column == 1)
            checkBox(group->Show(), false);
        else if (cell.column == 2)
            checkBox(group->ShowAll(), !group->Show());
        return;
    }
    case SailBarList::Analyses:
        if (row < 0 || row >= doc->GetNumAnalyses())
            return;
        if (cell.column == 0)
            cell.text = doc->GetAnalysisName(row).GetString();
        else if (cell.column == 1)
            checkBox(doc->IsAeroResultShown(row), false);
        else if (cell.column == 2)
            checkBox(doc->IsStructResultShown(row), false);
        return;
    }
}

// Each branch changes the document first, then repaints the affected cells, then the views, so
// that drawing sees the new state.
void CSailChoiceDialogBar::OnCellClick(SailBarList list, const QuickListCellClick& click)
{
    CSailglanceDoc* doc = Document();
    if (!doc)
        return;
    switch (list) {
    case SailBarList::Sails:
        if (click.row < 0 || click.row >= doc->GetNumSails())
            return;
        // A click on the Show box toggles the sail and goes on to select it; a click elsewhere in
        // the row only selects it.
        if (click.onCheckBox && click.column == 1) {
            doc->SetSailShown(click.row, !doc->IsSailShown(click.row));
            m_host.RedrawCell(list, click.row, 1);
            m_host.RedrawAllViews();
        }
        SelectSail(click.row);
        return;
    case SailBarList::FibreGroups: {
        if (!click.onCheckBox || !SelectedSailExists(*doc))
            return;
        CSailFiberLayout* layout = doc->GetSail(m_selectedSail)->GetFiberLayout();
        CSailFiberBundle* group =
            layout && click.row >= 0 && click.row < layout->GetNumFibers() ? layout->GetFiberAt(click.row) : nullptr;
        if (!group)
            return;
        if (click.column == 1) {
            group->SetShow(!group->Show());
            m_host.RedrawCell(list, click.row, 1);
            // The Show All cell is repainted as well, because its inactive look depends on Show.
            m_host.RedrawCell(list, click.row, 2);
        } else if (click.column == 2) {
            group->SetShowAll(!group->ShowAll());
            m_host.RedrawCell(list, click.row, 2);
        } else {
            return;
        }
        // Reached only after one of the two flags has changed; the sail is marked for rebuilding
        // before the views are redrawn.
        doc->SetSailRebuild(m_selectedSail, true);
        m_host.RedrawAllViews();
        return;
    }
    case SailBarList::Analyses:
        if (!click.onCheckBox || click.row < 0 || click.row >= doc->GetNumAnalyses())
            return;
        if (click.column == 1)
            doc->ShowAeroResult(click.row, !doc->IsAeroResultShown(click.row));
        else if (click.column == 2)
            doc->ShowStructResult(click.row, !doc->IsStructResultShown(click.row));
        else
            return;
        m_host.RedrawCell(list, click.row, click.column);
        // Called after the flag has been toggled, so that the mode is worked out from the new set
        // of shown results.
        doc->UpdateResultMode();
        // The document cannot reach the views: the bar redraws them for it.
        m_host.RedrawAllViews();
        return;
    }
}

// A negative index, or one without a sail, clears the fibre list and disables the sheet edit. The
// sheet angle then keeps its last value, and the pole and heel angles are not touched in either
// case.
void CSailChoiceDialogBar::SelectSail(int index)
{
    CSailglanceDoc* doc = Document();
    m_selectedSail = index;
    CBasicSail* sail = doc && index >= 0 ? doc->GetSail(index) : nullptr;
    if (!sail) {
        m_host.EnableSheetEdit(false);
        m_host.EnableFibreList(false);
        m_host.SetRowCount(SailBarList::FibreGroups, 0);
    } else {
        m_host.EnableSheetEdit(true);
        m_sheetAngle = sail->GetSheetingAngle();
        CSailFiberLayout* layout = sail->GetFiberLayout();
        // A sail may have no fibre layout; its list is then disabled and emptied while the sheet
        // edit stays usable.
        m_host.EnableFibreList(layout != nullptr);
        m_host.SetRowCount(SailBarList::FibreGroups, layout ? layout->GetNumFibers() : 0);
    }
    m_host.ShowAngles(m_sheetAngle, m_poleAngle, m_heelAngle);
}

namespace {

// The framework's exchange of a double: a number with optional blanks around it.
bool ParseAngle(const std::string& text, double& value)
{
    // strtod takes its decimal sign from the locale in force, so the scope has to be open before
    // the call.
    platform::CLocaleScope cLocale;
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // No digits were consumed, as with an empty or blank field. Together with the test for
    // trailing characters this accepts " 12.5 " and rejects "12x"; value is written only on
    // success.
    if (end == begin)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    value = v;
    return true;
}

} // namespace

void CSailChoiceDialogBar::OnOK(const std::string& sheet, const std::string& pole, const std::string& heel)
{
    CSailglanceDoc* doc = Document();
    if (!doc)
        return;
    // Pairs each text with the member it fills and the edit to report. The order decides which
    // field is named when several are wrong.
    const std::pair<const std::string*, std::pair<double*, int>> edits[] = {
        {&sheet, {&m_sheetAngle, kSheetEdit}}, {&pole, {&m_poleAngle, kPoleEdit}}, {&heel, {&m_heelAngle, kHeelEdit}}};
    for (const auto& edit : edits) {
        if (!ParseAngle(*edit.first, *edit.second.first)) {
            m_host.BadNumber(edit.second.second);
            // Stops at the first bad field: angles parsed before it are already stored, while it
            // and those after it keep their former values. The three members are passed on below
            // in either case.
            break;
        }
    }
    doc->SetHeelAngle(m_heelAngle);
    doc->SetPoleAngle(m_poleAngle);
    // Heel and pole angles apply to the document as a whole, but the sheet angle needs a selected
    // sail to receive it.
    if (SelectedSailExists(*doc))
        doc->SetSheetingAngle(m_selectedSail, m_sheetAngle);
    doc->SetRigChanged(true);
    m_host.RedrawAllViews();
}

// Uses the same condition that OnEditColours tests before it runs the dialog.
bool CSailChoiceDialogBar::IsEditColoursEnabled() const
{
    CSailglanceDoc* doc = Document();
    return doc && SelectedSailExists(*doc);
}

void CSailChoiceDialogBar::OnEditColours()
{
    CSailglanceDoc* doc = Document();
    if (!doc || !SelectedSailExists(*doc))
        return;
    // The sail is marked for rebuilding only if the host reports true; otherwise the document is
    // left as it was.
    if (m_host.RunMaterialColours(doc->GetSail(m_selectedSail)))
        doc->SetSailRebuild(m_selectedSail, true);
}
