// The bend, sag and twist curves of a solved rig's masts, gaffs, booms and stays, and
// the force, moment and stress diagrams along a spar. Every curve set is a new array
// of new arrays that the caller frees at both levels.
#include "analysis/rigbeam/BeamAnalysisResults.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Stays are measured against the plane through their chord and a point well forward;
// gaffs and booms against the plane through their chord and the origin.
const Point3d kStayReference(10.0, 0.0, 0.0);
const Point3d kSparReference(0.0, 0.0, 0.0);
// Pascals to the megapascals the plots show.
constexpr double kMegaPascals = 0.000001;

using CurveSet = std::vector<std::vector<Point2d>>;

// Hands the curves out as the caller's two-level array.
Point2d** NewCurveArrays(const CurveSet& curves)
{
    // The copies stay owned here until the outer array exists, so an exception from a later
    // allocation frees those already made. Release them only after the last step that can throw.
    std::vector<std::unique_ptr<Point2d[]>> held;
    held.reserve(curves.size());
    for (const std::vector<Point2d>& c : curves)
        held.emplace_back(newarray::Copy(c));
    auto out = std::make_unique<Point2d*[]>(curves.size());
    for (size_t i = 0; i < held.size(); ++i)
        out[i] = held[i].release();
    return out.release();
}

// Longitudinal (x, z) and lateral (x, y) curves, a third of the total deflection with
// the given sign when `totalSign` is not 0; null, count 0, for an empty deflection curve.
Point2d** SagCurves(const std::vector<Point3d>& curve, int& count, double totalSign)
{
    if (curve.empty()) {
        count = 0;
        return nullptr;
    }
    // The two deflections are at right angles, so the total is the root of their squares: y = 0.3
    // and z = -0.4 give 0.5, or -0.5 with a totalSign of -1. Values already in percent give a
    // total in percent.
    CurveSet out(totalSign != 0.0 ? 3 : 2);
    for (const Point3d& p : curve) {
        out[0].emplace_back(p.x, p.z);
        out[1].emplace_back(p.x, p.y);
        if (totalSign != 0.0)
            out[2].emplace_back(p.x, totalSign * std::sqrt(p.y * p.y + p.z * p.z));
    }
    // Counts the points in one curve, not the curves; the caller has to know from the method
    // called whether there are two or three.
    count = static_cast<int>(curve.size());
    return NewCurveArrays(out);
}

} // namespace

Point2d** BeamAnalysisResults::GetMastTwist(int& count, bool /*unused*/, int mast) const
{
    // Set before the rotations are tried, so that a null return still reports the number of mast
    // nodes.
    count = static_cast<int>(
        analysis->getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(mast)).size());
    const std::vector<Point3d> rotations = GetMastRotations(mast);
    if (rotations.empty())
        return nullptr;
    CurveSet out(1);
    for (const Point3d& r : rotations)
        out[0].emplace_back(r.x, r.z);
    // Replaces the polyline's size with the points really drawn, which can be fewer because
    // GetMastRotations leaves out nodes it cannot find.
    count = static_cast<int>(rotations.size());
    return NewCurveArrays(out);
}

// Without mast nodes the aft face is not asked for, and the empty point list makes SagCurves
// return null with count 0. The percent flag of the curve is the reverse of metres.
Point2d** BeamAnalysisResults::GetMastSag(int& count, bool metres, int mast) const
{
    const std::vector<int> ids = analysis->getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(mast));
    const std::vector<Point3d> points =
        ids.empty() ? std::vector<Point3d>() : analysis->GetMastAftFacePoints(ids, true, false, mast);
    return SagCurves(GetCurveBendLatLong(points, CBeamAnalysisBase::GetBendReferencePoint(), !metres), count, 0.0);
}

// The chord runs from boom to luff end only, so the deflections at a node differ from those
// GetMastSag measures from the chord of the whole mast.
Point2d** BeamAnalysisResults::GetMastSagLuff(int& count, bool metres, int mast) const
{
    const Nodes& nodes = analysis->getNodes();
    const int boom = nodes.GetKeyNodeID(CBeamAnalysisBase::GetNodeNameMastBoom(mast));
    int luffEnd = nodes.GetKeyNodeID(CBeamAnalysisBase::GetNodeNameMastLuffEnd(mast));
    CRigData* rig = analysis->GetRig();
    // Fallback for a mast without a luff end node: P is added to the boom height, so a boom at 1.5
    // m and a P of 12 m look up the mast position for 13.5 m.
    if (luffEnd < 0 && rig != nullptr && rig->GetMaxP(0) > 0) {
        // The main mast's P, whichever mast is asked for: the one luff length the rig has.
        Point3d p = GeomUtil::ToMeters(rig->GetMastPositionAt(0, rig->GetBoomHeight(0) + rig->GetMaxP(0), false));
        p.z += GeomUtil::ToMeters(rig->GetMastBase(0));
        // The closest node of the whole model may not belong to this mast; the search in the
        // mast's own polyline below catches that.
        luffEnd = nodes.GetClosestNode(p);
    }
    const std::vector<int> ids = nodes.GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(mast));
    const auto from = std::find(ids.begin(), ids.end(), boom);
    const auto to = std::find(ids.begin(), ids.end(), luffEnd);
    // Rejects a boom or luff end that is not on the mast, and also the two falling on the same
    // node, which would leave no luff. It returns before count is written.
    if (from == ids.end() || to == ids.end() || from >= to)
        return nullptr;
    // The + 1 includes the luff end: a boom at index 2 and a luff end at index 6 give five nodes.
    const std::vector<int> luff(from, to + 1);
    return SagCurves(GetCurveBendLatLong(analysis->GetMastAftFacePoints(luff, true, false, mast),
                                         CBeamAnalysisBase::GetBendReferencePoint(), !metres),
                     count, 0.0);
}

// Works on the node positions directly, with no aft face as for the mast. A mast without a gaff
// polyline gives null and count 0 through the empty curve.
Point2d** BeamAnalysisResults::GetGaffBend(int& count, bool metres, int mast) const
{
    const std::vector<int> ids = analysis->getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetNodeNameMastGaff(mast));
    return SagCurves(GetCurveBendLatLong(ids, kSparReference, !metres), count, 0.0);
}

Point2d** BeamAnalysisResults::GetBoomBend(int& count, bool metres, int mast) const
{
    const std::vector<int> ids = analysis->getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetBoomSparNodeName(mast));
    return SagCurves(GetCurveBendLatLong(ids, kSparReference, !metres), count, 0.0);
}

Point2d** BeamAnalysisResults::GetForestaySag(int& count, bool metres, int forestay, bool fisherman) const
{
    RigCable cable;
    if (!analysis->GetForestayCable(forestay, fisherman, cable))
        return nullptr;
    const std::vector<int> ids = analysis->getRigCableNodeElemData().GetCableNodePolyline(cable.GetBeamDataID());
    // The -1 puts the total on the negative side, where a longitudinal sag towards the reference
    // point also lies.
    return SagCurves(GetCurveBendLatLong(ids, kStayReference, !metres), count, -1.0);
}

// Trims the stay's nodes to the headsail's luff before measuring, so the chord joins the remaining
// end nodes and not the stay's own ends.
Point2d** BeamAnalysisResults::GetForestaySagLuff(int& count, bool metres, int forestay, bool fisherman) const
{
    const StructAnalysisFEM* headsail = analysis->GetHeadsailByForestayIndex(forestay, fisherman);
    RigCable cable;
    if (headsail == nullptr || headsail->GetStartingMesh() == nullptr ||
        !analysis->GetForestayCable(forestay, fisherman, cable))
        return nullptr;
    std::vector<int> ids = analysis->getRigCableNodeElemData().GetCableNodePolyline(cable.GetBeamDataID());
    // The luff needs the stay's two ends to leave anything of it.
    if (ids.size() < 2)
        return nullptr;
    Node first;
    // The lowest node goes only when the tack sits above it. The comparison uses getPosition and
    // the starting mesh, not the final positions from which the deflections are taken.
    if (analysis->getNodes().getNode(ids.front(), first) &&
        headsail->GetStartingMesh()->GetTack().z > first.getPosition().z)
        ids.erase(ids.begin());
    // The last node is dropped in every case. The size check above makes both removals possible; a
    // stay of two nodes with the tack above the first ends up empty and gives null with count 0.
    ids.pop_back();
    return SagCurves(GetCurveBendLatLong(ids, kStayReference, !metres), count, 1.0);
}

// Walks the elements in polyline order and adds up their lengths in s. Elements of 2 m and 3 m put
// points at 0, 2, 2 and 5, so a jump between neighbours shows as a vertical step. With no elements
// the outer array is still allocated and pointCount is 0.
Point2d** BeamAnalysisResults::SparPlot(const CString& polyline, PlotKind kind, int& curveCount,
                                        int& pointCount) const
{
    const int curves = kind == PlotKind::Stresses ? 4 : 3;
    CurveSet out(static_cast<size_t>(curves));
    double s = 0.0;
    BeamElem e;
    for (int id : analysis->getElements().GetKeyElemPolyline(polyline)) {
        // An element that is not found adds no points and does not advance s, so the following
        // ones move up to close the gap.
        if (!analysis->getElements().getElement(id, e))
            continue;
        const double L = analysis->GetElementLength(e);
        const double T = e.axialForce;
        const double Q = e.endMoment0.x;
        const double aLong = e.endMoment0.y;
        const double aLat = e.endMoment0.z;
        const double bLong = e.endMoment1.y;
        const double bLat = e.endMoment1.z;
        // Captures s by reference, so every add for an element must come before s is advanced at
        // the end of the loop.
        auto add = [&](int k, double atStart, double atEnd) {
            out[static_cast<size_t>(k)].emplace_back(s, atStart);
            out[static_cast<size_t>(k)].emplace_back(s + L, atEnd);
        };
        switch (kind) {
        case PlotKind::Forces: {
            // An element of no length carries no shear to spread over it.
            const double longShear = L > 0.0 ? -(aLong + bLong) / L : 0.0;
            // Moment equilibrium of the element gives one shear for its whole length: end moments
            // of 30 and 10 N·m over 2 m give -20 N, drawn at both ends.
            const double latShear = L > 0.0 ? -(aLat + bLat) / L : 0.0;
            add(0, longShear, longShear);
            add(1, latShear, latShear);
            // Thrust, like the torque below, is held as one value per element and is therefore
            // drawn flat across it.
            add(2, T, T);
            break;
        }
        case PlotKind::Moments:
            add(0, bLat, -aLat);
            add(1, bLong, -aLong);
            add(2, Q, Q);
            break;
        case PlotKind::Stresses: {
            // The array is owned and freed here. Its first four values are the stresses at the
            // start and the next four those at the end, so it must hold at least eight; 120000000
            // Pa is plotted as 120.
            const std::unique_ptr<double[]> stress(analysis->GetElementStress(e));
            for (int k = 0; k < 4; ++k)
                add(k, stress[static_cast<size_t>(k)] * kMegaPascals, stress[static_cast<size_t>(k + 4)] * kMegaPascals);
            break;
        }
        }
        s += L;
    }
    curveCount = curves;
    // Each add call gives its curve two points and each element serves every curve once, so the
    // first curve's size holds for all of them.
    pointCount = static_cast<int>(out[0].size());
    return NewCurveArrays(out);
}

// Needs no stress results, since the shears and the thrust come straight from the element's end
// moments and axial force.
Point2d** BeamAnalysisResults::GetMastForcesPlot(int& curveCount, int& pointCount, int mast) const
{
    return SparPlot(CBeamAnalysisBase::GetMastNodeName(mast), PlotKind::Forces, curveCount, pointCount);
}

Point2d** BeamAnalysisResults::GetMastMomentsPlot(int& curveCount, int& pointCount, int mast) const
{
    return SparPlot(CBeamAnalysisBase::GetMastNodeName(mast), PlotKind::Moments, curveCount, pointCount);
}

Point2d** BeamAnalysisResults::GetMastStressesPlot(int& curveCount, int& pointCount, int mast) const
{
    if (!analysis->GetHasStressResults(mast))
        return nullptr;
    return SparPlot(CBeamAnalysisBase::GetMastNodeName(mast), PlotKind::Stresses, curveCount, pointCount);
}

Point2d** BeamAnalysisResults::GetGaffStressesPlot(int& curveCount, int& pointCount, int mast) const
{
    // The stress flag is kept per mast, so the gaff here and the boom below depend on their mast's
    // flag; without it the counts stay untouched.
    if (!analysis->GetHasStressResults(mast))
        return nullptr;
    return SparPlot(CBeamAnalysisBase::GetNodeNameMastGaff(mast), PlotKind::Stresses, curveCount, pointCount);
}

Point2d** BeamAnalysisResults::GetBoomStressesPlot(int& curveCount, int& pointCount, int mast) const
{
    if (!analysis->GetHasStressResults(mast))
        return nullptr;
    return SparPlot(CBeamAnalysisBase::GetBoomSparNodeName(mast), PlotKind::Stresses, curveCount, pointCount);
}
