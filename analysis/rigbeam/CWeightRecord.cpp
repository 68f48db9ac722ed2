#include "analysis/rigbeam/CWeightRecord.h"

#include <cmath>

namespace {

// Diameters closer than this are one wire size.
constexpr double kSameDiameter = 0.0001;

} // namespace

CWeightRecord CWeightRecord::operator+(const CWeightRecord& other) const
{
    CWeightRecord sum;
    sum.length = length + other.length;
    sum.mass = mass + other.mass;
    // Two massless parts have no centre of gravity to weigh; their sum sits at 0.
    const double moment = vcg * mass + other.vcg * other.mass;
    sum.vcg = sum.mass != 0.0 ? moment / sum.mass : 0.0;
    sum.diameter = std::fabs(diameter - other.diameter) < kSameDiameter ? diameter : -1.0;
    sum.matName = matName == other.matName ? matName : CString();
    return sum;
}
