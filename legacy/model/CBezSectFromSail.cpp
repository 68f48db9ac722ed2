// A design section of a legacy head or main sail rebuilt from its tables at a height.
#include "legacy/curves/CBezSect.h"

#include "legacy/curves/LegacyUnits.h"
#include "legacy/curves/Transform2d.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"

#include <algorithm>
#include <cmath>

namespace {

using legacyunits::kDegreesPerRadian;
using legacyunits::kQuarterTurn;

// A blended camber of exactly 0 would give the arc no radius.
constexpr double kLeastBlendedCamber = 0.005;

double TableAt(const CStaticSpline2d& table, double z) { return table.Evaluate(z).y; }

} // namespace

CBezSect::CBezSect(point3d ref, CSail* sail, int blend)
{
    auto* hm = dynamic_cast<CHMSail*>(sail);
    if (hm == nullptr)
        return;
    const double z = ref.z;
    luffPoint = hm->luff.PointAtHeight(z);
    leechPoint = hm->leech.PointAtHeight(z);
    const point3d span = leechPoint - luffPoint;
    const double chord = Length3(span.x, span.y, span.z);

    const double twist = TableAt(hm->twistTable, z) / kDegreesPerRadian;
    double camber = TableAt(hm->camberTable, z);
    const double draft = TableAt(hm->draftTable, z);
    const double entryOffset = TableAt(hm->entryTable, z) / kDegreesPerRadian;
    const double exitOffset = TableAt(hm->exitTable, z) / kDegreesPerRadian;
    const double entryTangent = TableAt(hm->entryTangentTable, z);
    const double exitTangent = TableAt(hm->exitTangentTable, z);
    const double topTangent = TableAt(hm->topTangentTable, z);

    if (blend != 0 && z < hm->footBlendHeight) {
        const double s = hm->footBlendHeight - z;
        const double h = std::max(0.0, z - hm->foot.PointAtX(ref).z);
        const double w = std::sqrt(std::sin(kQuarterTurn * h / (h + s)));
        const double footDepth = hm->base.shape ? hm->base.shape->GetFootDepth() : 0.0;
        camber -= (1 - w) * (camber - footDepth);
        if (camber == 0)
            camber = kLeastBlendedCamber;
    }

    point2d* p = controlPoints;
    p[0] = {0, 0};
    p[3] = {draft, camber};
    p[6] = {1, 0};
    double entry = 0;
    double exit = 0;
    SectionEndAngles(camber, draft, entry, exit);
    double entryAngle = entry / kDegreesPerRadian + entryOffset;
    const double exitAngle = exit / kDegreesPerRadian + exitOffset;
    // The entry may not turn past the centreline: the chord lies at its twist plus the
    // rig's sheeting angle (the rig record's one angle in degrees) to it in plan. The
    // mast's rake leans the sail in side view and has no part in this plan angle.
    const double sheeting = hm->base.sizes.rig.sheetingAngle / kDegreesPerRadian;
    const double limit = kQuarterTurn - (sheeting + twist);
    if (!(limit > entryAngle))
        entryAngle = limit;
    const double e = camber * entryTangent / std::sin(entryAngle);
    p[1] = {e * std::cos(entryAngle), e * std::sin(entryAngle)};
    p[2] = {draft - draft * topTangent, camber};
    p[4] = {draft + draft * topTangent, camber};
    const double tail = (1 - draft) * exitTangent;
    p[5] = {1 - tail * std::cos(exitAngle), -tail * std::sin(exitAngle)};

    Transform2d plan;
    plan.Init(0, 0, 0, chord, chord);
    plan.Rotate(std::atan2(leechPoint.y - luffPoint.y, leechPoint.x - luffPoint.x));
    plan.Translate(luffPoint.x, luffPoint.y);
    for (point2d& q : controlPoints)
        q = plan.Apply(q.x, q.y);
}
