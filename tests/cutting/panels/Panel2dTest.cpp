// The flat panel interface's own state: construction, copies from another panel, the
// seam-width, excess and writer-inclusion tables, boxes, and maps of sail polylines,
// shown through a small panel kind whose lines and map the tests set.
#include "cutting/panels/Panel2d.h"

#include "cutting/panels/RadialPanel2d.h"
#include "geometry/NewArray.h"
#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/Points.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(!std::is_copy_constructible_v<Panel2d> && !std::is_copy_assignable_v<Panel2d>,
              "a member-wise copy would leave two panels freeing the same records");

// A panel kind whose cut and seam lines the test gives, which maps a sail point of
// x in [0, 1000] to its side view (x, z) through triangle (0, 1, 2), and which counts
// the calls of its width getters and of its map.
class TestPanel : public Panel2d {
public:
    // The kind handed to the base is what GetType reports. The tests expect radial both from a
    // fresh panel and from one made out of a source pointer.
    TestPanel() : Panel2d(radial) {}
    // Only the base state comes from the source. The copy's own lines and call counters start
    // empty and at zero.
    explicit TestPanel(Panel2d* source) : Panel2d(source) {}

    using Panel2d::CopyFromPointer;
    using Panel2d::alignment;
    using Panel2d::cutChildPanels;
    using Panel2d::edgeExtraLines;
    using Panel2d::extraLines;
    using Panel2d::extraTexts;
    using Panel2d::biRight;
    using Panel2d::corvinOpeningVertical;
    using Panel2d::drawCutLines;
    using Panel2d::drawTriangles2d;
    using Panel2d::drawTriangles3d;
    using Panel2d::edgeSpanningThroat;
    using Panel2d::englishSeam;
    using Panel2d::footExcess;
    using Panel2d::gaffExcess;
    using Panel2d::gaffTabling;
    using Panel2d::hasCorvinOpeningVertical;
    using Panel2d::jobDetailText;
    using Panel2d::leechExcess;
    using Panel2d::luffExcess;
    using Panel2d::luffLeft;
    using Panel2d::mitreLowerVertical;
    using Panel2d::numSewingMarks;
    using Panel2d::seamData;
    using Panel2d::subPanelNum;
    using Panel2d::windowCutPanel;

    // These overrides answer with nothing: a side is a zero count and a null array, so the lines a
    // test sets in cuts and seams are the only geometry of this kind.
    void DevelopPanel(bool, SailSurface&, bool, bool) override {}
    Point2d* GetLeft2d(int& n) override { return Empty<Point2d>(n); }
    Point3i* GetLeft3d(int& n) override { return Empty<Point3i>(n); }
    Point2d* GetRight2d(int& n) override { return Empty<Point2d>(n); }
    Point3i* GetRight3d(int& n) override { return Empty<Point3i>(n); }
    void AddDetailLine(Point2d, Point2d) override {}

    // Each getter passes its own edge number to Width, which yields 100 for edge 0 up to 600 for
    // edge 5. A lookup that picks the wrong getter therefore shows both in the value and in
    // widthCalls.
    double GetSeamWidthBottom() override { return Width(0); }
    double GetSeamWidthLeft() override { return Width(1); }
    double GetSeamWidthTop() override { return Width(2); }
    double GetSeamWidthRight() override { return Width(3); }
    double GetSeamWidthExtra() override { return Width(4); }
    double GetSeamWidthExtra2() override { return Width(5); }

    // The pointer leads straight into the panel's own vector, so a caller must not free it, and it
    // holds only until that seam is changed. An edge outside 0 to 5 and an edge without points
    // look the same: null with a count of zero.
    Point2d* GetSeam(int edge, int& n) override
    {
        if (edge < 0 || edge >= 6 || seams[static_cast<size_t>(edge)].empty()) {
            n = 0;
            return nullptr;
        }
        n = static_cast<int>(seams[static_cast<size_t>(edge)].size());
        return seams[static_cast<size_t>(edge)].data();
    }

    // The y of the sail point takes no part. Both ends of the x range count as inside, and a point
    // outside leaves out and tri as the caller had them.
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri) override
    {
        // Counted before the range test, so failed lookups show in mapCalls too.
        ++mapCalls;
        if (p.x < 0 || p.x > 1000)
            return false;
        out = Point2d(p.x, p.z);
        tri = Point3i(0, 1, 2);
        return true;
    }

    std::vector<std::vector<Point2d>> cuts;
    std::array<std::vector<Point2d>, 6> seams;
    // Indexed by the edge number that the getters pass to Width.
    std::array<int, 6> widthCalls{};
    int mapCalls = 0;

protected:
    // Hands out pointers to the points held in cuts, through two member arrays that keep them
    // alive after the return. The caller owns none of it, and the next call or a change to cuts
    // makes the earlier pointers stale.
    Point2d** get_cuts(int* n, int** counts) override
    {
        // Rebuilt on every call, because a test may replace cuts between two calls and the old
        // pointers would then lead to freed points.
        cutArrays.clear();
        cutCounts.clear();
        for (std::vector<Point2d>& line : cuts) {
            // An empty line stays in the list with a count of zero, and its pointer may be null,
            // so a reader has to check the count before touching the first point.
            cutArrays.push_back(line.data());
            cutCounts.push_back(static_cast<int>(line.size()));
        }
        *n = static_cast<int>(cuts.size());
        *counts = cutCounts.data();
        return cutArrays.data();
    }

private:
    template <typename T> static T* Empty(int& n)
    {
        n = 0;
        return nullptr;
    }
    // The edge must be 0 to 5, since it indexes widthCalls unchecked. The getters pass only those
    // constants.
    double Width(int edge)
    {
        ++widthCalls[static_cast<size_t>(edge)];
        return 100.0 * (edge + 1);
    }

    std::vector<Point2d*> cutArrays;
    std::vector<int> cutCounts;
};

TEST(Panel2dTest, FreshPanelHasNoThroatWindowOrDrawing)
{
    TestPanel p;
    EXPECT_EQ(p.GetType(), Panel2d::radial);
    // For the throat edge and for the window-cut panel, -1 stands for none, since 0 is a valid
    // number.
    EXPECT_EQ(p.GetEdgeSpanningThroat(), -1);
    EXPECT_EQ(p.GetWindowCutPanel(), -1);
    EXPECT_EQ(p.GetGaffLocation(), Panel2d::GAFF_NOT_AT_THROAT);
    EXPECT_EQ(p.GetPanelNumber(), 0);
    EXPECT_EQ(p.subPanelNum, 0);
    // Joined with "or" under one EXPECT_FALSE, so a single flag that starts out true fails the
    // line.
    EXPECT_FALSE(p.drawCutLines || p.drawTriangles2d || p.drawTriangles3d);
    EXPECT_FALSE(p.GetLuff() || p.GetLeech() || p.GetFoot() || p.GetHead() || p.GetBiSplit());
    EXPECT_EQ(p.seamData.topTaper.end, 1.0);
    EXPECT_FALSE(p.HasPanelRasterImages());

    // The middle flag differs from its neighbours, which shows that the flat triangles are
    // switched apart from the other two drawings.
    p.SetDrawOption(true, false, true);
    EXPECT_TRUE(p.drawCutLines);
    EXPECT_FALSE(p.drawTriangles2d);
    EXPECT_TRUE(p.drawTriangles3d);
}

TEST(Panel2dTest, AssignmentSelectsSeamWidthCorvinAllowanceOrExcess)
{
    TestPanel p;
    // Zero widths go in first and the single fields after them. Each field then gets a number of
    // its own, so an answer taken from the wrong field cannot pass.
    p.SetSeamWidths(CPanelSeamData(0, 0, 0));
    p.seamData.crossSeamTop = 11;
    p.seamData.crossSeamBottom = 12;
    p.seamData.radialSeam = -13;
    // This 99 stands nowhere in the expected table: the radial type must answer with radialSeam,
    // -13, and not with the width at the seam's end.
    p.seamData.radialSeamEnd = 99;
    p.seamData.verticalSeam = 14;
    p.SetCorvinOpeningVertical(15);
    p.SetCorvinCrossOpeningBottom(16);
    p.SetCorvinCrossOpeningTop(17);
    p.luffExcess = 18.5;
    p.gaffExcess = 19.5;
    p.footExcess = 20.5;
    p.leechExcess = 21.5;

    // The position in the table is the enumerator's value. Type 3 gives -13 with its sign kept and
    // type 9 gives the gaff excess, 19.5, while types 0 and 12 give zero.
    const double expected[] = {0, 11, 12, -13, 14, 15, 16, 17, 18.5, 19.5, 20.5, 21.5, 0};
    // Runs one step past the table at the low end. For -1 the condition below picks 0.0 before the
    // table is indexed.
    for (int t = -1; t <= 12; ++t) {
        const auto type = static_cast<PanelEnums::EnumSeamWidthAssignment>(t);
        EXPECT_EQ(p.GetSeamWidthFromType(type), t < 0 ? 0.0 : expected[t]) << t;
        // Types 8 to 11 are the four excesses, 18.5 to 21.5 in the table. Their neighbours 7 and
        // 12 must answer false.
        EXPECT_EQ(Panel2d::GetSeamWidthTypeIsExcess(type), t >= 8 && t <= 11) << t;
    }
    // Nothing here sets this flag directly; it comes from SetCorvinOpeningVertical.
    EXPECT_TRUE(p.hasCorvinOpeningVertical);
}

TEST(Panel2dTest, EdgeWidthComesFromItsGetterAndNoneForAnotherEdge)
{
    TestPanel p;
    const double expected[] = {100, 200, 300, 400, 500, 600};
    // Edge 1 is the left edge, whose getter is the second.
    for (int edge = 0; edge < 6; ++edge)
        EXPECT_EQ(p.GetSeamWidth(edge), expected[edge]) << edge;
    // One call for each edge after six lookups means that a lookup runs the getter of its own edge
    // and no other.
    const std::array<int, 6> once{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(p.widthCalls, once);
    EXPECT_EQ(p.GetSeamWidth(6), 0.0);
    EXPECT_EQ(p.GetSeamWidth(-1), 0.0);
    EXPECT_EQ(p.widthCalls, once) << "no getter runs for an edge the panel has not";
}

// A source with every copied field away from its construction value.
void Dress(TestPanel& s)
{
    s.SetPanelNumber(7);
    s.SetLuff(true);
    s.SetLuffLeft(true);
    s.SetHead(true);
    s.SetLeftSeam(true);
    s.SetBiSplit(true);
    s.SetEnglishSeam(true);
    s.SetBiRight();
    s.SetAlginment(PanelEnums::MATERIAL_ALIGNMENT_2);
    s.SetFileOffset(Point2d(3, 4));
    s.SetPanelLabel("A12");
    s.SetNumSewingMarks(5);
    s.SetCorvinOpeningVertical(600);
    s.gaffTabling = 2500;
    s.leechExcess = 1200;
    s.SetFanCutRadial(true);
    s.SetEdgeSpanningThroat(1);
    s.SetGaffLocation(Panel2d::GAFF_HEAD_BAND);
    s.SetThroatPoint(Point3i(1, 2, 3));
    s.SetSeamWidths(CPanelSeamData(1500, -1000, 800));
    // Written after SetSeamWidths, which takes a whole seam record and could otherwise replace the
    // taper.
    s.seamData.bottomTaper = {300, 40, 50, 0.25, 0.75};
    s.windowCutPanel = 2;
    // Left out of every copy.
    s.SetMitreLowerVertical(true);
    s.SetJobDetailText("job 4411");
    s.SetSubPanelNum(3);
    s.SetDrawOption(true, true, true);
    s.AddPanelRasterImage(new PanelRasterImage(2, 2, Point2d(1, 1), "logo.png"));
}

TEST(Panel2dTest, PointerCopyTakesTheBaseStateButNotTheMitreJobSubPanelDrawingOrImages)
{
    TestPanel source;
    Dress(source);
    // The pointer form is the way to copy a panel, as the ordinary copy constructor is deleted.
    TestPanel copy(&source);

    EXPECT_EQ(copy.GetType(), Panel2d::radial);
    EXPECT_EQ(copy.GetPanelNumber(), 7);
    EXPECT_TRUE(copy.GetLuff() && copy.luffLeft && copy.GetHead() && copy.GetLeftSeam() && copy.GetBiSplit());
    EXPECT_TRUE(copy.englishSeam && copy.biRight);
    // Dress leaves the leech and foot flags alone, so a copy that merely switched every flag on
    // would fail here.
    EXPECT_FALSE(copy.GetLeech() || copy.GetFoot());
    EXPECT_EQ(copy.alignment, PanelEnums::MATERIAL_ALIGNMENT_2);
    EXPECT_TRUE(testsupport::Near(copy.GetFileOffset(), Point2d(3, 4), 0.0));
    EXPECT_EQ(copy.GetPanelLabel(), "A12");
    EXPECT_EQ(copy.numSewingMarks, 5);
    EXPECT_EQ(copy.corvinOpeningVertical, 600);
    EXPECT_TRUE(copy.hasCorvinOpeningVertical);
    EXPECT_EQ(copy.gaffTabling, 2500);
    // Read through the type lookup, so this checks the copied excess and the table together.
    EXPECT_EQ(copy.GetSeamWidthFromType(PanelEnums::EXCESS_LEECH), 1200);
    EXPECT_TRUE(copy.GetFanCutRadial());
    EXPECT_EQ(copy.GetEdgeSpanningThroat(), 1);
    EXPECT_EQ(copy.GetGaffLocation(), Panel2d::GAFF_HEAD_BAND);
    EXPECT_EQ(copy.GetThroatPoint().z, 3);
    EXPECT_EQ(copy.seamData.radialSeam, -1000);
    EXPECT_EQ(copy.seamData.bottomTaper.start, 0.25) << "the taper span is copied whole";
    EXPECT_EQ(copy.windowCutPanel, 2);

    // Dress gave each of the following a value other than its initial one, so finding the initial
    // value here means that the copy passed it over.
    EXPECT_FALSE(copy.mitreLowerVertical);
    EXPECT_EQ(copy.jobDetailText, "");
    EXPECT_EQ(copy.subPanelNum, 0);
    EXPECT_FALSE(copy.drawCutLines || copy.drawTriangles2d || copy.drawTriangles3d);
    EXPECT_FALSE(copy.HasPanelRasterImages());
    EXPECT_EQ(copy.FindPanelRasterImage("logo.png", 0), nullptr);
}

TEST(Panel2dTest, PointerCopyReplacesTheDetailsWithCopiesAndDropsLongTexts)
{
    TestPanel source;
    // The trailing 4 and 5 are the line's first and second, which the copy does not keep: it has
    // -1 in both.
    source.extraLines.push_back(new Panel2d::extra_line{{Point2d(1, 2)}, true, 4, 5});
    source.edgeExtraLines.push_back(new Panel2d::extra_line{{Point2d(3, 4), Point2d(5, 6)}});
    // Texts of 29 and 30 characters stand on either side of the longest length that a copy carries
    // over.
    source.extraTexts.push_back(new Panel2d::extra_text{Point2d(7, 8), std::string(29, 'a')});
    source.extraTexts.push_back(new Panel2d::extra_text{Point2d(9, 10), std::string(30, 'b')});
    TestPanel target;
    // The target starts with a line and a text of its own. Had the copy appended instead of
    // replacing, the counts below would be 2 and 3.
    target.extraLines.push_back(new Panel2d::extra_line{{Point2d(0, 0)}});
    target.extraTexts.push_back(new Panel2d::extra_text{Point2d(0, 0), "old"});

    target.CopyFromPointer(&source);
    ASSERT_EQ(target.GetNumExtraLines(), 1);
    // Differing pointers show that the records themselves were duplicated. Shared ones would be
    // freed by both panels.
    EXPECT_NE(target.extraLines[0], source.extraLines[0]);
    EXPECT_TRUE(target.extraLines[0]->pointMark);
    EXPECT_TRUE(testsupport::Near(target.extraLines[0]->points[0], Point2d(1, 2), 0.0));
    EXPECT_EQ(target.extraLines[0]->first, -1);
    EXPECT_EQ(target.extraLines[0]->second, -1);
    ASSERT_EQ(target.GetEdgeExtraLines().size(), 1u);
    EXPECT_EQ(target.GetEdgeExtraLines()[0]->points.size(), 2u);
    ASSERT_EQ(target.GetNumExtraTexts(), 2);
    EXPECT_EQ(target.GetExtraText(0).text, std::string(29, 'a'));
    EXPECT_EQ(target.GetExtraText(1).text, "") << "a text over 29 characters is not carried over";
    // Only the characters are dropped. The entry and its position stay, so the texts after it
    // would keep their index.
    EXPECT_TRUE(testsupport::Near(target.GetExtraText(1).position, Point2d(9, 10), 0.0));
}

TEST(Panel2dTest, CopyOntoAnExistingPanelKeepsItsOwnMitreJobAndSubPanel)
{
    TestPanel source;
    Dress(source);
    TestPanel target;
    target.SetMitreLowerVertical(true);
    target.SetJobDetailText("mine");
    target.SetSubPanelNum(9);
    // Dress set this flag on the source. Turning it off makes the two panels differ, so a copied
    // flag would show as false in the target.
    source.SetMitreLowerVertical(false);
    target.CopyFromPointer(&source);
    EXPECT_TRUE(target.mitreLowerVertical);
    EXPECT_EQ(target.jobDetailText, "mine");
    EXPECT_EQ(target.subPanelNum, 9);
    EXPECT_EQ(target.GetPanelNumber(), 7);

    // Onto itself nothing is lost.
    source.extraTexts.push_back(new Panel2d::extra_text{Point2d(1, 1), "R1"});
    // A copy replaces the target's details, so going ahead on the same panel would throw away the
    // very records it was about to read.
    source.CopyFromPointer(&source);
    EXPECT_EQ(source.GetNumExtraTexts(), 1);
    EXPECT_EQ(source.seamData.crossSeamTop, 1500);
    EXPECT_EQ(source.GetPanelLabel(), "A12");
    EXPECT_TRUE(source.HasPanelRasterImages());
}

TEST(Panel2dTest, BoundingBoxSpansCutLinesThenSeamsAndKeepsTheCallersWithout)
{
    TestPanel p;
    // With neither cut lines nor seams there is no point to measure, and the caller's corners must
    // come back as they went in.
    Point2d min(-7, -7), max(7, 7);
    p.GetBoundingBox(min, max);
    EXPECT_TRUE(testsupport::Near(min, Point2d(-7, -7), 0.0));
    EXPECT_TRUE(testsupport::Near(max, Point2d(7, 7), 0.0));

    // An empty cut line is passed over; the first point met sets both corners, so the
    // caller's values take no part.
    p.cuts = {{}, {Point2d(10, 20), Point2d(30, 5)}};
    p.GetBoundingBox(min, max);
    // The corner is made up of two points: x 10 from the first and y 5 from the second.
    EXPECT_TRUE(testsupport::Near(min, Point2d(10, 5), 0.0));
    EXPECT_TRUE(testsupport::Near(max, Point2d(30, 20), 0.0));

    // The seam widens the box of the cut lines instead of replacing it: x -4 and y 40 come from
    // the seam, y 5 and x 30 from the cut line.
    p.seams[5] = {Point2d(-4, 12), Point2d(15, 40)};
    p.GetBoundingBox(min, max);
    EXPECT_TRUE(testsupport::Near(min, Point2d(-4, 5), 0.0));
    EXPECT_TRUE(testsupport::Near(max, Point2d(30, 40), 0.0));

    TestPanel seamsOnly;
    seamsOnly.seams[2] = {Point2d(50, 60)};
    // Zero corners would show a box that merely grows from the caller's values: the minimum would
    // stay at (0, 0) instead of (50, 60).
    min = Point2d(0, 0);
    max = Point2d(0, 0);
    seamsOnly.GetBoundingBox(min, max);
    EXPECT_TRUE(testsupport::Near(min, Point2d(50, 60), 0.0));
    EXPECT_TRUE(testsupport::Near(max, Point2d(50, 60), 0.0));

    Point2d subMin, subMax;
    // Index 4 names no sub-panel set up here, and the far corner is still that of the whole panel.
    seamsOnly.GetSubPanelBoundingBox(4, subMin, subMax);
    EXPECT_TRUE(testsupport::Near(subMax, Point2d(50, 60), 0.0));
}

TEST(Panel2dTest, PolylineMapPacksThePointsInsideAtTheFront)
{
    TestPanel p;
    // The points at x -5 and 2000 fall outside the map. Those at 100 and 300 map to (100, 2) and
    // (300, 4).
    const Point3i pts[] = {{-5, 0, 1}, {100, 0, 2}, {2000, 0, 3}, {300, 0, 4}};
    // Neither -9 is a possible result, so a count or index left unwritten would show.
    int found = -9, first = -9;
    // The caller owns the returned array and must free it with delete[], hence the array form of
    // unique_ptr.
    std::unique_ptr<Point2d[]> flat(p.FindPolyline2dFrom3d(pts, 4, found, first));
    EXPECT_EQ(found, 2);
    // This is the index in the input of the first point that mapped, not its place in the packed
    // result, which is 0.
    EXPECT_EQ(first, 1);
    // The array is as long as the input. The mapped points move to the front in their order and
    // the places left over hold (0, 0).
    EXPECT_TRUE(testsupport::SamePath(std::vector<Point2d>(flat.get(), flat.get() + 4),
                                      {Point2d(100, 2), Point2d(300, 4), Point2d(0, 0), Point2d(0, 0)}));

    // Each point lies one unit beyond an end of the range. With no hit, the index is -1 and the
    // array still has both of its places.
    const Point3i outside[] = {{-1, 0, 0}, {1001, 0, 0}};
    flat.reset(p.FindPolyline2dFrom3d(outside, 2, found, first));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(first, -1);
    EXPECT_TRUE(testsupport::SamePath(std::vector<Point2d>(flat.get(), flat.get() + 2), {Point2d(0, 0), Point2d(0, 0)}));
}

TEST(Panel2dTest, ShortMapFormsAskTheKindsTriangleMap)
{
    TestPanel p;
    // The three-argument override in TestPanel hides the base's shorter form of the same name, so
    // the call has to go through a base reference.
    Panel2d& base = p;
    Point2d out;
    EXPECT_TRUE(base.find2d_from_3d_triangle(Point3i(500, 9, 600), out));
    EXPECT_TRUE(testsupport::Near(out, Point2d(500, 600), 0.0));
    EXPECT_FALSE(base.find2d_from_3d_triangle_fast(Point3i(5000, 0, 0), out));
    EXPECT_TRUE(base.find2d_from_3d_triangle_fast(Point3i(0, 0, 7), out));
    EXPECT_TRUE(testsupport::Near(out, Point2d(0, 7), 0.0));
    // Each short form asks the overridden map once, the failed lookup included.
    EXPECT_EQ(p.mapCalls, 3);
}

// A kind that gives only its developed points and triangles maps through the triangle
// whose side view holds the point, and names it.
class SquarePanel : public TestPanel {
public:
    using Panel2d::find2d_from_3d_triangle;
    // Goes back to the base's own map, past the simple one of TestPanel, so that the points and
    // triangles below are really searched.
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri) override
    {
        return Panel2d::find2d_from_3d_triangle(p, out, tri);
    }
    // These getters return member arrays that live as long as the panel; the caller must not free
    // them.
    Point3i* GetPoints3d(int& n) override
    {
        n = 4;
        return square3d;
    }
    Point3i* GetTris(int& n) override
    {
        n = 2;
        return tris;
    }
    Point2d* GetPoints2d(int& n) override
    {
        n = 4;
        return square2d;
    }

private:
    // The flat form is turned a quarter turn from the side view.
    Point3i square3d[4] = {{0, 50, 0}, {1000, 50, 0}, {1000, 50, 1000}, {0, 50, 1000}};
    // A side view point (x, z) lies at (-z, x) here: corner 1 at (1000, 0) becomes (0, 1000). The
    // turn makes a result that merely repeats the side view fail.
    Point2d square2d[4] = {{0, 0}, {0, 1000}, {-1000, 1000}, {-1000, 0}};
    // Both triangles share the diagonal from corner 0 to corner 2. The first holds the points with
    // z up to x, the second those with z from x upwards.
    Point3i tris[2] = {{0, 1, 2}, {0, 2, 3}};
};

TEST(Panel2dTest, TriangleMapOfDevelopedPointsNamesTheHoldingTriangle)
{
    SquarePanel p;
    Point2d out;
    Point3i tri;
    // z 750 is greater than x 250, so the second triangle holds the point, which the corner number
    // 3 below confirms. The point's y is 0 while the square lies at y 50, so depth does not
    // matter.
    ASSERT_TRUE(p.find2d_from_3d_triangle(Point3i(250, 0, 750), out, tri));
    EXPECT_TRUE(testsupport::Near(out, Point2d(-750, 250), 1e-9));
    EXPECT_EQ(tri.z, 3);
    // A point on the shared diagonal lies in the first triangle.
    ASSERT_TRUE(p.find2d_from_3d_triangle(Point3i(500, 0, 500), out, tri));
    EXPECT_EQ(tri.z, 2);
    EXPECT_FALSE(p.find2d_from_3d_triangle_fast(Point3i(1001, 0, 500), out));
}

TEST(Panel2dTest, DetailLineCopiesAreTheCallersAndClearingKeepsEdgeLines)
{
    TestPanel p;
    p.extraLines.push_back(new Panel2d::extra_line{{Point2d(1, 2), Point2d(3, 4)}});
    p.extraTexts.push_back(new Panel2d::extra_text{Point2d(5, 6), "T/T"});
    p.edgeExtraLines.push_back(new Panel2d::extra_line{{Point2d(7, 8)}});

    int n = -1;
    // The returned points are a fresh array that belongs to the caller. Writing to it in the next
    // step must not reach the panel's line.
    std::unique_ptr<Point2d[]> line(p.GetExtraLine(0, n));
    ASSERT_EQ(n, 2);
    line[0] = Point2d(99, 99);
    EXPECT_TRUE(testsupport::Near(p.extraLines[0]->points[0], Point2d(1, 2), 0.0)) << "the panel keeps its own";
    // The panel has one line, so -1 and 1 are the nearest indices outside. The result is null and
    // n keeps its earlier value, so a caller must test the pointer and not the count.
    for (int outside : {-1, 1}) {
        n = -7;
        EXPECT_EQ(p.GetExtraLine(outside, n), nullptr);
        EXPECT_EQ(n, -7);
    }
    // An index past the last text yields an entry with empty text, so the result can be read
    // without a check.
    EXPECT_EQ(p.GetExtraText(3).text, "");

    p.ClearExtras();
    EXPECT_EQ(p.GetNumExtraLines(), 0);
    EXPECT_EQ(p.GetNumExtraTexts(), 0);
    EXPECT_EQ(p.GetEdgeExtraLines().size(), 1u) << "the edge detail lines are freed only with the panel";
}

TEST(Panel2dTest, CopiesOfCutChildrenJoinTheTargetsOwn)
{
    TestPanel source;
    source.AddCutChildPanel(new RadialPanel2d());
    source.cutChildPanels[0]->SetPanelNumber(31);
    source.AddCutChildPanel(new RadialPanel2d());
    TestPanel target;
    // Kept only to compare the address later. The target owns the child once it is added, and
    // nothing here may delete it.
    RadialPanel2d* own = new RadialPanel2d();
    target.AddCutChildPanel(own);

    target.CopyFromPointer(&source);
    // One child of its own and two copies. Unlike the extra lines and texts, the children already
    // there are not replaced.
    ASSERT_EQ(target.cutChildPanels.size(), 3u);
    EXPECT_EQ(target.cutChildPanels[0], own);
    // The target's own child keeps index 0, so copy i is set against source child i - 1.
    for (size_t i = 1; i < 3; ++i)
        EXPECT_NE(target.cutChildPanels[i], source.cutChildPanels[i - 1]) << "each child is a copy of its own";
    // Both panels free their children with themselves; the sanitizer build would see a
    // child freed twice or left behind.
}

// The plot settings the inclusion table reads, put back after each case.
class WriterInclusionTest : public ::testing::Test {
protected:
    // The settings are one object shared by the whole program, so a value left changed would reach
    // tests that run later.
    void SetUp() override
    {
        GlobalSettings* s = GetGlobalSettings();
        // The order here must match the indices in Set and the order of the settings in each case;
        // all five are plain bools, so the compiler would not notice a swap.
        saved = {s->GetPlotSeams(), s->GetPlotSeamsTemp(), s->GetPlotPanelText(), s->GetDrawDetailText(),
                 s->GetDrawPatchMarks()};
    }
    // The fixture calls this even after a failed expectation, so the settings are restored then
    // too.
    void TearDown() override { Set(saved); }
    static void Set(const std::array<bool, 5>& flags)
    {
        GlobalSettings* s = GetGlobalSettings();
        s->SetPlotSeams(flags[0]);
        s->SetPlotSeamsTemp(flags[1]);
        s->SetPlotPanelText(flags[2]);
        s->SetDrawDetailText(flags[3]);
        s->SetDrawPatchMarks(flags[4]);
    }
    std::array<bool, 5> saved{};
};

TEST_F(WriterInclusionTest, ItemsFollowTheWriterAndThePlotSettings)
{
    struct Case {
        bool writerPlotsReferences;
        // Plot seams, plot seams (temporary), panel text, detail text, patch marks.
        std::array<bool, 5> settings;
        // Items 0 to 9, 1 for included.
        std::string included;
    };
    // Items 0, 6 and 9 are included in every case. The third and fourth cases differ only in the
    // temporary seams setting, which adds items 1, 4, 7 and 8. A writer that plots references adds
    // 1, 4 and 7 with all settings off, and 8 once patch marks are on. Item 5 needs panel text as
    // well as detail text: the fifth case has both and includes it, the sixth has detail text
    // alone and does not.
    const Case cases[] = {
        {false, {false, false, false, false, false}, "1000001001"},
        {true, {false, false, false, false, false}, "1100101101"},
        {false, {true, false, true, false, true}, "1011001001"},
        {false, {true, true, true, false, true}, "1111101111"},
        {false, {false, false, true, true, false}, "1011011001"},
        {false, {false, false, false, true, true}, "1000001001"},
        {true, {false, false, false, false, true}, "1100101111"},
    };
    for (const Case& c : cases) {
        // Set before the items are asked for, because the answer depends on the global settings as
        // well as on the writer.
        Set(c.settings);
        testsupport::RecordingPanelWriter writer(false, c.writerPlotsReferences);
        // The item number is also the position in the case's string, so each string needs exactly
        // ten characters.
        for (int item = 0; item <= 9; ++item)
            EXPECT_EQ(Panel2d::GetPanelWriterItemIsIncluded(writer, static_cast<Panel2d::PanelItem>(item)),
                      c.included[static_cast<size_t>(item)] == '1')
                << "item " << item << " of case " << &c - cases;
    }
}

} // namespace
