// Forward radial seam lines on the reference sails: the quarter-turned surface each
// sail type lays them on, the direction they run, and no line without a seam.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Edge = std::vector<Point3i>;

constexpr double kFwdQuarter = modelunits::kPi / 4.0;

Point3i FwdAt(Edge e, double fraction)
{
    const int n = static_cast<int>(e.size());
    return GeomUtil::PointOnPolyLine(e.data(), n, fraction * GeomUtil::SumLength(e.data(), n));
}

// The middle band of a reference sail as a radial-forward zone.
struct FwdZone : zonebands::PatternedSail {
    CSailZone& zone;
    CSailZoneContents& c;

    explicit FwdZone(SailKind kind, std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : PatternedSail(kind, {0.0, 0.3, 0.7, 1.0}, type), zone(Zone(1)), c(zone.GetZoneData())
    {
        c.SetStyle(PanelEnums::ZONE_RADIAL_FWD);
        c.SetPanelBorders(&zone);
        c.get_boundary(&zone);
    }
    // The geodesic between the seam's two ends on the surface of that angle.
    Edge Geodesic(CSailCut& seam, double angle)
    {
        Edge ends = zonebands::Take([&](int& n) {
            return c.get_radialfwd_end_points(&zone, seam.GetTopLeft() / 100.0, seam.GetBottomRight() / 100.0, n);
        });
        SailSurface& surface = sail->GetSurface(angle);
        surface.GetOffset(ends[0]);
        surface.GetOffset(ends[1]);
        return zonebands::Take([&](int& n) { return surface.ComputeGeodesic(ends[0], ends[1], n, 1.0); });
    }
};

bool SameEitherWay(Edge a, const Edge& b)
{
    if (a == b)
        return true;
    std::reverse(a.begin(), a.end());
    return a == b;
}

} // namespace

TEST(CSailZoneContentsRadialFwdTest, SpinnakerSeamsLieOnTheNegativeQuarterTurnOtherSailsOnThePositive)
{
    struct Row {
        SailKind kind;
        std::optional<CBasicSail::SailType_t> type;
        double angle;
    };
    for (const Row& row : {Row{SailKind::Main, std::nullopt, kFwdQuarter}, Row{SailKind::Main, CBasicSail::Dhow, kFwdQuarter},
                           Row{SailKind::Spinnaker, std::nullopt, -kFwdQuarter},
                           Row{SailKind::Asym, std::nullopt, -kFwdQuarter}}) {
        FwdZone z(row.kind, row.type);
        // From the top's leech end down to the middle of the luff side.
        CSailRadialCut seam(100.0, 0.0, 50.0, 0.0);
        const Edge line = zonebands::Take([&](int& n) { return z.c.get_radialfwd_cut_points(&z.zone, &seam, n); });
        ASSERT_GT(line.size(), 1u) << referencedesigns::Name(row.kind);
        EXPECT_TRUE(SameEitherWay(z.Geodesic(seam, row.angle), line)) << referencedesigns::Name(row.kind);
        // Where the sail keeps both turned surfaces, the other one gives another line.
        if (&z.sail->GetSurface(kFwdQuarter) != &z.sail->GetSurface(-kFwdQuarter)) {
            EXPECT_FALSE(SameEitherWay(z.Geodesic(seam, -row.angle), line)) << referencedesigns::Name(row.kind);
        }
    }
}

TEST(CSailZoneContentsRadialFwdTest, AMostlyForeAndAftSeamRunsFromItsAftEnd)
{
    FwdZone z(SailKind::Main);
    // Luff side to leech side at mid height.
    CSailRadialCut seam(0.0, 0.0, 50.0, 50.0);
    const Edge line = zonebands::Take([&](int& n) { return z.c.get_radialfwd_cut_points(&z.zone, &seam, n); });
    ASSERT_GT(line.size(), 1u);
    EXPECT_GT(line.front().x, line.back().x);
    const Point3i leech = FwdAt(z.c.GetBoundaryLeech(), 0.5);
    EXPECT_NEAR(line.front().x, leech.x, 1.0);
    EXPECT_NEAR(line.front().z, leech.z, 1.0);

    int n = -1;
    EXPECT_EQ(z.c.get_radialfwd_cut_points(&z.zone, nullptr, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CSailZoneContentsRadialFwdTest, AnUprightSeamRunsFromTheTopDownOnlyInAGaffTopsailsRadialZone)
{
    for (bool topsail : {false, true}) {
        FwdZone z(SailKind::Main, topsail ? std::optional(CBasicSail::GaffTopsail) : std::nullopt);
        ASSERT_EQ(z.c.IsTopSailRadialZone(), topsail);
        // From the bottom near its aft end up the leech side.
        CSailRadialCut seam(0.0, 90.0, 0.0, 90.0);
        const Edge line = zonebands::Take([&](int& n) { return z.c.get_radialfwd_cut_points(&z.zone, &seam, n); });
        ASSERT_GT(line.size(), 1u);
        ASSERT_LT(std::abs(line.front().x - line.back().x), std::abs(line.front().z - line.back().z));
        EXPECT_EQ(line.front().z > line.back().z, topsail);
    }
}

TEST(CSailZoneContentsRadialFwdTest, AForwardRadialZoneDevelopsOneRadialPanelMoreThanItsSeams)
{
    for (int k = 0; k < 4; ++k) {
        const bool topsail = k >= 2;
        const bool straight = k % 2 == 1;
        // A gaff topsail's zone takes its own builder.
        FwdZone z(SailKind::Main, topsail ? std::optional(CBasicSail::GaffTopsail) : std::nullopt);
        // Laid from the leech side towards the luff side.
        z.c.AddCut(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
        z.c.AddCut(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
        z.c.SetEnforceStraight(straight);
        int count = -1;
        const std::unique_ptr<Panel2d*[]> raw(z.c.DevelopRadialFwdPanel(&z.zone, count));
        ASSERT_NE(raw, nullptr);
        std::vector<std::unique_ptr<Panel2d>> panels(raw.get(), raw.get() + count);
        ASSERT_EQ(panels.size(), 3u);
        for (const auto& p : panels) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetType(), Panel2d::radial);
            // Laid flat.
            int n = 0;
            EXPECT_NE(p->GetPoints2d(n), nullptr);
            EXPECT_GT(n, 2);
        }
    }

    // The development entry takes the zone by its style.
    FwdZone z(SailKind::Main);
    z.c.AddCut(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
    z.c.AddCut(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
    z.c.DevelopPanels(&z.pattern, z.sail.get(), &z.zone, true);
    EXPECT_EQ(z.c.GetNumDevPanels(), 3);

    // Without a boundary there is nothing to develop.
    CSailZoneContents lone;
    lone.SetStyle(PanelEnums::ZONE_RADIAL_FWD);
    int count = -1;
    EXPECT_EQ(lone.DevelopRadialFwdPanel(nullptr, count), nullptr);
    EXPECT_EQ(count, 0);
}
