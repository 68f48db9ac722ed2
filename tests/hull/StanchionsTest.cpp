// Stanchions and rail sets: their archives, post editing, and the rail built for the
// scene (posts, pulpit, pushpit, wires) with its edge cases.
#include "hull/CHullData.h"
#include "hull/CHullStanchions.h"
#include "hull/CStanchion.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"

#include "HullRecords.h"
#include "support/LineLists.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bytes = std::vector<BYTE>;
using hulltest::RecordBuilder;
using testsupport::Golden;
using testsupport::Load;
using testsupport::Store;

// Points of a tube's oval ring.
constexpr size_t kRing = 33;

CStanchion Post(int x, int height, int diameter)
{
    CStanchion s;
    s.SetPositionX(x);
    s.SetHeight(height);
    s.SetDiameter(diameter);
    return s;
}

struct Rail {
    Model3D model;
    LineList3D lines;
};

void Build(CHullData& hull, CHullStanchions& set, Rail& rail)
{
    set.GetGeometry3D(&hull, rail.model, rail.lines, 0);
}

} // namespace

TEST(StanchionsTest, DefaultRecordsMatchTheirStoredBytes)
{
    CStanchion post;
    EXPECT_EQ(Store(post), Golden("hull/CStanchion_default.bin"));
    CHullStanchions set;
    EXPECT_EQ(Store(set), Golden("hull/CHullStanchions_default.bin"));

    CStanchion changed = Post(5, 6, 7);
    changed.SetWireHeights({1});
    Load(changed, Golden("hull/CStanchion_default.bin"));
    EXPECT_EQ(changed.GetHeight(), 0);
    EXPECT_EQ(changed.GetWireHeights(), (std::vector<int>{25000, 50000, 150000, 200000}));
}

TEST(StanchionsTest, StoredPostsAreAppendedAndSchemaOneKeepsTheClosedPulpit)
{
    CHullStanchions set;
    set.SetNumStanchions(1);
    set.GetStanchion(0)->SetHeight(600000);
    set.SetOpenPulpit(true);
    const Bytes stored = Store(set);
    CHullStanchions loaded;
    loaded.SetNumStanchions(1);
    Load(loaded, stored);
    EXPECT_EQ(loaded.GetNumStanchions(), 2);
    EXPECT_EQ(loaded.GetStanchion(1)->GetHeight(), 600000);
    EXPECT_TRUE(loaded.GetOpenPulpit());

    RecordBuilder v1;
    v1.Class("CHullStanchions", 1).Int({3, 1});
    v1.Class("CStanchion", 1).Int({100, 0, 2000, 50, 2, 10, 20});
    CHullStanchions old;
    Load(old, v1.Bytes());
    EXPECT_EQ(old.GetNumWires(), 3);
    EXPECT_FALSE(old.GetOpenPulpit());
    ASSERT_EQ(old.GetNumStanchions(), 1);
    EXPECT_EQ(old.GetStanchion(0)->GetWireHeight(1), 20);

    // A post whose wire count the bytes left cannot hold is refused; the set stays.
    RecordBuilder bad;
    bad.Class("CHullStanchions", 2).Int({3, 1});
    bad.Class("CStanchion", 1).Int({100, 0, 2000, 50, 1000000, 10});
    CHullStanchions kept;
    EXPECT_EQ(hulltest::LoadCause(kept, bad.Bytes()), CArchiveException::endOfFile);
    EXPECT_EQ(kept.GetNumStanchions(), 0);
    EXPECT_EQ(kept.GetNumWires(), 2);
}

TEST(StanchionsTest, PostsAndWireHeightsByIndex)
{
    CHullStanchions set;
    EXPECT_EQ(set.GetStanchion(-1), nullptr);
    set.SetNumStanchions(5);
    EXPECT_EQ(set.GetNumStanchions(), 5);
    EXPECT_EQ(set.GetStanchion(5), nullptr);
    EXPECT_EQ(set.GetStanchion(4)->GetHeight(), 0);
    EXPECT_EQ(set.GetStanchion(4)->GetWireHeight(3), 200000);
    EXPECT_EQ(set.GetStanchion(4)->GetWireHeight(4), -1);

    CHullStanchions grown;
    grown.SetNumStanchions(1);
    grown.GetStanchion(0)->SetHeight(600000);
    grown.SetNumStanchions(5);
    EXPECT_EQ(grown.GetStanchion(4)->GetHeight(), 600000);
    grown.SetNumStanchions(2);
    EXPECT_EQ(grown.GetNumStanchions(), 2);

    CStanchion post;
    post.SetWireHeight(7, 1);
    post.SetWireHeight(1, 33);
    EXPECT_EQ(post.GetWireHeight(1), 33);
}

TEST(StanchionsTest, RailPartsFollowThePostsAndWires)
{
    CHullData hull;
    CHullStanchions empty;
    Rail none;
    Build(hull, empty, none);
    EXPECT_EQ(none.model.Faces().size(), 0u);
    EXPECT_EQ(testsupport::SegmentCount(none.lines), 0);

    // One post: the post, a pulpit and a pushpit from it, and per wire two strips of
    // three points plus one transom segment.
    CHullStanchions one;
    one.SetNumStanchions(1);
    *one.GetStanchion(0) = Post(300000, 60000, 2500);
    Rail rail;
    Build(hull, one, rail);
    EXPECT_EQ(testsupport::SegmentCount(rail.lines), 2 * (2 * 2 + 1));
    EXPECT_EQ(one.GetData(), &hull);
    // Tubes of 33-point oval rings, two rings each: the post, 3 pulpit legs, 5 pushpit
    // legs, and the 41-point bow rail, each with its mirror image; every tube capped
    // at both ends by a fan of its ring and centre.
    EXPECT_EQ(rail.model.Vertices().size(), 2u * (9 * 2 * kRing + 41 * kRing + 10 * 2 * (kRing + 1)));

    one.SetNumWires(0);
    Rail noWires;
    Build(hull, one, noWires);
    EXPECT_EQ(testsupport::SegmentCount(noWires.lines), 0);
    EXPECT_EQ(noWires.model.Vertices().size(), rail.model.Vertices().size());
}

TEST(StanchionsTest, MissingWireHeightLiesOneUnitBelowTheDeck)
{
    CHullData hull;
    CHullStanchions set;
    set.SetNumWires(3);
    set.SetNumStanchions(1);
    CStanchion post = Post(400000, 60000, 2500);
    post.SetWireHeights({20000, 40000});
    post.SetPositionY(5000);
    *set.GetStanchion(0) = post;
    Rail rail;
    Build(hull, set, rail);
    const Point3i deck = hull.GetDeckEdgeAtXDistance(0, 400000, 5000);
    EXPECT_EQ(deck.y, 5000);
    // The third wire's strip: pulpit, post, pushpit; its second segment starts at the post.
    const auto& seg = rail.lines.GetData();
    const int strip = 2 * 2 * 2; // two wires before it, two strips each, two segments each
    const LineList3D::Vertex& atPost = seg[2 * (strip + 1)];
    EXPECT_EQ(atPost.x, 400000.0f);
    EXPECT_EQ(atPost.y, 5000.0f);
    EXPECT_EQ(atPost.z, static_cast<float>(deck.z - 1));
    const LineList3D::Vertex& mirrored = seg[2 * (strip + 3)];
    EXPECT_EQ(mirrored.y, -5000.0f);
}

TEST(StanchionsTest, ClosedPulpitBowRailBulgesForward)
{
    CHullData hull;
    CHullStanchions set;
    set.SetNumStanchions(1);
    *set.GetStanchion(0) = Post(300000, 60000, 2500);
    Rail closed;
    Build(hull, set, closed);
    set.SetOpenPulpit(true);
    Rail open;
    Build(hull, set, open);
    EXPECT_EQ(closed.model.Vertices().size() - open.model.Vertices().size(), 2u * (41 * kRing + 2 * (kRing + 1)));
    auto minX = [](const Model3D& m) {
        double x = 1e30;
        for (const ModelVertex& v : m.Vertices())
            x = std::min(x, double(v.position.x));
        return x;
    };
    // The front legs of an open pulpit stand at x = trunc(tan 30 * h); a closed one's
    // lean to x = 0 and its bow rail bulges ahead of them.
    EXPECT_GT(minX(open.model), 30000.0);
    const Point3i p1 = hull.GetDeckEdgeAtXDistance(0, 34641, 0);
    EXPECT_LT(minX(closed.model), -0.3 * 2 * p1.y);
}

// The pushpit legs lean 15 degrees from the last post's height: the side leg stands
// u = trunc(tan 15 * height) and twice that forward of the stern and the transom leg
// as far in from it. Wires at heights 0 and the full height meet the legs at their
// feet and tops.
TEST(StanchionsTest, PushpitLegsLeanFifteenDegreesFromTheStern)
{
    CHullData hull;
    CHullStanchions set;
    set.SetNumWires(2);
    set.SetNumStanchions(2);
    *set.GetStanchion(0) = Post(300000, 60000, 2500);
    CStanchion last = Post(500000, 100000, 3000);
    last.SetWireHeights({0, 100000});
    *set.GetStanchion(1) = last;
    Rail rail;
    Build(hull, set, rail);
    const Point3i stern = hull.GetStern().point;
    const int u = 26794; // trunc(tan 15 degrees * 100000)
    const Point3i foot = hull.GetDeckEdgeAtXDistance(0, stern.x - 2 * u, 0);
    ASSERT_NE(foot, hull.GetDeckEdgeAtXDistance(0, stern.x - u, 0));
    const auto& seg = rail.lines.GetData();
    // Per wire a strip of three segments (pulpit, two posts, pushpit) and its mirror
    // image; then one transom segment per wire.
    ASSERT_EQ(seg.size(), 2u * (2 * 2 * 3 + 2));
    const LineList3D::Vertex& atFoot = seg[2 * 2 + 1];
    EXPECT_EQ(atFoot.x, static_cast<float>(foot.x));
    EXPECT_EQ(atFoot.z, static_cast<float>(foot.z));
    const LineList3D::Vertex& transomFoot = seg[2 * 12];
    const LineList3D::Vertex& transomTop = seg[2 * 13];
    EXPECT_EQ(transomFoot.x, static_cast<float>(stern.x));
    EXPECT_EQ(transomFoot.y, static_cast<float>(stern.y - 2 * u));
    EXPECT_EQ(transomFoot.z, static_cast<float>(stern.z));
    EXPECT_EQ(transomTop.y, static_cast<float>(stern.y - u));
    EXPECT_EQ(transomTop.z, static_cast<float>(stern.z + 100000));
}
