// A ply layer's pieces cut out of the sail's developed panels where the layer lies
// over them: the pieces a sailmaker cuts, and the pieces the 3D view shows with the
// layer's outline on the sail.
#include "patches/CPatchLayer.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "geometry/curves/CGeodesic.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "geometry/curves/SailSurface.h"
#include "patches/COutline.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// How far the open ends of a ply's outline are carried past the panels, so that they
// cross every panel edge they reach (1 m in model units).
constexpr double kOutlineEndReach = 100000.0;

void DeletePanels(std::vector<RadialPanel2d*>& panels)
{
    for (RadialPanel2d* panel : panels)
        delete panel;
    panels.clear();
}

// One of the patch's 3D edge runs along the sail, as a vector.
std::vector<Point3i> SecondPlyRun3d(CSailPatch& patch, CPatchLayer* layer, bool edge2)
{
    int n = 0;
    std::unique_ptr<Point3i[]> run(edge2 ? patch.GetEdge2Points3d(layer, n) : patch.GetEdge1Points3d(layer, n));
    if (run == nullptr || n <= 0)
        return {};
    return std::vector<Point3i>(run.get(), run.get() + n);
}

std::vector<Point2d> AsVector(const Point2d* points, int n)
{
    if (points == nullptr || n <= 0)
        return {};
    return std::vector<Point2d>(points, points + n);
}

// A copy of run from its second-to-last point back to its first.
template <class P>
std::vector<P> BackwardsWithoutLast(const std::vector<P>& run)
{
    if (run.size() < 2)
        return {};
    return std::vector<P>(run.rbegin() + 1, run.rend());
}

} // namespace

std::vector<RadialPanel2d*> CPatchLayer::GetPlyPanels() const { return m_plyPanels; }

std::vector<RadialPanel2d*> CPatchLayer::GetPlyPanelsDrawing() const { return m_plyPanelsDrawing; }

CPatchLayer::patch_material CPatchLayer::GetPlyDrawingMaterial(int i) const
{
    return i >= 0 && i < static_cast<int>(m_plyMaterialsDrawing.size()) ? m_plyMaterialsDrawing[static_cast<size_t>(i)]
                                                                        : m_material;
}

void CPatchLayer::SetSecondPlyCrossPanels(std::vector<CrossPanel2d*>& panels, std::vector<int> materials)
{
    UpdateOutline(false);
    DeletePanels(m_plyPanels);
    m_plyMaterials.clear();
    if (panels.empty() || panels.size() != materials.size() || m_parent == nullptr)
        return;
    const PatchLocation::Type location = m_parent->GetLocation();
    const bool reefMode = !m_reefWrapAround && (location == PatchLocation::ReefLuff ||
                                                location == PatchLocation::ReefLeech ||
                                                location == PatchLocation::Cunningham);
    // Which side of the panels the layer's corner runs are marked on, which flat run
    // is laid along them, and which run on the sail gives their ends.
    bool luffSide = true;
    bool baseIsEdge2 = false;
    int run3d = 0;
    switch (location) {
    case PatchLocation::Head:
        baseIsEdge2 = true;
        run3d = 2;
        break;
    case PatchLocation::Tack:
    case PatchLocation::ReefLuff:
    case PatchLocation::Cunningham:
        run3d = 1;
        break;
    case PatchLocation::Clew:
    case PatchLocation::ReefLeech:
        luffSide = false;
        baseIsEdge2 = true;
        run3d = 2;
        break;
    default:
        break;
    }
    Point3i first(0, 0, 0);
    Point3i last(0, 0, 0);
    if (run3d != 0) {
        const std::vector<Point3i> run = SecondPlyRun3d(*m_parent, this, run3d == 2);
        if (!run.empty()) {
            first = run.front();
            last = run.back();
        }
    }
    // The developed positions of the two ends of the run, each from the first panel
    // that holds it.
    const auto markPoint = [&](Point3i at, Point2d& out) {
        for (CrossPanel2d* panel : panels) {
            if (panel == nullptr)
                continue;
            if (luffSide ? panel->GetLuffMarkPoint(at, out, 0) : panel->GetLeechMarkPoint(at, out))
                return true;
        }
        return false;
    };
    Point2d p1;
    Point2d p2;
    const bool found1 = markPoint(first, p1);
    const bool found2 = markPoint(last, p2);
    const std::vector<Point2d> curve = AsVector(m_curvePoints, m_numCurvePoints);
    const std::vector<Point2d> edge1 = AsVector(m_edge1Points, m_numEdge1Points);
    const std::vector<Point2d> edge2 = AsVector(m_edge2Points, m_numEdge2Points);
    const std::vector<Point2d>& base = baseIsEdge2 ? edge2 : edge1;
    if (!found1 || !found2 || curve.size() <= 2 || base.empty())
        return;

    // The cutting outline with a free slot at each end for the ends carried outward;
    // a reef ply also runs along its other edge, whose corner with the curve is reef.
    std::vector<Point2d> outline(1);
    size_t reef = 0;
    if (reefMode && luffSide) {
        // Without a run along the reef the outline would have nowhere to turn.
        if (edge2.empty())
            return;
        outline.insert(outline.end(), curve.begin(), curve.end());
        reef = curve.size();
        const std::vector<Point2d> back = BackwardsWithoutLast(edge2);
        outline.insert(outline.end(), back.begin(), back.end());
    } else if (reefMode) {
        if (edge1.empty())
            return;
        outline.insert(outline.end(), edge1.begin(), edge1.end());
        reef = edge1.size();
        outline.insert(outline.end(), curve.begin() + 1, curve.end());
    } else {
        outline.insert(outline.end(), curve.begin(), curve.end());
    }
    outline.emplace_back();
    const size_t end = outline.size() - 1;
    outline.front() = outline[1].translate_toward(outline[2], -kOutlineEndReach);
    outline[end] = outline[end - 1].translate_toward(outline[end - 2], -kOutlineEndReach);

    // Laid into the developed frame: the flat run starts on p1 and points towards p2.
    const Point2d shift = p1 - base.front();
    const double angle = (base.back() - base.front()).angle_between(p2 - p1);
    for (Point2d& p : outline)
        p = (p + shift).rotate_about(angle, p1);

    const bool flipped = GetGlobalSettings()->GetFlipped();
    const int count = static_cast<int>(outline.size());
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i] == nullptr)
            continue;
        CrossPanel2d copy(panels[i]);
        const bool cut = reefMode ? copy.MakeSecondPlyReefPatch(outline.data(), count, p1, outline[reef], luffSide)
                                  : copy.MakeSecondPlyPatch(outline.data(), count, p1, GetIsAStandardHeadPatch());
        if (!cut)
            continue;
        if (flipped)
            copy.Flip();
        auto ply = std::make_unique<RadialPanel2d>();
        ply->CopyFromCrossPanelPointer(&copy);
        // Back into the layer's own frame (Translate subtracts).
        ply->Translate(shift);
        if (ply->GetNumValidCuts() <= 2)
            continue;
        m_plyPanels.push_back(ply.release());
        m_plyMaterials.push_back(static_cast<patch_material>(materials[i]));
    }
}

void CPatchLayer::SetSecondPlyRadials(std::vector<RadialPanel2d*>& panels, std::vector<int>& materials)
{
    DeletePanels(m_plyPanels);
    if (panels.empty() || m_parent == nullptr)
        return;
    const PatchLocation::Type location = m_parent->GetLocation();
    const bool reverse = location == PatchLocation::Head || location == PatchLocation::Clew;
    Point3i corner(0, 0, 0);
    if (location == PatchLocation::Tack || location == PatchLocation::Clew) {
        const std::vector<Point3i> run = SecondPlyRun3d(*m_parent, this, location == PatchLocation::Clew);
        if (!run.empty())
            corner = run.front();
    }
    // The chain runs along the panels' left edges, except at the clew of any sail but
    // a spinnaker, whose panels meet the leech with their right edges.
    const bool alignLeft = location != PatchLocation::Clew ||
                           (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker);
    UpdateOutline(false);
    std::vector<Point2d> line = reverse ? AsVector(m_edge2Points, m_numEdge2Points)
                                        : AsVector(m_edge1Points, m_numEdge1Points);
    std::vector<Point2d> curve = AsVector(m_curvePoints, m_numCurvePoints);
    if (reverse)
        std::reverse(curve.begin(), curve.end());

    const bool flipped = GetGlobalSettings()->GetFlipped();
    for (RadialPanel2d* panel : panels) {
        auto* copy = new RadialPanel2d(panel);
        if (flipped)
            copy->FlipX();
        m_plyPanels.push_back(copy);
    }
    // Each piece is cut along the far edge the piece before it left; the last call
    // closes the ply at the sail edge (a panel alone takes both calls).
    const auto cut = [&](RadialPanel2d* panel, bool firstPanel, bool lastPanel) {
        int out = 0;
        std::unique_ptr<Point2d[]> next(panel->MakeSecondPly(line.empty() ? nullptr : line.data(),
                                                             static_cast<int>(line.size()), alignLeft, curve.data(),
                                                             static_cast<int>(curve.size()), out, corner, firstPanel,
                                                             lastPanel, location));
        line = AsVector(next.get(), out);
    };
    const size_t n = m_plyPanels.size();
    if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker && location == PatchLocation::Head) {
        // Half the head is cut; the other half is its mirror image about the line
        // through the far edge the chain ends on.
        for (size_t k = 0; k < n; ++k)
            cut(m_plyPanels[k], k == 0, false);
        Point2d q(0.0, 0.0);
        double mirror = 0.0;
        if (!line.empty()) {
            q = line.back();
            mirror = 2.0 * ((line.front() - q).get_angle() - modelunits::kHalfPi);
        }
        InitValidPlyPanels(materials);
        const size_t kept = m_plyPanels.size();
        for (size_t k = 0; k < kept; ++k) {
            const size_t from = kept - 1 - k;
            auto* image = new RadialPanel2d(m_plyPanels[from]);
            image->TrimExtra();
            if (k == 0)
                image->TrimRight();
            image->Flip();
            image->Translate(Point2d(-2.0 * q.x, 0.0));
            image->Rotate(mirror, q);
            image->SetSpinFlip();
            m_plyPanels.push_back(image);
            // Without a material per piece the images take the layer's material too.
            if (from < m_plyMaterials.size())
                m_plyMaterials.push_back(m_plyMaterials[from]);
        }
    } else {
        cut(m_plyPanels.front(), true, false);
        for (size_t k = 1; k + 1 < n; ++k)
            cut(m_plyPanels[k], false, false);
        cut(m_plyPanels.back(), false, true);
        InitValidPlyPanels(materials);
    }
    if (flipped)
        for (RadialPanel2d* panel : m_plyPanels)
            panel->FlipX();
    SetOutlineDirty();
}

void CPatchLayer::InitValidPlyPanels(std::vector<int>& materials)
{
    m_plyMaterials.clear();
    if (materials.size() == m_plyPanels.size())
        for (size_t i = 0; i < m_plyPanels.size(); ++i)
            if (m_plyPanels[i]->GetValidPly())
                m_plyMaterials.push_back(static_cast<patch_material>(materials[i]));
    std::vector<RadialPanel2d*> kept;
    for (RadialPanel2d* panel : m_plyPanels) {
        if (panel->GetValidPly())
            kept.push_back(panel);
        else
            delete panel;
    }
    m_plyPanels = std::move(kept);
    for (RadialPanel2d* panel : m_plyPanels)
        panel->BuildSeams(false);
}

bool CPatchLayer::PrepareDrawingOutline(bool inStep, std::vector<Point3i>& edge1, std::vector<Point3i>& edge2,
                                        std::vector<Point3i>& curve)
{
    DeletePanels(m_plyPanelsDrawing);
    m_plyMaterialsDrawing.clear();
    if (!inStep || m_parent == nullptr || m_sail == nullptr)
        return false;
    // Developing a ply layer without its gores is bringing its outline up to date.
    UpdateOutline(false);
    edge1 = SecondPlyRun3d(*m_parent, this, false);
    edge2 = SecondPlyRun3d(*m_parent, this, true);
    if (m_curve3dDirty) {
        int n = 0;
        get_adjusted_final_curve_points_for_3D(n, edge1.data(), edge2.data(), static_cast<int>(edge1.size()),
                                               static_cast<int>(edge2.size()));
        m_curve3dDirty = false;
    }
    curve.assign(m_finalCurvePoints3d, m_finalCurvePoints3d + std::max(m_numFinalCurvePoints3d, 0));
    SailSurface& surface = m_sail->GetSurface(0.0);
    for (Point3i& p : curve)
        surface.GetOffset(p);
    return true;
}

void CPatchLayer::SetSecondPlyDrawingRadial(std::vector<RadialPanel2d*>& panels, std::vector<int>& materials)
{
    std::vector<Point3i> edge1;
    std::vector<Point3i> edge2;
    std::vector<Point3i> curve;
    if (!PrepareDrawingOutline(panels.size() == materials.size(), edge1, edge2, curve))
        return;
    const Point3i reference = edge1.empty() ? Point3i(0, 0, 0) : edge1.front();
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i] == nullptr || panels[i]->GetType() != Panel2d::radial)
            continue;
        auto copy = std::make_unique<RadialPanel2d>(panels[i]);
        if (curve.size() > 2) {
            // The same working outline serves every panel, so each panel after the
            // first sees its ends another metre out; they only need to cross the runs.
            curve.front() = curve.front().translate_toward(curve[1], -kOutlineEndReach);
            curve.back() = curve.back().translate_toward(curve[curve.size() - 2], -kOutlineEndReach);
        }
        copy->TrimSecondPlyToOutline3D(curve.data(), static_cast<int>(curve.size()), reference);
        if (!copy->GetPly3dDone())
            continue;
        m_plyPanelsDrawing.push_back(copy.release());
        m_plyMaterialsDrawing.push_back(static_cast<patch_material>(materials[i]));
    }
}

void CPatchLayer::SetSecondPlyDrawingCross(std::vector<Panel2d*>& panels, std::vector<int>& materials)
{
    std::vector<Point3i> edge1;
    std::vector<Point3i> edge2;
    std::vector<Point3i> curve;
    if (!PrepareDrawingOutline(panels.size() == materials.size(), edge1, edge2, curve))
        return;
    const bool spline = m_outline != nullptr && m_outline->GetIsSpline();
    SailSurface& surface = m_sail->GetSurface(0.0);
    // The cut line: a straight outline is given a point every 0.1 m on the sail, so
    // that it follows the surface between its control points.
    std::vector<Point3i> cutLine = curve;
    if (!spline && !cutLine.empty()) {
        const int n = static_cast<int>(cutLine.size());
        int m = static_cast<int>(GeomUtil::SumLength(cutLine.data(), n) / CGeodesic::POINT_SEPARATION + 1.0);
        if (m > n) {
            std::unique_ptr<Point3i[]> dense(GeomUtil::InterpolateStraightEdges(cutLine.data(), n, m, 1.0));
            if (dense != nullptr && m > 0) {
                cutLine.assign(dense.get(), dense.get() + m);
                for (Point3i& p : cutLine)
                    surface.GetOffset(p);
            }
        }
    }
    const PatchLocation::Type location = m_parent->GetLocation();
    if (location == PatchLocation::ReefLuff) {
        const std::vector<Point3i> back = BackwardsWithoutLast(edge2);
        cutLine.insert(cutLine.end(), back.begin(), back.end());
    } else if (location == PatchLocation::ReefLeech && !edge1.empty()) {
        cutLine.insert(cutLine.begin(), edge1.begin(), edge1.end() - 1);
    }
    // The layer's closed outline on the sail: corner, edge 1, curve, edge 2.
    std::vector<Point3i> perimeter = edge1;
    if (curve.size() > 1)
        perimeter.insert(perimeter.end(), curve.begin() + 1, curve.end());
    const std::vector<Point3i> back = BackwardsWithoutLast(edge2);
    perimeter.insert(perimeter.end(), back.begin(), back.end());

    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i] == nullptr || panels[i]->GetType() != Panel2d::cross)
            continue;
        auto ply = std::make_unique<UVPanel2d>();
        ply->InitialisePly(static_cast<CrossPanel2d*>(panels[i]), 0.0, 0.0, 0.0, 0.0, 0.0,
                           m_sail->GetCuttingPattern());
        ply->Cut3dPointsToPerimeter(perimeter, cutLine, true, !spline);
        if (!ply->GetPly3dDone())
            continue;
        m_plyPanelsDrawing.push_back(ply.release());
        m_plyMaterialsDrawing.push_back(static_cast<patch_material>(materials[i]));
    }
}

void CPatchLayer::SymmetricReplacePanels(CPatchLayer* other, int x0)
{
    if (other == nullptr || other == this)
        return;
    if (m_layerType == Stack) {
        // A copy of a layer starts with default stack seams: the settings come across
        // here, and the panels as the mirror image of those the other's outline gives.
        m_stackSeams.CopySettings(other->m_stackSeams);
        if (!m_stackSeams.GetAlignmentEnabled() || m_parent == nullptr)
            return;
        const PatchLocation::Type location = m_parent->GetLocation();
        if (location != PatchLocation::ReefLuff && location != PatchLocation::ReefLeech)
            m_reefUpsideDown = false;
        CPatchStackSeams built;
        built.CopySettings(m_stackSeams);
        built.BuildPanels(*m_parent, other->m_curvePoints, other->m_numCurvePoints, other->m_edge1Points,
                          other->m_numEdge1Points, other->m_edge2Points, other->m_numEdge2Points, false,
                          m_reefUpsideDown);
        m_stackSeams.SymmetricReplace(built, x0);
        return;
    }
    if (m_layerType != Ply)
        return;
    DeletePanels(m_plyPanels);
    // A mirrored output turns x about the other side of the origin.
    const int mirrorX = GetGlobalSettings()->GetFlipped() ? -x0 : x0;
    for (RadialPanel2d* panel : other->m_plyPanels) {
        auto* copy = new RadialPanel2d(panel);
        copy->MirrorX(mirrorX);
        copy->SetFlipped(!copy->GetFlipped());
        copy->SetSpinFlip();
        m_plyPanels.push_back(copy);
    }
    m_plyMaterials = other->m_plyMaterials;
}
