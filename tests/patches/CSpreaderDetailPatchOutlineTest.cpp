// A spreader, stanchion or slide patch on the reference main: each shape developed and
// cut by its sail edge, carried onto the sail, drawn, meshed and written as a pattern
// mirrored for the other side of the boat.
#include "patches/CSpreaderDetailPatch.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/EdgeEnum.h"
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

namespace spreaderoutlinetest {

using testsupport::RecordingPanelWriter;

// Builds detail patches on a reference mainsail and checks their geometry from the developed
// outline through to the written pattern. The fixture supplies the sail and a factory for patches
// of a given kind, edge, shape and position. Tests either rebuild a patch explicitly and read its
// lists, or go straight to writing or drawing, which bring a stale patch up to date themselves.
// Writing also turns the 2D lists into the pattern's frame, so tests that measure against the sail
// edge read them before any write. Small helpers record one write and filter its calls.
struct SpreaderOnMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);

    static CSpreaderDetailPatch Make(CSpreaderDetailPatch::DetailPatchObjectType kind, int edge, int shape,
                                     double at)
    {
        CSpreaderDetailPatch patch(kind);
        patch.SetSailEdge(edge);
        patch.SetPatchShape(shape);
        patch.SetEdgePosition(at);
        return patch;
    }
};

using Calls = std::vector<RecordingPanelWriter::Call>;

// No rebuild is asked for here: a patch fresh from Make still yields its pattern, because writing
// rebuilds a stale one. Each call uses its own recorder, so results of successive writes can be
// compared.
Calls WriteOnce(CSpreaderDetailPatch& patch, CBasicSail& sail, int index, bool flip, int material = -1)
{
    RecordingPanelWriter w(false, true);
    patch.WritePatches(sail, index, w, Point2d(0, 0), material, flip);
    return w.calls;
}

// An empty layer name means no filtering by layer, so the default finds the operation on whichever
// layer it was written.
Calls Of(const Calls& calls, const std::string& op, const std::string& layer = "")
{
    Calls out;
    for (const RecordingPanelWriter::Call& c : calls) {
        if (c.op == op && (layer.empty() || c.layer == layer))
            out.push_back(c);
    }
    return out;
}

double Distance(const Point2d& a, const Point2d& b) { return (a - b).norm(); }

TEST(CSpreaderDetailPatchOutlineTest, CopyTakesEverySettingButComesDisabled)
{
    CSpreaderDetailPatch source(CSpreaderDetailPatch::Stanchion);
    source.SetEnabled(true);
    source.SetEdgePosition(0.25);
    source.SetPatchWidth(31000);
    source.SetPatchLength(71000);
    source.SetMaterial(3);
    source.SetPatchExcess(900);
    source.SetPatchSideHeight(4000);
    source.SetPatchInnerLength(52000);
    source.SetPatchPositionOffset(-1000);
    source.SetSailEdge(EdgeEnum::Leech);
    source.SetPatchShape(0);
    source.SetReefIndex(2);
    source.SetSpreaderIndex(4);
    source.SetPatchImportPosFound(true);
    // Checked on the source first, so that the copy's false answer below comes from the enabled
    // flag being left out and not from an invalid patch.
    EXPECT_TRUE(source.GetEnabledAndValid());
    CSpreaderDetailPatch copy;
    copy.Copy(source);
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_FALSE(copy.GetEnabledAndValid());
    EXPECT_EQ(copy.GetKind(), CSpreaderDetailPatch::Stanchion);
    EXPECT_EQ(copy.GetEdgePosition(), 0.25);
    EXPECT_EQ(copy.GetPatchWidth(), 31000);
    EXPECT_EQ(copy.GetPatchLength(), 71000);
    EXPECT_EQ(copy.GetMaterial(), 3);
    EXPECT_EQ(copy.GetPatchExcess(), 900);
    EXPECT_EQ(copy.GetPatchSideHeight(), 4000);
    EXPECT_EQ(copy.GetPatchInnerLength(), 52000);
    EXPECT_EQ(copy.GetPatchPositionOffset(), -1000);
    EXPECT_EQ(copy.GetSailEdge(), EdgeEnum::Leech);
    EXPECT_EQ(copy.GetPatchShape(), 0);
    EXPECT_EQ(copy.GetReefIndex(), 2);
    EXPECT_EQ(copy.GetSpreaderIndex(), 4);
    EXPECT_TRUE(copy.GetPatchImportPosFound());
}

TEST(CSpreaderDetailPatchOutlineTest, ThinningKeepsPointsMoreThanHalfAMillimetreApart)
{
    struct Case {
        std::vector<Point3i> in, out;
    };
    // Distances are in hundredths of a millimetre, so the limit is 50. It is measured from the
    // last point kept: a gap of exactly 50 still counts as near, as in the second case, while the
    // step from 100 to 151 in the fourth is 51 and keeps both points.
    const Point3i o(0, 0, 0);
    const Case cases[] = {
        // Interior points near the first go; the far last point stays.
        {{o, Point3i(30, 0, 0), Point3i(0, 40, 0), Point3i(500, 0, 0)}, {o, Point3i(500, 0, 0)}},
        // A last point near the last one kept replaces it.
        {{o, Point3i(30, 0, 0), Point3i(0, 0, 50)}, {Point3i(0, 0, 50)}},
        {{o, Point3i(100, 0, 0), Point3i(120, 0, 0)}, {o, Point3i(120, 0, 0)}},
        {{o, Point3i(100, 0, 0), Point3i(151, 0, 0), Point3i(300, 0, 0)},
         {o, Point3i(100, 0, 0), Point3i(151, 0, 0), Point3i(300, 0, 0)}},
        // Two points are not thinned.
        {{o, Point3i(1, 0, 0)}, {o, Point3i(1, 0, 0)}},
    };
    for (const Case& c : cases) {
        // Works on a copy because thinning changes the list in place.
        std::vector<Point3i> line = c.in;
        CSpreaderDetailPatch::ThinOutline(line);
        EXPECT_EQ(line, c.out) << c.in.size();
    }
}

TEST_F(SpreaderOnMain, ARoundedStripRunsFromItsEdgeToACapAboutThePatchPoint)
{
    for (int edge : {EdgeEnum::Luff, EdgeEnum::Leech, EdgeEnum::Foot}) {
        SCOPED_TRACE(edge);
        CSpreaderDetailPatch patch = Make(CSpreaderDetailPatch::Spreader, edge, 2, 0.5);
        patch.RebuildNow(*sail);
        ASSERT_FALSE(patch.IsStale());
        const Point2d m = patch.GetEdgeMark();
        const Point2d q = patch.GetPatchMark();
        // The default patch reaches about 1 m in from the edge, 100000 units. The tolerance leaves
        // room for how the patch point is found and developed.
        EXPECT_NEAR(Distance(m, q), 100000.0, 2000.0);
        const std::vector<Point2d>& cap = patch.GetOutline2d();
        // The cap is a row of 24 points at half the default width of 25000 from the patch point,
        // hence the radius of 12500.
        ASSERT_EQ(cap.size(), 24u);
        for (const Point2d& p : cap)
            EXPECT_NEAR(Distance(p, q), 12500.0, 1e-6);
        // The cap lies on the side of Q away from the edge.
        EXPECT_LT((cap[12] - q).dot(m - q), -12000.0);
        // The cap starts on the left of the way to the edge, on the leech on its right:
        // it turns the other way round.
        const double side = (m - q).perp_dot(cap[0] - q);
        EXPECT_EQ(side > 0.0, edge != EdgeEnum::Leech);
        // The sides run from the sail edge to the cap's ends, point for point.
        const std::vector<Point2d>& side1 = patch.GetSide1_2d();
        const std::vector<Point2d>& side2 = patch.GetSide2_2d();
        ASSERT_GE(side1.size(), 2u);
        // Equal counts let the two sides be paired index by index, from the sail edge inward.
        EXPECT_EQ(side1.size(), side2.size());
        EXPECT_NEAR(Distance(side2.back(), cap.front()), 0.0, 1.0);
        EXPECT_NEAR(Distance(side1.back(), cap.back()), 0.0, 1.0);
        // The edge piece joins the sides' outer ends.
        const std::vector<Point2d>& edgePiece = patch.GetEdge2d();
        ASSERT_GE(edgePiece.size(), 2u);
        // The wider tolerance, half a millimetre against a hundredth at the cap, applies where the
        // sides meet the sail edge.
        EXPECT_NEAR(Distance(edgePiece.front(), side2.front()), 0.0, 50.0);
        EXPECT_NEAR(Distance(edgePiece.back(), side1.front()), 0.0, 50.0);
        // The lists on the sail keep one point for each developed point, so an index means the
        // same place in both.
        EXPECT_EQ(patch.GetSide1_3d().size(), side1.size());
        EXPECT_EQ(patch.GetSide2_3d().size(), side1.size());
        EXPECT_TRUE(patch.ValidOutput());

        LineList3D lines;
        patch.GetOutlines3D(*sail, lines);
        EXPECT_FALSE(lines.GetData().empty());
        Model3D model;
        patch.PushGeom3D(model, *sail);
        EXPECT_FALSE(model.Faces().empty());
    }
}

TEST_F(SpreaderOnMain, ASlotOfItsWidthIsACircleAboutThePatchPointPlacedAtTheOrigin)
{
    // Labels are written only as the plot settings allow, so the text setting is forced on for the
    // length of this test and restored by the scope object.
    testsupport::SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true);
    CSpreaderDetailPatch patch = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 3, 0.5);
    // The order matters: 30000 is accepted while the patch is narrower, then falls below the new
    // width of 40000 and is raised during the rebuild. The straight part is inner length less
    // width, 40000 - 40000 = 0, which leaves a circle of radius 20000.
    patch.SetPatchInnerLength(30000);
    // A wider patch raises the inner length to its width when it is built.
    patch.SetPatchWidth(40000);
    patch.RebuildNow(*sail);
    EXPECT_EQ(patch.GetPatchInnerLength(), 40000);
    const std::vector<Point2d>& circle = patch.GetOutline2d();
    ASSERT_EQ(circle.size(), 64u);
    // The first point is repeated at the end, so the outline closes itself and needs neither sides
    // nor an edge piece.
    EXPECT_EQ(circle.front(), circle.back());
    for (const Point2d& p : circle)
        EXPECT_NEAR(Distance(p, patch.GetPatchMark()), 20000.0, 1e-6);
    EXPECT_TRUE(patch.GetSide2_2d().empty());
    EXPECT_TRUE(patch.GetEdge2d().empty());

    const Calls calls = WriteOnce(patch, *sail, 0, false);
    const Calls starts = Of(calls, "StartPattern");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].text, "spreader patch 1");
    EXPECT_EQ(starts[0].origin, Point2d(0, 0));
    EXPECT_EQ(starts[0].angle, 0.0);
    const Calls cuts = Of(calls, "WritePolyLine", "cut");
    // One closed cut makes up the whole pattern, unlike the rounded strip, which is written in
    // four pieces.
    ASSERT_EQ(cuts.size(), 1u);
    // Turned into the pattern's frame: the lowest point at the origin.
    double lowest = 1e300;
    for (const Point2d& p : cuts[0].points)
        lowest = std::min(lowest, std::hypot(p.x, p.y));
    EXPECT_NEAR(lowest, 0.0, 1e-6);
    const Calls labels = Of(calls, "WriteNativeString");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "S1>");
    EXPECT_EQ(labels[0].origin, Point2d(-750, 2500));
}

TEST_F(SpreaderOnMain, ASlotStoppingShortOfTheEdgeIsClosedByItsFarCapCutByTheEdge)
{
    struct Case {
        int inner;
        bool crossesEdge;
    };
    // The patch point stands 1 m from the luff: a straight part of 0.25 m ends well
    // inside; one of 0.95 m leaves its far cap (radius 0.125 m) across the edge.
    for (const Case c : {Case{50000, false}, Case{120000, true}}) {
        SCOPED_TRACE(c.inner);
        CSpreaderDetailPatch patch = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 3, 0.5);
        patch.SetPatchInnerLength(c.inner);
        patch.RebuildNow(*sail);
        const Point2d q = patch.GetPatchMark();
        // Unit vector from the patch point towards the edge; projecting a point on it tells how
        // far out the point lies, whichever way the sail is turned.
        const Point2d u = (patch.GetEdgeMark() - q).normal();
        const std::vector<Point2d>& far = patch.GetEdge2d();
        ASSERT_GE(far.size(), 2u);
        EXPECT_EQ(patch.GetOutline2d().size(), 24u);
        // Straight rows of a point every 0.1 m of the straight part, and both ends; these
        // lie wholly inside the sail.
        const size_t rowPoints = static_cast<size_t>((c.inner - 25000) / 10000.0 + 2);
        EXPECT_EQ(patch.GetSide1_2d().size(), rowPoints);
        EXPECT_EQ(patch.GetSide2_2d().size(), rowPoints);
        double reach = 0.0;
        for (const Point2d& p : far)
            reach = std::max(reach, (p - q).dot(u));
        if (c.crossesEdge) {
            // Nothing of the cap beyond the sail edge is kept.
            EXPECT_LT(reach, Distance(patch.GetEdgeMark(), q) + 100.0);
            // Cutting at the edge changes the number of points, so a count of 24 would suggest
            // that the cap was left whole.
            EXPECT_NE(far.size(), 24u);
        } else {
            // The cap is untouched, so its tip lies at 25000 + 12500 = 37500 from the patch point.
            // With evenly spaced points the two middle ones stand about 3.9 degrees off the tip
            // and fall some 29 units short, within the tolerance of 50.
            EXPECT_EQ(far.size(), 24u);
            // Its 24 points miss the cap's very tip by a little.
            EXPECT_NEAR(reach, c.inner - 25000.0 + 12500.0, 50.0);
        }
        Model3D model;
        patch.PushGeom3D(model, *sail);
        EXPECT_FALSE(model.Faces().empty());
    }
}

TEST_F(SpreaderOnMain, WrittenForBothSidesThePatternsAreMirrorImages)
{
    testsupport::SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true);
    struct Case {
        CSpreaderDetailPatch::DetailPatchObjectType kind;
        int edge, shape, index;
        const char* name;
        const char* plain;
        const char* mirrored;
    };
    // The number in name and label is the index plus one. At shape 2 the name reads spreader patch
    // for the stanchion and slide rows too, while the stanchion keeps its own label letter.
    // Mirroring turns the arrow round; the oval slide has no arrow, so its label is the same on
    // both sides.
    const Case cases[] = {
        {CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 2, 0, "spreader patch 1", "S1>", "S1<"},
        {CSpreaderDetailPatch::Stanchion, EdgeEnum::Leech, 2, 1, "spreader patch 2", "P2>", "P2<"},
        {CSpreaderDetailPatch::Slide, EdgeEnum::Luff, 2, 0, "spreader patch 1", "S1>", "S1<"},
        {CSpreaderDetailPatch::Slide, EdgeEnum::Luff, 1, 2, "slide patch 3", "L3", "L3"},
        {CSpreaderDetailPatch::Stanchion, EdgeEnum::Leech, 0, 1, "stanchion patch 2", "P2>", "P2<"},
        {CSpreaderDetailPatch::Spreader, EdgeEnum::Foot, 1, 0, "spreader patch 1", "S1>", "S1<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.shape));
        CSpreaderDetailPatch patch = Make(c.kind, c.edge, c.shape, 0.5);
        // One patch object serves all three writes, so a flip that altered the stored lists would
        // show up in the third.
        const Calls plain = WriteOnce(patch, *sail, c.index, false);
        const Calls mirrored = WriteOnce(patch, *sail, c.index, true);
        // A third write without a rebuild finds the lists already turned.
        const Calls again = WriteOnce(patch, *sail, c.index, false);
        ASSERT_EQ(Of(plain, "StartPattern").size(), 1u);
        EXPECT_EQ(Of(plain, "StartPattern")[0].text, c.name);
        EXPECT_EQ(Of(plain, "WriteNativeString")[0].text, c.plain);
        EXPECT_EQ(Of(mirrored, "WriteNativeString")[0].text, c.mirrored);
        const RecordingPanelWriter::Call p0 = Of(plain, "StartPattern")[0];
        const RecordingPanelWriter::Call m0 = Of(mirrored, "StartPattern")[0];
        // Mirroring negates x and leaves y alone, for the pattern's place just as for its points.
        EXPECT_EQ(m0.origin, Point2d(-p0.origin.x, p0.origin.y));
        // Mirrored angles add up to nothing or to a full turn: 30 pairs with -30 or with 330, and
        // the remainder by 360 accepts both.
        EXPECT_NEAR(std::fmod(m0.angle + p0.angle, 360.0), 0.0, 1e-9);
        EXPECT_GE(p0.angle, 0.0);
        EXPECT_LT(p0.angle, 360.0);
        const Calls plainCuts = Of(plain, "WritePolyLine", "cut");
        const Calls mirroredCuts = Of(mirrored, "WritePolyLine", "cut");
        ASSERT_EQ(plainCuts.size(), mirroredCuts.size());
        ASSERT_GE(plainCuts.size(), 2u);
        for (size_t k = 0; k < plainCuts.size(); ++k) {
            // The direction flag and the point order stay as they are; only the coordinates are
            // mirrored, so the pieces still join in the same sequence.
            EXPECT_EQ(mirroredCuts[k].flag, plainCuts[k].flag);
            ASSERT_EQ(mirroredCuts[k].points.size(), plainCuts[k].points.size());
            for (size_t i = 0; i < plainCuts[k].points.size(); ++i)
                EXPECT_EQ(mirroredCuts[k].points[i], Point2d(-plainCuts[k].points[i].x, plainCuts[k].points[i].y));
        }
        const Calls againCuts = Of(again, "WritePolyLine", "cut");
        // Compared exactly, without a tolerance: turning the lists a second time would move the
        // points and fail here.
        ASSERT_EQ(againCuts.size(), plainCuts.size());
        for (size_t k = 0; k < plainCuts.size(); ++k)
            EXPECT_EQ(againCuts[k].points, plainCuts[k].points);
    }
}

TEST_F(SpreaderOnMain, TheRoundedLoopRunsInAlongSide2RoundTheCapOutAlongSide1AndBackAlongTheEdge)
{
    CSpreaderDetailPatch patch = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 2, 0.5);
    const Calls calls = WriteOnce(patch, *sail, 0, false);
    const Calls cuts = Of(calls, "WritePolyLine", "cut");
    ASSERT_EQ(cuts.size(), 4u);
    // A true flag means that the piece is travelled from its last point to its first. Side 1 is
    // stored from the sail edge inward but is cut outward, so it is reversed, and so is the edge
    // piece.
    const std::vector<bool> reversed{cuts[0].flag, cuts[1].flag, cuts[2].flag, cuts[3].flag};
    EXPECT_EQ(reversed, (std::vector<bool>{false, false, true, true}));
    // In the pattern's frame side 2 starts at the origin and runs along x.
    EXPECT_NEAR(cuts[0].points.front().x, 0.0, 1e-6);
    EXPECT_NEAR(cuts[0].points.front().y, 0.0, 1e-6);
    EXPECT_NEAR(cuts[0].points.back().y, 0.0, 1e-6);
    EXPECT_GT(cuts[0].points.back().x, 0.0);
    EXPECT_NEAR(Distance(cuts[0].points.back(), cuts[1].points.front()), 0.0, 1.0);
    // For the reversed pieces the joint lies at the opposite end of the list: the cap's last point
    // meets the last point of side 1, whose first point then meets the last point of the edge.
    EXPECT_NEAR(Distance(cuts[1].points.back(), cuts[2].points.back()), 0.0, 1.0);
    EXPECT_NEAR(Distance(cuts[2].points.front(), cuts[3].points.back()), 0.0, 50.0);
    EXPECT_NEAR(Distance(cuts[3].points.front(), cuts[0].points.front()), 0.0, 50.0);
}

TEST_F(SpreaderOnMain, AnExcessMovesTheEdgeOutAndKeepsItAsAReferenceLine)
{
    for (int shape : {2, 1}) {
        SCOPED_TRACE(shape);
        CSpreaderDetailPatch patch = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, shape, 0.5);
        const Calls plain = WriteOnce(patch, *sail, 0, false);
        // Without an excess each polyline is a cut, so there is no reference line to be mistaken
        // for one later.
        EXPECT_EQ(Of(plain, "WritePolyLine").size(), Of(plain, "WritePolyLine", "cut").size());
        // Differs from the first patch in nothing but the excess, so any change between the two
        // recordings is due to it.
        CSpreaderDetailPatch wide = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, shape, 0.5);
        wide.SetPatchExcess(1000);
        const Calls extended = WriteOnce(wide, *sail, 0, false);
        const GlobalSettings* settings = GetGlobalSettings();
        // The layer of the reference line depends on two global settings: plot when both are on,
        // otherwise ref. Reading them here lets the test run under either.
        const Calls refs =
            Of(extended, "WritePolyLine", settings->GetPlotSeams() && settings->GetPlotSeamsTemp() ? "plot" : "ref");
        ASSERT_EQ(refs.size(), 1u);
        const Calls plainCuts = Of(plain, "WritePolyLine", "cut");
        const Calls cuts = Of(extended, "WritePolyLine", "cut");
        // The sail edge is the last cut of the rounded loop and the second of the oval.
        const size_t edgeAt = shape == 2 ? 3 : 1;
        EXPECT_EQ(refs[0].points, plainCuts[edgeAt].points);
        // The sides (or the outline) reach out to the moved edge.
        EXPECT_EQ(cuts[0].points.size(), plainCuts[0].points.size() + (shape == 2 ? 1 : 2));
        // Takes, for each point of the moved edge, the nearest point of the old one, and keeps the
        // largest of these distances. The distance is to points and not to the segments between
        // them, so it can exceed the true gap, which the tolerance of 150 allows for.
        double apart = 0.0;
        for (const Point2d& p : cuts[edgeAt].points) {
            double nearest = 1e300;
            for (const Point2d& r : refs[0].points)
                nearest = std::min(nearest, Distance(p, r));
            apart = std::max(apart, nearest);
        }
        EXPECT_NEAR(apart, 1000.0, 150.0);
    }
}

TEST_F(SpreaderOnMain, NothingIsWrittenDrawnOrMeshedForAnInvalidPlacementOrAnotherMaterial)
{
    CSpreaderDetailPatch patch = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 2, 0.5);
    patch.SetMaterial(2);
    // The material filter is tried both ways on one valid patch, so the empty result for material
    // 1 cannot be blamed on its placement.
    EXPECT_EQ(Of(WriteOnce(patch, *sail, 0, false, 2), "StartPattern").size(), 1u);
    EXPECT_TRUE(WriteOnce(patch, *sail, 0, false, 1).empty());
    // The two ends of the edge, where the patch cannot be placed; 0.5 works in the tests above.
    for (double at : {0.0, 1.0}) {
        CSpreaderDetailPatch off = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 2, at);
        EXPECT_TRUE(WriteOnce(off, *sail, 0, false).empty());
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        off.Draw(*sail, g, Point2i(0, 0), 0.001, 0, nullptr, false);
        EXPECT_TRUE(canvas.OfKind(platform::RecordingCanvas::Kind::Polyline).empty());
        Model3D model;
        off.PushGeom3D(model, *sail);
        EXPECT_TRUE(model.Faces().empty());
        // No attempt succeeds in building the outline, so the patch remains stale after writing,
        // drawing and meshing.
        EXPECT_TRUE(off.IsStale());
    }
}

TEST_F(SpreaderOnMain, DrawingShowsEveryLineAndTheEdgeMovedOutByTheExcess)
{
    CSpreaderDetailPatch patch = Make(CSpreaderDetailPatch::Spreader, EdgeEnum::Leech, 2, 0.5);
    platform::RecordingCanvas plain;
    Gdiplus::Graphics g(&plain);
    patch.Draw(*sail, g, Point2i(100, 900), 0.001, 0, nullptr, false);
    const size_t lines = plain.OfKind(platform::RecordingCanvas::Kind::Polyline).size();
    // The cap, both sides and the edge piece, a stroke per segment.
    const size_t segments = patch.GetOutline3d().size() - 1 + 2 * (patch.GetSide1_3d().size() - 1) +
                            patch.GetEdge3d().size() - 1;
    EXPECT_EQ(lines, segments);
    patch.SetPatchExcess(1000);
    // A second canvas keeps the counts apart, as strokes add up on a recording. The excess was
    // changed after the first drawing, so the larger count also shows that the new value is picked
    // up without an explicit rebuild.
    platform::RecordingCanvas extended;
    Gdiplus::Graphics g2(&extended);
    patch.Draw(*sail, g2, Point2i(100, 900), 0.001, 0, nullptr, false);
    EXPECT_GT(extended.OfKind(platform::RecordingCanvas::Kind::Polyline).size(), lines);
}

} // namespace spreaderoutlinetest
