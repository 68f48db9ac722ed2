// Joining the flattened pieces of one fibre group into the single run a fibre-laying
// head lays: the order and direction the pieces are laid in, the short joins of a
// machine that turns on the spot, the loops of one that turns on a radius, and the
// panel outline test both joins route around. Both fibre panel kinds hand their own
// lines and loop builders in, so the rules live here once.
#pragma once

#include "geometry/Point2d.h"

#include <functional>
#include <span>
#include <vector>

namespace fibremerge {

// One working piece as the merge sees it: its points (the piece's own storage, which
// the cross-over join may move one point of) and whether it continues the piece
// before it on the same 3D path.
struct PieceView {
    std::span<Point2d> points;
    bool continued = false;
};

// The lines of a panel the joins route around: the bottom and top cut lines and the
// bottom and top allowance lines outside them. A missing line is an empty span.
struct PanelLines {
    std::span<const Point2d> bottomCut;
    std::span<const Point2d> topCut;
    std::span<const Point2d> bottomAllowance;
    std::span<const Point2d> topAllowance;
};

// One step of the laying: the piece (index into the group list) and whether it is
// laid first point first.
struct Lay {
    int piece = 0;
    bool forward = true;
};

// The loop and corner-turn builders of the panel that lays the group (its own turn
// radius inside): build the loop from the run ending b->a to the run starting c->d,
// and the arc that turns the run ending b->a towards the corner c.
struct LoopBuilders {
    std::function<std::vector<Point2d>(Point2d a, Point2d b, Point2d c, Point2d d, bool crossed)> loop;
    std::function<std::vector<Point2d>(Point2d a, Point2d b, Point2d c)> corner;
};

// Turning beyond which a crossed loop is given up for a straight one (about 216
// degrees together with what the head has already wound), and beyond which the whole
// run warns (just below one full turn).
constexpr double kCrossedLoopWindingLimit = 3.7699111843077477;
constexpr double kHeadWindingLimit = 6.28318530717958;

// Each piece laid opposite to the one before; a continuation always first point
// first; a piece whose continuation follows it, reached while laying forward, waits
// until its continuation is laid so that the head runs on along the same 3D path.
// Pieces without points take no part.
std::vector<Lay> LayOrder(std::span<const PieceView> pieces);

// Total turning of the polyline, clockwise positive; vertices beside a segment of 2
// units or less count nothing.
double Winding(std::span<const Point2d> points);

// Some segment of a crosses some segment of b.
bool Crossed(std::span<const Point2d> a, std::span<const Point2d> b);

// The segment p-q touches the outline the chords of the bottom and top cut lines and
// the two segments joining their ends make. False when a line is missing.
bool Touches(const PanelLines& lines, Point2d p, Point2d q);
// The segment p-q leaves the panel; corner is the allowance corner to route it round.
bool LeavesPanel(const PanelLines& lines, Point2d p, Point2d q, Point2d& corner);

// The pieces joined with cross-overs and corner detours.
std::vector<Point2d> MergeShort(std::span<PieceView> pieces, const PanelLines& lines);
// The pieces joined with corner turns and loops of the turn radius; warns when the
// whole run winds the head more than one turn.
std::vector<Point2d> MergeLoops(std::span<PieceView> pieces, const PanelLines& lines, double turnRadius,
                                const LoopBuilders& builders);

} // namespace fibremerge
