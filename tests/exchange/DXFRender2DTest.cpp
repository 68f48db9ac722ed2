/*
 * Pins the text DXFRender2D writes, byte by byte and as other readers see it. A drawing runs from
 * StartDocument through entities between StartBlock and EndBlock to EndDocument, whose result says
 * whether a file came out. Some tests compare the raw file, others parse it back through the
 * support readers, and ezdxf serves as an outside judge of the format. Coordinates go in as model
 * units, 100 to the millimetre, and come out scaled by the DXF unit setting, so tests whose
 * numbers depend on it hold a unit scope throughout.
 */
#include "exchange/DXFRender2D.h"

#include "platform/CapturingMessageSink.h"
#include "support/DxfDrawing.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using DxfRender2DUnitScope = testsupport::SettingScope<GlobalSettings::UiUnits_t>;

// The result has to be kept in a named local: a discarded temporary would end at the semicolon,
// before anything is drawn.
DxfRender2DUnitScope DxfRender2DUnits(GlobalSettings::UiUnits_t unit)
{
    return DxfRender2DUnitScope(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, unit);
}

// The text of every group from "0 SECTION 2 BLOCKS" of a DXFRender2D file on, with LF
// in place of the file's CR LF.
std::string DxfRender2DBody(const std::string& path)
{
    // The leading 999 comment holds the file's path, which changes with the scratch folder, so
    // callers compare from BLOCKS on.
    std::string text = testsupport::ScratchFolder::ReadBytes(path);
    std::string lf;
    // A CR goes only when an LF follows, so a stray CR inside a value survives and fails the
    // comparison.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    const size_t blocks = lf.find("0\nSECTION\n2\nBLOCKS\n");
    return blocks == std::string::npos ? lf : lf.substr(blocks);
}

} // namespace

TEST(DXFRender2DTest, AnEmptyDocumentAndALineBlockHaveTheirExactText)
{
    const DxfRender2DUnitScope mm = DxfRender2DUnits(GlobalSettings::UNITS_MM);
    const testsupport::ScratchFolder folder;
    const std::string empty = folder / "empty.dxf";
    DXFRender2D dxf;
    ASSERT_TRUE(dxf.StartDocument(empty.c_str()));
    EXPECT_TRUE(dxf.EndDocument());
    // The 999 comment repeats the path as passed to StartDocument, and BLOCKS and ENTITIES appear
    // even though both are empty.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(empty),
              "999\r\n" + empty +
                  " VeltStudio DXFWriter\r\n0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nBLOCKS\r\n"
                  "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");

    const std::string line = folder / "line.dxf";
    DXFRender2D one;
    ASSERT_TRUE(one.StartDocument(line.c_str()));
    one.StartBlock("MAST", "Spars");
    one.WriteLine(Point2d(0, 0), Point2d(100000, 0));
    one.EndBlock();
    EXPECT_TRUE(one.EndDocument());
    // 100000 model units are 1000 mm. The line lies on layer 0 with colour 256, "by layer" in DXF;
    // the layer given to StartBlock, Spars, shows up on the INSERT that places the block in
    // ENTITIES.
    EXPECT_EQ(DxfRender2DBody(line), "0\nSECTION\n2\nBLOCKS\n"
                                     "0\nBLOCK\n2\nMAST\n10\n0\n20\n0\n30\n0\n70\n0\n"
                                     "0\nLINE\n8\n0\n62\n256\n6\nCONTINUOUS\n"
                                     "10\n0.0000\n20\n0.0000\n11\n1000.0000\n21\n0.0000\n"
                                     "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                     "0\nINSERT\n2\nMAST\n8\nSpars\n10\n0\n20\n0\n30\n0\n"
                                     "0\nENDSEC\n0\nEOF\n");
    // Nothing is written once the document is closed.
    one.WriteLine(Point2d(0, 0), Point2d(1, 1));
    EXPECT_FALSE(one.EndDocument());
}

TEST(DXFRender2DTest, PolylinesAndTextsCarryColourUnitsMirrorAndOffset)
{
    const DxfRender2DUnitScope cm = DxfRender2DUnits(GlobalSettings::UNITS_CM);
    const testsupport::ScratchFolder folder;
    const std::string path = folder / "p.dxf";
    DXFRender2D dxf;
    ASSERT_TRUE(dxf.StartDocument(path.c_str()));
    dxf.SetColour(3);
    dxf.SetFlipX(true);
    // The mirror comes before the offset: x = 100 becomes -100 + 500 = 400, or 0.4000 at 1000
    // units to the centimetre. The reverse order would give -600.
    dxf.SetGlobalOffset(Point2d(500, 0));
    dxf.StartBlock("B", "0");
    const Point2d points[] = {Point2d(100, 0), Point2d(0, 2000)};
    dxf.WritePolyline(points);
    // A line break would end the value early and shift every group after it.
    dxf.WriteText("two\r\nlines", 100, 1000, 250);
    dxf.EndBlock();
    ASSERT_TRUE(dxf.EndDocument());
    // Colour 3 is group 62 of the polyline and the text, and also group 8 of each vertex. The CR
    // and the LF each turn into a blank, hence the two blanks in the text's value.
    EXPECT_EQ(DxfRender2DBody(path), "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n30\n0\n70\n0\n"
                                     "0\nPOLYLINE\n8\n0\n62\n3\n66\n1\n6\nCONTINUOUS\n70\n8\n39\n0.0\n"
                                     "0\nVERTEX\n8\n3\n10\n0.4000\n20\n0.0000\n70\n32\n"
                                     "0\nVERTEX\n8\n3\n10\n0.5000\n20\n2.0000\n70\n32\n0\nSEQEND\n"
                                     "0\nTEXT\n8\n0\n62\n3\n10\n0.4000\n20\n1.0000\n40\n0.2500\n50\n0.0000\n"
                                     "1\ntwo  lines\n"
                                     "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                     "0\nINSERT\n2\nB\n8\n0\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n");
    // Extents in model units after the mirror and the offset; texts do not count.
    Point2d lo;
    Point2d hi;
    dxf.GetExtents(lo, hi);
    EXPECT_EQ(lo, Point2d(400, 0));
    EXPECT_EQ(hi, Point2d(500, 2000));
    EXPECT_TRUE(testsupport::EzdxfAccepts(path));
}

TEST(DXFRender2DTest, ExtentsSpanEveryBlockAndLateEntitiesWidenTheLastOne)
{
    const testsupport::ScratchFolder folder;
    DXFRender2D dxf;
    Point2d lo(-7, -7);
    Point2d hi(7, 7);
    dxf.GetExtents(lo, hi);
    EXPECT_EQ(lo, Point2d(-7, -7)); // no blocks: left as they were
    ASSERT_TRUE(dxf.StartDocument((folder / "e.dxf").c_str()));
    // Before the first block an entity stands in BLOCKS and widens nothing.
    dxf.WriteLine(Point2d(-100, -100), Point2d(-90, -90));
    dxf.StartBlock("A", "0");
    dxf.WriteLine(Point2d(0, 0), Point2d(10, 5));
    dxf.EndBlock();
    dxf.StartBlock("B", "0");
    dxf.WriteLine(Point2d(20, -5), Point2d(25, 0));
    dxf.EndBlock();
    // No block is open here, so the line widens B from (20, -5)-(25, 0) to (20, -5)-(30, 0).
    // Joined with A's (0, 0)-(10, 5) this gives (0, -5)-(30, 5).
    dxf.WriteLine(Point2d(30, -1), Point2d(29, -2));
    dxf.GetExtents(lo, hi);
    EXPECT_EQ(lo, Point2d(0, -5));
    EXPECT_EQ(hi, Point2d(30, 5));
    ASSERT_TRUE(dxf.EndDocument());
    const testsupport::DxfEntities read = testsupport::ReadDxfEntities(folder / "e.dxf");
    EXPECT_EQ(read.blocks, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(read.inserts, (std::vector<std::string>{"A", "B"}));
    // All four lines are in the file, the two drawn outside a block included.
    EXPECT_EQ(read.lines.size(), 4u);
}

TEST(DXFRender2DTest, NumbersFollowTheirUnitOrFormat)
{
    const DxfRender2DUnitScope mm = DxfRender2DUnits(GlobalSettings::UNITS_MM);
    const testsupport::DxfEntities read = testsupport::DrawToDxf([](DXFRender2D& dxf) {
        // 2540 model units are 25.4 mm: 1.00 inch, or 1/12 = 0.083 foot. Each unit brings its own
        // number of decimals and its suffix.
        dxf.WriteNumberUnits(2540, GlobalSettings::UNITS_IN, 0, 0, 100, 0);
        dxf.WriteNumberUnits(2540, GlobalSettings::UNITS_FT, 0, 0, 100, 0);
        dxf.WriteNumberUnits(150000, GlobalSettings::UNITS_M, 0, 0, 100, 0);
        dxf.WriteNumberUnits(150000, GlobalSettings::UNITS_MM, 0, 0, 100, 0);
        dxf.WriteNumberUnits(150000, GlobalSettings::UNITS_CM, 0, 0, 100, 0);
        dxf.WriteNumberUnits(2540, static_cast<GlobalSettings::UiUnits_t>(7), 0, 0, 100, 0);
        dxf.WriteNumber(12.3456, "kg", DXFRender2D::Decimals2, 1000, 2000, 300, 45.0);
        dxf.WriteNumber(12.3456, DXFRender2D::Decimals0, 0, 0, 100, 0);
        dxf.WriteNumber(12.3456, static_cast<DXFRender2D::NumFmt>(5), 0, 0, 100, 0);
    });
    // An unknown unit or format still yields a text entity, with an empty string, so nine calls
    // give nine texts and the indices below follow the order of the calls.
    ASSERT_EQ(read.texts.size(), 9u);
    const char* expected[] = {"1.00 In", "0.083 Ft", "1.500 m", "1500.0 mm", "150.00 cm", "", "12.35 kg", "12", ""};
    for (size_t i = 0; i < read.texts.size(); ++i)
        EXPECT_EQ(read.texts[i].text, expected[i]) << i;
    EXPECT_EQ(read.texts[6].at, Point2d(1000, 2000));
    EXPECT_EQ(read.texts[6].height, 300.0);
    EXPECT_EQ(read.texts[6].angle, 45.0);
}

TEST(DXFRender2DTest, AnAngleArcIsA24PointPolylineAndItsDegreesAlongTheArc)
{
    const DxfRender2DUnitScope mm = DxfRender2DUnits(GlobalSettings::UNITS_MM);
    const testsupport::DxfEntities read = testsupport::DrawToDxf([](DXFRender2D& dxf) {
        dxf.WriteAngleArc(Point2d(1000, 0), Point2d(0, 1000), Point2d(0, 0), 50);
        // Clockwise arms: the number reads the other way along the arc.
        dxf.WriteAngleArc(Point2d(0, 1000), Point2d(1000, 0), Point2d(0, 0), 50);
    });
    ASSERT_EQ(read.polylines.size(), 2u);
    const std::vector<Point2d>& arc = read.polylines[0];
    ASSERT_EQ(arc.size(), 24u);
    EXPECT_EQ(arc.front(), Point2d(1000, 0));
    EXPECT_NEAR(arc.back().x, 0.0, 0.01);
    // Four decimals of a millimetre are steps of 0.01 model units, which is the tolerance used
    // here.
    EXPECT_NEAR(arc.back().y, 1000.0, 0.01);
    for (const Point2d& p : arc)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1000.0, 0.01);
    ASSERT_EQ(read.texts.size(), 2u);
    EXPECT_EQ(read.texts[0].text, "90.0");
    // The number sits halfway round the arc, at 45 degrees and radius 1000: 1000 * cos 45 = 707.1.
    EXPECT_NEAR(read.texts[0].at.x, 707.1, 0.05);
    EXPECT_NEAR(read.texts[0].at.y, 707.1, 0.05);
    // Along the arc at 45 degrees means 45 + 90 = 135; the clockwise pair gives 45 - 90 = -45,
    // read as 315.
    EXPECT_EQ(read.texts[0].angle, 135.0);
    EXPECT_EQ(read.texts[0].height, 50.0);
    EXPECT_EQ(read.texts[1].text, "90.0");
    EXPECT_EQ(read.texts[1].angle, 315.0);
}

TEST(DXFRender2DTest, AFileThatCannotBeMadeIsReportedAndNothingIsWritten)
{
    const testsupport::ScratchFolder folder;
    platform::CapturingMessageSink sink;
    // The subfolder is never created, so the file cannot be opened.
    const std::string path = folder / "missing/d.dxf";
    DXFRender2D dxf;
    EXPECT_FALSE(dxf.StartDocument(path.c_str()));
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_STREQ(sink.Last().caption, "Error");
    EXPECT_NE(std::string(sink.Last().text).find(" ; creating file " + path), std::string::npos);
    // After a failed start the block is not recorded either, which is why GetExtents leaves its
    // arguments alone below.
    dxf.StartBlock("A", "0");
    dxf.WriteLine(Point2d(0, 0), Point2d(1, 1));
    EXPECT_FALSE(dxf.EndDocument());
    Point2d lo(-1, -1);
    Point2d hi(-1, -1);
    dxf.GetExtents(lo, hi);
    EXPECT_EQ(lo, Point2d(-1, -1));

    // A document dropped before it ends leaves its target as it was.
    const std::string kept = folder.WriteBytes("kept.dxf", "old");
    {
        // The inner scope ends the renderer without EndDocument, and the target is read only after
        // the destructor has run.
        DXFRender2D unfinished;
        ASSERT_TRUE(unfinished.StartDocument(kept.c_str()));
        unfinished.StartBlock("A", "0");
    }
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(kept), "old");
}

TEST(DXFRender2DTest, EzdxfReadsTheBlocksInsertsAndEntities)
{
    const testsupport::ScratchFolder folder;
    const std::string path = folder / "mast.dxf";
    DXFRender2D dxf;
    ASSERT_TRUE(dxf.StartDocument(path.c_str()));
    dxf.StartBlock("MAST_XZ", "Mast");
    const Point2d outline[] = {Point2d(0, 0), Point2d(20000, 0), Point2d(20000, 1500000), Point2d(0, 0)};
    dxf.WritePolyline(outline);
    dxf.WriteLine(Point2d(0, 1000000), Point2d(-300000, 0));
    dxf.EndBlock();
    dxf.StartBlock("MAST_YZ", "Mast");
    // An angle arc gives two entities, a polyline and its number, so with the text below the block
    // lists POLYLINE TEXT TEXT.
    dxf.WriteAngleArc(Point2d(1000, 0), Point2d(0, 1000), Point2d(0, 0), 5000);
    dxf.WriteText("Spreader 1", 0, 5000, 5000);
    dxf.EndBlock();
    ASSERT_TRUE(dxf.EndDocument());
    EXPECT_TRUE(testsupport::EzdxfAccepts(path));
    std::string output;
    // The script goes to the shell in single quotes: it uses double quotes only.
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "for b in (\"MAST_XZ\", \"MAST_YZ\"):\n"
                               "    print(b, \" \".join(e.dxftype() for e in doc.blocks.get(b)))\n"
                               "print(\" \".join(i.dxf.name for i in doc.modelspace().query(\"INSERT\")))\n";
    // The output goes into the message so that a non-zero exit status comes with whatever the
    // script printed.
    ASSERT_EQ(testsupport::RunSystemPython(script, path, output), 0) << output;
    EXPECT_EQ(output, "MAST_XZ POLYLINE LINE\nMAST_YZ POLYLINE TEXT TEXT\nMAST_XZ MAST_YZ\n");
}
