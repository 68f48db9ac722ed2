// Spreader sets drawn: exported faces, polylines and label, technical lines and
// outlines.
#include "rig/CRigSpreader.h"

#include "exchange/DXFRender2D.h"
#include "geometry/MeshWriter.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"

#include "RigArchiveFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingWriter : public MeshWriter {
public:
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { faces.push_back({a, b, c, d}); }
    void WritePolyLine(CString name, Point3i* points, int n) override
    {
        polylines.emplace_back(name.GetString(), std::vector<Point3i>(points, points + n));
    }
    void WriteString(const char*, const char* text, Point3d position, Point3d, double size) override
    {
        labels.emplace_back(text);
        labelAt = position;
        labelSize = size;
    }
    void EndPolyFaceMesh(CString name) override { meshes.emplace_back(name.GetString()); }
    void WriteOvalPipe(CString name, Point3d*, int segments, Point3d, Point3d) override
    {
        pipes.emplace_back(name.GetString(), segments);
    }

    std::vector<std::vector<Point3d>> faces;
    std::vector<std::pair<std::string, std::vector<Point3i>>> polylines;
    std::vector<std::string> labels;
    std::vector<std::string> meshes;
    std::vector<std::pair<std::string, int>> pipes;
    Point3d labelAt;
    double labelSize = 0.0;
};

CRigSpreader Straight()
{
    CRigSpreader s;
    s.SetLength(50000);
    return s;
}

} // namespace

TEST(CRigSpreaderDrawTest, BoxStrutsExportSidesAndCapsWithTheRootInsideTheMast)
{
    CRigSpreader s = Straight();
    RecordingWriter w;
    s.DrawMesh(w, static_cast<CMastData*>(nullptr));
    // Per strut six sides and two caps of three faces.
    ASSERT_EQ(w.faces.size(), 24u);
    // The starboard root ring moved 20 mm back along the strut: its pointed fore-and-aft
    // corner (d = 5000) lies at y = -2000.
    EXPECT_EQ(w.faces[0][1], Point3d(5000, -2000, 0));
    EXPECT_TRUE(w.labels.empty());

    s.SetShape(CRigSpreader::curved);
    s.SetCurveMax(2000);
    s.SetCurvePos(20000);
    RecordingWriter curved;
    s.DrawMesh(curved, static_cast<CMastData*>(nullptr));
    EXPECT_EQ(curved.faces.size(), 2u * (240u + 6u));
}

TEST(CRigSpreaderDrawTest, ModesGiveNamedPolylinesPipesAndStarboardOrderedTubes)
{
    CRigSpreader s = Straight();
    RecordingWriter lines;
    lines.SetPolyfaceMode(MeshWriter::Lines);
    s.DrawMesh(lines, static_cast<CMastData*>(nullptr));
    ASSERT_EQ(lines.polylines.size(), 2u);
    EXPECT_EQ(lines.polylines[0].first, "spreader_s");
    EXPECT_EQ(lines.polylines[0].second.back(), Point3i(0, 50000, 0));
    EXPECT_EQ(lines.polylines[1].first, "spreader_p");

    RecordingWriter surfaces;
    surfaces.SetPolyfaceMode(MeshWriter::Surfaces);
    s.DrawMesh(surfaces, static_cast<CMastData*>(nullptr));
    EXPECT_EQ(surfaces.meshes, (std::vector<std::string>{"spreader_s", "spreader_p"}));
    // Both tubes start with the starboard hexagon order: the port tube's pointed corner
    // is at +x too.
    ASSERT_EQ(surfaces.faces.size(), 24u);
    EXPECT_EQ(surfaces.faces[12][1].x, 5000.0);

    s.SetSection(CRigSpreader::oval);
    RecordingWriter pipes;
    pipes.SetPolyfaceMode(MeshWriter::Surfaces);
    s.DrawMesh(pipes, static_cast<CMastData*>(nullptr));
    EXPECT_EQ(pipes.pipes, (std::vector<std::pair<std::string, int>>{{"spreader_p", 1}, {"spreader_s", 1}}));
}

TEST(CRigSpreaderDrawTest, OnlyTheRigFormLabelsTheSetAndAJumperExportsOneStrut)
{
    CRigData rig;
    CRigDiamond jumper;
    jumper.SetIsJumper(true);
    jumper.SetLength(40000);
    RecordingWriter w;
    jumper.DrawMesh(w, &rig);
    EXPECT_EQ(w.faces.size(), 12u);
    EXPECT_EQ(w.labels, (std::vector<std::string>{"Spreader"}));
    EXPECT_EQ(w.labelSize, 5000.0);

    DXFRender2D dxf;
    jumper.DrawTechnical(&rig, dxf, 0);
    ASSERT_EQ(dxf.GetLines().size(), 2u);
    EXPECT_EQ(dxf.GetLines()[0].a, dxf.GetLines()[1].a);
    EXPECT_EQ(dxf.GetLines()[0].b, dxf.GetLines()[1].b);
}

TEST(CRigSpreaderDrawTest, AnUnknownShapeDrawsNothingAnywhere)
{
    CRigSpreader s = Straight();
    s.SetShape(static_cast<CRigSpreader::shape_t>(2));
    RecordingWriter w;
    s.DrawMesh(w, static_cast<CMastData*>(nullptr));
    EXPECT_TRUE(w.faces.empty());
    DXFRender2D dxf;
    s.DrawTechnical(static_cast<CMastData*>(nullptr), dxf, 1);
    EXPECT_TRUE(dxf.GetLines().empty());
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    for (int plane : {0, 1, 2})
        s.DrawTechnical(static_cast<CMastData*>(nullptr), g, Point2i(0, 0), 0.01, plane);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST(CRigSpreaderDrawTest, TechnicalOutlinesBandThePlanAndRingTheTipInTheSideView)
{
    CRigSpreader s = Straight();
    platform::RecordingCanvas plan;
    Gdiplus::Graphics gp(&plan);
    s.DrawTechnical(static_cast<CMastData*>(nullptr), gp, Point2i(100, 100), 0.01, 1);
    // A stroked polygon is a closed polyline on the canvas.
    const auto bands = plan.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_TRUE(bands[1].closed);
    ASSERT_EQ(bands[1].points.size(), 4u);
    // Starboard band in plan (y right, x up), offset to the left of the strut by the
    // full chord: 10000 at the root, 7000 at the tip.
    EXPECT_EQ(bands[1].points[0], (platform::PointD{100.0, 0.0}));
    EXPECT_EQ(bands[1].points[1], (platform::PointD{600.0, 30.0}));
    EXPECT_EQ(bands[1].points[2], (platform::PointD{600.0, 170.0}));

    platform::RecordingCanvas side;
    Gdiplus::Graphics gs(&side);
    s.DrawTechnical(static_cast<CMastData*>(nullptr), gs, Point2i(0, 0), 0.01, 0);
    const auto rings = side.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_GE(rings.size(), 1u);
    EXPECT_TRUE(rings[0].closed);
    EXPECT_EQ(rings[0].points.size(), 33u);
}

TEST(CRigSpreaderDrawTest, FirstSchemaOvalStrutTakesItsSizesFromTheMastAndKeepsThem)
{
    rigfixture::Bytes b;
    b.Class("CRigSpreader", 1).Ints({800000, 50000, 0});
    CRigSpreader s;
    rigfixture::LoadWhole(s, b);
    s.SetSection(CRigSpreader::oval);
    CMastData mast;
    const int d = mast.GetMastDimLong();
    // The extra-mast form draws for the owner the set already has.
    s.SetData(&mast);
    RecordingWriter w;
    s.DrawMesh(w, &mast);
    EXPECT_EQ(s.GetInnerDimension(), Point2i(d / 2, d / 4));
    EXPECT_EQ(s.GetOuterDimension(), Point2i(d / 3, d / 8));
    // 32 faces and a closing one per strut.
    EXPECT_EQ(w.faces.size(), 66u);
}
