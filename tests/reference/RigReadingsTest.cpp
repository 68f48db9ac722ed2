// The demonstration's forestay sag line: both sags named, each with the side it bows to.
#include "RigReadings.h"

#include <gtest/gtest.h>

#include <string>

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
    for (const Case& c : cases) {
        const std::string line = referencedesigns::ForestaySagLine(c.sideways, 55.2, c.foreAndAft, 11.1);
        EXPECT_NE(line.find(c.sidewaysText), std::string::npos) << line;
        EXPECT_NE(line.find(c.foreAndAftText), std::string::npos) << line;
        EXPECT_NE(line.find("signed as in the rig report: sideways + to port, fore-and-aft + forward"),
                  std::string::npos)
            << line;
    }
}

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
