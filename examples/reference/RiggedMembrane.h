// A reference sail's membrane analysis set up as the sail is rigged: its own cloth laid
// as its panels lie, its battens in the mesh, its luff on its track or stay, the halyard
// pulling at the head, the tack pinned and the clew held as the sheet holds it. The
// demonstration's membrane, aero-elastic and rig steps and the tests build on it, for
// the main and the genoa alike.
#pragma once

#include "geometry/Point3d.h"
#include "settings/Material.h"

#include <memory>
#include <string>
#include <vector>

class CBasicSail;
class CStructMesh;
class MaterialLib;
class StructAnalysisFEM;

namespace referencedesigns {

// The main's three full battens, at these percentages of its leech's length: those the
// demonstration's mesh step draws. A genoa has none.
inline constexpr double kMainBattenHeights[] = {30.0, 55.0, 80.0};

// A cloth of the isotropic library (a modulus, a Poisson ratio, a thickness, a weight) as
// the woven sailcloth it is: the library's modulus along the stiff yarns, the fill that
// a cross-cut sail lays along its leech, half of it along the warp, that runs along each
// panel, and the shear modulus an isotropic cloth of the warp's modulus would have (the
// bias is the weave's soft direction). Thickness, weight and name are the library's.
Material WovenCloth(const Material& library);

// The sail's structural mesh as it is rigged, about luffSegments elements up its luff:
// each element's ply laid as its panel of the sail's cutting pattern lies (no plies
// without a pattern), and for a main its battens (kMainBattenHeights) as rows of element
// edges. The sail's own batten list is given back as it was. Null when the sail cannot
// be meshed.
std::unique_ptr<CStructMesh> MeshRiggedSail(CBasicSail& sail, int luffSegments);

// What the set-up may vary; the defaults are the sail as it sails.
struct RiggedMembraneSettings {
    int loadSteps = 5;
    bool wrinkling = true;
    // The cloth as WovenCloth makes it, laid as the panels lie; false flies the library
    // cloth as it stands (isotropic), as does a mesh without plies.
    bool woven = true;
    // The library cloth of each of the sail's material slots (SlotCloths), which its
    // panels' plies hold; a slot beyond the list flies the analysis's one cloth.
    std::vector<Material> slotCloths;
};

// The cloth of each material slot of the sail, found by the slot's name among the
// library's cloths, the slots in order; a slot whose name the library lacks flies
// `otherwise`.
std::vector<Material> SlotCloths(const CBasicSail& sail, const MaterialLib& library, const Material& otherwise);

// Sets the analysis (on a mesh MeshRiggedSail made, of a main or a genoa) up as its sail
// is rigged, under loads (one per node, newtons, owned by the analysis afterwards as the
// settings calls own them):
// - the cloth of the library (WovenCloth of it on every ply material of the mesh, or of
//   each slot's own cloth where the settings list them);
// - the luff held sideways and fore-and-aft and free along its mast or stay;
// - the halyard at the head, the analysis's automatic halyard load (taken when the
//   loads are set, and kept in the head's record);
// - the tack pinned;
// - the clew pulled by its sheet with SheetLoad: a main's clew held on its boom
//   (sideways and fore-and-aft) and pulled down along the mast; a genoa's held sideways
//   and pulled in its plane away from the middle of its luff, where its sheet leads.
void RigMembrane(StructAnalysisFEM& analysis, const Material& cloth, Point3d* loads,
                 const RiggedMembraneSettings& settings = {});

// The library cloths an analysis RigMembrane set up flies, before they are woven: each
// ply's slot's cloth in slot order, or `cloth` alone on a sail without plies (or with
// the weave turned off).
std::vector<Material> FlownCloths(StructAnalysisFEM& analysis, const Material& cloth,
                                  const RiggedMembraneSettings& settings = {});

// Why the run of an analysis RigMembrane set up gave no result, from the status word the
// solver wrote, in words that say what to mend: a cloth it flies that has no stiffness
// (its modulus or its thickness not above 0) by name, else what the status means.
// `name` is the sail's ("main").
std::string MembraneRunFailure(StructAnalysisFEM& analysis, int status, const std::string& name,
                               const Material& cloth, const RiggedMembraneSettings& settings = {});

// The share of the halyard's load that the sheet pulls the clew with: the leech takes
// nine tenths of it and the tack the rest, so that the luff stays taut down to the tack.
// A sheet pulling as hard as the halyard leaves the luff no tension to hold the cloth
// up, and a cloth that wrinkles instead of bearing compression then lets the sail sink
// along its spar; a much lighter one lets the leech fall off past the design's twist.
inline constexpr double kSheetShare = 0.9;

// The sheet's load (newtons) that RigMembrane sets at the clew of the analysis under
// loads (one per node) in the cloth: kSheetShare of the automatic halyard load, so that
// the tack takes the rest and the luff stays taut down to it.
double SheetLoad(StructAnalysisFEM& analysis, const Material& cloth, Point3d* loads);

// What a solved rigged sail puts on what holds it, newtons, in its sailing position
// (turned by the analysis's sheeting about its luff, as the rig takes it): at each held
// node the whole reaction, the cloth's pull with the load applied there, and the pull
// on the halyard and the sheet where they hold it (StructAnalysisFEM::SailPullAt). The
// head (its edge, which the halyard holds), the luff's nodes between head and tack (on
// its track or stay), the tack and the clew together carry the sail's whole load. The
// halyard is the head's load, which the luff, free along its spar, carries whole to the
// tack. Zero without a result.
struct RigLoads {
    double halyard = 0.0;
    Point3d head;
    Point3d luff;
    Point3d tack;
    Point3d clew;
};
RigLoads ReadRigLoads(StructAnalysisFEM& analysis);

} // namespace referencedesigns
