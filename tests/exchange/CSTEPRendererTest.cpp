// The STEP writer's files: line for line against stored files in millimetres and in
// metres, the numbering and trailer an empty and a one-line document get, the rules of
// conversion, the polyface mesh's bookkeeping, the open-failure path, and OpenCASCADE
// importing what it writes (curves, faces, the reference rig and hull) at true size.
#include "exchange/CSTEPRenderer.h"

#include "examples/reference/ReferenceDesigns.h"
#include "hull/CHullData.h"
#include "platform/CapturingMessageSink.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using StepDrawing = std::function<void(CSTEPRenderer&)>;
using StepUnitScope = testsupport::SettingScope<GlobalSettings::UiUnits_t>;

// The fixed moment every golden file carries: 14 March 2024, 09:05:07 local time.
CTime StepGoldenTime() { return CTime(2024, 3, 14, 9, 5, 7); }

// Writes one document through a writer on path, with the draw calls between
// StartDocument and EndDocument; returns the file's text with CR LF read as LF.
std::string WriteStepDocument(const std::string& path, const StepDrawing& draw)
{
    // The fixed export time goes into the date and time entities. With the current time there, no
    // stored file could match twice.
    CSTEPRenderer writer(CString(path.c_str()));
    writer.SetExportTime(StepGoldenTime());
    writer.StartDocument();
    draw(writer);
    // The file takes its new contents when the document ends, so reading it any earlier would give
    // an old file or none.
    writer.EndDocument();
    std::string text;
    platform::ReadTextFile(path.c_str(), text);
    return text;
}

// The DATA section's lines, by entity number ("#12=..." at index 12).
std::vector<std::string> StepDataLines(const std::string& text)
{
    // Slot 0 is a filler that lets an entity's number serve as its index. The size of the result
    // is therefore the highest number plus one, which is why 46 entities are checked as 47.
    std::vector<std::string> byNumber(1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '#') {
            // The conversion stops at the equals sign, so the number is read without splitting the
            // line.
            const int number = std::atoi(line.c_str() + 1);
            // Grows to fit the number just read. A number missing from the file leaves an empty
            // string at its index instead of moving later lines down.
            if (static_cast<int>(byNumber.size()) <= number)
                byNumber.resize(static_cast<size_t>(number) + 1);
            byNumber[static_cast<size_t>(number)] = line;
        }
    return byNumber;
}

// Compares the text right after the first equals sign with the keyword, as a prefix, so a keyword
// may carry its opening arguments. A line without an equals sign, such as the empty slot 0, gives
// false.
bool StepLineIs(const std::string& line, const std::string& keyword)
{
    const size_t eq = line.find('=');
    return eq != std::string::npos && line.compare(eq + 1, keyword.size(), keyword) == 0;
}

// Rails of an oval pipe of n segments up z, half-width 5000 (x) and half-height 3000
// (y): side 0 at +x, 1 at +y, 2 at -x, 3 at -y, model units. The three-argument form
// lays its quarters out in the x-y plane.
std::vector<Point3d> StepPipeRails(int n)
{
    // The points are laid down rail by rail, 3n + 1 to a rail, since cubic segments share their
    // end points. For n = 2 that is four rails of 7 points, with z rising from 0 to 20000 in six
    // steps.
    std::vector<Point3d> rails;
    const Point3d sides[4] = {{5000, 0, 0}, {0, 3000, 0}, {-5000, 0, 0}, {0, -3000, 0}};
    for (const Point3d& side : sides)
        for (int k = 0; k <= 3 * n; ++k)
            rails.push_back(Point3d(0, 0, 20000.0 * k / (3 * n)) + side);
    return rails;
}

// The name is both the stem of the stored file's name and the key by which the import test finds a
// drawing.
struct StepGoldenCase {
    const char* name;
    StepDrawing draw;
};

const std::vector<StepGoldenCase>& StepGoldenCases()
{
    // Built once and returned by reference, so a pointer to one of the cases stays valid after the
    // call. The import test relies on that.
    static const std::vector<StepGoldenCase> cases = {
        {"empty", [](CSTEPRenderer&) {}},
        {"polyline",
         [](CSTEPRenderer& w) {
             // The repeated third point makes a step of no length, which leaves two real segments.
             // The fractions make the rounding to model units visible in the stored text.
             Point3d points[4] = {{0, 0, 0}, {123456.7, 0, 0}, {123456.7, 0, 0}, {123456.7, 50000.2, 200000}};
             w.WritePolyLine(CString("luff"), points, 4);
         }},
        {"quad",
         [](CSTEPRenderer& w) {
             // The mesh calls are the base's: protected in the STEP writer.
             MeshWriter& mesh = w;
             // The block's name is the one the shell and its surface model get when the mesh ends.
             w.StartBlock("sheet", "0", Point3d(), Point3d());
             mesh.StartPolyFaceMesh();
             w.WriteFace(Point3d(0, 0, 0), Point3d(100000, 0, 0), Point3d(0, 20000, 100000),
                         Point3d(100000, 20000, 100000));
             mesh.EndPolyFaceMesh();
             w.EndBlock("sheet");
         }},
        {"bezier",
         [](CSTEPRenderer& w) {
             std::vector<Point3d> control;
             for (int r = 0; r < 4; ++r)
                 for (int c = 0; c < 4; ++c)
                     control.emplace_back(c * 30000.0, (c == 1 || c == 2) ? 8000.0 : 0.0, r * 50000.0);
             w.WriteBezierSurface(4, 4, control.data());
         }},
        // The base's pipe builder: one segment through the form with the section axes.
        {"pipe1",
         [](CSTEPRenderer& w) {
             // Along y: the unturned section's axes are z and x.
             Point3i path[2] = {{0, 0, 0}, {0, 300000, 0}};
             w.WriteOvalPipe(path, 2, "spreader", Point2i(8000, 4000), Point2i(6000, 3000), false);
         }},
        {"pipe2",
         [](CSTEPRenderer& w) {
             // The rails are built afresh on each call because the writer converts them in place.
             // Points kept between calls would reach the second unit's run already divided.
             std::vector<Point3d> rails = StepPipeRails(2);
             w.WriteOvalPipe(CString("boom"), rails.data(), 2);
         }},
    };
    return cases;
}

} // namespace

TEST(CSTEPRenderer, FilesMatchTheStoredOnesLineForLineInMillimetresAndMetres)
{
    testsupport::ScratchFolder folder;
    // The same drawings run once per unit and are compared with separate files, such as
    // quad-mm.step and quad-m.step.
    for (const auto& [unit, suffix] : {std::pair{GlobalSettings::UNITS_MM, "mm"}, std::pair{GlobalSettings::UNITS_M, "m"}}) {
        const StepUnitScope scope(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, unit);
        for (const StepGoldenCase& c : StepGoldenCases()) {
            const std::string name = std::string(c.name) + "-" + suffix + ".step";
            // The file name is part of the header: the same one as the stored file's.
            std::string text = WriteStepDocument(folder / name, c.draw);
            // The header quotes the full scratch path, which differs from run to run, so it is cut
            // back to the bare name. If the header didn't contain the path, replace would throw
            // and fail the test.
            const std::string written = folder / name;
            text.replace(text.find(written), written.size(), name);
            const std::string goldenPath = testsupport::GoldenPath("exchange/step/" + name);
            // The variable's presence is what counts, not its value. When it is set, the stored
            // file is rewritten before it is read, so that run compares the text with itself and
            // the new files have to be checked by eye.
            if (std::getenv("QUORR_UPDATE_GOLDENS"))
                platform::WriteTextFile(goldenPath.c_str(), text);
            std::string golden;
            ASSERT_TRUE(platform::ReadTextFile(goldenPath.c_str(), golden)) << name;
            EXPECT_EQ(text, golden) << name;
        }
    }
}

// Pins the fixed entities at their lowest numbers, 1 to 46. In a document with geometry the same
// block follows it, shifted up by the number of entities drawn.
TEST(CSTEPRenderer, AnEmptyDocumentHoldsTheHeaderBlockAndTheTrailer)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder / "empty.step";
    const std::string text = WriteStepDocument(path, [](CSTEPRenderer&) {});
    const std::vector<std::string> lines = StepDataLines(text);
    ASSERT_EQ(lines.size(), 47u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(text.rfind("ISO-10303-21;\n\nHEADER;\n\nFILE_DESCRIPTION(('Quorr Velt STEP Exchange'),'2;1');\n\n", 0), 0u);
    // The time stamp in the file name record is a fixed text and doesn't follow the export time.
    // That time shows in entities 11 and 12.
    EXPECT_NE(text.find("FILE_NAME('" + path + "','2012-06-05T14:21:54+00:00',"), std::string::npos);
    EXPECT_EQ(lines[1], "#1=APPLICATION_CONTEXT('configuration controlled 3D design of mechanical parts and assemblies') ;");
    // A calendar date in STEP gives the year, then the day, then the month.
    EXPECT_EQ(lines[11], "#11=CALENDAR_DATE(2024,14,3);");
    EXPECT_EQ(lines[12], "#12=LOCAL_TIME(9,5,7,#10);");
    EXPECT_EQ(lines[26], "#26=PERSON_AND_ORGANIZATION_ROLE('classification_officer');");
    EXPECT_EQ(lines[33], "#33=PRODUCT_DEFINITION_SHAPE('Version','Test Part',#14);");
    EXPECT_EQ(lines[42], "#42=GEOMETRIC_SET('NONE',()) ;");
    EXPECT_EQ(lines[44], "#44=MANIFOLD_SURFACE_SHAPE_REPRESENTATION('NONE',(),#34) ;");
    EXPECT_EQ(lines[41], "#41=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));");
    // Both representations belong to the product's shape, so a reader finds them.
    EXPECT_EQ(lines[45], "#45=SHAPE_DEFINITION_REPRESENTATION(#33,#43);");
    EXPECT_EQ(lines[46], "#46=SHAPE_DEFINITION_REPRESENTATION(#33,#44);");
    const std::string end = "ENDSEC;\n\nEND-ISO-10303-21;";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // Written as a text file: CR LF line ends, none after the last line.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The first line's 13 characters plus CR and LF make the 15 bytes read. The file is opened
    // again in binary mode because the helper above has already turned CR LF into LF.
    char head[16] = {};
    ASSERT_EQ(std::fread(head, 1, 15, f), 15u);
    std::fclose(f);
    EXPECT_EQ(std::string(head, 15), "ISO-10303-21;\r\n");
}

TEST(CSTEPRenderer, ALineIsOneSegmentOfEightEntitiesAndItsCompositeCurve)
{
    testsupport::ScratchFolder folder;
    const std::vector<std::string> lines =
        StepDataLines(WriteStepDocument(folder / "line.step", [](CSTEPRenderer& w) {
            w.WriteLine(Point3d(0, 0, 0), Point3d(300, 400, 0));
        }));
    // Nine entities for the line, 46 fixed ones and the filler slot make 56.
    ASSERT_EQ(lines.size(), 56u);
    EXPECT_EQ(lines[1], "#1=CARTESIAN_POINT('StartPoint',(0.00000,0.00000,0.00000)) ;");
    EXPECT_EQ(lines[3], "#3=CARTESIAN_POINT('TrimPoint',(3.00000,4.00000,0.00000)) ;");
    // The line of (300, 400) model units is (3, 4) mm. Its length is 5, and its unit direction is
    // 3/5 and 4/5.
    EXPECT_EQ(lines[4], "#4=DIRECTION('Vector Direction',(0.60000,0.80000,0.00000)) ;");
    EXPECT_EQ(lines[5], "#5=VECTOR('Vector',#4,5.00000) ;");
    EXPECT_EQ(lines[6], "#6=LINE('line',#1,#5) ;");
    EXPECT_EQ(lines[7], "#7=TRIMMED_CURVE('',#6,(#2),(#3),.T.,.CARTESIAN.) ;");
    EXPECT_EQ(lines[8], "#8=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#7) ;");
    EXPECT_EQ(lines[9], "#9=COMPOSITE_CURVE('line.1',(#8),.U.) ;");
    EXPECT_TRUE(StepLineIs(lines[10], "APPLICATION_CONTEXT("));
    // The set that is #42 in an empty document moves up by nine and now lists the composite curve.
    // The segment's own entities are reached through that curve.
    EXPECT_EQ(lines[51], "#51=GEOMETRIC_SET('NONE',(#9)) ;");
}

TEST(CSTEPRenderer, PointsArePlacedRoundedToModelUnitsAndDividedOnACopy)
{
    testsupport::ScratchFolder folder;
    Point3i single[1] = {{5, 5, 5}};
    // 100.4 and 99.6 round to the same model unit after the offset: that step goes.
    Point3d points[4] = {{0, 0, 0}, {100.4, 0, 0}, {99.6, 0, 0}, {100, 0, 100}};
    const std::vector<std::string> lines =
        StepDataLines(WriteStepDocument(folder / "p.step", [&](CSTEPRenderer& w) {
            w.WritePolyLine(single, 1);
            w.SetOffset(Point3d(0.0, 0.5, 0.0));
            w.WritePolyLine(points, 4);
            w.WriteString("0", "text", Point3d(), Point3d(), 100);
            w.WritePoints({Point3i(1, 2, 3)});
        }));
    // A single point has no segment, yet its composite curve is still written, with an empty list,
    // and takes a number.
    EXPECT_EQ(lines[1], "#1=COMPOSITE_CURVE('polyline.1',(),.U.) ;");
    // y 0.5 rounds up to one model unit, 0.01 mm.
    EXPECT_EQ(lines[2], "#2=CARTESIAN_POINT('StartPoint',(0.00000,0.01000,0.00000)) ;");
    EXPECT_EQ(lines[4], "#4=CARTESIAN_POINT('TrimPoint',(1.00000,0.01000,0.00000)) ;");
    EXPECT_EQ(lines[12], "#12=CARTESIAN_POINT('TrimPoint',(1.00000,0.01000,1.00000)) ;");
    // Entities 2 to 9 and 10 to 17 are the two segments left of three steps, and the composite
    // curve joins them by their last entities.
    EXPECT_EQ(lines[18], "#18=COMPOSITE_CURVE('polyline.1',(#9,#17),.U.) ;");
    // The fixed block starts right after the curve, which shows that the text and the loose point
    // added no entities.
    EXPECT_TRUE(StepLineIs(lines[19], "APPLICATION_CONTEXT("));
    // Polyline points are converted on a copy, so the caller's array keeps its fractions. The
    // pipe's rails are treated differently.
    EXPECT_EQ(points[1].x, 100.4);
}

TEST(CSTEPRenderer, TheLengthUnitDeclaredIsTheOneTheCoordinatesAreIn)
{
    testsupport::ScratchFolder folder;
    struct Case {
        GlobalSettings::UiUnits_t unit;
        const char* coordinate;
        const char* lengthUnit;
    };
    // One length runs through all five units: 25400 model units are 254 mm, so 25.4 cm, 0.254 m,
    // 10 inches or 0.83333 feet.
    const Case cases[] = {
        {GlobalSettings::UNITS_MM, "(254.00000,", "#43=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));"},
        {GlobalSettings::UNITS_CM, "(25.40000,", "#43=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.CENTI.,.METRE.));"},
        {GlobalSettings::UNITS_M, "(0.25400,", "#43=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT($,.METRE.));"},
        {GlobalSettings::UNITS_IN, "(10.00000,", "#43=(CONVERSION_BASED_UNIT('INCH',#49)LENGTH_UNIT()NAMED_UNIT(#50));"},
        {GlobalSettings::UNITS_FT, "(0.83333,", "#43=(CONVERSION_BASED_UNIT('FOOT',#49)LENGTH_UNIT()NAMED_UNIT(#50));"},
    };
    for (const Case& c : cases) {
        const StepUnitScope scope(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, c.unit);
        Point3d control[1] = {{25400, 0, 0}};
        const std::string text =
            WriteStepDocument(folder / "u.step", [&](CSTEPRenderer& w) { w.WriteBezierSurface(1, 1, control); });
        const std::vector<std::string> lines = StepDataLines(text);
        // One point, its surface, the 33 header entities: the length unit at 2 + 33 + 8.
        EXPECT_EQ(lines[43], c.lengthUnit);
        // Four characters past the first bracket skip the empty label and its comma and land on
        // the bracket that opens the coordinates.
        EXPECT_EQ(lines[1].substr(lines[1].find('(') + 4, std::string(c.coordinate).size()), c.coordinate);
        // An inch is not an SI unit, so it is declared by its size of 25.4 in a millimetre unit
        // that needs an entity of its own.
        if (c.unit == GlobalSettings::UNITS_IN) {
            EXPECT_EQ(lines[49], "#49=LENGTH_MEASURE_WITH_UNIT(LENGTH_MEASURE(25.4),#51);");
            EXPECT_EQ(lines[51], "#51=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));");
        }
    }
}

TEST(CSTEPRenderer, AQuadBecomesABoundedFaceInAShellOfTheBlocksName)
{
    testsupport::ScratchFolder folder;
    const Point3d a(0, 0, 0), b(100000, 0, 0), c(0, 0, 100000), d(100000, 0, 100000);
    const std::vector<std::string> lines =
        StepDataLines(WriteStepDocument(folder / "q.step", [&](CSTEPRenderer& w) {
            MeshWriter& mesh = w;
            w.StartBlock("jib's sheet", "0", Point3d(), Point3d());
            mesh.StartPolyFaceMesh();
            // The corners are given row by row, a and b below c and d, while the face's boundary
            // has to run round them as a, b, d, c.
            w.WriteFace(a, b, c, d);
            w.PushFace(a, b, c);
            mesh.EndPolyFaceMesh();
        }));
    // The quad takes 43 entities: a direction, 16 control points, the surface, 8 for the corners,
    // 12 for the edges, and 5 from the loop to the shell model. With the 46 fixed ones and slot 0
    // that makes 90.
    ASSERT_EQ(lines.size(), 90u);
    EXPECT_EQ(lines[1], "#1=DIRECTION('X-Axis',(1.00000,0.00000,0.00000)) ;");
    for (int i = 2; i <= 17; ++i)
        EXPECT_TRUE(StepLineIs(lines[i], "CARTESIAN_POINT(''")) << i;
    // Control points run along the rows, so #5 ends the first row at b and #14 starts the last row
    // at c.
    EXPECT_EQ(lines[5], "#5=CARTESIAN_POINT('',(1000.00000,0.00000,0.00000)) ;");
    EXPECT_EQ(lines[14], "#14=CARTESIAN_POINT('',(0.00000,0.00000,1000.00000)) ;");
    EXPECT_EQ(lines[18], "#18=B_SPLINE_SURFACE_WITH_KNOTS('',3,3,((#2,#3,#4,#5),(#6,#7,#8,#9),(#10,#11,#12,#13),"
                         "(#14,#15,#16,#17)),.UNSPECIFIED.,.F.,.F.,.U.,(4,4),(4,4),(0.0,1.0),(0.0,1.0),.UNSPECIFIED.);");
    // The corners 1, 2, 4, 3: a, b, d, c.
    EXPECT_EQ(lines[19], "#19=CARTESIAN_POINT('Vert1',(0.00000,0.00000,0.00000)) ;");
    EXPECT_EQ(lines[21], "#21=CARTESIAN_POINT('Vert2',(1000.00000,0.00000,0.00000)) ;");
    EXPECT_EQ(lines[23], "#23=CARTESIAN_POINT('Vert3',(1000.00000,0.00000,1000.00000)) ;");
    EXPECT_EQ(lines[25], "#25=CARTESIAN_POINT('Vert4',(0.00000,0.00000,1000.00000)) ;");
    EXPECT_EQ(lines[20], "#20=VERTEX_POINT('',#19) ;");
    // The boundary curves reuse the surface's control points: first row, last column, last row
    // backwards, first column backwards. Each starts at the point where the one before it ended,
    // which closes the loop.
    EXPECT_TRUE(StepLineIs(lines[27], "B_SPLINE_CURVE_WITH_KNOTS('',3,(#2,#3,#4,#5),"));
    EXPECT_TRUE(StepLineIs(lines[28], "B_SPLINE_CURVE_WITH_KNOTS('',3,(#5,#9,#13,#17),"));
    EXPECT_TRUE(StepLineIs(lines[29], "B_SPLINE_CURVE_WITH_KNOTS('',3,(#17,#16,#15,#14),"));
    EXPECT_TRUE(StepLineIs(lines[30], "B_SPLINE_CURVE_WITH_KNOTS('',3,(#14,#10,#6,#2),"));
    EXPECT_EQ(lines[31], "#31=EDGE_CURVE('',#20,#22,#27,.T.);");
    EXPECT_EQ(lines[38], "#38=ORIENTED_EDGE('',*,*,#37,.T.);");
    EXPECT_EQ(lines[39], "#39=EDGE_LOOP('',(#32,#34,#36,#38));");
    EXPECT_EQ(lines[40], "#40=FACE_OUTER_BOUND('',#39,.T.);");
    EXPECT_EQ(lines[41], "#41=ADVANCED_FACE('face',(#40), #18,.T.);");
    // An apostrophe inside a STEP string is written twice. The shell lists a single face, so the
    // triangle handed to PushFace left nothing in the file.
    EXPECT_EQ(lines[42], "#42=OPEN_SHELL('jib''s sheet',(#41));");
    EXPECT_EQ(lines[43], "#43=SHELL_BASED_SURFACE_MODEL('jib''s sheet',(#42));");
    EXPECT_TRUE(StepLineIs(lines[44], "APPLICATION_CONTEXT("));
    // Entity 44 of an empty document, moved up by 43, and the shell model is now in its list.
    EXPECT_EQ(lines[87], "#87=MANIFOLD_SURFACE_SHAPE_REPRESENTATION('NONE',(#43),#77) ;");
}

// Starting a mesh drops the quads collected so far, while ending one writes them but keeps them.
// The two ends after the first quad therefore each write a shell with that face, and the restarted
// mesh writes an empty third one.
TEST(CSTEPRenderer, QuadsWaitForTheirMeshAndAreWrittenByEachEndOfIt)
{
    testsupport::ScratchFolder folder;
    const Point3d a(0, 0, 0), b(1000, 0, 0), c(0, 0, 1000);
    const std::string text = WriteStepDocument(folder / "q.step", [&](CSTEPRenderer& w) {
        MeshWriter& mesh = w;
        mesh.StartPolyFaceMesh();
        w.WriteFace(a, b, c, c);
        mesh.EndPolyFaceMesh(CString("ignored"));
        mesh.EndPolyFaceMesh();
        mesh.StartPolyFaceMesh();
        mesh.EndPolyFaceMesh();
        // Left at the end of the document: never written.
        w.WriteFace(a, b, c, c);
    });
    const std::vector<std::string> lines = StepDataLines(text);
    int shells = 0;
    int faces = 0;
    for (const std::string& line : lines) {
        shells += StepLineIs(line, "OPEN_SHELL(") ? 1 : 0;
        faces += StepLineIs(line, "ADVANCED_FACE(") ? 1 : 0;
    }
    EXPECT_EQ(shells, 3);
    // The text is compared from the first quote on, because the entity numbers before it differ.
    EXPECT_EQ(faces, 2);
    // The triangle's collapsed last row: the third boundary curve has four equal points.
    EXPECT_EQ(lines[14].substr(lines[14].find("'")), lines[17].substr(lines[17].find("'")));
    EXPECT_NE(text.find("OPEN_SHELL('',());"), std::string::npos);
}

TEST(CSTEPRenderer, OvalPipeQuartersAreFacesOfOneSplineAlongTheWholeRail)
{
    testsupport::ScratchFolder folder;
    std::vector<Point3d> rails = StepPipeRails(2);
    std::vector<Point3d> placedRails = StepPipeRails(1);
    std::vector<Point3d> axisRails = StepPipeRails(1);
    // No document is started on this writer, so what the calls do to the rails can be seen without
    // any output.
    CSTEPRenderer unopened(CString((folder / "never.step").c_str()));
    unopened.SetOffset(Point3d(100000, 0, 0));
    // Built and converted in place without a file; the five-argument form skips the
    // placement.
    unopened.WriteOvalPipe(CString("p"), placedRails.data(), 1);
    unopened.WriteOvalPipe(CString("p"), axisRails.data(), 1, Point3d(0, 0, 1), Point3d(0, 1, 0));
    // The first rail point has x = 5000. With the offset of 100000 it becomes 105000 model units,
    // or 1050 mm; without the placement it is 50 mm.
    EXPECT_DOUBLE_EQ(placedRails[0].x, 1050.0);
    EXPECT_DOUBLE_EQ(axisRails[0].x, 50.0);

    const std::vector<std::string> lines =
        StepDataLines(WriteStepDocument(folder / "pipe.step", [&](CSTEPRenderer& w) {
            w.WriteOvalPipe(CString("boom"), rails.data(), 2);
        }));
    // Four faces of 4 x 7 + 24 entities, the shell and the model.
    EXPECT_TRUE(StepLineIs(lines[209], "OPEN_SHELL('boom',(#52,#104,#156,#208))"));
    // Each face takes 52 entities, so the faces end at 52, 104, 156 and 208, the shell is 209 and
    // the model 210.
    EXPECT_EQ(lines[210], "#210=SHELL_BASED_SURFACE_MODEL('boom',(#209));");
    // Seven control points of degree 3 need 7 + 3 + 1 = 11 knots, which the multiplicities 4, 1,
    // 1, 1 and 4 add up to. Across the quarter, four points need 8.
    EXPECT_NE(lines[29].find(",(4,1,1,1,4),(4,4),(0.0,0.25000,0.50000,0.75000,1.0),(0.0,1.0),"), std::string::npos)
        << lines[29];
}

TEST(CSTEPRenderer, AFileThatCannotBeCreatedIsReportedOnceAndNothingIsWritten)
{
    platform::CapturingMessageSink sink;
    // The folder doesn't exist, so creating the file fails whatever the rights of the user running
    // the test.
    const std::string path = "/nonexistent-folder-of-the-step-test/out.step";
    CSTEPRenderer writer(CString(path.c_str()));
    writer.StartDocument();
    Point3d line[2] = {{0, 0, 0}, {100, 0, 0}};
    // The later calls must put up with a writer that has no file. A second message from any of
    // them would break the count below.
    writer.WritePolyLine(line, 2);
    writer.WriteFace(line[0], line[1], line[0], line[1]);
    writer.EndDocument();
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_STREQ(sink.Last().caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CSTEPRenderer, ASecondDocumentStartsEmptyAndAnUnfinishedOneLeavesTheOldFile)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder / "two.step";
    std::string second;
    {
        CSTEPRenderer writer(CString(path.c_str()));
        writer.SetExportTime(StepGoldenTime());
        writer.StartDocument();
        writer.WriteLine(Point3d(0, 0, 0), Point3d(100, 0, 0));
        writer.EndDocument();
        // The line of the first document must not reach the second, which the size of 47, the same
        // as for an empty document, confirms.
        writer.StartDocument();
        writer.EndDocument();
        // Read while the writer is still alive, so ending the document has to be enough to
        // complete the file, without help from the destructor.
        platform::ReadTextFile(path.c_str(), second);
    }
    EXPECT_EQ(StepDataLines(second).size(), 47u);
    {
        // Goes out of scope without ending its document. The earlier file has to survive that, so
        // neither starting, drawing nor destroying the writer may replace it.
        CSTEPRenderer unfinished(CString(path.c_str()));
        unfinished.StartDocument();
        unfinished.WriteLine(Point3d(0, 0, 0), Point3d(100, 0, 0));
    }
    std::string after;
    platform::ReadTextFile(path.c_str(), after);
    EXPECT_EQ(after, second);
}

TEST(CSTEPRenderer, OpenCascadeImportsTheCurvesAndFacesAtTheSameSizeInEveryUnit)
{
    testsupport::ScratchFolder folder;
    struct Expected {
        const char* name;
        int edges;
        int faces;
    };
    // The face counts must match exactly, the edge counts are lower limits. The polyline's two
    // edges are its steps with a length, since the repeated point gives none.
    const Expected expected[] = {{"polyline", 2, 0}, {"quad", 4, 1}, {"pipe1", 12, 4}, {"pipe2", 12, 4}};
    for (const Expected& e : expected) {
        const StepGoldenCase* c = nullptr;
        for (const StepGoldenCase& g : StepGoldenCases())
            if (std::string(g.name) == e.name)
                c = &g;
        ASSERT_NE(c, nullptr);
        // Slot 0 holds the millimetre import and slot 1 the metre one, in the order of the loop
        // below.
        testsupport::OcctStepImport imports[2];
        int i = 0;
        for (GlobalSettings::UiUnits_t unit : {GlobalSettings::UNITS_MM, GlobalSettings::UNITS_M}) {
            const StepUnitScope scope(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, unit);
            const std::string path = folder / (std::string(e.name) + std::to_string(i) + ".step");
            WriteStepDocument(path, c->draw);
            imports[i] = testsupport::ImportStep(path);
            ASSERT_TRUE(imports[i].ran) << imports[i].problem;
            // The message takes the first failure from the list, which is safe although the list
            // is normally empty: it is evaluated only when the check fails.
            EXPECT_TRUE(imports[i].fails.empty()) << e.name << ": " << imports[i].fails.front();
            EXPECT_EQ(imports[i].faces, e.faces) << e.name;
            EXPECT_GE(imports[i].edges, e.edges) << e.name;
            ASSERT_TRUE(imports[i].hasBox) << e.name;
            ++i;
        }
        // Both boxes come back in the same unit whatever the file declares, so a wrong unit would
        // show as a factor of 1000. Five decimals of a metre resolve 0.01 mm, and the tolerance
        // leaves room for that rounding.
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(imports[0].box[k], imports[1].box[k], 0.02) << e.name << " " << k;
    }
}

TEST(CSTEPRenderer, OpenCascadeImportsTheReferenceRigAndHullAtTheirTrueSize)
{
    testsupport::ScratchFolder folder;
    // Rig and hull are made once and drawn into both files, so a difference between the boxes can
    // come only from the unit.
    const std::unique_ptr<CRigData> rig = referencedesigns::MakeRig();
    const std::unique_ptr<CHullData> hull = referencedesigns::MakeHull();
    testsupport::OcctStepImport imports[2];
    int i = 0;
    for (GlobalSettings::UiUnits_t unit : {GlobalSettings::UNITS_MM, GlobalSettings::UNITS_M}) {
        const StepUnitScope scope(&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, unit);
        const std::string path = folder / ("boat" + std::to_string(i) + ".step");
        WriteStepDocument(path, [&](CSTEPRenderer& w) {
            rig->DrawMesh(w);
            hull->DrawMesh(w, 0.0);
        });
        imports[i] = testsupport::ImportStep(path);
        ASSERT_TRUE(imports[i].ran) << imports[i].problem;
        EXPECT_TRUE(imports[i].fails.empty()) << imports[i].fails.front();
        EXPECT_GT(imports[i].faces, 0);
        EXPECT_GT(imports[i].edges, 0);
        ASSERT_TRUE(imports[i].hasBox);
        ++i;
    }
    // Agreement between the two files would not reveal an error of scale common to both, so the
    // height is also held against a real rig's, with 10000 mm as the limit.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(imports[0].box[k], imports[1].box[k], 0.02) << k;
    // A masthead sloop's rig stands over ten metres above its base.
    EXPECT_GT(imports[0].box[5] - imports[0].box[2], 10000.0);
}
