// The DAZ cutting files of both dialects: header, pattern records, "P", "S" and "T"
// records, long lines resampled, labels edited, the apply-transform mode, and a file
// the panel-file import reads back.
#include "output/writers/GerberDAZWriter.h"

#include "CuttingFiles.h"

#include "cutting/import/DAZPanel2d.h"
#include "geometry/GeomUtil.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cuttingfiles::Chars;
using cuttingfiles::TextOf;

// True for dialect gives a dazWriter, false a plain GerberDAZWriter; both come back through the
// base pointer, so the tests drive them with the same calls. The producer name ends up in the
// file's first record.
std::unique_ptr<GerberDAZWriter> MakeDaz(bool dialect, const std::string& path, const char* producer = "ABCDE")
{
    if (dialect)
        return std::make_unique<dazWriter>(CString(path.c_str()), CString(producer), false);
    return std::make_unique<GerberDAZWriter>(CString(path.c_str()), CString(producer), false);
}

// A document with one pattern holding what body writes; the file's text.
template <class Body>
std::string DazPattern(bool dialect, Point2d origin, double angle, const char* name, Body body)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "out.daz";
    std::unique_ptr<GerberDAZWriter> w = MakeDaz(dialect, path);
    w->StartDocument(0);
    // The writer takes a mutable char*, so the name is copied into a buffer that lives until the
    // text has been read back.
    Chars label(name);
    w->StartPattern(origin, angle, label, Point2d(0.0, 0.0));
    body(*w);
    w->EndPattern();
    w->EndDocument();
    // The writer still exists while the file is read, so everything has to be on disk once
    // EndDocument returns; nothing here waits for the destructor.
    return TextOf(path);
}

// The record lines of the file between the pattern record and the pattern's end.
std::vector<std::string> DazLines(const std::string& text)
{
    // Splits the whole text, so the indexes the tests use count from the header: 0 is the header,
    // 1 the pattern record, 2 the head of the first line or text, 3 its data. The line end that
    // closes the file adds no empty entry.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// 1 inch in model units is 2540.000000254: an inch-exact point list is written
// with at most a rounding in the last of six decimals.
constexpr double kInch = 100000.0 / 39.3700787;

} // namespace

TEST(GerberDAZWriterTest, WholeFileOfOnePatternWithAThreePointCutEdge)
{
    Point2d edge[] = {{0.0, 0.0}, {kInch, 0.0}, {kInch, 2 * kInch}};
    const std::string gerber = DazPattern(false, Point2d(10 * kInch, 0.0), 90.0, "Panel 3", [&](GerberDAZWriter& w) {
        Chars cut("cut");
        w.WritePolyLine(cut, 1, 2, edge, 3, false);
    });
    // Names are preceded by their length (5 for ABCDE, 7 for "Panel 3") and points by their count.
    // The origin and the angle stand only in the pattern record, so the points keep the panel's
    // own coordinates: kInch becomes 1.000000 without the 10 inch shift.
    EXPECT_EQ(gerber, "A 5 ABCDE 0 0 0 0 0 0\n"
                      "1A 7 Panel 3 (10.000000,0.000000) 90.000000 0 0 0 0 0\n"
                      "1A P 1 C 0 0 0\n"
                      "A 3  (0.000000,0.000000) (1.000000,0.000000) (1.000000,2.000000) 0 0\n"
                      "0\n"
                      "0\n");
    testsupport::SettingScope<bool> keep(&GlobalSettings::GetIncludePanelPartName,
                                         &GlobalSettings::SetIncludePanelPartName, false);
    const std::string daz = DazPattern(true, Point2d(10 * kInch, 0.0), 90.0, "Panel 12", [&](GerberDAZWriter& w) {
        Chars cut("cut");
        w.WritePolyLine(cut, 1, 2, edge, 3, false);
    });
    const std::vector<std::string> lines = DazLines(daz);
    // The checks below index up to 3, so a shorter file must stop the test here.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "1A 2 12 (10.000000,0.000000) 90.000000 0 0 0 0 0");
    // The call passes the codes 1 and 2. Both dialects write the first one, but only dazWriter
    // puts the second after the C; the other file above has 0 there.
    EXPECT_EQ(lines[2], "1A P 1 C 2 0 0");
    EXPECT_EQ(lines[3], "A 3  (0.000000,0.000000) (1.000000,0.000000) (1.000000,2.000000) 0 0");
}

TEST(GerberDAZWriterTest, RecordTypeFollowsTheKindsFirstLowerCaseLetter)
{
    struct Case {
        bool dialect;
        const char* kind;
        bool spline;
        const char* record;
    };
    // A capital "Cut" does not count as a cut. As a polyline it falls back to R in both dialects.
    // For splines the fallback differs: dazWriter writes both "Cut" and "ref" as P, while
    // GerberDAZWriter writes "ref" as R.
    const Case cases[] = {
        {false, "cut", false, "1A P 0 C 0 0 0"},   {false, "Cut", false, "1A P 0 R 0 0 0"},
        {false, "plot", false, "1A P 0 P 0 0 0"},  {false, "ref", false, "1A P 0 R 0 0 0"},
        {false, "plot", true, "1A S 0 P 0 0 0"},   {false, "ref", true, "1A S 0 R 0 0 0"},
        {true, "Cut", false, "1A P 0 R 0 0 0"},    {true, "cut", true, "1A S 0 C 0 0 0"},
        {true, "Cut", true, "1A S 0 P 0 0 0"},     {true, "ref", true, "1A S 0 P 0 0 0"},
    };
    for (const Case& c : cases) {
        const std::string text = DazPattern(c.dialect, Point2d(0.0, 0.0), 0.0, "A", [&](GerberDAZWriter& w) {
            Point2d p[] = {{0.0, 0.0}, {kInch, 0.0}};
            Chars kind(c.kind);
            if (c.spline)
                w.WritePolySpline(kind, 0, 0, p, 2, false);
            else
                w.WritePolyLine(kind, 0, 0, p, 2, false);
        });
        EXPECT_EQ(DazLines(text).at(2), c.record) << c.kind;
    }
}

// Lines of more than 30 points go out as 20 (dazWriter only with the limit set);
// a reversed line runs from its last point; an empty line is dropped.
TEST(GerberDAZWriterTest, LongLinesAreResampledToTwentyPoints)
{
    // Writes n points 1000 model units apart along the x axis and returns the point count the
    // record states together with the record itself.
    auto pointCount = [](bool dialect, int n, bool reverse) {
        const std::string text = DazPattern(dialect, Point2d(0.0, 0.0), 0.0, "A", [&](GerberDAZWriter& w) {
            std::vector<Point2d> p;
            for (int i = 0; i < n; ++i)
                p.emplace_back(i * 1000.0, 0.0);
            Chars cut("cut");
            w.WritePolyLine(cut, 1, 0, p.data(), n, reverse);
        });
        const std::string line = DazLines(text).at(3);
        // Skips the leading "A " and lets stoi stop at the first character that is no digit, so "A
        // 20  (..." gives 20.
        return std::make_pair(std::stoi(line.substr(2)), line);
    };
    EXPECT_EQ(pointCount(false, 31, false).first, 20);
    // The limit is exclusive: 30 points pass unchanged, 31 are the first to be resampled.
    EXPECT_EQ(pointCount(false, 30, false).first, 30);
    EXPECT_EQ(pointCount(true, 31, false).first, 31);
    {
        testsupport::SettingScope<bool> limit(&GlobalSettings::GetDAZLimit, &GlobalSettings::SetDAZLimit, true);
        EXPECT_EQ(pointCount(true, 31, false).first, 20);
        EXPECT_EQ(pointCount(true, 30, false).first, 30);
    }
    const std::string reversed = pointCount(false, 31, true).second;
    // Point 30 lies at 30000 model units, which is 30000 / 2540 = 11.811024 inches. It has to come
    // first, and the resampled line still has to end exactly on the original first point.
    EXPECT_EQ(reversed.rfind("A 20  (11.811024,0.000000) ", 0), 0u) << reversed;
    EXPECT_NE(reversed.find(" (0.000000,0.000000) 0 0"), std::string::npos) << reversed;

    // With a count of 0 the null pointer must not be read. The four lines left are the header, the
    // pattern record and the two closing zeros, so not even a record head is written.
    const std::string empty = DazPattern(false, Point2d(0.0, 0.0), 0.0, "A", [](GerberDAZWriter& w) {
        Chars cut("cut");
        w.WritePolyLine(cut, 1, 0, nullptr, 0, false);
    });
    EXPECT_EQ(DazLines(empty).size(), 4u);
}

TEST(GerberDAZWriterTest, PanelWordLeavesLabelsUnlessTheSettingKeepsIt)
{
    testsupport::SettingScope<bool> keep(&GlobalSettings::GetIncludePanelPartName,
                                         &GlobalSettings::SetIncludePanelPartName, false);
    // The body writes nothing, since only the pattern record at index 1 matters here.
    auto record = [](bool dialect, const char* name) {
        return DazLines(DazPattern(dialect, Point2d(0.0, 0.0), 0.0, name, [](GerberDAZWriter&) {})).at(1);
    };
    EXPECT_EQ(record(true, "Panel 12"), "1A 2 12 (0.000000,0.000000) 0.000000 0 0 0 0 0");
    // Each "Panel " is taken out, not just the first, and the length is that of the shortened
    // label: 1 for "4".
    EXPECT_EQ(record(true, "Panel Panel 4"), "1A 1 4 (0.000000,0.000000) 0.000000 0 0 0 0 0");
    EXPECT_EQ(record(false, "Panel 12"), "1A 8 Panel 12 (0.000000,0.000000) 0.000000 0 0 0 0 0");
    // The lambda builds a new writer for each call, so the changed setting applies to the next
    // record.
    GetGlobalSettings()->SetIncludePanelPartName(true);
    EXPECT_EQ(record(true, "Panel 12"), "1A 8 Panel 12 (0.000000,0.000000) 0.000000 0 0 0 0 0");
}

// Apply-transform mode, taken from the settings into the write-final flag, places
// the points itself and writes the pattern at (0,0) turned 0; SetWriteFinal
// switches it later.
TEST(GerberDAZWriterTest, ApplyTransformModePlacesThePointsItself)
{
    testsupport::SettingScope<bool> apply(&GlobalSettings::GetDAZApplyTransform,
                                          &GlobalSettings::SetDAZApplyTransform, true);
    // Writes the same pattern twice over, once in the mode the setting chose and once with the
    // flag cleared before StartDocument.
    auto write = [](bool switchOff) {
        testsupport::ScratchFolder dir;
        const std::string path = dir / "placed.daz";
        dazWriter w(CString(path.c_str()), CString("ABCDE"), false);
        EXPECT_FALSE(w.GetPanelOrigAtCentre());
        if (switchOff)
            w.SetWriteFinal(false);
        w.StartDocument(0);
        Chars name("A"), cut("cut"), label("label"), text("T");
        w.StartPattern(Point2d(10 * kInch, 0.0), 90.0, name, Point2d(0.0, 0.0));
        Point2d p[] = {{kInch, 0.0}, {kInch, kInch}};
        w.WritePolyLine(cut, 1, 0, p, 2, false);
        w.WriteNativeString(label, text, Point2d(kInch, 0.0), 0.0, 8.0);
        w.EndPattern();
        w.EndDocument();
        return DazLines(TextOf(path));
    };
    const std::vector<std::string> placed = write(false);
    EXPECT_EQ(placed.at(1), "1A 1 A (0.000000,0.000000) 0.000000 0 0 0 0 0");
    // Each point is turned by 90 degrees about the pattern's origin and then shifted by 10 inches:
    // (1,0) becomes (0,1) and then (10,1), while (1,1) becomes (-1,1) and then (9,1).
    EXPECT_EQ(placed.at(3), "A 2  (10.000000,1.000000) (9.000000,1.000000) 0 0");
    // Style 0 lifts the anchor by half the height before it is placed.
    EXPECT_EQ(placed.at(5), "A 1 T (9.998425,1.000000) 8.000000 0 0.000000 0 0 0 0");
    const std::vector<std::string> own = write(true);
    // With the flag off, the origin and the angle go back into the pattern record and the points
    // stay as they were given.
    EXPECT_EQ(own.at(1), "1A 1 A (10.000000,0.000000) 90.000000 0 0 0 0 0");
    EXPECT_EQ(own.at(3), "A 2  (1.000000,0.000000) (1.000000,1.000000) 0 0");
}

TEST(GerberDAZWriterTest, TextRecordsAnchorByNumberStyleAndKeepTheirOwnAngle)
{
    struct Case {
        int style;
        double angle;
        double height;
        const char* record;
    };
    // Styles 0 and 1 move the anchor by half the height across the text. For style 1 at 0.5
    // radians and 2 inches that is (1 - sin 0.5, cos 0.5) = (0.520574, 0.877583), but at 1.0
    // radian the anchor stays put. Style 3 leaves it alone, and style 2 moves it 2 inches left and
    // 1 up. The height 2540.9 is cut to 2540, giving 1.000000.
    const Case cases[] = {
        // Heights of 10 model units or less are written as given; above, whole units
        // in inches.
        {0, 0.0, 8.0, "A 2 AB (1.000000,0.001575) 8.000000 0 0.000000 0 0 0 0"},
        {3, 0.0, 2540.9, "A 2 AB (1.000000,0.000000) 1.000000 0 0.000000 0 0 0 0"},
        {1, 0.5, 2 * kInch, "A 2 AB (0.520574,0.877583) 2.000000 0 28.647890 0 0 0 0"},
        {1, 1.0, 2 * kInch, "A 2 AB (1.000000,0.000000) 2.000000 0 57.295780 0 0 0 0"},
        {2, 0.0, 2 * kInch, "A 2 AB (-1.000000,1.000000) 2.000000 0 0.000000 0 0 0 0"},
    };
    for (const Case& c : cases) {
        cuttingfiles::NumberStyleScope style(c.style);
        // The pattern is turned by 45 degrees, yet the records expected above hold only the text's
        // own angle, converted from radians to degrees.
        const std::string text = DazPattern(false, Point2d(0.0, 0.0), 45.0, "A", [&](GerberDAZWriter& w) {
            Chars label("label"), ab("AB");
            w.WriteNativeString(label, ab, Point2d(kInch, 0.0), c.angle, c.height);
        });
        const std::vector<std::string> lines = DazLines(text);
        EXPECT_EQ(lines.at(2), "1A T 0 P 0 0 0");
        EXPECT_EQ(lines.at(3), c.record) << "style " << c.style;
    }
}

// A panel of four cut edges written in the import's order reads back as its edges.
TEST(GerberDAZWriterTest, FourCutEdgesReadBackThroughThePanelFileImport)
{
    // Bottom, leech, top and luff, in the order they are fetched from the panel below. Each edge
    // starts at the point where the one before it ended, and the last returns to the first corner.
    const std::vector<std::vector<Point2d>> edges = {
        {{0.0, 0.0}, {50000.0, -1200.0}, {100000.0, 0.0}},
        {{100000.0, 0.0}, {101000.0, 30000.0}, {100000.0, 60000.0}},
        {{100000.0, 60000.0}, {50000.0, 61234.5}, {0.0, 60000.0}},
        {{0.0, 60000.0}, {-800.0, 30000.0}, {0.0, 0.0}},
    };
    const std::string text = DazPattern(false, Point2d(0.0, 0.0), 0.0, "P1", [&](GerberDAZWriter& w) {
        Chars cut("cut");
        // The writer's parameter is a non-const pointer, so the const edges need a cast.
        for (const auto& edge : edges)
            w.WritePolyLine(cut, 1, 0, const_cast<Point2d*>(edge.data()), static_cast<int>(edge.size()), false);
    });
    std::istringstream in(text);
    std::string header;
    // The header line is taken off first, so the import starts at the pattern record.
    std::getline(in, header);
    DAZPanel2d panel;
    ASSERT_TRUE(panel.LoadFromFile(in, "Gerber"));
    const polyLine2d* read[] = {panel.GetBottomPoly2d(), panel.GetLeechPoly2d(), panel.GetTopPoly2d(),
                                panel.GetLuffPoly2d()};
    for (std::size_t e = 0; e < edges.size(); ++e) {
        ASSERT_EQ(read[e]->points.size(), edges[e].size());
        for (std::size_t i = 0; i < edges[e].size(); ++i) {
            const Point2d inches = GeomUtil::ToInch(read[e]->points[i]) - GeomUtil::ToInch(edges[e][i]);
            // Six decimals are off by at most 0.0000005 inch per coordinate, about 0.0000007 for
            // both together, so the limit leaves room for the rounding and little else.
            EXPECT_LT(inches.norm(), 1e-6) << "edge " << e << " point " << i;
        }
    }
}
