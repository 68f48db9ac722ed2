// The 3DM model for display: its placement matrix, and its curves and meshes, which
// give nothing until a model is loaded with layers.
#include "exchange/Filehandler_3dm.h"

#include "exchange/Filehandler3dmSource.h"
#include "geometry/Point3f.h"
#include "geometry/colourRef.h"
#include "render/Matrix4x4.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace filehandler3dmdisplaytest {

// Treats p as a position (w = 1), so column 3 adds the translation; the bottom row is not read and
// there is no perspective divide.
Point3f Place(const Matrix4x4<float>& m, Point3f p)
{
    return Point3f(m.At(0, 0) * p.x + m.At(0, 1) * p.y + m.At(0, 2) * p.z + m.At(0, 3),
                   m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 2) * p.z + m.At(1, 3),
                   m.At(2, 0) * p.x + m.At(2, 1) * p.y + m.At(2, 2) * p.z + m.At(2, 3));
}

TEST(Filehandler3dmDisplayTest, PlacementScalesToModelUnitsTurnsOffsetsThenScales)
{
    Filehandler_3dm file;
    const Point3f start = Place(file.GetTransform3D(), Point3f(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(start.x, 100000.0f) << "metres to model units";
    EXPECT_FLOAT_EQ(start.z, 300000.0f);

    file.SetRot(90.0);
    file.SetOffset(Point3i(500, 0, 0));
    file.SetScale(2.0);
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    source->SetCustomUnits(0.001);
    // The placement set above must survive the change of source: the expected values still hold
    // the 500 and the 2. Load with a new path would reset scale and offset.
    file.SetObjectSource(std::move(source));
    const Point3f p = Place(file.GetTransform3D(), Point3f(1.0f, 0.0f, 0.0f));
    // 1 unit = 1 mm = 100 model units, turned onto +y, moved 500 along x, doubled, in mm.
    EXPECT_NEAR(p.x, 0.001f * 2.0f * 500.0f, 1e-4f);
    // The turned point lies 1 x 100000 along y, and 100000 x 2 x 0.001 = 200. Along x only the
    // offset is left, 500 x 2 x 0.001 = 1, so the unit factor shrinks the offset as well as the
    // point.
    EXPECT_NEAR(p.y, 0.001f * 2.0f * 100000.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(Filehandler3dmDisplayTest, NothingWithoutAModelOrLayers)
{
    Filehandler_3dm file;
    std::vector<std::vector<Point3f>> lines;
    std::vector<colourRef> colours;
    Model3D model;
    std::vector<ModelMaterial> materials;
    file.GetGeometry3D(lines, colours);
    file.GetGeometry3D(model, materials);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(materials.empty());
    EXPECT_TRUE(model.Vertices().empty());

    auto source = std::make_unique<Filehandler3dmMemorySource>();
    Filehandler3dmObject stray{CString("Sheer"), false, true, {{0, 0, 0}, {1, 0, 0}}};
    // Its two points would otherwise give a curve: "Hidden" in the next test has the same flags
    // and is drawn.
    stray.layerExists = false;
    source->Add(stray);
    file.SetObjectSource(std::move(source));
    EXPECT_EQ(file.GetLayers(), 0);
    file.GetGeometry3D(lines, colours);
    EXPECT_TRUE(lines.empty()) << "an empty layer table shows nothing";
}

TEST(Filehandler3dmDisplayTest, ShownCurvesAreThirtyOneBlackSegments)
{
    Filehandler_3dm file;
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    source->AddPolyline("Sheer", {{0, 0, 0}, {3.1, 0, 0}, {3.1, 6.2, 0}});
    source->AddPolyline("Dot", {{1, 1, 1}});
    source->Add({CString("Hidden"), false, true, {{0, 0, 0}, {1, 1, 1}}});
    file.SetObjectSource(std::move(source));
    std::vector<std::vector<Point3f>> lines;
    std::vector<colourRef> colours;
    file.GetGeometry3D(lines, colours);
    ASSERT_EQ(lines.size(), 2u) << "one point gives nothing; a hidden layer is drawn while active";
    // Each segment stores both its ends, so 31 segments make 62 points, with segment k at 2k and
    // 2k + 1.
    ASSERT_EQ(lines[0].size(), 62u);
    EXPECT_FLOAT_EQ(lines[0][0].x, 0.0f);
    // Each side of the polyline spans 1 of the parameter, whatever its length. The range 0 to 2 in
    // 31 steps puts the first step at 2/31, and 2/31 x 3.1 = 0.2. Steps of equal length would give
    // 9.3 / 31 = 0.3.
    EXPECT_FLOAT_EQ(lines[0][1].x, 0.2f) << "raw coordinates, by the curve's parameter";
    EXPECT_FLOAT_EQ(lines[0][1].x, lines[0][2].x) << "segments meet";
    EXPECT_FLOAT_EQ(lines[0][61].y, 6.2f);
    EXPECT_EQ(colours[0].a, 1.0f);
    EXPECT_EQ(colours[0].r, 0.0f);
}

} // namespace filehandler3dmdisplaytest
