// A wire of the rig's structural model: a tension-only member between two nodes that
// carries forces at its ends' translations only. Either it stretches from its
// unstretched length (T = EA·ln(L/L0), slack with no stiffness when L ≤ L0) or it keeps
// a fixed tension and lets its length follow.
#pragma once

#include "analysis/rigbeam/nlbeam/detail/Rotation3.h"

#include <array>

namespace nlbeam {

using Force6 = std::array<double, 6>;
using Tangent36 = std::array<double, 36>;

class TensionCable {
public:
    enum class Law { Stretches, FixedTension };

    // For a stretching wire, `tension` is the pre-load at startLength, which sets its
    // unstretched length; for a fixed-tension wire it is the tension it keeps.
    TensionCable(Law law, double startLength, double axialStiffness, double tension);

    // The wire's tension at the chord; negative (notional, carried by nothing) when a
    // stretching wire is slack.
    double Tension(const Vec3& chord) const;
    double UnstretchedLength() const { return unstretched; }
    // Forces against end 0 then end 1 and their tangent; a slack wire gives zeros.
    void Evaluate(const Vec3& chord, Force6& force, Tangent36* tangent) const;

private:
    Law law;
    double axialStiffness;
    double fixedTension;
    double unstretched;
};

} // namespace nlbeam
