// The per-panel files: Bellac's millimetre outlines and uc's pen and cut commands,
// one file per panel named after the output path and the panel.
#include "output/writers/BellacWriter.h"

#include "CuttingFiles.h"

#include "output/writers/ucWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using cuttingfiles::Chars;
using cuttingfiles::TextOf;

// Writes one pattern named name through w (body draws it); the panel files made.
template <class W, class Body>
std::vector<std::string> PanelFiles(const testsupport::ScratchFolder& dir, W& w, const char* name, Body body)
{
    // Runs a complete document on a writer the caller owns, so options set before the call apply
    // and the same writer can be run again.
    w.StartDocument(0);
    Chars label(name);
    w.StartPattern(Point2d(0.0, 0.0), 0.0, label, Point2d(0.0, 0.0));
    body(w);
    w.EndPattern();
    w.EndDocument();
    // The whole folder is listed, not just what this call wrote, so stray files show up as well.
    // The directory iterator gives no fixed order; a caller expecting more than one file would
    // have to sort.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files.push_back(entry.path().filename().string());
    return files;
}

} // namespace

TEST(BellacWriterTest, PanelFileNamesFollowTheStemAndTheCleanedName)
{
    struct Case {
        bool bellac;
        const char* path;
        const char* name;
        const char* file;
    };
    // The two writers clean names differently: Bellac turns slashes, backslashes and spaces into
    // underscores, while uc turns slashes and backslashes into hyphens and keeps spaces. The
    // extension is matched without regard to case and written in lower case, so job.DAT gives
    // job_A_1.dat.
    const Case cases[] = {
        {true, "job.dat", "A/1 2", "job_A_1_2.dat"},
        {true, "job.DAT", "A\\1", "job_A_1.dat"},
        // Only a matching extension leaves the stem; control characters leave names.
        {true, "job", "B\r\n1", "job_B1.dat"},
        {true, "cut.txt", "C", "cut.txt_C.dat"},
        {false, "job.uc", "A/1", "job_A-1.uc"},
        {false, "job.UC", "A\\1 2\t", "job_A-1 2.uc"},
        {false, "job", "D", "job_D.uc"},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder dir;
        const std::string path = dir / c.path;
        std::vector<std::string> files;
        if (c.bellac) {
            BellacWriter w(CString(path.c_str()), CString("job"), false);
            files = PanelFiles(dir, w, c.name, [](BellacWriter&) {});
            // A second document does not shorten the stem again.
            files = PanelFiles(dir, w, c.name, [](BellacWriter&) {});
        } else {
            ucWriter w(CString(path.c_str()), CString("job"), 1.0, 1.0, false);
            files = PanelFiles(dir, w, c.name, [](ucWriter&) {});
            files = PanelFiles(dir, w, c.name, [](ucWriter&) {});
        }
        // Comparing the whole list shows that the second document wrote to the first one's file
        // and added none: a stem cut twice or a changed name would leave two entries.
        EXPECT_EQ(files, std::vector<std::string>{c.file}) << c.path << " " << c.name;
    }
}

// Only cut lines reach a Bellac file, placed and in millimetres, one "x, y" a line;
// splines go in as DXF-style polylines.
TEST(BellacWriterTest, CutLinesInMillimetresAndSplinesAsPolylines)
{
    testsupport::ScratchFolder dir;
    BellacWriter w(CString((dir / "job.dat").c_str()), CString(""), false);
    w.StartDocument(0);
    Chars name("A"), cut("cut"), plot("plot"), ref("ref"), label("label"), text("A");
    w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
    // The end point (100000, 50000) is divided by 100 and comes out as 1000, 500. The first cut
    // line gives it second; the reversed one further down gives it first.
    Point2d line[] = {{0.0, 0.0}, {100000.0, 50000.0}};
    w.WritePolyLine(cut, 1, 0, line, 2, false);
    w.WritePolyLine(plot, 0, 0, line, 2, false);
    w.WritePolyLine(ref, 0, 0, line, 2, false);
    w.WriteNativeString(label, text, Point2d(0.0, 0.0), 0.0, 1000.0);
    w.WritePolyLine(cut, 1, 0, line, 2, true);
    // The kind filter for straight lines does not hold for splines: this plot spline reaches the
    // file, on layer 8, although the plot polyline above it does not.
    w.WritePolySpline(plot, 0, 0, line, 2, true);
    w.EndPattern();
    Chars turned("B");
    w.StartPattern(Point2d(1000.0, 0.0), 90.0, turned, Point2d(0.0, 0.0));
    w.WritePolyLine(cut, 1, 0, line, 2, false);
    w.EndPattern();
    w.EndDocument();
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(dir / "job_A.dat"),
              cuttingfiles::Crlf("0, 0\n1000, 500\n1000, 500\n0, 0\n"
                                 "0\nPOLYLINE\n8\n8\n62\n8\n66\n1\n6\nCONTINUOUS\n"
                                 "0\nVERTEX\n8\n8\n10\n0.0000\n20\n0.0000\n"
                                 "0\nVERTEX\n8\n8\n10\n1000.0000\n20\n500.0000\n0\nSEQEND\n"));
    // A turn by 90 degrees takes (100000, 50000) to (-50000, 100000); adding the origin's x of
    // 1000 gives -49000, written as -490, 1000. The start point is the origin itself, written as
    // 10, 0.
    EXPECT_EQ(TextOf(dir / "job_B.dat"), "10, 0\n-490, 1000\n");
}

TEST(BellacWriterTest, AFileThatCannotBeCreatedSkipsOnlyItsPanel)
{
    // The sink is set up before the writer so that the messages about the files land in it, where
    // they can be counted.
    platform::CapturingMessageSink sink;
    testsupport::ScratchFolder dir;
    BellacWriter w(CString((dir / "missing/job.dat").c_str()), CString(""), false);
    w.StartDocument(0);
    Chars a("A"), b("B"), cut("cut");
    Point2d line[] = {{0.0, 0.0}, {100000.0, 0.0}};
    for (char* name : {static_cast<char*>(a), static_cast<char*>(b)}) {
        w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
        // Drawing and ending must be harmless while the panel has no file, since the caller goes
        // on with the same calls either way.
        w.WritePolyLine(cut, 1, 0, line, 2, false);
        w.EndPattern();
    }
    w.EndDocument();
    // One message per panel is expected. The count is asserted because the next check indexes the
    // second message.
    ASSERT_EQ(sink.Count(), 2);
    EXPECT_NE(std::string(sink.Messages()[1].text).find("creating file " + (dir / "missing/job_B.dat")),
              std::string::npos);
    // The writer neither creates the missing folder nor falls back to another place in the scratch
    // folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A uc file: header, each line's first point, pen down, the rest, pen up; points are
// inches from the offset times the scales, truncated; the trailer ends the plot.
TEST(ucWriterTest, PenCommandsOfAPanel)
{
    testsupport::ScratchFolder dir;
    ucWriter w(CString((dir / "job.uc").c_str()), CString(""), 1000.0, 1000.0, false);
    w.SetOffset(Point2d(1000.0, 1000.0));
    w.StartDocument(0);
    Chars name("A"), cut("cut"), plot("plot"), upper("Plot"), ref("ref");
    // The panel's placement is not used.
    w.StartPattern(Point2d(99999.0, 5.0), 45.0, name, Point2d(0.0, 0.0));
    // Less the offset of 1000, the first x is 5000 units; 5000 / 2540 inches times 1000 is 1968.5
    // and is cut to 1968. The 2540 units of the other points are one inch, but the product falls
    // just under 1000, so truncation gives 999.
    Point2d line[] = {{6000.0, 1000.0}, {3540.0, 1000.0}, {1000.0, 3540.0}};
    w.WritePolyLine(cut, 1, 0, line, 3, false);
    w.WritePolySpline(plot, 0, 0, line, 2, true);
    w.WritePolyLine(upper, 0, 0, line, 3, false);
    w.WritePolyLine(ref, 0, 0, line, 3, false);
    // A cut line of one point writes nothing, so the pen is not lowered for it. The "Plot" and ref
    // lines above leave no trace either, as the kinds are compared with their case.
    w.WritePolyLine(cut, 1, 0, line, 1, false);
    w.EndPattern();
    w.EndDocument();
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(dir / "job_A.uc"),
              cuttingfiles::Crlf("start_plot\n/* Xscale: 1000.0 Yscale: 1000.0 */\n"
                                 "1968 0 acut\n0 pendown\n999 0 acut\n0 999 acut\n0 penup\n"
                                 "999 0 acut\n1 pendown\n1968 0 acut\n1 penup\n"
                                 "0 penup\n0 0 acut\nend_plot\n"));
}

TEST(ucWriterTest, PenOfEachKindFollowsTheOptions)
{
    struct Case {
        const char* kind;
        bool cutAsPlot;
        bool noDetails;
        const char* pen; // null: the line is not written
    };
    const Case cases[] = {
        {"cut", false, false, "0"}, {"cut", true, false, "1"},   {"fibre", false, false, "0"},
        {"plot", false, false, "1"}, {"plot", false, true, nullptr}, {"Cut", false, false, nullptr},
        {"label", false, false, nullptr},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder dir;
        ucWriter w(CString((dir / "job.uc").c_str()), CString(""), 1.0, 1.0, false);
        // The options are set before PanelFiles starts the document. The first sends cut lines to
        // pen 1 instead of 0, the second drops plot lines.
        w.SetCutAsPlot(c.cutAsPlot);
        w.SetNoDetails(c.noDetails);
        PanelFiles(dir, w, "A", [&](ucWriter& u) {
            Chars kind(c.kind);
            Point2d line[] = {{0.0, 0.0}, {2540.0, 0.0}};
            u.WritePolyLine(kind, 0, 0, line, 2, false);
        });
        const std::string text = TextOf(dir / "job_A.uc");
        // The end point is one inch at scale 1, but it lands just under 1 and is truncated, so
        // both points read 0 0.
        const std::string expected = c.pen ? std::string("0 0 acut\n") + c.pen + " pendown\n0 0 acut\n" + c.pen + " penup\n"
                                           : std::string();
        EXPECT_EQ(text, "start_plot\n/* Xscale: 1.0 Yscale: 1.0 */\n" + expected + "0 penup\n0 0 acut\nend_plot\n")
            << c.kind;
    }
}

TEST(ucWriterTest, InterruptBeforeTheFirstFibrePathAndAtEachNewGroup)
{
    testsupport::ScratchFolder dir;
    ucWriter w(CString((dir / "job.uc").c_str()), CString(""), 1.0, 1.0, false);
    w.StartDocument(0);
    Chars fibre("fibre"), a("A"), b("B");
    Point2d path[] = {{0.0, 0.0}, {2540.0, 0.0}};
    w.StartPattern(Point2d(0.0, 0.0), 0.0, a, Point2d(0.0, 0.0));
    // The second path has the same group as the first and follows it without a stop; the change
    // from 3 to 4 brings the second Interrupt.
    for (int group : {3, 3, 4})
        w.WritePolyLineFiber(fibre, 0, false, path, 2, group);
    w.EndPattern();
    // Each panel starts its fibres afresh.
    w.StartPattern(Point2d(0.0, 0.0), 0.0, b, Point2d(0.0, 0.0));
    // Group 4 was also the last group of panel A, so the Interrupt expected in B shows that the
    // remembered group does not carry over.
    w.WritePolyLineFiber(fibre, 0, false, path, 2, 4);
    w.SetNoFibers(true);
    // With fibres off, the new group 5 must write neither a path nor an Interrupt.
    w.WritePolyLineFiber(fibre, 0, false, path, 2, 5);
    w.EndPattern();
    w.EndDocument();
    const std::string fibrePath = "0 0 acut\n0 pendown\n0 0 acut\n0 penup\n";
    const std::string head = "start_plot\n/* Xscale: 1.0 Yscale: 1.0 */\n";
    const std::string tail = "0 penup\n0 0 acut\nend_plot\n";
    EXPECT_EQ(TextOf(dir / "job_A.uc"),
              head + "Interrupt\n" + fibrePath + fibrePath + "Interrupt\n" + fibrePath + tail);
    EXPECT_EQ(TextOf(dir / "job_B.uc"), head + "Interrupt\n" + fibrePath + tail);
}

// A product beyond the int range or not a number is sent as INT_MIN.
TEST(ucWriterTest, PointsBeyondThePlotterRangeAreSentAsIntMin)
{
    testsupport::ScratchFolder dir;
    // The infinite x scale gives both bad cases: 0 times infinity is not a number, and 5000 units
    // times infinity is infinite. In y, 0 times 1e300 is still 0, while the second point exceeds
    // the int range.
    ucWriter w(CString((dir / "job.uc").c_str()), CString(""), std::numeric_limits<double>::infinity(), 1e300, false);
    PanelFiles(dir, w, "A", [](ucWriter& u) {
        Chars cut("cut");
        Point2d line[] = {{0.0, 0.0}, {5000.0, 5000.0}};
        u.WritePolyLine(cut, 0, 0, line, 2, false);
    });
    const std::string text = TextOf(dir / "job_A.uc");
    EXPECT_NE(text.find("-2147483648 0 acut\n0 pendown\n-2147483648 -2147483648 acut\n"), std::string::npos)
        << text;
}
