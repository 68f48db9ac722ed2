// Running rigging entries.
#include "rig/RunningRigEntry.h"

#include "geometry/ModelRounding.h"
#include "rig/CableProperties.h"

namespace {
// The area of a wire of the cable properties' default diameter, with the full double pi:
// it is a material figure, not a rig angle. The square is formed first; the stored
// figure depends on that order.
double DefaultWireArea()
{
    constexpr double d = CableProperties::kDefaultDiameter;
    return modelunits::kFullPi / 4.0 * (d * d);
}
} // namespace

RunningRigEntry::RunningRigEntry() : area(DefaultWireArea()) {}

RunningRigEntry::RunningRigEntry(const CString& f, const CString& s, double v)
    : first(f), second(s), value(v), area(DefaultWireArea())
{
}
