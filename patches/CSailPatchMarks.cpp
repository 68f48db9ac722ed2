// What a reinforcement patch shows in the cutting pattern: marks where its longest
// ply ends on the sail's edges, and the pattern's knockback and cut-out laid into its
// plies as lines to cut or to draw.
#include "patches/CSailPatch.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Every mark a patch puts into the pattern is 50 mm and has no text.
constexpr double kPatchMarkSize = 5000.0;
// How far along the luff or foot the knockback looks for the edge's direction.
constexpr int kEdgeStep = 500;
// The foot run is taken this much longer than the knockback's reach along it.
constexpr double kFootRunReach = 1.5;
// A gaff topsail's head patch, which has no name among the locations.
constexpr int kTopsailHeadLocation = 9;

// The far end of a ply's edge run on the sail; none without a run.
std::optional<Point3i> RunEnd(Point3i* run, int n)
{
    std::unique_ptr<Point3i[]> owned(run);
    if (owned == nullptr || n < 1)
        return std::nullopt;
    return owned[n - 1];
}

// The unit vector from a to b turned a quarter turn left; zero for equal points, where
// there is no direction to turn.
Point2d LeftOf(const Point2d& a, const Point2d& b)
{
    return a == b ? Point2d() : (b - a).normal().perp();
}

// The knockback and cut-out are cut from the plies, not drawn on them.
bool CutsKnockbackCutout()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetCutKnockbackCutout();
}

} // namespace

bool CSailPatch::CompareLength(const CPatchLayer* a, const CPatchLayer* b) { return a->GetLength() > b->GetLength(); }

void CSailPatch::SortLayers() { std::stable_sort(m_layers.begin(), m_layers.end(), CompareLength); }

void CSailPatch::DrawPatchMarks(CSailCuttingPattern* pattern)
{
    if (pattern == nullptr || m_layers.empty())
        return;
    SortLayers();
    // The runs are measured on the sail's surface as it stands.
    if (m_sail != nullptr)
        m_sail->GetSurface(0.0);
    CSailZone& root = pattern->GetRootZone();
    enum class Mark { Luff, Leech, Foot, Head };
    const auto mark = [&](std::optional<Point3i> at, Mark kind) {
        if (!at)
            return;
        switch (kind) {
        case Mark::Luff:
            root.DrawLuffMark(*at, kPatchMarkSize, "");
            break;
        case Mark::Leech:
            root.DrawLeechMark(*at, kPatchMarkSize, "");
            break;
        case Mark::Foot:
            root.DrawFootMark(*at, kPatchMarkSize, "");
            break;
        case Mark::Head:
            root.DrawHeadMark(*at, kPatchMarkSize, "");
            break;
        }
    };
    const auto edge1End = [&](CPatchLayer* layer) {
        int n = 0;
        Point3i* run = GetEdge1Points3d(layer, n);
        return RunEnd(run, n);
    };
    const auto edge2End = [&](CPatchLayer* layer) {
        int n = 0;
        Point3i* run = GetEdge2Points3d(layer, n);
        return RunEnd(run, n);
    };

    if (m_location == PatchLocation::Head) {
        const auto standard = std::find_if(m_layers.begin(), m_layers.end(),
                                           [](const CPatchLayer* l) { return l->GetIsAStandardHeadPatch(); });
        if (standard != m_layers.end()) {
            mark(edge1End(*standard), Mark::Leech);
            mark(edge2End(*standard), Mark::Luff);
        }
        const auto other = std::find_if(m_layers.begin(), m_layers.end(),
                                        [](const CPatchLayer* l) { return !l->GetIsAStandardHeadPatch(); });
        if (other != m_layers.end()) {
            mark(edge1End(*other), Mark::Head);
            mark(edge2End(*other), Mark::Luff);
        }
        return;
    }

    CPatchLayer* longest = m_layers.front();
    switch (static_cast<int>(m_location)) {
    case PatchLocation::ReefLeech:
        mark(edge2End(longest), Mark::Leech);
        if (longest->GetReefWrapAround())
            mark(edge1End(longest), Mark::Leech);
        else if (const std::optional<Point3i> end = edge1End(longest))
            root.DrawDetailL(*end, kPatchMarkSize, kPatchMarkSize);
        break;
    case PatchLocation::ReefLuff:
        mark(edge1End(longest), Mark::Luff);
        if (longest->GetReefWrapAround())
            mark(edge2End(longest), Mark::Luff);
        else if (const std::optional<Point3i> end = edge2End(longest))
            root.DrawDetailL(*end, -kPatchMarkSize, kPatchMarkSize);
        break;
    case PatchLocation::Tack:
        mark(edge1End(longest), Mark::Luff);
        mark(edge2End(longest), Mark::Foot);
        break;
    case PatchLocation::Clew:
        mark(edge2End(longest), Mark::Leech);
        mark(edge1End(longest), m_sail != nullptr && m_sail->GetSplitClewEnabled() ? Mark::Leech : Mark::Foot);
        break;
    case PatchLocation::Throat:
        mark(edge1End(longest), Mark::Head);
        mark(edge2End(longest), Mark::Luff);
        break;
    case PatchLocation::Peak:
        mark(edge1End(longest), Mark::Leech);
        mark(edge2End(longest), Mark::Head);
        break;
    case kTopsailHeadLocation:
        mark(edge1End(longest), Mark::Luff);
        mark(edge2End(longest), Mark::Leech);
        break;
    default:
        break;
    }
}

std::vector<Point2d> CSailPatch::GetKnockback(Point3i* knockbackData)
{
    std::vector<Point2d> outline;
    if (knockbackData == nullptr || m_sail == nullptr || m_location != PatchLocation::Tack || m_layers.empty())
        return outline;
    const Point3i first = knockbackData[0];
    const Point3i second = knockbackData[1];
    if (first.z == 0 || second.z == 0)
        return outline;

    // Taken first: the sail's edges are measured on its surface as it stands.
    SailSurface& surface = m_sail->GetSurface(0.0);
    int n = 0;
    std::unique_ptr<Point2d[]> foot(GetFootPoints(0, kFootRunReach * second.z, n));
    // Without a foot there is nowhere for the knockback to end.
    if (foot == nullptr || n < 2)
        return outline;
    const Point2d F1 = GeomUtil::PointOnPolyLine(foot.get(), n, second.z);
    const Point2d F2 = GeomUtil::PointOnPolyLine(foot.get(), n, second.z - kEdgeStep);
    foot.reset();

    // The notch's depth measured square to the luff over the sail, at height z, laid
    // off square to the developed luff.
    const auto notch = [&](int z, int depth) {
        const Point3i A = m_sail->GetLuffAtZ(z, false);
        const Point3i B = m_sail->GetLuffAtZ(z - kEdgeStep, false);
        const Point3i C = A == B ? A : A + (B - A).normal().rotateY(-modelunits::kHalfPi) * depth;
        int steps = 0;
        const double g = surface.ComputeGeoDistance(A, C, steps);
        const Point2d P = GetLuffAtZ2d(z);
        return P + LeftOf(P, GetLuffAtZ2d(z - kEdgeStep)) * static_cast<int>(g);
    };

    outline.push_back(GetLuffAtZ2d(first.z));
    if (first.y > 0)
        outline.push_back(notch(first.z, first.y));
    if (second.x > 0 && second.y > 0)
        outline.push_back(notch(second.y, second.x));
    if (first.x != 0)
        outline.push_back(F1 - LeftOf(F1, F2) * first.x);
    outline.push_back(F1);
    return outline;
}

void CSailPatch::ClearDetailLines()
{
    for (CPatchLayer* layer : m_layers)
        layer->ClearDetailLines();
}

void CSailPatch::DrawKnockback(Point3i* knockbackData)
{
    const std::vector<Point2d> knockback = GetKnockback(knockbackData);
    if (knockback.size() < 2)
        return;
    SortLayers();
    for (CPatchLayer* layer : m_layers) {
        if (CutsKnockbackCutout()) {
            layer->SetKnockback(knockback);
            continue;
        }
        for (size_t i = 1; i < knockback.size(); ++i)
            layer->AddDetailLines({knockback[i - 1], knockback[i]});
    }
}

void CSailPatch::DrawCutout(Point3i cutoutData)
{
    const Point3i D = cutoutData;
    if (m_sail == nullptr || m_location != PatchLocation::Clew || D.x == 0 || D.y == 0 || D.z == 0)
        return;
    // Every ply lies in the frame of the same foot run from the clew, measured on the
    // surface as it stands.
    m_sail->GetSurface(0.0);
    int n = 0;
    std::unique_ptr<Point2d[]> foot(GetFootPoints(1, kFootRunReach * (static_cast<double>(D.x) + D.y), n));
    if (foot == nullptr || n < 2)
        return;
    const Point2d P1 = GeomUtil::PointOnPolyLine(foot.get(), n, D.x);
    const Point2d P2 = GeomUtil::PointOnPolyLine(foot.get(), n, static_cast<double>(D.x) + D.y);
    // Square to the foot, into the sail.
    const Point2d e = P1 == P2 ? Point2d() : ((P2 - P1).normal() * D.z).rotate(-modelunits::kHalfPi);
    const Point2d Q1 = P1 + e;
    const Point2d Q2 = P2 + e;
    for (CPatchLayer* layer : m_layers) {
        if (CutsKnockbackCutout()) {
            layer->SetCutOut({P1, Q1, Q2, P2});
            continue;
        }
        layer->AddDetailLines({Q1, Q2});
        layer->AddDetailLines({P1, Q1});
        layer->AddDetailLines({P2, Q2});
    }
}
