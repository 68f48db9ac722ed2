// The sailmaker's re-shaping of a seam's two flat cut lines so that the two panels sew
// together with the difference of their edge shapes where it is wanted: flattening
// makes the reference edge its chord and gives the other edge the whole difference;
// doubling gives each edge half of it, with opposite signs, about its own chord. The
// legacy panels and the zone contents both re-shape through here.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <optional>
#include <span>
#include <vector>

class Panel2d;

namespace seamedgereshape {

enum class Mode { flatten, halves };
// Along x: the seam runs mostly along the panel's x axis (cross seams, fans); along y:
// mostly along y (vertical seams). Along y measures every angle as atan(dx / dy).
enum class Frame { alongX, alongY };

struct Settings {
    Mode mode = Mode::flatten;
    Frame frame = Frame::alongX;
    // A reference edge running towards -x is first turned half round its first point;
    // the fan seams never are.
    bool halfTurn = true;
    // The other edge's chord pointing towards -x and up is turned half round; doubling
    // along x always does it, flattening only where this asks for it.
    bool quadrantTurn = false;
    // Doubling: the reference edge keeps its own last point (unless it was turned);
    // without this it ends where the other edge's chord length takes it.
    bool keepReferenceEnd = true;
};

struct Edges {
    // Flatten: the reference edge's chord (its two ends as given). Halves: as many
    // points as the other edge.
    std::vector<Point2d> reference;
    // As many points as the other edge had.
    std::vector<Point2d> other;
};

// None when an edge has fewer than two points, a chord has zero length (the reference
// would be scaled by infinity or onto one point) or the spline through the reference
// gives no finite offsets; the callers then leave both panels as they are.
std::optional<Edges> Reshape(std::span<const Point2d> reference, std::span<const Point2d> other,
                             const Settings& settings);

// Re-shapes cut line referenceEdge of referencePanel and cut line otherEdge of
// otherPanel in the panels themselves. Nothing changes, and false is the answer, unless
// both are radial panels holding both cut lines and Reshape gives a result.
bool ReshapePanels(Panel2d* referencePanel, int referenceEdge, Panel2d* otherPanel, int otherEdge,
                   const Settings& settings);

// The panel's own cut line of that edge (radial and cross panels); empty for another
// kind or an edge without a line.
std::span<Point2d> CutLine(Panel2d* panel, int edge);
// Replaces a radial or cross panel's cut line by a copy of the line (a cross panel
// drops the points that lie on their successor); false, nothing changed, for another
// kind.
bool ReplaceCutLine(Panel2d* panel, int edge, const std::vector<Point2d>& line);

// The cut lines of side-by-side radial panels a and b that are the seam they share: a's
// right line (3) or its added right part (4), b's left line (1) or its added left part
// (4). A side built in two parts holds the seam in either part: a left side built as the
// zone edge below the seam followed by the seam, or a right side of the seam followed by
// the leech beyond it. Told by the seam's ends on the sail, the pair whose ends coincide;
// aEdge, with b's left line, where nothing tells them apart. With aFixed only b's side
// is looked for, against a's line aEdge.
struct SharedSides {
    int a;
    int b;
};
SharedSides SharedSeam(Panel2d* a, int aEdge, Panel2d* b, bool aFixed = false);

// Which of radial panel a's right lines, its right line (3) or its added right part (4),
// is the seam whose line on the sail is given: the one whose ends lie nearest the line's
// ends. aEdge where nothing tells them apart (no line, no added right part).
int SeamSideOnLine(Panel2d* a, int aEdge, const Point3i* line, int n);

// The seam between two side-by-side radial panels doubled: a's side of the seam (its
// right cut line, or its added right part when it has one, unless SharedSeam finds the
// seam elsewhere) is the reference, b's side the other; then a's top cut line, where it
// ended on a's side of the seam, ends where that side now ends. False, nothing changed,
// where ReshapePanels changes nothing.
bool DoubleVerticalSeam(Panel2d* a, Panel2d* b, const Settings& settings);

} // namespace seamedgereshape
