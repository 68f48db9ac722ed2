// The sail surface on its patch list: the geodesic entry and the spinnaker flags it
// forwards to its own geodesic.
#include "geometry/SailSurface.h"

#include "geometry/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace surfacetest;

TEST(SailSurfaceTest, ForwardsItsGeodesicAndSpinToItsOwnGeodesic)
{
    class Sail : public SailSurface {
    public:
        bool Spin() const { return m_geodesic.GetSpin(); }
    } sail;
    int n = 0;
    EXPECT_EQ(sail.ComputeGeodesic(Point3i(0, 0, 0), Point3i(100000, 0, 100000), n, 1.0), nullptr);
    EXPECT_EQ(n, 0);

    Build(sail, 2, Outline{}, Flat(5000));
    n = 0;
    std::unique_ptr<Point3i[]> pts(sail.ComputeGeodesic(Point3i(20000, 5000, 20000), Point3i(200000, 5000, 250000), n, 1.0));
    ASSERT_EQ(n, 30);
    EXPECT_EQ(pts[n / 2].y, 5000);

    EXPECT_FALSE(sail.Spin());
    sail.SetSpin(false);
    EXPECT_TRUE(sail.Spin());
}
