// Tension-only wires: a slack wire contributes nothing, never a negative stiffness.
#include "analysis/rigbeam/nlbeam/TensionCable.h"

#include <cmath>

namespace nlbeam {

// Gives the end forces of a wire, and on request their tangent, from the chord between its ends.
// The constructor inverts T = EA·ln(L/L0), so that Tension returns the pre-load again at
// startLength; Evaluate takes its tension from Tension under both laws.
TensionCable::TensionCable(Law law, double startLength, double axialStiffness, double tension)
    : law(law),
      axialStiffness(axialStiffness),
      fixedTension(tension),
      unstretched(law == Law::Stretches ? startLength * std::exp(-tension / axialStiffness) : startLength)
{
}

double TensionCable::Tension(const Vec3& chord) const
{
    if (law == Law::FixedTension)
        return fixedTension;
    return axialStiffness * std::log(Norm(chord) / unstretched);
}

void TensionCable::Evaluate(const Vec3& chord, Force6& force, Tangent36* tangent) const
{
    force.fill(0.0);
    if (tangent)
        tangent->fill(0.0);
    const double tension = Tension(chord);
    // Written as a negation so that a NaN tension also leaves the zeros standing.
    if (!(tension > 0.0))
        return;
    const double length = Norm(chord);
    const Vec3 e = Scale(chord, 1.0 / length);
    for (int c = 0; c < 3; ++c) {
        force[c] = -tension * e[c];
        force[3 + c] = tension * e[c];
    }
    if (!tangent)
        return;
    // dT/dL of the logarithmic law is EA/L; a fixed tension has none.
    const double axial = law == Law::Stretches ? axialStiffness / length : 0.0;
    const double lateral = tension / length;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // EA/L acts along the wire and T/L across it: with e = (1, 0, 0) the block is
            // diagonal, holding axial, lateral, lateral.
            const double v = axial * e[i] * e[j] + lateral * ((i == j ? 1.0 : 0.0) - e[i] * e[j]);
            (*tangent)[6 * i + j] = v;
            (*tangent)[6 * (i + 3) + j + 3] = v;
            (*tangent)[6 * i + j + 3] = -v;
            (*tangent)[6 * (i + 3) + j] = -v;
        }
}

} // namespace nlbeam
