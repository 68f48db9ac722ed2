// The shrouds, diagonals, inner cap diagonals and cap shrouds of one mast: the main
// mast and an extra mast differ only in where their deck bases lie and how their
// mast points are found.
#pragma once

#include "geometry/Point3i.h"
#include "rig/CRigDiamond.h"
#include "rig/InnerCapDiagonals.h"
#include "rig/RigCable.h"

#include <algorithm>
#include <functional>
#include <vector>


namespace shroudwires {

struct Layout {
    Point3i shroudBase;  // starboard; the port base mirrors y
    Point3i diagBase;    // the diagonal base, or the shroud base when the mast has none
    Point3i fwdDiagBase;
    bool hasFwdDiagonal = false; // forward diagonal offset and half width both set
    int diagBaseHalfWidth = 0;
    int fwdDiagBaseHalfWidth = 0;
    int shroudHeight = 0;
    int shroudTopOffset = 0;
    InnerCapDiagonals caps;
    // An inverse diagonal's mast end stands off by the previous spreader's mast
    // offset (the main mast) or by its own spreader's (an extra mast).
    bool inverseOffsetFromPrevious = false;
    // Added to a spreader's own deck base x.
    int deckBaseShift = 0;
    // The mast's centreline point at a height, mast base included.
    std::function<Point3i(int)> mastPoint;
    // The athwartships section at a height.
    std::function<int(int)> sectionTran;
};

// A mast's layout from its deck bases (x in the mast's frame; the port bases mirror
// y) and the stored diagonal offsets: a diagonal base with nothing set is the shroud
// base, and a forward diagonal needs both its offset and its half width. The caller
// adds the mast's own points, section and deck shift.
Layout BaseLayout(const Point3i& shroudBase, const Point3i& diagBase, int storedDiagOffset, const Point3i& fwdDiagBase,
                  int storedFwdDiagOffset, int shroudHeight, int shroudTopOffset, const InnerCapDiagonals& caps);

// Makes the mast that holds the sets their owner. A set's tips stand off the owner's
// mast, and drawing a set makes the drawn mast its owner: a set added to a list
// without one would give other wires before a drawing than after it.
template <class Owner>
void LinkSpreaders(Owner* owner, const std::vector<CRigSpreader*>& spreaders)
{
    for (CRigSpreader* spreader : spreaders)
        spreader->SetData(owner);
}

// Verticals, diagonals, forward and inverse diagonals per spreader, then inner cap
// diagonals; starboard before port.
RigCables Spreaders(const Layout& layout, const std::vector<CRigSpreader*>& spreaders);
// The point distance along the line from `from` toward `to`, each coordinate rounded
// half up; `from` itself when the two coincide.
Point3i Junction(const Point3i& from, const Point3i& to, double distance);
// The cap shroud pair; nothing when the shroud base has no half width.
RigCables Caps(const Layout& layout, const std::vector<CRigSpreader*>& spreaders);

// One wire list per strut of a mast: its diamonds sorted by height and numbered from
// 1, then its jumpers sorted and numbered the same way; each strut reads its owner.
template <class Owner>
std::vector<RigCables> StrutWires(Owner* owner, const std::vector<CRigDiamond*>& diamonds,
                                  const std::vector<CRigDiamond*>& jumpers)
{
    std::vector<RigCables> out;
    for (const std::vector<CRigDiamond*>* list : {&diamonds, &jumpers}) {
        std::vector<CRigDiamond*> sorted = *list;
        std::stable_sort(sorted.begin(), sorted.end(), CRigSpreader::HeightComparator);
        int n = 0;
        for (CRigDiamond* strut : sorted) {
            strut->SetData(owner);
            out.push_back(strut->rigCables(++n));
        }
    }
    return out;
}

} // namespace shroudwires
