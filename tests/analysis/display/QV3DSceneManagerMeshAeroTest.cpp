// The aerodynamic results in the analysis scene: pressure textures in the user's range,
// the centre of effort and force, the coefficient strips over the reference frame (on a
// turned copy of each lattice), the wake and the lattice lines, on a three-sail set.
#include "AnalysisSceneFixtures.h"

#include "geometry/GeomUtil.h"
#include "render/ColourMapUtils.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DTextureResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace analysisaerodisplaytest {

using analysisscene::AnalysisSceneTest;
using analysisscene::MeshScene;

// The expected pictures are not stored: Painted runs the same colour-map painter on the sail's own
// values and lattice, so a pressure test checks which range the scene passes on, not the palette
// itself.
class AeroDisplayTest : public AnalysisSceneTest {
protected:
    void SetUp() override
    {
        // The scene and the render system come from the base fixture, so its set-up has to run
        // before the nodes are built.
        AnalysisSceneTest::SetUp();
        aero = analysisscene::ThreeSailSet();
        scene.InitAnalysisNodes(nullptr, aero.get());
    }
    // The picture DrawColourMap paints of sail i's pressures in the range.
    std::vector<unsigned char> Painted(int i, double lo, double hi)
    {
        CAeroSailData& sail = *aero->GetSail(i);
        int count = 0, perRow = 0, rows = 0;
        // The caller owns the returned array, so it goes straight into a unique_ptr; the lattice
        // from GetInputMesh is only borrowed and must not be freed.
        const std::unique_ptr<double[]> values(sail.GetPressureExpandedScalar(&count));
        const Point3d* grid = sail.GetInputMesh(perRow, rows);
        // DrawColourMap allocates the picture through this pointer. The unique_ptr below takes it
        // over, so it is freed after its bytes are copied into the vector.
        unsigned char* image = nullptr;
        int width = 1024, height = 1024;
        Point3d offset;
        double scale = 0.0;
        ColourMapUtils::DrawColourMap(&image, width, height, offset, scale, grid, values.get(), perRow, rows, lo, hi);
        const std::unique_ptr<unsigned char[]> owned(image);
        // Four bytes a pixel. If nothing was painted the result is an empty vector, which cannot
        // equal a texture that has pixels.
        return owned ? std::vector<unsigned char>(image, image + 4 * width * height) : std::vector<unsigned char>();
    }
    // The texture is not checked for null, so the sail must have been painted by a rebuild first.
    // The reference points into the resource, and the next rebuild deletes that resource, so do
    // not hold it across one.
    const std::vector<unsigned char>& Texture(int i) { return system.GetTexture(scene.ColourTexture(i))->m_pixels; }

    std::unique_ptr<AeroMultiSail> aero;
};

TEST_F(AeroDisplayTest, PressureTexturesTakeTheUserRangeOnlyWhereItNarrowsTheScaleAndOnlyWhenSwitchedOn)
{
    const double lo = aero->GetMinPressure(), hi = aero->GetMaxPressure(), d = hi - lo;
    // With a flat pressure all the cases below would shrink to the same range and prove nothing.
    ASSERT_GT(d, 0.0);
    struct Case {
        const char* name;
        bool enabled;
        Point2d user;
        double expectedLo, expectedHi;
    };
    // Each limit is judged on its own against the scale. With a scale of 0 to 100 the cases ask
    // for 25 to 50, -100 to 50, -200 to -100 and 25 to 50 again, and expect 25 to 50, 0 to 50, 0
    // to 100 and 0 to 100.
    const Case cases[] = {
        {"both limits inside", true, Point2d(lo + 0.25 * d, lo + 0.5 * d), lo + 0.25 * d, lo + 0.5 * d},
        {"the minimum below the scale is not used", true, Point2d(lo - d, lo + 0.5 * d), lo, lo + 0.5 * d},
        {"both below the scale's minimum", true, Point2d(lo - 2 * d, lo - d), lo, hi},
        {"switched off", false, Point2d(lo + 0.25 * d, lo + 0.5 * d), lo, hi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch and the range are set before the rebuild, because the textures compared below
        // are painted during it.
        scene.SetEnableUsrMax(c.enabled);
        scene.SetUserMax(c.user);
        scene.RebuildAeroPressure(*aero);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Texture(i) == Painted(i, c.expectedLo, c.expectedHi)) << "sail " << i;
    }
}

TEST_F(AeroDisplayTest, EachSailKeepsOneTextureAndTheCentreOfEffortIsDrawnAtTheSceneScale)
{
    // The first rebuild records the texture ids; the second one, further down, must replace these
    // textures and models instead of adding to them.
    scene.RebuildAeroPressure(*aero);
    std::vector<unsigned> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(scene.ColourTexture(i));
        const auto models = scene.EntitiesOf({47, 1000 + i});
        ASSERT_EQ(models.size(), 1u);
        EXPECT_EQ(models[0]->m_materialId, scene.GetSailEntry(i).m_colourMaterial);
        // A specular highlight would add light on top of the palette and falsify the colour read
        // off the sail.
        EXPECT_EQ(system.GetMaterial(scene.GetSailEntry(i).m_colourMaterial)->m_specular, 0.0f);
        int perRow = 0, rows = 0;
        aero->GetSail(i)->GetInputMesh(perRow, rows);
        // The model carries two vertices for each lattice node, so a lattice of 4 by 3 nodes gives
        // 24.
        EXPECT_EQ(models[0]->m_resource->m_model->Vertices().size(), static_cast<size_t>(2 * perRow * rows));
    }
    scene.RebuildAeroPressure(*aero);
    for (int i = 0; i < 3; ++i) {
        // The old id must find nothing, which also requires that the new texture has not been
        // given the same id.
        EXPECT_EQ(system.GetTexture(first[static_cast<size_t>(i)]), nullptr) << "the replaced texture is deleted";
        EXPECT_NE(system.GetTexture(scene.ColourTexture(i)), nullptr);
        EXPECT_EQ(scene.EntitiesOf({47, 1000 + i}).size(), 1u);
    }

    // The order in the node matters here: the sphere comes first in black, then the arrow in
    // green.
    const auto centre = scene.EntitiesOf(QV3DSceneManagerMesh::kCentreOfEffort);
    ASSERT_EQ(centre.size(), 2u);
    EXPECT_EQ(centre[0]->m_materialId, scene.GetMaterialId(analysisscene::MeshScene::BlackMaterial));
    EXPECT_EQ(centre[1]->m_materialId, scene.GetMaterialId(analysisscene::MeshScene::GreenMaterial));
    // The centre of effort is held in metres, while the vertices are in model units, hence the
    // conversion before the two are compared.
    const Point3d coe(GeomUtil::FromMeters(aero->GetCenterOfEffort()));
    const Model3D& sphere = *centre[0]->m_resource->m_model;
    // The drawn size is divided by the scene scale: 0.01 / 1e-5 gives a radius of about 1000 model
    // units, checked to within 1.
    const double radius = 0.01f / 1e-5;
    // Every 97th vertex is sampled. A constant distance from the centre of effort proves the
    // sphere's place and its radius together.
    for (size_t v = 0; v < sphere.Vertices().size(); v += 97) {
        const Point3f& p = sphere.Vertices()[v].position;
        EXPECT_NEAR((Point3d(p.x, p.y, p.z) - coe).norm(), radius, radius * 1e-3);
    }

    // With no usable scene scale there is no size to draw the sphere and arrow at.
    for (double scale : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        // NaN compares false with every number, so a guard written as "scale <= 0" would let it
        // through. Both values must leave the centre's node empty, including what the earlier
        // rebuilds put there, while the pressure models, which do not depend on the scale, are
        // still drawn.
        scene.SetGlobalScale(scale);
        scene.RebuildAeroPressure(*aero);
        EXPECT_TRUE(scene.EntitiesOf(QV3DSceneManagerMesh::kCentreOfEffort).empty());
        EXPECT_EQ(scene.EntitiesOf({47, 1000}).size(), 1u);
    }
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(AeroDisplayTest, AnEmptySetStillDrawsTheCentreAndSailsBeyondTheEntriesAreNotDrawn)
{
    AeroMultiSail empty;
    scene.RebuildAeroPressure(empty);
    EXPECT_EQ(scene.EntitiesOf(QV3DSceneManagerMesh::kCentreOfEffort).size(), 2u);
    scene.RebuildAeroWakeShape(empty);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.EntitiesOf({47, 1000 + i}).empty());

    // One entry, three sails: only the first is drawn, and nothing is refused.
    auto fem = analysisscene::StructWithResults(3, 3, 2.0, 4.0, 10.0);
    std::vector<StructAnalysisFEM*> one{fem.get()};
    AeroMultiSail other;
    other.AddSail(analysisscene::AeroSailWithResults(0.0, 3.0, 8.0, 3, 3, 12.0));
    other.AddSail(analysisscene::AeroSailWithResults(-3.0, 3.0, 8.0, 3, 3, 12.0));
    // The entries now come from the structural list alone, so there is one entry for the two sails
    // of the other set. The sail at index 1 has no entry to hold its material or texture and must
    // be passed over without an error being logged.
    scene.InitAnalysisNodes(&one, nullptr);
    ASSERT_EQ(scene.GetNumSailEntries(), 1);
    scene.RebuildAeroPressure(other);
    scene.RebuildAeroWakeShape(other);
    EXPECT_FALSE(scene.EntitiesOf({47, 1000}).empty());
    EXPECT_TRUE(scene.EntitiesOf({47, 1001}).empty());
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(AeroDisplayTest, CoefficientStripsSpanTheFrameOnATurnedCopyAndLeaveTheAnalysisLatticeAlone)
{
    // A fourth sail whose foot runs 30 degrees off x in plan.
    std::vector<Point3d> nodes;
    const double c30 = std::cos(0.5235987755982988), s30 = std::sin(0.5235987755982988);
    // The nodes go in row by row, as the 4 by 3 constructor call below expects. Columns are one
    // unit apart along the turned foot and the rows lie at z = 0.5, 2.5 and 4.5, so the foot ends
    // at about (4.6, 1.5, 0.5).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            nodes.emplace_back(2.0 + c * c30, c * s30, 0.5 + 2.0 * r);
    auto* skewed = new CAeroSailData(nodes.data(), 4, 3, nullptr, 0, 0, nullptr);
    skewed->SetWindSpeed(8.0);
    skewed->Initalise(Point3d(), false);
    // One value for each panel: 4 by 3 nodes enclose 3 x 2 = 6 panels.
    skewed->SailAnalysis(std::vector<double>(6, 1.5));
    aero->AddSail(skewed);
    // The nodes are built again so that the added sail gets an entry; a sail beyond the entries is
    // not drawn.
    scene.InitAnalysisNodes(nullptr, aero.get());
    int perRow = 0, rows = 0;
    const Point3d* lattice = skewed->GetInputMesh(perRow, rows);
    // This is a copy, while the lattice pointer still looks at the sail's own nodes, so the
    // comparison after each rebuild would show a change made in place.
    const std::vector<Point3d> before(lattice, lattice + perRow * rows);

    // Both limits start at 0, so the range contains zero even if the coefficients all have one
    // sign. It is taken over the whole set, since the sails share one frame.
    double lo = 0.0, hi = 0.0;
    for (int i = 0; i < aero->GetNumSails(); ++i) {
        int count = 0;
        const std::unique_ptr<double[]> cp(aero->GetSail(i)->GetCpFull(&count));
        for (int k = 0; k < count; ++k) {
            lo = std::min(lo, cp[k]);
            hi = std::max(hi, cp[k]);
        }
    }
    // The expected height below divides by this difference.
    ASSERT_GT(hi, lo);
    // The scene scale applied to one metre; dividing a frame height by it gives the height in
    // vertex units.
    const auto g = static_cast<float>(1e-5 * GeomUtil::FromMeters(1.0));
    // The second pass shows that a rebuild replaces the lines and that the turn does not build up
    // on the lattice from one call to the next.
    for (int pass = 0; pass < 2; ++pass) {
        scene.RebuildAeroPCoeff(*aero);
        const auto frame = scene.LinesOf(QV3DSceneManagerMesh::kPressureCoeff);
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0]->m_lines->GetData().size(), 24u) << "the box's twelve edges";
        EXPECT_EQ(frame[0]->m_style.colour[0], 0.5f);
        // The highest strip may belong to a different sail on other data, so the top is searched
        // over all four.
        double top = -1e300;
        for (int i = 0; i < 4; ++i) {
            const auto lines = scene.LinesOf({47, 1000 + i});
            ASSERT_EQ(lines.size(), 2u) << "the lattice and the strips";
            for (const LineList3D::Vertex& v : lines[1]->m_lines->GetData())
                top = std::max(top, static_cast<double>(v.y));
        }
        // The full range takes up half a unit of height, measured from zero. With coefficients
        // from -1 to 3 the top would be 3 x 0.5 / 4 = 0.375, then divided by g.
        EXPECT_NEAR(top, hi * 0.5 / (hi - lo) / g, 1e-4);
        // The skewed lattice is drawn with its foot along +x, the analysis's lattice is untouched.
        const LineList3D& grid = *scene.LinesOf({47, 1003})[0]->m_lines;
        // The first row is drawn as perRow - 1 separate segments, so its last vertex has index 2 x
        // perRow - 3, which is 5 for four nodes. Without the turn the two ends of the foot would
        // differ by 1.5 in y.
        EXPECT_NEAR(grid.GetData()[2 * perRow - 3].y, grid.GetData()[0].y, 1e-5) << "pass " << pass;
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(lattice[k], before[k]);
    }

    // No coefficients at all: the frame and the lattice only.
    AeroMultiSail bare;
    std::vector<Point3d> square{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    bare.AddSail(new CAeroSailData(square.data(), 2, 2, nullptr, 0, 0, nullptr));
    MeshScene other(&system);
    other.InitMaterials();
    other.InitSceneGraph();
    // A usable scale is set on this second scene, so the missing strips can only come from the
    // missing coefficients.
    other.SetGlobalScale(1e-5);
    other.InitAnalysisNodes(nullptr, &bare);
    other.RebuildAeroPCoeff(bare);
    EXPECT_EQ(other.LinesOf(QV3DSceneManagerMesh::kPressureCoeff).size(), 1u);
    EXPECT_EQ(other.LinesOf({47, 1000}).size(), 1u);

    // No scene scale: the frame and the lattices only.
    scene.SetGlobalScale(0.0);
    scene.RebuildAeroPCoeff(*aero);
    EXPECT_EQ(scene.LinesOf(QV3DSceneManagerMesh::kPressureCoeff).size(), 1u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scene.LinesOf({47, 1000 + i}).size(), 1u);
}

TEST_F(AeroDisplayTest, WakeShapeDrawsTheSurfaceAndRibbonsAroundEachWakeSegment)
{
    // This is called for sail 0 alone, yet the loop below expects a surface and ribbons from all
    // three sails.
    aero->GetSail(0)->build_wakemats();
    scene.RebuildAeroWakeShape(*aero);
    for (int i = 0; i < 3; ++i) {
        const auto models = scene.EntitiesOf({47, 1000 + i});
        ASSERT_EQ(models.size(), 2u);
        EXPECT_EQ(models[0]->m_materialId, scene.GetMeshMaterialId(QV3DSceneManagerMesh::WakeSurfaceMaterial));
        EXPECT_EQ(models[1]->m_materialId, scene.GetMeshMaterialId(QV3DSceneManagerMesh::WakeRibbonMaterial));
    }
    int count = 0;
    const std::unique_ptr<Point3d[]> lines(aero->GetSail(0)->GetWakeLines(&count));
    // The points are read in pairs, one pair to a segment, so at least two are needed for a ribbon
    // to exist.
    ASSERT_GE(count, 2);
    const Model3D& ribbons = *scene.EntitiesOf({47, 1000})[1]->m_resource->m_model;
    double low = 1e300, high = -1e300;
    for (const ModelVertex& v : ribbons.Vertices()) {
        low = std::min(low, static_cast<double>(v.position.z));
        high = std::max(high, static_cast<double>(v.position.z));
    }
    double zLow = 1e300, zHigh = -1e300;
    // The integer division drops an unpaired last point: of 7 points, 6 are used.
    for (int k = 0; k < count / 2 * 2; ++k) {
        zLow = std::min(zLow, lines[k].z);
        zHigh = std::max(zHigh, lines[k].z);
    }
    // A ribbon reaches 0.05 beyond its segment on both sides in z, so segments between z = 1 and z
    // = 4 would give ribbons from 0.95 to 4.05.
    EXPECT_NEAR(low, zLow - 0.05, 1e-5);
    EXPECT_NEAR(high, zHigh + 0.05, 1e-5);

    // The node still holds the two wake models of sail 1. This call appends its line list to
    // whatever the given node contains, so a caller who wants the lattice alone has to empty the
    // node first.
    scene.RebuildElementsAnalysisQuadMesh(*aero->GetSail(1), {47, 1001});
    const auto grid = scene.LinesOf({47, 1001});
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid[0]->m_style.colour[1], 0.67f);
    EXPECT_EQ(scene.EntitiesOf({47, 1001}).size(), 2u) << "added without emptying the node";
}

} // namespace analysisaerodisplaytest
