// Point grids: sums and joins that copy every row, release, and the text dumps.
#include "geometry/Point3d.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A rows x cols grid whose point (i, j) is (base + i, j, -base).
Point3d** makeGrid(unsigned rows, unsigned cols, double base)
{
    // A grid is an array of row pointers with a separate allocation for each row. The caller owns
    // it and releases it with Point3d::delete_array, passing the same dimensions.
    Point3d** g = new Point3d*[rows];
    for (unsigned i = 0; i < rows; ++i) {
        g[i] = new Point3d[cols];
        for (unsigned j = 0; j < cols; ++j)
            g[i][j] = Point3d(base + i, j, -base);
    }
    return g;
}

// Runs the writer on a temporary file and returns what it wrote. The parameter is a plain function
// pointer, so the lambdas passed in cannot capture and must build their points themselves.
std::string dumped(void (*write)(FILE*))
{
    FILE* f = std::tmpfile();
    write(f);
    // A stream has to be repositioned between writing and reading.
    std::rewind(f);
    std::string text;
    // An int keeps EOF distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

} // namespace

TEST(Point3dGridTest, MergesRowsSideBySideAndColumnsOneBelowTheOther)
{
    Point3d** a = makeGrid(2, 3, 10);
    Point3d** b = makeGrid(2, 3, 20);

    Point3d** row = Point3d::merge_row(a, b, 2, 3);
    for (unsigned j = 0; j < 3; ++j) {
        EXPECT_EQ(row[1][j], a[1][j]);
        EXPECT_EQ(row[1][3 + j], b[1][j]);
    }
    Point3d** column = Point3d::merge_column(a, b, 2, 3);
    EXPECT_EQ(column[0][2], a[0][2]);
    EXPECT_EQ(column[1][2], a[1][2]);
    EXPECT_EQ(column[2][2], b[0][2]);
    EXPECT_EQ(column[3][0], b[1][0]);

    // The optional fifth argument is the column count of b, so the result has 3 + 1 = 4 columns.
    Point3d** wide = Point3d::merge_row(a, b, 2, 3, 1);
    EXPECT_EQ(wide[0][3], b[0][0]);
    // Here the counts are rows of a, rows of b, then shared columns: row 2 of the result is row 0
    // of b.
    Point3d** tall = Point3d::merge_column(a, b, 2, 1, 3);
    EXPECT_EQ(tall[2][1], b[0][1]);

    Point3d** sum = Point3d::add(a, b, 2, 3);
    // (11, 2, -10) + (21, 2, -20) = (32, 4, -30).
    EXPECT_EQ(sum[1][2], Point3d(32, 4, -30));

    // Results own fresh rows: releasing the inputs first leaves them readable.
    Point3d** copy = Point3d::copy_array(a, 2, 3);
    Point3d::delete_array(a, 2, 3);
    Point3d::delete_array(b, 2, 3);
    EXPECT_EQ(copy[1][2], Point3d(11, 2, -10));
    EXPECT_EQ(row[0][4], Point3d(20, 1, -20));
    EXPECT_EQ(column[3][2], Point3d(21, 2, -20));
    // Each result is released with its own merged size, such as 2 x (3 + 3) here, not with that of
    // its inputs.
    Point3d::delete_array(row, 2, 6);
    Point3d::delete_array(column, 4, 3);
    Point3d::delete_array(sum, 2, 3);
    Point3d::delete_array(copy, 2, 3);
    Point3d::delete_array(wide, 2, 4);
    Point3d::delete_array(tall, 3, 3);
}

TEST(Point3dGridTest, EmptyGridsAreAllocatedAndReleased)
{
    // With no rows the source is not needed, yet the result is a real allocation that still has to
    // be released.
    Point3d** none = Point3d::copy_array(nullptr, 0, 5);
    ASSERT_NE(none, nullptr);
    Point3d::delete_array(none, 0, 5);
    Point3d::delete_array(nullptr, 0, 0);
}

TEST(Point3dGridTest, DumpsInFixedFormats)
{
    EXPECT_EQ(dumped([](FILE* f) {
                  Point3d p(1, 2, 3);
                  Point3d::dump(f, &p);
              }),
              "(1.0000, 2.0000, 3.0000) ");
    // The list form prints seven decimals and ends each point with a newline, so 1e-8 shows as
    // zero. The single-point form above prints four decimals and ends with a space.
    EXPECT_EQ(dumped([](FILE* f) {
                  Point3d pts[] = {{1, 2, 3}, {-0.5, 0.25, 1e-8}};
                  Point3d::dump(f, pts, 2);
              }),
              "(1.0000000, 2.0000000, 3.0000000)\n(-0.5000000, 0.2500000, 0.0000000)\n");
    // The grid form puts a space after every point, including the last in a row, before the
    // newline.
    EXPECT_EQ(dumped([](FILE* f) {
                  Point3d** g = makeGrid(2, 2, 1);
                  Point3d::dump(f, g, 2, 2);
                  Point3d::delete_array(g, 2, 2);
              }),
              "(1.0000, 0.0000, -1.0000) (1.0000, 1.0000, -1.0000) \n"
              "(2.0000, 0.0000, -1.0000) (2.0000, 1.0000, -1.0000) \n");
}
