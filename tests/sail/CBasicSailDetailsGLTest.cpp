// The sail's details in OpenGL on the reference boat: the spreader crosses of the
// displayed reef, the Cunningham mark, the window link loops, the pictures' lift off the
// sail, the slides a sail type draws, and what the display flags switch.
#include "sail/CBasicSail.h"

#include "BuiltReferenceSail.h"
#include "ReferenceDesigns.h"
#include "geometry/curves/SailSurface.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailWindow.h"
#include "support/GlFixture.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace sailDetailsGl_test {

using referencedesigns::SailKind;

// A recorded line segment in model coordinates with the RGB of its first vertex.
struct ModelLine {
    Point3d a, b;
    GlTest::Rgb rgb;
};

// Every test gets a fresh fixture, so flags, windows, slides or rig lengths changed in one test do
// not reach the next.
class SailDetailsGl : public GlTest {
protected:
    // The view: +-kExtent about the main's middle on every axis, so that 1 model unit
    // stays well above the float resolution of the recorded window coordinates.
    static constexpr double kExtent = 2e6;

    // Draws with the main's middle shifted to the centre of the view, then undoes both the
    // projection and the shift for every recorded vertex, so that callers compare plain model
    // coordinates.
    std::vector<ModelLine> Lines(const std::function<void()>& draw)
    {
        const Point3d about = Middle();
        const std::vector<Segment> drawn = DrawnLines(
            [&] {
                // The shift has to be issued before the drawing to act on its vertices. It must be
                // the same point that the conversion below adds back.
                glTranslated(-about.x, -about.y, -about.z);
                draw();
            },
            kExtent);
        // Worked through: v[0] = Width() / 2 gives about.x, and v[0] = Width() gives about.x +
        // 2000000. A depth of 0 gives about.z + 2000000, the near side.
        const auto model = [&](const GLfloat* v) {
            // Orthographic: x and y across the window, z from depth (near at +extent).
            return Point3d(about.x + (v[0] / Width() * 2.0 - 1.0) * kExtent,
                           about.y + (v[1] / Height() * 2.0 - 1.0) * kExtent,
                           about.z - (v[2] * 2.0 - 1.0) * kExtent);
        };
        std::vector<ModelLine> out;
        // A vertex takes seven floats, three of position and four of colour, so the second end
        // starts at index 7 and the first end's RGB sits at 3 to 5.
        for (const Segment& s : drawn)
            out.push_back({model(&s[0]), model(&s[7]), Rgb{s[3], s[4], s[5]}});
        return out;
    }
    Point3d Middle()
    {
        const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
        const Point3i head = sail->GetHead(true, MAST_MAX_BEND);
        // This only has to lie near the sail, since Lines adds back exactly what it subtracted; a
        // far point would push the drawing out of the view and lose segments.
        return Point3d(tack.x, 0.0, (tack.z + head.z) / 2.0);
    }
    // The default tolerance of 2 model units takes up the rounding of integer points and of the
    // float window coordinates.
    static void ExpectAt(const Point3d& p, const Point3d& q, double tolerance = 2.0)
    {
        EXPECT_NEAR(p.x, q.x, tolerance);
        EXPECT_NEAR(p.y, q.y, tolerance);
        EXPECT_NEAR(p.z, q.z, tolerance);
    }
    // The sail hands over a new[] array, which the unique_ptr frees after the copy. A null result
    // becomes an empty vector, so a size check in the test catches it. Reef -1 stands for the full
    // sail.
    std::vector<Point3i> SpreaderPoints(int reef)
    {
        int n = 0;
        const std::unique_ptr<Point3i[]> p(sail->GetSpreaderPoints(n, reef));
        return p ? std::vector<Point3i>(p.get(), p.get() + n) : std::vector<Point3i>();
    }

    // The sail is built from the boat, so the boat is declared first: members are destroyed in
    // reverse order, and the rig outlives the sail.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    const Rgb black{0.0f, 0.0f, 0.0f};
};

TEST_F(SailDetailsGl, SpreaderMarksAreBlackCrossesAtTheDisplayedReefsPoints)
{
    auto* reef = new CSailReefPoint;
    reef->SetLuffPos(15.0);
    sail->GetReefingPoints().push_back(reef);
    for (const int shown : {-1, 0}) {
        SCOPED_TRACE(shown);
        // The drawing takes its reef from this setting while SpreaderPoints is told it directly;
        // both must name the same reef for the comparison to hold.
        sail->SetDisplayReefingPoint(shown);
        const std::vector<Point3i> points = SpreaderPoints(shown);
        ASSERT_EQ(points.size(), 2u);
        const std::vector<ModelLine> lines = Lines([&] { sail->DrawSpreaderMarksGL(); });
        ASSERT_EQ(lines.size(), 4u);
        for (size_t i = 0; i < points.size(); ++i) {
            const Point3d p(points[i]);
            const ModelLine& across = lines[2 * i];
            const ModelLine& up = lines[2 * i + 1];
            ExpectAt(across.a, p - Point3d(1000, 0, 0));
            ExpectAt(across.b, p + Point3d(1000, 0, 0));
            ExpectAt(up.a, p - Point3d(0, 0, 1000));
            ExpectAt(up.b, p + Point3d(0, 0, 1000));
            EXPECT_EQ(across.rgb, black);
            EXPECT_EQ(up.rgb, black);
        }
    }
    // The reefed marks stand higher up the sail than the full sail's.
    EXPECT_GT(SpreaderPoints(0)[0].z, SpreaderPoints(-1)[0].z);

    // A spreader reaching past the sail has no point on it and gets no cross at the
    // origin; the other keeps its own.
    sail->SetDisplayReefingPoint(-1);
    boat.rig->GetSpreaders()[0]->SetLength(2000000);
    const std::vector<Point3i> points = SpreaderPoints(-1);
    ASSERT_EQ(points.size(), 2u);
    // The missed spreader keeps its slot as a zero point, so the array still has two entries and
    // the other spreader stays at index 1.
    ASSERT_EQ(points[0], Point3i());
    const std::vector<ModelLine> lines = Lines([&] { sail->DrawSpreaderMarksGL(); });
    // One cross of two arms is left instead of four segments, so the first line now belongs to
    // point 1.
    ASSERT_EQ(lines.size(), 2u);
    ExpectAt(lines[0].a, Point3d(points[1]) - Point3d(1000, 0, 0));
}

TEST_F(SailDetailsGl, CunninghamMarkIsTheCutsFirstTwoStepsInTheCurrentColour)
{
    // The same height is written two ways: 30.0 as a percentage for the cut and the mark, 0.3 as a
    // fraction for the luff and leech points.
    int n = 0;
    const std::unique_ptr<Point3i[]> cut(
        sail->GetCrossCutPoints(30.0, 30.0, sail->GetLuffAt(0.3, 0), sail->GetLeechAt(0.3, 0), n));
    // The cut must run on past the three points compared below; otherwise two segments could
    // simply be the whole cut.
    ASSERT_GT(n, 3);
    const std::vector<ModelLine> lines = Lines([&] {
        // The colour is set inside the recorded call so that it is current when the mark is drawn.
        // Its quarter steps are exact in binary, which allows the exact comparison below.
        glColor3f(0.25f, 0.5f, 0.75f);
        sail->DrawCunninghamGL(30.0);
    });
    ASSERT_EQ(lines.size(), 2u);
    ExpectAt(lines[0].a, Point3d(cut[0]));
    ExpectAt(lines[0].b, Point3d(cut[1]));
    ExpectAt(lines[1].b, Point3d(cut[2]));
    EXPECT_EQ(lines[1].rgb, (Rgb{0.25f, 0.5f, 0.75f}));
    // It starts on the luff.
    EXPECT_NEAR(lines[0].a.z, sail->GetLuffAt(0.3, 0).z, 2.0);
}

TEST_F(SailDetailsGl, FlagsAddTheirMarksAndTheLineWidthIsLeftAsGiven)
{
    const size_t plain = Lines([&] { sail->DrawDetailsGL(1.0, nullptr, true); }).size();
    sail->SetMarkSpreaders(true);
    const size_t marked = Lines([&] { sail->DrawDetailsGL(1.0, nullptr, true); }).size();
    // Two spreaders with two arms each make the 4 extra segments. Counting against the plain
    // drawing keeps the test independent of what else the details contain.
    EXPECT_EQ(marked, plain + 4);
    sail->SetHasCunningham(true);
    sail->SetCunninghamHeight(20.0);
    const std::vector<ModelLine> all = Lines([&] {
        // Red is set first so that a black mark at the end can only come from a colour change
        // during the drawing.
        glColor3f(1.0f, 0.0f, 0.0f);
        sail->DrawDetailsGL(2.5, nullptr, true);
    });
    ASSERT_EQ(all.size(), marked + 2);
    // The spreader marks leave black current: the Cunningham mark follows in black.
    EXPECT_EQ(all.back().rgb, black);
    // The last segment starts one step into the cut, not on the luff, so its height may differ
    // from the luff point at 20 percent; hence the wide tolerance.
    EXPECT_NEAR(all.back().a.z, sail->GetLuffAt(0.2, 0).z, 20000.0);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2.5f);
}

TEST_F(SailDetailsGl, WindowLinksLoopOverTheSurfaceAndAGroupNamingAMissingWindowIsLeftOut)
{
    const double offsets[3] = {30.0, 50.0, 70.0};
    for (const double offset : offsets)
        sail->GetWindows().push_back(new CSailWindow(false, 40.0, offset, "W"));
    // This baseline has the windows but no links. The links are drawn after it, which lets the
    // test cut them off the end of the list later.
    const size_t windowsOnly = Lines([&] { sail->DrawDetailsGL(1.0, nullptr, true); }).size();

    SailWindowLinkGroup missing;
    // Only indices 0 to 2 exist. The unknown 3 drops the whole group, its good window 0 included.
    missing.m_windows = {0, 3};
    sail->GetWindowLinks().push_back(missing);
    EXPECT_EQ(Lines([&] { sail->DrawDetailsGL(1.0, nullptr, true); }).size(), windowsOnly);

    SailWindowLinkGroup loop;
    // The order is deliberately not ascending, so following the list can be told from following
    // the window indices. The bad group stays in the sail and must not stop this one.
    loop.m_windows = {2, 0, 1};
    sail->GetWindowLinks().push_back(loop);
    const std::vector<ModelLine> lines = Lines([&] { sail->DrawDetailsGL(1.0, nullptr, true); });
    ASSERT_GT(lines.size(), windowsOnly);
    const std::vector<ModelLine> links(lines.begin() + static_cast<std::ptrdiff_t>(windowsOnly), lines.end());
    std::vector<Point3d> w;
    // Here w follows the group's order: w[0] is window 2, w[1] is window 0 and w[2] is window 1.
    for (const int i : loop.m_windows)
        w.push_back(Point3d(sail->GetWindows()[static_cast<size_t>(i)]->GetPoint3d(sail.get())));
    // In list order and back to the first: 2 -> 0 -> 1 -> 2, one unbroken black path
    // that leaves the chord between the windows for the surface.
    ExpectAt(links.front().a, w[0], 20.0);
    ExpectAt(links.back().b, w[0], 20.0);
    int corners = 0;
    for (size_t k = 0; k < links.size(); ++k) {
        EXPECT_EQ(links[k].rgb, black);
        if (k > 0)
            ExpectAt(links[k].a, links[k - 1].b);
        // A segment ending within 20 units of either inner window counts as a corner. Passing each
        // once gives 2; the closing window w[0] is checked separately at both ends of the path.
        for (const Point3d& p : {w[1], w[2]})
            if ((links[k].b - p).norm() < 20.0)
                ++corners;
    }
    EXPECT_EQ(corners, 2);
}

TEST_F(SailDetailsGl, VectorPicturesLieInThePlaneAndRasterPicturesStandOffIt)
{
    sail->ShowSurface(true);
    // Placed by absolute values, 2 m up the luff and 1.5 to 2 m aft of it.
    auto* raster = new CSailImage(true, 200000, 200000, CString("I"));
    raster->SetSail(sail.get());
    raster->SetPlacementAbsolute(200000, 200000, 50000, 30000);
    auto* vector = new CSailImageVector;
    vector->SetSail(sail.get());
    vector->SetAbsRel(true);
    vector->SetPlacementAbsolute(250000, 150000, 30000, 20000);
    // The raster picture is added first, yet the comparisons below expect the vector picture's
    // lines first: the drawing order goes by kind.
    sail->GetImages().push_back(raster);
    sail->GetVectorImages().push_back(vector);

    const std::vector<ModelLine> details = Lines([&] { sail->DrawDetailsGL(1.0, nullptr, true); });
    // Each picture is also drawn alone to get its unshifted lines. The sum of the two counts then
    // shows that the details hold no other lines.
    const std::vector<ModelLine> flat = Lines([&] { vector->DrawGL(sail.get(), nullptr, true, false, true); });
    const std::vector<ModelLine> off = Lines([&] { raster->DrawGL(sail.get(), nullptr, true, false, true); });
    ASSERT_FALSE(flat.empty());
    ASSERT_FALSE(off.empty());
    ASSERT_EQ(details.size(), flat.size() + off.size());
    for (size_t k = 0; k < flat.size(); ++k)
        ExpectAt(details[k].a, flat[k].a);
    for (size_t k = 0; k < off.size(); ++k) {
        // The lift is 100 units along y, which is 1 mm at the scale of 200000 units to 2 m. Raster
        // lines start after the flat.size() vector lines.
        ExpectAt(details[flat.size() + k].a, off[k].a + Point3d(0, 100, 0));
        ExpectAt(details[flat.size() + k].b, off[k].b + Point3d(0, 100, 0));
    }
}

TEST_F(SailDetailsGl, OnlyAGaffDrawsItsGaffSlides)
{
    // Counts the filled polygons in what was drawn and passes over lines and other primitives.
    const auto polygons = [&](const std::function<void()>& draw) {
        int n = 0;
        for (const Primitive& p : DrawnPrimitives(draw))
            n += p.token == GL_POLYGON_TOKEN;
        return n;
    };
    const struct {
        SailKind kind;
        bool gaffSlidesDrawn;
    } cases[] = {{SailKind::Main, false}, {SailKind::GaffMain, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        referencedesigns::ReferenceBoat own = referencedesigns::MakeBoat();
        std::unique_ptr<CBasicSail> s = testsails::BuiltReferenceSail(own, c.kind);
        // Both kinds get slides on all three edges, so the main too holds gaff slides that could
        // be drawn.
        s->GetLuffSlides().SetAllSlidePositions({0.3, 0.6}, 1000);
        s->GetFootSlides().SetAllSlidePositions({0.5}, 1000);
        s->GetGaffSlides().SetAllSlidePositions({0.5}, 1000);
        const int luffAndFoot = polygons([&] {
            s->GetLuffSlides().DrawGL(s.get());
            s->GetFootSlides().DrawGL(s.get());
        });
        const int gaff = polygons([&] { s->GetGaffSlides().DrawGL(s.get()); });
        ASSERT_GT(luffAndFoot, 0);
        // The gaff slides do draw when asked directly, even on the main. Their absence from its
        // details is therefore the sail's choice and not an empty list.
        ASSERT_GT(gaff, 0);
        EXPECT_EQ(polygons([&] { s->DrawDetailsGL(1.0, nullptr, true); }),
                  luffAndFoot + (c.gaffSlidesDrawn ? gaff : 0));
    }
}

} // namespace sailDetailsGl_test
