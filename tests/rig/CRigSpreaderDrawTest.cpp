// Spreader sets drawn: exported faces, polylines and label, technical lines and
// outlines.
#include "rig/CRigSpreader.h"

#include "exchange/DXFRender2D.h"
#include "support/DxfDrawing.h"
#include "geometry/curves/MeshWriter.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "render/Model3D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "RigArchiveFixture.h"
#include "RigGlView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SpreaderRecordingWriter : public MeshWriter {
public:
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { faces.push_back({a, b, c, d}); }
    void WritePolyLine(CString name, Point3i* points, int n) override
    {
        polylines.emplace_back(name.GetString(), std::vector<Point3i>(points, points + n));
    }
    int WriteString(const char*, const char* text, Point3d position, Point3d, double size) override
    {
        labels.emplace_back(text);
        labelAt = position;
        labelSize = size;
        return 0;
    }
    void EndPolyFaceMesh(CString name) override { meshes.emplace_back(name.GetString()); }
    void WriteOvalPipe(CString name, Point3d* rails, int segments, Point3d, Point3d side) override
    {
        pipes.emplace_back(name.GetString(), segments);
        pipeRails.emplace_back(rails, rails + 4 * (3 * segments + 1));
        pipeSide = side;
    }

    std::vector<std::vector<Point3d>> faces;
    std::vector<std::pair<std::string, std::vector<Point3i>>> polylines;
    std::vector<std::string> labels;
    std::vector<std::string> meshes;
    std::vector<std::pair<std::string, int>> pipes;
    std::vector<std::vector<Point3d>> pipeRails;
    Point3d pipeSide;
    Point3d labelAt;
    double labelSize = 0.0;
};

CRigSpreader Straight()
{
    CRigSpreader s;
    s.SetLength(50000);
    return s;
}

// A spreader section of the library for the length of a test: 40 mm by 20 mm, widest
// at 40 % from the front, walls 2, 1 and 3 mm.
class LibrarySection {
public:
    static constexpr const char* kName = "SpreaderDrawTestSection";
    LibrarySection()
    {
        auto* e = new MastPanelSectionInfo(kName, true);
        e->SetSectionLong(0.04);
        e->SetSectionTran(0.02);
        e->SetMaxWidthPosition(0.4);
        e->SetT1(0.002);
        e->SetT2(0.001);
        e->SetT3(0.003);
        GetGlobalSettings()->GetPanelSectionLib().Add(e);
    }
    ~LibrarySection() { GetGlobalSettings()->GetPanelSectionLib().erase(kName); }
};

// A straight strut of the library section on a rig that uses the library.
struct LibraryStrut {
    LibrarySection section;
    CRigData rig;
    CRigSpreader s = Straight();
    LibraryStrut()
    {
        rig.SetRigUseSectionLib(true);
        s.SetSpreaderSectionLib(LibrarySection::kName);
    }
};

} // namespace

TEST(CRigSpreaderDrawTest, BoxStrutsExportSidesAndCapsWithTheRootInsideTheMast)
{
    CRigSpreader s = Straight();
    SpreaderRecordingWriter w;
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
    SpreaderRecordingWriter curved;
    s.DrawMesh(curved, static_cast<CMastData*>(nullptr));
    EXPECT_EQ(curved.faces.size(), 2u * (240u + 6u));
}

TEST(CRigSpreaderDrawTest, ModesGiveNamedPolylinesPipesAndStarboardOrderedTubes)
{
    CRigSpreader s = Straight();
    SpreaderRecordingWriter lines;
    lines.SetPolyfaceMode(MeshWriter::Lines);
    s.DrawMesh(lines, static_cast<CMastData*>(nullptr));
    ASSERT_EQ(lines.polylines.size(), 2u);
    EXPECT_EQ(lines.polylines[0].first, "spreader_s");
    EXPECT_EQ(lines.polylines[0].second.back(), Point3i(0, 50000, 0));
    EXPECT_EQ(lines.polylines[1].first, "spreader_p");

    SpreaderRecordingWriter surfaces;
    surfaces.SetPolyfaceMode(MeshWriter::Surfaces);
    s.DrawMesh(surfaces, static_cast<CMastData*>(nullptr));
    EXPECT_EQ(surfaces.meshes, (std::vector<std::string>{"spreader_s", "spreader_p"}));
    // Both tubes start with the starboard hexagon order: the port tube's pointed corner
    // is at +x too.
    ASSERT_EQ(surfaces.faces.size(), 24u);
    EXPECT_EQ(surfaces.faces[12][1].x, 5000.0);

    s.SetSection(CRigSpreader::oval);
    SpreaderRecordingWriter pipes;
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
    SpreaderRecordingWriter w;
    jumper.DrawMesh(w, &rig);
    EXPECT_EQ(w.faces.size(), 12u);
    EXPECT_EQ(w.labels, (std::vector<std::string>{"Spreader"}));
    EXPECT_EQ(w.labelSize, 5000.0);

    const testsupport::DxfEntities dxf =
        testsupport::DrawToDxf([&](DXFRender2D& d) { jumper.DrawTechnical(&rig, d, 0); });
    ASSERT_EQ(dxf.lines.size(), 2u);
    EXPECT_EQ(dxf.lines[0].a, dxf.lines[1].a);
    EXPECT_EQ(dxf.lines[0].b, dxf.lines[1].b);
}

TEST(CRigSpreaderDrawTest, AnUnknownShapeDrawsNothingAnywhere)
{
    CRigSpreader s = Straight();
    s.SetShape(static_cast<CRigSpreader::shape_t>(2));
    SpreaderRecordingWriter w;
    s.DrawMesh(w, static_cast<CMastData*>(nullptr));
    EXPECT_TRUE(w.faces.empty());
    CRigData rig;
    s.DrawMesh(w, &rig);
    EXPECT_TRUE(w.labels.empty());
    const testsupport::DxfEntities dxf =
        testsupport::DrawToDxf([&](DXFRender2D& d) { s.DrawTechnical(static_cast<CMastData*>(nullptr), d, 1); });
    EXPECT_TRUE(dxf.complete);
    EXPECT_TRUE(dxf.lines.empty());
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
    SpreaderRecordingWriter w;
    s.DrawMesh(w, &mast);
    EXPECT_EQ(s.GetInnerDimension(), Point2i(d / 2, d / 4));
    EXPECT_EQ(s.GetOuterDimension(), Point2i(d / 3, d / 8));
    // 32 faces and a closing one per strut.
    EXPECT_EQ(w.faces.size(), 66u);
}

TEST(CRigSpreaderDrawTest, ModelBoxStrutsAreQuadSidesAndATipFanInTheMastsOwnFrame)
{
    CMastData mast;
    mast.SetMastBase(30000);
    mast.SetMastOffset(400000);
    CRigSpreader s = Straight();
    s.SetHeight(500000);
    s.SetData(&mast);
    Model3D model;
    s.GetSpreaderModel3D(model);
    // Per strut six quads of two triangles and a fan of six; the root stays open.
    ASSERT_EQ(model.Faces().size(), 2u * (12u + 6u));
    Point3i tip;
    Point3i portTip;
    s.GetOuterEnds(tip, portTip);
    const Point3i shift(400000, 0, 30000);
    // The starboard fan starts at the tip, taken into the mast's frame.
    const auto& fan = model.Faces()[12];
    EXPECT_EQ(Point3d(model.Vertices()[static_cast<size_t>(fan.a)].position), Point3d(tip - shift));
    EXPECT_EQ(Point3d(model.Vertices()[static_cast<size_t>(model.Faces()[30].a)].position), Point3d(portTip - shift));

    // The tip ring's point 5, (-c1, 0, -e1) about the tip, opens and closes the fan.
    CRigSpreader plain = Straight();
    Model3D level;
    plain.GetSpreaderModel3D(level);
    const auto& plainFan = level.Faces()[12];
    EXPECT_EQ(Point3d(level.Vertices()[static_cast<size_t>(plainFan.a)].position), Point3d(0, 50000, 0));
    EXPECT_EQ(Point3d(level.Vertices()[static_cast<size_t>(plainFan.b)].position), Point3d(-2625, 50000, -1000));
    EXPECT_EQ(Point3d(level.Vertices()[static_cast<size_t>(level.Faces()[17].c)].position), Point3d(-2625, 50000, -1000));
    // The model's root ring stays at the root, where the exported faces reach 20 mm into
    // the mast: (c0, 0, -e0) about (0, 0, 0).
    EXPECT_EQ(Point3d(level.Vertices()[0].position), Point3d(3750, 0, -1000));

    // A jumper is one strut, an unknown shape nothing.
    CRigDiamond d;
    d.SetIsJumper(true);
    d.SetLength(40000);
    d.SetData(&mast);
    Model3D one;
    d.GetSpreaderModel3D(one);
    EXPECT_EQ(one.Faces().size(), 18u);
    s.SetShape(static_cast<CRigSpreader::shape_t>(2));
    Model3D none;
    s.GetSpreaderModel3D(none);
    EXPECT_TRUE(none.Vertices().empty());
}

TEST(CRigSpreaderDrawTest, ModelOvalAndLibraryStrutsAreTubesAlongBothStruts)
{
    CRigSpreader s = Straight();
    s.SetSection(CRigSpreader::oval);
    Model3D oval;
    s.GetSpreaderModel3D(oval);
    // Two rings of the 33-point oval per strut, and a fan cap of 34 at each end.
    EXPECT_EQ(oval.Vertices().size(), 2u * (66u + 2u * 34u));
    // The root ring of the starboard strut (along +y) spans the inner chord fore and aft.
    double xMin = 1e9;
    double xMax = -1e9;
    for (size_t i = 0; i < 33; ++i) {
        xMin = std::min(xMin, double(oval.Vertices()[i].position.x));
        xMax = std::max(xMax, double(oval.Vertices()[i].position.x));
    }
    EXPECT_NEAR(xMax - xMin, 10000.0, 1.0);

    LibrarySection section;
    CRigData rig;
    rig.SetRigUseSectionLib(true);
    s.SetData(&rig);
    s.SetSpreaderSectionLib(LibrarySection::kName);
    Model3D lib;
    s.GetSpreaderModel3D(lib);
    EXPECT_FALSE(lib.Faces().empty());
    s.SetSpreaderSectionLib("No such section");
    Model3D missing;
    s.GetSpreaderModel3D(missing);
    EXPECT_TRUE(missing.Faces().empty());
}

TEST(CRigSpreaderDrawTest, LibraryPipesAreTheSectionsOuterAndInnerWalls)
{
    LibraryStrut strut;
    CRigData& rig = strut.rig;
    CRigSpreader& s = strut.s;
    SpreaderRecordingWriter w;
    w.SetPolyfaceMode(MeshWriter::Surfaces);
    s.DrawMesh(w, &rig);
    ASSERT_EQ(w.pipes, (std::vector<std::pair<std::string, int>>{
                           {"spreader_p", 1}, {"spreader_p", 1}, {"spreader_s", 1}, {"spreader_s", 1}}));
    EXPECT_EQ(w.pipeSide, Point3d(1, 0, 0));
    // Starboard outer wall at its root station: aft 24 mm, top 10 mm, forward 16 mm,
    // bottom 10 mm; the inner wall 3, 1 and 2 mm inside.
    Point3i root;
    Point3i portRoot;
    s.GetInnerEnds(root, portRoot);
    const Point3d c(root);
    const std::vector<Point3d>& outer = w.pipeRails[2];
    const std::vector<Point3d>& inner = w.pipeRails[3];
    ASSERT_EQ(outer.size(), 16u);
    EXPECT_EQ(outer[0], c + Point3d(2400, 0, 0));
    EXPECT_EQ(outer[4], c + Point3d(0, 0, 1000));
    EXPECT_EQ(outer[8], c + Point3d(-1600, 0, 0));
    EXPECT_EQ(outer[12], c + Point3d(0, 0, -1000));
    EXPECT_EQ(inner[0], c + Point3d(2100, 0, 0));
    EXPECT_EQ(inner[4], c + Point3d(0, 0, 900));
    EXPECT_EQ(inner[8], c + Point3d(-1400, 0, 0));
    // The same section at every station.
    EXPECT_EQ(outer[7].z - outer[3].z, 1000.0);

    s.SetShape(CRigSpreader::curved);
    s.SetCurveMax(2000);
    s.SetCurvePos(20000);
    SpreaderRecordingWriter curved;
    curved.SetPolyfaceMode(MeshWriter::Surfaces);
    s.DrawMesh(curved, &rig);
    ASSERT_EQ(curved.pipes.size(), 4u);
    EXPECT_EQ(curved.pipes[0].second, 2);
    EXPECT_EQ(curved.pipeRails[0].size(), 28u);

    s.SetSpreaderSectionLib("No such section");
    SpreaderRecordingWriter none;
    none.SetPolyfaceMode(MeshWriter::Surfaces);
    s.DrawMesh(none, &rig);
    EXPECT_TRUE(none.pipes.empty());

    // A jumper writes its one strut, across its section sideways.
    CRigDiamond jumper;
    jumper.SetIsJumper(true);
    jumper.SetLength(40000);
    jumper.SetSpreaderSectionLib(LibrarySection::kName);
    SpreaderRecordingWriter one;
    one.SetPolyfaceMode(MeshWriter::Surfaces);
    jumper.DrawMesh(one, &rig);
    EXPECT_EQ(one.pipes, (std::vector<std::pair<std::string, int>>{{"spreader_s", 1}, {"spreader_s", 1}}));
    EXPECT_EQ(one.pipeSide, Point3d(0, 1, 0));
}

TEST(CRigSpreaderDrawTest, LibrarySideViewRingsTheSectionSquareToTheStrut)
{
    LibraryStrut strut;
    CRigData& rig = strut.rig;
    CRigSpreader& s = strut.s;
    platform::RecordingCanvas side;
    Gdiplus::Graphics g(&side);
    s.DrawTechnical(&rig, g, Point2i(0, 0), 1.0, 0);
    const auto rings = side.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(rings.size(), 1u);
    int n = 0;
    std::unique_ptr<Point3i[]> outline(GeomUtil::GetSectionShapeOuter(4000, 2000, 0.4, n));
    ASSERT_EQ(rings[0].points.size(), static_cast<size_t>(n));
    // The port strut runs along -y: the section's length lies fore and aft (x), its
    // width upright, in the side view (x, z) with z upward on the page.
    Point3i tip;
    Point3i portTip;
    s.GetOuterEnds(tip, portTip);
    for (int k : {0, n / 4, n / 2}) {
        EXPECT_NEAR(rings[0].points[static_cast<size_t>(k)].x, portTip.x + outline[k].x, 1.0) << k;
        EXPECT_NEAR(std::fabs(rings[0].points[static_cast<size_t>(k)].y + portTip.z), std::fabs(outline[k].y), 1.0)
            << k;
    }

    s.SetSpreaderSectionLib("No such section");
    platform::RecordingCanvas none;
    Gdiplus::Graphics gn(&none);
    s.DrawTechnical(&rig, gn, Point2i(0, 0), 1.0, 0);
    EXPECT_TRUE(none.Primitives().empty());
}

namespace {
// The struts seen from above: x across the picture, y up, 0.4 m by 1.2 m.
void PlanView() { rigglview::Window(-20000.0, 20000.0, -60000.0, 60000.0, 100000.0); }
} // namespace

TEST_F(GlTest, BoxAndOvalStrutsCoverTheirChordAlongBothStruts)
{
    colourRef white(1.0f, 1.0f, 1.0f);
    for (CRigSpreader::section_t section : {CRigSpreader::box, CRigSpreader::oval}) {
        CRigSpreader s = Straight();
        s.SetSection(section);
        PlanView();
        s.DrawGL(static_cast<CMastData*>(nullptr), white);
        // Two struts of 0.5 m, their chord tapering from 0.1 m to 0.07 m, in a picture
        // of 0.4 m by 1.2 m: about a sixth of it.
        const double lit = static_cast<double>(rigglview::LitPixels(ReadPixels())) / (Width() * Height());
        EXPECT_GT(lit, 0.1) << section;
        EXPECT_LT(lit, 0.25) << section;
    }
    CRigSpreader none = Straight();
    none.SetShape(static_cast<CRigSpreader::shape_t>(2));
    PlanView();
    none.DrawGL(static_cast<CMastData*>(nullptr), white);
    EXPECT_EQ(rigglview::LitPixels(ReadPixels()), 0);
}
