// The parasail opening: its record and older records, its values in either form, its
// attachment lists kept in step, and the attachment lines marked on the panels.
#include "sail/CCorvinParasailDetail.h"

#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/SurfaceTestSupport.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;
using Detail = CSailZone::Detail;

// A spinnaker on a flat sheet, with a cutting pattern of four top-level zones whose
// third (the opening) has its lower cut at mid-height and one seam in the zone below.
struct OpeningSail {
    CBasicSail sail;
    CSailCuttingPattern pattern;
    OpeningSail()
    {
        testsails::MakeSail(sail, CBasicSail::Spinnaker, 1000000, 500000);
        surfacetest::Outline o;
        o.width = 500000.0;
        o.height = 1000000.0;
        surfacetest::Build(sail.GetSurface(0.0), 4, o, surfacetest::Flat(0.0));
        for (int i = 0; i < 4; ++i)
            pattern.GetRootZone().AddZone(new CSailZone);
        pattern.GetRootZone().GetZones()[2]->SetCut(0, 0.0, 0.0, 0.5, 0.5);
        pattern.GetRootZone().GetZones()[2]->SetCut(1, 0.0, 0.0, 0.8, 0.8);
        CSailZone* below = pattern.GetRootZone().GetZones()[1];
        below->AddZone(new CSailZone);
        for (int i = 0; i < 4; ++i)
            below->GetZones()[0]->GetZoneData().AddCut(CSailRadialCut(i, Point2d(0, 20.0 * (i + 1)), Point2d(0, 20.0 * (i + 1))));
        sail.SetCuttingPattern(&pattern);
        pattern.SetSail(&sail);
    }
};

TEST(CCorvinParasailDetailTest, DefaultRecordMatchesItsGoldenBytes)
{
    CCorvinParasailDetail detail;
    EXPECT_EQ(Store(detail), testsupport::Golden("sail/CCorvinParasailDetail_default.bin"));
}

TEST(CCorvinParasailDetailTest, ListCountsTheBytesCannotHoldRaiseBeforeAllocating)
{
    CCorvinParasailDetail good;
    const std::vector<BYTE> record = Store(good);
    // The positions' count stands after the class record (27 bytes) and 80 bytes of
    // fields; the curves' after it and three doubles.
    for (const size_t at : {size_t(27 + 80), size_t(27 + 80 + 4 + 24)}) {
        for (const int count : {-1, 1000000}) {
            std::vector<BYTE> bad = record;
            std::memcpy(bad.data() + at, &count, sizeof count);
            CCorvinParasailDetail read;
            read.SetMaterial(9);
            EXPECT_THROW(Load(read, bad), CArchiveException) << at << " " << count;
            // Nothing of the broken record is taken.
            EXPECT_EQ(read.GetMaterial(), 9);
            EXPECT_EQ(read.GetNumberMarks(), 3);
        }
    }
    // A seam list count past the end as well.
    std::vector<BYTE> bad = record;
    const int huge = 0x40000000;
    std::memcpy(bad.data() + bad.size() - 4 * 4, &huge, sizeof huge);
    CCorvinParasailDetail read;
    EXPECT_THROW(Load(read, bad), CArchiveException);
}

TEST(CCorvinParasailDetailTest, SchemaOneLeavesTheListsAndTheWalkStopsAtTheShortest)
{
    OpeningSail s;
    CCorvinParasailDetail detail;
    detail.SetEnabled(true);
    Load(detail, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CCorvinParasailDetail", 1);
             ar << 3 << 2 << 1.0 << true << 2.0 << true << 3.0 << true << 4.0 << true << 5.0 << true << 6.0 << true
                << 7 << 8 << 9 << false << 99 << 6 << 0.5 << true << 0.25 << false;
         }));
    EXPECT_TRUE(detail.Enabled());
    EXPECT_EQ(detail.GetNumberMarks(), 6);
    EXPECT_EQ(detail.GetAttachmentPositions(), (std::vector<double>{10000.0, 30000.0, 60000.0}));
    EXPECT_EQ(detail.GetAttachmentLineCount(), 3);
    detail.SetOpeningZone(2);
    detail.DrawToPanels(&s.pattern, &s.sail);
    EXPECT_EQ(s.pattern.GetRootZone().GetDetails().size(), 3u);

    detail.SetNumberMarks(0);
    detail.DrawToPanels(&s.pattern, &s.sail);
    EXPECT_EQ(s.pattern.GetRootZone().GetDetails().size(), 3u);
}

TEST(CCorvinParasailDetailTest, MarkCountAndSeamCountKeepTheListsInStep)
{
    OpeningSail s;
    CCorvinParasailDetail detail;
    detail.SetNumberMarks(5);
    EXPECT_EQ(detail.GetAttachmentPositions(), (std::vector<double>{10000.0, 30000.0, 60000.0, 0.0, 0.0}));
    EXPECT_EQ(detail.GetAttachmentCurves(), (std::vector<double>{-5000.0, -5000.0, -5000.0, 0.0, 0.0}));
    ASSERT_EQ(detail.GetAttachmentSeamLists().size(), 5u);
    EXPECT_TRUE(detail.GetAttachmentSeamLists()[4].empty());

    std::vector<std::vector<int>> lists(5);
    lists[1] = {0, 0, 0, 0, 0, 0, 0};
    lists[2] = {0, 1};
    detail.SetAttachmentSeamLists(lists);
    detail.UpdateAttachmentSeamListSizes(&s.sail);
    const auto updated = detail.GetAttachmentSeamLists();
    EXPECT_EQ(updated[0], (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(updated[1], (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(updated[2], (std::vector<int>{0, 1, 1, 1, 1}));

    // An opening at the bottom has no zone below it: one flag each.
    detail.SetOpeningZone(0);
    detail.UpdateAttachmentSeamListSizes(&s.sail);
    EXPECT_EQ(detail.GetAttachmentSeamLists()[0], (std::vector<int>{1}));
}

TEST(CCorvinParasailDetailTest, ValuesConvertThroughTheCutsReferenceLength)
{
    // Asked in its own form a value needs no sail at all.
    CCorvinParasailDetail detail;
    EXPECT_EQ(detail.GetUpperDepth(true, nullptr), 30000.0);
    EXPECT_EQ(detail.GetVerticalCurve(true, nullptr), 5000.0);

    OpeningSail s;
    const Point3d luff(s.sail.GetLuffSurface(0.8, 0.8));
    const Point3d leech(s.sail.GetLeechAtZ(s.sail.GetSimpleLeechZAtPos(0.8), true));
    const double upper = (luff - leech).norm();
    ASSERT_GT(upper, 0.0);
    EXPECT_DOUBLE_EQ(detail.GetUpperDepth(false, &s.sail), 30000.0 / upper * 100.0);
    detail.SetUpperCurve(5.0);
    detail.SetUpperCurveAbsRel(false);
    EXPECT_DOUBLE_EQ(detail.GetUpperCurve(true, &s.sail), 5.0 / 100.0 * upper);
}

TEST(CCorvinParasailDetailTest, AttachmentLinesHangBelowTheLowerCutBowedByTheirCurve)
{
    OpeningSail s;
    CCorvinParasailDetail bowed, straight;
    straight.SetAttachmentCurves({0.0, 0.0, 0.0});
    bowed.SetAttachmentSeamLists({{1, 0}, {0}, {}});
    CSailCuttingPattern& pattern = s.pattern;
    bowed.DrawToPanels(&pattern, &s.sail);
    straight.DrawToPanels(&pattern, &s.sail);
    const std::vector<Detail>& d = pattern.GetRootZone().GetDetails();
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0].kind, Detail::SeamIntersects);
    EXPECT_EQ(d[0].flags, (std::vector<int>{1, 0}));
    for (int i = 0; i < 3; ++i) {
        const std::vector<Point3i>& b = d[static_cast<size_t>(i)].points;
        const std::vector<Point3i>& p = d[static_cast<size_t>(i + 3)].points;
        ASSERT_EQ(b.size(), p.size());
        ASSERT_GE(p.size(), 3u);
        EXPECT_EQ(b.front(), p.front());
        EXPECT_EQ(b.back(), p.back());
        // The line starts its position below the lower cut's luff end, along the luff.
        const Point3i start = s.sail.GetLuffAt(0.5 - bowed.GetAttachmentPositions()[static_cast<size_t>(i)] / 1000000.0, 0);
        EXPECT_EQ(p.front(), start);
        if (p.size() % 2 == 1) {
            const size_t mid = p.size() / 2;
            EXPECT_NEAR(b[mid].z, p[mid].z - 5000, 1);
        }
    }
}

} // namespace
