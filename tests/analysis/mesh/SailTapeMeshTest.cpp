// Tape pieces of a meshed sail: the reference main with a UD-tape layout of two groups
// on its panel mold.
#include "analysis/mesh/CMMeshBuilder.h"

#include "fibres/CUDTapeGroup.h"
#include "support/TapedPanelMold.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Four panels; a parallel and a radial group of six paths, every tow shown.
struct SailTapeMain : testsupport::TapedPanelMold {
    SailTapeMain() : testsupport::TapedPanelMold(4, "Mesh tape head")
    {
        for (UDTapeGroupSource source : {UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_SRC_CLEW}) {
            auto* group = new CUDTapeGroup;
            group->InitGroup(mold.get(), source == UDTAPE_SRC_CLEW ? UDTAPE_RADIAL : UDTAPE_PARALLEL, source,
                             UDTAPE_DEST_HEAD, 0, true, machine);
            group->SetNumPaths(6);
            group->SetShowAll(true);
            layout.AddGroup(group);
        }
        layout.UpdatePaths(mold.get(), machine);
        sail->SetTapeLayout(&layout);
    }
    void Build(CMMeshBuilder& b)
    {
        b.BuildMesh(sail.get(), 30, false, true, 0.01, 1.0, true, false, false, false, false, nullptr, 0, 0.0, 1,
                    MeshReefingOptions(), 1.0, false, 0.3, true);
    }
};

TEST(SailTapeMesh, TowsGiveElementsTheirPiecesInTheTowsMaterials)
{
    SailTapeMain t;
    CMMeshBuilder b;
    t.Build(b);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_TRUE(b.GetHasTape());
    EXPECT_FALSE(b.GetHasFibers()); // no fibre layout: the tapes serve
    const int tows = t.machine->GetNumTows();
    ASSERT_GT(tows, 0);
    ASSERT_GE(b.GetNumFiberMaterials(), 1);
    int pieces = 0, withArea = 0;
    std::set<int> paths;
    for (int e = 0; e < b.GetNumElems(); ++e)
        for (const tapeSegment& s : b.GetElems()[e].tapes) {
            ++pieces;
            ASSERT_GE(s.material, 0);
            ASSERT_LT(s.material, b.GetNumFiberMaterials());
            ASSERT_GE(s.tapeMaterialEntry, 0);
            ASSERT_LT(s.tapeMaterialEntry, tows);
            // A tow edge with no partner among the element's nodes gives a piece of no width.
            ASSERT_GE(s.area, 0.0);
            withArea += s.area > 0.0 ? 1 : 0;
            // Metres: every corner on the sail.
            for (const Point3d& c : s.corners)
                ASSERT_LT(std::fabs(c.z), 100.0);
            paths.insert(s.tapePathValue);
        }
    EXPECT_GT(pieces, b.GetNumElems() / 4);
    EXPECT_GT(withArea, pieces / 2);
    EXPECT_GT(paths.size(), 1u);

    // Meshing leaves each group's own strings current: the fitted list it laid.
    for (CUDTapeGroup* g : t.layout.GetGroups()) {
        std::vector<SurfacePath3d> fitted;
        g->RebuildFiberStringsSailSurface3D(t.mold.get(), t.machine, fitted, true);
        EXPECT_FALSE(g->GetStringsDirty());
        const std::vector<SurfacePath3d>& kept = g->GetSurfacePoints();
        ASSERT_EQ(kept.size(), fitted.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].towIndex, fitted[i].towIndex);
            EXPECT_EQ(kept[i].groupIndex, fitted[i].groupIndex);
            EXPECT_EQ(kept[i].leftEdge, fitted[i].leftEdge);
            EXPECT_EQ(kept[i].rightEdge, fitted[i].rightEdge);
        }
    }
}

TEST(SailTapeMesh, UnknownMachineLeavesTheMeshWithoutTapes)
{
    SailTapeMain t;
    t.layout.SetMachineID(-12345);
    CMMeshBuilder b;
    t.Build(b);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_FALSE(b.GetHasTape());
    for (int e = 0; e < b.GetNumElems(); ++e)
        ASSERT_TRUE(b.GetElems()[e].tapes.empty());
}

} // namespace
