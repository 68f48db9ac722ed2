// The packaged mold moved, scaled, rotated and placed on a rig, and a quad mesh of the
// sail carried to its reefed position on the rig.
#include "molds/CTarnelMold.h"
#include "molds/detail/TarnelPolylines.h"

#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include <cmath>

namespace {

using tarnelpolylines::kModelUnitsPerMetre;

// Moves, scales and turns the mold's stored points and places the sail on a rig. Move, Scale and
// Rotate pass their change through ForEachTransformed. AlignToRig reads from the rig, by sail
// type, where tack and head belong, stores this in m_rigTack and m_rigHead, and leaves FixLocation
// to carry the mold there. The rig gives integer model units, which are divided down to metres
// first. DoMeshTransformToReefedPosition instead changes a mesh supplied by the caller and leaves
// the mold alone.
Point3d Metres(const Point3i& p)
{
    return Point3d(p.x / kModelUnitsPerMetre, p.y / kModelUnitsPerMetre, p.z / kModelUnitsPerMetre);
}

// The signed angle from a to b in the x-z plane.
double AngleXZ(const Point3d& a, const Point3d& b)
{
    // Positive from x towards z: from (1, 0, 0) to (0, 0, 1) is a quarter turn. A vector of no
    // length gives zero.
    return std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
}

const Point3d kOrigin;
const Point3d kYAxis(0.0, 1.0, 0.0);
const Point3d kZAxis(0.0, 0.0, 1.0);
// Only its direction counts, since it is used for angles alone.
const Point3d kVertical(0.0, 0.0, 10.0);

} // namespace

// Calls f on each point by reference, and f changes it in place. A new list of points in the mold
// has to be added here, or it stays behind when the sail moves.
template <class F>
void CTarnelMold::ForEachTransformed(F f)
{
    auto each = [&f](Polyline& line) {
        for (Point3d& p : line)
            f(p);
    };
    each(m_grid);
    for (Polyline& line : m_patchList)
        each(line);
    for (Polyline& line : m_battens)
        each(line);
    for (auto& group : m_fibrePaths)
        for (Polyline& line : group)
            each(line);
    each(m_slides);
    each(m_luff);
    each(m_leech);
    each(m_head);
    each(m_foot);
    for (auto& [name, line] : m_seams)
        each(line);
    for (auto& [name, line] : m_patches)
        each(line);
    f(m_throat);
}

void CTarnelMold::Move(Point3d d)
{
    ForEachTransformed([d](Point3d& p) { p = p + d; });
}

void CTarnelMold::Scale(Point3d s)
{
    // Scaling is about the origin, so a sail that lies away from it shifts as well; a factor of -1
    // mirrors.
    ForEachTransformed([s](Point3d& p) { p = Point3d(p.x * s.x, p.y * s.y, p.z * s.z); });
}

// The axis runs through point along direction. FixLocation passes results of atan2, so the angle
// is in radians.
void CTarnelMold::Rotate(double angle, Point3d direction, Point3d point)
{
    const Point3d end = point + direction;
    ForEachTransformed([&](Point3d& p) { p = p.rotateAbout(point, end, angle); });
}

void CTarnelMold::AlignToRig(CRigData* rig)
{
    if (!rig)
        return;
    switch (m_type) {
    case Headsail: {
        const int total = rig->GetTotalForestayMountCount();
        // An index equal to the number of forestay mounts selects the fisherman hoist instead of a
        // stay.
        if (m_mountIndex == total) {
            const int k = m_mountIndex - total;
            m_rigHead = Metres(rig->GetFishermanHoistPoint(k));
            const Point3d lower = Metres(rig->GetFishermanLowerPoint(k));
            Point3d u = lower - m_rigHead;
            const double length = u.norm();
            if (length > 0.0)
                u = u / length;
            // The tack goes down the line from the hoist by the sail's own tack-to-head distance
            // plus the rig's head offset. If both hoist points coincide, u is zero and the tack
            // falls on the head.
            const double f = (GetHeadFwd() - GetTack()).norm() + rig->GetFishermanHeadOffset() / kModelUnitsPerMetre;
            m_rigTack = m_rigHead + u * f;
        } else {
            int mast = 0;
            int stay = 0;
            rig->GetMountLocation(m_mountIndex, mast, stay);
            const double x = (rig->GetMastOffset(mast) - rig->GetForestayBase(m_mountIndex) -
                              rig->GetMastSectionLongAt(mast, 0)) /
                             kModelUnitsPerMetre;
            m_rigTack = Point3d(x, 0.0, rig->GetForestayPin(m_mountIndex) / kModelUnitsPerMetre);
            m_rigHead = Metres(rig->GetForestayPosition(m_mountIndex));
        }
        break;
    }
    case Mainsail:
    case GaffMainsail: {
        // The fallback is stored, so it holds for later calls too. An index equal to the number of
        // masts is allowed, because mast data is read at index - 1.
        if (m_mountIndex > rig->GetNumMasts())
            m_mountIndex = 0;
        const ActiveMast state = rig->GetActiveMast();
        m_rigTack = Metres(rig->GetBoomPosition(m_mountIndex, state));
        const int luff = modelunits::roundHalfUp(GetLuffCurveLength() * kModelUnitsPerMetre);
        m_rigHead = Metres(rig->GetMainHoistPosition(m_mountIndex, luff, 0, state));
        int base = rig->GetMastBase(0);
        if (m_mountIndex > 0)
            if (const CMastData* mast = rig->GetMastData(m_mountIndex - 1))
                base = mast->GetMastBase();
        // Tack and head rise by the same amount, which leaves the direction between them
        // unchanged.
        m_rigTack.z += base / kModelUnitsPerMetre;
        m_rigHead.z += base / kModelUnitsPerMetre;
        break;
    }
    case AsymSpinnaker: {
        m_rigHead = Metres(rig->GetSpinMastPoint(m_mountIndex));
        m_rigTack = Metres(rig->GetSpinPoleEndPoint(m_mountIndex, false));
        Point3d u = m_rigHead - m_rigTack;
        const double length = u.norm();
        // Slides the tack from the pole end towards the head by m_forestayToTack; dividing by the
        // length makes u a unit step.
        if (length > 0.0)
            m_rigTack = m_rigTack + u * (m_forestayToTack / length);
        break;
    }
    case Spinnaker:
        // No rig points are read for this type, but FixLocation still mirrors it if needed and
        // brings its tack to the origin.
        break;
    }
    FixLocation();
}

void CTarnelMold::FixLocation()
{
    // The turns below expect the clew on the larger x side of the tack, so a sail facing the other
    // way is mirrored first.
    if (GetTack().x > GetClew().x)
        Scale(Point3d(-1.0, 1.0, 1.0));
    // With the tack at the origin, the rotations about the origin leave it in place until the
    // final move.
    Move(Point3d() - GetTack());
    auto aboutY = [this](double angle) { Rotate(angle, kYAxis, kOrigin); };
    const Point3d rigLine = m_rigHead - m_rigTack;
    switch (m_type) {
    case Headsail: {
        // The line from tack to head is first stood upright in the x-z plane, so that the turn
        // about z can swing the clew to y = 0 without tilting that line sideways. Only then is the
        // sail leaned onto the stay.
        aboutY(-AngleXZ(GetHeadFwd() - GetTack(), kVertical));
        const Point3d clew = GetClew();
        Rotate(-std::atan2(clew.y, clew.x), kZAxis, kOrigin);
        const double phi = AngleXZ(kVertical, rigLine);
        aboutY(-phi);
        Move(m_rigTack);
        // The distance from stay to tack is turned by the same angle as the sail, so it is
        // measured along the stay and not straight up.
        Move(Point3d(0.0, 0.0, m_forestayToTack).rotateAbout(kOrigin, kYAxis, -phi));
        break;
    }
    case Mainsail:
    case GaffMainsail: {
        const Point3d clew = GetClew();
        Rotate(-std::atan2(clew.y, clew.x), kZAxis, kOrigin);
        aboutY(-AngleXZ(GetHeadFwd() - GetTack(), rigLine));
        Move(m_rigTack);
        break;
    }
    case AsymSpinnaker:
        // No turn about z here: the clew stays at the side where the mold has it.
        aboutY(-AngleXZ(GetHeadFwd() - GetTack(), rigLine));
        Move(m_rigTack);
        break;
    case Spinnaker:
        break;
    }
}

void CTarnelMold::DoMeshTransformToReefedPosition(Point3d* mesh, int columns, int rows, CRigData* rig) const
{
    if (!rig || !mesh || columns < 1 || rows < 1)
        return;
    const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // The first point of the mesh is brought to the tack. The rig's transform is built from the
    // shifted corners: tack, end of the first row and start of the last row.
    const Point3d shift = GetTack() - mesh[0];
    const MyMatrix m = rig->GetTransformToAlignToRig(GetTack(), mesh[columns - 1] + shift,
                                                     mesh[static_cast<size_t>(rows - 1) * columns] + shift,
                                                     m_mountIndex);
    const bool affine = m.rows == 4 && m.cols == 4;
    // Any other shape than 3 x 3 or 4 x 4 is no transform: the mesh stays as it was.
    if (!affine && !(m.rows == 3 && m.cols == 3))
        return;
    // Shifting waits until the matrix has been accepted, so a refused one leaves the mesh
    // untouched. The points need this shift because the matrix was made for shifted corners.
    for (size_t i = 0; i < n; ++i)
        mesh[i] = mesh[i] + shift;
    for (size_t i = 0; i < n; ++i) {
        const Point3d p = mesh[i];
        Point3d q;
        double* out[3] = {&q.x, &q.y, &q.z};
        for (int r = 0; r < 3; ++r)
            *out[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + (affine ? m(r, 3) : 0.0);
        mesh[i] = q;
    }
}
