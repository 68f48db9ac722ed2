// The fibre panel's own forms and copies, and its development from straight side
// lengths in 3D: the strip laid flat with rounded sides, degenerate triangles that
// still land on their line, and copies that own what they hold.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/panels/ImagePanel2d.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"

#include "FibreStripFixture.h"
#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::Near;
using Line = std::vector<Point2d>;

// A fibre panel's state as a test reads it.
class Peek : public FiberPanel2d {
public:
    using FiberPanel2d::FiberPanel2d;
    Peek() = default;
    // The strip's form, laid by no machine.
    Peek(Point3i* points, int n, Point3i* tris, int m) : FiberPanel2d(points, n, tris, m, 0) {}
    bool SeamsBuilt() const { return seamsBuilt; }
    CFiberMachine* Machine() const { return fibreMachine; }
    int MachineId() const { return fibreMachineId; }
    const std::vector<Point3i>& Top3d() const { return topPoints3d; }
    const std::vector<Point3i>& Bottom3d() const { return bottomPoints3d; }
    const Line& Allowance(int edge) const { return allowanceLines[static_cast<size_t>(edge)]; }
    Point2d Developed(int i) const { return points2d[i]; }
    int Vertices() const { return pointCount; }
};

// A fibre strip with its allowance and flattening steps open.
class Laid : public stripfixture::Fibre {
public:
    using Fibre::Fibre;
    using FiberPanel2d::build_allowance;
    void SetAllowances(int s)
    {
        topAllowance = s;
        bottomAllowance = s;
        sideAllowance = s;
    }
    void SetTotalLength(double l) { totalFibreLength = l; }
    const Line& Allowance(int edge) const { return allowanceLines[static_cast<size_t>(edge)]; }
    const std::vector<Point3i>& Top3d() const { return topPoints3d; }
};

// The strip of bottom and top edges (the panel convention), developed without a
// surface.
std::unique_ptr<Peek> Developed(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top)
{
    std::unique_ptr<Peek> panel = stripfixture::MakeStrip<Peek>(bottom, top);
    panel->DevelopPanel();
    return panel;
}

double Rounded(const Point3i& a, const Point3i& b) { return modelunits::roundHalfUp((a - b).norm()); }

TEST(FiberPanel2dDevelop, TrianglesKeepTheirSidesRoundedToWholeUnitsRightSideUp)
{
    // A flat strip lies as it stands: bottom along x from the origin, top above it.
    const std::vector<Point3i> flatBottom = {{0, 0, 0}, {40000, 0, 0}, {80000, 0, 0}};
    const std::vector<Point3i> flatTop = {{0, 0, 100000}, {40000, 0, 100000}, {80000, 0, 100000}};
    std::unique_ptr<Peek> flat = Developed(flatBottom, flatTop);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(flat->Developed(i), Point2d(40000.0 * i, 0), 1.0));
        EXPECT_TRUE(Near(flat->Developed(3 + i), Point2d(40000.0 * i, 100000), 1.0));
    }

    // A folded strip, its sides of fractional length: every flat side is the 3D side
    // rounded half up, shared sides included.
    const std::vector<Point3i> bottom = {{0, 0, 0}, {40001, 7003, 0}, {80003, 0, 11}, {120000, 9001, 5}};
    const std::vector<Point3i> top = {{3, 20000, 100007}, {40000, 1, 99001}, {80017, 30011, 100000},
                                      {119999, 4, 101003}};
    std::unique_ptr<Peek> folded = stripfixture::MakeStrip<Peek>(bottom, top);
    folded->DevelopPanel();
    std::vector<Point3i> nodes = bottom;
    nodes.insert(nodes.end(), top.begin(), top.end());
    int nTris = 0;
    const Point3i* tris = folded->GetTris(nTris);
    ASSERT_EQ(nTris, 6);
    for (int t = 0; t < nTris; ++t) {
        const int v[3] = {tris[t].x, tris[t].y, tris[t].z};
        for (int k = 0; k < 3; ++k) {
            const int a = v[k];
            const int b = v[(k + 1) % 3];
            SCOPED_TRACE(testing::Message() << "triangle " << t << " side " << a << "-" << b);
            EXPECT_NEAR((folded->Developed(a) - folded->Developed(b)).norm(), Rounded(nodes[a], nodes[b]), 1e-6);
        }
    }
    // Top vertices above the bottom ones: each triangle turned the right way.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(folded->Developed(4 + i).y, 50000.0) << i;
}

TEST(FiberPanel2dDevelop, DegenerateTrianglesLandOnTheirLine)
{
    // Sides that lie on one line measure, once rounded, longer than the other two
    // together: the cosine passes -1 and the vertex goes on along the line.
    struct Case {
        const char* what;
        std::vector<Point3i> bottom;
        std::vector<Point3i> top;
        int vertex;
        Point2d at;
    };
    // Rounded sides 8, 8 and 17: the first triangle's top corner lies 8 behind the
    // origin, the second's 8 beyond its first top corner.
    const Case cases[] = {
        {"first triangle", {{0, 0, 0}, {6, 0, 6}}, {{-6, 0, -6}, {6, 0, 100}}, 2, {-8, 0}},
        {"odd triangle", {{0, 0, 0}, {1000, 0, 0}}, {{1006, 0, 6}, {1012, 0, 12}}, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Peek> panel = Developed(c.bottom, c.top);
        for (int i = 0; i < panel->Vertices(); ++i) {
            EXPECT_TRUE(std::isfinite(panel->Developed(i).x) && std::isfinite(panel->Developed(i).y)) << i;
        }
        if (c.vertex == 2) {
            EXPECT_TRUE(Near(panel->Developed(2), c.at, 1e-9));
        } else {
            // On the ray from the second bottom corner through the first top corner.
            const Point2d b1 = panel->Developed(1);
            const Point2d t0 = panel->Developed(2);
            const Point2d along = (t0 - b1) * (1.0 / (t0 - b1).norm());
            EXPECT_TRUE(Near(panel->Developed(3), t0 + along * 8.0, 1e-9));
        }
    }
}

struct FiberPanel2dForms : stripfixture::FibreStrip {};

TEST_F(FiberPanel2dForms, OtherFormsStartWithoutMachineOrPaths)
{
    Peek empty;
    EXPECT_TRUE(empty.GetPaths().empty());
    EXPECT_EQ(empty.Machine(), nullptr);
    EXPECT_FALSE(empty.SeamsBuilt());

    // The tape molds' form: a developed cross panel's copy with its lines, no machine.
    std::unique_ptr<ImagePanel2d> cross = Strip<ImagePanel2d>(3);
    cross->BuildOutputSimple(nullptr, CPanelSeamData());
    Peek copy(static_cast<CrossPanel2d*>(cross.get()));
    EXPECT_EQ(copy.Machine(), nullptr);
    EXPECT_TRUE(copy.GetPaths().empty());
    for (int edge = 0; edge < 4; ++edge) {
        SCOPED_TRACE(edge);
        EXPECT_TRUE(Near(stripfixture::Own(copy, &CrossPanel2d::GetCutPoints, edge),
                         stripfixture::Own(*cross, &CrossPanel2d::GetCutPoints, edge), 0.0));
    }

    // The molds' outline form is ready for output: its seams count as built.
    Peek outlined(Line{{0, 0}, {0, 100}}, Line{{0, 100}, {100, 100}}, Line{{100, 0}, {100, 100}},
                        Line{{0, 0}, {100, 0}});
    EXPECT_TRUE(outlined.SeamsBuilt());
}

TEST_F(FiberPanel2dForms, PointerCopyOwnsItsPathsPiecesEdgesAndAllowanceLines)
{
    auto source = Strip<Laid>(3);
    source->BuildOutputSimple(nullptr, CPanelSeamData());
    source->SetAllowances(3000);
    source->build_allowance();
    source->SetTotalLength(1234.5);
    // Flattening fetches the 3D edges and leaves its pieces.
    const std::vector<Point3d> sail = {Point3d(OnSurface(70000, 60000)), Point3d(OnSurface(130000, 140000))};
    source->flatten_path(sail.data(), static_cast<int>(sail.size()));
    ASSERT_FALSE(source->GetPieces().empty());
    source->add_detail_line(new Point2d[2]{{1000, 2000}, {3000, 4000}}, 2, 7, 3);
    CUDTapeConfig tows;
    source->AddTapePath(Line{{10, 20}, {30, 40}, {50, 60}}.data(), 3, 2, tows, true, false, 4,
                        Line{{0.25, 0.75}});

    const Line piece = source->GetPieces()[0]->points;
    Line allowance[4];
    for (int e = 0; e < 4; ++e) {
        allowance[e] = source->Allowance(e);
        ASSERT_FALSE(allowance[e].empty()) << e;
    }
    const std::vector<Point3i> top3d = source->Top3d();
    ASSERT_FALSE(top3d.empty());

    auto copy = std::make_unique<Peek>(static_cast<FiberPanel2d*>(source.get()));
    // The source goes first: nothing of the copy may be its.
    source.reset();

    ASSERT_EQ(copy->GetPaths().size(), 2u);
    const FiberPanel2d::stored_path_t& fibre = *copy->GetPaths()[0];
    EXPECT_TRUE(Near(fibre.points, Line{{1000, 2000}, {3000, 4000}}, 0.0));
    EXPECT_EQ(fibre.group, 7);
    EXPECT_EQ(fibre.headConfig, 3);
    const FiberPanel2d::stored_path_t& tape = *copy->GetPaths()[1];
    EXPECT_TRUE(Near(tape.points, Line{{10, 20}, {30, 40}, {50, 60}}, 0.0));
    EXPECT_TRUE(Near(tape.towExtents, Line{{0.25, 0.75}}, 0.0));
    EXPECT_TRUE(tape.startFixed);
    EXPECT_EQ(tape.tapeStyle, 4);
    ASSERT_FALSE(copy->GetPieces().empty());
    EXPECT_TRUE(Near(copy->GetPieces()[0]->points, piece, 0.0));
    for (int e = 0; e < 4; ++e)
        EXPECT_TRUE(Near(copy->Allowance(e), allowance[e], 0.0)) << e;
    EXPECT_EQ(copy->Top3d(), top3d);
    EXPECT_FALSE(copy->Bottom3d().empty());
    EXPECT_EQ(copy->GetTotalFibreLength(), 1234.5);
    EXPECT_EQ(copy->MachineId(), 0);
    // The copy is a whole panel: its cut lines came along.
    EXPECT_EQ(stripfixture::Own(*copy, &CrossPanel2d::GetCutPoints, 0).size(), 3u);
}

} // namespace
