// Mesh battens: the stored record old and new, damaged counts, the section along the
// taper for both profiles, the pre-load and the bending moments of the node chain.
#include "molds/MeshBatten.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace mesh_batten_test {

using testsupport::LittleEndianBytes;

// A chain over the given node indices: segment i runs from chain[i] to chain[i + 1].
RectArray<int> Chain(const std::vector<int>& chain)
{
    // A chain has one segment fewer than nodes, so {4, 7, 9} gives the rows (4, 7) and (7, 9); it
    // needs at least one node.
    const int n = static_cast<int>(chain.size()) - 1;
    RectArray<int> segs(n, 2);
    for (int i = 0; i < n; ++i) {
        segs(i, 0) = chain[static_cast<size_t>(i)];
        segs(i, 1) = chain[static_cast<size_t>(i) + 1];
    }
    return segs;
}

// Four nodes one metre apart along x: P0 at 0, P3 at 3.
const std::vector<Point3d> kStraight = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};

TEST(MeshBattenTest, DefaultRecordBytesAndRoundTrip)
{
    MeshBatten batten;
    LittleEndianBytes expected;
    // After the class header come modulus, thickness, width and trim, then the rows, columns and
    // value count of the segment array. An empty batten stores 0 rows by 1 column, so 0 values.
    // The tail has the outer width before the outer thickness, the reverse of the base section.
    expected.NewClass("MeshBatten", 2).F64(1e9).F64(0.01).F64(0.04).F64(0.0).I32(0).I32(1).I32(0);
    expected.F64(0.04).F64(0.01).F64(0.0);
    EXPECT_EQ(testsupport::Store(batten), expected.b);

    RectArray<int> segs = Chain({4, 7, 9});
    MeshBatten built(segs, 2e9, 0.05, 0.012);
    built.SetTrim(0.02);
    built.SetOuterWidth(0.03);
    built.SetOuterThickness(0.006);
    built.SetTaperStart(0.4);
    LittleEndianBytes stored;
    stored.NewClass("MeshBatten", 2).F64(2e9).F64(0.012).F64(0.05).F64(0.02).I32(2).I32(2).I32(4);
    stored.I32(4).I32(7).I32(7).I32(9); // first nodes, then second nodes
    stored.F64(0.03).F64(0.006).F64(0.4);
    EXPECT_EQ(testsupport::Store(built), stored.b);

    MeshBatten read;
    testsupport::Load(read, stored.b);
    EXPECT_EQ(read.GetBattenSegments(), segs);
    EXPECT_EQ(read.GetYoungs(), 2e9);
    EXPECT_EQ(read.GetThickness(), 0.012);
    EXPECT_EQ(read.GetWidth(), 0.05);
    EXPECT_EQ(read.GetTrim(), 0.02);
    EXPECT_EQ(read.GetOuterWidth(), 0.03);
    EXPECT_EQ(read.GetOuterThickness(), 0.006);
    EXPECT_EQ(read.GetTaperStart(), 0.4);

    // Reading into a used batten gives the stored one, not a longer list.
    testsupport::Load(read, stored.b);
    EXPECT_EQ(read.GetBattenSegments(), segs);
}

TEST(MeshBattenTest, FirstSchemaCopiesBaseSectionToOuter)
{
    LittleEndianBytes record;
    // A schema 1 record ends after the node indices, here 0 and 1. With no outer fields to read,
    // the loader fills them from the base section and sets the taper start to 0.
    record.NewClass("MeshBatten", 1).F64(3e9).F64(0.008).F64(0.05).F64(0.0).I32(1).I32(2).I32(2).I32(0).I32(1);
    MeshBatten read;
    testsupport::Load(read, record.b);
    EXPECT_EQ(read.GetOuterThickness(), 0.008);
    EXPECT_EQ(read.GetOuterWidth(), 0.05);
    EXPECT_EQ(read.GetTaperStart(), 0.0);
    EXPECT_EQ(read.GetNumSegments(), 1);
    int a = -1, b = -1;
    read.GetSegment(a, b, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(MeshBattenTest, DamagedCountsAndShortRecordsThrow)
{
    struct Case {
        const char* what;
        int rows, cols, count;
    };
    // The value count must equal rows times columns: 2 by 2 needs 4, so 3 is refused. The last two
    // cases pass that test, 2 by 1 being 2 and 0 by 0 being 0, and are refused for their column
    // count instead. An empty array is stored with one column.
    const Case cases[] = {
        {"negative rows", -1, 2, 0},
        {"negative count", 0, 1, -2},
        {"count disagrees", 2, 2, 3},
        {"segments without a second node", 2, 1, 2},
        {"no columns", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LittleEndianBytes record;
        record.NewClass("MeshBatten", 2).F64(1e9).F64(0.01).F64(0.04).F64(0.0).I32(c.rows).I32(c.cols).I32(c.count);
        for (int i = 0; i < c.count; ++i)
            record.I32(0);
        record.F64(0.04).F64(0.01).F64(0.0);
        MeshBatten read;
        EXPECT_THROW(testsupport::Load(read, record.b), CArchiveException);
    }
    LittleEndianBytes truncated;
    // The counts agree, 3 by 2 being 6, but only one of the six indices follows, so the load fails
    // by running out of bytes.
    truncated.NewClass("MeshBatten", 2).F64(1e9).F64(0.01).F64(0.04).F64(0.0).I32(3).I32(2).I32(6).I32(0);
    MeshBatten read;
    EXPECT_THROW(testsupport::Load(read, truncated.b), CArchiveException);
}

TEST(MeshBattenTest, SectionCountsAndSegments)
{
    MeshBatten batten;
    EXPECT_EQ(batten.GetNumSegments(), 0);
    EXPECT_EQ(batten.GetNumNodes(), 1);
    const Point3d inertia = batten.GetInertiaMoment();
    // For the default section, 0.04 wide and 0.01 thick, 0.04 * 0.01^3 / 12 = 3.333e-9 serves both
    // y and z, and x is their sum. The width is cubed for neither.
    EXPECT_NEAR(inertia.x, 6.667e-9, 1e-12);
    EXPECT_NEAR(inertia.y, 3.333e-9, 1e-12);
    EXPECT_NEAR(inertia.z, 3.333e-9, 1e-12);
    EXPECT_DOUBLE_EQ(batten.GetArea(), 4e-4);

    RectArray<int> segs = Chain({0, 1, 2, 3});
    MeshBatten built(segs, 1e9, 0.06, 0.02);
    EXPECT_EQ(built.GetOuterWidth(), 0.06);
    EXPECT_EQ(built.GetOuterThickness(), 0.02);
    EXPECT_EQ(built.GetNumNodes(), 4);
    int a = 11, b = 12;
    // Valid indices are 0 to 2. Outside them GetSegment leaves both outputs alone, which the start
    // values 11 and 12 make visible.
    for (int outside : {-1, 3}) {
        built.GetSegment(a, b, outside);
        EXPECT_EQ(a, 11);
        EXPECT_EQ(b, 12);
    }
    built.GetSegment(a, b, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);

    built.SetTrim(0.03);
    EXPECT_DOUBLE_EQ(built.GetTotalLength(kStraight.data()), 3.0);
    // The strain is trim over length, 0.03 / 3.0 = 0.01. Times the area 0.0012 and the modulus 1e9
    // that is 12000, and a positive trim makes the force negative.
    EXPECT_DOUBLE_EQ(built.GetAxialPreLoad(kStraight.data()), -0.01 * 0.06 * 0.02 * 1e9);

    MeshBatten copy(built);
    MeshBatten assigned;
    assigned = built;
    for (const MeshBatten* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetBattenSegments(), segs);
        EXPECT_EQ(c->GetTrim(), 0.03);
        EXPECT_EQ(c->GetWidth(), 0.06);
    }
}

// The taper start is the length of constant section at the thicker end; from there the section
// runs linearly to the other end. A value of the full length or more leaves the thicker end's
// section everywhere.
TEST(MeshBattenTest, MeanSectionAlongTheTaper)
{
    RectArray<int> segs = Chain({0, 1, 2, 3});
    struct Case {
        const char* what;
        double thickness, outerThickness, width, outerWidth, taperStart;
        double thick[3]; // mean thickness of segments 0, 1, 2 (segment 2 ends at the base)
        double wide[3];
    };
    // In the first case the thickness climbs from 0.01 to 0.02 over the two outer metres: 0.01 to
    // 0.015 in segment 0, mean 0.0125, then 0.015 to 0.02 in segment 1, mean 0.0175. At 1.5 the
    // break falls halfway along segment 1, so its mean is half constant stretch, half slope.
    const Case cases[] = {
        {"thicker base", 0.02, 0.01, 0.06, 0.03, 1.0, {0.0125, 0.0175, 0.02}, {0.0375, 0.0525, 0.06}},
        {"thicker base, straddling", 0.02, 0.01, 0.06, 0.03, 1.5,
         {(0.01 + 0.02 - 0.01 / 3) / 2, 0.5 * 0.02 + 0.5 * (0.02 - 0.01 / 3 + 0.02) / 2, 0.02},
         {0.04, 0.5 * 0.06 + 0.5 * (0.06 - 0.01 + 0.06) / 2, 0.06}},
        // The width follows the thickness's profile even where its own ends are the
        // other way round.
        {"thicker outer end", 0.01, 0.02, 0.03, 0.01, 1.0, {0.02, 0.0175, 0.0125}, {0.01, 0.015, 0.025}},
        {"no taper", 0.01, 0.01, 0.04, 0.04, 1.0, {0.01, 0.01, 0.01}, {0.04, 0.04, 0.04}},
        {"taper past the end, thicker base", 0.02, 0.01, 0.06, 0.03, 5.0, {0.02, 0.02, 0.02}, {0.06, 0.06, 0.06}},
        {"taper past the end, thicker outer", 0.01, 0.02, 0.03, 0.01, 3.0, {0.02, 0.02, 0.02}, {0.01, 0.01, 0.01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBatten batten(segs, 1e9, c.width, c.thickness);
        batten.SetOuterThickness(c.outerThickness);
        batten.SetOuterWidth(c.outerWidth);
        batten.SetTaperStart(c.taperStart);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(batten.GetMeanThickness(i, kStraight.data()), c.thick[i], 1e-12) << "segment " << i;
            EXPECT_NEAR(batten.GetMeanWidth(i, kStraight.data()), c.wide[i], 1e-12) << "segment " << i;
        }
    }
}

TEST(MeshBattenTest, CoincidentNodesGiveBaseSectionAndNoPreLoad)
{
    // Both nodes share one place, so there is no length to divide the trim by: the pre-load must
    // be 0, and the thickness the base 0.01, not the outer 0.02.
    const std::vector<Point3d> same = {{1, 2, 3}, {1, 2, 3}};
    RectArray<int> segs = Chain({0, 1});
    MeshBatten batten(segs, 1e9, 0.04, 0.01);
    batten.SetOuterThickness(0.02);
    batten.SetTrim(0.1);
    EXPECT_EQ(batten.GetAxialPreLoad(same.data()), 0.0);
    EXPECT_EQ(batten.GetMeanThickness(0, same.data()), 0.01);
    // A segment outside the batten reads at its outer end.
    RectArray<int> chain = Chain({0, 1, 2, 3});
    MeshBatten thick(chain, 1e9, 0.04, 0.02);
    thick.SetOuterThickness(0.01);
    EXPECT_DOUBLE_EQ(thick.GetMeanThickness(7, kStraight.data()), 0.01);
}

TEST(MeshBattenTest, BendingMomentsFollowTheChainCurvature)
{
    RectArray<int> none;
    MeshBatten empty(none, 1e9, 0.04, 0.01);
    // Each vector starts with an entry, to show that a batten without segments empties them and
    // leaves no old values behind.
    std::vector<Point3d> start{{1, 1, 1}}, end{{1, 1, 1}};
    empty.ComputeBendingMoments(kStraight.data(), start, end);
    EXPECT_TRUE(start.empty());
    EXPECT_TRUE(end.empty());
    EXPECT_EQ(empty.GetTotalLength(kStraight.data()), 0.0);

    // Modulus times width times thickness cubed over 12, about 3.333. At radius 1 the curvature is
    // 1, so the moment has this same size.
    const double ei = 1e9 * 0.04 * 1e-6 / 12.0;
    // On a circle of radius 1 about (1, 0, 0), bending about -z.
    const std::vector<Point3d> arc = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, 0, 0}};
    RectArray<int> bent = Chain({0, 1, 2});
    MeshBatten curved(bent, 1e9, 0.04, 0.01);
    curved.ComputeBendingMoments(arc.data(), start, end);
    ASSERT_EQ(start.size(), 2u);
    ASSERT_EQ(end.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(start[i].x, 0.0, 1e-9);
        EXPECT_NEAR(start[i].y, 0.0, 1e-9);
        // The two ends of a segment carry equal moments of opposite sign. This holds at nodes 0
        // and 2 too, which have one neighbour each: they take the curvature found at node 1.
        EXPECT_NEAR(start[i].z, -ei, 1e-9);
        EXPECT_NEAR(end[i].y, 0.0, 1e-9);
        EXPECT_NEAR(end[i].z, ei, 1e-9);
    }

    // One segment, or an interior node on the line through its neighbours: no bending.
    for (const std::vector<int>& chain : {std::vector<int>{0, 1}, std::vector<int>{0, 3, 2}}) {
        RectArray<int> segs = Chain(chain);
        MeshBatten straight(segs, 1e9, 0.04, 0.01);
        straight.ComputeBendingMoments(arc.data(), start, end);
        // The vectors still hold two entries from the curved chain, so the single segment also
        // checks that they shrink.
        ASSERT_EQ(start.size(), chain.size() - 1);
        for (size_t i = 0; i < start.size(); ++i) {
            EXPECT_EQ(start[i], Point3d());
            EXPECT_EQ(end[i], Point3d());
        }
    }
}

} // namespace mesh_batten_test
