// The corner angles as a reinforcement patch measures them, on the reference sails,
// against the angles of the sail's edge tangents worked out here.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "patches/CSailPatch.h"
#include "sail/measure/CSailMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using referencedesigns::SailKind;

// The angle at the corner between the chords to points a tenth of the luff along
// each of the two edges: the measuring ply reaches that far along both.
double TangentAngle(const Point3i& corner, const Point3i& a, const Point3i& b)
{
    return std::acos((a - corner).scalar_prod_angle(b - corner));
}

Point3i EdgePointAt(CBasicSail& sail, EdgeEnum::EdgeType edge, double from, double to)
{
    int n = 0;
    std::unique_ptr<Point3i[]> run(sail.GetMeasure().GetEdgePoints(edge, from, to, n));
    EXPECT_GT(n, 1);
    return n > 0 ? run[n - 1] : Point3i();
}

struct CornerCase {
    SailKind kind;
    const char* corner;
};

// Each edge's point a tenth of the luff from the corner, as percent positions.
double AngleAtCorner(CBasicSail& sail, const char* corner)
{
    CSailMeasure& m = sail.GetMeasure();
    const double reach = m.GetLuffLength() / 10.0;
    const auto along = [&](EdgeEnum::EdgeType edge, double length, bool fromEnd) {
        const double pct = reach / length * 100.0;
        return fromEnd ? EdgePointAt(sail, edge, 100.0, 100.0 - pct) : EdgePointAt(sail, edge, 0.0, pct);
    };
    const std::string c(corner);
    if (c == "tack")
        return TangentAngle(sail.GetOrigin(MAST_MAX_BEND), along(EdgeEnum::Luff, m.GetLuffLength(), false),
                            along(EdgeEnum::Foot, m.GetFootLength(), false));
    if (c == "clew")
        return TangentAngle(sail.GetClew(), along(EdgeEnum::Leech, m.GetLeechLength(), false),
                            along(EdgeEnum::Foot, m.GetFootLength(), true));
    return TangentAngle(EdgePointAt(sail, EdgeEnum::Luff, 99.0, 100.0), along(EdgeEnum::Luff, m.GetLuffLength(), true),
                        along(EdgeEnum::Leech, m.GetLeechLength(), true));
}

class CornerAngles : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerAngles, FollowTheAngleBetweenTheEdgesNearTheCorner)
{
    auto boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(GetParam().kind);
    double tack = 0, clew = 0, head = 0, throat = 1;
    sail->GetCornerAngles(tack, clew, head, throat);
    const std::string c(GetParam().corner);
    const double measured = c == "tack" ? tack : c == "clew" ? clew : head;
    EXPECT_NEAR(measured, AngleAtCorner(*sail, GetParam().corner), 0.03);
    EXPECT_EQ(throat, 0.0);
}

INSTANTIATE_TEST_SUITE_P(ReferenceSails, CornerAngles,
                         ::testing::Values(CornerCase{SailKind::Main, "tack"}, CornerCase{SailKind::Main, "clew"},
                                           CornerCase{SailKind::Genoa, "tack"}, CornerCase{SailKind::Genoa, "clew"},
                                           CornerCase{SailKind::Genoa, "head"}));

TEST(CBasicSailCornerAnglesTest, MainHeadBoardStandsSquareToTheLuff)
{
    // The head board is measured as itself, so the main's head is near a right angle
    // however fine the sail's head chord angle is.
    auto boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    double tack = 0, clew = 0, head = 0, throat = 1;
    sail->GetCornerAngles(tack, clew, head, throat);
    EXPECT_NEAR(head, modelunits::kFullPi / 2.0, 0.1);
}

TEST(CBasicSailCornerAnglesTest, SpinnakerTackIsItsClewAndEveryAngleLiesInTheHalfTurn)
{
    auto boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Spinnaker);
    double tack = 0, clew = 0, head = 0, throat = 1;
    sail->GetCornerAngles(tack, clew, head, throat);
    EXPECT_EQ(tack, clew);
    EXPECT_EQ(throat, 0.0);
    for (double a : {clew, head}) {
        EXPECT_GT(a, 0.0);
        EXPECT_LE(a, modelunits::kFullPi);
    }
}

TEST(CBasicSailCornerAnglesTest, PatchWithoutSailOrPlyMeasuresNothing)
{
    CSailPatch loose(nullptr, PatchLocation::Tack);
    EXPECT_EQ(loose.GetPatchAngle(true), 0.0);
    auto boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Genoa);
    CSailPatch patch(sail.get(), PatchLocation::Tack);
    int n = 7;
    EXPECT_EQ(patch.GetEdge1Points(nullptr, n, false), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(patch.GetEdge1Angle(nullptr), 0.0);
}


TEST(CBasicSailCornerAnglesTest, SpinnakerHeadIsTwiceItsHalfToTheCentreLine)
{
    // Measured as twice the angle from the luff to the centre line, the head comes out
    // near the angle between luff and leech close to it, not at half or double it.
    auto boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Spinnaker);
    double tack = 0, clew = 0, head = 0, throat = 1;
    sail->GetCornerAngles(tack, clew, head, throat);
    EXPECT_NEAR(head, AngleAtCorner(*sail, "head"), 0.2);
}

} // namespace
