// The middle of the sail: its centre line, the mid foot and mid head points and the
// vertical girth, on the reference sails and on sails whose sections reach past the foot
// or the head.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/BezierChain.h"
#include "geometry/BezierCurve.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using referencedesigns::SailKind;

double MaxLineLength(CBasicSail& sail)
{
    double length = 0.0;
    for (BezierCurve* curve : sail.GetMaxBCurve().GetCurve())
        length += curve->Length();
    return length;
}

// A section of the given camber at a height fraction below 0 or above 1.
void AddSectionAt(CBasicSail& sail, double camber, double draft, double position)
{
    sail.InsertSection(new CSailSection(sail, camber, draft, 0.0, 10.0, 5.0, position, 0));
}

TEST(CBasicSailMidlineTest, TheSpinnakersCentreLineRunsUpItsMaximumDepthLine)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    spin->GetSurface(0.0);
    EXPECT_EQ(spin->GetMidlineAt(0.0), spin->GetMidFootPoint());
    EXPECT_EQ(spin->GetMidlineAt(1.0), spin->GetMidHeadPoint());
    EXPECT_EQ(spin->GetMidFootPoint(), spin->GetMaxBCurve().GetCurve().front()->GetControlPoint(0));
    EXPECT_EQ(spin->GetMidHeadPoint(), spin->GetMaxBCurve().GetCurve().back()->GetControlPoint(3));
    // A symmetric spinnaker is deepest mid-chord all the way up.
    const int middle = (spin->GetOrigin(MAST_MAX_BEND).x + spin->GetClewSurface().x) / 2;
    int below = -1;
    for (double pos : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const Point3i p = spin->GetMidlineAt(pos);
        EXPECT_NEAR(p.x, middle, 5) << pos;
        EXPECT_GT(p.z, below) << pos;
        below = p.z;
    }
    EXPECT_EQ(spin->GetVerticalGirth(), static_cast<int>(MaxLineLength(*spin) + 0.5));

    // Any other sail's mid head is its head as its girths take it.
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    main->GetSurface(0.0);
    EXPECT_EQ(main->GetMidHeadPoint(), main->GetHead(false, MAST_MAX_BEND));
}

// Sections below the foot or above the head carry the surface past them; the centre line
// and the vertical girth still end on the foot and the head.
TEST(CBasicSailMidlineTest, SectionsBeyondFootAndHeadEndTheMiddleOnTheEdges)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Case {
        SailKind kind;
        double position;
        double camber;
        double draft;
    };
    const Case cases[] = {
        {SailKind::Spinnaker, -0.1, 18.0, 50.0},
        {SailKind::Spinnaker, 1.1, 18.0, 50.0},
        {SailKind::Main, -0.1, 10.0, 40.0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CBasicSail> plain = boat.Sail(c.kind);
        plain->GetSurface(0.0);
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        AddSectionAt(*sail, c.camber, c.draft, c.position);
        sail->GetSurface(0.0);
        ASSERT_TRUE(c.position < 0 ? sail->HasNegSections() : sail->HasHighSections());
        // Within a percent of the sail without the extra section, though the surface
        // runs a tenth of the luff further.
        EXPECT_NEAR(sail->GetVerticalGirth(), plain->GetVerticalGirth(), 0.01 * plain->GetVerticalGirth())
            << c.position;
        if (c.kind == SailKind::Spinnaker) {
            EXPECT_GT(MaxLineLength(*sail), 1.05 * sail->GetVerticalGirth()) << c.position;
        }
        if (c.kind == SailKind::Spinnaker && c.position < 0) {
            const Point3i foot = sail->GetMidlineAt(0.0);
            EXPECT_EQ(sail->GetMidFootPoint(), foot);
            EXPECT_NEAR(foot.z, sail->GetMaxCurveFootIntersect().z, 2);
            EXPECT_GT(foot.z, sail->GetMaxBCurve().GetCurve().front()->GetControlPoint(0).z);
        }
    }
}

} // namespace
