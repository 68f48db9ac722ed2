// A sail's design fitted to an imported design: its sections, their refinement, the
// battens, reefs, draft stripes, slides, luff and foot curves and the foot section's
// curves, on hand-built imports and on a main and a genoa a real 3DM writer drew.
#include "exchange/CRireVavuruImport3DM.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/CEditableCurve.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace import3dmfittest {

// A 10 m upright luff from the origin, a leech from 4 m aft to 0.2 m aft at the head,
// a straight foot and a level head, in model units.
void ImportFitEdges(CRireVavuruImport3DM& import)
{
    import.GetLuffPoints() = {Point3i(0, 0, 0), Point3i(0, 0, 1000000)};
    import.GetLeechPoints() = {Point3i(400000, 0, 0), Point3i(20000, 0, 1000000)};
    import.GetFootPoints() = {Point3i(0, 0, 0), Point3i(200000, 0, 0), Point3i(400000, 0, 0)};
    import.GetHeadPoints() = {Point3i(0, 0, 1000000), Point3i(20000, 0, 1000000)};
    import.GetLengths()[0] = 1000000;
    import.GetLengths()[1] = 1000722;
    import.GetLengths()[2] = 400000;
    import.GetLengths()[3] = 20000;
}

CBasicSail& ImportFitSail(std::unique_ptr<CBasicSail>& owner)
{
    owner = std::make_unique<CBasicSail>();
    owner->SetLuffLength(1000000, false);
    owner->SetFootLength(400000, false, false);
    return *owner;
}

// A cambered section across the sail at height z from the luff to x = aft, turned in
// plan by twist (the y its leech end reaches).
std::vector<Point3i> ImportFitSection(int z, int aft, int depth, int twist)
{
    std::vector<Point3i> points;
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        const double across = depth * std::sin(3.14159265358979 * t) + twist * t;
        points.emplace_back(static_cast<int>(aft * t), static_cast<int>(across), z);
    }
    return points;
}

TEST(CRireVavuruImport3DMFitTest, SectionsAreTheFootThenTheImportedOnesAtTheirHeights)
{
    std::unique_ptr<CBasicSail> owner;
    CBasicSail& sail = ImportFitSail(owner);
    CRireVavuruImport3DM import;
    ImportFitEdges(import);
    // The first imported section is replaced by the foot; the others sit where their
    // chords meet the luff chord (0.4 and 0.8), each with its own twist, and the head
    // is the head: a drawn section below it is not moved up there.
    import.GetSections().push_back({0.0, ImportFitSection(100000, 390000, 30000, 0)});
    import.GetSections().push_back({0.0, ImportFitSection(400000, 250000, 30000, 0)});
    import.GetSections().push_back({0.0, ImportFitSection(800000, 100000, 10000, 20000)});
    import.FitSections(sail);
    std::vector<CSailSection*>& sections = sail.GetSections();
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0]->GetPosition(), 0.0);
    EXPECT_DOUBLE_EQ(sections[1]->GetPosition(), 0.4);
    EXPECT_DOUBLE_EQ(sections[2]->GetPosition(), 0.8);
    EXPECT_EQ(sections[3]->GetPosition(), 1.0);
    EXPECT_DOUBLE_EQ(import.GetSection3DM()[1]->value, 0.4);
    EXPECT_DOUBLE_EQ(import.GetSection3DM()[2]->value, 0.8);
    EXPECT_EQ(sections[0]->GetDraft(), 35.8);
    EXPECT_EQ(sections[1]->GetTwist(), 0.0) << "a chord along x in plan";
    EXPECT_NEAR(sections[2]->GetTwist(), std::atan2(20000.0, 100000.0) * 180 / 3.14159265358979, 1e-9);
    EXPECT_EQ(import.GetMaxPoints().size(), 3u);

    // Without imported sections the sail keeps its own.
    std::unique_ptr<CBasicSail> other;
    CBasicSail& kept = ImportFitSail(other);
    const size_t before = kept.GetSections().size();
    CRireVavuruImport3DM none;
    ImportFitEdges(none);
    none.FitSections(kept);
    EXPECT_EQ(kept.GetSections().size(), before);
}

TEST(CRireVavuruImport3DMFitTest, RefinementLeavesACloseSectionAndImprovesAFarOne)
{
    std::unique_ptr<CBasicSail> owner;
    CBasicSail& sail = ImportFitSail(owner);
    CRireVavuruImport3DM import;
    ImportFitEdges(import);
    import.GetSections().push_back({0.0, {}});
    import.GetSections().push_back({0.0, ImportFitSection(500000, 210000, 25000, 0)});
    import.GetSections().push_back({0.0, ImportFitSection(900000, 60000, 5000, 0)});
    import.FitSections(sail);
    CSailSection* middle = sail.FindClosestSection(0.5);
    ASSERT_NE(middle, nullptr);
    // The imported section as the fitted one stands: nothing to refine.
    std::vector<Point3i> exact;
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k <= 20; ++k)
            exact.push_back(middle->GetBezierCurve(half)->Evaluate(k * 0.05));
    import.GetSections()[1].points = exact;
    const double entry = middle->GetEntryA(), camber = middle->GetCamber();
    import.DoSectionRefinement(sail);
    EXPECT_EQ(middle->GetEntryA(), entry);
    EXPECT_EQ(middle->GetCamber(), camber);

    // Twice as deep: the search ends closer than it began.
    for (Point3i& p : import.GetSections()[1].points)
        p.y *= 2;
    const auto error = [&] {
        std::vector<Point3d> points;
        for (int half = 0; half < 2; ++half)
            for (int k = 0; k <= 20; ++k)
                points.emplace_back(middle->GetBezierCurve(half)->Evaluate(k * 0.05));
        return CRireVavuruImport3DM::MeanDistance(points, import.GetSections()[1].points);
    };
    const double start = error();
    ASSERT_GT(start, 250.0);
    import.DoSectionRefinement(sail);
    EXPECT_LT(error(), start);
    EXPECT_GT(middle->GetCamber(), camber);
}

TEST(CRireVavuruImport3DMFitTest, ReefsStripesAndSlidesFromTheirLines)
{
    std::unique_ptr<CBasicSail> owner;
    CBasicSail& sail = ImportFitSail(owner);
    CRireVavuruImport3DM import;
    ImportFitEdges(import);
    // The leech at height z lies at x = 400000 - 0.38 z.
    const auto leech = [](int z) { return Point3i(400000 - static_cast<int>(0.38 * z), 0, z); };
    CRireVavuruImport3DM::Polyline3DM reef{0.0, {leech(150000), Point3i(0, 0, 120000)}};
    // Stripes: from the luff at 40 % and 60 %, from the leech at 45 %; one off both.
    const std::vector<CRireVavuruImport3DM::Polyline3DM> stripes = {
        {0.0, {Point3i(0, 0, 600000), Point3i(150000, 20000, 600000)}},
        {0.0, {Point3i(150000, 20000, 400000), Point3i(0, 0, 400000)}},
        {0.0, {leech(450000), Point3i(150000, 20000, 450000)}},
        {0.0, {Point3i(100000, 0, 500000), Point3i(150000, 0, 500000)}},
    };
    const std::vector<CRireVavuruImport3DM::Polyline3DM> slides = {
        {0.0, {Point3i(0, 0, 800000), Point3i(5000, 0, 800000)}},
        {0.0, {Point3i(5000, 0, 200000), Point3i(0, 0, 200000)}},
        {0.0, {Point3i(5000, 0, 500000), Point3i(6000, 0, 500000)}},
    };
    import.GetReefLines() = {reef};
    import.GetDraftLines() = stripes;
    import.GetLuffSlides() = slides;
    import.AddReefPoints(sail);
    ASSERT_EQ(sail.GetReefingPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(sail.GetReefingPoints()[0]->GetLuffPos(), 12.0);
    EXPECT_DOUBLE_EQ(sail.GetReefingPoints()[0]->GetLeechPos(), 15.0);
    import.AddDraftStripes(sail);
    ASSERT_EQ(sail.GetDraftStripes().size(), 1u);
    EXPECT_DOUBLE_EQ(sail.GetDraftStripes()[0]->GetLuffPos(), 40.0);
    EXPECT_DOUBLE_EQ(sail.GetDraftStripes()[0]->GetLeechPos(), 45.0);
    import.AddLuffSlides(sail);
    EXPECT_EQ(sail.GetLuffSlides().GetSlidePositions(), (std::vector<double>{0.2, 0.8}));
}

TEST(CRireVavuruImport3DMFitTest, LuffCurveDepthIsSignedByTheSideOfTheChord)
{
    std::unique_ptr<CBasicSail> owner;
    CBasicSail& sail = ImportFitSail(owner);
    CRireVavuruImport3DM import;
    ImportFitEdges(import);
    // A luff bowed 5 cm forward at half height, and 1 cm to the side.
    import.GetLuffPoints() = {Point3i(0, 0, 0), Point3i(-5000, 1000, 500000), Point3i(0, 0, 1000000)};
    import.GetSections().push_back({0.0, {}});
    import.GetSections().push_back({0.0, ImportFitSection(500000, 210000, 25000, 0)});
    import.GetSections().push_back({0.0, ImportFitSection(900000, 60000, 5000, 0)});
    import.FitSections(sail);
    CEditableCurve luff, lateral;
    import.FitLuffCurves(sail, &luff, &lateral);
    // The tack, the sections at half and 90 % height, the head.
    ASSERT_EQ(luff.GetNumPoints(), 4);
    EXPECT_EQ(luff.GetPoint(0), Point2d(0, 0));
    EXPECT_EQ(luff.GetPoint(3), Point2d(1000000, 0));
    EXPECT_DOUBLE_EQ(luff.GetPoint(1).x, 500000);
    EXPECT_NEAR(luff.GetPoint(1).y, -std::hypot(5000.0, 1000.0), 1.0) << "forward of the chord: negative";
    EXPECT_EQ(lateral.GetPoint(1), Point2d(500000, 1000));
    import.FitLuffCurves(sail, nullptr, &lateral); // nothing without a curve
}

TEST(CRireVavuruImport3DMFitTest, TheFootSectionCurvesAreComputedOnce)
{
    CRireVavuruImport3DM import;
    // A foot of 21 points every 20 cm with a belly, and a point 0.1 mm past the sixth
    // that the thinning drops.
    for (int i = 0; i <= 20; ++i) {
        const double belly = 20000 * std::sin(3.14159265358979 * i / 20);
        import.GetFootPoints().emplace_back(20000 * i, static_cast<int>(belly), 0);
        if (i == 5)
            import.GetFootPoints().emplace_back(20000 * i + 10, static_cast<int>(belly), 0);
    }
    BezierCurve fwd, aft, fwd2, aft2;
    import.GetFootSectionBezierCurves(0.4, fwd, aft);
    EXPECT_EQ(import.GetFootPointsFinal().size(), 21u) << "thinned in place";
    EXPECT_EQ(fwd.GetControlPoint(0), Point3i(0, 0, 0));
    EXPECT_EQ(aft.GetControlPoint(3), Point3i(400000, 0, 0));
    EXPECT_EQ(fwd.GetControlPoint(3), aft.GetControlPoint(0)) << "they meet at the split";
    // Split at the point 40 % along, moved onto the line between its neighbours.
    EXPECT_NEAR(fwd.GetControlPoint(3).x, 160000, 100);
    import.GetFootSectionBezierCurves(0.6, fwd2, aft2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fwd2.GetControlPoint(i), fwd.GetControlPoint(i));
        EXPECT_EQ(aft2.GetControlPoint(i), aft.GetControlPoint(i));
    }
}

TEST(CRireVavuruImport3DMFitTest, TheFootCurveIsFittedToTheFootsOffsets)
{
    std::unique_ptr<CBasicSail> owner;
    CBasicSail& sail = ImportFitSail(owner);
    CRireVavuruImport3DM import;
    ImportFitEdges(import);
    import.GetFootPoints() = {Point3i(0, 0, 0), Point3i(100000, 0, 3000), Point3i(200000, 0, 4000),
                              Point3i(300000, 0, 3000), Point3i(400000, 0, 0)};
    CEditableCurve foot;
    import.FitFootCurve(sail, &foot);
    ASSERT_GE(foot.GetNumPoints(), 2);
    int n = 0;
    const Point2d* p = foot.GetPoints(n);
    double highest = 0.0;
    for (int i = 0; i < n; ++i)
        highest = std::max(highest, p[i].y);
    EXPECT_GT(highest, 2000.0);
    EXPECT_LE(highest, 4500.0);
    CRireVavuruImport3DM lone;
    lone.GetFootPoints() = {Point3i(0, 0, 0)};
    CEditableCurve untouched;
    const int count = untouched.GetNumPoints();
    lone.FitFootCurve(sail, &untouched);
    EXPECT_EQ(untouched.GetNumPoints(), count) << "fewer than two points";
}

TEST(CRireVavuruImport3DMFitTest, BattensAndTheSectionsAtTheirEnds)
{
    std::unique_ptr<CBasicSail> owner;
    CBasicSail& sail = ImportFitSail(owner);
    CRireVavuruImport3DM import;
    ImportFitEdges(import);
    import.GetSections().push_back({0.0, {}});
    import.GetSections().push_back({0.0, ImportFitSection(900000, 60000, 5000, 0)});
    import.FitSections(sail);
    const auto leech = [](int z) { return Point3i(400000 - static_cast<int>(0.38 * z), 0, z); };
    // A full batten at 60 %, a short one at 30 %, and one at 99.5 % that inserts none.
    import.GetBattens().push_back({0.0, {leech(600000), Point3i(100000, 0, 600000), Point3i(200, 0, 600000)}});
    import.GetBattens().push_back({0.0, {leech(300000), Point3i(200000, 0, 300000)}});
    import.GetBattens().push_back({0.0, {leech(995000), Point3i(21000, 0, 995000)}});
    import.AddBattenSections(sail);
    std::vector<double> positions;
    for (CSailSection* s : sail.GetSections())
        positions.push_back(s->GetPosition());
    // Foot, 30 %, 60 % (both ends of the full batten at one height), the drawn section
    // at 90 %, the head.
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_NEAR(positions[1], 0.3, 1e-6);
    EXPECT_NEAR(positions[2], 0.6, 1e-6);

    import.AddBattens(sail);
    std::vector<CSailBatten*>& battens = sail.GetBattenList();
    ASSERT_EQ(battens.size(), 3u);
    for (size_t i = 1; i < battens.size(); ++i)
        EXPECT_LE(battens[i - 1]->GetLeechPosition() + (battens[i - 1]->GetHeadOuterEnd() ? 100 : 0),
                  battens[i]->GetLeechPosition() + (battens[i]->GetHeadOuterEnd() ? 100 : 0));
}

TEST(CRireVavuruImport3DMFitTest, TheRoachIsHowFarTheImportedLeechLiesBeyondEachInnerSection)
{
    std::unique_ptr<CBasicSail> owner;
    CBasicSail& sail = ImportFitSail(owner);
    CRireVavuruImport3DM import;
    ImportFitEdges(import);
    import.GetSections().push_back({0.0, {}});
    import.GetSections().push_back({0.0, ImportFitSection(500000, 210000, 25000, 0)});
    import.GetSections().push_back({0.0, ImportFitSection(900000, 60000, 5000, 0)});
    import.FitSections(sail);
    // A leech 3 cm aft of the sail's own at every height.
    CSailSection& middle = *sail.GetSections()[1];
    const Point3i S = middle.GetLuffPos(), E = middle.GetLeechPos();
    import.GetLeechPoints() = {E + Point3i(3000, 0, -600000), E + Point3i(3000, 0, 0), E + Point3i(3000, 0, 600000)};
    Point3i X;
    ASSERT_TRUE(import.GetLeechPointSurface(S, E, X));
    const Point3d u = (Point3d(E) - Point3d(S)) / (Point3d(E) - Point3d(S)).norm();
    import.FitRoach(sail);
    EXPECT_EQ(middle.GetRoach(), static_cast<int>((Point3d(X) - Point3d(E)).dot(u)));
    EXPECT_GT(middle.GetRoach(), 2900);
}

TEST(CRireVavuruImport3DMFitTest, SeamsBecomeTheRootZonesCrossCutsInLuffOrder)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->rebuild_surface();
    CRireVavuruImport3DM import;
    // Without a cutting pattern there is nothing to cut.
    import.FitCrossCutPanelSeams(*sail);

    CSailCuttingPattern pattern;
    sail->SetCuttingPattern(&pattern);
    pattern.SetSail(sail.get());
    // The sail's own edges as the import's.
    const auto edge = [&sail](Point3i* (CSailMeasure::*get)(int&)) {
        int n = 0;
        const Point3i* p = (sail->GetMeasure().*get)(n);
        return std::vector<Point3i>(p, p + n);
    };
    import.GetFootPoints() = edge(&CSailMeasure::GetFootPoints);
    import.GetLeechPoints() = edge(&CSailMeasure::GetLeechPoints);
    import.GetLuffPoints() = edge(&CSailMeasure::GetLuffPoints);
    import.GetHeadPoints() = edge(&CSailMeasure::GetHeadPoints);
    const Point3i tack = import.GetTackFinal(), head = import.GetHeadFwdFinal(), clew = import.GetClewFinal();
    import.GetLengths()[0] = tack.distanceBetweenTwoPoints(head);
    import.GetLengths()[2] = tack.distanceBetweenTwoPoints(clew);
    // Seams parallel to the foot, the higher one listed first, one above the head.
    const auto seamAt = [&](double f) {
        const Point3i luff = import.GetLuffAtZ(tack.z + static_cast<int>(f * (head.z - tack.z)));
        const Point3i leech(luff.x + (clew.x - tack.x) / 2, 0, luff.z + (clew.z - tack.z) / 2);
        return CRireVavuruImport3DM::Polyline3DM{0.0, {luff, leech}};
    };
    const CRireVavuruImport3DM::Polyline3DM above{0.0, {head + Point3i(0, 0, 50000), head + Point3i(100000, 0, 50000)}};
    import.GetSeams() = {seamAt(0.6), seamAt(0.3), above};
    import.FitCrossCutPanelSeams(*sail);
    CSailZone& root = pattern.GetRootZone();
    CSailZoneContents& zone = root.GetZoneData();
    EXPECT_EQ(zone.GetStyle(), PanelEnums::ZONE_CROSS_CUT);
    ASSERT_EQ(zone.GetNumCuts(), 2) << "none past the head";
    EXPECT_LT(zone.GetCut(0)->GetLeft(), zone.GetCut(1)->GetLeft());
    // Each cut's luff end lands on its seam's luff end.
    for (int i = 0; i < 2; ++i) {
        const CSailRadialCut& cut = *zone.GetCut(i);
        Point3i luffEnd, leechEnd;
        double alpha = 0.0;
        zone.get_crosscut_end_points(&root, Point2d(0.0, cut.GetLeft() / 100.0), Point2d(0.0, cut.GetRight() / 100.0),
                                     luffEnd, leechEnd, alpha);
        EXPECT_NEAR(luffEnd.z, import.GetSeams()[1 - i].points.front().z, 1.5) << i;
    }
    sail->SetCuttingPattern(nullptr);
}

TEST(CRireVavuruImport3DMFitTest, ARestoredImportMakesItsFootCurvesFromTheStoredFoot)
{
    CRireVavuruImport3DM import;
    for (int i = 0; i <= 20; ++i) {
        const double belly = 20000 * std::sin(3.14159265358979 * i / 20);
        import.GetFootPoints().emplace_back(20000 * i, static_cast<int>(belly), 0);
    }
    BezierCurve fwd, aft;
    import.GetFootSectionBezierCurves(0.5, fwd, aft);
    CRireVavuruImport3DM restored;
    testsupport::Load(restored, testsupport::Store(import));
    BezierCurve fwd2, aft2;
    restored.GetFootSectionBezierCurves(0.5, fwd2, aft2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fwd2.GetControlPoint(i), fwd.GetControlPoint(i));
}

// The writer's main and genoa through the whole of a design's creation.
CRireVavuruImport3DM* ImportFitLoad(const char* name)
{
    auto* import = new CRireVavuruImport3DM();
    EXPECT_TRUE(import->Load(CString(testsupport::GoldenPath(std::string("exchange/3dm/") + name).c_str())));
    import->InitPostLoad();
    return import;
}

TEST(CRireVavuruImport3DMFitTest, AMainFromTheWritersModel)
{
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    CRireVavuruImport3DM* import = ImportFitLoad("design_main_v8.3dm");
    ASSERT_EQ(import->GetSection3DM().size(), 4u);
    ASSERT_EQ(import->GetBattens3DM().size(), 2u);
    ASSERT_EQ(import->GetReefLines3DM().size(), 2u);
    sail.CreateDesign(import, CBasicSail::Main);
    EXPECT_EQ(sail.GetLuffLength(), 1000000);
    EXPECT_EQ(sail.GetReefingPoints().size(), 2u);
    EXPECT_NEAR(sail.GetReefingPoints()[0]->GetLeechPos(), 15.0, 0.01);
    EXPECT_NEAR(sail.GetReefingPoints()[0]->GetLuffPos(), 12.0, 0.01);
    ASSERT_EQ(sail.GetDraftStripes().size(), 1u);
    EXPECT_NEAR(sail.GetDraftStripes()[0]->GetLuffPos(), 40.0, 0.01);
    EXPECT_NEAR(sail.GetDraftStripes()[0]->GetLeechPos(), 45.0, 0.01);
    const std::vector<double> slides = sail.GetLuffSlides().GetSlidePositions();
    ASSERT_EQ(slides.size(), 3u);
    EXPECT_NEAR(slides[0], 0.2, 1e-4);
    EXPECT_EQ(sail.GetBattenList().size(), 2u);
    // Foot, the batten ends (40 % and 65 %), the two inner sections, the head.
    EXPECT_GE(sail.GetSections().size(), 4u);
    // The foot section's own build takes the import's foot curves, made from the aligned
    // foot (the fit builds the sail, whose build then lays the section's leech end on
    // the leech curve: built again on its own, it shows what it takes).
    sail.GetSections().front()->SetDirty(true);
    BezierCurve fwd, aft;
    import->GetFootSectionBezierCurves(sail.GetSections().front()->GetDraft() / 100.0, fwd, aft);
    EXPECT_EQ(fwd.GetControlPoint(0), import->GetFootPointsFinal().front());
    EXPECT_EQ(aft.GetControlPoint(3), import->GetFootPointsFinal().back());
    ASSERT_EQ(sail.GetSections().front()->GetPosition(), 0.0);
    EXPECT_EQ(sail.GetSections().front()->GetBezierCurve(0)->GetControlPoint(1), fwd.GetControlPoint(1));
    EXPECT_EQ(sail.GetSections().front()->GetBezierCurve(1)->GetControlPoint(2), aft.GetControlPoint(2));
    const std::string report = import->GetErrorReport(sail);
    EXPECT_EQ(report.rfind("Foot Error (mm): ", 0), 0u) << report;
    EXPECT_NE(report.find("Input Seam Length: "), std::string::npos) << report;
}

TEST(CRireVavuruImport3DMFitTest, AGenoaFromTheWritersModel)
{
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    sail.SetHeadBoardAngle(12.0);
    CRireVavuruImport3DM* import = ImportFitLoad("design_genoa_v8.3dm");
    sail.CreateDesign(import, CBasicSail::Genoa);
    EXPECT_EQ(sail.GetLuffLength(), import->GetLuffChordLength());
    EXPECT_DOUBLE_EQ(sail.GetHeadBoardAngle(), 12.0) << "no head angle for a headsail";
    // The four imported ones, the head and, the luff leaning, three at the pockets' ends.
    EXPECT_EQ(sail.GetSections().size(), 4u + 1u + 3u);
    int n = 0;
    sail.GetLuffCurveData()->GetPoints(n);
    EXPECT_EQ(n, static_cast<int>(sail.GetSections().size()));
}

} // namespace import3dmfittest
