#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/detail/VortexLaw.h"

#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The analysis's influence routines, called as its run calls them: the influencing
// sail set first, then its elements (real or image) with the image flag.
struct AeroMultiSailProbe {
    using Cells = std::span<const std::unique_ptr<AeroCell>>;
    using Segs = std::span<const std::unique_ptr<VortexSeg>>;

    static void Influencing(AeroMultiSail& a, const CAeroSailData& sail)
    {
        a.m_curCells = sail.GetNCells();
        a.m_curCellsPerRow = sail.GetCellsPerRow();
    }
    static std::vector<Point3d> Rings(AeroMultiSail& a, const std::vector<Point3d>& points, const CAeroSailData& sail,
                                      Cells cells, bool flag)
    {
        Influencing(a, sail);
        AeroMultiSail::Block b(static_cast<int>(points.size()), sail.GetNCells());
        a.inflcsail(points, cells, flag, {&b, 0, 0});
        return b.v;
    }
    static std::vector<Point3d> FarLines(AeroMultiSail& a, const std::vector<Point3d>& points,
                                         const CAeroSailData& sail, Segs lines, const CAeroSailData& receiving,
                                         bool flag)
    {
        Influencing(a, sail);
        AeroMultiSail::Block b(static_cast<int>(points.size()), sail.GetNCells());
        a.inflcinfwake(points, lines, receiving.GetStripDirections(), flag, {&b, 0, 0});
        return b.v;
    }
    static std::vector<Point3d> Wake(AeroMultiSail& a, const std::vector<Point3d>& points, const CAeroSailData& sail,
                                     Segs segments, bool flag, double core)
    {
        Influencing(a, sail);
        AeroMultiSail::Block b(static_cast<int>(points.size()), sail.GetNCells());
        a.inflcwake(points, segments, flag, core, {&b, 0, 0});
        return b.v;
    }

    static std::vector<std::vector<Point3d>> ControlPoints(const AeroMultiSail& a)
    {
        std::vector<std::vector<Point3d>> points;
        for (int s = 0; s < a.GetNumSails(); ++s) {
            points.emplace_back();
            for (const auto& cell : a.GetSail(s)->GetCells())
                points.back().push_back(cell->centre);
        }
        return points;
    }
    // The system the run forms for a solve (column-major, with the wakes or before
    // them), and the same from the whole blocks as the debug log forms them.
    static std::pair<std::vector<double>, std::vector<double>> Systems(AeroMultiSail& a, bool withWake)
    {
        const std::vector<std::vector<Point3d>> points = ControlPoints(a);
        AeroMultiSail::Workspace w;
        a.FormRings(points, *w.m_buffers);
        a.FormSystem(points, withWake, *w.m_buffers);
        AeroMultiSail::Block whole = a.InfluenceOfAll(AeroMultiSail::Elements::Rings, points, a.m_rc);
        if (withWake)
            whole += a.InfluenceOfAll(AeroMultiSail::Elements::Wake, points, a.m_rc);
        whole += a.InfluenceOfAll(AeroMultiSail::Elements::FarLines, points, a.m_rc);
        const size_t n = static_cast<size_t>(whole.rows);
        std::vector<double> expected(n * n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                expected[j * n + i] = a.m_allCells[i]->normal.dot(whole.at(static_cast<int>(i), static_cast<int>(j)));
        return {w.m_buffers->system, expected};
    }
    // The velocities the run carries the wake midpoints with at these circulations, and
    // the same from the whole blocks.
    static std::pair<std::vector<Point3d>, std::vector<Point3d>> WakeVelocities(AeroMultiSail& a,
                                                                                const std::vector<double>& gamma)
    {
        AeroMultiSail::Workspace w;
        const std::vector<Point3d> run = a.WakeVelocities(gamma, *w.m_buffers);
        std::vector<std::vector<Point3d>> midpoints;
        for (int s = 0; s < a.GetNumSails(); ++s) {
            midpoints.emplace_back();
            for (const auto& seg : a.GetSail(s)->GetWakeSegs())
                midpoints.back().push_back(seg->mid);
        }
        AeroMultiSail::Block whole = a.InfluenceOfAll(AeroMultiSail::Elements::Wake, midpoints, a.m_wakeCore);
        whole += a.InfluenceOfAll(AeroMultiSail::Elements::FarLines, midpoints, a.m_rc);
        whole += a.InfluenceOfAll(AeroMultiSail::Elements::Rings, midpoints, a.m_rc);
        std::vector<Point3d> expected(static_cast<size_t>(whole.rows));
        for (int i = 0; i < whole.rows; ++i)
            for (int j = 0; j < whole.cols; ++j)
                expected[static_cast<size_t>(i)] += whole.at(i, j) * gamma[static_cast<size_t>(j)];
        return {run, expected};
    }
};

namespace {

constexpr double AeroInfluence_Rmin = 1e-6;
constexpr double AeroInfluence_Rc = 1e-5;

// A sail of 3 x 3 nodes in the x-z plane, initialised in its analysis with its wake built.
struct AeroInfluence_Set {
    AeroMultiSail analysis;
    CAeroSailData* sail = nullptr;

    explicit AeroInfluence_Set(double windAngle = 10)
    {
        std::vector<Point3d> nodes;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                nodes.emplace_back(c, 0, 1 + r);
        sail = new CAeroSailData(nodes.data(), 3, 3, nullptr, 0, 0, nullptr);
        sail->SetWindAngle(windAngle);
        sail->SetWindSpeed(5);
        analysis.AddSail(sail);
        analysis.Initalise(false);
        sail->iwakesim(sail->GetCells());
    }
};

TEST(AeroMultiSailInfluenceTest, ASquareRingInducesTwoRootTwoOverPiAAtItsCentre)
{
    for (double a : {0.5, 1.0, 3.0}) {
        SCOPED_TRACE(a);
        const Point3d corners[] = {{0, 0, 0}, {a, 0, 0}, {a, 0, a}, {0, 0, a}};
        const Point3d centre(a / 2, 0, a / 2);
        Point3d v;
        for (int i = 0; i < 4; ++i) {
            const Point3d& from = corners[i];
            const Point3d& to = corners[(i + 1) % 4];
            v += vortexlaw::Segment(from, to, (to - from).normal(), centre, AeroInfluence_Rmin, AeroInfluence_Rc);
        }
        EXPECT_NEAR(v.norm(), 2 * std::sqrt(2.0) / (modelunits::kPi * a), 1e-12);
        EXPECT_NEAR(v.x, 0, 1e-15);
        EXPECT_NEAR(v.z, 0, 1e-15);
    }
}

TEST(AeroMultiSailInfluenceTest, TheCoreFadesTheLawToNothingOnTheLineAndMeetsItAtTheCoreRadius)
{
    const Point3d a(0, 0, 0);
    const Point3d b(0, 0, 2);
    const Point3d t(0, 0, 1);
    const double rc = 0.1;
    auto at = [&](double h) { return vortexlaw::Segment(a, b, t, Point3d(h, 0, 1), 1e-6, rc).norm(); };
    // At h = rc both branches give 1/(4 pi h) times the end cosines, from the truncated pi.
    const double cosines = 2 / std::sqrt(1 + rc * rc);
    EXPECT_NEAR(at(rc), cosines / (12.56637061435916 * rc), 1e-12);
    EXPECT_NEAR(at(rc * (1 - 1e-9)), at(rc), 1e-6);
    EXPECT_LT(at(rc / 1000), at(rc) / 100); // inside the core the speed falls with h
    EXPECT_LT(at(rc / 10), at(rc / 2));
    // Nothing on the line, within the cut-off of an end, or from a segment without length.
    EXPECT_EQ(at(0), 0);
    EXPECT_EQ(vortexlaw::Segment(a, b, t, Point3d(1e-7, 0, 0), 1e-6, rc).norm(), 0);
    EXPECT_EQ(vortexlaw::Segment(a, a, (a - a).normal(), Point3d(1, 1, 1), 1e-6, rc).norm(), 0);

    // The semi-infinite line, seen square from its start: half the infinite line's speed.
    const Point3d half = vortexlaw::SemiInfinite(a, Point3d(1, 0, 0), Point3d(0, 0.5, 0), 1e-6, rc);
    EXPECT_NEAR(half.z, 1 / (12.56637061435916 * 0.5), 1e-12);
    EXPECT_EQ(vortexlaw::SemiInfinite(a, Point3d(1, 0, 0), Point3d(3, 0, 0), 1e-6, rc).norm(), 0);
}

TEST(AeroMultiSailInfluenceTest, ImageBlocksAreTheNegationOfTheSameElementsWithoutTheFlag)
{
    AeroInfluence_Set set;
    set.sail->build_wakemats();
    const std::vector<Point3d> points{{0.5, 0.3, 1.5}, {1.7, -0.2, 2.5}, {4, 1, 1}};
    const CAeroSailData& s = *set.sail;
    auto negatedEqual = [](const std::vector<Point3d>& image, const std::vector<Point3d>& plain) {
        ASSERT_EQ(image.size(), plain.size());
        for (size_t i = 0; i < image.size(); ++i)
            EXPECT_EQ(image[i], -plain[i]) << i;
    };
    AeroMultiSail& a = set.analysis;
    negatedEqual(AeroMultiSailProbe::Rings(a, points, s, s.GetImageCells(), true),
                 AeroMultiSailProbe::Rings(a, points, s, s.GetImageCells(), false));
    negatedEqual(AeroMultiSailProbe::Wake(a, points, s, s.GetImageWakeSegs(), true, 0.01),
                 AeroMultiSailProbe::Wake(a, points, s, s.GetImageWakeSegs(), false, 0.01));
    negatedEqual(AeroMultiSailProbe::FarLines(a, points, s, s.GetImageTrailingEdgeSegs(), s, true),
                 AeroMultiSailProbe::FarLines(a, points, s, s.GetImageTrailingEdgeSegs(), s, false));
}

TEST(AeroMultiSailInfluenceTest, ATrailingEdgeRingLeavesItsLeechEdgeToTheWake)
{
    AeroInfluence_Set set;
    const CAeroSailData& s = *set.sail;
    const Point3d p(1.6, 0.4, 1.3);
    const std::vector<Point3d> v = AeroMultiSailProbe::Rings(set.analysis, {p}, s, s.GetCells(), false);
    for (size_t k : {size_t{0}, size_t{1}}) {
        const AeroCell& cell = *s.GetCells()[k];
        Point3d expected;
        for (int e = 0; e < 4; ++e)
            if (!(cell.trailingEdge && e == 1))
                expected += vortexlaw::Segment(cell.Corner(e), cell.Corner((e + 1) % 4), cell.unitEdge[e], p,
                                               set.analysis.GetCoreMin(), set.analysis.GetCoreMax());
        EXPECT_EQ(v[k], expected) << k;
    }
    // Cell 1 is on the trailing edge: its leech edge alone would have added something.
    const AeroCell& te = *s.GetCells()[1];
    EXPECT_GT(vortexlaw::Segment(te.c2, te.c3, te.unitEdge[1], p, 1e-6, 1e-5).norm(), 0.01);
}

TEST(AeroMultiSailInfluenceTest, FarLinesShedEachTrailingEdgeCellsCirculationAlongTheReceivingSailsFlow)
{
    AeroInfluence_Set influencing(10);
    AeroInfluence_Set receiving(40);
    const CAeroSailData& s = *influencing.sail;
    ASSERT_EQ(s.GetTrailingEdgeSegs().size(), 3u);
    const Point3d p(3, 0.5, 2.2);
    const std::vector<Point3d> v = AeroMultiSailProbe::FarLines(influencing.analysis, {p}, s, s.GetTrailingEdgeSegs(),
                                                                *receiving.sail, false);
    // Line j runs from its start along the receiving sail's strip min(j, strips - 1).
    const double rmin = influencing.analysis.GetCoreMin();
    const double rc = influencing.analysis.GetCoreMax();
    auto line = [&](size_t j) {
        const Point3d& d = receiving.sail->GetStripDirections()[std::min<size_t>(j, 1)];
        return vortexlaw::SemiInfinite(s.GetTrailingEdgeSegs()[j]->start, d, p, rmin, rc);
    };
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], Point3d());
    EXPECT_EQ(v[2], Point3d());
    EXPECT_EQ(v[1], line(0) - line(1));
    EXPECT_EQ(v[3], line(1) - line(2)); // the top strip: lines nv - 2 and nv - 1
}

TEST(AeroMultiSailInfluenceTest, FlaggedAndShortWakeSegmentsInduceNothing)
{
    AeroInfluence_Set set;
    CAeroSailData& s = *set.sail;
    s.build_wakemats();
    const std::vector<Point3d> points{{2.3, 0.2, 1.1}, {2.6, -0.1, 2.9}};
    const std::vector<Point3d> built = AeroMultiSailProbe::Wake(set.analysis, points, s, s.GetWakeSegs(), false, 1e-5);
    // The same wake by hand: every unflagged segment of each line, the lines differenced.
    const int np = static_cast<int>(s.GetWakeNPoints());
    for (size_t i = 0; i < points.size(); ++i) {
        std::vector<Point3d> w(3);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k + 1 < np; ++k) {
                const VortexSeg& seg = *s.GetWakeSegs()[static_cast<size_t>(j * np + k)];
                w[static_cast<size_t>(j)] += vortexlaw::Segment(seg.start, seg.end, (seg.end - seg.start).normal(),
                                                                points[i], set.analysis.GetCoreMin(), 1e-5);
            }
        EXPECT_EQ(built[i * 4 + 0], Point3d());
        EXPECT_NEAR((built[i * 4 + 1] - (w[0] - w[1])).norm(), 0, 1e-12);
        EXPECT_NEAR((built[i * 4 + 3] - (w[1] - w[2])).norm(), 0, 1e-12);
    }
    // A rebuild leaves every line's last segment flagged and without length: still nothing.
    s.cwakemat(std::vector<Point3d>(static_cast<size_t>(s.GetNWakeSegs()), Point3d(0.01, 0, 0)));
    const VortexSeg& last = *s.GetWakeSegs()[static_cast<size_t>(np - 1)];
    EXPECT_EQ(last.start, last.end);
    // A midpoint receives nothing from its own segment.
    const VortexSeg& own = *s.GetWakeSegs()[3];
    EXPECT_EQ(vortexlaw::Segment(own.start, own.end, (own.end - own.start).normal(), own.mid, 1e-6, 1e-5), Point3d());
}

// Two cambered sails of 10 x 10 nodes: 81 control points and 110 wake midpoints each,
// so the run's chunks of receiving points end inside a sail and the second sail's
// first row falls inside a chunk.
TEST(AeroMultiSailInfluenceTest, TheRunsChunkedSystemAndWakeVelocitiesAreTheWholeBlocks)
{
    AeroMultiSail a;
    for (double offset : {0.0, -3.5}) {
        std::vector<Point3d> nodes;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const double t = c / 9.0;
                nodes.emplace_back(offset + 3 * t, 0.3 * t * (1 - t) + 0.2 * offset, 0.5 + r);
            }
        auto* sail = new CAeroSailData(nodes.data(), 10, 10, nullptr, 0, 0, nullptr);
        sail->SetWindAngle(25);
        sail->SetWindSpeed(8);
        a.AddSail(sail);
    }
    a.Initalise(true);
    for (int s = 0; s < 2; ++s)
        a.GetSail(s)->iwakesim(a.GetSail(s)->GetCells());
    const auto [first, firstWhole] = AeroMultiSailProbe::Systems(a, false);
    ASSERT_EQ(first.size(), 162u * 162u);
    EXPECT_EQ(first, firstWhole);

    std::vector<double> gamma(162);
    for (size_t k = 0; k < gamma.size(); ++k)
        gamma[k] = 0.5 + 0.01 * static_cast<double>(k % 17);
    for (int s = 0; s < 2; ++s)
        a.GetSail(s)->build_wakemats();
    const auto [carried, carriedWhole] = AeroMultiSailProbe::WakeVelocities(a, gamma);
    ASSERT_EQ(carried.size(), 220u);
    EXPECT_EQ(carried, carriedWhole);

    // The wakes moved off their straight lines, as a relaxation moves them.
    for (int s = 0; s < 2; ++s) {
        std::vector<Point3d> step(a.GetSail(s)->GetWakeSegs().size());
        for (size_t k = 0; k < step.size(); ++k)
            step[k] = Point3d(0.1, 0.02 * static_cast<double>(k % 5), -0.01);
        a.GetSail(s)->cwakemat(step);
    }
    const auto [later, laterWhole] = AeroMultiSailProbe::Systems(a, true);
    EXPECT_EQ(later, laterWhole);
    EXPECT_NE(later, first);
}

} // namespace
