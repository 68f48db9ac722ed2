// UD-tape groups: their names, copies, dirty-marking setters, editor points, links
// and archive record.
#include "fibres/CUDTapeGroup.h"
#include "geometry/ModelRounding.h"

#include "fibres/CUDTapePath.h"
#include "geometry/Point3d.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "settings/LibQuorrbase.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Handles the parts of a tape group that need no mold: names for its enums, copying, setters that
// mark derived data for rebuilding, pick points, edges shared with linked groups, and the archive
// record. The name tables are indexed by enum value, so their order has to agree with the enums. A
// curved edge is held both as a curve and as two flat end points, and the link code copies the
// curve ends into the points to keep them together. Setters and links lay no paths; they only
// raise flags. Reading fills a local record first and touches the members last.
IMPLEMENT_SERIAL(CUDTapeGroup, CObject, VERSIONABLE_SCHEMA | 4)

namespace {
const char* const kStyleNames[] = {"Radial", "Parallel", "Radial (Patch)", "Parallel (Patch)", "Parallel (Ellipse)",
                                   "Fiber"};
const char* const kDestNames[] = {"Tack", "Clew", "Head", "Luff", "Leech", "Foot"};
// The entries with %d serve twice, as the snprintf format in ToStr and as the sscanf format in
// FromStr, so changing one changes both what is shown and what is parsed.
const char* const kSourceNames[] = {"Tack",          "Clew",           "Head",           "Reef %d",
                                    "Reef Luff %d",  "Reef Leech %d",  "Batten %d",      "Foot Parallel",
                                    "Water Parallel", "Leech 90",      "Spreader %d",    "Luff 90",
                                    "Luff Parallel", "Leech Parallel"};

template <size_t N>
const char* NameAt(const char* const (&names)[N], int value)
{
    // N comes from the table itself, so the bound follows when a name is added. Serialize casts
    // stored ints straight to the enums, so a value outside the table can arrive here and gives
    // nullptr.
    return value >= 0 && value < static_cast<int>(N) ? names[value] : nullptr;
}

bool SameIgnoringCase(const std::string& a, const char* b)
{
    // Equal lengths are settled first, so the loop can index b by a's positions without running
    // past its end.
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter for letters beyond ASCII: tolower is undefined for a negative char
        // other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Half up; a stored point beyond the int range saturates instead of wrapping.
Point3i Rounded(double x, double y, double z)
{
    return Point3i(modelunits::roundHalfUp(x), modelunits::roundHalfUp(y), modelunits::roundHalfUp(z));
}

// Drops the height y and keeps the flat frame: (10, 2, 30) becomes (10, 30), so the y of the
// Point2d holds z.
Point2d EndXZ(const BezierCurveD& c, int i) { return Point2d(c.GetControlPoint(i).x, c.GetControlPoint(i).z); }

void WriteTapeGroupCurve(CArchive& ar, const BezierCurveD& c)
{
    // Twelve numbers with no count in front, point by point as x, y, z; ReadCurve relies on
    // exactly this order.
    for (int i = 0; i < 4; ++i)
        ar << c.GetControlPoint(i).x << c.GetControlPoint(i).y << c.GetControlPoint(i).z;
}

void ReadCurve(CArchive& ar, BezierCurveD& c)
{
    for (int i = 0; i < 4; ++i) {
        Point3d p;
        ar >> p.x >> p.y >> p.z;
        // Each point is checked before it enters the curve, and a failing one ends the read by
        // exception.
        platform::CheckStoredSpacePoint(ar, p);
        c.SetControlPoint(i, p);
    }
}

// The group's fields as one record, so that a read is taken only when it is whole.
struct GroupRecord {
    CString name;
    int style = 0;
    int source = 0;
    int sourceIndex = 0;
    CUDTapeConfig config;
    int numPaths = 0;
    int overlap = 0;
    float angle = 0.0f;
    Point2d edgePoints[4];
    Point2d savedEdgePoints[4];
    bool show = true;
    bool showAll = true;
    double savedFoot = 0.0;
    double savedLuff = 0.0;
    Point2d ellipse[2];
    double spread = 1.0;
    double weight = 1.0;
    int destination = 0;
    BezierCurveD curves[2];
    int links[3] = {0, 0, 0};
};
} // namespace

// The path lists stay empty because the destructor deletes what they hold, and shared pointers
// would be freed twice. Members missing from this list take their in-class defaults, which is how
// the dirty flags come out true; a new member must be added here if copies are to carry it.
CUDTapeGroup::CUDTapeGroup(const CUDTapeGroup& other)
    : CObject(),
      name(other.name),
      show(other.show),
      showAll(other.showAll),
      selected(other.selected),
      overlap(other.overlap),
      numPaths(other.numPaths),
      angle(other.angle),
      style(other.style),
      source(other.source),
      destination(other.destination),
      sourceIndex(other.sourceIndex),
      spread(other.spread),
      weight(other.weight),
      groupLinkId(other.groupLinkId),
      linkIdEdge1(other.linkIdEdge1),
      linkIdEdge2(other.linkIdEdge2),
      config(other.config),
      editingViewId(other.editingViewId),
      outline(other.outline),
      savedFootLength(other.savedFootLength),
      savedLuffLength(other.savedLuffLength)
{
    for (int i = 0; i < 4; ++i) {
        edgePoints[i] = other.edgePoints[i];
        savedEdgePoints[i] = other.savedEdgePoints[i];
    }
    for (int i = 0; i < 2; ++i) {
        edgeCurves[i] = other.edgeCurves[i];
        ellipseCorners[i] = other.ellipseCorners[i];
    }
}

CUDTapeGroup::~CUDTapeGroup()
{
    for (CUDTapePath* p : paths)
        delete p;
    for (CUDTapePath* p : fiberPaths)
        delete p;
}

CString CUDTapeGroup::ToStr(UDTapeGroupStyle s)
{
    const char* text = NameAt(kStyleNames, s);
    return CString(text ? text : "");
}

CString CUDTapeGroup::ToStr(UDTapeGroupDest d)
{
    const char* text = NameAt(kDestNames, d);
    return CString(text ? text : "");
}

CString CUDTapeGroup::ToStr(UDTapeGroupSource s, int index)
{
    const char* format = NameAt(kSourceNames, s);
    if (!format)
        return CString("");
    if (!std::strstr(format, "%d"))
        return CString(format);
    char buffer[64];
    // People count from one while the index counts from zero: a batten source with index 2 reads
    // "Batten 3". FromStr takes the one off again.
    std::snprintf(buffer, sizeof buffer, format, index + 1);
    return CString(buffer);
}

void CUDTapeGroup::FromStr(const CString& text, UDTapeGroupStyle& s)
{
    for (int i = 0; i < static_cast<int>(std::size(kStyleNames)); ++i) {
        if (text.str() == kStyleNames[i]) {
            s = static_cast<UDTapeGroupStyle>(i);
            return;
        }
    }
}

void CUDTapeGroup::FromStr(const CString& text, UDTapeGroupDest& d)
{
    d = UDTAPE_DEST_TACK;
    for (int i = 0; i < static_cast<int>(std::size(kDestNames)); ++i) {
        if (SameIgnoringCase(text.str(), kDestNames[i])) {
            d = static_cast<UDTapeGroupDest>(i);
            return;
        }
    }
}

void CUDTapeGroup::FromStr(const CString& text, UDTapeGroupSource& s, int& index)
{
    // Only sources without a number can be compared whole; an entry such as "Reef %d" would never
    // equal a displayed name. A match here leaves index as it was.
    static const UDTapeGroupSource kPlain[] = {UDTAPE_SRC_WATER_PARALLEL, UDTAPE_SRC_LEECH_90,
                                               UDTAPE_SRC_LUFF_90,        UDTAPE_SRC_FOOT_PARALLEL,
                                               UDTAPE_SRC_LUFF_PARALLEL,  UDTAPE_SRC_LEECH_PARALLEL,
                                               UDTAPE_SRC_TACK,           UDTAPE_SRC_CLEW,
                                               UDTAPE_SRC_HEAD};
    for (UDTapeGroupSource plain : kPlain) {
        if (text.str() == kSourceNames[plain]) {
            s = plain;
            return;
        }
    }
    // "Reef Luff" and "Reef Leech" hold "Reef": the longer words are looked for first.
    static const struct {
        const char* word;
        UDTapeGroupSource source;
    } kNumbered[] = {{"Reef Luff", UDTAPE_SRC_REEF_LUFF},
                     {"Reef Leech", UDTAPE_SRC_REEF_LEECH},
                     {"Reef", UDTAPE_SRC_REEF},
                     {"Batten", UDTAPE_SRC_BATTEN},
                     {"Spreader", UDTAPE_SRC_SPREADER}};
    for (const auto& n : kNumbered) {
        if (text.str().find(n.word) == std::string::npos)
            continue;
        s = n.source;
        // For "Reef Luff 2" the first word matches, the scan reads 2 and the decrement makes the
        // index 1. Were "Reef" tried first, its format would meet "Luff" where it expects a number
        // and read none.
        std::sscanf(text.GetString(), kSourceNames[n.source], &index);
        --index;
        return;
    }
}

void CUDTapeGroup::SetShowAll(bool v)
{
    showAll = v;
    // The paths are the same either way; only the choice between a string per tow and one string
    // per path changes, so pathsDirty is left alone.
    stringsDirty = true;
}

void CUDTapeGroup::SetSelected(bool v)
{
    // Selection alters neither paths nor strings, so only the two editing view flags are raised.
    selected = v;
    editingViewDirtyMainPath = true;
    editingViewDirtyAllPaths = true;
}

void CUDTapeGroup::PushControlPoint(std::vector<fiberSelectPoint>& out, Point3i p, int index, int id,
                                    fiberSelType_t kind)
{
    constexpr int kPickRadius = 5;
    out.emplace_back(Point2i(0, 0), p, kPickRadius, index, id, kind);
}

void CUDTapeGroup::PushControlPoints(std::vector<fiberSelectPoint>& out, int id) const
{
    // The kinds 0, 3 and 4 do not collide with 1 and 2, which CSailLayout gives to the ends of its
    // density and distance measures.
    const auto kEdge = static_cast<fiberSelType_t>(0);
    const auto kOutline = static_cast<fiberSelType_t>(3);
    const auto kHandle = static_cast<fiberSelType_t>(4);
    auto push2d = [&](const Point2d& p, int index, fiberSelType_t kind) {
        // The second coordinate of a flat point is the sail's z, so it goes in third place with y
        // at zero.
        PushControlPoint(out, Rounded(p.x, 0.0, p.y), index, id, kind);
    };
    auto pushCurve = [&](const BezierCurveD& c, int firstIndex) {
        for (int i = 0; i < 4; ++i) {
            const Point3d& p = c.GetControlPoint(i);
            PushControlPoint(out, Rounded(p.x, p.y, p.z), firstIndex + i, id, kEdge);
        }
    };
    switch (style) {
    case UDTAPE_RADIAL:
    case UDTAPE_RADIAL_PATCH:
        // Both edges, two points each. The pick index counts from 0 while GetEdgePoint counts from
        // 1, so index 2 here is edge point 3.
        for (int i = 0; i < 4; ++i)
            push2d(edgePoints[i], i, kEdge);
        break;
    case UDTAPE_PARALLEL:
        push2d(edgePoints[0], 0, kEdge);
        break;
    case UDTAPE_PARALLEL_PATCH:
    case UDTAPE_PARALLEL_ELLIPSE:
        push2d(edgePoints[0], 0, kEdge);
        push2d(edgePoints[1], 1, kEdge);
        break;
    case UDTAPE_FIBER:
        // A linked edge 1 follows its neighbour and is edited there.
        if (linkIdEdge1 <= 0)
            pushCurve(edgeCurves[0], 0);
        // Curve 2 keeps the indices 4 to 7 even when curve 1 is left out, so an index means the
        // same control point in linked and unlinked groups.
        pushCurve(edgeCurves[1], 4);
        break;
    }
    if (hasDistributionCurve)
        push2d(distributionHandle, 1, kHandle);
    const std::vector<Point2d>& points = outline.GetPoints();
    // A signed count keeps the loops below right for an empty outline: n - 1 is then -1 and the
    // radial patch loop does not run, where an unsigned value would wrap.
    const int n = static_cast<int>(points.size());
    if (style == UDTAPE_RADIAL_PATCH) {
        // The first and last outline points get no target: an outline of five points gives the
        // indices 1, 2 and 3, which remain positions in the outline.
        for (int i = 1; i < n - 1; ++i)
            push2d(points[static_cast<size_t>(i)], i, kOutline);
    } else if (style == UDTAPE_PARALLEL_PATCH) {
        for (int i = 0; i < n; ++i)
            push2d(points[static_cast<size_t>(i)], i, kOutline);
    } else if (style == UDTAPE_PARALLEL_ELLIPSE) {
        const Point2d& c1 = ellipseCorners[0];
        const Point2d& c2 = ellipseCorners[1];
        const Point2d c = (c1 + c2) * 0.5;
        // The targets are the side middles of the box spanned by the two corners. Corners (0, 0)
        // and (100, 60) have the centre (50, 30) and give (0, 30), (50, 60), (100, 30) and (50,
        // 0), as indices 0 to 3.
        const Point2d sides[] = {Point2d(c1.x, c.y), Point2d(c.x, c2.y), Point2d(c2.x, c.y), Point2d(c.x, c1.y)};
        for (int i = 0; i < 4; ++i)
            push2d(sides[i], i, kOutline);
    }
}

void CUDTapeGroup::EnforceLink(const CUDTapeGroup& other)
{
    // Neighbours meet on opposite edges, so this group's edge 1 takes the other's edge 2, and edge
    // 2 takes its edge 1. If both links name the same group, only edge 1 is updated.
    if (other.groupLinkId == linkIdEdge1) {
        edgeCurves[0] = other.edgeCurves[1];
        edgePoints[0] = EndXZ(edgeCurves[0], 0);
        edgePoints[1] = EndXZ(edgeCurves[0], 3);
        // The curves are written directly and not through a setter, so the flag has to be raised
        // by hand or the old paths would stay.
        pathsDirty = true;
    } else if (other.groupLinkId == linkIdEdge2) {
        edgeCurves[1] = other.edgeCurves[0];
        edgePoints[2] = EndXZ(edgeCurves[1], 0);
        edgePoints[3] = EndXZ(edgeCurves[1], 3);
        pathsDirty = true;
    }
}

void CUDTapeGroup::init_edge_points_from_curve()
{
    // Control points 0 and 3 are where a Bezier curve begins and ends; 1 and 2 only bend it and
    // have no edge point. Unlike EnforceLink, this raises no flag.
    edgePoints[0] = EndXZ(edgeCurves[0], 0);
    edgePoints[1] = EndXZ(edgeCurves[0], 3);
    edgePoints[2] = EndXZ(edgeCurves[1], 0);
    edgePoints[3] = EndXZ(edgeCurves[1], 3);
}

void CUDTapeGroup::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUDTapeGroup));
    if (ar.IsStoring()) {
        // The order of these writes is the file format, and the reading half below repeats it
        // field by field. Enums go out as ints, so renumbering them would change what existing
        // archives mean.
        ar << name << static_cast<int>(style) << static_cast<int>(source) << sourceIndex;
        config.Serialize(ar);
        ar << numPaths << overlap << angle;
        for (const Point2d& p : edgePoints)
            ar << p;
        for (const Point2d& p : savedEdgePoints)
            ar << p;
        ar << show << showAll << savedFootLength << savedLuffLength;
        outline.Serialize(ar);
        ar << ellipseCorners[0] << ellipseCorners[1] << spread << weight;
        ar << static_cast<int>(destination);
        WriteTapeGroupCurve(ar, edgeCurves[0]);
        WriteTapeGroupCurve(ar, edgeCurves[1]);
        ar << groupLinkId << linkIdEdge1 << linkIdEdge2;
        return;
    }
    // The schema decides the layout: below 2 a single mode number stands where the whole tow
    // configuration is stored later, and only from 4 on do the destination, edge curves and links
    // follow at the end.
    const UINT schema = ar.GetObjectSchema();
    GroupRecord r;
    // These fields are missing from records before schema 4. Starting from the group's present
    // values leaves them unchanged when such a record is taken over.
    r.destination = destination;
    r.links[0] = groupLinkId;
    r.links[1] = linkIdEdge1;
    r.links[2] = linkIdEdge2;
    r.curves[0] = edgeCurves[0];
    r.curves[1] = edgeCurves[1];
    ar >> r.name >> r.style >> r.source >> r.sourceIndex;
    if (schema < 2) {
        int mode = 0;
        ar >> mode;
        r.config.SetMode(mode);
    } else {
        r.config.Serialize(ar);
    }
    ar >> r.numPaths >> r.overlap >> r.angle;
    for (Point2d& p : r.edgePoints)
        ar >> p;
    for (Point2d& p : r.savedEdgePoints)
        ar >> p;
    ar >> r.show >> r.showAll >> r.savedFoot >> r.savedLuff;
    // The points are model units the mold is sampled at, as ints; the saved lengths
    // are a mold's, which placing the group again scales by; the overlap is a width
    // across the tapes, which packing lays each tape that far from the last; the angle
    // is the step a fan turns each tape by, which a value that is not finite makes no
    // direction at all.
    platform::CheckStoredLength(ar, r.overlap);
    platform::CheckStoredRange(ar, r.angle, -FLT_MAX, FLT_MAX);
    platform::CheckStoredPoints(ar, r.edgePoints, 4);
    platform::CheckStoredPoints(ar, r.savedEdgePoints, 4);
    platform::CheckStoredLength(ar, r.savedFoot);
    platform::CheckStoredLength(ar, r.savedLuff);
    // The outline appends what it reads to the points it holds.
    CUDTapeOutline readOutline(outline);
    // Reading into a copy keeps the group's own outline intact if this or a later step throws.
    readOutline.Serialize(ar);
    ar >> r.ellipse[0] >> r.ellipse[1] >> r.spread >> r.weight;
    platform::CheckStoredPoints(ar, r.ellipse, 2);
    // The spread and weight place each path across the group, as powers.
    platform::CheckStoredRange(ar, r.spread, -DBL_MAX, DBL_MAX);
    platform::CheckStoredRange(ar, r.weight, -DBL_MAX, DBL_MAX);
    if (schema >= 4) {
        ar >> r.destination;
        ReadCurve(ar, r.curves[0]);
        ReadCurve(ar, r.curves[1]);
        ar >> r.links[0] >> r.links[1] >> r.links[2];
    }

    // All reads and checks lie above this point. A new stored field has to be read and checked
    // there as well, since a throw among these assignments would leave the group half old and half
    // new.
    name = r.name;
    style = static_cast<UDTapeGroupStyle>(r.style);
    source = static_cast<UDTapeGroupSource>(r.source);
    sourceIndex = r.sourceIndex;
    config = r.config;
    numPaths = r.numPaths;
    overlap = r.overlap;
    angle = r.angle;
    for (int i = 0; i < 4; ++i) {
        edgePoints[i] = r.edgePoints[i];
        savedEdgePoints[i] = r.savedEdgePoints[i];
    }
    show = r.show;
    showAll = r.showAll;
    savedFootLength = r.savedFoot;
    savedLuffLength = r.savedLuff;
    outline = readOutline;
    ellipseCorners[0] = r.ellipse[0];
    ellipseCorners[1] = r.ellipse[1];
    spread = r.spread;
    weight = r.weight;
    destination = static_cast<UDTapeGroupDest>(r.destination);
    edgeCurves[0] = r.curves[0];
    edgeCurves[1] = r.curves[1];
    groupLinkId = r.links[0];
    linkIdEdge1 = r.links[1];
    linkIdEdge2 = r.links[2];
}
