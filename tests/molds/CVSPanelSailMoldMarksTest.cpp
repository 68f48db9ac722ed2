// The panel mold's marks, fibres and display on the reference main: reef, batten and
// spreader marks and the answers from them, fibre pieces stored inside the perimeter,
// the mesh grid, the edge and split lines, and the mold drawn in OpenGL.
#include "molds/CVSPanelSailMold.h"

#include "PanelMoldMain.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "sail/details/CSailBatten.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace panelmoldmarks_test {

using panelmoldmain::OpenPanelMold;
using panelmoldmain::PanelMoldMain;

const CVSPanelSailMold::MoldMark* FindMark(const CVSPanelSailMold& mold, int kind, int number)
{
    for (const CVSPanelSailMold::MoldMark& m : mold.GetMarks())
        if (m.kind == kind && m.number == number)
            return &m;
    return nullptr;
}

Point3i LayoutOf(CVSPanelSailMold& mold, const CVSPanelSailMold::MoldMark& m)
{
    const Point2d p = mold.GetPanelData()[static_cast<size_t>(m.panel)].ToLayout(m.position.x, m.position.y);
    return Point3i(static_cast<int>(p.x), 0, static_cast<int>(p.y));
}

double Percent(double z, double from, double to) { return (z - from) / (to - from) * 100.0; }

class MarkedPanelMold : public ::testing::Test {
protected:
    PanelMoldMain m;
    OpenPanelMold& mold = m.Built();
};

// The counts are of batten leech ends, reef luff points and spreader marks; the reef's
// points are its truncated layout positions, and its positions their heights along the
// corner chords.
TEST_F(MarkedPanelMold, ReefsBattensAndSpreadersAreMarked)
{
    EXPECT_EQ(mold.GetNumBattens(), 2);
    EXPECT_EQ(mold.GetNumReefPoints(), 1);
    EXPECT_EQ(mold.GetNumSpreaderMarks(), 2);

    double luffPos = -1;
    double leechPos = -1;
    Point3i luff;
    Point3i leech;
    ASSERT_TRUE(mold.GetReefPoints(0, luffPos, leechPos, luff, leech));
    EXPECT_EQ(luff, LayoutOf(mold, *FindMark(mold, CVSPanelSailMold::ReefLuffPoint, 0)));
    EXPECT_EQ(leech, LayoutOf(mold, *FindMark(mold, CVSPanelSailMold::ReefLeechPoint, 0)));
    EXPECT_DOUBLE_EQ(luffPos, Percent(luff.z, mold.GetTack().z, mold.GetHeadFwd().z));
    EXPECT_DOUBLE_EQ(leechPos, Percent(leech.z, mold.GetClew().z, mold.GetHeadAft().z));
    EXPECT_GT(luffPos, 20.0);
    EXPECT_LT(luffPos, 40.0);
    EXPECT_LT(luff.x, leech.x);
    EXPECT_FALSE(mold.GetReefPoints(1, luffPos, leechPos, luff, leech));

    Point3i spreader(1, 2, 3);
    ASSERT_TRUE(mold.GetSpreaderMark(1, spreader));
    EXPECT_EQ(spreader, LayoutOf(mold, *FindMark(mold, CVSPanelSailMold::SpreaderMark, 1)));
    Point3i none(1, 2, 3);
    EXPECT_FALSE(mold.GetSpreaderMark(5, none));
    EXPECT_EQ(none, Point3i(1, 2, 3));
}

// The batten aimed at the foot stands vertical: it has no luff end, so its positions
// are not both known, while its end points take its inner end as the luff end.
TEST_F(MarkedPanelMold, AVerticalBattenHasItsInnerEndForItsLuffEnd)
{
    ASSERT_TRUE(m.sail->GetBattenList()[0]->GetVertBatten());
    ASSERT_FALSE(m.sail->GetBattenList()[1]->GetVertBatten());
    double luffPos = -7;
    double leechPos = -7;
    EXPECT_FALSE(mold.GetBattenPoints(0, luffPos, leechPos));
    EXPECT_EQ(luffPos, -7);
    EXPECT_NE(leechPos, -7);
    Point3i luffEnd;
    Point3i leechEnd;
    ASSERT_TRUE(mold.GetBattenPoints(0, luffEnd, leechEnd));
    EXPECT_EQ(luffEnd, LayoutOf(mold, *FindMark(mold, CVSPanelSailMold::VerticalBattenInnerEnd, 0)));
    EXPECT_EQ(leechEnd, LayoutOf(mold, *FindMark(mold, CVSPanelSailMold::BattenLeechEnd, 0)));

    ASSERT_TRUE(mold.GetBattenPoints(1, luffPos, leechPos));
    ASSERT_TRUE(mold.GetBattenPoints(1, luffEnd, leechEnd));
    EXPECT_DOUBLE_EQ(luffPos, Percent(luffEnd.z, mold.GetTack().z, mold.GetHeadFwd().z));
    EXPECT_LT(std::abs(luffEnd.x - mold.GetLuffAt(luffPos / 100.0).x), 20000);
    EXPECT_FALSE(mold.GetBattenPoints(2, luffEnd, leechEnd));
}

// Pieces of two to four points need more than 5 mm; longer ones are kept whatever
// their length, near-duplicate points dropped and the path smoothed.
TEST_F(MarkedPanelMold, FibrePiecesAreKeptWhenLongEnough)
{
    const Point3d tack = mold.GetTack();
    const double y = tack.z + 500000;
    std::vector<Point2d> shortFew = {{100000, y}, {100200, y}, {100400, y}};
    mold.AddFiberPoints(shortFew, 1, 0);
    EXPECT_TRUE(mold.GetFibers().empty());
    std::vector<Point2d> shortMany = {{100000, y}, {100100, y + 20}, {100200, y}, {100300, y + 20}, {100400, y}};
    mold.AddFiberPoints(shortMany, 2, 9);
    ASSERT_EQ(mold.GetFibers().size(), 1u);
    EXPECT_EQ(mold.GetFibers()[0].group, 2);
    EXPECT_EQ(mold.GetFibers()[0].second, 9);
    EXPECT_EQ(mold.GetFibers()[0].points.size(), 5u);
    // Smoothed: the zig-zag is flattened.
    EXPECT_LT(mold.GetFibers()[0].points[1].y - y, 20.0);
    std::vector<Point2d> twins = {{0, y}, {5, y}, {60000, y}, {120000, y}};
    mold.AddFiberPoints(twins, 3, 0);
    EXPECT_EQ(mold.GetFibers().back().points.size(), 3u);
    mold.ClearFibers();
    EXPECT_TRUE(mold.GetFibers().empty());
}

// A group of paths is cut to the perimeter: a path across the whole mold keeps its
// piece inside; without a sail nothing is stored.
TEST_F(MarkedPanelMold, FibreGroupsAreCutToThePerimeter)
{
    const Point3d tack = mold.GetTack(), clew = mold.GetClew();
    const double z = tack.z + 600000;
    std::vector<Point3d> across;
    for (int k = 0; k <= 20; ++k)
        across.emplace_back(tack.x - 300000 + (clew.x - tack.x + 600000) * k / 20.0, 0, z);
    Point3d* paths[] = {across.data()};
    int counts[] = {static_cast<int>(across.size())};
    mold.DrawFiberGroupToPanels(paths, 1, counts, 4, 1);
    ASSERT_EQ(mold.GetFibers().size(), 1u);
    const std::vector<Point2d>& piece = mold.GetFibers()[0].points;
    const std::vector<Point2d> perimeter = mold.GetMoldPerimeter();
    Point2d hit;
    std::vector<Point2d> luff = mold.GetLuffLine();
    ASSERT_TRUE(GeomUtil::PolylineLineIntersect(luff.data(), static_cast<int>(luff.size()),
                                                Point2d(tack.x - 300000, z), Point2d(clew.x, z), hit));
    EXPECT_NEAR(piece.front().x, hit.x, 1.0);
    mold.DrawFiberGroupToPanels(paths, 0, counts, 4, 1);
    mold.DrawFiberGroupToPanels(paths, 1, nullptr, 4, 1);
    EXPECT_EQ(mold.GetFibers().size(), 1u);

    CVSPanelSailMold sailless;
    sailless.DrawFiberGroupToPanels(paths, 1, counts, 4, 1);
    EXPECT_TRUE(sailless.GetFibers().empty());
}

TEST_F(MarkedPanelMold, MeshPointsRunFromFootToHead)
{
    EXPECT_EQ(mold.GetMeshPoints(1, 5), nullptr);
    EXPECT_EQ(mold.GetMeshPoints(5, 1), nullptr);
    for (int nv : {2, 6}) {
        SCOPED_TRACE(nv);
        const int nu = 7;
        std::unique_ptr<Point3i[]> grid(mold.GetMeshPoints(nu, nv));
        ASSERT_NE(grid, nullptr);
        for (int k = 0; k < nu * nv; ++k)
            EXPECT_EQ(grid[k].y, 0);
        const Point3i tackCorner = grid[0], clewCorner = grid[nu - 1], head = grid[(nv - 1) * nu];
        EXPECT_LT((Point3d(tackCorner) - mold.GetTack()).norm(), 2000.0);
        EXPECT_LT((Point3d(clewCorner) - mold.GetClew()).norm(), 2000.0);
        EXPECT_LT((Point3d(head) - mold.GetHeadFwd()).norm(), 2000.0);
        if (nv > 2) {
            const Point3d luff = mold.GetLuffAt(0.4);
            EXPECT_LT((Point3d(grid[2 * nu]) - luff).norm(), 5000.0);
        }
    }
}

// The edge lines are the four perimeter lines as segments; a set split adds one
// segment in the middle of its gap, from the luff line to the leech line.
TEST_F(MarkedPanelMold, EdgeLinesAndSplitLines)
{
    std::vector<Point3f> lines;
    std::vector<Point3f> splits;
    mold.GetEdgeLines3D(lines, splits);
    size_t segments = 0;
    for (const std::vector<Point2d>* l :
         {&mold.GetLuffLine(), &mold.GetLeechLine(), &mold.GetFootLine(), &mold.GetHeadLine()})
        segments += l->size() - 1;
    EXPECT_EQ(lines.size(), 2 * segments);
    EXPECT_FLOAT_EQ(lines[0].z, static_cast<float>(mold.GetLuffLine()[0].y));
    EXPECT_TRUE(splits.empty());

    mold.SetPanelSeamSplit({false, true, false, false});
    lines.clear();
    mold.GetEdgeLines3D(lines, splits);
    ASSERT_EQ(splits.size(), 2u);
    int n = 0;
    std::unique_ptr<Point2d[]> top(mold.GetPanelData()[1].GetLayoutCutPoints(2, n));
    std::unique_ptr<Point2d[]> bottom(mold.GetPanelData()[2].GetLayoutCutPoints(0, n));
    for (const Point3f& p : splits) {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_GT(p.z, top[0].y);
        EXPECT_LT(p.z, bottom[0].y);
    }
    EXPECT_LT(splits[0].x, splits[1].x);
}

class PanelMoldDrawTest : public GlTest {};

// The mold draws its panels, its perimeter in red and each set split as one red
// segment; the batten, pattern and detail-flag arguments change nothing.
TEST_F(PanelMoldDrawTest, PerimeterAndSplitsInRedWhateverTheFlags)
{
    PanelMoldMain m(4, false);
    CVSPanelSailMold& mold = m.Built();
    auto red = [&](bool flags) {
        int segments = 0;
        for (const Primitive& p : DrawnPrimitives([&] { mold.DrawGL(1.0, flags, flags, false, flags); }))
            if ((p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) && p.vertices[0][3] == 1.0f &&
                p.vertices[0][4] == 0.0f && p.vertices[0][5] == 0.0f)
                ++segments;
        return segments;
    };
    int perimeter = 0;
    for (const std::vector<Point2d>* l :
         {&mold.GetLuffLine(), &mold.GetLeechLine(), &mold.GetFootLine(), &mold.GetHeadLine()})
        perimeter += static_cast<int>(l->size()) - 1;
    EXPECT_EQ(red(false), perimeter);
    EXPECT_EQ(red(true), perimeter);
    const size_t primitives = DrawnPrimitives([&] { mold.DrawGL(1.0, false, false, false, false); }).size();
    EXPECT_EQ(DrawnPrimitives([&] { mold.DrawGL(1.0, true, true, false, true); }).size(), primitives);
    mold.SetPanelSeamSplit({true, false, true});
    EXPECT_EQ(red(false), perimeter + 2);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

// The knockback and cut-out lines are red when they are cut, else green, placed as
// their panel lies.
TEST_F(PanelMoldDrawTest, KnockbackLinesInTheCuttingColour)
{
    PanelMoldMain m(4, false);
    CVSPanelSailMold& mold = m.Built();
    CVSPanelSailMold::PanelData& d = mold.GetPanelData()[2];
    auto* line = new Panel2d::extra_line;
    line->points = {{1000, 1000}, {50000, 1000}};
    d.panel->GetEdgeExtraLines().push_back(line);
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        m.settings->SetCutKnockbackCutout(cut);
        const std::vector<Segment> drawn = DrawnLines([&] { mold.DrawKnockbackAndCutoutGL(1.0); });
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0][3], cut ? 1.0f : 0.0f);
        EXPECT_EQ(drawn[0][4], cut ? 0.0f : 1.0f);
    }
}


// A batten whose leech end lies just off the sail at the height of a seam is still
// marked, at the top corner of the panel below the seam.
TEST_F(MarkedPanelMold, ABattenOnASeamIsMarkedAtThePanelsTopCorner)
{
    CrossPanel2d* below = mold.GetPanelData()[1].panel;
    int n = 0;
    std::unique_ptr<Point3i[]> right(below->GetRight3d(n));
    const Point3i corner = right[n - 1];
    Point3i pocket[] = {corner + Point3i(3000, 0, 50), corner + Point3i(-250000, 0, 50)};
    CSailBatten batten(*m.sail, pocket, 2, false);
    int np = 0;
    std::unique_ptr<Point3i[]> line(batten.GetPoints3d(np, -1.0, true));
    Point2d q;
    ASSERT_FALSE(below->GetLeechMarkPoint(line[0], q));
    mold.AddBattenPoints(batten, 9);
    const CVSPanelSailMold::MoldMark* mark = FindMark(mold, CVSPanelSailMold::BattenLeechEnd, 9);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->panel, 1);
    std::unique_ptr<Point2d[]> right2d(below->GetRight2d(n));
    EXPECT_EQ(mark->position, right2d[n - 1]);
}

} // namespace panelmoldmarks_test
