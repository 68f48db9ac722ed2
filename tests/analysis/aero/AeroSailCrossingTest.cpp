// The reference main and genoa in the flow together: flown as designed, unsheeted, the
// genoa's lower leech pokes through the main and the analysis is refused, naming the
// two and where they cross; sheeted as a sailmaker sets them, they solve, the main
// drives, and the answers hold as the lattice is refined.
#include "analysis/aero/AeroMultiSail.h"

#include "analysis/aero/CAeroSailData.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "examples/reference/ReferenceDesigns.h"
#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The pair at 30 degrees and 8 m/s on a lattice of `cells` rows of 20 cells along the
// chord (0: the default settings' lattice), named as the batch names them, each sheeted
// by its angle.
constexpr int kCrossingPairChordCells = 20;

struct CrossingPair_Analysis {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    AeroMultiSail aero;

    CrossingPair_Analysis(int cells, double mainSheeting, double genoaSheeting)
    {
        std::vector<std::unique_ptr<CBasicSail>> sails;
        for (auto kind : {referencedesigns::SailKind::Main, referencedesigns::SailKind::Genoa}) {
            sails.push_back(boat.Sail(kind));
            sails.back()->rebuild_surface();
        }
        const std::vector<CBasicSail*> list = {sails[0].get(), sails[1].get()};
        CMeshCreateUtilsBase settings;
        if (cells > 0) {
            settings.m_density = MeshConsts::Custom;
            settings.m_customNu = kCrossingPairChordCells + 1;
            settings.m_customNv = cells + 1;
        }
        const double sheeting[] = {mainSheeting, genoaSheeting};
        for (int k = 0; k < 2; ++k) {
            CAeroSailData* lattice = settings.GetNewAeroMesh(list, boat.rig.get(), k);
            if (!lattice)
                return;
            lattice->SetSailName(k == 0 ? "Main" : "Genoa");
            lattice->SetSheetingAngle(sheeting[k]);
            lattice->SetWindAngle(30);
            lattice->SetWindSpeed(8);
            aero.AddSail(lattice);
        }
        aero.Initalise(true);
    }
};

// A flat sail in the x-z plane from x0 to x1 and z 0.5 to 6.5, lying at y = y0 at its
// luff and y1 at its leech, on a lattice of 9 by 7 nodes; its top row's leech at
// topLeech where that is given.
CAeroSailData* CrossingPlate(const char* name, double x0, double x1, double y0, double y1,
                             std::optional<double> topLeech = std::nullopt)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 9; ++c) {
            const double t = c / 8.0;
            const double leech = r == 6 && topLeech ? *topLeech : x1;
            nodes.emplace_back(x0 + (leech - x0) * t, y0 + (y1 - y0) * t, 0.5 + r);
        }
    auto* sail = new CAeroSailData(nodes.data(), 9, 7);
    sail->SetSailName(name);
    sail->SetWindAngle(30);
    sail->SetWindSpeed(8);
    return sail;
}

} // namespace

TEST(AeroSailCrossing, WhereTwoSailsOverlapTheForwardOneMustLieToLeewardOfTheOneBehindIt)
{
    // The boat heads along -x and the flow at 30 degrees runs to +y: leeward is +y. The
    // main from x 0 to 4 at y 0; a jib ahead of it, its luff at x -3.
    using Kind = AeroMultiSail::Crossing::Kind;
    struct Case {
        const char* what;
        double jibLeech; // x
        double jibLuffY, jibLeechY;
        double mainY;
        bool crosses;
        Kind kind;
        const char* first;
    };
    for (const Case& c : {
             Case{"a jib to leeward, its leech over the main", 2.0, 0.3, 0.3, 0.0, false, Kind::Through, ""},
             Case{"an overlapping genoa to leeward, the main's leech over it", 5.0, 0.3, 0.3, 0.0, false,
                  Kind::Through, ""},
             Case{"a jib whose leech lies to windward of the main", 2.0, -0.3, -0.3, 0.0, true,
                  Kind::LeechToWindward, "Jib"},
             Case{"a main whose leech lies to leeward of the genoa", 5.0, 0.3, 0.3, 0.6, true,
                  Kind::LeechToLeeward, "Main"},
             Case{"a jib passing through the main to its lee", 2.0, -0.6, 0.3, 0.0, true, Kind::Through, "Main"},
             // Through the main and out on its windward side: the leech is the worse.
             Case{"a jib passing through the main to windward", 2.0, 0.6, -0.3, 0.0, true, Kind::LeechToWindward,
                  "Jib"},
         }) {
        AeroMultiSail aero;
        aero.AddSail(CrossingPlate("Main", 0.0, 4.0, c.mainY, c.mainY));
        aero.AddSail(CrossingPlate("Jib", -3.0, c.jibLeech, c.jibLuffY, c.jibLeechY));
        aero.Initalise(false);
        const AeroMultiSail::Crossing crossing = aero.FindCrossing();
        ASSERT_EQ(crossing.first >= 0, c.crosses) << c.what;
        if (!c.crosses)
            continue;
        EXPECT_EQ(crossing.kind, c.kind) << c.what;
        EXPECT_STREQ(aero.GetSail(crossing.first)->GetSailName().GetString(), c.first) << c.what;
        // Every height of the overlap, the lattice's bottom row to its top.
        EXPECT_NEAR(crossing.lowest, 0.5, 1e-9) << c.what;
        EXPECT_NEAR(crossing.highest, 6.5, 1e-9) << c.what;
    }
}

TEST(AeroSailCrossing, TheRefusalGivesOneHeightForACrossingAtOneHeightAndTheRangeOtherwise)
{
    // A jib ahead of the main and to windward of it: its whole leech over the main, or
    // only its top row's (the lower rows end ahead of the main's luff).
    struct Case {
        const char* what;
        std::optional<double> topLeech;
        const char* message;
    };
    for (const Case& c :
         {Case{"the whole leech", std::nullopt,
               "Jib and Main cross from 0.50 m to 6.50 m up (the Jib's leech lies on the Main's windward side): "
               "sheet them into their sailing positions; the analysis is refused."},
          Case{"the top of the leech", 2.0,
               "Jib and Main cross at 6.50 m up (the Jib's leech lies on the Main's windward side): "
               "sheet them into their sailing positions; the analysis is refused."}}) {
        SCOPED_TRACE(c.what);
        platform::CapturingMessageSink boxes;
        AeroMultiSail aero;
        aero.AddSail(CrossingPlate("Main", 0.0, 4.0, 0.0, 0.0));
        aero.AddSail(CrossingPlate("Jib", -3.0, c.topLeech ? -0.5 : 2.0, -0.3, -0.3, c.topLeech));
        aero.Initalise(false);
        EXPECT_FALSE(aero.DoAnalysis());
        EXPECT_EQ(aero.GetRunStatus(), AeroMultiSail::RunStatus::SailsCross);
        EXPECT_STREQ(aero.GetRunMessage().GetString(), c.message);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.message);
    }
}

TEST(AeroSailCrossing, TheUnsheetedPairIsRefusedNamingBothSailsAndWhereTheyCross)
{
    CrossingPair_Analysis pair(0, 0.0, 0.0);
    ASSERT_EQ(pair.aero.GetNumSails(), 2);
    EXPECT_FALSE(pair.aero.DoAnalysis());
    EXPECT_EQ(pair.aero.GetRunStatus(), AeroMultiSail::RunStatus::SailsCross);
    const AeroMultiSail::Crossing& crossing = pair.aero.GetCrossing();
    // The genoa's leech crosses the main from 2.9 m up to 4.3 m, the rig on the deck.
    EXPECT_NEAR(crossing.highest, 4.3, 0.3);
    EXPECT_LT(crossing.lowest, crossing.highest);
    EXPECT_EQ(crossing.first + crossing.second, 1);
    const std::string message = pair.aero.GetRunMessage().GetString();
    EXPECT_NE(message.find("Main"), std::string::npos) << message;
    EXPECT_NE(message.find("Genoa"), std::string::npos) << message;
    char highest[16];
    std::snprintf(highest, sizeof highest, "%.2f m", crossing.highest);
    EXPECT_NE(message.find(highest), std::string::npos) << message;
    // Refused before solving: no sail keeps a result.
    EXPECT_TRUE(pair.aero.GetGamma().empty());
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(pair.aero.GetSail(k)->GetCLift(), 0.0) << k;
}

TEST(AeroSailCrossing, TheSheetedPairSolvesWithTheMainDrivingAndHoldsAsTheLatticeIsRefined)
{
    // Sheeted as the demonstration's batch sheets its first case. Two wake points: one
    // relaxation of the wake, so that 60 rows solve in seconds, not minutes; the
    // relaxed wake of 11 points moves the lift coefficients by under 1 %. The rows are
    // refined, the 20 cells along the chord kept: the rows are what a lattice finer
    // than the sail's basic grid resamples, and 60 cells a side as well cost several
    // times the time to prove the same.
    double lift[2][2] = {};
    int run = 0;
    for (int cells : {40, 60}) {
        CrossingPair_Analysis pair(cells, 8.0, 20.0);
        ASSERT_EQ(pair.aero.GetNumSails(), 2);
        for (int k = 0; k < 2; ++k)
            ASSERT_TRUE(pair.aero.GetSail(k)->SetWakeNPoints(2));
        pair.aero.Initalise(true);
        EXPECT_EQ(pair.aero.FindCrossing().first, -1) << cells;
        ASSERT_TRUE(pair.aero.DoAnalysis()) << cells << ": " << pair.aero.GetRunMessage().GetString();
        const CAeroSailData& main = *pair.aero.GetSail(0);
        const CAeroSailData& genoa = *pair.aero.GetSail(1);
        EXPECT_GT(main.GetCDrive(), 0.0) << cells;
        EXPECT_GT(genoa.GetCDrive(), 0.0) << cells;
        // Both push to leeward, +y with the wind from -y ahead.
        EXPECT_GT(main.GetForce().y * genoa.GetForce().y, 0.0) << cells;
        lift[run][0] = main.GetCLift();
        lift[run][1] = genoa.GetCLift();
        ++run;
    }
    // The main's lift coefficient moves 0.6 % from 40 to 60 rows (1.033 to 1.026), the
    // genoa's 0.9 % (0.914 to 0.906); 40 and 60 cells a side gave 0.4 % and 0.8 %.
    // Resampled from the sail's basic grid of 100 rows, the 60 rows' 121 lay on its
    // straight pieces and the main's moved 1.0 % (to 1.022), the genoa's 1.5 % (to
    // 0.900). Flown unsheeted, the main's ranged from 0.10 to 2.72 over lattice sizes.
    EXPECT_NEAR(lift[1][0], lift[0][0], 0.01 * std::fabs(lift[0][0]));
    EXPECT_NEAR(lift[1][1], lift[0][1], 0.01 * std::fabs(lift[0][1]));
}

