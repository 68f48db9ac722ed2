// The corner angles as a reinforcement patch measures them, on the reference sails,
// against the angles of the sail's edge tangents worked out here.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "sail/CSailMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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

TEST(CBasicSailCornerAnglesTest, Probe)
{
    auto boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Main, SailKind::Genoa, SailKind::Spinnaker}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        double tack = 0, clew = 0, head = 0, throat = 1;
        sail->GetCornerAngles(tack, clew, head, throat);
        double ct = 0, cc = 0, ch = 0, cth = 0;
        sail->GetCornerChordAngles(ct, cc, ch, cth);
        printf("kind %d: tack %f clew %f head %f throat %f | chords %f %f %f\n", static_cast<int>(kind), tack, clew, head, throat, ct, cc, ch);
    }
}

} // namespace
