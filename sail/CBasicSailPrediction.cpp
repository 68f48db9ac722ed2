// The predicted luff line, on which every design section's predicted shape stands
// (the luff as the mast or the sail's own luff bends it, and the width from it to
// the leech), and the fresh maximum-depth chain the battens find their sections on.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/MastTube.h"
#include "sail/CSailSection.h"

#include <memory>
#include <vector>

using modelunits::truncate;

// Builds a new chain on each call from the sections' current maximum positions, taken in section
// order. The caller owns the returned object and must delete it.
BezierChain* CBasicSail::GetBasicMaxCurve()
{
    std::vector<Point3i> max;
    max.reserve(m_sections.size());
    for (CSailSection* s : m_sections)
        max.push_back(s->GetMaxPos());
    return new BezierChain(max.data(), static_cast<int>(max.size()));
}

void CBasicSail::SetPredictionLuffOffsetFrac(double f)
{
    m_predictionLuffOffsetFrac = f;
    build_prediction_luff_curves();
    m_viewDirty = true;
}

void CBasicSail::SetPredictionFootFrac(double f)
{
    m_predictionFootFrac = f;
    build_prediction_luff_curves();
    m_viewDirty = true;
}

void CBasicSail::SetPredictionLuffOffsetMode(bool on)
{
    m_predictionLuffOffsetMode = on;
    build_prediction_luff_curves();
    m_viewDirty = true;
}

// Gathers the luff curve first, then gives each section its predicted luff point and width. With
// no sections it leaves all as it was.
void CBasicSail::build_prediction_luff_curves()
{
    if (m_sections.empty())
        return;
    const double frac = m_predictionLuffOffsetFrac;
    std::vector<Point3i> luff;
    if (m_predictionLuffOffsetMode) {
        // The sail's own luff, its depth off the straight tack-head line scaled.
        int n = 0;
        std::unique_ptr<Point3i[]> pts(GetLuffPoints(n));
        if (pts && n > 0)
            luff.assign(pts.get(), pts.get() + n);
        // Each inner point is dropped square onto the line between the ends, and its distance from
        // that foot point is scaled. At a fraction of 0.5 a point 200 off the line ends 100 off
        // it; 0 gives a straight luff and 1 the unchanged one. The two ends stay put.
        if (luff.size() > 2) {
            const Point3i first = luff.front();
            const Point3i last = luff.back();
            const Point3d along(last - first);
            for (size_t i = 1; i + 1 < luff.size(); ++i) {
                Point3i q;
                GeomUtil::LinePlaneIntersect(first, last, luff[i], along, q);
                luff[i] = q + (luff[i] - q) * frac;
            }
        }
    } else if (m_rig != nullptr) {
        // The mast between its pre-bend and its maximum bend.
        const bool onMast = m_sailType == Main || m_sailType == Gaff || m_sailType == GaffLow || m_sailType == Dhow ||
                            m_sailType == GaffTopsail;
        const int mast = onMast ? m_rigMount : 0;
        const int base = m_rig->GetMastBase(mast);
        const int dz = GetOrigin(MAST_MAX_BEND).z - base;
        for (const Point3i& p : m_rig->GetMastTubePre().points) {
            Point3i q = m_rig->GetMastPositionAt(mast, p.z + dz, frac, false);
            q.z += base;
            luff.push_back(q);
        }
    }

    const int designFoot = m_foot;
    CSailSection* footSection = HasNegSections() ? GetSectionAt(0.0) : nullptr;
    if (footSection == nullptr)
        footSection = m_sections.front();
    // The member holds the predicted foot while the widths are worked out, and the dirty mark
    // makes the leech follow it. The code between here and the restore must not return early, or
    // the design foot is lost.
    m_foot = footSection->GetNewChordLength(m_predictionFootFrac);
    m_basicLeechDirty = true;

    const bool neg = m_hasNegSections;
    const bool battens = !m_battens.empty();
    const Point3i clew = GetClew();
    const size_t n = m_sections.size();
    for (size_t i = 0; i < n; ++i) {
        CSailSection& s = *m_sections[i];
        const Point3i L = s.GetLuffPos();
        const Point3i A = L - s.GetMaxPos();
        const Point3i B = L - s.GetLeechPos();
        const Point3d N = B.cross_prod(A).normalize();
        Point3i P = L;
        // The first and last sections keep their own luff point. An inner one takes the point
        // where its plane, through its luff, maximum and leech points, cuts the luff curve.
        if (i != 0 && i + 1 != n) {
            P = Point3i();
            if (luff.size() >= 2 &&
                !GeomUtil::PolylinePlaneIntersect(luff.data(), static_cast<int>(luff.size()), L, N, P))
                P = Point3i();
        }
        int w = 0;
        if (m_sailType == Genoa) {
            const bool byPosition = (P.z < clew.z && !neg) || m_footParallel;
            const Point3i R = byPosition ? GetSimpleLeechAt(s.GetPosition(), 0) : GetSimpleLeechAtZ(P.z, 1);
            w = truncate((R - P).norm());
        } else {
            w = GetLeechWidth(s.GetPosition());
        }
        // Section roach widens the sail only when there are no battens.
        if (!battens)
            w += s.GetRoach();
        s.SetPeredictedLuffOffset(P, w);
    }

    // The leech is marked dirty a second time because it may have been rebuilt from the predicted
    // foot meanwhile.
    m_foot = designFoot;
    m_basicLeechDirty = true;
    m_viewDirty = true;
}
