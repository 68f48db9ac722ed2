// UD-tape groups: display names both ways, copies, the setters that mark rebuilds,
// editor points, edge links and the archive record of each schema.
#include "fibres/CUDTapeGroup.h"

#include "platform/Archive.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace udtape_group_test {

using testsupport::LittleEndianBytes;

// The two directions are not symmetrical. Unknown enum values give an empty string, but unknown
// text acts differently by type: a source and its index keep the caller's values, while a
// destination is overwritten.
TEST(CUDTapeGroupTest, NamesOfStylesSourcesAndDestinations)
{
    // Stored indices count from 0 and displayed ones from 1, so index 0 shows as "Batten 1".
    EXPECT_STREQ(CUDTapeGroup::ToStr(UDTAPE_SRC_BATTEN, 0), "Batten 1");
    // A parallel source has no number in its name, so the index 4 passed here leaves no trace in
    // the text.
    EXPECT_STREQ(CUDTapeGroup::ToStr(UDTAPE_SRC_LEECH_PARALLEL, 4), "Leech Parallel");
    EXPECT_STREQ(CUDTapeGroup::ToStr(static_cast<UDTapeGroupSource>(14), 0), "");
    EXPECT_STREQ(CUDTapeGroup::ToStr(UDTAPE_PARALLEL_ELLIPSE), "Parallel (Ellipse)");
    EXPECT_STREQ(CUDTapeGroup::ToStr(static_cast<UDTapeGroupStyle>(-1)), "");
    EXPECT_STREQ(CUDTapeGroup::ToStr(UDTAPE_DEST_FOOT), "Foot");

    // Numbered names come back one lower than shown, so "Batten 3" gives 2. Rows that expect 41
    // are those where the index must be left exactly as the caller had it.
    const struct {
        const char* text;
        int source;
        int index;
    } sources[] = {
        {"Batten 3", UDTAPE_SRC_BATTEN, 2},
        {"Reef Luff 2", UDTAPE_SRC_REEF_LUFF, 1},
        {"Reef Leech 4", UDTAPE_SRC_REEF_LEECH, 3},
        {"Reef 1", UDTAPE_SRC_REEF, 0},
        {"Spreader 2", UDTAPE_SRC_SPREADER, 1},
        {"Luff Parallel", UDTAPE_SRC_LUFF_PARALLEL, 41},
        {"Head", UDTAPE_SRC_HEAD, 41},
        // The word is found but the format cannot read a number: the caller's index
        // is still decreased.
        {"Upper Batten", UDTAPE_SRC_BATTEN, 40},
        {"Mast", UDTAPE_SRC_CLEW, 41},
        {"head", UDTAPE_SRC_CLEW, 41},
    };
    for (const auto& c : sources) {
        UDTapeGroupSource source = UDTAPE_SRC_CLEW;
        // 41 is a value that no row's text produces, so the result tells apart an index that was
        // read, one that was left alone (41) and one that was only decreased (40).
        int index = 41;
        CUDTapeGroup::FromStr(c.text, source, index);
        EXPECT_EQ(source, c.source) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }

    UDTapeGroupDest dest = UDTAPE_DEST_HEAD;
    CUDTapeGroup::FromStr("leech", dest);
    EXPECT_EQ(dest, UDTAPE_DEST_LEECH);
    // The destination holds LEECH at this point, so TACK shows that text matching no destination
    // replaces the caller's value instead of leaving it.
    CUDTapeGroup::FromStr("Mast", dest);
    EXPECT_EQ(dest, UDTAPE_DEST_TACK);

    UDTapeGroupStyle style = UDTAPE_PARALLEL;
    // "radial" selects no style, so the value stays at PARALLEL. The next call, with "Fiber",
    // shows that a matching name does change it.
    CUDTapeGroup::FromStr("radial", style);
    EXPECT_EQ(style, UDTAPE_PARALLEL);
    CUDTapeGroup::FromStr("Fiber", style);
    EXPECT_EQ(style, UDTAPE_FIBER);
}

// Rebuild flags are split by what they cover: the paths, the strings and the two editing views. A
// setter that raises too few leaves stale geometry on show, and one that raises too many forces
// needless rebuilds.
TEST(CUDTapeGroupTest, GeometrySettersMarkThePathsAndOthersOnlyStore)
{
    const struct {
        const char* what;
        std::function<void(CUDTapeGroup&)> set;
        // Whether the paths must be marked dirty after the call. It is false both for settings
        // that are merely stored and for values the setter refuses.
        bool paths;
    } cases[] = {
        {"overlap", [](CUDTapeGroup& g) { g.SetOverlap(100); }, true},
        {"path count", [](CUDTapeGroup& g) { g.SetNumPaths(7); }, true},
        {"angle", [](CUDTapeGroup& g) { g.SetAngle(0.1f); }, true},
        {"an angle that is not a number", [](CUDTapeGroup& g) { g.SetAngle(std::nanf("")); }, false},
        {"an infinite angle", [](CUDTapeGroup& g) { g.SetAngle(-HUGE_VALF); }, false},
        {"a spread that is not a number", [](CUDTapeGroup& g) { g.SetSpread(std::nan("")); }, false},
        {"an infinite weight", [](CUDTapeGroup& g) { g.SetWeight(HUGE_VAL); }, false},
        {"spread", [](CUDTapeGroup& g) { g.SetSpread(2.0); }, true},
        {"weight", [](CUDTapeGroup& g) { g.SetWeight(2.0); }, true},
        {"edge 1 link", [](CUDTapeGroup& g) { g.SetLinkIDEdge1(3); }, true},
        {"edge 2 link", [](CUDTapeGroup& g) { g.SetLinkIDEdge2(3); }, true},
        {"style", [](CUDTapeGroup& g) { g.SetStyle(UDTAPE_FIBER); }, false},
        {"source index", [](CUDTapeGroup& g) { g.SetSourceIndex(2); }, false},
        {"group link", [](CUDTapeGroup& g) { g.SetGroupLinkID(9); }, false},
        {"configuration", [](CUDTapeGroup& g) { g.SetConfig(CUDTapeConfig()); }, false},
    };
    for (const auto& c : cases) {
        CUDTapeGroup g;
        // Both flags are cleared on a new group for each row, so a flag found set afterwards can
        // only come from the setter under test.
        g.SetPathsDirty(false);
        g.SetStringsDirty(false);
        c.set(g);
        EXPECT_EQ(g.GetPathsDirty(), c.paths) << c.what;
        EXPECT_FALSE(g.GetStringsDirty()) << c.what;
    }
    // An angle, spread or weight that is not finite places no path: the one set stays.
    CUDTapeGroup turned;
    // 0.25, 0.5 and -2.0 have exact binary forms, so the comparisons below can use plain equality,
    // even for the angle, which is a float.
    turned.SetAngle(0.25f);
    turned.SetSpread(0.5);
    turned.SetWeight(-2.0);
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Narrowing to float keeps NaN as NaN and infinity as infinity, so the angle setter gets
        // the same kind of bad value as the two double setters.
        turned.SetAngle(static_cast<float>(bad));
        turned.SetSpread(bad);
        turned.SetWeight(bad);
    }
    EXPECT_EQ(turned.GetAngle(), 0.25f);
    EXPECT_EQ(turned.GetSpread(), 0.5);
    EXPECT_EQ(turned.GetWeight(), -2.0);

    CUDTapeGroup g;
    g.SetStringsDirty(false);
    g.SetEditingViewDirtyMainPath(false);
    g.SetEditingViewDirtyAllPaths(false);
    // A new group starts with everything shown, so passing false is a real change. It has to mark
    // the strings, unlike the setters in the table above.
    g.SetShowAll(false);
    EXPECT_TRUE(g.GetStringsDirty());
    // Selection alters how the group is drawn in the editor, so both editing view flags must rise,
    // the main path's and the one for all paths.
    g.SetSelected(true);
    EXPECT_TRUE(g.GetEditingViewDirtyMainPath());
    EXPECT_TRUE(g.GetEditingViewDirtyAllPaths());
}

// Builds a fibre group from its two edge curves alone. Edge 1 runs from (0, 0, 0) to (3000, 0,
// 30000) and edge 2 from (50000, 7.4, 0) to (53000, 7.4, 30000). The y of 7.4 occurs on edge 2
// only, so later tests use it to recognise that curve, to check rounding and to find a control
// point in a stored record.
CUDTapeGroup FiberGroup()
{
    CUDTapeGroup g;
    g.SetStyle(UDTAPE_FIBER);
    for (int i = 0; i < 4; ++i) {
        g.GetEdgeCurve(1).SetControlPoint(i, Point3d(1000.0 * i, 0, 10000.0 * i));
        g.GetEdgeCurve(2).SetControlPoint(i, Point3d(50000 + 1000.0 * i, 7.4, 10000.0 * i));
    }
    return g;
}

// A copy takes what the user set but none of the derived state: its flags all start dirty, so its
// paths are built afresh. The distribution curve and its handle are not carried over either.
TEST(CUDTapeGroupTest, CopiesTakeTheSettingsAndOutlineAndStartDirty)
{
    CUDTapeGroup g = FiberGroup();
    g.SetName("Luff band");
    g.SetNumPaths(12);
    g.SetSelected(true);
    g.SetLinkIDEdge2(4);
    g.GetOutline().PushBack(Point2d(1, 2));
    g.GetOutline().SetType(CUDTapeOutline::OUTLINE_CURVE);
    g.SetHasDistributionCurve(true);
    g.SetDistributionHandle(Point2d(5, 5));
    // The original's flags are cleared before copying, so dirty flags in the copy cannot have been
    // copied from it.
    g.SetPathsDirty(false);
    g.SetStringsDirty(false);
    g.SetFiberPathsDirty(false);
    g.SetEditingViewDirtyMainPath(false);

    const CUDTapeGroup copy(g);
    EXPECT_STREQ(copy.GetName(), "Luff band");
    EXPECT_EQ(copy.GetNumPaths(), 12);
    EXPECT_TRUE(copy.GetSelected());
    EXPECT_EQ(copy.GetLinkIDEdge2(), 4);
    // Control point 3 of edge 2 has x = 50000 + 1000 * 3 = 53000, so the curves are copied along
    // with the plain settings.
    EXPECT_EQ(copy.GetEdgeCurve(2).GetControlPoint(3).x, 53000.0);
    EXPECT_EQ(copy.GetOutline().GetPoints(), g.GetOutline().GetPoints());
    EXPECT_EQ(copy.GetOutline().GetType(), CUDTapeOutline::OUTLINE_CURVE);
    EXPECT_FALSE(copy.HasDistributionCurve());
    EXPECT_EQ(copy.GetDistributionHandle(), Point2d(0, 0));
    EXPECT_TRUE(copy.GetPaths().empty());
    EXPECT_TRUE(copy.GetPathsDirty() && copy.GetStringsDirty() && copy.GetFiberPathsDirty());
    EXPECT_TRUE(copy.GetEditingViewDirtyMainPath() && copy.GetEditingViewDirtyAllPaths());
}

// Picks out the indices of one kind of point and keeps the order in which they were pushed, so a
// test can compare both membership and order.
std::vector<int> Indices(const std::vector<fiberSelectPoint>& points, int kind)
{
    std::vector<int> out;
    for (const fiberSelectPoint& p : points)
        if (p.selType == kind)
            out.push_back(p.index);
    return out;
}

// Each style offers its own handles, told apart by selType: 0 for edge points and ellipse handles,
// 3 for inner outline points and 4 for the distribution handle.
TEST(CUDTapeGroupTest, ControlPointsOfEachStyle)
{
    CUDTapeGroup fiber = FiberGroup();
    fiber.SetLinkIDEdge1(2);
    fiber.SetHasDistributionCurve(true);
    fiber.SetDistributionHandle(Point2d(10.5, 20.4));
    std::vector<fiberSelectPoint> points;
    // The second argument is returned as ownerId in each point, which is how a picked point is
    // traced back to its group.
    fiber.PushControlPoints(points, 17);
    // Edge 2's four control points are numbered on from edge 1's, so they are 4 to 7. They keep
    // those numbers even when edge 1 is left out.
    EXPECT_EQ(Indices(points, 0), (std::vector<int>{4, 5, 6, 7})) << "a linked edge 1 is not offered";
    EXPECT_EQ(Indices(points, 4), (std::vector<int>{1}));
    // Model points are whole numbers, so the curve's y of 7.4 becomes 7.
    EXPECT_EQ(points[0].modelPoint, Point3i(50000, 7, 0));
    // A 2D point maps to x and z with y at 0. Coordinates are rounded, not cut off: 10.5 becomes
    // 11 and 20.4 becomes 20.
    EXPECT_EQ(points.back().modelPoint, Point3i(11, 0, 20));
    EXPECT_EQ(points.back().ownerId, 17);
    EXPECT_EQ(points.back().pickRadius, 5);

    CUDTapeGroup patch;
    patch.SetStyle(UDTAPE_RADIAL_PATCH);
    for (int i = 0; i < 5; ++i)
        patch.GetOutline().PushBack(Point2d(i, i));
    points.clear();
    patch.PushControlPoints(points, 1);
    // The four edge points come under kind 0. Of the five outline points, 0 to 4, only 1 to 3 are
    // added under kind 3.
    EXPECT_EQ(Indices(points, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Indices(points, 3), (std::vector<int>{1, 2, 3})) << "the outline's ends are the edges'";

    CUDTapeGroup ellipse;
    ellipse.SetStyle(UDTAPE_PARALLEL_ELLIPSE);
    ellipse.SetEllipseCorner(1, Point2d(0, 0));
    ellipse.SetEllipseCorner(2, Point2d(2000, 1000));
    points.clear();
    ellipse.PushControlPoints(points, 1);
    // The two corners are followed by four side midpoints. This has to be an ASSERT, because the
    // checks below index up to 5 and would read past the end of a shorter vector.
    ASSERT_EQ(points.size(), 6u);
    // The midpoints go round the box from (0, 0) to (2000, 1000): the x = 0 side at z 500, the z =
    // 1000 side at x 1000, then the x = 2000 side and the z = 0 side.
    EXPECT_EQ(points[2].modelPoint, Point3i(0, 0, 500));
    EXPECT_EQ(points[3].modelPoint, Point3i(1000, 0, 1000));
    EXPECT_EQ(points[4].modelPoint, Point3i(2000, 0, 500));
    EXPECT_EQ(points[5].modelPoint, Point3i(1000, 0, 0));
}

// EnforceLink compares the group's edge link IDs with the neighbour's group link ID. A match on
// edge 1 takes the neighbour's edge 2, and a match on edge 2 takes its edge 1, so adjoining groups
// share a border.
TEST(CUDTapeGroupTest, LinkedEdgesFollowTheNeighbour)
{
    CUDTapeGroup neighbour = FiberGroup();
    neighbour.SetGroupLinkID(5);

    CUDTapeGroup after;
    after.SetLinkIDEdge1(5);
    after.SetPathsDirty(false);
    after.EnforceLink(neighbour);
    EXPECT_TRUE(after.GetPathsDirty());
    // Only the neighbour's edge 2 has y = 7.4, so this shows which of its curves was taken.
    EXPECT_EQ(after.GetEdgeCurve(1).GetControlPoint(2).y, 7.4);
    // The edge points follow the new curve: point 1 is its start and point 2 its end, each taken
    // as (x, z).
    EXPECT_EQ(after.GetEdgePoint(1), Point2d(50000, 0));
    EXPECT_EQ(after.GetEdgePoint(2), Point2d(53000, 30000));

    CUDTapeGroup before;
    before.SetLinkIDEdge2(5);
    before.EnforceLink(neighbour);
    // Edge 2 runs from point 3 to point 4, so point 4 is the end of the neighbour's edge 1.
    EXPECT_EQ(before.GetEdgePoint(4), Point2d(3000, 30000));

    // Neither link ID equals the neighbour's 5, so the call must change nothing and leave the
    // paths clean.
    CUDTapeGroup unrelated;
    unrelated.SetLinkIDEdge1(6);
    unrelated.SetLinkIDEdge2(7);
    unrelated.SetPathsDirty(false);
    unrelated.EnforceLink(neighbour);
    EXPECT_FALSE(unrelated.GetPathsDirty());
    EXPECT_EQ(unrelated.GetEdgePoint(1), Point2d(0, 0));

    CUDTapeGroup fromCurves = FiberGroup();
    // Points 1 and 2 come from the ends of edge 1's curve and points 3 and 4 from edge 2's, the
    // same mapping that linking produces.
    fromCurves.init_edge_points_from_curve();
    EXPECT_EQ(fromCurves.GetEdgePoint(2), Point2d(3000, 30000));
    EXPECT_EQ(fromCurves.GetEdgePoint(3), Point2d(50000, 0));
}

// The record up to and including the configuration, in the older or current form.
LittleEndianBytes GroupHead(int schema, const char* name)
{
    // The schema written in the class header decides how the reader takes what follows, so callers
    // must append a configuration in the form that schema uses.
    LittleEndianBytes b;
    b.NewClass("CUDTapeGroup", schema).Str(name).I32(UDTAPE_PARALLEL).I32(UDTAPE_SRC_BATTEN).I32(1);
    return b;
}

// Path count 9, overlap 300, angle 0.5, edge points (1,2) ... (7,8), saved ones
// (10,20) ..., shown, not all shown, foot 4e5, luff 9e5, an outline of one point,
// ellipse corners and spread 2, weight 3.
LittleEndianBytes GroupBody()
{
    // The values are chosen so that a misplaced field shows: edge point n is (2n-1, 2n), and its
    // saved counterpart is ten times that.
    LittleEndianBytes b;
    b.I32(9).I32(300).Put<float>(0.5f);
    for (int i = 1; i <= 8; ++i)
        b.F64(i);
    for (int i = 1; i <= 8; ++i)
        b.F64(10.0 * i);
    b.U8(1).U8(0).F64(4e5).F64(9e5);
    b.NewClass("CUDTapeOutline", 1).I32(0).I32(1).F64(11).F64(12);
    b.F64(-1).F64(-2).F64(3).F64(4).F64(2.0).F64(3.0);
    return b;
}

void LoadGroup(CUDTapeGroup& g, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    g.Serialize(ar);
    // A leftover byte means the reader and the record disagree about the layout, even if the
    // fields checked afterwards look right.
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

// Pins the current record byte by byte. A change in field order, width or default value breaks
// this test and would also break files already saved.
TEST(CUDTapeGroupTest, DefaultRecord)
{
    CUDTapeGroup g;
    LittleEndianBytes expected;
    // The source index of a new group is -1, not 0, since 0 would already name the first item of a
    // numbered source.
    expected.NewClass("CUDTapeGroup", 4).Str("").I32(0).I32(0).I32(-1);
    expected.I32(3).I32(0).I32(0).I32(100);
    for (int i = 0; i < 100; ++i)
        expected.U8(1);
    expected.U8(0).I32(0).I32(0).Put<float>(0.0f);
    // Four edge points and four saved edge points, two doubles each, make 16.
    for (int i = 0; i < 16; ++i)
        expected.F64(0);
    expected.U8(1).U8(1).F64(0).F64(0);
    expected.NewClass("CUDTapeOutline", 1).I32(0).I32(0);
    expected.F64(0).F64(0).F64(0).F64(0).F64(1).F64(1).I32(UDTAPE_DEST_CLEW);
    // Two edge curves of four control points with three coordinates each make 24 doubles.
    for (int i = 0; i < 24; ++i)
        expected.F64(0);
    expected.I32(0).I32(0).I32(0);
    const std::vector<BYTE> bytes = testsupport::Store(g);
    EXPECT_EQ(bytes, expected.b);
}

// Fields that an older schema lacks must keep what the group held before loading, so reading must
// not reset them.
TEST(CUDTapeGroupTest, OlderRecordsKeepWhatTheyLack)
{
    LittleEndianBytes schema1 = GroupHead(1, "One");
    // In schema 1 the configuration is the mode alone, with no layup angle or tow flags. After
    // loading, all tow flags must read as on.
    schema1.I32(CUDTapeConfig::TOWS_CUSTOM).Append(GroupBody());
    CUDTapeGroup one;
    // Set to something other than the default CLEW, so that a reader which reset the destination
    // would be caught.
    one.SetDestination(UDTAPE_DEST_LEECH);
    LoadGroup(one, schema1.b);
    EXPECT_STREQ(one.GetName(), "One");
    EXPECT_EQ(one.GetSource(), UDTAPE_SRC_BATTEN);
    EXPECT_EQ(one.GetConfig().GetMode(), CUDTapeConfig::TOWS_CUSTOM);
    for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
        ASSERT_TRUE(one.GetConfig().GetTowFlag(i)) << i;
    EXPECT_EQ(one.GetAngle(), 0.5f);
    EXPECT_EQ(one.GetEdgePoint(4), Point2d(7, 8));
    EXPECT_EQ(one.GetSavedEdgePoint(1), Point2d(10, 20));
    EXPECT_TRUE(one.GetShow());
    EXPECT_FALSE(one.GetShowAll());
    EXPECT_EQ(one.GetSavedLuffLength(), 9e5);
    EXPECT_EQ(one.GetOutline().GetPoints(), (std::vector<Point2d>{Point2d(11, 12)}));
    EXPECT_EQ(one.GetEllipseCorner(2), Point2d(3, 4));
    EXPECT_EQ(one.GetWeight(), 3.0);
    EXPECT_EQ(one.GetDestination(), UDTAPE_DEST_LEECH) << "schema 1 holds no destination";

    LittleEndianBytes schema3 = GroupHead(3, "Three");
    // This form of the configuration holds the mode, the layup angle 45 and a count of 2 followed
    // by that many flag bytes.
    schema3.I32(2).I32(CUDTapeConfig::TOWS_INNER).I32(45).I32(2).U8(1).U8(0).Append(GroupBody());
    CUDTapeGroup three;
    LoadGroup(three, schema3.b);
    EXPECT_EQ(three.GetConfig().GetMode(), CUDTapeConfig::TOWS_INNER);
    EXPECT_EQ(three.GetConfig().GetLayupAngle(), 45);
    EXPECT_EQ(three.GetLinkIDEdge1(), 0);
    EXPECT_EQ(three.GetDestination(), UDTAPE_DEST_CLEW);
    EXPECT_EQ(three.GetSpread(), 2.0);
}

// Loading is all or nothing: a record that fails at any point, even in its last field, must leave
// the group as it was.
TEST(CUDTapeGroupTest, CurrentRecordReadsBackAndDamageChangesNothing)
{
    CUDTapeGroup g = FiberGroup();
    g.SetName("Round");
    g.SetDestination(UDTAPE_DEST_HEAD);
    g.SetGroupLinkID(3);
    g.SetLinkIDEdge1(1);
    g.SetLinkIDEdge2(2);
    g.GetOutline().PushBack(Point2d(5, 6));
    const std::vector<BYTE> bytes = testsupport::Store(g);
    CUDTapeGroup back;
    LoadGroup(back, bytes);
    // Comparing the stored bytes again covers the whole record at once, including fields without a
    // check of their own here.
    EXPECT_EQ(testsupport::Store(back), bytes);
    EXPECT_EQ(back.GetEdgeCurve(2).GetControlPoint(2).y, 7.4);

    LittleEndianBytes badOutline = GroupHead(2, "Bad");
    badOutline.I32(2).I32(0).I32(0).I32(0);
    LittleEndianBytes body = GroupBody();
    std::vector<BYTE> damaged = badOutline.b; // whole until the count is spoilt
    damaged.insert(damaged.end(), body.b.begin(), body.b.end());
    CUDTapeGroup whole;
    // The record is loaded undamaged first, so the failure further down can only come from the
    // changed count.
    LoadGroup(whole, damaged);
    EXPECT_STREQ(whole.GetName(), "Bad");
    std::vector<BYTE> negative = damaged;
    // Offset of the outline's point count after the head: path count, overlap and angle (12), 16
    // doubles (128), two show bytes, two saved lengths (16), the outline's class header (6 plus 14
    // letters) and its type (4), which makes 182.
    const size_t countAt = badOutline.b.size() + 4 + 4 + 4 + 16 * 8 + 2 + 16 + 6 + 14 + 4;
    for (size_t i = 0; i < 4; ++i)
        negative[countAt + i] = 0xFF; // the outline's point count becomes -1
    std::vector<BYTE> truncated = bytes;
    // Cutting three bytes leaves the final int with one byte, so reading fails only after
    // everything before it has been read.
    truncated.resize(bytes.size() - 3);
    for (const std::vector<BYTE>* b : {&negative, &truncated}) {
        CUDTapeGroup kept;
        kept.SetName("Kept");
        // The group starts with a name and one outline point, so both a plain field and a
        // container are checked for being left alone.
        kept.GetOutline().PushBack(Point2d(1, 1));
        CMemFile mem(b->data(), static_cast<UINT>(b->size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(kept.Serialize(ar), CArchiveException);
        EXPECT_STREQ(kept.GetName(), "Kept");
        EXPECT_EQ(kept.GetOutline().GetPoints().size(), 1u);
    }
}

namespace {

// The record with the first stored value `was` (a double or an int32) made `now`.
template <class T>
std::vector<BYTE> GroupWithValueChanged(std::vector<BYTE> bytes, T was, T now)
{
    // The search runs over raw bytes and knows nothing of fields, so the value sought must not
    // occur earlier in the record than the field meant.
    BYTE from[sizeof(T)], to[sizeof(T)];
    std::memcpy(from, &was, sizeof was);
    std::memcpy(to, &now, sizeof now);
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(from), std::end(from));
    // EXPECT does not stop the function, so the check below is still needed to keep the copy from
    // writing past the end when nothing is found.
    EXPECT_NE(at, bytes.end()) << was;
    if (at != bytes.end())
        std::copy(std::begin(to), std::end(to), at);
    return bytes;
}

} // namespace

// The points are model units the mold is sampled at as ints, the saved lengths a
// mold's that placing the group again scales by, and the overlap a width packing lays
// each tape from the last by: any of them beyond a stored length's reach (1 km) is
// refused before the group takes anything; one at it is read.
TEST(CUDTapeGroupTest, APointLengthOrOverlapBeyondAStoredLengthsReachIsRefused)
{
    LittleEndianBytes older = GroupHead(1, "Far");
    older.I32(CUDTapeConfig::TOWS_CUSTOM).Append(GroupBody());
    // The older record has no edge curves, so the control point row needs a record in the current
    // form.
    CUDTapeGroup fibre = FiberGroup();
    const std::vector<BYTE> current = testsupport::Store(fibre);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        // A reference, so the records it names must outlive the table, as the two locals above do.
        const std::vector<BYTE>& record;
        double was;
        double now;
        // Selects the width of the stored value. The overlap is a 4-byte int, and its bytes would
        // not be found if it were searched for as a double.
        bool int32 = false;
    } cases[] = {
        {"an edge point", older.b, 1.0, 3e9},
        {"a saved edge point", older.b, 10.0, -1e12},
        {"the saved foot", older.b, 4e5, 1.5e31},
        {"the saved luff", older.b, 9e5, nan},
        {"an outline point", older.b, 11.0, 100000000.5},
        {"an ellipse corner", older.b, -1.0, -std::numeric_limits<double>::infinity()},
        {"an edge curve's control point", current, 7.4, 1e12},
        {"the overlap", older.b, 300, 2e9, true},
        {"a negative overlap", older.b, 300, -100000001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto changed = [&c](double now) {
            return c.int32 ? GroupWithValueChanged<int32_t>(c.record, static_cast<int32_t>(c.was),
                                                            static_cast<int32_t>(now))
                           : GroupWithValueChanged(c.record, c.was, now);
        };
        // The limit is 1e8 model units, so 100000000.5 and -100000001 lie just beyond it, while
        // NaN and infinity must be refused as well.
        const std::vector<BYTE> bad = changed(c.now);
        CUDTapeGroup kept;
        kept.SetName("Kept");
        CMemFile mem(bad.data(), static_cast<UINT>(bad.size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(kept.Serialize(ar), CArchiveException);
        EXPECT_STREQ(kept.GetName(), "Kept");
        // The older record holds an overlap of 300 and one outline point, so 0 and an empty
        // outline show that neither was taken before the refusal.
        EXPECT_EQ(kept.GetOverlap(), 0);
        EXPECT_TRUE(kept.GetOutline().GetPoints().empty());

        CUDTapeGroup atReach;
        // The same field set to exactly -1e8 must load, so the limit is inclusive and applies to
        // the size of the value, not its sign.
        EXPECT_NO_THROW(LoadGroup(atReach, changed(-1e8)));
    }
}

// The angle is the step a fan turns each tape by from edge 1, and the spread and weight
// place each path across the group as powers: any of them that is not finite gives no
// path at all and is refused before the group takes anything; any finite one is read.
TEST(CUDTapeGroupTest, AStoredAngleSpreadOrWeightThatIsNotFiniteIsRefused)
{
    LittleEndianBytes older = GroupHead(1, "Turned");
    older.I32(CUDTapeConfig::TOWS_CUSTOM).Append(GroupBody());
    // The older record ends with the spread and the weight.
    const auto withValue = [&older](const char* what, double v) {
        // The angle can be found by its value, but the spread and weight cannot: their 2.0 and 3.0
        // also occur among the edge points, which come earlier. Those two are therefore placed by
        // their distance from the end, 16 and 8 bytes.
        if (std::strcmp(what, "angle") == 0)
            return GroupWithValueChanged(older.b, 0.5f, static_cast<float>(v));
        std::vector<BYTE> b = older.b;
        std::memcpy(b.data() + b.size() - (std::strcmp(what, "spread") == 0 ? 16 : 8), &v, sizeof v);
        return b;
    };
    for (const char* what : {"angle", "spread", "weight"}) {
        for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(bad));
            const std::vector<BYTE> record = withValue(what, bad);
            CUDTapeGroup kept;
            kept.SetName("Kept");
            // 0.25 differs from both the record's 0.5 and a new group's 0, so it can remain only
            // if loading left the angle alone.
            kept.SetAngle(0.25f);
            CMemFile mem(record.data(), static_cast<UINT>(record.size()));
            CArchive ar(&mem, CArchive::load);
            EXPECT_THROW(kept.Serialize(ar), CArchiveException);
            EXPECT_STREQ(kept.GetName(), "Kept");
            EXPECT_EQ(kept.GetAngle(), 0.25f);
            // 1.0 is a new group's spread, while the record holds 2.0 or the bad value.
            EXPECT_EQ(kept.GetSpread(), 1.0);
        }
    }
    CUDTapeGroup widest;
    // The largest finite magnitudes must still load, because the rule for these three fields is
    // finiteness and not a range.
    LoadGroup(widest, withValue("angle", -FLT_MAX));
    EXPECT_EQ(widest.GetAngle(), -FLT_MAX);
    EXPECT_EQ(widest.GetSpread(), 2.0);
    EXPECT_EQ(widest.GetWeight(), 3.0);
    CUDTapeGroup heaviest;
    LoadGroup(heaviest, withValue("weight", -DBL_MAX));
    EXPECT_EQ(heaviest.GetWeight(), -DBL_MAX);
}

} // namespace udtape_group_test
