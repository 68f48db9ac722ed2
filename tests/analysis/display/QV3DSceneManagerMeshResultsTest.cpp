// The membrane results in the analysis scene: principal stress crosses, corner tension
// arrows in the palette, wrinkle hatches, the von Mises texture and its range, and the
// fibre-group strain lines, on hand-built lattices with results written by hand.
#include "AnalysisSceneFixtures.h"

#include "geometry/ModelRounding.h"
#include "render/ColourMapUtils.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DTextureResource.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace analysisresultsdisplaytest {

using analysisscene::AnalysisSceneTest;
using analysisscene::DisplayFem;

// The vertices are stored as floats, which is why the tests compare the widened values with a
// tolerance. The index is not checked.
Point3d ResultsVertex(const LineList3D& lines, size_t i)
{
    const LineList3D::Vertex& v = lines.GetData()[i];
    return Point3d(v.x, v.y, v.z);
}

class ResultsDisplayTest : public AnalysisSceneTest {
protected:
    // The scene is given the address of the list, so the list is kept in the fixture and not in a
    // local variable. It holds plain pointers; the analyses stay owned by the test. Calling this
    // again rebuilds the entries for the new set.
    void Use(std::vector<StructAnalysisFEM*> analyses)
    {
        list = std::move(analyses);
        scene.InitAnalysisNodes(&list, nullptr);
    }
    std::vector<StructAnalysisFEM*> list;
};

TEST_F(ResultsDisplayTest, StressCrossesHaveArmsOfASixthOfTheLongestEdgeAndSkipAZeroVector)
{
    auto fem = analysisscene::StructWithResults(5, 4, 3.0, 6.0, 10.0);
    // No direction at all for element 0.
    fem->m_prinAngle[0] = std::numeric_limits<float>::quiet_NaN();
    Use({fem.get()});
    const int elems = fem->GetNumElems();
    struct Case {
        MeshConsts::StructPrinVecMode mode;
        std::vector<float> reds;
    };
    // The expected colours are listed in drawing order, so with both principals the first
    // direction's lines must come before the second's.
    for (const Case& c : {Case{MeshConsts::BothPrincipal, {245.0f / 255, 70.0f / 255}},
                          Case{MeshConsts::FirstPrincipal, {245.0f / 255}},
                          Case{MeshConsts::SecondPrincipal, {70.0f / 255}}}) {
        SCOPED_TRACE(c.mode);
        scene.RebuildStructPrincStress(false, c.mode);
        const auto lists = scene.LinesOf({46, 1000});
        ASSERT_EQ(lists.size(), 1 + c.reds.size()) << "the mesh lines first";
        for (size_t k = 0; k < c.reds.size(); ++k) {
            const QV3DLinesEntity& crosses = *lists[k + 1];
            EXPECT_FLOAT_EQ(crosses.m_style.colour[0], c.reds[k]);
            const LineList3D& data = *crosses.m_lines;
            // Two vertices an element, with element 0 left out: the 24 triangles of a 5 by 4
            // lattice give 2 x 23 = 46.
            ASSERT_EQ(data.GetData().size(), static_cast<size_t>(2 * (elems - 1)));
            for (int e = 1; e < elems; e += 7) {
                // Skipping element 0 moves the others up by one, so element e is line e - 1;
                // element 8 has vertices 14 and 15.
                const double arm = (ResultsVertex(data, 2 * (e - 1) + 1) - ResultsVertex(data, 2 * (e - 1))).norm();
                // A line runs through the centre with an arm on either side, so its full length is
                // two sixths of the longest edge: 0.3 for an edge of 0.9.
                EXPECT_NEAR(arm, fem->GetStartingMesh()->GetElemMaxEdgeLength(e) / 3, 1e-5);
            }
        }
    }
}

TEST_F(ResultsDisplayTest, CornerArrowsTakeThePaletteColourOfTheirTensionAndNeedAValidAngle)
{
    auto fem = analysisscene::StructWithResults(5, 4, 3.0, 6.0, 10.0);
    Use({fem.get()});
    scene.RebuildStructCornerTensions();
    struct Corner {
        Point3d tension;
        bool valid;
        QV3DSceneManagerMesh::MeshMaterialSlot material;
    };
    Corner corners[3] = {{fem->GetTackTension(), false, QV3DSceneManagerMesh::TackArrowMaterial},
                         {fem->GetClewTension(), false, QV3DSceneManagerMesh::ClewArrowMaterial},
                         {fem->GetHeadTension(), false, QV3DSceneManagerMesh::HeadArrowMaterial}};
    // The angle getters report through this flag whether the corner has a usable direction. The
    // angles themselves are not needed here.
    fem->GetTackTensionAngle(corners[0].valid);
    fem->GetClewTensionAngle(corners[1].valid);
    fem->GetHeadTensionAngle(corners[2].valid);
    // The colour range covers all three corners, also one that gets no arrow for want of a valid
    // angle. Leaving such a corner out would shift the colours of the others.
    double lo = corners[0].tension.norm(), hi = lo;
    size_t arrows = 0;
    for (const Corner& c : corners) {
        lo = std::min(lo, c.tension.norm());
        hi = std::max(hi, c.tension.norm());
        arrows += c.valid && c.tension.norm() > 0;
    }
    // Without an arrow the colour loop below would pass without checking anything.
    ASSERT_GT(arrows, 0u) << "the fixture's loads pull at some corner";
    const auto models = scene.EntitiesOf({46, 1000});
    ASSERT_EQ(models.size(), 1 + arrows);
    EXPECT_EQ(models[0]->m_materialId, scene.GetMeshMaterialId(QV3DSceneManagerMesh::CornerMeshMaterial));
    for (const Corner& c : corners) {
        // Written as "not greater than zero" so that a NaN tension is skipped as well.
        if (!c.valid || !(c.tension.norm() > 0))
            continue;
        float rgb[3];
        ColourMapUtils::GetRGB(static_cast<float>(c.tension.norm()), static_cast<float>(lo), static_cast<float>(hi),
                               rgb);
        const ModelMaterial& m = *system.GetMaterial(scene.GetMeshMaterialId(c.material));
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(m.m_diffuse[k], rgb[k] / 255.0f) << "a material colour runs from 0 to 1";
        // With the depth test off the arrow stays visible where the sail's surface lies in front
        // of it.
        EXPECT_TRUE(m.m_depthTestDisabled);
    }
}

TEST_F(ResultsDisplayTest, AGaffTopsailTakesTheTopsailTensionsWithItsClewAtTheHeadLeech)
{
    auto fem = analysisscene::StructWithResults(5, 4, 3.0, 6.0, 10.0);
    // The type is changed before the rebuild, which chooses the tensions and the clew's position
    // by it.
    fem->Mesh().m_sailType = CBasicSail::GaffTopsail;
    Use({fem.get()});
    bool valid = false;
    fem->GetClewTensionAngleTopsail(valid);
    const Point3d tension = fem->GetClewTensionTopsail();
    // Without a valid angle and a positive tension no arrow is due, so there would be nothing to
    // locate.
    if (!valid || !(tension.norm() > 0))
        GTEST_SKIP() << "the lattice's loads give the topsail's clew no tension";
    scene.RebuildStructCornerTensions();
    const unsigned clewMaterial = scene.GetMeshMaterialId(QV3DSceneManagerMesh::ClewArrowMaterial);
    const Point3d headLeech = fem->GetStartingMesh()->GetHeadLeech();
    const Point3d clew = fem->GetStartingMesh()->GetClew();
    int arrows = 0;
    for (QV3DModelEntity* entity : scene.EntitiesOf({46, 1000})) {
        if (entity->m_materialId != clewMaterial)
            continue;
        ++arrows;
        // The arrow is located by its closest vertex to each corner. It must come within 0.2 of
        // the head leech and stay more than 1 away from the lattice's own clew, which rules out an
        // arrow drawn at the usual place.
        double nearest = 1e300, nearestClew = 1e300;
        for (const ModelVertex& v : entity->m_resource->m_model->Vertices()) {
            const Point3d p(v.position.x, v.position.y, v.position.z);
            nearest = std::min(nearest, (p - headLeech).norm());
            nearestClew = std::min(nearestClew, (p - clew).norm());
        }
        EXPECT_LT(nearest, 0.2);
        EXPECT_GT(nearestClew, 1.0);
    }
    // The distance checks run only for arrows that were found, so this count is what fails when
    // there is none.
    EXPECT_EQ(arrows, 1);
}

TEST_F(ResultsDisplayTest, AWrinkleHatchRunsAcrossItsDirectionAtTheLuffsThousandthOverTheAmount)
{
    struct Case {
        double amount;
        double spacing;
    };
    // The luff passed below is 10, and a thousandth of it is 0.01. An amount of 1 keeps that
    // spacing and an amount of 2 halves it to 0.005, so a stronger wrinkle is hatched more
    // densely.
    for (const Case& c : {Case{1.0, 0.01}, Case{2.0, 0.005}}) {
        SCOPED_TRACE(c.amount);
        LineList3D list;
        list.Begin(LineList3D::Lines, 0);
        scene.GetWrinkledElementLines(&list, Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1),
                                      Point2d(c.amount, 0.0), 10.0);
        ASSERT_GE(list.GetData().size(), 8u);
        ASSERT_LE(list.GetData().size(), 40u) << "at most twenty lines";
        std::set<double> across;
        for (size_t v = 0; v + 1 < list.GetData().size(); v += 2) {
            const Point3d a = ResultsVertex(list, v), b = ResultsVertex(list, v + 1);
            EXPECT_NEAR(a.x, b.x, 1e-6) << "perpendicular to the wrinkle's direction (x)";
            // The position is counted in spacings and rounded to a thousandth, so float noise does
            // not make two entries of one line.
            across.insert(std::round(a.x / c.spacing * 1e3) / 1e3);
        }
        for (double k : across)
            EXPECT_NEAR(k, std::round(k), 1e-3) << "lines a whole number of spacings apart";
        // The set is sorted, so its last element is the line with the largest x: 10 spacings are x
        // = 0.1 for an amount of 1 and x = 0.05 for an amount of 2.
        EXPECT_NEAR(*across.rbegin(), 10.0, 1e-3) << "the first line ten spacings in";
    }

    // Only the first analysis has wrinkled elements, so its node gets the mesh lines and a hatch
    // list, and the calm one the mesh lines alone.
    auto fem = analysisscene::StructWithResults(5, 4, 3.0, 6.0, 10.0, {0, 5});
    auto calm = analysisscene::StructWithResults(5, 4, 3.0, 6.0, 10.0);
    Use({fem.get(), calm.get()});
    scene.RebuildStructWrinkles();
    ASSERT_EQ(scene.LinesOf({46, 1000}).size(), 2u);
    EXPECT_EQ(scene.LinesOf({46, 1000})[0]->m_style.colour[0], 1.0f);
    EXPECT_EQ(scene.LinesOf({46, 1000})[1]->m_style.colour[2], 1.0f);
    EXPECT_EQ(scene.LinesOf({46, 1001}).size(), 1u) << "no wrinkle, no hatch list";
}

TEST_F(ResultsDisplayTest, VonMisesRangeSpansTheSailsWithResultsAndTakesTheUserRangeWhateverTheSwitch)
{
    auto small = analysisscene::StructWithResults(4, 3, 3.0, 6.0, 10.0);  // 12 elements
    auto large = analysisscene::StructWithResults(5, 5, 3.0, 6.0, 10.0);  // 32 elements
    auto unsolved = analysisscene::StructWithoutResults(4, 3, 3.0, 6.0, 10.0);
    Use({unsolved.get(), small.get(), large.get()});
    // The starting values are none that the results contain, so an untouched limit can be told
    // from a computed one.
    double lo = 7.0, hi = 9.0;
    scene.GetMinMaxVonm(lo, hi);
    // The two solved sails span 1000 to 12000 and 1000 to 32000. The unsolved one must not pull
    // the minimum down to zero.
    EXPECT_NEAR(lo, 1000.0, 1e-3);
    EXPECT_NEAR(hi, 32000.0, 1e-3);
    // With no results at all the limits are left as they came in, so a caller has to set them
    // before the call.
    Use({unsolved.get()});
    lo = 7.0;
    hi = 9.0;
    scene.GetMinMaxVonm(lo, hi);
    EXPECT_EQ(lo, 7.0);
    EXPECT_EQ(hi, 9.0);

    Use({small.get(), large.get()});
    scene.RebuildStructVonMises();
    const QV3DTextureResource& own = *system.GetTexture(scene.ColourTexture(0));
    // 3 x 6 m fitted into 1024 pixels less one pixel per metre.
    const double scale = 1024.0 / 6.0 - 1;
    // The longer side sets the scale: 1024 / 6 - 1 is about 169.67 pixels a metre, which gives a
    // picture of 509 by 1018.
    EXPECT_EQ(own.m_width, modelunits::roundHalfUp(3 * scale));
    EXPECT_EQ(own.m_height, modelunits::roundHalfUp(6 * scale));
    size_t painted = 0;
    // The loop starts at byte 3 and steps by 4, so it reads the alpha of each pixel; 255 marks a
    // painted one.
    for (size_t p = 3; p < own.m_pixels.size(); p += 4)
        painted += own.m_pixels[p] == 255;
    EXPECT_GT(painted, own.m_pixels.size() / 4 * 95 / 100) << "every pixel inside an element is painted";
    // This has to be a copy: the next rebuild replaces the texture that the reference above points
    // to.
    const std::vector<unsigned char> ownRange = own.m_pixels;
    const auto models = scene.EntitiesOf({46, 1000});
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]->m_materialId, scene.GetSailEntry(0).m_colourMaterial);

    scene.SetEnableUsrMax(false);
    // The range lies inside the computed one of 1000 to 32000, so applying it must change the
    // colours.
    scene.SetUserMax(Point2d(5000.0, 8000.0));
    scene.RebuildStructVonMises();
    EXPECT_FALSE(system.GetTexture(scene.ColourTexture(0))->m_pixels == ownRange)
        << "the user range applies with the switch off";
}

TEST_F(ResultsDisplayTest, AVonMisesRangeOfZeroWidthPaintsOneColour)
{
    auto fem = analysisscene::StructWithResults(4, 3, 3.0, 6.0, 10.0);
    // Equal values make the maximum equal to the minimum, and scaling a value by (v - min) / (max
    // - min) would be 0 / 0.
    fem->m_vonMises = structtest::FemAnalysis::ElementArray(fem->GetNumElems(), 1, [](int) { return 5000.0; });
    Use({fem.get()});
    scene.RebuildStructVonMises();
    const std::vector<unsigned char>& pixels = system.GetTexture(scene.ColourTexture(0))->m_pixels;
    std::set<std::vector<unsigned char>> colours;
    // Pixels outside the elements are not opaque and would otherwise count as a further colour.
    for (size_t p = 0; p + 3 < pixels.size(); p += 4)
        if (pixels[p + 3] == 255)
            colours.insert({pixels[p], pixels[p + 1], pixels[p + 2]});
    // Exactly one: an empty set would mean that nothing was painted.
    EXPECT_EQ(colours.size(), 1u);
}

TEST_F(ResultsDisplayTest, PressureAndVonMisesShareTheEntrysMaterialAndANarrowMeshGetsNoTexture)
{
    auto fem = analysisscene::StructWithResults(4, 3, 3.0, 6.0, 10.0);
    // Fitting 10 m into the picture gives 1024 / 10 - 1 = 101.4 pixels a metre, so the side of 0.2
    // m is only about 20 pixels long.
    auto narrow = analysisscene::StructWithResults(4, 3, 10.0, 0.2, 10.0);
    std::vector<StructAnalysisFEM*> analyses{fem.get(), narrow.get()};
    const std::unique_ptr<AeroMultiSail> aero = analysisscene::ThreeSailSet();
    scene.InitAnalysisNodes(&analyses, aero.get());
    scene.RebuildAeroPressure(*aero);
    const unsigned material = scene.GetSailEntry(0).m_colourMaterial;
    // The id is kept because the von Mises rebuild puts its own texture into the same entry; the
    // material is reused, but the pressure texture must be deleted.
    const unsigned pressure = scene.ColourTexture(0);
    scene.RebuildStructVonMises();
    EXPECT_EQ(scene.GetSailEntry(0).m_colourMaterial, material);
    EXPECT_NE(scene.ColourTexture(0), pressure) << "the last rebuild owns the texture";
    EXPECT_EQ(system.GetTexture(pressure), nullptr);
    EXPECT_TRUE(scene.EntitiesOf({46, 1001}).empty()) << "a side under 50 pixels makes no texture";

    std::vector<Point2d> coords;
    int count = 0;
    const std::unique_ptr<double[]> values(narrow->GetVonMises(count));
    // The function is called directly to show how it refuses: a texture id of 0, which the rebuild
    // must take as a sign to draw no model.
    EXPECT_EQ(scene.CreateColourMapForElemWiseVals(narrow->GetStartingMesh(), values.get(), 0, 1, coords), 0u);
}

TEST_F(ResultsDisplayTest, ElongationPiecesNumberTheLuffsHundredthOverTheSegmentPlusOne)
{
    auto fem = analysisscene::StructWithResults(4, 3, 3.0, 6.0, 10.0);
    Use({fem.get()});
    // The luff is 6 m: its hundredth is 0.06 m.
    auto path = [](double length, int group) {
        CM2Mesh::fibSegment s;
        // From x = 0, so that the length is exactly the one given.
        s.start = Point3d(0.0, 0, 0.2);
        s.end = Point3d(length, 0, 0.2);
        s.group = group;
        return s;
    };
    struct Case {
        double length;
        size_t vertices;
    };
    GlobalSettings& settings = *GetGlobalSettings();
    const bool wasDiscrete = settings.GetUseDiscreteColourMap();
    for (bool discrete : {false, true}) {
        settings.SetUseDiscreteColourMap(discrete);
        // The pieces are the whole part of 0.06 / length, plus one, with two vertices each. A
        // length of 0.1 gives 0 + 1 = 1 piece and 2 vertices, and 0.03 gives 2 + 1 = 3 pieces and
        // 6 vertices. A length of zero cannot be divided by and draws nothing.
        for (const Case& c : {Case{0.1, 2}, Case{0.03, 6}, Case{0.0, 0}}) {
            SCOPED_TRACE(c.length);
            // The second path is long enough to be drawn, so its absence can only come from its
            // group, 3, not being selected.
            fem->Mesh().Elem(0).fibrePaths = {path(c.length, 0), path(0.1, 3)};
            scene.RebuildStructFiberElongation(0.0, 1.0);
            const auto lists = scene.LinesOf({46, 1000});
            // The mesh lines are the first list. With a path of zero length no strain list may be
            // added, not even an empty one.
            ASSERT_EQ(lists.size(), c.vertices > 0 ? 2u : 1u) << "a group not selected draws nothing";
            if (c.vertices > 0) {
                EXPECT_EQ(lists[1]->m_lines->GetData().size(), c.vertices);
            }
        }
    }
    // The setting is shared by the whole process and this fixture does not restore it, so the test
    // does so itself.
    settings.SetUseDiscreteColourMap(wasDiscrete);
}

} // namespace analysisresultsdisplaytest
