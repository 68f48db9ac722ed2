// A UD-tape layout on the reference main's own surface developed onto the main's
// fibre cross panels, and the tape material those panels carry.
#include "molds/CVSSailMold.h"

#include "cutting/panels/FiberPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "MoldTapeMachine.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CUDTapeMachine.h"
#include "sail/CBasicSail.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace surfacemold_tape_test {

using referencedesigns::SailKind;

// The reference main cut into six cross panels, a 16-tow machine laying one tape
// material, and a layout of a hidden radial group from the clew and a shown group
// parallel to the foot, both on the main's own mold.
class SurfaceMoldTapes : public ::testing::Test {
protected:
    // The members are already built in declaration order when this body runs, so the mold has its
    // sail. What remains is ordered by need: the surface first, then the pattern and its panels,
    // then the groups, which are placed on the mold.
    SurfaceMoldTapes()
    {
        sail->rebuild_surface();
        // Sail and pattern point at each other, so both links are set before the root zone is cut
        // into panels.
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        CSailZone& root = pattern.GetRootZone();
        root.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        root.GetZoneData().AddCrossPanels(&root, 6, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1,
                                          -1, PanelEnums::MATERIAL_ALIGNMENT_0);
        // UpdateMaterials() takes no arguments, so the layout has to carry its mold and machine
        // itself. The machine is held by id, which lets a test point the layout at a machine that
        // does not exist.
        layout.SetMold(&mold);
        layout.SetMachineID(machine->GetId());
        auto* radial = new CUDTapeGroup;
        radial->InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_CLEW, UDTAPE_DEST_TACK, 0, false, machine);
        radial->SetNumPaths(3);
        radial->SetShow(false);
        auto* parallel = new CUDTapeGroup;
        parallel->InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, false, machine);
        parallel->SetNumPaths(4);
        // Lengths are in hundredths of a millimetre, so 200000 lifts the foot-parallel tapes 2 m
        // up the sail.
        parallel->MoveGroup(Point2d(0, 200000));
        // The order of adding fixes the numbering the tests rely on: the hidden radial group is
        // index 0 and number 1, the shown parallel group index 1 and number 2.
        layout.AddGroup(radial);
        layout.AddGroup(parallel);
    }
    // Members are destroyed in reverse order, so the pattern goes before the sail. Clearing the
    // link here keeps the sail from holding a pointer to a destroyed pattern.
    ~SurfaceMoldTapes() override { sail->SetCuttingPattern(nullptr); }

    // The groups whose tapes the panels hold, and the largest point count of a tape.
    void Stored(const std::vector<FiberPanel2d*>& panels, std::set<int>& groups, size_t& most) const
    {
        moldtapes::StoredTapeGroups(panels, groups, most);
    }

    // The order of these members matters: the sail is made from the boat, the mold takes the
    // sail's raw pointer, and tape and machine are copied out of tapes. Moving one above its
    // source would read an unbuilt member.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailCuttingPattern pattern;
    CVSSailMold mold{sail.get()};
    moldtapes::RegisteredTapeMachine tapes{"Surface mold test"};
    FiberMaterial* tape = tapes.tape;
    CUDTapeMachine* machine = tapes.machine;
    CUDTapeLayout layout;
};

TEST_F(SurfaceMoldTapes, ShownGroupsGoToTheCrossPanelsUnderTheirNumbersAsStraightRuns)
{
    std::vector<FiberPanel2d*> panels;
    // The last argument says whether hidden groups are developed too. With false only number 2 may
    // reach the panels; the second call below passes true and expects 1 and 2.
    mold.DevelopUDTapePanels(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), 6u);
    std::set<int> groups;
    size_t most = 0;
    Stored(panels, groups, most);
    EXPECT_EQ(groups, (std::set<int>{2}));
    // Two points are just the ends of a run, so no tape on a panel has a bend in it.
    EXPECT_EQ(most, 2u);
    EXPECT_EQ(layout.GetGroup(0)->GetPaths().size(), 3u) << "hidden groups' paths are rebuilt too";

    std::vector<FiberPanel2d*> again;
    mold.DevelopUDTapePanels(again, &layout, machine, true);
    std::set<int> both;
    Stored(again, both, most);
    EXPECT_EQ(both, (std::set<int>{1, 2}));
}

TEST_F(SurfaceMoldTapes, TapeMaterialsComeFromThePanels)
{
    // No panels are developed beforehand: the update has to find the tape lengths from the layout
    // alone.
    layout.UpdateMaterials();
    ASSERT_EQ(layout.GetNumMaterials(), 1);
    const CUDMaterialEntry used = layout.GetMaterialEntry(0);
    EXPECT_EQ(used.materialId, tape->GetId());
    EXPECT_GT(used.length, 0.0);
    EXPECT_GT(used.weight, 0.0);
    // A total row and a material row per group.
    EXPECT_EQ(layout.GetNumGroupMaterialEntries(), 4);
    EXPECT_GT(layout.GetMaterialEntryByGroup(2).length, 0.0);
}

TEST_F(SurfaceMoldTapes, WithoutASailOrTheMachineNothingHappens)
{
    // A default-built mold has no sail. The fixture never builds paths, so the group must still be
    // empty and marked dirty afterwards, ready for a later rebuild on a real mold.
    CVSSailMold empty;
    std::vector<FiberPanel2d*> panels;
    empty.DevelopUDTapePanels(panels, &layout, machine, true);
    EXPECT_TRUE(panels.empty());
    EXPECT_TRUE(layout.GetGroup(1)->GetPaths().empty());
    EXPECT_TRUE(layout.GetGroup(1)->GetPathsDirty());

    // The mold is the good one here, so the unknown machine id alone must stop the update.
    layout.SetMachineID(machine->GetId() + 12345);
    mold.UpdateTapeMaterials(&layout);
    EXPECT_EQ(layout.GetNumMaterials(), 0);
    EXPECT_TRUE(layout.GetGroup(1)->GetPaths().empty());
}

TEST_F(SurfaceMoldTapes, RadialEdgesAreFitted50MillimetresOutsideTheMainsEdges)
{
    // Each corner is paired with the two edges that meet there, in the group's own order: edge1 is
    // tested against edge points 1 and 2, edge2 against points 3 and 4. Swapping a pair would
    // measure to the wrong edge.
    const struct {
        UDTapeGroupSource source;
        EdgeEnum::EdgeType edge1, edge2;
    } fits[] = {{UDTAPE_SRC_TACK, EdgeEnum::Foot, EdgeEnum::Luff},
                {UDTAPE_SRC_CLEW, EdgeEnum::Leech, EdgeEnum::Foot},
                {UDTAPE_SRC_HEAD, EdgeEnum::Luff, EdgeEnum::Leech}};
    for (const auto& f : fits) {
        CUDTapeGroup g;
        g.InitGroup(&mold, UDTAPE_RADIAL, f.source, UDTAPE_DEST_TACK, 0, false, machine);
        // What is left to touch each edge is the clearance.
        EXPECT_NEAR(mold.GetTranslateToTouchingOffset(g.GetEdgePoint(1), g.GetEdgePoint(2), f.edge1).norm(), 5000, 1)
            << f.source;
        // The 5000 units are the 50 mm clearance, and the tolerance of 1 is a hundredth of a
        // millimetre.
        EXPECT_NEAR(mold.GetTranslateToTouchingOffset(g.GetEdgePoint(3), g.GetEdgePoint(4), f.edge2).norm(), 5000, 1)
            << f.source;
    }
}

TEST_F(SurfaceMoldTapes, GroupsOfEveryStyleAndSourceLayTapesOnTheMain)
{
    // Only the pairs listed are tried, 18 groups in all; six of them are plain parallel ones.
    const struct {
        UDTapeGroupStyle style;
        std::vector<UDTapeGroupSource> sources;
    } kinds[] = {
        {UDTAPE_RADIAL, {UDTAPE_SRC_TACK, UDTAPE_SRC_CLEW, UDTAPE_SRC_HEAD}},
        {UDTAPE_RADIAL_PATCH, {UDTAPE_SRC_TACK, UDTAPE_SRC_CLEW, UDTAPE_SRC_HEAD}},
        {UDTAPE_PARALLEL,
         {UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_SRC_WATER_PARALLEL, UDTAPE_SRC_LEECH_90, UDTAPE_SRC_LUFF_90,
          UDTAPE_SRC_LUFF_PARALLEL, UDTAPE_SRC_LEECH_PARALLEL}},
        {UDTAPE_PARALLEL_PATCH, {UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_SRC_LUFF_PARALLEL}},
        {UDTAPE_PARALLEL_ELLIPSE, {UDTAPE_SRC_LUFF_90}},
        {UDTAPE_FIBER, {UDTAPE_SRC_TACK, UDTAPE_SRC_CLEW, UDTAPE_SRC_HEAD}},
    };
    for (const auto& k : kinds) {
        for (UDTapeGroupSource source : k.sources) {
            CUDTapeGroup g;
            g.InitGroup(&mold, k.style, source, UDTAPE_DEST_CLEW, 0, true, machine);
            g.SetNumPaths(3);
            if (k.style == UDTAPE_PARALLEL_PATCH || k.style == UDTAPE_PARALLEL_ELLIPSE)
                g.MoveGroup(Point2d(0, 300000)); // onto the sail
            // UpdatePaths() is not called first, so this one call has to fill both the paths and
            // the surface points checked below.
            g.RebuildFiberStringsSailSurface3D(&mold, machine);
            const std::string what = std::string(CUDTapeGroup::ToStr(k.style)) + " from " +
                                     std::string(CUDTapeGroup::ToStr(source, 0));
            EXPECT_FALSE(g.GetPaths().empty()) << what;
            EXPECT_FALSE(g.GetSurfacePoints().empty()) << what;
            for (const SurfacePath3d& s : g.GetSurfacePoints()) {
                // Left edge and centre line are matched point by point, so their counts must
                // agree.
                ASSERT_EQ(s.leftEdge.size(), s.centreLine.size()) << what;
                // A NaN or infinite coordinate would pass the checks for emptiness and size, so
                // each one is tested.
                for (const Point3d& p : s.centreLine)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
            }
            // Scaled to the same mold, an unedited group stays.
            const Point2d before = g.GetEdgePoint(2);
            // The point is read after any move, so a rescale that put a patch back at its starting
            // place would show as a shift of 300000 against a tolerance of 1e-6.
            g.ScaleToMold(&mold);
            EXPECT_NEAR((g.GetEdgePoint(2) - before).norm(), 0.0, 1e-6) << what;
        }
    }
}

} // namespace surfacemold_tape_test
