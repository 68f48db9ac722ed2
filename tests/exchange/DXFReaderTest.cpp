/*
 * Drives the DXF reader with drawings built as group lists, raw text, stored fixtures and files
 * written by ezdxf, and checks the records that end up in the drawing. The helpers turn (code,
 * value) pairs into text, which goes through a scratch folder to the reader, or in one test
 * straight into a stream. Expected points are in model axes: the file's X, Z and Y become x, y and
 * z. Several tests run with both line ends. An entity that is well formed but unusable is dropped
 * and the read succeeds, while a damaged or cut file makes it fail.
 */
#include "exchange/DXFReader.h"

#include "support/ArchiveBytes.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A DXF file of the given groups (code, value) in ENTITIES, with the given line end.
std::string WriteDXF(testsupport::ScratchFolder& folder, const std::string& name,
                     const std::vector<std::pair<int, std::string>>& entities, const std::string& eol = "\n",
                     bool withEof = true)
{
    std::string text;
    // One group is two lines, the code and then its value, both closed by the chosen line end.
    auto pair = [&](int code, const std::string& value) { text += std::to_string(code) + eol + value + eol; };
    pair(0, "SECTION");
    pair(2, "HEADER");
    pair(9, "$ACADVER");
    pair(1, "AC1009");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    for (const auto& [code, value] : entities)
        pair(code, value);
    pair(0, "ENDSEC");
    // Without this last group the sections are still complete, which lets a test show that a
    // missing EOF alone fails the read.
    if (withEof)
        pair(0, "EOF");
    return folder.WriteBytes(name, text);
}

using Groups = std::vector<std::pair<int, std::string>>;

// A host's numbers with a decimal comma and grouped thousands.
struct DxfCommaNumbers : std::numpunct<char> {
    // With these three overrides 1234.5 is written 1.234,5, so a stream that took on this locale
    // would treat the point in a DXF number as a thousands separator.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's value, not a digit, is the group size: three.
    std::string do_grouping() const override { return "\3"; }
};

// Gives no Z groups, so both ends lie at model y 0. The numbers are written with six decimals,
// which is exact for the small values used here.
Groups LineGroups(double x1, double y1, double x2, double y2)
{
    return {{0, "LINE"}, {8, "0"}, {10, std::to_string(x1)}, {20, std::to_string(y1)},
            {11, std::to_string(x2)}, {21, std::to_string(y2)}};
}

// Keeps the parts in the order given, which matters because whether a line joins depends on the
// line read before it.
Groups Join(std::initializer_list<Groups> parts)
{
    Groups all;
    for (const Groups& g : parts)
        all.insert(all.end(), g.begin(), g.end());
    return all;
}

} // namespace

TEST(DXFReaderTest, LinesJoinIntoPolylinesWhereOneStartsAtTheLastEnd)
{
    testsupport::ScratchFolder folder;
    // The second line starts at (1, 0), where the first ends, and the third starts at (5, 5), away
    // from (1, 1). That makes one polyline of three points and one of two.
    const Groups groups = Join({LineGroups(0, 0, 1, 0), LineGroups(1, 0, 1, 1), LineGroups(5, 5, 6, 6)});
    for (const std::string eol : {"\n", "\r\n"}) {
        DXFData data;
        ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "lines.dxf", groups, eol), data)) << eol.size();
        ASSERT_EQ(data.GetPolylines().size(), 2u);
        EXPECT_EQ(data.GetPolylines()[0]->points.size(), 3u);
        EXPECT_EQ(data.GetPolylines()[1]->points.size(), 2u);
        // DXF Y is the model's z.
        EXPECT_EQ(data.GetPolylines()[0]->points[2], Point3d(1, 0, 1));
    }
}

TEST(DXFReaderTest, GroupsReadAsAStreamReadsThem)
{
    // Codes stand right-aligned; a value is its first word, read as a stream in the
    // "C" locale reads it: a leading '+', an exponent without digits (0), a colour past
    // the range of an int (the largest one).
    testsupport::ScratchFolder folder;
    // Each odd form sits in a group of its own, so a misread one shows in one field. The blanks
    // around the layer's 0 must go, and the unit after +1.5 must not spoil the number.
    const std::string text = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n 0 \n 10\n+1.5 mm\n 20\n1e\n"
                             " 11\n.5\n 21\n2.5E+1\n 30\ninf\n 62\n99999999999\n  0\nENDSEC\n  0\nEOF\n";
    DXFData data;
    ASSERT_TRUE(DXFReader::ReadFile(folder.WriteBytes("forms.dxf", text), data));
    ASSERT_EQ(data.GetPolylines().size(), 1u);
    const DXFData::DXFPolyline& line = *data.GetPolylines()[0];
    EXPECT_EQ(line.layer, "0");
    // The colour 99999999999 does not fit, so it is held at 2^31 - 1 instead of wrapping round or
    // failing the entity.
    EXPECT_EQ(line.colour, 2147483647);
    ASSERT_EQ(line.points.size(), 2u);
    // Model y comes from group 30, whose inf reads as 0 because a stream takes no infinity. Model
    // z comes from group 20, whose 1e gives 0 as well.
    EXPECT_EQ(line.points[0], Point3d(1.5, 0, 0));
    EXPECT_EQ(line.points[1], Point3d(0.5, 0, 25));
}

TEST(DXFReaderTest, NumbersAreReadInTheCLocaleWhateverTheHostsLocale)
{
    testsupport::ScratchFolder folder;
    // Written before the global locale changes, so the file's text cannot depend on it.
    const std::string path = WriteDXF(folder, "host.dxf", {{0, "LINE"}, {8, "0"}, {10, "1.5"}, {20, "1234.5"},
                                                          {11, "2.25"}, {21, "0.125"}});
    // The new locale owns the facet and deletes it, so the bare new does not leak. The call
    // returns the locale that was in force, which is kept for putting back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DxfCommaNumbers));
    DXFData data;
    const bool read = DXFReader::ReadFile(path, data);
    // Restored before the first ASSERT, since a failing ASSERT leaves the function at once and
    // later tests would then run with the comma locale.
    std::locale::global(previous);
    ASSERT_TRUE(read);
    ASSERT_EQ(data.GetPolylines().size(), 1u);
    EXPECT_EQ(data.GetPolylines()[0]->points[0], Point3d(1.5, 0, 1234.5));
    EXPECT_EQ(data.GetPolylines()[0]->points[1], Point3d(2.25, 0, 0.125));
}

TEST(DXFReaderTest, ClosedPolylineRepeatsItsFirstVertexAndArcsKeepDegrees)
{
    testsupport::ScratchFolder folder;
    // Group 70 holds the flags, and 1 closes the polyline. The vertices follow as entities of
    // their own up to SEQEND.
    Groups groups = {{0, "POLYLINE"}, {62, "5"}, {70, "1"}};
    const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i)
        groups.insert(groups.end(), {{0, "VERTEX"}, {10, std::to_string(xs[i])}, {20, std::to_string(ys[i])}});
    // A vertex without its Y is not a vertex.
    groups.insert(groups.end(), {{0, "VERTEX"}, {10, "3"}, {0, "SEQEND"}});
    groups.insert(groups.end(), {{0, "ARC"}, {62, "1"}, {10, "2"}, {20, "3"}, {40, "4"}, {50, "350"}, {51, "10"},
                                 {230, "-1"}});
    DXFData data;
    ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "poly.dxf", groups), data));
    ASSERT_EQ(data.GetPolylines().size(), 1u);
    const auto& poly = *data.GetPolylines()[0];
    EXPECT_EQ(poly.colour, 5);
    // Four full vertices and the first one repeated make five. The fifth VERTEX, which has only an
    // X, adds nothing.
    ASSERT_EQ(poly.points.size(), 5u);
    EXPECT_EQ(poly.points.back(), poly.points.front());
    ASSERT_EQ(data.GetArcs().size(), 1u);
    const auto& arc = *data.GetArcs()[0];
    EXPECT_EQ(arc.centre, Point3d(2, 0, 3));
    EXPECT_EQ(arc.radius, 4.0);
    // The arc from 350 to 10 runs through 0. The angles are kept as they stand in the file,
    // neither put in order nor turned into radians.
    EXPECT_EQ(arc.startAngle, 350.0);
    EXPECT_EQ(arc.endAngle, 10.0);
    // Group 230 is the direction's Z and stays in the third place, unlike a point, whose Z becomes
    // model y.
    EXPECT_EQ(arc.extrusion[2], -1.0);

    DXFData copy;
    copy = data;
    EXPECT_EQ(copy.GetPolylines()[0]->points, poly.points);
    EXPECT_NE(copy.GetPolylines()[0].get(), data.GetPolylines()[0].get());
}

TEST(DXFReaderTest, BadOrMissingFilesReadFalse)
{
    testsupport::ScratchFolder folder;
    DXFData data;
    EXPECT_FALSE(DXFReader::ReadFile(folder.Path() + "/missing.dxf", data));
    // A LINE with its start but no groups 11 and 21 for its end. That counts as damage to the
    // file, not as an entity to pass over.
    const Groups broken = {{0, "LINE"}, {10, "1"}, {20, "2"}};
    EXPECT_FALSE(DXFReader::ReadFile(WriteDXF(folder, "broken.dxf", broken), data));
    // The line itself is whole here; only the closing EOF group is absent.
    EXPECT_FALSE(DXFReader::ReadFile(WriteDXF(folder, "cut.dxf", LineGroups(0, 0, 1, 1), "\n", false), data));
}

namespace {

std::string Fixture(const std::string& name)
{
    return testsupport::GoldenPath("exchange/" + name);
}

// The fixture's bytes with every line end made a carriage return and line feed.
std::string WithCrLf(testsupport::ScratchFolder& folder, const std::string& name)
{
    std::string text;
    // Works byte by byte and puts a carriage return before each line feed, so it expects a fixture
    // with bare line feeds. One that already had carriage returns would get them twice.
    for (char c : testsupport::ScratchFolder::ReadBytes(Fixture(name))) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return folder.WriteBytes("crlf-" + name, text);
}

// Writes bare groups with no section around them, for a test that hands the reader a stream
// standing in the middle of the entities.
std::string Text(const Groups& groups)
{
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// A SPLINE of degree 3 on the given knots over control points along x, with its
// counts as given or, when -1, as many as it holds.
Groups Spline(int points, const std::vector<std::string>& knots, const std::vector<std::string>& weights = {},
              int degree = 3, int knotCount = -1)
{
    // Group 72 states the number of knots and 73 the number of control points. A knotCount of 0 or
    // more overrides the true number, so that a test can make the count disagree with the knots
    // that follow.
    Groups g = {{0, "SPLINE"}, {71, std::to_string(degree)},
                {72, std::to_string(knotCount < 0 ? static_cast<int>(knots.size()) : knotCount)},
                {73, std::to_string(points)}, {74, "0"}};
    for (const std::string& k : knots)
        g.push_back({40, k});
    for (const std::string& w : weights)
        g.push_back({41, w});
    // The control points zigzag: four of them are (0, 0), (10, 5), (20, 0) and (30, 5), so that
    // the curve is not a straight line.
    for (int i = 0; i < points; ++i)
        g.insert(g.end(), {{10, std::to_string(10 * i)}, {20, std::to_string(i % 2 ? 5 : 0)}, {30, "0"}});
    return g;
}

} // namespace

TEST(DXFReaderTest, SplinesBecomeBezierSegmentsOrOneNurbsCurve)
{
    testsupport::ScratchFolder folder;
    for (const std::string& path : {Fixture("splines.dxf"), WithCrLf(folder, "splines.dxf")}) {
        DXFData data;
        ASSERT_TRUE(DXFReader::ReadFile(path, data)) << path;
        // Seven control points on knots 0,0,0,0,1,1,1,2,2,2,2: two segments sharing
        // the fourth point, in model orientation (DXF Y is z).
        ASSERT_EQ(data.GetBezierCurves().size(), 2u);
        const DXFData::DXFBezier& first = *data.GetBezierCurves()[0];
        const DXFData::DXFBezier& second = *data.GetBezierCurves()[1];
        EXPECT_EQ(first.layer, "dummy");
        EXPECT_EQ(first.colour, 0);
        EXPECT_TRUE(first.flag);
        EXPECT_EQ(first.controlPoints[1], Point3d(10, 0, 20));
        // Seven points make two cubic segments because 7 = 3 x 2 + 1: points 0 to 3 and points 3
        // to 6.
        EXPECT_EQ(first.controlPoints[3], second.controlPoints[0]);
        EXPECT_EQ(second.controlPoints[3], Point3d(60, 0, 0));
        // The same points on knots that are no chain: one curve through its ends. The
        // third spline says four points and holds three: nothing.
        ASSERT_EQ(data.GetNURBCurves().size(), 1u);
        const DXFData::DXFNURB& nurb = *data.GetNURBCurves()[0];
        EXPECT_EQ(nurb.layer, "dummy");
        EXPECT_EQ(nurb.curve.GetNumControlPoints(), 7);
        EXPECT_EQ(nurb.curve.GetDegree(), 3);
        // The curve's parameter runs from 0 to 1, and at these two values it must meet the first
        // and last control points. The tolerance allows for rounding.
        EXPECT_NEAR((nurb.curve.Evaluate(0.0) - Point3d(0, 0, 0)).norm(), 0.0, 1e-4);
        EXPECT_NEAR((nurb.curve.Evaluate(1.0) - Point3d(60, 0, 0)).norm(), 0.0, 1e-4);
        EXPECT_TRUE(data.GetPolylines().empty());
    }
}

TEST(DXFReaderTest, SplineFormsByTheirKnotsWeightsAndCounts)
{
    struct Case {
        const char* what;
        Groups spline;
        std::size_t beziers;
        std::size_t nurbs;
    };
    // Eight knots is what four points of degree 3 need, 4 + 3 + 1. With both end knots fourfold
    // and none between them, the curve is a single Bezier segment.
    const std::vector<std::string> chain = {"0", "0", "0", "0", "1", "1", "1", "1"};
    // Weights are accepted one per knot (eight) or one per control point (four); two fit neither
    // count. Five points of degree 3 need nine knots, so seven are too few, while none at all is
    // allowed. In the last two cases the degree alone is at fault, as no knots are given.
    const Case cases[] = {
        {"one segment", Spline(4, chain), 1, 0},
        {"a weight other than 1 per knot", Spline(4, chain, {"1", "1", "1", "1", "1", "2", "1", "1"}), 0, 1},
        {"weights per control point make a rational curve", Spline(4, chain, {"1", "2", "2", "1"}), 0, 1},
        {"a weight of zero", Spline(4, chain, {"1", "0", "2", "1"}), 0, 0},
        {"weights of neither count", Spline(4, chain, {"1", "1"}), 0, 0},
        {"no knots take the default ones", Spline(5, {}), 0, 1},
        {"knots too few for the points", Spline(5, {"0", "0", "0", "0.5", "1", "1", "1"}), 0, 0},
        {"knot count group disagrees", Spline(4, chain, {}, 3, 9), 0, 0},
        {"a degree no curve takes", Spline(4, {}, {}, 40), 0, 0},
        {"a negative degree", Spline(4, {}, {}, -2), 0, 0},
    };
    testsupport::ScratchFolder folder;
    for (const Case& c : cases) {
        DXFData data;
        // The read succeeds even where both expected counts are 0: an unusable spline is left out
        // and does not fail the whole drawing.
        ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "spline.dxf", c.spline), data)) << c.what;
        EXPECT_EQ(data.GetBezierCurves().size(), c.beziers) << c.what;
        EXPECT_EQ(data.GetNURBCurves().size(), c.nurbs) << c.what;
    }
    // The rational curve keeps its weights: the middle pulls towards the heavier points.
    DXFData plain, rational;
    ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "a.dxf", Spline(4, chain)), plain));
    ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "b.dxf", Spline(4, chain, {"1", "4", "4", "1"})), rational));
    // An unweighted curve over the same four points in model axes, to set against the weighted one
    // read from the file.
    CNURBSCurve asCurve;
    const Point4d cp[4] = {Point4d(0, 0, 0, 1), Point4d(10, 0, 5, 1), Point4d(20, 0, 0, 1), Point4d(30, 0, 5, 1)};
    const float knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    asCurve.Init(cp, 3, 4, knots);
    // The parameter 0.25 matters. By the rational Bezier formula z is about 2.19 without weights
    // and 3.17 with 1, 4, 4, 1, but at 0.5 both give 2.5 and the check could not tell the curves
    // apart.
    EXPECT_NE(rational.GetNURBCurves()[0]->curve.Evaluate(0.25).z, asCurve.Evaluate(0.25).z);
    EXPECT_EQ(rational.GetNURBCurves()[0]->curve.GetControlPoints()[1].w, 4.0);
}

TEST(DXFReaderTest, TextKeepsItsWordsAndTheLayerItsFirst)
{
    testsupport::ScratchFolder folder;
    for (const std::string& path : {Fixture("text.dxf"), WithCrLf(folder, "text.dxf")}) {
        DXFData data;
        ASSERT_TRUE(DXFReader::ReadFile(path, data));
        ASSERT_EQ(data.GetTextFields().size(), 1u);
        const DXFData::DXFTextField& text = *data.GetTextFields()[0];
        // The value holds a blank, so it must be read to the end of its line and not as a single
        // word. On the second pass the carriage return must not stay at its end.
        EXPECT_EQ(text.text, "GBR 1234");
        EXPECT_EQ(text.layer, "Sail");
        // The file's X and Y, not turned into the model's x and z.
        EXPECT_EQ(text.position, Point2d(100.5, 200.25));
        EXPECT_EQ(text.height, 12.5);
    }
}

TEST(DXFReaderTest, InsertCopiesTheNamedBlockWhereTheBlockHasIt)
{
    DXFData data;
    ASSERT_TRUE(DXFReader::ReadFile(Fixture("blocks.dxf"), data));
    // The block's polyline and arc, not moved to the insertion point nor scaled; the
    // insert of a block the drawing does not hold adds nothing.
    ASSERT_EQ(data.GetPolylines().size(), 1u);
    // The block's own coordinates with Y moved to z: its vertex (100, 50) is expected as (100, 0,
    // 50).
    const std::vector<Point3d> expected = {Point3d(0, 0, 0), Point3d(100, 0, 0), Point3d(100, 0, 50)};
    EXPECT_EQ(data.GetPolylines()[0]->points, expected);
    EXPECT_EQ(data.GetPolylines()[0]->colour, 5);
    ASSERT_EQ(data.GetArcs().size(), 1u);
    EXPECT_EQ(data.GetArcs()[0]->centre, Point3d(50, 0, 50));

    // Blocks without handles are told apart by their names.
    DXFData r12;
    // Here an INSERT can find its block only by the name in group 2, so matching must not depend
    // on a handle being there.
    ASSERT_TRUE(DXFReader::ReadFile(Fixture("blocks_r12.dxf"), r12));
    ASSERT_EQ(r12.GetPolylines().size(), 1u);
    const std::vector<Point3d> square = {Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(10, 0, 10)};
    EXPECT_EQ(r12.GetPolylines()[0]->points, square);
}

TEST(DXFReaderTest, BlocksInsertedIntoBlocksStopAtTheBound)
{
    // Block 0 is a polyline of 10000 points; every further block inserts the one before
    // it twice, so block k holds 10000 x 2^k points: past the bound at block 7.
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nB0\n2\nB0\n0\nPOLYLINE\n";
    for (int i = 0; i < 10000; ++i)
        text += "0\nVERTEX\n10\n" + std::to_string(i) + "\n20\n0\n";
    text += "0\nSEQEND\n0\nENDBLK\n";
    // Each block refers only to the one written just before it, so every name is known when it is
    // used. Carried through, block 7 would hold 1,280,000 points and block 8 would hold 2,560,000,
    // from a file not much longer than block 0.
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "B" + std::to_string(k);
        const std::string inner = "0\nINSERT\n2\nB" + std::to_string(k - 1) + "\n";
        text += "0\nBLOCK\n5\n" + name + "\n2\n" + name + "\n" + inner + inner + "0\nENDBLK\n";
    }
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB8\n0\nENDSEC\n0\nEOF\n";
    testsupport::ScratchFolder folder;
    DXFData data;
    EXPECT_FALSE(DXFReader::ReadFile(folder.WriteBytes("nested.dxf", text), data));
    // A refused drawing may still hold what was copied before, but the size must not have gone
    // past the bound on the way.
    EXPECT_LE(data.GetContentSize(), DXFReader::kMaxInsertedContent);
}

TEST(DXFReaderTest, PolylineFromLinesJoinsUntilALineStartsElsewhere)
{
    // The first of these lines continues from (1, 0), the second starts elsewhere, and ENDSEC is
    // where reading has to stop.
    const Groups rest = Join({LineGroups(1, 0, 1, 1), LineGroups(5, 5, 6, 6), {{0, "ENDSEC"}}});
    // The stream stands at the first LINE's groups.
    std::istringstream in(Text(LineGroups(0, 0, 1, 0)).substr(std::string("0\nLINE\n").size()) + Text(rest));
    DXFData::DXFPolyline polyline;
    // Goes in as the type of the entity whose groups come next, and comes back as the type that
    // ended the reading.
    std::string type = "LINE";
    std::unique_ptr<DXFData::DXFPolyline> next = DXFReader::ReadPolylineFromLines(polyline, in, type, '\n');
    ASSERT_EQ(polyline.points.size(), 3u);
    EXPECT_EQ(polyline.points[2], Point3d(1, 0, 1));
    // The line that does not join has already been taken from the stream, so it is handed back as
    // the start of the next polyline; otherwise it would be lost.
    ASSERT_TRUE(next);
    EXPECT_EQ(next->points, (std::vector<Point3d>{Point3d(5, 0, 5), Point3d(6, 0, 6)}));
    EXPECT_EQ(type, "ENDSEC");
    // Nothing more to join.
    EXPECT_EQ(DXFReader::ReadPolylineFromLines(*next, in, type, '\n'), nullptr);
    // Called while the type is ENDSEC, the method reads no further line and leaves the polyline as
    // it was.
    EXPECT_EQ(next->points.size(), 2u);
}

TEST(DXFReaderTest, DamagedEntitiesInBlocksOrCutSplinesReadFalse)
{
    testsupport::ScratchFolder folder;
    // The LINE has an X and nothing else. No INSERT uses its block, yet the damage still fails the
    // read.
    const std::string damagedBlock = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n0\nLINE\n10\n1\n0\nENDBLK\n"
                                     "0\nENDSEC\n0\nEOF\n";
    // This text and the next end on a group code whose value line is not there, once inside a
    // spline and once inside a layer table.
    const std::string cutSpline = "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n71\n3\n73\n4\n10\n";
    const std::string cutTable = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n";
    for (const std::string& text : {damagedBlock, cutSpline, cutTable}) {
        DXFData data;
        EXPECT_FALSE(DXFReader::ReadFile(folder.WriteBytes("bad.dxf", text), data)) << text;
        // None of the three may leave a record behind, so a failed read of these files adds
        // nothing to the drawing.
        EXPECT_EQ(data.GetContentSize(), 0u);
    }
}

// Bit 1 of a POLYLINE's flag closes it, whatever other bits (8: a 3D polyline) it
// carries with it; the other bits alone leave it open.
TEST(DXFReaderTest, PolylineClosesOnItsClosedBitAmongOtherFlags)
{
    testsupport::ScratchFolder folder;
    struct Case {
        const char* flag;
        bool closed;
    };
    // 9 is 8 + 1, so the closed bit is set beside another. Comparing the whole flag with 1 would
    // wrongly leave that polyline open.
    for (const Case& c : {Case{"1", true}, Case{"9", true}, Case{"8", false}, Case{"0", false}}) {
        SCOPED_TRACE(c.flag);
        Groups groups = {{0, "POLYLINE"}, {70, c.flag}};
        const double xs[] = {0, 10, 10}, ys[] = {0, 0, 10};
        for (int i = 0; i < 3; ++i)
            groups.insert(groups.end(), {{0, "VERTEX"}, {10, std::to_string(xs[i])}, {20, std::to_string(ys[i])}});
        groups.push_back({0, "SEQEND"});
        DXFData data;
        ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "flagged.dxf", groups), data));
        ASSERT_EQ(data.GetPolylines().size(), 1u);
        const auto& points = data.GetPolylines()[0]->points;
        ASSERT_EQ(points.size(), c.closed ? 4u : 3u);
        // A closed one ends on its first point again; an open one ends on its own last vertex,
        // (10, 10) in the file.
        EXPECT_EQ(points.back(), c.closed ? points.front() : Point3d(10, 0, 10));
    }
}

namespace dxfreaderlwtest {

// An LWPOLYLINE of (x, y, bulge) vertices; the flag 1 closes it.
Groups LwPolyline(const std::vector<std::array<double, 3>>& vertices, const char* flag, const char* elevation)
{
    Groups groups = {{0, "LWPOLYLINE"}, {8, "outline"}, {62, "3"},
                     {90, std::to_string(vertices.size())}, {70, flag}};
    // A null elevation leaves group 38 out altogether, which differs from writing 0: it shows what
    // the reader does without the group.
    if (elevation)
        groups.push_back({38, elevation});
    for (const auto& v : vertices) {
        groups.insert(groups.end(), {{10, std::to_string(v[0])}, {20, std::to_string(v[1])}});
        // Group 42 follows the vertex where the curved segment starts. A bulge of 0 is not
        // written, so straight segments carry no group.
        if (v[2] != 0.0) {
            std::ostringstream bulge;
            // Seventeen significant digits bring a double back unchanged, where std::to_string
            // would cut it to six decimals.
            bulge.precision(17);
            bulge << v[2];
            groups.push_back({42, bulge.str()});
        }
    }
    return groups;
}

TEST(DXFReaderTest, LightweightPolylinesMapLikePolylinesWithTheirElevationAsY)
{
    testsupport::ScratchFolder folder;
    DXFData data;
    // The flag 128 lacks bit 1, so the second outline stays open. In the third, the X of 1 is
    // followed by another X, which leaves only the point (2, 3), and the entity is dropped.
    const Groups groups = Join({LwPolyline({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, "1", "7"),
                                LwPolyline({{0, 0, 0}, {4, 0, 0}}, "128", nullptr),
                                // A vertex without its Y is left out; one point alone is no line.
                                Groups{{0, "LWPOLYLINE"}, {70, "0"}, {10, "1"}, {10, "2"}, {20, "3"}}});
    ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "lw.dxf", groups, "\r\n"), data));
    ASSERT_EQ(data.GetPolylines().size(), 2u);
    const auto& closed = *data.GetPolylines()[0];
    // Elevation 7 becomes y at each point, and the closing point repeats the first, elevation
    // included.
    EXPECT_EQ(closed.points, (std::vector<Point3d>{{0, 7, 0}, {10, 7, 0}, {10, 7, 5}, {0, 7, 0}}));
    EXPECT_EQ(closed.layer, "outline");
    EXPECT_EQ(closed.colour, 3);
    EXPECT_TRUE(closed.is3D);
    EXPECT_TRUE(data.GetHas3DData());
    EXPECT_EQ(data.GetPolylines()[1]->points, (std::vector<Point3d>{{0, 0, 0}, {4, 0, 0}}));
    // Without group 38 the points lie at y 0 and the polyline does not count as 3D.
    EXPECT_FALSE(data.GetPolylines()[1]->is3D);
}

TEST(DXFReaderTest, ABulgeLaysItsSegmentAsAnArc)
{
    testsupport::ScratchFolder folder;
    // Just short of a quarter turn, so that it takes 18 chords of 5 degrees.
    const double quarter = 0.41421;
    struct Case {
        const char* what;
        Groups groups;
        size_t points;
        Point3d centre;
        double radius;
        Point3d middle;
    };
    // In the rounded corner the centre is (0, 10) in the file and the arc runs from -90 to 0
    // degrees, so its middle lies at -45, about (7.07, 2.93). The closing arc has 38 points: the
    // first vertex, then the 37 of the half circle back to it.
    const Case cases[] = {
        // Counter-clockwise from (0, 0) to (10, 0): below the chord, in 36 chords.
        {"half circle", LwPolyline({{0, 0, 1}, {10, 0, 0}}, "0", nullptr), 37, {5, 0, 0}, 5, {5, 0, -5}},
        {"the other way", LwPolyline({{0, 0, -1}, {10, 0, 0}}, "0", nullptr), 37, {5, 0, 0}, 5, {5, 0, 5}},
        {"rounded corner", LwPolyline({{0, 0, quarter}, {10, 10, 0}}, "0", nullptr), 19, {0, 0, 10}, 10,
         {10 * std::cos(-std::acos(-1.0) / 4), 0, 10 + 10 * std::sin(-std::acos(-1.0) / 4)}},
        // The last vertex's bulge rounds the closing segment.
        {"closing arc", LwPolyline({{0, 0, 0}, {10, 0, -1}}, "1", nullptr), 38, {5, 0, 0}, 5, {5, 0, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DXFData data;
        ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "bulge.dxf", c.groups), data));
        ASSERT_EQ(data.GetPolylines().size(), 1u);
        const auto& points = data.GetPolylines()[0]->points;
        ASSERT_EQ(points.size(), c.points);
        // Only the closing case starts with a straight segment, so its arc begins at index 1; its
        // point count tells it from the others.
        const size_t arcStart = c.points == 38 ? 1 : 0;
        for (size_t i = arcStart; i < points.size(); ++i)
            EXPECT_NEAR((points[i] - c.centre).norm(), c.radius, 1e-3) << i;
        // The arcs have an even number of chords, so a point falls exactly halfway: index 18 of 37
        // points, 9 of 19, and 1 + 18 = 19 in the closing case.
        const Point3d middle = points[arcStart + (c.points - 1 - arcStart) / 2];
        EXPECT_NEAR(middle.x, c.middle.x, 1e-3);
        EXPECT_NEAR(middle.z, c.middle.z, 1e-3);
    }
    // A bulge of 0, or one that is no number, is a straight segment.
    for (const char* bulge : {"0", "nan"}) {
        DXFData data;
        Groups groups = LwPolyline({{0, 0, 0}, {10, 0, 0}}, "0", nullptr);
        // The helper writes no group for a bulge of 0, so it is put in by hand. Five leading
        // groups and the first vertex's X and Y take places 0 to 6, and place 7 therefore belongs
        // to that vertex.
        groups.insert(groups.begin() + 7, {42, bulge});
        ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "straight.dxf", groups), data));
        ASSERT_EQ(data.GetPolylines().size(), 1u);
        EXPECT_EQ(data.GetPolylines()[0]->points.size(), 2u) << bulge;
    }
}

TEST(DXFReaderTest, DrawingsEzdxfWritesReadBackWithTheirPoints)
{
    testsupport::ScratchFolder folder;
    const std::string r12 = folder / "r12.dxf";
    // The script saves to its first argument, the path given last. Drawings from an independent
    // writer bring headers, tables and handles that the hand-made ones above leave out.
    ASSERT_TRUE(testsupport::EzdxfWrites("doc = ezdxf.new(\"R12\")\n"
                                         "msp = doc.modelspace()\n"
                                         "msp.add_line((0, 0, 0), (1.5, 2, 3))\n"
                                         "msp.add_polyline3d([(0, 0, 0), (10, 0, 1), (10, 5, 2)])\n"
                                         "msp.add_polyline2d([(0, 0), (4, 0), (4, 4)], close=True)\n"
                                         "msp.add_text(\"Main sail\").set_pos((2, 3))\n"
                                         "doc.saveas(sys.argv[1])\n",
                                         r12));
    DXFData old;
    ASSERT_TRUE(DXFReader::ReadFile(r12, old));
    ASSERT_EQ(old.GetPolylines().size(), 3u);
    // The LINE is joined into a polyline after the section's other entities.
    EXPECT_EQ(old.GetPolylines()[0]->points, (std::vector<Point3d>{{0, 0, 0}, {10, 1, 0}, {10, 2, 5}}));
    EXPECT_EQ(old.GetPolylines()[1]->points, (std::vector<Point3d>{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 0}}));
    // The file's end point (1.5, 2, 3) reads as (1.5, 3, 2), with Z as the height y and Y as z.
    EXPECT_EQ(old.GetPolylines()[2]->points, (std::vector<Point3d>{{0, 0, 0}, {1.5, 3, 2}}));
    ASSERT_EQ(old.GetTextFields().size(), 1u);
    EXPECT_EQ(old.GetTextFields()[0]->text, "Main sail");

    const std::string r2000 = folder / "r2000.dxf";
    ASSERT_TRUE(testsupport::EzdxfWrites("doc = ezdxf.new(\"R2000\")\n"
                                         "msp = doc.modelspace()\n"
                                         "msp.add_lwpolyline([(0, 0), (20, 0), (20, 7.5)], close=True)\n"
                                         "doc.saveas(sys.argv[1])\n",
                                         r2000));
    DXFData lw;
    ASSERT_TRUE(DXFReader::ReadFile(r2000, lw));
    ASSERT_EQ(lw.GetPolylines().size(), 1u);
    // The closed flag set by ezdxf repeats the first of the three points, and with no elevation
    // given they all lie at y 0.
    EXPECT_EQ(lw.GetPolylines()[0]->points,
              (std::vector<Point3d>{{0, 0, 0}, {20, 0, 0}, {20, 0, 7.5}, {0, 0, 0}}));
}

} // namespace dxfreaderlwtest
