// The legends of the analysis scene: the bar's place in the view, its bands and labels
// in the continuous and banded palettes, the ranges the pressure and von Mises legends
// show, and the line keys of the mesh views.
#include "AnalysisSceneFixtures.h"

#include "render/ColourMapUtils.h"
#include "render/Model2D.h"
#include "render/QV3DCADCamera.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace analysisoverlaystest {

using analysisscene::AnalysisSceneTest;
using analysisscene::OverlayText;

// The box of rectangle k (six vertices) of a 2D model: x0, y0, x1, y1 as drawn.
struct Box {
    // The y axis runs upwards in these views, so low is the smaller y and high the larger.
    float left, low, right, high;
};

// The extremes are taken over all six vertices, so the order in which the two triangles are wound
// does not matter. The index is not checked: rectangle 127 reads vertices 762 to 767 and needs a
// model of at least 768.
Box RectOf(const Model2D& model, size_t k)
{
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t v = 6 * k; v < 6 * k + 6; ++v) {
        const Model2D::Vertex& p = model.GetData()[v];
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.low = std::min(box.low, p.y);
        box.high = std::max(box.high, p.y);
    }
    return box;
}

// Four significant digits, the same form as the legend's labels: 1000 stays "1000", while 12000
// has five digits before the point and turns into "1.2e+04".
std::string Formatted(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The palette settings are shared by the whole process, so the fixture saves them before a test
// changes them and puts them back afterwards.
class OverlaysTest : public AnalysisSceneTest {
protected:
    void SetUp() override
    {
        AnalysisSceneTest::SetUp();
        // The pixel positions expected in the tests belong to a view of 800 by 600.
        camera.m_width = 800;
        camera.m_height = 600;
        wasDiscrete = settings.GetUseDiscreteColourMap();
        wasChunks = settings.GetColourMapDiscreteChunks();
        scene.InitAnalysisNodes(nullptr, nullptr);
    }
    void TearDown() override
    {
        // The restore sits in TearDown because gtest runs it even when an ASSERT has left the test
        // body early; otherwise a failed test would pass its palette on to the next one.
        settings.SetUseDiscreteColourMap(wasDiscrete);
        settings.SetColourMapDiscreteChunks(wasChunks);
        AnalysisSceneTest::TearDown();
    }
    // ASSERT cannot be used in a function that returns a value, so the count is only expected
    // here, and at(0) throws on an empty node instead of reading past the end. Call this again
    // after a rebuild instead of keeping the reference.
    const Model2D& Bar()
    {
        const auto items = scene.ItemsOf(QV3DSceneManagerMesh::kOverlays);
        EXPECT_EQ(items.size(), 1u) << "no font here: the bar is the only item";
        return *items.at(0)->m_model;
    }

    QV3DCADCamera camera;
    GlobalSettings& settings = *GetGlobalSettings();
    bool wasDiscrete = false;
    int wasChunks = 8;
};

TEST_F(OverlaysTest, AContinuousBarStandsAtTheViewsRightWithItsEndsLabelled)
{
    settings.SetUseDiscreteColourMap(false);
    scene.RebuildOverlaysFiberElongation(0, -2.0, 10.0, camera);
    const Model2D& bar = Bar();
    // Each of the 128 palette colours gets its own rectangle of two triangles, six vertices.
    ASSERT_EQ(bar.GetData().size(), 6u * 128u);
    const Box first = RectOf(bar, 0), last = RectOf(bar, 127);
    EXPECT_FLOAT_EQ(first.left, 620.0f);
    EXPECT_FLOAT_EQ(first.right, 650.0f);
    EXPECT_FLOAT_EQ(first.high, 480.0f) << "the highest value at y0, the top";
    EXPECT_FLOAT_EQ(first.low, 478.5f) << "1.5 pixels a band";
    // 128 bands of 1.5 pixels make 192, and 480 - 192 = 288.
    EXPECT_FLOAT_EQ(last.low, 288.0f);
    // Rectangle 0 is the top band and takes the last palette entry. Adding 0.5 before the cast
    // rounds to the nearest byte, where the cast alone would cut off the fraction.
    EXPECT_EQ(bar.GetData()[0].r, static_cast<unsigned char>(ColourMapUtils::GetPaletteCol(127).r * 255 + 0.5f));
    EXPECT_EQ(bar.GetData()[6 * 127].b, static_cast<unsigned char>(ColourMapUtils::GetPaletteCol(0).b * 255 + 0.5f));
    ASSERT_EQ(scene.texts.size(), 3u);
    const OverlayText& title = scene.texts[0];
    EXPECT_EQ(title.text, "Strain (%)");
    // The title lines up with the bar's left edge and stands 40 pixels above its top.
    EXPECT_EQ(title.at.x, 620.0);
    EXPECT_EQ(title.at.y, 520.0);
    EXPECT_EQ(scene.texts[1].text, "-2");
    // The labels begin 5 pixels to the right of the bar, which ends at 650. The lower one sits 5
    // below the foot at 288, the upper one 10 below the top at 480.
    EXPECT_EQ(scene.texts[1].at.x, 655.0);
    EXPECT_EQ(scene.texts[1].at.y, 283.0) << "the lowest value at the foot";
    EXPECT_EQ(scene.texts[2].text, "10");
    EXPECT_EQ(scene.texts[2].at.y, 470.0);
}

TEST_F(OverlaysTest, EightChunksUseEveryBandsMiddleColourAndLabelItsMiddle)
{
    settings.SetUseDiscreteColourMap(true);
    settings.SetColourMapDiscreteChunks(8);
    // A range of 0 to 128 makes each label equal to the palette index of its band's middle, so
    // colour and text can be checked with the same expression.
    scene.RebuildOverlaysFiberElongation(0, 0.0, 128.0, camera);
    const Model2D& bar = Bar();
    ASSERT_EQ(bar.GetData().size(), 6u * 8u);
    ASSERT_EQ(scene.texts.size(), 9u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // The highest band at the top.
        const colourRef colour = ColourMapUtils::GetPaletteCol(8 + 16 * (7 - k));
        // Eight chunks are 16 palette entries wide with their middles at 8, 24 and so on up to
        // 120. Rectangle 0 must therefore show entry 120 and rectangle 7 entry 8.
        EXPECT_EQ(bar.GetData()[6 * static_cast<size_t>(k)].r, static_cast<unsigned char>(colour.r * 255 + 0.5f));
        EXPECT_EQ(bar.GetData()[6 * static_cast<size_t>(k)].g, static_cast<unsigned char>(colour.g * 255 + 0.5f));
        EXPECT_FLOAT_EQ(RectOf(bar, static_cast<size_t>(k)).high, 480.0f - 24.0f * k);
        // Text 0 is the title, so the label of band k is one further on.
        const OverlayText& label = scene.texts[static_cast<size_t>(k) + 1];
        EXPECT_EQ(label.text, Formatted(8 + 16 * (7 - k))) << "min + (max - min) x c / 128";
        // A band is 192 / 8 = 24 pixels high. The label of the top band is at 480 - 12 - 5 = 463,
        // 5 below the band's middle.
        EXPECT_DOUBLE_EQ(label.at.y, 480.0 - 24.0 * k - 12.0 - 5.0);
    }

    // No chunk at all: the continuous bar stands in.
    scene.texts.clear();
    // The palette cannot be divided into zero bands, so the legend has to fall back although the
    // banded palette is still switched on.
    settings.SetColourMapDiscreteChunks(0);
    scene.RebuildOverlaysFiberElongation(0, 0.0, 128.0, camera);
    EXPECT_EQ(Bar().GetData().size(), 6u * 128u);
    EXPECT_EQ(scene.texts.size(), 3u);
}

TEST_F(OverlaysTest, ThePressureLegendTakesTheUserRangeWhateverTheSwitchAndOnlyInItsView)
{
    settings.SetUseDiscreteColourMap(false);
    const std::unique_ptr<AeroMultiSail> aero = analysisscene::ThreeSailSet();
    const double lo = aero->GetMinPressure(), hi = aero->GetMaxPressure(), d = hi - lo;
    struct Case {
        Point2d user;
        double expectedLo, expectedHi;
    };
    // The switch stays off for all three cases. The legend still follows the user's range, whereas
    // the pressure textures return to the full scale when it is off.
    scene.SetEnableUsrMax(false);
    // On a scale of 0 to 100 the ranges 25 to 50, -100 to 50 and -200 to -100 would be labelled 25
    // to 50, 0 to 50 and 0 to 100.
    for (const Case& c : {Case{Point2d(lo + 0.25 * d, lo + 0.5 * d), lo + 0.25 * d, lo + 0.5 * d},
                          Case{Point2d(lo - d, lo + 0.5 * d), lo, lo + 0.5 * d},
                          Case{Point2d(lo - 2 * d, lo - d), lo, hi}}) {
        scene.texts.clear();
        scene.SetUserMax(c.user);
        scene.RebuildOverlaysAero(0, *aero, MeshConsts::AeroPressure, camera);
        ASSERT_EQ(scene.texts.size(), 3u);
        EXPECT_EQ(scene.texts[0].text, "Pressure (Pa)");
        EXPECT_EQ(scene.texts[1].text, Formatted(c.expectedLo));
        EXPECT_EQ(scene.texts[2].text, Formatted(c.expectedHi));
    }
    // The loop has left a pressure bar in the node, so an empty node here shows that the old
    // legend is removed even when the view has none of its own.
    scene.RebuildOverlaysAero(0, *aero, MeshConsts::AeroPressureCoeff, camera);
    EXPECT_TRUE(scene.ItemsOf(QV3DSceneManagerMesh::kOverlays).empty()) << "emptied, and nothing for view 16";
}

TEST_F(OverlaysTest, StructuralViewsShowTheirLegendOrKeyAndOtherViewsNothing)
{
    settings.SetUseDiscreteColourMap(false);
    auto fem = analysisscene::StructWithResults(4, 3, 3.0, 6.0, 10.0);
    std::vector<StructAnalysisFEM*> analyses{fem.get()};
    scene.InitAnalysisNodes(&analyses, nullptr);

    scene.RebuildOverlaysStruct(0, MeshConsts::StructVonMises, camera);
    ASSERT_EQ(scene.texts.size(), 3u);
    EXPECT_EQ(scene.texts[0].text, "Von Mises Stress (Pa)");
    EXPECT_EQ(scene.texts[1].text, "1000");
    // The fixture's 12 elements carry stresses from 1000 to 12000, and four significant digits
    // turn the upper limit into this form.
    EXPECT_EQ(scene.texts[2].text, "1.2e+04");

    scene.texts.clear();
    scene.RebuildOverlaysStruct(0, MeshConsts::StructDeformedMesh, camera);
    ASSERT_EQ(scene.texts.size(), 2u);
    EXPECT_EQ(scene.texts[0].text, "Deformed Mesh");
    EXPECT_EQ(scene.texts[0].colour.g, 1.0f);
    EXPECT_EQ(scene.texts[1].text, "Original Mesh");
    EXPECT_EQ(scene.texts[1].at.y, 480.0);
    const Model2D& keys = Bar();
    // Both keys are rectangles in one model, 2 x 6 vertices, so Bar still finds a single item.
    ASSERT_EQ(keys.GetData().size(), 12u);
    EXPECT_FLOAT_EQ(RectOf(keys, 0).left, 510.0f);
    // The first key's rectangle has its top at 506 and the second its foot at 484, so the two rows
    // follow the order of the texts.
    EXPECT_FLOAT_EQ(RectOf(keys, 0).high, 506.0f);
    EXPECT_FLOAT_EQ(RectOf(keys, 1).low, 484.0f);

    scene.texts.clear();
    scene.RebuildOverlaysStruct(0, MeshConsts::StructWrinkles, camera);
    ASSERT_EQ(scene.texts.size(), 1u);
    EXPECT_EQ(scene.texts[0].text, "Wrinkled Element");
    // The key has to match the lines it explains: the wrinkle hatches are drawn with full blue as
    // well.
    EXPECT_EQ(scene.texts[0].colour.b, 1.0f);
    EXPECT_EQ(Bar().GetData().size(), 6u);

    scene.texts.clear();
    // The wrinkle key from the step before is still in the node and must go, although this view
    // puts nothing in its place.
    scene.RebuildOverlaysStruct(0, MeshConsts::StructMesh, camera);
    EXPECT_TRUE(scene.texts.empty());
    EXPECT_TRUE(scene.ItemsOf(QV3DSceneManagerMesh::kOverlays).empty());
}

} // namespace analysisoverlaystest
