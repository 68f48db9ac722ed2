// The panel zone tree on a 10 x 10 square: chaining, zones from seams, cuts sorted
// horizontally, vertically and radially, panels with their alignments, lookups, patch
// zones, and the filled drawing.
#include "molds/CMeshPanel.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CMeshPatchZoneNew.h"

#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using ZoneLine3 = std::vector<Point3d>;

// Lines lie in the x-z plane with y = 0. The zone's 2D points use x and z, so a Point2d's y is the
// height z in the tests below.
ZoneLine3 ZoneSeg(double x0, double z0, double x1, double z1) { return {Point3d(x0, 0, z0), Point3d(x1, 0, z1)}; }

// Luff at x = 0 upwards, leech at x = 10 upwards, head and foot forward to aft.
std::unique_ptr<CMeshPanelZoneNew> ZoneSquare()
{
    // A null parent makes this the root of the zone tree.
    auto root = std::make_unique<CMeshPanelZoneNew>(nullptr);
    // The arguments are luff, leech, head and foot, in that order. Luff and leech carry a middle
    // point, which later shows up in the outline's point count and in the number of seam segments
    // drawn.
    root->CreateBoundary({Point3d(0, 0, 0), Point3d(0, 0, 5), Point3d(0, 0, 10)},
                         {Point3d(10, 0, 0), Point3d(10, 0, 5), Point3d(10, 0, 10)}, ZoneSeg(0, 10, 10, 10),
                         ZoneSeg(0, 0, 10, 0));
    return root;
}

void ZoneAddCut(CMeshPanelZoneNew& zone, const ZoneLine3& cut)
{
    zone.AddCut(cut.data(), static_cast<int>(cut.size()));
}

// Shoelace sum over consecutive points. The outline must repeat its first point at the end, since
// no closing edge is added here; the absolute value makes the direction of travel irrelevant, and
// an empty outline gives 0.
double ZoneArea(const std::vector<Point2d>& outline)
{
    double a = 0.0;
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        a += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
    return std::abs(a) / 2.0;
}

} // namespace

TEST(CMeshPanelZoneNewTest, ChainingJoinsWithinTheSinglePrecisionTolerance)
{
    auto zone = ZoneSquare();
    // This is the float 0.001f widened to double, compared exactly. Storing the double 0.001
    // instead would fail.
    EXPECT_EQ(zone->GetJoinTolerance(), 0.0010000000474974513);
    const std::vector<Point2d> outline = zone->GetZoneBoundary();
    // Four corners, the middle points of luff and leech, and the first point repeated to close the
    // loop.
    ASSERT_EQ(outline.size(), 7u);
    EXPECT_EQ(outline.front(), outline.back());
    // One gap lies on each side of the tolerance. When the pieces join, the meeting point is kept
    // once, 2 + 2 - 1 = 3 points; when they don't, the line stays at 2.
    for (double gap : {0.0005, 0.002}) {
        std::vector<Point2d> line{Point2d(0, 0), Point2d(1, 0)};
        const bool joined = zone->AddBoundaryPoints({Point2d(1 + gap, 0), Point2d(2, 0)}, line);
        EXPECT_EQ(joined, gap < 0.001) << gap;
        EXPECT_EQ(line.size(), joined ? 3u : 2u);
    }
    // Pieces at the front, reversed when they meet with their first point.
    std::vector<Point2d> line{Point2d(0, 0), Point2d(1, 0)};
    // The piece starts at the line's front point, so it is turned round and put before it: (-1,
    // 0), (0, 0), (1, 0).
    EXPECT_TRUE(zone->AddBoundaryPoints({Point2d(0, 0), Point2d(-1, 0)}, line));
    EXPECT_EQ(line.front(), Point2d(-1, 0));
    EXPECT_FALSE(zone->AddBoundaryPoints({Point2d(5, 5)}, line));

    // On the outline is outside.
    EXPECT_TRUE(zone->IsInside(Point2d(5, 5)));
    EXPECT_FALSE(zone->IsInside(Point2d(0, 5)));
    Point2d lo(-7, -7);
    Point2d hi;
    zone->GetBoundingBox(lo, hi);
    EXPECT_EQ(lo, Point2d(0, 0));
    EXPECT_EQ(hi, Point2d(10, 10));
    CMeshPanelZoneNew empty(nullptr);
    empty.GetBoundingBox(lo, hi);
    EXPECT_EQ(lo, Point2d(0, 0));
}

TEST(CMeshPanelZoneNewTest, LeafWithoutCutsIsOnePanelWithNoDirection)
{
    auto zone = ZoneSquare();
    zone->CreatePanelsRecursive(nullptr);
    ASSERT_EQ(zone->GetNumPanels(), 1);
    EXPECT_EQ(zone->GetPanel(0)->GetOutline(), zone->GetZoneBoundary());
    EXPECT_EQ(zone->GetPanel(1), nullptr);
    // The 7 and the 9s are marker values: they must be overwritten when a panel is found, and the
    // material must survive a miss.
    int material = 7;
    Point3d alignment(9, 9, 9);
    // The point has depth y = 3 while the zone is flat, so the lookup goes by x and z alone.
    ASSERT_TRUE(zone->GetMaterialAndAlignmentAtPoint(Point3d(5, 3, 5), material, alignment));
    EXPECT_EQ(material, 0);
    // Lines that give no direction: the zero vector.
    EXPECT_EQ(alignment, Point3d());
    material = 7;
    // This point is on the leech, and a point on the outline counts as outside.
    EXPECT_FALSE(zone->GetMaterialAndAlignmentAtPoint(Point3d(10, 0, 5), material, alignment));
    EXPECT_EQ(material, 7);
    EXPECT_EQ(zone->GetPanelAt(Point2d(0, 0)), nullptr);
}

TEST(CMeshPanelZoneNewTest, HorizontalCutsSortedBottomFirstIntoBands)
{
    auto zone = ZoneSquare();
    // The upper cut is added first, so finding the cut at 3 in front shows that creating the
    // panels has sorted them.
    ZoneAddCut(*zone, ZoneSeg(10, 7, 0, 7));
    ZoneAddCut(*zone, ZoneSeg(10, 3, 0, 3));
    zone->CreatePanelsRecursive(nullptr);
    ASSERT_EQ(zone->GetCuts().size(), 2u);
    EXPECT_EQ(zone->GetCuts()[0][0].y, 3.0);
    // The 3D cuts must be reordered together with the 2D ones, or an index would name different
    // cuts in the two lists.
    EXPECT_EQ(zone->GetCuts3d()[0][0].z, 3.0);
    ASSERT_EQ(zone->GetNumPanels(), 3);
    double total = 0.0;
    for (int i = 0; i < 3; ++i)
        total += ZoneArea(zone->GetPanel(i)->GetOutline());
    // Bands of 30, 40 and 30 fill the 10 x 10 square, so a gap or an overlap between them would
    // show in the sum.
    EXPECT_NEAR(total, 100.0, 1e-9);
    EXPECT_NEAR(ZoneArea(zone->GetPanel(0)->GetOutline()), 30.0, 1e-9);
    EXPECT_EQ(zone->GetPanelAt(Point2d(5, 5)), zone->GetPanel(1));
    int material = -1;
    Point3d alignment;
    ASSERT_TRUE(zone->GetMaterialAndAlignmentAtPoint(Point3d(5, 0, 8), material, alignment));
    // The absolute value accepts either sense along the seam; only the horizontal direction is
    // fixed here.
    EXPECT_NEAR(std::abs(alignment.x), 1.0, 1e-12);
    EXPECT_NEAR(alignment.z, 0.0, 1e-12);
    // A point on a cut is in no panel.
    EXPECT_EQ(zone->GetPanelAt(Point2d(5, 3)), nullptr);

    // Equal heights keep their order.
    auto tie = ZoneSquare();
    // Both cuts start at (10, 5) and differ in their last points, at heights 6 and 4. Sorting by
    // the last point would put the second cut in front; a tie on the first point leaves the one
    // ending at x = 4 there.
    ZoneAddCut(*tie, ZoneSeg(10, 5, 4, 6));
    ZoneAddCut(*tie, ZoneSeg(10, 5, 0, 4));
    tie->SortCuts(nullptr);
    EXPECT_EQ(tie->GetCuts()[0].back().x, 4.0);
}

TEST(CMeshPanelZoneNewTest, VerticalAndRadialCutsSorted)
{
    auto vertical = ZoneSquare();
    // The aft cut is added first; after sorting, the one at x = 2 leads. The three panels measure
    // 20, 40 and 40.
    ZoneAddCut(*vertical, ZoneSeg(6, 0, 6, 10));
    ZoneAddCut(*vertical, ZoneSeg(2, 0, 2, 10));
    vertical->CreatePanelsRecursive(nullptr);
    EXPECT_EQ(vertical->GetCuts()[0][0].x, 2.0);
    ASSERT_EQ(vertical->GetNumPanels(), 3);
    EXPECT_NEAR(ZoneArea(vertical->GetPanel(0)->GetOutline()) + ZoneArea(vertical->GetPanel(1)->GetOutline()) +
                    ZoneArea(vertical->GetPanel(2)->GetOutline()),
                100.0, 1e-9);

    // A short first cut far from the tack: by the distance of the last points from the
    // leech's top, nearest first.
    auto nearLeech = ZoneSquare();
    // This cut is about 2.8 long and more than 12 from the tack, which selects this ordering. The
    // leech's top is (10, 10), so the last points are 2, 6, 4 and 1 away in the order added.
    ZoneAddCut(*nearLeech, ZoneSeg(10, 8, 8, 10));
    ZoneAddCut(*nearLeech, ZoneSeg(10, 4, 4, 10));
    ZoneAddCut(*nearLeech, ZoneSeg(10, 6, 6, 10));
    // Its last point is the nearest to the leech's top while its first point is the farthest, 9
    // away. Ending up first shows that the last points decide.
    ZoneAddCut(*nearLeech, ZoneSeg(10, 1, 9, 10));
    nearLeech->SortCuts(nullptr);
    const double lastX[] = {9, 8, 6, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nearLeech->GetCuts()[static_cast<size_t>(i)].back().x, lastX[i]) << i;

    // A first cut longer than its distance from the tack: by the distance of the first
    // points from the luff's top, farthest first.
    auto fromLuff = ZoneSquare();
    // This cut is about 10.05 long but starts 5 from the tack, which selects the other ordering.
    // From the luff's top (0, 10) the first points are about 11.2, 12.8 and 14.1 away, and
    // farthest first reverses the order they were added in.
    ZoneAddCut(*fromLuff, ZoneSeg(5, 0, 4, 10));
    ZoneAddCut(*fromLuff, ZoneSeg(8, 0, 0, 8));
    ZoneAddCut(*fromLuff, ZoneSeg(10, 0, 0, 2));
    fromLuff->SortCuts(nullptr);
    const double firstX[] = {10, 8, 5};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fromLuff->GetCuts()[static_cast<size_t>(i)].front().x, firstX[i]) << i;
    fromLuff->CreatePanels();
    // Three cuts give four panels, even though these cuts cross inside the square, the first two
    // near x = 4.67, z = 3.33.
    EXPECT_EQ(fromLuff->GetNumPanels(), 4);
}

TEST(CMeshPanelZoneNewTest, ChildZonesFromSeamsAndCutsGivenToTheLeafThatHoldsThem)
{
    auto root = ZoneSquare();
    // A seam from the leech to the luff at 5 m: below it, then above it.
    const ZoneLine3 seam = ZoneSeg(10, 5, 0, 5);
    for (bool side : {true, false}) {
        auto child = std::make_unique<CMeshPanelZoneNew>(root.get());
        child->CreateBoundaryFromParent(seam, side);
        // release() ends the unique_ptr's ownership, so nothing in this test deletes the child
        // once the root has it.
        root->AddChild(child.release());
    }
    ASSERT_EQ(root->GetNumZones(), 2);
    EXPECT_TRUE(root->GetChildZone(0)->IsInside(Point2d(5, 2)));
    EXPECT_FALSE(root->GetChildZone(0)->IsInside(Point2d(5, 8)));
    EXPECT_TRUE(root->GetChildZone(1)->IsInside(Point2d(5, 8)));
    EXPECT_EQ(root->GetChildZone(2), nullptr);

    // The cut's first point is on the leech and so counts as outside; (3, 8) is strictly inside
    // the upper leaf, which is why that leaf can take the cut.
    const ZoneLine3 upper = ZoneSeg(10, 8, 3, 8);
    EXPECT_TRUE(root->AddCutRecursive(upper.data(), 2));
    // Middle point (index 1) on the seam between the two leaves: stored by neither.
    const ZoneLine3 across = {Point3d(5, 0, 3), Point3d(5, 0, 5), Point3d(5, 0, 7)};
    EXPECT_FALSE(root->AddCutRecursive(across.data(), 3));
    root->CreatePanelsRecursive(nullptr);
    EXPECT_EQ(root->GetChildZone(0)->GetNumPanels(), 1);
    // The upper leaf is split in two although its cut stops at x = 3, short of the luff.
    EXPECT_EQ(root->GetChildZone(1)->GetNumPanels(), 2);
    // The stored cut belongs to a child, yet the root reports it, so this list gathers from the
    // tree. The rejected cut is absent.
    EXPECT_EQ(root->GetCuts3d().size(), 1u);
    EXPECT_NE(root->GetPanelAt(Point2d(5, 9)), nullptr);

    // A band between two seams, and a vertical seam's forward side.
    auto band = std::make_unique<CMeshPanelZoneNew>(root.get());
    // Given two seams, the zone is the strip between them, here z from 3 to 6. It is never added
    // to the root, so the unique_ptr still frees it.
    band->CreateBoundaryFromParent(ZoneSeg(10, 3, 0, 3), ZoneSeg(10, 6, 0, 6));
    EXPECT_TRUE(band->IsInside(Point2d(5, 4)));
    EXPECT_FALSE(band->IsInside(Point2d(5, 7)));
    auto forward = std::make_unique<CMeshPanelZoneNew>(root.get());
    // The same flag that chose the part below a horizontal seam chooses the part forward of a
    // vertical one, here x < 4.
    forward->CreateBoundaryFromParent(ZoneSeg(4, 0, 4, 10), true);
    EXPECT_TRUE(forward->IsInside(Point2d(2, 5)));
    EXPECT_FALSE(forward->IsInside(Point2d(6, 5)));
}

TEST(CMeshPanelZoneNewTest, AlignmentVectorsByType)
{
    CMeshPanel panel({Point2d(0, 0), Point2d(1, 0), Point2d(0, 1), Point2d(0, 0)});
    panel.SetAlignmentVec(Point2d(3, 4));
    // No lines have been set yet, so each of these types yields the vector given above, brought to
    // unit length: (3, 4) / 5 = (0.6, 0.8), with the second component going to z.
    for (int type : {0, 1, 2, 5}) {
        panel.SetAlignmentType(type);
        const Point3d v = panel.GetAlignmentVec();
        EXPECT_NEAR(v.x, 0.6, 1e-15) << type;
        EXPECT_EQ(v.y, 0.0);
        EXPECT_NEAR(v.z, 0.8, 1e-15);
    }
    panel.SetAlignmentLines({Point2d(0, 0), Point2d(1, 0)}, {Point2d(0, 0), Point2d(0, 2)});
    // Type 2 follows the second line, from (0, 0) to (0, 2), scaled to length 1.
    panel.SetAlignmentType(2);
    EXPECT_EQ(panel.GetAlignmentVec(), Point3d(0, 0, 1));
    // The two lines point in opposite directions. Type 0 then gives the zero vector and does not
    // go back to the (3, 4) set earlier, so a caller must allow for an alignment without
    // direction.
    panel.SetAlignmentLines({Point2d(0, 0), Point2d(1, 0)}, {Point2d(0, 0), Point2d(-1, 0)});
    panel.SetAlignmentType(0);
    EXPECT_EQ(panel.GetAlignmentVec(), Point3d());
}

TEST(CMeshPanelZoneNewTest, PatchZonesStackTheirLayersInOrder)
{
    auto root = ZoneSquare();
    // An empty list of patches still creates a zone, so the tack zone added next has index 1. Reef
    // index -1 marks a zone that belongs to no reef.
    root->AddPatchZone(PatchLocation::Head, {});
    ASSERT_EQ(root->GetNumPatchZones(), 1);
    EXPECT_EQ(root->GetPatchZone(0)->GetNumPatches(), 0);
    EXPECT_EQ(root->GetPatchZone(0)->GetReefIndex(), -1);

    // Two overlapping tack patches, each from the luff down round to the foot, given
    // bottom end first: each runs from its upper end down.
    root->AddPatchZone(PatchLocation::Tack, {{Point3d(3, 0, 0), Point3d(3, 0, 3), Point3d(0, 0, 3)},
                                             {Point3d(2, 0, 0), Point3d(2, 0, 2), Point3d(0, 0, 2)}});
    const CMeshPatchZoneNew* tack = root->GetPatchZone(1);
    ASSERT_EQ(tack->GetNumPatches(), 2);
    EXPECT_EQ(tack->GetLocation(), PatchLocation::Tack);
    // The 3 x 3 patch was given first and is layer 0. Its outline is closed along the luff and
    // foot through the tack corner.
    EXPECT_NEAR(ZoneArea(tack->GetLayer(0)->GetOutline()), 9.0, 1e-9);
    // Alignment: its upper end minus the foot's first point.
    EXPECT_EQ(tack->GetLayer(0)->GetAlignmentVec(), Point3d(0, 0, 1));
    std::vector<int> materials;
    std::vector<Point3d> alignments;
    root->AddPatchMaterialAndAlignmentAtPoint(Point3d(1, 0, 1), materials, alignments);
    EXPECT_EQ(materials.size(), 2u);
    materials.clear();
    alignments.clear();
    // x = 2.5 is beyond the 2 x 2 patch but within the 3 x 3 one, so a single layer answers.
    root->AddPatchMaterialAndAlignmentAtPoint(Point3d(2.5, 0, 1), materials, alignments);
    EXPECT_EQ(materials.size(), 1u);
    materials.clear();
    // x = 2 is on the smaller patch's edge, which counts as outside, so again just the larger one
    // answers.
    root->AddPatchMaterialAndAlignmentAtPoint(Point3d(2, 0, 1), materials, alignments);
    EXPECT_EQ(materials.size(), 1u);
}

TEST(CMeshPanelZoneNewTest, ReefPatchesTheSameWhicheverWayTheReefLineRuns)
{
    for (PatchLocation::Type location : {PatchLocation::ReefLuff, PatchLocation::ReefLeech}) {
        std::vector<std::vector<Point2d>> outlines[2];
        for (int reversed = 0; reversed < 2; ++reversed) {
            auto root = ZoneSquare();
            ZoneLine3 reef = ZoneSeg(0, 4, 10, 4);
            if (reversed)
                std::reverse(reef.begin(), reef.end());
            // Both patches run from their edge at z = 6 to the reef line at z = 4 and are mirror
            // images, each enclosing 2 x 2 = 4.
            const ZoneLine3 luffPatch = {Point3d(0, 0, 6), Point3d(2, 0, 6), Point3d(2, 0, 4)};
            const ZoneLine3 leechPatch = {Point3d(10, 0, 6), Point3d(8, 0, 6), Point3d(8, 0, 4)};
            root->AddReefPatchZone(location, 1, {location == PatchLocation::ReefLuff ? luffPatch : leechPatch},
                                   reef);
            const CMeshPatchZoneNew* zone = root->GetPatchZone(0);
            EXPECT_EQ(zone->GetReefIndex(), 1);
            ASSERT_EQ(zone->GetNumPatches(), 1);
            outlines[reversed].push_back(zone->GetLayer(0)->GetOutline());
            EXPECT_NEAR(ZoneArea(zone->GetLayer(0)->GetOutline()), 4.0, 1e-9);
        }
        // The comparison is point by point, so the starting point and the direction of the outline
        // must match too, not just the shape.
        EXPECT_EQ(outlines[0], outlines[1]);
    }
}

TEST(CMeshPanelZoneNewTest, FilledPanelsInTheirColoursAndAlignmentPen)
{
    auto zone = ZoneSquare();
    ZoneAddCut(*zone, ZoneSeg(10, 5, 0, 5));
    zone->CreatePanelsRecursive(nullptr);
    // The colour list below has a single entry, so material 3 falls outside it while panel 0 keeps
    // material 0.
    zone->GetPanel(1)->SetMaterial(3);
    // The canvas records each drawing call, so shapes, brushes and pens can be checked without a
    // window.
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    const std::vector<colourRef> colours{colourRef(255, 0, 0, 255)};
    zone->DrawPanelsFilled(g, colours, Point2i(10, 200), 10.0);
    const auto polygons = canvas.OfKind(platform::RecordingCanvas::Kind::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].fillRule, platform::FillRule::Winding);
    EXPECT_EQ(polygons[0].brush.colour, (platform::Rgba{255, 0, 0, 255}));
    // Beyond the colour list: opaque black.
    EXPECT_EQ(polygons[1].brush.colour, (platform::Rgba{0, 0, 0, 255}));
    // (0, 0) is at the offset, z up the screen.
    bool corner = false;
    for (const auto& polygon : polygons)
        for (const auto& p : polygon.points)
            corner = corner || (p.x == 10.0 && p.y == 200.0);
    EXPECT_TRUE(corner);
    const auto lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen.width, 2.0);
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{131, 57, 198, 255}));

    // Without the reset, the alignment lines from the filled drawing would be counted among the
    // seams.
    canvas.Reset();
    zone->DrawSeams(g, colourRef(0, 0, 255, 255), Point2i(0, 0), 1.0);
    // Luff and leech of two segments each, head, foot and the cut of one: segment by
    // segment.
    EXPECT_EQ(canvas.OfKind(platform::RecordingCanvas::Kind::Polyline).size(), 7u);
}
