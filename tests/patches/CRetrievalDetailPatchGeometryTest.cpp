// A retrieval patch's layers on the reference main: their shapes and sizes, laid about
// the centre and cut by the sail's edge, drawn, dragged, meshed and written as one
// pattern per layer.
#include "patches/CRetrievalDetailPatch.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace retrievalgeometrytest {

using testsupport::RecordingPanelWriter;

// Gives each test a new, empty patch on the reference main. Place sets where it sits and adds its
// layers; Write then records what the patch sends to a cutting file. Layers are appended, so
// calling Place twice would stack a second set on the first.
struct RetrievalOnMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CRetrievalDetailPatch patch;

    // The patch at a fraction of the luff and across the sail with the given layers.
    void Place(double height, double across, int layers, int h, int w)
    {
        patch.SetLuffHeightRelative(height);
        patch.SetLuffDistanceRelative(across);
        patch.AddLayers(layers, h, w, SimplePatchOval);
    }
    // The writer is local to the call, so its list is returned by value and two runs, such as
    // plain and mirrored, can be kept side by side. A material of -1 writes every layer.
    std::vector<RecordingPanelWriter::Call> Write(int material, bool flipped)
    {
        testsupport::SettingScope<bool> flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, flipped);
        RecordingPanelWriter w(false, true);
        // The 0 is the patch's index, which names and labels show counted from one, as in "detail
        // patch 1/2".
        patch.WritePatches(*sail, 0, w, Point2d(0, 0), material);
        return w.calls;
    }
};

TEST(CRetrievalDetailPatchGeometryTest, LayersShrinkEvenlyFromTheFullSize)
{
    CRetrievalDetailPatch patch;
    // Asking for no layers must add none, although each layer's size is a share of the layer
    // count.
    patch.AddLayers(0, 30000, 60000, SimplePatchOval);
    EXPECT_EQ(patch.GetNumLayers(), 0);
    // Layer i of n gets (n - i) / n of the full size: of 30000 high that is 30000, 20000 and
    // 10000. The second call appends three more and leaves these as they are.
    patch.AddLayers(3, 30000, 60000, SimplePatchOval);
    // Sized in floating point, then truncated: 10000 * 2/3 is 6666.
    patch.AddLayers(3, 10000, 10000, SimplePatchPointed);
    const int expected[][2] = {{30000, 60000}, {20000, 40000}, {10000, 20000},
                               {10000, 10000}, {6666, 6666},   {3333, 3333}};
    ASSERT_EQ(patch.GetNumLayers(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(patch.GetLayer(i)->GetPatchHeight(), expected[i][0]) << i;
        EXPECT_EQ(patch.GetLayer(i)->GetPatchWidth(), expected[i][1]) << i;
        EXPECT_EQ(patch.GetLayer(i)->GetPatchShape(), i < 3 ? SimplePatchOval : SimplePatchPointed);
        EXPECT_TRUE(patch.GetLayer(i)->IsDirty());
    }
    // Two layers share material 2, and the next two get numbers just past either end of the
    // ten-slot table.
    patch.GetLayer(0)->SetMaterial(2);
    patch.GetLayer(1)->SetMaterial(2);
    patch.GetLayer(2)->SetMaterial(10);
    patch.GetLayer(3)->SetMaterial(-1);
    int counts[10] = {};
    patch.GetPatchMaterialUsage(counts);
    // Layers 4 and 5 keep material 0; 10 and -1 lie outside the table.
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[2], 2);
    patch.ClearLayers();
    EXPECT_EQ(patch.GetNumLayers(), 0);
}

TEST(CRetrievalDetailPatchGeometryTest, BasicShapesAreClosedAboutTheCentre)
{
    struct Case {
        int shape, side;
        int count;
        Point2d first;
    };
    // The odd sizes show how halves are cut: 6001 gives 3000 and a side of 1001 gives 500. Pointed
    // shapes start at their left end and the oval at its right, and shape 4 is unknown, so it has
    // no points.
    const Case cases[] = {{SimplePatchPointed, 0, 5, Point2d(-3000, 0)},
                          {SimplePatchPointed, 1001, 7, Point2d(-3000, 500)},
                          {SimplePatchOval, 0, 65, Point2d(3000, 0)},
                          {4, 0, 0, Point2d(0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CRetrievalDetailPatchLayer layer;
        layer.SetPatchWidth(6001);
        layer.SetPatchHeight(4000);
        layer.SetPatchHeightSide(c.side);
        layer.SetPatchShape(c.shape);
        // Starts at -1 so that a 0 for the unknown shape must have been written by the call.
        int n = -1;
        std::unique_ptr<Point2d[]> shape(layer.GetBasicShape2d(n));
        // Has to stop the test on a mismatch, because the checks below index the array by n.
        ASSERT_EQ(n, c.count);
        if (n == 0) {
            EXPECT_EQ(shape, nullptr);
            continue;
        }
        EXPECT_EQ(shape[0], c.first);
        // The closing point must repeat the first exactly, with no tolerance, for the oval too.
        EXPECT_EQ(shape[n - 1], shape[0]);
    }
}

// The lines of one pattern's cut outline, in order.
std::vector<RecordingPanelWriter::Call> LinesOn(const std::vector<RecordingPanelWriter::Call>& calls,
                                                const std::string& layer)
{
    std::vector<RecordingPanelWriter::Call> out;
    for (const RecordingPanelWriter::Call& c : calls) {
        if (c.op == "WritePolyLine" && c.layer == layer)
            out.push_back(c);
    }
    return out;
}

// Works on the plain list that Write returns, where the writer's own lookup by kind of call is no
// longer at hand.
std::vector<std::string> TextsOf(const std::vector<RecordingPanelWriter::Call>& calls, const std::string& op)
{
    std::vector<std::string> out;
    for (const RecordingPanelWriter::Call& c : calls) {
        if (c.op == op)
            out.push_back(c.text);
    }
    return out;
}

TEST_F(RetrievalOnMain, ALayerInsideTheSailIsItsWholeShapeTurnedTowardTheHead)
{
    Place(0.5, 0.5, 3, 30000, 60000);
    double angle = 0.0;
    patch.GetPoint3d(*sail, angle);
    // The lean check further down would also pass for a shape that was never turned if the angle
    // were near zero, so the place must have a clear one.
    ASSERT_GT(std::abs(angle), 0.01);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CRetrievalDetailPatchLayer& layer = *patch.GetLayer(i);
        int n = 0;
        int m = 0;
        // Asking for the outline brings the layer up to date. GetOutline3d below takes neither
        // sail nor patch, so it can only hand back what was stored by then, and the stale flag
        // must be clear afterwards.
        std::unique_ptr<Point2d[]> outline(layer.GetOutline2d(*sail, patch, n));
        std::unique_ptr<Point2d[]> edge(layer.GetEdgePoints2d(*sail, patch, m));
        int b = 0;
        std::unique_ptr<Point2d[]> shape(layer.GetBasicShape2d(b));
        // In its own frame the outline is the shape again.
        ASSERT_EQ(n, b);
        for (int k = 0; k < n; ++k) {
            EXPECT_NEAR(outline[k].x, shape[k].x, 1e-6);
            EXPECT_NEAR(outline[k].y, shape[k].y, 1e-6);
        }
        // A layer wholly on the sail is closed by its own shape, so there is no edge: a count of 0
        // and a null array.
        EXPECT_EQ(m, 0);
        EXPECT_EQ(edge, nullptr);
        EXPECT_EQ(layer.GetOutline3d().size(), 65u);
        EXPECT_FALSE(layer.IsDirty());
    }
    // The layers' tops lean the way the angle turns: toward the head.
    const std::vector<Point3i>& onSail = patch.GetLayer(0)->GetOutline3d();
    // The oval's 64 steps begin at its right end, so point 16 is a quarter turn on, at the top.
    const Point3i top = onSail[16];
    const Point3i centre = patch.GetPoint3d(*sail);
    // Measures the lean from straight up, with z as height: x is negated so that a lean toward
    // smaller x gives a positive angle.
    EXPECT_NEAR(std::atan2(-static_cast<double>(top.x - centre.x), top.z - centre.z), angle, 0.02);

    LineList3D lines;
    patch.GetLayer(0)->GetOutlines3D(*sail, lines, patch);
    // A line list stores both ends of each of the 64 sides.
    EXPECT_EQ(lines.GetData().size(), 2u * 64u);
    Model3D model;
    patch.GetLayer(0)->PushGeom3D(model, *sail, patch);
    // A fan of the centre and 65 outline points, each triangle with its back face.
    EXPECT_EQ(model.Faces().size(), 2u * 64u);
}

TEST_F(RetrievalOnMain, PatternsAreNamedAndLabelledByPatchAndLayerWithAnySeparator)
{
    testsupport::SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true);
    GlobalSettings* settings = GetGlobalSettings();
    // Saved by hand and put back straight after writing, before the first assertion that could
    // leave the test early.
    const CString savedSeparator = settings->GetPanelLabelSeparator();
    Place(0.5, 0.5, 3, 30000, 60000);
    // Longer than the twenty characters the label once had to fit in.
    settings->SetPanelLabelSeparator(" of the retrieval layer ");
    const std::vector<RecordingPanelWriter::Call> calls = Write(-1, false);
    settings->SetPanelLabelSeparator(savedSeparator);
    EXPECT_EQ(TextsOf(calls, "StartPattern"),
              (std::vector<std::string>{"detail patch 1/1", "detail patch 1/2", "detail patch 1/3"}));
    EXPECT_EQ(TextsOf(calls, "WriteNativeString"),
              (std::vector<std::string>{"D1 of the retrieval layer 1", "D1 of the retrieval layer 2",
                                        "D1 of the retrieval layer 3"}));
    // A whole layer is its closed shape alone; no edge, no reference line.
    const auto cuts = LinesOn(calls, "cut");
    // One cut line for each of the three layers; a layer crossing the sail's edge would write two.
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_EQ(cuts[0].points.size(), 65u);
    EXPECT_EQ(LinesOn(calls, "plot").size() + LinesOn(calls, "ref").size(), 0u);
    // TextsOf keeps only the text, but the position is checked too, so the whole calls are
    // gathered here.
    const auto labels = [&] {
        std::vector<RecordingPanelWriter::Call> out;
        for (const auto& c : calls)
            if (c.op == "WriteNativeString")
                out.push_back(c);
        return out;
    }();
    // Below the lowest outline point, which for an oval is its bottom at -h/2.
    EXPECT_NEAR(labels[0].origin.x, -750.0, 1e-6);
    // Layer 0 is 30000 high, so its lowest point is at -15000 and the label is expected at -12500.
    EXPECT_NEAR(labels[0].origin.y, -15000.0 + 2500.0, 1e-6);
}

TEST_F(RetrievalOnMain, ALayerCutByTheLeechIsClosedByTheEdgeMovedOutByItsExcess)
{
    // At 0.99 of the way across, the 60000 wide layer reaches past the leech and only part of its
    // outline lies on the sail.
    Place(0.5, 0.99, 2, 30000, 60000);
    CRetrievalDetailPatchLayer& layer = *patch.GetLayer(0);
    int n = 0;
    int m = 0;
    std::unique_ptr<Point2d[]> outline(layer.GetOutline2d(*sail, patch, n));
    std::unique_ptr<Point2d[]> edge(layer.GetEdgePoints2d(*sail, patch, m));
    ASSERT_GT(n, 2);
    ASSERT_GE(m, 2);
    // The two cut pieces join into one outline the edge closes.
    EXPECT_LT(n, 65);
    // The edge runs from the outline's last point back to its first, so the two lists placed end
    // to end form one closed loop. The ends must match exactly, or the cut would have a gap.
    EXPECT_EQ(edge[0], outline[n - 1]);
    EXPECT_EQ(edge[m - 1], outline[0]);
    EXPECT_EQ(layer.GetEdge3d().size(), static_cast<size_t>(m));
    LineList3D lines;
    layer.GetOutlines3D(*sail, lines, patch);
    // Both are open lines here, so n points give n - 1 segments and m points give m - 1, each
    // stored as two ends.
    EXPECT_EQ(lines.GetData().size(), 2u * (n - 1) + 2u * (m - 1));
    Model3D model;
    layer.PushGeom3D(model, *sail, patch);
    EXPECT_FALSE(model.Faces().empty());

    const auto plain = Write(-1, false);
    const auto plainCuts = LinesOn(plain, "cut");
    // Two layers with two lines each, the edge first and then the outline; the indices used below
    // depend on that order.
    ASSERT_EQ(plainCuts.size(), 4u);
    EXPECT_EQ(plainCuts[0].points.size(), static_cast<size_t>(m));
    EXPECT_EQ(plainCuts[1].points.size(), static_cast<size_t>(n));
    // With no excess the edge is itself the cut, so there is nothing to mark as a reference.
    EXPECT_EQ(LinesOn(plain, "plot").size() + LinesOn(plain, "ref").size(), 0u);

    // Mirrored: every line in x, the place and the turn.
    const auto mirrored = Write(-1, true);
    const auto mirroredCuts = LinesOn(mirrored, "cut");
    // Mirroring keeps the order of lines and points and only changes the sign of x, so the two
    // runs can be compared index by index.
    ASSERT_EQ(mirroredCuts.size(), plainCuts.size());
    for (size_t k = 0; k < plainCuts.size(); ++k) {
        ASSERT_EQ(mirroredCuts[k].points.size(), plainCuts[k].points.size());
        for (size_t i = 0; i < plainCuts[k].points.size(); ++i)
            EXPECT_EQ(mirroredCuts[k].points[i], Point2d(-plainCuts[k].points[i].x, plainCuts[k].points[i].y));
    }
    // The first recorded call holds the pattern's place and turn. Mirroring negates its x and
    // turns it the other way, written as 360 minus the angle.
    const auto plainStart = plain[0];
    const auto mirroredStart = mirrored[0];
    EXPECT_EQ(mirroredStart.origin, Point2d(-plainStart.origin.x, plainStart.origin.y));
    EXPECT_NEAR(mirroredStart.angle, 360.0 - plainStart.angle, 1e-9);

    layer.SetPatchExcess(800);
    // Moves layer 1 out of the way: the run below asks for material 0, so only layer 0 is written
    // and two cut lines are left instead of four.
    patch.GetLayer(1)->SetMaterial(1);
    const auto extended = Write(0, false);
    const auto extendedCuts = LinesOn(extended, "cut");
    ASSERT_EQ(extendedCuts.size(), 2u);
    const GlobalSettings* settings = GetGlobalSettings();
    // The reference line goes on the plot layer only when both seam settings are on, so the test
    // reads them instead of assuming a default.
    const auto refs = LinesOn(extended, settings->GetPlotSeams() && settings->GetPlotSeamsTemp() ? "plot" : "ref");
    ASSERT_EQ(refs.size(), 1u);
    // The reference is the edge as it was before the excess, point for point, while the cut edge
    // has moved outward.
    EXPECT_EQ(refs[0].points, plainCuts[0].points);
    // The outline reaches out to the moved edge's ends.
    EXPECT_EQ(extendedCuts[1].points.size(), static_cast<size_t>(n) + 2);
    // One point is added at either end of the outline, hence n + 2, and these must meet the moved
    // edge exactly to keep the cut closed.
    EXPECT_EQ(extendedCuts[1].points.front(), extendedCuts[0].points.back());
    EXPECT_EQ(extendedCuts[1].points.back(), extendedCuts[0].points.front());
}

// Layer 0 keeps material 0 and is left out, yet the others are still numbered 2 and 3, so a piece
// has the same name whichever materials are written.
TEST_F(RetrievalOnMain, TheMaterialFilterSkipsLayersButNotTheirNumbers)
{
    Place(0.5, 0.5, 3, 30000, 60000);
    patch.GetLayer(1)->SetMaterial(1);
    patch.GetLayer(2)->SetMaterial(1);
    EXPECT_EQ(TextsOf(Write(1, false), "StartPattern"),
              (std::vector<std::string>{"detail patch 1/2", "detail patch 1/3"}));
    EXPECT_TRUE(TextsOf(Write(5, false), "StartPattern").empty());
}

TEST_F(RetrievalOnMain, DrawingGivesAHandleAtTheCentreAndDraggingItMovesThePatch)
{
    Place(0.5, 0.5, 2, 30000, 60000);
    const Point2i origin(100, 900);
    const double scale = 0.0005;
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    // Draw allocates the handles and the caller frees them. The one expected here is copied first,
    // then deleted, and the copy serves for the drag later on.
    std::list<selectPoint*> picks;
    patch.Draw(*sail, g, origin, scale, 4, &picks, false);
    ASSERT_EQ(picks.size(), 1u);
    const selectPoint pick = *picks.front();
    delete picks.front();
    const Point3i centre = patch.GetPoint3d(*sail);
    // Adding 0.5 before the floor rounds to the nearest pixel. Screen y grows downward while the
    // sail's z grows upward, so z is subtracted.
    EXPECT_EQ(pick.screenPoint, Point2i(static_cast<int>(std::floor(origin.x + centre.x * scale + 0.5)),
                                        static_cast<int>(std::floor(origin.y - centre.z * scale + 0.5))));
    // The index passed to Draw comes back in the handle, so a pick can be traced to its patch.
    EXPECT_EQ(pick.index, 4);
    EXPECT_EQ(static_cast<int>(pick.objectType), 13);
    EXPECT_EQ(static_cast<int>(pick.axis), 1);
    // Each layer's 64 sides.
    EXPECT_EQ(canvas.OfKind(platform::RecordingCanvas::Kind::Polyline).size(), 2u * 64u);
    // A null list means that no handles are wanted; the drawing itself must not change.
    platform::RecordingCanvas bare;
    Gdiplus::Graphics g2(&bare);
    patch.Draw(*sail, g2, origin, scale, 4, nullptr, false);
    EXPECT_EQ(bare.OfKind(platform::RecordingCanvas::Kind::Polyline).size(), 2u * 64u);

    // Dragged onto where a patch at 30% up and 40% across stands.
    CRetrievalDetailPatch target;
    target.SetLuffHeightRelative(0.3);
    target.SetLuffDistanceRelative(0.4);
    const Point3i to = target.GetPoint3d(*sail);
    int n = 0;
    // The outline itself isn't used. Asking for it clears the layer's stale flag, so the flag seen
    // after the drag must come from the drag.
    const std::unique_ptr<Point2d[]> outline(patch.GetLayer(0)->GetOutline2d(*sail, patch, n));
    ASSERT_FALSE(patch.GetLayer(0)->IsDirty());
    const double fine = 1.0;
    selectPoint drag = pick;
    // With a scale of 1 and an x origin of 0, a screen unit is a sail unit. At the drawing scale
    // of 0.0005 one pixel would cover 2000 units and blur the result.
    drag.screenPoint = Point2i(to.x, origin.y - to.z);
    patch.UpdateUI(&drag, Point2i(0, origin.y), fine, sail.get(), false, 0.0);
    EXPECT_NEAR(patch.GetLuffHeightRelative(), 0.3, 0.01);
    EXPECT_NEAR(patch.GetLuffDistanceRelative(), 0.4, 0.01);
    // The layer's stored shape belongs to the old place, so moving the patch must mark it stale or
    // it would go on being used there.
    EXPECT_TRUE(patch.GetLayer(0)->IsDirty());
    // The drag sets the fraction, and the absolute height must follow as that fraction of the full
    // luff.
    EXPECT_NEAR(patch.GetLuffHeight(), sail->GetFullLuffLength() * patch.GetLuffHeightRelative(), 1e-6);
}

} // namespace retrievalgeometrytest
