// The demonstration's lines for a solved rig: the forestay's sags and the mast's bends,
// each with the side it bows to, the step's load and where the boom ends.
#include "RigReadings.h"

#include <gtest/gtest.h>

#include <string>

// Sags go in as metres and come out in millimetres to one decimal, so -0.18168 reads -181.7 mm.
// The minus sign stays beside the word for the side.
TEST(RigReadingsTest, TheForestaySagLineNamesBothSagsAndTheSideEachBowsTo)
{
    struct Case {
        double sideways;
        double foreAndAft;
        const char* sidewaysText;
        const char* foreAndAftText;
    } cases[] = {
        {-0.18168, -0.00351, "sideways -181.7 mm (to starboard) at 55 %", "fore-and-aft -3.5 mm (aft) at 11 %"},
        {0.0421, 0.0107, "sideways 42.1 mm (to port) at 55 %", "fore-and-aft 10.7 mm (forward) at 11 %"},
        // Below the last digit the stay is straight, whatever the sign.
        {-0.00004, 0.00001, "sideways 0.0 mm (none) at 55 %", "fore-and-aft 0.0 mm (none) at 11 %"},
    };
    // The heights, 55.2 and 11.1 per cent, are the same for each case and round to whole numbers.
    // Only fragments are matched, so the wording between them may change without failing here.
    for (const Case& c : cases) {
        const std::string line = referencedesigns::ForestaySagLine(c.sideways, 55.2, c.foreAndAft, 11.1);
        EXPECT_NE(line.find(c.sidewaysText), std::string::npos) << line;
        EXPECT_NE(line.find(c.foreAndAftText), std::string::npos) << line;
        EXPECT_NE(line.find("signed as in the rig report: sideways + to port, fore-and-aft + forward"),
                  std::string::npos)
            << line;
    }
}

// Loads print as whole newtons, and a component that rounds to zero loses its sign: -0.2 N must
// read 0, not -0. The compression is passed in separately, so it need not equal the vertical
// component.
TEST(RigReadingsTest, TheMastStepLineGivesTheWholeLoadOnTheStepAndTheCompression)
{
    struct Case {
        referencedesigns::MastStepLoad load;
        const char* line;
    } cases[] = {
        {{Point3d(631.4, -0.2, -13150.2), 13148.0},
         "mast step load (631, 0, -13150) N on the step (x aft, y to starboard, z up), of which 13148 N compression "
         "down the mast"},
        // Before a solve, or for a mast the model does not hold.
        {{Point3d(), 0.0}, "mast step load (0, 0, 0) N on the step (x aft, y to starboard, z up), of which 0 N "
                           "compression down the mast"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(referencedesigns::MastStepLine(c.load), c.line);
}

// The flag picks both the axis named and its pair of sides, so a positive bend reads forward with
// false but to port with true.
TEST(RigReadingsTest, TheMastBendLineSaysWhichWayTheMastBends)
{
    struct Case {
        bool sideways;
        double metres;
        const char* line;
    } cases[] = {
        {false, -0.2588, "largest fore-and-aft mast bend -258.8 mm (aft) at 8.96 m (60 %)"},
        {false, 0.0528, "largest fore-and-aft mast bend 52.8 mm (forward) at 8.96 m (60 %)"},
        {true, 0.0145, "largest sideways mast bend 14.5 mm (to port) at 8.96 m (60 %)"},
        {true, -0.0121, "largest sideways mast bend -12.1 mm (to starboard) at 8.96 m (60 %)"},
        {true, 0.00004, "largest sideways mast bend 0.0 mm (none) at 8.96 m (60 %)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(referencedesigns::MastBendLine(c.sideways, c.metres, 8.956, 59.7), c.line);
}

TEST(RigReadingsTest, TheBoomEndLineGivesWhereTheBoomEndsAndHowItSwung)
{
    referencedesigns::BoomEnd boom;
    // Checked before any field is set: a default BoomEnd has found false, which alone gives this
    // text.
    EXPECT_EQ(referencedesigns::BoomEndLine(boom), "no boom");
    boom.found = true;
    boom.end = Point3d(4.8712, 0.8404, 1.4617);
    boom.builtSwing = 8.0;
    // Swing is positive to starboard, the opposite sense to the sideways sags and bends.
    boom.swing = 9.614;
    boom.builtLift = 0.21;
    // As a double, 0.15 lies just under its decimal value, so one decimal gives 0.1, not 0.2.
    boom.lift = -0.15;
    EXPECT_EQ(referencedesigns::BoomEndLine(boom),
              "the boom ends at (4.871, 0.840, 1.462) m, swung 9.6 degrees to starboard (built at 8.0), 0.1 degrees "
              "below level (built at 0.2)");
    // Here the side word replaces the minus sign.
    boom.swing = -0.3;
    EXPECT_NE(referencedesigns::BoomEndLine(boom).find("swung 0.3 degrees to port"), std::string::npos);
}
