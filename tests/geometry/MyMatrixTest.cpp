// The dense matrix: its column-first sizes, exact messages, cofactor algebra, the
// transforms handed to OpenGL, the mended block and shape checks, and the LU bridge.
#include "geometry/MtlTypes.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Rand.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A matrix of the given size filled row by row.
MyMatrix Matrix(int cols, int rows, std::initializer_list<double> values)
{
    // The size goes in columns first while the values are listed row by row. Nothing compares the
    // two, so the list must not hold more than cols * rows values; a shorter one leaves the
    // remaining elements at zero.
    MyMatrix m(cols, rows);
    int i = 0;
    for (double v : values)
        m.data[i++] = v;
    return m;
}

// Copies the elements in storage order, so the result stays valid after a temporary matrix passed
// in is gone.
std::vector<double> Elements(const MyMatrix& m)
{
    return std::vector<double>(m.data, m.data + m.rows * m.cols);
}

// What a call prints to standard output.
template <class F>
std::string Printed(F&& f)
{
    // Text still waiting in the stdio buffer has to go out before the capture starts, or it would
    // be counted as output of f.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    // Without this flush, what f printed could still sit in the buffer and be missing from the
    // captured string.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

constexpr double kHalfPi = 1.570796326794895;

} // namespace

// The sizes here are not square, so a mix-up of rows and columns shows in the expected values.
TEST(MyMatrixTest, TakesColumnCountFirstAndStoresRowMajor)
{
    MyMatrix m(3, 2);
    EXPECT_EQ(m.rows, 2);
    EXPECT_EQ(m.cols, 3);
    EXPECT_EQ(Elements(m), std::vector<double>(6, 0.0));
    // Access is row first, unlike the constructor: row 1, column 2 with three columns is element 1
    // * 3 + 2 = 5.
    m(1, 2) = 7.0;
    EXPECT_EQ(m.data[5], 7.0);
    m(0, 1, 4.0);
    EXPECT_EQ(m.data[1], 4.0);

    // Resizing also takes columns first and clears the contents: the 7 and the 4 stored above are
    // gone.
    m.size(2, 4);
    EXPECT_EQ(m.rows, 4);
    EXPECT_EQ(m.cols, 2);
    EXPECT_EQ(Elements(m), std::vector<double>(8, 0.0));

    const double src[6] = {1, 2, 3, 4, 5, 6};
    m.from_array(src, 3, 2);
    EXPECT_EQ(m.rows, 2);
    EXPECT_EQ(m.cols, 3);
    EXPECT_EQ(m(1, 0), 4.0);
    // The array returned is a separate block that the caller releases with delete[], here through
    // the unique_ptr.
    std::unique_ptr<double[]> copy(m.to_array());
    EXPECT_EQ(std::vector<double>(copy.get(), copy.get() + 6), std::vector<double>(src, src + 6));
}

TEST(MyMatrixTest, CopiesAreDeepAndAnEmptySourceLeavesNoBlock)
{
    MyMatrix a = Matrix(2, 2, {1, 2, 3, 4});
    MyMatrix b(a);
    b(0, 0) = 9.0;
    EXPECT_EQ(a(0, 0), 1.0);

    MyMatrix c;
    c = a;
    c(1, 1) = 8.0;
    EXPECT_EQ(a(1, 1), 4.0);
    // Assigning through the reference is still a self-assignment; an operator that released its
    // block before copying would lose the values.
    MyMatrix& alias = c;
    c = alias;
    EXPECT_EQ(Elements(c), (std::vector<double>{1, 2, 3, 8}));

    c = MyMatrix();
    EXPECT_EQ(c.rows, 0);
    EXPECT_EQ(c.cols, 0);
    EXPECT_EQ(c.data, nullptr);
}

TEST(MyMatrixTest, PointsBecomeColumnVectors)
{
    // A point becomes three rows by one column, the shape that can stand to the right of a
    // three-column matrix in a product.
    const MyMatrix d(Point3d(1.5, -2.0, 3.25));
    EXPECT_EQ(d.rows, 3);
    EXPECT_EQ(d.cols, 1);
    EXPECT_EQ(Elements(d), (std::vector<double>{1.5, -2.0, 3.25}));
    const MyMatrix i(Point3i(7, -8, 9));
    EXPECT_EQ(Elements(i), (std::vector<double>{7, -8, 9}));
}

TEST(MyMatrixTest, DeterminantsAndCofactorInverses)
{
    EXPECT_EQ(Matrix(2, 2, {1, 2, 3, 4}).determinant(), -2.0);
    EXPECT_EQ(Matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}).determinant(), 1.0);
    // Along the first row: 2 * 4 + 3 * 11 + 1 * 8 = 49. Small whole numbers stay exact in double,
    // so no tolerance is needed.
    EXPECT_EQ(Matrix(3, 3, {2, -3, 1, 2, 0, -1, 1, 4, 5}).determinant(), 49.0);
    EXPECT_EQ(Matrix(4, 4, {1, 0, 2, -1, 3, 0, 0, 5, 2, 1, 4, -3, 1, 0, 5, 0}).determinant(), 30.0);

    // The diagonal holds powers of two, whose reciprocals are exact, so the elements can be
    // compared for equality.
    const MyMatrix inv = Matrix(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, 8}).inverse();
    EXPECT_EQ(Elements(inv), (std::vector<double>{0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125}));

    // A 2x2 inverse stands on 1x1 cofactors.
    const MyMatrix inv2 = Matrix(2, 2, {4, 7, 2, 6}).inverse();
    // The determinant is 4 * 6 - 7 * 2 = 10, and the inverse is {6, -7, -2, 4} divided by it.
    // Tenths have no exact double, hence the tolerance.
    EXPECT_NEAR(inv2(0, 0), 0.6, 1e-15);
    EXPECT_NEAR(inv2(0, 1), -0.7, 1e-15);
    EXPECT_NEAR(inv2(1, 0), -0.2, 1e-15);
    EXPECT_NEAR(inv2(1, 1), 0.4, 1e-15);

    const MyMatrix m = Matrix(4, 4, {1, 0, 2, -1, 3, 0, 0, 5, 2, 1, 4, -3, 1, 0, 5, 0});
    const MyMatrix product = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product(r, c), r == c ? 1.0 : 0.0, 1e-14);

    // The column to drop comes first, then the row: without column 1 and row 0, what remains is 4,
    // 6 and 7, 10.
    EXPECT_EQ(Elements(Matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10}).submatrix(1, 0)),
              (std::vector<double>{4, 6, 7, 10}));
}

TEST(MyMatrixTest, SingularInverseIsReportedAndReturnsTheMatrixItself)
{
    // The second row is twice the first, so the determinant is exactly 0.
    const MyMatrix s = Matrix(3, 3, {1, 2, 3, 2, 4, 6, 1, 1, 1});
    MyMatrix r;
    EXPECT_EQ(Printed([&] { r = s.inverse(); }), "Cannot iverse: determinant = 0");
    // The result is the input unchanged, so a caller cannot tell from its shape that the inversion
    // failed.
    EXPECT_EQ(Elements(r), Elements(s));
}

TEST(MyMatrixTest, SizeMismatchesGiveTheLeftOperandWithTheirExactMessages)
{
    // Both matrices hold six elements, so comparing element counts would not catch the mismatch;
    // rows and columns have to be compared.
    const MyMatrix a = Matrix(3, 2, {1, 2, 3, 4, 5, 6});
    const MyMatrix b = Matrix(2, 3, {1, 1, 1, 1, 1, 1});
    MyMatrix r;

    EXPECT_EQ(Printed([&] { r = a + b; }), "MyMatrix addition: sizes don't match\n");
    EXPECT_EQ(Elements(r), Elements(a));
    // Subtraction returns the left operand just as addition does, but without printing a message.
    EXPECT_EQ(Printed([&] { r = a - b; }), "");
    EXPECT_EQ(Elements(r), Elements(a));
    EXPECT_EQ(Printed([&] { r = a * a; }), "MyMatrix multiplication: sizes don't match");
    EXPECT_EQ(Elements(r), Elements(a));

    // The pointer forms answer a mismatch with null, where the operators hand back the left
    // operand.
    MyMatrix* p = nullptr;
    EXPECT_EQ(Printed([&] { p = a.add(&b); }), "MyMatrix addition: sizes don't match\n");
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Printed([&] { p = a.multiply(&a); }), "MyMatrix multiplication: sizes don't match");
    EXPECT_EQ(p, nullptr);
}

TEST(MyMatrixTest, AlgebraOfMatchingSizes)
{
    const MyMatrix a = Matrix(3, 2, {1, 2, 3, 4, 5, 6});
    const MyMatrix b = Matrix(2, 3, {7, 8, 9, 10, 11, 12});
    EXPECT_EQ(Elements(a + a), (std::vector<double>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(Elements(a - a), std::vector<double>(6, 0.0));
    const MyMatrix ab = a * b;
    EXPECT_EQ(ab.rows, 2);
    EXPECT_EQ(ab.cols, 2);
    // The first element is row 0 of a times column 0 of b: 1 * 7 + 2 * 9 + 3 * 11 = 58.
    EXPECT_EQ(Elements(ab), (std::vector<double>{58, 64, 139, 154}));
    EXPECT_EQ(Elements(a * 0.5), (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3}));

    // Both pointer forms allocate their result, and the caller has to delete it.
    MyMatrix* sum = a.add(&a);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(Elements(*sum), Elements(a + a));
    delete sum;
    MyMatrix* product = a.multiply(&b);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(Elements(*product), Elements(ab));
    delete product;

    const MyMatrix t = a.transpose();
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.cols, 2);
    EXPECT_EQ(Elements(t), (std::vector<double>{1, 4, 2, 5, 3, 6}));

    const MyMatrix sq = Matrix(3, 3, {-5, -1, -3, 2, -7, 0, 1, 1, -9});
    // The diagonal gives -5 - 7 - 9 = -21. The other elements cancel out, so the sum over the
    // whole matrix is the same number.
    EXPECT_EQ(sq.trace(), -21.0);
    EXPECT_EQ(sq.sum(), -21.0);
    // The largest element, not the largest magnitude.
    EXPECT_EQ(Matrix(3, 1, {-5, -1, -3}).find_max(), -1.0);
    // An empty matrix has no first element to start the search from; the answer is 0.
    EXPECT_EQ(MyMatrix().find_max(), 0.0);
}

TEST(MyMatrixTest, InsertsAddsAndSubtractsBlocksAtColumnThenRowOffsets)
{
    MyMatrix m(4, 3);
    // Column 2, row 1 in a matrix four columns wide is element 1 * 4 + 2 = 6, where the block's
    // first value lands.
    m.insert(Matrix(2, 1, {1, 2}), 2, 1);
    EXPECT_EQ(Elements(m), (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0}));
    const MyMatrix ones = Matrix(2, 2, {1, 1, 1, 1});
    // The two-by-two block covers elements 6, 7, 10 and 11; the 1 and 2 already there become 2 and
    // 3.
    m.insert_add(&ones, 2, 1);
    EXPECT_EQ(Elements(m), (std::vector<double>{0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 1, 1}));
    m.insert_subtract(&ones, 0, 0);
    EXPECT_EQ(Elements(m), (std::vector<double>{-1, -1, 0, 0, -1, -1, 2, 3, 0, 0, 1, 1}));
}

TEST(MyMatrixTest, OversizedOrMisplacedBlockIsReportedAndLeavesTheMatrixUnchanged)
{
    const MyMatrix original = Matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const MyMatrix block = Matrix(2, 2, {10, 20, 30, 40});
    struct Case {
        int col;
        int row;
    };
    // (2, 2) is too large by one in each direction; negative offsets would land before
    // the block.
    for (const Case c : {Case{2, 2}, Case{2, 0}, Case{0, 2}, Case{-1, 0}, Case{0, -1}}) {
        // The trace names the offsets in a failure message, since the cases share the same lines.
        SCOPED_TRACE(testing::Message() << "col " << c.col << " row " << c.row);
        MyMatrix m(original);
        EXPECT_EQ(Printed([&] { m.insert(block, c.col, c.row); }),
                  "Error: the MyMatrix you want to insert is too large");
        EXPECT_EQ(Printed([&] { m.insert_add(&block, c.col, c.row); }),
                  "Error: the MyMatrix you want to insert is too large");
        EXPECT_EQ(Printed([&] { m.insert_subtract(&block, c.col, c.row); }),
                  "Error: the MyMatrix you want to insert is too large");
        // One comparison covers the three calls: a block partly written before its bounds check
        // would show up here.
        EXPECT_EQ(Elements(m), Elements(original));
    }
}

TEST(MyMatrixTest, ColumnVectorCopiesThreeRowsAndChecksTheShapeFirst)
{
    const MyMatrix m = Matrix(2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The result has as many rows as the source, but just the first three are copied: column 1
    // holds 2, 4, 6, 8, 10, and the last two come out as 0.
    const MyMatrix v = m.colVector(1);
    EXPECT_EQ(v.rows, 5);
    EXPECT_EQ(v.cols, 1);
    EXPECT_EQ(Elements(v), (std::vector<double>{2, 4, 6, 0, 0}));

    // Too few rows or a column that does not exist: nothing is read.
    EXPECT_EQ(Elements(Matrix(2, 2, {1, 2, 3, 4}).colVector(0)), (std::vector<double>{0, 0}));
    EXPECT_EQ(Elements(m.colVector(2)), std::vector<double>(5, 0.0));
    EXPECT_EQ(Elements(m.colVector(-1)), std::vector<double>(5, 0.0));

    MyMatrix w(3, 3);
    // The point runs down column 2, which is elements 2, 5 and 8 of the row-major block.
    w.setColVector(2, Point3d(1, 2, 3));
    EXPECT_EQ(Elements(w), (std::vector<double>{0, 0, 1, 0, 0, 2, 0, 0, 3}));
}

TEST(MyMatrixTest, QuadVectorDividesByTheFourthElementOfFourVectorsOnly)
{
    const Point3d vert = Matrix(1, 4, {2, 4, 6, 2}).GetQuadVector();
    EXPECT_EQ(vert, Point3d(1, 2, 3));
    const Point3d horiz = Matrix(4, 1, {3, 6, 9, 3}).GetQuadVector();
    EXPECT_EQ(horiz, Point3d(1, 2, 3));
    // A fourth element of zero gives the origin instead of a division by zero.
    EXPECT_EQ(Matrix(1, 4, {2, 4, 6, 0}).GetQuadVector(), Point3d(0, 0, 0));
    // Four elements in another shape, and vectors too short to hold a fourth element.
    EXPECT_EQ(Matrix(2, 2, {2, 4, 6, 2}).GetQuadVector(), Point3d(0, 0, 0));
    EXPECT_EQ(Matrix(1, 3, {2, 4, 6}).GetQuadVector(), Point3d(0, 0, 0));
    EXPECT_EQ(MyMatrix().GetQuadVector(), Point3d(0, 0, 0));
    // Reading a built vector gives the point back unchanged, so the builders and the division by
    // the fourth element have to agree.
    EXPECT_EQ(MyMatrix::BuildVertVector(Point3d(5, 6, 7)).GetQuadVector(), Point3d(5, 6, 7));
    EXPECT_EQ(MyMatrix::BuildHorizVector(Point3d(5, 6, 7)).GetQuadVector(), Point3d(5, 6, 7));
}

TEST(MyMatrixTest, NormOfAColumnVectorAndTheMessageForAnyOtherShape)
{
    EXPECT_EQ(Matrix(1, 2, {3, 4}).norm(), 5.0);
    // Starting at -1 shows that the 0 checked below came from the call.
    double n = -1.0;
    EXPECT_EQ(Printed([&] { n = Matrix(2, 1, {3, 4}).norm(); }),
              "Error: MyMatrix::norm() Matrix Not column Vector\n ");
    EXPECT_EQ(n, 0.0);
}

TEST(MyMatrixTest, PrintsEachElementWithTwoBlanksAndARowBreak)
{
    // Six decimals are printed whatever the value. The two blanks also follow the last element of
    // a row, and one more line break closes the matrix.
    const MyMatrix m = Matrix(2, 2, {1, -2.5, 3.125, 4e6});
    const char* expected = "1.000000  -2.500000  \n3.125000  4000000.000000  \n\n";
    EXPECT_EQ(Printed([&] { m.printout(); }), expected);

    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    m.printout(f);
    // The stream was just written to; it must be repositioned before it can be read, and this also
    // returns to the start.
    std::rewind(f);
    char buf[128] = {};
    const size_t n = std::fread(buf, 1, sizeof(buf) - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), expected);
}

TEST(MyMatrixTest, RandomMatrixKeepsTheFirstElementAtZero)
{
    // The clock is read on both sides of the call. If the two agree, the seed is known and the
    // values can be replayed; if the second changed between them, the range checks above the
    // replay still apply.
    const unsigned before = static_cast<unsigned>(std::time(nullptr));
    const MyMatrix m = MyMatrix::rand(2, 2);
    const unsigned after = static_cast<unsigned>(std::time(nullptr));
    EXPECT_EQ(m(0, 0), 0.0);
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(m.data[i], 0.0);
        EXPECT_LE(m.data[i], 0.001);
    }
    // Seeded with the clock, drawn from the platform's 15-bit sequence.
    if (before == after) {
        // The replay begins at element 1 because element 0 takes no draw: the first number of the
        // sequence belongs to data[1].
        platform::srand(before);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(m.data[i], platform::rand() / 32767.0 * 0.001);
    }
}

TEST(MyMatrixTest, TransformsPointsThreeByThreeAndAffineFourByFour)
{
    // A quarter turn about z takes (x, y) to (-y, x), so (1, 2) becomes (-2, 1) and z stays 3.
    const MyMatrix rot = Matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_EQ(rot * Point3d(1, 2, 3), Point3d(-2, 1, 3));
    EXPECT_EQ(rot * Point3i(1, 2, 3), Point3i(-2, 1, 3));
    // Truncation toward zero, not rounding.
    EXPECT_EQ(Matrix(3, 3, {0.5, 0, 0, 0, -0.5, 0, 0, 0, 1}) * Point3i(3, 3, 3), Point3i(1, -1, 3));

    // The offsets sit in the fourth column, and the point counts as having a fourth coordinate of
    // 1: 10 + 1 * 1 = 11.
    const MyMatrix move = MyMatrix::BuildTranslation(Point3d(1, 2, 3));
    EXPECT_EQ(move * Point3i(10, 20, 30), Point3i(11, 22, 33));
    EXPECT_EQ(move * Point3d(10, 20, 30), Point3d(11, 22, 33));

    // 1.5 truncates to 1 before 0.7 is added, and 1.7 truncates again: 1, not 2.
    MyMatrix m = MyMatrix::BuildIdentity();
    m(0, 0) = 0.5;
    m(0, 3) = 0.7;
    EXPECT_EQ((m * Point3i(3, 0, 0)).x, 1);

    // No division by the fourth row.
    MyMatrix projective = MyMatrix::BuildIdentity();
    projective(3, 3) = 2.0;
    EXPECT_EQ(projective * Point3d(2, 4, 6), Point3d(2, 4, 6));

    // A matrix that is neither three by three nor four by four gives the origin for both kinds of
    // point.
    EXPECT_EQ(Matrix(2, 2, {1, 2, 3, 4}) * Point3d(1, 1, 1), Point3d(0, 0, 0));
    EXPECT_EQ(Matrix(2, 2, {1, 2, 3, 4}) * Point3i(1, 1, 1), Point3i(0, 0, 0));
}

TEST(MyMatrixTest, GLMatrixIsTheColumnMajorCopy)
{
    MyMatrix t = MyMatrix::BuildTranslation(Point3d(1, 2, 3));
    // The pointer leads to an array inside the matrix itself, so it must not be freed or used
    // after the matrix is gone. In column order the translation moves from elements 3, 7, 11 to
    // 12, 13, 14.
    const double* gl = t.GetGLMatrix();
    EXPECT_EQ(gl, t.glMatrix);
    EXPECT_EQ(std::vector<double>(gl, gl + 16),
              (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));

    MyMatrix small = Matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The marker shows that a matrix of another size leaves the array as it was: the 42 survives
    // the call.
    small.glMatrix[0] = 42.0;
    EXPECT_EQ(small.GetGLMatrix(), small.glMatrix);
    EXPECT_EQ(small.glMatrix[0], 42.0);
}

TEST(MyMatrixTest, BuildsRotationScaleProjectionOrthoAndLookAt)
{
    // The axis has length 2, yet the point is turned without being stretched, so only the axis
    // direction counts.
    const Point3d turned = MyMatrix::BuildRotation(Point3d(0, 0, 2), kHalfPi) * Point3d(1, 0, 0);
    // The literal falls 1.6e-15 short of pi/2, and the cosine keeps the difference.
    EXPECT_NEAR(turned.x, 0.0, 1e-14);
    EXPECT_NEAR(turned.y, 1.0, 1e-14);
    EXPECT_NEAR(turned.z, 0.0, 1e-14);

    EXPECT_EQ(Elements(MyMatrix::BuildScale(Point3d(2, 3, 4))),
              (std::vector<double>{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Elements(MyMatrix::BuildScale(5.0)), Elements(MyMatrix::BuildScale(Point3d(5, 5, 5))));

    // With the near plane at 1 and the far plane at 3, the z row is (3 + 1) / (1 - 3) = -2 and 2 *
    // 3 * 1 / (1 - 3) = -3.
    const MyMatrix p = MyMatrix::BuildProjectionMatrix(90.0, 2.0, 1.0, 3.0);
    // Dividing by 360 rather than 180 takes half the field of view. The elements are compared
    // exactly, so another literal for pi or another order of operations could break the match in
    // the last bits.
    const double f = 1.0 / std::tan(90.0 * 3.14159265358979 / 360.0);
    EXPECT_EQ(Elements(p), (std::vector<double>{f / 2.0, 0, 0, 0, 0, f, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0}));

    // The z row keeps its sign.
    EXPECT_EQ(Elements(MyMatrix::BuildOrtho(Point3d(0, 0, 0), Point3d(2, 4, 8))),
              (std::vector<double>{1, 0, 0, -1, 0, 0.5, 0, -1, 0, 0, 0.25, -1, 0, 0, 0, 1}));

    // F runs from the target back to the eye: x comes out mirrored against the common
    // look-at, and the target lands on +z.
    const MyMatrix look = MyMatrix::BuildLookAtMatrix(Point3d(0, 0, 5), Point3d(0, 0, 0), Point3d(0, 2, 0));
    // The up vector has length 2 but its row comes out with length 1. In the z row the eye gives
    // -5 + 5 = 0.
    EXPECT_EQ(Elements(look), (std::vector<double>{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 5, 0, 0, 0, 1}));
    EXPECT_EQ(look * Point3d(0, 0, 5), Point3d(0, 0, 0));
    EXPECT_EQ(look * Point3d(0, 0, 0), Point3d(0, 0, 5));
}

TEST(MyMatrixTest, LuSolveAndInverseAgreeWithTheCofactorForms)
{
    // With the identity on the left, the solution is the right-hand side itself, passed as a
    // single column.
    const MyMatrix x = MyMatrix::luSolve(Matrix(2, 2, {1, 0, 0, 1}), Matrix(1, 2, {5, 7}));
    EXPECT_EQ(x.rows, 2);
    EXPECT_EQ(x.cols, 1);
    EXPECT_EQ(Elements(x), (std::vector<double>{5, 7}));

    const MyMatrix a = Matrix(4, 4, {1, 0, 2, -1, 3, 0, 0, 5, 2, 1, 4, -3, 1, 0, 5, 0});
    const MyMatrix lu = MyMatrix::luInverse(a);
    const MyMatrix cof = a.inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(lu.data[i], cof.data[i], 1e-14);

    const MyMatrix b = Matrix(1, 4, {1, 2, 3, 4});
    const MyMatrix solved = MyMatrix::luSolve(a, b);
    // Multiplying back checks the solution without having to know it beforehand.
    const MyMatrix back = a * solved;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(back.data[i], b.data[i], 1e-13);
}

TEST(MyMatrixTest, LuSolvesALargeSystem)
{
    const int n = 60;
    MyMatrix a(n, n);
    MyMatrix b(1, n);
    // A fixed seed makes the same system on each run.
    platform::srand(7);
    for (int i = 0; i < n * n; ++i)
        a.data[i] = platform::rand() / 32767.0 - 0.5;
    for (int i = 0; i < n; ++i) {
        // The other 59 elements of a row are at most 0.5 in size, 29.5 together, while the
        // diagonal is at least 59.5. It outweighs its row, so the matrix cannot be singular.
        a(i, i) += n;
        b.data[i] = i;
    }
    const MyMatrix x = MyMatrix::luSolve(a, b);
    const MyMatrix residual = a * x - b;
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(residual.data[i], 0.0, 1e-11);
}

TEST(MyMatrixTest, LuOfASingularMatrixGivesNonFiniteElementsAndBadShapesGiveNothing)
{
    // Elimination leaves an exact zero pivot: 4 - 2 * 2 = 0. Unlike inverse(), luInverse does not
    // hand back its input here, so callers have to test the elements for being finite.
    const MyMatrix singular = Matrix(2, 2, {1, 2, 2, 4});
    const MyMatrix inv = MyMatrix::luInverse(singular);
    // The loop below reads four elements, so a result of another size has to end the test first.
    ASSERT_EQ(inv.rows, 2);
    bool nonFinite = false;
    for (int i = 0; i < 4; ++i)
        nonFinite = nonFinite || !std::isfinite(inv.data[i]);
    EXPECT_TRUE(nonFinite);

    // The three cases are a matrix that isn't square, a right-hand side with three rows against
    // two, and one with two columns. The empty result is how a caller recognises them.
    EXPECT_EQ(MyMatrix::luInverse(Matrix(3, 2, {1, 2, 3, 4, 5, 6})).rows, 0);
    EXPECT_EQ(MyMatrix::luSolve(Matrix(2, 2, {1, 0, 0, 1}), Matrix(1, 3, {1, 2, 3})).rows, 0);
    EXPECT_EQ(MyMatrix::luSolve(Matrix(2, 2, {1, 0, 0, 1}), Matrix(2, 2, {1, 2, 3, 4})).rows, 0);
}

TEST(MyMatrixTest, CopiesToAndFromTheLibraryShapesOnlyWhenTheyMatch)
{
    const MyMatrix a = Matrix(3, 2, {1, 2, 3, 4, 5, 6});
    // The library's matrix takes rows first, so (2, 3) here has the same shape as Matrix(3, 2,
    // ...).
    mtl::row_matrix lib(2, 3);
    a.copyMtl(lib);
    EXPECT_EQ(lib(1, 0), 4.0);
    EXPECT_EQ(Elements(MyMatrix::fromMtl(lib)), Elements(a));

    // Three rows by two columns also make six elements, but the shape differs, so the target keeps
    // its zeros.
    mtl::row_matrix wrong(3, 2);
    a.copyMtl(wrong);
    EXPECT_EQ(wrong(1, 0), 0.0);

    const MyMatrix col = Matrix(1, 3, {7, 8, 9});
    mtl::dense1D v(3);
    col.copyMtl(v);
    EXPECT_EQ(v[2], 9.0);
    const MyMatrix back = MyMatrix::fromMtl(v);
    EXPECT_EQ(back.cols, 1);
    EXPECT_EQ(Elements(back), Elements(col));

    mtl::dense1D shorter(2);
    col.copyMtl(shorter);
    EXPECT_EQ(shorter[0], 0.0);
    // A two-by-three matrix is no column vector, so v keeps the 7 from the earlier copy instead of
    // taking the 1 that a starts with.
    a.copyMtl(v);
    EXPECT_EQ(v[0], 7.0);
}

#if defined(QUORR_CHECKS)
// Debug builds stop at an element outside the matrix instead of reading past its block.
TEST(MyMatrixDeathTest, ElementOutsideTheMatrixStopsADebugBuild)
{
    // Two columns and three rows allow rows 0 to 2 and columns 0 to 1, so row 3 is the first one
    // past the end and column -1 of row 0 lies before the block.
    MyMatrix m(2, 3);
    EXPECT_DEATH(m(3, 0) = 1.0, "precondition failed");
    EXPECT_DEATH(m(0, -1) = 1.0, "precondition failed");
}
#endif
