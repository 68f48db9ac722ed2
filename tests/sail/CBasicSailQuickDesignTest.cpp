// Quick design: the five-point curves the sail installs on its edges, the side each
// sail type turns them to, the percent forms' truncation and rounding, and the values
// the curves set on every section.
#include "sail/CBasicSail.h"

#include "geometry/curves/CEditableCurve.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<Point2d> PointsOf(CEditableCurve* curve)
{
    std::vector<Point2d> out;
    for (int i = 0; i < curve->GetNumPoints(); ++i)
        out.push_back(curve->GetPoint(i));
    return out;
}

// The sections at the given heights in place of the defaults.
void SetDesignSections(CBasicSail& sail, std::vector<double> positions)
{
    sail.DeleteSections();
    for (double p : positions)
        sail.GetSections().push_back(new CSailSection(&sail, 10, 40, 0, 0, 0, p, 0));
}

// The offset at x of a five-point curve written out by hand.
int Offset(std::vector<Point2d> pts, double x)
{
    CEditableCurve curve;
    curve.SetPoints(pts.data(), static_cast<int>(pts.size()), false);
    return curve.GetYAt(x);
}

constexpr int kTypes[] = {0, 1, 2, 3, 4, 5, 7, 9, 6, 8};

CSailBatten* AddDesignBatten(CBasicSail& sail, double leechPosition)
{
    auto* b = new CSailBatten(sail);
    b->SetLeechPosition(leechPosition);
    b->SetDirty(false);
    sail.GetBattenList().push_back(b);
    return b;
}

} // namespace

// Which way each edge's depth turns: the luffs bulge out for genoas and spinnakers,
// the head for spinnakers, low gaffs and topsails, the foot always; the stored depth
// keeps its sign.
TEST(CBasicSailQuickDesignTest, DepthSignPerSailType)
{
    for (int t : kTypes) {
        const auto type = static_cast<CBasicSail::SailType_t>(t);
        CBasicSail sail;
        sail.SetSailType(type);
        SetDesignSections(sail, {});
        const double S = sail.GetLuffCurveData()->GetPoint(4).x;
        sail.SetLuffCurveQuick(5000, 0.5);
        sail.SetLateralLuffCurveQuick(4000, 0.5);
        sail.SetHeadCurveQuick(3000, 0.5);
        sail.SetFootCurveQuick(2000, 0.5);
        const bool luffOut = t == 1 || t == 2 || t == 3;
        const bool headOut = t == 2 || t == 5 || t == 9;
        EXPECT_EQ(sail.GetLuffCurveData()->GetPoint(2), Point2d(S * 0.5, luffOut ? 5000 : -5000)) << t;
        EXPECT_EQ(sail.GetLateralLuffCurveData()->GetPoint(2).y, luffOut ? 4000 : -4000) << t;
        EXPECT_EQ(sail.GetGaffCurveData()->GetPoint(2).y, headOut ? 3000 : -3000) << t;
        EXPECT_EQ(sail.GetFootCurveData()->GetPoint(2).y, 2000) << t;
        int depth = 0;
        double pos = 0.0;
        sail.GetLuffCurveQuick(depth, pos);
        EXPECT_EQ(depth, 5000);
        EXPECT_EQ(pos, 0.5);
        sail.GetHeadCurveQuick(depth, pos);
        EXPECT_EQ(depth, 3000);
        sail.GetFootCurveQuick(depth, pos);
        EXPECT_EQ(depth, 2000);
    }
}

// The five points keep the curve's ends and measure x from 0; the two end positions
// put the quarter points on the ends.
TEST(CBasicSailQuickDesignTest, FivePointsAndEndPositions)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Genoa);
    Point2d bent[3] = {Point2d(1000, 30), Point2d(501000, 70), Point2d(1001000, 50)};
    sail.GetLuffCurveData()->SetPoints(bent, 3, false);
    sail.SetLuffCurveQuick(8000, 0.25);
    const double S = 1000000;
    EXPECT_EQ(PointsOf(sail.GetLuffCurveData()),
              (std::vector<Point2d>{Point2d(1000, 30), Point2d(S * 0.25 * 0.5, 6000), Point2d(S * 0.25, 8000),
                                    Point2d(S * 0.25 + 0.75 * S * 0.5, 6000), Point2d(1001000, 50)}));
    sail.GetLuffCurveData()->SetPoints(bent, 3, false);
    sail.SetLuffCurveQuick(8000, 0.0);
    std::vector<Point2d> p = PointsOf(sail.GetLuffCurveData());
    EXPECT_EQ(p[1].x, 0.0);
    EXPECT_EQ(p[2].x, 0.0);
    EXPECT_EQ(p[3].x, S * 0.5);
    sail.GetLuffCurveData()->SetPoints(bent, 3, false);
    sail.SetLuffCurveQuick(8000, 1.0);
    p = PointsOf(sail.GetLuffCurveData());
    EXPECT_EQ(p[3].x, S);

    // A foot curve without a span spans the design foot and ends on it.
    Point2d flat[2] = {Point2d(0, 0), Point2d(0, 0)};
    sail.GetFootCurveData()->SetPoints(flat, 2, false);
    sail.SetFootLength(480000, false, false);
    sail.GetFootCurveData()->SetPoints(flat, 2, false);
    sail.SetFootCurveQuick(3000, 0.5);
    p = PointsOf(sail.GetFootCurveData());
    EXPECT_EQ(p[2], Point2d(240000, 3000));
    EXPECT_EQ(p[4], Point2d(480000, 0));
}

// The percent forms truncate the luff and foot depths and round the girth; the
// luff's percent is of the finished luff in finished-lengths mode.
TEST(CBasicSailQuickDesignTest, PercentFormsTruncateDepthsAndRoundGirth)
{
    CBasicSail sail;
    SetDesignSections(sail, {});
    sail.SetLuffLength(1000099, false);
    sail.SetLuffCurveQuick(1.0, 40.0, false); // 10000.99
    int depth = 0;
    double pos = 0.0;
    sail.GetLuffCurveQuick(depth, pos);
    EXPECT_EQ(depth, 10000);
    EXPECT_EQ(pos, 0.4);
    sail.SetLuffCurveQuick(-123.9, 50.0, true);
    sail.GetLuffCurveQuick(depth, pos);
    EXPECT_EQ(depth, -123);
    sail.SetUsingFinishedLengths(true);
    sail.SetLuffLength(2000000, true);
    sail.SetLuffCurveQuick(1.0, 50.0, false);
    sail.GetLuffCurveQuick(depth, pos);
    EXPECT_EQ(depth, 20000);
    sail.SetUsingFinishedLengths(false);

    sail.SetFootLength(500150, false, false);
    sail.SetFootCurveQuick(1.0, 50.0, false); // 5001.5
    sail.GetFootCurveQuick(depth, pos);
    EXPECT_EQ(depth, 5001);
    sail.SetGirthQuick(1.0, 50.0, false); // 5001.5 rounds up
    EXPECT_EQ(sail.GetLuffPerp(), 5002);
    sail.SetGirthQuick(7000.9, 50.0, true);
    EXPECT_EQ(sail.GetLuffPerp(), 7000);
}

// The edge curves change no geometry flag; the girth, which is also the luff
// perpendicular, does.
TEST(CBasicSailQuickDesignTest, EdgeSettersLeaveTheGeometryClean)
{
    CBasicSail sail;
    sail.rebuild_surface();
    ASSERT_FALSE(sail.IsGeomDirty());
    sail.SetLuffCurveQuick(5000, 0.5);
    sail.SetLateralLuffCurveQuick(5000, 0.5);
    sail.SetFootCurveQuick(5000, 0.5);
    sail.SetHeadCurveQuick(5000, 0.5);
    sail.SetLuffCurveQuick(2.0, 50.0, false);
    EXPECT_FALSE(sail.IsGeomDirty());
    sail.SetGirthQuick(200000, 0.5);
    EXPECT_TRUE(sail.IsGeomDirty());
}

// The roach keeps the truncated argument but shapes the sections with the rounded
// depth; the leech shapes them with its own depth; a spinnaker's leech roach is its
// luff roach too.
TEST(CBasicSailQuickDesignTest, RoachAndLeechSetEverySection)
{
    CBasicSail sail;
    SetDesignSections(sail, {0.0, 0.5, 1.0});
    const double E = sail.GetLeechLength();
    sail.SetRoachQuick(3.7, 50, true);
    EXPECT_EQ(sail.GetQuickRoachValue(), 3);
    const std::vector<Point2d> four = {Point2d(0, 0), Point2d(E * 0.25, 3), Point2d(E * 0.5, 4), Point2d(E * 0.75, 3),
                                       Point2d(E, 0)};
    EXPECT_EQ(sail.GetSections()[1]->GetRoach(), Offset(four, E * 0.5));
    EXPECT_EQ(sail.GetSections()[1]->GetRoach(), 4);

    sail.SetLeechCurveQuick(20000, 0.4, 0, ParallelToFoot, false);
    const std::vector<Point2d> leech = {Point2d(0, 0), Point2d(E * 0.4 * 0.5, 15000), Point2d(E * 0.4, 20000),
                                        Point2d(E * 0.4 + 0.6 * E * 0.5, 15000), Point2d(E, 0)};
    EXPECT_EQ(sail.GetSections()[0]->GetRoach(), 0);
    EXPECT_EQ(sail.GetSections()[1]->GetRoach(), Offset(leech, E * 0.5));
    EXPECT_GT(sail.GetSections()[1]->GetRoach(), 15000);
    int depth = 0;
    double pos = 0.0;
    int battens = -1;
    sail.GetLeechCurveQuick(depth, pos, battens);
    EXPECT_EQ(depth, 20000);
    EXPECT_EQ(pos, 0.4);
    EXPECT_EQ(battens, 0);

    CBasicSail spin;
    spin.SetSailType(CBasicSail::Spinnaker);
    SetDesignSections(spin, {-0.1, 0.0, 0.5});
    spin.SetLeechCurveQuick(20000, 0.5, 0, ParallelToFoot, false);
    const double Es = spin.GetLeechLength();
    const std::vector<Point2d> spinLeech = {Point2d(0, 0), Point2d(Es * 0.25, 15000), Point2d(Es * 0.5, 20000),
                                            Point2d(Es * 0.75, 15000), Point2d(Es, 0)};
    EXPECT_EQ(spin.GetSections()[2]->GetRoach(), Offset(spinLeech, Es * 0.5));
    EXPECT_EQ(spin.GetSections()[2]->GetLuffRoach(), spin.GetSections()[2]->GetRoach());
    // A batten count puts the roach on a standard set; the sections keep theirs.
    spin.SetLeechCurveQuick(5000, 0.5, 3, ParallelToFoot, false);
    EXPECT_EQ(spin.GetSections()[2]->GetRoach(), Offset(spinLeech, Es * 0.5));
    ASSERT_EQ(spin.GetNumBattens(), 3u);
    for (CSailBatten* b : spin.GetBattenList())
        EXPECT_TRUE(b->GetIsIntermediateBatten());
    spin.GetLeechCurveQuick(depth, pos, battens);
    EXPECT_EQ(depth, 5000);
}

// A spinnaker's luff and the luff offset shape the sections: the luff roach (the
// foot section keeps its own), an asymmetric's twist depth at half the offset, and
// the twist depth along the luff.
TEST(CBasicSailQuickDesignTest, LuffAndOffsetSetEverySection)
{
    CBasicSail asym;
    asym.SetSailType(CBasicSail::Asym);
    SetDesignSections(asym, {0.0, 0.5});
    asym.GetSections()[0]->SetLuffRoach(77);
    asym.SetLuffCurveQuick(9001, 0.5);
    // The foot section takes no luff roach at all.
    EXPECT_EQ(asym.GetSections()[0]->GetLuffRoach(), 0);
    EXPECT_EQ(asym.GetSections()[1]->GetLuffRoach(), 9001);
    EXPECT_EQ(asym.GetSections()[1]->GetLuffTwistDepth(), 4500);

    // A spinnaker's roach follows its luff roach; the twist depth is an asymmetric's.
    CBasicSail spin;
    spin.SetSailType(CBasicSail::Spinnaker);
    SetDesignSections(spin, {0.0, 0.5});
    spin.SetLuffCurveQuick(9001, 0.5);
    EXPECT_EQ(spin.GetSections()[0]->GetRoach(), 0);
    EXPECT_EQ(spin.GetSections()[1]->GetLuffRoach(), 9001);
    EXPECT_EQ(spin.GetSections()[1]->GetRoach(), 9001);
    EXPECT_EQ(spin.GetSections()[1]->GetLuffTwistDepth(), 0);

    CBasicSail main;
    SetDesignSections(main, {0.25});
    const double L = main.GetLuffLength();
    main.SetLuffOffsetQuick(0.01, 0.5);
    const std::vector<Point2d> twist = {Point2d(0, 0), Point2d(L * 0.25, 0.75 * L * 0.01), Point2d(L * 0.5, L * 0.01),
                                        Point2d(L * 0.75, 0.75 * L * 0.01), Point2d(L, 0)};
    EXPECT_EQ(main.GetSections()[0]->GetLuffTwistDepth(), Offset(twist, L * 0.25));
    // The main's luff curve touches no section.
    main.SetLuffCurveQuick(5000, 0.5);
    EXPECT_EQ(main.GetSections()[0]->GetLuffRoach(), 0);
}

// The girth is the luff perpendicular: finished in finished-lengths mode except for
// spinnakers; a spinnaker's sections take the girth curve, an asymmetric is marked.
TEST(CBasicSailQuickDesignTest, GirthSetsTheLuffPerpendicularAndTheSpinnakersSections)
{
    CBasicSail main;
    main.SetUsingFinishedLengths(true);
    const int design = main.GetLuffPerp();
    main.SetGirthQuick(300000, 0.5);
    EXPECT_EQ(main.GetFinihsedLP(), 300000);
    EXPECT_EQ(main.GetLuffPerp(), design);

    CBasicSail spin;
    spin.SetSailType(CBasicSail::Spinnaker);
    spin.SetUsingFinishedLengths(true);
    spin.SetFootLength(500000, true, false);
    SetDesignSections(spin, {0.0, 0.5, 1.0});
    spin.SetGirthQuick(600000, 0.5);
    EXPECT_EQ(spin.GetLuffPerp(), 600000);
    const double L = 1550000; // the default design luff
    const double Ff = spin.GetFinihsedFoot();
    const std::vector<Point2d> girth = {Point2d(0, Ff), Point2d(L * 0.25, Ff + 0.75 * (600000 - Ff)),
                                        Point2d(L * 0.5, 600000), Point2d(L * 0.75, 450000), Point2d(L, 20000)};
    // Inside the sail the section's roach is searched for the girth; the head keeps
    // the girth it is given.
    EXPECT_NEAR(spin.GetSections()[1]->GetGirth(), Offset(girth, L * 0.5), 100);
    EXPECT_EQ(spin.GetSections()[2]->GetGirth(), Offset(girth, L));
    EXPECT_FALSE(spin.GetAsymGirthMark());

    CBasicSail asym;
    asym.SetSailType(CBasicSail::Asym);
    asym.SetGirthQuick(600000, 0.5);
    EXPECT_TRUE(asym.GetAsymGirthMark());
}

// The leech curve deletes every batten before it shapes the sections, each of which
// is rebuilt and keeps its new curve length as its girth. A batten count replaces the
// battens by a standard set that carries the roach, and leaves the sections alone.
TEST(CBasicSailQuickDesignTest, LeechCurveDeletesTheBattensAndRebuildsTheSections)
{
    CBasicSail sail;
    SetDesignSections(sail, {0.0, 0.5, 1.0});
    AddDesignBatten(sail, 25.0);
    AddDesignBatten(sail, 75.0);
    sail.SetLeechCurveQuick(20000, 0.5, 3, ParallelToWater, false);
    int depth = 0;
    double pos = 0.0;
    int battens = 0;
    sail.GetLeechCurveQuick(depth, pos, battens);
    EXPECT_EQ(depth, 20000);
    EXPECT_EQ(battens, 3);
    EXPECT_EQ(sail.GetSections()[1]->GetRoach(), 0);
    const double E = sail.GetLeechLength();
    const std::vector<Point2d> leech = {Point2d(0, 0), Point2d(E * 0.25, 15000), Point2d(E * 0.5, 20000),
                                        Point2d(E * 0.75, 15000), Point2d(E, 0)};
    for (CSailBatten* b : sail.GetBattenList()) {
        EXPECT_EQ(b->GetRoach(), Offset(leech, b->GetLeechPosition() / 100 * E)) << b->GetLeechPosition();
        EXPECT_TRUE(b->IsDirty());
    }
    EXPECT_EQ(sail.GetBattenList()[1]->GetLeechPosition(), 50.0);

    sail.SetLeechCurveQuick(20000, 0.5, 0, ParallelToFoot, false);
    sail.GetLeechCurveQuick(depth, pos, battens);
    EXPECT_EQ(battens, 0);
    EXPECT_TRUE(sail.GetBattenList().empty());
    CSailSection& mid = *sail.GetSections()[1];
    ASSERT_GT(mid.GetRoach(), 15000);
    // The girth is the length of the curve built with the new roach: building the
    // section again from its parameters gives the same length.
    const int girth = mid.GetGirth();
    EXPECT_EQ(girth, mid.GetCurveLength());
    mid.rebuild_bezier();
    EXPECT_EQ(mid.GetCurveLength(), girth);
    EXPECT_GT(girth, mid.GetSectionLength());
}

// With battens the roach curve sets each batten's roach at its leech position (percent
// of the design leech) and marks the sail's geometry; the sections keep theirs.
TEST(CBasicSailQuickDesignTest, RoachShapesTheBattensWhenTheSailHasThem)
{
    CBasicSail sail;
    SetDesignSections(sail, {0.0, 0.5, 1.0});
    sail.GetSections()[1]->SetRoach(1234);
    CSailBatten* low = AddDesignBatten(sail, 30.0);
    CSailBatten* high = AddDesignBatten(sail, 80.0);
    sail.rebuild_surface();
    ASSERT_FALSE(sail.IsGeomDirty());
    sail.SetRoachQuick(2.0, 40.0, false);
    const double E = sail.GetLeechLength();
    const double r = std::floor(E * 2.0 / 100 + 0.5);
    const std::vector<Point2d> roach = {Point2d(0, 0), Point2d(E * 0.2, 0.75 * r), Point2d(E * 0.4, r),
                                        Point2d(E * 0.4 + 0.6 * E * 0.5, 0.75 * r), Point2d(E, 0)};
    EXPECT_EQ(low->GetRoach(), Offset(roach, E * 0.3));
    EXPECT_EQ(high->GetRoach(), Offset(roach, E * 0.8));
    EXPECT_TRUE(low->IsDirty());
    EXPECT_TRUE(high->IsDirty());
    EXPECT_TRUE(sail.IsGeomDirty());
    EXPECT_EQ(sail.GetSections()[1]->GetRoach(), 1234);
    EXPECT_EQ(sail.GetNumBattens(), 2u);
}

// An asymmetric's sections start the asymmetric girth search from the girth curve,
// exactly as each would on its own.
TEST(CBasicSailQuickDesignTest, GirthStartsTheAsymmetricsGirthSearch)
{
    const std::vector<double> heights = {0.0, 0.3, 0.6, 1.0};
    CBasicSail asym;
    asym.SetSailType(CBasicSail::Asym);
    asym.SetFootLength(500000, true, false);
    SetDesignSections(asym, heights);
    CBasicSail alone;
    alone.SetSailType(CBasicSail::Asym);
    alone.SetFootLength(500000, true, false);
    SetDesignSections(alone, heights);

    asym.SetGirthQuick(550000, 0.4);
    EXPECT_TRUE(asym.GetAsymGirthMark());
    const double L = asym.GetLuffLength();
    const double Ff = asym.GetFinihsedFoot();
    const std::vector<Point2d> girth = {Point2d(0, Ff), Point2d(L * 0.2, Ff + 0.75 * (550000 - Ff)),
                                        Point2d(L * 0.4, 550000), Point2d(L * 0.4 + 0.6 * L * 0.5, 0.75 * 550000),
                                        Point2d(L, asym.GetHeadBoardWidth())};
    for (size_t i = 0; i < heights.size(); ++i) {
        alone.GetSections()[i]->InitAsymGirth(Offset(girth, L * heights[i]));
        EXPECT_EQ(asym.GetSections()[i]->GetGirth(), alone.GetSections()[i]->GetGirth()) << i;
        EXPECT_EQ(asym.GetSections()[i]->GetRoach(), alone.GetSections()[i]->GetRoach()) << i;
        EXPECT_EQ(asym.GetSections()[i]->GetLuffRoach(), alone.GetSections()[i]->GetLuffRoach()) << i;
    }
    // The foot section has the finished foot for its girth; one inside the sail is
    // searched close to the curve.
    EXPECT_EQ(asym.GetSections()[0]->GetGirth(), asym.GetFinihsedFoot());
    EXPECT_NEAR(asym.GetSections()[2]->GetGirth(), Offset(girth, L * 0.6), 100);
}

// The spinnaker shape replaces the sections: evenly up the luff, draft 50, and the
// shoulder's camber and ellipse at the shoulder height.
TEST(CBasicSailQuickDesignTest, SpinShapeReplacesTheSections)
{
    CBasicSail spin;
    spin.SetSailType(CBasicSail::Spinnaker);
    double cambers[3] = {10.0, 22.0, 14.0};
    double ellipses[3] = {0.3, 0.6, 0.4};
    spin.SetSpinShapeQuick(cambers, ellipses, 0.6, 6);
    const std::vector<CSailSection*>& sections = spin.GetSections();
    ASSERT_EQ(sections.size(), 6u);
    EXPECT_EQ(sections[0]->GetPosition(), 0.0);
    EXPECT_EQ(sections[5]->GetPosition(), 1.0);
    for (CSailSection* s : sections)
        EXPECT_EQ(s->GetDraft(), 50.0);
    EXPECT_NEAR(sections[0]->GetCamber(), 10.0, 1e-9);
    EXPECT_NEAR(sections[3]->GetPosition(), 0.6, 1e-12);
    EXPECT_NEAR(sections[3]->GetCamber(), 22.0, 1e-6);
    EXPECT_NEAR(sections[3]->GetEllipse(), 0.6, 1e-6);
    EXPECT_NEAR(sections[5]->GetCamber(), 14.0, 1e-9);
    EXPECT_NEAR(sections[5]->GetEllipse(), 0.4, 1e-9);
    // Between the given heights the values rise and fall smoothly through them.
    EXPECT_GT(sections[2]->GetCamber(), 10.0);
    EXPECT_LT(sections[2]->GetCamber(), 22.0);
    // A count of 0 leaves the sail without sections.
    spin.SetSpinShapeQuick(cambers, ellipses, 0.6, 0);
    EXPECT_TRUE(spin.GetSections().empty());
}
