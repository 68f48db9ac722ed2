// The straight leech: each span its chord in side view.
#include "geometry/curves/StraightLeech.h"

namespace {

// The style the sail stores for a straight leech.
constexpr LeechStyle_t kStraightStyle = LeechStyle_t(0);

} // namespace

StraightLeech::StraightLeech() : LeechCurve(kStraightStyle) {}

StraightLeech::StraightLeech(Point3i* pts, int n) : LeechCurve(kStraightStyle, pts, n) { StraightLeech::ReBuild(); }

StraightLeech::~StraightLeech() = default;

void StraightLeech::ReBuild() { build_profiled(edgespans::StraightSpan); }
