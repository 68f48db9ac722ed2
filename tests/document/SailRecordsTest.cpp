/*
 * Checks the sail side of the records: a sail record that numbers and finds its designs, a design
 * record that stores sail, pattern and layout and links them again on loading, and the cached
 * outlines that a catalogue draws. The link tests load into a fresh record, since the loaded
 * objects have to point at each other and not at the originals. Loaded design objects belong to
 * the caller, so LoadedDesignObjects collects them as soon as a load is done. Cut or oversized
 * streams show what is left after a failed load.
 */
#include "document/CQBSailRecord.h"
#include "document/CRireVavuruCatalogueCachedData.h"
#include "document/CRireVavuruRecord.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "fibres/CSailFiberLayout.h"
#include "molds/CVSSailMold.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailDraftStrip.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ReferenceDesigns.h"

#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include "platform/Archive.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::LittleEndianBytes;

namespace {

// The design objects a loaded design record made; the record never frees them.
struct LoadedDesignObjects {
    // Declared first so that it is destroyed last: members go in reverse order, and the loaded
    // pattern and mold hold pointers to this sail.
    std::unique_ptr<CBasicSail> sail;
    std::unique_ptr<CSailCuttingPattern> pattern;
    std::unique_ptr<CSailFiberLayout> layout;
    std::unique_ptr<CSailMold> mold;

    // Takes the raw pointers over from the record, which keeps its copies, so only one of these
    // may be made for a record and the record's objects must not be used once it is gone.
    explicit LoadedDesignObjects(const CRireVavuruRecord& r)
        : sail(r.GetRireVavuru()), pattern(r.GetPanelLayout()), layout(r.GetFibers()), mold(r.GetMold())
    {
    }
};

// An empty data map as every design record ends.
LittleEndianBytes EmptyDesignMap()
{
    LittleEndianBytes b;
    b.NewClass("CRvDataMap", 1).I32(0);
    return b;
}

} // namespace

TEST(SailRecordsTest, DesignsAreVersionedInOrderAndFoundByVersionIdOrRecency)
{
    CQBSailRecord sail;
    sail.SetSailName("Main");
    EXPECT_EQ(sail.GetMostRecent(), nullptr);
    // The last argument is the id. Versions count up in the order of adding, 1, 2, 3, whatever the
    // ids 11, 4 and 9 are.
    CRireVavuruRecord* first = sail.AddDesign(nullptr, nullptr, nullptr, nullptr, 11);
    CRireVavuruRecord* second = sail.AddDesign(nullptr, nullptr, nullptr, nullptr, 4);
    CRireVavuruRecord* third = sail.AddDesign(nullptr, nullptr, nullptr, nullptr, 9);
    EXPECT_EQ(first->GetVersion(), 1);
    EXPECT_EQ(second->GetVersion(), 2);
    EXPECT_EQ(third->GetVersion(), 3);
    EXPECT_EQ(second->GetID(), 4);
    EXPECT_EQ(third->GetSailName(), "Main");
    EXPECT_EQ(sail.GetMostRecent(), third);
    EXPECT_EQ(sail.GetDesignByID(9), third);
    EXPECT_EQ(sail.GetDesignByID(5), nullptr);

    // A version two records share: the older one.
    auto* twin = new CRireVavuruRecord("Main", 20, 2);
    // The twin is now last in the list with version 2, so the design added at the end gets 2 + 1 =
    // 3, a number that third already has.
    sail.AddDesign(twin);
    EXPECT_EQ(sail.GetDesign(2), second);
    EXPECT_EQ(sail.GetDesign(7), nullptr);
    // The next design follows the last record's version.
    EXPECT_EQ(sail.AddDesign(nullptr, nullptr, nullptr, nullptr, 21)->GetVersion(), 3);
}

TEST(SailRecordsTest, SailRecordMadeToKeepItsDesignsLeavesThemAlive)
{
    auto design = std::make_unique<CRireVavuruRecord>("Jib", 1, 1);
    {
        // With true the record leaves its designs alone when it is destroyed; here the unique_ptr
        // deletes the design, and without the flag it would be deleted twice.
        CQBSailRecord keeping(true);
        keeping.AddDesign(design.get());
    }
    EXPECT_EQ(design->GetSailName(), "Jib"); // a use after free shows in the sanitize build
}

TEST(SailRecordsTest, DefaultRecordsStoreTheirFields)
{
    CRireVavuruRecord design;
    design.SetDate(CTime(0));
    LittleEndianBytes expected;
    expected.NewClass("CVersionRecord", 1).Put<long long>(0).Str("").Str("").I32(1).I32(0);
    // The three zero flags stand for sail, pattern and layout. A mold has no flag, because it is
    // made anew on loading.
    expected.NewClass("CRireVavuruRecord", 1).Str("").U8(0).U8(0).U8(0).Append(EmptyDesignMap());
    EXPECT_EQ(testsupport::Store(design), expected.b);

    CRireVavuruCatalogueCachedData cache;
    LittleEndianBytes cacheBytes;
    // Five empty counts: luff, leech, head, foot and entities.
    cacheBytes.NewClass("CRireVavuruCatalogueCachedData", 1).I32(0).I32(0).I32(0).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(cache), cacheBytes.b);

    CQBSailRecord sail;
    LittleEndianBytes sailBytes;
    sailBytes.NewClass("CQBSailRecord", 1).Str("").I32(0);
    EXPECT_EQ(testsupport::Store(sail), sailBytes.b);
}

TEST(SailRecordsTest, DesignWithOnlyASailStoresOneThenZeroZeroAndLoadsNothingElse)
{
    CBasicSail sail;
    CRireVavuruRecord design("Main", 3, 1);
    design.SetDesignData(&sail, nullptr, nullptr, nullptr);
    const std::vector<BYTE> stored = testsupport::Store(design);
    const LittleEndianBytes tail = LittleEndianBytes().U8(0).U8(0).Append(EmptyDesignMap());
    // Guards the iterator arithmetic below, which would start before the buffer if it were shorter
    // than the tail. Only the tail is compared, since the bytes of the sail come before it.
    ASSERT_GT(stored.size(), tail.b.size());
    EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), stored.end() - static_cast<long>(tail.b.size())));

    CRireVavuruRecord loaded;
    testsupport::Load(loaded, stored);
    LoadedDesignObjects objects(loaded);
    ASSERT_NE(objects.sail, nullptr);
    EXPECT_EQ(objects.pattern, nullptr);
    EXPECT_EQ(objects.layout, nullptr);
    EXPECT_EQ(objects.mold, nullptr);
    EXPECT_EQ(loaded.GetSailName(), "Main");
}

TEST(SailRecordsTest, LoadedPatternAndLayoutAreLinkedToTheLoadedSailOnASurfaceMold)
{
    CBasicSail sail;
    CSailCuttingPattern pattern;
    CSailFiberLayout layout;
    auto mold = std::make_unique<CVSSailMold>(&sail);
    CRireVavuruRecord design("Main", 3, 1);
    // All four parts are given, but the loaded side gets copies of three and builds the mold on
    // the loaded sail, after which pattern, root zone, layout and mold are tied to that sail.
    design.SetDesignData(&sail, &pattern, &layout, mold.get());

    CRireVavuruRecord loaded;
    testsupport::Load(loaded, testsupport::Store(design));
    LoadedDesignObjects objects(loaded);
    ASSERT_NE(objects.sail, nullptr);
    ASSERT_NE(objects.pattern, nullptr);
    ASSERT_NE(objects.layout, nullptr);
    ASSERT_NE(objects.mold, nullptr);
    EXPECT_NE(objects.mold.get(), mold.get()); // the mold is never stored: a new one
    EXPECT_EQ(objects.sail->GetCuttingPattern(), objects.pattern.get());
    EXPECT_EQ(objects.pattern->GetSail(), objects.sail.get());
    EXPECT_EQ(objects.pattern->GetRootZone().GetSail(), objects.sail.get());
    EXPECT_EQ(objects.sail->GetFiberLayout(), objects.layout.get());
    EXPECT_EQ(objects.layout->GetMold(), objects.mold.get());
    EXPECT_EQ(objects.mold->GetMoldType(), CSailMold::mold_surface);
    auto* surfaceMold = dynamic_cast<CVSSailMold*>(objects.mold.get());
    ASSERT_NE(surfaceMold, nullptr);
    EXPECT_EQ(surfaceMold->GetSail(), objects.sail.get());
}

TEST(SailRecordsTest, PartsStoredWithoutASailStayUnlinkedAndWithoutAMold)
{
    CSailCuttingPattern pattern;
    CSailFiberLayout layout;
    CRireVavuruRecord design("Spare", 2, 1);
    // Without a sail there is nothing to link to and nothing to build a surface mold on, so the
    // pattern and the layout come back alone.
    design.SetDesignData(nullptr, &pattern, &layout, nullptr);
    CRireVavuruRecord loaded;
    testsupport::Load(loaded, testsupport::Store(design));
    LoadedDesignObjects objects(loaded);
    EXPECT_EQ(objects.sail, nullptr);
    ASSERT_NE(objects.pattern, nullptr);
    ASSERT_NE(objects.layout, nullptr);
    EXPECT_EQ(objects.mold, nullptr);
    EXPECT_EQ(objects.pattern->GetSail(), nullptr);
    EXPECT_EQ(objects.layout->GetMold(), nullptr);
}

TEST(SailRecordsTest, BrokenDesignRecordLeavesTheSailRecordWithTheDesignsReadBefore)
{
    CQBSailRecord sail;
    sail.SetSailName("Main");
    sail.AddDesign(nullptr, nullptr, nullptr, nullptr, 1);
    sail.AddDesign(nullptr, nullptr, nullptr, nullptr, 2);
    std::vector<BYTE> stored = testsupport::Store(sail);
    // Each design ends with the four-byte count of its data map, so three bytes less break the
    // second design after the first is already in the list.
    stored.resize(stored.size() - 3);
    CQBSailRecord loaded;
    EXPECT_THROW(testsupport::Load(loaded, stored), CArchiveException);
    EXPECT_EQ(loaded.size(), 1);

    // A count the bytes cannot hold is refused before anything is made.
    LittleEndianBytes huge;
    // Fifty million designs are claimed with no byte after the count.
    huge.NewClass("CQBSailRecord", 1).Str("Main").I32(50000000);
    CQBSailRecord refused;
    EXPECT_THROW(testsupport::Load(refused, huge.b), CArchiveException);
    EXPECT_EQ(refused.size(), 0);
}

namespace {

// A cache with the four edges, one entity of each kind and one of a kind unknown here.
LittleEndianBytes CatalogueBytes()
{
    LittleEndianBytes b;
    b.NewClass("CRireVavuruCatalogueCachedData", 1);
    // Each run is a point count followed by x, z pairs; y is not stored.
    b.I32(2).I32(0).I32(10).I32(5).I32(500);              // luff: (0,10) to (5,500)
    b.I32(2).I32(200).I32(20).I32(100).I32(480);          // leech
    b.I32(2).I32(5).I32(500).I32(100).I32(480);           // head
    b.I32(3).I32(0).I32(60).I32(100).I32(0).I32(200).I32(60); // foot, lowest z 0
    b.I32(4);
    // An entity puts its kind before the point count: 0, 2, then (0, 100) and (200, 100).
    b.I32(0).I32(2).I32(0).I32(100).I32(200).I32(100);   // outline
    b.I32(1).I32(2).I32(10).I32(300).I32(150).I32(300);  // batten
    b.I32(2).I32(2).I32(10).I32(200).I32(180).I32(200);  // draft stripe
    b.I32(7).I32(2).I32(0).I32(0).I32(1).I32(1);         // unknown kind
    return b;
}

} // namespace

TEST(SailRecordsTest, CatalogueCacheStoresXAndZAndLoadsWithYZero)
{
    CRireVavuruCatalogueCachedData cache;
    testsupport::Load(cache, CatalogueBytes().b);
    ASSERT_EQ(cache.GetFoot().size(), 3u);
    EXPECT_EQ(cache.GetFoot()[1], Point3i(100, 0, 0));
    ASSERT_EQ(cache.GetEntities().size(), 4u);
    EXPECT_EQ(cache.GetEntities()[1].kind, CRireVavuruCatalogueCachedData::EntityBatten);
    for (const auto& e : cache.GetEntities())
        for (const Point3i& p : e.points)
            EXPECT_EQ(p.y, 0);
    // Kind 7 is unknown, yet it is kept and written back, so a cache holding such an entity comes
    // through a load and a store unchanged.
    EXPECT_EQ(testsupport::Store(cache), CatalogueBytes().b);

    // The foot's lowest z even though the luff reaches lower.
    Point2d min, max;
    cache.GetBoundsXZ(min, max);
    EXPECT_EQ(min, Point2d(0, 0));
    // The y of these points holds z. 200 is the largest x, on leech and foot, and 500 the largest
    // z, where luff and head meet.
    EXPECT_EQ(max, Point2d(200, 500));

    LittleEndianBytes cut = CatalogueBytes();
    // Drops the last z of the last entity. The luff was read in full by then and is still empty
    // afterwards, so a failed load keeps nothing of it.
    cut.b.resize(cut.b.size() - 4);
    CRireVavuruCatalogueCachedData broken;
    EXPECT_THROW(testsupport::Load(broken, cut.b), CArchiveException);
    EXPECT_TRUE(broken.GetLuff().empty());
}

TEST(SailRecordsTest, CatalogueDrawsEdgesBlueBattensBlackStripesInTheStripeColourHalfWide)
{
    CRireVavuruCatalogueCachedData cache;
    testsupport::Load(cache, CatalogueBytes().b);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    // Smoothed, as a catalogue view draws: half a pixel stays half a pixel.
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Scale 0.5 with the origin at (10, 400); z is subtracted because the canvas y runs downwards.
    cache.Draw(g, Point2i(10, 400), 0.5, false);
    const colourRef& stripe = GetGlobalSettings()->Get3DStripeColour();
    const platform::Rgba blue{0, 0, 255, 255};
    const platform::Rgba black{0, 0, 0, 255};
    const platform::Rgba stripeRgba{stripe.GetRedb(), stripe.GetGreenb(), stripe.GetBlueb(), 255};
    std::vector<platform::Rgba> colours;
    for (const auto& p : canvas.Primitives()) {
        ASSERT_EQ(p.kind, platform::RecordingCanvas::Kind::Polyline);
        EXPECT_DOUBLE_EQ(p.pen.width, 0.5);
        colours.push_back(p.pen.colour);
    }
    // Four edges and the outline blue, then the batten and the stripe; the foot turns
    // sharply at (100, 0) and is drawn in two runs.
    const std::vector<platform::Rgba> expected = {blue, blue, blue, blue, blue, blue, black, stripeRgba};
    // Luff, leech and head make three runs, the foot two and the outline one, which is six in
    // blue; the entity of kind 7 draws nothing.
    EXPECT_EQ(colours, expected);
    // The luff's first point: x = 10 + 0, y = 400 - 0.5 * 10.
    ASSERT_FALSE(canvas.Primitives().empty());
    EXPECT_EQ(canvas.Primitives()[0].points.front().x, 10.0);
    EXPECT_EQ(canvas.Primitives()[0].points.front().y, 395.0);
}

TEST(SailRecordsTest, CatalogueInitTakesTheSailsEdgesAndThePatternsLeafOutlines)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    const std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    CBasicSail& sail = *main;
    sail.GetDraftStripes().push_back(new CSailDraftStrip(50.0, 50.0)); // the sail frees it
    CSailCuttingPattern pattern;
    sail.SetCuttingPattern(&pattern);
    pattern.SetSail(&sail);
    CRireVavuruCatalogueCachedData cache;
    cache.Init(&sail, &pattern);
    // The pattern is declared after the boat's sail and so is destroyed first; unlinking it here
    // keeps the sail from holding a pointer to a pattern that is gone.
    sail.SetCuttingPattern(nullptr);
    // Counts only stripes with at least two points, as a single point makes no line.
    int stripes = 0;
    for (const auto& e : cache.GetEntities())
        stripes += e.kind == CRireVavuruCatalogueCachedData::EntityDraftStripe && e.points.size() > 1 ? 1 : 0;
    EXPECT_EQ(stripes, 1);
    EXPECT_FALSE(cache.GetLuff().empty());
    EXPECT_FALSE(cache.GetLeech().empty());
    EXPECT_FALSE(cache.GetFoot().empty());
    EXPECT_FALSE(cache.GetHead().empty());
    Point2d min, max;
    cache.GetBoundsXZ(min, max);
    EXPECT_LT(min.x, max.x);
    EXPECT_LT(min.y, max.y);
}
