// Homogeneous NURBS control points: the projection that keeps w, arithmetic over all
// four components, and the archive order x, y, z, w.
#include "geometry/Point4d.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks Point4d results by comparing all four components with exact equality, which works because
// the inputs are chosen to give results a double holds exactly. The tests build points, apply one
// operation and pass the outcome here, while dot, sum and norm are compared directly as scalars.
// The archive test goes further and compares the stored bytes before loading them back.
void expectPoint(const Point4d& p, double x, double y, double z, double w)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
    EXPECT_EQ(p.w, w);
}

} // namespace

TEST(Point4dTest, WeightProjectsAndKeepsW)
{
    expectPoint(Point4d(2, 4, 6, 2).weight(), 1, 2, 3, 2);
}

TEST(Point4dTest, DefaultIsTheZeroAccumulatorOfAWeightedSum)
{
    Point4d sum;
    // Starting from zeros, x becomes 2 * 0.25 + 1 * 0.75 = 1.25, and w is summed the same way.
    sum += Point4d(2, 4, 6, 2) * 0.25;
    sum += Point4d(1, 1, 1, 1) * 0.75;
    expectPoint(sum, 1.25, 1.75, 2.25, 1.25);
}

TEST(Point4dTest, ArithmeticCoversAllFourComponents)
{
    const Point4d a(1, 2, 3, 4);
    const Point4d b(5, 6, 7, 8);
    expectPoint(a + b, 6, 8, 10, 12);
    expectPoint(b - a, 4, 4, 4, 4);
    expectPoint(-a, -1, -2, -3, -4);
    expectPoint(a * b, 5, 12, 21, 32);
    expectPoint(a / 2.0, 0.5, 1, 1.5, 2);
    EXPECT_EQ(a.dot(b), 70.0);
    EXPECT_EQ(a.sum(), 10.0);
    EXPECT_DOUBLE_EQ(Point4d(1, 1, 1, 1).norm(), 2.0);
}

TEST(Point4dTest, ArchiveHoldsFourDoublesInTheOrderXYZW)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << Point4d(1, 2, 3, 0.5);
        // Closed before the bytes are read, so nothing can still wait in the archive.
        ar.Close();
    }
    const std::vector<BYTE> expected = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0,    0x40,
                                        0, 0, 0, 0, 0, 0, 0x08, 0x40, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    EXPECT_EQ(mem.Bytes(), expected);
    CMemFile in(expected.data(), static_cast<UINT>(expected.size()));
    CArchive ar(&in, CArchive::load);
    Point4d p;
    ar >> p;
    expectPoint(p, 1, 2, 3, 0.5);
}
