// The X7MP panel archive of a cutting pattern and the labels the zones give their
// panels: the header, a loading archive refused, each labelling rule with the parasail
// opening's, and a separator longer than the label field.
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"

#include "LabelSettings.h"
#include "ParasailOpening.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the text a zone's contents give for a panel label, and the bytes a pattern stores in its
// panel archive. The tests build their zones from a list of rising cut positions, where each
// neighbouring pair becomes one zone, so n cuts give n - 1 zones and fewer than two give none. A
// label test then sets style and numbering before asking for a label, because the answer depends
// on both as well as on the zone's place in the tree. The last test takes its zone from a
// ready-made parasail opening and adds the seams itself.
void AddX7Bands(CSailZone& parent, const std::vector<double>& cuts)
{
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        parent.AddZone(Point2d(0.0, cuts[i]), Point2d(0.0, cuts[i]), Point2d(0.0, cuts[i + 1]),
                       Point2d(0.0, cuts[i + 1]));
}

TEST(CSailZoneX7MPTest, APatternWithoutFibrePanelsWritesTheHeaderAloneAndALoadingArchiveIsRefused)
{
    CSailCuttingPattern pattern;
    AddX7Bands(pattern.GetRootZone(), {0.0, 0.4, 1.0});
    // Splits the second band again, so the pattern has zones at two depths and still stores only
    // the two header integers.
    AddX7Bands(*pattern.GetRootZone().GetSubZone(1), {0.0, 0.5, 1.0});

    testsupport::LittleEndianBytes expected;
    expected.I32(1).I32(0);
    EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { pattern.WritePanelsX7MP(ar); }), expected.b);

    // The loading archive is given those same eight bytes, so the refusal comes from its direction
    // and not from an empty file.
    CMemFile mem(expected.b.data(), static_cast<UINT>(expected.b.size()));
    CArchive loading(&mem, CArchive::load);
    try {
        pattern.WritePanelsX7MP(loading);
        ADD_FAILURE() << "a loading archive was accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    // All eight bytes are still unread, so the refusal came before the archive was touched.
    EXPECT_EQ(loading.BytesLeft(), expected.b.size());
}

TEST(CSailZoneX7MPTest, PanelLabelsFollowTheNumberingStyleTheRootAndTheZoneLabel)
{
    const LabelSettings settings(0, "-");
    CSailZone root;
    root.SetRoot();
    AddX7Bands(root, {0.0, 0.3, 0.6, 1.0});
    // Sub-zones are indexed from 0 but labelled from 1: index 2 is the zone labelled 3.
    CSailZone& third = *root.GetSubZone(2);

    struct Case {
        const char* what;
        CSailZone* zone;
        PanelEnums::EnumZoneStyle_t style;
        int numbering;
        bool trueRadial;
        int index;
        const char* label;
        int counterAfter;
    };
    const Case cases[] = {
        {"running numbers take the shared counter", &third, PanelEnums::ZONE_RADIAL_AFT, 1, true, 0, "41", 42},
        {"the root's cross-cut panels count from 1", &root, PanelEnums::ZONE_CROSS_CUT, 0, true, 2, "3", 41},
        {"the root's vertical panels too", &root, PanelEnums::ZONE_VERTICAL, 0, true, 0, "1", 41},
        {"a zone's panel after its label", &third, PanelEnums::ZONE_CROSS_CUT, 0, true, 0, "3-1", 41},
        {"a zone laid out as one piece", &third, PanelEnums::ZONE_RADIAL_FWD, 0, false, 0, "3", 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbering is global and the zones are shared between rows, so each row sets every input
        // again. Otherwise the first row's style 1 would carry over into the others.
        GetGlobalSettings()->SetNumberingStyle(c.numbering);
        CSailZoneContents& contents = c.zone->GetZoneData();
        contents.SetStyle(c.style);
        contents.SetTrueRadial(c.trueRadial);
        // Starts afresh for each row: 42 afterwards means the number was used and advanced, 41
        // that the label left it alone.
        int counter = 41;
        char label[50];
        contents.GetPanelLabel(c.zone, c.index, counter, label, sizeof label, false);
        EXPECT_STREQ(label, c.label);
        EXPECT_EQ(counter, c.counterAfter);
    }
}

TEST(CSailZoneX7MPTest, ALabelWithALongSeparatorIsCutAtTheBuffer)
{
    // Uncut, the label would be 82 characters: the zone's 2, 80 underscores and the panel's 1.
    const LabelSettings settings(0, CString(std::string(80, '_')));
    CSailZone root;
    root.SetRoot();
    AddX7Bands(root, {0.0, 0.5, 1.0});
    CSailZone& second = *root.GetSubZone(1);
    second.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);

    // The label's 50 bytes, then bytes the label must never reach.
    char field[50 + 16];
    std::memset(field, '#', sizeof field);
    int counter = 1;
    // Passes 50 and not the array's 66, which leaves the last 16 bytes as a guard.
    second.GetZoneData().GetPanelLabel(&second, 0, counter, field, 50, false);
    // 49 characters and the terminator fill the 50 bytes exactly.
    EXPECT_EQ(std::strlen(field), 49u);
    EXPECT_EQ(std::string(field, 4), "2___");
    EXPECT_EQ(std::string(field + 50, 16), std::string(16, '#'));
}

// Panels numbered from the far end count from the parasail opening's own leech panels
// while the detail is on, else from the zone's seams.
TEST(CSailZoneX7MPTest, TheParasailOpeningNumbersItsPanelsFromItsLeechPanelCount)
{
    const LabelSettings settings(0, "-");
    parasailopening::OpeningTree tree(2, 5);
    CSailZone& opening = *tree.Leaf(1);
    ASSERT_TRUE(opening.IsCorvinOpening());
    ASSERT_EQ(opening.GetZoneNum(), 0);
    // Two seams whose order runs back: the panels are numbered from the far end.
    CSailZoneContents& contents = opening.GetZoneData();
    contents.SetStyle(PanelEnums::ZONE_FAN_CUT);
    contents.AddCut(CSailRadialCut(0, Point2d(0, 20), Point2d(0, 20)));
    contents.AddCut(CSailRadialCut(0, Point2d(0, 10), Point2d(0, 10)));
    // Runs after both cuts are in, since the order is judged from them: 20 followed by 10 gives
    // false.
    contents.check_seam_order(&opening);
    ASSERT_FALSE(contents.GetSeamOrder());

    const std::string zoneLabel(opening.GetZoneLabelNumber(true).GetString());
    char label[50];
    int counter = 1;
    contents.GetPanelLabel(&opening, 0, counter, label, sizeof label, false);
    // Index 0 takes the highest number, here the 5 leech panels the tree was built with.
    EXPECT_EQ(std::string(label), zoneLabel + "-5");
    tree.Detail().SetEnabled(false);
    contents.GetPanelLabel(&opening, 0, counter, label, sizeof label, false);
    // With the detail off, the two seams bound three panels, so the same index 0 becomes 3.
    EXPECT_EQ(std::string(label), zoneLabel + "-3");
}

} // namespace
