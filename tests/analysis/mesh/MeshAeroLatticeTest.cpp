// The aero lattices the mesh creation settings build: of the reference main on its rig
// by each kind of preset, and of free NURBS surfaces into a multi-sail analysis.
#include "analysis/mesh/CMeshCreateUtilsBase.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/Point4d.h"
#include "geometry/curves/CNURBSSurface.h"
#include "platform/WaitCursor.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct AeroLatticeMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    AeroLatticeMain() { main->rebuild_surface(); }
};

TEST(MeshAeroLattice, DefaultSettingsGiveTheCoarseLatticeUnderTheWaitCursor)
{
    AeroLatticeMain m;
    std::vector<bool> cursor;
    const auto previous = platform::SetWaitCursorHook([&cursor](bool on) { cursor.push_back(on); });
    CMeshCreateUtilsBase settings;
    settings.m_headFraction = 0.8;
    const std::vector<CBasicSail*> sails{m.main.get()};
    const std::unique_ptr<CAeroSailData> lattice(settings.GetNewAeroMesh(sails, m.boat.rig.get(), 0));
    platform::SetWaitCursorHook(previous);
    ASSERT_NE(lattice, nullptr);
    EXPECT_EQ(cursor, (std::vector<bool>{true, false}));

    int nu = 0, nv = 0, luff = 0;
    double spacing = 0.0;
    settings.GetDims(settings.GetRatio(sails), nu, nv, luff, spacing, false);
    // The grid of 2 nu - 1 by 2 nv - 1 points holds the lattice's nodes at its even
    // points and its cells' centres at the odd ones.
    int perRow = 0, rows = 0;
    const Point3d* nodes = lattice->GetInputMesh(perRow, rows);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(perRow, 9);
    EXPECT_EQ(rows, nv);
    // Metres, up to the main's head.
    double top = 0.0;
    for (int i = 0; i < perRow * rows; ++i)
        top = std::max(top, nodes[i].z);
    EXPECT_GT(top, 5.0);
    EXPECT_LT(top, 40.0);
    EXPECT_EQ(lattice->GetAeroMeshType(), CString("Coarse"));
    EXPECT_EQ(lattice->GetSailType(), CBasicSail::Main);
    EXPECT_FALSE(lattice->GetDhow());
    // The head fraction goes back to its default; the head divisions are stored.
    EXPECT_EQ(settings.m_headFraction, 0.5);
    EXPECT_EQ(settings.m_headDivisions,
              settings.GetMinSegmentNum(15, m.main->GetHeadBoardWidth(), m.main->GetLuffLength(),
                                        m.main->GetFootLength()));
}

TEST(MeshAeroLattice, SpacingPresetsTakeTheirSpacingInMetres)
{
    AeroLatticeMain m;
    const std::vector<CBasicSail*> sails{m.main.get()};
    for (MeshConsts::MeshDensType preset : {MeshConsts::CoarseAbs, MeshConsts::MediumAbs, MeshConsts::FineAbs,
                                            MeshConsts::CustomSpacing}) {
        CMeshCreateUtilsBase settings;
        settings.m_density = preset;
        const std::unique_ptr<CAeroSailData> lattice(settings.GetNewAeroMesh(sails, nullptr, 0));
        ASSERT_NE(lattice, nullptr) << preset;
        int perRow = 0, rows = 0;
        lattice->GetInputMesh(perRow, rows);
        EXPECT_GT(perRow, 2) << preset;
        EXPECT_GT(rows, 2) << preset;
        // The custom spacing has no stored name.
        EXPECT_EQ(lattice->GetAeroMeshType().IsEmpty(), preset == MeshConsts::CustomSpacing) << preset;
    }
    // A spacing that is not positive falls back to the lattice size.
    CMeshCreateUtilsBase settings;
    settings.m_density = MeshConsts::CustomSpacing;
    settings.m_customSpacing = 0.0;
    const std::unique_ptr<CAeroSailData> lattice(settings.GetNewAeroMesh(sails, nullptr, 0));
    ASSERT_NE(lattice, nullptr);
    int perRow = 0, rows = 0;
    lattice->GetInputMesh(perRow, rows);
    EXPECT_EQ(perRow, 5);
    EXPECT_EQ(rows, 13);
    EXPECT_EQ(settings.GetNewAeroMesh(sails, nullptr, 1), nullptr);
    EXPECT_EQ(settings.GetNewAeroMesh({}, nullptr, 0), nullptr);
}

TEST(MeshAeroLattice, GridsOfEvenSizeMakeNoLattice)
{
    // The lattice reads its nodes at the even points of the grid: 3 x 3 is one cell,
    // 4 x 3 has no last column of nodes.
    std::vector<Point3i> grid;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            grid.emplace_back(100000 * i, 0, 100000 * j);
    CMeshCreateUtilsBase settings;
    const std::unique_ptr<CAeroSailData> even(settings.BuildAeroSail(grid.data(), 4, 3, CBasicSail::Main, 0.0, 0,
                                                                     MeshConsts::Coarse, nullptr, 0.0, 0.0, 0.0));
    EXPECT_EQ(even, nullptr);
    const std::unique_ptr<CAeroSailData> odd(settings.BuildAeroSail(grid.data(), 3, 3, CBasicSail::Main, 12.0, 0,
                                                                    MeshConsts::CustomSpacing, nullptr, 10.0, 20.0, 1.5));
    ASSERT_NE(odd, nullptr);
    int perRow = 0, rows = 0;
    const Point3d* nodes = odd->GetInputMesh(perRow, rows);
    EXPECT_EQ(perRow, 2);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(nodes[1], Point3d(2.0, 0.0, 0.0)); // metres
    EXPECT_TRUE(odd->GetAeroMeshType().IsEmpty());
}

TEST(MeshAeroLattice, SurfacesJoinTheAnalysisByName)
{
    const Point4d cp[4] = {{0, 0, 0, 1}, {5, 0, 0, 1}, {0, 0, 10, 1}, {5, 0, 10, 1}};
    CNURBSSurface a, b;
    a.Init(cp, 1, 1, 2, 2, nullptr, nullptr);
    b.Init(cp, 1, 1, 2, 2, nullptr, nullptr);
    CMeshCreateUtilsBase settings;
    AeroMultiSail analysis;
    settings.BuildAeroMesh({&a, nullptr, &b}, {"Jib", "None", "Main"}, analysis);
    ASSERT_EQ(analysis.GetNumSails(), 2);
    EXPECT_EQ(analysis.GetSail(0)->GetSailName(), CString("Jib"));
    EXPECT_EQ(analysis.GetSail(1)->GetSailName(), CString("Main"));
    EXPECT_EQ(analysis.GetSail(1)->GetSailType(), static_cast<CBasicSail::SailType_t>(6));
    int perRow = 0, rows = 0;
    analysis.GetSail(0)->GetInputMesh(perRow, rows);
    // Ratio of the luff edges (u from foot to head), 10 x 10 over the mean area 50: 2,
    // so 9 by floor(8 x 2 + 0.5) + 1 = 17.
    EXPECT_EQ(perRow, 9);
    EXPECT_EQ(rows, 17);
}

} // namespace
