// A UD-tape machine read from its library line laying groups on the reference main's
// own surface: every tow of every path on the curved surface, a tow wide and at the
// machine's offset from its path, the tows' density across the sail, and the tow
// strings cut where they leave the sail.
#include "molds/CVSSailMold.h"

#include "examples/reference/ReferenceDesigns.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/EdgeEnum.h"
#include "geometry/Point3i.h"
#include "geometry/curves/SurfacePath3d.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace surfacemold_tape_tows_test {

using referencedesigns::SailKind;

constexpr int kTows = 6;
constexpr int kTowWidth = 5080;
constexpr int kPitch = 6000;
// The mold copies a line aside to 0.1 mm, judged on the distance rounded to model units.
constexpr double kAsideTolerance = 10.5;

class MainTapeTows : public ::testing::Test {
protected:
    MainTapeTows()
    {
        sail->rebuild_surface();
        tape = new FiberMaterial("Main tows test tape", 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
        GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
        // Six tows 50.8 mm wide at a 60 mm pitch, all of the one tape.
        std::string line = "3 Main tows test head: " + std::to_string(kTows) + " 2 " + std::to_string(kTowWidth);
        for (int i = 1; i < kTows; ++i)
            line += " " + std::to_string(kPitch);
        for (int i = 0; i < kTows; ++i)
            line += " " + std::to_string(tape->GetId());
        line += " 20000 0.0174533 5000 1000";
        readOk = machine.FromStr(CString(line.c_str()));
    }
    ~MainTapeTows() override { GetGlobalSettings()->GetTapeMaterialLib().erase(tape->GetId()); }

    // Which points of line lie over the sail; those have the surface's depth. With
    // oneRun they make one run: the line may run off the sail at its ends, never in
    // between (a line beside the roach may leave the leech and come back).
    std::vector<bool> OverTheSail(const std::vector<Point3d>& line, const std::string& what, bool oneRun)
    {
        std::vector<bool> over(line.size());
        for (size_t j = 0; j < line.size(); ++j) {
            Point3d q(line[j].x, 0, line[j].z);
            over[j] = mold.ComputeOffset(q);
            if (over[j]) {
                EXPECT_NEAR(q.y, line[j].y, 1.0) << what << ", point " << j;
            }
        }
        const auto first = std::find(over.begin(), over.end(), true);
        const auto afterLast = std::find(over.rbegin(), over.rend(), true).base();
        if (oneRun && first < afterLast) {
            EXPECT_TRUE(std::find(first, afterLast, false) == afterLast) << what << " leaves the sail between its ends";
        }
        return over;
    }

    // Every tow of path where it lies over the sail: on the surface, its edges half a
    // tow to either side and (for tows copied from the path's centre line) its centre
    // the machine's offset of the tow from that line, on the side the offset's sign
    // says.
    void ExpectTowsOnSurface(CUDTapePath& path, const CUDTapeConfig& config, const std::string& what, bool copies,
                             bool oneRun)
    {
        const std::vector<Point3d> line = path.GetPoints();
        const std::vector<bool> lineOver = OverTheSail(line, what + ", centre line", oneRun);
        for (int i = 0; i < kTows; ++i) {
            const std::string tow = what + ", tow " + std::to_string(i);
            const std::vector<Point3d> centre = path.GetTowPathPoints(i, &mold, machine, config);
            const std::vector<Point3d> left = path.GetTowPathPointsLeft(i, &mold, machine, config);
            const std::vector<Point3d> right = path.GetTowPathPointsRight(i, &mold, machine, config);
            ASSERT_GE(centre.size(), 2u) << tow;
            ASSERT_EQ(left.size(), centre.size()) << tow;
            ASSERT_EQ(right.size(), centre.size()) << tow;
            if (copies) {
                ASSERT_EQ(centre.size(), line.size()) << tow;
            }
            const std::vector<bool> over = OverTheSail(centre, tow, oneRun);
            const std::vector<bool> leftOver = OverTheSail(left, tow + " left edge", oneRun);
            const std::vector<bool> rightOver = OverTheSail(right, tow + " right edge", oneRun);
            const int offset = machine.GetTowOffset(i) - machine.GetTCPOffset(config);
            for (size_t j = 0; j < centre.size(); ++j) {
                if (over[j] && leftOver[j]) {
                    EXPECT_NEAR((left[j] - centre[j]).norm(), kTowWidth / 2, kAsideTolerance) << tow << ", " << j;
                }
                if (over[j] && rightOver[j]) {
                    EXPECT_NEAR((right[j] - centre[j]).norm(), kTowWidth / 2, kAsideTolerance) << tow << ", " << j;
                }
                if (copies && over[j] && lineOver[j] && j + 1 < line.size()) {
                    const Point3d aside = centre[j] - line[j];
                    EXPECT_NEAR(aside.norm(), std::abs(offset), kAsideTolerance) << tow << ", " << j;
                    const Point3d along = line[j + 1] - line[j];
                    EXPECT_GT((aside.x * along.z - aside.z * along.x) * offset, 0.0) << tow << ", " << j;
                }
            }
        }
        EXPECT_TRUE(path.GetTowPathPoints(kTows, &mold, machine, config).empty()) << what;
    }

    // Bows both edge curves of a "Fiber" group a fifth of their chord to one side, so
    // that its paths curve.
    static void BowEdgeCurves(CUDTapeGroup& group)
    {
        for (int i = 1; i <= 2; ++i) {
            BezierCurveD& c = group.GetEdgeCurve(i);
            Point3d pts[4];
            for (int k = 0; k < 4; ++k)
                pts[k] = c.GetControlPoint(k);
            const Point3d chord = pts[3] - pts[0];
            const Point3d bow = Point3d(-chord.z, 0, chord.x) * 0.2;
            pts[1] = pts[1] + bow;
            pts[2] = pts[2] + bow;
            c.SetControlPoints(pts);
        }
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CVSSailMold mold{sail.get()};
    FiberMaterial* tape = nullptr;
    CUDTapeMachine machine;
    bool readOk = false;
};

// Side-view distance from p to the sail's measured outline (luff, leech, foot, head).
double DistanceToOutline(CBasicSail& sail, const Point3d& p)
{
    double best = 1e300;
    for (EdgeEnum::EdgeType edge : {EdgeEnum::Luff, EdgeEnum::Leech, EdgeEnum::Foot, EdgeEnum::Head}) {
        int n = 0;
        const Point3i* pts = sail.GetMeasure().GetEdgePoints(edge, n);
        for (int k = 0; k + 1 < n; ++k) {
            const double ax = pts[k].x, az = pts[k].z;
            const double dx = pts[k + 1].x - ax, dz = pts[k + 1].z - az;
            const double len2 = dx * dx + dz * dz;
            const double t = len2 > 0.0 ? std::clamp(((p.x - ax) * dx + (p.z - az) * dz) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(p.x - ax - t * dx, p.z - az - t * dz));
        }
    }
    return best;
}

// The measured outline is a polyline with points about 95 mm apart: a crossing of it
// has a chord's depth (up to 0.57 mm off the curved sail at the luff) and may lie a unit
// or two beyond the surface's own edge (the leech). A string ends on the outline, on
// the surface.
TEST_F(MainTapeTows, TowStringsEndOnTheSurfaceWhereTheyLeaveTheSail)
{
    ASSERT_TRUE(readOk);
    const struct {
        UDTapeGroupStyle style;
        UDTapeGroupSource source;
        Point2d move;
    } groups[] = {
        {UDTAPE_RADIAL, UDTAPE_SRC_TACK, {}},       {UDTAPE_RADIAL, UDTAPE_SRC_HEAD, {}},
        {UDTAPE_RADIAL, UDTAPE_SRC_CLEW, {}},       {UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, {0, 200000}},
        {UDTAPE_PARALLEL, UDTAPE_SRC_LUFF_90, {}},  {UDTAPE_PARALLEL, UDTAPE_SRC_LEECH_90, {}},
        {UDTAPE_FIBER, UDTAPE_SRC_CLEW, {}},
    };
    for (const auto& g : groups) {
        for (bool showAll : {true, false}) {
            CUDTapeGroup group;
            group.InitGroup(&mold, g.style, g.source, UDTAPE_DEST_CLEW, 0, false, &machine);
            group.SetNumPaths(3);
            group.MoveGroup(g.move);
            group.SetShowAll(showAll);
            group.UpdatePaths(&mold, &machine);
            std::vector<SurfacePath3d> strings;
            group.RebuildFiberStringsSailSurface3D(&mold, &machine, strings, true);
            const std::string what = std::string(CUDTapeGroup::ToStr(g.style)) + " from " +
                                     std::string(CUDTapeGroup::ToStr(g.source, 0)) +
                                     (showAll ? ", tows" : ", paths");
            ASSERT_FALSE(strings.empty()) << what;
            const std::vector<CUDTapePath*> lines =
                g.style == UDTAPE_FIBER ? group.GetFiberSubPaths(&mold, &machine) : group.GetPaths();
            int leaving = 0;
            for (size_t i = 0; i < strings.size(); ++i) {
                const std::vector<Point3d>& c = strings[i].centreLine;
                ASSERT_GE(c.size(), 2u) << what;
                for (size_t j = 0; j < c.size(); ++j) {
                    Point3d q(c[j].x, 0, c[j].z);
                    ASSERT_TRUE(mold.ComputeOffset(q)) << what << ", string " << i << ", point " << j << " of "
                                                       << c.size();
                    EXPECT_NEAR(q.y, c[j].y, 1.0) << what << ", string " << i << ", point " << j;
                }
                // Where the line it was cut from runs off the sail, the string ends on
                // the outline.
                CUDTapePath& path = *lines[static_cast<size_t>(strings[i].groupIndex)];
                const std::vector<Point3d> line =
                    showAll ? path.GetTowPathPoints(strings[i].towIndex, &mold, machine, group.GetConfig())
                            : path.GetPoints();
                ASSERT_GE(line.size(), 2u) << what;
                Point3d first(line.front().x, 0, line.front().z), last(line.back().x, 0, line.back().z);
                if (!mold.ComputeOffset(first)) {
                    EXPECT_LT(DistanceToOutline(*sail, c.front()), 3.0) << what << ", string " << i;
                    ++leaving;
                }
                if (!mold.ComputeOffset(last)) {
                    EXPECT_LT(DistanceToOutline(*sail, c.back()), 3.0) << what << ", string " << i;
                    ++leaving;
                }
            }
            EXPECT_GT(leaving, 0) << what;
        }
    }
}

TEST_F(MainTapeTows, AMachineFromItsLineLaysEveryTowOfEveryGroupOnTheSurface)
{
    ASSERT_TRUE(readOk);
    ASSERT_EQ(machine.GetNumTows(), kTows);
    ASSERT_EQ(machine.GetTowWidth(), kTowWidth);
    const struct {
        UDTapeGroupStyle style;
        UDTapeGroupSource source;
        Point2d move;
    } groups[] = {
        {UDTAPE_RADIAL, UDTAPE_SRC_TACK, {}},
        {UDTAPE_RADIAL, UDTAPE_SRC_HEAD, {}},
        {UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, {0, 200000}},
        {UDTAPE_PARALLEL, UDTAPE_SRC_LUFF_90, {}},
        {UDTAPE_FIBER, UDTAPE_SRC_CLEW, {}},
    };
    for (const auto& g : groups) {
        CUDTapeGroup group;
        group.InitGroup(&mold, g.style, g.source, UDTAPE_DEST_CLEW, 0, false, &machine);
        group.SetNumPaths(3);
        group.MoveGroup(g.move);
        if (g.style == UDTAPE_FIBER)
            BowEdgeCurves(group);
        group.UpdatePaths(&mold, &machine);
        const std::string what = std::string(CUDTapeGroup::ToStr(g.style)) + " from " +
                                 std::string(CUDTapeGroup::ToStr(g.source, 0));
        ASSERT_EQ(group.GetPaths().size(), 3u) << what;
        for (size_t p = 0; p < 3; ++p)
            ExpectTowsOnSurface(*group.GetPaths()[p], group.GetConfig(), what + ", path " + std::to_string(p), true,
                                p == 1);
        if (g.style == UDTAPE_FIBER) {
            const std::vector<CUDTapePath*> pieces = group.GetFiberSubPaths(&mold, &machine);
            ASSERT_GT(pieces.size(), 3u) << "a curved path is laid in straight pieces";
            for (size_t p = 0; p < pieces.size(); ++p)
                ExpectTowsOnSurface(*pieces[p], group.GetConfig(), what + ", piece " + std::to_string(p), false,
                                    false);
        }
    }
}

TEST_F(MainTapeTows, EveryTowOfAFootParallelGroupCrossesAnUprightLineWhole)
{
    ASSERT_TRUE(readOk);
    CUDTapeGroup group;
    group.InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_CLEW, 0, false, &machine);
    group.SetNumPaths(3);
    group.MoveGroup(Point2d(0, 200000));
    group.UpdatePaths(&mold, &machine);
    ASSERT_EQ(group.GetPaths().size(), 3u);
    // Upright through the middle of the middle path, from the foot to past the highest.
    CUDTapePath& centre = *group.GetPaths()[1];
    const Point3d middle = centre.GetPoints()[centre.GetPoints().size() / 2];
    const double top = group.GetPaths().back()->GetOrig().y + 100000;
    const Point3i a(static_cast<int>(middle.x), 0, 0);
    const Point3i b(static_cast<int>(middle.x), 0, static_cast<int>(top));
    const double denier = 0.25 * (kTowWidth / 100000.0) * 9000 * 1000;
    EXPECT_NEAR(group.DensityIntersect(a, b, &mold, &machine), 3 * kTows * denier, 1e-6 * denier);
    // Stopped on the middle path's centre line, in the gap between its third and fourth
    // tows: the lowest path's tows and half of the middle one's.
    const Point3i half(a.x, 0, static_cast<int>(std::lround(middle.z)));
    EXPECT_NEAR(group.DensityIntersect(a, half, &mold, &machine), (kTows + kTows / 2) * denier, 1e-6 * denier);
}

} // namespace surfacemold_tape_tows_test
