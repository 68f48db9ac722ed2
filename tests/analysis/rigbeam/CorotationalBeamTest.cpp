// The co-rotational frame element on its own: its tangent is the derivative of its end
// forces, checked by central differences of the forces in states that stretch, bend,
// twist and turn it whole, with and without an initial stress state.
#include "analysis/rigbeam/nlbeam/CorotationalBeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using nlbeam::CorotationalBeam;
using nlbeam::NodeState;
using nlbeam::Vec3;

struct CorotationalState {
    const char* name;
    Vec3 move1;   // end 1's displacement
    Vec3 turn0;   // the ends' rotation vectors
    Vec3 turn1;
    Vec3 whole;   // a rigid turn of the whole element about end 0
    nlbeam::Natural6 initial;
};

// dof 0–5 at end 0, 6–11 at end 1: translations move the position, rotations turn the
// node further in space, as the solver applies them.
void CorotationalNudge(NodeState (&ends)[2], int dof, double h)
{
    NodeState& n = ends[dof / 6];
    const int c = dof % 6;
    if (c < 3) {
        n.position[c] += h;
        return;
    }
    Vec3 w{};
    w[c - 3] = h;
    n.rotation = nlbeam::Mul(nlbeam::RotationFromVector(w), n.rotation);
}

} // namespace

TEST(CorotationalBeam, TangentIsTheDerivativeOfTheEndForces)
{
    const Vec3 start0{0.1, -0.2, 1.0};
    const Vec3 start1{0.15, -0.18, 1.6};
    const auto k = CorotationalBeam::IsotropicStiffness(7e10, 2.6e10, 4e-4, {2e-7, 1e-7, 1.5e-7});
    const CorotationalState states[] = {
        {"bent", {0.004, -0.003, 0.0005}, {0.01, -0.02, 0.005}, {-0.015, 0.01, 0.02}, {}, {}},
        {"twisted and stretched", {0.0, 0.0, 0.002}, {0.0, 0.0, 0.05}, {0.01, 0.0, -0.08}, {}, {}},
        {"turned whole", {0.01, 0.02, -0.01}, {0.03, 0.02, -0.01}, {-0.02, 0.04, 0.01}, {0.4, -1.1, 0.7}, {}},
        {"pre-stressed", {0.002, 0.001, -0.001}, {0.02, 0.0, 0.0}, {0.0, -0.01, 0.03}, {0.2, 0.3, -0.5},
         {-5000.0, 20.0, 150.0, -80.0, -120.0, 60.0}},
        {"turned near half a turn", {0.003, 0.0, 0.0}, {0.0, 0.01, 0.0}, {0.0, -0.01, 0.02}, {0.0, 3.0, 0.0}, {}},
    };
    for (const CorotationalState& s : states) {
        const CorotationalBeam element(start0, start1, k, s.initial);
        const nlbeam::Mat3 whole = nlbeam::RotationFromVector(s.whole);
        NodeState ends[2];
        const Vec3 chord = nlbeam::Sub(nlbeam::Add(start1, s.move1), start0);
        const Vec3 turned = nlbeam::Vec3{whole[0] * chord[0] + whole[1] * chord[1] + whole[2] * chord[2],
                                         whole[3] * chord[0] + whole[4] * chord[1] + whole[5] * chord[2],
                                         whole[6] * chord[0] + whole[7] * chord[1] + whole[8] * chord[2]};
        ends[0].position = start0;
        ends[1].position = nlbeam::Add(start0, turned);
        ends[0].rotation = nlbeam::Mul(whole, nlbeam::RotationFromVector(s.turn0));
        ends[1].rotation = nlbeam::Mul(whole, nlbeam::RotationFromVector(s.turn1));

        nlbeam::Force12 force{};
        nlbeam::Tangent144 tangent{};
        element.Evaluate(ends[0], ends[1], force, &tangent);
        double largest = 0.0;
        for (double v : tangent)
            largest = std::max(largest, std::abs(v));
        for (int j = 0; j < 12; ++j) {
            const double h = 1e-6;
            NodeState plus[2] = {ends[0], ends[1]};
            NodeState minus[2] = {ends[0], ends[1]};
            CorotationalNudge(plus, j, h);
            CorotationalNudge(minus, j, -h);
            nlbeam::Force12 fp{};
            nlbeam::Force12 fm{};
            element.Evaluate(plus[0], plus[1], fp, nullptr);
            element.Evaluate(minus[0], minus[1], fm, nullptr);
            for (int i = 0; i < 12; ++i)
                EXPECT_NEAR(tangent[12 * i + j], (fp[i] - fm[i]) / (2.0 * h), 2e-6 * largest)
                    << s.name << ", row " << i << ", column " << j;
        }
        // The end forces are the element's own: they balance as a free body.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(force[c] + force[6 + c], 0.0, 1e-9 * largest) << s.name;
    }
}
