// The steps both fibre panel kinds take to turn paths on the sail into pieces on the
// panel and to lay a group of them: each panel hands in its own point rules and its
// own allowance, merge and store operations.
#pragma once

#include "cutting/panels/FiberPanel2d.h"

#include <functional>
#include <memory>
#include <vector>

class CFiberHeadConfig;
class CFiberMachine;

namespace fibrepieces {

using Piece = FiberPanel2d::path_t;
using PieceList = FiberPanel2d::PieceList;

// How a panel places a sail point. luffEdge may be empty; projected carries the ends
// of a finished piece on to the panel's cut lines.
struct PointRules {
    std::function<bool(Point3i, Point2d&)> find;
    std::function<bool(Point3i, Point2d&)> pointEdge;
    std::function<bool(Point3i, Point3i, Point2d&)> startCross;
    std::function<bool(Point3i, Point3i, Point2d&)> endCross;
    std::function<bool(Point3i, Point2d&)> luffEdge;
    std::function<void(std::vector<Point2d>&)> projected;
};

// The path cut where it leaves the panel into the pieces long enough to lay, cleaned
// and smoothed, appended to pieces; a last piece that goes on nearly straight from
// the one before joins it.
void Flatten(const Point3d* points, int count, const PointRules& rules, PieceList& pieces);

// The pieces spread over the strings of a head the machine lays one string at a time
// (or taken as they are): without turns each copy is stored at once; with turns they
// are gathered into one list per string material, returned. visited sees each piece
// the spread walks over (a piece that travels with the one before it is not visited).
std::vector<PieceList> Spread(PieceList& pieces, CFiberMachine* machine, CFiberHeadConfig* config,
                              const std::function<void(const std::vector<Point2d>&)>& store,
                              const std::function<void(const Piece&)>& visited);

// The operations that join one list into a machine run.
struct RunOps {
    std::function<void()> buildAllowance;
    std::function<void(std::vector<Piece*>&)> turnaroundExcess;
    std::function<Point2d*(std::vector<Piece*>&, int&)> merge;
    std::function<void(Point2d*, int, int)> store;
};

// Each list joined into one run and stored, with the group number and 50 more for
// each further list.
void LayRuns(std::vector<PieceList>& lists, int group, const RunOps& ops);

// The allowance distances and turn radius a group is laid to: the machine's own, the
// seam width on the panel's free edge (the foot excess on a foot panel) and 200 more
// for each group number.
struct Allowances {
    int top = 0;
    int bottom = 0;
    int side = 0;
    int turnRadius = 0;
};
Allowances AllowancesFor(const CFiberMachine& machine, int group, bool seamOnTop, bool head, bool foot,
                         double topSeam, double bottomSeam, double footExcess);

// The region a knockback cutting line cuts paths back from, seen from r, a point the
// panel keeps: the line carried 20 cm on past both ends and closed round the far side
// of r. Empty for a line of fewer than two points.
std::vector<Point2d> KnockbackRegion(const std::vector<Point2d>& line, Point2d r);

// Every path cut back to its parts outside the region of each of the panel's knockback
// cutting lines but the one at index.
void TrimPathsBehindKnockback(Panel2d& panel, int index, Point2d r,
                              std::vector<std::unique_ptr<FiberPanel2d::stored_path_t>>& paths);

} // namespace fibrepieces
