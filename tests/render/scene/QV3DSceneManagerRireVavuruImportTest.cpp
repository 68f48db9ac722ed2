// The design scene's lines of an imported 3DM sail design on the reference main: the
// edges in black, each named polyline kind in its own colour, one list per rebuild.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <vector>

namespace designimporttest {

using ImportScene = testsupport::SceneLookups<QV3DSceneManagerRireVavuru>;

using DesignImportTest = SailSceneFixture<ImportScene>;

TEST_F(DesignImportTest, NothingWithoutAnImportedDesign)
{
    // The sail has been given no import data at this point, and the rebuild has to cope with that
    // by adding no line entity.
    scene.RebuildElementsImport3DM(main.get(), 100);
    EXPECT_TRUE(scene.LinesOf({55, 100}).empty());
}

TEST_F(DesignImportTest, EdgesAreBlackStripsAndPolylinesTakeTheirKindsColour)
{
    auto* design = new CRireVavuruImport3DM;
    // The three kinds have different numbers of points, so a wrong split between them would show
    // in the vertex count or in the colours.
    design->GetLuffPoints() = {{0, 0, 0}, {0, 0, 500000}, {10000, 0, 1000000}};
    design->GetSections().push_back({0.5, {{0, 0, 500000}, {200000, 10000, 500000}}});
    design->GetSeams().push_back({0.0, {{0, 0, 300000}, {100000, 0, 300000}, {250000, 0, 310000}}});
    main->SetImportData3DM(design);
    scene.RebuildElementsImport3DM(main.get(), 100);
    scene.RebuildElementsImport3DM(main.get(), 100);
    const auto lines = scene.LinesOf({55, 100});
    ASSERT_EQ(lines.size(), 1u) << "one list, replaced by a rebuild";
    const auto& data = lines[0]->m_lines->GetData();
    // A polyline of n points becomes n - 1 separate segments with two vertices each: 3 points give
    // 4 vertices, 2 give 2 and 3 give 4.
    ASSERT_EQ(data.size(), 4u + 2u + 4u) << "luff 2 segments, section 1, seam 2";
    EXPECT_TRUE(lines[0]->m_lines->GetVertexColors());
    const auto colour = [&](std::size_t i) {
        return std::vector<int>{data[i].colour[0], data[i].colour[1], data[i].colour[2], data[i].colour[3]};
    };
    // With that layout the luff takes vertices 0 to 3, the section 4 and 5, and the seam 6 to 9.
    EXPECT_EQ(colour(0), (std::vector<int>{0, 0, 0, 255})) << "luff";
    EXPECT_EQ(colour(4), (std::vector<int>{0, 255, 0, 255})) << "section";
    EXPECT_EQ(colour(9), (std::vector<int>{0, 0, 255, 255})) << "seam";
    // Vertex 3 ends the last luff segment and carries the z of the third luff point unscaled.
    EXPECT_FLOAT_EQ(data[3].z, 1000000.0f);
    EXPECT_EQ(lines[0]->m_style.colour[0], 1.0f);
    EXPECT_EQ(lines[0]->m_style.width, 1.0f);
}

} // namespace designimporttest
