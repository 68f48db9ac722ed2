// The imported design's record: stored under the 3DM handler's class record with its
// own lines and points, and read back whole.
#include "exchange/CRireVavuruImport3DM.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Load;
using testsupport::Store;

TEST(CRireVavuruImport3DMTest, RecordStandsUnderTheHandlersClassAndReadsBackWhole)
{
    CRireVavuruImport3DM a;
    a.GetLengths()[2] = 400000;
    Point3i fwd[4] = {Point3i(0, 0, 0), Point3i(100, 0, 10), Point3i(200, 0, 10), Point3i(300, 0, 0)};
    BezierCurve curve;
    curve.SetControlPoints(fwd);
    a.SetFootCurves(curve, curve);
    a.GetFootPoints() = {Point3i(1, 2, 3)};
    a.GetSections().push_back({0.5, {Point3i(0, 0, 500), Point3i(1000, 50, 500)}});
    const std::vector<BYTE> stored = Store(a);
    const std::vector<BYTE> head = {0xFF, 0xFF, 2, 0, 15, 0, 'F', 'i', 'l', 'e', 'h', 'a', 'n', 'd', 'l', 'e', 'r', '_', '3', 'd', 'm'};
    EXPECT_EQ(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(head.size())), head);
    // Four lengths, two curves of four points, four point lists, four polyline lists.
    EXPECT_EQ(stored.size(), head.size() + 16 + 2 * 48 + (4 + 4 + 16 + 4) + (4 + 8 + 4 + 24) + 3 * 4);

    CRireVavuruImport3DM b;
    Load(b, stored);
    EXPECT_EQ(Store(b), stored);
    EXPECT_EQ(b.GetFootCurveFwd3D().GetControlPoint(1), Point3i(100, 0, 10));
    ASSERT_EQ(b.GetSections().size(), 1u);
    EXPECT_EQ(b.GetSections()[0].value, 0.5);
}

} // namespace
