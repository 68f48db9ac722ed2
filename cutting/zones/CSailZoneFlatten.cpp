// Cuts between the root's zones reshaped so that the panel on one side of each develops
// with a straight edge along it: a test panel beside the cut is laid flat, and the
// bow its edge shows is laid into the cut as a depth function until it stops shrinking.
#include "cutting/zones/CSailZone.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// How far beside the cut the test cut lies, as a fraction of the luff and leech.
constexpr double kTestCutOffset = 0.1;
// Reshaping rounds after the first test panel, and the gain in mean depth (model
// units, 0.05 mm) below which another round is not worth its development.
constexpr int kFlatteningRounds = 5;
constexpr double kFlatteningGain = 5.0;

constexpr int kBottomEdge = 0;
constexpr int kTopEdge = 2;

bool StraightBottom()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetStraightBottom();
}

double MeanDepth(const std::vector<Point2d>& depths)
{
    if (depths.empty())
        return 0.0;
    double sum = 0.0;
    for (const Point2d& d : depths)
        sum += std::fabs(d.y);
    return sum / static_cast<double>(depths.size());
}

// The depth function of the test panel's edge on the cut; false without a panel.
bool EdgeDepths(std::unique_ptr<CrossPanel2d> panel, int edge, std::vector<Point2d>& depths)
{
    if (!panel)
        return false;
    depths = panel->GetEdgeDepthFunction(edge);
    return true;
}

} // namespace

bool CSailZone::HasNextZone(const CSailZone* child) const
{
    const auto it = std::find(m_zones.begin(), m_zones.end(), child);
    return it != m_zones.end() && it + 1 != m_zones.end();
}

bool CSailZone::HasPrevZone(const CSailZone* child) const
{
    const auto it = std::find(m_zones.begin(), m_zones.end(), child);
    return it != m_zones.end() && it != m_zones.begin();
}

bool CSailZone::GetHasBottomEdgeWithFlatteningAdjustment(CSailZone* child)
{
    if (!m_root || m_zones.size() < 2 || !m_contents.GetEnforceStraightZoneSeam() || child == nullptr)
        return false;
    const CSailCut& cut = child->m_bottomCut;
    return !child->IsFoot() && cut.GetLeft() != 0.0 && cut.GetRight() != 0.0;
}

bool CSailZone::GetHasTopEdgeWithFlatteningAdjustment(CSailZone* child)
{
    if (!m_root || m_zones.size() < 2 || !m_contents.GetEnforceStraightZoneSeam() || child == nullptr)
        return false;
    const CSailCut& cut = child->m_topCut;
    return !child->IsHead() && cut.GetLeft() != 0.0 && cut.GetRight() != 0.0;
}

Point3i* CSailZone::GetBottomEdgeWithFlattenedZone(CSailZone* child, CSailCut& cut, int& n)
{
    n = 0;
    if (m_zones.empty())
        return nullptr;
    // Both zones beside a cut reshape it the same way.
    if (StraightBottom())
        return GetFlattenedCrossCutPointsStraightBottom(cut, cut, n);
    return HasPrevZone(child) ? GetFlattenedCrossCutPointsStraightTop(cut, cut, n) : nullptr;
}

Point3i* CSailZone::GetTopEdgeWithFlattenedZone(CSailZone* child, CSailCut& cut, int& n)
{
    n = 0;
    if (m_zones.empty())
        return nullptr;
    if (StraightBottom())
        return HasNextZone(child) ? GetFlattenedCrossCutPointsStraightBottom(cut, cut, n) : nullptr;
    return GetFlattenedCrossCutPointsStraightTop(cut, cut, n);
}

Point3i* CSailZone::GetFlattenedCrossCutPointsStraightBottom(CSailCut& cut, CSailCut&, int& n)
{
    CSailCut above(0.0, 0.0, std::min(cut.GetLeft() + kTestCutOffset, 1.0),
                   std::min(cut.GetRight() + kTestCutOffset, 1.0));
    return FlattenCrossCut(cut, above, false, n);
}

Point3i* CSailZone::GetFlattenedCrossCutPointsStraightTop(CSailCut& cut, CSailCut&, int& n)
{
    CSailCut below(0.0, 0.0, std::max(cut.GetLeft() - kTestCutOffset, 0.0),
                   std::max(cut.GetRight() - kTestCutOffset, 0.0));
    return FlattenCrossCut(cut, below, true, n);
}

Point3i* CSailZone::FlattenCrossCut(CSailCut& cut, CSailCut& beside, bool cutIsTop, int& n)
{
    n = 0;
    if (cut.GetLeft() == 0.0 || cut.GetRight() == 0.0 || IsCurvedCut(cut))
        return nullptr;
    // The test panel lies above the cut, or below it when the cut is its top.
    const int edge = cutIsTop ? kTopEdge : kBottomEdge;
    const auto develop = [&](CSailCut& onCut) {
        return std::unique_ptr<CrossPanel2d>(cutIsTop ? DevelopSimpleCrossPanel(beside, onCut)
                                                      : DevelopSimpleCrossPanel(onCut, beside));
    };

    CSailCut plain(0.0, 0.0, cut.GetLeft(), cut.GetRight());
    std::vector<Point2d> depths;
    if (!EdgeDepths(develop(plain), edge, depths))
        return nullptr;
    double mean = MeanDepth(depths);

    CSailCut shaped(0.0, 0.0, cut.GetLeft(), cut.GetRight());
    shaped.SetUsesDepthFunction(true);
    shaped.SetDepthFunction(depths);
    for (int round = 0; round < kFlatteningRounds; ++round) {
        std::vector<Point2d> left;
        if (!EdgeDepths(develop(shaped), edge, left))
            break;
        const double next = MeanDepth(left);
        if (mean - next < kFlatteningGain)
            break;
        // What bow is left is laid on top of what the cut already carries.
        if (left.size() == depths.size()) {
            for (size_t i = 0; i < depths.size(); ++i)
                depths[i].y += left[i].y;
            shaped.SetDepthFunction(depths);
        }
        mean = next;
    }
    return ComputeSurfaceCurve(n, shaped, false);
}

bool CSailZone::GetHasFlattenedTopEdge()
{
    if (StraightBottom())
        return false;
    for (CSailZone* zone = this; zone != nullptr && zone->m_parent != nullptr; zone = zone->m_parent)
        if (zone->m_parent->m_root)
            return zone->m_parent->GetHasTopEdgeWithFlatteningAdjustment(zone);
    return false;
}

bool CSailZone::GetHasFlattenedBotEdge()
{
    if (!StraightBottom())
        return false;
    for (CSailZone* zone = this; zone != nullptr && zone->m_parent != nullptr; zone = zone->m_parent)
        if (zone->m_parent->m_root)
            return zone->m_parent->GetHasBottomEdgeWithFlatteningAdjustment(zone);
    return false;
}

CrossPanel2d* CSailZone::DevelopSimpleCrossPanel(CSailCut& bottom, CSailCut& top)
{
    if (m_sail == nullptr)
        return nullptr;
    int nT = 0;
    std::unique_ptr<Point3i[]> T(ComputeSurfaceCurve(nT, top, false));
    int nB = 0;
    std::unique_ptr<Point3i[]> B;
    if (bottom.GetLeft() > 0.0 && bottom.GetRight() > 0.0) {
        B.reset(ComputeSurfaceCurve(nB, bottom, false));
    } else {
        UpdateBoundary();
        B.reset(newarray::CopyOrNull(m_bottomEdge, nB));
    }
    // Without both curves there is no strip to develop.
    if (!T || nT <= 0 || !B || nB <= 0)
        return nullptr;

    CSailCut cuts[2];
    cuts[0] = bottom;
    cuts[1] = top;
    int nL = 0;
    int nR = 0;
    std::unique_ptr<Point3i[]> L(GetLeftEdge(&cuts, nL, true));
    std::unique_ptr<Point3i[]> R(GetRightEdge(&cuts, nR, true));
    if (L && nL > 0) {
        B[0] = L[0];
        T[0] = L[static_cast<size_t>(nL - 1)];
    }
    if (R && nR > 0) {
        B[static_cast<size_t>(nB - 1)] = R[0];
        T[static_cast<size_t>(nT - 1)] = R[static_cast<size_t>(nR - 1)];
    }
    if (nT != nB) {
        int m = nB;
        T.reset(GeomUtil::Interpolate(T.get(), nT, m, 1.0));
        nT = T ? m : 0;
        if (nT <= 0)
            return nullptr;
    }

    const int count = nB + nT;
    auto* points = new Point3i[static_cast<size_t>(count)];
    std::copy(B.get(), B.get() + nB, points);
    std::copy(T.get(), T.get() + nT, points + nB);
    int ntris = 0;
    Point3i* triangles = newarray::Copy(CrossPanel2d::StripTriangles(nB, nT), ntris);
    auto* panel = new CrossPanel2d(points, count, triangles, ntris);
    panel->SetLeftPoints(L.get(), nL);
    panel->SetRightPoints(R.get(), nR);
    panel->SetZoneData(&m_contents);

    const CBasicSail::SailType_t type = m_sail->GetSailType();
    const bool spin = type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
    const bool gaff = type == CBasicSail::Gaff || type == CBasicSail::GaffLow || type == CBasicSail::Dhow;
    panel->DevelopPanel(false, m_sail->GetSurface(0.0), spin, gaff);
    panel->BuildOutputSimple(m_sail->GetCuttingPattern(), CPanelSeamData());
    return panel;
}
