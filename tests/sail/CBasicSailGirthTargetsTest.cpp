// The girth target's location and value, the forced build with the girth target, the
// scaling of a section parameter over the sail, and the split clew's partial leech.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/SailSurface.h"
#include "sail/details/CSailBatten.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/CSailSection.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

TEST(CBasicSailGirthTargetsTest, SpinnakersMeasureTheirGirthAtHalfHeightAndKeepItAsLP)
{
    CBasicSail main;
    main.SetGirthLoc(CBasicSail::GirthThreeQuarter);
    EXPECT_EQ(main.GetGirthLoc(), CBasicSail::GirthThreeQuarter);
    main.SetMeasuredGirth(400000);
    EXPECT_EQ(main.GetMeasuredGirth(), 400000);
    EXPECT_NE(main.GetLuffPerp(), 400000);

    for (CBasicSail::SailType_t type : {CBasicSail::Spinnaker, CBasicSail::Asym}) {
        CBasicSail spinnaker;
        spinnaker.SetSailType(type);
        spinnaker.SetGirthLoc(CBasicSail::GirthThreeQuarter);
        EXPECT_EQ(spinnaker.GetGirthLoc(), CBasicSail::GirthHalf);
        spinnaker.SetMeasuredGirth(900000);
        EXPECT_EQ(spinnaker.GetLuffPerp(), 900000);
    }
}

// The forced build rebuilds and leaves the enforce-girth and force-update flags as
// they were.
TEST(CBasicSailGirthTargetsTest, BuildWithGirthSizeRestoresItsFlags)
{
    CBasicSail sail;
    sail.SetUsingFinishedLengths(true);
    for (bool enforce : {false, true}) {
        sail.SetEnforceGirth(enforce);
        sail.SetGeomDirty(true);
        sail.BuildWithGirthSize();
        EXPECT_FALSE(sail.IsGeomDirty());
        EXPECT_EQ(sail.GetEnforceGirth(), enforce);
        EXPECT_FALSE(sail.GetForceUpdate());
    }
    // A forced update still pending stays pending.
    sail.SetForceUpdate(true);
    sail.BuildWithGirthSize();
    EXPECT_TRUE(sail.GetForceUpdate());
}

// A factor that is not a number, or infinite, leaves every section and the dirty flag
// alone; a finite one scales the parameter of every section; the roach of a sail with
// battens scales the battens' roach instead, truncated.
TEST(CBasicSailGirthTargetsTest, ScaleParamIgnoresNonFiniteFactors)
{
    CBasicSail sail;
    sail.GetSurface(0.0);
    std::vector<double> cambers;
    for (CSailSection* s : sail.GetSections())
        cambers.push_back(s->GetCamber());
    for (double f : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        sail.ScaleParam(CSailSection::Camber, f);
        EXPECT_FALSE(sail.IsGeomDirty());
        for (size_t i = 0; i < cambers.size(); ++i)
            EXPECT_EQ(sail.GetSections()[i]->GetCamber(), cambers[i]);
    }
    sail.ScaleParam(CSailSection::Camber, 0.5);
    EXPECT_TRUE(sail.IsGeomDirty());
    for (size_t i = 0; i < cambers.size(); ++i)
        EXPECT_DOUBLE_EQ(sail.GetSections()[i]->GetCamber(), cambers[i] * 0.5);

    auto* batten = new CSailBatten(sail);
    batten->SetRoach(1001);
    sail.GetBattenList().push_back(batten);
    const int sectionRoach = sail.GetSections()[2]->GetRoach();
    sail.ScaleParam(CSailSection::Roach, 1.5);
    EXPECT_EQ(batten->GetRoach(), 1501);
    EXPECT_EQ(sail.GetSections()[2]->GetRoach(), sectionRoach);
}

// A stretch wholly above the clew is the given leech as it is; one reaching below it
// starts on the split clew's lower leech.
TEST(CBasicSailGirthTargetsTest, PartialLeechTakesTheLowerLeechBelowTheClew)
{
    CBasicSail sail;
    sail.SetClewPosByLeech(false);
    sail.SetSplitClewEnabled(true);
    sail.SetSplitClewFootLength(100000);
    sail.SetSplitClewClewHeight(90000);
    sail.GetSurface(0.0);
    const int clewZ = sail.GetSplitClewLeechCornerHeight();
    std::vector<Point3i> leech{{300000, 0, clewZ - 50000}, {300000, 0, clewZ + 50000}, {280000, 0, clewZ + 150000}};
    int m = 0;
    std::unique_ptr<Point3i[]> copy(sail.GetPartialLeechPointsAdjustedForSplitClew(leech.data(), 3, m, clewZ, clewZ + 150000));
    ASSERT_EQ(m, 3);
    EXPECT_EQ(copy[1], leech[1]);

    std::unique_ptr<Point3i[]> joined(sail.GetPartialLeechPointsAdjustedForSplitClew(leech.data(), 3, m, 0, clewZ + 150000));
    ASSERT_GT(m, 3);
    EXPECT_EQ(joined[m - 1], leech[2]);
    EXPECT_LE(joined[0].z, clewZ);
    EXPECT_GT(sail.GetSplitClewLowerLeechLength(), 0);
    EXPECT_GT(sail.GetSplitClewUpperLeechLength(), 0);
}

namespace {

int MeasuredGirth(CBasicSail& sail, CBasicSail::GirthLoc_t loc)
{
    CSailMeasure& measure = sail.GetMeasure();
    measure.SetDirty();
    if (sail.GetSailType() == CBasicSail::Spinnaker) {
        const int girths[] = {measure.Get2525Girth(), measure.GetHalfHalfGirth(), measure.Get7575Girth()};
        return girths[loc];
    }
    int girths[3] = {};
    measure.GetStandardGirths(girths[0], girths[1], girths[2]);
    return girths[loc];
}

// Where every patch of the surface as built lies, to tell a rebuild.
std::vector<Point3i> PatchSamples(CBasicSail& sail)
{
    std::vector<Point3i> samples;
    SailSurface& surface = sail.GetSurfaceAsBuilt();
    for (auto it = surface.rbegin(); it != surface.rend(); ++it)
        for (double st : {0.0, 0.5, 1.0})
            samples.push_back((*it)->EvaluateP(st, st));
    return samples;
}

} // namespace

// The girth target read without a rebuild is the sail's measured girth at its location,
// on a main (standard girths) and on a spinnaker (its own girths).
TEST(CBasicSailGirthTargetsTest, GirthWithoutRebuildIsTheMeasuredGirthAtItsLocation)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (referencedesigns::SailKind kind : {referencedesigns::SailKind::Main, referencedesigns::SailKind::Spinnaker}) {
        for (CBasicSail::GirthLoc_t loc :
             {CBasicSail::GirthQuarter, CBasicSail::GirthHalf, CBasicSail::GirthThreeQuarter}) {
            SCOPED_TRACE(std::string(referencedesigns::Name(kind)) + " at " + std::to_string(loc));
            std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
            // A spinnaker's setter only takes half height: a location read from a design
            // is set while the sail is of another type.
            const CBasicSail::SailType_t type = sail->GetSailType();
            sail->SetSailType(CBasicSail::Main);
            sail->SetGirthLoc(loc);
            sail->SetSailType(type);
            sail->GetSurface(0.0);
            const int expected = MeasuredGirth(*sail, loc);
            if (kind == referencedesigns::SailKind::Main) {
                EXPECT_GT(expected, 0);
            }
            EXPECT_EQ(sail->GetGirthNoRebuild(), expected);
            EXPECT_FALSE(sail->IsGeomDirty());
        }
    }
}

// A sail changed since its last build is measured as it was built and stays dirty: the
// surface is the one built before the change, which the next build does replace.
TEST(CBasicSailGirthTargetsTest, GirthWithoutRebuildMeasuresTheSurfaceAlreadyBuilt)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->SetGirthLoc(CBasicSail::GirthHalf);
    sail->GetSurface(0.0);
    const int built = sail->GetGirthNoRebuild();
    const std::vector<Point3i> patches = PatchSamples(*sail);

    sail->ScaleParam(CSailSection::Camber, 2.0);
    ASSERT_TRUE(sail->IsGeomDirty());
    EXPECT_EQ(sail->GetGirthNoRebuild(), built);
    EXPECT_TRUE(sail->IsGeomDirty());
    double girth = 0.0;
    double roach = 0.0;
    sail->GetGirthAndRoachNoRebuild(girth, roach);
    EXPECT_EQ(girth, built);
    EXPECT_TRUE(sail->IsGeomDirty());
    EXPECT_EQ(PatchSamples(*sail), patches);

    sail->GetSurface(0.0);
    EXPECT_NE(PatchSamples(*sail), patches);
}

// Girth and roach on a built sail: the girth is the girth target, the roach the roach
// parameter near half height (between its values at 40 % and 60 %), and the sail stays clean.
TEST(CBasicSailGirthTargetsTest, GirthAndRoachWithoutRebuild)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->GetSurface(0.0);
    double girth = 0.0;
    double roach = -1.0;
    sail->GetGirthAndRoachNoRebuild(girth, roach);
    EXPECT_FALSE(sail->IsGeomDirty());
    EXPECT_EQ(girth, sail->GetGirthNoRebuild());
    EXPECT_TRUE(std::isfinite(roach));
    EXPECT_GE(roach, std::min(sail->GetParamAt(6, 40.0), sail->GetParamAt(6, 60.0)));
    EXPECT_LE(roach, std::max(sail->GetParamAt(6, 40.0), sail->GetParamAt(6, 60.0)));
}
