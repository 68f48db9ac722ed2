// Reading single panels of cutting files in each producer's dialect, and of ASCII
// panel files.
#include "cutting/import/AsciiPanel2d.h"
#include "cutting/import/DAZPanel2d.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace dazreadtest {

// Feeds short panel texts to DAZPanel2d and AsciiPanel2d through string streams and compares the
// edges and details they read. In and P turn the inches of the cutting files into model units,
// 100000 to the metre, so one inch is about 2540 units. Whole panels go through LoadFromFile with
// a producer name that selects the dialect, while single records go straight to readEdge and
// readDetail, where each call starts at the position the last one left. The split cases are
// written in model units and the ASCII panels in millimetres.
double In(double v) { return v / 39.3700787 * 100000.0; }
Point2d P(double x, double y) { return Point2d(In(x), In(y)); }

// Lines joined with LF, or with CR LF.
std::string Text(std::initializer_list<const char*> lines, bool crlf)
{
    std::string s;
    // The last line gets its ending too, so the length of such a text is the offset of whatever
    // record is appended to it. The rewind test depends on that.
    for (const char* l : lines) {
        s += l;
        s += crlf ? "\r\n" : "\n";
    }
    return s;
}

// Each edge starts where the one before it ends: luff down, bottom to the leech, leech up, top
// back to the luff.
struct Edges {
    std::vector<Point2d> luff, bottom, leech, top;
};

// The 10 by 5 inch rectangle in chain direction.
Edges Rectangle()
{
    return {{P(0, 5), P(0, 0)}, {P(0, 0), P(10, 0)}, {P(10, 0), P(10, 5)}, {P(10, 5), P(0, 5)}};
}

void ExpectEdges(const DAZPanel2d& p, const Edges& e, const std::string& what)
{
    EXPECT_EQ(p.GetLuffPoly2d()->points, e.luff) << what << " luff";
    EXPECT_EQ(p.GetBottomPoly2d()->points, e.bottom) << what << " bottom";
    EXPECT_EQ(p.GetLeechPoly2d()->points, e.leech) << what << " leech";
    EXPECT_EQ(p.GetTopPoly2d()->points, e.top) << what << " top";
}

struct Dialect {
    const char* producer;
    std::vector<const char*> lines;
    Edges expected;
};

// Whatever the record layout, the expected result is the same rectangle in chain direction, so a
// row differs only in how its producer cuts, orders and turns the outline.
std::vector<Dialect> Dialects()
{
    const Edges rect = Rectangle();
    // The first two rows have one record per edge, starting with the bottom; the second row ends
    // in an L record, which carries no point count. Brel6 and Tarnel run round the panel the other
    // way and must be reversed. Pro-Sail puts two edges in a record, and UK28 does so with both
    // records starting at (10,0), so its second one runs backwards. The five-point rows are closed
    // outlines that repeat their first point and have to be cut at the corners.
    return {
        {"Velt-Studio",
         {"1A 5 P1", "1A P 0 C 0 0 0", "A 2 (0,0) (10,0) 0 0", "1A P 0 C 0 0 0", "A 2 (10,0) (10,5) 0 0",
          "1A P 0 C 0 0 0", "A 2 (10,5) (0,5) 0 0", "1A S 0 R 0 0 0", "A 2 (0,5) (0,0) 0 0", "0"},
         rect},
        {"SomeOtherCAD",
         {"1A 5 P1", "1A P 0 C", "A 2 (0,0) (10,0)", "1A P 0 C", "A 2 (10,0) (10,5)", "1A P 0 C", "A 2 (10,5) (0,5)",
          "1A L 7 C", "A (0,5) (0,0)", "0"},
         rect},
        {"Brel6",
         {"1A 5 P1", "1A P 0 C", "A 2 (10,5) (10,0)", "1A P 0 C", "A 2 (10,0) (0,0)", "1A P 0 C", "A 2 (0,0) (0,5)",
          "1A P 0 C", "A 2 (0,5) (10,5)", "0"},
         rect},
        {"Pro-Sail", {"1A 5 P1", "1A P 0 C", "A 3 (0,0) (10,0) (10,5)", "1A P 0 C", "A 3 (10,5) (0,5) (0,0)", "0"}, rect},
        {"Sailmaker", {"1A 5 P1", "1A P 0 C", "A 5 (10,0) (10,5) (0,5) (0,0) (10,0)", "0"}, rect},
        {"Banks", {"1A 5 P1", "1A P 0 C", "A 5 (10,0) (10,5) (0,5) (0,0) (10,0)", "0"}, rect},
        {"Sailmaker-Rev", {"1A 5 P1", "1A P 0 C", "A 5 (0,5) (0,0) (10,0) (10,5) (0,5)", "0"}, rect},
        {"Tarnel", {"1A 5 P1", "1A P 0 C", "A 5 (10,5) (10,0) (0,0) (0,5) (10,5)", "0"}, rect},
        {"UK28",
         {"1A 5 P1", "1A P 0 C", "A 3 (10,0) (10,5) (0,5)", "1A P 0 C", "A 3 (10,0) (0,0) (0,5)", "0"},
         rect},
    };
}

// Nine dialects with two line endings make 18 loads, so the failure text names the producer and
// the ending.
TEST(DAZPanel2dRead, EachDialectReadsTheRectangleInLfAndCrLf)
{
    for (const Dialect& d : Dialects())
        for (bool crlf : {false, true}) {
            std::string text;
            for (const char* l : d.lines)
                text += std::string(l) + (crlf ? "\r\n" : "\n");
            std::istringstream in(text);
            DAZPanel2d p;
            const std::string what = std::string(d.producer) + (crlf ? " CR LF" : " LF");
            EXPECT_TRUE(p.LoadFromFile(in, d.producer)) << what;
            ExpectEdges(p, d.expected, what);
        }
}

TEST(DAZPanel2dRead, OwnDialectKeepsMarksAndTextsAsDetails)
{
    // Four C records fill the edges, and the records after them become details until the line "0".
    // The word after "1A" is the kind, the last header word the layer, and the first word of the
    // point line the text.
    std::istringstream in(Text({"1A 5 P1", "1A P 0 C", "A 2 (0,0) (10,0)", "1A P 0 C", "A 2 (10,0) (10,5)", "1A P 0 C",
                                "A 2 (10,5) (0,5)", "1A P 0 C", "A 2 (0,5) (0,0)", "1A + 0 P", "X mark1 (1,1)",
                                "1A + 0 P", "X mark2 (2,1)", "1A T 12 Q", "X SAIL (3,2)", "0", "1A 5 P2"},
                               false));
    DAZPanel2d p;
    ASSERT_TRUE(p.LoadFromFile(in, "Velt-Studio"));
    ASSERT_EQ(p.GetDetails().size(), 3u);
    EXPECT_EQ(p.GetDetails()[0]->kind, "+");
    EXPECT_EQ(p.GetDetails()[0]->text, "mark1");
    EXPECT_EQ(p.GetDetails()[1]->points2d, (std::vector<Point2d>{P(2, 1)}));
    EXPECT_EQ(p.GetDetails()[2]->kind, "T");
    EXPECT_EQ(p.GetDetails()[2]->layer, "Q");
    EXPECT_EQ(p.GetDetails()[2]->text, "SAIL");
    std::string next;
    std::getline(in, next);
    EXPECT_EQ(next, "1A 5 P2"); // the terminator line was the last one read
}

TEST(DAZPanel2dRead, PlotRecordInPlaceOfAnEdgeFailsAndRewindsToTheRecordStart)
{
    const std::string head = Text({"1A 5 P1", "1A P 0 C", "A 2 (0,0) (10,0)", "1A P 0 C", "A 2 (10,0) (10,5)"}, false);
    std::istringstream in(head + Text({"1A P 0 P", "A 2 (10,5) (0,5)", "0"}, false));
    DAZPanel2d p;
    EXPECT_FALSE(p.LoadFromFile(in, "Velt-Studio"));
    // The reader has consumed the header of the plot record before it can refuse it, so it must
    // seek back to the first byte of that header, just behind the two good edges.
    EXPECT_EQ(static_cast<size_t>(in.tellg()), head.size());

    // A header of eight or nine characters reads the same words again.
    for (const char* record : {"2 P 0 P", "22 P 0 P", "1A P 10 P"}) {
        std::istringstream one(std::string(record) + "\nA 1 (1,1)\n");
        polyLine2d edge;
        // The order matters: the refused readEdge has to leave the stream at the start of the
        // record, or readDetail would begin at the point line and not find kind "P".
        EXPECT_FALSE(p.readEdge(one, edge, false, false)) << record;
        DAZPanel2d::detail d;
        EXPECT_TRUE(p.readDetail(one, &d)) << record;
        EXPECT_EQ(d.kind, "P");
    }
}

TEST(DAZPanel2dRead, LineRecordHasTwoPointsAndInchesAreNotRounded)
{
    std::istringstream in("1A L 5 C\nX (1,0) (2,3) 0 0\n");
    DAZPanel2d p;
    polyLine2d edge;
    ASSERT_TRUE(p.readEdge(in, edge, false, false));
    // An L record has no count in front of its points. The number 5 in its header is not one, and
    // the two zeros after the points are ignored.
    ASSERT_EQ(edge.points.size(), 2u);
    // One inch is 100000 / 39.3700787 units. This compares doubles exactly, so a reader that
    // rounded to 2540 would fail.
    EXPECT_EQ(edge.points[0].x, 2540.0000025908002);
    EXPECT_EQ(edge.points[0].y, 0.0);
}

TEST(DAZPanel2dRead, AppendDropsTheFirstPointOrTheLastWhenReversed)
{
    DAZPanel2d p;
    polyLine2d edge;
    edge.points = {P(9, 9)};
    std::istringstream in("1A P 0 C\nA 3 (0,0) (1,0) (2,0)\n1A P 0 C\nA 3 (0,0) (1,0) (2,0)\n");
    // The last two arguments are reverse and append. Dropping the first point assumes that it
    // repeats the end of the edge, but this isn't checked: (0,0) goes although the edge ends at
    // (9,9).
    ASSERT_TRUE(p.readEdge(in, edge, false, true));
    // Read backwards the record is (2,0), (1,0), (0,0). The point that meets the edge is now the
    // last one in the file, so that one is dropped.
    ASSERT_TRUE(p.readEdge(in, edge, true, true));
    EXPECT_EQ(edge.points, (std::vector<Point2d>{P(9, 9), P(1, 0), P(2, 0), P(1, 0), P(0, 0)}));
}

TEST(DAZPanel2dRead, CountsThatAreNotPositiveOrRunPastTheFileFail)
{
    DAZPanel2d p;
    // The third text promises two billion points and holds one. The call must fail when the text
    // runs out and leave the edge empty, without keeping the point it did find.
    for (const char* text : {"1A P 0 C\nA 0 (0,0)\n", "1A P 0 C\nA -3 (0,0)\n", "1A P 0 C\nA 2000000000 (0,0)\n"}) {
        std::istringstream in(text);
        polyLine2d edge;
        EXPECT_FALSE(p.readEdge(in, edge, false, false)) << text;
        EXPECT_TRUE(edge.points.empty());
    }
    std::istringstream detail("1A Q 0 P\nX (1,1)\n");
    DAZPanel2d::detail d;
    EXPECT_FALSE(p.readDetail(detail, &d));
}

TEST(DAZPanel2dRead, JoinedRecordsMeetEitherWayWithinAHundredthOfAUnit)
{
    DAZPanel2d p;
    polyLine2d edge;
    edge.points = {P(0, 0)};
    // 0.000002 inch is 0.005 model units.
    std::istringstream in("1A P 0 C\nA 2 (0.000002,0) (1,0)\n1A P 0 C\nA 2 (2,0) (1.000002,0)\n"
                          "1A P 0 C\nA 2 (5,5) (6,6)\n");
    // The record starts 0.005 units from (0,0), within the limit of 0.01. The point already in the
    // edge is kept and only (1,0) is added.
    EXPECT_TRUE(p.readEdgeAppendCheckInvert(in, edge));
    // Here the far end of the record meets the edge, so it is turned round and adds (2,0).
    EXPECT_TRUE(p.readEdgeAppendCheckInvert(in, edge));
    // Neither end of the third record touches (2,0), so it is refused and the edge keeps its three
    // points.
    EXPECT_FALSE(p.readEdgeAppendCheckInvert(in, edge));
    EXPECT_EQ(edge.points, (std::vector<Point2d>{P(0, 0), P(1, 0), P(2, 0)}));
    polyLine2d empty;
    std::istringstream again("1A P 0 C\n");
    EXPECT_FALSE(p.readEdgeAppendCheckInvert(again, empty));
}

// The expected edges are compared only when ok is true. Four empty edges with ok true mean that
// the split reports success without assigning anything.
struct SplitCase {
    const char* producer;
    std::vector<Point2d> outline;
    bool ok;
    Edges expected;
};

TEST(DAZPanel2dSplit, CornersAndStretches)
{
    // The peak rises 100 * h over a run of 500, so each side slopes by half the angle and the bend
    // at the peak is the full 0.59 or 0.61 rad. The two values bracket the limit at which a bend
    // becomes a corner.
    const double h59 = 5.0 * std::tan(0.59 / 2.0), h61 = 5.0 * std::tan(0.61 / 2.0);
    // An outline has to close: a gap of 2 units fails, while the 0.001 in the last case passes and
    // shows which of the two end points was kept. In the five-corner case the outline starts in
    // the middle of the bottom, so (500, 0) appears there twice, once as the end and once as the
    // start.
    const std::vector<SplitCase> cases = {
        // A bend of 0.59 rad stays inside the top.
        {"Sailmaker-Rev",
         {{0, 500}, {0, 0}, {1000, 0}, {1000, 500}, {500, 500 + 100 * h59}, {0, 500}},
         true,
         {{{0, 500}, {0, 0}}, {{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 500}}, {{1000, 500}, {500, 500 + 100 * h59}, {0, 500}}}},
        // One of 0.61 rad is a fourth corner, which this producer does not assign.
        {"Sailmaker-Rev", {{0, 500}, {0, 0}, {1000, 0}, {1000, 500}, {500, 500 + 100 * h61}, {0, 500}}, true, {}},
        {"Sailmaker", {{1000, 0}, {1000, 500}, {0, 500}, {0, 0}, {1000, 2}}, false, {}}, // gap of 2 units
        {"Sailmaker", {{0, 0}, {1000, 0}, {0, 0}}, false, {}},
        // Five corners: cut at the first, second, third and fifth.
        {"Pro-Sail",
         {{500, 0}, {1000, 0}, {1000, 500}, {500, 800}, {0, 500}, {0, 0}, {500, 0}},
         true,
         {{{500, 800}, {0, 500}, {0, 0}},
          {{0, 0}, {500, 0}, {500, 0}, {1000, 0}},
          {{1000, 0}, {1000, 500}},
          {{1000, 500}, {500, 800}}}},
        // Four corners, first stretch not steep: the bottom starts at its corner and
        // holds the outline's end point, not its start.
        {"Tarnel",
         {{400, 0}, {0, 0}, {0, 500}, {1000, 500}, {1000, 0}, {400.001, 0}},
         true,
         {{{0, 500}, {0, 0}}, {{0, 0}, {400.001, 0}, {1000, 0}}, {{1000, 0}, {1000, 500}}, {{1000, 500}, {0, 500}}}},
    };
    for (const SplitCase& c : cases) {
        DAZPanel2d p;
        polyLine2d outline;
        outline.points = c.outline;
        EXPECT_EQ(p.splitEdgePoints(c.producer, &outline), c.ok) << c.producer;
        if (c.ok)
            ExpectEdges(p, c.expected, c.producer);
    }
}

// An ASCII panel with the four named edges (mm) and one of each detail.
std::string AsciiPanel(const char* d, const char* footName, bool secondLuff)
{
    std::string s;
    // The line ending is a parameter because the ASCII reader is told which character separates
    // lines, LF or a bare CR.
    auto line = [&](const std::string& l) { s += l + d; };
    line("PANEL 1");
    line("7 P1 2 1 2 3 4");
    line("skipped");
    // This is the number of edge blocks that follow and must agree with the list below.
    line(secondLuff ? "5" : "4");
    struct Block {
        std::string name;
        std::vector<std::string> pts;
    };
    // "the Luff" shows that an edge name may stand inside a longer text. This block covers the
    // lower half of the luff; the optional fifth one adds the upper half.
    std::vector<Block> blocks = {{footName, {"0 0", "1000 0"}},
                                 {"Leech", {"1000 0", "1000 500"}},
                                 {"Head", {"1000 500", "0 500"}},
                                 {"the Luff", {"0 250", "0 0"}}};
    if (secondLuff)
        blocks.push_back({"Luff", {"0 500", "0 250"}});
    for (const Block& b : blocks) {
        line(b.name);
        line(std::to_string(b.pts.size()));
        for (const std::string& p : b.pts)
            line(p);
        line("end");
        // This line closes each block and leaves no trace in the edges or details the tests
        // expect.
        line("1 12.5 12.5");
    }
    line("PLOT");
    line("1");
    line("shape");
    line("2");
    line("12.5 0");
    line("12.5 12.5");
    line("CUT");
    line("0");
    // The one mark takes two lines. The detail is expected at (100, 200), so "9 9" must not be
    // read as its position.
    line("MARKS");
    line("1");
    line("9 9");
    line("100 200");
    line("BORES");
    line("0");
    return s;
}

TEST(AsciiPanel2dRead, NamedEdgesAndDetailsWithEachLineEnd)
{
    for (const char* d : {"\n", "\r"}) {
        std::istringstream in(AsciiPanel(d, "Foot", true));
        AsciiPanel2d p;
        ASSERT_TRUE(p.LoadFromAsciiFile(in, "ignored.txt", d[0]));
        EXPECT_EQ(p.GetBottomPoly2d()->points, (std::vector<Point2d>{{0, 0}, {100000, 0}}));
        EXPECT_EQ(p.GetTopPoly2d()->points.front(), Point2d(100000, 50000));
        // The second luff block goes in front of the first.
        EXPECT_EQ(p.GetLuffPoly2d()->points,
                  (std::vector<Point2d>{{0, 50000}, {0, 25000}, {0, 25000}, {0, 0}}));
        ASSERT_EQ(p.GetDetails().size(), 2u);
        EXPECT_EQ(p.GetDetails()[0]->kind, "PlotShape");
        EXPECT_EQ(p.GetDetails()[0]->points2d[1], Point2d(1250, 1250));
        EXPECT_EQ(p.GetDetails()[1]->kind, "+");
        EXPECT_EQ(p.GetDetails()[1]->points2d, (std::vector<Point2d>{{10000, 20000}}));
    }
}

TEST(AsciiPanel2dRead, EdgeNamesAreTestedHeadFirstAndCaseSensitively)
{
    std::istringstream lower(AsciiPanel("\n", "foot", false));
    AsciiPanel2d a;
    // Lower-case "foot" matches no edge name, so the bottom stays empty and the load must fail.
    EXPECT_FALSE(a.LoadFromAsciiFile(lower, "", '\n'));
    // "HeadFoot" names the top, so the foot stays empty.
    std::istringstream both(AsciiPanel("\n", "HeadFoot", false));
    AsciiPanel2d b;
    EXPECT_FALSE(b.LoadFromAsciiFile(both, "", '\n'));
    // Two points come from the "HeadFoot" block and two from the real "Head" block, which proves
    // that both went to the top.
    EXPECT_EQ(b.GetTopPoly2d()->points.size(), 4u);
}

} // namespace dazreadtest

namespace dazreadtest {

TEST(DAZPanel2dRead, OnlyALineOfASingleZeroEndsThePanel)
{
    // "0 0" and "00" follow the last edge and must be passed over. With CR LF endings the real
    // terminator arrives as "0" plus a CR, so the reader has to ignore the CR to recognise it.
    std::istringstream in(Text({"1A 5 P1", "1A P 0 C", "A 2 (0,0) (10,0)", "1A P 0 C", "A 2 (10,0) (10,5)", "1A P 0 C",
                                "A 2 (10,5) (0,5)", "1A P 0 C", "A 2 (0,5) (0,0)", "0 0", "00", "0", "next"},
                               true));
    DAZPanel2d p;
    ASSERT_TRUE(p.LoadFromFile(in, "Velt-Studio"));
    std::string next;
    std::getline(in, next);
    EXPECT_EQ(next, "next\r");
}

TEST(DAZPanel2dRead, FourCornerSailmakerRevOutlineIsUnusable)
{
    // This outline starts in the middle of the bottom, so all four corners lie inside it, whereas
    // the readable one in the dialect table starts at a corner and leaves three. As in the split
    // case with four corners, no edge is assigned, and the load turns that into a failure.
    std::istringstream in(Text({"1A 5 P1", "1A P 0 C", "A 6 (5,0) (10,0) (10,5) (0,5) (0,0) (5,0)", "0"}, false));
    DAZPanel2d p;
    EXPECT_FALSE(p.LoadFromFile(in, "Sailmaker-Rev"));
    EXPECT_TRUE(p.GetLuffPoly2d()->points.empty());
}

} // namespace dazreadtest
