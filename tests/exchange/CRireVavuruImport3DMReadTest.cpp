// An imported design read from a model's named polylines: which polylines it keeps
// and how it turns them, mirrored models, thinning, the section ends on its edges, and
// the error report of a design against it.
#include "exchange/CRireVavuruImport3DM.h"

#include "exchange/Filehandler3dmSource.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/measure/CSailMeasure.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace import3dmreadtest {

// A polyline given in the sail's frame (metres, z up) as the file holds it: the
// reader hands file (X, Y, Z) back as (X, Z, Y).
std::vector<Point3d> Import3dmReadRaw(std::initializer_list<Point3d> points)
{
    std::vector<Point3d> raw;
    for (const Point3d& p : points)
        raw.emplace_back(p.x, p.z, p.y);
    return raw;
}

// A 10 m luff up x = 0, a leech from the clew 4 m aft to 0.2 m aft at the head, the
// foot and head between them; x grows aft (or forward, mirrored).
void Import3dmReadEdges(Filehandler3dmMemorySource& source, double sign)
{
    source.AddPolyline("Foot", Import3dmReadRaw({{0, 0, 0}, {sign * 2, 0.3, 0.1}, {sign * 4, 0, 0}}));
    source.AddPolyline("Leech", Import3dmReadRaw({{sign * 4, 0, 0}, {sign * 0.2, 0, 10}}));
    source.AddPolyline("Luff", Import3dmReadRaw({{0, 0, 0}, {0, 0, 10}}));
    source.AddPolyline("Head", Import3dmReadRaw({{0, 0, 10}, {sign * 0.2, 0, 10}}));
}

void Import3dmReadFrom(CRireVavuruImport3DM& import, std::unique_ptr<Filehandler3dmMemorySource> source)
{
    import.SetObjectSource(std::move(source));
    EXPECT_TRUE(import.InitPostLoad());
}

TEST(CRireVavuruImport3DMReadTest, KeepsTheEdgesAndThePolylinesThatBelongToThem)
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    Import3dmReadEdges(*source, 1.0);
    source->AddPolyline("mould section 0", Import3dmReadRaw({{0, 0, 2.5}, {1, 0.2, 2.5}, {3.2, 0, 2.5}}));
    // The leech at z = 5 lies at x = 2.1: a pocket starting 0.5 mm off it is taken,
    // one from the luff to the leech is not.
    source->AddPolyline("Pocket 0", Import3dmReadRaw({{2.1005, 0, 5}, {1.5, 0, 5}}));
    source->AddPolyline("Pocket 1", Import3dmReadRaw({{0, 0, 6}, {1.62, 0, 6}}));
    // A reef drawn luff to leech is turned; one 2 mm off both edges is dropped.
    source->AddPolyline("Reef_1", Import3dmReadRaw({{0, 0, 1}, {3.62, 0, 1}}));
    source->AddPolyline("Reef_2", Import3dmReadRaw({{0.002, 0, 1.5}, {3.5, 0, 1.5}}));
    // Seams run forward to aft.
    source->AddPolyline("Seam 1", Import3dmReadRaw({{3, 0, 3}, {0, 0, 3}}));
    source->AddPolyline("Seam 2", Import3dmReadRaw({{0, 0, 4}, {3, 0, 4}}));
    source->AddPolyline("ShapeStripe_1", Import3dmReadRaw({{0, 0, 4}, {2, 0.3, 4}}));
    source->AddPolyline("Slide_Luff_1", Import3dmReadRaw({{0, 0, 7}, {0.05, 0, 7}}));
    source->AddPolyline("Patch", Import3dmReadRaw({{1, 0, 1}, {1.2, 0, 1.2}}));
    CRireVavuruImport3DM import;
    Import3dmReadFrom(import, std::move(source));

    EXPECT_EQ(import.GetLuffChordLength(), 1000000);
    EXPECT_EQ(import.GetFootChordLength(), 400000);
    EXPECT_EQ(import.GetLeechChordLength(), 1069766) << "FromMeters of 10.697663 m";
    EXPECT_EQ(import.GetHeadChordLength(), 20000);
    EXPECT_EQ(import.GetFootPointsFinal()[1], Point3i(200000, 30000, 10000));
    EXPECT_EQ(import.GetClewFinal(), Point3i(400000, 0, 0));

    ASSERT_EQ(import.GetSection3DM().size(), 1u);
    EXPECT_EQ(import.GetSection3DM()[0]->points[2], Point3i(320000, 0, 250000));
    ASSERT_EQ(import.GetBattens3DM().size(), 1u);
    EXPECT_EQ(import.GetBattens3DM()[0]->points[0], Point3i(210050, 0, 500000));
    ASSERT_EQ(import.GetReefLines3DM().size(), 1u);
    EXPECT_EQ(import.GetReefLines3DM()[0]->points.front(), Point3i(362000, 0, 100000)) << "leech end first";
    ASSERT_EQ(import.GetSeams3DM().size(), 2u);
    EXPECT_EQ(import.GetSeams3DM()[0]->points.front(), Point3i(0, 0, 300000)) << "turned";
    EXPECT_EQ(import.GetSeams3DM()[1]->points.front(), Point3i(0, 0, 400000));
    EXPECT_EQ(import.GetDraftLines3DM().size(), 1u);
    EXPECT_EQ(import.GetLuffSlides3DM().size(), 1u);
    EXPECT_EQ(import.GetPatchLines3DM().size(), 1u);

    // Meant to run once: a second run appends again.
    import.InitPostLoad();
    EXPECT_EQ(import.GetSeams3DM().size(), 4u);
}

TEST(CRireVavuruImport3DMReadTest, ALuffDrawnAftOfTheLeechMirrorsTheWholeDesign)
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    Import3dmReadEdges(*source, -1.0);
    source->AddPolyline("Patch", Import3dmReadRaw({{-1, 0, 1}, {-1.2, 0, 1.2}}));
    CRireVavuruImport3DM import;
    Import3dmReadFrom(import, std::move(source));
    EXPECT_EQ(import.GetClewFinal(), Point3i(400000, 0, 0));
    EXPECT_EQ(import.GetHeadAftFinal(), Point3i(20000, 0, 1000000));
    EXPECT_EQ(import.GetPatchLines3DM()[0]->points[1], Point3i(120000, 0, 120000));
}

TEST(CRireVavuruImport3DMReadTest, NothingIsReadWithoutAllFourEdges)
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    source->AddPolyline("Foot", Import3dmReadRaw({{0, 0, 0}, {4, 0, 0}}));
    source->AddPolyline("Leech", Import3dmReadRaw({{4, 0, 0}, {0.2, 0, 10}}));
    source->AddPolyline("Luff", Import3dmReadRaw({{0, 0, 0}, {0, 0, 10}}));
    source->AddPolyline("Patch", Import3dmReadRaw({{1, 0, 1}, {1.2, 0, 1.2}}));
    CRireVavuruImport3DM import;
    Import3dmReadFrom(import, std::move(source));
    EXPECT_TRUE(import.GetLuffPointsFinal().empty());
    EXPECT_TRUE(import.GetPatchLines3DM().empty());
    EXPECT_EQ(import.GetLuffChordLength(), 0);
}

TEST(CRireVavuruImport3DMReadTest, ThinningKeepsBothEnds)
{
    const auto along = [](std::initializer_list<int> xs) {
        std::vector<Point3i> points;
        for (int x : xs)
            points.emplace_back(x, 0, 0);
        return points;
    };
    struct Case {
        std::vector<Point3i> in, out;
    };
    const Case cases[] = {
        // The last point replaces the point it lies close to.
        {along({0, 50, 300, 320}), along({0, 320})},
        {along({0, 150, 300, 450}), along({0, 150, 300, 450})},
        {{}, {}},
        {along({7}), along({7})},
        // The first point is never the one replaced.
        {along({0, 50}), along({0, 50})},
    };
    for (const Case& c : cases) {
        std::vector<Point3i> points = c.in;
        CRireVavuruImport3DM::RemoveDuplicates(points, 100.0);
        EXPECT_EQ(points, c.out) << c.in.size();
    }
}

TEST(CRireVavuruImport3DMReadTest, SectionEndsOnTheEdgesAndTheRoachBeyondTheLeechChord)
{
    CRireVavuruImport3DM import;
    EXPECT_EQ(import.GetLuffAtZReference(0, false), Point3i(0, 0, 0));
    EXPECT_EQ(import.GetSectionLuffPointSurface(Point3i(0, 0, 500), 0.0), Point3i(0, 0, 0));
    import.GetLuffPoints() = {Point3i(1000, 0, 2000), Point3i(1000, 0, 1002000)};
    // A leech bulging 50000 aft of its chord at half height.
    import.GetLeechPoints() = {Point3i(401000, 0, 2000), Point3i(301000, 0, 502000), Point3i(101000, 0, 1002000)};
    import.GetLengths()[0] = 1000000;
    EXPECT_EQ(import.GetLuffAtZReference(0, false), Point3i(1000, 0, 2000)) << "the tack";
    EXPECT_EQ(import.GetLuffAtZReference(502000, true), Point3i(1000, 0, 502000));

    EXPECT_EQ(import.GetSectionLuffPointSurface(Point3i(100000, 0, 502000), 0.0), Point3i(1000, 0, 502000));
    int roach = -1;
    EXPECT_EQ(import.GetSectionLeechPointSurface(Point3i(100000, 0, 502000), 0.0, roach), Point3i(301000, 0, 502000));
    EXPECT_EQ(roach, 50000);
    // Below the tack the luff's first segment, extended, still gives the end.
    EXPECT_EQ(import.GetSectionLuffPointSurface(Point3i(100000, 0, 1000), 0.0), Point3i(1000, 0, 1000));
    // Beyond the extension there is none, and the roach is left alone.
    roach = -1;
    EXPECT_EQ(import.GetSectionLeechPointSurface(Point3i(100000, 0, -2000000), 0.0, roach), Point3i(0, 0, 0));
    EXPECT_EQ(roach, -1);
}

TEST(CRireVavuruImport3DMReadTest, TheMeanDistanceOfNoPointsIsZero)
{
    EXPECT_EQ(CRireVavuruImport3DM::MeanDistance({}, {Point3i(0, 0, 0), Point3i(100, 0, 0)}), 0.0);
    EXPECT_EQ(CRireVavuruImport3DM::MeanDistance({Point3d(0, 30, 0), Point3d(200, 10, 0)}, {}), 0.0);
    // 30 to the segment's foot, hypot(100, 10) to its nearer end.
    EXPECT_DOUBLE_EQ(CRireVavuruImport3DM::MeanDistance({Point3d(50, 30, 0), Point3d(200, 10, 0)},
                                                        {Point3i(0, 0, 0), Point3i(100, 0, 0)}),
                     (30.0 + std::hypot(100.0, 10.0)) / 2);
}

// The sail's own edges and section as the import: every error is 0.0000.
TEST(CRireVavuruImport3DMReadTest, AnExactDesignReportsNoErrorAnywhere)
{
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    sail.SetFootLength(400000, false, false);
    CRireVavuruImport3DM import;
    const auto edge = [&sail](Point3i* (CSailMeasure::*get)(int&)) {
        int n = 0;
        const Point3i* p = (sail.GetMeasure().*get)(n);
        return std::vector<Point3i>(p, p + n);
    };
    import.GetFootPoints() = edge(&CSailMeasure::GetFootPoints);
    import.GetLeechPoints() = edge(&CSailMeasure::GetLeechPoints);
    import.GetLuffPoints() = edge(&CSailMeasure::GetLuffPoints);
    import.GetHeadPoints() = edge(&CSailMeasure::GetHeadPoints);
    ASSERT_GE(import.GetFootPoints().size(), 2u);
    CSailSection* middle = sail.FindClosestSection(0.5);
    ASSERT_NE(middle, nullptr);
    std::vector<Point3i> section;
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k <= 20; ++k)
            section.push_back(middle->GetBezierCurve(half)->Evaluate(k * 0.05));
    import.GetSections().push_back({middle->GetPosition(), section});
    import.GetSections().push_back({0.0, section}); // at the foot: no line
    import.GetSeams().push_back({0.0, {Point3i(0, 0, 300000), Point3i(250000, 0, 300000)}});

    const std::string report = import.GetErrorReport(sail);
    int n = 0;
    sail.GetMeasure().GetFootPoints(n);
    char foot[128];
    std::snprintf(foot, sizeof foot, "Foot Error (mm): 0.0000 Lengths: %.4f, %.4f\n",
                  static_cast<int>(GeomUtil::SumLength(import.GetFootPoints().data(), n)) / 100000.0,
                  static_cast<int>(GeomUtil::SumLength(import.GetFootPoints().data(), n)) / 100000.0);
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), foot);
    for (const char* line : {"Leech Error (mm): 0.0000 Lengths: ", "Luff Error (mm): 0.0000 Lengths: ",
                             "Head Error (mm): 0.0000 Lengths: "})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    char sectionLine[128];
    std::snprintf(sectionLine, sizeof sectionLine,
                  "Section %.2f, Fwd (mm): 0.0000, Aft (mm): 0.0000, Max (mm): 0.0000 \n", middle->GetPosition());
    EXPECT_NE(report.find(sectionLine), std::string::npos) << report;
    EXPECT_EQ(report.find("Section 0.00"), std::string::npos) << "the foot is skipped";
    EXPECT_NE(report.find("Input Seam Length: 2.5000\n"), std::string::npos) << report;
}

TEST(CRireVavuruImport3DMReadTest, AlignmentMovesEveryListButTheMaxPointsAndTheRecordKeepsFewer)
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    Import3dmReadEdges(*source, 1.0);
    source->AddPolyline("Reef_1", Import3dmReadRaw({{0, 0, 1}, {3.62, 0, 1}}));
    source->AddPolyline("ShapeStripe_1", Import3dmReadRaw({{0, 0, 4}, {2, 0.3, 4}}));
    source->AddPolyline("Slide_Luff_1", Import3dmReadRaw({{0, 0, 7}, {0.05, 0, 7}}));
    CRireVavuruImport3DM import;
    Import3dmReadFrom(import, std::move(source));
    // Neither reefs nor stripes nor slides are stored.
    CRireVavuruImport3DM plain;
    plain.GetLengths()[0] = import.GetLuffChordLength();
    plain.GetLengths()[1] = import.GetLeechChordLength();
    plain.GetLengths()[2] = import.GetFootChordLength();
    plain.GetLengths()[3] = import.GetHeadChordLength();
    plain.GetFootPoints() = import.GetFootPointsFinal();
    plain.GetLeechPoints() = import.GetLeechPointsFinal();
    plain.GetLuffPoints() = import.GetLuffPointsFinal();
    plain.GetHeadPoints() = import.GetHeadPointsFinal();
    EXPECT_EQ(testsupport::Store(import), testsupport::Store(plain));

    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    // Lift the design 1 m: every list follows.
    for (std::vector<Point3i>* edge : {&import.GetFootPoints(), &import.GetLeechPoints(), &import.GetLuffPoints(),
                                       &import.GetHeadPoints()})
        for (Point3i& p : *edge)
            p.z += 100000;
    const Point3i reef = import.GetReefLines3DM()[0]->points[0];
    import.AlignPoints(sail);
    EXPECT_EQ(import.GetFootPointsFinal()[0], Point3i(0, 0, 0));
    EXPECT_EQ(import.GetReefLines3DM()[0]->points[0], reef - Point3i(0, 0, 100000));
    EXPECT_EQ(import.GetDraftLines3DM()[0]->points[0], Point3i(0, 0, 300000));
    EXPECT_EQ(import.GetLuffSlides3DM()[0]->points[0], Point3i(0, 0, 600000));
}

} // namespace import3dmreadtest
