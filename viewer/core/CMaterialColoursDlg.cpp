/*
 * Shows one sail's materials in an editable list beside a preview of its cutting pattern, and
 * writes edits straight into the sail. The preview draws the pattern's root zone and keeps the
 * panel areas from that drawing, which a double click searches to find the panel to change. The
 * dialog is the list's parent: the list asks it for choices, reports ended edits and hands it the
 * colour cells. Changes to the number of materials or to a library option go through RebuildList,
 * which sets up the columns, the rows and their texts afresh from the sail. Attach has to come
 * before OnInitDialog, since without a list RebuildList does nothing.
 */
#include "viewer/core/CMaterialColoursDlg.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "platform/MessageSink.h"
#include "platform/NumericLocale.h"
#include "render/library/Material3DData.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/Material.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

// ---------------------------------------------------------------- the preview

CMaterialColoursWnd::CMaterialColoursWnd(CBasicSail* sail) : m_sail(sail)
{
    m_backgroundColour = 0xFFCCD9F2u;
}

CMaterialColoursWnd::~CMaterialColoursWnd() { ClearAreas(); }

// The canvas owns the areas through raw pointers, so they are deleted one by one. Emptying the
// list in the same step keeps HitTestPanel from following a deleted area.
void CMaterialColoursWnd::ClearAreas()
{
    for (ui_rect* area : m_areas)
        delete area;
    m_areas.clear();
}

void CMaterialColoursWnd::DrawCanvas(Gdiplus::Graphics* graphics)
{
    if (!m_sail)
        return;
    if (m_fitPending) {
        FitToSail();
        m_fitPending = false;
    }
    CSailCuttingPattern* pattern = m_sail->GetCuttingPattern();
    if (!pattern)
        return;
    // DrawContentsMaterial is handed the area list, so the last drawing's areas have to go first;
    // otherwise a hit test could find a panel at its old place or zoom.
    ClearAreas();
    const Point2i origin(m_originX, m_originY);
    const double scale = m_zoom * m_userZoom;
    CSailZone& root = pattern->GetRootZone();
    // The fills come first because whatever is drawn later lies on top: the outline and contents
    // would otherwise be covered.
    root.DrawContentsMaterial(*graphics, origin, scale, false, &m_areas, false);
    root.DrawOutline(*graphics, origin, scale, false, static_cast<std::list<selectPoint*>*>(nullptr), nullptr, false);
    root.DrawContents(*graphics, origin, scale, false, static_cast<std::list<selectPoint*>*>(nullptr), nullptr);
}

void CMaterialColoursWnd::FitToSail()
{
    if (!m_sail)
        return;
    const Point3i head = m_sail->GetHead(false, MAST_MAX_BEND);
    const Point3i clew = m_sail->GetClew();
    const Point3i origin = m_sail->GetOrigin(MAST_MAX_BEND);
    const Point3i foot = m_sail->GetMaxCurveFootIntersect();
    const Point3i headAft = m_sail->GetHeadAft();
    const int top = std::max(head.z, headAft.z);
    // The differences are taken in long long, as two distant int coordinates could overflow an
    // int.
    const long long width = static_cast<long long>(clew.x) - origin.x;
    const long long height = std::max({static_cast<long long>(top) - foot.z, static_cast<long long>(top) - origin.z,
                                       static_cast<long long>(top) - clew.z});
    const int clientWidth = ClientRect().Width();
    const int clientHeight = ClientRect().Height();
    // A sail of no extent or a client within its margins has no fit: keep the view.
    if (width <= 0 || height <= 0 || clientWidth <= 80 || clientHeight <= 40)
        return;
    // The smaller ratio lets both directions fit. A client of 880 by 640 and a sail 4000 wide and
    // 6000 high give min(800/4000, 600/6000) = 0.1.
    const double zoom = std::min((clientWidth - 80) / static_cast<double>(width),
                                 (clientHeight - 40) / static_cast<double>(height));
    const double originY = clientHeight - 20 + std::trunc(zoom * foot.z);
    // Centres the sail's width in the client. With the client 880 wide, zoom 0.1, width 4000 and
    // origin.x 0 this is 430 - 200 + 10 = 240, so the sail runs from 240 to 640 about the middle,
    // 440.
    const double originX =
        std::trunc((clientWidth - 20) / 2 - 0.5 * zoom * static_cast<double>(width) - zoom * origin.x) + 10;
    // Converting a double outside the range of int is undefined, so such an origin is refused
    // here. The three members are set only after every check, so zoom and origin stay a matching
    // set.
    if (!std::isfinite(zoom) || !std::isfinite(originX) || !std::isfinite(originY) || std::fabs(originX) > 2e9 ||
        std::fabs(originY) > 2e9)
        return;
    m_zoom = zoom;
    m_originY = static_cast<int>(originY);
    m_originX = static_cast<int>(originX);
}

void CMaterialColoursWnd::SetUserZoom(double zoom)
{
    const double cx = ClientRect().Width() / 2.0;
    const double cy = ClientRect().Height() / 2.0;
    // The origin's distance from the centre grows by the ratio of new to old zoom, so the point at
    // the centre stays put. With the centre at 400 and the origin at 240, going from 1.0 to 2.0
    // moves the origin to (240 - 400) * 2 + 400 = 80. m_userZoom must still hold the old zoom
    // here, and neither zoom may be zero.
    const double ratio = zoom / m_userZoom;
    m_originX = static_cast<int>(std::trunc((m_originX - cx) * ratio + cx));
    m_originY = static_cast<int>(std::trunc((m_originY - cy) * ratio + cy));
    m_userZoom = zoom;
    Invalidate();
}

std::vector<Point2i> CMaterialColoursWnd::PanelPolygon(const ui_rect& area)
{
    const Point2i* p = area.p;
    // Areas hold six points; the last two both at (0, 0) mark an area with four corners.
    const bool four = p[4].x == 0 && p[4].y == 0 && p[5].x == 0 && p[5].y == 0;
    if (four)
        return {p[0], p[1], p[3], p[2]};
    return {p[0], p[1], p[5], p[3], p[2], p[4]};
}

int CMaterialColoursWnd::HitTestPanel(int x, int y, CSailZone*& zone) const
{
    zone = nullptr;
    const Point2i from(x, y);
    // The far end of a test line from the clicked point. A convex outline is crossed once by it
    // when the point is inside, and not at all or twice when outside.
    const Point2i far(-10000, -10000);
    for (const ui_rect* area : m_areas) {
        const std::vector<Point2i> polygon = PanelPolygon(*area);
        int crossings = 0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            Point2i meet;
            // The modulo joins the last corner to the first, closing the outline.
            if (GeomUtil::LineLineIntersect(polygon[i], polygon[(i + 1) % polygon.size()], from, far, meet) != 0)
                ++crossings;
        }
        // The first area in list order that contains the point wins.
        if (crossings == 1) {
            zone = area->zone;
            return area->panelNum;
        }
    }
    return -1;
}

bool CMaterialColoursWnd::OnLButtonDblClk(int x, int y)
{
    CSailZone* zone = nullptr;
    const int panel = HitTestPanel(x, y, zone);
    if (!zone || panel == -1)
        return false;
    zone->NextMaterial(panel);
    Invalidate();
    return true;
}

// ---------------------------------------------------------------- the dialog

const double CMaterialColoursDlg::kZoomTable[kZoomSteps] = {0.1, 0.25, 0.5, 0.75, 1.0, 1.2, 1.5,
                                                            1.75, 2.0, 3.0, 4.0, 5.0, 8.0, 10.0};

CMaterialColoursDlg::CMaterialColoursDlg(CBasicSail* sail) : m_canvas(sail), m_sail(sail) {}

void CMaterialColoursDlg::Attach(CComboListCtrl* list, MaterialColoursHost* host, int dpiFactor)
{
    // The list and host are only borrowed. The list calls back into this dialog from now on, so
    // the dialog must outlive its use as parent.
    m_list = list;
    m_host = host;
    m_dpiFactor = dpiFactor;
    if (m_list)
        m_list->SetParent(this);
}

void CMaterialColoursDlg::OnInitDialog()
{
    if (m_sail && m_sail->GetCuttingPattern())
        m_numMaterials = m_sail->GetCuttingPattern()->GetNumMaterials();
    // The viewer edits without the material library and without 3D materials.
    m_use3D = false;
    UpdateItemCount();
    RebuildList();
    if (m_host)
        m_host->SetZoomLabel(ZoomLabel());
}

void CMaterialColoursDlg::UpdateItemCount()
{
    m_numMaterials = std::min(m_numMaterials, 10);
    m_hiddenItemCount = m_numMaterials;
}

void CMaterialColoursDlg::RebuildColumns()
{
    if (m_list) {
        const int f = m_dpiFactor;
        std::vector<std::pair<std::string, int>> columns = {
            {"#", 25 * f}, {"Name", 160 * f}, {"Colour", 60 * f}, {"Alpha", 60 * f}};
        if (m_use3D)
            columns.emplace_back("3D Material", 100 * f);
        m_list->View().SetColumns(columns);
        m_list->SetComboVScroll(true);
    }
    m_rebuildColumns = false;
}

void CMaterialColoursDlg::RebuildList()
{
    if (!m_list)
        return;
    // Columns are made on the first call and when m_rebuildColumns asks for it; other calls keep
    // the existing ones.
    if (m_rebuildColumns || m_list->View().ColumnCount() == 0)
        RebuildColumns();
    m_numMaterials = std::min(m_numMaterials, 10);
    const int rows = std::max(m_numMaterials, 0);
    m_list->SetCellColourTableSize(rows, 4);
    // Each flag is set either way, because the same list is reused when an option is switched off
    // again. A column may be read-only and a combo or dialog column at once: the read-only mark
    // makes OnBeginLabelEdit refuse the widget's own label editing.
    m_list->SetComboColumn(1, m_useLibrary);
    m_list->SetReadOnlyColumn(1, m_useLibrary);
    m_list->SetReadOnlyColumn(0, true);
    m_list->SetReadOnlyColumn(2, true);
    m_list->SetDialogColumn(2, true);
    m_list->SetComboColumn(4, m_use3D);
    m_list->SetReadOnlyColumn(4, m_use3D);
    // Setting the row count leaves all texts empty, so every row is filled again afterwards.
    m_list->View().SetRowCount(rows);
    for (int row = 0; row < rows; ++row)
        FillRow(row);
    if (m_host)
        m_host->SetSlider(0, kZoomSteps - 1, m_zoomIndex);
}

std::string CMaterialColoursDlg::CellText(int row, int column) const
{
    if (!m_sail)
        return {};
    CString text;
    switch (column) {
    case 0:
        text.Format("%d", row + 1);
        break;
    case 1:
        text = m_sail->GetMaterialName(row);
        break;
    case 3: {
        // EndEdit opens the same locale scope around its atof, so alpha is written and read with
        // one decimal separator.
        platform::CLocaleScope cLocale;
        text.Format("%.2f", static_cast<double>(m_sail->GetMaterialColour(row).a));
        break;
    }
    case 4: {
        const Material3DData* material = GetGlobalSettings()->GetMaterial3DLib().Find(m_sail->GetMaterialID(row));
        if (material)
            text = material->GetName();
        break;
    }
    default:
        break;
    }
    return std::string(text.GetString());
}

void CMaterialColoursDlg::FillRow(int row)
{
    if (!m_list || !m_sail)
        return;
    const int columns = m_use3D ? 5 : 4;
    for (int column = 0; column < columns; ++column)
        if (column != 2)
            m_list->View().SetItemText(row, column, CellText(row, column));
    // Column 2 has no text; the material's colour is shown as the cell's background. The colour
    // table must already be sized for this row.
    m_list->SetCellColour(row, 2, m_sail->GetMaterialColour(row).GetRGB());
}

namespace {

// A whole number with optional blanks around it, as the dialog's integer fields take.
bool ParseWholeNumber(const std::string& text, int& value)
{
    // strtol skips leading blanks and the loop below skips trailing ones, so " 7 " gives 7 while
    // "7a" and "4.5" fail. On failure value is left untouched.
    const char* begin = text.c_str();
    char* end = nullptr;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

void CMaterialColoursDlg::OnNumberChanged(const std::string& text)
{
    // An emptied field is ignored without a message, as it occurs while a new number is being
    // typed.
    if (text.empty())
        return;
    int value = 0;
    if (!ParseWholeNumber(text, value)) {
        AfxMessageBox("Please enter an integer.");
        return;
    }
    if (value <= 0 || value >= 10)
        return;
    m_numMaterials = value;
    // The pattern learns the new count before RebuildList reads the rows' names and colours back
    // from the sail.
    if (m_sail && m_sail->GetCuttingPattern())
        m_sail->GetCuttingPattern()->SetNumMaterials(value);
    UpdateItemCount();
    RebuildList();
    if (m_host)
        m_host->Invalidate();
}

std::string CMaterialColoursDlg::ZoomLabel() const
{
    platform::CLocaleScope cLocale;
    CString label;
    label.Format(" %3.0f%% ", m_canvas.GetUserZoom() * 100.0);
    return std::string(label.GetString());
}

void CMaterialColoursDlg::OnZoomSlider(int position)
{
    m_zoomIndex = position;
    // Position 4 gives 1.0 and the label " 100% ". A position outside the table leaves the zoom as
    // it is.
    if (position >= 0 && position < kZoomSteps)
        m_canvas.SetUserZoom(kZoomTable[position]);
    if (m_host)
        m_host->SetZoomLabel(ZoomLabel());
}

void CMaterialColoursDlg::OnUseLibrary()
{
    // Flips the stored state instead of reading the check box, so it must be called exactly once
    // per click.
    m_useLibrary = !m_useLibrary;
    GetGlobalSettings()->SetPanelsUseMaterialLib(m_useLibrary);
    RebuildList();
}

void CMaterialColoursDlg::OnUse3DMaterials()
{
    m_use3D = !m_use3D;
    if (m_sail)
        m_sail->SetUse3DMaterials(m_use3D);
    // Column 4 exists only with 3D materials on, so the flag must be set before RebuildList, which
    // would otherwise keep the old columns.
    m_rebuildColumns = true;
    UpdateItemCount();
    RebuildList();
}

void CMaterialColoursDlg::GetComboList(CComboListCtrl&, int column, std::vector<std::string>& choices)
{
    // Columns other than 1 and 4 end up with no choices.
    choices.clear();
    GlobalSettings* settings = GetGlobalSettings();
    if (column == 1) {
        for (const Material* material : settings->GetIsoMatLib())
            choices.emplace_back(material->GetName().GetString());
    } else if (column == 4) {
        for (const auto& item : settings->GetMaterial3DLib())
            choices.emplace_back(item.second->GetName().GetString());
    }
}

void CMaterialColoursDlg::EndEdit(CComboListCtrl&, int, const listctl::LabelEditRecord& record)
{
    if (record.row < 0 || !m_sail)
        return;
    if (record.column == 3) {
        colourRef colour = m_sail->GetMaterialColour(record.row);
        platform::CLocaleScope cLocale;
        // A text that is no number gives 0; the value is kept as typed, unclamped.
        colour.SetAlpha(static_cast<float>(std::atof(record.text.c_str())));
        m_sail->SetMaterialColour(colour, record.row);
    } else if (record.column == 4) {
        for (const auto& item : GetGlobalSettings()->GetMaterial3DLib()) {
            // The list gives back only the chosen name, so the id is looked up by it. Among equal
            // names the first found is taken; an unknown name changes nothing.
            if (record.text == item.second->GetName().GetString()) {
                m_sail->SetMaterialID(record.row, item.second->GetId());
                break;
            }
        }
    } else {
        // Serves the name column, whether the text was typed or picked from the library; only the
        // name is stored.
        m_sail->SetMaterialName(record.row, CString(record.text.c_str()));
    }
}

void CMaterialColoursDlg::EditByDialog(CComboListCtrl&, int row, int column)
{
    if (column != 2 || !m_sail || !m_host)
        return;
    colourRef colour = m_sail->GetMaterialColour(row);
    COLORREF chosen = 0;
    // Cancelling leaves the sail untouched. The chooser works with red in the lowest byte: 255,
    // 128, 0 is passed as 0x000080FF.
    if (!m_host->ChooseColour(RGB(colour.GetRedb(), colour.GetGreenb(), colour.GetBlueb()), chosen))
        return;
    colour.SetColour(GetRValue(chosen), GetGValue(chosen), GetBValue(chosen));
    m_sail->SetMaterialColour(colour, row);
    // Refreshes the cell's background from the colour just stored.
    FillRow(row);
    m_host->Invalidate();
}
