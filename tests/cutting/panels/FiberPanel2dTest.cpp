// The fibre panel's records for the machines, against bytes written out by hand: the
// X7MP record with and without its machine, the pattern angle it carries, bounded
// names, and the UD-tape panel record with its tape paths.
#include "cutting/panels/FiberPanel2d.h"

#include "fibres/library/CFiberMachine.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::LittleEndianBytes;
using Line = std::vector<Point2d>;

// A panel whose seam and tabling lines, machine and developed state a test gives it,
// as development would have left them.
class LaidPanel : public FiberPanel2d {
public:
    LaidPanel(const Line& left, const Line& top, const Line& right, const Line& bottom)
        : FiberPanel2d(left, top, right, bottom)
    {
    }
    // The panel keeps the machine as a plain pointer, so the machine has to outlive its use by the
    // panel.
    void LayWith(CFiberMachine* machine, double fibreLength)
    {
        fibreMachine = machine;
        totalFibreLength = fibreLength;
    }
    void DevelopedAsSpinnaker() { spinDevelopment = true; }
    void SetSeam(int edge, const Line& line) { seams[edge] = line; }
    void SetTabs(const std::vector<Line>& lines) { tabs = lines; }
    // A patch outline or internal cut drawn into the panel, with its two numbers.
    void AddNumberedLine(const Line& points, int first, int second)
    {
        auto* line = new extra_line;
        line->points = points;
        line->first = first;
        line->second = second;
        extraLines.push_back(line);
    }

    // An edge without a seam answers null and a count of 0. The pointer leads into the panel's own
    // vector and holds until that seam is set again.
    Point2d* GetSeamPoints(int edge, int& n) override
    {
        n = static_cast<int>(seams[edge].size());
        return n > 0 ? seams[edge].data() : nullptr;
    }

protected:
    // The pointer and count arrays are members because the caller reads them after the return;
    // locals would be gone by then. Each call rebuilds them, which ends the validity of the arrays
    // handed out before.
    Point2d** get_tabs(int* n, int** counts) override
    {
        tabPointers.clear();
        tabCounts.clear();
        for (Line& line : tabs) {
            tabPointers.push_back(line.empty() ? nullptr : line.data());
            tabCounts.push_back(static_cast<int>(line.size()));
        }
        *n = static_cast<int>(tabs.size());
        *counts = tabCounts.data();
        return tabPointers.data();
    }

private:
    Line seams[4];
    std::vector<Line> tabs;
    std::vector<Point2d*> tabPointers;
    std::vector<int> tabCounts;
};

// A line is stored as its point count followed by the points, so an empty line is just a zero
// count.
void PutLine(LittleEndianBytes& b, const Line& line)
{
    b.I32(static_cast<int>(line.size()));
    for (const Point2d& p : line)
        b.Point(p.x, p.y);
}

const Line kLeftLine = {{0, 0}, {0, 3000}};
const Line kTopLine = {{100, 3000}, {2000, 3100}};
const Line kRightLine = {{2000, 0}, {2000, 3100}};
const Line kBottomLine = {{0, 0}, {2000, 0}};
// The bottom seam line falls 45 degrees across the panel; the cut line lies flat.
const Line kBottomSeam = {{0, -50}, {2000, -2050}};
// A seam of a single point shows that short lines are written as they are.
const Line kLeftSeam = {{-50, 0}};
// The second line is empty and must still leave its zero count, while the fourth must not appear
// in the records at all.
const std::vector<Line> kTabs = {{{1, 1}}, {}, {{2, 2}, {3, 3}}, {{9, 9}}};
// This is 45 degrees: the seam falls 2000 over 2000 and the sign is turned. It is worked out in
// floating point here because the tests compare it exactly.
const double kSeamAngle = std::atan(-2000.0 / 2000.0) * -180.0 / modelunits::kPi;

// A panel on the head and the leech with every kind of line, detail and a fibre path.
struct FullPanel {
    testsupport::SettingScope<bool> unflipped{&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false};
    // The machine is declared before the panel, so it is destroyed after the panel that points to
    // it.
    CFiberMachine machine;
    LaidPanel panel{kLeftLine, kTopLine, kRightLine, kBottomLine};

    FullPanel()
    {
        machine.SetName("FM");
        panel.SetHead(true);
        panel.SetLeech(true);
        panel.SetSeam(0, kBottomSeam);
        panel.SetSeam(1, kLeftSeam);
        panel.SetTabs(kTabs);
        panel.AddNumberedLine({{10, 20}, {30, 40}}, 7, -1);
        panel.AddDetailText(Point2d(500, 600), "Job");
    }
};

// The cut, seam and (three) tabling lines and the numbered detail line of FullPanel.
LittleEndianBytes FullOutline()
{
    LittleEndianBytes b;
    PutLine(b, kBottomLine);
    PutLine(b, kLeftLine);
    PutLine(b, kTopLine);
    PutLine(b, kRightLine);
    PutLine(b, kBottomSeam);
    PutLine(b, kLeftSeam);
    // The top and right seams were never set and leave two zero counts.
    PutLine(b, {});
    PutLine(b, {});
    for (int i = 0; i < 3; ++i)
        PutLine(b, kTabs[static_cast<size_t>(i)]);
    b.I32(1);
    PutLine(b, {{10, 20}, {30, 40}});
    b.I32(7).I32(-1);
    return b;
}

TEST(FiberPanel2dTest, X7MPRecordCarriesTheMachineTheSeamAngleAndThreeTabLines)
{
    FullPanel f;
    f.panel.LayWith(&f.machine, 12345.5);
    // The array is made with new[] and passed on without a delete here, so the test gives it up to
    // the panel.
    Point2d* fibre = new Point2d[2]{{1, 2}, {3, 4}};
    f.panel.add_detail_line(fibre, 2, 5, 9);

    LittleEndianBytes expected;
    expected.I32(7).U8(1).Str("Panel 3-2").Point(15000, 20000).F64(kSeamAngle);
    expected.U8(1).U8(0).U8(1).U8(0); // head, foot, leech, luff
    // The machine goes in as an archived object: the class name with its schema number comes ahead
    // of the fields, as for the first object of a class in an archive.
    expected.U8(1).NewClass("CFiberMachine", 6).I32(1).Str("FM").I32(10).I32(30000).I32(0);
    expected.U8(1).U8(0).U8(0).I32(30000).I32(30000).I32(30000).I32(300);
    expected.F64(12345.5).Append(FullOutline());
    expected.I32(1).Str("Job").Point(500, 600);
    expected.I32(0).I32(0);
    // The head configuration 9 comes before the group 5, the other way round from the arguments of
    // add_detail_line.
    expected.I32(1).I32(9).I32(5);
    PutLine(expected, {{1, 2}, {3, 4}});
    expected.U8(0).I32(0);

    Point2d reached;
    const std::vector<BYTE> bytes = testsupport::StoreWith(
        [&](CArchive& ar) { reached = f.panel.WritePanelX7MP(ar, "3-2", Point2d(15000, 20000)); });
    EXPECT_EQ(bytes, expected.b);
    EXPECT_EQ(reached.x, 100.0) << "the next panel is laid out from the top cut line's first point";
    EXPECT_EQ(reached.y, 3000.0);

    // The same call on a loading archive must leave the bytes unread and still answer the layout
    // point.
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive loading(&mem, CArchive::load);
    reached = f.panel.WritePanelX7MP(loading, "3-2", Point2d(0, 0));
    EXPECT_EQ(loading.BytesLeft(), bytes.size()) << "a loading archive is not written to";
    EXPECT_EQ(reached.x, 100.0);
}

TEST(FiberPanel2dTest, SpinnakerPanelWithoutMachineWritesAngleZeroAndNamesCutToTheMachinesField)
{
    // The bottom line rises 500 over 1000, so the zero angle in the record comes from the
    // spinnaker state and not from a level line.
    LaidPanel panel({}, {}, {}, {{0, 0}, {1000, 500}});
    panel.DevelopedAsSpinnaker();
    // "Panel " takes 6 characters and 43 of the 60 letters follow, which makes 49 in all.
    const std::string label(60, 'L');

    LittleEndianBytes expected;
    expected.I32(7).U8(1).Str("Panel " + std::string(43, 'L')).Point(0, 0).F64(0.0);
    expected.U8(0).U8(0).U8(0).U8(0).U8(0).F64(0.0);
    PutLine(expected, {{0, 0}, {1000, 500}});
    // Ten zero counts stand for the left, top and right cut lines, the four seams and the three
    // tabling lines.
    for (int i = 0; i < 3 + 4 + 3; ++i)
        expected.I32(0);
    expected.I32(0).I32(0); // detail lines, texts
    expected.I32(0).I32(0).I32(0).U8(0).I32(0);

    // Starting from (1, 1) shows that the zeros checked below were returned and not left over.
    Point2d reached(1, 1);
    EXPECT_EQ(testsupport::StoreWith(
                  [&](CArchive& ar) { reached = panel.WritePanelX7MP(ar, label.c_str(), Point2d(0, 0)); }),
              expected.b);
    EXPECT_EQ(reached.x, 0.0) << "no top cut line";
    EXPECT_EQ(reached.y, 0.0);
}

TEST(FiberPanel2dTest, PatternAngleFollowsTheBottomSeamLineElseTheCutLine)
{
    LaidPanel panel({}, {}, {}, {{0, 0}, {1000, 1000}});
    // A line rising at 45 degrees gives -45: the angle has the opposite sign to the slope.
    EXPECT_EQ(panel.GetPatternAngle(), std::atan(1.0) * -180.0 / modelunits::kPi) << "the cut line while no seam";
    panel.SetSeam(0, kBottomSeam);
    EXPECT_EQ(panel.GetPatternAngle(), kSeamAngle);
    panel.SetSeam(0, {{5, 5}, {5, 5}});
    EXPECT_EQ(panel.GetPatternAngle(), 0.0) << "a chord of no length";

    // The bottom seam alone is not enough: with no bottom cut line the angle stays 0 although the
    // seam falls at 45 degrees.
    LaidPanel noBottom(kLeftLine, kTopLine, kRightLine, {});
    noBottom.SetSeam(0, kBottomSeam);
    EXPECT_EQ(noBottom.GetPatternAngle(), 0.0) << "no bottom cut line";
}

TEST(FiberPanel2dTest, UDTapeRecordWritesEachPathsPointsOnceStartFlagFirstAndItsTows)
{
    FullPanel f;
    f.panel.LayWith(&f.machine, 99.0); // neither belongs in this record
    f.panel.SetPanelLabel("7");
    CUDTapeConfig tows;
    tows.SetMode(CUDTapeConfig::TOWS_CUSTOM);
    tows.SetLayupAngle(90);
    // Just flag 3 is set, so its position among the hundred flag bytes of the record can be
    // checked.
    for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
        tows.SetTowFlag(i, i == 3);
    const Point2d tape[2] = {{0, 0}, {100, 0}};
    f.panel.AddTapePath(tape, 2, 4, tows, true, false, 2, {{5, 5}});

    LittleEndianBytes expected;
    expected.I32(5).Str("Panel 7").F64(kSeamAngle).U8(1).U8(0).U8(1).U8(0).Append(FullOutline());
    // The fixed start (1) comes before the free end (0), and the path's two points follow once
    // with their count.
    expected.I32(1).I32(4).I32(2).U8(1).U8(0).I32(2).Point(0, 0).Point(100, 0);
    expected.I32(3).I32(2).I32(90).I32(100);
    for (int i = 0; i < 100; ++i)
        expected.U8(i == 3 ? 1 : 0);
    expected.U8(0);
    // The tow extents end the path as a counted line, here with one point.
    PutLine(expected, {{5, 5}});

    EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { f.panel.ExportUDTapePanel(ar); }), expected.b);
}

} // namespace

TEST(FiberPanel2dTest, StripPanelTakesTheStripAndTheMachineKey)
{
    // A machine key the library does not hold leaves the panel without a machine.
    FiberPanel2d p(new Point3i[3]{Point3i(0, 0, 0), Point3i(1000, 0, 0), Point3i(0, 0, 1000)}, 3,
                   new Point3i[1]{Point3i(0, 1, 2)}, 1, 4242);
    EXPECT_EQ(p.GetNumTris(), 1);
    int n = 0;
    EXPECT_NE(p.GetPoints3d(n), nullptr);
    EXPECT_EQ(n, 3);
}
