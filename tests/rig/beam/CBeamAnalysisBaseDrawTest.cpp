// The rig beam model drawn in OpenGL, recorded in feedback mode on a headless context.
#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/beam/ExtForcePnt.h"

#include "render/UiUtils.h"
#include "support/GlFixture.h"

#include <cmath>

// Tests here run a draw call through Drawn and judge it by the recorded primitives. Each vertex
// carries window x, y and depth in elements 0 to 2 and red, green and blue from element 3, so both
// geometry and colour can be checked without reading pixels.
class CBeamAnalysisBaseDrawTest : public GlTest {
protected:
    // Half the width of the view in model units. Drawn and Model must use the same value, or
    // coordinates would come back at the wrong scale.
    static constexpr double kExtent = 100.0;

    // Back from window to model coordinates of the fixture's view.
    Point3d Model(const std::array<GLfloat, 7>& v) const
    {
        // Undoes the viewport mapping. With a window 200 wide, x = 100 gives (100 / 100 - 1) * 100
        // = 0 and x = 200 gives 100. Depth runs from 0 to 1 away from the viewer, hence the minus
        // sign: 0 gives +100 and 1 gives -100.
        return Point3d((v[0] / (Width() / 2.0) - 1.0) * kExtent, (v[1] / (Height() / 2.0) - 1.0) * kExtent,
                       -(2.0 * v[2] - 1.0) * kExtent);
    }

    std::vector<Primitive> Drawn(const std::function<void()>& draw) { return DrawnPrimitives(draw, kExtent); }

    // Counts primitives of one kind by the colour of their first vertex. Comparing a coordinate
    // with itself is false only for NaN, so primitives that start with NaN are left out. The token
    // is a float because the feedback buffer holds nothing but floats.
    static int Count(const std::vector<Primitive>& drawn, Rgb colour, GLfloat token)
    {
        int n = 0;
        for (const Primitive& p : drawn)
            if (p.token == token && !p.vertices.empty() && p.vertices[0][0] == p.vertices[0][0] &&
                Rgb{p.vertices[0][3], p.vertices[0][4], p.vertices[0][5]} == colour)
                ++n;
        return n;
    }
};

namespace beambasedrawtest {

// A solved mast from z = 0 to 10 m with a straight shroud to each side and a forestay.
struct Solved {
    // The rig comes before the model, which is handed its address, so that it is destroyed after
    // it.
    CRigData rig;
    CBeamAnalysisBase model;
    std::vector<int> nodeIds;

    explicit Solved(double tension)
    {
        rig.SetMastHeight(1000000);
        model.SetRig(&rig);
        for (double z : {0.0, 5.0, 10.0}) {
            Node n(Point3d(0, 0, z), false);
            // The mast leans in proportion to height: the node at z = 10 ends at x = 0.1 and the
            // foot stays put.
            n.setFinalPos(Point3d(z / 100.0, 0, z));
            nodeIds.push_back(model.getNodes().addNode(n));
        }
        std::vector<int> mast;
        for (size_t i = 1; i < nodeIds.size(); ++i) {
            BeamElem e(BeamElem::MastSegment, 0.2, 0.1, nodeIds[i - 1], nodeIds[i], 0, 0);
            // Compression is negative, so the mast carries the opposite sign to the cables.
            e.axialForce = -tension;
            mast.push_back(model.getElements().addElement(e));
        }
        model.getNodes().AddKeyNodeID("MAST_BASE", nodeIds.front());
        model.getNodes().AddKeyNodeID("MAST_TOP", nodeIds.back());
        model.getElements().SetKeyElemPolyline("MAST", mast);
        model.AddMastData(CBeamAnalysisMastData());
        Cable(RigCable(Point3i(0, 100000, 0), Point3i(0, 0, 500000), RigCable::Straight, RigCable::Port, 0,
                       RigCable::Hull, RigCable::Mast),
              tension);
        Cable(RigCable(Point3i(0, -100000, 0), Point3i(0, 0, 500000), RigCable::Straight, RigCable::Starboard, 0,
                       RigCable::Hull, RigCable::Mast),
              tension);
        Cable(RigCable(Point3i(300000, 0, 0), Point3i(0, 0, 900000), RigCable::ForeStay,
                       RigCable::PositionUnspecified, -1, RigCable::Hull, RigCable::Mast),
              tension);
    }

    // Gives the cable an element of its own to carry the force and links the two through the
    // element's id. The element runs between the two lowest mast nodes whatever the cable's end
    // points are. The cable is taken by value so that its index can be set before the model
    // receives it.
    void Cable(RigCable c, double tension)
    {
        BeamElem e(CableProperties(), nodeIds[0], nodeIds[1]);
        e.axialForce = tension;
        c.setIndex(model.getElements().addElement(e));
        model.getRigCables().addCable(c);
    }
};

struct WithResults : CBeamAnalysisBase {
    static void Set(CBeamAnalysisBase& m) { static_cast<WithResults&>(m).hasResults = true; }
};

// OpenGL stores the matrix by columns, so elements 0, 5 and 10 are the scales along x, y and z
// when there is no rotation.
std::array<GLdouble, 16> ModelView()
{
    std::array<GLdouble, 16> m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

} // namespace beambasedrawtest

using namespace beambasedrawtest;

TEST_F(CBeamAnalysisBaseDrawTest, ResultViewsDrawNothingWithoutResults)
{
    Solved s(100.0);
    // The count is taken before drawing, so the last check shows that a refused draw leaves the
    // reaction list as it was.
    const size_t before = s.model.GetReactionForces().size();
    EXPECT_TRUE(Drawn([&] { s.model.DrawDisplacedNodesGL(true, 1.0, true); }).empty());
    EXPECT_TRUE(Drawn([&] { s.model.DrawDisplacementsGL(10.0, 1.0); }).empty());
    EXPECT_EQ(s.model.GetReactionForces().size(), before);
}

TEST_F(CBeamAnalysisBaseDrawTest, DisplacedModelRecordsOneReactionPerChainPlate)
{
    Solved s(100.0);
    WithResults::Set(s.model);
    const auto drawn = Drawn([&] { s.model.DrawDisplacedNodesGL(true, 1.0, false); });
    EXPECT_FALSE(drawn.empty());
    const auto reactions = s.model.GetReactionForces();
    ASSERT_EQ(reactions.size(), s.model.GetLoadCableChainPlates().size());
    // One each for the port shroud, the starboard shroud and the forestay.
    EXPECT_EQ(reactions.size(), 3u);
    // The recorded magnitude is the axial force of the cable's element, not a scaled drawing
    // length.
    EXPECT_DOUBLE_EQ(reactions[0].second, 100.0);
    // The axes, always drawn, in the centre of mass's black.
    EXPECT_GE(Count(drawn, Rgb{0.0f, 0.0f, 0.0f}, GL_LINE_TOKEN), 3);
    // Drawn again, the list starts over.
    Drawn([&] { s.model.DrawDisplacedNodesGL(true, 1.0, false); });
    EXPECT_EQ(s.model.GetReactionForces().size(), 3u);

    // With no force at all nothing is scaled, drawn or recorded, and nothing is NaN.
    Solved idle(0.0);
    WithResults::Set(idle.model);
    // Forces are drawn relative to the largest one, so a model with no force would divide by zero
    // if it were not treated separately; the check on each coordinate would reveal that.
    for (const Primitive& p : Drawn([&] { idle.model.DrawDisplacedNodesGL(true, 1.0, false); }))
        for (const auto& v : p.vertices)
            EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]));
    EXPECT_TRUE(idle.model.GetReactionForces().empty());
}

TEST_F(CBeamAnalysisBaseDrawTest, CompressedCablesAreRedOnlyWhenAsked)
{
    Solved s(100.0);
    WithResults::Set(s.model);
    // Only cables are changed, to a negative force. The mast was in compression already and must
    // not add to the red lines.
    for (auto& [id, e] : s.model.getElements().getElements()) {
        (void)id;
        if (e.type == BeamElem::Cable)
            e.axialForce = -5.0;
    }
    const Rgb red{1.0f, 0.0f, 0.0f};
    // The last argument asks for the marking. Each of the three cables gives one red line.
    EXPECT_EQ(Count(Drawn([&] { s.model.DrawDisplacedNodesGL(false, 1.0, true); }), red, GL_LINE_TOKEN), 3);
    EXPECT_EQ(Count(Drawn([&] { s.model.DrawDisplacedNodesGL(false, 1.0, false); }), red, GL_LINE_TOKEN), 0);
}

TEST_F(CBeamAnalysisBaseDrawTest, TuningMarksPointInForShorteningAndCloseTheirCircle)
{
    // This model has no rig, nodes or mast: a cable with a tuning length is enough for the marks.
    // The stay is vertical and 14 m long, so its middle lies at z = 7.
    CBeamAnalysisBase m;
    RigCable stay(Point3i(0, 0, 0), Point3i(0, 0, 1400000), RigCable::ForeStay, RigCable::PositionUnspecified, -1,
                  RigCable::Hull, RigCable::Mast);
    m.getRigCables().addCable(stay);
    GLUquadric* untuned = gluNewQuadric();
    // A stay whose tuning length was never set gets no mark at all.
    EXPECT_TRUE(Drawn([&] { m.DrawTuningGL(untuned); }).empty());
    gluDeleteQuadric(untuned);

    for (double tuning : {0.02, -0.02}) {
        SCOPED_TRACE(tuning);
        // Changes the stored cable in place through the reference, so the second pass replaces the
        // first one's tuning. Positive stands for shortening.
        m.getRigCables().getRigCable(0).getCableProperties().SetTuningLength(tuning);
        GLUquadric* q = gluNewQuadric();
        const auto drawn = Drawn([&] { m.DrawTuningGL(q); });
        gluDeleteQuadric(q);
        // The circle: 24 vertices in a loop whose last meets its first.
        std::vector<Primitive> circle;
        // OpenGL reports the first segment of a line strip or loop with the reset token and the
        // rest with the plain one, so both are needed to collect the whole circle.
        for (const Primitive& p : drawn)
            if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
                circle.push_back(p);
        ASSERT_EQ(circle.size(), 24u);
        const Point3d first = Model(circle.front().vertices[0]);
        // Segment i runs from vertex i to vertex i + 1, so segment 22 ends at vertex 23, the last
        // of the 24. The closing segment, 23, is not used, since it would meet the first vertex in
        // any case.
        const Point3d last = Model(circle[22].vertices[1]);
        EXPECT_NEAR((first - last).norm(), 0.0, 1e-4);
        // The circle starts straight above the middle of the stay, one radius of 1 m up.
        EXPECT_NEAR(first.z, 7.0 + 1.0, 1e-3);
        // The cones' tips: at the middle when shortened, r = 1 m from it otherwise.
        double nearest = 1e9;
        // Only polygon vertices on the stay's axis count, which picks out the tips of the cones
        // from their rims. The smallest distance to z = 7 tells whether a tip touches the middle.
        for (const Primitive& p : drawn)
            if (p.token == GL_POLYGON_TOKEN)
                for (const auto& v : p.vertices)
                    if (std::hypot(Model(v).x, Model(v).y) < 1e-4)
                        nearest = std::min(nearest, std::fabs(Model(v).z - 7.0));
        if (tuning > 0)
            EXPECT_NEAR(nearest, 0.0, 1e-3);
        else
            EXPECT_GT(nearest, 0.5);
    }
}

TEST_F(CBeamAnalysisBaseDrawTest, MastStepConstraintBoxesAndFootArrow)
{
    struct Case {
        Point3i constraints;
        int boxes;
    };
    int perBox = 0;
    // The two-box case has to come first, because it measures how many polygons one box takes and
    // the later cases are compared with that. A 1 in y or in z adds two boxes each, while a 1 in x
    // or a 2 in y or z adds none.
    for (const Case& c : {Case{Point3i(0, 0, 1), 2}, Case{Point3i(0, 1, 1), 4}, Case{Point3i(1, 0, 0), 0},
                          Case{Point3i(0, 2, 2), 0}}) {
        Solved s(0.0);
        s.model.GetMastData(0).SetMastStepConstraints(c.constraints);
        GLUquadric* q = gluNewQuadric();
        const auto drawn = Drawn([&] { s.model.DrawConstraintsGL(q, 0.1); });
        gluDeleteQuadric(q);
        const int black = Count(drawn, Rgb{0, 0, 0}, GL_POLYGON_TOKEN);
        if (c.boxes == 2)
            perBox = black / 2;
        EXPECT_EQ(black, c.boxes * perBox) << c.boxes;
    }
    // Had nothing been drawn, all the comparisons above would hold as 0 == 0, so the size of a box
    // must be shown to be more than zero.
    EXPECT_GT(perBox, 0);

    // A negative foot displacement points aft of... towards -x.
    Solved s(0.0);
    s.model.GetMastData(0).SetDispFoot(-0.01);
    GLUquadric* q = gluNewQuadric();
    const auto drawn = Drawn([&] { s.model.DrawConstraintsGL(q, 0.1); });
    gluDeleteQuadric(q);
    // Only primitives that start with full red are searched, which keeps the black boxes out.
    // Starting from 0 means the result can only move towards -x.
    double minX = 0.0;
    for (const Primitive& p : drawn)
        if (!p.vertices.empty() && p.vertices[0][3] == 1.0f)
            for (const auto& v : p.vertices)
                minX = std::min(minX, Model(v).x);
    EXPECT_LT(minX, -0.2);
}

TEST_F(CBeamAnalysisBaseDrawTest, ScaleStaysOnTheMatrixOnlyWhenSomethingIsDrawn)
{
    // The rig gives this model a mast height to scale by, but there are no nodes to draw, so the
    // matrix must stay untouched.
    CBeamAnalysisBase empty;
    CRigData rig;
    rig.SetMastHeight(1000000);
    empty.SetRig(&rig);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const auto identity = ModelView();
    empty.DrawNodesGL(false, true);
    EXPECT_EQ(ModelView(), identity);

    // Scaled by 2 / 10 m, and left so.
    Solved s(0.0);
    std::array<GLdouble, 16> after{};
    Drawn([&] {
        s.model.DrawNodesDebug(true);
        // The matrix is read inside the callback, straight after the draw, while it is still as
        // the draw left it.
        after = ModelView();
    });
    // 2 divided by the 10 m mast gives 0.2. The x scale is checked here and the z scale below.
    EXPECT_FLOAT_EQ(after[0], 0.2f);
    Drawn([&] {
        s.model.DrawNodesGL(true, true);
        after = ModelView();
    });
    EXPECT_FLOAT_EQ(after[10], 0.2f);
}

TEST_F(CBeamAnalysisBaseDrawTest, RodsAndArrows)
{
    // Both ends coincide, so the rod has no direction and nothing may be drawn.
    EXPECT_TRUE(Drawn([] {
                    CBeamAnalysisBase::DrawRodGL(Point3d(1, 1, 1), Point3d(1, 1, 1), 0.2, 0.1, 0.5, Point3d(),
                                                 Point3d(), false);
                }).empty());
    // Pointing down: the ring at b lies below a.
    const auto rod = Drawn([] {
        CBeamAnalysisBase::DrawRodGL(Point3d(0, 0, 10), Point3d(0, 0, 0), 2.0, 1.0, 0.5, Point3d(), Point3d(), false);
    });
    ASSERT_FALSE(rod.empty());
    double low = 1e9;
    double high = -1e9;
    for (const Primitive& p : rod)
        for (const auto& v : p.vertices) {
            low = std::min(low, Model(v).z);
            high = std::max(high, Model(v).z);
        }
    // The lowest point must be the end b and the highest the end a, which shows that the rod spans
    // the full length even though it points down.
    EXPECT_NEAR(low, 0.0, 1e-3);
    EXPECT_NEAR(high, 10.0, 1e-3);

    // An arrow 100 long of size 2: a shaft of radius 2 to 85, a cone of radius 3 to 100.
    GLUquadric* q = gluNewQuadric();
    // The length is 90 so that the arrow stays inside the view's 100, since feedback records
    // primitives after clipping.
    const auto arrow = Drawn([&] { UiUtils::GLDrawArrow(q, Point3d(), Point3d(0, 0, 90), 2.0); });
    gluDeleteQuadric(q);
    double top = 0.0;
    double widest = 0.0;
    for (const Primitive& p : arrow)
        for (const auto& v : p.vertices) {
            const Point3d m = Model(v);
            top = std::max(top, m.z);
            widest = std::max(widest, std::hypot(m.x, m.y));
        }
    EXPECT_NEAR(top, 90.0, 1e-3);
    // The widest part is the base of the cone, at 1.5 times the size: 1.5 * 2 = 3.
    EXPECT_NEAR(widest, 3.0, 1e-3);
}
