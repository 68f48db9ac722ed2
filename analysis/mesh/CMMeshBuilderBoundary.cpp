// The outline a mesh is built in: the edges of a sail, a packaged mold or a NURBS
// surface handed to the boundary builder with their size function and fixed points,
// and the move of a reefed mesh onto the rig.
#include "analysis/mesh/CMMeshBuilder.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/CNURBSSurface.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "molds/CTarnelMold.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailSlide.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Points = std::vector<Point3d>;

// Takes over an array handed out by a design operation.
template <class T>
std::vector<T> TakeArray(T* raw, int n)
{
    // Ownership is taken before the early return, so an array that arrives with a zero or negative
    // count is still released with delete[]. The array must therefore come from new T[].
    const std::unique_ptr<T[]> owned(raw);
    if (!raw || n <= 0)
        return {};
    return std::vector<T>(raw, raw + n);
}

// The array and count of a design operation that hands out an array and sets its
// count through a reference; the count is read only after the call.
template <class F>
auto Take(F&& get)
{
    int n = 0;
    // The call stands in its own statement because C++ leaves the evaluation order of arguments
    // open: in TakeArray(get(n), n) the count could be read while it is still 0.
    auto* raw = get(n);
    return TakeArray(raw, n);
}

Points ToDouble(const std::vector<Point3i>& in)
{
    Points out;
    out.reserve(in.size());
    for (const Point3i& p : in)
        out.emplace_back(p);
    return out;
}

// Repeated points dropped by the geometry kernel's array rules: model-unit points
// closer than tol to the last kept, or double points within 1e-5 of their successor.
void DropCloseRepeats(std::vector<Point3i>& pts, int tol)
{
    int n = static_cast<int>(pts.size());
    if (n == 0)
        return;
    // RemoveDuplicates gets the addresses of both pointer and count, so it works on an owned new[]
    // copy, and both are read again afterwards. TakeArray then copies the remaining points back
    // and releases whatever arr points to.
    Point3i* arr = newarray::Copy(pts);
    GeomUtil::RemoveDuplicates(&arr, n, tol);
    pts = TakeArray(arr, n);
}

void DropCloseRepeats(Points& pts)
{
    int n = static_cast<int>(pts.size());
    if (n == 0)
        return;
    Point3d* arr = newarray::Copy(pts);
    GeomUtil::RemoveDuplicates(&arr, n);
    pts = TakeArray(arr, n);
}

// Keeps the part of an edge between two heights in two passes, first cutting at the lower limit,
// then cutting that result at the upper one. Each pass returns a fresh array that Take absorbs.
std::vector<Point3i> StripBetween(std::vector<Point3i> pts, int lower, int upper)
{
    std::vector<Point3i> below =
        Take([&](int& m) { return GeomUtil::StripBelowZ(pts.data(), static_cast<int>(pts.size()), lower, m); });
    return Take([&](int& m) { return GeomUtil::StripAboveZ(below.data(), static_cast<int>(below.size()), upper, m); });
}

Points StripBelow(Points pts, double z)
{
    return Take([&](int& m) { return GeomUtil::StripBelowZ(pts.data(), static_cast<int>(pts.size()), z, m); });
}

// The counterpart of Take: the caller receives a new[] array with its count and owns it. The
// Get...BoundaryPoints methods return through here, and the GetBoundary2D overloads wrap them in
// Take, which frees the array.
Point3d* HandOut(const Points& pts, int& count) { return newarray::CopyOrNull(pts, count); }

// A luff or leech curve sampled at the parameter step 0.1.
template <class Curve>
std::vector<Point3i> EvaluateCurve(Curve& curve)
{
    int nCurves = 0, perCurve = 0;
    // Evaluate returns the points of all its curves in one flat array and reports two counts, so
    // the total is their product: 3 curves of 11 points give 33.
    Point3i* raw = curve.Evaluate(&nCurves, &perCurve, 0.1);
    return TakeArray(raw, nCurves * perCurve);
}

double SumLength(Points pts) { return GeomUtil::SumLength(pts.data(), static_cast<int>(pts.size())); }

} // namespace

// --- A sail ---------------------------------------------------------------------------

Point3d* CMMeshBuilder::GetLuffBoundaryPoints(CBasicSail* sail, int& count)
{
    // The count is cleared first, so a null sail yields nullptr with count 0, which Take turns
    // into an empty vector.
    count = 0;
    if (!sail)
        return nullptr;
    Points out;
    if (m_reefingOptions.mode == MeshReefingOptions::Roller) {
        const std::vector<Point3i> head = Take([&](int& nh) { return sail->GetHeadPoints(nh); });
        // Vector from the last head point to the first, handed to the roller reefing calculation;
        // it stays zero when the sail has no head points.
        const Point3i offset = head.empty() ? Point3i() : head.front() - head.back();
        out = Take([&](int& n) { return m_reefingOptions.GetLuffBoundaryPointsRollerReefing(sail, n, offset); });
        DropCloseRepeats(out);
        return HandOut(out, count);
    }
    std::vector<Point3i> luff = EvaluateCurve(sail->GetLuffBCurve());
    DropCloseRepeats(luff, 10);
    // A reefed luff starts at the reef height, an unreefed one at the foot's luff end. The reef
    // height is truncated to whole model units because the points are stripped as integers.
    const int lower = m_reefingOptions.mode != MeshReefingOptions::NotReefed
                          ? modelunits::truncate(m_reefingOptions.GetLuffHeight(sail))
                          : sail->GetFootAt(0.0).z;
    // A gaff sail's luff edge stops at the throat, since GetHeadBoundaryPoints adds the stretch
    // above it to the head. Letting both run to the top would put that stretch in the outline
    // twice.
    const int upper = sail->GetSailType() == CBasicSail::Gaff ? sail->GetThroat().z : sail->GetHeadAt(0.0).z;
    out = ToDouble(StripBetween(std::move(luff), lower, upper));
    DropCloseRepeats(out);
    return HandOut(out, count);
}

Point3d* CMMeshBuilder::GetLeechBoundaryPoints(CBasicSail* sail, int& count)
{
    count = 0;
    if (!sail)
        return nullptr;
    std::vector<Point3i> leech = EvaluateCurve(sail->GetLeechBCurve());
    DropCloseRepeats(leech, 10);
    const int mode = m_reefingOptions.mode;
    const bool roller = mode == MeshReefingOptions::Roller;
    // Roller reefing uses the leech height as the upper limit, other reefs as the lower one. With
    // a leech height of 2000, a roller reef keeps the leech from the foot up to 2000, while
    // another reef keeps it from 2000 up to the head.
    const int lower = mode != MeshReefingOptions::NotReefed && !roller
                          ? modelunits::truncate(m_reefingOptions.GetLeechHeight(sail))
                          : sail->GetFootAt(1.0).z;
    const int upper = roller ? modelunits::truncate(m_reefingOptions.GetLeechHeight(sail)) : sail->GetHeadAt(0.0).z;
    return HandOut(ToDouble(StripBetween(std::move(leech), lower, upper)), count);
}

Point3d* CMMeshBuilder::GetHeadBoundaryPoints(CBasicSail* sail, int& count)
{
    count = 0;
    if (!sail)
        return nullptr;
    const std::vector<Point3i> head = Take([&](int& nh) { return sail->GetHeadPoints(nh); });
    if (sail->GetSailType() != CBasicSail::Gaff)
        return HandOut(ToDouble(head), count);
    // A gaff's head runs up the luff from the throat before it follows the gaff.
    std::vector<Point3i> luff = EvaluateCurve(sail->GetLuffBCurve());
    DropCloseRepeats(luff, 10);
    const int throat = sail->GetThroat().z;
    Points out = ToDouble(
        Take([&](int& m) { return GeomUtil::StripBelowZ(luff.data(), static_cast<int>(luff.size()), throat, m); }));
    // Starts at 1 because the stripped luff already leads up to the head; its last point takes the
    // place of the head's first.
    for (size_t i = 1; i < head.size(); ++i)
        out.emplace_back(head[i]);
    DropCloseRepeats(out);
    return HandOut(out, count);
}

Point3d* CMMeshBuilder::GetFootBoundaryPoints(CBasicSail* sail, int& count)
{
    count = 0;
    if (!sail)
        return nullptr;
    // Every reefed mode, roller included, gets its foot from the reefing options; the sail's own
    // foot points serve only the unreefed case.
    if (m_reefingOptions.mode != MeshReefingOptions::NotReefed) {
        return HandOut(Take([&](int& n) { return m_reefingOptions.GetFootBoundaryPoints(sail, n); }), count);
    }
    return HandOut(ToDouble(Take([&](int& n) { return sail->GetFootPoints(n); })), count);
}

void CMMeshBuilder::StartBoundary(const Points& foot, const Points& leech, const Points& luff, const Points& head,
                                  bool handBattenRatio, bool gaffTopsail)
{
    // Each build gets a fresh boundary builder, so edges and fixed points of an earlier outline
    // don't carry over. Fixed points can be added only after this call, and must go in before
    // FinishBoundary extracts the nodes and segments.
    m_boundaryBuilder = std::make_unique<MeshBoundaryBuilder>();
    MeshBoundaryBuilder& b = *m_boundaryBuilder;
    b.SetTolerance(m_inputTolerance);
    if (handBattenRatio)
        b.SetBattenRatio(m_battenRatio);
    b.SetFootPoints(foot.data(), static_cast<int>(foot.size()));
    b.SetLeechPoints(leech.data(), static_cast<int>(leech.size()));
    b.SetLuffPoints(luff.data(), static_cast<int>(luff.size()));
    b.SetHeadPoints(head.data(), static_cast<int>(head.size()));
    const double s = m_elemSize;
    if (m_useCosine)
        b.BuildSizeFunctionCosine(s, m_inputHeadFrac * s, m_cosineLuffFraction * SumLength(luff));
    else
        b.BuildSizeFunction(s, m_inputHeadFrac, m_minHorizontalSegments, gaffTopsail);
}

void CMMeshBuilder::FinishBoundary(NodeMatrix& nodes, SegmentMatrix& segments)
{
    // Needs the builder made by StartBoundary. The corner indices are fetched after GetBoundary2D
    // has produced the nodes they refer to, so they have to be read again whenever the outline is
    // rebuilt.
    MeshBoundaryBuilder& b = *m_boundaryBuilder;
    b.GetBoundary2D(nodes, segments);
    m_tack = b.GetTackIndex();
    m_clew = b.GetClewIndex();
    m_headLeech = b.GetHeadLeechIndex();
    m_headLuff = b.GetHeadLuffIndex();
    m_fixedPoints = b.GetFixedPointData();
}

void CMMeshBuilder::GetBoundary2D(CBasicSail* sail, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments,
                                  double)
{
    if (!sail)
        return;
    // The edges are read from the built sail: a sail never built, or out of date, would
    // give an empty luff and corner indices past the boundary's end.
    sail->GetSurface(0.0);
    // The segment count is held between 10 and 100, so a request for 5 gives 10 and one for 250
    // gives 100. The lambdas below have their own n for point counts, which hides this one without
    // changing it.
    const int n = std::clamp(luffSegments, 10, 100);
    const Points luff = Take([&](int& n) { return GetLuffBoundaryPoints(sail, n); });
    const Points leech = Take([&](int& n) { return GetLeechBoundaryPoints(sail, n); });
    const Points foot = Take([&](int& n) { return GetFootBoundaryPoints(sail, n); });
    Points head;
    // A rolled sail has no head edge of its own left: the head becomes the straight line from the
    // top of the cut luff to the top of the cut leech, and stays empty if either edge is empty.
    if (m_reefingOptions.mode == MeshReefingOptions::Roller) {
        if (!luff.empty() && !leech.empty())
            head = {luff.back(), leech.back()};
    } else {
        head = Take([&](int& n) { return GetHeadBoundaryPoints(sail, n); });
    }
    // Set before StartBoundary and AddFixedBoundaryPoints, which both read it. A luff of 12000 in
    // 40 segments gives elements of 300.
    m_elemSize = SumLength(luff) / n;
    // The snapping distance must stay below the head board and the foot, or the
    // corners there would merge.
    double t = m_inputTolerance;
    // Ninety percent of the width, cut to a whole number: a head board of 150 limits the tolerance
    // to 135, so an input of 200 drops to 135 and one of 100 stays.
    const double c1 = std::trunc(0.9 * sail->GetHeadBoardWidth());
    if (t > c1)
        t = c1;
    const double c2 = std::trunc(0.9 * (Point3d(sail->GetClew()) - Point3d(sail->GetOrigin(MAST_MAX_BEND))).norm());
    if (t > c2)
        t = c2;
    // The reduced value goes back into the member because StartBoundary passes it to the boundary
    // builder and add_cunningham_point compares against it later.
    m_inputTolerance = t;
    StartBoundary(foot, leech, luff, head, true, sail->GetSailType() == CBasicSail::GaffTopsail);
    AddFixedBoundaryPoints(sail);
    FinishBoundary(nodes, segments);
}

void CMMeshBuilder::AddFixedBoundaryPoints(CBasicSail* sail)
{
    if (!sail || !m_boundaryBuilder)
        return;
    // Half an element, the same distance TestForValidBatten demands between a batten's ends and
    // the foot.
    const double h = m_elemSize / 2.0;
    if (m_includeBattens) {
        for (CSailBatten* batten : sail->GetBattenList()) {
            // Only the first and last points become fixed points, so the uniform spacing is enough
            // here. AddBattenPoints samples the batten again, with a spacing taken from the size
            // function, when its line enters the mesh.
            const std::vector<Point3i> pts = Take([&](int& n) { return batten->GetPoints3d(n, m_elemSize, false); });
            if (pts.size() >= 2)
                m_boundaryBuilder->AddFixedPoints(Point3d(pts.front()), Point3d(pts.back()), h, "Batten");
        }
    }
    CSailSlide& slides = sail->GetLuffSlides();
    if (slides.GetNumber() >= 1) {
        for (const Point3i& p : Take([&](int& n) { return slides.GetPoints3d(n, sail); }))
            m_boundaryBuilder->AddFixedPoint(Point3d(p), h, "Slide");
    }
}

void CMMeshBuilder::add_cunningham_point(CBasicSail* sail, SegmentMatrix& segments)
{
    if (!sail || !sail->HasCunningham())
        return;
    // The height is truncated to a whole percentage before it becomes a luff parameter: 37.9 gives
    // 0.37.
    const Point3i p = sail->GetLuffAt(std::trunc(sail->GetCunninghamHeight()) / 100.0, 0);
    // The height above the base is measured from the reefed luff height when reefing applies,
    // otherwise from the sail's origin.
    const double base = m_reefingApplies ? std::trunc(m_reefingOptions.GetLuffHeight(sail))
                                         : static_cast<double>(sail->GetOrigin(MAST_MAX_BEND).z);
    // The point must lie more than the snapping distance above the base. With a base of 1000 and a
    // tolerance of 50, a point at 1050 is ignored and one at 1051 is used; when ignored,
    // m_cunningham keeps its value.
    if (!(p.z - base > m_inputTolerance))
        return;
    Point2d at(p.x, p.z);
    int segment = -1;
    // Three outcomes: an existing node is reused, a segment is found that has to be split, or
    // neither, in which case nothing changes. The segments passed in must index m_boundaryNodes.
    const int node = getSegmentToInsert(at, segment, m_boundaryNodes, segments);
    if (node >= 0) {
        m_cunningham = node;
    } else if (segment >= 0) {
        // The node is appended first because its index, the last column, is what insertSegment
        // needs to split the segment.
        m_boundaryNodes.push_back(at.x, at.y);
        m_cunningham = static_cast<int>(m_boundaryNodes.cols() - 1);
        insertSegment(m_cunningham, segment, segments);
    }
}

// --- A packaged mold (metres) ---------------------------------------------------------

namespace {

// Reef heights on a mold are fractions; 0 and 1 both count as not reefed, as does NaN, since its
// comparisons fail.
bool StrictlyInside(double h) { return h > 0.0 && h < 1.0; }

Points MoldEdge(Point3d* raw, int n, bool strip, double z)
{
    Points pts = TakeArray(raw, n);
    DropCloseRepeats(pts);
    return strip ? StripBelow(std::move(pts), z) : pts;
}

} // namespace

Point3d* CMMeshBuilder::GetLuffBoundaryPoints(CTarnelMold* mold, int& count)
{
    count = 0;
    if (!mold)
        return nullptr;
    // The luff is cut at the reef point when the mold is reefed there, otherwise at the tack. The
    // leech decides by its own reef height in the same way.
    const double z = StrictlyInside(mold->GetReefLuffHeight()) ? mold->GetReefLuffPosition().z : mold->GetTack().z;
    int n = 0;
    Point3d* raw = mold->GetLuffCurve(n, 0.1);
    return HandOut(MoldEdge(raw, n, true, z), count);
}

Point3d* CMMeshBuilder::GetLeechBoundaryPoints(CTarnelMold* mold, int& count)
{
    count = 0;
    if (!mold)
        return nullptr;
    const double z = StrictlyInside(mold->GetReefLeechHeight()) ? mold->GetReefLeechPosition().z : mold->GetClew().z;
    int n = 0;
    Point3d* raw = mold->GetLeechCurve(n, 0.1);
    return HandOut(MoldEdge(raw, n, true, z), count);
}

Point3d* CMMeshBuilder::GetHeadBoundaryPoints(CTarnelMold* mold, int& count)
{
    count = 0;
    if (!mold)
        return nullptr;
    int n = 0;
    Point3d* raw = mold->GetHeadCurve(n, 0.1);
    return HandOut(TakeArray(raw, n), count);
}

Point3d* CMMeshBuilder::GetFootBoundaryPoints(CTarnelMold* mold, int& count)
{
    count = 0;
    if (!mold)
        return nullptr;
    int n = 0;
    // The foot moves up only when both luff and leech are reefed. It then follows a geodesic
    // between the same two reef points at whose heights those edges are cut, so the outline's
    // lower corners meet.
    Point3d* raw = StrictlyInside(mold->GetReefLuffHeight()) && StrictlyInside(mold->GetReefLeechHeight())
                       ? mold->ComputeGeodesic(mold->GetReefLuffPosition(), mold->GetReefLeechPosition(), n, 1.0)
                       : mold->GetFootCurve(n, 0.1);
    return HandOut(TakeArray(raw, n), count);
}

void CMMeshBuilder::GetBoundary2D(CTarnelMold* mold, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments,
                                  double)
{
    if (!mold)
        return;
    const int n = std::clamp(luffSegments, 10, 100);
    const Points luff = Take([&](int& n) { return GetLuffBoundaryPoints(mold, n); });
    const Points leech = Take([&](int& n) { return GetLeechBoundaryPoints(mold, n); });
    const Points foot = Take([&](int& n) { return GetFootBoundaryPoints(mold, n); });
    const Points head = Take([&](int& n) { return GetHeadBoundaryPoints(mold, n); });
    m_elemSize = SumLength(luff) / n;
    // Unlike the sail, a mold hands over no batten ratio, never counts as a gaff topsail and uses
    // the input tolerance unreduced.
    StartBoundary(foot, leech, luff, head, false, false);
    AddFixedBoundaryPoints(mold);
    FinishBoundary(nodes, segments);
}

void CMMeshBuilder::AddFixedBoundaryPoints(CTarnelMold* mold)
{
    if (!mold || !m_boundaryBuilder)
        return;
    const double h = m_elemSize / 2.0;
    // A packaged mold's battens are always fixed, whether or not they are meshed.
    for (const std::vector<Point3d>& line : mold->GetBattens())
        if (line.size() >= 2)
            m_boundaryBuilder->AddFixedPoints(line.front(), line.back(), h, "Batten");
    for (const Point3d& p : mold->GetSlides())
        m_boundaryBuilder->AddFixedPoint(p, h, "Slide");
}

// --- A NURBS surface ------------------------------------------------------------------

void CMMeshBuilder::GetBoundary2D(CNURBSSurface* surface, NodeMatrix& nodes, SegmentMatrix& segments,
                                  int luffSegments, double)
{
    if (!surface)
        return;
    const int n = std::clamp(luffSegments, 10, 100);
    // The evaluation calls report no count, so the number requested is also the number taken over;
    // a null result gives an empty edge. Left and right serve as luff and leech, top and base as
    // head and foot.
    const Points luff = TakeArray(surface->EvaluateLeft(100), 100);
    const Points leech = TakeArray(surface->EvaluateRight(100), 100);
    const Points head = TakeArray(surface->EvaluateTop(40), 40);
    const Points foot = TakeArray(surface->EvaluateBase(40), 40);
    m_elemSize = SumLength(luff) / n;
    StartBoundary(foot, leech, luff, head, true, false);
    // A bare surface has no battens or slides, so the boundary is finished without fixed points.
    FinishBoundary(nodes, segments);
}

// --- The reefed position --------------------------------------------------------------

void CMMeshBuilder::TransformToReefedPosition(CBasicSail* sail, CRigData* rig, int hoist)
{
    if (!sail)
        return;
    // The sail's origin is in model units and is converted to metres here, so the mesh must
    // already be in metres when it is moved.
    TransformToReefedPosition(GeomUtil::ToMeters(sail->GetOrigin(MAST_MAX_BEND)), rig, hoist);
}

void CMMeshBuilder::TransformToReefedPosition(Point3d origin, CRigData* rig, int hoist)
{
    if (!rig || m_nodes.empty())
        return;
    // The shift puts the tack on the origin: a tack at (1, 0, 2) and an origin at (0, 0, 5) move
    // the mesh by (-1, 0, 3). It has to come first, because the rig alignment below is computed
    // from the corners as they stand after it.
    TranslateMesh(origin - GetTack());
    TransformMesh(rig->GetTransformToAlignToRig(GetTack(), GetClew(), GetHeadLuff(), hoist));
}
