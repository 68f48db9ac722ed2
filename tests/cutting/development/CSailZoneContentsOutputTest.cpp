// A zone's panels sent out: laid on the cutting sheet by style under the shared label
// counter and the material filter, written from the far end, placed beside a
// neighbour by the panel itself, laid out for the X7MP machine archive, reported as
// text, projected onto the mould; wide labels; the style that spaces a zone; and the
// zone tree placing its zones' panels.
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"

#include "LabelSettings.h"
#include "ZoneBands.h"

#include "geometry/NewArray.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/CapturedFile.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::RecordingPanelWriter;
using Places = std::vector<Point2d>;
using Names = std::vector<std::string>;

// A developed panel of a fixed extent that writes its label, place, material, number
// and index as one pattern, and says what the zone asked of it.
class SheetPanel : public RadialPanel2d {
public:
    explicit SheetPanel(Point2d extent, int subPanels = 0) : m_extent(extent), m_subPanels(subPanels) {}

    Point2d Write(panelWriter& writer, const char* name, Point2d origin, bool, int material) override
    {
        writer.StartPattern(origin, material, const_cast<char*>(name), Point2d(GetPanelNumber(), subPanelNum));
        writer.EndPattern();
        writtenAlignment = alignment;
        return m_extent;
    }
    Point2d ComputeFileExtent(Point2d) override
    {
        ++measuredOnly;
        return m_extent;
    }
    int GetNumSubPanels() override { return m_subPanels; }
    void SetSubPanelData(std::vector<PanelEnums::EnumPanelMaterial_t>, std::vector<PanelEnums::EnumMaterialAlignment_t>,
                         int first) override
    {
        subPanelFirst = first;
    }
    bool GetPositioningOffset(Panel2d*, PanelEnums::EnumZoneStyle_t style, Point2d& offset) override
    {
        askedStyle = style;
        if (!besideNext)
            return false;
        offset = *besideNext;
        return true;
    }
    void WriteMoldProjection(panelWriter* writer, const char* name) override
    {
        writer->StartPattern(Point2d(0, 0), 0, const_cast<char*>(name), Point2d(GetPanelNumber(), subPanelNum));
    }
    double GetEdgeLength(int edge) override { return edges[static_cast<size_t>(edge)]; }
    double GetSeamLength(int edge) override { return edge == 2 ? topSeam : 0.0; }
    Point3i* GetLeft3d(int& n) override { return Copy(left3d, n); }
    Point3i* GetRight3d(int& n) override { return Copy(right3d, n); }
    Point3i* Get3dBottomPoints(int& n) override { return Copy(bottom3d, n); }
    Point3i* Get3dTopPoints(int& n) override { return Copy(top3d, n); }

    int measuredOnly = 0;
    int subPanelFirst = -1;
    std::optional<PanelEnums::EnumZoneStyle_t> askedStyle;
    std::optional<Point2d> besideNext;
    PanelEnums::EnumMaterialAlignment_t writtenAlignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    double edges[5] = {1000.25, 2000.5, 900.0, 2100.75, 0.0};
    double topSeam = 0.0;
    std::vector<Point3i> left3d{{0, 0, 0}, {0, 0, 300}, {400, 0, 300}};
    std::vector<Point3i> right3d{{0, 0, 0}, {0, 0, 1000}};
    std::vector<Point3i> bottom3d{{0, 0, 0}, {3, 4, 0}};
    std::vector<Point3i> top3d{{7, 7, 7}};

private:
    static Point3i* Copy(const std::vector<Point3i>& v, int& n) { return newarray::Copy(v, n); }
    Point2d m_extent;
    int m_subPanels;
};

// The third of three bands of a root (zone label "3"), of one style, holding one
// developed panel per extent; its seams make the material list one entry a panel.
struct SheetZone {
    CSailZone root;
    CSailZone* zone = nullptr;
    std::vector<SheetPanel*> panels;

    SheetZone(PanelEnums::EnumZoneStyle_t style, const std::vector<Point2d>& extents)
    {
        root.SetRoot();
        for (double bottom : {0.0, 0.3, 0.6}) {
            const double top = bottom == 0.6 ? 1.0 : bottom + 0.3;
            root.AddZone(Point2d(0, bottom), Point2d(0, bottom), Point2d(0, top), Point2d(0, top));
        }
        zone = root.GetSubZone(2);
        Contents().SetStyle(style);
        for (size_t i = 1; i < extents.size(); ++i) {
            CSailRadialCut seam(0, Point2d(0, 10.0 * i), Point2d(0, 10.0 * i));
            Contents().AddCut(&seam);
        }
        for (const Point2d& e : extents)
            Push(new SheetPanel(e));
    }
    CSailZoneContents& Contents() { return zone->GetZoneData(); }
    void Push(SheetPanel* panel)
    {
        panels.push_back(panel);
        Contents().PushDeveloped(panel);
    }
    Point2d Write(RecordingPanelWriter& writer, int material, int& counter, Point2d origin = Point2d(100, 200))
    {
        return Contents().WritePanels(writer, zone, material, origin, counter);
    }
};

Names Labels(const RecordingPanelWriter& writer)
{
    Names out;
    for (const auto& c : writer.Of("StartPattern"))
        out.push_back(c.text);
    return out;
}

Places Origins(const RecordingPanelWriter& writer)
{
    Places out;
    for (const auto& c : writer.Of("StartPattern"))
        out.push_back(c.origin);
    return out;
}

TEST(CSailZoneContentsOutputTest, CrossCutPanelsStackUpwardsUnderTheZonesLabelsAndKeepWhereTheyWereWritten)
{
    const LabelSettings settings(0, "-");
    SheetZone z(PanelEnums::ZONE_CROSS_CUT, {{1000, 2000}, {1500, 3000}, {800, 4000}});
    z.Contents().SetPanelNum(6);
    z.Contents().SetAlignment(2, 1);
    RecordingPanelWriter writer;
    int counter = 40;
    const Point2d reached = z.Write(writer, -1, counter);

    EXPECT_EQ(Labels(writer), (Names{"3-1", "3-2", "3-3"}));
    // Each panel starts a gap of 50 mm above the last one's height; the zone reaches
    // the summed steps up and the widest panel across.
    const Places places{{100, 200}, {100, 7200}, {100, 15200}};
    EXPECT_EQ(Origins(writer), places);
    EXPECT_EQ(reached, Point2d(1600, 24000));
    EXPECT_EQ(counter, 40) << "the zone's own numbers leave the shared counter alone";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(writer.Of("StartPattern")[i].range, Point2d(6, static_cast<double>(i))) << "number and index";
        EXPECT_EQ(writer.Of("StartPattern")[i].angle, -1.0) << "the material goes to the panel";
        EXPECT_EQ(z.panels[i]->GetFileOffset(), places[i]);
    }
    EXPECT_EQ(z.panels[1]->askedStyle, PanelEnums::ZONE_CROSS_CUT) << "a panel is asked to place its neighbour";
    EXPECT_FALSE(z.panels[2]->askedStyle) << "the last panel has no neighbour";
    EXPECT_EQ(z.panels[1]->writtenAlignment, PanelEnums::MATERIAL_ALIGNMENT_2);
}

TEST(CSailZoneContentsOutputTest, NothingDevelopedWritesNothing)
{
    CSailZone zone;
    RecordingPanelWriter writer;
    int counter = 3;
    EXPECT_EQ(zone.GetZoneData().WritePanels(writer, &zone, -1, Point2d(100, 200), counter), Point2d(0, 0));
    EXPECT_TRUE(writer.calls.empty());
    EXPECT_EQ(counter, 3);
}

// Running numbers belong to the panels in zone order: one left out by the material
// still takes its number, and one holding sub-panels is always written, its sub-panels
// numbered on from the counter.
TEST(CSailZoneContentsOutputTest, MaterialFilterLeavesPanelsOutButRunningNumbersCountThem)
{
    const LabelSettings settings(1, "-");
    SheetZone z(PanelEnums::ZONE_CROSS_CUT, {{1000, 2000}, {1000, 3000}, {1000, 4000}});
    for (int i : {0, 2})
        z.Contents().SetMaterial(1, i);
    RecordingPanelWriter writer;
    int counter = 12;
    const Point2d reached = z.Write(writer, 1, counter);
    EXPECT_EQ(Labels(writer), (Names{"12", "14"}));
    EXPECT_EQ(counter, 15);
    EXPECT_EQ(z.panels[1]->measuredOnly, 1) << "a panel left out still takes its place";
    EXPECT_EQ(Origins(writer), (Places{{100, 200}, {100, 15200}}));
    EXPECT_EQ(reached.y, 24000.0);

    SheetZone withSub(PanelEnums::ZONE_CROSS_CUT, {{1000, 2000}});
    withSub.Push(new SheetPanel(Point2d(1000, 2000), 3));
    RecordingPanelWriter subWriter;
    counter = 20;
    withSub.Write(subWriter, 1, counter);
    EXPECT_EQ(Labels(subWriter), (Names{"21"})) << "the first panel is of material 0 and is left out";
    EXPECT_EQ(withSub.panels[1]->subPanelFirst, 21);
    EXPECT_EQ(counter, 24) << "the sub-panels take the numbers after the counter";
}

// A vertical zone whose first panel is spin-flipped is written last panel first; each
// panel keeps the number it has in order and the counter moves on by the zone at the
// end; a panel left out takes no number then.
TEST(CSailZoneContentsOutputTest, ASpinFlippedVerticalZoneIsWrittenFromItsFarEnd)
{
    const LabelSettings settings(1, "-");
    SheetZone z(PanelEnums::ZONE_VERTICAL, {{1000, 2000}, {2000, 2000}, {3000, 2000}});
    z.panels[0]->SetSpinFlip();
    z.Contents().SetMaterial(1, 1);
    RecordingPanelWriter writer;
    int counter = 10;
    z.Write(writer, -1, counter);
    EXPECT_EQ(Labels(writer), (Names{"12", "11", "10"}));
    EXPECT_EQ(counter, 13);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(writer.Of("StartPattern")[k].range.y, 2.0 - static_cast<double>(k)) << "the panel's own index";
    EXPECT_EQ(z.panels[2]->GetFileOffset(), Point2d(100, 200));
    // Vertical panels run across by the extent of the panel just written and the gap.
    EXPECT_EQ(Origins(writer), (Places{{100, 200}, {8100, 200}, {15100, 200}}));

    RecordingPanelWriter filtered;
    counter = 10;
    z.Write(filtered, 1, counter);
    EXPECT_EQ(Labels(filtered), (Names{"11"}));
    EXPECT_EQ(counter, 13);
}

// A radial forward zone of a column, spaced as a vertical one, is written from its far
// end; a last panel reaching left of the origin moves the zone right by that reach.
TEST(CSailZoneContentsOutputTest, AForwardColumnZoneStartsRightOfItsLastPanelsLeftReach)
{
    struct Case {
        double lastLeft;
        double firstX;
    };
    for (const Case& c : {Case{-700, 800}, Case{50, 100}}) {
        SCOPED_TRACE(c.lastLeft);
        CSailZone root;
        root.SetRoot();
        root.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0, 0.5), Point2d(0, 0.5));
        CSailZone& upper = *root.AddZone(Point2d(0, 0.5), Point2d(0, 0.5), Point2d(0, 1), Point2d(0, 1));
        CSailZone& column = *upper.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0.5, 0), Point2d(0.5, 0));
        CSailZoneContents& contents = column.GetZoneData();
        contents.SetStyle(PanelEnums::ZONE_RADIAL_FWD);
        contents.SetPanelBorders(&column);
        ASSERT_TRUE(contents.IsBiSplit());
        ASSERT_EQ(contents.GetStyleForSpacing(&column), PanelEnums::ZONE_VERTICAL);
        contents.PushDeveloped(new SheetPanel(Point2d(1000, 2000)));
        auto* last = new SheetPanel(Point2d(1000, 2000));
        // The bulge reaches farther left than either end and is not looked at.
        last->SetCut(RadialPanel2d::BOTTOM, new Point2d[3]{{c.lastLeft, 0}, {-5000, -100}, {900, 0}}, 3);
        contents.PushDeveloped(last);
        RecordingPanelWriter writer;
        int counter = 1;
        contents.WritePanels(writer, &column, -1, Point2d(100, 200), counter);
        ASSERT_EQ(Origins(writer).size(), 2u);
        EXPECT_EQ(Origins(writer).front(), Point2d(c.firstX, 200));
        EXPECT_EQ(last->GetFileOffset(), Point2d(c.firstX, 200)) << "written first";
    }
}

// The wider gap between spinnaker panels follows the flag development sets, not the
// sail's type alone.
TEST(CSailZoneContentsOutputTest, SpinnakerPanelsLieTwiceTheGapApartOnceDevelopedAsSuch)
{
    const LabelSettings settings(0, "-");
    platform::CapturingMessageSink boxes;
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    SheetZone z(PanelEnums::ZONE_CROSS_CUT, {});
    z.Contents().SetSail(&sail);
    z.Contents().DevelopPanels(nullptr, &sail, z.zone, true);
    ASSERT_TRUE(z.Contents().GetSpinnaker());
    z.Contents().DeleteDevPanels();
    z.Push(new SheetPanel(Point2d(1000, 2000)));
    z.Push(new SheetPanel(Point2d(1000, 3000)));
    RecordingPanelWriter writer;
    int counter = 0;
    const Point2d reached = z.Write(writer, -1, counter);
    EXPECT_EQ(Origins(writer), (Places{{100, 200}, {100, 12200}}));
    EXPECT_EQ(reached.y, 2000 + 10000 + 3000 + 10000.0);
}

TEST(CSailZoneContentsOutputTest, APanelThatPlacesItsNeighbourOverridesTheStyleStep)
{
    const LabelSettings settings(0, "-");
    SheetZone z(PanelEnums::ZONE_VERTICAL, {{1000, 2000}, {1000, 2000}, {1000, 2000}});
    z.panels[0]->besideNext = Point2d(-300, 4000);
    RecordingPanelWriter writer;
    int counter = 0;
    z.Write(writer, -1, counter);
    EXPECT_EQ(Origins(writer), (Places{{100, 200}, {-200, 4200}, {5800, 4200}}));

    // A spinnaker's panels are never placed by their neighbours.
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    z.Contents().SetSail(&sail);
    RecordingPanelWriter spin;
    z.Write(spin, -1, counter);
    EXPECT_EQ(Origins(spin)[1], Point2d(6100, 200));
}

TEST(CSailZoneContentsOutputTest, AFlippedLayoutRunsBackAndReportsItsWidthAsAMagnitude)
{
    const testsupport::SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
    const LabelSettings settings(0, "-");
    SheetZone z(PanelEnums::ZONE_VERTICAL, {{-1000, 2000}, {-3000, 2500}});
    ASSERT_TRUE(z.Contents().GetFlipped());
    RecordingPanelWriter writer;
    int counter = 0;
    const Point2d reached = z.Write(writer, -1, counter, Point2d(-100, 0));
    // Each panel steps by its own (negative) extent and the gap towards negative x.
    EXPECT_EQ(Origins(writer), (Places{{-100, 0}, {-6100, 0}}));
    // The width is taken from where each panel was placed: |-100 - 1000| and
    // |-6100 - 3000|.
    EXPECT_EQ(reached, Point2d(9100, 2500));
}

// A cross-cut zone's fibre panels: each record carries its label and place; the second
// starts the style's gap above the first. The stored bytes were checked once against
// the panels' own records at those places.
TEST(CSailZoneContentsOutputTest, X7MPRecordsOfACrossCutZoneMatchTheStoredArchive)
{
    const LabelSettings settings(0, "-");
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    SheetZone z(PanelEnums::ZONE_CROSS_CUT, {});
    CSailRadialCut seam(0, Point2d(0, 50), Point2d(0, 50));
    z.Contents().AddCut(&seam);
    using Line = std::vector<Point2d>;
    for (int k = 0; k < 2; ++k) {
        const double h = 3000.0 + 1000.0 * k;
        auto* panel = new FiberPanel2d(Line{{0, 0}, {0, h}}, Line{{100, h}, {2000, h + 100}}, Line{{2000, 0}, {2000, h}},
                                       Line{{0, 0}, {2000, 0}});
        panel->SetLeech(k == 1);
        z.Contents().PushDeveloped(panel);
    }
    int counter = 0;
    Point2d reached;
    const std::vector<BYTE> bytes = testsupport::StoreWith(
        [&](CArchive& ar) { reached = z.Contents().WritePanelsX7MP(ar, z.zone, Point2d(15000, 20000), counter); });
    EXPECT_EQ(bytes, testsupport::Golden("cutting/CSailZoneContents_x7mp_two_panels.bin"));
    // The panels answer the top cut line's first point; the second starts 3000 + 5000
    // above the first, and the width is read from the origin after the step.
    EXPECT_EQ(reached, Point2d(15100, 3000 + 5000 + 4000 + 5000));
}

TEST(CSailZoneContentsOutputTest, LengthReportListsEveryPanelAndAddsTheEdgePanelsToTheTotals)
{
    SheetZone z(PanelEnums::ZONE_CROSS_CUT, {{1000, 2000}, {1000, 2000}});
    z.Contents().SetPanelNum(4);
    SheetPanel& second = *z.panels[1];
    second.edges[4] = 12.5;
    second.topSeam = 901.0;
    second.top3d = {{0, 0, 0}, {1, 2, 2}, {1, 2, 3}};
    second.SetFoot(true);
    second.SetLuff(true);
    z.panels[0]->SetLeech(true);
    int luff = 10;
    int leech = 20;
    int foot = 30;
    const std::string text =
        testsupport::Captured([&](FILE* f) { z.Contents().WritePanelDetails(f, luff, leech, foot); });
    const std::string common = "Bottom Edge: 1000.250000 Left Edge: 2000.500000 Top Edge: 900.000000 "
                               "Right Edge: 2100.750000 ";
    const std::string sides = "Right Edge(3D): 1000.000000 Left Edge(3D): 700.000000 \n\n";
    EXPECT_EQ(text, "Panel 4\\1\n" + common + sides + "Bottom Edge(3D): 5.000000 \n\nTop Edge(3D): 0.000000 \n\n" +
                        "Panel 4\\2\n" + common + "Extra Edge: 12.500000 \nTop Seam: 901.000000 " + sides +
                        "Bottom Edge(3D): 5.000000 \n\nTop Edge(3D): 4.000000 \n\n");
    // Each total adds the flat edge truncated to whole units.
    EXPECT_EQ(luff, 10 + 2000);
    EXPECT_EQ(leech, 20 + 2100);
    EXPECT_EQ(foot, 30 + 1000);
    z.Contents().WritePanelDetails(nullptr, luff, leech, foot);
}

TEST(CSailZoneContentsOutputTest, TopDumpListsTheZonesNumberAndItsTopBoundary)
{
    CSailZoneContents contents;
    contents.SetPanelNum(5);
    EXPECT_EQ(testsupport::Captured([&](FILE* f) { contents.DumpTop(f); }), "Pan# 5\n");
    contents.DumpTop(nullptr);

    zonebands::PatternedSail s(referencedesigns::SailKind::Main, {0.0, 0.5, 1.0});
    CSailZoneContents& upper = s.Zone(1).GetZoneData();
    upper.SetPanelNum(2);
    upper.UpdateBoundary(&s.Zone(1));
    const std::vector<Point3i>& top = upper.GetBoundaryTop();
    ASSERT_GT(top.size(), 1u);
    std::string expected = "Pan# 2\n";
    for (const Point3i& p : top)
        expected += "Point3i(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")\n";
    EXPECT_EQ(testsupport::Captured([&](FILE* f) { upper.DumpTop(f); }), expected + "\n");
}

TEST(CSailZoneContentsOutputTest, MouldProjectionsAreNumberedFromACounterOfTheirOwn)
{
    const LabelSettings settings(1, "-");
    SheetZone z(PanelEnums::ZONE_CROSS_CUT, {{1000, 2000}, {1000, 2000}});
    z.Contents().SetPanelNum(8);
    RecordingPanelWriter writer;
    z.Contents().WriteMoldProjection(z.zone, &writer);
    EXPECT_EQ(Labels(writer), (Names{"0", "1"}));
    EXPECT_EQ(writer.Of("StartPattern")[1].range, Point2d(8, 1));
}

// The wide label is cut one character short of the buffer and always ended, also when
// the narrow label fills its bytes; a byte the locale does not convert is kept.
TEST(CSailZoneContentsOutputTest, WideLabelsAreCutAtTheBufferAndAlwaysEnded)
{
    struct Case {
        const char* what;
        std::string separator;
        int size;
        std::wstring label;
    };
    const std::vector<Case> cases = {
        {"a label that fits", "-", 50, L"3-1"},
        {"a label cut at the buffer", "-----", 6, L"3----"},
        {"a Windows-1252 degree sign", "\xB0", 50, L"3\u00B01"},
    };
    CSailZone root;
    root.SetRoot();
    for (double bottom : {0.0, 0.3, 0.6})
        root.AddZone(Point2d(0, bottom), Point2d(0, bottom), Point2d(0, bottom + 0.3), Point2d(0, bottom + 0.3));
    CSailZone& third = *root.GetSubZone(2);
    third.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LabelSettings settings(0, CString(c.separator.c_str()));
        std::vector<wchar_t> field(static_cast<size_t>(c.size) + 4, L'#');
        int counter = 0;
        third.GetZoneData().GetPanelLabel(&third, 0, counter, field.data(), c.size);
        EXPECT_EQ(std::wstring(field.data()), c.label);
        EXPECT_EQ(field[static_cast<size_t>(c.size)], L'#') << "nothing past the buffer";
    }
}

TEST(CSailZoneContentsOutputTest, RadialZonesBelowANumberedZoneAreSpacedAsVerticalUnlessTheirSeamsFan)
{
    CSailZone root;
    root.SetRoot();
    root.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0, 0.5), Point2d(0, 0.5));
    CSailZone& upper = *root.AddZone(Point2d(0, 0.5), Point2d(0, 0.5), Point2d(0, 1), Point2d(0, 1));
    CSailZone& column = *upper.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0.5, 0), Point2d(0.5, 0));
    ASSERT_GT(upper.GetZoneNum(), 0);
    struct Case {
        const char* what;
        CSailZone* zone;
        PanelEnums::EnumZoneStyle_t style;
        CSailRadialCut seam;
        bool withSeam;
        PanelEnums::EnumZoneStyle_t expected;
    };
    using P = PanelEnums;
    const Case cases[] = {
        {"a zone of the root keeps its style", root.GetSubZone(0), P::ZONE_RADIAL_FWD, {}, false, P::ZONE_RADIAL_FWD},
        {"forward without seams", &column, P::ZONE_RADIAL_FWD, {}, false, P::ZONE_VERTICAL},
        {"forward fanning from the luff past half the foot", &column, P::ZONE_RADIAL_FWD,
         CSailRadialCut(0.0, 60.0, 10.0, 0.0), true, P::ZONE_RADIAL_FWD},
        {"forward ending before half the foot", &column, P::ZONE_RADIAL_FWD, CSailRadialCut(0.0, 40.0, 10.0, 0.0),
         true, P::ZONE_VERTICAL},
        {"aft fanning from the leech before half the foot", &column, P::ZONE_RADIAL_AFT,
         CSailRadialCut(0.0, 40.0, 0.0, 10.0), true, P::ZONE_RADIAL_AFT},
        {"aft without a leech end", &column, P::ZONE_RADIAL_AFT, CSailRadialCut(0.0, 40.0, 10.0, 0.0), true,
         P::ZONE_VERTICAL},
        {"any other style", &column, P::ZONE_FAN_CUT, {}, false, P::ZONE_FAN_CUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSailZoneContents& contents = c.zone->GetZoneData();
        contents.DeleteAll();
        contents.SetStyle(c.style);
        if (c.withSeam)
            contents.AddCut(c.seam);
        EXPECT_EQ(contents.GetStyleForSpacing(c.zone), c.expected);
    }
}

// The tree places its zones' panels: bands one above the other 150 mm apart, the
// root's columns side by side (towards negative x on a flipped sheet).
TEST(CSailZoneContentsOutputTest, TheZoneTreePlacesItsZonesPanelsApart)
{
    const LabelSettings settings(0, "-");
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "plain");
        const testsupport::SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, flip);
        CSailZone root;
        root.SetRoot();
        CSailZone& band = *root.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0, 0.5), Point2d(0, 0.5));
        CSailZone& left = *root.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0.5, 0), Point2d(0.5, 0));
        CSailZone& right = *root.AddZone(Point2d(0.5, 0), Point2d(0.5, 0), Point2d(1, 0), Point2d(1, 0));
        for (CSailZone* leaf : {&band, &left, &right}) {
            leaf->GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
            leaf->GetZoneData().PushDeveloped(new SheetPanel(Point2d(flip ? -1000 : 1000, 3000)));
        }
        RecordingPanelWriter writer;
        int counter = 0;
        root.WritePanels(writer, -1, Point2d(100, 200), counter);
        // The band reaches 3000 + 5000 high; its successor starts that far plus the
        // zone gap above the offset. The first column reaches x = 1100 from x = 100, or
        // |100 - 1000| flipped, and the next starts its width and the gap across.
        const double across = flip ? 100 - (900 - 100 + 15000) : 100 + (1100 - 100 + 15000);
        EXPECT_EQ(Origins(writer), (Places{{100, 200}, {100, 200 + 8000 + 15000}, {across, 23200}}));
    }

    // Below the root a column is spaced by its width over its share of the zone (the
    // mean of its right cut's ends), halved for panels placed as vertical ones.
    CSailZone root;
    root.SetRoot();
    CSailZone& band = *root.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0, 1), Point2d(0, 1));
    CSailZone& left = *band.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0.4, 0), Point2d(0.6, 0));
    CSailZone& right = *band.AddZone(Point2d(0.4, 0), Point2d(0.6, 0), Point2d(1, 0), Point2d(1, 0));
    for (CSailZone* leaf : {&left, &right}) {
        leaf->GetZoneData().SetStyle(PanelEnums::ZONE_VERTICAL);
        leaf->GetZoneData().PushDeveloped(new SheetPanel(Point2d(1000, 3000)));
    }
    RecordingPanelWriter writer;
    int counter = 0;
    band.WritePanels(writer, -1, Point2d(100, 200), counter);
    EXPECT_EQ(Origins(writer), (Places{{100, 200}, {100 + 0.5 * 1000 / 0.5 + 15000, 200}}));
}

// The road's end: the reference main cut by five cross cuts and developed, its panels
// written through the pattern's root: one pattern a panel, numbered in order, each
// starting the gap above where the one below reached, each keeping its place; the
// length report covers every panel and the luff, leech and foot totals.
TEST(CSailZoneContentsOutputTest, ADevelopedReferenceMainWritesEveryPanelStackedUpTheSheet)
{
    const LabelSettings settings(0, "-");
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    platform::CapturingMessageSink boxes;
    zonebands::PatternedSail s(referencedesigns::SailKind::Main);
    CSailZoneContents& contents = s.root.GetZoneData();
    contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    contents.AddCrossPanels(&s.root, 6, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                            PanelEnums::MATERIAL_ALIGNMENT_0);
    contents.DevelopPanels(&s.pattern, s.sail.get(), &s.root, true);
    const int n = contents.GetNumDevPanels();
    ASSERT_EQ(n, contents.GetNumCuts() + 1);
    ASSERT_EQ(n, 6);

    RecordingPanelWriter writer;
    int counter = 0;
    const Point2d reached = s.root.WritePanels(writer, -1, Point2d(0, 0), counter);
    const auto patterns = writer.Of("StartPattern");
    ASSERT_EQ(patterns.size(), static_cast<size_t>(n));
    int count = 0;
    const std::unique_ptr<Panel2d*[]> panels(contents.GetPanels(count));
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(patterns[static_cast<size_t>(i)].text, "Panel " + std::to_string(i + 1)) << "the cross panel names its pattern";
        EXPECT_EQ(patterns[static_cast<size_t>(i)].origin.x, 0.0);
        EXPECT_GE(patterns[static_cast<size_t>(i)].origin.y, y);
        y = patterns[static_cast<size_t>(i)].origin.y + 5000.0;
        EXPECT_EQ(panels[i]->GetFileOffset(), Point2d(0.0, patterns[static_cast<size_t>(i)].origin.y));
    }
    EXPECT_GT(reached.y, patterns.back().origin.y);
    EXPECT_GT(reached.x, 0.0);
    EXPECT_EQ(boxes.Count(), 0);

    int luff = 0;
    int leech = 0;
    int foot = 0;
    const std::string report = testsupport::Captured([&](FILE* f) { s.root.WritePanelDetails(f, luff, leech, foot); });
    for (int i = 1; i <= n; ++i)
        EXPECT_NE(report.find("Panel 0\\" + std::to_string(i) + "\n"), std::string::npos) << i;
    // Every band runs from luff to leech; the lowest lies on the foot.
    EXPECT_GT(luff, 0);
    EXPECT_GT(leech, 0);
    EXPECT_GT(foot, 0);
}

} // namespace
