// The design wizard's section builders: a sail's whole list of design sections
// replaced by sections spread evenly up the luff whose camber and draft follow a few
// given values.
#pragma once

#include "platform/Object.h"

class CBasicSail;

class CWizardHelper : public CObject {
public:
    CWizardHelper() = default;
    ~CWizardHelper() override = default;

    // Deletes every section of the sail, then makes count sections from the foot (0) to
    // the head (1), or count + 1 from clewPosition below the foot when it is negative.
    // Camber and draft (percent) follow a cubic fitted to the four values at the foot,
    // a third, two thirds and the head; the twist grows from the foot to the head (on a
    // gaff topsail from the head to the foot).
    static void WizardSectionBuilder(CBasicSail* sail, double camber[4], double draft[4], double twist, int count,
                                     double clewPosition);
};
