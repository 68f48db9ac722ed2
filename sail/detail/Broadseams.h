// The broadseam records of a developed layout: a seam's edge laid into the seam's own
// frame, and the seams of a zone of cross panels. The cutting layer hands over the
// developed edges; nothing here develops panels.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "sail/measure/CSailMeasure.h"

#include <string>
#include <utility>
#include <vector>

namespace broadseams {

using Record = CSailMeasure::BroadseamData;

// One developed cross panel as the seam walk reads it: edge 0 (bottom) and edge 2 (top)
// as seam lines and as cut lines, and its bottom and top edges on the sail.
struct CrossPanel {
    std::vector<Point2d> bottomSeam, bottomCut, topSeam, topCut;
    std::vector<Point3i> bottom3d, top3d;
};

// A zone cut's ends (top-left, bottom-right).
using CutEnds = std::pair<Point2d, Point2d>;

// Moves the curve's first point to the origin and turns its chord onto the x axis (no
// turn for a vertical chord); max and min are its highest and lowest points, both
// starting at the origin.
void ToSeamFrame(std::vector<Point2d>& points, Point2d& max, Point2d& min);

// The seam's first, middle (point n / 2 + 1, the last for short seams) and last points.
void SetSeamEnds(Record& record, const std::vector<Point3i>& seam);

// A symmetric spinnaker's seam runs over its half: its end is reflected about the start,
// level with it, to span the whole sail.
void MirrorEnd(Record& record);

// The larger bow of one seam: max.y, or -min.y when the dip is at least as large.
double LargerBow(const Record& record);

// One record per seam between the panels of a cross-cut zone, from the foot up, named
// prefix/h by the panel h that carries it: with a straight bottom panel h's top seam
// (h from 0 to n - 2, cut h), else its bottom seam (h from 1 to n - 1, cut h - 1). The
// developed x runs the other way unless the layout is flipped; mirrorEnd (a symmetric
// spinnaker's half) reflects the seam's end about its start. Panels without developed
// points give nothing.
void AddCrossPanelSeams(const std::vector<CrossPanel>& panels, const std::vector<CutEnds>& cuts,
                        bool straightBottom, bool flipped, bool mirrorEnd, const std::string& prefix,
                        std::vector<Record>& out);

} // namespace broadseams
