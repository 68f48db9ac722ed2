// A cut's copy forms, its depth function, its order down a zone, and its record at
// every schema.
#include "cutting/zones/CSailCut.h"

#include "CurveRecordItems.h"
#include "platform/Archive.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Every field of a cut, so that a comparison names the one that differs.
std::string Describe(const CSailCut& c)
{
    std::ostringstream s;
    s << "ends " << c.GetTop() << ' ' << c.GetBottom() << ' ' << c.GetLeft() << ' ' << c.GetRight()
      << " | user " << c.IsUserCurved() << ' ' << c.GetDepth() << ' ' << c.GetPosition() << " | custom "
      << c.IsUserCustomCurved();
    for (int i = 0; i < c.GetCustomCurve().GetNumPoints(); ++i)
        s << ' ' << testsupport::Str(c.GetCustomCurve().GetPoint(i));
    s << " | bezier " << c.IsBezierCurved() << ' ' << testsupport::Str(c.GetT1()) << ' '
      << testsupport::Str(c.GetT2()) << ' ' << testsupport::Str(c.GetBezierMidPoint()) << ' '
      << c.GetBezierMidHandleLength() << " | function " << c.GetUsesDepthFunction();
    for (const Point2d& p : c.GetDepthFunction())
        s << ' ' << testsupport::Str(p);
    return s.str();
}

// A cut with no field at its default.
CSailCut Shaped()
{
    CSailCut c(1.0, 2.0, 3.0, 4.0);
    c.SetUserCurved(true);
    c.SetDepth(5.0);
    c.SetPosition(0.6);
    c.SetUserCustomCurved(true);
    Point2d bow[2] = {Point2d(0.0, 1.0), Point2d(1.0, 2.0)};
    c.GetCustomCurve().SetPoints(bow, 2, false);
    c.SetBezierCurved(true);
    c.SetT1(Point2d(0.3, 0.1));
    c.SetT2(Point2d(0.7, 0.2));
    c.SetBezierMidPoint(Point2d(0.4, 0.07));
    c.SetBezierMidHandleLength(0.25);
    c.SetUsesDepthFunction(true);
    c.SetDepthFunction({Point2d(0.0, 0.0), Point2d(1.0, 9.0)});
    return c;
}

// A record of the schema with the fields that schema has, valued as Shaped's.
std::vector<BYTE> CutRecord(UINT schema)
{
    return testsupport::StoreWith([schema](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailCut", schema);
        ar << 1.0 << 2.0 << 3.0 << 4.0;
        WriteCurveItems(ar, schema);
        if (schema > 3)
            ar << true;
        if (schema > 4)
            ar << 0.25 << Point2d(0.4, 0.07);
    });
}

} // namespace

TEST(CSailCutTest, NewCutHasTheDefaultCurves)
{
    const CSailCut c(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(c.GetTopLeft(), Point2d(0.1, 0.3));
    EXPECT_EQ(c.GetBottomRight(), Point2d(0.2, 0.4));
    CSailCut expected;
    expected.SetTopLeft(Point2d(0.1, 0.3));
    expected.SetBottomRight(Point2d(0.2, 0.4));
    EXPECT_EQ(Describe(c), Describe(expected));
    EXPECT_EQ(Describe(CSailCut()), "ends 0 0 0 0 | user 0 0 0.5 | custom 0 (0, 0) (0.5, 0) (1, 0) | bezier 0 "
                                    "(0.2, 0.05) (0.8, 0.05) (0.5, 0.05) 0.15 | function 0");
}

// The copy constructor keeps the Bezier form and depth function only; assignment
// takes everything; CopyCurveData everything but the ends; InitCurvesDefault resets
// the curves but keeps the ends and the depth-function points.
TEST(CSailCutTest, EachCopyFormTakesItsOwnFields)
{
    const CSailCut source = Shaped();

    const CSailCut copied(source);
    CSailCut expected = source;
    expected.SetUserCurved(false);
    expected.SetDepth(0.0);
    expected.SetPosition(0.5);
    expected.SetUserCustomCurved(false);
    Point2d flat[3] = {Point2d(0.0, 0.0), Point2d(0.5, 0.0), Point2d(1.0, 0.0)};
    expected.GetCustomCurve().SetPoints(flat, 3, false);
    EXPECT_EQ(Describe(copied), Describe(expected));

    CSailCut assigned;
    assigned = source;
    EXPECT_EQ(Describe(assigned), Describe(source));
    assigned = assigned;
    EXPECT_EQ(Describe(assigned), Describe(source));

    CSailCut curveOnly(10.0, 20.0, 30.0, 40.0);
    curveOnly.CopyCurveData(source);
    expected = source;
    expected.SetTopLeft(Point2d(10.0, 30.0));
    expected.SetBottomRight(Point2d(20.0, 40.0));
    EXPECT_EQ(Describe(curveOnly), Describe(expected));

    CSailCut reset = source;
    reset.InitCurvesDefault();
    expected = CSailCut(1.0, 2.0, 3.0, 4.0);
    expected.SetDepthFunction(source.GetDepthFunction());
    EXPECT_EQ(Describe(reset), Describe(expected));
}

TEST(CSailCutTest, DepthFunctionInterpolatesInsideItsRangeAndIsZeroOutside)
{
    const std::vector<Point2d> twoSegments = {Point2d(0.2, 10.0), Point2d(0.6, 30.0), Point2d(1.0, 0.0)};
    struct Case {
        std::vector<Point2d> function;
        double t;
        double depth;
    } cases[] = {
        {{}, 0.5, 0.0},
        {{Point2d(0.0, 7.0)}, 0.0, 0.0},  // one point gives no depth anywhere
        {twoSegments, 0.2, 10.0},         // the first x belongs to the range
        {twoSegments, 0.4, 20.0},
        {twoSegments, 0.6, 30.0},         // a shared x belongs to the next segment
        {twoSegments, 0.7, 22.5},
        {twoSegments, 1.0, 0.0},          // the last x does not
        {twoSegments, 0.1, 0.0},
        {twoSegments, 1.5, 0.0},
    };
    for (const Case& c : cases) {
        CSailCut cut;
        cut.SetDepthFunction(c.function);
        EXPECT_DOUBLE_EQ(cut.GetDepthFromDepthFunctionAtT(c.t), c.depth) << c.t << " over " << c.function.size();
    }
}

TEST(CSailCutTest, OrdersCutsByTheirSecondEnd)
{
    // (bottom, right) of this cut, (bottom, left) of the other.
    struct Case {
        double bottom, right, otherBottom, otherLeft;
        bool above;
    } cases[] = {
        {60.0, 0.0, 40.0, 0.0, true},   // further down the bottom edge
        {40.0, 0.0, 60.0, 0.0, false},
        {40.0, 0.0, 40.0, 0.0, false},
        {40.0, 0.0, 0.0, 10.0, true},   // on the bottom edge above one from the left edge
        {40.0, 0.0, 0.0, 0.0, false},
        {0.0, 30.0, 40.0, 0.0, true},   // ending on the right edge above any on the bottom
        {0.0, 30.0, 0.0, 10.0, false},
        {0.0, 0.0, 40.0, 0.0, false},
        {0.0, 30.0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        const CSailCut cut(0.0, c.bottom, 0.0, c.right);
        const CSailCut other(0.0, c.otherBottom, c.otherLeft, 99.0);
        EXPECT_EQ(cut.gt_vert(other), c.above) << c.bottom << ' ' << c.right << " / " << c.otherBottom << ' '
                                               << c.otherLeft;
    }
}

// ---- The cut's record -----------------------------------------------------------------

TEST(CSailCutRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailCut cut;
    EXPECT_EQ(testsupport::Store(cut), testsupport::Golden("cutting/CSailCut_default.bin"));
}

// The mid handle length stands before the mid point, and the depth function is not
// stored: a cut with one stores the same record as without.
TEST(CSailCutRecordTest, StoresTheCurrentSchemaWithoutTheDepthFunction)
{
    CSailCut cut = Shaped();
    EXPECT_EQ(testsupport::Store(cut), CutRecord(5));
    cut.SetUsesDepthFunction(false);
    cut.SetDepthFunction({});
    EXPECT_EQ(testsupport::Store(cut), CutRecord(5));
}

// Each schema reads what it has and leaves the rest as it was; schemas 2 and 3 set the
// handles back to their defaults, schema 1 keeps the ones the cut had; the depth
// function is never read.
TEST(CSailCutRecordTest, EachSchemaReadsItsFieldsAndLeavesTheRest)
{
    for (UINT schema = 1; schema <= 5; ++schema) {
        CSailCut before;
        before.SetT1(Point2d(0.11, 0.12));
        before.SetT2(Point2d(0.13, 0.14));
        before.SetBezierMidPoint(Point2d(0.9, 0.8));
        before.SetUsesDepthFunction(true);
        before.SetDepthFunction({Point2d(0.0, 3.0), Point2d(1.0, 4.0)});

        CSailCut loaded;
        loaded = before;
        testsupport::Load(loaded, CutRecord(schema));

        const CSailCut shaped = Shaped();
        CSailCut expected = before;
        expected.SetTopLeft(shaped.GetTopLeft());
        expected.SetBottomRight(shaped.GetBottomRight());
        if (schema > 1) {
            expected.SetUserCurved(true);
            expected.SetDepth(5.0);
            expected.SetPosition(0.6);
            expected.SetT1(schema < 4 ? Point2d(0.2, 0.05) : shaped.GetT1());
            expected.SetT2(schema < 4 ? Point2d(0.8, 0.05) : shaped.GetT2());
        }
        if (schema > 2) {
            expected.SetUserCustomCurved(true);
            expected.GetCustomCurve() = shaped.GetCustomCurve();
        }
        if (schema > 3)
            expected.SetBezierCurved(true);
        if (schema > 4) {
            expected.SetBezierMidHandleLength(0.25);
            expected.SetBezierMidPoint(shaped.GetBezierMidPoint());
        }
        EXPECT_EQ(Describe(loaded), Describe(expected)) << "schema " << schema;
    }
}

// A record cut short raises the archive's exception and leaves the cut as it was.
TEST(CSailCutRecordTest, ShortRecordRaisesTheArchiveExceptionAndChangesNothing)
{
    const std::vector<BYTE> whole = CutRecord(5);
    for (const size_t length : {whole.size() - 1, whole.size() - 20, size_t{50}}) {
        CSailCut cut = Shaped();
        EXPECT_THROW(testsupport::Load(cut, std::vector<BYTE>(whole.begin(), whole.begin() + length)),
                     CArchiveException)
            << length;
        EXPECT_EQ(Describe(cut), Describe(Shaped())) << length;
    }
}
