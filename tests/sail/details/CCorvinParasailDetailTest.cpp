// The parasail opening: its record and older records, its values in either form, its
// attachment lists kept in step, and the attachment lines marked on the panels.
#include "sail/details/CCorvinParasailDetail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "platform/Archive.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "support/LineLists.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/GlFixture.h"
#include "support/Points.h"
#include "support/SurfaceTestSupport.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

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

// The new[] array that make gives, with the count it sets.
template <class Make>
std::vector<Point3i> Take(Make make)
{
    int n = 0;
    std::unique_ptr<Point3i[]> p(make(n));
    return testsupport::AsVector(p.get(), n);
}

// The point at fraction t along the zone's edge (which lays the edges first).
Point3i ZoneEdgeAt(CSailZone& zone, Point3i* (CSailZone::*edge)(int&), double (CSailZone::*length)() const, double t)
{
    int n = 0;
    Point3i* pts = (zone.*edge)(n);
    return GeomUtil::PointOnPolyLine(pts, n, t * (zone.*length)());
}

// The reference spinnaker with its parasail opening on: four bands (0-0.3, 0.3-0.5,
// the opening 0.5-0.7, 0.7 to the head), two seams in the opening, and in the band
// below two upright seams laid over the surface followed by its leech and luff.
struct ReferenceOpening {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Spinnaker);
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();
    CCorvinParasailDetail& detail = sail->GetCorvinData();

    ReferenceOpening()
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        const double cuts[] = {0.0, 0.3, 0.5, 0.7, 1.0};
        for (int i = 0; i < 4; ++i) {
            CSailCut bottom(0.0, 0.0, cuts[i], cuts[i]), top(0.0, 0.0, cuts[i + 1], cuts[i + 1]);
            root.AddZone(new CSailZone(nullptr, bottom, top));
            root.GetSubZone(i)->SetZoneBorders();
        }
        sail->SetCorvinFeaturesEnabled(true);
        detail.SetEnabled(true);
        CSailZoneContents& opening = root.GetSubZone(2)->GetZoneData();
        opening.AddCut(CSailRadialCut(0, Point2d(40.0, 0.0), Point2d(40.0, 0.0)));
        opening.AddCut(CSailRadialCut(1, Point2d(70.0, 0.0), Point2d(70.0, 0.0)));

        CSailZone& below = *root.GetSubZone(1);
        // The zone's own outlines made first, so the hand-made ones stand as the cache.
        std::vector<polyLine3i>& outlines = below.GetZoneData().GetOutlines3d(&below);
        outlines.clear();
        for (const double t : {0.3, 0.6}) {
            const Point3i foot = ZoneEdgeAt(below, &CSailZone::GetBottomEdge, &CSailZone::GetBottomLength, t);
            const Point3i head = ZoneEdgeAt(below, &CSailZone::GetTopEdge, &CSailZone::GetTopLength, t);
            outlines.emplace_back(Take([&](int& n) { return sail->GetSurface(0.0).ComputeGeodesic(foot, head, n, 1.0); }));
        }
        int n = 0;
        Point3i* leech = below.GetRightEdge(n);
        outlines.emplace_back(testsupport::AsVector(leech, n));
        Point3i* luff = below.GetLeftEdge(n);
        outlines.emplace_back(testsupport::AsVector(luff, n));
    }
};

TEST(CCorvinParasailDetailTest, TopAndBottomCurvesLieTheirDepthsBeyondTheOpeningsCuts)
{
    ReferenceOpening s;
    const double luff = s.sail->GetLuffLength();
    const double leech = s.sail->GetLeechLength();
    struct Case {
        bool top;
        double cut, depth;
    };
    for (const Case c : {Case{true, 0.7, 30000.0}, Case{false, 0.5, -30000.0}}) {
        const std::vector<Point3i> curve = Take([&](int& n) {
            return c.top ? s.detail.GetTopCurvePoints3d(s.sail.get(), n) : s.detail.GetBottomCurvePoints3d(s.sail.get(), n);
        });
        ASSERT_GE(curve.size(), 3u);
        const double l = c.cut + c.depth / luff;
        const double r = c.cut + c.depth / leech;
        EXPECT_TRUE(testsupport::Within(curve.front(), s.sail->GetLuffSurface(l, r), 2.0));
        EXPECT_TRUE(testsupport::Within(curve.back(), s.sail->GetLeechAtZ(s.sail->GetSimpleLeechZAtPos(r), true), 2.0));
    }
    // The top curve is laid in the upper cut's own form.
    const std::vector<Point3i> plain = Take([&](int& n) { return s.detail.GetTopCurvePoints3d(s.sail.get(), n); });
    s.root.GetSubZone(2)->GetTopCut().SetUserCurved(true);
    s.root.GetSubZone(2)->GetTopCut().SetDepth(30000.0);
    const std::vector<Point3i> bowed = Take([&](int& n) { return s.detail.GetTopCurvePoints3d(s.sail.get(), n); });
    ASSERT_GE(bowed.size(), 3u);
    EXPECT_GT(bowed[bowed.size() / 2].z - plain[plain.size() / 2].z, 10000);
    // A relative depth is a share of the upper cut's width.
    s.detail.SetUpperDepth(s.detail.GetUpperDepth(false, s.sail.get()));
    s.detail.SetUpperDepthAbsRel(false);
    s.root.GetSubZone(2)->GetTopCut().SetUserCurved(false);
    EXPECT_TRUE(testsupport::Near(Take([&](int& n) { return s.detail.GetTopCurvePoints3d(s.sail.get(), n); }), plain, 1.0));
}

TEST(CCorvinParasailDetailTest, SideCurvesAreTheOpeningsVerticalPatchCuts)
{
    ReferenceOpening s;
    Point3i a, b;
    ASSERT_TRUE(s.root.GetCorvinVerticalPatchCutEndPoints(s.sail.get(), 0.0, 1, true, a, b));
    const double length = testsupport::Dist(a, b);
    EXPECT_DOUBLE_EQ(s.detail.GetVerticalDepth(false, s.sail.get()), 30000.0 / length * 100.0);
    for (const bool luffSide : {true, false}) {
        const std::vector<Point3i> curve = Take([&](int& n) {
            return luffSide ? s.detail.GetLuffCurvePoints3d(s.sail.get(), n) : s.detail.GetLeechCurvePoints3d(s.sail.get(), n);
        });
        ASSERT_GE(curve.size(), 2u);
        EXPECT_EQ(curve, Take([&](int& n) { return s.root.GetCorvinVerticalPatchCut(s.sail.get(), 30000.0, n, luffSide); }));
    }
    // Without a seam beside which to stand the opening has no side curves, and the
    // vertical values no relative form.
    s.detail.SetNumLeechPanels(2);
    int n = 4;
    EXPECT_EQ(s.detail.GetLuffCurvePoints3d(s.sail.get(), n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(s.detail.GetVerticalDepth(false, s.sail.get()), 0.0);
    s.detail.SetVerticalCurve(12.0);
    s.detail.SetVerticalCurveAbsRel(false);
    EXPECT_EQ(s.detail.GetVerticalCurve(true, s.sail.get()), 0.0);
}

TEST(CCorvinParasailDetailTest, SceneLinesAreTheAttachmentLinesWithTicksThenTheFourCurves)
{
    ReferenceOpening s;
    std::vector<size_t> curveSegments;
    for (auto get : {&CCorvinParasailDetail::GetTopCurvePoints3d, &CCorvinParasailDetail::GetBottomCurvePoints3d,
                     &CCorvinParasailDetail::GetLuffCurvePoints3d, &CCorvinParasailDetail::GetLeechCurvePoints3d}) {
        const std::vector<Point3i> c = Take([&](int& n) { return (s.detail.*get)(s.sail.get(), n); });
        ASSERT_GE(c.size(), 2u);
        curveSegments.push_back(c.size() - 1);
    }
    size_t curves = 0;
    for (const size_t k : curveSegments)
        curves += k;

    s.detail.SetAttachmentSeamLists({{1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    std::vector<std::vector<Point3i>> crossings;
    struct Points : MeshWriter {
        std::vector<std::vector<Point3i>>* out;
        void WritePolyLine(Point3i*, int) override {}
        void WritePoints(std::vector<Point3i> p) override { out->push_back(std::move(p)); }
    } writer;
    writer.out = &crossings;
    s.detail.DrawMesh(writer, s.sail.get());
    ASSERT_EQ(crossings.size(), 3u);
    // Each line crosses the flagged upright seams once, and closes on the boundary
    // outline after the seams (for a zone on the leech, the one after its leech).
    EXPECT_EQ(crossings[0].size(), 3u);
    EXPECT_EQ(crossings[1].size(), 2u);
    EXPECT_EQ(crossings[2].size(), 1u);

    LineList3D lines;
    lines.Color3f(1.0f, 0.0f, 0.0f);
    s.detail.GetGeometry3D(s.sail.get(), lines);
    const std::vector<LineList3D::Vertex>& v = lines.GetData();
    size_t ticks = 0;
    for (size_t i = 0; i + 1 < v.size(); i += 2)
        if (v[i].x == v[i + 1].x && v[i].y == v[i + 1].y && v[i].z - v[i + 1].z == 10000.0f)
            ++ticks;
    EXPECT_EQ(ticks, 6u);
    // The attachment lines are black, and so then is the list's colour for the curves.
    for (const LineList3D::Vertex& x : v)
        EXPECT_EQ(x.colour[0], 0);
    EXPECT_GT(static_cast<size_t>(testsupport::SegmentCount(lines)), curves + ticks);

    // No marks: nothing written, and only the curves, in the list's own colour.
    crossings.clear();
    s.detail.SetNumberMarks(0);
    s.detail.DrawMesh(writer, s.sail.get());
    EXPECT_TRUE(crossings.empty());
    LineList3D bare;
    bare.Color3f(1.0f, 0.0f, 0.0f);
    s.detail.GetGeometry3D(s.sail.get(), bare);
    EXPECT_EQ(static_cast<size_t>(testsupport::SegmentCount(bare)), curves);
    EXPECT_EQ(bare.GetData().front().colour[0], 255);
}

TEST_F(GlTest, ParasailLinesInOpenGLAreTheSceneLinesInTheCurrentColour)
{
    ReferenceOpening s;
    s.detail.SetAttachmentSeamLists({{1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    LineList3D lines;
    s.detail.GetGeometry3D(s.sail.get(), lines);
    ASSERT_GT(testsupport::SegmentCount(lines), 0);
    const auto drawn = DrawnLineSegments([&] {
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        s.detail.DrawGL(s.sail.get());
    });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.begin()->first, (Rgb{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(drawn.begin()->second, testsupport::SegmentCount(lines));
}

} // namespace
