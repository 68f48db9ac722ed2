// Rotation matrices of quaternions: the general form normalises, the unit form does not.
#include "geometry/quaternion.h"

#include "geometry/Point3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<double> QuatElements(const QuatMatrix4& m)
{
    return std::vector<double>(m.m, m.m + 16);
}

const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(quaternionTest, IdentityFromTheUnitDefaultAndFromTheZeroQuaternion)
{
    EXPECT_EQ(QuatElements(unitquaternion().GetRotationMatrix()), kIdentity);
    EXPECT_EQ(QuatElements(quaternion(0, 0, 0, 0).GetRotationMatrix()), kIdentity);
    EXPECT_EQ(QuatElements(quaternion().GetRotationMatrix()), kIdentity);
}

TEST(quaternionTest, QuarterTurnAboutZIsRowMajorWithZeroTranslation)
{
    const double h = std::sqrt(0.5);
    const quaternion general(h, 0, 0, h);
    const unitquaternion unit(h, 0, 0, h);
    const std::vector<double> expected = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const quaternion* q : {&general, static_cast<const quaternion*>(&unit)}) {
        const QuatMatrix4 m = q->GetRotationMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m.m[i], expected[i], 1e-15) << "element " << i;
    }
}

TEST(quaternionTest, OnlyTheGeneralFormNormalises)
{
    // (2, 0, 0, 2) is the quarter turn about z scaled by 2*sqrt(2).
    const QuatMatrix4 general = quaternion(2, 0, 0, 2).GetRotationMatrix();
    EXPECT_EQ(general(0, 1), -1.0);
    EXPECT_EQ(general(1, 0), 1.0);
    EXPECT_EQ(general(0, 0), 0.0);

    // Through the base, the unit form takes s = 2 as it stands: 1 - 2*4 = -7 on the
    // diagonal and 2*(0 - 4) = -8 off it.
    const std::unique_ptr<quaternion> unit = std::make_unique<unitquaternion>(2, 0, 0, 2);
    const QuatMatrix4 m = unit->GetRotationMatrix();
    EXPECT_EQ(m(0, 0), -7.0);
    EXPECT_EQ(m(0, 1), -8.0);
    EXPECT_EQ(m(1, 0), 8.0);
    EXPECT_EQ(m(2, 2), 1.0);
    EXPECT_EQ(m(3, 3), 1.0);
}

TEST(quaternionTest, ProductsTurnOneRotationAfterTheOtherAndAxesNeedNoUnitLength)
{
    const double h = std::sqrt(0.5);
    // A quarter turn about z from an axis of length 3.
    const unitquaternion quarter(std::acos(-1.0) / 2.0, Point3d(0, 0, 3));
    EXPECT_DOUBLE_EQ(quarter.w, h);
    EXPECT_DOUBLE_EQ(quarter.z, h);
    EXPECT_EQ(quarter.x, 0.0);
    // Two quarter turns make a half turn: w = h*h - h*h, z = h*h + h*h.
    const quaternion half = quarter * quarter;
    EXPECT_NEAR(half.w, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(half.z, 1.0);
    // The vector part's cross term: i (x) j = k, and j (x) i = -k.
    const quaternion i(0, 1, 0, 0), j(0, 0, 1, 0);
    EXPECT_EQ((i * j).z, 1.0);
    EXPECT_EQ((j * i).z, -1.0);
    quaternion inPlace = i;
    inPlace *= j;
    EXPECT_EQ(inPlace.z, 1.0);
    EXPECT_EQ(inPlace.w, 0.0);

    quaternion q(2, 0, 0, 2);
    q.normalise();
    EXPECT_DOUBLE_EQ(q.w, h);
    EXPECT_DOUBLE_EQ(q.z, h);
    quaternion zero(0, 0, 0, 0);
    zero.normalise();
    EXPECT_EQ(zero.w, 0.0);
    // No axis: no turn.
    const unitquaternion none(1.0, Point3d(0, 0, 0));
    EXPECT_EQ(none.w, 1.0);
}
