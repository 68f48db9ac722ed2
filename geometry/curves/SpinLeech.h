// The leech of spinnakers: end tangents half as long as an ordinary leech's and a
// softened first and last segment; for an asymmetric spinnaker a second pass aims the
// ends along the first pass's end segments, which straightens the leech's ends.
#pragma once

#include "geometry/curves/LeechCurve.h"

class SpinLeech : public LeechCurve {
public:
    // Style 0 (the sail stores a spinnaker leech as a straight one), no points,
    // symmetric.
    SpinLeech();
    // Copies the points and builds the symmetric leech; no intermediates.
    SpinLeech(Point3i* pts, int n);
    ~SpinLeech() override;

    // Takes effect at the next ReBuild.
    void SetAsym(bool asym) { m_asym = asym; }
    bool GetAsym() const { return m_asym; }

    using LeechCurve::ReBuild;
    // End angles without bending factors, halved end tangents, softened end segments
    // split at the intermediates; when asymmetric and the first pass gave three
    // segments or more, all again with the end angles of the first pass's end segments.
    void ReBuild() override;

private:
    void build_spans();

    bool m_asym = false;
};
