// Developing the whole pattern: when the finished lengths are converged first (and
// when the user is asked), the knockback cut-out trimmed from the root's own panels or
// from every top-level zone's, and the fibre panel set with its cut-out marked as a
// plain line.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
constexpr const char* kQuestion = "Finished lengths require convergence. Converge now?";

// The reference main cut across by count; its finished luff set 20 cm short of the
// built one when asked, so that it needs converging.
struct DevelopedPatternMain : zonebands::PatternedSail {
    int builtLuff = 0;
    // In the root, or in two top-level bands.
    explicit DevelopedPatternMain(bool bands = false) : PatternedSail(SailKind::Main)
    {
        builtLuff = sail->GetSurfaceLuff();
        if (bands)
            Bands({0.0, 0.5, 1.0});
        std::vector<CSailZone*> leaves{&root};
        if (bands)
            leaves = root.GetZones();
        for (CSailZone* zone : leaves) {
            zone->GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
            zone->GetZoneData().AddCrossPanels(zone, bands ? 3 : 6, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT,
                                               0.0, 0.0, -1, -1, PanelEnums::MATERIAL_ALIGNMENT_0);
        }
    }
    void Unconverge()
    {
        sail->SetUsingFinishedLengths(true);
        sail->SetLuffLength(builtLuff - 20000, true);
    }
    std::vector<Panel2d*> Panels()
    {
        std::vector<Panel2d*> panels;
        int counter = 1;
        root.GetAllPanels(panels, counter);
        return panels;
    }
};

// The settings the development reads, put back afterwards.
struct KnockbackSetting {
    GlobalSettings* settings = GetGlobalSettings();
    const bool cut = settings->GetCutKnockbackCutout();
    explicit KnockbackSetting(bool on) { settings->SetCutKnockbackCutout(on); }
    ~KnockbackSetting() { settings->SetCutKnockbackCutout(cut); }
};

// The lines among the marks the last detail pass left on the zone.
std::vector<CSailZone::Detail> ZoneLines(CSailZone& zone)
{
    std::vector<CSailZone::Detail> lines;
    for (const CSailZone::Detail& d : zone.GetDetails())
        if (d.kind == CSailZone::Detail::Line)
            lines.push_back(d);
    return lines;
}

} // namespace

// Mode 0 converges without asking, mode 1 asks only while the lengths are not
// converged and converges on Yes, any other mode neither asks nor converges.
TEST(CSailCuttingPatternDevelopTest, FinishedLengthsAreConvergedAsTheModeSays)
{
    struct Case {
        CSailCuttingPattern::ask_converge_mode mode;
        bool unconverged;
        int answer;
        int boxes;
        bool convergedAfter;
    };
    const Case cases[] = {
        {CSailCuttingPattern::convergeSilently, true, 0, 0, true},
        {CSailCuttingPattern::convergeSilently, false, 0, 0, true},
        {CSailCuttingPattern::askToConverge, true, IDYES, 1, true},
        {CSailCuttingPattern::askToConverge, true, IDNO, 1, false},
        {CSailCuttingPattern::askToConverge, false, IDYES, 0, true},
        {CSailCuttingPattern::neverConverge, true, IDYES, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " unconverged " << c.unconverged << " answer "
                                        << c.answer);
        DevelopedPatternMain s;
        if (c.unconverged) {
            s.Unconverge();
            ASSERT_FALSE(s.sail->GetFinishedConverged());
        }
        platform::CapturingMessageSink boxes;
        if (c.answer != 0)
            boxes.QueueAnswer(c.answer);
        s.pattern.DevelopPanels(false, c.mode, false);
        ASSERT_EQ(boxes.Count(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(std::string(boxes.Last().text.GetString()), kQuestion);
            EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO));
        }
        EXPECT_EQ(s.sail->GetFinishedConverged(), c.convergedAfter);
        EXPECT_FALSE(s.Panels().empty());
    }
}

// With the knockback cut out of the panels, trimming takes it off the root's own
// panels, or off those of every top-level zone; without trimming they keep it.
TEST(CSailCuttingPatternDevelopTest, TrimmingCutsTheKnockbackOutOfThePanels)
{
    KnockbackSetting cut(true);
    for (const bool bands : {false, true}) {
        SCOPED_TRACE(bands ? "two bands" : "root leaf");
        std::vector<std::vector<Point2d>> outlines[2];
        for (const bool trim : {false, true}) {
            DevelopedPatternMain s(bands);
            const int tackZ = s.sail->GetOrigin(MAST_MAX_BEND).z;
            s.pattern.SetKnockbackData(Point3i(8000, 15000, tackZ + 60000), Point3i(12000, tackZ + 30000, 50000));
            s.pattern.DevelopPanels(true, CSailCuttingPattern::neverConverge, trim);
            for (Panel2d* p : s.Panels())
                outlines[trim ? 1 : 0].push_back(p->GetCutPerimeter(false, 0));
        }
        ASSERT_EQ(outlines[0].size(), outlines[1].size());
        int trimmed = 0;
        for (size_t i = 0; i < outlines[0].size(); ++i)
            trimmed += outlines[0][i] != outlines[1][i] ? 1 : 0;
        EXPECT_GT(trimmed, 0);
    }
}

// The fibre panel set: the same question while the lengths are not converged, every
// leaf's fibre panels, and the cut-out marked as a plain line even where the settings
// cut it out.
TEST(CSailCuttingPatternDevelopTest, FibrePanelsAskTheSameQuestionAndMarkTheCutoutAsAPlainLine)
{
    KnockbackSetting cut(true);
    // A cut-out 1 m from the clew, 0.5 m along the foot and 0.3 m high.
    const Point3i cutout(100000, 50000, 30000);
    for (const int answer : {IDYES, IDNO}) {
        DevelopedPatternMain s;
        s.Unconverge();
        s.pattern.SetCutoutData(cutout);
        platform::CapturingMessageSink boxes;
        boxes.QueueAnswer(answer);
        s.pattern.DevelopFiberPanels(0);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(std::string(boxes.Last().text.GetString()), kQuestion);
        EXPECT_EQ(s.sail->GetFinishedConverged(), answer == IDYES);
        EXPECT_FALSE(s.Panels().empty());
        const std::vector<CSailZone::Detail> lines = ZoneLines(s.root);
        ASSERT_EQ(lines.size(), 3u);
        for (const CSailZone::Detail& d : lines)
            EXPECT_EQ(d.lineType, 0);
    }
    // The ordinary development marks the same cut-out as a line to cut.
    DevelopedPatternMain s;
    s.pattern.SetCutoutData(cutout);
    s.pattern.DevelopPanels(true, CSailCuttingPattern::neverConverge, false);
    const std::vector<CSailZone::Detail> lines = ZoneLines(s.root);
    ASSERT_EQ(lines.size(), 3u);
    for (const CSailZone::Detail& d : lines)
        EXPECT_EQ(d.lineType, 1);
}

