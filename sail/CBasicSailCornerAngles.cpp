// The corner angles as the reinforcement patches see them: each measured by a patch
// laid into the corner, so reports and patches agree on what the corner is.
#include "sail/CBasicSail.h"

#include "patches/CSailPatch.h"

void CBasicSail::GetCornerAngles(double& tack, double& clew, double& head, double& throat)
{
    CSailPatch patch(this, m_sailType == GaffLow ? PatchLocation::Peak : PatchLocation::Head);
    // A mainsail's head board is measured as the board itself; other heads come to a point.
    head = patch.GetPatchAngle(m_sailType != Main);
    patch.SetLocation(PatchLocation::Clew);
    clew = patch.GetPatchAngle(true);
    if (m_sailType == Spinnaker) {
        tack = clew;
    } else {
        patch.SetLocation(PatchLocation::Tack);
        tack = patch.GetPatchAngle(true);
    }
    throat = 0.0;
    if (m_sailType == Gaff || m_sailType == GaffLow || m_sailType == Dhow) {
        patch.SetLocation(PatchLocation::Throat);
        throat = patch.GetPatchAngle(true);
    }
}
