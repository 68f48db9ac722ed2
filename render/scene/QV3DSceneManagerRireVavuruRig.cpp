// The design scene's rig: spars per mast node (mast-local), spinnaker gear, wires,
// tracks, aftsprit and sheeting points under the rig node, and the spreader angles.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/CosineAngle.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "render/Model3D.h"
#include "rig/CFlickerData.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/CRigTrack.h"
#include "rig/CSpinHoist.h"
#include "rig/RigCable.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Parent of the spinnaker and spreader angle nodes made below, and holder of what belongs to no
// single mast: wires, tracks, aftsprit and sheeting points.
constexpr QV3DSceneNodeHandle kRig{6, 0};
constexpr QV3DSceneNodeHandle kSpreaderAngles{9, 0};
// The full-precision pi: the kernel's shorter pi is for the stored shapes only.
constexpr double kDegree = modelunits::kFullPi / 180.0;

// Integer points are turned into double before directions and rotations are worked out, so that
// these are not rounded on the way.
Point3d ToD(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

// A tube of full width size between two points.
void Pipe(Model3D& model, const Point3i& a, const Point3i& b, double size, OvalElement element)
{
    model.PushOvalPipe(a, b, Point2d(size, size), element);
}

// The values of one spinnaker hoist: the rig's own for hoist 0 or a missing hoist.
struct SpinGear {
    bool bowsprit;
    int poleLength;
    int poleHeight;
    int bobstayHeight;
    int bobstayOffset;
    Point3i poleEnd;
};

SpinGear SpinGearOf(CRigData& rig, int hoist)
{
    // Extra hoists are stored from 0, so hoist 2 reads entry 1, while the pole end is asked for
    // with the hoist number itself. When the entry is missing, every value comes from the rig, the
    // pole end included, so the two sources are never mixed.
    if (hoist > 0)
        if (CSpinHoist* extra = rig.GetSpinHoist(hoist - 1))
            return {extra->GetSpinIsBowsprit(),     extra->GetSpinPoleLength(),    extra->GetSpinPoleHeight(),
                    extra->GetSpinBobstayHeight(), extra->GetSpinBobstayOffset(), rig.GetSpinPoleEndPoint(hoist, false)};
    return {rig.GetSpinBowsprit(),     rig.GetSpinPoleLength(),    rig.GetSpinPoleHeight(),
            rig.GetSpinBobstayHeight(), rig.GetSpinBobstayOffset(), rig.GetSpinPoleEndPoint(0, false)};
}

} // namespace

// Horizontal reach of a spar of the given length whose end lies rise higher or lower: length 5000
// and rise 3000 give 4000, and so does a rise of -3000.
int QV3DSceneManagerRireVavuru::AftspritRun(int length, int rise)
{
    if (rise == 0)
        return length;
    if (rise == length)
        return 0;
    // The squares are formed in double because an int overflows from about 46341 squared. A rise
    // greater than the length leaves nothing under the root and gives 0, and other results are
    // rounded to the nearest whole number.
    const double square = static_cast<double>(length) * length - static_cast<double>(rise) * rise;
    return square > 0.0 ? static_cast<int>(std::floor(std::sqrt(square) + 0.5)) : 0;
}

// Rebuilds the rig from nothing: the nodes are emptied first, then the masts fill their own nodes,
// the hoists theirs, and the shared parts go under the rig node.
void QV3DSceneManagerRireVavuru::RebuildElementsRigData(CRigData& rig)
{
    ClearRenderGroup(kRig);
    // Runs over the scene's count of mast nodes and not the rig's count of masts, so a node whose
    // mast has been removed is emptied too.
    for (int m = 0; m < m_mastNodeCount; ++m)
        ClearRenderGroup({8, m});
    // The bound is inclusive because GetNumMasts counts the masts beyond the first: mast 0 is the
    // rig's own and mast m is entry m - 1 of the others.
    for (int m = 0; m <= rig.GetNumMasts(); ++m)
        AddRigDataMast(rig, m);

    // Spinnaker gear, one node per hoist.
    for (int hoist = 0; hoist <= rig.GetNumSpinHoists(); ++hoist) {
        const QV3DSceneNodeHandle node{7, hoist};
        // The node is made the first time a hoist needs it, and only when the rig node is there to
        // hang it on.
        if (!FindNode(node))
            if (QV3DSceneNode* parent = FindNode(kRig))
                m_sceneGraph.AddNode(node, parent);
        // Emptied before the pole length is tested, so a pole set to zero length also disappears
        // from the scene.
        ClearRenderGroup(node);
        const SpinGear gear = SpinGearOf(rig, hoist);
        if (gear.poleLength == 0)
            continue;
        const int section = rig.GetMastSectionLongAt(0, gear.poleHeight);
        const int pin = rig.GetForestayPin(0);
        Point3i start;
        if (gear.bowsprit) {
            // A bowsprit starts ahead of mast 0, x falling towards the bow, by the forestay base
            // plus the mast section at pin height.
            start = Point3i(-rig.GetMastSectionLongAt(0, pin) - rig.GetForestayBase(0), 0, pin);
        } else {
            start = rig.GetMastPositionAtFwdFace(0, gear.poleHeight, false);
            // The position on the mast is measured from the mast's foot, so the base height is
            // added before the point is turned with the rig.
            start.z += rig.GetMastBase(0);
            rig.GetRotationBackwardsLocation(start);
        }
        auto* spar = new Model3D;
        Pipe(*spar, start, gear.poleEnd, section / 2.0, 0);
        if (gear.bowsprit && gear.bobstayHeight != 0) {
            auto* bobstay = new Model3D;
            // The bobstay runs to the same end as the spar, from a point the given height below
            // the forestay pin and shifted forward by the offset. A height of 0 means there is
            // none.
            Pipe(*bobstay, Point3i(start.x - gear.bobstayOffset, start.y, pin - gear.bobstayHeight), gear.poleEnd,
                 2000, 0);
            AddModel(bobstay, m_materials[WiresMaterial], node);
        }
        AddModelUnlessEmpty(spar, m_materials[SparsMaterial], node);
    }

    // Wires: thinner on a small boat.
    const int wire = rig.GetMastHeight(0) < 1000000 ? 1000 : 2000;
    auto* wires = new Model3D;
    const RigCables cables = rig.rigCables(false, nullptr);
    // The cable is a copy, so turning it with the rig leaves the one in the set unchanged.
    for (RigCable cable : cables.getRigCables()) {
        rig.ApplyRigRotation(cable);
        Pipe(*wires, cable.getEndPoint0(), cable.getEndPoint1(), wire, 0);
    }
    RigCable forestay;
    // The forestay comes from a call of its own. Only the short level piece from its head along
    // the crane is added here.
    if (rig.rigForeStayCable(forestay, 0)) {
        rig.ApplyRigRotation(forestay);
        const Point3i head = forestay.getEndPoint1();
        Pipe(*wires, head, Point3i(head.x + rig.GetForestayCrane(), head.y, head.z), wire, 0);
    }
    const Point3i mainTack(-rig.GetForestayBase(0) - rig.GetMastSectionLongAt(0, 0), 0, rig.GetForestayPin(0));
    for (int m = 0; m <= rig.GetNumMasts(); ++m) {
        // The rig's own forestay belongs to mast 0 alone and is the one that passes a crane. The
        // stays in the loop below pass 0.
        if (m == 0)
            BuildForestayDeflectorCables(rig, 0, wires, rig.GetForestayHeight(0), rig.GetForestayDeflector(),
                                         rig.GetForestayCrane(), mainTack, wire);
        for (CForeTriangle* stay : ForestaysOf(rig, m)) {
            // The tack lies ahead of its mast by the forestay base and the section at the foot,
            // measured from that mast's offset, at the height of the pin.
            const Point3i tack(rig.GetMastOffset(m) - stay->GetForestayBase() - rig.GetMastSectionLongAt(m, 0), 0,
                               stay->GetForestayPin());
            BuildForestayDeflectorCables(rig, m, wires, stay->GetForestayHeight(), stay->GetForestayDeflector(), 0,
                                         tack, wire);
        }
        if (rig.GetBoomHeight(m) > 0 && rig.GetBoomLength(m) > 0) {
            const Point3i vang = rig.GetVangPos(m), vangBoom = rig.GetVangBoomPos(true, m);
            // Equal ends would give a tube without length or direction, so the wire is left out.
            // The sheet below has the same test.
            if (!(vang == vangBoom))
                Pipe(*wires, vang, vangBoom, wire, 0);
            const Point3i sheetBoom = rig.GetSheetBoomPos(true, m), sheetHull = rig.GetSheetHullPos(m);
            if (!(sheetBoom == sheetHull))
                Pipe(*wires, sheetBoom, sheetHull, wire, 0);
        }
    }
    AddModelUnlessEmpty(wires, m_materials[WiresMaterial], kRig);

    if (!rig.GetTracks().empty()) {
        auto* tracks = new Model3D;
        for (CRigTrack* track : rig.GetTracks())
            track->GetGeometry3D(&rig, *tracks);
        // Adds the reverse faces as well, so the tracks can be seen from both sides.
        tracks->AddBackFacingSurface();
        AddModel(tracks, m_materials[BlackMaterial], kRig);
    }

    if (const int length = rig.GetAftspritLen(); length > 0) {
        const Point3i foot = rig.GetMastPositionAt(0, 0, false);
        const Point3i start(foot.x + rig.GetAftspritBaseOffset(), foot.y,
                            foot.z + rig.GetMastBase(0) + rig.GetAftspritBaseHeight());
        // The end height is measured from the same level as the base height, so their difference
        // is the rise: base 1000 and end 4000 give 3000, and a length of 5000 then reaches 4000
        // aft.
        const int rise = rig.GetAftspritEndHeight() - rig.GetAftspritBaseHeight();
        const Point3i end(start.x + AftspritRun(length, rise), start.y, start.z + rise);
        auto* aftsprit = new Model3D;
        Pipe(*aftsprit, start, end, rig.GetAftspritDiameter() / 2, 0);
        AddModel(aftsprit, m_materials[BlackMaterial], kRig);
    }

    // The sphere is built once and copied for each place, which saves generating its triangles up
    // to four times.
    Model3D sphere;
    sphere.PushSphere(5000.0f, 16, 16, 1.0f);
    const Point3i sheetPoints[2] = {
        rig.GetSheetPointPosition(rig.GetSpinHeight(), rig.GetSpinDist(), rig.GetSpinOffset(),
                                  !rig.IsSpinHeightWater()),
        rig.GetSheetPointPosition(rig.GetGuyHeight(), rig.GetGuyDist(), rig.GetGuyOffset(), !rig.IsGuyHeightWater())};
    for (const Point3i& p : sheetPoints) {
        // A point with any coordinate at 0 is not drawn. That includes one on the centreline,
        // where the copies for the two sides would coincide.
        if (p.x == 0 || p.y == 0 || p.z == 0)
            continue;
        // One copy for each side of the boat, by changing the sign of y.
        for (int side : {1, -1}) {
            auto* copy = new Model3D(sphere);
            copy->Translate(Point3f(static_cast<float>(p.x), static_cast<float>(side * p.y), static_cast<float>(p.z)));
            AddModel(copy, m_materials[BlackMaterial], kRig);
        }
    }
}

// Gives the extra stays in one form for either source: mast 0 is read by index until a null ends
// the row, other masts hand over their list. A mast without data gives an empty list, so callers
// need no test.
std::vector<CForeTriangle*> QV3DSceneManagerRireVavuru::ForestaysOf(CRigData& rig, int mast)
{
    std::vector<CForeTriangle*> out;
    if (mast == 0) {
        for (int i = 0; CForeTriangle* stay = rig.GetForestay(i); ++i)
            out.push_back(stay);
    } else if (CMastData* data = rig.GetMastData(mast - 1)) {
        out = data->GetForestays();
    }
    return out;
}

// Builds the mast, boom, gaff, yards and spreaders into one model for the mast's node, then adds
// the limit marks, crane and flicker as entities beside it. Coordinates are relative to the mast,
// so parts given in rig coordinates have the mast's offset and base taken off.
void QV3DSceneManagerRireVavuru::AddRigDataMast(CRigData& rig, int m)
{
    const QV3DSceneNodeHandle node{8, m};
    // The rig is itself the core of mast 0, so one pointer serves for every mast. Without data the
    // node stays as empty as the caller left it.
    const MastCore* core = m == 0 ? static_cast<MastCore*>(&rig) : rig.GetMastData(m - 1);
    if (!core)
        return;
    const ActiveMast state = core->GetActiveMast();
    const bool library = rig.GetRigUseSectionLib();
    auto* model = new Model3D;

    // Mast tube, from the luff face to the section centre.
    int count = 0;
    const Point3i* line = rig.GetMastPointsFromBase(m, state, count);
    std::vector<Point3i> points(line, line + count);
    Point3i top;
    if (count > 0) {
        // RemoveDuplicates takes the address of the pointer and may change both the array and the
        // count, so it works on a plain array of its own and the result is copied back into the
        // vector.
        auto* cleaned = new Point3i[static_cast<std::size_t>(count)];
        std::copy(points.begin(), points.end(), cleaned);
        int kept = count;
        GeomUtil::RemoveDuplicates(&cleaned, kept, 10);
        points.assign(cleaned, cleaned + kept);
        delete[] cleaned;
        // Set only when the mast has points. The crane, the flicker and the boom's axis therefore
        // test count before using it.
        top = points.back();
        const double angle = rig.GetMastAngle(m, state);
        if (library) {
            CRigData::PushSectionMast(*model, points.data(), kept, rig.GetMastSectionLibName(m), angle);
        } else {
            std::vector<Point3d> centres;
            std::vector<Point2d> sizes;
            for (const Point3i& p : points) {
                const Point2d size(rig.GetMastSectionLongAtZRef(m, p.z), rig.GetMastSectionTranAtZRef(m, p.z));
                // Moves each point half the section's length forward, along the mast's tilt,
                // because an oval is laid about its centre: a section 2000 long at angle 0 moves
                // it by 1000. The library branch passes the points unmoved.
                centres.push_back(ToD(p) + Point3d(-1, 0, 0).rotateY(angle) * (size.x / 2.0));
                sizes.push_back(size);
            }
            model->PushOvalPipe(centres.data(), sizes.data(), kept, 1);
        }
    }

    // Boom.
    const Point2i section = rig.GetBoomSection(m);
    Point3i boomA, boomB;
    Point3d u, v;
    const bool hasBoom = rig.GetBoomLength(m) > 0;
    if (hasBoom) {
        // The mast's rotation is taken off because the boom is built in the mast's own frame.
        const double boomAngle = rig.GetBoomAngle(m) - rig.GetRotationAngle(m);
        const double vertical = rig.GetBoomAngleVert(m);
        rig.GetBoomEndPoints(m, CRigData::BoomCentre, boomAngle, vertical, false, boomA, boomB);
        // The boom swings about the line from the mast's foot to its top, so on a raked mast it
        // follows the rake. Without points an upright axis is used.
        const Point3d axis = count > 0 ? ToD(top) - ToD(points.front()) : Point3d(0, 0, 1);
        const Point3d origin(0, 0, 0);
        // u is the boom's upward direction: first tilted by the vertical angle, then swung with
        // the boom. v points sideways and only swings. The box and its limit mark both use the
        // pair.
        u = Point3d(0, 0, 1).rotateY(-vertical * kDegree).rotateAbout(origin, axis, boomAngle * kDegree);
        v = Point3d(0, 1, 0).rotateAbout(origin, axis, boomAngle * kDegree);
        if (library) {
            model->PushSectionPipe(ToD(boomA), ToD(boomB), rig.GetBoomSectionLibName(m), 4);
        } else if (rig.GetBoomCrossSection(m) == 1) {
            // section.y is the size along u and section.x the size along v. The pipe takes them
            // whole, the box below as halves to either side of its axis.
            model->PushOvalPipe(ToD(boomA), ToD(boomB), Point2d(section.y, section.x), 4);
        } else {
            PushBox(*model, ToD(boomA), ToD(boomB), u * (section.y / 2.0), v * (section.x / 2.0));
        }
    }

    // Gaff and its yards.
    if (CRigGaff* gaff = rig.GetGaffData(m); gaff && gaff->GetMastHoistHeight() != 0 && gaff->GetUpperLength() != 0) {
        // Gaff and yard points come in rig coordinates, so the mast's place is subtracted to fit
        // the node.
        const Point3i local(rig.GetMastOffset(m), 0, rig.GetMastBase(m));
        std::vector<Point3d> gaffPoints;
        for (const Point3i& p : gaff->GetGaffPoints(&rig))
            gaffPoints.push_back(ToD(p - local));
        const int n = static_cast<int>(gaffPoints.size());
        // A pipe needs at least two points to have a direction.
        if (n >= 2) {
            if (library)
                model->PushSectionPipe(gaffPoints.data(), n, gaff->GetGaffSectionLibName(), 5);
            else
                model->PushOvalPipe(gaffPoints.data(), n, Point2d(gaff->GetSectionLong(), gaff->GetSectionTran()), 5);
        }
        Point3i a, b;
        if (gaff->GetJackYardPoints(rig, m, a, b, true)) {
            if (library)
                model->PushSectionPipe(ToD(a - local), ToD(b - local), gaff->GetJackYardSectionLibName(), 5);
            else
                model->PushOvalPipe(ToD(a - local), ToD(b - local),
                                    Point2d(gaff->GetJackYardSectionLong(), gaff->GetJackYardSectionTran()), 5);
        }
        if (gaff->GetTopSailYardPoints(rig, m, a, b)) {
            if (library)
                model->PushSectionPipe(ToD(a - local), ToD(b - local), gaff->GetTopsailYardSectionLibName(), 5);
            else
                model->PushOvalPipe(ToD(a - local), ToD(b - local),
                                    Point2d(gaff->GetTopsailYardSectionLong(), gaff->GetTopsailYardSectionTran()), 5);
        }
    }

    // The lists are reached through calls that are not const. The object itself is not const,
    // coming from the rig passed by plain reference, so the cast is allowed.
    MastCore& spars = *const_cast<MastCore*>(core);
    for (CRigSpreader* spreader : spars.GetSpreaders())
        spreader->GetSpreaderModel3D(*model);
    for (CRigDiamond* diamond : spars.GetDiamonds())
        diamond->GetSpreaderModel3D(*model);
    for (CRigDiamond* jumper : spars.GetJumpers())
        jumper->GetSpreaderModel3D(*model);

    const Point3i mainTack(-rig.GetForestayBase(0) - rig.GetMastSectionLongAt(0, 0), 0, rig.GetForestayPin(0));
    if (m == 0)
        BuildForestayDeflectorMast(rig, 0, model, rig.GetForestayHeight(0), rig.GetForestayDeflector(),
                                   rig.GetForestayCrane(), mainTack);
    for (CForeTriangle* stay : ForestaysOf(rig, m)) {
        const Point3i tack(rig.GetMastOffset(m) - stay->GetForestayBase() - rig.GetMastSectionLongAt(m, 0), 0,
                           stay->GetForestayPin());
        BuildForestayDeflectorMast(rig, m, model, stay->GetForestayHeight(), stay->GetForestayDeflector(), 0, tack);
    }
    // Only after all spars are in the model, which is handed over here and not touched again.
    AddModel(model, m_materials[SparsMaterial], node);

    // The limit marks of the sail's foot on the boom and of its luff on the mast.
    const QV3DLinesStyle black = LineStyle(0.0f, 0.0f, 0.0f, 2.0f);
    if (hasBoom && rig.GetMaxE(m) > 0) {
        const Point3i c = GeomUtil::PointOnVectorLen(boomA, boomB, rig.GetMaxE(m));
        // A second point 100 further along the boom serves only to give the direction the mark
        // stands across.
        const Point3i ahead = GeomUtil::PointOnVectorLen(boomA, boomB, rig.GetMaxE(m) + 100);
        const Point3d direction = ToD(ahead) - ToD(c);
        std::vector<Point3f> outline;
        if (library) {
            CRigData::PushSectionPoints(c, direction, rig.GetBoomSectionLibName(m), outline, 500, false, false);
        } else if (rig.GetBoomCrossSection(m) == 1) {
            PushOval(ToD(c), direction, section.y + 500, section.x + 500, outline, 4);
        } else {
            // Half the section plus 1000 on each side, so the mark stands clear of the boom's
            // faces instead of lying in them.
            const Point3d du = u * (section.y / 2.0 + 1000), dv = v * (section.x / 2.0 + 1000);
            const Point3d corners[4] = {ToD(c) + du + dv, ToD(c) + du - dv, ToD(c) - du - dv, ToD(c) - du + dv};
            // Four edges as separate segments, eight points in all. The remainder brings the last
            // corner back to the first, which closes the outline.
            for (int i = 0; i < 4; ++i) {
                const Point3d& p = corners[i];
                const Point3d& q = corners[(i + 1) % 4];
                outline.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
                outline.emplace_back(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z));
            }
        }
        CreateLineListEntity(outline, black, node);
    }
    if (rig.GetMaxP(m) > 0) {
        std::vector<Point3f> rings;
        const Point3i boom = rig.GetBoomPosition(m, state);
        // Two rings, at the height of the boom and at the luff's limit. Each is set across the
        // mast by a second point 100 higher, so it follows the mast's bend at that height.
        for (int height : {boom.z, rig.GetMaxP(m)}) {
            const int along = rig.GetMastSectionLongAt(m, height);
            const Point3i at = rig.GetMastPositionAt(m, height, false, state);
            const Point3i above = rig.GetMastPositionAt(m, height + 100, false, state);
            const Point3i centre(at.x + along / 2, at.y, at.z);
            if (library)
                CRigData::PushSectionPoints(centre, ToD(above) - ToD(at), rig.GetMastSectionLibName(m), rings, 500,
                                            false, false);
            else
                PushOval(ToD(centre), ToD(above) - ToD(at), along + 1500,
                         rig.GetMastSectionTranAt(m, height) + 1500, rings, 1);
        }
        CreateLineListEntity(rings, LineStyle(0.0f, 0.0f, 0.0f, 1.0f), node);
    }

    const int crane = rig.GetBackstayCraneLength(m);
    // The arm starts at the masthead and runs level, so a mast without points has nowhere to carry
    // it.
    if ((rig.GetHasCrane(m) || rig.GetRunnerHasCrane(m)) && count > 0) {
        auto* arm = new Model3D;
        Pipe(*arm, top, Point3i(top.x + crane, top.y, top.z), 2000, 4);
        AddModel(arm, m_materials[WiresMaterial], node);
    }

    CFlickerData& flicker = spars.GetFlicker();
    // On mast 0 the backstay counts only when the rig has no further mast. On other masts it
    // counts by itself, and a fisherman stay is enough on any of them.
    const bool stayed = m == 0 ? (rig.GetHasBackstay(0) && rig.GetNumMasts() == 0) || core->GetHasFishermanStay()
                               : rig.GetHasBackstay(m) || core->GetHasFishermanStay();
    // A flicker without a radius or an angle has no arc (the rig's own drawing shows
    // none either): a tube from the masthead to itself would lie there as a flat disc.
    const int radius = flicker.GetRadius();
    const double arc = flicker.GetCenterAngle();
    if (flicker.GetBattenLen() > 0 && stayed && count > 0 && radius != 0 && arc != 0.0) {
        const Point3i start(top.x + crane, top.y, top.z);
        // The centre lies straight below the crane's end, so the arc sets off level from there.
        const Point3i centre(start.x, start.y, start.z - radius);
        std::vector<Point3i> path{start};
        // Counted in whole steps: k x (arc / steps) can fall just short of the arc at
        // k = steps, which put the end in twice and laid the last ring flat (a ring
        // after a point of no length has no direction to stand across).
        const int steps = static_cast<int>(arc * radius / 5000.0);
        for (int k = 1; k < steps; ++k)
            path.push_back(start.rotateYabout(centre, k * (arc / steps)));
        path.push_back(start.rotateYabout(centre, arc));
        auto* batten = new Model3D;
        batten->PushOvalPipe(path.data(), static_cast<int>(path.size()), Point2d(2000, 2000), 0);
        AddModel(batten, m_materials[WiresMaterial], node);
    }
}

// u and v are half sizes. The corners go round the end at a as 0 to 3 and round the end at b as 4
// to 7 in the same order, so corner i and corner i + 4 share a long edge.
void QV3DSceneManagerRireVavuru::PushBox(Model3D& model, Point3d a, Point3d b, Point3d u, Point3d v)
{
    const Point3d c[8] = {a + u + v, a + u - v, a - u - v, a - u + v, b + u + v, b + u - v, b - u - v, b - u + v};
    model.PushQuad(c[0], c[1], c[2], c[3], false);
    // Taken in the opposite order to the first end, so that both ends and the four sides face the
    // same way, outward.
    model.PushQuad(c[4], c[7], c[6], c[5], false);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        model.PushQuad(c[i], c[i + 4], c[j + 4], c[j], false);
    }
}

// Places the deflector's arm on the front of the mast, the deflector distance below the stay's
// height. The mast's offset is taken off because the model is in the mast's frame, whereas the
// cables built below stay in rig coordinates and add the base height.
void QV3DSceneManagerRireVavuru::BuildForestayDeflectorMast(CRigData& rig, int m, Model3D* model, int height,
                                                            int deflector, int, Point3i)
{
    if (deflector <= 0)
        return;
    const int low = height - deflector;
    const Point3i p = rig.GetMastPositionAt(m, low, false);
    const int along = rig.GetMastSectionLongAt(m, low);
    const int t = static_cast<int>(0.25 * rig.GetMastSectionTranAt(m, low));
    model->PushCubiod(Point3d(p.x - along + t - rig.GetMastOffset(m) - 3000, p.y, p.z), 6000, t, t);
}

// Adds two wires from the tip of the deflector: one up to the head of the stay and one down to a
// point on the stay itself. They go into the caller's wire model, which lies under the rig node.
void QV3DSceneManagerRireVavuru::BuildForestayDeflectorCables(CRigData& rig, int m, Model3D* model, int height,
                                                              int deflector, int crane, Point3i tack, int wire)
{
    if (deflector <= 0)
        return;
    const int base = rig.GetMastBase(m);
    Point3i top = rig.GetMastPositionAt(m, height, false);
    // From the mast position to the front of the section, then along the crane if there is one.
    top.x += crane - rig.GetMastSectionLongAt(m, height);
    top.z += base;
    const int low = height - deflector;
    const Point3i q = rig.GetMastPositionAt(m, low, false);
    const int along = rig.GetMastSectionLongAt(m, low), across = rig.GetMastSectionTranAt(m, low);
    // The tip lies 3000 ahead of the mast's front, less half of the quarter section: with a
    // section 4000 across, the quarter is 1000 and the tip ends up 2500 ahead.
    const Point3i tip(static_cast<int>(q.x - along - 1500 + static_cast<int>(0.25 * across) * 0.5) - 1500, q.y,
                      base + q.z);
    RigCable upper(tip, top, static_cast<RigCable::CableType>(4), RigCable::Mast, RigCable::Mast);
    // The share of the way from tack to top at which the stay is half the deflector distance below
    // the tip. With the tack at 0, the top at 10000, the tip at 8000 and a deflector of 2000 it is
    // 0.7, so the wire meets the stay at 7000.
    const double x = (tip.z - deflector / 2.0 - tack.z) / static_cast<double>(top.z - tack.z);
    const Point3i onStay(static_cast<int>(tack.x * (1 - x) + top.x * x), static_cast<int>(tack.y * (1 - x) + top.y * x),
                         static_cast<int>(tack.z * (1 - x) + top.z * x));
    RigCable lower(tip, onStay, static_cast<RigCable::CableType>(4), RigCable::Mast, RigCable::Junction);
    for (RigCable* cable : {&upper, &lower}) {
        // Both ends are tied to mast m before the rotation is applied to the cable.
        cable->SetMastIndex0(m);
        cable->SetMastIndex1(m);
        rig.ApplyRigRotation(*cable);
        Pipe(*model, cable->getEndPoint0(), cable->getEndPoint1(), wire, 0);
    }
}

// The arcs of all masts are collected into one line entity, while each label becomes a text entity
// as its mark is read. The node is made under the rig node at first use.
void QV3DSceneManagerRireVavuru::RebuildElementsRigDataSpreaderAngles(CRigData& rig, unsigned fontId)
{
    ClearRenderGroup(kSpreaderAngles);
    if (!FindNode(kSpreaderAngles))
        if (QV3DSceneNode* parent = FindNode(kRig))
            m_sceneGraph.AddNode(kSpreaderAngles, parent);
    std::vector<Point3f> arcs;
    for (int m = 0; m <= rig.GetNumMasts(); ++m)
        for (const SpreaderAnglePos& mark : rig.GetSpreaderAngles(m))
            AddSpreaderAngleMark(mark, fontId, arcs);
    if (!arcs.empty())
        CreateLineListEntity(arcs, LineStyle(1.0f, 0.0f, 0.0f, 2.0f), kSpreaderAngles);
}

void QV3DSceneManagerRireVavuru::AddSpreaderAngleMark(const SpreaderAnglePos& mark, unsigned fontId,
                                                      std::vector<Point3f>& arcs)
{
    const Point3d a = ToD(mark.firstArm), b = ToD(mark.secondArm), c = ToD(mark.vertex);
    // The angle at the vertex between the two arms, in radians. The flag reverses its sign, which
    // turns the arc the other way and also shows in the label.
    double theta = modelunits::angleOfCosine((a - c).scalar_prod_angle(b - c));
    if (mark.flag)
        theta = -theta;
    // The arc turns about the line through the vertex square to both arms, so it stays in their
    // plane, and a positive angle leads from the first arm towards the second.
    const Point3d normal = (a - c).cross_prod(b - c).normal();
    const Point3d axisEnd = c + normal;
    Point3d previous = a;
    for (int j = 1; j <= 23; ++j) {
        // Each point is turned from the first arm and not from the point before, so rounding does
        // not add up. The last of the 23 steps lands on the full angle.
        const Point3d next = a.rotateAbout(c, axisEnd, j / 23.0 * theta);
        arcs.emplace_back(static_cast<float>(previous.x), static_cast<float>(previous.y),
                          static_cast<float>(previous.z));
        arcs.emplace_back(static_cast<float>(next.x), static_cast<float>(next.y), static_cast<float>(next.z));
        previous = next;
    }
    char text[64];
    // Radians become degrees by the factor 180 / pi, and character 176 is the degree sign in
    // Latin-1: an angle of 0.5 reads 28.6 degrees.
    std::snprintf(text, sizeof text, "%.1f%c ", theta * 57.29577951308238, 176);
    // On the bisector whichever way the flag turns the arc.
    const Point3d bisector = a.rotateAbout(c, axisEnd, std::fabs(theta) / 2.0);
    // Slightly inside the arc, at 0.95 of the way from the vertex, so the label does not start on
    // the line.
    const Point3d anchor = GeomUtil::PointOnVector(c, bisector, 0.95);
    CreateTextEntity(text, fontId, colourRef(1.0f, 0.0f, 0.0f), kSpreaderAngles,
                     Point3f(static_cast<float>(anchor.x), static_cast<float>(anchor.y), static_cast<float>(anchor.z)),
                     Point2d(0, 0), 4.0f);
}
