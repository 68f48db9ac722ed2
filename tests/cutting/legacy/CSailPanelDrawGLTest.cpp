// An older-layout panel drawn in 3D on the reference sails: its boundary and its seams
// as line strips, the seams following the sail surface, the foot left to the sail.
#include "cutting/legacy/CSailPanel.h"

#include "CSailPanelProbe.h"
#include "ZoneBands.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using referencedesigns::SailKind;

const GlTest::Rgb kPanelBlue{0.0f, 0.0f, 1.0f};

class CSailPanelDrawGL : public GlTest {
protected:
    // The segments drawn, by colour; the view is wide enough for the whole sail.
    std::map<Rgb, int> Segments(const std::function<void()>& draw) { return DrawnLineSegments(draw, kExtent); }

    static int Count(const std::vector<Point3i>& line) { return static_cast<int>(line.size()) - 1; }

    // The geodesic on the sail's surface turned by angle from a to b.
    static std::vector<Point3i> Geodesic(CBasicSail& sail, double angle, Point3i a, Point3i b)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> line(sail.GetSurface(angle).ComputeGeodesic(a, b, n, 1.0));
        return std::vector<Point3i>(line.get(), line.get() + std::max(n, 0));
    }

    // The model points of every blue segment's ends, read back from OpenGL's feedback.
    std::vector<Point3d> BlueVertices(const std::function<void()>& draw)
    {
        std::vector<Point3d> out;
        const double half = Width() / 2.0;
        for (const Segment& s : DrawnLines(draw, kExtent)) {
            for (size_t v = 0; v < 2; ++v) {
                const GLfloat* p = &s[7 * v];
                if (Rgb{p[3], p[4], p[5]} == kPanelBlue)
                    out.emplace_back((p[0] / half - 1.0) * kExtent, (p[1] / half - 1.0) * kExtent,
                                     -(2.0 * p[2] - 1.0) * kExtent);
            }
        }
        return out;
    }

    // Every point of the line lies on a drawn vertex, within a few model units.
    static bool Drawn(const std::vector<Point3i>& line, const std::vector<Point3d>& vertices)
    {
        constexpr double kTolerance = 20.0;
        for (const Point3i& p : line) {
            const bool found = std::any_of(vertices.begin(), vertices.end(), [&](const Point3d& v) {
                return std::fabs(v.x - p.x) < kTolerance && std::fabs(v.y - p.y) < kTolerance &&
                       std::fabs(v.z - p.z) < kTolerance;
            });
            if (!found)
                return false;
        }
        return true;
    }

    static constexpr double kExtent = 1e7;

    static Point3i At(const CSailPanel::BoundaryLine& line, double percent)
    {
        return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(line.points.data()),
                                         static_cast<int>(line.points.size()), percent / 100.0 * line.len);
    }

};

TEST_F(CSailPanelDrawGL, PanelWithoutSeamsAtTheFootLeavesTheFootToTheSailUnlessItIsASymmetricSpinnaker)
{
    float given[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    float settings[4];
    GetGlobalSettings()->Get3DPanelColour(settings);
    const GlTest::Rgb givenRgb{0.25f, 0.5f, 0.75f};
    const GlTest::Rgb settingsRgb{settings[0], settings[1], settings[2]};
    struct Case {
        SailKind kind;
        float* colour;
        GlTest::Rgb rgb;
        bool footDrawn;
    };
    for (const Case& c : {Case{SailKind::Main, given, givenRgb, false},
                          Case{SailKind::Spinnaker, nullptr, settingsRgb, true}}) {
        zonebands::PatternedSail s(c.kind);
        CBasicSail* sail = s.sail.get();
        CSailPanel panel(100.0, 0.0);
        int foot = 0;
        const std::map<Rgb, int> drawn = Segments([&] {
            panel.DrawGL(&s.pattern, sail, c.colour);
            foot = Count(panel.GetBoundary().bottom.points);
        });
        const CSailPanel::Boundary& b = panel.GetBoundary();
        ASSERT_GT(b.top.points.size(), 1u);
        EXPECT_EQ(foot > 0, c.footDrawn) << "the foot line is dropped unless drawn";
        const int expected = Count(b.top.points) + std::max(foot, 0) + Count(b.left.points) +
                             Count(b.right.points);
        EXPECT_EQ(drawn, (std::map<Rgb, int>{{c.rgb, expected}}));
        EXPECT_EQ(panel.GetSpinnaker(), c.kind == SailKind::Spinnaker);
    }
}

TEST_F(CSailPanelDrawGL, SpinnakerSeamsStartingLowFollowTheQuarterTurnedSurface)
{
    zonebands::PatternedSail s(SailKind::Asym);
    CBasicSail* sail = s.sail.get();
    CSailPanel panel(100.0, 0.0);
    CSailPanelProbe::Seams(panel, {{60, 60, 0, 0}, {40, 40, 0, 0}});
    panel.SetNumSegments(3);
    const std::vector<Point3d> vertices = BlueVertices([&] { panel.DrawGL(&s.pattern, sail, nullptr); });
    const CSailPanel::Boundary& b = panel.GetBoundary();
    constexpr double kQuarterTurn = 1.570796326794895;
    auto seam = [&](double angle, double percent) {
        return Geodesic(*sail, angle, At(b.top, percent), At(b.bottom, percent));
    };
    EXPECT_TRUE(Drawn(seam(0.0, 60), vertices));
    EXPECT_TRUE(Drawn(seam(kQuarterTurn, 40), vertices));
    EXPECT_FALSE(Drawn(seam(kQuarterTurn, 60), vertices));
    EXPECT_FALSE(Drawn(seam(0.0, 40), vertices));
    // The boundary in blue; the foot stays with the sail, the seam ends still on it.
    EXPECT_TRUE(Drawn(b.top.points, vertices));
    EXPECT_FALSE(Drawn(b.bottom.points, vertices));
    const std::map<Rgb, int> drawn = Segments([&] { panel.DrawGL(&s.pattern, sail, nullptr); });
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(Segments([&] { panel.DrawRadialGL(&s.pattern, sail); }), drawn);
}

TEST_F(CSailPanelDrawGL, SeamMeetingOneEdgeEndsTheDrawingWithAMessage)
{
    zonebands::PatternedSail s(SailKind::Main);
    CBasicSail* sail = s.sail.get();
    CSailPanel panel(100.0, 0.0);
    CSailPanelProbe::Seams(panel, {{0, 50, 0, 0}, {50, 50, 0, 0}});
    panel.SetNumSegments(3);
    platform::CapturingMessageSink boxes;
    EXPECT_TRUE(Segments([&] { panel.DrawGL(&s.pattern, sail, nullptr); }).empty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, CString("Vertical panel only has one edge intersection"));
    EXPECT_EQ(boxes.Last().caption, CString("Error"));
}

TEST_F(CSailPanelDrawGL, SpinnakerBiRadialPanelDrawsOnlyItsSeamsFromTheSidesTurnedByAnEighth)
{
    zonebands::PatternedSail s(SailKind::Spinnaker);
    CBasicSail* sail = s.sail.get();
    CSailPanel panel(100.0, 0.0);
    panel.SetStyle(CSailPanel::biRadial);
    // The mid seam, a part-1 seam across the panel (not drawn on a spinnaker) and a
    // part-2 seam from the upper edge to the leech.
    CSailPanelProbe::Seams(panel, {{50, 50, 0, 0}, {50, 50, 0, 0}, {50, 0, 0, 50}});
    panel.SetNumSegments(2);
    panel.SetNumSegmentsRight(2);
    float colour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const GlTest::Rgb red{1.0f, 0.0f, 0.0f};
    const std::map<Rgb, int> drawn = Segments([&] { panel.DrawGL(&s.pattern, sail, colour); });
    const CSailPanel::Boundary& b = panel.GetBoundary();
    ASSERT_GT(b.mid.points.size(), 1u);
    // The part-2 seam on its stretches: 50 percent of the upper boundary's leech half,
    // 50 percent up the leech; drawn from the lower end.
    const Point3i top = GeomUtil::PointOnPolyLine(const_cast<Point3i*>(b.top.points.data()),
                                                  static_cast<int>(b.top.points.size()), 0.75 * b.top.len);
    const Point3i leech = At(b.right, 50);
    constexpr double kEighthTurn = 0.7853981633974475;
    auto seam = [&](double angle) {
        return top.z < leech.z ? Geodesic(*sail, angle, top, leech) : Geodesic(*sail, angle, leech, top);
    };
    const std::vector<Point3d> vertices = BlueVertices([&] { panel.DrawGL(&s.pattern, sail, colour); });
    EXPECT_TRUE(Drawn(seam(-kEighthTurn), vertices));
    EXPECT_FALSE(Drawn(seam(kEighthTurn), vertices));
    const int blue = Count(seam(-kEighthTurn)) + Count(b.mid.points) + Count(b.right.points) + Count(b.left.points);
    EXPECT_EQ(drawn, (std::map<Rgb, int>{{kPanelBlue, blue}, {red, Count(b.bottom.points) + Count(b.top.points)}}));
}

} // namespace
