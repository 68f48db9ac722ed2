// The rig beam model's results written as line blocks for a drawing file.
#include "rig/beam/CBeamAnalysisBase.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBeamExportUnitsPerMetre = 100000.0;

// Going through the integer Point3i that FromMeters returns puts drawing coordinates on whole
// model units, although the writer is given doubles.
Point3d Units(const Point3d& metres)
{
    const Point3i p = GeomUtil::FromMeters(metres);
    return Point3d(p.x, p.y, p.z);
}

// Cable end points are stored as integers. The divisor is a double, so the fraction survives:
// 123456 becomes 1.23456.
Point3d BeamExportMetres(const Point3i& p)
{
    return Point3d(p.x / kBeamExportUnitsPerMetre, p.y / kBeamExportUnitsPerMetre, p.z / kBeamExportUnitsPerMetre);
}

// The value travels through a variadic call, so format must hold exactly one floating-point
// conversion such as %.3f.
CString Label(const char* format, double newtons)
{
    CString s;
    s.Format(format, newtons);
    return s;
}

} // namespace

bool CBeamAnalysisBase::LowestCable(std::vector<RigCable> cables, RigCable& out)
{
    if (cables.empty())
        return false;
    // Sorting the by-value copy leaves the caller's list alone, and a stable sort lets cables that
    // compare equal keep their list order. On an empty list out is left untouched.
    std::stable_sort(cables.begin(), cables.end(), RigCables::HeightComparator);
    out = cables.front();
    return true;
}

double CBeamAnalysisBase::GetMaxSupportForce() const
{
    // Starting from zero and keeping most as the first argument of std::max means a norm that is
    // not a number is passed over, since the comparison with it fails.
    double most = 0.0;
    for (const CBeamAnalysisMastData& d : mastData)
        most = std::max(most, GetLoadBase(d.GetMastIndex()).norm());
    for (const RigCable& c : rigCables.getRigCables(RigCable::BackStay))
        most = std::max(most, GetCableTension(c).norm());
    most = std::max(most, GetLoadForestayChainPlate().norm());
    most = std::max(most, GetPortShroudBaseLoad().norm());
    most = std::max(most, GetStarboardShroudBaseLoad().norm());
    return most;
}

// Needs a finished solve; before that not even empty blocks are written. The scale stretches the
// lines in Defs and the turn of the section marks in Final.
void CBeamAnalysisBase::DrawDisplacements(MeshWriter& writer, double scale)
{
    if (!hasResults)
        return;
    const Point3d origin;
    // Pairs each StartBlock with its EndBlock. A return inside a body leaves only that body, so
    // the block is still closed.
    auto block = [&](const char* name, auto&& body) {
        writer.StartBlock(name, name, origin, origin);
        body();
        writer.EndBlock(name);
    };
    // Elements naming a node the model lacks are left out.
    auto forEachElement = [&](auto&& draw) {
        Node a;
        Node b;
        for (const auto& [id, e] : elements.getElements()) {
            (void)id;
            if (nodes.getNode(e.node0Id, a) && nodes.getNode(e.node1Id, b))
                draw(e, a, b);
        }
    };

    block("Beam1", [&] {
        forEachElement([&](const BeamElem&, const Node& a, const Node& b) {
            writer.WriteLine(Units(a.getPosition()), Units(b.getPosition()));
        });
    });
    block("Defs", [&] {
        for (const Node& n : nodes.getNodes())
            writer.WriteLine(Units(n.getPosition()), Units(n.getPosition() + n.getDisplacement() * scale));
    });
    block("Final", [&] {
        forEachElement([&](const BeamElem& e, const Node& a, const Node& b) {
            writer.WriteLine(Units(a.getFinalPos()), Units(b.getFinalPos()));
            if (e.type != BeamElem::MastSegment)
                return;
            // Half the section size goes to each side of the centre, so a sectionLong of 0.2 gives
            // two lines of 0.1.
            Point3d along(e.sectionLong / 2.0, 0.0, 0.0);
            Point3d across(0.0, e.sectionTran / 2.0, 0.0);
            const Point3d theta = b.getTheta();
            const double rho = theta.norm();
            // Theta is a rotation vector: its direction is the axis and its length the angle. A
            // zero vector has no axis, so the marks then stay unturned. With theta (0, 0, 0.02)
            // and scale 10 they turn by 0.2 about z.
            if (rho > 0.0) {
                along = along.rotateAbout(Point3d(), theta, rho * scale);
                across = across.rotateAbout(Point3d(), theta, rho * scale);
            }
            const Point3d c = Units(b.getFinalPos());
            const Point3d a2 = Units(along);
            const Point3d b2 = Units(across);
            writer.WriteLine(c, c + a2);
            writer.WriteLine(c, c - a2);
            writer.WriteLine(c, c + b2);
            writer.WriteLine(c, c - b2);
        });
    });
    block("Forces", [&] {
        // With no force at all there is no scale to draw by.
        const double most = GetMaxSupportForce();
        if (!(most > 0.0))
            return;
        // Makes the longest arrow as long as the mast. With a 20 m mast and a greatest load of
        // 50000, a load of 10000 is drawn 4 m long.
        const double s = GetMastLength() / most;
        auto force = [&](const char* format, const Point3d& from, const Point3d& f) {
            writer.WriteLine(Label(format, f.norm()), Units(from), Units(from + f * s));
        };
        for (const CBeamAnalysisMastData& d : mastData) {
            Node base;
            // A mast without a base node gets its arrow at the origin.
            const Point3d b =
                nodes.GetKeyNode(GetNodeNameMastBase(d.GetMastIndex()), base) ? base.getPosition() : Point3d();
            const Point3d load = GetLoadBase(d.GetMastIndex());
            // The load is subtracted, so this arrow runs against the element's tension vector,
            // while the arrows drawn through force run along theirs.
            writer.WriteLine(Label("MastBase_%.3f", load.norm()), Units(b), Units(b - load * s));
        }
        RigCable forestay;
        // The order matters: LowestCable must fill forestay before its tension is asked for.
        if (LowestCable(rigCables.getRigCables(RigCable::ForeStay, RigCable::PositionUnspecified), forestay) &&
            GetCableTensionVal(forestay) > 0.0)
            force("Forestay%.3f", BeamExportMetres(forestay.getEndPoint1()), GetLoadForestayChainPlate());
        for (const RigCable& c : rigCables.getRigCables(RigCable::BackStay))
            if (GetCableTensionVal(c) > 0.0)
                force("BackStay_%.3f", BeamExportMetres(c.getEndPoint0()), GetCableTension(c));
        struct Side {
            RigCable::CablePosition position;
            const char* format;
            Point3d load;
        };
        // Each side's load is already the vector sum of its diagonal and straight wires, so one
        // arrow per side is drawn.
        for (const Side& side : {Side{RigCable::Port, "ChainPlatePort_%.3f", GetPortShroudBaseLoad()},
                                 Side{RigCable::Starboard, "ChainPlateStarboard_%.3f", GetStarboardShroudBaseLoad()}}) {
            RigCable diagonal;
            RigCable straight;
            LowestCable(rigCables.getRigCables(RigCable::Diagonal, side.position), diagonal);
            LowestCable(rigCables.getRigCables(RigCable::Straight, side.position), straight);
            if (GetCableTensionVal(straight) + GetCableTensionVal(diagonal) > 0.0)
                force(side.format, BeamExportMetres(diagonal.getEndPoint0()), side.load);
        }
    });
}
