// The rig's spars written to a mesh writer as named blocks: masts as polyface meshes,
// centre lines or oval shells by the writer's mode, booms as boxes, tubes or rails;
// and the spar section outlines and tubes built from the section library.
#include "rig/CRigData.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "render/Model3D.h"
#include "rig/CMastData.h"
#include "rig/CRigGaff.h"
#include "rig/CRigTrack.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>

using modelunits::kHalfPi;
using modelunits::kPi;
using modelunits::truncate;

namespace {

// Degrees to radians as the stored design converts the mast rotation for the writer.
constexpr double kRotationRadiansPerDegree = 0.017453292519943278;
// The boom angles use this factor, while the constant above serves the mast rotation handed to the
// writer. The two need not agree in their last digits, so folding them into one could shift
// written coordinates.
constexpr double kRigMeshDegrees = kPi / 180.0;
constexpr OvalElement kMastElement = 1;
constexpr OvalElement kBoomElement = 4;

// Null when there are no global settings, so callers test the result before reading a dimension.
// The entry stays the library's and is not freed here.
const MastPanelSectionInfo* sectionEntry(const CString& name)
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings ? settings->GetPanelSectionLib().Find(name) : nullptr;
}

Point3d rigMeshToD(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

// The four rails of a shell, row after row (aft, port, front, starboard).
void writeShell(MeshWriter& w, const CString& name, const std::vector<Point3d>& rails, int segments, Point3d d1,
                Point3d d2)
{
    // The pipe call takes a writable pointer, so it gets a copy and the caller's rails stay as
    // they were. Each rail must hold 3 * segments + 1 control points, because neighbouring cubic
    // pieces share an end.
    std::vector<Point3d> copy = rails;
    w.WriteOvalPipe(name, copy.data(), segments, d1, d2);
}

// The spinnaker pole, or the bowsprit along the centre line from the stem, in the
// writer's mode; nothing in a mode the writers do not have.
void WriteSpinPole(CRigData& rig, MeshWriter& w)
{
    const Point3i outer = rig.GetSpinPoleEndPoint(0, false);
    const int poleHeight = rig.GetSpinPoleHeight();
    const bool bowsprit = rig.GetSpinBowsprit();
    Point3i inner;
    if (bowsprit) {
        const int pin = rig.GetForestayPin(0);
        // Forward is negative x: with a mast section of 200 and a forestay base of 3000 the inner
        // end lies at x = -3200, at the pin's height on the centre line.
        inner = Point3i(-(rig.GetMastSectionLongAt(0, pin) + rig.GetForestayBase(0)), 0, pin);
    } else {
        const Point3i s = rig.GetMastPositionAt(0, poleHeight, false, rig.GetActiveMast());
        // Positions up the mast count from its foot and run along its aft face, so the section is
        // taken off x to reach the front and the mast base is added to z. The rotation comes last,
        // on the finished point.
        inner = Point3i(s.x - rig.GetMastSectionLongAt(0, poleHeight), s.y, s.z + rig.GetMastBase(0));
        rig.GetRotationBackwardsLocation(inner);
    }
    const int d = rig.GetMastSectionLongAt(0, poleHeight) / 2;
    switch (w.GetPolyfaceMode()) {
    case MeshWriter::Faces: {
        // Ends level across give no heading: the quotient would be 0 / 0.
        const double heading = bowsprit ? kHalfPi
                               : outer == inner
                                   ? 0.0
                                   : std::atan(static_cast<double>(outer.x - inner.x) / (outer.y - inner.y));
        int n = 0;
        std::unique_ptr<Point3d[]> oval(GeomUtil::compute_oval(d, d, nullptr, n));
        // The ring holds offsets about the origin, not positions. The same offsets are added to
        // both ends below, which keeps the tube's sides parallel.
        std::vector<Point3d> ring;
        for (int k = 0; oval && k < n; ++k)
            ring.push_back(oval[k].rotateX(kHalfPi).rotateZ(heading));
        // One face per side of the ring, the modulo joining the last point to the first. The two
        // ends of the tube are left open.
        for (size_t k = 0; k < ring.size(); ++k) {
            const Point3d& o0 = ring[k];
            const Point3d& o1 = ring[(k + 1) % ring.size()];
            w.WriteFace(rigMeshToD(outer + o0), rigMeshToD(inner + o0), rigMeshToD(outer + o1), rigMeshToD(inner + o1));
        }
        break;
    }
    case MeshWriter::Lines:
        w.WriteLine("spinpole", rigMeshToD(outer), rigMeshToD(inner));
        break;
    case MeshWriter::Surfaces: {
        Point3i path[2] = {inner, outer};
        w.WriteOvalPipe(path, 2, "spinpole", Point2i(d, d), Point2i(d, d), true);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Gives the two ends of the boom's top, centre or bottom line, mast rotation included. The start
// is dropped from the boom position by the chosen part of the depth, then the length is laid off
// by the vertical and the sideways angle.
void CRigData::sparBoomLine(int mast, BoomPosType type, Point3i& start, Point3i& end)
{
    CMastData* m = extraMast(mast);
    const Point3i b = GetBoomPosition(mast);
    const int zG = b.z + GetMastBase(mast);
    const Point2i section = m ? m->GetBoomSection() : m_boomSection;
    double depth = section.y;
    double below = type == BoomUpper ? 0.0 : type == BoomLower ? depth : depth * 0.5;
    // In the library the centre line is the level of greatest width, not half the depth: a depth
    // of 200 with a width position of 0.6 puts it 80 below the top. If the entry is not found, the
    // plain section's figures set above stay in force.
    if (m_useSectionLib) {
        if (const MastPanelSectionInfo* e = sectionEntry(GetBoomSectionLibName(mast))) {
            depth = GeomUtil::FromMeters(e->GetSectionLong());
            below = type == BoomUpper ? 0.0 : type == BoomLower ? depth : (1.0 - e->GetMaxWidthPosition()) * depth;
        }
    }
    start = Point3i(b.x, b.y, truncate(zG - below));
    // Both angles are stored in degrees and negated here, and the sines below are negated again,
    // so a positive vertical angle lifts the far end. A length of 5000 raised 5 degrees gives x1 =
    // 4980 and z1 = 435.
    const double v = -GetBoomAngleVert(mast) * kRigMeshDegrees;
    const double h = -GetBoomAngle(mast) * kRigMeshDegrees;
    const double length = GetBoomLength(mast);
    const int x1 = truncate(length * std::cos(v));
    const int z1 = truncate(-length * std::sin(v));
    end = start + Point3i(truncate(x1 * std::cos(h)), truncate(-x1 * std::sin(h)), z1);
    // The turn comes after both ends are complete, so the boom swings with its mast as one piece.
    // An extra mast turns about its own axis, the main mast about the rig's.
    if (m) {
        m->GetRotationRealLocation(start);
        m->GetRotationRealLocation(end);
    } else {
        GetRotationRealLocation(start);
        GetRotationRealLocation(end);
    }
}

// Builds the mast as a chain of rods between neighbouring rings. The points and sections must run
// in parallel, count of each; an empty or null input writes nothing, and a single point yields a
// mesh with no rods.
void CRigData::DrawMastCurvePolyFaceMesh(MeshWriter& w, Point3i* points, Point2d* sections, int count, int zOffset,
                                         int xOffset)
{
    if (count <= 0 || points == nullptr || sections == nullptr)
        return;
    auto ringAt = [&](int k, double theta) {
        int n = 0;
        std::unique_ptr<Point3d[]> oval(GeomUtil::compute_oval(truncate(sections[k].x), truncate(sections[k].y),
                                                               nullptr, n));
        std::vector<Point3d> ring;
        const Point3d at(points[k].x + xOffset, points[k].y, points[k].z + zOffset);
        for (int i = 0; oval && i < n; ++i) {
            // Offsets are taken from the oval's first point, so that point lies exactly on the
            // mast curve and the rest of the section hangs from it, instead of the curve running
            // through the middle.
            const Point3d p(oval[i].x - oval[0].x, oval[i].y - oval[0].y, oval[i].z - oval[0].z);
            ring.emplace_back(at.x + p.x * std::cos(theta) + p.z * std::sin(theta), at.y + p.y,
                              at.z - p.x * std::sin(theta) + p.z * std::cos(theta));
        }
        return ring;
    };
    std::vector<Point3d> previous = ringAt(0, 0.0);
    w.StartPolyFaceMesh();
    for (int k = 1; k < count; ++k) {
        const double dx = static_cast<double>(points[k - 1].x) - points[k].x;
        const double dz = static_cast<double>(points[k - 1].z) - points[k].z;
        // Tilts the ring square to the segment below it: a step of 100 in x over 1000 in z gives
        // about 0.0997 radians. A level step would divide by zero and keeps the ring untilted. The
        // first ring has no segment below it and stays level.
        const double theta = dz != 0.0 ? std::atan(dx / dz) : 0.0;
        std::vector<Point3d> ring = ringAt(k, theta);
        // The point count comes from the new ring alone, so both rings must have the same number
        // of points. The two flags mark the first and the last rod.
        w.PushRod(previous.data(), ring.data(), static_cast<int>(ring.size()), k == 1, k == count - 1);
        previous = std::move(ring);
    }
    w.EndPolyFaceMesh();
}

// Writes one mast as its own block in the unrotated frame and leaves the turning to the writer.
// The highest point goes out through top, without the mast rotation; with no mast points the block
// is empty and top keeps the caller's value.
void CRigData::DrawMastCurveMesh(MeshWriter& w, int n, Point3i& top)
{
    CMastData* m = extraMast(n);
    int count = 0;
    Point3i* pts = GetMastPointsFromBase(n, m_activeMast, count);
    Point3i foot;
    Point3i axisTop;
    if (m)
        m->GetMastRotationAxis(foot, axisTop);
    else
        GetMastRotationAxis(foot, axisTop);
    const double angle = (m ? m->GetRotationAngle() : m_rotationAngle) * kRotationRadiansPerDegree;
    // The rotation must be set before the block's geometry is written, since the points below do
    // not include it.
    w.SetRotation(rigMeshToD(foot), rigMeshToD(axisTop), angle);
    CString name("mast");
    if (n > 0)
        name.Format("Mizzen%d", n);
    w.StartBlock(name, "mast", Point3d(0, 0, 0), Point3d(0, 0, 0));
    if (count > 0) {
        const int offset = GetMastOffset(n);
        const int base = GetMastBase(n);
        // The main mast's points are the tube's own storage, so they are shifted by offset and
        // base in a copy. Shifting in place would move the mast again at each drawing.
        std::vector<Point3i> moved(pts, pts + count);
        for (Point3i& p : moved)
            p = Point3i(p.x + offset, p.y, p.z + base);
        top = moved.back();
        const int mode = w.GetPolyfaceMode();
        if (mode == MeshWriter::Faces) {
            if (m_useSectionLib) {
                Model3D model;
                PushSectionMast(model, moved.data(), count, GetMastSectionLibName(n), GetMastAngle(n, m_activeMast));
                w.StartPolyFaceMesh();
                w.PushModel(model);
                w.EndPolyFaceMesh();
            } else {
                std::vector<Point2d> sections;
                // Sections are looked up by the height above the mast's foot, so this reads pts
                // and not the moved points, whose z already includes the base.
                for (int k = 0; k < count; ++k)
                    sections.emplace_back(GetMastSectionLongAt(n, pts[k].z), GetMastSectionTranAt(n, pts[k].z));
                DrawMastCurvePolyFaceMesh(w, moved.data(), sections.data(), count, 0, 0);
            }
        } else if (mode == MeshWriter::Lines) {
            w.WritePolyLine("mast", moved.data(), count);
        } else {
            writeMastShell(w, n);
        }
    }
    w.EndBlock(name);
    // An angle of zero ends the mast's turn, so that geometry written after this block is not
    // turned with it.
    w.SetRotation(rigMeshToD(foot), rigMeshToD(axisTop), 0.0);
}

// Writes the mast as an oval shell of cubic rails that follow the bend curve's control points.
// Without a curve, or without the library entry when the library is in use, it writes nothing.
void CRigData::writeMastShell(MeshWriter& w, int n)
{
    CMastData* m = extraMast(n);
    int segments = 0;
    std::unique_ptr<Point3i[]> control(GetMastCurveControlPoints(
        segments, GetMastAngle(n, m_activeMast), m ? m->GetMastBendDataXZ() : m_curveMax, m_mastCurveFromBoom,
        GetBoomHeight(n)));
    if (!control)
        return;
    // Cubic pieces share their end points: two segments have 7 control points, so the four rails
    // hold 28, with rail row starting at row * k.
    const int k = 3 * segments + 1;
    const int offset = GetMastOffset(n);
    const int base = GetMastBase(n);
    auto rails = [&](auto offsetOf) {
        std::vector<Point3d> out(static_cast<size_t>(4 * k));
        for (int row = 0; row < 4; ++row)
            for (int j = 0; j < k; ++j) {
                // The base is added to the position, but the section callback gets the bare
                // control height, because section tables count from the mast's foot. Inner handles
                // are shifted like end points, which keeps each rail the shape of the bend curve
                // wherever the section is constant.
                const Point3d p(control[j].x + offset, control[j].y, control[j].z + base);
                const Point2d d = offsetOf(row, control[j].z);
                out[static_cast<size_t>(row * k + j)] = Point3d(p.x + d.x, p.y + d.y, p.z);
            }
        return out;
    };
    if (m_useSectionLib) {
        const MastPanelSectionInfo* e = sectionEntry(GetMastSectionLibName(n));
        if (e == nullptr)
            return;
        const double L = GeomUtil::FromMeters(e->GetSectionLong());
        const double W = GeomUtil::FromMeters(e->GetSectionTran());
        const double c = e->GetMaxWidthPosition();
        const double t1 = GeomUtil::FromMeters(e->GetT1());
        const double t2 = GeomUtil::FromMeters(e->GetT2());
        const double t3 = GeomUtil::FromMeters(e->GetT3());
        writeShell(w, "Mast Shell", rails([&](int row, int) {
                       // Starts at the aft edge and runs forward along negative x. With L = 200, W
                       // = 100 and c = 0.6 the rails lie at (0, 0), (-80, -50), (-200, 0) and
                       // (-80, 50).
                       const Point2d outer[4] = {Point2d(0, 0), Point2d(-(1 - c) * L, -W / 2), Point2d(-L, 0),
                                                 Point2d(-(1 - c) * L, W / 2)};
                       return outer[row];
                   }),
                   segments, Point3d(0, 1, 0), Point3d(1, 0, 0));
        writeShell(w, "Mast Shell", rails([&](int row, int) {
                       // The inner wall: t3 is taken off the aft edge, t2 off each side and t1 off
                       // the front. With 4, 3 and 5 the example above becomes (-4, 0), (-80, -47),
                       // (-195, 0) and (-80, 47).
                       const Point2d inner[4] = {Point2d(-t3, 0), Point2d(-(1 - c) * L, -(W / 2 - t2)),
                                                 Point2d(t1 - L, 0), Point2d(-(1 - c) * L, W / 2 - t2)};
                       return inner[row];
                   }),
                   segments, Point3d(0, 1, 0), Point3d(1, 0, 0));
        return;
    }
    // The plain mast has no wall thickness and gets one shell, its section read anew at each
    // control height so that a taper shows. Integer halving drops the odd unit: a section of 201
    // puts the sides at -100.
    writeShell(w, "Mast Shell", rails([&](int row, int z) {
                   const int l = GetMastSectionLongAt(n, z);
                   const int t = GetMastSectionTranAt(n, z);
                   const Point2d plain[4] = {Point2d(0, 0), Point2d(-(l / 2), -(t / 2)), Point2d(-l, 0),
                                             Point2d(-(l / 2), t / 2)};
                   return plain[row];
               }),
               segments, Point3d(0, 1, 0), Point3d(1, 0, 0));
}

// The first case that fits decides the form: a library section, then a cross section other than 0
// as a tube in any mode, then the plain box by the writer's mode. A library name without an entry
// draws no shell.
void CRigData::DrawBoomMesh(MeshWriter& w, int n)
{
    CMastData* m = extraMast(n);
    CString name("boom");
    if (n > 0)
        name.Format("Mizzen%d-boom", n);
    const int mode = w.GetPolyfaceMode();
    const Point2i section = m ? m->GetBoomSection() : m_boomSection;
    if (m_useSectionLib) {
        if (mode == MeshWriter::Faces) {
            Point3i a;
            Point3i b;
            sparBoomLine(n, BoomCentre, a, b);
            Model3D model;
            model.PushSectionPipe(rigMeshToD(a), rigMeshToD(b), GetBoomSectionLibName(n), kBoomElement);
            w.StartBlock(name, "boom", Point3d(0, 0, 0), Point3d(0, 0, 0));
            w.StartPolyFaceMesh();
            w.PushModel(model);
            w.EndPolyFaceMesh();
            w.EndBlock(name);
            return;
        }
        const MastPanelSectionInfo* e = sectionEntry(GetBoomSectionLibName(n));
        if (e == nullptr)
            return;
        Point3i a;
        Point3i b;
        sparBoomLine(n, BoomUpper, a, b);
        const double L = GeomUtil::FromMeters(e->GetSectionLong());
        const double W = GeomUtil::FromMeters(e->GetSectionTran());
        const double c = e->GetMaxWidthPosition();
        const double t1 = GeomUtil::FromMeters(e->GetT1());
        const double t2 = GeomUtil::FromMeters(e->GetT2());
        const double t3 = GeomUtil::FromMeters(e->GetT3());
        auto rails = [&](const Point3d (&offsets)[4]) {
            std::vector<Point3d> out;
            for (int row = 0; row < 4; ++row)
                for (int i = 0; i <= 3; ++i) {
                    // Four points at even thirds make a straight cubic. The rail runs from the far
                    // end to the mast: i = 0 gives b and i = 3 gives a.
                    const Point3i s = a * (i / 3.0) + b * (1.0 - i / 3.0);
                    out.emplace_back(s.x + offsets[row].x, s.y + offsets[row].y, s.z + offsets[row].z);
                }
            return out;
        };
        // Offsets hang down from the boom's top line, which is why the upper line was asked for
        // above; with the centre line the boom would sit too high.
        const Point3d outer[4] = {Point3d(0, 0, 0), Point3d(0, -W / 2, -(1 - c) * L), Point3d(0, 0, -L),
                                  Point3d(0, W / 2, -(1 - c) * L)};
        const Point3d inner[4] = {Point3d(0, 0, -t3), Point3d(0, -(W / 2 - t2), -(1 - c) * L), Point3d(0, 0, t1 - L),
                                  Point3d(0, W / 2 - t2, -(1 - c) * L)};
        writeShell(w, name, rails(outer), 1, Point3d(0, 1, 0), Point3d(0, 0, 1));
        writeShell(w, name, rails(inner), 1, Point3d(0, 1, 0), Point3d(0, 0, 1));
        return;
    }
    const int shape = m ? m->GetBoomCrossSection() : m_boomCrossSection;
    if (shape != 0) {
        Point3i a;
        Point3i b;
        sparBoomLine(n, BoomCentre, a, b);
        Point3i line[2] = {a, b};
        // The order is swapped on purpose: y of the section is the boom's depth and x its width,
        // and the tube takes the depth first.
        Point2d sizes[2] = {Point2d(section.y, section.x), Point2d(section.y, section.x)};
        Model3D model;
        model.PushOvalPipe(line, sizes, 2, kBoomElement);
        w.StartBlock(name, "boom", Point3d(0, 0, 0), Point3d(0, 0, 0));
        w.StartPolyFaceMesh();
        w.PushModel(model);
        w.EndPolyFaceMesh();
        w.EndBlock(name);
        return;
    }
    // The main mast's tack offset is added before the base, so the pivot, the box and the far end
    // all start from the shifted height.
    Point3i g = GetMastPositionAt(n, GetBoomHeight(n), false, m_activeMast);
    if (m == nullptr)
        g.z += m_boomTackOffset;
    const int zG = g.z + GetMastBase(n);
    const int half = section.x / 2;
    const int d = section.y;
    const int L = GetBoomLength(n);
    const double s = -GetBoomAngle(n) * kRigMeshDegrees;
    const double u = -GetBoomAngleVert(n) * kRigMeshDegrees;
    const Point3i pivot(g.x, g.y, zG);
    // The far corner is first laid straight aft, then lifted about the pivot, then swung sideways.
    // Swapping the two turns would lift the boom about an axis it no longer stands square to.
    auto far = [&](int y, int z) { return Point3i(g.x + L, y, z).rotateYabout(pivot, u).rotateZabout(pivot, s); };
    // The box hangs from the pivot's height, going round from the top edge. Halving is in
    // integers, so a width of 101 gives a box 100 wide.
    const Point2i corners[4] = {Point2i(-half, zG), Point2i(half, zG), Point2i(half, zG - d), Point2i(-half, zG - d)};
    auto faces = [&] {
        for (int i = 0; i < 4; ++i) {
            const Point2i& p = corners[i];
            const Point2i& q = corners[(i + 1) % 4];
            w.WriteFace(rigMeshToD(Point3i(g.x, p.x, p.y)), rigMeshToD(far(p.x, p.y)), rigMeshToD(Point3i(g.x, q.x, q.y)), rigMeshToD(far(q.x, q.y)));
        }
    };
    // The same four side faces serve two modes, written singly in one and inside a polyface mesh
    // in the other. The line mode draws a single line from the pivot instead.
    if (mode == MeshWriter::Faces) {
        w.StartBlock(name, "boom", Point3d(0, 0, 0), Point3d(0, 0, 0));
        faces();
        w.EndBlock(name);
    } else if (mode == MeshWriter::Lines) {
        const int t = GetMastSectionTranAt(n, zG);
        w.WriteLine(name, rigMeshToD(pivot), rigMeshToD(far(-(t / 2), zG)));
    } else if (mode == MeshWriter::Surfaces) {
        w.StartBlock(name, "boom", Point3d(0, 0, 0), Point3d(0, 0, 0));
        w.StartPolyFaceMesh();
        faces();
        w.EndPolyFaceMesh();
        w.EndBlock(name);
    }
}

// The main mast comes first because it delivers the top point that the fisherman stay needs
// further down. The main boom and gaff follow, then the rig block, and the extra masts once that
// block is closed.
void CRigData::DrawMesh(MeshWriter& w)
{
    Point3i top(0, 0, 0);
    DrawMastCurveMesh(w, 0, top);
    DrawBoomMesh(w, 0);
    if (m_gaff)
        m_gaff->DrawMesh(w, this);
    w.StartBlock("rig", "rig", Point3d(0, 0, 0), Point3d(0, 0, 0));
    // The struts are written in the mast's own frame and turned by the writer; the
    // wires and the rest carry their rotation already.
    Point3i foot;
    Point3i axisTop;
    GetMastRotationAxis(foot, axisTop);
    w.SetRotation(rigMeshToD(foot), rigMeshToD(axisTop), m_rotationAngle * kRotationRadiansPerDegree);
    DrawSpreaders(w);
    drawDiamonds(w);
    w.SetRotation(rigMeshToD(foot), rigMeshToD(axisTop), 0.0);
    RigCables wires = rigCables(m_activeMast, false);
    DrawCables(w, wires);
    DrawCrane(w);
    // The stay runs from the masthead to the crane's end and on to the mast behind, so it needs at
    // least one extra mast.
    if (m_hasFishermanStay && !m_masts.empty()) {
        CMastData* next = m_masts.front();
        Point3i lower = next->GetMastPositionAt(m_fishermanLowerAttach, false, next->GetActiveMast());
        lower.z += next->GetMastBase();
        Point3i crane = top + Point3d(m_craneLength, 0.0, 0.0);
        GetRotationBackwardsLocation(crane);
        w.WriteLine(rigMeshToD(top), rigMeshToD(crane));
        w.WriteLine(rigMeshToD(crane), rigMeshToD(lower));
    }
    for (CRigTrack* track : m_tracks)
        track->DrawMesh(w, this);
    if (m_spinPoleHeight != 0 || m_spinPoleLength != 0)
        WriteSpinPole(*this, w);
    if (m_boomHeight > 0 && m_boomLength > 0) {
        // The vang is drawn only if its boom point lies strictly between the boom's ends; an
        // offset of 0 or of the full length draws none. The sheet below follows the same rule.
        if (m_vangOffset.x > 0 && m_vangOffset.x < m_boomLength) {
            Point3i vang = GetVangPos(0);
            GetRotationBackwardsLocation(vang);
            w.WriteLine(rigMeshToD(vang), rigMeshToD(GetVangBoomPos(true, 0)));
        }
        if (m_sheetBoomOffset > 0 && m_sheetBoomOffset < m_boomLength)
            w.WriteLine(rigMeshToD(GetSheetBoomPos(true, 0)), rigMeshToD(GetSheetHullPos(0)));
    }
    w.EndBlock("rig");
    // Extra masts sit from index 0 in the list but are numbered from 1, the main mast being 0.
    if (m_multiMast)
        for (int i = 0; i < GetNumMasts(); ++i)
            m_masts[static_cast<size_t>(i)]->DrawMesh(w, this, i + 1);
}

// Appends the section's outline to out as separate line pieces, keeping what is already there. An
// unknown section name adds nothing.
void CRigData::PushSectionPoints(Point3i centre, Point3d direction, const CString& name, std::vector<Point3f>& out,
                                 int grow, bool flip, bool toFront)
{
    const MastPanelSectionInfo* e = sectionEntry(name);
    if (e == nullptr)
        return;
    const int L = GeomUtil::FromMeters(e->GetSectionLong());
    const int W = GeomUtil::FromMeters(e->GetSectionTran());
    double c = e->GetMaxWidthPosition();
    // Mirrors the section fore and aft: a width position of 0.6 becomes 0.4. It must come before
    // the shift to the front, which uses the mirrored value.
    if (flip)
        c = 1.0 - c;
    if (toFront)
        centre.x = truncate(centre.x - (1.0 - c) * L);
    int n = 0;
    std::unique_ptr<Point3i[]> outline(GeomUtil::GetSectionShapeOuter(L + grow, W + grow, c, n));
    if (!outline)
        return;
    // The outline is made flat at the origin, tilted from the vertical toward the direction, then
    // turned to its heading. The centre is added only after both turns, or the outline would swing
    // away from it.
    const double theta1 = Point3i(0, 0, 1).angle_betweenXZ(Point3i(direction));
    const double theta2 = Point2d(direction.x, direction.y).angle_between(Point2d(1.0, 0.0));
    std::vector<Point3i> turned;
    for (int i = 0; i < n; ++i)
        turned.push_back(outline[i].rotateY(-theta1).rotateZ(theta2));
    // Each piece stores both of its ends, so n outline points give 2 * (n - 1) output points.
    for (int k = 1; k < n; ++k) {
        out.emplace_back(turned[static_cast<size_t>(k - 1)] + centre);
        out.emplace_back(turned[static_cast<size_t>(k)] + centre);
    }
}

void CRigData::PushSectionMast(Model3D& model, Point3i* points, int count, const CString& name, double angle)
{
    const MastPanelSectionInfo* e = sectionEntry(name);
    if (e == nullptr || points == nullptr)
        return;
    // The given points follow the mast's aft edge, while the pipe is to run at the greatest width.
    // A section 200 long with a width position of 0.6 moves them 80 forward, square to the rake
    // angle, which is in radians.
    const double shift = (1.0 - e->GetMaxWidthPosition()) * GeomUtil::FromMeters(e->GetSectionLong());
    const Point3d dir = Point3d(-1.0, 0.0, 0.0).rotateY(angle);
    std::vector<Point3i> moved;
    for (int i = 0; i < count; ++i)
        moved.push_back(points[i] + dir * shift);
    model.PushSectionPipe(moved.data(), count, name, kMastElement);
}
