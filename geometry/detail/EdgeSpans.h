// The ways the luff and leech kinds shape each span between two edge points: smooth
// from the tangent matrix, straight in side view, a circular arc of given hollow, the
// softened ends of a spinnaker edge; the build that turns those spans into segments
// split at the sections' heights, and the depth (y) that a chain through the points
// and the sections gives the segments afterwards.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/detail/ChainSegments.h"
#include "geometry/detail/ChainTangents.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <functional>
#include <list>
#include <vector>

namespace edgespans {

using SegmentList = std::list<BezierCurve*>;

// Makes the new, uncut segment of span k (points k and k + 1).
using SpanRule = std::function<BezierCurve*(int k)>;

// Replaces the list by the segments that rule makes for every span, each split at
// the intermediates strictly inside its heights, one cursor over the whole build.
// Fewer than two points leave the list empty. Returns the number of splits made.
int BuildSpans(const Point3i* pts, int n, const Point3i* intermediates, int numIntermediates, SegmentList& list,
               const SpanRule& rule);

// The double copies of the points, for the chord ratios.
std::vector<Point3d> ToDoubles(const Point3i* pts, int n);

// Span k of the tangent matrix: start derivative rounded, times the chord ratio and
// rounded again; end derivative rounded.
BezierCurve* SmoothSpan(const Point3i* pts, const std::vector<Point3d>& dpts, const MyMatrix& tangents, int k);

// Span k straight in side view: both derivatives are the chord in x and z, so the inner
// points lie at one and two thirds of it; the y parts are the tangent matrix's
// (the start one times the chord ratio), each rounded half up.
BezierCurve* StraightSpan(const Point3i* pts, const std::vector<Point3d>& dpts, const MyMatrix& tangents, int k);

// A span shape that needs nothing beyond the points and the tangent matrix.
using SpanShape = BezierCurve* (*)(const Point3i* pts, const std::vector<Point3d>& dpts, const MyMatrix& tangents,
                                   int k);

// Span k as a circular arc in side view whose depth is |hollow| times the chord,
// bulging toward +x for a positive hollow and toward -x otherwise (for an edge that
// rises); the y parts are the tangent matrix's. A hollow of 0 gives the smooth span.
BezierCurve* HollowSpan(const Point3i* pts, const std::vector<Point3d>& dpts, const MyMatrix& tangents, int k,
                        double hollow);

// End angles of a spinnaker edge (degrees): from the first and last chords, without
// the bending factors of the plain luff and leech.
void SpinEndAngles(const Point3i* pts, int n, Point3d& start, Point3d& end);
// The same from the segments of a first build: the chords from the ends to the far
// inner points of the first and last segments. False, angles untouched, with fewer
// than three segments.
bool SpinEndAnglesFromSegments(const Point3i* pts, int n, const SegmentList& list, Point3d& start, Point3d& end);
// The tangent matrix of a spinnaker edge: end vectors half as long as the plain
// edge's, the start from the first chord's height, the end from the last chord's
// length in space.
void SpinTangents(const Point3i* pts, int n, const Point3d& start, const Point3d& end, MyMatrix& tangents);
// Smooth spans with the first segment's P1 at the middle of P0 and P2 and, with three
// points or more, the last segment's P2 at the middle of P1 and P3 (integer halves).
int BuildSpinSpans(const Point3i* pts, int n, const MyMatrix& tangents, const Point3i* intermediates,
                   int numIntermediates, SegmentList& list);

// The depth of a chain through the points and the intermediates (each intermediate
// before the first point above it, in the given order; those above the last point at
// the end) given to the segments, control point by control point, when that chain has
// as many segments as the list, that is when every intermediate split a span.
// Otherwise the segments keep the depth they were built with.
void ApplySidewaysProfile(const Point3i* pts, int n, const Point3i* intermediates, int numIntermediates,
                          SegmentList& list);

// Every span of one shape split at the intermediates, then the chain's depth.
void BuildProfiledSpans(const Point3i* pts, int n, const MyMatrix& tangents, const Point3i* intermediates,
                        int numIntermediates, SegmentList& list, SpanShape shape);

// A luff kind copied whole: the copy owns its own points, intermediates and segments.
// Each kind that offers copies befriends this.
template <class Edge>
void CopyEdge(Edge& to, const Edge& from)
{
    if (&to == &from)
        return;
    newarray::ReplaceOrNull(to.points, to.numPoints, newarray::View(from.points, from.numPoints));
    newarray::ReplaceOrNull(to.intermediates, to.numIntermediates,
                            newarray::View(from.intermediates, from.numIntermediates));
    to.startTangent = from.startTangent;
    to.endTangent = from.endTangent;
    to.tangents = from.tangents;
    chainsegments::Clear(to.curves);
    chainsegments::AppendCopies(from.curves, to.curves);
}

} // namespace edgespans
