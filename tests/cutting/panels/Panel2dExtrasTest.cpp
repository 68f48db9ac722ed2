// What every panel kind shares besides its outline, on a small flat kind whose lines,
// edges and developed triangles a test sets: detail copies and trimming, sewing marks,
// crosses along a sail direction, window edge cuts, knockback cut-outs, seam allowances
// on the sail and in 3D, the printed-panel record and the mould projection.
#include "cutting/panels/Panel2d.h"

#include "exchange/PrintEntityOutputData.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"
#include "support/OwnedArray.h"
#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testsupport::AsVector;
using testsupport::Near;
using testsupport::SamePath;

namespace {

using Line = std::vector<Point2d>;
using Pts3 = std::vector<Point3i>;

// A panel kind that holds what a test gives it: four cut, seam and tab lines (edge 0
// bottom, 1 left, 2 top, 3 right), six edges on the sail with their seam widths and
// assignments, and a developed mesh.
class FlatExtrasPanel : public Panel2d {
public:
    FlatExtrasPanel() : Panel2d(cross) {}
    // The cut, seam and tab tables own their arrays, which are released here. A line therefore
    // goes into a slot through SetLine; the address of a vector's own data must not be stored
    // there, since the vector would release the same memory again.
    ~FlatExtrasPanel() override { testsupport::FreeTables<Point2d>({cuts, seams, tabs}); }

    // The square 0 .. 10000 with its four cut lines.
    static std::unique_ptr<FlatExtrasPanel> Square()
    {
        // Bottom and top run left to right, left and right run upwards, so the four lines do not
        // form a loop as stored. Their ends meet exactly at the corners, which is what lets
        // MakePerimeter chain them, turning round the ones that run against the outline. Seam and
        // tab slots stay null with a count of 0 until a test fills them.
        auto p = std::make_unique<FlatExtrasPanel>();
        p->SetLine(p->cuts, p->cutCounts, 0, {{0, 0}, {10000, 0}});
        p->SetLine(p->cuts, p->cutCounts, 1, {{0, 0}, {0, 10000}});
        p->SetLine(p->cuts, p->cutCounts, 2, {{0, 10000}, {10000, 10000}});
        p->SetLine(p->cuts, p->cutCounts, 3, {{10000, 0}, {10000, 10000}});
        return p;
    }
    static void SetLine(Point2d** table, int* counts, int i, const Line& line)
    {
        // The slot's pointer and count are handed over together, because Cut, Seam, Tab and the
        // base class read a line by that pair and would run past the array if one changed without
        // the other.
        newarray::ReplaceOrNull(table[i], counts[i], line);
    }
    // These three return copies of the points, so a line read before a trim stays valid after the
    // trim has replaced or shortened the array in the table.
    Line Cut(int i) const { return AsVector(cuts[i], cutCounts[i]); }
    Line Seam(int i) const { return AsVector(seams[i], seamCounts[i]); }
    Line Tab(int i) const { return AsVector(tabs[i], tabCounts[i]); }

    // A developed mesh of one triangle.
    void Develop(const Pts3& p3, const Line& p2)
    {
        // p3 and p2 match by index: point i on the sail is developed to point i in the plane. The
        // triangle takes the first three points, so a fourth one, as in the seam skirt test,
        // counts as a mesh point but belongs to no triangle. Calling this again may move the
        // vectors' storage, so pointers fetched earlier from GetPoints3d or GetPoints2d must be
        // fetched anew.
        mesh3 = p3;
        mesh2 = p2;
        meshTris = {Point3i(0, 1, 2)};
    }

    void DevelopPanel(bool, SailSurface&, bool, bool) override {}
    // Ownership differs among these getters. The ones that use Copy return a new array that the
    // caller must delete[], while the ones that use Own lend a pointer into a member vector that
    // must not be deleted. Both report no points as null with n at 0. Cut returns a temporary, so
    // a lent pointer here would dangle at once.
    Point2d* GetLeft2d(int& n) override { return Copy(Cut(1), n); }
    Point2d* GetRight2d(int& n) override { return Copy(Cut(3), n); }
    Point3i* GetLeft3d(int& n) override { return Copy(edges[1], n); }
    Point3i* GetRight3d(int& n) override { return Copy(edges[3], n); }
    Point3i* Get3dBottomPoints(int& n) override { return Copy(edges[0], n); }
    Point3i* Get3dTopPoints(int& n) override { return Copy(edges[2], n); }
    Point3i* GetExtra3d(int& n) override { return Own(edges[4], n); }
    Point3i* GetExtra3d2(int& n) override { return Own(edges[5], n); }
    void AddDetailLine(Point2d a, Point2d b) override
    {
        auto* line = new extra_line;
        line->points = {a, b};
        extraLines.push_back(line);
    }
    double GetSeamWidthBottom() override { return widths[0]; }
    double GetSeamWidthLeft() override { return widths[1]; }
    double GetSeamWidthTop() override { return widths[2]; }
    double GetSeamWidthRight() override { return widths[3]; }
    double GetSeamWidthExtra() override { return widths[4]; }
    double GetSeamWidthExtra2() override { return widths[5]; }
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthBottomType() override { return types[0]; }
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthLeftType() override { return types[1]; }
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthTopType() override { return types[2]; }
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthRightType() override { return types[3]; }
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType() override { return types[4]; }
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType2() override { return types[5]; }
    Point3i* GetPoints3d(int& n) override { return Own(mesh3, n); }
    Point3i* GetTris(int& n) override { return Own(meshTris, n); }
    Point2d* GetPoints2d(int& n) override
    {
        n = static_cast<int>(mesh2.size());
        return mesh2.empty() ? nullptr : mesh2.data();
    }
    Point2d* GetSeam(int edge, int& n) override
    {
        // The range is tested before the table is read, so an edge number outside 0 to 3 gives a
        // count of 0 and null instead of an access beyond the array. The returned line still
        // belongs to the panel.
        n = edge >= 0 && edge < 4 ? seamCounts[edge] : 0;
        return n > 0 ? seams[edge] : nullptr;
    }
    int GetWidth() override { return 2000; }
    int GetLength() override { return 3000; }
    double GetArea() override { return 6e6; }
    std::vector<Point2d> GetCutPerimeter(bool, int) override
    {
        // Both arguments are ignored. MakePerimeter leaves its output untouched when the lines do
        // not chain, so a panel whose cut lines fail to close yields an empty outline here; the
        // printed-panel test relies on that.
        std::vector<Point2d> outline;
        MakePerimeter(cuts, cutCounts, 4, outline);
        return outline;
    }

    using Panel2d::AddSewingMarkDetail;
    using Panel2d::CopyExtraLines;
    using Panel2d::CopyExtraText;
    using Panel2d::CutWindowPanelEdge;
    using Panel2d::find2d_dir_from_3d;
    using Panel2d::TrimExtrasToPerimeter;
    std::vector<extra_line*>& Lines() { return extraLines; }
    std::vector<extra_text*>& Texts() { return extraTexts; }
    void SetSewingMarks(int n) { numSewingMarks = n; }
    void AddEdgeLine(const Line& points)
    {
        // Edge detail lines go into a list apart from extraLines. The knockback tests take their
        // cut-out chains from this list, while lines added by AddLine are merely details that a
        // cut-out may remove.
        auto* line = new extra_line;
        line->points = points;
        edgeExtraLines.push_back(line);
    }
    void AddLine(const Line& points)
    {
        auto* line = new extra_line;
        line->points = points;
        extraLines.push_back(line);
    }
    void AddText(Point2d at, const std::string& text) { extraTexts.push_back(new extra_text{at, text}); }
    void SetPoints3d(Point3i* p, Point2d* q, int n)
    {
        // The base receives borrowed pointers into mesh3 and mesh2. Those vectors are members of
        // this class and are destroyed before the base destructor runs, so the tests set null and
        // 0 again while the panel is still alive. Fetch the pointers after Develop, never before
        // it.
        points3d = p;
        points2d = q;
        pointCount = n;
    }

    Pts3 edges[6];
    // widths and types use the same index as edges: 0 bottom, 1 left, 2 top, 3 right, then the two
    // extra edges. A width left at 0 gives its edge no seam allowance, so a test sets just the
    // edges it is about.
    double widths[6] = {};
    PanelEnums::EnumSeamWidthAssignment types[6] = {};
    Point2d* cuts[4] = {};
    int cutCounts[4] = {};
    Point2d* seams[4] = {};
    int seamCounts[4] = {};
    Point2d* tabs[4] = {};
    int tabCounts[4] = {};

protected:
    Point2d** get_cuts(int* n, int** counts) override { return Table(cuts, cutCounts, n, counts); }
    Point2d** get_seams(int* n, int** counts) override { return Table(seams, seamCounts, n, counts); }
    Point2d** get_tabs(int* n, int** counts) override { return Table(tabs, tabCounts, n, counts); }

private:
    static Point2d** Table(Point2d** t, int* c, int* n, int** counts)
    {
        *n = 4;
        *counts = c;
        // The live table and counts are returned, not copies. Changes that the base class makes
        // through them, such as a trimmed line or a new count, are what Cut, Seam and Tab then
        // show.
        return t;
    }
    template <class P>
    static P* Copy(const std::vector<P>& v, int& n)
    {
        // n is set before the empty check, so the caller gets a count of 0 along with null and
        // never reads an old value.
        n = static_cast<int>(v.size());
        if (v.empty())
            return nullptr;
        P* out = new P[v.size()];
        std::copy(v.begin(), v.end(), out);
        return out;
    }
    template <class P>
    static P* Own(std::vector<P>& v, int& n)
    {
        n = static_cast<int>(v.size());
        return v.empty() ? nullptr : v.data();
    }
    Pts3 mesh3;
    Line mesh2;
    Pts3 meshTris;
};

Line LinePoints(const Panel2d::extra_line* line) { return line->points; }

// The line without points that repeat their predecessor within rounding.
Line Distinct(const Line& line)
{
    // Each point is compared with the last one kept, not with its predecessor in the input, so a
    // run of equal points shrinks to its first. Points that recur later in the line, such as a
    // closing corner, are kept.
    Line out;
    for (const Point2d& p : line) {
        if (out.empty() || (out.back() - p).norm() > 1e-6)
            out.push_back(p);
    }
    return out;
}

bool Contains(const Line& line, Point2d p)
{
    // This looks at the stored points alone. A position in the middle of a segment is not found,
    // so a false result means that the line has no vertex there, not that it stays clear of the
    // place.
    return std::any_of(line.begin(), line.end(), [&](const Point2d& q) { return (q - p).norm() < 1e-6; });
}

} // namespace

TEST(Panel2dExtras, CopiesAreDeepAndLeaveLongTextsAndNumbersBehind)
{
    FlatExtrasPanel source, target;
    source.AddLine({{1, 2}, {3, 4}});
    source.Lines()[0]->pointMark = true;
    source.Lines()[0]->first = 7;
    source.AddText({5, 5}, std::string(29, 'a'));
    source.AddText({6, 6}, std::string(30, 'b'));
    // The target starts with a line of its own, so the size of 1 checked after the copy shows that
    // the old contents are replaced and not appended to.
    target.AddLine({{9, 9}});

    FlatExtrasPanel::CopyExtraLines(source.Lines(), target.Lines());
    FlatExtrasPanel::CopyExtraText(source.Texts(), target.Texts());
    ASSERT_EQ(target.Lines().size(), 1u);
    EXPECT_NE(target.Lines()[0], source.Lines()[0]);
    EXPECT_EQ(LinePoints(target.Lines()[0]), (Line{{1, 2}, {3, 4}}));
    EXPECT_TRUE(target.Lines()[0]->pointMark);
    // The mark flag travels with the copy but the number does not: 7 in the source reads -1 in the
    // target. For texts the limit falls between 29 and 30 characters; the longer one keeps its
    // record and position and loses its text, so the indexes of the two lists still correspond.
    EXPECT_EQ(target.Lines()[0]->first, -1);
    ASSERT_EQ(target.Texts().size(), 2u);
    EXPECT_EQ(target.Texts()[0]->text, std::string(29, 'a'));
    EXPECT_TRUE(target.Texts()[1]->text.empty());
    EXPECT_EQ(target.Texts()[1]->position, Point2d(6, 6));
    // A list copied onto itself keeps its records.
    FlatExtrasPanel::CopyExtraLines(source.Lines(), source.Lines());
    EXPECT_EQ(source.Lines().size(), 1u);
}

TEST(Panel2dExtras, TrimmingKeepsWhatLiesInsideTheCutOutline)
{
    auto p = FlatExtrasPanel::Square();
    // The first line enters across x = 0 and is shortened to start at (0, 5000). The second ends
    // at x = -1000, wholly outside, and disappears. The edge detail line leaves across x = 10000
    // and ends there, which shows that both lists are trimmed. Texts are kept or dropped by their
    // position: x = 10500 is 500 outside.
    p->AddLine({{-5000, 5000}, {5000, 5000}});
    p->AddLine({{-5000, 1000}, {-1000, 1000}});
    p->AddEdgeLine({{5000, 5000}, {15000, 5000}});
    p->AddText({5000, 5000}, "in");
    p->AddText({10500, 5000}, "out");
    p->TrimExtrasToPerimeter();
    ASSERT_EQ(p->GetNumExtraLines(), 1);
    EXPECT_TRUE(SamePath(LinePoints(p->Lines()[0]), {{0, 5000}, {5000, 5000}}));
    ASSERT_EQ(p->GetEdgeExtraLines().size(), 1u);
    EXPECT_TRUE(SamePath(LinePoints(p->GetEdgeExtraLines()[0]), {{5000, 5000}, {10000, 5000}}));
    ASSERT_EQ(p->GetNumExtraTexts(), 1);
    EXPECT_EQ(p->GetExtraText(0).text, "in");
}

TEST(Panel2dExtras, SewingMarksStandBetweenTheEndsOrMarkThemAsPoints)
{
    // Three marks split the 4000 seam into four parts, 4000 / (3 + 1) = 1000, so they stand at
    // 1000, 2000 and 3000. With a size, each is a stroke to the left of travel, or to the right
    // for the other side. With size 0 each is a single point and the two seam ends are marked as
    // well, which makes 3 + 2 = 5.
    const Line seam = {{0, 0}, {4000, 0}};
    struct Case {
        int size;
        bool otherSide;
        std::vector<Line> marks;
    } cases[] = {
        {200, false, {{{1000, 0}, {1000, 200}}, {{2000, 0}, {2000, 200}}, {{3000, 0}, {3000, 200}}}},
        {200, true, {{{1000, 0}, {1000, -200}}, {{2000, 0}, {2000, -200}}, {{3000, 0}, {3000, -200}}}},
        {0, false, {{{0, 0}}, {{1000, 0}}, {{2000, 0}}, {{3000, 0}}, {{4000, 0}}}},
    };
    for (const Case& c : cases) {
        // The mark size is a global setting, so it is set through a scope object inside the loop,
        // and it has to be in place before AddSewingMarkDetail is called.
        testsupport::SettingScope size(&GlobalSettings::GetSewingMarkSize, &GlobalSettings::SetSewingMarkSize, c.size);
        FlatExtrasPanel p;
        p.SetSewingMarks(3);
        Line line = seam;
        p.AddSewingMarkDetail(line.data(), 2, c.otherSide);
        ASSERT_EQ(p.Lines().size(), c.marks.size());
        for (size_t i = 0; i < c.marks.size(); ++i)
            EXPECT_TRUE(Near(LinePoints(p.Lines()[i]), c.marks[i], 1e-9)) << c.size << " mark " << i;
    }
    FlatExtrasPanel none;
    Line line = seam;
    none.AddSewingMarkDetail(line.data(), 2, false);
    EXPECT_TRUE(none.Lines().empty());
}

TEST(Panel2dExtras, SailDirectionsKeepTheDevelopedSidesLength)
{
    // On the sail the triangle's first side runs along x, the second up; developed, the
    // first side is twice as long, and the second lies below it when mirrored.
    const Pts3 sail = {Point3i(0, 0, 0), Point3i(1000, 0, 0), Point3i(0, 0, 1000)};
    for (bool mirrored : {false, true}) {
        FlatExtrasPanel p;
        p.Develop(sail, {{0, 0}, {2000, 0}, {0, mirrored ? -2000.0 : 2000.0}});
        int n = 0;
        Point3i* p3 = p.GetPoints3d(n);
        Point2d* p2 = p.GetPoints2d(n);
        p.SetPoints3d(p3, p2, n);
        // The result is not a unit vector: a unit direction up the sail comes back 2000 long, the
        // length of the developed sides, so it must be normalised before it is used to step a
        // distance. The mirrored case checks the sign, which the angle between the two sides alone
        // would not give.
        const Point2d up = p.find2d_dir_from_3d(Point3d(0, 0, 1), Point3i(0, 1, 2));
        EXPECT_TRUE(Near(up, Point2d(0, mirrored ? -2000.0 : 2000.0), 1e-9));
        p.SetPoints3d(nullptr, nullptr, 0);
    }

    FlatExtrasPanel p;
    // Here the sail maps one to one, x to x and z to y, so the sail point (200, 0, 300) develops
    // to (200, 300). Half of each length goes to either side: 300 / 2 gives y from 150 to 450, and
    // 100 / 2 gives x from 250 to 150.
    p.Develop(sail, {{0, 0}, {1000, 0}, {0, 1000}});
    int n = 0;
    Point3i* p3 = p.GetPoints3d(n);
    Point2d* p2 = p.GetPoints2d(n);
    p.SetPoints3d(p3, p2, n);
    // A cross 300 long up the sail and 100 across, at the sail point (200, 0, 300).
    p.AddDetailCross(Point3i(200, 0, 300), Point3d(0, 0, 1), Point2d(300, 100));
    ASSERT_EQ(p.Lines().size(), 2u);
    EXPECT_TRUE(Near(LinePoints(p.Lines()[0]), {{200, 150}, {200, 450}}, 1e-9));
    EXPECT_TRUE(Near(LinePoints(p.Lines()[1]), {{250, 300}, {150, 300}}, 1e-9));
    // A point off the developed mesh gets no cross.
    p.AddDetailCross(Point3i(5000, 0, 5000), Point3d(0, 0, 1), Point2d(300, 100));
    EXPECT_EQ(p.Lines().size(), 2u);
    p.SetPoints3d(nullptr, nullptr, 0);
}

TEST(Panel2dExtras, WindowEdgeCutsByCrossingCount)
{
    // The window is a closed outline, with its first point repeated at the end, covering x from
    // 1000 to 3000 and y from -1000 to 1000. An edge along y = 0 thus crosses it at x = 1000 and x
    // = 3000. Mode 0 keeps the part before the first crossing and mode 1 the part from the second;
    // an edge without a crossing gives an empty result, not the edge itself. The four-crossing
    // edge turns back at x = 4000 and passes through the window a second time.
    std::vector<Point2d> window = {{1000, -1000}, {3000, -1000}, {3000, 1000}, {1000, 1000}, {1000, -1000}};
    struct Case {
        const char* what;
        int mode;
        Line edge;
        Line want;
    } cases[] = {
        {"up to the first crossing", 0, {{0, 0}, {2000, 0}, {4000, 0}}, {{0, 0}, {1000, 0}}},
        {"never crossing", 0, {{0, 0}, {500, 0}}, {}},
        {"from the second crossing", 1, {{0, 0}, {2000, 0}, {4000, 0}, {5000, 0}}, {{3000, 0}, {4000, 0}, {5000, 0}}},
        {"four crossings", 1, {{0, 0}, {2000, 0}, {4000, 0}, {2000, 500}, {0, 500}}, {}},
        {"another mode", 2, {{0, 0}, {2000, 0}, {4000, 0}}, {}},
    };
    for (Case& c : cases) {
        const int n = static_cast<int>(c.edge.size());
        EXPECT_TRUE(SamePath(FlatExtrasPanel::CutWindowPanelEdge(window, c.mode, c.edge.data(), n), c.want, 1e-9)) << c.what;
    }
    EXPECT_TRUE(FlatExtrasPanel::CutWindowPanelEdge(window, 0, nullptr, 3).empty());
}

TEST(Panel2dExtras, EdgeDetailLinesChainIntoCutOutLines)
{
    // Lines join where two ends coincide, and the shared point is stored once. The first line sets
    // the direction of the chain; a later one is reversed when its matching end demands it. For
    // example, (0,0) to (-1,0) shares its start with the chain's start, so it is turned round and
    // put in front. The line at (5, 5) touches nothing and opens a second chain.
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<Line> chains;
    } cases[] = {
        {"end to start, and one apart",
         {{{0, 0}, {1, 1}}, {{1, 1}, {2, 1}}, {{5, 5}, {6, 6}}},
         {{{0, 0}, {1, 1}, {2, 1}}, {{5, 5}, {6, 6}}}},
        {"start to start: prefixed reversed", {{{0, 0}, {1, 1}}, {{0, 0}, {-1, 0}}}, {{{-1, 0}, {0, 0}, {1, 1}}}},
        {"end to start of the chain: prefixed", {{{0, 0}, {1, 1}}, {{-1, 0}, {0, 0}}}, {{{-1, 0}, {0, 0}, {1, 1}}}},
        {"end to end: appended reversed", {{{0, 0}, {1, 1}}, {{2, 2}, {1, 1}}}, {{{0, 0}, {1, 1}, {2, 2}}}},
        {"a lone point on an end joins and adds nothing", {{{0, 0}, {1, 1}}, {{1, 1}}}, {{{0, 0}, {1, 1}}}},
    };
    for (const Case& c : cases) {
        FlatExtrasPanel p;
        for (const Line& l : c.lines)
            p.AddEdgeLine(l);
        std::vector<Line> chains;
        p.GetKnockbackCutoutCuttingLines(chains, 0);
        ASSERT_EQ(chains.size(), c.chains.size()) << c.what;
        for (size_t i = 0; i < chains.size(); ++i)
            EXPECT_TRUE(SamePath(chains[i], c.chains[i])) << c.what;
    }
}

TEST(Panel2dExtras, KnockbackCutOutFollowsOnlyTheFirstCutLineItChanges)
{
    // A cut-out across the tack corner, where the first cut line starts.
    auto p = FlatExtrasPanel::Square();
    // The cut-out follows x + y = 2000, so it meets the bottom at (2000, 0) and the left line at
    // (0, 2000). The tab at x = 100 is cut at y = 2000 - 100 = 1900. The detail line from (500,
    // 500) to (600, 600) has sums of 1000 to 1200, on the corner side, and goes, while the one at
    // y = 5000 stays.
    p->AddEdgeLine({{2000, 0}, {1000, 1000}, {0, 2000}});
    FlatExtrasPanel::SetLine(p->seams, p->seamCounts, 1, {{-300, 0}, {-300, 10000}});
    FlatExtrasPanel::SetLine(p->tabs, p->tabCounts, 0, {{100, 100}, {100, 9000}});
    p->AddLine({{500, 500}, {600, 600}});
    p->AddLine({{500, 5000}, {600, 5000}});
    // Index -1 matches no chain, so asking for the chains other than the index covers the one
    // chain there is. The cut-out's outline must enter a single cut line, since having it in both
    // bottom and left would put it into the chained outline twice.
    EXPECT_TRUE(p->TrimKnockbackCutout(-1, true, false));
    // The bottom takes the cut-out's outline; the left is only cut back.
    EXPECT_TRUE(SamePath(Distinct(p->Cut(0)), {{0, 2000}, {1000, 1000}, {2000, 0}, {10000, 0}}, 1e-6));
    EXPECT_TRUE(SamePath(p->Cut(1), {{0, 2000}, {0, 10000}}, 1e-6));
    EXPECT_EQ(p->Cut(2), (Line{{0, 10000}, {10000, 10000}}));
    EXPECT_TRUE(SamePath(p->Tab(0), {{100, 1900}, {100, 9000}}, 1e-6));
    ASSERT_EQ(p->GetNumExtraLines(), 1);
    EXPECT_EQ(LinePoints(p->Lines()[0]), (Line{{500, 5000}, {600, 5000}}));

    // Asked for other chains only, the chain of the index is left alone; a panel
    // without edge detail lines has nothing to cut.
    auto q = FlatExtrasPanel::Square();
    q->AddEdgeLine({{2000, 0}, {1000, 1000}, {0, 2000}});
    EXPECT_FALSE(q->TrimKnockbackCutout(0, true, false));
    EXPECT_EQ(q->Cut(0), (Line{{0, 0}, {10000, 0}}));
    EXPECT_FALSE(FlatExtrasPanel::Square()->TrimKnockbackCutout(0, true, true));
}

TEST(Panel2dExtras, KnockbackChainOfTheIndexIsCutIntoTheLines)
{
    auto p = FlatExtrasPanel::Square();
    // The same cut-out as above, but selected by its own index 0 with the two flags exchanged. The
    // corner (0, 0) was an end of both the bottom and the left line, so each of them must have
    // lost it.
    p->AddEdgeLine({{2000, 0}, {1000, 1000}, {0, 2000}});
    EXPECT_TRUE(p->TrimKnockbackCutout(0, false, true));
    for (int e = 0; e < 4; ++e)
        EXPECT_FALSE(Contains(p->Cut(e), {0, 0})) << "edge " << e;
}

TEST(Panel2dExtras, PatchKnockbackCutsCutAndSeamLinesOnly)
{
    // The cutting line is y = x + 10000, which touches the square just at (0, 10000). The cut-out
    // extends on the side of the point (500, 9500) and beyond it: (1500, 8500) lies in the same
    // direction from the corner, three times as far. The tab and the detail line near that corner
    // stay as they were, unlike with a cut-out made from edge detail lines.
    auto p = FlatExtrasPanel::Square();
    FlatExtrasPanel::SetLine(p->tabs, p->tabCounts, 1, {{100, 0}, {100, 10000}});
    p->AddLine({{50, 9000}, {60, 9500}});
    // The line touches the top-left corner; the side of side, below it, is removed.
    EXPECT_TRUE(p->TrimKnockbackCutout({{-1000, 9000}, {1000, 11000}}, Point2d(500, 9500)));
    // The left line follows the cut-out's edge round its far corner; the top is only
    // cut back.
    EXPECT_FALSE(Contains(p->Cut(1), {0, 10000}));
    EXPECT_TRUE(Contains(p->Cut(1), {1500, 8500}));
    EXPECT_FALSE(Contains(p->Cut(2), {1500, 8500}));
    EXPECT_EQ(p->Tab(1), (Line{{100, 0}, {100, 10000}}));
    EXPECT_EQ(p->GetNumExtraLines(), 1);
    // A line wholly outside the panel changes nothing.
    auto q = FlatExtrasPanel::Square();
    EXPECT_FALSE(q->TrimKnockbackCutout({{20000, 0}, {20000, 10000}}, Point2d(19000, 5000)));
    EXPECT_EQ(q->Cut(1), (Line{{0, 0}, {0, 10000}}));
}

TEST(Panel2dExtras, SeamAllowancesOnTheSailLieOutsideThePanel)
{
    FlatExtrasPanel p;
    p.edges[0] = {Point3i(0, 5, 0), Point3i(10000, 5, 0)};
    p.edges[1] = {Point3i(0, 5, 0), Point3i(0, 5, 5000), Point3i(0, 5, 5004), Point3i(0, 5, 10000)};
    p.edges[3] = {Point3i(10000, 5, 0), Point3i(10000, 5, 10000)};
    // The fraction is dropped, so 500.7 moves the line by 500, and 0.9 counts as 0 and gives no
    // line at all. The points at 5000 and 5004 on the left edge are 4 units apart, close enough
    // for the second to be thinned out, while the end at 10000 remains.
    p.widths[1] = 500.7;
    p.widths[3] = 500;
    p.widths[0] = 0.9;
    p.types[1] = PanelEnums::SEAM_WIDTH_RADIAL;
    p.types[3] = PanelEnums::SEAM_WIDTH_VERTICAL;
    int n = 0;
    // The width counts whole; points within 0.1 mm are thinned; depth stays.
    std::unique_ptr<Point3i[]> left(p.GetSeamLines3d(1, n, true, false));
    // (The kernel truncates each moved coordinate.)
    EXPECT_TRUE(
        Near(AsVector(left.get(), n), {Point3i(-500, 5, 0), Point3i(-500, 5, 5000), Point3i(-500, 5, 10000)}, 1));
    std::unique_ptr<Point3i[]> right(p.GetSeamLines3d(3, n, true, false));
    EXPECT_TRUE(Near(AsVector(right.get(), n), {Point3i(10500, 5, 0), Point3i(10500, 5, 10000)}, 1));
    // Swapped for the seam's type, except for a vertical seam.
    std::unique_ptr<Point3i[]> swapped(p.GetSeamLines3d(1, n, true, true));
    EXPECT_TRUE(Near(swapped[0], Point3i(500, 5, 0), 1));
    std::unique_ptr<Point3i[]> kept(p.GetSeamLines3d(3, n, true, true));
    EXPECT_TRUE(Near(kept[0], Point3i(10500, 5, 0), 1));
    // Below a width of 1, without points, outside the edges, and of no assignment
    // without excess: nothing.
    EXPECT_EQ(p.GetSeamLines3d(0, n, true, false), nullptr);
    EXPECT_EQ(n, 0);
    p.widths[2] = 100;
    EXPECT_EQ(p.GetSeamLines3d(2, n, true, false), nullptr);
    EXPECT_EQ(p.GetSeamLines3d(6, n, true, false), nullptr);
    p.types[1] = PanelEnums::SEAM_WIDTH_NONE;
    EXPECT_EQ(p.GetSeamLines3d(1, n, false, false), nullptr);
    std::unique_ptr<Point3i[]> any(p.GetSeamLines3d(1, n, true, false));
    EXPECT_NE(any, nullptr);
}

TEST(Panel2dExtras, SeamSkirtStripsMeetAtSharedCorners)
{
    FlatExtrasPanel p;
    // The four points form a square around (500, 0, 500), which makes left and bottom lie on known
    // sides of the middle: the left strip must go towards -x and the bottom strip towards -z.
    // Edges 2 and 3 have neither points nor width and add no strip.
    p.Develop({Point3i(0, 0, 0), Point3i(1000, 0, 0), Point3i(0, 0, 1000), Point3i(1000, 0, 1000)},
              {{0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}});
    int n = 0;
    Point3i* p3 = p.GetPoints3d(n);
    Point2d* p2 = p.GetPoints2d(n);
    p.SetPoints3d(p3, p2, n);
    p.edges[1] = {Point3i(0, 0, 0), Point3i(0, 0, 1000)};
    p.edges[0] = {Point3i(0, 0, 0), Point3i(1000, 0, 0)};
    p.widths[1] = 100;
    p.widths[0] = 100;
    Point3i* vertices = nullptr;
    Point3i* triangles = nullptr;
    int nv = 0, nt = 0;
    p.GetSeamSkirt3d(vertices, nv, triangles, nt);
    // The two arrays belong to the caller. They are taken over here because the call on the bare
    // panel further down overwrites the raw pointers with its own results.
    std::unique_ptr<Point3i[]> v(vertices), t(triangles);
    // Left first, then bottom; each strip away from the panel's middle.
    EXPECT_EQ(AsVector(v.get(), nv), (Pts3{Point3i(0, 0, 0), Point3i(0, 0, 1000), Point3i(0, 0, 0),
                                         Point3i(1000, 0, 0), Point3i(-100, 0, 0), Point3i(-100, 0, 1000),
                                         Point3i(0, 0, -100), Point3i(1000, 0, -100)}));
    // The vertex list holds the edge points of both strips first and then the moved points in the
    // same order, so point i pairs with i + 4. Each segment makes two triangles, such as (0, 1, 4)
    // and (1, 5, 4). The last triangle, (0, 4, 6), fills the gap at the shared corner between the
    // outer ends (-100, 0, 0) and (0, 0, -100).
    EXPECT_EQ(AsVector(t.get(), nt), (Pts3{Point3i(0, 1, 4), Point3i(1, 5, 4), Point3i(2, 3, 6), Point3i(3, 7, 6),
                                         Point3i(0, 4, 6)}));
    p.SetPoints3d(nullptr, nullptr, 0);

    FlatExtrasPanel bare;
    bare.GetSeamSkirt3d(vertices, nv, triangles, nt);
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(nv, 0);
    EXPECT_EQ(nt, 0);
}

TEST(Panel2dExtras, PrintedPanelChainsTheOutlineAndRecordsCurvedEdges)
{
    auto p = FlatExtrasPanel::Square();
    p->SetPanelLabel("7");
    // The right edge bows 300 out; the bottom's seam line is straight.
    FlatExtrasPanel::SetLine(p->cuts, p->cutCounts, 3, {{10000, 0}, {10300, 5000}, {10000, 10000}});
    FlatExtrasPanel::SetLine(p->seams, p->seamCounts, 0, {{0, -200}, {5000, -200}, {10000, -200}});
    // A seam line of one point is not recorded among the seam lines, hence the count of 1 below,
    // but it still widens the bounds: the minimum x of -200 comes from this point alone.
    FlatExtrasPanel::SetLine(p->seams, p->seamCounts, 1, {{-200, 0}});
    PrintEntityOutputData data;
    p->GetPrintEntityOutputData(data, 0);
    EXPECT_EQ(std::string(data.label), "Panel 7");
    EXPECT_EQ(data.width, 2000);
    EXPECT_EQ(data.length, 3000);
    EXPECT_EQ(data.area, 6e6);
    EXPECT_EQ(data.boundsMin, Point2d(-200, -200));
    EXPECT_EQ(data.boundsMax, Point2d(10300, 10000));
    ASSERT_EQ(data.seamLines.size(), 1u);
    EXPECT_EQ(data.corners, (Line{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    // The outline keeps both copies of each corner where two lines meet: 2 + 3 + 2 + 2 = 9 points.
    // The corners are listed once each, in outline order, and the curve's corner numbers refer to
    // that list, so 1 to 2 is the right edge.
    EXPECT_EQ(data.outline.size(), 9u);
    ASSERT_EQ(data.edgeCurves.size(), 1u);
    const PanelEdgeCurveData& curve = data.edgeCurves[0];
    EXPECT_EQ(curve.fromCorner, 1);
    EXPECT_EQ(curve.toCorner, 2);
    // Samples are relative to the chord: x is the distance along it and y the bow outwards. Sample
    // k stands at (k + 1) / 6 of the chord, so sample 2 is at 5000, where the bow is 300. Sample 0
    // is at 10000 / 6, a third of the way to the peak, which gives 300 / 3 = 100.
    EXPECT_TRUE(Near(curve.samples[2], Point2d(5000, 300), 1e-9));
    EXPECT_TRUE(Near(curve.samples[0], Point2d(10000.0 / 6, 100), 1e-9));

    // Cut lines that do not close leave the outline empty.
    FlatExtrasPanel::SetLine(p->cuts, p->cutCounts, 2, {{0, 12000}, {10000, 12000}});
    // A fresh record is used, so that an empty outline cannot be confused with data left from the
    // first call. The raised top ends 2000 above the side lines, far more than the chaining
    // tolerance.
    PrintEntityOutputData open;
    p->GetPrintEntityOutputData(open, 0);
    EXPECT_TRUE(open.outline.empty());
    EXPECT_TRUE(open.corners.empty());
}

TEST(Panel2dExtras, MouldProjectionWritesTheFourEdgesUnderTheWholeName)
{
    FlatExtrasPanel p;
    // The y values differ from point to point on purpose of the check: the projection drops y and
    // takes z as the second coordinate, so (100, 3, 50) is written as (100, 50).
    p.edges[0] = {Point3i(0, 1, 0), Point3i(100, 2, 0)};
    p.edges[3] = {Point3i(100, 2, 0), Point3i(100, 3, 50)};
    p.edges[2] = {Point3i(0, 4, 50), Point3i(100, 3, 50)};
    p.edges[1] = {Point3i(0, 1, 0), Point3i(0, 4, 50)};
    testsupport::RecordingPanelWriter writer;
    // Longer than any fixed name buffer.
    const std::string name(80, 'M');
    p.WriteMoldProjection(&writer, name.c_str());
    // One start, four lines and one end. This stops the test before the fixed indexes below could
    // read past the recorded calls.
    ASSERT_EQ(writer.calls.size(), 6u);
    EXPECT_EQ(writer.calls[0].op, "StartPattern");
    EXPECT_EQ(writer.calls[0].text, "Panel " + name);
    EXPECT_EQ(writer.calls[0].origin, Point2d(0, 0));
    EXPECT_EQ(writer.calls[0].angle, 0.0);
    const Line sides[] = {{{0, 0}, {100, 0}}, {{100, 0}, {100, 50}}, {{0, 50}, {100, 50}}, {{0, 0}, {0, 50}}};
    for (int i = 0; i < 4; ++i) {
        const auto& c = writer.calls[static_cast<size_t>(i + 1)];
        EXPECT_EQ(c.op, "WritePolyLine");
        EXPECT_EQ(c.layer, "ref");
        // The lines are written in the order bottom, right, top, left, each in its stored
        // direction. The flag is set for the last two, whose points run against that round trip:
        // the top goes left to right and the left edge upwards.
        EXPECT_EQ(c.flag, i >= 2);
        EXPECT_EQ(c.points, sides[i]);
    }
    EXPECT_EQ(writer.calls[5].op, "EndPattern");
}
