// The sail's patches marked into the panels of the reference main: where the longest
// ply of each reinforcement patch ends, the retrieval, spreader and stanchion patches'
// places, the knockback laid flat for the tack patch, and their place in the detail pass.
#include "cutting/zones/CSailCuttingPattern.h"

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Detail = CSailZone::Detail;

double Distance(Point3i a, Point3i b) { return (Point3d(b) - Point3d(a)).norm(); }

// The reference main on its own pattern; the settings the marks read are put back.
struct PatchMarks : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    GlobalSettings* settings = GetGlobalSettings();
    const bool outlineFull = settings->GetPatchOutlineFull();
    const bool markPanels = settings->GetPatchMarkPanels();
    const bool cutKnockback = settings->GetCutKnockbackCutout();
    std::unique_ptr<CSailCuttingPattern> pattern = std::make_unique<CSailCuttingPattern>();

    PatchMarks()
    {
        pattern->SetSail(main.get());
        // The first cross cut of a fresh sail comes before its surface is built.
        int n = 0;
        const std::unique_ptr<Point3i[]> firstCut(main->GetCrossCutPoints(50.0, 50.0, n));
    }
    ~PatchMarks() override
    {
        settings->SetPatchOutlineFull(outlineFull);
        settings->SetPatchMarkPanels(markPanels);
        settings->SetCutKnockbackCutout(cutKnockback);
    }
    const std::vector<Detail>& Marks() { return pattern->GetRootZone().GetDetails(); }
    CSailPatch* Patch(PatchLocation::Type location)
    {
        for (CSailPatch* patch : main->GetPatchList())
            if (patch->GetLocation() == location)
                return patch;
        auto* patch = new CSailPatch(main.get(), location);
        main->GetPatchList().push_back(patch);
        return patch;
    }
    CPatchLayer* AddPly(CSailPatch* patch, double length, double width, bool standardHead = false)
    {
        auto* ply = new CPatchLayer(main.get(), patch, length, width, CPatchLayer::Stack, standardHead, false);
        patch->GetLayerList().push_back(ply);
        return ply;
    }
    std::optional<Point3i> EdgeEnd(CSailPatch* patch, CPatchLayer* ply, bool edge2)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> run(edge2 ? patch->GetEdge2Points3d(ply, n) : patch->GetEdge1Points3d(ply, n));
        if (run == nullptr || n < 1)
            return std::nullopt;
        return run[n - 1];
    }
};

TEST_F(PatchMarks, RetrievalPatchMarksItsCentreWithAnLAndD)
{
    CRetrievalDetailPatch patch;
    patch.SetLuffHeightRelative(0.4);
    patch.SetLuffDistanceRelative(0.3);
    patch.DrawToPanels(pattern.get(), main.get());

    int n = 0;
    std::unique_ptr<Point3i[]> across(main->GetCrossCutPoints(40.0, 40.0, n));
    const double length = GeomUtil::SumLength(across.get(), n);
    const Point3i centre = GeomUtil::PointOnPolyLine(across.get(), n, 0.3 * length);
    ASSERT_EQ(Marks().size(), 2u);
    EXPECT_EQ(Marks()[0].kind, Detail::LMark);
    EXPECT_EQ(Marks()[0].points, std::vector<Point3i>{centre});
    EXPECT_EQ(Marks()[0].size, 1000.0);
    EXPECT_EQ(Marks()[1].kind, Detail::Text);
    EXPECT_EQ(Marks()[1].points, std::vector<Point3i>{Point3i(centre.x - 500, centre.y, centre.z - 500)});
    EXPECT_EQ(Marks()[1].text, "D");
    // The relative pair governed; the absolute pair followed it.
    EXPECT_DOUBLE_EQ(patch.GetLuffHeight(), main->GetFullLuffLength() * 0.4);
    EXPECT_DOUBLE_EQ(patch.GetLuffDistance(), length * 0.3);

    // The absolute pair governs when the sail says so: the relative pair follows, the
    // distance as a fraction of the whole line's truncated length.
    main->SetDetailPatchesUseAbs(true);
    patch.SetLuffHeight(main->GetFullLuffLength() * 0.6);
    patch.SetLuffDistance(50000.0);
    double angle = 0.0;
    const Point3i moved = patch.GetPoint3d(*main, angle);
    EXPECT_DOUBLE_EQ(patch.GetLuffHeightRelative(), 0.6);
    std::unique_ptr<Point3i[]> higher(main->GetCrossCutPoints(60.0, 60.0, n));
    EXPECT_DOUBLE_EQ(patch.GetLuffDistanceRelative(), 50000.0 / std::trunc(GeomUtil::SumLength(higher.get(), n)));
    EXPECT_EQ(moved, GeomUtil::PointOnPolyLine(higher.get(), n, 50000.0));
    // Turned toward its point on the head line, which stands nearly straight above.
    int h = 0;
    Point3i* head = main->GetMeasure().GetHeadPoints(h);
    const Point3i target =
        GeomUtil::PointOnPolyLine(head, h, patch.GetLuffDistanceRelative() * GeomUtil::SumLength(head, h));
    EXPECT_DOUBLE_EQ(angle, std::atan2(-double(target.x - moved.x), double(target.z - moved.z)));
    EXPECT_NE(angle, 0.0);
    EXPECT_LT(std::abs(angle), 0.5);
}

TEST_F(PatchMarks, RetrievalPatchOnASailWithoutALuffKeepsItsFractions)
{
    // A luff of no length gives no fraction: the stored fractions stay as they were
    // instead of becoming infinite.
    CBasicSail bare;
    bare.SetLuffLength(0, false);
    ASSERT_EQ(bare.GetFullLuffLength(), 0);
    bare.SetDetailPatchesUseAbs(true);
    CRetrievalDetailPatch patch;
    patch.SetLuffHeightRelative(0.25);
    patch.SetLuffDistanceRelative(0.5);
    patch.SetLuffHeight(1000.0);
    patch.GetPoint3d(bare);
    EXPECT_EQ(patch.GetLuffHeightRelative(), 0.25);
    EXPECT_TRUE(std::isfinite(patch.GetLuffDistanceRelative()));
}

// Each kind on its edge: the edge mark with the kind's letter where the patch meets the
// edge, a cross at its inner point turned along the patch, and the line between them
// over the sail when the full outline is asked for.
TEST_F(PatchMarks, SpreaderStanchionAndSlidePatchesMarkTheirEdgeAndInnerPoint)
{
    struct Case {
        CSpreaderDetailPatch::DetailPatchObjectType kind;
        int edge;
        Detail::Kind mark;
        const char* letter;
    };
    const Case cases[] = {
        {CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, Detail::LuffMark, "S"},
        {CSpreaderDetailPatch::Stanchion, EdgeEnum::Leech, Detail::LeechMark, "P"},
        {CSpreaderDetailPatch::Slide, EdgeEnum::Foot, Detail::FootMark, "L"},
        {CSpreaderDetailPatch::Slide, EdgeEnum::Luff, Detail::LuffMark, "L"},
    };
    for (const Case& c : cases) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.kind << " on edge " << c.edge << (full ? " full" : ""));
            settings->SetPatchOutlineFull(full);
            pattern->GetRootZone().ClearDetails();
            CSpreaderDetailPatch patch(c.kind);
            patch.SetSailEdge(c.edge);
            patch.SetEdgePosition(0.4);
            patch.SetPatchLength(60000);
            patch.SetPatchPositionOffset(5000);
            patch.DrawToPanels(pattern.get(), main.get());

            ASSERT_EQ(Marks().size(), full ? 3u : 2u);
            const Detail& edge = Marks()[0];
            EXPECT_EQ(edge.kind, c.mark);
            EXPECT_EQ(edge.size, 5000.0);
            EXPECT_EQ(edge.text, c.letter);
            const Point3i a = edge.points.front();
            const Detail& cross = Marks()[1];
            ASSERT_EQ(cross.kind, Detail::Cross);
            const Point3i b = cross.points.front();
            EXPECT_EQ(cross.crossSize, Point2d(1000.0, 1000.0));
            const Point3d along = (Point3d(b) - Point3d(a)) * (1.0 / Distance(a, b));
            EXPECT_NEAR((cross.direction - along).norm(), 0.0, 1e-12);
            // The inner point lies the offset and length in from the edge over the
            // surface: the straight distance a little less.
            EXPECT_LE(Distance(a, b), 65001.0);
            EXPECT_GT(Distance(a, b), 60000.0);
            if (c.edge == EdgeEnum::Luff && c.kind != CSpreaderDetailPatch::Slide) {
                EXPECT_EQ(a, main->GetLuffAt(0.4, 0));
            }
            if (c.edge == EdgeEnum::Foot) {
                EXPECT_EQ(a, main->GetFootAt(0.4));
            }
            if (full) {
                const Detail& line = Marks()[2];
                EXPECT_EQ(line.kind, Detail::Line);
                EXPECT_EQ(line.size, -1.0);
                EXPECT_EQ(line.lineType, 0);
                // The geodesic engine may run the line either way.
                const Point3i f = line.points.front(), l = line.points.back();
                EXPECT_LE(std::min(Distance(f, a) + Distance(l, b), Distance(f, b) + Distance(l, a)), 4.0);
            }
        }
    }
}

TEST_F(PatchMarks, SpreaderPatchWithoutAValidPlaceOrEdgeMarksNothing)
{
    struct Case {
        double position;
        int length;
        int edge;
    };
    for (const Case c : {Case{0.0, 60000, EdgeEnum::Luff}, Case{1.0, 60000, EdgeEnum::Leech},
                         Case{0.5, 0, EdgeEnum::Luff}, Case{0.5, 60000, EdgeEnum::Head}, Case{0.5, 60000, 7}}) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.length << " " << c.edge);
        CSpreaderDetailPatch patch(CSpreaderDetailPatch::Spreader);
        patch.SetSailEdge(c.edge);
        patch.SetEdgePosition(c.position);
        patch.SetPatchLength(c.length);
        patch.DrawToPanels(pattern.get(), main.get());
        EXPECT_TRUE(Marks().empty());
    }
}

// The marks at the far ends of the longest ply's two edge runs, by location.
TEST_F(PatchMarks, ReinforcementPatchMarksWhereItsLongestPlyEnds)
{
    struct Case {
        PatchLocation::Type location;
        bool splitClew;
        Detail::Kind edge1;
        Detail::Kind edge2;
    };
    const Case cases[] = {
        {PatchLocation::Tack, false, Detail::LuffMark, Detail::FootMark},
        {PatchLocation::Clew, false, Detail::FootMark, Detail::LeechMark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        pattern->GetRootZone().ClearDetails();
        main->SetSplitClewEnabled(c.splitClew);
        CSailPatch* patch = Patch(c.location);
        AddPly(patch, 10.0, 8.0);
        CPatchLayer* longest = AddPly(patch, 15.0, 5.0);
        patch->DrawPatchMarks(pattern.get());

        EXPECT_EQ(patch->GetLayer(0), longest);
        const std::optional<Point3i> end1 = EdgeEnd(patch, longest, false);
        const std::optional<Point3i> end2 = EdgeEnd(patch, longest, true);
        ASSERT_TRUE(end1 && end2);
        ASSERT_EQ(Marks().size(), 2u);
        // The clew marks edge 2 first.
        const bool edge2First = c.location == PatchLocation::Clew;
        const Detail& m1 = Marks()[edge2First ? 1 : 0];
        const Detail& m2 = Marks()[edge2First ? 0 : 1];
        EXPECT_EQ(m1.kind, c.edge1);
        EXPECT_EQ(m1.points, std::vector<Point3i>{*end1});
        EXPECT_EQ(m2.kind, c.edge2);
        EXPECT_EQ(m2.points, std::vector<Point3i>{*end2});
        for (const Detail& d : Marks()) {
            EXPECT_EQ(d.size, 5000.0);
            EXPECT_EQ(d.text, "");
        }
    }
}

// A gaff topsail's three corners: its head (a location without a name) up the luff
// and the leech, the peak and the throat with their head marks.
TEST_F(PatchMarks, GaffTopsailCornersMarkTheirPlyEnds)
{
    std::unique_ptr<CBasicSail> topsail = boat.Sail(SailKind::GaffTopsail);
    int n = 0;
    const std::unique_ptr<Point3i[]> firstCut(topsail->GetCrossCutPoints(50.0, 50.0, n));
    CSailCuttingPattern marks;
    marks.SetSail(topsail.get());
    struct Case {
        int location;
        Detail::Kind edge1;
        Detail::Kind edge2;
    };
    const Case cases[] = {{9, Detail::LuffMark, Detail::LeechMark},
                          {PatchLocation::Peak, Detail::LeechMark, Detail::HeadMark},
                          {PatchLocation::Throat, Detail::HeadMark, Detail::LuffMark}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        marks.GetRootZone().ClearDetails();
        int index = 0;
        CSailPatch* patch = topsail->GetPatch(static_cast<PatchLocation::Type>(c.location), 0, index);
        ASSERT_NE(patch, nullptr);
        auto* ply = new CPatchLayer(topsail.get(), patch, 20.0, 20.0, CPatchLayer::Stack, false, false);
        patch->GetLayerList().push_back(ply);
        patch->DrawPatchMarks(&marks);
        const std::optional<Point3i> end1 = EdgeEnd(patch, ply, false);
        const std::optional<Point3i> end2 = EdgeEnd(patch, ply, true);
        ASSERT_TRUE(end1 && end2);
        const std::vector<Detail>& d = marks.GetRootZone().GetDetails();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0].kind, c.edge1);
        EXPECT_EQ(d[0].points, std::vector<Point3i>{*end1});
        EXPECT_EQ(d[1].kind, c.edge2);
        EXPECT_EQ(d[1].points, std::vector<Point3i>{*end2});
    }
}

TEST_F(PatchMarks, HeadPatchMarksItsFirstStandardAndFirstOtherPly)
{
    CSailPatch* head = Patch(PatchLocation::Head);
    CPatchLayer* other = AddPly(head, 12.0, 90.0, false);
    CPatchLayer* standard = AddPly(head, 8.0, 5.0, true);
    AddPly(head, 5.0, 4.0, true);
    head->DrawPatchMarks(pattern.get());
    ASSERT_EQ(Marks().size(), 4u);
    const Detail::Kind kinds[] = {Detail::LeechMark, Detail::LuffMark, Detail::HeadMark, Detail::LuffMark};
    const std::optional<Point3i> ends[] = {EdgeEnd(head, standard, false), EdgeEnd(head, standard, true),
                                           EdgeEnd(head, other, false), EdgeEnd(head, other, true)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ends[i]);
        EXPECT_EQ(Marks()[i].kind, kinds[i]);
        EXPECT_EQ(Marks()[i].points, std::vector<Point3i>{*ends[i]});
    }
}

TEST_F(PatchMarks, PatchWithoutPliesOrInactiveMarksNothing)
{
    CSailPatch* tack = Patch(PatchLocation::Tack);
    tack->DrawPatchMarks(pattern.get());
    EXPECT_TRUE(Marks().empty());
    AddPly(tack, 10.0, 10.0);
    tack->SetActive(false);
    pattern->DrawPatchMarks(main.get());
    EXPECT_TRUE(Marks().empty());
    tack->SetActive(true);
    pattern->DrawPatchMarks(main.get());
    EXPECT_EQ(Marks().size(), 2u);
}

// The knockback of two heights alone is the luff point at the first height and the
// foot point at the second distance; a point before the foot end stands off the foot.
TEST_F(PatchMarks, TackKnockbackIsLaidFlatFromItsHeightsAndOffsets)
{
    CSailPatch* tack = Patch(PatchLocation::Tack);
    Point3i knockback[2] = {Point3i(0, 0, 0), Point3i(0, 0, 150000)};
    EXPECT_TRUE(tack->GetKnockback(knockback).empty()) << "no plies";
    AddPly(tack, 10.0, 10.0);
    EXPECT_TRUE(tack->GetKnockback(knockback).empty()) << "no first height";

    const Point3i origin = main->GetOrigin(MAST_MAX_BEND);
    knockback[0].z = origin.z + 300000;
    const std::vector<Point2d> two = tack->GetKnockback(knockback);
    ASSERT_EQ(two.size(), 2u);
    // Laid flat, the luff and the foot keep their lengths from the tack: the luff
    // point lies its length up the luff away, the foot point 1.5 m along the foot,
    // the straight distances a little less on the rounded edges.
    int n = 0;
    std::unique_ptr<Point3i[]> luff(main->GetLuffPoints(n));
    double along = 0.0;
    ASSERT_TRUE(GeomUtil::FindClosestPointOnPolyLineFraction(luff.get(), n, main->GetLuffAtZ(knockback[0].z, true),
                                                             along));
    const Point2d tackFlat(luff[0].x, luff[0].z);
    const double up = along * GeomUtil::SumLength(luff.get(), n);
    EXPECT_LE((two[0] - tackFlat).norm(), up + 1.0);
    EXPECT_GT((two[0] - tackFlat).norm(), up * 0.99);
    EXPECT_GT(two[0].y - tackFlat.y, up * 0.99);
    std::unique_ptr<Point3i[]> foot(main->GetFootPoints(n));
    const Point2d F1 = two[1];
    EXPECT_LE((F1 - Point2d(foot[0].x, foot[0].z)).norm(), 150001.0);
    EXPECT_GT((F1 - Point2d(foot[0].x, foot[0].z)).norm(), 149000.0);

    // 20 mm off the foot, on the sail's side of it, before the foot point.
    knockback[0].x = 2000;
    const std::vector<Point2d> three = tack->GetKnockback(knockback);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], two[0]);
    EXPECT_NEAR((three[1] - F1).norm(), 2000.0, 1e-6);
    EXPECT_GT(three[1].y, F1.y);
    EXPECT_EQ(three[2], F1);

    // A notch at the first height stands its depth over the sail in from the luff.
    knockback[0].y = 5000;
    const std::vector<Point2d> notched = tack->GetKnockback(knockback);
    ASSERT_EQ(notched.size(), 4u);
    EXPECT_NEAR((notched[1] - notched[0]).norm(), 5000.0, 100.0);
    EXPECT_GT(notched[1].x, notched[0].x);

    // Other locations take no knockback.
    CSailPatch* clew = Patch(PatchLocation::Clew);
    AddPly(clew, 10.0, 10.0);
    EXPECT_TRUE(clew->GetKnockback(knockback).empty());
}

// The patch marks come after the spreader marks and before the measuring marks, and
// only when the settings ask for patch marks in the panels.
TEST_F(PatchMarks, DetailPassMarksPatchesOnlyWhenAsked)
{
    auto* stanchion = new CSpreaderDetailPatch(CSpreaderDetailPatch::Stanchion);
    stanchion->SetSailEdge(EdgeEnum::Leech);
    stanchion->SetEdgePosition(0.3);
    main->GetStanchionPatches().push_back(stanchion);
    auto* retrieval = new CRetrievalDetailPatch;
    retrieval->SetLuffHeightRelative(0.5);
    retrieval->SetLuffDistanceRelative(0.5);
    main->GetDetailPatches().push_back(retrieval);
    main->SetMarkSpreaders(true);
    main->SetMarkMeasurements(true);
    settings->SetPatchOutlineFull(false);

    settings->SetPatchMarkPanels(false);
    pattern->DrawDetails(false);
    const std::vector<Detail> without = Marks();
    settings->SetPatchMarkPanels(true);
    pattern->DrawDetails(false);
    const std::vector<Detail>& with = Marks();
    ASSERT_EQ(with.size(), without.size() + 4);

    // The first mark that differs is the retrieval patch's L, right after the last
    // spreader text.
    size_t i = 0;
    while (i < without.size() && with[i].kind == without[i].kind && with[i].points == without[i].points)
        ++i;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(with[i - 1].text, "S");
    EXPECT_EQ(with[i].kind, Detail::LMark);
    EXPECT_EQ(with[i + 1].text, "D");
    EXPECT_EQ(with[i + 2].kind, Detail::LeechMark);
    EXPECT_EQ(with[i + 2].text, "P");
    EXPECT_EQ(with[i + 3].kind, Detail::Cross);
    EXPECT_EQ(with[i + 4].kind, without[i].kind);
}

// Each detail pass lays the knockback and cut-out into the active patches afresh; the
// panels' cut-out is a plain line when the pass asks for it, the plies' cut-out still
// follows the setting.
TEST_F(PatchMarks, DetailPassLaysKnockbackAndCutoutIntoActivePatchesAfresh)
{
    CPatchLayer* tackPly = AddPly(Patch(PatchLocation::Tack), 30.0, 30.0);
    CPatchLayer* clewPly = AddPly(Patch(PatchLocation::Clew), 40.0, 40.0);
    const int tack = main->GetOrigin(MAST_MAX_BEND).z;
    pattern->SetKnockbackData(Point3i(0, 0, tack + 100000), Point3i(0, 0, 100000));
    pattern->SetCutoutData(Point3i(30000, 20000, 10000));

    settings->SetCutKnockbackCutout(false);
    pattern->DrawDetails(false);
    ASSERT_EQ(tackPly->GetDetailLines().size(), 1u);
    ASSERT_EQ(clewPly->GetDetailLines().size(), 3u);
    pattern->DrawDetails(false);
    EXPECT_EQ(tackPly->GetDetailLines().size(), 1u) << "not doubled";
    EXPECT_EQ(clewPly->GetDetailLines().size(), 3u);

    settings->SetCutKnockbackCutout(true);
    pattern->DrawDetails(true);
    EXPECT_TRUE(tackPly->GetDetailLines().empty());
    EXPECT_EQ(tackPly->GetKnockback().size(), 2u);
    EXPECT_EQ(clewPly->GetCutOut().size(), 4u);
    int knockbackLines = 0, cutoutLines = 0;
    for (const Detail& d : Marks()) {
        if (d.kind != Detail::Line)
            continue;
        ++(d.lineType == 1 ? knockbackLines : cutoutLines);
    }
    EXPECT_EQ(knockbackLines, 1) << "the knockback's type follows the setting";
    EXPECT_EQ(cutoutLines, 3) << "the cut-out's sides are plain lines";

    // An inactive patch loses what the last pass gave it and takes nothing.
    Patch(PatchLocation::Clew)->SetActive(false);
    pattern->DrawDetails(true);
    EXPECT_TRUE(clewPly->GetCutOut().empty());
    EXPECT_EQ(tackPly->GetKnockback().size(), 2u);
}

} // namespace
