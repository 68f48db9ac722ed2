// The reference rig sailing under its main and genoa: each sail's membrane set up as it is
// rigged (RiggedMembrane) under the pressures of the pair's lattice analysis, and the rig's
// beam model, its wires sized and tuned as rigged, loaded by what those membranes leave.
// The demonstration's rig step and the tests that the rig stands share it.
#pragma once

#include "ReferenceDesigns.h"
#include "RiggedMembrane.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/StructAnalysisFEM.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AeroMultiSail;

namespace referencedesigns {

// A main's or genoa's membrane analysis named `name`, meshed about luffSegments elements
// up its luff (MeshRiggedSail), in `cloth`, set up as it is rigged (RigMembrane, with
// `settings`) under `loads` (one per mesh node, from a fresh mesh of the sail: taken over)
// made for that mesh by `loadsFor`, flown at `sheeting` degrees, and solved. Throws
// std::runtime_error naming the sail that cannot be meshed, gets no loads or does not solve.
std::unique_ptr<StructAnalysisFEM> RiggedSailUnder(CBasicSail& sail, const char* name, double sheeting,
                                                   const std::function<Point3d*(CStructMesh&)>& loadsFor,
                                                   const Material& cloth, int luffSegments,
                                                   const RiggedMembraneSettings& settings = {});

// The main's and the genoa's membrane analyses (main first), each meshed about
// luffSegments elements up its luff (MeshRiggedSail), in `cloth`, set up as it is rigged
// (RigMembrane, with the main's and the genoa's `settings`, which may name the cloths of
// each one's material slots) under the pressures of `pair`, a solved lattice analysis of the main (its
// sail 0) and the genoa (its sail 1), each flown at its lattice's sheeting, and solved.
// Throws std::runtime_error naming the sail that cannot be meshed, gave no pressures or
// did not solve.
std::vector<std::unique_ptr<StructAnalysisFEM>>
RiggedSailsUnder(const AeroMultiSail& pair, CBasicSail& main, CBasicSail& genoa, const Material& cloth,
                 int luffSegments, const std::array<RiggedMembraneSettings, 2>& settings = {});

// The apparent wind's flow over the spars (m/s, the rig's frame) for a wind `angleDegrees`
// off the bow, blowing from the port side as the lattice analyses take it: aft and to
// starboard.
Point3d ApparentWindFlow(double angleDegrees, double speed);

// The reference rig sailing, stood on its hull's deck (StandRigOnDeck): a mainsheet led
// to its traveller's car on the deck, trimmed to hold the boom where the main was
// sheeted under the main's pull (RigWithMainsheet), its mast pre-bent and its spreaders
// swept as a rigger sets it up (RigSetUpToSail), its spars in their alloy
// (GiveRigModelSparAlloy), its wires as RigModelWires gives them, its mast held at its
// foot in its step on the coach roof, its halyards locked at the masthead and its
// spreaders fixed, its own weight and the apparent wind's drag on its spars, and the two sails' membranes on it (main on
// the mast, genoa on the forestay; either may be null, for a model of the other alone),
// built at segmentLength (m) for our solver.
// It holds the rig and the sails that its model refers to; solve it with the model's
// RunAnalysis.
struct SailedRig {
    SailedRig(std::unique_ptr<StructAnalysisFEM> mainAnalysis, std::unique_ptr<StructAnalysisFEM> genoaAnalysis,
              const Point3d& apparentWind, double segmentLength);

    // In this order: the model is made on the rig and the sails before it.
    ReferenceBoat boat = MakeBoat();
    std::unique_ptr<StructAnalysisFEM> main;
    std::unique_ptr<StructAnalysisFEM> genoa;
    CBeamAnalysisNew model{std::vector<StructAnalysisFEM*>{main.get(), genoa.get()}, boat.rig.get()};
};

} // namespace referencedesigns
