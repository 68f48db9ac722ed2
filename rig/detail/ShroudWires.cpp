// One mast's shrouds and diagonals as wires.
#include "rig/detail/ShroudWires.h"

#include "geometry/ModelRounding.h"
#include "rig/CRigSpreader.h"

#include <cmath>

#include <utility>

namespace {

using Pair = std::pair<Point3i, Point3i>; // starboard, port

// Reflects a point in the plane y = 0; a point on the centreline is its own mirror image.
Point3i Mirrored(const Point3i& p) { return Point3i(p.x, -p.y, p.z); }

Pair Both(const Point3i& starboard) { return Pair(starboard, Mirrored(starboard)); }

CString Numbered(const char* letters, int n)
{
    CString s;
    s.Format("%s%d", letters, n);
    return s;
}

// Both wires share name, type, index and attachments, and only the side tells them apart.
// Starboard is added first, an order the callers' lists rely on to keep the pairs regular.
void AddPair(RigCables& out, const CString& name, const Pair& from, const Pair& to, RigCable::CableType type, int index,
             RigCable::Attachment a0, RigCable::Attachment a1, bool cap = false)
{
    RigCable starboard(from.first, to.first, type, RigCable::Starboard, index, a0, a1);
    RigCable port(from.second, to.second, type, RigCable::Port, index, a0, a1);
    for (RigCable* c : {&starboard, &port}) {
        c->setName(name);
        c->setIsCapCable(cap);
        out.addCable(*c);
    }
}

// Beside the mast on each side at the point's height, dx aft of it.
Pair MastEnds(const shroudwires::Layout& layout, int height, int dx)
{
    const Point3i p = layout.mastPoint(height);
    // The section is looked up at the point's own z, which includes the mast base, and halved as a
    // whole number: 125 gives 62 on each side.
    const int half = layout.sectionTran(p.z) / 2;
    return Pair(Point3i(p.x + dx, p.y + half, p.z), Point3i(p.x + dx, p.y - half, p.z));
}

} // namespace

namespace shroudwires {

Point3i Junction(const Point3i& from, const Point3i& to, double distance)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double dz = to.z - from.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Coinciding points give no direction, and the division below would be by zero.
    if (len == 0.0)
        return from;
    const double k = distance / len;
    return Point3i(modelunits::roundHalfUp(from.x + dx * k), modelunits::roundHalfUp(from.y + dy * k),
                   modelunits::roundHalfUp(from.z + dz * k));
}

// Leaves mastPoint and sectionTran empty. They must be set before a wire with a mast end is built,
// since calling an empty std::function throws.
Layout BaseLayout(const Point3i& shroudBase, const Point3i& diagBase, int storedDiagOffset, const Point3i& fwdDiagBase,
                  int storedFwdDiagOffset, int shroudHeight, int shroudTopOffset, const InnerCapDiagonals& caps)
{
    Layout layout;
    layout.shroudBase = shroudBase;
    // The base's x does not count: a diagonal base with only x set still falls back to the shroud
    // base.
    const bool hasDiagonalBase = diagBase.y != 0 || diagBase.z != 0 || storedDiagOffset != 0;
    layout.diagBase = hasDiagonalBase ? diagBase : shroudBase;
    layout.fwdDiagBase = fwdDiagBase;
    layout.hasFwdDiagonal = storedFwdDiagOffset != 0 && fwdDiagBase.y != 0;
    // Keeps the given half width even when diagBase above fell back to the shroud base, so that
    // Spreaders can tell a real diagonal base from the substitute.
    layout.diagBaseHalfWidth = diagBase.y;
    layout.fwdDiagBaseHalfWidth = fwdDiagBase.y;
    layout.shroudHeight = shroudHeight;
    layout.shroudTopOffset = shroudTopOffset;
    layout.caps = caps;
    return layout;
}

// Climbs the list from the deck, each tier's wires starting at the tips of the spreader before, so
// the list must be ordered from the lowest up. The spreaders need their owner set first, because
// their tips depend on it.
RigCables Spreaders(const Layout& layout, const std::vector<CRigSpreader*>& spreaders)
{
    RigCables out;
    Pair lowV = Both(layout.shroudBase);
    Pair lowD = Both(layout.diagBase);
    int prev = 0;
    int prevMastOffset = 0;
    // Declared outside the loop because the inner cap diagonals start from the last spreader's
    // tips.
    Pair tips;
    for (size_t k = 0; k < spreaders.size(); ++k) {
        CRigSpreader* spreader = spreaders[k];
        const int n = static_cast<int>(k) + 1;
        spreader->GetOuterEnds(tips.first, tips.second);
        Pair lower = lowV;
        RigCable::Attachment lowAttach = k == 0 ? RigCable::Hull : RigCable::Spreader;
        // A spreader with its own deck base moves only its vertical down to the hull; its diagonal
        // still starts from the tips below.
        if (spreader->GetDeckAttachment()) {
            Point3i base = spreader->GetCustomShroudBase();
            base.x += layout.deckBaseShift;
            lower = Both(base);
            lowAttach = RigCable::Hull;
        }
        AddPair(out, Numbered("V", n), lower, tips, RigCable::Straight, static_cast<int>(k), lowAttach,
                RigCable::Spreader);
        if (spreader->GetDiagonal()) {
            const Point2i offset = spreader->GetDiagonalOffset();
            // The offset's x is measured down from the spreader: a height of 5000 and an offset of
            // 100 put the mast end at 4900.
            const Pair ends =
                MastEnds(layout, spreader->GetHeight() - offset.x, offset.y + spreader->GetMastOffset());
            AddPair(out, Numbered("D", n), lowD, ends, RigCable::Diagonal, static_cast<int>(k),
                    k == 0 ? RigCable::Hull : RigCable::Spreader, RigCable::Mast);
            // Ends at the same mast points as the first diagonal, so it exists only when the first
            // spreader has one.
            if (k == 0 && layout.hasFwdDiagonal)
                AddPair(out, Numbered("FD", 1), Both(layout.fwdDiagBase), ends, RigCable::ForwardDiagonal, 0,
                        RigCable::Hull, RigCable::Mast);
        }
        if (spreader->GetInverseDiagonal()) {
            const Point2i offset = spreader->GetInverseDiagonalOffset();
            // With the previous spreader's offset in use, the first inverse diagonal stands off by
            // 0.
            const int standOff = layout.inverseOffsetFromPrevious ? prevMastOffset : spreader->GetMastOffset();
            const Pair ends = MastEnds(layout, prev + offset.x, offset.y + standOff);
            AddPair(out, Numbered("ID", n), tips, ends, RigCable::InverseDiagonal, static_cast<int>(k),
                    RigCable::Spreader, RigCable::Mast);
        }
        // The step up comes last, since the wires above still need the lower tips, height and mast
        // offset of the tier before.
        lowV = tips;
        lowD = tips;
        prev = spreader->GetHeight();
        prevMastOffset = spreader->GetMastOffset();
    }

    // Without spreaders a cap diagonal with no base of its own starts where the one
    // before it did; the diagonal base before any.
    Pair capLower = Both(layout.diagBase);
    for (int i = 0; i < 3; ++i) {
        if (!layout.caps.Included(i))
            continue;
        const Point2i offset = layout.caps.Offset(i);
        const Pair ends = MastEnds(layout, layout.shroudHeight - offset.x, offset.y);
        Pair lower;
        RigCable::Attachment lowAttach = RigCable::Hull;
        if (!spreaders.empty()) {
            lower = tips;
            lowAttach = RigCable::Spreader;
        } else if (i == 0) {
            lower = Both(layout.shroudBase);
        } else if (i == 1 && layout.diagBaseHalfWidth != 0) {
            lower = Both(layout.diagBase);
        } else if (i == 2 && layout.fwdDiagBaseHalfWidth != 0) {
            lower = Both(layout.fwdDiagBase);
        } else {
            lower = capLower;
        }
        // Updated only by diagonals that are included. Without spreaders and without a forward
        // half width, CAPD3 starts at the shroud base when CAPD1 is included and CAPD2 is not, but
        // at the diagonal base when it is the only one.
        capLower = lower;
        CString name;
        name.Format("CAPD%d", i + 1);
        AddPair(out, name, lower, ends, RigCable::Diagonal, i, lowAttach, RigCable::Mast);
    }
    return out;
}

RigCables Caps(const Layout& layout, const std::vector<CRigSpreader*>& spreaders)
{
    RigCables out;
    if (layout.shroudBase.y == 0)
        return out;
    const int n = static_cast<int>(spreaders.size());
    const Point3i p = layout.mastPoint(layout.shroudHeight);
    // The section is taken at the shroud height itself, without the mast base.
    const int half = layout.sectionTran(layout.shroudHeight) / 2;
    const int x = p.x + layout.shroudTopOffset;
    const Pair ends(Point3i(x, p.y + half, p.z), Point3i(x, p.y - half, p.z));
    Pair lower = Both(layout.shroudBase);
    RigCable::Attachment lowAttach = RigCable::Hull;
    // The last spreader's tips replace the deck base as the lower ends, so the topmost spreader
    // must stand last in the list.
    if (!spreaders.empty()) {
        spreaders.back()->GetOuterEnds(lower.first, lower.second);
        lowAttach = RigCable::Spreader;
    }
    CString name;
    // Named after the shroud tier above the last spreader, indexed by the spreader count.
    name.Format("D%d-Cap", n + 1);
    // The wires carry the diagonal type; the cap flag set here is what distinguishes them from the
    // pairs made in Spreaders.
    AddPair(out, name, lower, ends, RigCable::Diagonal, n, lowAttach, RigCable::Mast, true);
    return out;
}

} // namespace shroudwires
