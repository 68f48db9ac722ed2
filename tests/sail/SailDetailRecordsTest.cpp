// The records of what a sail holds: each reads back to the same record, and each
// reads the older schemas its class has known.
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailSlide.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"

#include "patches/BattenPatchPanel.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CSpreaderDetailPatch.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace {

using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

// Each block fills a, stores it, and hands the bytes to b, which must store to the same bytes
// again. A value that is written but dropped on reading shows up only where a differs from a fresh
// b, which is why the setters come before the store. The checks on b after the comparison read the
// loaded object, so they must follow it.
TEST(SailDetailRecordsTest, EachDetailReadsBackToTheSameRecord)
{
    CBasicSail sail;
    {
        // Lengths stand in hundred-thousandths of a metre, as the older metre records below show
        // (0.12 becomes 12000), so this roach of 4000 is 0.04 m.
        CSailSection a(&sail, 8.5, 42.0, 3.0, 21.0, -11.0, 0.3, 4000.0), b(sail);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.GetRoach(), 4000);
        EXPECT_TRUE(b.IsDirty());
    }
    {
        CSailBatten a(sail), b(sail);
        a.SetLeechPosition(35.0);
        a.SetLength(120000);
        a.SetRoach(3000);
        // The width sits two objects down, in the inner patch of the batten's extra patches, so
        // reading it back from b shows that the nested records travel with the batten.
        a.ExtraPatches().GetPatchInner().SetPatchWidth(2000);
        a.SetImported(true);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.ExtraPatches().GetPatchInner().GetPatchWidth(), 2000);
    }
    {
        CSailReefPoint a(20.0, 22.0, 5, 300, 400), b;
        a.SetFirstOffset(10);
        // Giving an angle also sets the flag that IsSetAngle reports. The flag has to survive the
        // round trip, whereas a record of schema five leaves it unset.
        a.SetAngle(0.1);
        a.ExtraPatches().SetBandWidth(5000.0);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_TRUE(b.IsSetAngle());
    }
    {
        CSailDraftStrip a(25.0, 30.0), b;
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
    }
    {
        CSailTellTale a(60.0, 1000, 2000, 3), b;
        a.SetLength(true, 15000);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_FALSE(b.IsOldLayout());
    }
    {
        CSailWindow a(false, 45.0, 12.5, "A"), b;
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.GetCharacter(), CString("A"));
    }
    {
        CSailTrimLine a, b;
        a.SetLuffPositionRelative(0.3);
        a.SetLengthSettingAbs(true);
        a.SetAngle(0.05);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
    }
    {
        CSailSlide a(CSailSlide::Gaff), b;
        a.SetAllSlidePositions({0.2, 0.4}, 1000000);
        a.SetNumber(4);
        // Called for its effect, before the store: the patches come from the two positions, not
        // from the number 4 set above, so b must hold two.
        a.GetSlidePatches(); // one patch per position
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.GetLocation(), CSailSlide::Gaff);
        EXPECT_TRUE(b.GetLoadedNew());
        ASSERT_EQ(b.GetSlidePatches().size(), 2u);
        EXPECT_EQ(b.GetSlidePatches()[0]->GetKind(), CSpreaderDetailPatch::Slide);
    }
    {
        CCorvinParasailDetail a, b;
        a.SetEnabled(true);
        a.SetNumberMarks(2);
        // One list with entries and one empty list. The empty one is covered by the byte
        // comparison alone, since only the first is read back below.
        a.SetAttachmentSeamLists({{1, 0, 1}, {}});
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.GetAttachmentSeamLists()[0], std::vector<int>({1, 0, 1}));
    }
}

TEST(SailDetailRecordsTest, SectionOfTheFirstSchemaHoldsItsRoachInMetres)
{
    CBasicSail sail;
    // The archive writes by C++ type and the record carries no field names, so order and literal
    // type are the format: 20 instead of 20.0 would write an int and shift what follows. The last
    // value, 0.12 m, becomes 0.12 * 100000 = 12000 units of roach.
    const std::vector<BYTE> bytes = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailSection", 1);
        ar << 8.0 << 40.0 << 20.0 << -10.0 << 0.5 << 2.0 << 0.12;
    });
    CSailSection s(sail);
    Load(s, bytes);
    EXPECT_EQ(s.GetRoach(), 12000);
    EXPECT_FALSE(s.GetDepthGiven());
    EXPECT_EQ(s.GetEllipse(), 0.5);
}

TEST(SailDetailRecordsTest, BattenOfTheFirstSchemaTruncatesItsMetres)
{
    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    const std::vector<BYTE> bytes = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailBatten", 1);
        // Both lengths are chosen so that truncating and rounding differ: 1.2345678 m is 123456.78
        // units and must give 123456, not 123457; 0.0299999 m is 2999.99 units and must give 2999,
        // not 3000.
        ar << true << 50.0 << 10.0 << 1.2345678 << 0.2 << 0.0299999;
    });
    CSailBatten b(spinnaker);
    Load(b, bytes);
    EXPECT_EQ(b.GetStoredLength(), 123456);
    EXPECT_EQ(b.GetRoach(), 2999);
    EXPECT_TRUE(b.GetIsIntermediateBatten());
}

TEST(SailDetailRecordsTest, ReefOffsetsOfSchemaFiveStandBeforeTheOlderFields)
{
    const std::vector<BYTE> bytes = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailReefPoint", 5);
        // The four offsets and depths differ from one another, so two fields read in the wrong
        // order cannot pass unnoticed. This schema has no angle, hence the unset flag at the end.
        ar << 10.0 << 12.0 << 4 << 111 << 222 << 333 << 444 << 2;
    });
    CSailReefPoint r;
    Load(r, bytes);
    EXPECT_EQ(r.GetFirstOffset(), 111);
    EXPECT_EQ(r.GetLastOffset(), 222);
    EXPECT_EQ(r.GetOffset(), 333);
    EXPECT_EQ(r.GetCurveDepth(), 444);
    EXPECT_EQ(r.GetReefNum(), 2);
    EXPECT_FALSE(r.IsSetAngle());
}

TEST(SailDetailRecordsTest, OlderRecordsFillWhatTheyLack)
{
    CSailDraftStrip stripe;
    // This schema holds a single position, where the strip built in the round trip above takes
    // two; the one value must arrive as the leech position.
    Load(stripe, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CSailDraftStrip", 1);
             ar << 33.0;
         }));
    EXPECT_EQ(stripe.GetLeechPos(), 33.0);

    CSailTellTale row;
    Load(row, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CSailTellTale", 1);
             ar << 50.0 << 1000 << 2000 << 3;
         }));
    // A row read from the first schema keeps the old layout, while one stored and read in the
    // current form reports the new one.
    EXPECT_TRUE(row.IsOldLayout());
    EXPECT_EQ(row.GetNumber(), 3);

    CSailWindow window;
    Load(window, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CSailWindow", 2);
             ar << 40.0 << 5000 << CString("X");
         }));
    EXPECT_TRUE(window.IsOldLayout());
    EXPECT_EQ(window.GetCharacter(), CString("X"));

    // The parasail's first form: an unused value, the marks and two unused pairs.
    CCorvinParasailDetail detail;
    Load(detail, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CCorvinParasailDetail", 1);
             ar << 3 << 1;
             // Six pairs of a double and a bool stand between the opening zone and the material.
             // They have to be read in full, or the 7 would not arrive as the material.
             for (int i = 0; i < 6; ++i)
                 ar << 1.0 << false;
             ar << 7 << 100 << 200 << true << 0 << 5 << 1.0 << true << 2.0 << false;
         }));
    // The record holds true values further on, but none of them may switch the detail on.
    EXPECT_FALSE(detail.Enabled());
    EXPECT_EQ(detail.GetOpeningZone(), 3);
    EXPECT_EQ(detail.GetMaterial(), 7);
    EXPECT_EQ(detail.GetNumberMarks(), 5);
    EXPECT_EQ(detail.GetAttachmentPositions().size(), 3u);
}

TEST(SailDetailRecordsTest, PictureFileMissingWhereStoredIsFoundBesideTheArchive)
{
    testsupport::ScratchFolder folder;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // picture is read. Its content is no real image; the search needs just the file's name and
    // presence.
    std::ofstream(folder.Path() + "/logo.png") << "png";
    CSailImage picture;
    picture.SetFile("C:\\Sails\\logo.png");
    const std::vector<BYTE> stored = StoreWith([&](CArchive& ar) { picture.Serialize(ar, nullptr, false); });
    CSailImage read;
    CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&mem, CArchive::load);
    // The path has to be set before Serialize, because its folder is where the picture is looked
    // for. The file name must be split off at the backslash even on Linux: C:\Sails\logo.png is
    // found as logo.png beside design.sail.
    ar.SetFilePath((folder.Path() + "/design.sail").c_str());
    read.Serialize(ar, nullptr, false);
    EXPECT_EQ(read.GetFile(), CString((folder.Path() + "/logo.png").c_str()));

    // Nowhere to be found: the stored path stays.
    CSailImage lost;
    // The first archive has been read to its end, so the same bytes are opened afresh. This
    // archive gets no file path and therefore offers no folder to search.
    CMemFile again(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar2(&again, CArchive::load);
    lost.Serialize(ar2, nullptr, false);
    EXPECT_EQ(lost.GetFile(), CString("C:\\Sails\\logo.png"));
}

TEST(SailDetailRecordsTest, OldPictureFormStandsUnderTheWindowsClassRecord)
{
    CSailImageVector artwork;
    artwork.SetFile("b.dxf");
    const std::vector<BYTE> old = StoreWith([&](CArchive& ar) { artwork.SerializeOld(ar); });
    // Two records of the window's class: the vector picture's, then the picture's
    // own, which refers back to the first.
    const std::vector<BYTE> head = {0xFF, 0xFF, 3, 0, 11, 0, 'C', 'S', 'a', 'i', 'l', 'W', 'i', 'n', 'd', 'o', 'w', 0x01, 0x80};
    // Guards the next line, which would otherwise step past the end of a shorter record.
    ASSERT_GE(old.size(), head.size());
    EXPECT_EQ(std::vector<BYTE>(old.begin(), old.begin() + static_cast<long>(head.size())), head);
    CSailImageVector read;
    CMemFile mem(old.data(), static_cast<UINT>(old.size()));
    CArchive ar(&mem, CArchive::load);
    read.SerializeOld(ar);
    EXPECT_EQ(read.GetFile(), CString("b.dxf"));
}

TEST(SailDetailRecordsTest, SlideOffsetsFollowTheFirstAndLastPositions)
{
    CSailSlide slides;
    // Without positions the call must leave the first offset at 0 rather than reach into an empty
    // list.
    slides.SetOffsetsFromPositions(1000.0);
    EXPECT_EQ(slides.GetFirstOffset(), 0);
    slides.SetAllSlidePositions({0.1, 0.5, 0.85}, 0);
    // The first offset runs from the start, 0.1 * 1000 = 100; the last runs back from the far end,
    // (1 - 0.85) * 1000 = 150. The middle position plays no part.
    slides.SetOffsetsFromPositions(1000.0);
    EXPECT_EQ(slides.GetFirstOffset(), 100);
    EXPECT_EQ(slides.GetLastOffset(), 150);
}

} // namespace
