// The cutting pattern: its record and the older ones, the older layout turned into
// zones on both paths, damaged records, seam widths and materials handed down the
// tree, zone labels, the cut-out and the rebuild marks.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailCrossCut.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailRadialCut.h"
#include "patches/CUVCover.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

// The root zone as a new pattern holds it.
void WriteNewRootZone(CArchive& ar)
{
    CSailZone root;
    root.SetCut(1, 1.0, 1.0, 0.0, 0.0);
    root.SetRoot();
    root.Serialize(ar);
}

void WritePoint(CArchive& ar, int x, int y, int z)
{
    ar << x << y << z;
}

// A pattern record of any schema, each item a value of its own; the older layout and
// the root zone are written by the caller's function.
template <class Layout>
std::vector<BYTE> PatternRecord(UINT schema, Layout&& writeLayout, bool crossCutFlat = true)
{
    return StoreWith([&](CArchive& ar) {
        WriteClassRecord(ar, "CSailCuttingPattern", schema);
        if (schema <= 1)
            return;
        ar << 101 << 102 << 103;
        if (schema >= 4)
            ar << 104;
        ar << 105 << 106 << 107;
        if (schema >= 12)
            ar << 108;
        if (schema >= 3)
            ar << true;
        if (schema >= 5)
            ar << crossCutFlat;
        if (schema >= 6)
            ar << 109 << 110 << 111;
        if (schema >= 12)
            ar << 112;
        writeLayout(ar);
        if (schema >= 8) {
            ar << true;
            for (int i = 0; i < 4; ++i)
                ar << Point3d(i, 0.5, 0.25 * i);
        }
        if (schema >= 9)
            ar << 7;
        if (schema >= 10)
            WritePoint(ar, 1, 2, 3);
        if (schema >= 11)
            WritePoint(ar, 4, 5, 6);
        if (schema >= 10)
            WritePoint(ar, 7, 8, 9);
        if (schema >= 13)
            ar << 113;
        if (schema >= 14)
            ar << 1 << 2 << 3 << 4 << 5 << 6;
    });
}

// No older layout; the root zone from schema 7.
std::vector<BYTE> PatternRecord(UINT schema)
{
    return PatternRecord(schema, [schema](CArchive& ar) {
        ar << 0 << 0;
        if (schema >= 7)
            WriteNewRootZone(ar);
    });
}

// A panel of the older layout as a schema-8 record holds it.
struct OldPanel {
    double top = 0.0;
    double bottom = 0.0;
    int style = CSailPanel::vertical;
    int segments = 1;
    int segmentsRight = 0;
    int subStyles[2] = {1, 1};
    std::vector<std::pair<Point2d, Point2d>> cuts;
};

// A vertical panel of one segment without seams.
OldPanel Plain(double top, double bottom)
{
    OldPanel p;
    p.top = top;
    p.bottom = bottom;
    return p;
}

std::unique_ptr<CSailPanel> MakePanel(const OldPanel& p)
{
    const std::vector<BYTE> bytes = StoreWith([&p](CArchive& ar) {
        WriteClassRecord(ar, "CSailPanel", 8);
        ar << p.top << p.bottom << p.style << 1 << p.segments << p.segmentsRight << false << true;
        for (int side = 0; side < 2; ++side)
            ar << p.subStyles[side] << 0.0 << 0.0 << 1.0 << 1.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0 << 100.0
               << false << 1;
        const int subPanels = p.segments == 0 ? 1 : p.segments + p.segmentsRight;
        for (int i = 0; i < subPanels; ++i)
            ar << 0 << 0;
        ar << static_cast<int>(p.cuts.size());
        for (const auto& [topLeft, bottomRight] : p.cuts) {
            CSailRadialCut seam(0, topLeft, bottomRight);
            seam.Serialize(ar);
        }
    });
    auto panel = std::make_unique<CSailPanel>();
    Load(*panel, bytes);
    return panel;
}

// A schema-6 record: the cross cuts (luff, leech) and the panels, no zones.
std::vector<BYTE> OldLayoutRecord(const std::vector<std::pair<double, double>>& cuts,
                                  const std::vector<OldPanel>& panels, bool crossCutFlat)
{
    return PatternRecord(
        6,
        [&](CArchive& ar) {
            ar << static_cast<int>(cuts.size());
            for (const auto& [luff, leech] : cuts) {
                ar << luff;
                CSailCrossCut cut(luff, leech);
                cut.Serialize(ar);
            }
            ar << static_cast<int>(panels.size());
            for (const OldPanel& p : panels)
                MakePanel(p)->Serialize(ar);
        },
        crossCutFlat);
}

void ExpectCut(CSailCut& cut, double top, double bottom, double left, double right)
{
    EXPECT_DOUBLE_EQ(cut.GetTop(), top);
    EXPECT_DOUBLE_EQ(cut.GetBottom(), bottom);
    EXPECT_DOUBLE_EQ(cut.GetLeft(), left);
    EXPECT_DOUBLE_EQ(cut.GetRight(), right);
}

void ExpectSeam(CSailRadialCut* seam, double top, double left, double bot, double right)
{
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(seam->GetTopLeft(), Point2d(top, left));
    EXPECT_EQ(seam->GetBottomRight(), Point2d(bot, right));
}

TEST(CSailCuttingPatternRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailCuttingPattern pattern;
    EXPECT_EQ(Store(pattern), testsupport::Golden("cutting/CSailCuttingPattern_default.bin"));
    const std::vector<BYTE> expected = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailCuttingPattern", 15);
        ar << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << false << false << 0 << 0 << 0 << 0;
        ar << 0 << 0; // no cross cuts, no panels
        WriteNewRootZone(ar);
        ar << false;
        for (const double z : {0.0, 0.25, 0.75, 1.0})
            ar << 0.0 << 0.0 << z;
        ar << 4;
        for (int i = 0; i < 9; ++i)
            ar << 0; // the knockback points and the cut-out point
        ar << 0 << 0 << 0 << 0 << 0 << 0 << 0;
    });
    EXPECT_EQ(Store(pattern), expected);
}

// Each schema reads its own items and gives the rest their stand-ins: the split seam
// and the mitre-cut widths take the seam widths, a flat cross-cut layout goes to the
// root zone with the conversion.
TEST(CSailCuttingPatternRecordTest, EachSchemaReadsItsOwnItems)
{
    for (UINT schema = 2; schema <= 15; ++schema) {
        SCOPED_TRACE(schema);
        CSailCuttingPattern p;
        Load(p, PatternRecord(schema));
        EXPECT_EQ(p.GetClothWidth(), 101);
        EXPECT_EQ(p.GetCrossSeamWidth(), 102);
        EXPECT_EQ(p.GetRadialSeamWidth(), 103);
        EXPECT_EQ(p.GetSplitSeamWidth(), schema >= 4 ? 104 : 103);
        EXPECT_EQ(p.GetFootExcess(), 107);
        EXPECT_EQ(p.GetGaffExcess(), schema >= 12 ? 108 : 0);
        EXPECT_EQ(p.GetCrossCutFlat(), schema >= 7);
        EXPECT_EQ(p.GetRootZone().GetZoneData().GetEnforceStraight(), schema == 5 || schema == 6);
        EXPECT_EQ(p.GetLuffTabling(), schema >= 6 ? 109 : 0);
        EXPECT_EQ(p.GetFootTabling(), schema >= 6 ? 111 : 0);
        EXPECT_EQ(p.GetGaffTabling(), schema >= 12 ? 112 : 0);
        EXPECT_EQ(p.GetUserLeechEnabled(), schema >= 8);
        EXPECT_EQ(p.GetLeechCurve()->GetControlPoint(1), schema >= 8 ? Point3d(1, 0.5, 0.25) : Point3d(0, 0, 0.25));
        EXPECT_EQ(p.GetNumMaterials(), schema >= 9 ? 7 : 4);
        EXPECT_EQ(p.GetKnockbackData()[0], schema >= 10 ? Point3i(1, 2, 3) : Point3i());
        EXPECT_EQ(p.GetKnockbackData()[1], schema >= 11 ? Point3i(4, 5, 6) : Point3i());
        EXPECT_EQ(p.GetCutoutData(), schema >= 10 ? Point3i(7, 8, 9) : Point3i());
        EXPECT_EQ(p.GetBattenLeechSeamWidth(), schema >= 13 ? 113 : 0);
        EXPECT_EQ(p.GetMitreCutSeamTopSel(), schema >= 14 ? 1 : 0);
        EXPECT_EQ(p.GetMitreCutSeamBotSel(), schema >= 14 ? 2 : 0);
        EXPECT_EQ(p.GetMitreCutBotAlignSel(), schema >= 14 ? 3 : 0);
        EXPECT_EQ(p.GetMitreCutTopAlignSel(), schema >= 14 ? 4 : 0);
        EXPECT_EQ(p.GetMitreCutBotSeamWidth(), schema >= 14 ? 5 : 102);
        EXPECT_EQ(p.GetMitreCutTopSeamWidth(), schema >= 14 ? 6 : 103);
        EXPECT_EQ(p.GetImportVersion(), static_cast<int>(schema));
    }
}

// A record of schema 0 or 1 is its class record only: nothing changes, not even the
// import version.
TEST(CSailCuttingPatternRecordTest, SchemaOneOrBelowChangesNothing)
{
    for (UINT schema : {0u, 1u}) {
        SCOPED_TRACE(schema);
        std::vector<BYTE> bytes = PatternRecord(schema);
        bytes.insert(bytes.end(), 40, 0x11);
        CSailCuttingPattern p;
        p.SetClothWidth(500);
        p.SetNumMaterials(6);
        Load(p, bytes);
        EXPECT_EQ(p.GetClothWidth(), 500);
        EXPECT_EQ(p.GetNumMaterials(), 6);
        EXPECT_EQ(p.GetImportVersion(), 0);
    }
}

TEST(CSailCuttingPatternRecordTest, StoredPatternReadsBackWhole)
{
    const std::vector<BYTE> record = PatternRecord(15);
    CSailCuttingPattern p;
    Load(p, record);
    EXPECT_EQ(Store(p), record);
}

// The older layout's cross cuts are kept under their luff positions; a second cut
// under a position already held is dropped and the first kept. A cut is found by its
// key first, then by its own luff position.
TEST(CSailCuttingPatternRecordTest, CrossCutsKeepTheFirstUnderAKeyAndAreFoundByKeyOrPosition)
{
    const std::vector<BYTE> bytes = PatternRecord(15, [](CArchive& ar) {
        const double cuts[][3] = {{40.0, 40.0, 45.0}, {40.0, 40.0, 99.0}, {55.0, 50.0, 52.0}};
        ar << 3;
        for (const auto& c : cuts) {
            ar << c[0];
            CSailCrossCut cut(c[1], c[2]);
            cut.Serialize(ar);
        }
        ar << 0;
        WriteNewRootZone(ar);
    });
    CSailCuttingPattern p;
    Load(p, bytes);
    ASSERT_EQ(p.GetNumCrossCuts(), 2);
    ASSERT_NE(p.GetCutAt(40.0), nullptr);
    EXPECT_EQ(p.GetCutAt(40.0)->GetLeechPos(), 45.0);
    EXPECT_EQ(p.GetCutAt(50.0), p.CrossCuts_at(1));
    EXPECT_EQ(p.GetCutAt(55.0), p.CrossCuts_at(1));
    EXPECT_EQ(p.GetCutAt(60.0), nullptr);
    EXPECT_EQ(p.CrossCuts_at(2), nullptr);
    EXPECT_EQ(p.CrossCuts_at(-1), nullptr);
}

// From schema 7 the older layout's panels are kept as read; each counts its sub-panels.
TEST(CSailCuttingPatternRecordTest, OldPanelsAreKeptAndCountTheirSubPanels)
{
    OldPanel split = Plain(100.0, 50.0);
    split.segments = 2;
    split.segmentsRight = 3;
    OldPanel whole = Plain(50.0, 0.0);
    whole.segments = 0;
    const std::vector<BYTE> bytes = PatternRecord(15, [&](CArchive& ar) {
        ar << 0 << 2;
        MakePanel(whole)->Serialize(ar);
        MakePanel(split)->Serialize(ar);
        WriteNewRootZone(ar);
    });
    CSailCuttingPattern p;
    Load(p, bytes);
    ASSERT_EQ(p.GetNumPanels(), 2);
    EXPECT_EQ(p.GetPanel(1)->GetBottomSeam(), 50.0);
    EXPECT_EQ(p.GetPanel(2), nullptr);
    EXPECT_EQ(p.GetNumTotalPanels(), 6);
    EXPECT_EQ(p.GetRootZone().GetZoneCount(), 0);
}

TEST(CSailCuttingPatternRecordTest, DamagedRecordRaisesAnArchiveErrorAndKeepsTheSettings)
{
    struct Case {
        const char* what;
        int crossCuts;
        int panels;
        int cutBytes;
    };
    const Case cases[] = {
        {"a cross-cut count the bytes cannot hold", 1000000, 0, 0},
        {"a negative cross-cut count", -2, 0, 0},
        {"a panel count the bytes cannot hold", 0, 1000000, 0},
        {"a record broken off", 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = PatternRecord(15, [&c](CArchive& ar) {
            ar << c.crossCuts << c.panels;
            WriteNewRootZone(ar);
        });
        bytes.resize(bytes.size() - static_cast<size_t>(c.cutBytes));
        CSailCuttingPattern p;
        p.SetClothWidth(500);
        EXPECT_THROW(Load(p, bytes), CArchiveException);
        EXPECT_EQ(p.GetClothWidth(), 500);
        EXPECT_EQ(p.GetImportVersion(), 0);
    }
    // A cross cut under a position that orders against no other.
    const std::vector<BYTE> bytes = PatternRecord(15, [](CArchive& ar) {
        ar << 1 << std::nan("");
        CSailCrossCut cut(40.0, 45.0);
        cut.Serialize(ar);
        ar << 0;
        WriteNewRootZone(ar);
    });
    CSailCuttingPattern p;
    EXPECT_THROW(Load(p, bytes), CArchiveException);
}

// A material count read from a damaged record is held to the range the zones rely on.
TEST(CSailCuttingPatternRecordTest, StoredMaterialCountIsClampedToOneToTen)
{
    for (const auto& [stored, read] : {std::pair{0, 1}, std::pair{50, 10}, std::pair{-3, 1}}) {
        std::vector<BYTE> bytes = PatternRecord(9);
        // The count is the record's last item at schema 9.
        const size_t at = bytes.size() - 4;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(static_cast<unsigned>(stored) >> (8 * i));
        CSailCuttingPattern p;
        Load(p, bytes);
        EXPECT_EQ(p.GetNumMaterials(), read) << stored;
    }
}

// Panels of one segment: the cross cuts become the root zone's seams, in percent, and
// the flat flag moves to the root zone.
TEST(CSailCuttingPatternConversionTest, CrossCutsBecomeSeamsOfTheRootZone)
{
    const std::vector<BYTE> bytes =
        OldLayoutRecord({{25.0, 30.0}, {60.0, 55.0}}, {Plain(25.0, 0.0), Plain(60.0, 25.0), Plain(100.0, 60.0)}, true);
    CSailCuttingPattern p;
    Load(p, bytes);
    CSailZone& root = p.GetRootZone();
    CSailZoneContents& contents = root.GetZoneData();
    EXPECT_EQ(root.GetZoneCount(), 0);
    ASSERT_EQ(contents.GetNumCuts(), 2);
    ExpectSeam(contents.GetCut(0), 0.0, 25.0, 0.0, 30.0);
    ExpectSeam(contents.GetCut(1), 0.0, 60.0, 0.0, 55.0);
    EXPECT_EQ(contents.GetStyle(), 0);
    EXPECT_TRUE(contents.GetEnforceStraight());
    EXPECT_FALSE(p.GetCrossCutFlat());
    EXPECT_EQ(p.GetNumCrossCuts(), 0);
    EXPECT_EQ(p.GetNumPanels(), 0);
    EXPECT_EQ(p.GetImportVersion(), 6);
}

// A panel of more than one segment makes every panel a zone of the root, its cuts in
// fractions; its seams stay in percent, a radial panel's in reverse order, and a
// bi-radial panel is split at its mid seam into two zones sharing its seams.
TEST(CSailCuttingPatternConversionTest, PanelsWithSegmentsBecomeZones)
{
    OldPanel radial{30.0, 0.0, CSailPanel::radial, 3, 0, {1, 1}, {}};
    radial.cuts = {{Point2d(20, 0), Point2d(10, 0)}, {Point2d(60, 0), Point2d(40, 0)}};
    OldPanel biRadial{70.0, 30.0, CSailPanel::biRadial, 2, 3, {1, 3}, {}};
    biRadial.cuts = {{Point2d(50, 0), Point2d(40, 0)},
                     {Point2d(30, 0), Point2d(25, 0)},
                     {Point2d(70, 0), Point2d(60, 0)},
                     {Point2d(80, 0), Point2d(75, 0)},
                     {Point2d(90, 0), Point2d(90, 0)}};
    // Its lower cut is missing: it takes the last one found.
    const OldPanel plain = Plain(100.0, 72.0);
    CSailCuttingPattern p;
    Load(p, OldLayoutRecord({{30.0, 35.0}, {70.0, 65.0}}, {radial, biRadial, plain}, true));

    CSailZone& root = p.GetRootZone();
    ASSERT_EQ(root.GetZoneCount(), 3);
    EXPECT_EQ(root.GetZoneData().GetNumCuts(), 0);
    EXPECT_EQ(p.GetNumCrossCuts(), 0);
    EXPECT_EQ(p.GetNumPanels(), 0);
    EXPECT_TRUE(p.GetCrossCutFlat()); // only the cross-cut path takes it

    CSailZone& first = *root.GetSubZone(0);
    ExpectCut(first.GetBottomCut(), 0.0, 0.0, 0.0, 0.0);
    ExpectCut(first.GetTopCut(), 0.0, 0.0, 0.30, 0.35);
    EXPECT_EQ(first.GetZoneData().GetStyle(), 3);
    ASSERT_EQ(first.GetZoneData().GetNumCuts(), 2);
    ExpectSeam(first.GetZoneData().GetCut(0), 60.0, 0.0, 40.0, 0.0);
    ExpectSeam(first.GetZoneData().GetCut(1), 20.0, 0.0, 10.0, 0.0);

    CSailZone& second = *root.GetSubZone(1);
    ExpectCut(second.GetBottomCut(), 0.0, 0.0, 0.30, 0.35);
    ExpectCut(second.GetTopCut(), 0.0, 0.0, 0.70, 0.65);
    ASSERT_EQ(second.GetZoneCount(), 2);
    CSailZone& luffSide = *second.GetSubZone(0);
    CSailZone& leechSide = *second.GetSubZone(1);
    ExpectCut(luffSide.GetBottomCut(), 0.0, 0.0, 0.0, 0.0);
    ExpectCut(luffSide.GetTopCut(), 0.5, 0.4, 0.0, 0.0);
    ExpectCut(leechSide.GetBottomCut(), 0.5, 0.4, 0.0, 0.0);
    ExpectCut(leechSide.GetTopCut(), 1.0, 1.0, 0.0, 0.0);
    EXPECT_EQ(luffSide.GetZoneData().GetStyle(), 2);
    EXPECT_EQ(leechSide.GetZoneData().GetStyle(), 1);
    ASSERT_EQ(luffSide.GetZoneData().GetNumCuts(), 1);
    ExpectSeam(luffSide.GetZoneData().GetCut(0), 30.0, 0.0, 25.0, 0.0);
    ASSERT_EQ(leechSide.GetZoneData().GetNumCuts(), 2);
    ExpectSeam(leechSide.GetZoneData().GetCut(0), 70.0, 0.0, 60.0, 0.0);
    ExpectSeam(leechSide.GetZoneData().GetCut(1), 80.0, 0.0, 75.0, 0.0);

    CSailZone& third = *root.GetSubZone(2);
    ExpectCut(third.GetBottomCut(), 0.0, 0.0, 0.30, 0.35);
    ExpectCut(third.GetTopCut(), 0.0, 0.0, 1.0, 1.0);
    EXPECT_EQ(third.GetZoneData().GetStyle(), 0);
}

// An older design read onto the reference main on either path: every zone lies on the
// sail with four edges, the bands' older leech ends turned into leech positions on the
// first rebuild, each band's top edge the next one's bottom edge.
TEST(CSailCuttingPatternConversionTest, AnOlderDesignsZonesLieOnTheSail)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    const std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->rebuild_surface();
    OldPanel radial{30.0, 0.0, CSailPanel::radial, 3, 0, {1, 1}, {}};
    radial.cuts = {{Point2d(20, 0), Point2d(10, 0)}};
    const std::vector<BYTE> records[] = {
        OldLayoutRecord({{25.0, 30.0}, {60.0, 55.0}}, {Plain(25.0, 0.0), Plain(60.0, 25.0), Plain(100.0, 60.0)},
                        false),
        OldLayoutRecord({{30.0, 35.0}, {70.0, 65.0}}, {radial, Plain(70.0, 30.0), Plain(100.0, 70.0)}, false),
    };
    for (const std::vector<BYTE>& bytes : records) {
        CSailCuttingPattern p;
        Load(p, bytes);
        sail->SetCuttingPattern(&p);
        p.SetSail(sail.get());
        CSailZone& root = p.GetRootZone();
        std::vector<CSailZone*> zones{&root};
        zones.insert(zones.end(), root.GetZoneList().begin(), root.GetZoneList().end());
        using Get = Point3i* (CSailZone::*)(int&);
        for (CSailZone* zone : zones)
            for (const Get get : {Get(&CSailZone::GetBottomEdge), Get(&CSailZone::GetTopEdge),
                                  Get(&CSailZone::GetLeftEdge), Get(&CSailZone::GetRightEdge)})
                EXPECT_GE(zonebands::Edge(get, *zone).size(), 2u) << zone->GetZoneNum();
        for (int i = 0; i + 1 < root.GetZoneCount(); ++i) {
            CSailZone& below = *root.GetSubZone(i);
            CSailZone& above = *root.GetSubZone(i + 1);
            EXPECT_EQ(zonebands::Edge(&CSailZone::GetTopEdge, below),
                      zonebands::Edge(&CSailZone::GetBottomEdge, above));
            EXPECT_DOUBLE_EQ(below.GetTopCut().GetRight(), sail->ToLeechPos(i == 0 ? 0.35 : 0.65));
        }
        sail->SetCuttingPattern(nullptr);
    }
}

TEST(CSailCuttingPatternTest, NumberOfMaterialsIsClampedAndFoldedDownTheTree)
{
    for (const auto& [asked, stored] : {std::pair{0, 1}, std::pair{12, 10}, std::pair{3, 3}}) {
        CSailCuttingPattern p;
        p.SetNumMaterials(asked); // no sail: only the tree
        EXPECT_EQ(p.GetNumMaterials(), stored) << asked;
    }
    CBasicSail sail;
    auto* cover = new CUVCover;
    cover->GetMaterials() = {7, 1};
    sail.GetUVCovers().push_back(cover);
    CSailCuttingPattern p;
    CSailZone& root = p.GetRootZone();
    root.GetZoneData().AddCut(CSailRadialCut(0, Point2d(0, 50), Point2d(0, 50)));
    root.GetZoneData().SetMaterial(3, 1);
    CSailZone* zone = new CSailZone;
    root.AddZone(zone);
    zone->GetZoneData().SetMaterial(3, 0);
    p.SetSail(&sail);
    p.SetNumMaterials(2);
    EXPECT_EQ(root.GetZoneData().GetMaterial(&root, 1), 1);
    EXPECT_EQ(zone->GetZoneData().GetMaterial(zone, 0), 1);
    EXPECT_EQ(cover->GetMaterials(), (std::vector<int>{1, 1}));
}

// The panels per material over the zone tree's leaves and the sail's covers; the list
// of used materials is written only as far as the caller's arrays reach.
TEST(CSailCuttingPatternTest, UsedMaterialsCountLeavesAndCoversWithinTheCallersArrays)
{
    CBasicSail sail;
    auto* cover = new CUVCover;
    cover->GetMaterials() = {2};
    sail.GetUVCovers().push_back(cover);
    CSailCuttingPattern p;
    CSailZone& root = p.GetRootZone();
    root.GetZoneData().SetMaterial(5, 0); // the root's own contents are not a leaf's
    for (int leaf = 0; leaf < 2; ++leaf) {
        CSailZone* zone = new CSailZone;
        root.AddZone(zone);
        for (int i = 0; i <= leaf; ++i)
            zone->GetZoneData().AddCut(CSailRadialCut(i, Point2d(0, 30.0 + i), Point2d(0, 30.0 + i)));
    }
    root.GetSubZone(1)->GetZoneData().SetMaterial(1, 1);
    root.GetSubZone(1)->GetZoneData().SetMaterial(1, 2);
    p.SetSail(&sail);
    EXPECT_EQ(p.GetMaterialCount(), 3);
    int materials[3] = {-7, -7, -7};
    int counts[3] = {-7, -7, -7};
    EXPECT_EQ(p.GetUsedMaterials(materials, counts, 2), 3);
    EXPECT_EQ(materials[0], 0);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(materials[1], 1);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(materials[2], -7);
    EXPECT_EQ(counts[2], -7);
}

TEST(CSailCuttingPatternTest, SeamWidthsReachTheTopLevelZonesOnlyWhenPropagated)
{
    CSailCuttingPattern p;
    CSailZone* zone = new CSailZone;
    p.GetRootZone().AddZone(zone);
    CSailZone* inner = new CSailZone;
    zone->AddZone(inner);
    p.SetCrossSeamWidth(1500, false);
    EXPECT_EQ(p.GetCrossSeamWidth(), 1500);
    EXPECT_NE(zone->GetZoneData().GetCrossSeamWidth(), 1500);
    p.SetCrossSeamWidth(1200, true);
    p.SetRadialSeamWidth(1300, true);
    p.SetSplitSeamWidth(1400, true);
    p.SetBattenLeechSeamWidth(1600, true);
    for (CSailZone* z : {&p.GetRootZone(), zone, inner}) {
        EXPECT_EQ(z->GetZoneData().GetCrossSeamWidth(), 1200);
        EXPECT_EQ(z->GetZoneData().GetRadialSeamWidth(), 1300);
        EXPECT_EQ(z->GetZoneData().GetSplitSeamWidth(), 1400);
        EXPECT_EQ(z->GetZoneData().GetBattenLeechSeamWidth(), 1600);
    }
}

TEST(CSailCuttingPatternTest, ZoneLabelsNumberTopLevelZonesAndLetterTheirSubZones)
{
    CSailCuttingPattern p;
    CSailZone& root = p.GetRootZone();
    for (int i = 0; i < 2; ++i) {
        root.AddZone(new CSailZone);
        root.GetSubZone(i)->SetZoneNum(i);
    }
    CSailZone* parent = root.GetSubZone(1);
    for (int i = 0; i < 3; ++i) {
        parent->AddZone(new CSailZone);
        parent->GetSubZone(i)->SetZoneNum(i);
    }
    CSailZone loose;
    EXPECT_EQ(p.GetZoneLabel(nullptr), "");
    EXPECT_EQ(p.GetZoneLabel(&root), "");
    EXPECT_EQ(p.GetZoneLabel(&loose), "");
    EXPECT_EQ(p.GetZoneLabel(root.GetSubZone(0)), "Zone 1");
    EXPECT_EQ(p.GetZoneLabel(parent), "Zone 2");
    EXPECT_EQ(p.GetZoneLabel(parent->GetSubZone(2)), "Zone 2\\c");
}

TEST(CSailCuttingPatternTest, ChosenZoneIsTheOnlyOneSelected)
{
    CSailCuttingPattern p;
    CSailZone& root = p.GetRootZone();
    root.AddZone(new CSailZone);
    root.AddZone(new CSailZone);
    root.GetSubZone(1)->AddZone(new CSailZone);
    CSailZone* deep = root.GetSubZone(1)->GetSubZone(0);
    p.SetSelZone(deep);
    EXPECT_EQ(p.GetSelZone(), deep);
    p.SetSelZone(root.GetSubZone(0));
    EXPECT_EQ(p.GetSelZone(), root.GetSubZone(0));
    EXPECT_FALSE(deep->GetIsSelectedZone());
    p.SetSelZone(&root);
    EXPECT_EQ(p.GetSelZone(), &root);
    p.SetSelZone(nullptr);
    EXPECT_EQ(p.GetSelZone(), nullptr);
}

TEST(CSailCuttingPatternTest, CutoutNumberNeedsTheWholeCutoutPoint)
{
    struct Case {
        Point3i cutout;
        int firstZ;
        int secondZ;
        int expected;
    };
    const Case cases[] = {
        {Point3i(1, 2, 3), 5, 6, 1},
        {Point3i(1, 2, 3), 5, 0, 0},
        {Point3i(1, 2, 3), 0, 0, 0},
        {Point3i(0, 2, 3), 5, 6, -1},
        {Point3i(1, 0, 3), 5, 6, -1},
        {Point3i(1, 2, 0), 5, 6, -1},
    };
    for (const Case& c : cases) {
        CSailCuttingPattern p;
        p.SetCutoutData(c.cutout);
        p.SetKnockbackData(Point3i(1, 1, c.firstZ), Point3i(1, 1, c.secondZ));
        EXPECT_EQ(p.GetCutoutNum(), c.expected);
    }
}

TEST(CSailCuttingPatternTest, BroadseamRatioIsToTheLuffLength)
{
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    CSailCuttingPattern p;
    p.SetBroadseamData(5000);
    EXPECT_EQ(p.GetTotalBroadseam(), 5000);
    EXPECT_EQ(p.GetBroadseamRatio(), 0.0); // no sail, no luff to measure against
    p.SetSail(&sail);
    p.SetBroadseamData(5000);
    EXPECT_DOUBLE_EQ(p.GetBroadseamRatio(), 0.005);
}

TEST(CSailCuttingPatternTest, PlyCountIsDirtyAfterA3DChangeOrWhileAPlyCoverLacksItsPanels)
{
    CBasicSail sail;
    auto* cover = new CUVCover;
    sail.GetUVCovers().push_back(cover);
    CSailCuttingPattern p;
    p.SetSail(&sail);
    p.ClearRebuildFlags();
    EXPECT_FALSE(p.GetUVPlyPanelCountDirty()); // not a ply cover
    cover->SetPlyCover(true);
    cover->SetSecondPlyBuilt(true);
    EXPECT_FALSE(p.GetUVPlyPanelCountDirty());
    cover->SetSecondPlyBuilt(false);
    EXPECT_TRUE(p.GetUVPlyPanelCountDirty());
    p.ClearRebuildFlags();
    p.GetRootZone().ClearDirty();
    cover->SetPlyCover(false);
    p.Set3DGeomDirty();
    EXPECT_TRUE(p.GetUVPlyPanelCountDirty());
    EXPECT_TRUE(p.GetRootZone().Is3DGeomDirty());
}

} // namespace
