// The reefed state of a sail for meshing, and its archive.
#include "molds/MeshReefingOptions.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <limits>
#include <memory>
#include <vector>

// Schema 2 stores the mode as an int where earlier archives hold a byte flag. VERSIONABLE_SCHEMA
// lets Serialize receive the older number and branch on it, where the archive would otherwise
// reject the object.
IMPLEMENT_SERIAL(MeshReefingOptions, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// A reef point of the sail's kind that exists only for one computation.
std::unique_ptr<CSailReefPoint> TemporaryReef(double luffPos, double leechPos)
{
    return std::make_unique<CSailReefPoint>(luffPos, leechPos, 0, 0, 0);
}

// Only the foot position carries information in this reef; its luff and leech positions stay at 0.
std::unique_ptr<CSailReefPoint> TemporaryRoller(double footPos)
{
    std::unique_ptr<CSailReefPoint> reef = TemporaryReef(0.0, 0.0);
    reef->SetFootPos(footPos);
    return reef;
}

// The count by reference, so that it may be filled by the call that makes the array
// in the same argument list.
Point3d* ToDoubles(Point3i* pts, const int& count, int& n)
{
    // count is first read here, in the body, once the arguments have been evaluated. A by-value
    // parameter could have been copied as 0 before the call that fills it ran.
    std::vector<Point3i> owned = newarray::Take(pts, count);
    // Leaving before n is written is what lets the boundary methods promise an unchanged count
    // together with null.
    if (owned.empty())
        return nullptr;
    auto* out = new Point3d[owned.size()];
    for (size_t i = 0; i < owned.size(); ++i)
        out[i] = Point3d(owned[i]);
    n = static_cast<int>(owned.size());
    return out;
}

// Percent with both ends excluded: 0.0 and 100.0 fail, 35.0 passes, and a NaN fails because both
// comparisons are false.
bool StrictlyInside(double pos) { return pos > 0.0 && pos < 100.0; }
} // namespace

// The members are listed by hand so that name can be left out. A new member has to be added here,
// in the assignment and in Serialize, or copies will silently lose it.
MeshReefingOptions::MeshReefingOptions(const MeshReefingOptions& o)
    : CObject(), mode(o.mode), reefIndex(o.reefIndex), spare(o.spare), firstPos(o.firstPos), secondPos(o.secondPos)
{
}

MeshReefingOptions& MeshReefingOptions::operator=(const MeshReefingOptions& o)
{
    mode = o.mode;
    reefIndex = o.reefIndex;
    spare = o.spare;
    firstPos = o.firstPos;
    secondPos = o.secondPos;
    return *this;
}

void MeshReefingOptions::Serialize(CArchive& ar)
{
    // Writes or reads the class record that carries the schema number, so it has to come before
    // GetObjectSchema and before the members.
    ar.SerializeClass(RUNTIME_CLASS(MeshReefingOptions));
    if (ar.IsStoring()) {
        // The reading branch below takes the fields in this same order; a change to it needs a new
        // schema number.
        ar << mode << name << reefIndex << spare << firstPos << secondPos;
        return;
    }
    // Kept in a local because the archive gives the schema only once per object: a second call
    // would return -1.
    const UINT schema = ar.GetObjectSchema();
    if (schema < 2) {
        // The first form knew only a reef of the sail, counted from 1.
        BYTE reefed = 0;
        ar >> reefed >> name >> reefIndex;
        // An old record with flag 1 and reef 3 becomes ExistingReef with index 2. An old reef 0
        // becomes -1, which HasReef rejects.
        mode = reefed != 0 ? ExistingReef : NotReefed;
        // The least int has no number below it: it names no reef either way.
        reefIndex = reefIndex > std::numeric_limits<int>::min() ? reefIndex - 1 : -1;
    } else {
        // The number is taken as stored, without a range check; one outside the enum falls to the
        // default branches and counts as not reefed.
        ar >> mode >> name >> reefIndex;
    }
    ar >> spare >> firstPos >> secondPos;
}

bool MeshReefingOptions::HasReef(CBasicSail* sail) const
{
    // The tests run in this order so that the element is read only with an index inside the list.
    // The list may hold null entries, and such a slot counts as no reef.
    return reefIndex >= 0 && reefIndex < static_cast<int>(sail->GetReefingPoints().size()) &&
           sail->GetReefingPoints()[static_cast<size_t>(reefIndex)] != nullptr;
}

bool MeshReefingOptions::GetEnabledAndValid(CBasicSail* sail) const
{
    // The percentages are checked only in the modes that use them, so leftover positions from
    // another mode do not matter. ExistingReef depends on the sail and can stop being valid when
    // the sail's reefs change.
    switch (mode) {
    case ExistingReef:
        return HasReef(sail);
    case LuffToLeech:
        return StrictlyInside(firstPos) && StrictlyInside(secondPos);
    case ParallelToFoot:
    case Roller:
        return StrictlyInside(firstPos);
    default:
        return false;
    }
}

void MeshReefingOptions::GetLuffLeechPos(CBasicSail* sail, double& luffPos, double& leechPos) const
{
    // NotReefed, Roller and a missing reef write nothing, so callers set both outputs beforehand.
    switch (mode) {
    case ExistingReef:
        if (HasReef(sail)) {
            const CSailReefPoint* reef = sail->GetReefingPoints()[static_cast<size_t>(reefIndex)];
            luffPos = reef->GetLuffPos();
            leechPos = reef->GetLeechPos();
        }
        return;
    case LuffToLeech:
        luffPos = firstPos;
        leechPos = secondPos;
        return;
    // The leech position is derived, not stored. A temporary reef at angle 0 gives the point where
    // the line meets the leech, and that point's height is turned into a percentage of the height
    // from origin to head. With the origin at z 0, the head at 1000000 and the leech point at
    // 400000, leechPos is 40. The casts keep the division from being done in integers.
    case ParallelToFoot: {
        luffPos = firstPos;
        std::unique_ptr<CSailReefPoint> reef = TemporaryReef(firstPos, firstPos);
        reef->SetAngle(0.0);
        const Point3i leech = reef->GetLeechPoint3i(sail, 0);
        const Point3i origin = sail->GetOrigin(MAST_MAX_BEND);
        const Point3i head = sail->GetHead(false, MAST_MAX_BEND);
        leechPos = static_cast<double>(leech.z - origin.z) / static_cast<double>(head.z - origin.z) * 100.0;
        return;
    }
    default:
        return;
    }
}

double MeshReefingOptions::GetLuffHeight(CBasicSail* sail) const
{
    // An ExistingReef whose reef is gone passes both branches and ends at the sail's origin, as an
    // unreefed sail does.
    if (mode == ExistingReef && HasReef(sail))
        return sail->GetReefingPoints()[static_cast<size_t>(reefIndex)]->GetLuffPoint(sail, 0).z;
    if (mode == LuffToLeech || mode == ParallelToFoot) {
        double luff = 0.0, leech = 0.0;
        GetLuffLeechPos(sail, luff, leech);
        // The temporary reef lives until the end of the full expression, so z is read before the
        // reef is destroyed.
        return TemporaryReef(luff, leech)->GetLuffPoint(sail, 0).z;
    }
    // Roller ends here too: rolling moves the leech end of the new luff, while the lower end stays
    // at the height of the origin.
    return sail->GetOrigin(MAST_MAX_BEND).z;
}

double MeshReefingOptions::GetLeechHeight(CBasicSail* sail) const
{
    if (mode == ExistingReef && HasReef(sail))
        return sail->GetReefingPoints()[static_cast<size_t>(reefIndex)]->GetLeechPoint(sail, 0).z;
    if (mode == LuffToLeech || mode == ParallelToFoot) {
        double luff = 0.0, leech = 0.0;
        GetLuffLeechPos(sail, luff, leech);
        return TemporaryReef(luff, leech)->GetLeechPoint(sail, 0).z;
    }
    // Roller has a branch of its own here, unlike in GetLuffHeight, because the rolled sail's
    // leech starts at the roller leech point and not at the clew.
    if (mode == Roller)
        return TemporaryRoller(firstPos)->GetRollerLeechPoint(sail, 0).z;
    return sail->GetClew().z;
}

Point3d* MeshReefingOptions::GetFootBoundaryPoints(CBasicSail* sail, int& n) const
{
    int count = 0;
    if (mode == ExistingReef && HasReef(sail)) {
        Point3i* pts = sail->GetReefingPoints()[static_cast<size_t>(reefIndex)]->GetReefCrossCutPoints(sail, count);
        return ToDoubles(pts, count, n);
    }
    if (mode == LuffToLeech || mode == ParallelToFoot) {
        double luff = 0.0, leech = 0.0;
        GetLuffLeechPos(sail, luff, leech);
        return ToDoubles(TemporaryReef(luff, leech)->GetReefCrossCutPoints(sail, count), count, n);
    }
    // The reefed foot is the sail's own foot with the points below the roller foot point's x
    // stripped, so no reef line is cut across the sail.
    if (mode == Roller) {
        const Point3i rollerFoot = TemporaryRoller(firstPos)->GetRollerFootPoint(sail, 0);
        std::vector<Point3i> foot = newarray::Take(sail->GetFootPoints(count), count);
        if (foot.empty())
            return nullptr;
        int kept = 0;
        Point3i* stripped = GeomUtil::StripBelowX(foot.data(), static_cast<int>(foot.size()), rollerFoot.x, kept);
        return ToDoubles(stripped, kept, n);
    }
    return nullptr;
}

Point3d* MeshReefingOptions::GetLuffBoundaryPointsRollerReefing(CBasicSail* sail, int& n, Point3i offset) const
{
    if (mode != Roller)
        return nullptr;
    std::unique_ptr<CSailReefPoint> reef = TemporaryRoller(firstPos);
    const Point3i start = reef->GetRollerFootPoint(sail, 0);
    SailSurface& surface = sail->GetSurface(0.0);
    // The offset moves the end away from where the reef put it, so GetOffset is applied to the
    // moved point before the geodesic is computed to it.
    Point3i end = reef->GetRollerLeechPoint(sail, 0) + offset;
    surface.GetOffset(end);
    int count = 0;
    return ToDoubles(surface.ComputeGeodesic(start, end, count, 1.0), count, n);
}
