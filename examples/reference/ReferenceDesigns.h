// The reference designs of the demonstration job and of the tests: a masthead sloop's
// rig (boom, two spreaders, a forestay, a backstay, a spinnaker hoist and pole) and a
// monohull, with the sails a sailmaker would make for it, each built through the
// sail's public setters as a design program would.
//
// Sizes (model units, 1e-5 m): mast 15 m above its foot, boom 5 m at 1.5 m, forestay
// base 4.5 m aft of the tack fitting, masthead forestay. The rig stands on the reference
// hull's deck (StandRigOnDeck): its heights are the model's, from the waterline.
#pragma once

#include "hull/CHullData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include <memory>
#include <optional>
#include <vector>

class CBeamAnalysisBase;
class CableProperties;

namespace referencedesigns {

// The sails of the reference boat, in the order the demonstration shows them, then
// the further gaff-family sails (a gaff topsail set above the main's hoist, a low-peaked
// gaff main and a dhow on its yard), which the demonstration does not show.
enum class SailKind { Main, Genoa, Spinnaker, Asym, GaffMain, GaffTopsail, GaffLow, Dhow };
inline constexpr SailKind kAllSails[] = {SailKind::Main, SailKind::Genoa, SailKind::Spinnaker, SailKind::Asym,
                                         SailKind::GaffMain};
inline constexpr SailKind kGaffFamilySails[] = {SailKind::GaffTopsail, SailKind::GaffLow, SailKind::Dhow};

// A short name for files and listings: "main", "genoa", "spinnaker", "asym",
// "gaff-main", "gaff-topsail", "gaff-low", "dhow".
const char* Name(SailKind kind);

// The reference rig, stood on the reference hull's deck.
std::unique_ptr<CRigData> MakeRig();
// The reference rig with a 10 m mizzen 9 m aft of the main mast, and on the main mast a
// runner to 13 m over a block 1.5 m up from its chain plate, a check stay to 11 m and a
// runner deflector at 9 m: the two-mast rig of the rig analysis' tests and benches.
std::unique_ptr<CRigData> MakeTwoMastRig();
std::unique_ptr<CHullData> MakeHull();
// The hull's frame starts at its bow while the rig's starts at the mast foot with x
// aft: a design view stands the bow under the forestay's tack, this far along x
// (negative), and hands the same shift to the hull rebuild for the backstay.
int HullShift(CRigData& rig, const CHullData& hull);
// The top of the hull's deck, or of its coach roof where the roof stands over it, at
// the point (x, y) of the rig's frame with the hull shifted by hullShift (HullShift),
// model units, read from the surfaces the hull draws; nothing where neither reaches.
std::optional<int> DeckHeightAt(CHullData& hull, int hullShift, int x, int y);
// The rig stepped on the hull as a rigger steps it, each height read from the hull's
// deck where the fitting stands, so that the rig follows the hull: the mast's foot on
// the coach roof's crown, the forestay's foot and the headsail's tack pin on the stem
// head, the chain plates (the caps' and the lowers' feet) under the shroud bases, the
// backstay on the transom at the stern's deck point. The boom stays as high above the
// mast's foot, and so the main's tack rises with the mast; the sails keep their design.
void StandRigOnDeck(CRigData& rig, CHullData& hull);
// The rig analysis' model of a rig as it sails: a mainsheet from 4.8 m along the boom
// down to its traveller's car on the hull's deck, set where it holds the boom swung
// `boomAngleDegrees` off the centreline (as the rig's boom angles count them), so that
// the sheet holds the boom down where the main was sheeted rather than pulling it back
// to the centreline: under the sheet's point on the swung boom, trimmed to windward of
// it as far as the main's pull on its clew, `clewPull` (N, the rig's frame, as
// ReadRigLoads gives it), leans the sheet, since the boom swings on its gooseneck until
// the sheet's lean balances that pull across it (none without a pull up). Set on the
// rig before the model takes its wires from it.
void RigWithMainsheet(CRigData& rig, CHullData& hull, double boomAngleDegrees = 0.0,
                      const Point3d& clewPull = Point3d());
// The same on a rig that stands on no hull: the car 1 m under the boom.
void RigWithMainsheet(CRigData& rig, double boomAngleDegrees = 0.0, const Point3d& clewPull = Point3d());
// The reference rig's wires as a rigger would give this boat, a masthead sloop whose 15 m
// mast stands on two in-line spreaders, in Nitronic 50 rod (the section the rod makers give
// by dash size, 196 GPa, 7900 kg/m3, 1400 MPa over the section):
// - the cap shrouds (V1 from the deck to the lower spreader, V2 on to the upper one,
//   D3-Cap on to the masthead) -17, -15 and -15, each pre-tensioned to 15 % of its
//   breaking load, the rod makers' figure for a masthead rig's caps; V1, which carries the
//   intermediates' pull as well, is the largest;
// - the lowers (D1, deck to the lower spreader's root) -17 and the intermediates (D2, lower
//   spreader's tip to the upper spreader's root) -12, each at 10 %, a little under the caps
//   so that the caps keep the masthead to windward;
// - the forestay -17 at 12 %, and the backstay -15 tuned so that its pull aft at the
//   masthead balances the forestay's forward, which leaves the mast straight fore and aft.
// The mainsheet and the vang, running rigging, are pulled up to 2000 N: untuned they carry
// nothing until the loads have stretched them, and the boom has no stiffness to start
// from. Call after each Init, which takes the wires from the rig afresh.
void RigModelWires(CBeamAnalysisBase& model);
// The most a wire of the reference rig may carry sailing, N: a third of its breaking load,
// the safety factor of three a rigger keeps on standing rigging.
double WireWorkingLoad(const CableProperties& wire);
// The reference spars are drawn aluminium extrusions, not solid bars: every mast panel
// and the boom of every mast of the model get a 3.5 mm wall (a 15 m mast of the
// reference section then weighs about 4.4 kg/m, the boom about 2.9 kg/m). The model's
// spar panels start solid whenever it takes its mast data from the rig (Init), so call
// this after each Init; the spreaders and the crane stay solid.
void GiveRigModelSparWalls(CBeamAnalysisBase& model);
// The reference spars' alloy: a 6061-T6 extrusion, 70 GPa and 2700 kg/m3 as the library's
// aluminium, and its 0.2 % proof stress, 240 MPa, as the stress it admits (the panels'
// breaking strength): every mast, crane, spreader, diamond, jumper and boom panel of the
// model. Call after each Init, as for the walls.
void GiveRigModelSparAlloy(CBeamAnalysisBase& model);
// The reference rig as a rigger sets it up to sail, so that its mast does not invert
// under the luff's pull aft and the compression of its tune (its 15 m mast stands on
// in-line spreaders with nothing else to hold its middle fore-and-aft, past the load at
// which such a column bows):
// - its mast pre-bent forward, its middle kPreBend ahead of the line from the boom to the
//   masthead on a parabola over that length (the rig's pre-bend curve), which the model
//   takes when it is built on the pre-bend tube (SetUsePreBend, its wires taken again);
// - its spreaders swept further aft, each tip moved kSpreaderSweep of its length aft of
//   the mast's aft face, where the rig starts them (from 7 and 10 degrees off the mast's
//   centre line to 14 and 17): the caps and intermediates bend round the tips and push
//   the spreaders, and the mast's middle with them, forward.
inline constexpr double kPreBend = 0.10;
inline constexpr double kSpreaderSweep = 0.125;
void RigSetUpToSail(CRigData& rig);
// A sail of that kind set on the rig and hull, which it does not own: both must
// outlive it.
std::unique_ptr<CBasicSail> MakeSail(SailKind kind, CRigData& rig, CHullData& hull);

// The reference boat with its rig and hull together.
struct ReferenceBoat {
    std::unique_ptr<CRigData> rig;
    std::unique_ptr<CHullData> hull;
    std::unique_ptr<CBasicSail> Sail(SailKind kind) const { return MakeSail(kind, *rig, *hull); }
    int HullShift() const { return referencedesigns::HullShift(*rig, *hull); }
};
// The reference boat: its rig stood on its hull's deck (StandRigOnDeck).
ReferenceBoat MakeBoat();

// The sail's surface sampled smooth and unreefed, nc points along its foot by nr up its
// luff, in metres: node (k, i) at k + i nc, the grid membrane solver's order. Empty when
// the sail gives no grid.
std::vector<Point3d> SurfaceGridMetres(CBasicSail& sail, int nc, int nr);

} // namespace referencedesigns
