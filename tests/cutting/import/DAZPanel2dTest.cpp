// The imported panel's data: its archive record, copies, edge setters and the panel
// built from 3D edges.
#include "cutting/import/AsciiPanel2d.h"
#include "cutting/import/DAZPanel2d.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/LittleEndianBytes.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include "DAZSailFixture.h"

#include <gtest/gtest.h>

namespace dazpaneltest {

using dazsailfixture::Line;

using testsupport::LittleEndianBytes;

// A 2 m by 1 m panel in metres, edges given in awkward directions.
struct MetrePanel {
    // All four edges run against the chain direction the panel stores, so building from them
    // covers the reversal of each one. Neighbouring corners have equal coordinates, which
    // CreateFromEdges needs.
    polyLine3d luff = Line({{0, 0, 0}, {0, 0, 0.5}, {0, 0, 1}}); // bottom-up
    polyLine3d leech = Line({{2, 0, 1}, {2, 0, 0}}); // top-down
    polyLine3d bottom = Line({{2, 0, 0}, {1, 0, 0}, {0, 0, 0}}); // leech first
    polyLine3d top = Line({{0, 0, 1}, {2, 0, 1}}); // luff first
};

// A panel with every member filled, for the archive round trip.
DAZPanel2d FilledPanel()
{
    MetrePanel m;
    DAZPanel2d p;
    EXPECT_TRUE(p.CreateFromEdges(&m.top, &m.luff, &m.bottom, &m.leech));
    p.ConvertEdgesFromMeters();
    p.Make3dPoints(4);
    p.CreateTrianglesBoth(false);
    p.TwistPanelTopEdge(0.25);
    auto d = std::make_unique<DAZPanel2d::detail>();
    d->kind = "+";
    d->layer = "P";
    d->text = "tack";
    d->points2d = {Point2d(100, 200)};
    // count is set by hand beside points2d and has to equal its size. The detail must be in the
    // panel before FindDetailPoints3D runs, or it gets no 3D position.
    d->count = 1;
    p.GetDetails().push_back(std::move(d));
    p.FindDetailPoints3D();
    return p;
}

TEST(DAZPanel2dArchive, DefaultRecordIsSchemaTwoWithEmptyArraysAndUpperFlag)
{
    DAZPanel2d p;
    LittleEndianBytes expected;
    // A new-class tag, the schema and the name's length, then the ten letters without a
    // terminator: 2 + 2 + 2 + 10 = 16 bytes.
    expected.Put<WORD>(0xFFFF).Put<WORD>(2).Put<WORD>(10);
    for (char c : std::string("DAZPanel2d"))
        expected.U8(c);
    for (int i = 0; i < 12; ++i)
        expected.I32(0); // eight edges, two resampled arrays, two strips
    expected.U8(1).U8(0).F64(0.0).F64(0.0).I32(0);
    EXPECT_EQ(testsupport::Store(p), expected.b);
}

TEST(DAZPanel2dArchive, RoundTripKeepsGeometryStripsFlagsTwistsAndDetails)
{
    DAZPanel2d a = FilledPanel();
    const auto bytes = testsupport::Store(a);
    DAZPanel2d b;
    testsupport::Load(b, bytes);
    EXPECT_EQ(b.GetTopPoly2d()->points, a.GetTopPoly2d()->points);
    EXPECT_EQ(b.GetLeechPoly3d()->points, a.GetLeechPoly3d()->points);
    EXPECT_EQ(b.GetTopPoly3d()->points, a.GetTopPoly3d()->points);
    ASSERT_EQ(b.GetTop2dCount(), 4);
    EXPECT_EQ(b.GetBottom2d()[3], a.GetBottom2d()[3]);
    ASSERT_EQ(b.GetStripB().size(), a.GetStripB().size());
    EXPECT_EQ(b.GetStripB()[3].vertex2, a.GetStripB()[3].vertex2);
    EXPECT_EQ(b.GetStripB()[3].len12, a.GetStripB()[3].len12);
    // A new panel has this flag set, so false shows that the value came from the record and not
    // from the default.
    EXPECT_FALSE(b.GetUpperFlag());
    EXPECT_EQ(b.GetTopEdgeTwist(), 0.25);
    ASSERT_EQ(b.GetDetails().size(), 1u);
    EXPECT_EQ(b.GetDetails()[0]->text, "tack");
    EXPECT_EQ(b.GetDetails()[0]->points3d[0], a.GetDetails()[0]->points3d[0]);
    EXPECT_EQ(testsupport::Store(b), bytes);
}

TEST(DAZPanel2dArchive, TriangleRecordStoresAngleFirst)
{
    DAZPanel2d p;
    polyLine3d* top = p.GetTopPoly3d();
    top->points = {{10, 0, 10}, {0, 0, 10}};
    p.GetBottomPoly3d()->points = {{0, 0, 0}, {10, 0, 0}};
    p.CreateTrianglesBoth(true);
    const auto bytes = testsupport::Store(p);
    // Class record (2 + 2 + 2 + 10), four flat edges (4 each), the 3D top and bottom
    // (4 + 48 each), the 3D luff and leech and the resampled arrays (4 each), strip A's count.
    const size_t firstTri = 16 + 16 + 2 * 52 + 16 + 4;
    // The offset comes to 156, which is not a multiple of eight, so the doubles are copied out
    // with memcpy and not read through a cast pointer. Starting at -1 keeps an untouched variable
    // from passing as the expected zero.
    double angle = -1.0, len01 = 0.0;
    std::memcpy(&angle, &bytes[firstTri], 8);
    std::memcpy(&len01, &bytes[firstTri + 8], 8);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(len01, 10.0);
}

TEST(DAZPanel2dArchive, SchemaOneRecordLoadsWithoutDetails)
{
    const auto bytes = testsupport::StoreWith([](CArchive& ar) {
        // The 1 before the point and the eleven zeros are the twelve array counts. A schema 1
        // record ends after the two twists, so a loader that went on to ask for a detail count
        // would run out of bytes.
        testsupport::WriteClassRecord(ar, "DAZPanel2d", 1);
        ar << 1 << Point2d(5, 6);
        for (int i = 0; i < 11; ++i)
            ar << 0;
        ar << true << true << 0.5 << -0.5;
    });
    DAZPanel2d p;
    testsupport::Load(p, bytes);
    ASSERT_EQ(p.GetTopPoly2d()->points.size(), 1u);
    EXPECT_EQ(p.GetTopPoly2d()->points[0], Point2d(5, 6));
    EXPECT_TRUE(p.GetFromCentre());
    EXPECT_EQ(p.GetBottomEdgeTwist(), -0.5);
    EXPECT_TRUE(p.GetDetails().empty());
}

TEST(DAZPanel2dArchive, MissingResampledPointsAndUnplacedDetailsAreWrittenAsNothing)
{
    MetrePanel m;
    DAZPanel2d p;
    ASSERT_TRUE(p.CreateFromEdges(&m.top, &m.luff, &m.bottom, &m.leech));
    auto d = std::make_unique<DAZPanel2d::detail>();
    d->points2d = {Point2d(1, 2), Point2d(3, 4)};
    d->count = 2;
    p.GetDetails().push_back(std::move(d));
    const auto bytes = testsupport::Store(p);
    DAZPanel2d back;
    testsupport::Load(back, bytes);
    EXPECT_EQ(back.GetTop2dCount(), 0);
    EXPECT_EQ(back.GetBottom2dCount(), 0);
    ASSERT_EQ(back.GetDetails().size(), 1u);
    // FindDetailPoints3D was not called before storing, yet the loaded detail has a 3D entry for
    // its second point, at the origin. Code that walks both arrays by count can therefore index
    // it.
    EXPECT_EQ(back.GetDetails()[0]->points3d[1], Point3d(0, 0, 0));
    EXPECT_EQ(back.GetDetails()[0]->points2d[1], Point2d(3, 4));
}

TEST(DAZPanel2dArchive, NegativeOrOversizedCountsAndTruncationRaiseTheArchiveException)
{
    const auto good = testsupport::Store(*std::make_unique<DAZPanel2d>(FilledPanel()));
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // Both records are well formed up to the first array's count and stop there. Since 1 << 28 is
    // positive, a check of the sign alone would let it through; it has to be held against the
    // bytes left.
    auto withFirstCount = [](int count) {
        return testsupport::StoreWith([count](CArchive& ar) {
            testsupport::WriteClassRecord(ar, "DAZPanel2d", 2);
            ar << count;
        });
    };
    const Case cases[] = {
        {"negative", withFirstCount(-1)},
        {"beyond the bytes left", withFirstCount(1 << 28)},
        {"truncated", std::vector<BYTE>(good.begin(), good.end() - 5)},
    };
    for (const Case& c : cases) {
        DAZPanel2d p;
        EXPECT_THROW(testsupport::Load(p, c.bytes), CArchiveException) << c.name;
    }
}

TEST(DAZPanel2dArchive, AsciiPanelIsStoredAndReadBackAsAnImportedPanel)
{
    AsciiPanel2d ascii;
    ascii.GetTopPoly2d()->points = {Point2d(1, 1)};
    EXPECT_EQ(ascii.GetRuntimeClass(), RUNTIME_CLASS(DAZPanel2d));
    const auto bytes = testsupport::StoreWith([&](CArchive& ar) { ar << static_cast<const CObject*>(&ascii); });
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    // The class name in the record decides which class is created, and ascii reports its base
    // class. ReadObject returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(DAZPanel2d)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRuntimeClass(), RUNTIME_CLASS(DAZPanel2d));
}

TEST(DAZPanel2dCopy, CopiesGeometryButNoDetailsAndLeavesLimitsUnbuilt)
{
    DAZPanel2d a = FilledPanel();
    a.BuildLimits();
    ASSERT_TRUE(a.GetLimitsBuilt());
    DAZPanel2d b(a);
    EXPECT_TRUE(b.GetDetails().empty());
    EXPECT_FALSE(b.GetLimitsBuilt());
    EXPECT_EQ(b.GetTopPoly3d()->points, a.GetTopPoly3d()->points);
    EXPECT_EQ(b.GetTop2dCount(), 4);
    EXPECT_EQ(b.GetTopEdgeTwist(), 0.25);

    DAZPanel2d c;
    auto d = std::make_unique<DAZPanel2d::detail>();
    d->kind = "L";
    c.GetDetails().push_back(std::move(d));
    // The target has a detail and built limits of its own before the assignment, to show that the
    // two are treated differently: the detail survives, while the limits have to be built again
    // for the new geometry.
    c.BuildLimits();
    c = a;
    ASSERT_EQ(c.GetDetails().size(), 1u); // the target's own details stay
    EXPECT_EQ(c.GetDetails()[0]->kind, "L");
    EXPECT_FALSE(c.GetLimitsBuilt());
    EXPECT_EQ(c.GetBottom2d()[2], a.GetBottom2d()[2]);
}

TEST(DAZPanel2dCopy, ResampledArraysAreNotCopiedWithoutTheirEdges)
{
    DAZPanel2d a = FilledPanel();
    // The resampled top still holds its four points; just the 3D edge behind it is emptied. The
    // copy constructor leaves that array out and keeps the bottom one, whose edge still has
    // points.
    a.GetTopPoly3d()->points.clear();
    DAZPanel2d b(a);
    EXPECT_EQ(b.GetTop2d(), nullptr);
    EXPECT_NE(b.GetBottom2d(), nullptr);
    DAZPanel2d c;
    c = a; // an assignment takes the arrays as they are
    EXPECT_EQ(c.GetTop2dCount(), 4);
}

TEST(DAZPanel2dEdges, FourEdgesAreClassifiedAndSetInChainDirection)
{
    MetrePanel m;
    DAZPanel2d p;
    // In the stored chain an edge starts where the one before it ends: (0, 1) to (0, 0), on to (2,
    // 0), (2, 1) and back. The flat y is the 3D z.
    ASSERT_TRUE(p.CreateFromEdges(&m.bottom, &m.top, &m.leech, &m.luff));
    // Luff top-down, bottom luff to leech, leech bottom-up, top leech to luff.
    EXPECT_EQ(p.GetLuffPoly2d()->points.front(), Point2d(0, 1));
    EXPECT_EQ(p.GetBottomPoly2d()->points.front(), Point2d(0, 0));
    EXPECT_EQ(p.GetLeechPoly2d()->points.front(), Point2d(2, 0));
    EXPECT_EQ(p.GetTopPoly2d()->points.front(), Point2d(2, 1));
    EXPECT_EQ(p.GetLuffPoly3d()->points.back(), Point3d(0, 0, 0));
}

struct ExposedPanel : DAZPanel2d {
    using DAZPanel2d::set_luff_edge2d;
};

TEST(DAZPanel2dEdges, LuffGivenBottomUpIsStoredTopDownAndLevelEndsKeepTheirOrder)
{
    ExposedPanel p;
    // The last point is the higher one, z = 5 against 0, so the edge is turned round. With equal
    // heights, as in the second case, nothing is swapped, so the comparison has to be strict.
    polyLine3d up = Line({{0, 0, 0}, {1, 0, 5}});
    p.set_luff_edge2d(&up);
    EXPECT_EQ(p.GetLuffPoly2d()->points, (std::vector<Point2d>{{1, 5}, {0, 0}}));
    ExposedPanel q;
    polyLine3d level = Line({{0, 0, 5}, {1, 0, 5}});
    q.set_luff_edge2d(&level);
    EXPECT_EQ(q.GetLuffPoly2d()->points, (std::vector<Point2d>{{0, 5}, {1, 5}}));
}

TEST(DAZPanel2dEdges, CreateFromEdgesRefusals)
{
    MetrePanel m;
    polyLine3d luffBent = m.luff;
    luffBent.points.front().x += 1e-9; // the corner misses the bottom's end
    polyLine3d second = Line({{1, 0, 0}, {1, 0, 1}});
    struct Case {
        const char* name;
        polyLine3d *a, *b, *c, *d;
    };
    // Besides the null, the rows break the rule of two upright edges and the rule that corners
    // meet. A gap of 1e-9 m is already refused, so rounding in the caller's corner points matters.
    const Case cases[] = {
        {"null", &m.luff, nullptr, &m.bottom, &m.top},
        {"three vertical", &m.luff, &m.leech, &second, &m.top},
        {"corners that miss", &luffBent, &m.leech, &m.bottom, &m.top},
    };
    for (const Case& c : cases) {
        DAZPanel2d p;
        EXPECT_FALSE(p.CreateFromEdges(c.a, c.b, c.c, c.d)) << c.name;
    }
}

TEST(DAZPanel2dEdges, ThreeEdgesMakeTheTopFromTheSidesUpperEnds)
{
    polyLine3d luff = Line({{0, 0, 0}, {0, 0, 1}});
    polyLine3d leech = Line({{2, 0, 0}, {2, 0, 1}});
    polyLine3d bottom = Line({{0, 0, 0}, {2, 0, 0}});
    DAZPanel2d p;
    ASSERT_TRUE(p.CreateFromEdges(&bottom, &leech, &luff));
    // The sides' last points make the top, the leech's (2, 0, 1) before the luff's (0, 0, 1),
    // which is already the chain direction.
    EXPECT_EQ(p.GetTopPoly2d()->points, (std::vector<Point2d>{{2, 1}, {0, 1}}));

    // Sides that end at their lower corners leave the made top apart from them.
    polyLine3d luffDown = Line({{0, 0, 1}, {0, 0, 0}});
    polyLine3d leechDown = Line({{2, 0, 1}, {2, 0, 0}});
    DAZPanel2d q;
    // Now the last points are (2, 0, 0) and (0, 0, 0), so the made top lies at height 0 while the
    // sides' upper corners are at 1.
    EXPECT_FALSE(q.CreateFromEdges(&luffDown, &leechDown, &bottom));
}

TEST(DAZPanel2dEdges, ConvertFromMetresRoundsToModelUnitsOnce)
{
    polyLine3d luff = Line({{0.001234, 0, 1}, {0.001234, 0, -0.0000051}});
    polyLine3d leech = Line({{2, 0, -0.0000051}, {2, 0, 1}});
    polyLine3d bottom = Line({{0.001234, 0, -0.0000051}, {2, 0, -0.0000051}});
    polyLine3d top = Line({{2, 0, 1}, {0.001234, 0, 1}});
    DAZPanel2d p;
    ASSERT_TRUE(p.CreateFromEdges(&luff, &leech, &bottom, &top));
    p.ConvertEdgesFromMeters();
    // 0.001234 m times 100000 is 123.4 and rounds to 123. -0.0000051 m gives -0.51 and rounds to
    // -1, where cutting off the fraction would give 0.
    EXPECT_EQ(p.GetBottomPoly2d()->points.front(), Point2d(123, -1));
    EXPECT_EQ(p.GetBottomPoly3d()->points.front(), Point3d(123, 0, -1));
    // A second call is not refused: it multiplies the converted values again, 123 to 12300000, so
    // a caller has to convert a panel exactly once.
    p.ConvertEdgesFromMeters();
    EXPECT_EQ(p.GetBottomPoly2d()->points.front(), Point2d(12300000, -100000)); // not idempotent
}

} // namespace dazpaneltest
