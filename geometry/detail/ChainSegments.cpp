// Segment lists of chains and edge curves: building, splitting, queries and drawing.
#include "geometry/detail/ChainSegments.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/detail/ChainTangents.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"

#include <cmath>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace chainsegments {

namespace {

// The views leave a margin of 10 pixels on the left and 20 at the bottom.
constexpr int kViewLeft = 10;
constexpr int kViewBottom = 20;

// Runs draw over each segment's 21 samples.
template <class Draw>
void ForEachSampled(const SegmentList& list, Draw draw)
{
    for (BezierCurve* segment : list) {
        // Each segment gets a fresh vector, so draw may change the samples without touching the
        // curve. It is told kDrawSamples, not the vector's size, so the two constants must change
        // together: 1 / 0.05 + 1 = 21.
        std::vector<Point3i> samples = segment->Sample(0.0, 1.0, kDrawStep);
        draw(samples.data(), kDrawSamples);
    }
}

// A move to the first screen point and lines to the others.
template <class ToScreen>
void StrokeSamples(CDC* dc, const Point3i* samples, int n, ToScreen toScreen)
{
    const CPoint first = toScreen(samples[0]);
    dc->MoveTo(first.x, first.y);
    for (int i = 1; i < n; ++i) {
        const CPoint p = toScreen(samples[i]);
        dc->LineTo(p.x, p.y);
    }
}

} // namespace

void Clear(SegmentList& list)
{
    // The list holds raw pointers, and clear() alone would free only its nodes.
    for (BezierCurve* segment : list)
        delete segment;
    list.clear();
}

BezierCurve* At(const SegmentList& list, int k)
{
    // SegmentAtHeight answers -1 for a height outside the chain, and that value arrives here as k.
    if (k < 0)
        return nullptr;
    for (BezierCurve* segment : list) {
        if (k == 0)
            return segment;
        --k;
    }
    return nullptr;
}

void AppendCopies(const SegmentList& from, SegmentList& to)
{
    // Both lists delete their segments, so sharing pointers would free them twice. The lists must
    // differ: appending to the one being walked would never reach its end.
    for (BezierCurve* segment : from)
        to.push_back(new BezierCurve(segment));
}

void BuildSegments(const Point3i* pts, int n, const MyMatrix& tangents, const Point3i* intermediates,
                   int numIntermediates, SegmentList& list)
{
    // Emptying comes before the input check, so missing points or fewer than two leave an empty
    // list, not the old curve.
    Clear(list);
    if (pts == nullptr || n < 2)
        return;
    std::vector<Point3d> dpts(pts, pts + n);
    // Shared by all chords, so the search for split heights resumes where the previous segment
    // stopped.
    int index = 0;
    for (int k = 0; k + 1 < n; ++k) {
        Point3i start = pts[k];
        Point3i end = pts[k + 1];
        // Column k also serves unscaled as the end derivative of segment k - 1. Scaling it here
        // keeps the direction at the joint and fits the length to this chord: after a chord of
        // 100, one of 200 starts with twice the vector.
        Point3i m0 = chaintangents::StartDerivative(tangents, k, chaintangents::SegmentScale(dpts.data(), k));
        Point3i m1 = chaintangents::EndDerivative(tangents, k);
        auto* segment = new BezierCurve();
        segment->ControlFromTangents(start, end, m0, m1);
        AppendSplit(segment, start.z, end.z, intermediates, numIntermediates, index, list);
    }
}

void AppendSplit(BezierCurve* piece, int lowZ, int highZ, const Point3i* intermediates, int numIntermediates,
                 int& index, SegmentList& list)
{
    int lower = lowZ;
    // With heights 200 and 500 in a piece from 0 to 1000, the first pass appends 0 to 200, the
    // second 200 to 500, and the rest follows after the loop. A repeated height fails the strict
    // test against lower, so no piece without height arises. A chord that does not rise is never
    // split.
    while (intermediates != nullptr && index < numIntermediates && intermediates[index].z > lower &&
           intermediates[index].z < highZ) {
        const int z = intermediates[index].z;
        auto* left = new BezierCurve();
        auto* right = new BezierCurve();
        // The parameter is looked up on the remaining piece, because each split gives the right
        // half its own range from 0 to 1.
        piece->Split(*left, *right, piece->FindtAtZ(z));
        list.push_back(left);
        delete piece;
        piece = right;
        lower = z;
        ++index;
    }
    list.push_back(piece);
}

std::vector<Point3i> Evaluate(const SegmentList& list, int* nCurves, int* perCurve, double step)
{
    // step must be positive; 0.05 gives 21 points per segment.
    const int per = truncate(curvesamples::GridSide(step));
    const int count = static_cast<int>(list.size());
    *perCurve = per;
    *nCurves = count;
    std::vector<Point3i> out;
    out.reserve(static_cast<size_t>(count) * per);
    for (BezierCurve* segment : list) {
        const std::vector<Point3i> samples = segment->Sample(0.0, 1.0, step);
        // Sample must return at least per points. The counts in curvesamples ensure this, since
        // Count rounds 1 / step where GridSide truncates: a step of 0.4 gives 4 against 3.
        out.insert(out.end(), samples.begin(), samples.begin() + per);
    }
    return out;
}

int SegmentAtHeight(const Point3i* pts, int n, double z)
{
    // The first and last points serve as the limits, so the points must ascend in z.
    if (pts == nullptr || n < 2 || z < pts[0].z || z > pts[n - 1].z)
        return -1;
    // A height on a joint belongs to the lower segment. With points at 0, 500 and 1000, z = 500
    // gives 0, while 700 fails the only test and falls through to the last segment, 1.
    for (int k = 0; k <= n - 3; ++k)
        if (pts[k].z <= z && z <= pts[k + 1].z)
            return k;
    return n - 2;
}

Point3i PointAtHeight(const Point3i* pts, int n, const SegmentList& list, double z)
{
    // The interval number is used as a list position, so pts needs an entry for every joint of the
    // list, split joints included.
    BezierCurve* segment = At(list, SegmentAtHeight(pts, n, z));
    if (segment == nullptr)
        return Point3i(0, 0, 0);
    // Point heights are integers, so truncation cannot leave the chosen interval: 500.7 between
    // 500 and 900 becomes 500.
    return segment->Evaluate(segment->FindtAtZ(truncate(z)));
}

Point3i TangentAtHeight(const Point3i* pts, int n, const SegmentList& list, int z)
{
    BezierCurve* segment = At(list, SegmentAtHeight(pts, n, z));
    if (segment == nullptr)
        return Point3i(0, 0, 0);
    return segment->TangentAt(segment->FindtAtZ(z));
}

double InterpY(const Point3i* pts, int n, const SegmentList& list, double x)
{
    if (pts == nullptr)
        return 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        if (pts[k].x < x && x < pts[k + 1].x) {
            BezierCurve* segment = At(list, k);
            return segment == nullptr ? 0.0 : static_cast<double>(segment->SearchOnX(x).y);
        }
    }
    return 0.0;
}

SegmentList* Cut(const SegmentList& source, int za, int zb, bool dropDegenerate)
{
    auto* out = new SegmentList();
    for (BezierCurve* segment : source) {
        const int z0 = segment->Evaluate(0.0).z;
        const int z1 = segment->Evaluate(1.0).z;
        const bool startInside = za <= z0 && z0 <= zb;
        const bool endInside = za <= z1 && z1 <= zb;
        // Only the end points are tested; a segment with both ends on or between the heights is
        // copied whole.
        if (startInside && endInside) {
            out->push_back(new BezierCurve(segment));
            continue;
        }
        // The cuts below take the start as the lower end, so they rely on segments that rise in z.
        if ((z0 < za && z1 < za) || (z0 > zb && z1 > zb))
            continue;
        auto* piece = new BezierCurve(segment);
        // For za = 200 and zb = 800, a segment from 0 to 1000 becomes 200 to 1000 here and 200 to
        // 800 at the next cut. The discarded half is a local; the kept one is allocated because
        // the list will own it.
        if (z0 < za) {
            BezierCurve lower;
            auto* upper = new BezierCurve();
            piece->Split(lower, *upper, piece->FindtAtZ(za));
            delete piece;
            piece = upper;
        }
        // A segment reaching past both heights is cut at both, so no piece of it
        // above zb stays attached to the result.
        if (piece->Evaluate(1.0).z > zb) {
            auto* lower = new BezierCurve();
            BezierCurve upper;
            piece->Split(*lower, upper, piece->FindtAtZ(zb));
            delete piece;
            piece = lower;
        }
        // A segment that ends exactly on za passes the skip test above and is cut at its own end,
        // which can leave a piece shrunk to a point.
        if (dropDegenerate && piece->GetControlPoint(0) == piece->GetControlPoint(3)) {
            delete piece;
            continue;
        }
        out->push_back(piece);
    }
    return out;
}

void DrawGL(const SegmentList& list, double yScale)
{
    for (BezierCurve* segment : list)
        segment->DrawGL(yScale);
}

void DrawMesh(const SegmentList& list, MeshWriter& writer)
{
    ForEachSampled(list, [&](Point3i* samples, int n) { writer.WritePolyLine(samples, n); });
}

void DrawXY(const SegmentList& list, CDC* dc, Point2i origin, double scale)
{
    if (dc == nullptr)
        return;
    ForEachSampled(list, [&](Point3i* samples, int n) {
        StrokeSamples(dc, samples, n, [&](const Point3i& p) {
            return CPoint(origin.x + roundHalfUp(p.x * scale), origin.y - roundHalfUp(p.y * scale));
        });
    });
}

void DrawYZ(const SegmentList& list, CDC* dc, int height, Point2i origin, double scale)
{
    if (dc == nullptr)
        return;
    ForEachSampled(list, [&](Point3i* samples, int n) {
        StrokeSamples(dc, samples, n, [&](const Point3i& p) {
            // With origin.y = 0 and height 400, a z that scales to 50 lands on row 400 - 20 - 50 =
            // 330.
            return CPoint(origin.x + kViewLeft + roundHalfUp(p.y * scale),
                          origin.y + height - kViewBottom - roundHalfUp(p.z * scale));
        });
    });
}

void DrawXZ(const SegmentList& list, CDC* dc, int height, Point2i origin, double scale, bool mirror)
{
    if (dc == nullptr)
        return;
    ForEachSampled(list, [&](Point3i* samples, int n) {
        StrokeSamples(dc, samples, n, [&](const Point3i& p) {
            // The sign changes before rounding, so halves still round upward: 2.5 pixels become 3,
            // mirrored -2.5 become -2.
            const double x = mirror ? -static_cast<double>(p.x) : static_cast<double>(p.x);
            return CPoint(origin.x + kViewLeft + roundHalfUp(x * scale),
                          origin.y + height - kViewBottom - roundHalfUp(p.z * scale));
        });
    });
}

void DrawXZ(const SegmentList& list, Gdiplus::Graphics& g, Point2i origin, double scale,
            const Gdiplus::Color& colour, bool mirror)
{
    ForEachSampled(list, [&](Point3i* samples, int n) {
        if (mirror)
            for (int i = 0; i < n; ++i)
                samples[i].x = -samples[i].x;
        UiUtils::DrawCurve(g, samples, n, colour, origin, scale, 1.0, false);
    });
}

} // namespace chainsegments
