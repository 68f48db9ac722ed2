// The NestFab nesting job (its settings, sheet and parts, checked against the job's
// schema), the result file (summary, sheets and placements, checked against the
// result's schema) and the replay of the nested sheets through other writers.
#include "output/writers/NestFabXMLWriter.h"

#include "CuttingFiles.h"

#include "output/writers/dxfWriter.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using cuttingfiles::Chars;
using cuttingfiles::Occurrences;

// The nesting settings for a test, every one put back afterwards.
class NestSettingsScope {
public:
    // Takes a copy of each setting that the destructor writes back. A test that changes a further
    // nesting setting needs it added in three places: here, in the destructor and as a field.
    NestSettingsScope()
    {
        const GlobalSettings* s = GetGlobalSettings();
        length = s->GetNestSheetLength();
        width = s->GetNestSheetWidth();
        count = s->GetNestSheetCount();
        part = s->GetNestPartSpacing();
        edge = s->GetNestEdgeSpacing();
        tilt = s->GetNestTiltAngle();
        efficiency = s->GetNestEffTarget();
        seconds = s->GetNestTimeLimit();
        autoClose = s->GetNestAutoClose();
        aligned = s->GetDXFAlignedOutput();
    }
    // Runs on every way out of a test, including an ASSERT that returns early, so changed settings
    // do not leak into the next test.
    ~NestSettingsScope()
    {
        GlobalSettings* s = GetGlobalSettings();
        s->SetNestSheetLength(length);
        s->SetNestSheetWidth(width);
        s->SetNestSheetCount(count);
        s->SetNestPartSpacing(part);
        s->SetNestEdgeSpacing(edge);
        s->SetNestTiltAngle(tilt);
        s->SetNestEffTarget(efficiency);
        s->SetNestTimeLimit(seconds);
        s->SetNestAutoClose(autoClose);
        s->SetDXFAlignedOutput(aligned);
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    NestSettingsScope(const NestSettingsScope&) = delete;
    NestSettingsScope& operator=(const NestSettingsScope&) = delete;

private:
    double length, width, part, edge, tilt, efficiency, seconds;
    int count;
    bool autoClose, aligned;
};

// Reads the raw bytes, because the job file has bare LF line ends, which TextOf would report as
// failures.
std::string NestFile(const std::string& path) { return testsupport::ScratchFolder::ReadBytes(path); }

// xmllint validates the file against the schema tests/data/output/<schema>.
::testing::AssertionResult SchemaAccepts(const std::string& path, const std::string& schema)
{
    // Checked beforehand, so that a missing tool gets its own message and is not mistaken for a
    // file that breaks the schema.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        return ::testing::AssertionFailure() << "xmllint is not installed (scripts/install-deps)";
    // Errors go to stderr, so 2>&1 is what brings them into the failure message; --noout keeps the
    // document itself out of it, and --nonet forbids fetching anything over the network.
    const std::string command = "xmllint --noout --nonet --schema '" +
                                testsupport::GoldenPath("output/" + schema) + "' '" + path + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    // Reads to the end before pclose, so that xmllint can write all its messages and finish with
    // its own exit status.
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    // A pipe that could not be opened counts as a failure, with no output to show.
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    if (status != 0)
        return ::testing::AssertionFailure() << path << " does not follow " << schema << ":\n" << output;
    return ::testing::AssertionSuccess();
}

// Two recorded panels: "P1" with two cut lines, two plot lines and a label, "P2"
// with no line at all.
void RecordTwoParts(NestFabXMLWriter& w)
{
    Chars p1("P1"), p2("P2"), cut("cut"), plot("plot"), label("label"), text("A1");
    w.StartPattern(Point2d(1000.0, 2000.0), 30.0, p1, Point2d(0.0, 50000.0));
    Point2d outline[] = {{0.0, 0.0}, {100000.0, 0.0}, {100000.0, 50000.0}, {0.0, 50000.0}};
    // Only the first three of the four corners are passed, which makes two segments of the
    // outline.
    w.WritePolyLine(cut, 1, 3, outline, 3, false);
    // Starts at the third corner and passes the last two with the reverse flag set, so the tests
    // can see where the reversal is applied: in the job's segments, but not in the replayed call.
    w.WritePolyLine(cut, 1, 4, outline + 2, 2, true);
    w.WritePolyLine(plot, 0, 0, outline, 2, false);
    w.WritePolySpline(plot, 0, 0, outline + 1, 2, false);
    w.WriteNativeString(label, text, Point2d(500.0, 600.0), 0.5, 2000.0);
    w.EndPattern();
    // A part without lines shows that the job still gets a cluster with an empty outline, and that
    // a replay still closes that outline.
    w.StartPattern(Point2d(0.0, 0.0), 0.0, p2, Point2d(0.0, 0.0));
    w.EndPattern();
}

// A result file as the nesting program writes it.
const char* const kResult = R"(<?xml version="1.0" encoding="utf-8"?>
<MyNestingResult>
  <ImportedJob Name="job"/>
  <Metadata/>
  <Placement Name="P1" X="1" Y="1" Angle="0" Mirrored="False"/>
  <NestResult SheetsNested="2" PartsNested="3" PartsUnplaced="1" Util="71.5"/>
  <NestedSheets>
    <Sheet Name="Table" Length="3000" Width="1500">
      <Placement Name="P1" X="100.5" Y="20" Angle="1.570796326794895" Mirrored="True"/>
      <Placement Name="Ghost" X="0" Y="0" Angle="0" Mirrored="False"/>
      <Placement Name="P2" X="300" Y="400" Angle="0" Mirrored="False"/>
    </Sheet>
    <Sheet Name="Table">
      <Placement Name="P1" X="10" Y="10" Angle="0"/>
      <Placement Name="P2" X="1e1" Y="oops" Angle="0" Mirrored="False"/>
      <Placement Name="P1" X="5" Y="6" Angle="3.14159265358979" Mirrored="true"/>
    </Sheet>
  </NestedSheets>
  <UnplacedParts>
    <Unplaced Name="P9"/>
  </UnplacedParts>
</MyNestingResult>
)";

// The recording writer keeps the file name and the write-final flag it had at each
// call, so that the order of SetFilename, StartDocument and SetWriteFinal shows.
class NestTarget : public testsupport::RecordingPanelWriter {
public:
    int StartDocument(int option) override
    {
        // Both values are noted before the base class is called, so they show the state that the
        // caller had set up by then.
        files.push_back(std::string(filename));
        finalAtStart.push_back(writeFinal);
        return RecordingPanelWriter::StartDocument(option);
    }
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override
    {
        finalAtPattern.push_back(writeFinal);
        // Samples the global setting during the replay, since its value afterwards would not show
        // a temporary change.
        alignedAtPattern.push_back(GetGlobalSettings()->GetDXFAlignedOutput());
        return RecordingPanelWriter::StartPattern(origin, angle, name, yRange);
    }
    std::vector<std::string> files;
    std::vector<bool> finalAtStart, finalAtPattern, alignedAtPattern;
};

} // namespace

TEST(NestFabXMLWriterTest, JobHoldsTheSettingsTheSheetAndAClusterPerPanel)
{
    NestSettingsScope settings;
    GlobalSettings* s = GetGlobalSettings();
    // Lengths truncated to whole model units before they become millimetres.
    s->SetNestSheetLength(300000.7);
    s->SetNestSheetWidth(150000.0);
    s->SetNestSheetCount(3);
    // 500.9 is cut to 500 model units, which is 5 mm. It appears in the job as both InitialSpacing
    // and MinSpacing.
    s->SetNestPartSpacing(500.9);
    s->SetNestEdgeSpacing(1000.0);
    // Given in degrees and written in radians: 90 becomes 1.570796.
    s->SetNestTiltAngle(90.0);
    s->SetNestEffTarget(80.0);
    // Unlike the lengths, the seconds are rounded to the nearest whole number: 59.6 becomes 60.
    s->SetNestTimeLimit(59.6);
    s->SetNestAutoClose(false);
    testsupport::ScratchFolder dir;
    const std::string path = dir / "job.xml";
    NestFabXMLWriter w(CString(path.c_str()), CString("job"), false);
    w.StartDocument(0);
    RecordTwoParts(w);
    w.EndDocument();

    // The sheet measures 3000 by 1500 mm, because 100 model units make a millimetre. P1's recorded
    // origin and its 30 degrees are not in the job: each cluster is at 0,0 with the same fixed
    // angle. The plot lines and the label are left out as well.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<MyNestingData Version=\"1.0\" ID=\"VendorID\">"
        "<Settings Units=\"mm\" InitialSpacing=\"5.000000\" MinSpacing=\"5.000000\" EdgeSpacing=\"10.000000\" "
        "DisableMirrorOption=\"False\" ExitAfterBuy=\"False\" StartNesting=\"True\" OfferDXFSave=\"False\" "
        "SuppressImportErrors=\"True\" SaveXMLOnExit=\"True\" NestingEfficiencyToReach=\"80.000000\" "
        "NestingTimeMaxSeconds=\"60\" Tilt=\"1.570796\"/>"
        "<Metadata/>"
        "<Sheets><Sheet Name=\"Table\" Quantity=\"3\" X=\"0.0\" Y=\"0.0\"><External>"
        "<Line X1=\"0.0\" Y1=\"0.0\" X2=\"3000.000000\" Y2=\"0.0\"/>"
        "<Line X1=\"3000.000000\" Y1=\"0.0\" X2=\"3000.000000\" Y2=\"1500.000000\"/>"
        "<Line X1=\"3000.000000\" Y1=\"1500.000000\" X2=\"0.0\" Y2=\"1500.000000\"/>"
        "<Line X1=\"0.0\" Y1=\"1500.000000\" X2=\"0.0\" Y2=\"0.0\"/>"
        "</External></Sheet></Sheets>"
        "<Parts>"
        "<Cluster Name=\"P1\" X=\"0\" Y=\"0\" Angle=\"3.141592654\" AngleSetting=\"Incremental\" CanMirror=\"False\" "
        "Quantity=\"1\"><Part Name=\"P1\"><External>"
        "<Line X1=\"0.000000\" Y1=\"0.000000\" X2=\"1000.000000\" Y2=\"0.000000\"/>"
        "<Line X1=\"1000.000000\" Y1=\"0.000000\" X2=\"1000.000000\" Y2=\"500.000000\"/>"
        // The reversed line runs from its last point to its first.
        "<Line X1=\"0.000000\" Y1=\"500.000000\" X2=\"1000.000000\" Y2=\"500.000000\"/>"
        "</External></Part></Cluster>"
        "<Cluster Name=\"P2\" X=\"0\" Y=\"0\" Angle=\"3.141592654\" AngleSetting=\"Incremental\" CanMirror=\"False\" "
        "Quantity=\"1\"><Part Name=\"P2\"><External/></Part></Cluster>"
        "</Parts></MyNestingData>\n";
    EXPECT_EQ(NestFile(path), expected);
    EXPECT_TRUE(SchemaAccepts(path, "nestfab-job.xsd"));
}

TEST(NestFabXMLWriterTest, EmptyJobFollowsTheSchemaWithAnEmptyPartsList)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "empty.xml";
    NestFabXMLWriter w(CString(path.c_str()), CString(""), false);
    w.StartDocument(0);
    w.EndDocument();
    const std::string text = NestFile(path);
    // Only the tail is compared, since the sheet before it depends on whatever settings are in
    // force.
    EXPECT_NE(text.find("</External></Sheet></Sheets><Parts/></MyNestingData>\n"), std::string::npos) << text;
    EXPECT_TRUE(SchemaAccepts(path, "nestfab-job.xsd"));
}

// Only a lower-case 'c' puts segments into the job, yet every line is recorded.
TEST(NestFabXMLWriterTest, OnlyCutLinesBecomeSegmentsButEveryLineIsRecorded)
{
    struct Case {
        const char* kind;
        int points;
        int lines;
    };
    // A cut line of n points makes n - 1 segments, so 4 points give 3 and a single point gives
    // none. A capital "Cut" gives none either, however many points it has.
    const Case cases[] = {{"cut", 4, 3}, {"cut", 1, 0}, {"cut", 0, 0}, {"Cut", 4, 0}, {"plot", 4, 0}, {"ref", 4, 0}};
    for (const Case& c : cases) {
        testsupport::ScratchFolder dir;
        const std::string path = dir / "job.xml";
        NestFabXMLWriter w(CString(path.c_str()), CString(""), false);
        w.StartDocument(0);
        Chars name("P"), kind(c.kind);
        w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
        Point2d points[] = {{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}};
        w.WritePolyLine(kind, 1, 0, points, c.points, false);
        w.EndPattern();
        w.EndDocument();
        const std::string text = NestFile(path);
        // The sheet's four lines come first.
        EXPECT_EQ(Occurrences(text, "<Line "), 4 + c.lines) << c.kind << " " << c.points;
        // Stops before the element access below if the part or its line was not recorded.
        ASSERT_EQ(w.GetParts().size(), 1u);
        ASSERT_EQ(w.GetParts()[0].polylines.size(), 1u);
        EXPECT_EQ(w.GetParts()[0].polylines[0].points.size(), static_cast<std::size_t>(c.points));
    }
}

// A path that cannot be created: the box, no file, and the panels still recorded
// for a later replay. A line before any pattern has nowhere to go.
TEST(NestFabXMLWriterTest, UncreatablePathShowsTheBoxAndStillRecords)
{
    platform::CapturingMessageSink sink;
    testsupport::ScratchFolder dir;
    const std::string path = dir / "missing/job.xml";
    NestFabXMLWriter w(CString(path.c_str()), CString(""), false);
    w.StartDocument(0);
    Chars cut("cut");
    Point2d line[] = {{0.0, 0.0}, {1.0, 1.0}};
    // No pattern has been started yet. The count of 4 polylines for P1 further down also proves
    // that this line was not attached to the first part.
    w.WritePolyLine(cut, 1, 0, line, 2, false);
    RecordTwoParts(w);
    EXPECT_EQ(w.EndDocument(), 0);
    // One box for the whole run: neither the patterns nor EndDocument report the failed file
    // again.
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_EQ(std::string(sink.Last().caption), "Error");
    EXPECT_NE(std::string(sink.Last().text).find(" ; creating file " + path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(w.GetParts().size(), 2u);
    // Two cut lines, the plot line and the spline, which is kept in the same list.
    EXPECT_EQ(w.GetParts()[0].polylines.size(), 4u);
    EXPECT_EQ(w.GetParts()[0].texts.size(), 1u);
    EXPECT_EQ(w.GetParts()[0].angle, 30.0);
}

TEST(NestFabXMLWriterTest, ResultGivesSummarySheetsPlacementsAndUnplacedNames)
{
    testsupport::ScratchFolder dir;
    // Not a valid result by the schema: it holds the faults the reader must pass over.
    CString path(dir.WriteBytes("result.xml", kResult).c_str());
    // No document is started and no part recorded; reading a result does not depend on either.
    NestFabXMLWriter w(CString((dir / "job.xml").c_str()), CString(""), false);
    w.ReadNestFabResultXML(path);

    EXPECT_EQ(w.GetUsedSheetCount(), 2);
    EXPECT_EQ(w.GetNestedPartCount(), 3);
    EXPECT_EQ(w.GetSkippedPartCount(), 1);
    EXPECT_DOUBLE_EQ(w.GetNestingUtil(), 71.5);
    ASSERT_EQ(w.GetUnplacedParts().size(), 1u);
    EXPECT_EQ(std::string(w.GetUnplacedParts()[0]), "P9");

    // The placement before any sheet is dropped; so are one lacking Mirrored and one
    // whose Y is no number. Millimetres become model units, radians degrees.
    const std::vector<NestFabXMLWriter::Sheet>& sheets = w.GetSheets();
    ASSERT_EQ(sheets.size(), 2u);
    // "Ghost" is among the three. Names are not compared with the recorded parts while reading;
    // that happens in the replay.
    ASSERT_EQ(sheets[0].placements.size(), 3u);
    const NestFabXMLWriter::Placement& first = sheets[0].placements[0];
    EXPECT_EQ(std::string(first.name), "P1");
    // 100.5 mm times 100 model units.
    EXPECT_DOUBLE_EQ(first.x, 10050.0);
    EXPECT_DOUBLE_EQ(first.y, 2000.0);
    // The file holds pi/2 cut to a limited number of digits, so the angle is compared with a
    // tolerance.
    EXPECT_NEAR(first.angle, 90.0, 1e-9);
    EXPECT_TRUE(first.mirrored);
    // Of the three placements in this sheet only the last survives, so one bad entry does not cost
    // the good ones after it.
    ASSERT_EQ(sheets[1].placements.size(), 1u);
    EXPECT_DOUBLE_EQ(sheets[1].placements[0].x, 500.0);
    EXPECT_FALSE(sheets[1].placements[0].mirrored) << "only \"True\" mirrors";

    // A second read replaces the sheets but keeps adding unplaced names.
    w.ReadNestFabResultXML(path);
    EXPECT_EQ(w.GetSheets().size(), 2u);
    EXPECT_EQ(w.GetUnplacedParts().size(), 2u);
}

TEST(NestFabXMLWriterTest, MissingOrMalformedResultIsReportedAndKeepsWhatWasRead)
{
    testsupport::ScratchFolder dir;
    NestFabXMLWriter w(CString((dir / "job.xml").c_str()), CString(""), false);
    CString missing((dir / "none.xml").c_str());
    // The reader reports on standard output and not through a message box, so the capture is put
    // tightly around the one call.
    testing::internal::CaptureStdout();
    w.ReadNestFabResultXML(missing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open " + missing.str() + "\n");

    // libxml2 reads in chunks: the fault lies past the first few, after the nodes read.
    std::string document = "<R><NestResult SheetsNested=\"4\" Util=\"x\"/><Sheet Name=\"S\">"
                           "<Placement Name=\"P\" X=\"1\" Y=\"2\" Angle=\"0\" Mirrored=\"False\"/>";
    // The filler adds 11 bytes a time, 11000 in all, and so moves the fault well away from the
    // nodes that are to be kept.
    for (int i = 0; i < 1000; ++i)
        document += "<Metadata/>";
    // Closing R while the Sheet element is still open is the fault.
    CString broken(dir.WriteBytes("broken.xml", document + "</R>").c_str());
    testing::internal::CaptureStdout();
    w.ReadNestFabResultXML(broken);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), broken.str() + " : failed to parse\n");
    EXPECT_EQ(w.GetUsedSheetCount(), 4);
    EXPECT_EQ(w.GetNestingUtil(), 0.0) << "a bad number is not taken";
    ASSERT_EQ(w.GetSheets().size(), 1u);
    // The sheet and its placement are stored as they are met, so they stay although the end of the
    // sheet never came.
    EXPECT_EQ(w.GetSheets()[0].placements.size(), 1u);
}

TEST(NestFabXMLWriterTest, NestedSheetsReplayThePartsIntoOneFilePerSheet)
{
    NestSettingsScope settings;
    // Set to true on purpose: the false values expected at each pattern then prove that the replay
    // switches the setting off itself.
    GetGlobalSettings()->SetDXFAlignedOutput(true);
    testsupport::ScratchFolder dir;
    NestFabXMLWriter w(CString((dir / "job.xml").c_str()), CString(""), false);
    w.StartDocument(0);
    RecordTwoParts(w);
    w.EndDocument();
    CString result(dir.WriteBytes("result.xml", kResult).c_str());
    // The order matters: the parts are recorded first, then the placements are read, and
    // WriteNestedFrames brings the two together by part name.
    w.ReadNestFabResultXML(result);

    NestTarget target;
    platform::CapturingMessageSink sink;
    w.WriteNestedFrames(&target, CString("/out/base.XML"));
    EXPECT_EQ(sink.Count(), 0) << "the placement of no recorded part is skipped in silence";
    // Both sheets are called "Table", so the running number from 1 is what keeps the second file
    // from replacing the first. The ending is dropped although it is in capitals, and the target's
    // own takes its place.
    EXPECT_EQ(target.files, (std::vector<std::string>{"/out/base_Table1.rec", "/out/base_Table2.rec"}));
    // The flag is still off at the first StartDocument but on by the first pattern, and it stays
    // on for the second sheet. Setting it earlier or clearing it between sheets would break one of
    // these two checks.
    EXPECT_EQ(target.finalAtStart, (std::vector<bool>{false, true}));
    EXPECT_EQ(target.finalAtPattern, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(target.alignedAtPattern, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(GetGlobalSettings()->GetDXFAlignedOutput()) << "the setting is restored";

    std::vector<std::string> ops;
    for (const auto& c : target.calls)
        ops.push_back(c.op);
    // Sheet 1: P1 (the ghost skipped), P2; sheet 2: P1. P1's outline ends before its
    // first plot line, P2's (no line at all) at once; the texts come last.
    const std::vector<std::string> p1 = {"StartPattern",  "WritePolyLine", "WritePolyLine",    "EndOutline",
                                         "WritePolyLine", "WritePolyLine", "WriteNativeString", "EndPattern"};
    std::vector<std::string> expected = {"StartDocument"};
    expected.insert(expected.end(), p1.begin(), p1.end());
    expected.insert(expected.end(), {"StartPattern", "EndOutline", "EndPattern", "EndDocument", "StartDocument"});
    expected.insert(expected.end(), p1.begin(), p1.end());
    expected.push_back("EndDocument");
    EXPECT_EQ(ops, expected);

    const auto starts = target.Of("StartDocument");
    // The skipped ghost is counted too, so this number can be higher than the number of patterns
    // that follow.
    EXPECT_EQ(starts[0].code1, 3) << "the sheet's number of placements";
    const auto patterns = target.Of("StartPattern");
    EXPECT_EQ(patterns[0].text, "P1");
    // Position and angle come from the placement, 100.5 mm and pi/2, and replace the 1000 units
    // and 30 degrees that P1 was recorded with.
    EXPECT_DOUBLE_EQ(patterns[0].origin.x, 10050.0);
    EXPECT_NEAR(patterns[0].angle, 90.0, 1e-9);
    EXPECT_EQ(patterns[0].range.x, 0.0);
    // P1 was recorded with a range up to 50000, but the replay passes zeros.
    EXPECT_EQ(patterns[0].range.y, 0.0);
    // Collects the calls of both sheets in order, so indexes 0 to 3 are P1's four lines on the
    // first sheet.
    const auto lines = target.Of("WritePolyLine");
    EXPECT_EQ(lines[1].layer, "cut");
    EXPECT_EQ(lines[1].code2, 4);
    EXPECT_TRUE(lines[1].flag) << "the reverse flag passes unchanged";
    EXPECT_EQ(lines[3].layer, "plot") << "a spline is replayed as a line";
    const auto texts = target.Of("WriteNativeString");
    EXPECT_EQ(texts[0].text, "A1");
    EXPECT_DOUBLE_EQ(texts[0].height, 2000.0);
}

// A sheet's name comes from outside: it cannot lead a file out of the base's folder,
// and only a trailing ".xml" of the base name goes.
TEST(NestFabXMLWriterTest, SheetNamesBecomeSafeFileNames)
{
    // The entity &#10; is a line feed inside the name. None of the sheets has a placement, yet
    // each still gets its file.
    const std::string result = "<R><Sheet Name=\"../../etc/x\"/><Sheet Name=\"a\\b&#10;c\"/><Sheet Name=\"..\"/></R>";
    NestFabXMLWriter w(CString("job.xml"), CString(""), false);
    // This overload parses the text from memory, so no result file is needed.
    EXPECT_TRUE(w.ReadNestFabResultXML(result.data(), result.size()));
    NestTarget target;
    w.WriteNestedFrames(&target, CString("/jobs/v1.xml.d/base.xml"));
    // Each dot, slash and backslash turns into an underscore and the line feed disappears. The
    // name ".." becomes two underscores after the one that joins it to the base, followed by the
    // number 3.
    EXPECT_EQ(target.files, (std::vector<std::string>{"/jobs/v1.xml.d/base_______etc_x1.rec",
                                                      "/jobs/v1.xml.d/base_a_bc2.rec", "/jobs/v1.xml.d/base___3.rec"}));
    // Checks the folder separately from the exact names: the ".xml" inside "v1.xml.d" has to
    // survive, and no name may add or leave a directory level.
    for (const std::string& file : target.files)
        EXPECT_EQ(std::filesystem::path(file).parent_path(), "/jobs/v1.xml.d");
}

TEST(NestFabXMLWriterTest, NestedSheetReplaysIntoTheLayeredDxfWriter)
{
    NestSettingsScope settings;
    testsupport::ScratchFolder dir;
    NestFabXMLWriter w(CString((dir / "job.xml").c_str()), CString(""), false);
    w.StartDocument(0);
    RecordTwoParts(w);
    w.EndDocument();
    CString result(testsupport::GoldenPath("output/nest-result.xml").c_str());
    // This stored result follows the schema, unlike the text with deliberate faults used by the
    // tests above.
    EXPECT_TRUE(SchemaAccepts(result.str(), "nestfab-result.xsd"));
    w.ReadNestFabResultXML(result);
    // One sheet means one output file, the one compared at the end.
    ASSERT_EQ(w.GetSheets().size(), 1u);
    dxfWriter target(CString(""), CString("nested"), false);
    // The ".xml" of the base name goes, and the sheet's name, its number and the DXF ending come
    // in: "nest.xml" leads to "nest_Table1.dxf".
    w.WriteNestedFrames(&target, CString((dir / "nest.xml").c_str()));
    EXPECT_TRUE(cuttingfiles::MatchesGolden(dir / "nest_Table1.dxf", "nest_Table1.dxf"));
}
