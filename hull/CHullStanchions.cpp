// A hull's rail set: its posts, the archive, and the rail built once as rods, the bow
// rail and wire rows, then drawn in OpenGL or added to the scene's model and lines.
#include "hull/CHullStanchions.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "hull/CHullData.h"
#include "platform/Archive.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/UiUtils.h"
#include "sail/EntryExitAngles.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Turns a row of posts into a whole rail and sends it to OpenGL or to the scene. Both outputs call
// BuildRail, which asks the hull for deck points and returns one side as RailParts; the outputs
// then add the mirror images in y. The first post sets the size of the pulpit and the last that of
// the pushpit, so the posts must run from bow to stern. Nothing built is kept: each drawing starts
// again from the posts, the wire count and the pulpit flag.
IMPLEMENT_SERIAL(CHullStanchions, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// A stored post at its smallest: a class tag, four ints and the wire count.
constexpr ULONGLONG kMinPostBytes = 2 + 5 * 4;
// The pulpit legs lean 30 degrees, the pushpit's 15 degrees.
constexpr double kPulpitAngle = modelunits::kPi / 6.0;
constexpr double kPushpitAngle = modelunits::kPi / 12.0;
// The tubes of the rail take the plain oval element.
constexpr OvalElement kRailTube = 0;
// The bow rail is shaped as a section of this camber with its draft at the middle.
constexpr double kBowRailCamber = 0.35;
constexpr double kBowRailDraft = 0.5;

// Reflects in the boat's centre plane, y = 0.
Point3i Mirror(const Point3i& p) { return Point3i(p.x, -p.y, p.z); }
Point3i Raised(const Point3i& p, int dz) { return Point3i(p.x, p.y, p.z + dz); }

// The point of the line through a and b at height z; written also beyond the segment,
// so a missing wire (height -1) lies one unit below its foot.
Point3i AtHeight(const Point3i& a, const Point3i& b, int z)
{
    // Preset to a, so that is the result should the intersection write nothing. For a at x 0, z 0
    // and b at x 50, z 100, height 40 gives x 20.
    Point3i out = a;
    GeomUtil::LinePlaneIntersect(a, b, Point3i(a.x, a.y, z), Point3d(0, 0, 1), out);
    return out;
}

} // namespace

// Everything the rail consists of, for one side: the renderers add the mirror images.
struct RailParts {
    // Holds the full diameter; DrawGL halves it for its rods, while the scene takes it whole.
    struct Rod {
        Point3i a;
        Point3i b;
        int diameter;
    };
    // Read by GetGeometry3D only, since in DrawGL each post draws itself.
    std::vector<Rod> posts;
    std::vector<Rod> legs;
    // Stays empty for an open pulpit, which both outputs test before drawing it.
    std::vector<Point3i> bowRail;
    int bowRailDiameter = 0;
    // Row k holds one point per wire: the pulpit row, one per post, the pushpit row.
    std::vector<std::vector<Point3i>> rows;
    // One point per wire on the transom, joined to its mirror image.
    std::vector<Point3i> transom;
};

namespace {

RailParts BuildRail(CHullData* hull, const std::vector<CStanchion>& posts, int numWires, bool openPulpit,
                    int hullIndex, const std::function<Point3i*(Point3i, Point3i, int&)>& curve)
{
    RailParts rail;
    // Without posts there is no first or last to shape the ends, so the parts stay empty and the
    // outputs test rows before using them.
    if (posts.empty())
        return rail;
    std::vector<std::vector<Point3i>> postRows;
    for (const CStanchion& post : posts) {
        const Point3i base = hull->GetDeckEdgeAtXDistance(hullIndex, post.GetPositionX(), post.GetPositionY());
        rail.posts.push_back({base, Raised(base, post.GetHeight()), post.GetDiameter()});
        // Each row gets exactly numWires points, here and at both ends, which is what lets the
        // outputs index row[w] unchecked.
        std::vector<Point3i> row;
        for (int w = 0; w < numWires; ++w)
            row.push_back(Raised(base, post.GetWireHeight(w)));
        // Held back for now, because the pulpit row has to stand first in rail.rows.
        postRows.push_back(std::move(row));
    }

    // The pulpit from the first post.
    const CStanchion& first = posts.front();
    const int h = first.GetHeight();
    const int d = first.GetDiameter();
    // The distance a leg leans forward over its height: h 60000 times tan 30 degrees (0.577) gives
    // t 34641. The feet are then looked up at multiples of t from x 0.
    const int t = modelunits::truncate(std::tan(kPulpitAngle) * h);
    const Point3i p1 = hull->GetDeckEdgeAtXDistance(hullIndex, t, 0);
    const Point3i p2 = hull->GetDeckEdgeAtXDistance(hullIndex, 2 * t, 0);
    const Point3i p3 = hull->GetDeckEdgeAtXDistance(hullIndex, 3 * t, 0);
    // In a closed pulpit the front leg leans from x = t to x = 0, where the bow rail takes over.
    // In an open one it stands upright on p1.
    const Point3i f = openPulpit ? Raised(p1, h) : Point3i(0, p1.y, p1.z + h);
    // The rear leg rises from 3t to 2t in both forms. The closed form keeps p3's y, so the leg
    // leans straight forward; the open form follows the deck edge to p2.
    const Point3i g = openPulpit ? Raised(p2, h) : Point3i(p2.x, p3.y, p2.z + h);
    rail.legs.push_back({p1, f, d});
    rail.legs.push_back({p3, g, d});
    rail.legs.push_back({f, g, d});
    if (!openPulpit) {
        int n = 0;
        // The curve runs from the mirrored top to this side's top, across the bow. It arrives as a
        // new array, which the unique_ptr frees once the points are copied.
        std::unique_ptr<Point3i[]> pts(curve(Mirror(f), f, n));
        rail.bowRail.assign(pts.get(), pts.get() + n);
        rail.bowRailDiameter = d;
    }
    std::vector<Point3i> pulpitRow;
    // The wire ends on the sloping rear leg, its height measured from the foot p3. On a level deck
    // a wire at half of h meets the leg at x = 2.5t.
    for (int w = 0; w < numWires; ++w)
        pulpitRow.push_back(AtHeight(p3, g, p3.z + first.GetWireHeight(w)));

    // The pushpit from the last post, round the first hull's stern.
    const CStanchion& last = posts.back();
    const int h2 = last.GetHeight();
    const int d2 = last.GetDiameter();
    const Point3i s = hull->GetStern().point;
    // For h2 60000, tan 15 degrees (0.268) gives u 16076.
    const int u = modelunits::truncate(std::tan(kPushpitAngle) * h2);
    // The side leg starts 2u forward of the stern and its top lies over pb, u forward, so it leans
    // aft by u.
    const Point3i pa = hull->GetDeckEdgeAtXDistance(hullIndex, s.x - 2 * u, 0);
    const Point3i pb = hull->GetDeckEdgeAtXDistance(hullIndex, s.x - u, 0);
    const Point3i sTop = Raised(s, h2);
    // The transom leg does the same across the boat: its x is fixed at the stern, and y goes from
    // 2u to u inboard of the stern point.
    const Point3i transomFoot(s.x, s.y - 2 * u, s.z);
    const Point3i transomTop(s.x, s.y - u, s.z + h2);
    rail.legs.push_back({s, sTop, d2});
    rail.legs.push_back({pa, Raised(pb, h2), d2});
    rail.legs.push_back({transomFoot, transomTop, d2});
    // The last two rods are the top rail, joining the stern post to the transom leg and to the
    // side leg.
    rail.legs.push_back({sTop, transomTop, d2});
    rail.legs.push_back({sTop, Raised(pb, h2), d2});
    std::vector<Point3i> pushpitRow;
    for (int w = 0; w < numWires; ++w) {
        pushpitRow.push_back(AtHeight(pa, Raised(pb, h2), pa.z + last.GetWireHeight(w)));
        // Kept out of the rows because these points are joined to their own mirror images, not to
        // the next row.
        rail.transom.push_back(AtHeight(transomFoot, transomTop, s.z + last.GetWireHeight(w)));
    }

    // The order of the rows is the path of each wire: pulpit, posts as listed, pushpit. A strip
    // through row[w] would double back if it changed.
    rail.rows.push_back(std::move(pulpitRow));
    for (std::vector<Point3i>& row : postRows)
        rail.rows.push_back(std::move(row));
    rail.rows.push_back(std::move(pushpitRow));
    return rail;
}

} // namespace

// The argument is not stored; m_hull is set by DrawGL and GetGeometry3D from the hull they are
// given.
CHullStanchions::CHullStanchions(CHullData*) {}

CHullStanchions::CHullStanchions(const CHullStanchions& o)
    : CObject(), m_hull(o.m_hull), m_numWires(o.m_numWires), m_stanchions(o.m_stanchions),
      m_openPulpit(o.m_openPulpit)
{
}

CHullStanchions& CHullStanchions::operator=(const CHullStanchions& o)
{
    // Copies the pointer, not the hull, so the copy refers to the source's hull until it is next
    // drawn.
    m_hull = o.m_hull;
    m_numWires = o.m_numWires;
    m_stanchions = o.m_stanchions;
    m_openPulpit = o.m_openPulpit;
    return *this;
}

// The pointer leads into the vector, so it must not be kept across SetNumStanchions, an assignment
// or a load.
CStanchion* CHullStanchions::GetStanchion(int i)
{
    if (i < 0 || i >= GetNumStanchions())
        return nullptr;
    return &m_stanchions[i];
}

void CHullStanchions::SetNumStanchions(int n)
{
    if (n < 0)
        n = 0;
    // With no post to copy, the new ones are default posts.
    if (m_stanchions.empty()) {
        m_stanchions.resize(n);
        return;
    }
    // Shrinking drops posts from the end, so another post becomes the last and the pushpit takes
    // its size from that one.
    if (n < GetNumStanchions()) {
        m_stanchions.resize(n);
        return;
    }
    // A copy, since resize may move the posts while it fills in new ones. Growing from three to
    // five makes posts 3 and 4 equal to post 0, position included.
    const CStanchion first = m_stanchions.front();
    m_stanchions.resize(n, first);
}

void CHullStanchions::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CHullStanchions));
    if (ar.IsStoring()) {
        // The loading branch reads in this same order: wires, count, posts, pulpit flag.
        ar << m_numWires << GetNumStanchions();
        for (CStanchion& s : m_stanchions)
            s.Serialize(ar);
        ar << m_openPulpit;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int wires = 0;
    ar >> wires;
    const int n = platform::ReadStoredCount(ar, kMinPostBytes);
    // Everything is read into locals and the members change only at the end, so an exception while
    // reading leaves the set as it was.
    std::vector<CStanchion> posts(n);
    for (CStanchion& s : posts)
        s.Serialize(ar);
    // Schema 1 has no pulpit flag, so the current value carries over.
    bool open = m_openPulpit;
    if (schema >= 2)
        ar >> open;
    m_numWires = wires;
    m_stanchions.insert(m_stanchions.end(), posts.begin(), posts.end());
    m_openPulpit = open;
}

// Shapes the curve flat, from the origin along x, then turns it onto the line from a to b and
// moves it to a. The caller owns the returned array, and n receives its length.
Point3i* CHullStanchions::build_curve(Point3i a, Point3i b, int& n) const
{
    const double length = Point3d(a.x - b.x, a.y - b.y, a.z - b.z).norm();
    // Ends at equal x would divide by zero below, and the bow rail is that case: its ends are
    // mirror images, so a quarter turn lays it across the boat.
    double alpha = modelunits::kHalfPi;
    if (a.x != b.x) {
        alpha = std::atan(static_cast<double>(a.y - b.y) / (a.x - b.x));
        if (a.x < b.x)
            alpha += modelunits::kPi;
    }
    // Ends level across the boat have no tilt; a rail without span none either.
    const double beta = a.y != b.y ? std::atan(static_cast<double>(a.z - b.z) / (a.y - b.y)) : 0.0;
    const bool flip = a.y > b.y;
    // Height of the bulge; the sign keeps it on the same side whichever end is given first. For a
    // length of 60000 this gives s 21000, m 30000, x 15000, w 13000 and span 60000.
    const int s = modelunits::truncate(0.35 * length) * (flip ? -1 : 1);
    const int m = modelunits::truncate(0.5 * length);
    const int x = modelunits::truncate(0.25 * length);
    const int w = modelunits::truncate(0.65 * length) / 3;
    const int span = modelunits::truncate(length);
    double entry = 0.0;
    double exit = 0.0;
    compute_entry_exit_angles(kBowRailCamber, kBowRailDraft, entry, exit);
    double e1 = entry * modelunits::kPi / 150.0;
    double e2 = exit * modelunits::kPi / 150.0;
    // The end tangents must change sign together with s, or the curve would leave its ends away
    // from the bulge.
    if (flip) {
        e1 = -e1;
        e2 = -e2;
    }
    // The two halves meet at (m, s). Their handles there lie level at m - w and m + w, so the
    // curve passes its crest without a kink.
    const Point3i first[4] = {Point3i(0, 0, 0),
                              Point3i(modelunits::truncate(x * std::cos(e1)) / 3,
                                      modelunits::truncate(x * std::sin(e1)) / 3, 0),
                              Point3i(m - w, s, 0), Point3i(m, s, 0)};
    const Point3i second[4] = {Point3i(m, s, 0), Point3i(m + w, s, 0),
                               Point3i(span - modelunits::truncate(x * std::cos(e2)) / 3,
                                       -(modelunits::truncate(x * std::sin(e2)) / 3), 0),
                               Point3i(span, 0, 0)};
    BezierCurve c1;
    c1.SetControlPoints(first);
    BezierCurve c2;
    c2.SetControlPoints(second);
    const std::vector<Point3i> p1 = c1.Sample(0.0, 1.0, 0.05);
    const std::vector<Point3i> p2 = c2.Sample(0.0, 1.0, 0.05);
    // Steps of 0.05 from 0 to 1 give 21 points per half. The crest is in both, so the whole has
    // 41.
    constexpr int kPerCurve = 21;
    std::vector<Point3i> out(2 * kPerCurve - 1);
    for (int k = 0; k < static_cast<int>(out.size()); ++k) {
        // Skips the second half's first point: k 20 takes p1[20], the crest, k 21 takes p2[1] and
        // k 40 takes p2[20].
        const Point3i& p = k < kPerCurve ? p1[k] : p2[k - kPerCurve + 1];
        // Both rotations are about the origin, so the shift to a has to come last.
        out[k] = p.rotateZ(-alpha).rotateX(beta) + a;
    }
    return newarray::Copy(out, n);
}

void CHullStanchions::DrawGL(CHullData* hull, GLUquadric* q, int hullIndex, const float* postColour,
                             const float* wireColour)
{
    m_hull = hull;
    for (const CStanchion& post : m_stanchions)
        post.DrawGL(hull, q, hullIndex, postColour);
    const RailParts rail = BuildRail(hull, m_stanchions, m_numWires, m_openPulpit, hullIndex,
                                     [this](Point3i a, Point3i b, int& n) { return build_curve(a, b, n); });
    for (const RailParts::Rod& leg : rail.legs) {
        // Whole-number halving: a diameter of 5 gives a size of 2.
        const double size = leg.diameter / 2;
        const Point3i ma = Mirror(leg.a), mb = Mirror(leg.b);
        UiUtils::GLDrawRod(q, Point3d(leg.a.x, leg.a.y, leg.a.z), Point3d(leg.b.x, leg.b.y, leg.b.z), size, size,
                           true);
        UiUtils::GLDrawRod(q, Point3d(ma.x, ma.y, ma.z), Point3d(mb.x, mb.y, mb.z), size, size, true);
    }
    if (!rail.bowRail.empty()) {
        // Halved and doubled again so that the pipe matches the legs: 5 gives 4 here too.
        const double size = 2 * (rail.bowRailDiameter / 2);
        std::vector<Point3i> path = rail.bowRail;
        UiUtils::GLDrawPipe(q, path.data(), static_cast<int>(path.size()), size, size, false);
        for (Point3i& p : path)
            p = Mirror(p);
        UiUtils::GLDrawPipe(q, path.data(), static_cast<int>(path.size()), size, size, false);
    }
    // Set after the rods, and it holds for the wires and the transom lines alike.
    glColor4fv(wireColour);
    // The test on rows covers a set with wires but no posts, where there is no row to index.
    for (int w = 0; w < m_numWires && !rail.rows.empty(); ++w) {
        for (int side = 0; side < 2; ++side) {
            glBegin(GL_LINE_STRIP);
            for (const std::vector<Point3i>& row : rail.rows) {
                const Point3i p = side == 0 ? row[w] : Mirror(row[w]);
                glVertex3i(p.x, p.y, p.z);
            }
            glEnd();
        }
    }
    glBegin(GL_LINES);
    // Two vertices per wire make one line straight across the stern.
    for (const Point3i& p : rail.transom) {
        glVertex3i(p.x, p.y, p.z);
        glVertex3i(p.x, -p.y, p.z);
    }
    glEnd();
}

void CHullStanchions::GetGeometry3D(CHullData* hull, Model3D& model, LineList3D& lines, int hullIndex)
{
    m_hull = hull;
    const RailParts rail = BuildRail(hull, m_stanchions, m_numWires, m_openPulpit, hullIndex,
                                     [this](Point3i a, Point3i b, int& n) { return build_curve(a, b, n); });
    // Adds a rod and its mirror image at the full diameter.
    auto tube = [&model](const RailParts::Rod& rod) {
        Point3i path[2] = {rod.a, rod.b};
        Point3i mirrored[2] = {Mirror(rod.a), Mirror(rod.b)};
        const Point2d size(rod.diameter, rod.diameter);
        model.PushOvalPipe(path, 2, size, kRailTube);
        model.PushOvalPipe(mirrored, 2, size, kRailTube);
    };
    for (const RailParts::Rod& post : rail.posts)
        tube(post);
    for (const RailParts::Rod& leg : rail.legs)
        tube(leg);
    if (!rail.bowRail.empty()) {
        const Point2d size(rail.bowRailDiameter, rail.bowRailDiameter);
        std::vector<Point3i> path = rail.bowRail;
        model.PushOvalPipe(path.data(), static_cast<int>(path.size()), size, kRailTube);
        for (Point3i& p : path)
            p = Mirror(p);
        model.PushOvalPipe(path.data(), static_cast<int>(path.size()), size, kRailTube);
    }
    for (int w = 0; w < m_numWires && !rail.rows.empty(); ++w) {
        for (int side = 0; side < 2; ++side) {
            std::vector<Point3i> wire;
            for (const std::vector<Point3i>& row : rail.rows)
                wire.push_back(side == 0 ? row[w] : Mirror(row[w]));
            // One strip per wire and side, with as many points as there are posts, plus two for
            // the ends.
            lines.InsertStrip(wire.data(), static_cast<int>(wire.size()));
        }
    }
    lines.Begin(LineList3D::Lines, 0);
    // Vertices go in pairs, each point followed by its mirror image, so each pair is one line
    // across the transom.
    for (const Point3i& p : rail.transom) {
        lines.Vertex3(p);
        lines.Vertex3(Mirror(p));
    }
}
