// The sail's linked window groups cut as pieces of their own: the window's outline on
// the sail laid flat, and for a ply group the ply pieces it leaves of the developed
// panels it crosses, with those panels' pieces cut at the window.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/ImagePanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "geometry/curves/SailSurface.h"
#include "patches/SailWindowPanel.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailWindow.h"
#include "sail/details/SailWindowLinkGroup.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <memory>

namespace {

// How closely a geodesic point must lie in the enclosing panel's triangles to be laid
// flat (barycentric).
constexpr double kPlaceTolerance = 0.001;

// The window positions of the group, in its order; indices outside the sail's windows
// are passed over.
std::vector<Point3i> WindowPositions(CBasicSail* sail, const SailWindowLinkGroup& group)
{
    std::vector<CSailWindow*>& windows = sail->GetWindows();
    std::vector<Point3i> positions;
    for (int i : group.m_windows)
        if (i >= 0 && i < static_cast<int>(windows.size()))
            positions.push_back(windows[i]->GetPoint3d(sail));
    return positions;
}

// The edges of the loop through the positions, laid flat in the enclosing panel: the
// geodesic of each pair, run from its first position, each point the panel places.
void AddLoopEdges(SailWindowPanel& window, std::vector<Point3i> positions, SailSurface& surface,
                  ImagePanel2d& enclosing)
{
    positions.push_back(positions.front());
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        const Point3i a = positions[i];
        const Point3i b = positions[i + 1];
        int n = 0;
        std::unique_ptr<Point3i[]> geodesic(surface.ComputeGeodesic(a, b, n, 1.0));
        if (geodesic == nullptr || n < 1)
            continue;
        if ((geodesic[0] - a).norm() > (geodesic[0] - b).norm())
            std::reverse(geodesic.get(), geodesic.get() + n);
        std::vector<Point2d> flat;
        std::vector<Point3i> onSail;
        for (int j = 0; j < n; ++j) {
            Point2d p;
            if (enclosing.find2d_from_3d_triangle(geodesic[j], p, kPlaceTolerance)) {
                flat.push_back(p);
                onSail.push_back(geodesic[j]);
            }
        }
        if (flat.size() >= 2)
            window.AddEdge(flat, onSail);
    }
}

// A copy of the developed panel as a radial panel, which the window then cuts.
std::unique_ptr<RadialPanel2d> RadialCopy(Panel2d* panel)
{
    if (panel->GetType() == Panel2d::radial)
        return std::make_unique<RadialPanel2d>(static_cast<RadialPanel2d*>(panel));
    auto copy = std::make_unique<RadialPanel2d>();
    copy->CopyFromCrossPanelPointer(static_cast<CrossPanel2d*>(panel));
    return copy;
}

// The window's outline as the panel's lines lie. The working ply was mirrored back
// into the developed frame; a mirrored radial panel's copy mirrors the window itself,
// but a mirrored cross panel's copy keeps its mirrored lines without the mirror, so
// the outline is mirrored for it about the cross panel's own origin.
std::vector<Point2d> PerimeterOnPanel(std::vector<Point2d> perimeter, Panel2d* panel, bool flip)
{
    if (flip && panel->GetType() == Panel2d::cross) {
        const Point2d origin = static_cast<CrossPanel2d*>(panel)->GetFlipOrigin();
        for (Point2d& p : perimeter)
            p.x = origin.x - p.x;
    }
    return perimeter;
}

// The piece of the panel on one side of the window (0 before it, 1 after it), handed to
// the panel; false when the window leaves no piece on that side.
bool CutPanelPiece(Panel2d* panel, std::vector<Point2d>& perimeter, int side)
{
    std::unique_ptr<RadialPanel2d> piece = RadialCopy(panel);
    if (!piece->CutWindowPanel(perimeter, side))
        return false;
    panel->AddCutChildPanel(piece.release());
    return true;
}

} // namespace

void CSailCuttingPattern::DevelopWindowPanels()
{
    CBasicSail* sail = m_sail;
    if (sail == nullptr)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const bool flip = settings->GetFlipped();
    SailSurface& surface = sail->GetSurface(0.0);
    for (const SailWindowLinkGroup& group : sail->GetWindowLinks()) {
        const std::vector<Point3i> positions = WindowPositions(sail, group);
        if (positions.size() < 3)
            continue;
        Point3i min = positions.front();
        Point3i max = positions.front();
        for (const Point3i& p : positions) {
            min = Point3i(std::min(min.x, p.x), 0, std::min(min.z, p.z));
            max = Point3i(std::max(max.x, p.x), 0, std::max(max.z, p.z));
        }
        CSailImage picture;
        ImagePanel2d* enclosing = picture.BuildTranslationPanel(sail, Point3i(min.x / 2 + max.x / 2, 0, min.z / 2 + max.z / 2),
                                                                max.x - min.x, max.z - min.z);
        if (enclosing == nullptr)
            continue;

        auto window = std::make_unique<SailWindowPanel>();
        AddLoopEdges(*window, positions, surface, *enclosing);
        window->SetMaterial(group.m_material);
        window->SetOrigin3D(positions.front());
        window->SetPlyPanel(group.m_ply);
        if (!group.m_ply) {
            window->BuildSeams(group.m_value);
            if (flip)
                window->Flip();
            window->DoAlignment();
            m_windowPanels.push_back(window.release());
            continue;
        }

        std::vector<Panel2d*> panels;
        m_rootZone.GetAllPanelsInZoneAt(panels, Point3i(window->GetCentroid3D()));
        for (Panel2d* panel : panels) {
            const CString label = panel->GetPanelLabel();
            const CString separator = settings->GetPanelLabelSeparator();
            if (!window->PlyIntersectionTest(*panel))
                continue;
            auto ply = std::make_unique<SailWindowPanel>(*window);
            std::unique_ptr<Panel2d> working(get_working_ply_panel(panel, flip));
            if (!ply->BuildPlyPanel(working.get(), group.m_value))
                continue;
            std::vector<Point2d> perimeter = PerimeterOnPanel(ply->GetReferencePerimeter2d(), panel, flip);
            const bool first = CutPanelPiece(panel, perimeter, 0);
            CutPanelPiece(panel, perimeter, 1);
            CString plyLabel;
            plyLabel.Format("%s%s%d", label.GetString(), separator.GetString(), first ? 1 : 0);
            ply->BuildSeams();
            if (flip)
                ply->Flip();
            ply->DoAlignment();
            ply->SetPlyPanelLabel(plyLabel);
            m_windowPanels.push_back(ply.release());
        }
    }
}

Panel2d* CSailCuttingPattern::get_working_ply_panel(Panel2d* panel, bool flip)
{
    auto ply = std::make_unique<UVPanel2d>();
    if (panel == nullptr)
        return ply.release();
    if (panel->GetType() == Panel2d::cross) {
        auto* cross = static_cast<CrossPanel2d*>(panel);
        CrossPanel2d copy(cross);
        if (flip)
            copy.Flip(cross->GetFlipOrigin());
        ply->InitialiseWindowPly(&copy, this);
    } else if (panel->GetType() == Panel2d::radial) {
        RadialPanel2d copy(static_cast<RadialPanel2d*>(panel));
        if (flip)
            copy.Flip();
        ply->InitialiseWindowPly(&copy, this);
    }
    return ply.release();
}
