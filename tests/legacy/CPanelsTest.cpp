// The legacy panel layouts: each kind's record in both formats, the older layout
// record read and never written, the seam curve with its guards, the seam angle and
// ends, and the update after a design is opened.
#include "legacy/model/CPanels.h"
#include "LegacyBytes.h"
#include "LegacySailFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using legacybytes::Record;

// An older layout record of kind k as its field table lays it out, then a WORD 0xBEEF
// that shows where the reading stopped.
Record OlderLayout(int kind, WORD style, double depth, double offset, double draft)
{
    // The values before the rows differ by kind: kind 0 has 12 of them, kind 1 has 14, kind 2 has
    // 4 and kind 3 has 10. A wrong condition here shifts everything after it, so the closing WORD
    // is no longer found where reading ends.
    Record r;
    r.W(style);
    if (kind != 2)
        r.D({depth, offset, draft});
    r.D({1, 2, 3, 4});
    if (kind < 2)
        r.D({5, 6});
    if (kind != 2) {
        r.D(7.0);
        if (kind == 1)
            r.D({8, 9}); // the gated value, then the gate
        r.D({10, 11});
    }
    // Kind 2 has five rows, so 3 * 5 * 20 = 300 values against 360 for the other kinds, and it
    // also lacks the 120 values that follow them.
    const int rows = kind == 2 ? 5 : 6;
    r.Repeat(3 * rows * 20, 0.5);
    if (kind != 2)
        r.Repeat(6 * 20, 0.25);
    return r.W(0xBEEF);
}

// The archive stays open after Serialize, so the next WORD comes from exactly where the layout
// reading ended. Reading one value too few or too many gives other bytes or runs past the end.
// Callers set the older format first.
WORD ReadLayoutThenWord(CPanels& panels, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    panels.Serialize(ar);
    WORD next = 0;
    ar >> next;
    return next;
}

} // namespace

TEST(CPanelsTest, EveryKindWritesTheSameFreshRecordAndTheOlderFormatOnlyTheSixValues)
{
    const std::function<std::unique_ptr<CPanels>()> makers[] = {
        [] { return std::make_unique<CPanels>(); }, [] { return std::make_unique<CMainPanels>(); },
        [] { return std::make_unique<CSpinPanels>(); }, [] { return std::make_unique<CASpinPanels>(); }};
    Record fresh;
    fresh.Repeat(8, 0.0);
    legacybytes::FreshZoneManager(fresh);
    for (const auto& make : makers) {
        std::unique_ptr<CPanels> panels = make();
        EXPECT_EQ(testsupport::Store(*panels), fresh.Bytes()) << panels->GetRuntimeClass()->m_lpszClassName;
        // Set after the fresh comparison, which needs untouched defaults. The 2.5 must come out
        // last of the six, which ties the sixth stored value to psa.values[5].
        panels->zoneManager.psa.values[5] = 2.5;
        panels->SetNewFormat(0);
        // The bytes must match exactly, so this also proves that no layout record follows the six
        // values in the older format.
        EXPECT_EQ(testsupport::Store(*panels), Record().Repeat(5, 0.0).D(2.5).Bytes());
    }
}

TEST(CPanelsTest, OlderLayoutOfEachKindIsReadToItsEnd)
{
    struct Case {
        std::function<std::unique_ptr<CPanels>()> make;
        int kind;
    };
    const Case cases[] = {{[] { return std::make_unique<CPanels>(); }, 0},
                          {[] { return std::make_unique<CMainPanels>(); }, 1},
                          {[] { return std::make_unique<CSpinPanels>(); }, 2},
                          {[] { return std::make_unique<CASpinPanels>(); }, 3}};
    for (const Case& c : cases) {
        std::unique_ptr<CPanels> panels = c.make();
        panels->SetNewFormat(0);
        Record r;
        // The six leading values belong to CPsa and the layout follows directly. They are all
        // different, so a value read into the wrong place shows.
        r.D({1, 2, 3, 4, 5, 6}).Append(OlderLayout(c.kind, 4, 2.0, -1.0, 40));
        EXPECT_EQ(ReadLayoutThenWord(*panels, r), 0xBEEF) << c.kind;
        // Asserted rather than expected, because the next checks dereference the record.
        ASSERT_TRUE(panels->oldRecord) << c.kind;
        EXPECT_EQ(panels->oldRecord->kind, c.kind);
        EXPECT_EQ(panels->oldRecord->style, 4);
        // The second extra value of an older CPsa is its third value.
        EXPECT_EQ(panels->zoneManager.psa.extraValues[1], 3.0);
        // Kind 2 stores no depth, so its settings stay at 0. For the other kinds the single stored
        // depth of 2.0 is spread over all the curve settings.
        const double depth = c.kind == 2 ? 0.0 : 2.0;
        for (const SeamCurveSetting& setting : panels->zoneManager.curves) {
            EXPECT_EQ(setting.depth, depth) << c.kind;
            EXPECT_EQ(setting.curveFlag, 1) << c.kind; // no sail: not a spinnaker
        }
    }
}

TEST(CPanelsTest, DamagedOlderLayoutNeverFailsTheDesign)
{
    const Record whole = OlderLayout(1, 2, 2.0, 0, 50);
    // The cuts leave no layout at all, half of the style WORD, the style with 7 bytes of the
    // depth, a break after twelve full values, and a record that lacks its last byte. The final
    // cut takes 3 bytes because the closing WORD accounts for two of them.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{9}, size_t{100}, whole.Bytes().size() - 3}) {
        CMainPanels panels;
        panels.SetNewFormat(0);
        Record r;
        // The six CPsa values are complete, so the damage lies in the layout alone, which the
        // reader has to tolerate.
        r.Repeat(6, 0.0);
        r.Append(std::vector<BYTE>(whole.Bytes().begin(), whole.Bytes().begin() + static_cast<long>(cut)));
        CMemFile mem(r.Bytes().data(), static_cast<UINT>(r.Bytes().size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_NO_THROW(panels.Serialize(ar)) << cut;
    }
    // A short CPsa is damage as usual.
    CPanels panels;
    EXPECT_THROW(testsupport::Load(panels, Record().Repeat(5, 0.0)), CArchiveException);
}

TEST(CPanelsTest, SeamCurveGuardsItsSettingInPlace)
{
    struct Case {
        double depth;
        double draft;
        double guardedDepth;
        double guardedDraft;
    };
    // A depth of 0 or -1e-6 becomes 1e-5, while -2 is large enough to keep its sign. The draft is
    // held within 25 to 75, so 10 becomes 25 and 90 becomes 75. The last row sits on both limits
    // and must come through unchanged.
    const Case cases[] = {{0, 10, 1e-5, 25}, {-1e-6, 90, 1e-5, 75}, {-2, 50, -2, 50}, {1e-5, 25, 1e-5, 25}};
    for (const Case& c : cases) {
        CGenoaSail sail;
        legacysail::MakeComplete(sail);
        SeamCurveSetting& setting = sail.base.panels->zoneManager.curves[0];
        setting.depth = c.depth;
        setting.draftPercent = c.draft;
        sail.base.panels->BuildSeamCurve();
        // Exact comparison is right here: the guard writes its limits into the zone manager's own
        // setting, not into a copy used for the curve.
        EXPECT_EQ(setting.depth, c.guardedDepth) << c.depth;
        EXPECT_EQ(setting.draftPercent, c.guardedDraft) << c.draft;
        EXPECT_EQ(sail.base.panels->seamCurve.GetKnots().GetSize(), 10);
    }
}

TEST(CPanelsTest, ShallowSeamCurveIsTheStraightLineAndGivesItsAngle)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail, 20, 400, 150, 10);
    CPanels& panels = *sail.base.panels;
    // The depth is already at the guard's smallest value, so it is not altered and the curve is
    // straight within the tolerance used below. The offset 30 moves the head from 20 to 50.
    panels.zoneManager.curves[0] = {1e-5, 30, 50, 0};
    panels.BuildSeamCurve();
    // From the clew (150, 10) to the top point, the head moved aft by the offset.
    const point3d top{50, 0, 400};
    const CPoly3& knots = panels.seamCurve.GetKnots();
    for (int i = 0; i < 10; ++i) {
        // Ten knots make nine equal steps. Knot 4, for example, lies at x = 150 - 44.44 = 105.56
        // and z = 10 + 173.33 = 183.33.
        const double f = i / 9.0;
        EXPECT_NEAR(knots.GetAt(i).x, 150 + f * (top.x - 150), 1e-5) << i;
        EXPECT_NEAR(knots.GetAt(i).z, 10 + f * (top.z - 10), 1e-5) << i;
        EXPECT_EQ(knots.GetAt(i).y, 0);
    }
    // The 0.1 is a height step that cancels out, leaving the chord's slope: -100 / 390 gives about
    // -0.251 radians. On a straight seam the height asked for, 200, does not matter.
    const double expected = std::atan2(0.1 * (top.x - 150) / (top.z - 10), 0.1);
    EXPECT_NEAR(panels.GetSeamAngle(200), expected, 1e-4);

    // A deeper curve bows away from the chord at its middle.
    panels.zoneManager.curves[0].depth = 5;
    panels.BuildSeamCurve();
    const point3d mid = panels.seamCurve.GetKnots().GetAt(4);
    const double along = 10 + 4 / 9.0 * 390;
    // The point on the chord at the same fraction is (105.56, 183.33). Summing the deviations in x
    // and z catches a bow in either direction.
    EXPECT_GT(std::fabs(mid.z - along) + std::fabs(mid.x - (150 - 4 / 9.0 * 100)), 1.0);
}

TEST(CPanelsTest, SpinnakerSeamIsLevelWithAMirroredLuffEnd)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    CSpinPanels spin;
    spin.SetSail(&sail);
    EXPECT_EQ(spin.GetSeamAngle(123), 0);
    // The 9 is a marker that shows whether the call wrote the angle.
    double angle = 9;
    point3d leech{0, 0, 205};
    point3d luff;
    // The level comes from the z of the leech point passed in, 205, and not from the -50. The
    // point's x of 0 is replaced by the computed one.
    spin.GetSeamEnds(-50, &angle, &leech, &luff);
    EXPECT_EQ(angle, 0);
    EXPECT_NEAR(leech.z, 205, 1e-3);
    // Height 205 is halfway between the clew at 10 and the head at 400, so x is 150 - 75 = 75 and
    // the luff end lies at -75.
    EXPECT_NEAR(leech.x, 150 - 150 * (205 - 10) / 390.0, 1e-3);
    EXPECT_EQ(luff.x, -leech.x);
    EXPECT_EQ(luff.z, leech.z);

    // Without a sail nothing is written.
    CPanels unbound;
    angle = 9;
    unbound.GetSeamEnds(10, &angle, &leech, &luff);
    EXPECT_EQ(angle, 9);
}

TEST(CPanelsTest, UpdateTakesTheOlderStyleAndBuildsTheSeamCurve)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    sail.fileKind = CSail::kOlderFile;
    CPanels& panels = *sail.base.panels;
    panels.SetNewFormat(0);
    Record r;
    r.Repeat(6, 0.0).Append(OlderLayout(0, 2, 3.0, 0, 40));
    ReadLayoutThenWord(panels, r);
    // Here a sail is attached, yet the flag is 1 as it was without one, since this sail is a
    // genoa.
    for (const SeamCurveSetting& setting : panels.zoneManager.curves)
        EXPECT_EQ(setting.curveFlag, 1);
    sail.base.status.Set(0, 1);
    panels.Update();
    // The older style is translated, not copied: style 2 becomes layout type 1.
    EXPECT_EQ(panels.zoneManager.layoutType, 1);
    EXPECT_EQ(sail.base.status.Get(15), 1);
    EXPECT_EQ(panels.seamCurve.GetKnots().GetSize(), 10);
    EXPECT_EQ(panels.zoneManager.curves[1].depth, 3.0);
}

TEST(CPanelsTest, UpdateDoesNothingForAnIncompleteOrUnloadedSail)
{
    struct Case {
        int fileKind;
        bool complete;
    };
    // Each case breaks one condition: a complete sail with no file, then a current file with an
    // incomplete sail. A new sail per case keeps flag 15 from carrying over.
    for (const Case& c : {Case{CSail::kNoFile, true}, Case{CSail::kCurrentFile, false}}) {
        CMainSail sail;
        if (c.complete)
            legacysail::MakeComplete(sail);
        sail.fileKind = c.fileKind;
        sail.base.panels->Update();
        EXPECT_EQ(sail.base.status.Get(15), 0);
    }
    // A current design with zones only raises the flag.
    CMainSail sail;
    legacysail::MakeComplete(sail);
    sail.fileKind = CSail::kCurrentFile;
    CZoneManager& zones = sail.base.panels->zoneManager;
    zones.zoneMaps[0].SetAt(1, new CZone3d);
    sail.base.panels->Update();
    EXPECT_EQ(sail.base.status.Get(15), 1);
    // Unlike the older design, which ends with ten knots, this one gets no seam curve from Update.
    EXPECT_EQ(sail.base.panels->seamCurve.GetKnots().GetSize(), 0);
}
