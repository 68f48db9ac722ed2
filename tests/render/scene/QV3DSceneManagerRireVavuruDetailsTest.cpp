// The design scene's sail details on the reference main with the details a
// sailmaker adds: draft stripes, a reef, tell-tales, windows, spreader marks and a
// Cunningham line.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"

#include "examples/reference/ReferenceDesigns.h"
#include "render/LineList3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailWindow.h"
#include "sail/details/SailWindowLinkGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace designdetailstest {

using referencedesigns::SailKind;

// Adds details to the reference main, rebuilds them and checks the entities the scene then holds.
// The scene class opens the entity lists to the tests, which tell line details apart by width: 3
// for reef and Cunningham lines, 2 for picture markers and 1 for spreader marks, tell-tales and
// windows. The lookups do not filter by node, so a test adds only details it can separate by width
// and creation order. Several tests rebuild more than once, because old entities must be replaced.
class DetailScene : public QV3DSceneManagerRireVavuru {
public:
    using QV3DSceneManagerRireVavuru::QV3DSceneManagerRireVavuru;
    std::vector<QV3DModelEntity*> Meshes() const { return m_entities; }
    // Line entities of the details node, by width then creation order.
    std::vector<QV3DLinesEntity*> LinesOfWidth(float width) const
    {
        // Widths are compared exactly, which works for small whole numbers since a float holds
        // them without rounding.
        std::vector<QV3DLinesEntity*> out;
        for (QV3DLinesEntity* e : m_lineEntities)
            if (e->m_style.width == width)
                out.push_back(e);
        return out;
    }
};

class DesignDetailsTest : public SailSceneFixture<DetailScene> {
protected:
    // Counts vertices, not segments: a cross of two arms has four.
    std::size_t Vertices(const QV3DLinesEntity* e) const { return e->m_lines->GetData().size(); }
};

TEST_F(DesignDetailsTest, DetailsAreReplacedNotAddedAndEachTakesItsStyle)
{
    main->GetDraftStripes().push_back(new CSailDraftStrip(25.0, 25.0));
    main->GetDraftStripes().push_back(new CSailDraftStrip(50.0, 50.0));
    main->GetReefingPoints().push_back(new CSailReefPoint(15.0, 15.0, 5, 0, 0));
    main->SetUseRollerReefing(false);
    main->SetHasCunningham(true);
    main->SetCunninghamHeight(5.0);
    main->SetMarkSpreaders(true);
    // Run twice so that a rebuild which added to the old entities would show up as doubled counts
    // below.
    for (int pass = 0; pass < 2; ++pass)
        scene.RebuildElementsSailDetails(main.get(), 100);
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());

    const auto meshes = scene.Meshes();
    ASSERT_EQ(meshes.size(), 1u) << "one ribbon model for all stripes, once";
    EXPECT_EQ(meshes[0]->m_materialId, scene.GetMaterialId(DetailScene::DraftStripesMaterial));
    float stripe[4];
    main->GetDraftStripeCol().GetFloatVec(stripe);
    EXPECT_EQ(meshes[0]->m_colour[0], stripe[0]);
    // Id 0 means the material was not made.
    EXPECT_EQ(scene.GetMaterialId(DetailScene::SlidesMaterial), 0u) << "no slides, no slides material";

    // Reef crosses and line ends, then the Cunningham line: both three wide.
    const auto thick = scene.LinesOfWidth(3.0f);
    ASSERT_EQ(thick.size(), 2u);
    const auto& reef = thick[0]->m_lines->GetData();
    // Also protects the next line, where taking 8 from a smaller unsigned size would wrap round to
    // a huge number.
    ASSERT_GT(reef.size(), 8u);
    // A cross has 4 vertices, and the two segments at each end add 8 in all, so three crosses
    // would make 20.
    EXPECT_EQ((reef.size() - 8) % 4, 0u) << "whole crosses plus two end segments at each end";
    // The crosses come before the end segments, so vertices 0 to 3 are the first cross: 0 and 1
    // its vertical arm, 2 and 3 its horizontal one.
    EXPECT_FLOAT_EQ(reef[0].z - reef[1].z, 1000.0f) << "vertical arm first";
    EXPECT_FLOAT_EQ(reef[3].x - reef[2].x, 1000.0f);
    EXPECT_EQ(Vertices(thick[1]), 4u) << "the Cunningham line: two segments";

    const auto marks = scene.LinesOfWidth(1.0f);
    ASSERT_EQ(marks.size(), 1u);
    const auto& spreader = marks[0]->m_lines->GetData();
    ASSERT_FALSE(spreader.empty());
    EXPECT_EQ(spreader.size() % 4, 0u);
    EXPECT_FLOAT_EQ(spreader[1].x - spreader[0].x, 2000.0f) << "horizontal arm first";
}

TEST_F(DesignDetailsTest, ASpreaderThatMissesTheSailGetsNoMarkAtTheOrigin)
{
    main->SetMarkSpreaders(true);
    main->SetDisplayReefingPoint(-1);
    // Rebuilds and returns a copy of the mark vertices, or an empty list if no mark was drawn, so
    // results from before and after a change can be compared.
    auto crosses = [&] {
        scene.RebuildElementsSailDetails(main.get(), 100);
        const auto marks = scene.LinesOfWidth(1.0f);
        return marks.empty() ? std::vector<LineList3D::Vertex>() : marks[0]->m_lines->GetData();
    };
    const auto both = crosses();
    ASSERT_EQ(both.size(), 8u) << "two spreaders, a cross each";
    // Lengthened so far that this spreader no longer meets the sail; its cross must vanish while
    // the other stays.
    boat.rig->GetSpreaders()[0]->SetLength(2000000);
    const auto one = crosses();
    ASSERT_EQ(one.size(), 4u);
    // A cross centred on the origin would have the ends of its 2000 wide arm at x = -1000 and
    // 1000, which fails this limit.
    for (const auto& p : one)
        EXPECT_GT(std::fabs(p.x) + std::fabs(p.z), 1000.0f) << "nothing at the origin";
}

TEST_F(DesignDetailsTest, TellTaleColoursSwapWithTheTackShown)
{
    main->GetTellTales().push_back(new CSailTellTale(50.0, 20000, 5000, 2));
    for (const bool starboard : {false, true}) {
        main->SetShowStarboardTack(starboard);
        scene.RebuildElementsSailDetails(main.get(), 100);
        // Two entities, one per side. The first is red and turns green when the starboard tack is
        // shown; the second turns red then.
        const auto tales = scene.LinesOfWidth(1.0f);
        ASSERT_EQ(tales.size(), 2u) << starboard;
        EXPECT_EQ(tales[0]->m_style.colour[0], starboard ? 0.0f : 1.0f) << starboard;
        EXPECT_EQ(tales[0]->m_style.colour[1], starboard ? 1.0f : 0.0f) << starboard;
        EXPECT_EQ(tales[1]->m_style.colour[0], starboard ? 1.0f : 0.0f) << starboard;
    }
}

TEST_F(DesignDetailsTest, WindowLinkLoopsAreDrawnOnlyWhenEveryIndexExists)
{
    // Eight windows, at 10, 20 and so on up to 80, have the indices 0 to 7.
    for (int i = 0; i < 8; ++i)
        main->GetWindows().push_back(new CSailWindow(main.get(), 10.0 + 10.0 * i, 30.0, CString("W")));
    // Returns 0 unless there is exactly one thin line entity, so the check that the first count is
    // above zero also confirms that windows and links share one.
    auto drawn = [&] {
        scene.RebuildElementsSailDetails(main.get(), 100);
        const auto lines = scene.LinesOfWidth(1.0f);
        return lines.size() == 1 ? Vertices(lines[0]) : 0u;
    };
    const std::size_t windowsOnly = drawn();
    ASSERT_GT(windowsOnly, 0u);
    SailWindowLinkGroup group;
    group.m_windows = {2, 5, 8};
    main->GetWindowLinks().push_back(group);
    // One bad index drops the whole loop; the links between windows 2 and 5 are not drawn either.
    EXPECT_EQ(drawn(), windowsOnly) << "index 8 is outside the list";
    // The list holds its own copy of the group, so the change is made there and not in the local
    // one.
    main->GetWindowLinks().back().m_windows = {2, 5, 7};
    EXPECT_GT(drawn(), windowsOnly);
}

TEST_F(DesignDetailsTest, PictureMarkersKeepTheirOwnColoursAndAreReplaced)
{
    scene.RebuildElementsSailImageMarkers(main.get(), 100);
    EXPECT_EQ(scene.GetNumLineEntities(), 0) << "no pictures";
    main->GetImages().push_back(new CSailImage(main.get(), 40.0, 30.0, CString("P")));
    for (int pass = 0; pass < 2; ++pass)
        scene.RebuildElementsSailImageMarkers(main.get(), 100);
    const auto markers = scene.LinesOfWidth(2.0f);
    ASSERT_EQ(markers.size(), 1u);
    // Counts line entities of every width, so after two passes the marker is the only one in the
    // scene.
    EXPECT_EQ(scene.GetNumLineEntities(), 1);
    // The colours sit on the vertices, which lets one entity show several.
    EXPECT_TRUE(markers[0]->m_lines->GetVertexColors());
    EXPECT_FALSE(markers[0]->m_lines->Empty());
}

} // namespace designdetailstest
