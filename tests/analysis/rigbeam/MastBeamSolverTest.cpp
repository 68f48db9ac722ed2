// The rig beam solver against closed-form results: cantilevers small and large, the
// Euler column, wires taut and slack, prescribed and linked supports, laminate
// sections, a pre-bent chain, and every failure it reports.
#include "MastBeamModel.h"

#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "rig/beam/BeamElem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using Section = MastBeamModel::Section;
using modelunits::kFullPi;

// A cantilever standing on node 0 (held) along z, `count` frames to a tip at height L.
struct SolverCantilever {
    MastBeamModel model;
    Section section;
    int tip = 0;
    double length = 2.0;

    explicit SolverCantilever(int count, Section s = {}) : section(s)
    {
        const int root = model.AddNode(0.0, 0.0, 0.0);
        model.HoldAll(root);
        tip = model.AddChain(root, {0.0, 0.0, length}, count, section);
    }
    double BendingStiffnessY() const { return section.youngs * section.iy; }
};

double SolverEulerLoad(const Section& s, double length)
{
    return kFullPi * kFullPi * s.youngs * s.iy / (length * length);
}

} // namespace

TEST(MastBeamSolver, CantileverTipLoadDeflectsAsBeamTheory)
{
    SolverCantilever c(10);
    const double p = 10.0;
    c.model.loads[6 * c.tip + 0] = static_cast<float>(p);
    ASSERT_EQ(c.model.Solve(), kMastBeamSuccess);
    const double expected = p * std::pow(c.length, 3) / (3.0 * c.BendingStiffnessY());
    EXPECT_NEAR(c.model.Position(c.tip, 0), expected, 0.005 * expected);
    EXPECT_NEAR(c.model.Position(c.tip, 1), 0.0, 1e-9);
    EXPECT_EQ(c.model.stepCount, c.model.steps);
    // The support reacts against the load; the applied load is handed back as it was.
    EXPECT_NEAR(c.model.loads[0], -p, 1e-3 * p);
    EXPECT_NEAR(c.model.loads[4], -p * c.length, 1e-3 * p * c.length);
    EXPECT_FLOAT_EQ(c.model.loads[6 * c.tip], static_cast<float>(p));
    // The root element carries the full moment; at each inner node the two elements'
    // moments balance, and the tip end carries none.
    EXPECT_NEAR(std::abs(c.model.EndValue(0, 2)), p * c.length, 1e-3 * p * c.length);
    for (int j = 0; j + 1 < c.model.elements; ++j)
        EXPECT_NEAR(c.model.EndValue(j, 4), -c.model.EndValue(j + 1, 2), 1e-4 * p * c.length) << j;
    EXPECT_NEAR(c.model.EndValue(c.model.elements - 1, 4), 0.0, 1e-4 * p * c.length);
    // Shear from the end moments, as the result tables read it.
    const double le = c.length / c.model.elements;
    EXPECT_NEAR(std::abs((c.model.EndValue(0, 2) + c.model.EndValue(0, 4)) / le), p, 1e-3 * p);
    for (int32_t flag : c.model.buckled)
        EXPECT_EQ(flag, 0);
}

TEST(MastBeamSolver, EndMomentRollsCantileverIntoFullCircle)
{
    // A moment fixed in space would tip a slender section sideways long before the full
    // circle (its lateral-torsional buckling): the section is made stiff out of plane.
    Section s;
    s.iz = 100.0 * s.iy;
    s.torsion = 100.0 * s.iy;
    SolverCantilever c(40, s);
    c.model.steps = 40;
    c.model.loads[6 * c.tip + 4] = static_cast<float>(2.0 * kFullPi * c.BendingStiffnessY() / c.length);
    ASSERT_EQ(c.model.Solve(), kMastBeamSuccess);
    const double gap = std::hypot(c.model.Position(c.tip, 0), c.model.Position(c.tip, 2));
    EXPECT_LT(gap, 0.01 * c.length);
    // Halfway up the circle's diameter is L/π away from the root.
    const int middle = c.model.nodes / 2;
    EXPECT_NEAR(std::hypot(c.model.Position(middle, 0), c.model.Position(middle, 2)), c.length / kFullPi,
                0.01 * c.length);
}

TEST(MastBeamSolver, PinnedColumnBucklesAtEulerLoadInHalfSine)
{
    Section s;
    s.iz = 2.0 * s.iy; // the column buckles about local y, fore and aft
    MastBeamModel m;
    const double length = 2.0;
    const int foot = m.AddNode(0.0, 0.0, 0.0);
    const int head = m.AddChain(foot, {0.0, 0.0, length}, 20, s);
    m.Hold(foot, {0, 1, 2, 5});
    m.Hold(head, {0, 1, 5});
    const double critical = SolverEulerLoad(s, length);
    const double applied = 0.5 * critical;
    m.loads[6 * head + 2] = static_cast<float>(-applied);
    ASSERT_EQ(m.Solve(), kMastBeamSuccess);

    const float increment = 0.02f;
    m.PrepareBuckling(increment);
    ASSERT_EQ(m.Solve(), kMastBeamSuccess);
    const double d = increment;
    const double finalLoad = 1.0 + m.stepCount * d;
    const double ratio = critical / applied;
    EXPECT_GE(finalLoad, ratio);
    EXPECT_LT(finalLoad - d, ratio);
    // The model's reading of the first mode: (F − d) + d / (1 − v).
    const double firstMode = (finalLoad - d) + d / (1.0 - m.factors[0]);
    EXPECT_NEAR(firstMode, ratio, d);
    EXPECT_GT(m.factors[4], firstMode); // modes 5 to 8 as load factors, higher
    for (int k = 8; k < 16; ++k)
        EXPECT_EQ(m.factors[k], 0.0);

    const int stride = 6 * m.nodes;
    const double sign = m.modes[6 * (m.nodes / 2)] > 0.0 ? 1.0 : -1.0;
    for (int n = 0; n < m.nodes; ++n) {
        const double z = m.reference[6 * n + 2];
        const double expected = std::sin(kFullPi * z / length);
        EXPECT_NEAR(sign * m.modes[6 * n], expected, 0.02) << n;
        EXPECT_NEAR(m.modes[6 * n + 1], 0.0, 1e-6) << n;
    }
    for (int slot = 8; slot < 16; ++slot)
        EXPECT_EQ(m.modes[static_cast<size_t>(slot) * stride + 6 * (m.nodes / 2)], 0.0);
    // The buckled flags mark the bowing middle of the column.
    EXPECT_EQ(m.buckled[6 * (m.nodes / 2)], 1);
}

TEST(MastBeamSolver, FineBucklingIncrementsStillReachEulerLoad)
{
    Section s;
    s.iz = 2.0 * s.iy;
    const double length = 2.0;
    const double critical = SolverEulerLoad(s, length);
    for (const float increment : {0.01f, 0.001f}) {
        MastBeamModel m;
        const int foot = m.AddNode(0.0, 0.0, 0.0);
        const int head = m.AddChain(foot, {0.0, 0.0, length}, 20, s);
        m.Hold(foot, {0, 1, 2, 5});
        m.Hold(head, {0, 1, 5});
        const double applied = 0.5 * critical;
        m.loads[6 * head + 2] = static_cast<float>(-applied);
        ASSERT_EQ(m.Solve(), kMastBeamSuccess);
        m.PrepareBuckling(increment);
        ASSERT_EQ(m.Solve(), kMastBeamSuccess) << increment;
        // The search stops one increment past the last stable load, whatever strides
        // it took to get there.
        const double d = increment;
        const double finalLoad = 1.0 + m.stepCount * d;
        EXPECT_NEAR(finalLoad * applied, critical, 0.02 * critical) << increment;
        const double firstMode = (finalLoad - d) + d / (1.0 - m.factors[0]);
        EXPECT_NEAR(firstMode * applied, critical, 0.02 * critical) << increment;
    }
}

TEST(MastBeamSolver, StaticRunPastEulerLoadReportsLostStabilityAndWritesNothing)
{
    Section s;
    s.iz = 2.0 * s.iy;
    MastBeamModel m;
    const int foot = m.AddNode(0.0, 0.0, 0.0);
    const int head = m.AddChain(foot, {0.0, 0.0, 2.0}, 10, s);
    m.Hold(foot, {0, 1, 2, 5});
    m.Hold(head, {0, 1, 5});
    m.loads[6 * head + 2] = static_cast<float>(-1.2 * SolverEulerLoad(s, 2.0));
    const MastBeamModel before = m;
    EXPECT_EQ(m.Solve(), kMastBeamStabilityLost);
    EXPECT_EQ(m.state, before.state);
    EXPECT_EQ(m.loads, before.loads);
    EXPECT_EQ(m.endValues, before.endValues);
    EXPECT_LT(m.stepCount, m.steps);
}

TEST(MastBeamSolver, PretensionedWireKeepsItsTensionAndGoesSlackWithoutStiffness)
{
    // Taut: a wire in four segments between two supports keeps its pre-tension.
    MastBeamModel wire;
    const double tension = 1000.0;
    int previous = wire.AddNode(0.0, 0.0, 0.0);
    wire.HoldAll(previous);
    for (int i = 1; i <= 4; ++i) {
        const int n = wire.AddNode(2.5 * i, 0.0, 0.0);
        wire.AddCable(previous, n, 1e11, 1e-5, tension);
        previous = n;
    }
    wire.HoldAll(previous);
    wire.loads[6 * 2 + 1] = 1.0f; // a small side load, carried by the tension alone
    ASSERT_EQ(wire.Solve(), kMastBeamSuccess);
    for (int j = 0; j < wire.elements; ++j)
        EXPECT_NEAR(wire.EndValue(j, 0), tension, 0.01 * tension) << j;
    // Two segments of 5 m at T hold 1 N with a sag of F·L/(4T).
    EXPECT_NEAR(wire.Position(2, 1), 1.0 * 10.0 / (4.0 * tension), 1e-6);

    // Slack: a cantilever's tip tied by a wire of no pre-tension to an anchor that moves
    // toward it. The wire reports its negative notional force and adds no stiffness.
    SolverCantilever c(8);
    const int anchor = c.model.AddNode(1.0, 0.0, c.length);
    c.model.HoldAll(anchor);
    c.model.prescribed[6 * anchor] = -0.05f;
    const int tie = c.model.AddCable(c.tip, anchor, 1e11, 1e-5, 0.0);
    const double p = 10.0;
    c.model.loads[6 * c.tip] = static_cast<float>(p);
    ASSERT_EQ(c.model.Solve(), kMastBeamSuccess);
    const double free = p * std::pow(c.length, 3) / (3.0 * c.BendingStiffnessY());
    EXPECT_NEAR(c.model.Position(c.tip, 0), free, 0.005 * free);
    EXPECT_LT(c.model.EndValue(tie, 0), 0.0f);
    EXPECT_NEAR(c.model.loads[6 * anchor], 0.0f, 1e-6f);

    // Tuned to a tension: the wire keeps it whatever its length becomes, and pulls the
    // tip over as a constant load would.
    SolverCantilever tuned(8);
    const int post = tuned.model.AddNode(1.0, 0.0, tuned.length);
    tuned.model.HoldAll(post);
    const int tuning = tuned.model.AddCable(tuned.tip, post, 1e11, 1e-5, 20.0, 3);
    ASSERT_EQ(tuned.model.Solve(), kMastBeamSuccess);
    EXPECT_FLOAT_EQ(tuned.model.EndValue(tuning, 0), 20.0f);
    const double pulled = 20.0 * std::pow(tuned.length, 3) / (3.0 * tuned.BendingStiffnessY());
    EXPECT_NEAR(tuned.model.Position(tuned.tip, 0), pulled, 0.01 * pulled);
}

TEST(MastBeamSolver, PrescribedFootDisplacementIsReproducedExactlyAndLinksFollowIt)
{
    MastBeamModel m;
    const int foot = m.AddNode(0.5, 0.25, 0.0);
    m.HoldAll(foot);
    const float dx = 0.0123f;
    const float dz = -0.004f;
    m.prescribed[6 * foot] = dx;
    m.prescribed[6 * foot + 2] = dz;
    const int top = m.AddChain(foot, {0.5, 0.25, 3.0}, 6, Section{});
    // A node tied to the foot's x and z: a link to a held degree of freedom is held
    // with it, so the frame between them moves without bending.
    const int follower = m.AddNode(2.0, 0.0, 0.0);
    m.AddFrame(follower, top, Section{});
    m.links[6 * follower] = 6 * foot + 1;
    m.links[6 * follower + 2] = 6 * foot + 3;
    m.Hold(follower, {1, 3, 4, 5});
    ASSERT_EQ(m.Solve(), kMastBeamSuccess);
    EXPECT_EQ(m.Position(foot, 0), 0.5 + static_cast<double>(dx));
    EXPECT_EQ(m.Position(foot, 2), static_cast<double>(dz));
    EXPECT_EQ(m.Position(foot, 1), 0.25);
    EXPECT_NEAR(m.Position(follower, 0), 2.0 + static_cast<double>(dx), 1e-12);
    EXPECT_NEAR(m.Position(follower, 2), static_cast<double>(dz), 1e-12);
    EXPECT_NEAR(m.Position(top, 0), 0.5 + static_cast<double>(dx), 1e-9);
    EXPECT_NEAR(m.Position(top, 2), 3.0 + static_cast<double>(dz), 1e-9);
    // The loads of the held foot are reactions: a rigid shift needs none.
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(m.loads[6 * foot + c], 0.0f, 1e-3f) << c;
}

TEST(MastBeamSolver, LaminateElementMatchesIsotropicOfSameStiffness)
{
    Section s;
    s.iy = 1.2e-6;
    s.iz = 0.7e-6;
    SolverCantilever iso(6, s);
    SolverCantilever lam(6, s);
    // Entries of the natural modes: axial, torsion, then bending about local y and z at
    // each end, four times EI on the diagonal and twice off it.
    const double ea = s.youngs * s.area, gj = s.shear * s.torsion;
    const double eiy = s.youngs * s.iy, eiz = s.youngs * s.iz;
    for (int j = 0; j < lam.model.elements; ++j) {
        float* k = &lam.model.matrices[36 * j];
        k[0] = static_cast<float>(ea);
        k[7] = static_cast<float>(gj);
        k[14] = k[28] = static_cast<float>(4 * eiy);
        k[21] = k[35] = static_cast<float>(4 * eiz);
        k[16] = k[26] = static_cast<float>(2 * eiy);
        k[23] = k[33] = static_cast<float>(2 * eiz);
        // The caller leaves a laminate element's section values unset: never read.
        lam.model.youngs[j] = -1.0f;
        lam.model.area[j] = lam.model.momentX[j] = lam.model.momentY[j] = lam.model.momentZ[j] =
            std::numeric_limits<float>::quiet_NaN();
    }
    for (MastBeamModel* m : {&iso.model, &lam.model}) {
        m->loads[6 * iso.tip + 0] = 40.0f;
        m->loads[6 * iso.tip + 1] = -25.0f;
        m->loads[6 * iso.tip + 2] = -20.0f;
        m->loads[6 * iso.tip + 5] = 15.0f;
        ASSERT_EQ(m->Solve(), kMastBeamSuccess);
    }
    for (int i = 0; i < 6 * iso.model.nodes; ++i)
        EXPECT_NEAR(lam.model.state[i], iso.model.state[i], 1e-9 + 1e-6 * std::abs(iso.model.state[i])) << i;
    for (int i = 0; i < 6 * iso.model.elements; ++i)
        EXPECT_NEAR(lam.model.endValues[i], iso.model.endValues[i], 1e-3 + 1e-5 * std::abs(iso.model.endValues[i]))
            << i;
    // Fore-and-aft bending (x) goes with I_y, athwartships (y) with I_z.
    const double px = 40.0 * std::pow(iso.length, 3) / (3.0 * eiy);
    const double py = -25.0 * std::pow(iso.length, 3) / (3.0 * eiz);
    EXPECT_NEAR(iso.model.Position(iso.tip, 0), px, 0.01 * std::abs(px));
    EXPECT_NEAR(iso.model.Position(iso.tip, 1), py, 0.01 * std::abs(py));
}

TEST(MastBeamSolver, PreBentChainSpringsBackStraightWhenReleased)
{
    // Nodes on a circular arc in the x-z plane; each element's initial moments come from
    // its change of direction as the rig model computes them.
    MastBeamModel m;
    Section s;
    const int count = 12;
    const double radius = 6.0;
    const double sweep = 0.5; // radians of arc
    std::vector<Point3d> points;
    for (int i = 0; i <= count; ++i) {
        const double a = sweep * i / count;
        points.emplace_back(radius * (1.0 - std::cos(a)), 0.0, radius * std::sin(a));
        m.AddNode(points.back().x, 0.0, points.back().z);
    }
    m.HoldAll(0);
    for (int j = 0; j < count; ++j)
        m.AddFrame(j, j + 1, s);
    Point2d previous(points[0].x, points[0].z);
    double delta = 0.0;
    for (int j = 1; j < count; ++j) {
        const Point2d a(points[j].x, points[j].z);
        const Point2d b(points[j + 1].x, points[j + 1].z);
        delta = (b - a).angle_between(a - previous) - delta;
        BeamElem e(BeamElem::MastSegment, 0.1, 0.1, j, j + 1, 0, 0);
        e.youngs = s.youngs;
        e.staticMoment = Point3d(s.torsion, s.iy, s.iz);
        e.ComputeYMoments(delta, points[j], points[j + 1]);
        m.endValues[6 * j + 2] = static_cast<float>(e.initialMomentY0);
        m.endValues[6 * j + 4] = static_cast<float>(e.initialMomentY1);
        previous = a;
    }
    m.steps = 20;
    ASSERT_EQ(m.Solve(), kMastBeamSuccess);
    // Every node lies on the line of the first (held) element.
    const double ux = points[1].x / (points[1] - points[0]).norm();
    const double uz = points[1].z / (points[1] - points[0]).norm();
    for (int n = 0; n < m.nodes; ++n) {
        const double off = m.Position(n, 0) * uz - m.Position(n, 2) * ux;
        EXPECT_NEAR(off, 0.0, 1e-4) << n;
    }
    // The released chain carries no moment.
    for (int j = 0; j < m.elements; ++j) {
        EXPECT_NEAR(m.EndValue(j, 2), 0.0f, 0.01f) << j;
        EXPECT_NEAR(m.EndValue(j, 4), 0.0f, 0.01f) << j;
    }
}
