// A radial panel written to a cutting-file writer on hand-laid cut lines: the pattern's
// calls in order with the edges' codes and directions, window pieces written in the
// panel's place, the centre option leaving the panel where it was, the plain ply
// pattern, and the label and job text placed against the edges they read by.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"

#include "support/HandCutRadialPanel.h"
#include "support/Points.h"
#include "platform/TextFile.h"

#include "support/RecordingPanelWriter.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::Near;
using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;
using Call = RecordingPanelWriter::Call;
using Line = std::vector<Point2d>;

constexpr int kB = RadialPanel2d::BOTTOM;
constexpr int kL = RadialPanel2d::LEFT;
constexpr int kT = RadialPanel2d::TOP;
constexpr int kR = RadialPanel2d::RIGHT;
constexpr int E = RadialPanel2d::EXTRA;

// The hand-cut panel with its writing state in reach.
class WritePanel : public testsupport::HandCutRadialPanel {
public:
    WritePanel() { spinFlip = false; }
    static Point2d* Copy(const Line& l)
    {
        auto* a = new Point2d[l.size()];
        std::copy(l.begin(), l.end(), a);
        return a;
    }
    void Seam(int slot, const Line& l) { seams.Set(slot, Copy(l), static_cast<int>(l.size())); }
    void Tab(int kind, const Line& l) { tabs.Set(kind, Copy(l), static_cast<int>(l.size())); }
    void PointMark(Point2d p) { extraLines.push_back(new extra_line{{p}, true}); }
    void Text(Point2d p, const char* t) { extraTexts.push_back(new extra_text{p, t}); }
    void WindowPiece(int number) { windowCutPanel = number; }
    // A developed mesh of the given sail points (flat points all at the origin).
    void Mesh(const std::vector<Point3i>& sail)
    {
        FreeDevelopedPoints();
        pointCount = static_cast<int>(sail.size());
        points3d = new Point3i[sail.size()];
        std::copy(sail.begin(), sail.end(), points3d);
        points2d = new Point2d[sail.size()]();
    }
    Point2d LabelUV(double h, double& angle) { return GetLabelPositionUVSimple(h, angle); }
    using RadialPanel2d::alignBottomToTop;
    using RadialPanel2d::flipPanel;
    using RadialPanel2d::flipped;
    using RadialPanel2d::nLeftExtra;
    using RadialPanel2d::nRightExtra;
    using RadialPanel2d::spinFlip;
    using RadialPanel2d::validPly;
};

// 200 mm wide, 1 m tall: a gore standing on its bottom.
void MakeGore(WritePanel& p)
{
    p.Cut(kB, {{0, 0}, {10000, -100}, {20000, 0}});
    p.Cut(kL, {{0, 0}, {0, 100000}});
    p.Cut(kT, {{0, 100000}, {20000, 100000}});
    p.Cut(kR, {{20000, 0}, {20000, 100000}});
}

// A writer that wants each pattern about its centre.
class CentredWriter : public RecordingPanelWriter {
public:
    CentredWriter() : RecordingPanelWriter(false, true) { panelOrigAtCentre = true; }
};

struct RadialWriteSettings : ::testing::Test {
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    SettingScope<bool> detailText{&GlobalSettings::GetDrawDetailText, &GlobalSettings::SetDrawDetailText, true};
    SettingScope<bool> plotSeams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false};
    SettingScope<bool> plotSeamsTemp{&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, false};
    SettingScope<int> height{&GlobalSettings::GetDAZTextHeight, &GlobalSettings::SetDAZTextHeight, 1000};
    const CString separator = GetGlobalSettings()->GetPanelLabelSeparator();
    RadialWriteSettings() { GetGlobalSettings()->SetPanelLabelSeparator("-"); }
    ~RadialWriteSettings() override { GetGlobalSettings()->SetPanelLabelSeparator(separator); }
};

std::vector<std::string> RadialOps(const RecordingPanelWriter& w)
{
    std::vector<std::string> out;
    for (const Call& c : w.calls)
        out.push_back(c.op + (c.layer.empty() ? "" : " " + c.layer) + (c.text.empty() ? "" : " " + c.text));
    return out;
}

const Call* Find(const RecordingPanelWriter& w, const std::string& op, const std::string& layer)
{
    for (const Call& c : w.calls)
        if (c.op == op && c.layer == layer)
            return &c;
    return nullptr;
}

using RadialPanel2dWriting = RadialWriteSettings;

TEST_F(RadialPanel2dWriting, PatternWritesOutlineReferenceLinesTextsAndMarksInOrder)
{
    WritePanel p;
    MakeGore(p);
    p.Seam(kR, {{19000, 0}, {19000, 100000}});
    p.Tab(Panel2d::LEECH, {{18000, 0}, {18000, 100000}});
    p.PointMark(Point2d(5000, 5000));
    p.AddDetailLine(Point2d(1000, 1000), Point2d(2000, 2000));
    p.Text(Point2d(3000, 3000), "BATTEN");
    RecordingPanelWriter w(false, true);
    p.Write(w, "A1", Point2d(7, 8), true, -1);

    EXPECT_EQ(RadialOps(w), (std::vector<std::string>{"StartPattern Panel A1", "WritePolyLine cut", "WritePolyLine cut",
                                                "WritePolyLine cut", "WritePolyLine cut", "EndOutline",
                                                "WritePolyLine ref", "WritePolyLine ref", "WriteNativeString label A1",
                                                "WritePolyLine diamond", "WritePolyLine ref",
                                                "WriteNativeString details BATTEN", "EndPattern"}));
    // Without a pattern the panel is neither turned nor moved: it starts where asked.
    EXPECT_EQ(w.calls[0].origin, Point2d(7, 8));
    EXPECT_EQ(w.calls[0].angle, 0.0);
    EXPECT_EQ(w.calls[0].range, Point2d(-100, 100000));
    // Bottom back, left, top, right back; the cutter starts on the left, ends on the right.
    struct Piece {
        Point2d first;
        int code2;
        bool reverse;
    };
    const Piece pieces[] = {{{0, 0}, 0, true}, {{0, 0}, 1, false}, {{0, 100000}, 0, false}, {{20000, 0}, 2, true}};
    for (int i = 0; i < 4; ++i) {
        const Call& c = w.calls[static_cast<size_t>(i + 1)];
        EXPECT_EQ(c.code1, 1) << i;
        EXPECT_EQ(c.code2, pieces[i].code2) << i;
        EXPECT_EQ(c.flag, pieces[i].reverse) << i;
        EXPECT_EQ(c.points.front(), pieces[i].first) << i;
    }
    EXPECT_EQ(w.Of("WriteNativeString")[0].height, 1000.0);
}

TEST_F(RadialPanel2dWriting, ReferenceLinesFollowTheWriterOrBothPlotSettings)
{
    for (bool canPlot : {false, true}) {
        WritePanel p;
        MakeGore(p);
        p.Seam(kR, {{19000, 0}, {19000, 100000}});
        p.PointMark(Point2d(5000, 5000));
        RecordingPanelWriter w(false, canPlot);
        p.Write(w, "A1", Point2d(0, 0), false, -1);
        EXPECT_EQ(w.Of("WritePolyLine").size(), canPlot ? 6u : 4u) << canPlot;
        EXPECT_TRUE(w.Of("EndPattern").empty()) << "the caller ends the pattern";
    }
    SettingScope<bool> seams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, true};
    SettingScope<bool> temp{&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, true};
    WritePanel p;
    MakeGore(p);
    p.Seam(kR, {{19000, 0}, {19000, 100000}});
    RecordingPanelWriter w(false, false);
    p.Write(w, "A1", Point2d(0, 0), true, -1);
    EXPECT_NE(Find(w, "WritePolyLine", "plot"), nullptr);
}

TEST_F(RadialPanel2dWriting, WindowPiecesAreWrittenUnderTheirOwnNamesInsteadOfThePanel)
{
    WritePanel p;
    MakeGore(p);
    for (int number : {0, 2}) {
        auto* piece = new WritePanel;
        piece->Cut(kB, {{0, 0}, {5000, 0}});
        piece->Cut(kR, {{5000, 0}, {5000, 5000}});
        piece->Cut(kL, {{0, 0}, {5000, 5000}});
        piece->WindowPiece(number);
        p.AddCutChildPanel(piece);
    }
    RecordingPanelWriter w(false, false);
    p.Write(w, "A1", Point2d(0, 0), true, -1);
    const auto patterns = w.Of("StartPattern");
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0].text, "Panel A1");
    EXPECT_EQ(patterns[1].text, "Panel A1-3");
    // A piece is walked from line to touching line: its left runs back to the start.
    const auto cuts = w.Of("WritePolyLine");
    ASSERT_EQ(cuts.size(), 6u);
    EXPECT_EQ(cuts[2].points.front(), Point2d(0, 0));
    EXPECT_TRUE(cuts[2].flag);
}

// Window pieces are walked from line to touching line. The bottom touches only the
// right, whose end meets the left and the top, which touch each other at both ends:
// the walk circles those two and never comes back, so it ends after seven pieces.
TEST_F(RadialPanel2dWriting, ContinuousOutlineThatNeverClosesEndsAfterSevenPieces)
{
    WritePanel p;
    p.Cut(kB, {{0, 0}, {10000, 0}});
    p.Cut(kR, {{10000, 0}, {10000, 10000}});
    p.Cut(kL, {{10000, 10000}, {20000, 20000}});
    p.Cut(kT, {{20000, 20000}, {10000, 10000}});
    int codes[RadialPanel2d::kSlots] = {0, 1, 2, 3, 4, 5, 6};
    RecordingPanelWriter w;
    p.WriteOutlineContinuous(w, codes);
    std::vector<int> slots;
    for (const Call& c : w.Of("WritePolyLine"))
        slots.push_back(c.code2);
    EXPECT_EQ(slots, (std::vector<int>{kB, kR, kL, kT, kL, kT, kL}));
}

TEST_F(RadialPanel2dWriting, CentredOutputLeavesThePanelWhereItWas)
{
    WritePanel p;
    MakeGore(p);
    const Line before = p.CutLine(kR);
    CentredWriter w;
    p.Write(w, "A1", Point2d(100, 0), true, -1);
    EXPECT_EQ(p.CutLine(kR), before);
    // The centre is the mean of the cut lines' ends: (10000, 50000).
    EXPECT_TRUE(Near(w.calls[0].origin, Point2d(10100, 50000), 1e-9));
    EXPECT_TRUE(Near(w.calls[1].points.front(), Point2d(-10000, -50000), 1e-9));
}

// With the knockback cut-out cut, its lines are kept apart from the detail lines. The
// written outline goes round the cut-out and the lines are written with the details;
// the panel itself keeps its corner, and a panel the zone has trimmed already is not
// cut a second time.
TEST_F(RadialPanel2dWriting, KnockbackLinesAreWrittenAndCutOutOfTheOutlineOnly)
{
    SettingScope<bool> cutOut{&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout, true};
    // Across the corner at the left end of the bottom.
    const Line knockback{{-1000, 21000}, {12000, -2000}};
    const auto outline = [](const RecordingPanelWriter& w) {
        std::vector<Point2d> points;
        for (const Call& c : w.calls)
            if (c.op == "WritePolyLine" && c.layer == "cut")
                points.insert(points.end(), c.points.begin(), c.points.end());
        return points;
    };
    const auto has = [](const std::vector<Point2d>& points, Point2d q) {
        for (const Point2d& p : points)
            if ((p - q).norm() < 1.0)
                return true;
        return false;
    };

    WritePanel p;
    MakeGore(p);
    p.AddEdgeDetailLine(WritePanel::Copy(knockback), 2);
    ASSERT_EQ(p.GetEdgeExtraLines().size(), 1u);
    std::vector<Line> before;
    for (int s = 0; s < RadialPanel2d::kSlots; ++s)
        before.push_back(p.CutLine(s));

    RecordingPanelWriter w(false, true);
    p.Write(w, "A1", Point2d(0, 0), true, -1);
    const std::vector<Point2d> cut = outline(w);
    EXPECT_FALSE(has(cut, Point2d(0, 0))) << "the corner behind the knockback is cut off";
    // The outline follows the knockback from the left to the bottom.
    const Point2d along = knockback[1] - knockback[0];
    int onKnockback = 0;
    for (const Point2d& q : cut)
        onKnockback += std::fabs(along.perp_dot(q - knockback[0])) / along.norm() < 1.0 ? 1 : 0;
    EXPECT_GE(onKnockback, 2);
    EXPECT_TRUE(has(cut, Point2d(0, 21000 - 23000.0 / 13.0)));
    bool lineWritten = false;
    for (const Call& c : w.calls)
        lineWritten = lineWritten || (c.layer == "ref" && c.points == knockback);
    EXPECT_TRUE(lineWritten);
    for (int s = 0; s < RadialPanel2d::kSlots; ++s)
        EXPECT_EQ(p.CutLine(s), before[static_cast<size_t>(s)]) << "slot " << s;

    // Trimmed by the zone, the panel's own lines are written as they are.
    ASSERT_TRUE(p.TrimKnockbackCutout(-1, true, false));
    std::vector<Point2d> trimmed;
    for (int slot : {kB, kL, kT, kR}) {
        const Line l = p.CutLine(slot);
        trimmed.insert(trimmed.end(), l.begin(), l.end());
    }
    RecordingPanelWriter again(false, true);
    p.Write(again, "A1", Point2d(0, 0), true, -1);
    const std::vector<Point2d> written = outline(again);
    EXPECT_EQ(written.size(), trimmed.size());
    for (const Point2d& q : trimmed)
        EXPECT_TRUE(has(written, q));
}

TEST_F(RadialPanel2dWriting, LabelReadsAlongTheBottomTheRightSeamOrTheLeft)
{
    const double h = 1000.0;
    struct Case {
        const char* what;
        void (*setup)(WritePanel&);
        bool written;
        Point2d position;
        double angle;
    };
    const Case cases[] = {
        // The bottom's first chord, 40 mm along it and 3 mm up.
        {"a long bottom", [](WritePanel&) {}, true, Point2d(4000, 300), 0.0},
        {"a foot panel's bottom from its first point", [](WritePanel& p) { p.SetFoot(true); }, true,
         Point2d(3000, 300), 0.0},
        // A bottom no longer than four radial seams: up the right seam, inside it.
        {"a short bottom, along the right seam",
         [](WritePanel& p) {
             p.SetSeamWidths(CPanelSeamData(0, 6000, 0));
             p.Seam(kR, {{19000, 0}, {19000, 100000}});
         },
         true, Point2d(19000 + h + 100, 4000), modelunits::kHalfPi},
        // Without a right seam: along the left cut from its second point (the first
        // serves only a seamed left), 1 mm to the side of its direction.
        {"a short bottom, along the left", [](WritePanel& p) { p.SetSeamWidths(CPanelSeamData(0, 6000, 0)); }, true,
         Point2d(-100, 104000), modelunits::kHalfPi},
        {"no line on the chosen edge",
         [](WritePanel& p) {
             p.SetCut(kB, nullptr, 0);
             p.SetCut(kL, nullptr, 0);
         },
         false, Point2d(0, 0), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePanel p;
        MakeGore(p);
        p.Cut(kB, {{0, 0}, {20000, 0}});
        c.setup(p);
        RecordingPanelWriter w;
        p.WritePanelLabel(w, "A1");
        const auto labels = w.Of("WriteNativeString");
        ASSERT_EQ(labels.size(), c.written ? 1u : 0u);
        if (!c.written)
            continue;
        EXPECT_EQ(labels[0].layer, "label");
        EXPECT_TRUE(Near(labels[0].origin, c.position, 1e-6)) << labels[0].origin.x << "," << labels[0].origin.y;
        EXPECT_NEAR(labels[0].angle, c.angle, 1e-12);
    }
}

TEST_F(RadialPanel2dWriting, MirroredFootLabelTurnsToReadFromTheBottomsEnd)
{
    WritePanel p;
    MakeGore(p);
    p.Cut(kB, {{0, 0}, {10000, 0}, {19000, 0}});
    p.SetFoot(true);
    p.flipped = true;
    RecordingPanelWriter w;
    p.WritePanelLabel(w, "A1");
    // From the last point back along the bottom (angle pi), 30 mm in on a short bottom,
    // 3 mm across to the panel's side.
    const Call label = w.Of("WriteNativeString").at(0);
    EXPECT_NEAR(label.angle, modelunits::kPi, 1e-12);
    EXPECT_TRUE(Near(label.origin, Point2d(16000, -300), 1e-6));
}

TEST_F(RadialPanel2dWriting, JobTextGoesUnderTheTopWhenItFitsElseAlongTheLeft)
{
    struct Case {
        Line top;
        Line left;
        Point2d position;
        double angle;
    };
    // "J42" at 1000 high is 3000 long: under a 20000 top's middle, 12 mm down; under a
    // top too short for it, ending 3000 back from the left's top end and 13 mm inside,
    // along the left.
    const double lean = std::atan(100.0);
    const Case cases[] = {
        {{{0, 100000}, {20000, 100000}}, {{0, 0}, {0, 100000}}, {10000, 98800}, 0.0},
        {{{1000, 100000}, {3000, 100000}}, {{0, 0}, {1000, 100000}},
         Point2d(1000, 100000) + Point2d(-3000, -1300).rotate(lean), lean},
    };
    for (const Case& c : cases) {
        WritePanel p;
        MakeGore(p);
        p.Cut(kT, c.top);
        p.Cut(kL, c.left);
        p.SetHead(true);
        p.SetLuff(true);
        p.SetJobDetailText("J42");
        RecordingPanelWriter w;
        p.Write(w, "A1", Point2d(0, 0), true, -1);
        const Call* job = Find(w, "WriteNativeString", "jobNum");
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->text, "J42");
        EXPECT_TRUE(Near(job->origin, c.position, 1e-6)) << job->origin.x << "," << job->origin.y;
        EXPECT_NEAR(job->angle, c.angle, 1e-12);
    }
}

TEST_F(RadialPanel2dWriting, PlyPatternKeepsItsNameWritesSlotsSeamsOnPlotAndItsLabel)
{
    WritePanel p;
    MakeGore(p);
    p.Cut(E, {{20000, 100000}, {25000, 110000}});
    p.nRightExtra = 2;
    p.Seam(kB, {{0, 100}, {20000, 100}});
    p.Seam(RadialPanel2d::EXTRA2, {{1, 1}, {2, 2}});
    RecordingPanelWriter w;
    p.WriteSimple(w, "P7", Point2d(5, 5));
    EXPECT_EQ(RadialOps(w), (std::vector<std::string>{"StartPattern P7", "WritePolyLine cut", "WritePolyLine cut",
                                                "WritePolyLine cut", "WritePolyLine cut", "WritePolyLine cut",
                                                "EndOutline", "WritePolyLine plot", "WriteNativeString label P7",
                                                "EndPattern"}));
    // The extra edge after the top, once, written back.
    EXPECT_EQ(w.calls[4].points.front(), Point2d(20000, 100000));
    EXPECT_TRUE(w.calls[4].flag);

    // An extra edge counted on both sides is still one piece of the outline: written
    // forward as the left's second part, and not again after the top.
    p.nLeftExtra = 2;
    RecordingPanelWriter both;
    p.WriteSimple(both, "P7", Point2d(5, 5));
    size_t extra = 0;
    for (const Call& c : both.Of("WritePolyLine"))
        extra += c.layer == "cut" && c.points.front() == Point2d(20000, 100000) ? 1 : 0;
    EXPECT_EQ(extra, 1u);
}

TEST_F(RadialPanel2dWriting, PlyLabelSitsInsideNearTheRightEndOfTheLowestEdgeAcross)
{
    WritePanel empty;
    double angle = 0.25;
    EXPECT_EQ(empty.LabelUV(1000, angle), Point2d(0, 0));
    EXPECT_EQ(angle, 0.25);

    // The bottom is the lowest edge across: 50 mm in from its right end, its direction
    // taken towards that end, 3 mm to the inside.
    WritePanel p;
    MakeGore(p);
    p.Cut(kB, {{0, 0}, {20000, 0}});
    EXPECT_TRUE(Near(p.LabelUV(1000, angle), Point2d(15000, 300), 1e-6));
    EXPECT_NEAR(angle, 0.0, 1e-12);

    // A bottom too short leaves the top, whichever way it runs; the piece lies below
    // it, so the label stands a text height lower.
    for (const Line& top : {Line{{0, 100000}, {20000, 100000}}, Line{{20000, 100000}, {0, 100000}}}) {
        WritePanel q;
        MakeGore(q);
        q.Cut(kB, {{0, 0}, {3000, 0}});
        q.Cut(kT, top);
        EXPECT_TRUE(Near(q.LabelUV(1000, angle), Point2d(15000, 98700), 1e-6)) << top.front().x;
        EXPECT_NEAR(angle, 0.0, 1e-12);
    }

    // A ply aligned bottom to top is labelled there by the writer.
    p.alignBottomToTop = true;
    RecordingPanelWriter w;
    p.WritePanelLabel(w, "P7");
    EXPECT_TRUE(Near(w.Of("WriteNativeString").at(0).origin, Point2d(15000, 300), 1e-6));
}

// The point dump is a text file of the platform's text mode: one line per developed
// sail point, CR LF at each end; an undeveloped panel writes nothing.
TEST(RadialPanel2dDump, OneLinePerDevelopedPointInTextMode)
{
    testsupport::ScratchFolder folder;
    const auto dump = [&folder](WritePanel& p) {
        const std::string path = folder / "points.txt";
        platform::TextFileWriter file(path.c_str());
        p.Dump3dPoints(file.Stream());
        EXPECT_TRUE(file.Commit());
        return testsupport::ScratchFolder::ReadBytes(path);
    };
    WritePanel p;
    EXPECT_EQ(dump(p), "");
    p.Mesh({{0, 0, 0}, {120000, -35, 7}, {-4, 2147483647, -2147483647}});
    EXPECT_EQ(dump(p), "0 (0, 0, 0)\r\n1 (120000, -35, 7)\r\n2 (-4, 2147483647, -2147483647)\r\n");
}

} // namespace
