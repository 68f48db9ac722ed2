// A panel of the older cross-cut layout: what a new one holds, its record and the
// older ones, damaged records, the range rules of its materials, style changes, seams
// inserted and deleted (with a spinnaker's mirrors), boundary lengths and the check
// of a seamless panel against the widest cloth.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailRadialCut.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/Point3d.h"
#include "sail/CBasicSail.h"

#include "LegacyPanels.h"
#include "ZoneBands.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

// One side record as schema 8 writes it.
void WriteSide(CArchive& ar, int subStyle, double base, int calc, double topExtent, bool fromLuff, int location)
{
    ar << subStyle;
    for (int i = 0; i < 9; ++i)
        ar << base + i;
    ar << calc << topExtent << fromLuff << location;
}

TEST(CSailPanelTest, NewPanelIsOneVerticalSubPanelOfMaterialZero)
{
    CSailPanel panel(60.0, 30.0);
    EXPECT_EQ(panel.GetTopSeam(), 60.0);
    EXPECT_EQ(panel.GetBottomSeam(), 30.0);
    EXPECT_EQ(panel.GetNumSubPanels(), 1);
    EXPECT_EQ(panel.GetMaterial(0), 0);
    EXPECT_EQ(panel.GetAlignment(0), 0);
    EXPECT_EQ(panel.GetStyle(), CSailPanel::vertical);
    EXPECT_EQ(panel.GetSubStyle(1), 1);
    EXPECT_EQ(panel.GetSubStyle(2), 1);
    EXPECT_TRUE(panel.GetTrueRadial());
    EXPECT_FALSE(panel.IsBoundaryValid());
    double value = 7.0, topPower = 0, topExtent = 0, bottomPower = 0;
    bool fromLuff = false;
    panel.GetVertCalcData(1, CSailPanel::byCount, value, topPower, topExtent, bottomPower, fromLuff);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(topExtent, 100.0);
    EXPECT_TRUE(fromLuff);
    panel.GetVertCalcData(2, CSailPanel::byAngleStep, value, topPower, topExtent, bottomPower, fromLuff);
    EXPECT_EQ(value, 0.0); // left alone for a calculation without a vertical value
    EXPECT_FALSE(fromLuff);
}

TEST(CSailPanelTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailPanel panel;
    EXPECT_EQ(Store(panel), testsupport::Golden("cutting/CSailPanel_default.bin"));
    const std::vector<BYTE> expected = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailPanel", 8);
        ar << 0.0 << 0.0 << 2 << 1 << 0 << 0 << false << true;
        for (int side = 0; side < 2; ++side)
            ar << 1 << 0.0 << 0.0 << 1.0 << 1.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0 << 100.0 << (side == 0) << 1;
        ar << 0 << 0; // the one sub-panel's material and alignment
        ar << 0;      // no seams
    });
    EXPECT_EQ(Store(panel), expected);
}

// Each older schema reads its own items; what it lacks keeps the new panel's values,
// except the counts of a record without side data and the materials of one without
// pairs.
TEST(CSailPanelTest, OlderSchemasReadTheirOwnItems)
{
    for (UINT schema = 0; schema <= 8; ++schema) {
        SCOPED_TRACE(schema);
        const std::vector<BYTE> bytes = StoreWith([schema](CArchive& ar) {
            WriteClassRecord(ar, "CSailPanel", schema);
            ar << 80.0 << 40.0 << 0;
            if (schema > 2)
                ar << 0;
            ar << 2 << 3;
            if (schema > 3)
                ar << true;
            if (schema > 6)
                ar << false;
            if (schema >= 6) {
                if (schema > 7) {
                    WriteSide(ar, 3, 10.0, 1, 120.0, false, 0);
                    WriteSide(ar, 2, 20.0, 2, 90.0, true, 0);
                } else {
                    for (int side = 0; side < 2; ++side) {
                        ar << 3 - side;
                        for (int i = 0; i < 9; ++i)
                            ar << 10.0 * (side + 1) + i;
                        ar << 1 + side;
                    }
                }
            }
            if (schema > 4)
                for (int i = 0; i < 5; ++i)
                    ar << i % 4 << i % 3;
            ar << 1;
            CSailRadialCut seam(0, Point2d(50.0, 0.0), Point2d(50.0, 0.0));
            seam.Serialize(ar);
        });
        CSailPanel panel;
        Load(panel, bytes);
        EXPECT_EQ(panel.GetTopSeam(), 80.0);
        EXPECT_EQ(panel.GetBottomSeam(), 40.0);
        EXPECT_EQ(panel.GetStyle(), 0);
        EXPECT_EQ(panel.GetSeamLocation(0), schema > 2 ? 0 : 1);
        EXPECT_EQ(panel.GetNumSubPanels(), 5);
        EXPECT_EQ(panel.GetEnforceStraight(), schema > 3);
        EXPECT_EQ(panel.GetTrueRadial(), schema <= 6);
        EXPECT_EQ(panel.GetSubStyle(1), schema >= 6 ? 3 : 1);
        EXPECT_EQ(panel.GetCalcType(2), schema >= 6 ? 2 : 0);
        double count = 0, topPower = 0, topExtent = 0, bottomPower = 0;
        bool fromLuff = false;
        panel.GetVertCalcData(1, CSailPanel::byCount, count, topPower, topExtent, bottomPower, fromLuff);
        EXPECT_EQ(count, schema >= 6 ? 10.0 : 2.0);
        EXPECT_EQ(bottomPower, schema >= 6 ? 13.0 : 1.0); // it comes before the radial values
        EXPECT_EQ(topExtent, schema > 7 ? 120.0 : 100.0);
        EXPECT_EQ(fromLuff, schema <= 7);
        panel.GetVertCalcData(2, CSailPanel::byCount, count, topPower, topExtent, bottomPower, fromLuff);
        EXPECT_EQ(count, schema >= 6 ? 20.0 : 3.0);
        EXPECT_EQ(fromLuff, schema > 7);
        EXPECT_EQ(panel.GetSeamLocation(1), schema > 7 ? 0 : 1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(panel.GetMaterial(i), schema > 4 ? i % 4 : 0);
            EXPECT_EQ(panel.GetAlignment(i), schema > 4 ? i % 3 : 0);
        }
        ASSERT_EQ(panel.GetNumRadialCuts(), 1);
        EXPECT_EQ(panel.RadialCuts_at(0)->GetTop(), 50.0);
    }
}

// Every value of a bi-radial panel comes back, the side records' last items included.
TEST(CSailPanelTest, StoredPanelReadsBackWhole)
{
    const std::vector<BYTE> record = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailPanel", 8);
        ar << 70.0 << 35.0 << 0 << 0 << 2 << 2 << true << false;
        WriteSide(ar, 3, 1.5, 1, 130.0, false, 0);
        WriteSide(ar, 2, 7.5, 2, 80.0, true, 0);
        ar << 1 << 2 << 3 << 1 << 0 << 0 << 2 << 1;
        ar << 2;
        CSailRadialCut mid(0, Point2d(50.0, 0.0), Point2d(50.0, 0.0));
        mid.Serialize(ar);
        CSailRadialCut seam(0, Point2d(20.0, 0.0), Point2d(30.0, 0.0));
        seam.Serialize(ar);
    });
    CSailPanel panel;
    Load(panel, record);
    EXPECT_EQ(Store(panel), record);
}

TEST(CSailPanelTest, DamagedRecordRaisesAnArchiveErrorAndChangesNothing)
{
    struct Case {
        const char* what;
        int segments;
        int seams;
        bool cut;
    };
    const Case cases[] = {
        {"a sub-panel count the bytes cannot hold", 1000000, 0, false},
        {"a seam count the bytes cannot hold", 1, 1000000, false},
        {"a negative seam count", 1, -1, false},
        {"a record broken off", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = StoreWith([&c](CArchive& ar) {
            WriteClassRecord(ar, "CSailPanel", 5);
            ar << 90.0 << 10.0 << 1 << 0 << c.segments << 0 << false;
            if (c.segments == 1)
                ar << 3 << 0;
            ar << c.seams;
        });
        if (c.cut)
            bytes.resize(bytes.size() - 2);
        CSailPanel panel(60.0, 30.0);
        panel.SetMaterial(2, 0);
        EXPECT_THROW(Load(panel, bytes), CArchiveException);
        EXPECT_EQ(panel.GetTopSeam(), 60.0);
        EXPECT_EQ(panel.GetStyle(), CSailPanel::vertical);
        EXPECT_EQ(panel.GetMaterial(0), 2);
    }
    // An old record whose sub-panels stand as zero materials may not ask for more than
    // any panel is cut into.
    const std::vector<BYTE> old = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailPanel", 4);
        ar << 90.0 << 10.0 << 1 << 0 << 2000000000 << 0 << false << 0;
    });
    CSailPanel panel;
    EXPECT_THROW(Load(panel, old), CArchiveException);
    // Nor may a part-2 count that one stored pair stands for while num_segments is 0.
    const std::vector<BYTE> right = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailPanel", 5);
        ar << 90.0 << 10.0 << 0 << 0 << 0 << 2000000000 << false << 0 << 0 << 0;
    });
    EXPECT_THROW(Load(panel, right), CArchiveException);
}

TEST(CSailPanelTest, MaterialsAndAlignmentsOutOfRangeReadAsZero)
{
    const std::vector<BYTE> bytes = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailPanel", 5);
        ar << 90.0 << 10.0 << 1 << 0 << 3 << 0 << false;
        ar << 7 << 5 << -1 << 2 << 3 << 1;
        ar << 0;
    });
    CSailPanel panel;
    Load(panel, bytes);
    int use[4] = {};
    panel.GetMaterialUse(use);
    EXPECT_EQ(use[3], 1); // the damaged entries count nowhere
    EXPECT_EQ(use[0] + use[1] + use[2], 0);
    EXPECT_EQ(panel.GetMaterial(0), 0);
    EXPECT_EQ(panel.GetAlignment(0), 0);
    EXPECT_EQ(panel.GetMaterial(1), 0);
    EXPECT_EQ(panel.GetAlignment(1), 2);
    EXPECT_EQ(panel.GetMaterial(2), 3);
    EXPECT_EQ(panel.GetMaterial(3), 0); // past the list
    panel.GetMaterialUse(use);
    EXPECT_EQ(use[0], 2); // the entries read once are reset to 0 and stored
}

} // namespace

namespace {

// A vertical panel of three sub-panels: seams at 25 and 75 percent of both cross cuts.
void TwoSeams(CSailPanel& panel)
{
    const std::vector<BYTE> bytes = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailPanel", 5);
        ar << 90.0 << 10.0 << 2 << 1 << 3 << 0 << false;
        ar << 1 << 0 << 2 << 0 << 3 << 0;
        ar << 2;
        CSailRadialCut(0, Point2d(25.0, 0.0), Point2d(25.0, 0.0)).Serialize(ar);
        CSailRadialCut(0, Point2d(75.0, 0.0), Point2d(75.0, 0.0)).Serialize(ar);
    });
    Load(panel, bytes);
}

std::vector<double> Tops(CSailPanel& panel)
{
    std::vector<double> tops;
    for (auto it = panel.RadialCuts_begin(); it != panel.RadialCuts_end(); ++it)
        tops.push_back((*it)->GetTop());
    return tops;
}

TEST(CSailPanelTest, BiRadialStylePlacesTheMidSeamHalfwayOnBothCrossCuts)
{
    CSailPanel fresh;
    fresh.SetStyle(CSailPanel::biRadial);
    ASSERT_EQ(fresh.GetNumRadialCuts(), 1);
    const CSailRadialCut& mid = *fresh.RadialCuts_at(0);
    EXPECT_EQ(mid.GetTop(), 50.0);
    EXPECT_EQ(mid.GetBot(), 50.0);
    EXPECT_EQ(fresh.GetNumSegments(), 0);
    EXPECT_EQ(fresh.GetNumSubPanels(), 1);

    CSailPanel seamed;
    TwoSeams(seamed);
    seamed.SetStyle(CSailPanel::biRadial);
    EXPECT_EQ(Tops(seamed), (std::vector<double>{50.0, 75.0}));
    EXPECT_EQ(seamed.GetNumSegments(), 2);
    EXPECT_EQ(seamed.GetNumSegmentsRight(), 0);
    seamed.SetStyle(CSailPanel::biRadial); // the same style changes nothing
    EXPECT_EQ(seamed.GetNumSegments(), 2);
}

TEST(CSailPanelTest, InsertedSeamLiesHalfwayToItsNeighbourOrTheEdge)
{
    CSailPanel panel;
    TwoSeams(panel);
    panel.InsertCut(0, 0, false);
    panel.InsertCut(2, 0, true);
    panel.InsertCut(4, 0, true); // outside the list
    panel.InsertCut(-1, 0, true);
    ASSERT_EQ(panel.GetNumRadialCuts(), 4);
    const CSailRadialCut& first = *panel.RadialCuts_at(0);
    EXPECT_EQ(first.GetTop(), 12.5);
    EXPECT_EQ(first.GetLeft(), 0.0);
    const CSailRadialCut& last = *panel.RadialCuts_at(3);
    // A missing neighbour counts 100 on all four ends.
    EXPECT_EQ(last.GetTop(), 87.5);
    EXPECT_EQ(last.GetLeft(), 50.0);
    EXPECT_EQ(last.GetRight(), 50.0);
    EXPECT_EQ(panel.GetNumSegments(), 5);
    EXPECT_EQ(panel.GetMaterial(4), 0);
    EXPECT_EQ(panel.GetMaterial(2), 3); // the lists grow at their end
    panel.DeleteCut(0, 0);
    EXPECT_EQ(Tops(panel), (std::vector<double>{25.0, 75.0, 87.5}));
    EXPECT_EQ(panel.GetNumSegments(), 4);
    int use[4] = {};
    panel.GetMaterialUse(use);
    EXPECT_EQ(use[0], 1); // one of the two new zeros went, from the end
    EXPECT_EQ(use[3], 1);
}

// On a bi-radial panel the seam just past the left part's count is the right part's
// first, yet deleting it takes one from the left count: deleting every seam that way
// used to leave the left count at -1. Neither count goes below zero, and together
// they stay the number of seams.
TEST(CSailPanelTest, DeletingABiRadialPanelsSeamsNeverDrivesACountBelowZero)
{
    CSailPanel panel;
    TwoSeams(panel);
    panel.SetStyle(CSailPanel::biRadial);
    panel.SetNumSegments(1);
    panel.SetNumSegmentsRight(1);
    for (int left : {1, 0}) {
        panel.DeleteCut(0, 0);
        EXPECT_EQ(panel.GetNumRadialCuts(), left);
        EXPECT_GE(panel.GetNumSegments(), 0);
        EXPECT_GE(panel.GetNumSegmentsRight(), 0);
        EXPECT_EQ(panel.GetNumSegments() + panel.GetNumSegmentsRight(), left);
    }
}

TEST(CSailPanelTest, SpinnakerSeamsComeAndGoWithTheirMirrors)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    const std::unique_ptr<CBasicSail> spinnaker = boat.Sail(referencedesigns::SailKind::Spinnaker);
    CSailPanel panel;
    TwoSeams(panel);
    panel.SetSail(spinnaker.get());
    panel.InsertCut(0, 0, false);
    EXPECT_EQ(Tops(panel), (std::vector<double>{12.5, 25.0, 75.0, 87.5}));
    EXPECT_EQ(panel.GetNumSegments(), 5);
    EXPECT_EQ(panel.GetNumSubPanels(), 5);
    panel.DeleteCut(0, 0);
    EXPECT_EQ(Tops(panel), (std::vector<double>{25.0, 75.0}));
    EXPECT_EQ(panel.GetNumSegments(), 3);
    EXPECT_EQ(panel.GetMaterial(2), 3);
    EXPECT_EQ(panel.GetMaterial(3), 0); // past the list again
}

TEST(CSailPanelTest, NextMaterialCyclesTheFourMaterials)
{
    CSailPanel panel;
    for (int expected : {1, 2, 3, 0}) {
        panel.NextMaterial(0);
        EXPECT_EQ(panel.GetMaterial(0), expected);
    }
    panel.NextMaterial(1); // outside the list
    int use[4] = {};
    panel.GetMaterialUse(use);
    EXPECT_EQ(use[0], 1);
}

} // namespace

namespace {

using legacypanels::Layout;
using legacypanels::MakePanel;

struct MainFootToHead : ::testing::Test {
    zonebands::PatternedSail s{referencedesigns::SailKind::Main};
};

// The lengths of a whole panel lay its boundary when it is missing; a bi-radial panel
// shares its cross cuts out at the mid seam's positions and gives its parts the mid
// seam as their inner side.
TEST_F(MainFootToHead, BoundaryLengthsPerSubPanel)
{
    auto whole = MakePanel(Layout{});
    const double top = whole->GetTopLength(1, &s.pattern);
    EXPECT_TRUE(whole->IsBoundaryValid());
    const CSailPanel::Boundary& b = whole->GetBoundary();
    EXPECT_GT(top, 0.0);
    EXPECT_EQ(top, b.top.len);
    EXPECT_EQ(whole->GetBottomLength(7, &s.pattern), b.bottom.len);
    EXPECT_EQ(whole->GetLeftLength(1, &s.pattern), b.left.len);
    EXPECT_EQ(whole->GetRightLength(1, &s.pattern), b.right.len);

    Layout split;
    split.style = CSailPanel::biRadial;
    split.segments = 2;
    split.segmentsRight = 2;
    split.seams = {{40, 0, 50, 0}, {20, 0, 0, 50}, {60, 0, 0, 0}};
    auto bi = MakePanel(split);
    bi->UpdateBoundary(nullptr);
    EXPECT_FALSE(bi->IsBoundaryValid());
    bi->UpdateBoundary(&s.pattern);
    const CSailPanel::Boundary& c = bi->GetBoundary();
    ASSERT_GT(c.mid.len, 0.0);
    EXPECT_DOUBLE_EQ(bi->GetTopLength(2, &s.pattern), c.top.len * 0.4);
    EXPECT_DOUBLE_EQ(bi->GetTopLength(3, &s.pattern), c.top.len - c.top.len * 0.4);
    EXPECT_DOUBLE_EQ(bi->GetBottomLength(1, &s.pattern), c.bottom.len * 0.5);
    EXPECT_EQ(bi->GetLeftLength(1, &s.pattern), c.left.len);
    EXPECT_EQ(bi->GetLeftLength(3, &s.pattern), c.mid.len);
    EXPECT_EQ(bi->GetRightLength(2, &s.pattern), c.mid.len);
    EXPECT_EQ(bi->GetRightLength(4, &s.pattern), c.right.len);
}

// A panel without seams reports how far its upper corners stand above the lower cross
// cut's chord beyond the widest cloth; one with seams is not measured at all.
TEST_F(MainFootToHead, CheckPanelMeasuresTheUpperCornersAboveTheLowerChord)
{
    Layout seamed;
    seamed.segments = 2;
    seamed.seams = {{50, 0, 50, 0}};
    auto withSeams = MakePanel(seamed);
    EXPECT_EQ(withSeams->CheckPanel(&s.pattern, s.sail.get(), 1), 0);
    EXPECT_FALSE(withSeams->IsBoundaryValid());

    auto panel = MakePanel(Layout{});
    ASSERT_TRUE(panel->get_boundary(&s.pattern, s.sail.get()));
    const CSailPanel::Boundary& b = panel->GetBoundary();
    // The height of a corner above the chord: the cross product over the chord's length.
    const auto height = [](Point3i a, Point3i up, Point3i along) {
        const Point3d u(up.x - a.x, up.y - a.y, up.z - a.z), v(along.x - a.x, along.y - a.y, along.z - a.z);
        const Point3d n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    };
    const double luff = height(b.bottom.points.front(), b.top.points.front(), b.bottom.points.back());
    const double leech = height(b.bottom.points.back(), b.top.points.back(), b.bottom.points.front());
    ASSERT_GT(luff, leech);
    EXPECT_NEAR(panel->CheckPanel(&s.pattern, s.sail.get(), 137000), luff - 137000, 1.0);
    EXPECT_NEAR(panel->CheckPanel(&s.pattern, s.sail.get(), static_cast<int>(luff) - 10), 10, 1.0);
    EXPECT_EQ(panel->CheckPanel(&s.pattern, s.sail.get(), static_cast<int>(luff) + 1), 0);
    // No sail, no boundary: nothing to measure.
    CSailPanel bare;
    EXPECT_EQ(bare.CheckPanel(&s.pattern, nullptr, 1), 0);
}

} // namespace
