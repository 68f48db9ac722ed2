// The gaff spars drawn: OpenGL tubes, the exported block, technical outlines and the
// gaff line's crossing with the mast.
#include "rig/CRigGaff.h"

#include "exchange/DXFRender2D.h"
#include "support/DxfDrawing.h"
#include "geometry/curves/MeshWriter.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/Model3D.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "RigGlView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Block and mesh calls in order, with the triangles each mesh held.
class BlockRecorder : public MeshWriter {
public:
    // Left empty so that the call list holds nothing but blocks and meshes.
    void WritePolyLine(Point3i*, int) override {}
    void StartBlock(CString name, CString kind, Point3d, Point3d) override
    {
        calls.push_back("start " + std::string(name.GetString()) + " " + kind.GetString());
    }
    void EndBlock(CString name) override { calls.push_back("end " + std::string(name.GetString())); }
    void StartPolyFaceMesh() override { calls.emplace_back("mesh"); }
    // The triangles pushed into the mesh are counted as it ends.
    void EndPolyFaceMesh() override
    {
        calls.emplace_back("end mesh");
        triangles += m_polyFaces.size();
    }

    // A block holding a single mesh gives four entries: start, mesh, end mesh, end.
    std::vector<std::string> calls;
    // A running total over the meshes written, never reset, so each count that is to be compared
    // needs a new recorder.
    size_t triangles = 0;
};

// A straight gaff square to the mast, aft from its jaws at 10 m.
CRigGaff& SquareGaff(CRigData& rig, int n, int lower)
{
    // Changes the rig's own gaff in place, so settings from earlier in a test remain. Mast n must
    // exist already. Lengths count 100000 to the metre, which makes the upper part 3 m, and the
    // angle is a right angle in radians.
    CRigGaff& gaff = *rig.GetGaffData(n);
    gaff.SetMastHoistHeight(1000000);
    gaff.SetLowerLength(lower);
    gaff.SetUpperLength(300000);
    gaff.SetGaffAngle(std::acos(-1.0) / 2);
    return gaff;
}

} // namespace

using rigglview::LitPixels;
using rigglview::ModelViewDepth;
using rigglview::SideView;

TEST_F(GlTest, AGaffDrawsOnlyWithHoistAndLengthWhileTheTopsailYardStandsAlone)
{
    CRigData rig;
    SideView();
    rig.GetGaffData(0)->DrawGL(&rig);
    EXPECT_EQ(LitPixels(ReadPixels()), 0);

    // The hoist height and lengths stay unset here, so whatever lights up comes from the yard.
    CRigGaff& yardOnly = *rig.GetGaffData(0);
    yardOnly.SetTopsailYardLength(400000);
    yardOnly.SetTopsailYardAttachment(1200000);
    yardOnly.SetTopsailYardSectionLong(60000);
    yardOnly.SetTopsailYardSectionTran(60000);
    yardOnly.DrawGL(&rig);
    const int yard = LitPixels(ReadPixels());
    EXPECT_GT(yard, 0);

    SideView();
    // This is the same gaff object as yardOnly, with its yard still set. The picture therefore
    // holds the yard and the gaff, and must light more pixels than the yard did.
    CRigGaff& gaff = SquareGaff(rig, 0, 100000);
    gaff.SetSectionLong(60000);
    gaff.SetSectionTran(60000);
    gaff.DrawGL(&rig);
    EXPECT_GT(LitPixels(ReadPixels()), yard);
}

TEST_F(GlTest, TheGaffAlongGivenPointsLeavesTheMatrixStack)
{
    CRigData rig;
    CRigGaff& gaff = SquareGaff(rig, 0, 100000);
    gaff.SetSectionLong(60000);
    gaff.SetSectionTran(60000);
    SideView();
    std::vector<Point3i> pts = {Point3i(0, 0, 1000000), Point3i(500000, 0, 1000000)};
    // Read before both calls, so a matrix left pushed by either one, including the call with no
    // points, would show in the last check.
    const GLint depth = ModelViewDepth();
    // The count decides, not the array: two points are there, but a count of 0 draws nothing.
    gaff.DrawGL(pts.data(), 0, Point2d());
    EXPECT_EQ(LitPixels(ReadPixels()), 0);
    gaff.DrawGL(pts.data(), 2, Point2d());
    EXPECT_GT(LitPixels(ReadPixels()), 0);
    EXPECT_EQ(ModelViewDepth(), depth);
}

TEST(CRigGaffDrawTest, TheMeshBlockIsNamedByTheMastAndADefaultGaffWritesNone)
{
    CRigData rig;
    BlockRecorder none;
    // A gaff with nothing to draw must not even open its block, or the export would hold an empty
    // one.
    rig.GetGaffData(0)->DrawMesh(none, &rig);
    EXPECT_TRUE(none.calls.empty());

    // The second mast has to be added first, since the gaff at index 1 is fetched from the rig
    // right after.
    rig.AddMast();
    CRigGaff& gaff = SquareGaff(rig, 1, 100000);
    // The block name is built from this index: mast 1 gives the prefix Mizzen2, while the gaff of
    // mast 0 at the end of the test is plain gaff.
    gaff.SetMastIndex(1);
    BlockRecorder w;
    gaff.DrawMesh(w, &rig);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"start Mizzen2-gaff gaff", "mesh", "end mesh",
                                                 "end Mizzen2-gaff"}));
    const size_t gaffOnly = w.triangles;
    EXPECT_GT(gaffOnly, 0u);

    // The yards join the gaff's block.
    gaff.SetJackYardLength(200000);
    gaff.SetJackYardAttachment(250000);
    gaff.SetTopsailYardLength(300000);
    gaff.SetTopsailYardAttachment(1200000);
    BlockRecorder yards;
    gaff.DrawMesh(yards, &rig);
    // Still four calls, so the yards opened no block or mesh of their own and the extra triangles
    // lie in the gaff's mesh.
    EXPECT_EQ(yards.calls.size(), 4u);
    EXPECT_GT(yards.triangles, gaffOnly);

    BlockRecorder main;
    SquareGaff(rig, 0, 100000).DrawMesh(main, &rig);
    ASSERT_FALSE(main.calls.empty());
    EXPECT_EQ(main.calls.front(), "start gaff gaff");
}

TEST(CRigGaffDrawTest, TheSideOutlineRunsOutAlongTheGaffAndBackASectionAboveIt)
{
    CRigData rig;
    // A heel shorter than the section: the outline starts a section below the first point.
    CRigGaff& gaff = SquareGaff(rig, 0, 0);
    gaff.SetSectionLong(20000);
    const std::vector<Point3i> pts = gaff.GetGaffPoints(&rig);
    ASSERT_GE(pts.size(), 2u);

    const testsupport::DxfEntities dxf = testsupport::DrawToDxf([&](DXFRender2D& d) { gaff.DrawTechnicalXZ(d, &rig); });
    ASSERT_EQ(dxf.polylines.size(), 1u);
    const std::vector<Point2d>& outline = dxf.polylines[0];
    // One more than the gaff points, for the added heel point. The outline runs n points along the
    // inner edge, n back along the outer edge, then repeats its start. With two gaff points n is
    // 3: indices 0 to 2 are inner, 3 to 5 outer, and 6 closes the outline.
    const size_t n = pts.size() + 1;
    ASSERT_EQ(outline.size(), 2 * n + 1);
    EXPECT_EQ(outline.front(), outline.back());
    // The outer edge is the gaff itself, the heel run on forward by the section.
    EXPECT_NEAR(outline[2 * n - 1].x, pts[0].x - 20000, 1.0);
    // The outer edge is walked from the far end back to the heel, so the first gaff point comes
    // next to last on it, just before the heel extension.
    EXPECT_NEAR((outline[2 * n - 2] - Point2d(pts[0].x, pts[0].z)).norm(), 0.0, 0.01);
    EXPECT_NEAR((outline[n] - Point2d(pts.back().x, pts.back().z)).norm(), 0.0, 0.01);
    // The inner edge stands off by the section across the gaff: above a gaff running aft.
    EXPECT_NEAR(outline[n - 1].x, pts.back().x, 1.0);
    EXPECT_NEAR(outline[n - 1].y, pts.back().z + 20000, 1.0);
    // The heel point has no neighbour behind it: it is set off forward.
    EXPECT_NEAR(outline[0].x, outline[2 * n - 1].x - 20000, 1.0);

    // Has no hoist height or lengths of its own; the rig passed along must not make it draw.
    CRigGaff bare;
    const testsupport::DxfEntities nothing =
        testsupport::DrawToDxf([&](DXFRender2D& d) { bare.DrawTechnicalXZ(d, &rig); });
    EXPECT_TRUE(nothing.complete);
    EXPECT_TRUE(nothing.polylines.empty());
}

TEST(CRigGaffDrawTest, TechnicalViewsDrawOneBlackPolygonInDevicePixels)
{
    CRigData rig;
    CRigGaff& gaff = SquareGaff(rig, 0, 100000);
    // Half of this, 4000, is the distance of each edge from the centre line in the two views
    // across the gaff.
    gaff.SetSectionTran(8000);
    const std::vector<Point3i> pts = gaff.GetGaffPoints(&rig);
    const size_t n = pts.size();
    const Point2i origin(100, 400);
    const double scale = 0.0001;
    // Repeats the expected mapping: scale, round to the nearest pixel, then move by the origin.
    // Page y grows downward, so heights are subtracted: 1000000 times 0.0001 is 100 pixels, which
    // puts y at 400 - 100 = 300.
    auto device = [&](double x, double y) {
        return platform::PointD{static_cast<double>(origin.x + static_cast<int>(std::floor(scale * x + 0.5))),
                                static_cast<double>(origin.y - static_cast<int>(std::floor(scale * y + 0.5)))};
    };
    struct View {
        int axis;
        double along; // the first point's second coordinate in the view
    };
    // View 0 shows x against z, view 1 y against x and view 2 y against z. The second value serves
    // only views 1 and 2.
    for (const View& v : {View{0, static_cast<double>(pts[0].z)}, View{1, static_cast<double>(pts[0].x)},
                          View{2, static_cast<double>(pts[0].z)}}) {
        SCOPED_TRACE(v.axis);
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        gaff.DrawTechnical(g, origin, scale, &rig, 3, v.axis);
        ASSERT_EQ(canvas.Primitives().size(), 1u);
        const auto& p = canvas.Primitives()[0];
        EXPECT_EQ(p.kind, platform::RecordingCanvas::Kind::Polyline);
        EXPECT_TRUE(p.closed);
        EXPECT_EQ(p.pen.colour, (platform::Rgba{0, 0, 0, 255}));
        EXPECT_EQ(p.pen.width, 3.0);
        // Unlike the DXF outline, this one has no added heel point and no repeated start: the
        // closed flag joins the ends. Here n is the plain number of gaff points.
        ASSERT_EQ(p.points.size(), 2 * n);
        if (v.axis == 0) {
            // In the side view the return edge is the gaff line itself, so the last point is the
            // first gaff point without any offset.
            EXPECT_EQ(p.points[2 * n - 1].x, device(pts[0].x, pts[0].z).x);
            EXPECT_EQ(p.points[2 * n - 1].y, device(pts[0].x, pts[0].z).y);
        } else {
            // Across the view half the gaff's width each side of its centre line.
            EXPECT_EQ(p.points[0].x, device(pts[0].y - 4000, v.along).x);
            EXPECT_EQ(p.points[0].y, device(pts[0].y - 4000, v.along).y);
            EXPECT_EQ(p.points[2 * n - 1].x, device(pts[0].y + 4000, v.along).x);
        }
    }

    CRigGaff bare;
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    bare.DrawTechnical(g, origin, scale, &rig, 1, 0);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST(CRigGaffDrawTest, TheGaffLineMeetsTheMastCentreLineOnlyWithinReach)
{
    CRigData rig;
    CRigGaff& gaff = *rig.GetGaffData(0);
    int count = 0;
    std::unique_ptr<Point3d[]> centre(rig.GetCentreLineMastPointsFromBaseAbsSI(rig.GetActiveMast(), count, 0));
    ASSERT_GE(count, 2);
    // The centre line comes in metres, so it is scaled by 100000 and rounded to match the integer
    // gaff points.
    const int cx = static_cast<int>(std::floor(centre[0].x * 100000.0 + 0.5));
    const int z = 800000;

    // 50 cm aft of the centre line: the 1 m run-on reaches it.
    std::vector<Point3i> near = {Point3i(cx + 50000, 0, z), Point3i(cx + 400000, 0, z)};
    const Point3i hit = gaff.GetMastCentrelinePoint(&rig, near);
    EXPECT_NEAR(hit.x, cx, 2);
    EXPECT_EQ(hit.y, 0);
    EXPECT_NEAR(hit.z, z, 2);

    // 2 m aft: out of reach.
    std::vector<Point3i> far = {Point3i(cx + 200000, 0, z), Point3i(cx + 400000, 0, z)};
    EXPECT_EQ(gaff.GetMastCentrelinePoint(&rig, far), Point3i(0, 0, 0));
    // This point lies right on the centre line, yet one point gives no direction to extend, so the
    // result is the same zero point as for a miss.
    std::vector<Point3i> single = {Point3i(cx, 0, z)};
    EXPECT_EQ(gaff.GetMastCentrelinePoint(&rig, single), Point3i(0, 0, 0));
}

TEST(CRigGaffDrawTest, WithTheSectionLibraryTheGaffIsTheEntrysTubeAndAMissingEntryWritesNoBlock)
{
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    // The library belongs to the global settings and the entry outlives this test, so its name
    // must not be used by another test.
    settings->GetPanelSectionLib().Add(new MastPanelSectionInfo("GaffDrawTestSection", true));
    CRigData rig;
    rig.SetRigUseSectionLib(true);
    CRigGaff& gaff = SquareGaff(rig, 0, 100000);
    gaff.SetGaffSectionLibName("GaffDrawTestSection");
    BlockRecorder w;
    gaff.DrawMesh(w, &rig);
    EXPECT_EQ(w.calls.size(), 4u);
    EXPECT_GT(w.triangles, 0u);

    // A name the library lacks gives no block at all; the gaff does not fall back on its own
    // section sizes.
    gaff.SetGaffSectionLibName("No such section");
    BlockRecorder none;
    gaff.DrawMesh(none, &rig);
    EXPECT_TRUE(none.calls.empty());
}
