// The block DXF dialects: the joined cut outline, fibre paths thinned to 5 cm, 3D
// polylines, texts on layer 19, aligned stacking, and what each dialect changes.
#include "output/writers/AeronautDXFWriter.h"

#include "CuttingFiles.h"

#include "output/writers/CORVINDxfWriter.h"
#include "output/writers/GeminiDXFWriter.h"
#include "output/writers/GenericDXFWriter.h"
#include "output/writers/PanelMoldDXFWriter.h"
#include "support/FileReaders.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using cuttingfiles::Chars;
using cuttingfiles::Occurrences;
using cuttingfiles::TextOf;

// One pattern holding what body writes, through a writer of type W; the file's text.
template <class W, class Body>
std::string BlockPattern(Body body, Point2d origin = Point2d(0.0, 0.0), double angle = 0.0)
{
    // The scratch folder belongs to this call, so two dialects writing the same out.dxf do not
    // meet. The result is a copy of the file's text and outlives the folder.
    testsupport::ScratchFolder dir;
    const std::string path = dir / "out.dxf";
    W w(CString(path.c_str()), CString("job"), false);
    w.StartDocument(0);
    Chars name("P1");
    w.StartPattern(origin, angle, name, Point2d(0.0, 0.0));
    // The body runs between StartPattern and EndPattern, and nothing here ends a cut outline. A
    // body that draws cut lines calls EndOutline itself or leaves the closing to EndPattern.
    body(w);
    w.EndPattern();
    w.EndDocument();
    // The text is read while the writer is still alive, so EndDocument must already have brought
    // the whole file to disk; a writer that finished its file only in the destructor would fail
    // here.
    return TextOf(path);
}

// Gives n points along x at height y, the first at x = 0 and the last at (n - 1) * step. Row(3,
// 10000.0) holds x = 0, 10000 and 20000; n = 0 gives an empty vector.
std::vector<Point2d> Row(int n, double step, double y = 0.0)
{
    std::vector<Point2d> p;
    for (int i = 0; i < n; ++i)
        p.emplace_back(i * step, y);
    return p;
}

} // namespace

// Pins the frame the other tests search inside: no header or table section, one BLOCK for the
// pattern and one INSERT placing it at the origin. The block is called Panel1 although the
// pattern's name is P, so block names come from a count and not from the caller.
TEST(AeronautDXFWriterTest, EmptyDocumentIsBlocksAndEntitiesOnly)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "empty.dxf";
    AeronautDXFWriter w(CString(path.c_str()), CString("job"), false);
    w.StartDocument(0);
    Chars name("P");
    w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
    w.EndPattern();
    w.EndDocument();
    // Raw bytes are compared, so the CRLF line ends count too. The checks that go through TextOf
    // see plain \n and would not notice a change of line ends.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path),
              cuttingfiles::Crlf("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nPanel1\n10\n0\n20\n0\n30\n0\n70\n0\n0\nENDBLK\n"
                                 "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                 "0\nINSERT\n2\nPanel1\n8\n0\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n"));
}

// Three cut lines make one closed polyline: each continuing line leaves out the point
// it shares with the line before (the last point of a reversed line). A plot line
// among them stands alone.
TEST(AeronautDXFWriterTest, CutLinesOfAPanelJoinIntoOneClosedOutline)
{
    const std::string text = BlockPattern<AeronautDXFWriter>([](AeronautDXFWriter& w) {
        Chars cut("cut"), plot("plot");
        Point2d a[] = {{0.0, 0.0}, {100.0, 0.0}, {200.0, 0.0}};
        // This line is passed as reversed, so it is walked from its last entry: (200, 0) is where
        // a ended and is left out, then come (300, 100) and (200, 100). The spline c starts at
        // that last point, so only its (0, 0) is added.
        Point2d b[] = {{200.0, 100.0}, {300.0, 100.0}, {200.0, 0.0}};
        Point2d c[] = {{200.0, 100.0}, {0.0, 0.0}};
        Point2d m[] = {{50.0, 50.0}, {60.0, 50.0}};
        w.WritePolyLine(cut, 1, 1, a, 3, false);
        w.WritePolyLine(plot, 0, 0, m, 2, false);
        w.WritePolyLine(cut, 1, 2, b, 3, true);
        w.WritePolySpline(cut, 1, 3, c, 2, false);
        w.EndOutline();
    });
    EXPECT_EQ(Occurrences(text, "0\nPOLYLINE\n"), 2);
    EXPECT_EQ(Occurrences(text, "0\nSEQEND\n"), 2);
    // Three lines bring 3 + 3 + 2 points and the two continuing ones drop one each, which leaves
    // 6. The closing (0, 0) stays although it equals the first vertex. The search includes layer
    // 1, so the plot line's vertices on layer 8 are not counted.
    EXPECT_EQ(Occurrences(text, "0\nVERTEX\n8\n1\n"), 3 + 3 + 2 - 2);
    // The 1 after group 70 marks the polyline as closed. It stands in the header, so the writer
    // commits to a closed outline with the first cut line, before it knows how many more will
    // follow.
    EXPECT_NE(text.find("0\nPOLYLINE\n8\n1\n62\n1\n66\n1\n6\nCONTINUOUS\n70\n1\n0\nVERTEX\n8\n1\n10\n0.0000\n"),
              std::string::npos)
        << text;
    // A plot line has no group 70, which leaves it open. Coordinates are divided by 100 on the way
    // out: x = 50 becomes 0.5000.
    EXPECT_NE(text.find("0\nPOLYLINE\n8\n8\n62\n8\n66\n1\n6\nCONTINUOUS\n0\nVERTEX\n8\n8\n10\n0.5000\n20\n0.5000\n"
                        "0\nVERTEX\n8\n8\n10\n0.6000\n20\n0.5000\n0\nSEQEND\n"),
              std::string::npos)
        << text;
    // The reversed line starts at its second-last point; the last line at its second.
    EXPECT_NE(text.find("0\nSEQEND\n0\nVERTEX\n8\n1\n10\n3.0000\n20\n1.0000\n0\nVERTEX\n8\n1\n"
                        "10\n2.0000\n20\n1.0000\n0\nVERTEX\n8\n1\n10\n0.0000\n20\n0.0000\n0\nSEQEND\n0\nENDBLK\n"),
              std::string::npos)
        << text;
}

namespace {

// The outline is ended once: a second end writes nothing, and a cut line after the
// end opens a closed polyline of its own instead of adding vertices past the SEQEND.
template <class W>
std::string EndedTwiceThenCut()
{
    return BlockPattern<W>([](W& w) {
        Chars cut("cut");
        Point2d a[] = {{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}};
        Point2d b[] = {{500.0, 0.0}, {600.0, 0.0}};
        w.WritePolyLine(cut, 1, 1, a, 3, false);
        w.EndOutline();
        w.EndOutline();
        // This line starts at (500, 0), away from the end of the first one. As it opens a new
        // polyline, both its points must be written; dropping the first as a shared point is right
        // only while an outline is open.
        w.WritePolyLine(cut, 1, 2, b, 2, false);
        w.EndOutline();
        w.EndOutline();
    });
}

} // namespace

TEST(AeronautDXFWriterTest, ASecondEndOfTheOutlineWritesNothing)
{
    // The four files are written before the first check runs. A failure prints the file's text but
    // not the dialect, which has to be told from the layers and colours in it.
    for (const std::string& text : {EndedTwiceThenCut<AeronautDXFWriter>(), EndedTwiceThenCut<GenericDXFWriter>(),
                                    EndedTwiceThenCut<GeminiDXFWriter>(), EndedTwiceThenCut<CORVINDxfWriter>()}) {
        EXPECT_EQ(Occurrences(text, "0\nPOLYLINE\n"), 2) << text;
        EXPECT_EQ(Occurrences(text, "0\nSEQEND\n"), 2) << text;
        // The first outline has 3 vertices and the second 2. A count of 4 would mean that the
        // second line was still treated as a continuation.
        EXPECT_EQ(Occurrences(text, "0\nVERTEX\n"), 5) << text;
        EXPECT_NE(text.find("0\nSEQEND\n0\nPOLYLINE\n"), std::string::npos) << text;
        // The last vertex of the first outline, at y = 100, is followed by one SEQEND and then
        // directly by the next header, so the repeated EndOutline left no trace between them.
        EXPECT_NE(text.find("20\n1.0000\n0\nSEQEND\n0\nPOLYLINE\n"), std::string::npos) << text;
    }
}

// Checks the thinning through the exact vertex list: the expected text runs from the header to the
// SEQEND, so one vertex too many or too few breaks the match.
TEST(AeronautDXFWriterTest, FibrePathsKeepAPointEveryFiveCentimetres)
{
    struct Case {
        int points;
        double step;
        std::vector<std::string> kept;
    };
    // A gap must be larger than 5000 units (50 in the file) for a point to be kept. With a step of
    // 2500, x = 50 is skipped because it lies exactly 50 from 0, and 75, 150 and 225 are kept; the
    // end at 275 is only 50 past 225 and replaces it. With two points 30 apart the end replaces
    // even the first point, so one vertex remains.
    const Case cases[] = {
        {2, 3000.0, {"30.0000"}},
        {10, 1000.0, {"0.0000", "90.0000"}},
        {10, 6000.0, {"0.0000", "60.0000", "120.0000", "180.0000", "240.0000", "300.0000", "360.0000", "420.0000",
                      "480.0000", "540.0000"}},
        // The last point within a step of the last kept one takes its place.
        {12, 2500.0, {"0.0000", "75.0000", "150.0000", "275.0000"}},
    };
    for (const Case& c : cases) {
        const std::string text = BlockPattern<AeronautDXFWriter>([&](AeronautDXFWriter& w) {
            std::vector<Point2d> p = Row(c.points, c.step);
            Chars fibre("fibre");
            w.WritePolyLineFiber(fibre, 0, true, p.data(), c.points, 3);
        });
        // The group number passed last picks both layer and colour: group 3 gives layer 1003 and
        // colour 13, and the 3D test's group 2 gives 1002 and 12.
        std::string expected = "0\nPOLYLINE\n8\n1003\n62\n13\n66\n1\n6\nCONTINUOUS\n";
        for (const std::string& x : c.kept)
            expected += "0\nVERTEX\n8\n1003\n10\n" + x + "\n20\n0.0000\n";
        EXPECT_NE(text.find(expected + "0\nSEQEND\n"), std::string::npos) << c.points << " points\n" << text;
    }
    const std::string none = BlockPattern<AeronautDXFWriter>([](AeronautDXFWriter& w) {
        // The points that follow lie 10000 apart, far enough for thinning to keep them, so an
        // empty result can come only from this switch.
        w.SetNoFibers(true);
        std::vector<Point2d> p = Row(3, 10000.0);
        Chars fibre("fibre");
        w.WritePolyLineFiber(fibre, 0, false, p.data(), 3, 1);
    });
    EXPECT_EQ(Occurrences(none, "POLYLINE"), 0);
}

// The model's height becomes the drawing's y and its depth the drawing's z; a closed
// 3D outline says "3D and closed" in one flag, which a reader keeps whole.
TEST(AeronautDXFWriterTest, ThreeDLinesKeepTheirDepthAndAClosedOutlineIsOneFlag)
{
    const std::string text = BlockPattern<AeronautDXFWriter>(
        [](AeronautDXFWriter& w) {
            Chars cut("cut"), ref("ref"), fibre("fibre");
            // The second coordinate goes to group 30 and the third to group 20, where the
            // pattern's origin is added. The first point (0, 700, 0) with origin (100, 200) is
            // therefore written as 1, 2, 7.
            Point3i outline[] = {{0, 700, 0}, {1000, 800, 0}, {1000, 900, 2000}};
            w.WritePolyLine3d(cut, 1, 0, outline, 3, false);
            w.EndOutline();
            Point3i line[] = {{0, 100, 0}, {0, 200, 500}};
            w.WritePolyLine3d(ref, 0, 0, line, 2, false);
            Point3d path[] = {{0.0, 300.0, 0.0}, {0.0, 400.0, 9000.0}};
            w.WritePolyLineFiber3d(fibre, 0, false, path, 2, 2);
        },
        Point2d(100.0, 200.0), 0.0);
    // The flag 9 is 8 for a 3D polyline plus 1 for a closed one. The next check makes sure that no
    // separate 70 with the value 1 is written beside it.
    EXPECT_NE(text.find("0\nPOLYLINE\n8\n1\n62\n1\n66\n1\n6\nCONTINUOUS\n70\n9\n0\nVERTEX\n8\n1\n"
                        "10\n1.0000\n20\n2.0000\n30\n7.0000\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Occurrences(text, "\n70\n1\n"), 0);
    // An open 3D line carries the 8 alone. Its second point (0, 200, 500) gives y = (200 + 500) /
    // 100 = 7 and z = 200 / 100 = 2.
    EXPECT_NE(text.find("0\nPOLYLINE\n8\n2\n62\n2\n66\n1\n6\nCONTINUOUS\n70\n8\n0\nVERTEX\n8\n2\n"
                        "10\n1.0000\n20\n2.0000\n30\n1.0000\n0\nVERTEX\n8\n2\n10\n1.0000\n20\n7.0000\n30\n2.0000\n"
                        "0\nSEQEND\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("0\nPOLYLINE\n8\n1002\n62\n12\n66\n1\n6\nCONTINUOUS\n70\n8\n0\nVERTEX\n8\n1002\n"
                        "10\n1.0000\n20\n2.0000\n30\n3.0000\n0\nVERTEX\n8\n1002\n10\n1.0000\n20\n92.0000\n30\n4.0000\n"
                        "0\nSEQEND\n"),
              std::string::npos)
        << text;
}

// Aligned output starts 60 DXF units up and stacks each panel 60 above the highest
// y written before; for a 3D line that is its depth.
TEST(AeronautDXFWriterTest, AlignedOutputStacksPanelsSixtyUnitsApart)
{
    // The option sits in the global settings, which the other tests read as well, so it is set
    // through a scope object that ends with this test.
    testsupport::SettingScope<bool> aligned(&GlobalSettings::GetDXFAlignedOutput, &GlobalSettings::SetDXFAlignedOutput,
                                            true);
    // The lambda is generic, so the calls run on the writer's own type. Both patterns ask for the
    // position (5000, 5000), which makes it visible in the file whether the writer took the
    // caller's placement or its own stacking.
    auto stacked = [](auto& w, const std::string& path) {
        w.StartDocument(0);
        Chars name("P"), cut("cut");
        w.StartPattern(Point2d(5000.0, 5000.0), 30.0, name, Point2d(0.0, 0.0));
        Point3i deep[] = {{0, 1000, 0}, {0, 1000, 100}};
        w.WritePolyLine3d(cut, 1, 0, deep, 2, false);
        w.EndOutline();
        w.EndPattern();
        w.StartPattern(Point2d(5000.0, 5000.0), 30.0, name, Point2d(0.0, 0.0));
        Point2d flat[] = {{0.0, 0.0}, {100.0, 0.0}};
        w.WritePolyLine(cut, 1, 0, flat, 2, false);
        w.EndOutline();
        w.EndPattern();
        w.EndDocument();
        return TextOf(path);
    };
    testsupport::ScratchFolder dir;
    AeronautDXFWriter aeronaut(CString((dir / "a.dxf").c_str()), CString(""), false);
    const std::string text = stacked(aeronaut, dir / "a.dxf");
    // The first panel starts at y = 60, and its second coordinate of 1000 becomes z = 10.
    EXPECT_NE(text.find("10\n0.0000\n20\n60.0000\n30\n10.0000\n"), std::string::npos) << text;
    // The height carried over is that z of 10, so the second panel starts at 10 + 60 = 70;
    // counting the y of 61 the first panel reached would give 121. A VERTEX right after group 20
    // means there is no group 30, so only the flat line can match.
    EXPECT_NE(text.find("10\n0.0000\n20\n70.0000\n0\nVERTEX\n"), std::string::npos) << text;

    // A fibre mold panel keeps the caller's placement, except in the Gemini dialect.
    AeronautDXFWriter mold(CString((dir / "m.dxf").c_str()), CString(""), false);
    mold.SetFiberPanelMoldOutput(true);
    EXPECT_NE(stacked(mold, dir / "m.dxf").find("10\n50.0000\n20\n50.0000\n0\nVERTEX\n"), std::string::npos);
    GeminiDXFWriter gemini(CString((dir / "g.dxf").c_str()), CString(""), false);
    gemini.SetFiberPanelMoldOutput(true);
    EXPECT_NE(stacked(gemini, dir / "g.dxf").find("10\n0.0000\n20\n70.0000\n0\nVERTEX\n"), std::string::npos);
}

TEST(AeronautDXFWriterTest, TextsGoOnLayer19WithThePatternAngleAdded)
{
    const std::string text = BlockPattern<AeronautDXFWriter>(
        [](AeronautDXFWriter& w) {
            Chars label("label"), a12("A12");
            // The text's own angle is in radians while the pattern's angle, the 90.0 passed below,
            // is in degrees. Both must end up in degrees before they are added.
            w.WriteNativeString(label, a12, Point2d(100.0, 0.0), modelunits::kPi / 2, 8.0);
        },
        Point2d(0.0, 0.0), 90.0);
    // A quarter turn of the text plus the pattern's 90 degrees gives 180. The pattern also turns
    // the position, so (100, 0) is written as (0, 1), and the height 8 becomes 0.08.
    EXPECT_NE(text.find("0\nTEXT\n8\n19\n62\n3\n10\n0.0000\n20\n1.0000\n40\n0.0800\n50\n180.0000\n1\nA12\n"),
              std::string::npos)
        << text;
}

TEST(AeronautDXFWriterTest, DialectsChangeLabelsAndTexts)
{
    // The expected strings begin with the group code 1 and its line end, so they match from the
    // start of the text: an unwanted "L: " in front of A12 would not be found as "A12".
    struct Case {
        const char* kind;
        const char* text;
        std::string gemini;
        std::string generic;
    };
    // Gemini's label test is exact: "Label" is no label.
    const Case cases[] = {
        {"label", "A12", "1\nL: A12\n", "1\nA12\n"},
        {"Label", "A12", "1\nA12\n", "1\nA12\n"},
        {"ref", "3\\4", "1\n3\\4\n", "1\n3-4\n"},
    };
    for (const Case& c : cases) {
        // The body takes the base class, so one lambda serves both dialects and the differing
        // results depend on WriteNativeString being dispatched to the derived writer.
        auto body = [&](AeronautDXFWriter& w) {
            Chars kind(c.kind), text(c.text);
            w.WriteNativeString(kind, text, Point2d(0.0, 0.0), 0.0, 100.0);
        };
        EXPECT_NE(BlockPattern<GeminiDXFWriter>(body).find(c.gemini), std::string::npos) << c.kind;
        EXPECT_NE(BlockPattern<GenericDXFWriter>(body).find(c.generic), std::string::npos) << c.kind;
    }
}

// Generic takes its layers and colours from the settings; a line of the cut colour
// belongs to the cut outline, whatever its kind.
TEST(AeronautDXFWriterTest, GenericUsesTheSettingsLayersAndJoinsTheCutColour)
{
    // The layer names are set by reference, which the settings scope does not take.
    struct LayerNames {
        // Both names are read when saved is constructed, so the object has to stand before the
        // setters below; moved after them it would store and restore KNIFE and PEN.
        CString cut = GetGlobalSettings()->GetDXFCutLayerName();
        CString plot = GetGlobalSettings()->GetDXFPlotLayerName();
        // Runs at the end of the test, after the two colour scopes declared later have put their
        // values back, and keeps the test's names from reaching later tests through the global
        // settings.
        ~LayerNames()
        {
            GetGlobalSettings()->SetDXFCutLayerName(cut);
            GetGlobalSettings()->SetDXFPlotLayerName(plot);
        }
    } saved;
    GetGlobalSettings()->SetDXFCutLayerName(CString("KNIFE"));
    GetGlobalSettings()->SetDXFPlotLayerName(CString("PEN"));
    testsupport::SettingScope<int> cutColour(&GlobalSettings::GetDXFCutColour, &GlobalSettings::SetDXFCutColour, 4);
    // The plot colour is made equal to the cut colour, and that equality is what pulls the plot
    // line into the outline. The ref line has colour 2 and stays a polyline of its own.
    testsupport::SettingScope<int> plotColour(&GlobalSettings::GetDXFPlotColour, &GlobalSettings::SetDXFPlotColour, 4);
    const std::string text = BlockPattern<GenericDXFWriter>([](AeronautDXFWriter& w) {
        Chars cut("cut"), plot("plot"), ref("ref");
        Point2d a[] = {{0.0, 0.0}, {100.0, 0.0}};
        Point2d b[] = {{100.0, 0.0}, {100.0, 100.0}};
        Point2d r[] = {{10.0, 10.0}, {20.0, 10.0}};
        w.WritePolyLine(cut, 1, 0, a, 2, false);
        w.WritePolyLine(ref, 0, 0, r, 2, false);
        w.WritePolyLine(plot, 0, 0, b, 2, false);
        w.EndOutline();
    });
    // The header takes its layer and colour from the line that opens the outline, here the cut
    // line with KNIFE and 4.
    EXPECT_NE(text.find("0\nPOLYLINE\n8\nKNIFE\n62\n4\n66\n1\n6\nCONTINUOUS\n70\n1\n0\nVERTEX\n8\nKNIFE\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("0\nPOLYLINE\n8\n1\n62\n2\n66\n1\n6\nCONTINUOUS\n0\nVERTEX\n8\n1\n"), std::string::npos);
    // The plot line continues the outline: no header of its own, its first point left out.
    EXPECT_NE(text.find("0\nVERTEX\n8\nPEN\n10\n1.0000\n20\n1.0000\n0\nSEQEND\n"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, "0\nPOLYLINE\n"), 2);
}

TEST(AeronautDXFWriterTest, CorvinWritesSinglePointsAndDiamonds)
{
    const std::string text = BlockPattern<CORVINDxfWriter>([](AeronautDXFWriter& w) {
        Chars diamond("diamond"), plot("plot"), cut("cut");
        Point2d at[] = {{1000.0, 500.0}};
        w.WritePolyLine(diamond, 0, 0, at, 1, false);
        w.WritePolyLine(plot, 0, 0, at, 1, false);
        // A single point of a cut spline must leave nothing behind: the long search below ends
        // with the plot line's POINT followed directly by ENDBLK.
        w.WritePolySpline(cut, 1, 0, at, 1, false);
    });
    EXPECT_EQ(Occurrences(text, "0\nPOINT\n"), 2);
    // The diamond gives a POINT at its centre (10, 5) and a closed polyline whose corners lie 2
    // units to the right, above, left and below: (12, 5), (10, 7), (8, 5) and (10, 3). The plot
    // line gives the POINT alone.
    EXPECT_NE(text.find("0\nPOINT\n8\n9\n62\n9\n10\n10.0000\n20\n5.0000\n"
                        "0\nPOLYLINE\n8\n9\n62\n9\n66\n1\n6\nCONTINUOUS\n70\n1\n"
                        "0\nVERTEX\n8\n9\n10\n12.0000\n20\n5.0000\n0\nVERTEX\n8\n9\n10\n10.0000\n20\n7.0000\n"
                        "0\nVERTEX\n8\n9\n10\n8.0000\n20\n5.0000\n0\nVERTEX\n8\n9\n10\n10.0000\n20\n3.0000\n"
                        "0\nSEQEND\n0\nPOINT\n8\n8\n62\n8\n10\n10.0000\n20\n5.0000\n0\nENDBLK\n"),
              std::string::npos)
        << text;
}

TEST(AeronautDXFWriterTest, PanelMoldOpensOneBlockPerMoldBlock)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "mold.dxf";
    PanelMoldDXFWriter w(CString(path.c_str()), CString("job"), false);
    // The mold flag must be on straight from the constructor, since nothing in this test sets it.
    EXPECT_TRUE(w.GetFiberPanelMoldOutput());
    w.StartDocument(0);
    Chars name("P"), cut("cut");
    for (int block = 0; block < 2; ++block) {
        // In this dialect the mold block opens the BLOCK and the patterns inside only add to it,
        // so 2 mold blocks with 3 patterns each give 2 BLOCK entries but 6 polylines.
        w.StartMoldBlock();
        for (int pattern = 0; pattern < 3; ++pattern) {
            w.StartPattern(Point2d(pattern * 10000.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
            Point2d p[] = {{0.0, 0.0}, {100.0, 0.0}};
            w.WritePolyLine(cut, 1, 0, p, 2, false);
            w.EndOutline();
            w.EndPattern();
        }
        w.EndMoldBlock();
    }
    w.EndDocument();
    const std::string text = TextOf(path);
    EXPECT_EQ(Occurrences(text, "0\nBLOCK\n"), 2);
    EXPECT_EQ(Occurrences(text, "0\nENDBLK\n"), 2);
    EXPECT_EQ(Occurrences(text, "0\nPOLYLINE\n"), 6);
    EXPECT_NE(text.find("0\nINSERT\n2\nPanel1\n8\n0\n10\n0\n20\n0\n30\n0\n0\nINSERT\n2\nPanel2\n"), std::string::npos);
    EXPECT_EQ(Occurrences(text, "0\nINSERT\n"), 2);
    // The third pattern of a block is placed at x = 2 * 10000, written as 200. Without the
    // caller's placement the patterns of one block would lie on top of each other.
    EXPECT_NE(text.find("10\n200.0000\n20\n0.0000\n"), std::string::npos) << "the caller's placement";
}

// A caller may end a pattern with its cut outline still open: every block dialect closes
// it before the block's end (the panel mold before the next pattern of its mold block),
// so that ezdxf reads each outline whole, with its own vertices and closed.
TEST(AeronautDXFWriterTest, AnOutlineLeftOpenIsClosedByTheEndOfItsPattern)
{
    using Make = std::function<std::unique_ptr<AeronautDXFWriter>(const std::string&)>;
    // The argument is a null pointer that carries only a type: W is deduced from it and the
    // pointer is not used otherwise. The result builds a W behind the common base, so the loop
    // below can treat the dialects alike.
    const auto make = [](auto* kind) -> Make {
        using W = std::remove_pointer_t<decltype(kind)>;
        return [](const std::string& p) { return std::make_unique<W>(CString(p.c_str()), CString("job"), false); };
    };
    struct Dialect {
        const char* name;
        Make writer;
        // When true, the patterns must be wrapped in StartMoldBlock and EndMoldBlock, and both
        // outlines end up in Panel1 instead of one in each block.
        bool moldBlock;
    };
    const Dialect dialects[] = {
        {"Aeronaut", make(static_cast<AeronautDXFWriter*>(nullptr)), false},
        {"Generic", make(static_cast<GenericDXFWriter*>(nullptr)), false},
        {"Gemini", make(static_cast<GeminiDXFWriter*>(nullptr)), false},
        {"CORVIN", make(static_cast<CORVINDxfWriter*>(nullptr)), false},
        {"panel mold", make(static_cast<PanelMoldDXFWriter*>(nullptr)), true},
    };
    // Each block's polylines: its name, whether closed, and the vertex count.
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "auditor = doc.audit()\n"
                               "for e in auditor.errors: print(e.message)\n"
                               "for b in sorted(doc.blocks, key=lambda b: b.name):\n"
                               "    if b.name.startswith(\"Panel\"):\n"
                               "        for e in b.query(\"POLYLINE\"):\n"
                               "            print(b.name, e.is_closed, len(e.vertices))\n";
    for (const Dialect& d : dialects) {
        SCOPED_TRACE(d.name);
        testsupport::ScratchFolder dir;
        const std::string path = dir / "open.dxf";
        {
            // The writer lives in this inner scope and is destroyed before the file is read, so
            // Python opens a file that no writer still holds.
            const std::unique_ptr<AeronautDXFWriter> w = d.writer(path);
            w->StartDocument(0);
            Chars name("P"), cut("cut");
            if (d.moldBlock)
                w->StartMoldBlock();
            for (int pattern = 0; pattern < 2; ++pattern) {
                w->StartPattern(Point2d(pattern * 1000.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
                Point2d a[] = {{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}};
                // This line starts where a ends, at (100, 100), and drops that point, so each
                // outline has 3 + 3 - 1 = 5 vertices. A count of 6 in the script's output would
                // mean the lines were joined without the drop.
                Point2d b[] = {{100.0, 100.0}, {0.0, 100.0}, {0.0, 0.0}};
                w->WritePolyLine(cut, 1, 1, a, 3, false);
                w->WritePolyLine(cut, 1, 2, b, 3, false);
                // EndOutline is left out before this call on purpose of the test: closing the
                // outline and clearing the open state are both up to EndPattern, or the next
                // pattern's first line would continue this one.
                w->EndPattern();
            }
            if (d.moldBlock)
                w->EndMoldBlock();
            w->EndDocument();
        }
        const std::string text = TextOf(path);
        EXPECT_EQ(Occurrences(text, "0\nPOLYLINE\n"), 2) << text;
        EXPECT_EQ(Occurrences(text, "0\nSEQEND\n"), 2) << text;
        EXPECT_NE(text.find("0\nSEQEND\n0\nENDBLK\n"), std::string::npos) << text;
        EXPECT_TRUE(testsupport::EzdxfAccepts(path));
        std::string output;
        // A script that fails gives no usable list, so the test stops here, for the remaining
        // dialects too, and shows what Python printed.
        ASSERT_EQ(testsupport::RunSystemPython(script, path, output), 0) << output;
        // The script prints the auditor's errors ahead of the polylines, so the exact comparison
        // also demands a file without audit errors. Blocks are sorted by name, which makes the
        // order of the lines fixed.
        EXPECT_EQ(output, d.moldBlock ? "Panel1 True 5\nPanel1 True 5\n" : "Panel1 True 5\nPanel2 True 5\n");
    }
}
