// How the sail turns its design sections into its surface: the section list the
// patches run through, the luff, maximum-depth and leech chains through the
// sections' points, two bicubic patches per band, the turned copies that spinnakers,
// asymmetrics and dhows are measured on, and the rebuild that runs it all under the
// one system-wide lock.
#include "sail/CBasicSail.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "sail/detail/FlagScope.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/GaffLuffCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/HollowLeech.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/RotatedSailSurface.h"
#include "geometry/curves/SimpleLuffCurve.h"
#include "geometry/curves/SmoothLeech.h"
#include "geometry/curves/SpinLeech.h"
#include "geometry/curves/SpinLuff.h"
#include "geometry/curves/StraightLeech.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CSailPatch.h"
#include "platform/Locks.h"
#include "platform/MessageSink.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/detail/SurfaceSections.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

using surfacesections::kBattenAtHead;
using surfacesections::LeechMatch;

namespace {

// The turned copies, as fractions of the kernel's pi. Spinnakers and asymmetrics turn
// a quarter about z. A dhow turns pi/7 with a heel of pi/10 after a rebuild, but pi/5
// with the heel mirrored on its negative side after a bare build (the convergence and
// the surface luff measure on those).
constexpr double kQuarterPi = modelunits::kPi / 4;
constexpr double kDhowTurnRebuild = modelunits::kPi / 7;
constexpr double kDhowTurnBuild = modelunits::kPi / 5;
constexpr double kDhowHeel = modelunits::kPi / 10;
// Asymmetric slices cover 0 to 0.5 rad in 24ths.
constexpr int kAsymSlices = 12;
constexpr double kSliceWidth = 0.041666666666666664;
// The maximum-depth line is sampled at this parameter step to meet foot and head.
constexpr double kMaxLineStep = 0.05;
constexpr double kHeadDuplicateTolerance = 10.0;
// The head-corner section's twist, in degrees, turns the aft head corner the other way.
constexpr double kTwistToRadians = -0.017453292519943278;

bool IsSpinnakerType(CBasicSail::SailType_t type)
{
    return type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
}

bool IsGaffType(CBasicSail::SailType_t type)
{
    return type == CBasicSail::Gaff || type == CBasicSail::Dhow;
}

// The leech kind of a style; a style outside 0 to 2 (a damaged or future record)
// builds as straight, as every query needs a leech.
LeechCurve* MakeLeech(int style, std::vector<Point3i>& pts, double* hollows)
{
    const int n = static_cast<int>(pts.size());
    if (style == 1)
        return new SmoothLeech(pts.data(), n);
    if (style == 2 && hollows != nullptr)
        return new HollowLeech(pts.data(), n, hollows);
    return new StraightLeech(pts.data(), n);
}

// Three positive lengths that close a triangle with room to spare. A side that is
// missing (not positive) gives no triangle to check: the corner constructions treat it
// on their own.
bool ClosesTriangle(int a, int b, int c)
{
    if (a <= 0 || b <= 0 || c <= 0)
        return true;
    const double x = a;
    const double y = b;
    const double z = c;
    return x < y + z && y < x + z && z < x + y;
}

// Gaff sails place the clew from the luff, foot and diagonal and the peak from the
// diagonal, gaff and leech. Lengths that close no triangle are still built, with the
// corner at the nearest angle the lengths allow, but the designer is told: the sail
// folds under its gaff or its peak stands forward of the mast. A dhow's clew and yard
// are laid by the same constructions: a folded dhow has its foot running straight down
// from the tack, and no depth can be found over its lower sail.
void TellOfOpenGaffTriangles(CBasicSail::SailType_t type, int luff, int foot, int diagonal, int gaff, int leech)
{
    if (type != CBasicSail::Gaff && type != CBasicSail::GaffLow && type != CBasicSail::Dhow)
        return;
    if (!ClosesTriangle(luff, foot, diagonal))
        AfxMessageBox("The luff, foot and diagonal lengths cannot make a triangle: the clew is placed as near as they "
                      "allow.",
                      MB_OK | MB_ICONWARNING);
    if (!ClosesTriangle(diagonal, gaff, leech))
        AfxMessageBox("The diagonal, gaff and leech lengths cannot make a triangle: the peak is placed as near as they "
                      "allow.",
                      MB_OK | MB_ICONWARNING);
}

} // namespace

// ---- The rebuild under the lock ---------------------------------------------------------------

void CBasicSail::rebuild_surface()
{
    // A batten aimed at the foot asks for the foot while the sections are being built,
    // and the foot asks for the surface: that request gets the surface as it stands,
    // where starting the build again would never end.
    if (m_buildingSurface)
        return;
    // Every rebuild of every sail waits for the same lock; a rebuild that a query
    // inside it starts again on the same thread takes it again at once. The guard
    // waits as long as it takes, so it never releases a lock it did not get.
    platform::NamedLockGuard lock(m_mutexName.GetString());
    // The build reads the throat while the geometry is still dirty, which keeps it for
    // the clean sail.
    GetThroat();
    build_surface();
    if (m_usingFinishedLengths && (m_autoConverge || m_forceUpdate)) {
        // The finished lengths are reached by building again inside this call. A
        // query inside the convergence that finds the sail dirty only builds (the run
        // refuses to start inside itself): a convergence inside a convergence would
        // not end.
        RunConvergence();
        m_forceUpdate = false;
        // A main that could not converge put its best lengths back unbuilt: the
        // rebuild leaves the sail built as it stands.
        if (m_geomDirty)
            build_surface();
    }
    BuildTurnedSurfaces(true);
    MarkPatternDirty();
    for (CSailPatch* patch : m_patches)
        patch->SetOutlineDirty();
    for (CSailBatten* batten : m_battens) {
        batten->ExtraPatches().SetDirty();
        if (IsSpinnakerType(m_sailType))
            batten->SetIsIntermediateBatten(true);
        if (batten->GetIsIntermediateBatten()) {
            // The surface is clean now: placing the section reads it without building.
            batten->SetDirty(true);
            batten->GetSection();
        }
    }
    build_prediction_luff_curves();
    TellOfOpenGaffTriangles(m_sailType, m_luff, m_foot, m_diagonal, m_gaff, m_leech);
}

void CBasicSail::build_surface()
{
    FlagScope building(m_buildingSurface);
    // A surface runs between sections: a sail with fewer than two has nothing to
    // build from and keeps the surface and edges it has.
    if (m_sections.size() < 2) {
        m_geomDirty = false;
        m_viewDirty = true;
        m_surface.SetSail(this);
        return;
    }
    // An imported design follows the sail's tack and head as they stand now (a moved
    // rig, a changed luff), so the luff and foot it answers lie on this build's sail.
    if (m_import3DM != nullptr)
        m_import3DM->AlignPoints(*this);
    build_sections();
    build_vecticals();
    rebuild_sections();
    BuildPatches();
    BuildTurnedSurfaces(false);
    m_geomDirty = false;
    m_viewDirty = true;
    m_surface.SetSail(this);
    FindMaxCurveIntersections();
    ComputeSplitClewPosition();
}

// ---- The section list -----------------------------------------------------------------------

void CBasicSail::build_sections()
{
    m_throatSection = nullptr;
    // A luff and gaff of no length have no throat fraction to put a section at.
    if (IsGaffType(m_sailType) && !m_sections.empty() && m_luff + m_gaff > 0) {
        const double q = static_cast<double>(m_luff) / (static_cast<double>(m_luff) + m_gaff);
        if (IsSectionAt(q)) {
            m_throatSection = GetSectionAt(q);
        } else if (m_sections.size() <= 5) {
            m_throatSection = InsertSectionAt(q);
        } else if (CSailSection* closest = FindClosestSection(q)) {
            // Enough sections already: the nearest one moves rather than crowd them.
            closest->SetPosition(q);
            closest->SetDirty(true);
            m_throatSection = closest;
        }
    }

    if (m_usingFinishedLengths && IsSpinnakerType(m_sailType) && m_enforceGirth) {
        for (CSailSection* s : m_sections) {
            if (s->IsClewSection() && !s->IsUserClewSection())
                continue;
            if (m_asymGirthMark)
                s->InitAsymGirth(s->GetGirth());
            else
                s->SetGirth(s->GetGirth());
        }
    }

    build_clew_section();
    build_head_section();
    sort_sections();

    // Each surface batten places its section on the sail as it stands; one ending at
    // the aft head corner, or whose section lies at the head, adds none to the list,
    // though its section still closes the leech. The battens are left dirty, so the
    // next reader places them again on the new surface.
    std::vector<surfacesections::Entry> battenSections;
    for (CSailBatten* batten : GetSurfaceBattens()) {
        CSailSection* s = batten->GetSection();
        if (s != nullptr && batten->GetLeechPosition() != kBattenAtHead && s->GetPosition() != 1.0)
            battenSections.push_back({s, s->GetLuffPos().z, s->GetLeechPos().z, false});
        batten->SetDirty(true);
    }

    std::vector<surfacesections::Entry> design;
    design.reserve(m_sections.size());
    for (CSailSection* s : m_sections)
        design.push_back({s, s->GetLuffPos().z, s->GetLeechPos().z, s->GetPosition() == 1.0});
    m_surfaceSections = surfacesections::Merge(design, battenSections);
}

// ---- The three vertical chains ------------------------------------------------------------------

void CBasicSail::build_leech()
{
    std::vector<Point3i> pts;
    pts.reserve(m_sections.size() + 2);
    if (IsSpinnakerType(m_sailType) || m_sailType == 6 || m_sailType == 8) {
        for (CSailSection* s : m_sections)
            pts.push_back(s->GetLeechPos());
        auto* leech = new SpinLeech(pts.data(), static_cast<int>(pts.size()));
        leech->SetAsym(m_sailType == Asym);
        leech->ReBuild();
        delete m_leechCurve;
        m_leechCurve = leech;
        return;
    }
    const bool neg = HasNegSections();
    const bool high = HasHighSections();
    const std::vector<CSailBatten*> battens = GetSurfaceBattens();
    std::vector<Point3i> between;
    if (battens.empty()) {
        // The leech runs through the design sections; a sail whose foot lies above
        // its lowest sections has the clew in place of the section at the clew height.
        const bool clewPoint = neg && !m_footParallel && m_clewSection != nullptr;
        for (CSailSection* s : m_sections) {
            if (clewPoint && s->GetPosition() == m_clewSection->GetPosition())
                pts.push_back(GetClew());
            else
                pts.push_back(s->GetLeechPos());
        }
    } else {
        // The battens' leech points are the leech's joints; the sections between them
        // only bend it.
        pts.push_back(m_sections.front()->GetLeechPos());
        if (neg)
            pts.push_back(GetClew());
        for (CSailBatten* batten : battens)
            if (CSailSection* s = batten->GetPlacedSection())
                pts.push_back(s->GetLeechPos());
        const bool atHead = battens.back()->GetLeechPosition() == kBattenAtHead;
        const bool headCorner = high && m_headSection != nullptr;
        if (headCorner && !atHead) {
            const Point3i& pivot = m_headSection->GetLuffPos();
            const double turn = m_headSection->GetTwist() * kTwistToRadians;
            pts.push_back(GetHeadAft().rotateZabout(pivot, turn));
        }
        if (headCorner || !atHead)
            pts.push_back(m_sections.back()->GetLeechPos());

        for (size_t k = 0; k < m_surfaceSections.size(); ++k) {
            CSailSection* s = m_surfaceSections[k];
            if (!neg && s->GetPosition() == 0.0)
                continue;
            if (neg && (k == 0 || s == m_clewSection))
                continue;
            if (high && (k + 1 == m_surfaceSections.size() || s->IsHeadSection()))
                continue;
            const Point3i p = s->GetLeechPos();
            if (std::none_of(pts.begin(), pts.end(), [&p](const Point3i& q) { return LeechMatch(p.z, q.z); }))
                between.push_back(p);
        }
    }
    const int segments = static_cast<int>(pts.size()) - 1;
    // The hollow values the leech style setter sized: one per gap between sections,
    // or between battens when the sail has them.
    const int count = battens.empty() ? static_cast<int>(m_sections.size()) - 1 : static_cast<int>(battens.size()) + 1;
    m_builtLeechHollow = surfacesections::LeechHollows(m_leechHollow, count, neg, high, segments);
    delete m_leechCurve;
    m_leechCurve = MakeLeech(m_leechStyle, pts, m_builtLeechHollow.data());
    if (!between.empty()) {
        m_leechCurve->SetIntermediates(between.data(), static_cast<int>(between.size()));
        m_leechCurve->ReBuild();
    }
}

void CBasicSail::build_vecticals()
{
    build_leech();
    if (m_sailType == Spinnaker && m_spinLeechPerp) {
        // Both lists hold the same sections here: the second turn of each is refused.
        for (CSailSection* s : m_surfaceSections)
            s->DoSpinRotate(GeomUtil::BezierListTangentAt(&m_leechCurve->GetCurve(), s->GetLeechPos()));
        for (CSailSection* s : m_sections)
            s->DoSpinRotate(GeomUtil::BezierListTangentAt(&m_leechCurve->GetCurve(), s->GetLeechPos()));
    }

    // A batten's section that matches a design section's leech stands in for it, the
    // head section excepted; the battens read here are those the section list placed.
    std::vector<CSailSection*> battenSections;
    for (CSailBatten* batten : GetSurfaceBattens())
        if (CSailSection* b = batten->GetPlacedSection())
            battenSections.push_back(b);
    std::vector<Point3i> luff;
    std::vector<Point3i> max;
    std::vector<Point3i> leech;
    luff.reserve(m_sections.size());
    max.reserve(m_sections.size());
    leech.reserve(m_sections.size());
    Point3i throatLuff = m_throatSection != nullptr ? m_throatSection->GetLuffPos() : GetThroat();
    for (CSailSection* s : m_sections) {
        const int z = s->GetLeechPos().z;
        auto match = std::find_if(battenSections.begin(), battenSections.end(),
                                  [z](CSailSection* b) { return LeechMatch(b->GetLeechPos().z, z); });
        CSailSection* from = match != battenSections.end() && s->GetPosition() != 1.0 ? *match : s;
        luff.push_back(from->GetLuffPos());
        max.push_back(from->GetMaxPos());
        leech.push_back(from->GetLeechPos());
        if (s == m_throatSection && IsGaffType(m_sailType))
            throatLuff = from->GetLuffPos();
    }
    // The other battens split the luff and maximum-depth chains between sections.
    std::vector<Point3i> battenLuff;
    std::vector<Point3i> battenMax;
    for (CSailSection* b : battenSections) {
        const int z = b->GetLeechPos().z;
        if (std::none_of(leech.begin(), leech.end(), [z](const Point3i& p) { return LeechMatch(p.z, z); })) {
            battenLuff.push_back(b->GetLuffPos());
            battenMax.push_back(b->GetMaxPos());
        }
    }

    delete m_luffCurve;
    m_luffCurve = nullptr;
    const int n = static_cast<int>(luff.size());
    if (IsSpinnakerType(m_sailType)) {
        m_luffCurve = new SpinLuff(luff.data(), n);
    } else if (IsGaffType(m_sailType)) {
        m_luffCurve = new GaffLuffCurve(luff.data(), n);
        m_luffCurve->SetSplitPoint(throatLuff);
    } else {
        m_luffCurve = new SimpleLuffCurve(luff.data(), n);
    }
    m_luffCurve->SetIntermediates(battenLuff.data(), static_cast<int>(battenLuff.size()));
    m_luffCurve->ReBuild();

    if (m_sailType == Asym && m_spinLeechPerp) {
        for (size_t k = 0; k < m_surfaceSections.size(); ++k) {
            CSailSection* s = m_surfaceSections[k];
            s->DoSpinRotate(GeomUtil::BezierListTangentAt(&m_luffCurve->GetCurve(), s->GetLuffPos()));
            if (k < max.size())
                max[k] = s->GetMaxPos();
        }
        for (CSailSection* s : m_sections)
            s->DoSpinRotate(GeomUtil::BezierListTangentAt(&m_luffCurve->GetCurve(), s->GetLeechPos()));
    }

    delete m_maxCurve;
    m_maxCurve = new BezierChain(max.data(), static_cast<int>(max.size()));
    m_maxCurve->SetIntermediates(battenMax.data(), static_cast<int>(battenMax.size()));
    m_maxCurve->ReBuild();

    for (CSailBatten* batten : m_battens)
        batten->SetDirty(true);
}

void CBasicSail::rebuild_sections()
{
    // A spinnaker's sections keep the leech their girth gave them.
    if (IsSpinnakerType(m_sailType))
        return;
    auto leech = m_leechCurve->GetCurve().begin();
    auto max = m_maxCurve->GetCurve().begin();
    const auto leechEnd = m_leechCurve->GetCurve().end();
    const auto maxEnd = m_maxCurve->GetCurve().end();
    for (size_t k = 0; k < m_surfaceSections.size(); ++k) {
        if (leech == leechEnd || max == maxEnd)
            return;
        if (k == 0) {
            m_surfaceSections[k]->UpdateLeechPos((*leech)->GetControlPoint(0), (*max)->GetControlPoint(0));
            continue;
        }
        m_surfaceSections[k]->UpdateLeechPos((*leech)->GetControlPoint(3), (*max)->GetControlPoint(3));
        ++leech;
        ++max;
    }
}

// ---- Patches and the maximum-depth line's ends --------------------------------------------------

void CBasicSail::BuildPatches()
{
    m_surface.Clear();
    auto luff = m_luffCurve->GetCurve().begin();
    auto max = m_maxCurve->GetCurve().begin();
    auto leech = m_leechCurve->GetCurve().begin();
    for (size_t k = 0; k + 1 < m_surfaceSections.size(); ++k, ++luff, ++max, ++leech) {
        if (luff == m_luffCurve->GetCurve().end() || max == m_maxCurve->GetCurve().end() ||
            leech == m_leechCurve->GetCurve().end())
            break;
        CSailSection* lower = m_surfaceSections[k];
        CSailSection* upper = m_surfaceSections[k + 1];
        m_surface.AddPatch(lower->GetSurfaceCurve(0), upper->GetSurfaceCurve(0), *luff, *max);
        m_surface.AddPatch(lower->GetSurfaceCurve(1), upper->GetSurfaceCurve(1), *max, *leech);
    }
    m_surface.RebuildSurfaceTangents(false);
}

void CBasicSail::FindMaxCurveIntersections()
{
    int segments = 0;
    int perSegment = 0;
    std::unique_ptr<Point3i[]> samples(m_maxCurve->Evaluate(&segments, &perSegment, kMaxLineStep));
    const int n = samples ? segments * perSegment : 0;
    if (n <= 0) {
        m_maxCurveFootIntersect = Point3i();
        m_maxCurveHeadIntersect = Point3i();
        return;
    }
    int nf = 0;
    std::unique_ptr<Point3i[]> foot(GetFootPoints(nf));
    const std::vector<Point3i> footHits =
        foot ? GeomUtil::PolylinePolylineIntersectXZ(samples.get(), n, foot.get(), nf) : std::vector<Point3i>();
    m_maxCurveFootIntersect = footHits.empty() ? samples[0] : footHits.front();

    std::vector<Point3i> line(samples.get(), samples.get() + n);
    int nh = 0;
    std::unique_ptr<Point3i[]> headPts(GetHeadPoints(nh));
    std::vector<Point3i> head;
    if (headPts && nh > 0)
        head.assign(headPts.get(), headPts.get() + nh);
    GeomUtil::RemoveDuplicates(line, kHeadDuplicateTolerance);
    GeomUtil::RemoveDuplicates(head, kHeadDuplicateTolerance);
    std::vector<Point3i> headHits;
    if (!head.empty())
        headHits = GeomUtil::ProjectedPolylinePolylineIntersectXZ(line.data(), static_cast<int>(line.size()),
                                                                  head.data(), static_cast<int>(head.size()));
    m_maxCurveHeadIntersect = headHits.empty() ? samples[n - 1] : headHits.front();
}

// ---- The turned copies -----------------------------------------------------------------------

void CBasicSail::DeleteTurnedSurfaces()
{
    delete m_negativeSurface;
    delete m_positiveSurface;
    m_negativeSurface = nullptr;
    m_positiveSurface = nullptr;
    for (RotatedSailSurface* slice : m_slices)
        delete slice;
    m_slices.clear();
}

void CBasicSail::BuildTurnedSurfaces(bool inRebuild)
{
    DeleteTurnedSurfaces();
    // Only these sails curve far enough to need them; a sail whose type changed away
    // from them keeps none.
    if (m_sailType != Spinnaker && m_sailType != Asym && m_sailType != Dhow)
        return;
    double turn = kQuarterPi;
    double heel = 0.0;
    if (m_sailType == Dhow) {
        turn = inRebuild ? kDhowTurnRebuild : kDhowTurnBuild;
        heel = kDhowHeel;
    }
    const double negativeHeel = inRebuild ? -heel : heel;
    m_negativeSurface = new RotatedSailSurface(m_surface, Point3d(negativeHeel, 0.0, -turn));
    m_positiveSurface = new RotatedSailSurface(m_surface, Point3d(-heel, 0.0, turn));
    m_surface.SetSpin(true);
    m_negativeSurface->SetSpin(true);
    m_positiveSurface->SetSpin(true);
    if (m_sailType == Asym) {
        for (int i = 0; i < kAsymSlices; ++i) {
            const double lo = i * kSliceWidth;
            const double hi = (i + 1) * kSliceWidth;
            auto* slice = new RotatedSailSurface(m_surface, Point3d(0.0, 0.0, lo / 2.0 + hi / 2.0), lo, hi);
            slice->SetSpin(true);
            m_slices.push_back(slice);
        }
    }
}
