/*
 * Copies cover panels, turns a cross panel into a ply, and measures or trims cut lines. A ply is
 * made in a fixed order: the base state, then the excess values and seam width, and InitPly last,
 * since it turns those numbers into per-edge records and marks the panel as a ply. That mark
 * splits the measuring: a ply uses the radial measures, while a cover panel is turned by
 * GetAlignmentRotation, boxed and put back. The turn rests on the edge roles and cover lengths, so
 * these must be set before a width or length is asked for.
 */
#include "cutting/panels/UVPanel2d.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/detail/RadialKeptPlacement.h"
#include "geometry/GeomUtil.h"

#include <algorithm>
#include <cmath>

UVPanel2d::UVPanel2d() = default;

UVPanel2d::UVPanel2d(const UVPanel2d& other) : RadialPanel2d()
{
    // The base is default-constructed, so its lines arrive only through this call. CopyFromPointer
    // takes a non-const pointer, hence the cast.
    CopyFromPointer(const_cast<UVPanel2d*>(&other));
    CopyCoverFields(other);
}

UVPanel2d& UVPanel2d::operator=(const UVPanel2d& other)
{
    // Without this test a self-assignment would clear the very lines it is about to copy.
    if (this != &other) {
        // The radial copy expects a fresh panel: its own lines go first.
        cuts.Clear();
        seams.Clear();
        tabs.Clear();
        preSeamCuts.Clear();
        sourceCuts.Clear();
        CopyFromPointer(const_cast<UVPanel2d*>(&other));
        CopyCoverFields(other);
    }
    return *this;
}

UVPanel2d::~UVPanel2d() = default;

// Both the copy constructor and the assignment rely on this list, so a field added to the class
// has to be added here too or copies lose it. The luff, leech and foot excess are not listed
// because they belong to the base copy.
void UVPanel2d::CopyCoverFields(const UVPanel2d& other)
{
    TransformSet = other.TransformSet;
    TransformStart = other.TransformStart;
    TransformEnd = other.TransformEnd;
    TransformSide = other.TransformSide;
    HasTopCut = other.HasTopCut;
    HasBottomCut = other.HasBottomCut;
    HasRightRadialCut = other.HasRightRadialCut;
    HasLeftRadialCut = other.HasLeftRadialCut;
    std::copy(std::begin(other.EdgeExcessList), std::end(other.EdgeExcessList), std::begin(EdgeExcessList));
    PlyPanel = other.PlyPanel;
    BottomReserved = other.BottomReserved;
    LuffEdge = other.LuffEdge;
    LeechEdge = other.LeechEdge;
    FootEdge = other.FootEdge;
    HeadEdge = other.HeadEdge;
    OutlineEdge = other.OutlineEdge;
    SeamWidth = other.SeamWidth;
    Alignment = other.Alignment;
    UVPanelFlip = other.UVPanelFlip;
    FootCoverEdgeLength = other.FootCoverEdgeLength;
    LeechCoverEdgeLength = other.LeechCoverEdgeLength;
    LuffCoverEdgeLength = other.LuffCoverEdgeLength;
    HeadExcess = other.HeadExcess;
    OutlineExcess = other.OutlineExcess;
}

// The lengths only rank the edges in GetAlignmentRotation. Without a leech cut line, a luff whose
// length is still 0 is passed over there.
void UVPanel2d::SetCoverEdgeLength(EdgeEnum::EdgeType edge, int length)
{
    switch (edge) {
    case EdgeEnum::Foot:
        FootCoverEdgeLength = length;
        break;
    case EdgeEnum::Luff:
        LuffCoverEdgeLength = length;
        break;
    case EdgeEnum::Leech:
        LeechCoverEdgeLength = length;
        break;
    default:
        break;
    }
}

void UVPanel2d::SetTransformData(Point3i start, Point3i end, Point3i side)
{
    // The frame is kept in the side view of the sail, so y is dropped: (3, 7, 5) is stored as (3,
    // 5).
    TransformStart = Point2d(start.x, start.z);
    TransformEnd = Point2d(end.x, end.z);
    TransformSide = Point2d(side.x, side.z);
    TransformSet = true;
}

void UVPanel2d::StoreExcess(double luffValue, double leechValue, double footValue, double headValue,
                            double outlineValue)
{
    luffExcess = luffValue;
    leechExcess = leechValue;
    footExcess = footValue;
    HeadExcess = headValue;
    OutlineExcess = outlineValue;
}

// ---- A ply of a cross panel.

void UVPanel2d::InitialisePly(CrossPanel2d* source)
{
    if (source == nullptr)
        return;
    // The base copy brings the source's luff, leech and foot excess along.
    Panel2d::CopyFromPointer(source);
    // SeamWidth is not set on this path. On a fresh panel it is 0, so a seamed edge gets an active
    // record of width 0, which adds no excess.
    InitPly(source, false);
}

void UVPanel2d::InitialisePly(CrossPanel2d* source, double luffValue, double leechValue, double footValue,
                              double headValue, double outlineValue, CSailCuttingPattern* pattern)
{
    if (source == nullptr)
        return;
    Panel2d::CopyFromPointer(source);
    // Has to follow the base copy, which would otherwise overwrite these values with the source's
    // own, and precede InitPly, which reads them.
    StoreExcess(luffValue, leechValue, footValue, headValue, outlineValue);
    // A cross panel seams its top and bottom with the cross width.
    SeamWidth = seamData.crossSeamTop;
    cuttingPattern = pattern;
    InitPly(source, false);
}

void UVPanel2d::InitPly(CrossPanel2d* source, bool)
{
    if (source == nullptr)
        return;
    alignBottomToTop = true;
    int n = 0;
    // The call fills n before the right-hand side of && reads it, so one counter can serve both
    // seams.
    const bool topSeam = source->GetSeam(TOP, n) != nullptr && n > 0;
    const bool bottomSeam = source->GetSeam(BOTTOM, n) != nullptr && n > 0;

    int triCount = 0;
    Point3i* sourceTris = source->GetTris(triCount);
    // The triangles are copied and the source keeps its array. A null array or a negative count
    // gives an empty list.
    tris.assign(sourceTris, sourceTris + (sourceTris != nullptr ? std::max(triCount, 0) : 0));
    FreeDevelopedPoints();
    int count3d = 0;
    int count2d = 0;
    Point3i* p3 = source->GetPoints3d(count3d);
    Point2d* p2 = source->GetPoints2d(count2d);
    // Flat and sail points are paired by index, so they are taken only when both arrays exist with
    // equal counts.
    if (p3 != nullptr && p2 != nullptr && count3d > 0 && count3d == count2d) {
        pointCount = count3d;
        points3d = GeomUtil::CopyPoints(p3, count3d);
        points2d = GeomUtil::CopyPoints(p2, count2d);
    }

    // Starting from the lines before seams keeps the source's seam allowance out of the ply, which
    // adds its own excess later. A slot without such a line keeps what it held.
    for (int slot : {LEFT, RIGHT, BOTTOM, TOP}) {
        int m = 0;
        Point2d* line = source->GetPreSeamCutPoints(slot, m);
        if (line != nullptr && m > 0)
            cuts.Set(slot, GeomUtil::CopyPoints(line, m), m);
    }

    const bool sourceLuff = source->GetLuff();
    const bool sourceLeech = source->GetLeech();
    const bool sourceFoot = source->GetFoot();
    // Records are switched on here but not reset, so a panel used before would keep its earlier
    // active edges.
    EdgeExcess& left = EdgeExcessList[LEFT];
    left.OnLuff = sourceLuff;
    if (sourceLuff && luffExcess > 0.0) {
        left.Active = true;
        left.Width = luffExcess;
    }
    EdgeExcess& right = EdgeExcessList[RIGHT];
    right.OnLeech = sourceLeech;
    if (sourceLeech && leechExcess > 0.0) {
        right.Active = true;
        right.Width = leechExcess;
    }
    // The foot takes precedence over a seam: a bottom edge on the foot gets the foot excess, or no
    // active record when that is 0, even if the source has a bottom seam.
    EdgeExcess& bottom = EdgeExcessList[BOTTOM];
    if (sourceFoot) {
        bottom.OnFoot = true;
        if (footExcess > 0.0) {
            bottom.Active = true;
            bottom.Width = footExcess;
        }
    } else if (bottomSeam) {
        bottom.Active = true;
        bottom.Width = SeamWidth;
        bottom.OnFoot = sourceFoot;
    }
    // The top is activated by a seam alone and takes the seam width, also when it lies on the
    // head.
    EdgeExcess& top = EdgeExcessList[TOP];
    top.OnLeech = sourceLeech;
    if (topSeam) {
        top.Active = true;
        top.Width = SeamWidth;
        top.OnHead = source->GetHead();
    }

    int bottomCount = 0;
    int topCount = 0;
    Point3i* bottomRun = source->Get3dBottomPoints(bottomCount);
    Point3i* topRun = source->Get3dTopPoints(topCount);
    // These two runs on the sail are what Cut3dPointsToPerimeter later trims to the cover.
    edge1.assign(bottomRun, bottomRun + (bottomRun != nullptr ? std::max(bottomCount, 0) : 0));
    edge2.assign(topRun, topRun + (topRun != nullptr ? std::max(topCount, 0) : 0));
    // The cross panel hands out new arrays.
    delete[] bottomRun;
    delete[] topRun;
    // From here on GetWidth and GetLength use the radial measures.
    PlyPanel = true;
}

// ---- Measures.

BoundingBox2d UVPanel2d::GetCutsBoundingBox()
{
    BoundingBox2d box;
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        const Point2d* line = cuts.lines[slot];
        for (int i = 0; line != nullptr && i < cuts.counts[slot]; ++i) {
            if (!any) {
                // The first point seeds the box; growing it from the default would pull in the
                // origin. Points (5, 5) and (7, 9) give (5, 5)-(7, 9).
                box.min = box.max = line[i];
                any = true;
            } else {
                box.ExpandTo(line[i]);
            }
        }
    }
    return box;
}

double UVPanel2d::GetAlignmentRotation(Point2d& reference)
{
    auto hasCut = [this](int edge) { return edge >= 0 && edge < kSlots && cuts.lines[edge] != nullptr && cuts.counts[edge] > 0; };
    auto chord = [this](int edge) { return cuts.lines[edge][cuts.counts[edge] - 1] - cuts.lines[edge][0]; };
    // Luff and leech are measured upwards; the foot keeps its own direction.
    auto upwards = [](Point2d d) { return d.y < 0.0 ? Point2d(-d.x, -d.y) : d; };

    int best = 0;
    Point2d d(0.0, 0.0);
    int chosen = -1;
    // A leech with a cut line is taken whatever its length; the luff must be strictly longer to
    // replace it. With leech 200000, luff 300000 and foot 250000 the luff is chosen, unless the
    // foot is the extra slot, which wins regardless.
    if (hasCut(LeechEdge)) {
        d = upwards(chord(LeechEdge));
        best = LeechCoverEdgeLength;
        chosen = LeechEdge;
    }
    if (hasCut(LuffEdge) && LuffCoverEdgeLength > best) {
        d = upwards(chord(LuffEdge));
        best = LuffCoverEdgeLength;
        chosen = LuffEdge;
    }
    if (hasCut(FootEdge) && (FootCoverEdgeLength > best || FootEdge == EXTRA)) {
        d = chord(FootEdge);
        chosen = FootEdge;
    }
    if (chosen < 0)
        return 0.0;
    const Point2d axis = Alignment == PanelEnums::COVER_ALIGNMENT_1 ? Point2d(0.0, 1.0) : Point2d(1.0, 0.0);
    reference = cuts.lines[chosen][0];
    // Signed angle from d to the axis, from their cross and dot products. For d = (1, 0) and axis
    // (0, 1) it is atan2(1, 0), a quarter turn counter-clockwise.
    return std::atan2(d.x * axis.y - d.y * axis.x, d.x * axis.x + d.y * axis.y);
}

int UVPanel2d::GetWidth()
{
    if (PlyPanel)
        return RadialPanel2d::GetWidth();
    // Measured as written, then put back.
    const KeptPlacement kept(*this);
    // The placement has to be kept before Rotate moves the stored lines. The result is computed
    // while the panel is still turned.
    Point2d reference(0.0, 0.0);
    const double angle = GetAlignmentRotation(reference);
    Rotate(angle, reference);
    const BoundingBox2d box = GetCutsBoundingBox();
    return static_cast<int>(box.max.y - box.min.y);
}

int UVPanel2d::GetLength()
{
    if (PlyPanel)
        return RadialPanel2d::GetLength();
    // Measured as written, then put back.
    const KeptPlacement kept(*this);
    Point2d reference(0.0, 0.0);
    const double angle = GetAlignmentRotation(reference);
    Rotate(angle, reference);
    const BoundingBox2d box = GetCutsBoundingBox();
    return static_cast<int>(box.max.x - box.min.x);
}

// ---- Cutting an edge back to a line.

bool UVPanel2d::CutEdgeToProjectedLine(int edge, Point2d a, Point2d b, bool keepEnd)
{
    if (edge < 0 || edge >= kSlots)
        return false;
    Point2d* line = cuts.lines[edge];
    const int n = cuts.counts[edge];
    if (line == nullptr || n <= 0)
        return false;
    Point2d crossing;
    if (!GeomUtil::PolylineLineIntersect(line, n, a, b, crossing))
        return false;
    int m = 0;
    // With a line from (0, 0) to (10, 0) crossed at (4, 0), keepEnd leaves (4, 0)-(10, 0),
    // otherwise (0, 0)-(4, 0) stays.
    Point2d* part = keepEnd ? GeomUtil::GetPointsFromPolyLineByPositions(line, n, crossing, line[n - 1], m)
                            : GeomUtil::GetPointsFromPolyLineByPositions(line, n, line[0], crossing, m);
    if (part == nullptr || m <= 0) {
        delete[] part;
        return false;
    }
    // The new array passes to cuts; on the failure path above it is deleted here instead.
    cuts.Set(edge, part, m);
    return true;
}
