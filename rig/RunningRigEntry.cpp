// Running rigging entries.
#include "rig/RunningRigEntry.h"

namespace {
// The default diameter of a rig wire's cable properties, metres.
constexpr double kDefaultWireDiameter = 0.005;
// Full double pi here, not the rig's degree literal: the area is a material figure.
constexpr double kPiFull = 3.141592653589793;

// The square is formed first; the stored figure depends on that order.
double DefaultWireArea() { return kPiFull / 4.0 * (kDefaultWireDiameter * kDefaultWireDiameter); }
} // namespace

RunningRigEntry::RunningRigEntry() : area(DefaultWireArea()) {}

RunningRigEntry::RunningRigEntry(const CString& f, const CString& s, double v)
    : first(f), second(s), value(v), area(DefaultWireArea())
{
}
