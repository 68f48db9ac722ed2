// The patch lines of an imported 3DM design among the design scene's patch outlines on
// the reference main: one orange list of strips under the plain line style, placed
// after the plies' own outlines; other imported kinds stay out of the outlines.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "patches/CLensFootPatch.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace designpatchlinestest {

// Gives the tests the scene's protected state through SceneLookups. The constructors are inherited
// unchanged because the fixture builds the scene itself.
class PatchLinesScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using SceneLookups::SceneLookups;
    // The outline lists of one sail hang under the node {21, sailId}, so the id must be the one
    // handed to the rebuild, 100 in these tests.
    std::vector<QV3DLinesEntity*> OutlinesOf(int sailId) const { return LinesOf({21, sailId}); }
};

using DesignPatchLinesTest = SailSceneFixture<PatchLinesScene>;

// The outline entities of the reference main drawn without an import, then with one.
struct PatchLinesRun {
    // Only a count is kept of the first build, because the later rebuilds replace its entities and
    // pointers to them would say nothing about the result.
    std::size_t before = 0;
    // These entities belong to the scene and stand for its last rebuild, so the checks read them
    // before anything is built again.
    std::vector<QV3DLinesEntity*> after;
};

// Builds the outlines once without the design and counts them, then attaches the design and builds
// again. Both tests compare against that first count, so the import must not be set on the sail
// beforehand.
PatchLinesRun OutlinesWithImport(PatchLinesScene& scene, CBasicSail& sail, CRireVavuruImport3DM* design)
{
    std::vector<unsigned> table{10, 11};
    PatchLinesRun run;
    scene.RebuildElementsSailPatchOutlines(&sail, 100, table);
    run.before = scene.OutlinesOf(100).size();
    sail.SetImportData3DM(design);
    scene.RebuildElementsSailPatchOutlines(&sail, 100, table);
    // The second build with the same import shows that lists are replaced. If they were appended,
    // the final count would grow with each call.
    scene.RebuildElementsSailPatchOutlines(&sail, 100, table);
    run.after = scene.OutlinesOf(100);
    return run;
}

TEST_F(DesignPatchLinesTest, PatchLinesAreOneOrangeStripListAfterThePlyOutlines)
{
    auto* design = new CRireVavuruImport3DM;
    // The four lines have 3, 0, 1 and 2 points. A line of n points gives n - 1 segments, so they
    // add 2 + 0 + 0 + 1 = 3 segments.
    design->GetPatchLines().push_back({0.0, {{0, 0, 0}, {100000, 2000, 50000}, {150000, 4000, 0}}});
    design->GetPatchLines().push_back({0.0, {}});
    design->GetPatchLines().push_back({0.0, {{7, 0, 0}}});
    design->GetPatchLines().push_back({0.0, {{300000, 0, 300000}, {320000, 0, 310000}}});
    // The seam is a decoy: were it drawn among the outlines, the vertex or list count below would
    // be too high.
    design->GetSeams().push_back({0.0, {{0, 0, 200000}, {400000, 0, 200000}}});
    // A stack ply at the tack and the lens foot give an outline list on either side.
    int index = 0;
    CSailPatch* tack = main->GetPatch(PatchLocation::Tack, 0, index);
    ASSERT_NE(tack, nullptr);
    auto* ply = new CPatchLayer(main.get(), tack, 30.0, 30.0, CPatchLayer::Stack, false, false);
    ply->UpdateOutline(false);
    tack->GetLayerList() = {ply};
    ASSERT_NE(main->GetLensFootPatch(), nullptr);
    // The lens foot has to be active before the outlines are built, as it supplies the list that
    // follows the imported one.
    main->GetLensFootPatch()->SetActive(true);
    const PatchLinesRun run = OutlinesWithImport(scene, *main, design);

    ASSERT_EQ(run.before, 2u) << "the ply's segments and the lens foot";
    ASSERT_EQ(run.after.size(), 3u) << "one list more, replaced by a rebuild";
    EXPECT_FALSE(run.after[0]->m_lines->GetVertexColors());
    EXPECT_FALSE(run.after[2]->m_lines->GetVertexColors());
    // Index 1 of three: the ply's list comes first and the lens foot's last. Vertex colours tell
    // the imported list from those two.
    const std::size_t imported = 1;
    ASSERT_TRUE(run.after[imported]->m_lines->GetVertexColors()) << "between the plies' and the details' lists";

    const auto& data = run.after[imported]->m_lines->GetData();
    ASSERT_EQ(data.size(), 4u + 2u) << "two segments and one; the empty and one-point lines add none";
    // Segments are stored as pairs of ends, so the middle point of the three-point line appears
    // twice, as the end of one and the start of the next.
    const float expected[][3] = {{0, 0, 0},           {100000, 2000, 50000}, {100000, 2000, 50000},
                                 {150000, 4000, 0},   {300000, 0, 300000},   {320000, 0, 310000}};
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_FLOAT_EQ(data[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(data[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(data[i].z, expected[i][2]) << i;
        EXPECT_EQ(std::vector<int>(data[i].colour, data[i].colour + 4), (std::vector<int>{255, 128, 0, 255})) << i;
    }
    const QV3DLinesStyle& style = run.after[imported]->m_style;
    // The orange is carried by the vertices alone, while the line style keeps plain white.
    EXPECT_EQ(std::vector<float>(style.colour, style.colour + 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(style.width, 1.0f);
    EXPECT_FALSE(style.stipple);
    EXPECT_FALSE(style.noDepthTest);
    EXPECT_FLOAT_EQ(style.depthBias, -0.0005f) << "the default style's bias";
}

TEST_F(DesignPatchLinesTest, AnImportWithoutPatchLinesAddsNothing)
{
    auto* design = new CRireVavuruImport3DM;
    // Seams and sections are filled and patch lines left empty, so a list added for either of the
    // other kinds would change the count.
    design->GetSeams().push_back({0.0, {{0, 0, 200000}, {400000, 0, 200000}}});
    design->GetSections().push_back({0.5, {{0, 0, 500000}, {200000, 10000, 500000}}});
    const PatchLinesRun run = OutlinesWithImport(scene, *main, design);
    EXPECT_EQ(run.after.size(), run.before);
    for (const QV3DLinesEntity* entity : run.after)
        EXPECT_FALSE(entity->m_lines->GetVertexColors());
}

} // namespace designpatchlinestest
