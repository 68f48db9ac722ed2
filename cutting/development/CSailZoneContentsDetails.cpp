// The sail's details (lines, marks, texts, crosses, pictures, fibre paths and the job's
// text) handed to every developed panel of a zone, each panel keeping the part that
// falls on it; the zone's seam totals and the boundary arrays the panels read.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "platform/MessageSink.h"
#include "sail/details/PanelRasterImage3dData.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Only DETAIL_LINE goes in as a plain detail line; whatever other type is given is added as an
// edge detail line. Both line routes below pass through here, so they sort types alike.
void AddLine(Panel2d& panel, Point3i* points, int n, PanelEnums::EnumDetailLineType type)
{
    if (type == PanelEnums::DETAIL_LINE)
        panel.AddDetailLine(points, n);
    else
        panel.AddEdgeDetailLine(points, n);
}

// Hands out the vector's own storage, not a copy: the caller must not free it, and the pointer
// dies once get_boundary fills that side again. An empty side gives null and n = 0.
Point3i* Own(std::vector<Point3i>& edge, int& n)
{
    n = static_cast<int>(edge.size());
    return edge.empty() ? nullptr : edge.data();
}

} // namespace

// The value comes back unchanged only when the zone has a single panel of cross type; with several
// panels, or one of another type, the line still goes to every panel but the result is 0.0. The
// type check comes before the static cast, which has no check of its own.
double CSailZoneContents::DrawLineDetail(Point3i* points, int n, double value, PanelEnums::EnumDetailLineType type)
{
    if (m_devPanels.empty()) {
        MessageBoxA(nullptr, "ERROR: CSailZoneContents::DrawLineDetail: NO Panels developed!", "Error",
                    MB_OK | MB_ICONERROR);
        return 0.0;
    }
    Panel2d* only = m_devPanels.size() == 1 ? m_devPanels.front().get() : nullptr;
    if (only != nullptr && only->GetType() == Panel2d::cross)
        return draw_line_cross(static_cast<CrossPanel2d*>(only), points, n, value, type);
    return draw_line_radial(points, n, value, type);
}

double CSailZoneContents::draw_line_radial(Point3i* points, int n, double, PanelEnums::EnumDetailLineType type)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            AddLine(*panel, points, n, type);
    return 0.0;
}

double CSailZoneContents::draw_line_cross(CrossPanel2d* panel, Point3i* points, int n, double value,
                                          PanelEnums::EnumDetailLineType type)
{
    if (panel != nullptr)
        AddLine(*panel, points, n, type);
    return value;
}

void CSailZoneContents::DrawDetailCross(Point3i p, double size)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->AddDetailCross(p, size);
}

void CSailZoneContents::DrawDetailCross(Point3i p, Point3d dir, Point2d size)
{
    // The qualified call switches off virtual dispatch, so Panel2d's own version runs whatever the
    // panel's real type is.
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->Panel2d::AddDetailCross(p, dir, size);
}

void CSailZoneContents::DrawDetailL(Point3i p, double a, double b)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->AddDetailL(p, a, b);
}

void CSailZoneContents::DrawDetailText(Point3i p, const char* text)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->AddDetailText(p, text);
}

void CSailZoneContents::DrawLeechMark(Point3i p, double length, const char* text)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->AddDetailLeech(p, length, text);
}

void CSailZoneContents::DrawLuffMark(Point3i p, double length, const char* text)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->AddDetailLuff(p, length, text);
}

void CSailZoneContents::DrawFootMark(Point3i p, double length, const char* text)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->AddDetailFoot(p, length, text);
}

void CSailZoneContents::DrawHeadMark(Point3i p, double length, const char* text)
{
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->AddDetailHead(p, length, text);
}

// Seam k counts as marked when seams[k] is above 0. Panel i lies between seams i - 1 and i. With
// three panels, panel 0 asks for seams -1 and 0 and panel 2 for seams 1 and 2; an index outside
// the list simply reads as unmarked, so the outer panels need no special case.
void CSailZoneContents::DrawDetailPointSeamIntersects(Point3i* points, int n, std::vector<int> seams)
{
    const int count = GetNumDevPanels();
    const auto marked = [&](int k) { return k >= 0 && k < static_cast<int>(seams.size()) && seams[k] > 0; };
    for (int i = 0; i < count; ++i) {
        Panel2d* panel = m_devPanels[static_cast<size_t>(i)].get();
        if (panel == nullptr)
            continue;
        // A leech zone's panels run the other way round.
        const int lower = IsLeech() ? count - i - 1 : i - 1;
        // With three panels in a leech zone, panel 0 takes seams 2 and 1, and panel 2 takes seams
        // 0 and -1.
        const int upper = IsLeech() ? count - i - 2 : i;
        panel->AddDetailPointSeamIntersect(points, n, marked(lower), marked(upper));
    }
}

void CSailZoneContents::DrawDetailRasterImage(PanelRasterImage3dData& data)
{
    for (auto& panel : m_devPanels) {
        if (panel == nullptr)
            continue;
        // A null result means there is no image to add to this panel, and the loop goes on to the
        // next one.
        if (PanelRasterImage* image = data.FlattenGridToPanel(panel.get()))
            panel->AddPanelRasterImage(image);
    }
}

void CSailZoneContents::DrawFiberPath(Point3i* points, int n, int group, int headConfig)
{
    // Only the first panel is looked at, and only in fibre mode when it is of cross type.
    // DrawFiberGroup, by contrast, visits every panel and serves radial ones too.
    if (!m_fiberMode || m_devPanels.empty() || m_devPanels.front() == nullptr ||
        m_devPanels.front()->GetType() != Panel2d::cross)
        return;
    if (auto* fibre = dynamic_cast<FiberPanel2d*>(m_devPanels.front().get()))
        fibre->AddFiberPath(points, n, group, headConfig);
}

void CSailZoneContents::SetJobDetailText(CString text)
{
    // Both tests must hold, so a zone at the head but off the luff, or the reverse, leaves its
    // panels without the job's text.
    if (!IsHead() || !IsLuff())
        return;
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            panel->SetJobDetailText(text);
}

double CSailZoneContents::GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment type)
{
    double total = 0.0;
    for (auto& panel : m_devPanels)
        if (panel != nullptr)
            total += panel->GetTotalSeamLength(type);
    return total;
}

// These four getters do not refresh the boundary. They return the sides as get_boundary last
// stored them, even when the boundary is marked dirty.
Point3i* CSailZoneContents::GetLuffPoints(int& n) { return Own(m_luffSide, n); }

Point3i* CSailZoneContents::GetLeechPoints(int& n) { return Own(m_leechSide, n); }

Point3i* CSailZoneContents::GetTopPoints(int& n) { return Own(m_top, n); }

Point3i* CSailZoneContents::GetBottomPoints(int& n) { return Own(m_bottom, n); }

bool CSailZoneContents::GetHasVerticalPanelsWithInvertedOrdering() const
{
    // m_seamOrder and m_biSplit are read as they stand, so check_seam_order and SetPanelBorders
    // must have run for the zone's present layout before the answer means anything.
    return m_style == PanelEnums::ZONE_VERTICAL && !m_seamOrder && IsLeech() && m_biSplit;
}
