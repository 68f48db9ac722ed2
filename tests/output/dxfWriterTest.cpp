// The layered DXF cutting file and its Essecci dialect: header and layer table, a
// block per pattern with its polylines and texts, the inserts, the placement of the
// panels and the units of each dialect.
#include "output/writers/dxfWriter.h"

#include "CuttingFiles.h"

#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using cuttingfiles::Chars;
using cuttingfiles::Occurrences;
using cuttingfiles::TextOf;

// LayeredHeader ends with this string, and the first ENDSEC of kLayeredEnd closes the section it
// opens. Header plus end is therefore a whole document without patterns. With patterns, the blocks
// stand between the two and the inserts go inside ENTITIES, so kLayeredEnd no longer fits as one
// piece.
const std::string kLayeredBlocksStart = "0\nSECTION\n2\nBLOCKS\n";
const std::string kLayeredEnd = "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

// Expected text up to the opening of BLOCKS. The dialects differ here only in the writer's name on
// the 999 comment line and in the layer records, so both are passed in. The word "job" repeats the
// string MakeLayered gives the writer and must change with it.
std::string LayeredHeader(const std::string& name, const std::string& layers)
{
    return "999\njob VeltStudio " + name + "\n0\nSECTION\n2\nHEADER\n0\nENDSEC\n" +
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n16\n" + layers + "0\nENDTAB\n0\nENDSEC\n" +
           kLayeredBlocksStart;
}

// The Essecci writer is handed back as its base, so one test body can drive both dialects through
// the same calls.
std::unique_ptr<dxfWriter> MakeLayered(bool essecci, const std::string& path)
{
    if (essecci)
        return std::make_unique<EssecciDXFWriter>(CString(path.c_str()), CString("job"), false);
    return std::make_unique<dxfWriter>(CString(path.c_str()), CString("job"), false);
}

// One pattern at origin turned by angle holding what body writes; the file's text.
template <class Body>
std::string LayeredPattern(bool essecci, Point2d origin, double angle, Body body)
{
    // Declared before the writer, so the folder object outlives it on every way out of the
    // function.
    testsupport::ScratchFolder dir;
    const std::string path = dir / "out.dxf";
    std::unique_ptr<dxfWriter> w = MakeLayered(essecci, path);
    w->StartDocument(0);
    Chars name("P1");
    w->StartPattern(origin, angle, name, Point2d(0.0, 0.0));
    body(*w);
    w->EndPattern();
    w->EndDocument();
    // The file is read while the writer still exists, so EndDocument alone has to leave it
    // complete on disk; nothing may wait for the destructor.
    return TextOf(path);
}

} // namespace

TEST(dxfWriterTest, EmptyDocumentIsHeaderLayerTableEmptyBlocksAndNoInsert)
{
    // Both table layers carry colour 1, although polylines on layer 1 are written with colour 0
    // and those on layer 2 with colour 1. In the Essecci table the colours of CUT, PLOT and PLOT2
    // (1, 5, 96) are the ones its polylines carry too.
    const std::string layered = LayeredHeader("DXFWriter", "0\nLAYER\n2\n1\n70\n64\n62\n1\n6\nCONTINUOUS\n"
                                                           "0\nLAYER\n2\n2\n70\n64\n62\n1\n6\nCONTINUOUS\n");
    const std::string essecci = LayeredHeader("EssecciDXFWriter", "0\nLAYER\n2\n0\n70\n64\n62\n0\n6\nCONTINUOUS\n"
                                                                  "0\nLAYER\n2\nCUT\n70\n64\n62\n1\n6\nCONTINUOUS\n"
                                                                  "0\nLAYER\n2\nPLOT\n70\n64\n62\n5\n6\nCONTINUOUS\n"
                                                                  "0\nLAYER\n2\nPLOT2\n70\n64\n62\n96\n6\nCONTINUOUS\n");
    for (bool isEssecci : {false, true}) {
        testsupport::ScratchFolder dir;
        const std::string path = dir / "empty.dxf";
        std::unique_ptr<dxfWriter> w = MakeLayered(isEssecci, path);
        w->StartDocument(0);
        w->EndDocument();
        // Compares the raw bytes of the whole file, which pins the CR LF line ends as well as the
        // content. The other tests search the result of TextOf with bare line feeds instead.
        EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path),
                  cuttingfiles::Crlf((isEssecci ? essecci : layered) + kLayeredEnd));
    }
}

// The names passed in, "Panel 7" and "Panel 9", must not decide the block names: these come from a
// counter that starts at 1, giving Panel1 and Panel2.
TEST(dxfWriterTest, EachPatternIsANumberedBlockInsertedAtTheOriginInOrder)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "two.dxf";
    dxfWriter w(CString(path.c_str()), CString("job"), false);
    w.StartDocument(0);
    Chars a("Panel 7"), b("Panel 9");
    w.StartPattern(Point2d(0.0, 0.0), 0.0, a, Point2d(0.0, 0.0));
    w.EndPattern();
    w.StartPattern(Point2d(0.0, 0.0), 0.0, b, Point2d(0.0, 0.0));
    w.EndPattern();
    w.EndDocument();
    const std::string text = TextOf(path);
    // No handles: a reader numbering the INSERTs itself must not meet a block's number.
    const std::string block = "0\nBLOCK\n100\nAcDbEntity\n8\n1\n100\nAcDbBlockBegin\n10\n0\n20\n0\n30\n0\n"
                              "2\nPanel%\n70\n0\n3\nPanel%\n0\nENDBLK\n100\nAcDbBlockEnd\n";
    // Fills the block template by swapping every % for one character, so the block name changes in
    // both places it occurs. One character limits this to panels 1 to 9.
    auto numbered = [&](char n) {
        std::string s = block;
        for (char& c : s)
            if (c == '%')
                c = n;
        return s;
    };
    // The inserts stay at 0,0,0 because the vertices inside a block already carry the pattern's
    // origin and angle; an offset here would place a panel twice.
    const std::string inserts = "0\nINSERT\n100\nAcDbBlockReference\n2\nPanel1\n10\n0\n20\n0\n30\n0\n"
                                "0\nINSERT\n100\nAcDbBlockReference\n2\nPanel2\n10\n0\n20\n0\n30\n0\n";
    // One unbroken search from the start of BLOCKS to EOF, so any extra record, such as a handle,
    // would fail it. It also fixes the order: all blocks first, then the inserts in the same
    // sequence.
    EXPECT_NE(text.find(kLayeredBlocksStart + numbered('1') + numbered('2') +
                        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + inserts + "0\nENDSEC\n0\nEOF\n"),
              std::string::npos)
        << text;
    // The patterns' own names stay out of the file: their labels arrive as texts.
    EXPECT_EQ(text.find("Panel 7"), std::string::npos);
}

// Only the first letter tells a line's kind; other lines go to a layer the table
// does not list (dxfWriter) or to PLOT2, with the colour plus one as vertex layer
// (Essecci).
TEST(dxfWriterTest, LineKindChoosesLayerColourAndVertexLayer)
{
    struct Case {
        bool essecci;
        const char* kind;
        std::string header;
        std::string vertex;
    };
    // Pairs such as "cut" and "Cut" show that case does not matter, and "ref" and "label" share
    // one result because neither starts with c or p.
    const Case cases[] = {
        {false, "cut", "8\n1\n62\n0\n", "8\n1\n"},    {false, "Cut", "8\n1\n62\n0\n", "8\n1\n"},
        {false, "plot", "8\n2\n62\n1\n", "8\n2\n"},   {false, "Plot", "8\n2\n62\n1\n", "8\n2\n"},
        {false, "ref", "8\n3\n62\n2\n", "8\n3\n"},    {false, "label", "8\n3\n62\n2\n", "8\n3\n"},
        {true, "cut", "8\nCUT\n62\n1\n", "8\n2\n"},   {true, "plot", "8\nPLOT\n62\n5\n", "8\n6\n"},
        {true, "ref", "8\nPLOT2\n62\n96\n", "8\n97\n"}, {true, "label", "8\nPLOT2\n62\n96\n", "8\n97\n"},
    };
    for (const Case& c : cases) {
        const std::string text = LayeredPattern(c.essecci, Point2d(0.0, 0.0), 0.0, [&](dxfWriter& w) {
            // The 1 and 5 passed with these points are the same in every case, so the differences
            // in layer and colour come from the kind and the dialect alone. One model unit is a
            // hundredth of a millimetre: x 100 is 1 mm, written 1.0000 in millimetres and 0.0010
            // in metres.
            Point2d p[] = {{100.0, 200.0}, {300.0, 400.0}};
            Chars kind(c.kind);
            w.WritePolyLine(kind, 1, 5, p, 2, false);
        });
        // Millimetres for the DXF unit, metres for the user-interface unit.
        const std::string x = c.essecci ? "0.0010" : "1.0000";
        const std::string y = c.essecci ? "0.0020" : "2.0000";
        const std::string line = "0\nPOLYLINE\n" + c.header + "66\n1\n6\nCONTINUOUS\n0\nVERTEX\n" + c.vertex +
                                 "10\n" + x + "\n20\n" + y + "\n";
        EXPECT_NE(text.find(line), std::string::npos) << c.kind << (c.essecci ? " (Essecci)" : "") << "\n" << text;
        EXPECT_EQ(Occurrences(text, "0\nSEQEND\n"), 1);
        // The search can cover the whole file because the other 70 groups, in the layer table and
        // the block, hold 16, 64 or 0, never 1.
        EXPECT_EQ(text.find("\n70\n1\n"), std::string::npos) << "no closed flag";
    }
}

TEST(dxfWriterTest, ReversedLineRunsBackwardsAndAnEmptyLineIsStillWritten)
{
    const std::string text = LayeredPattern(false, Point2d(0.0, 0.0), 0.0, [](dxfWriter& w) {
        Point2d p[] = {{100.0, 0.0}, {200.0, 0.0}, {300.0, 0.0}};
        Chars plot("plot");
        w.WritePolyLine(plot, 0, 0, p, 3, true);
        // With a count of 0 the null pointer must not be read. The result is a POLYLINE followed
        // directly by SEQEND, with no VERTEX between.
        w.WritePolySpline(plot, 0, 0, nullptr, 0, false);
    });
    // The points 100, 200, 300 come out as 3, 2, 1 mm. Ending the search with SEQEND proves that
    // the first point given is the last one written.
    EXPECT_NE(text.find("10\n3.0000\n20\n0.0000\n0\nVERTEX\n8\n2\n10\n2.0000\n20\n0.0000\n0\nVERTEX\n8\n2\n"
                        "10\n1.0000\n20\n0.0000\n0\nSEQEND\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("0\nPOLYLINE\n8\n2\n62\n1\n66\n1\n6\nCONTINUOUS\n0\nSEQEND\n"), std::string::npos);
}

// The panel is turned about its own origin, then moved to the caller's origin.
TEST(dxfWriterTest, PointsArePlacedByThePatternsOriginAndAngle)
{
    // A quarter turn takes (100, 0) to (0, 100), and adding (1000, 500) gives (1000, 600), written
    // as 10 and 6 mm. Likewise (0, 200) turns to (-200, 0) and lands on (800, 500), written as 8
    // and 5. Moving before turning would give other numbers.
    const std::string text = LayeredPattern(false, Point2d(1000.0, 500.0), 90.0, [](dxfWriter& w) {
        Point2d p[] = {{100.0, 0.0}, {0.0, 200.0}};
        Chars cut("cut");
        w.WritePolyLine(cut, 1, 0, p, 2, false);
    });
    EXPECT_NE(text.find("10\n10.0000\n20\n6.0000\n0\nVERTEX\n8\n1\n10\n8.0000\n20\n5.0000\n"), std::string::npos)
        << text;
}

TEST(dxfWriterTest, TextHeightAnchorAndAngle)
{
    // dxfWriter takes the DXF unit and the Essecci writer the user-interface unit, set inside the
    // loop. With both in metres, one set of figures serves both dialects: the origin's x of 1000
    // is 10 mm, or 0.0100.
    testsupport::SettingScope<GlobalSettings::UiUnits_t> metres(&GlobalSettings::GetDXFUnits,
                                                                &GlobalSettings::SetDXFUnits, GlobalSettings::UNITS_M);
    struct Case {
        bool essecci;
        int style;
        double textAngle;
        double height;
        std::string expected;
    };
    // The text angle is in radians while the pattern angle is in degrees. The file holds their sum
    // in degrees: half a turn plus 30 gives 210.0000.
    const double halfTurn = modelunits::kPi;
    const Case cases[] = {
        // Up to 10 the height is taken as output units; above, it is converted.
        {false, 0, 0.0, 8.0, "8\n2\n62\n1\n10\n0.0100\n20\n0.0000\n40\n8.0000\n50\n30.0000\n1\nA1\n"},
        {false, 0, 0.0, 500.0, "8\n2\n62\n1\n10\n0.0100\n20\n0.0000\n40\n0.0050\n50\n30.0000\n1\nA1\n"},
        // Styles 1 and 2 lower the anchor by half the height, turned with the text.
        {false, 1, 0.0, 1000.0, "10\n0.0100\n20\n-0.0050\n40\n0.0100\n50\n30.0000\n"},
        {false, 2, halfTurn, 1000.0, "10\n0.0100\n20\n0.0050\n40\n0.0100\n50\n210.0000\n"},
        {true, 1, 0.0, 1000.0, "8\nPLOT2\n62\n96\n10\n0.0100\n20\n0.0000\n40\n0.0100\n50\n30.0000\n"},
    };
    // With height 1000, half is 500 units or 0.0050 m. At text angle 0 the anchor drops to y
    // -0.0050, and at half a turn the same shift points up to 0.0050. The x stays 0.0100, so the
    // pattern's 30 degrees do not turn the shift. The Essecci case with style 1 keeps y at 0.
    for (const Case& c : cases) {
        cuttingfiles::NumberStyleScope style(c.style);
        testsupport::SettingScope<GlobalSettings::UiUnits_t> uiMetres(
            &GlobalSettings::GetUiUnits, &GlobalSettings::SetUiUnits, GlobalSettings::UNITS_M);
        const std::string text = LayeredPattern(c.essecci, Point2d(1000.0, 0.0), 30.0, [&](dxfWriter& w) {
            Chars label("label"), a1("A1");
            w.WriteNativeString(label, a1, Point2d(0.0, 0.0), c.textAngle, c.height);
        });
        EXPECT_NE(text.find("0\nTEXT\n"), std::string::npos);
        EXPECT_NE(text.find(c.expected), std::string::npos) << "style " << c.style << "\n" << text;
    }
}

// Aligned output stacks the panels upwards 4 output units apart, whatever the
// caller's placement; the extents carry over into a second document.
TEST(dxfWriterTest, AlignedOutputStacksPanelsFourUnitsApart)
{
    testsupport::SettingScope<bool> aligned(&GlobalSettings::GetDXFAlignedOutput, &GlobalSettings::SetDXFAlignedOutput,
                                            true);
    testsupport::ScratchFolder dir;
    const std::string path = dir / "stack.dxf";
    dxfWriter w(CString(path.c_str()), CString("job"), false);
    Chars name("P"), cut("cut");
    w.StartDocument(0);
    // The last argument matches the lowest and highest y of the points that follow. The origin and
    // the 45 degrees must leave no trace: x stays 0 and the line stays upright from 4 to 14 mm.
    w.StartPattern(Point2d(99999.0, 5000.0), 45.0, name, Point2d(0.0, 1000.0));
    Point2d first[] = {{0.0, 0.0}, {0.0, 1000.0}};
    w.WritePolyLine(cut, 1, 0, first, 2, false);
    w.EndPattern();
    // Lowest y -2 mm: raised so that it lies 4 mm above the first panel's top.
    w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(-200.0, 0.0));
    Point2d second[] = {{0.0, -200.0}, {0.0, 0.0}};
    w.WritePolyLine(cut, 1, 0, second, 2, false);
    w.EndPattern();
    w.EndDocument();
    std::string text = TextOf(path);
    EXPECT_NE(text.find("10\n0.0000\n20\n4.0000\n0\nVERTEX\n8\n1\n10\n0.0000\n20\n14.0000\n"), std::string::npos)
        << text;
    // The first panel ends at 14 mm, so the second starts at 18; its lowest y is -2 mm, which
    // makes the shift 20 and puts its top at 20.
    EXPECT_NE(text.find("10\n0.0000\n20\n18.0000\n0\nVERTEX\n8\n1\n10\n0.0000\n20\n20.0000\n"), std::string::npos)
        << text;

    // The same writer opens the same path again. The block count starts over, but the stack height
    // of 20 mm is kept, so the first point, at y 0, lands on 24.
    w.StartDocument(0);
    w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
    w.WritePolyLine(cut, 1, 0, first, 2, false);
    w.EndPattern();
    w.EndDocument();
    text = TextOf(path);
    EXPECT_NE(text.find("2\nPanel1\n"), std::string::npos) << "numbering restarts";
    EXPECT_EQ(text.find("Panel2"), std::string::npos);
    EXPECT_NE(text.find("10\n0.0000\n20\n24.0000\n"), std::string::npos) << text;
}

TEST(dxfWriterTest, FibresAreLeftOutAnd3DLinesAreTheirSideView)
{
    const std::string text = LayeredPattern(false, Point2d(0.0, 0.0), 0.0, [](dxfWriter& w) {
        Point2d flat[] = {{0.0, 0.0}, {100000.0, 0.0}};
        Chars fibre("fibre"), ref("ref");
        w.WritePolyLineFiber(fibre, 0, false, flat, 2, 1);
        Point3i solid[] = {{100, 7000, 300}, {500, 9000, 700}};
        w.WritePolyLine3d(ref, 0, 0, solid, 2, false);
    });
    // The single POLYLINE is the 3D one, as the fibre adds no record. Its x and z become the
    // file's x and y: (100, 7000, 300) is written as 1 and 3 mm, and the 7000 is dropped.
    EXPECT_EQ(Occurrences(text, "0\nPOLYLINE\n"), 1);
    EXPECT_NE(text.find("10\n1.0000\n20\n3.0000\n0\nVERTEX\n8\n3\n10\n5.0000\n20\n7.0000\n"), std::string::npos)
        << text;
}
