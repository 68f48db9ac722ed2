/*
 * Builds reinforcing bands and covering panels on the sail surface, develops them flat, and writes
 * or draws them. A band starts in GetPanelCornerData, which finds four corners; BuildBandStrip
 * joins them by two geodesics and meshes the strip between, and the two band builders add the end
 * curves before developing it. Covering panels go a similar way from a luff and a leech point,
 * with a bottom and a top line meshed by MeshCoveringPanel. WriteCrossPanelPatch then takes the
 * developed ends to the cutting output, while DrawBand works from the 3D ends. Lengths are in
 * hundredths of a millimetre, and many helpers return arrays the caller must free.
 */
#include "patches/DetailPatch.h"

#include "cutting/panels/CrossPanel2d.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/Point2i.h"
#include "platform/GdiPlus.h"
#include "render/Model3DBuilder.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr double kRadiansToDegrees = 57.29577951308238;
// The band counts as wide enough within this much (0.05 mm).
constexpr double kWidthTolerance = 5.0;
constexpr int kMaxWidthPasses = 20;
// The error is taken off the half-width, so the full width changes by one and a half times as
// much. On a flat surface an error of 100 becomes -50, then 25, halving each pass with its sign
// changed.
constexpr double kWidthCorrection = 0.75;

// (ux, uz) turned by -90 degrees: (uz, -ux) within the stored pi/2's rounding.
Point2d TurnRight(double ux, double uz)
{
    const double c = std::cos(-modelunits::kHalfPi);
    const double s = std::sin(-modelunits::kHalfPi);
    return Point2d(c * ux - s * uz, s * ux + c * uz);
}

// Unit of (dx, dz); a zero vector stays zero rather than turning into NaNs.
Point2d UnitXZ(double dx, double dz)
{
    const double len = std::sqrt(dx * dx + dz * dz);
    if (len == 0.0)
        return Point2d(0.0, 0.0);
    return Point2d(dx / len, dz / len);
}

Point2d Unit2d(const Point2d& p)
{
    return UnitXZ(p.x, p.y);
}

double Distance3(const Point3i& a, const Point3i& b)
{
    // Converting before subtracting keeps large integer coordinates from overflowing in the
    // difference or its square.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int RoundHalfUp(double v)
{
    // Rounds halves upwards for negative values too: 2.5 gives 3 and -2.5 gives -2. A bare cast
    // would cut towards zero and turn -2.7 into -2 instead of -3.
    return static_cast<int>(std::floor(v + 0.5));
}

// The crossing of the vertical plane through `from` along (dx, dz) with each edge in
// turn; the first edge crossed sets the corner and its code.
void RunOutToEdge(CSailMeasure& measure, Point3i& corner, int& edge, double dx, double dz,
                  std::initializer_list<EdgeEnum::EdgeType> edges)
{
    // Only x and z define the plane, so the height of the surface plays no part. When no edge is
    // crossed, corner and edge keep the values they came in with, and callers rely on that to tell
    // a miss.
    const Point2d a(corner.x, corner.z);
    const Point2d b(corner.x + dx, corner.z + dz);
    for (EdgeEnum::EdgeType type : edges) {
        int n = 0;
        Point3i* pts = measure.GetEdgePoints(type, n);
        Point3i hit = corner;
        if (pts != nullptr && n > 1 && GeomUtil::PolylinePlaneIntersect(pts, n, a, b, hit)) {
            corner = hit;
            edge = static_cast<int>(type);
            return;
        }
    }
}

} // namespace

// Corners 0 and 1 are the two sides of the band at its p2 end, and corners 2 and 3 the same sides
// at the opposite end, so i and i + 2 belong together. An edge code stays at its default when the
// corner was not run out to an edge.
DetailPatchPanelParams DetailPatch::GetPanelCornerData(CBasicSail& sail, Point3i p1, Point3i p2, double width,
                                                       DetailPanelPos pos, double excess, double endLength)
{
    DetailPatchPanelParams params;
    const double hw = width / 2.0;
    // hb is half the band with its excess, and target the full width the surface must show. A
    // width of 100000 with an excess of 2000 gives hb 52000 and target 104000.
    double hb = hw + excess;
    const double target = 2.0 * hb;
    const double dx = static_cast<double>(p2.x) - p1.x;
    const double dz = static_cast<double>(p2.z) - p1.z;

    const Point3i h1 = p1 * 0.5;
    const Point3i h2 = p2 * 0.5;
    double mx = static_cast<double>(h1.x) + h2.x;
    const double my = static_cast<double>(h1.y) + h2.y;
    double mz = static_cast<double>(h1.z) + h2.z;

    // A band beside the line has its midpoint moved by half the plain width. The excess is left
    // out, so it still falls equally on both sides of the band.
    double shift = 0.0;
    if (pos == DetailPanelRight)
        shift = hw;
    else if (pos == DetailPanelLeft)
        shift = -hw;
    if (shift != 0.0) {
        const Point2d u = UnitXZ(p1.x - mx, p1.z - mz);
        const Point2d r = TurnRight(u.x, u.y);
        mx += shift * r.x;
        mz += shift * r.y;
        p2 = p2.translate_orthogonalXZ(p1, shift);
    }

    SailSurface& surface = sail.GetSurface(0.0);
    // The width is measured along the surface, where a curved sail makes it longer than the
    // straight distance, so hb is corrected until the geodesic fits the target. If the passes run
    // out, the latest corners stand. The corrected hb is used again below for a band of limited
    // length.
    for (int pass = 0; pass < kMaxWidthPasses; ++pass) {
        const Point2d u = UnitXZ(p1.x - mx, p1.z - mz);
        const Point2d r = TurnRight(u.x, u.y);
        params.corner[0] = Point3i(RoundHalfUp(mx + hb * r.x), RoundHalfUp(my), RoundHalfUp(mz + hb * r.y));
        params.corner[1] = Point3i(RoundHalfUp(mx - hb * r.x), RoundHalfUp(my), RoundHalfUp(mz - hb * r.y));
        surface.GetOffset(params.corner[0]);
        surface.GetOffset(params.corner[1]);
        int n = 0;
        std::unique_ptr<Point3i[]> line(surface.ComputeGeodesic(params.corner[0], params.corner[1], n, 1.0));
        const double length = line ? std::trunc(GeomUtil::SumLength(line.get(), n)) : 0.0;
        if (std::fabs(length - target) < kWidthTolerance)
            break;
        hb -= kWidthCorrection * (length - target);
    }

    CSailMeasure& measure = sail.GetMeasure();
    // Zero means the band has no set length and runs on from p1 towards p2 until it meets the luff
    // or, failing that, the foot. Otherwise it ends square at p2.
    if (endLength == 0.0) {
        for (int i = 0; i < 2; ++i)
            RunOutToEdge(measure, params.corner[i], params.edge[i], dx, dz, {EdgeEnum::Luff, EdgeEnum::Foot});
    } else {
        params.corner[0] = p2.translate_orthogonalXZ(p1, hb);
        params.corner[1] = p2.translate_orthogonalXZ(p1, -hb);
        surface.GetOffset(params.corner[0]);
        surface.GetOffset(params.corner[1]);
    }
    for (int i = 0; i < 2; ++i) {
        Point3i end = params.corner[i];
        int edge = DetailPatchPanelParams::kNoEdge;
        // The far end is sought in the opposite direction from the near corner already found, so
        // this loop must follow the block above. The order of the list matters: the leech is taken
        // first wherever it is crossed.
        RunOutToEdge(measure, end, edge, -dx, -dz, {EdgeEnum::Leech, EdgeEnum::Head, EdgeEnum::Foot});
        if (edge != DetailPatchPanelParams::kNoEdge) {
            params.corner[i + 2] = end;
            params.edge[i + 2] = edge;
        }
    }
    return params;
}

// Returns a line the caller must free, running from the end nearer a. On entry n carries the point
// count passed to ComputeGeodesic, and on return it holds the count of the line.
Point3i* DetailPatch::GetPanelGeodesic(int& n, CBasicSail& sail, Point3i a, Point3i b, double keep) const
{
    SailSurface& surface = sail.GetSurface(0.0);
    Point3i* pts = surface.ComputeGeodesic(a, b, n, 1.0);
    if (pts == nullptr)
        return nullptr;
    if (Distance3(pts[0], a) > Distance3(pts[0], b))
        std::reverse(pts, pts + n);
    // A positive keep leaves only that much of the line at the b end: with a total of 10000 and
    // keep 4000, the new line starts 6000 along. It is computed afresh from there and then ordered
    // by rising x, not by nearness to a.
    if (keep > 0.0) {
        const double total = GeomUtil::SumLength(pts, n);
        if (total > keep) {
            const Point3i start = GeomUtil::PointOnPolyLine(pts, n, total - keep);
            delete[] pts;
            pts = surface.ComputeGeodesic(start, b, n, 1.0);
            if (pts == nullptr)
                return nullptr;
            if (pts[0].x > pts[n - 1].x)
                std::reverse(pts, pts + n);
        }
    }
    return pts;
}

// On success the caller owns both side arrays as well as the panel. If the second side fails, the
// first is freed and set to null here, so the caller has nothing to release.
CrossPanel2d* DetailPatch::BuildBandStrip(CBasicSail& sail, const DetailPatchPanelParams& params, Point3i*& sideA,
                                          Point3i*& sideB, int& nA, int& nB) const
{
    nA = 0;
    sideA = GetPanelGeodesic(nA, sail, params.corner[0], params.corner[2], 0.0);
    if (sideA == nullptr)
        return nullptr;
    // The second side with the first one's count keeps the strip regular.
    nB = nA;
    sideB = GetPanelGeodesic(nB, sail, params.corner[1], params.corner[3], 0.0);
    if (sideB == nullptr) {
        delete[] sideA;
        sideA = nullptr;
        return nullptr;
    }
    const int total = nA + nB;
    Point3i* points = new Point3i[total];
    std::copy(sideA, sideA + nA, points);
    std::copy(sideB, sideB + nB, points + nA);
    std::vector<Point3i> tris;
    // Each step makes two triangles from vertex indices, with side B numbered from nA. For three
    // points a side, the first step gives (0,1,3) and (1,4,3), the second (1,2,4) and (2,5,4).
    for (int j = 0; j + 1 < std::min(nA, nB); ++j) {
        tris.emplace_back(j, j + 1, nA + j);
        tris.emplace_back(j + 1, nA + j + 1, nA + j);
    }
    if (nA > nB && static_cast<int>(tris.size()) < total - 2)
        tris.emplace_back(nB - 1, total - 1, total - 2);
    Point3i* triangles = new Point3i[std::max<size_t>(tris.size(), 1)];
    std::copy(tris.begin(), tris.end(), triangles);
    return new CrossPanel2d(points, total, triangles, static_cast<int>(tris.size()));
}

namespace {

// The luff or leech between two heights, running from the first height to the second
// whichever is higher: a band along a reef line has its first side above the second.
Point3i* EdgeBetween(CBasicSail& sail, bool luff, int zFrom, int zTo, int& n)
{
    const int zmin = std::min(zFrom, zTo);
    const int zmax = std::max(zFrom, zTo);
    Point3i* pts = luff ? sail.GetLuffPoints(zmin, zmax, n) : sail.GetLeechPoints(zmin, zmax, n);
    if (pts != nullptr && zFrom > zTo)
        std::reverse(pts, pts + n);
    return pts;
}

// Must run after the left and right end points are set, as each builder here does, because the
// flat shape is worked out from the panel as it stands at this call.
void DevelopBand(CBasicSail& sail, CrossPanel2d& panel)
{
    const bool spinnaker = sail.GetSailType() == CBasicSail::Spinnaker || sail.GetSailType() == CBasicSail::Asym;
    panel.DevelopPanel(true, sail.GetSurface(0.0), spinnaker, false);
}

} // namespace

CrossPanel2d* DetailPatch::BuildBandCrossPanelNext(CBasicSail& sail, Point3i p1, Point3i p2, double width,
                                                   DetailPanelPos pos, double excess, double endLength) const
{
    const DetailPatchPanelParams params = GetPanelCornerData(sail, p1, p2, width, pos, excess, endLength);
    Point3i* rawA = nullptr;
    Point3i* rawB = nullptr;
    int nA = 0;
    int nB = 0;
    std::unique_ptr<CrossPanel2d> panel(BuildBandStrip(sail, params, rawA, rawB, nA, nB));
    if (!panel)
        return nullptr;
    // The raw pointers are wrapped only now because BuildBandStrip fills them through its
    // reference arguments; a failed strip has already returned above.
    std::unique_ptr<Point3i[]> sideA(rawA);
    std::unique_ptr<Point3i[]> sideB(rawB);

    int n = 0;
    std::unique_ptr<Point3i[]> left;
    if (endLength == 0.0)
        left.reset(EdgeBetween(sail, true, params.corner[0].z, params.corner[1].z, n));
    else
        left.reset(sail.GetSurface(0.0).ComputeGeodesic(sideA[0], sideB[0], n, 1.0));
    panel->SetLeftPoints(left.get(), n);

    // A band that ends on the foot or head is closed by a straight line between the last side
    // points. One such corner is enough, since the leech between the two corner heights would not
    // follow that end.
    const auto straight = [](int edge) { return edge == EdgeEnum::Foot || edge == EdgeEnum::Head; };
    if (straight(params.edge[3]) || straight(params.edge[2])) {
        Point3i ends[2] = {sideA[nA - 1], sideB[nB - 1]};
        panel->SetRightPoints(ends, 2);
    } else {
        int m = 0;
        std::unique_ptr<Point3i[]> right(EdgeBetween(sail, false, params.corner[2].z, params.corner[3].z, m));
        panel->SetRightPoints(right.get(), m);
    }
    DevelopBand(sail, *panel);
    return panel.release();
}

// Differs from BuildBandCrossPanelNext in its ends: a band without set length starts along the
// foot instead of the luff, one with a set length starts on a straight line, and the right end is
// taken from the leech whichever edge was met.
CrossPanel2d* DetailPatch::BuildBandCrossPanelVerticalNext(CBasicSail& sail, Point3i p1, Point3i p2, double width,
                                                           DetailPanelPos pos, double excess, double endLength) const
{
    const DetailPatchPanelParams params = GetPanelCornerData(sail, p1, p2, width, pos, excess, endLength);
    Point3i* rawA = nullptr;
    Point3i* rawB = nullptr;
    int nA = 0;
    int nB = 0;
    std::unique_ptr<CrossPanel2d> panel(BuildBandStrip(sail, params, rawA, rawB, nA, nB));
    if (!panel)
        return nullptr;
    std::unique_ptr<Point3i[]> sideA(rawA);
    std::unique_ptr<Point3i[]> sideB(rawB);

    if (endLength == 0.0) {
        int nf = 0;
        Point3i* foot = sail.GetMeasure().GetFootPoints(nf);
        int m = 0;
        std::unique_ptr<Point3i[]> left(
            foot != nullptr ? GeomUtil::GetPointsFromPolyLineByPositions(foot, nf, params.corner[0], params.corner[1], m)
                            : nullptr);
        if (left)
            std::reverse(left.get(), left.get() + m);
        panel->SetLeftPoints(left.get(), m);
    } else {
        Point3i ends[2] = {sideA[0], sideB[0]};
        panel->SetLeftPoints(ends, 2);
    }
    int m = 0;
    std::unique_ptr<Point3i[]> right(EdgeBetween(sail, false, params.corner[2].z, params.corner[3].z, m));
    panel->SetRightPoints(right.get(), m);
    DevelopBand(sail, *panel);
    return panel.release();
}

// Moves each point by d at right angles to the segment that follows it. For (0,0), (0,10), (0,20)
// and d of 2, all three x values become 2. Runs of two points or fewer are left alone.
void DetailPatch::ExtendCutPoints(Point2d* pts, int n, int d) const
{
    if (pts == nullptr || d == 0 || n <= 2)
        return;
    // Saved before the loop moves it, as the last point needs the original direction. That segment
    // is taken backwards, and subtracting the turned vector makes up for it, so the last point
    // moves to the same side as the others.
    const Point2d beforeLast = pts[n - 2];
    for (int i = 0; i < n - 1; ++i) {
        const Point2d u = Unit2d(pts[i + 1] - pts[i]);
        pts[i] = pts[i] + TurnRight(u.x, u.y) * d;
    }
    const Point2d u = Unit2d(beforeLast - pts[n - 1]);
    pts[n - 1] = pts[n - 1] - TurnRight(u.x, u.y) * d;
}

// Works on copies of the developed ends in a fixed order: lengthen, scale to height, mirror, shift
// to the origin, turn level. Only then are pattern, outline, reference lines and label written.
// All early returns come before StartPattern, so no pattern is left open.
void DetailPatch::WriteCrossPanelPatch(panelWriter& writer, Point2d origin, CrossPanel2d* panel, const char* name,
                                       const char* label, int placementLength, int leftExtension,
                                       int rightExtension, int height) const
{
    if (panel == nullptr)
        return;
    int nL = 0;
    int nR = 0;
    int nB = 0;
    std::unique_ptr<Point2d[]> left(panel->GetLeft2d(nL));
    std::unique_ptr<Point2d[]> right(panel->GetRight2d(nR));
    std::unique_ptr<Point3i[]> bottom(panel->Get3dBottomPoints(nB));
    if (!left || !right || !bottom || nL <= 1 || nR <= 1 || nB <= 1)
        return;
    Point2d* L = left.get();
    Point2d* R = right.get();

    if (leftExtension != 0) {
        // The whole end moves along the bottom line, away from the other end, so its shape is
        // kept. A negative extension shortens the panel instead.
        const Point2d shift = Unit2d(L[0] - R[0]) * leftExtension;
        for (int i = 0; i < nL; ++i)
            L[i] = L[i] + shift;
    }
    if (rightExtension != 0) {
        const Point2d shift = Unit2d(R[0] - L[0]) * rightExtension;
        for (int i = 0; i < nR; ++i)
            R[i] = R[i] + shift;
    }

    // An edge of no measured height cannot be scaled to any height: it stays as it is.
    if (height > 0) {
        // Height is the distance of an end's top point from the bottom line, and the end is scaled
        // about its bottom point so that the bottom stays put. A height of 10000 against a
        // measured 9800 scales by about 1.02; a measured 9996 is within the tolerance and is left.
        const double hL = GeomUtil::LinePointDistanceProjected(L[0], R[0], L[nL - 1]);
        const double hR = GeomUtil::LinePointDistanceProjected(L[0], R[0], R[nR - 1]);
        if (std::fabs(hL - height) > kWidthTolerance && hL > 0.0) {
            const Point2d base = L[0];
            for (int i = 0; i < nL; ++i)
                L[i] = base + (L[i] - base) * (height / hL);
        }
        if (std::fabs(hR - height) > kWidthTolerance && hR > 0.0) {
            const Point2d base = R[0];
            for (int i = 0; i < nR; ++i)
                R[i] = base + (R[i] - base) * (height / hR);
        }
    }

    const bool flipped = GetGlobalSettings()->GetFlipped();
    if (flipped) {
        for (int i = 0; i < nL; ++i)
            L[i].x = -L[i].x;
        for (int i = 0; i < nR; ++i)
            R[i].x = -R[i].x;
    }
    // Mirroring swaps left and right, so the pattern then starts from the right end's bottom
    // point. Both points must be copies: the loops below overwrite L[0] and R[0], and a reference
    // would become zero after the first subtraction.
    const Point2d a = flipped ? R[0] : L[0];
    const Point2d b = flipped ? L[0] : R[0];
    for (int i = 0; i < nL; ++i)
        L[i] = L[i] - a;
    for (int i = 0; i < nR; ++i)
        R[i] = R[i] - a;

    double ymin = 0.0;
    double ymax = 0.0;
    for (int i = 0; i < nL; ++i) {
        ymin = std::min(ymin, L[i].y);
        ymax = std::max(ymax, L[i].y);
    }
    for (int i = 0; i < nR; ++i) {
        ymin = std::min(ymin, R[i].y);
        ymax = std::max(ymax, R[i].y);
    }

    // Turning by the negative angle lays the bottom line along the x axis. The slope lost here is
    // given back in StartPattern, which receives the angle of the bottom line as it lies on the
    // sail.
    const double angle = Unit2d(b - a).get_angle();
    for (int i = 0; i < nL; ++i)
        L[i] = L[i].rotate(-angle);
    for (int i = 0; i < nR; ++i)
        R[i] = R[i].rotate(-angle);

    Point2d bottomPair[2] = {L[0], R[0]};
    Point2d topPair[2] = {L[nL - 1], R[nR - 1]};

    Point2d p0(bottom[0].x, bottom[0].z);
    Point2d p1(bottom[nB - 1].x, bottom[nB - 1].z);
    // A placement length measures back from p1, the right end of the 3D bottom line, so the
    // pattern's start is fixed from that end.
    if (placementLength > 0)
        p0 = p1.translate_toward(p0, placementLength);
    if (flipped) {
        const Point2d first(-p1.x, p1.y);
        const Point2d second(-p0.x, p0.y);
        p0 = first;
        p1 = second;
    }

    std::string patternName = name != nullptr ? name : "";
    writer.StartPattern(origin + p0, (p1 - p0).get_angle() * kRadiansToDegrees, patternName.data(),
                        Point2d(ymin, ymax));
    std::string cut = "cut";
    // The outline goes round as bottom, right, top, left. The top pair and the left end are stored
    // against that direction, and they are the two written with the last flag true.
    writer.WritePolyLine(cut.data(), 1, 0, bottomPair, 2, false);
    writer.WritePolyLine(cut.data(), 1, 0, R, nR, false);
    writer.WritePolyLine(cut.data(), 1, 0, topPair, 2, true);
    writer.WritePolyLine(cut.data(), 1, 0, L, nL, true);
    writer.EndOutline();

    GlobalSettings* settings = GetGlobalSettings();
    const bool plot = settings->GetPlotSeams() && settings->GetPlotSeamsTemp();
    std::string refLayer = plot ? "plot" : "ref";
    if (writer.GetCanPlotReferenceLines() || plot) {
        // The reference line marks where the end was before it was extended: an extension of 2000
        // puts it 2000 in from the cut. Only a positive extension gets one, as a shortened end has
        // no old position inside the panel.
        if (rightExtension > 0) {
            Point2d line[2] = {R[0].translate_toward(L[0], rightExtension),
                               R[nR - 1].translate_toward(L[nL - 1], rightExtension)};
            writer.WritePolyLine(refLayer.data(), 0, 0, line, 2, false);
        }
        if (leftExtension > 0) {
            Point2d line[2] = {L[0].translate_toward(R[0], leftExtension),
                               L[nL - 1].translate_toward(R[nR - 1], leftExtension)};
            writer.WritePolyLine(refLayer.data(), 0, 0, line, 2, false);
        }
    }

    if (settings->GetPlotPanelText() && label != nullptr) {
        std::string text = label;
        std::string labelLayer = "label";
        const Point2d at(4000.0, 200.0);
        const double textHeight = settings->GetDAZTextHeight();
        writer.WriteString(CString(refLayer.c_str()), labelLayer.data(), text.data(), at, 0.0, textHeight);
    }
    writer.EndPattern();
}

// Points are placed in the plane of u and v round the centre and then put on the surface one by
// one. A pointed patch has blunt ends 2r wide when r is above zero, giving six corners, and
// otherwise four; its first point is repeated to close it. A shape that is neither pointed nor
// oval gives an empty outline.
std::vector<Point3i> DetailPatch::GetOutline3D(CBasicSail& sail, Point3i centre, Point3d u, Point3d v, int a, int b,
                                               int r, SimplePatchPanelShape shape)
{
    std::vector<Point3i> out;
    auto offset = [](const Point3d& axis, double k) {
        return Point3i(RoundHalfUp(axis.x * k), RoundHalfUp(axis.y * k), RoundHalfUp(axis.z * k));
    };
    const Point3i au = offset(u, a);
    const Point3i bv = offset(v, b);
    const Point3i rv = offset(v, r);
    if (shape == SimplePatchPointed) {
        if (r > 0)
            out = {centre - au + rv, centre - au - rv, centre - bv, centre + au - rv, centre + au + rv, centre + bv};
        else
            out = {centre - au, centre - bv, centre + au, centre + bv};
        out.push_back(out.front());
    } else if (shape == SimplePatchOval) {
        int n = 0;
        std::unique_ptr<Point2d[]> oval(GeomUtil::ComputeOval(a, b, n, 64));
        for (int i = 0; oval && i < n; ++i) {
            const Point2d& q = oval[i];
            out.emplace_back(RoundHalfUp(centre.x + q.x * u.x + q.y * v.x), RoundHalfUp(centre.y + q.x * u.y + q.y * v.y),
                             RoundHalfUp(centre.z + q.x * u.z + q.y * v.z));
        }
    }
    SailSurface& surface = sail.GetSurface(0.0);
    for (Point3i& p : out)
        surface.GetOffset(p);
    return out;
}

void DetailPatch::PushGeom(Model3D& model, CBasicSail& sail, Point3i centre, Point3d u, Point3d v, int a, int b, int r,
                           SimplePatchPanelShape shape)
{
    const std::vector<Point3i> outline = GetOutline3D(sail, centre, u, v, a, b, r, shape);
    if (outline.empty())
        return;
    // The centre is moved to the surface only after the outline has been laid out from its given
    // position. It must be the first vertex, since a triangle fan shares that one with all its
    // triangles.
    sail.GetSurface(0.0).GetOffset(centre);
    Model3DBuilder builder;
    builder.Begin(Model3DBuilder::TriangleFan);
    builder.Vertex3(static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(centre.z));
    for (const Point3i& p : outline)
        builder.Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    builder.End(model, true, true);
}

namespace {

// The surface geodesic from `from` to `to`, starting at `from`; n on entry as for the
// surface. Null when the surface gives none.
Point3i* LineAcross(SailSurface& surface, Point3i from, Point3i to, int& n)
{
    Point3i* pts = surface.ComputeGeodesic(from, to, n, 1.0);
    if (pts != nullptr && Distance3(pts[0], from) > Distance3(pts[0], to))
        std::reverse(pts, pts + n);
    return pts;
}

} // namespace

CrossPanel2d* DetailPatch::BuildPatchCoveringPanel(CBasicSail& sail, Point3i p, int h, bool toFoot)
{
    const Point3i a = sail.GetLuffAtZ(p.z, true);
    Point3i b;
    if (sail.GetUsingSplitClewCustomLeech() && p.z < sail.GetClewSurface().z)
        b = sail.GetClewCornerCurvePointAtZ(p.z);
    else
        b = sail.GetLeechBCurve().GetPointAtZ(p.z);
    return BuildPatchCoveringPanel(sail, a, b, h, toFoot);
}

CrossPanel2d* DetailPatch::BuildPatchCoveringPanel(CBasicSail& sail, Point3i a, Point3i b, int h, bool toFoot)
{
    // A further 0.5 m beyond the margin.
    return BuildCoveringPanelBand(sail, a, b, h + 50000, toFoot, sail.GetClewSurface());
}

CrossPanel2d* DetailPatch::BuildCoveringPanelBand(CBasicSail& sail, Point3i a, Point3i b, int reach, bool toFoot,
                                                  Point3i clew)
{
    const Point3i tack = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i head = sail.GetHead(true, MAST_MAX_BEND);
    const Point3i headAft = sail.GetHeadAftSurface();
    // The band reaches the same distance above the higher point and below the lower one, and is
    // then held to the sail separately at luff and leech. With heights 500000 and 520000 and a
    // reach of 150000 it spans 350000 to 670000; a tack at 400000 raises only the luff side's
    // lower limit.
    const int zLow = std::min(a.z, b.z) - reach;
    const int zHigh = std::max(a.z, b.z) + reach;
    const int zL0 = std::max(zLow, tack.z);
    const int zL1 = std::min(zHigh, head.z);
    const int zR0 = std::max(zLow, clew.z);
    const int zR1 = std::min(zHigh, headAft.z);
    const Point3i L0 = sail.GetLuffAtZ(zL0, true);
    const Point3i R0 = sail.GetLeechAtZ(zR0, true);
    const Point3i L1 = sail.GetLuffAtZ(zL1, true);
    const Point3i R1 = sail.GetLeechAtZ(zR1, true);
    SailSurface& surface = sail.GetSurface(0.0);

    int nt = 0;
    // The head curve replaces a geodesic only when both sides were cut back to their head heights.
    // With one side still below, the top must run slanting across the sail.
    const bool reachesHead = zR1 == headAft.z && zL1 == head.z;
    std::unique_ptr<Point3i[]> top(reachesHead ? sail.GetHeadPoints(nt) : LineAcross(surface, L1, R1, nt));
    if (!top || nt < 2)
        return nullptr;
    // Asks for as many points below as above, so that the strip meshes in pairs. The foot curve
    // can come back with another count, which MeshCoveringPanel allows for.
    int nb = nt;
    const bool reachesFoot = toFoot || (zR0 == clew.z && zL0 == tack.z);
    std::unique_ptr<Point3i[]> bottom(reachesFoot ? sail.GetFootPoints(nb) : LineAcross(surface, L0, R0, nb));
    if (!bottom || nb < 2)
        return nullptr;
    return MeshCoveringPanel(sail, bottom.get(), nb, top.get(), nt, reachesFoot, reachesHead);
}

CrossPanel2d* DetailPatch::MeshCoveringPanel(CBasicSail& sail, const Point3i* bottom, int nb, const Point3i* top, int nt,
                                             bool foot, bool head)
{
    const int total = nb + nt;
    Point3i* points = new Point3i[total];
    std::copy(bottom, bottom + nb, points);
    std::copy(top, top + nt, points + nb);
    // A bottom longer than the top stops where the top runs out, so that no triangle
    // names a vertex beyond the strip.
    std::vector<Point3i> tris;
    // Bottom points are numbered from 0 and top points from nb. With four below and three above,
    // the steps give two, two and one triangles, the last being (2,3,6).
    for (int j = 0; j + 1 < nb && j + nb < total; ++j) {
        tris.emplace_back(j, j + 1, j + nb);
        if (j + nb + 1 < total)
            tris.emplace_back(j + 1, j + nb + 1, j + nb);
    }
    // Closes the corner left when the top has one point more: for three below and four above this
    // adds (2,6,5).
    if (nt > nb && static_cast<int>(tris.size()) < total - 2)
        tris.emplace_back(nb - 1, total - 1, total - 2);
    Point3i* triangles = new Point3i[std::max<size_t>(tris.size(), 1)];
    std::copy(tris.begin(), tris.end(), triangles);
    auto panel = std::make_unique<CrossPanel2d>(points, total, triangles, static_cast<int>(tris.size()));

    int n = 0;
    std::unique_ptr<Point3i[]> left(sail.GetLuffPoints(bottom[0].z, top[0].z, n));
    panel->SetLeftPoints(left.get(), n);
    int m = 0;
    std::unique_ptr<Point3i[]> right(sail.GetLeechPoints(bottom[nb - 1].z, top[nt - 1].z, m));
    panel->SetRightPoints(right.get(), m);
    DevelopBand(sail, *panel);
    panel->SetLuff(true);
    panel->SetLeech(true);
    panel->SetFoot(foot);
    panel->SetHead(head);
    return panel.release();
}

void DetailPatch::DrawBand(Gdiplus::Graphics& g, CrossPanel2d& band, int excessInner, int excessLeech,
                           const Gdiplus::Color& colour, Point2i origin, double scale, bool mirror)
{
    int nL = 0;
    int nR = 0;
    std::unique_ptr<Point3i[]> left(band.GetLeft3d(nL));
    std::unique_ptr<Point3i[]> right(band.GetRight3d(nR));
    if (!left || !right || nL <= 0 || nR <= 0)
        return;
    if (excessLeech != 0) {
        // A negative distance moves each corner away from the opposite end. Only the two corners
        // are kept, so an extended end is drawn straight, and the count must drop to 2 together
        // with the array or the drawing would read past it.
        auto moved = std::make_unique<Point3i[]>(2);
        moved[0] = right[0].translate_toward(left[0], -excessLeech);
        moved[1] = right[nR - 1].translate_toward(left[nL - 1], -excessLeech);
        right = std::move(moved);
        nR = 2;
    }
    if (excessInner != 0) {
        auto moved = std::make_unique<Point3i[]>(2);
        moved[0] = left[0].translate_toward(right[0], -excessInner);
        moved[1] = left[nL - 1].translate_toward(right[nR - 1], -excessInner);
        left = std::move(moved);
        nL = 2;
    }
    Point3i top[2] = {left[nL - 1], right[nR - 1]};
    Point3i bottom[2] = {left[0], right[0]};
    UiUtils::DrawCurve(g, top, 2, colour, origin, scale, 1.0, mirror);
    UiUtils::DrawCurve(g, bottom, 2, colour, origin, scale, 1.0, mirror);
    UiUtils::DrawCurve(g, right.get(), nR, colour, origin, scale, 1.0, mirror);
    UiUtils::DrawCurve(g, left.get(), nL, colour, origin, scale, 1.0, mirror);
}
