// The 3D DXF writer's files, byte for byte: the blocks and their inserts, every entity
// kind, the units, placement and rounding, Bezier patches, and files that cannot be
// created or are never ended.
#include "exchange/CDXFRenderer.h"

#include "platform/CapturingMessageSink.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "geometry/ModelRounding.h"

#include "support/CapturedFile.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace cdxfrenderertest {

using testsupport::CrLfLines;
using testsupport::ScratchFolder;
using testsupport::SettingScope;
using Units = SettingScope<GlobalSettings::UiUnits_t>;

// The file's lines without their CR LF.
std::vector<std::string> DxfFileLines(const std::string& path)
{
    // The file alternates lines of group code and value. The tests below rely on this when they
    // reach a value by a fixed distance from its entity's name.
    std::istringstream in(ScratchFolder::ReadBytes(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Exposes the polyface lists' size.
class DxfListProbe : public CDXFRenderer {
public:
    using CDXFRenderer::CDXFRenderer;
    // Lets a test see the collected vertices when there is no file to look at.
    size_t Vertices() const { return m_polyVertices.size(); }
};

TEST(CDXFRendererTest, ADocumentWritesEachBlockWithItsEntitiesAndInsertsThemInOrder)
{
    // The unit is a global setting, so it is fixed before anything is written. In millimetres a
    // coordinate of 100 comes out as 1.0000.
    Units mm(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, GlobalSettings::UNITS_MM);
    ScratchFolder folder;
    const std::string path = folder / "boat.dxf";
    CDXFRenderer writer(path.c_str());
    MeshWriter& w = writer;
    const Point3d o(0, 0, 0);
    w.StartDocument();
    w.StartBlock("hull", "HullLayer", o, o);
    // Ladder order: the file's corners go a, b, d, c.
    w.WriteFace(o, Point3d(100, 0, 0), Point3d(0, 0, 100), Point3d(100, 0, 100));
    // A line is written on layer 0, not on the layer of its block as the face before it is.
    w.WriteLine(o, Point3d(12345, 0, 67));
    Point3i ints[2] = {{100, 200, 300}, {0, 0, 0}};
    // Integer points give vertices that carry the flag pair 70, 32; the double points of the next
    // polyline give vertices without it.
    w.WritePolyLine(ints, 2);
    Point3d doubles[2] = {{100, 200, 300}, {0, 0, 0}};
    // The name does not show up in the file; the polyline goes out on the block's layer.
    w.WritePolyLine(CString("named"), doubles, 2);
    Point3i pipe[2] = {{0, 0, 0}, {0, 0, 1000}};
    // Leaves no trace in the expected text: the block ends right after the second polyline.
    w.WriteOvalPipe(pipe, 2, "pipe", Point2i(10, 10), Point2i(10, 10), true);
    w.EndBlock("hull");
    w.StartBlock("sail", "SailLayer", o, o);
    w.StartPolyFaceMesh();
    // The four corners become four vertex records in the order given, then two triangles, 1 2 3
    // and 2 3 4, with indices counted from 1. The header states 4 and 2 ahead of them, so the
    // faces have to be collected until the mesh is ended.
    w.PushFace(o, Point3d(100, 0, 0), Point3d(0, 0, 100), Point3d(100, 0, 100));
    w.EndPolyFaceMesh("mesh");
    w.WritePoints({Point3i(100, 0, 0)});
    // Neither the layer name given here nor the block's is written: the text stands on layer 2 in
    // colour 1. Its angle goes from radians to degrees, a quarter turn to 90, and its height of
    // 5000 becomes 50 mm.
    w.WriteString("layer", "Main sail", Point3d(1000, 0, 2000), Point3d(modelunits::kFullPi / 2, 0, 0), 5000);
    w.EndBlock("sail");
    // The inserts can be written only now, since they go into the ENTITIES section, which follows
    // the section with the blocks. They keep the order in which the blocks were started.
    w.EndDocument();

    const std::string expected = CrLfLines({
        "999", path + " VeltStudio DXFWriter",
        "0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS",
        "0", "BLOCK", "2", "hull", "10", "0", "20", "0", "30", "0", "70", "0",
        "0", "3DFACE", "8", "HullLayer", "62", "256",
        "10", "0.0000", "20", "0.0000", "30", "0.0000", "11", "1.0000", "21", "0.0000", "31", "0.0000",
        "12", "1.0000", "22", "0.0000", "32", "1.0000", "13", "0.0000", "23", "0.0000", "33", "1.0000",
        "0", "LINE", "8", "0", "62", "256", "6", "CONTINUOUS",
        "10", "0.0000", "20", "0.0000", "30", "0.0000", "11", "123.4500", "21", "0.0000", "31", "0.6700",
        "0", "POLYLINE", "8", "HullLayer", "62", "256", "66", "1", "6", "CONTINUOUS", "70", "8", "39", "1.0",
        "0", "VERTEX", "8", "256", "10", "1.0000", "20", "2.0000", "30", "3.0000", "70", "32",
        "0", "VERTEX", "8", "256", "10", "0.0000", "20", "0.0000", "30", "0.0000", "70", "32",
        "0", "SEQEND",
        "0", "POLYLINE", "8", "HullLayer", "62", "256", "66", "1", "6", "CONTINUOUS", "70", "8", "39", "1.0",
        "0", "VERTEX", "8", "256", "10", "1.0000", "20", "2.0000", "30", "3.0000",
        "0", "VERTEX", "8", "256", "10", "0.0000", "20", "0.0000", "30", "0.0000",
        "0", "SEQEND",
        "0", "ENDBLK",
        "0", "BLOCK", "2", "sail", "10", "0", "20", "0", "30", "0", "70", "0",
        "0", "POLYLINE", "8", "SailLayer", "62", "256", "70", "64", "66", "1",
        "71", "4", "72", "2",
        "0", "VERTEX", "70", "192", "10", "0.0000", "20", "0.0000", "30", "0.0000", "8", "SailLayer",
        "0", "VERTEX", "70", "192", "10", "1.0000", "20", "0.0000", "30", "0.0000", "8", "SailLayer",
        "0", "VERTEX", "70", "192", "10", "0.0000", "20", "0.0000", "30", "1.0000", "8", "SailLayer",
        "0", "VERTEX", "70", "192", "10", "1.0000", "20", "0.0000", "30", "1.0000", "8", "SailLayer",
        "0", "VERTEX", "70", "128", "71", "1", "72", "2", "73", "3", "10", "0", "20", "0", "30", "0", "8", "SailLayer",
        "0", "VERTEX", "70", "128", "71", "2", "72", "3", "73", "4", "10", "0", "20", "0", "30", "0", "8", "SailLayer",
        "0", "SEQEND",
        "0", "POINT", "8", "SailLayer", "62", "256", "10", "1.0000", "20", "0.0000", "30", "0.0000",
        "0", "TEXT", "8", "2", "62", "1", "10", "10.0000", "20", "0.0000", "30", "20.0000",
        "40", "50.0000", "50", "90.0000", "1", "Main sail",
        "0", "ENDBLK",
        "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
        "0", "INSERT", "2", "hull", "8", "HullLayer", "10", "0", "20", "0", "30", "0",
        "0", "INSERT", "2", "sail", "8", "SailLayer", "10", "0", "20", "0", "30", "0",
        "0", "ENDSEC", "0", "EOF",
    });
    EXPECT_EQ(ScratchFolder::ReadBytes(path), expected);

    // ezdxf reads the same document, with a Bezier patch added to a block, without an
    // error in its audit.
    w.StartDocument();
    w.StartBlock("patch", "PatchLayer", o, o);
    // The net rises with the product of row and column, so the patch is twisted rather than flat.
    Point3d control[16];
    for (int i = 0; i < 16; ++i)
        control[i] = Point3d(i % 4 * 1000, (i % 4) * (i / 4) * 100, i / 4 * 1000);
    w.WriteBezierSurface(4, 4, control);
    w.EndBlock("patch");
    w.EndDocument();
    EXPECT_TRUE(testsupport::EzdxfAccepts(path));
}

TEST(CDXFRendererTest, CoordinatesArePlacedRoundedToTheModelGridAndWrittenInTheDXFUnit)
{
    const struct {
        GlobalSettings::UiUnits_t unit;
        // The x, y and z of the line's end point as they should stand in the file.
        std::vector<std::string> end;
    } cases[] = {
        {GlobalSettings::UNITS_M, {"2.5400", "0.3048", "1.0000"}},
        {GlobalSettings::UNITS_MM, {"2540.0000", "304.8000", "1000.0000"}},
        {GlobalSettings::UNITS_CM, {"254.0000", "30.4800", "100.0000"}},
        {GlobalSettings::UNITS_FT, {"8.3333", "1.0000", "3.2808"}},
        {GlobalSettings::UNITS_IN, {"100.0000", "12.0000", "39.3701"}},
    };
    for (const auto& c : cases) {
        Units unit(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, c.unit);
        ScratchFolder folder;
        CDXFRenderer w((folder / "u.dxf").c_str());
        w.StartDocument();
        // Placed first, then rounded: 253999.6 and 30480.4 land on whole units.
        w.SetOffset(Point3d(-0.4, 0.4, 0));
        // A metre is 100000 model units, so the end point lies at 2.54 m, 0.3048 m and 1 m, which
        // is 100 inches, 12 inches and 39.3701 inches.
        w.WriteLine(Point3d(0, 0, 0), Point3d(254000, 30480, 100000));
        w.EndDocument();
        const auto lines = DxfFileLines(folder / "u.dxf");
        // From the name LINE, layer, colour and line type take six lines and the start point six
        // more. The end point's values then stand 14, 16 and 18 lines on.
        const auto line = std::find(lines.begin(), lines.end(), "LINE");
        ASSERT_LT(line + 18, lines.end()) << c.unit;
        EXPECT_EQ(std::vector<std::string>({line[14], line[16], line[18]}), c.end) << c.unit;
    }

    // In metres a text 5000 units high is written as 0.05; one of 10 or less as given.
    Units m(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, GlobalSettings::UNITS_M);
    ScratchFolder folder;
    CDXFRenderer w((folder / "t.dxf").c_str());
    w.StartDocument();
    // The text moves by the offset alone, and turns by the first axis angle too.
    w.SetOffset(Point3d(100000, 0, 0));
    // This global offset must leave the text alone: its y stays 0 and its z of 60 becomes 0.0006
    // m.
    w.SetGlobalOffset(Point3d(5000, 5000, 5000));
    w.SetAxisRotation(Point3d(0.5, 1.0, 1.0));
    // The x is 12340 + 100000 = 112340 units, or 1.1234 m. The angle adds the first components
    // only, 0.25 + 0.5 = 0.75 radians, which is 42.9718 degrees; the values 7 and 1.0 play no
    // part.
    w.WriteString("x", "big", Point3d(12340, 0, 60), Point3d(0.25, 7, 7), 5000);
    w.WriteString("x", "small", Point3d(0, 0, 0), Point3d(0, 0, 0), 2.5);
    w.EndDocument();
    const auto lines = DxfFileLines(folder / "t.dxf");
    const auto big = std::find(lines.begin(), lines.end(), "TEXT");
    ASSERT_LT(big + 18, lines.end());
    // Starts at the group code of x, past layer and colour, and runs on to the 0 that opens the
    // next entity, which shows that nothing else follows the text.
    EXPECT_EQ(std::vector<std::string>(big + 5, big + 18),
              (std::vector<std::string>{"10", "1.1234", "20", "0.0000", "30", "0.0006", "40", "0.0500", "50",
                                        "42.9718", "1", "big", "0"}));
    // The search begins after the first text; otherwise it would find that one again.
    const auto small = std::find(big + 1, lines.end(), "TEXT");
    ASSERT_LT(small + 14, lines.end());
    EXPECT_EQ(small[12], "2.5000");
}

TEST(CDXFRendererTest, ABezierPatchIsWrittenAsFourHundredFacesEachGoingRoundItsCell)
{
    Units mm(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, GlobalSettings::UNITS_MM);
    ScratchFolder folder;
    CDXFRenderer w((folder / "patch.dxf").c_str());
    // Evenly spaced control points in the plane y = 0 make the patch a flat square of 3000 units
    // whose parameters run evenly along x and z, so its cells are all the same size.
    Point3d control[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            control[r * 4 + c] = Point3d(c * 1000, 0, r * 1000);
    w.StartDocument();
    w.WriteBezierSurface(4, 4, control);
    w.EndDocument();
    const auto lines = DxfFileLines(folder / "patch.dxf");
    // Twenty steps each way give 20 * 20 faces. A step is 3000 / 20 = 150 units, or 1.5 mm.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "3DFACE"), 400);
    // The first cell: its four corners 1.5 mm apart, each next to the one before.
    const auto face = std::find(lines.begin(), lines.end(), "3DFACE");
    std::vector<std::pair<double, double>> corners;
    // The first x stands six lines after the name and its z four lines further; each later corner
    // follows six lines on. The y is left out because the patch lies at y = 0.
    for (int k = 0; k < 4; ++k)
        corners.emplace_back(std::stod(face[6 + 6 * k]), std::stod(face[10 + 6 * k]));
    using CornerSet = std::set<std::pair<double, double>>;
    // Compared as a set, so the face may start at any corner and go round either way.
    const CornerSet cell{{0, 0}, {1.5, 0}, {0, 1.5}, {1.5, 1.5}};
    EXPECT_EQ(CornerSet(corners.begin(), corners.end()), cell);
    for (int k = 0; k < 4; ++k) {
        const auto& p = corners[static_cast<size_t>(k)];
        const auto& q = corners[static_cast<size_t>((k + 1) % 4)];
        // An edge of the cell changes one coordinate and a diagonal changes both. Corners in
        // ladder order would make the outline cross itself and fail here. The modulo also checks
        // the edge that closes the face.
        const int differing = (p.first != q.first ? 1 : 0) + (p.second != q.second ? 1 : 0);
        EXPECT_EQ(differing, 1) << k;
    }
}

TEST(CDXFRendererTest, AFileThatCannotBeCreatedShowsTheBoxAndNothingIsWritten)
{
    // Has to exist before StartDocument, which is the call that reports the failure.
    platform::CapturingMessageSink sink;
    const std::string path = "/nonexistent-folder-of-the-dxf-test/out.dxf";
    DxfListProbe w(path.c_str());
    MeshWriter& m = w;
    m.StartDocument();
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_STREQ(sink.Last().caption, "Error");
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(std::string(sink.Last().text).rfind("Error: ", 0), 0u);
    EXPECT_NE(std::string(sink.Last().text).find(" ; creating file " + path), std::string::npos);
    m.StartBlock("a", "b", Point3d(), Point3d());
    m.PushFace(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0));
    // Starting a mesh empties the lists even without a file.
    m.StartPolyFaceMesh();
    EXPECT_EQ(w.Vertices(), 0u);
    m.WriteFace(Point3d(), Point3d(), Point3d(), Point3d());
    m.WriteString("a", "b", Point3d(), Point3d(), 1.0);
    m.EndPolyFaceMesh();
    m.EndBlock("a");
    m.EndDocument();
    // Still one message: the calls made after the failed start must neither crash nor report
    // again.
    EXPECT_EQ(sink.Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CDXFRendererTest, ASecondDocumentInsertsOnlyItsOwnBlocks)
{
    ScratchFolder folder;
    CDXFRenderer w((folder / "first.dxf").c_str());
    w.StartDocument();
    w.StartBlock("first", "A", Point3d(), Point3d());
    w.EndBlock("first");
    w.EndDocument();
    // The same writer starts over on the same path, so its list of blocks to insert has to begin
    // empty. A leftover entry would insert a block that the new file does not define.
    w.StartDocument();
    w.StartBlock("again", "B", Point3d(), Point3d());
    w.EndBlock("again");
    w.EndDocument();
    const auto lines = DxfFileLines(folder / "first.dxf");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "INSERT"), 1);
    // Counts whole lines, so the path in the file's opening comment line, which contains the same
    // word, is not a match.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "first"), 0);
}

TEST(CDXFRendererTest, AWriterDestroyedBeforeTheEndLeavesThePreviousFile)
{
    ScratchFolder folder;
    // The target already has content, so a writer that emptied it at the start would be noticed.
    const std::string path = folder.WriteBytes("kept.dxf", "previous");
    {
        // The inner scope destroys the writer without EndDocument. Neither starting the document
        // nor the destructor may replace the file at the path with a half-written one.
        CDXFRenderer w(path.c_str());
        w.StartDocument();
        w.StartBlock("a", "b", Point3d(), Point3d());
    }
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "previous");
}

} // namespace cdxfrenderertest
