// The measure's head edge on the reference sails: there from the first request on a
// sail not built yet, and following the sail when it changes, like the other edges.
#include "sail/measure/CSailMeasure.h"

#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace measureheadedge {
namespace {

using referencedesigns::SailKind;

std::vector<Point3i> MeasureEdge(CBasicSail& sail, EdgeEnum::EdgeType edge)
{
    int n = 0;
    Point3i* pts = sail.GetMeasure().GetEdgePoints(edge, n);
    return pts == nullptr ? std::vector<Point3i>{} : std::vector<Point3i>(pts, pts + n);
}

std::vector<Point3i> SailHead(CBasicSail& sail)
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(sail.GetHeadPoints(n));
    return pts == nullptr ? std::vector<Point3i>{} : std::vector<Point3i>(pts.get(), pts.get() + n);
}

double Length(std::vector<Point3i> pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(pts.data(), static_cast<int>(pts.size()));
}

std::vector<SailKind> EveryReferenceSail()
{
    std::vector<SailKind> kinds(std::begin(referencedesigns::kAllSails), std::end(referencedesigns::kAllSails));
    kinds.insert(kinds.end(), std::begin(referencedesigns::kGaffFamilySails),
                 std::end(referencedesigns::kGaffFamilySails));
    return kinds;
}

TEST(CSailMeasureHeadEdge, AFreshSailGivesItsHeadOnTheFirstRequest)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : EveryReferenceSail()) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        // The head is asked before anything has built the sail.
        const std::vector<Point3i> head = MeasureEdge(*sail, EdgeEnum::Head);
        ASSERT_GE(head.size(), 2u);
        EXPECT_EQ(head, SailHead(*sail));
        EXPECT_GT(Length(head), 1000.0);

        // The head's share of the perimeter and the parts of it by percent are there too.
        const size_t others = MeasureEdge(*sail, EdgeEnum::Foot).size() + MeasureEdge(*sail, EdgeEnum::Luff).size() +
                              MeasureEdge(*sail, EdgeEnum::Leech).size();
        EXPECT_EQ(sail->GetMeasure().GetSailPerimeter2D().points.size(), others + head.size() - 3);
        int n = 0;
        std::unique_ptr<Point3i[]> half(sail->GetMeasure().GetEdgePoints(EdgeEnum::Head, 0.0, 50.0, n));
        ASSERT_GE(n, 2);
        EXPECT_NEAR(GeomUtil::SumLength(half.get(), n), Length(head) / 2, 0.01 * Length(head));
    }
}

TEST(CSailMeasureHeadEdge, TheHeadFollowsAChangedSail)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    const double before = Length(MeasureEdge(*main, EdgeEnum::Head));

    // A wider head board marks the sail dirty; the measure's next head is the rebuilt one.
    main->SetHeadBoardWidth(2 * main->GetHeadBoardWidth(), false);
    const std::vector<Point3i> after = MeasureEdge(*main, EdgeEnum::Head);
    EXPECT_EQ(after, SailHead(*main));
    EXPECT_GT(Length(after), 1.5 * before);
}

} // namespace
} // namespace measureheadedge
