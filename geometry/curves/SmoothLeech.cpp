// The smooth leech: the tangent matrix's spans with the chain's depth.
#include "geometry/curves/SmoothLeech.h"

namespace {

// The style the sail stores for a smooth leech.
constexpr LeechStyle_t kSmoothStyle = LeechStyle_t(1);

} // namespace

SmoothLeech::SmoothLeech() : LeechCurve(kSmoothStyle) {}

SmoothLeech::SmoothLeech(Point3i* pts, int n) : LeechCurve(kSmoothStyle, pts, n) { SmoothLeech::ReBuild(); }

SmoothLeech::~SmoothLeech() = default;

void SmoothLeech::ReBuild() { build_profiled(edgespans::SmoothSpan); }
