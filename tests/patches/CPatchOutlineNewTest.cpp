// The patch ply's outline: its frame about the corner in percent of the luff, the
// symmetric head's paired edits, the export record's basis and the outline's record.
#include "patches/CPatchOutlineNew.h"

#include "sail/CBasicSail.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::Near;

// A 10 m luff: one percent is 10000 units.
constexpr int kLuff = 1000000;

class CPatchOutlineNewTest : public ::testing::Test {
protected:
    void SetUp() override { sail.SetLuffLength(kLuff, false); }

    // Anchors at (-1000, 0) and (1000, 0), corner at (0, -3000), control points at
    // the given flat points.
    std::unique_ptr<CPatchOutlineNew> Outline(const std::vector<Point2d>& points)
    {
        auto outline = std::make_unique<CPatchOutlineNew>();
        outline->SetSailData(&sail);
        outline->SetReferencePoints(Point2d(-1000, 0), Point2d(1000, 0), Point2d(0, -3000));
        for (const Point2d& p : points)
            outline->AddPoint(p);
        return outline;
    }

    std::vector<Point2d> Inner(CPatchOutlineNew& outline)
    {
        int n = 0;
        std::unique_ptr<Point2d[]> pts(outline.GetPolylineStraight(n));
        return std::vector<Point2d>(pts.get() + 1, pts.get() + n - 1);
    }

    CBasicSail sail;
};

TEST_F(CPatchOutlineNewTest, ControlPointsArePercentOfTheLuffAboutTheCorner)
{
    auto outline = Outline({Point2d(0, -1000)});
    EXPECT_TRUE(outline->GetIsSpline());
    EXPECT_TRUE(Near(outline->absToRelative(Point2d(10000, 7000)), Point2d(1.0, 1.0), 1e-12));
    EXPECT_TRUE(Near(outline->relativeToAbs(Point2d(1.0, 1.0)), Point2d(10000, 7000), 1e-9));
    // The sail grows: the point keeps its place relative to the corner.
    sail.SetLuffLength(2 * kLuff, false);
    EXPECT_TRUE(Near(Inner(*outline).at(0), Point2d(0, -3000 + 2 * 2000), 1e-9));
    // Only control points move here: the anchors belong to the ply's runs.
    outline->UpdatePoint(0, Point2d(5, 5));
    EXPECT_EQ(outline->GetAbsSrc(), Point2d(-1000, 0));
}

TEST_F(CPatchOutlineNewTest, SymmetricOutlineEditsAPointWithItsMirror)
{
    auto outline = Outline({Point2d(-500, -500), Point2d(100, -900), Point2d(500, -500)});
    outline->MakeSymmetric();
    ASSERT_TRUE(outline->GetSymmetric());
    // The odd middle sits on the bisector; the first half is the mirror of the second.
    EXPECT_TRUE(Near(Inner(*outline).at(1), Point2d(0, -900), 1e-6));

    outline->UpdatePoint(1, Point2d(-700, -300));
    EXPECT_TRUE(Near(Inner(*outline).at(2), Point2d(700, -300), 1e-6));
    outline->UpdatePoint(2, Point2d(0, -1200)); // the middle moves alone
    EXPECT_TRUE(Near(Inner(*outline).at(0), Point2d(-700, -300), 1e-6));
    EXPECT_TRUE(Near(Inner(*outline).at(1), Point2d(0, -1200), 1e-6));

    outline->DeletePoint(2); // the middle stays
    EXPECT_EQ(outline->GetNumControlPoints(), 5);
    EXPECT_EQ(outline->AddPoint(Point2d(-850, -150)), 1); // with its mirror
    ASSERT_EQ(outline->GetNumControlPoints(), 7);
    EXPECT_TRUE(Near(Inner(*outline).at(4), Point2d(850, -150), 1e-6));
    outline->DeletePoint(5); // and gone with it
    const std::vector<Point2d> left = Inner(*outline);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_TRUE(Near(left[0], Point2d(-700, -300), 1e-6));
    EXPECT_TRUE(Near(left[2], Point2d(700, -300), 1e-6));
}

TEST_F(CPatchOutlineNewTest, SymmetricHeadGetsAMiddlePointOnlyWhenItHasNone)
{
    // Even: no point is changed, yet the outline is symmetric from now on.
    auto even = Outline({Point2d(-500, -500), Point2d(400, -600)});
    even->MakeSymmetric();
    EXPECT_TRUE(even->GetSymmetric());
    EXPECT_TRUE(Near(Inner(*even).at(1), Point2d(400, -600), 1e-6));

    // Fitting an even outline adds the samples' crossing below the middle.
    auto head = Outline({});
    const std::vector<Point2d> samples = {Point2d(-1000, 0), Point2d(0, -800), Point2d(1000, 0)};
    head->FitSymmetricHead(const_cast<Point2d*>(samples.data()), 3);
    ASSERT_EQ(head->GetNumControlPoints(), 3);
    EXPECT_TRUE(Near(Inner(*head).at(0), Point2d(0, -800), 1e-6));

    // An odd one adds nothing before it is mirrored.
    auto odd = Outline({Point2d(-300, -400)});
    odd->FitSymmetricHead(const_cast<Point2d*>(samples.data()), 3);
    ASSERT_EQ(odd->GetNumControlPoints(), 3);
    EXPECT_TRUE(Near(Inner(*odd).at(0), Point2d(0, -400), 1e-6));
}

TEST_F(CPatchOutlineNewTest, ExportRecordFitsThePointsToNewReferencePoints)
{
    auto outline = Outline({Point2d(-400, -200), Point2d(300, -700)});
    const std::vector<Point2d> before = Inner(*outline);
    struct Basis {
        Point2d a, b;
    };
    // Reference directions with both, only y, and only x non-zero on the first.
    for (const Basis& basis : {Basis{Point2d(-1000, 0), Point2d(1000, 0)}, Basis{Point2d(0, 2000), Point2d(900, -3000)},
                               Basis{Point2d(800, -3000), Point2d(0, 1000)}}) {
        outline->StoreExportData(basis.a, basis.b);
        ASSERT_EQ(outline->GetExportData().size(), 2u);
        outline->ApplyExportData(basis.a, basis.b);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(Near(Inner(*outline)[i], before[i], 1e-6)) << i;
    }
    // Stretched references stretch the points with them.
    outline->StoreExportData(Point2d(-1000, 0), Point2d(1000, 0));
    outline->ApplyExportData(Point2d(-2000, 3000), Point2d(2000, 3000));
    EXPECT_TRUE(Near(Inner(*outline)[0], Point2d(-800, 2600), 1e-6));
    // A first reference at the corner has no basis: nothing is stored.
    outline->StoreExportData(Point2d(0, -3000), Point2d(1000, 0));
    EXPECT_TRUE(outline->GetExportData().empty());
    // Nor have references in line with the corner: no pair holds infinities, and the
    // record that no longer fits is not applied.
    const std::vector<Point2d> kept = Inner(*outline);
    for (const Basis& inLine : {Basis{Point2d(1000, -1000), Point2d(2000, 1000)}, Basis{Point2d(0, 0), Point2d(0, 1000)}}) {
        outline->StoreExportData(inLine.a, inLine.b);
        EXPECT_TRUE(outline->GetExportData().empty());
        outline->ApplyExportData(inLine.a, inLine.b);
        EXPECT_EQ(Inner(*outline), kept);
    }
}

TEST_F(CPatchOutlineNewTest, RecordHoldsPointsSplineAndExportRecordByItsSchema)
{
    auto outline = Outline({Point2d(-400, -200)});
    outline->SetIsSpline(false);
    outline->StoreExportData(Point2d(-1000, 0), Point2d(1000, 0));
    CPatchOutlineNew copy;
    EXPECT_EQ(testsupport::StoredAgain(copy, testsupport::Store(*outline)), testsupport::Store(*outline));
    EXPECT_FALSE(copy.GetIsSpline());
    EXPECT_EQ(copy.GetExportData(), outline->GetExportData());

    // Schema 1: the points alone; the spline choice stays as the new outline has it.
    CPatchOutlineNew old;
    testsupport::Load(old, testsupport::StoreWith([](CArchive& ar) {
                          testsupport::WriteClassRecord(ar, "CPatchOutlineNew", 1);
                          ar << 1 << 2.5 << -3.5;
                      }));
    EXPECT_EQ(old.GetNumControlPoints(), 3);
    EXPECT_TRUE(old.GetIsSpline());
    EXPECT_TRUE(old.GetExportData().empty());

    // A count beyond the record is refused and the outline keeps its points.
    EXPECT_THROW(testsupport::Load(old, testsupport::StoreWith([](CArchive& ar) {
                                       testsupport::WriteClassRecord(ar, "CPatchOutlineNew", 3);
                                       ar << 1000000 << 1.0;
                                   })),
                 CArchiveException);
    EXPECT_EQ(old.GetNumControlPoints(), 3);
}

TEST_F(CPatchOutlineNewTest, CopyTakesShapeAndSettingsButNotTheCorner)
{
    auto outline = Outline({Point2d(-400, -200)});
    outline->MakeSymmetric();
    CPatchOutlineNew copy(*outline);
    EXPECT_TRUE(copy.GetSymmetric());
    EXPECT_EQ(copy.GetAbsDest(), Point2d(1000, 0));
    EXPECT_EQ(copy.GetCorner(), Point2d(0, 0));
    EXPECT_EQ(copy.GetNumControlPoints(), 3);
    // Swapping the axes turns the relative points over and reverses them.
    outline->AddPoint(Point2d(700, -100));
    const std::vector<Point2d> before = Inner(*outline);
    outline->SwapAxes();
    const std::vector<Point2d> after = Inner(*outline);
    ASSERT_EQ(after.size(), before.size());
    const Point2d r = outline->absToRelative(before.front());
    EXPECT_TRUE(Near(outline->absToRelative(after.back()), Point2d(r.y, r.x), 1e-9));
}

} // namespace
