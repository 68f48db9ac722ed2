// The design wizard's section builders: a sail's whole list of design sections
// replaced by sections spread evenly up the luff whose camber and draft (or, on a
// symmetric spinnaker, camber and ellipse) follow a few given values.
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
    // A symmetric spinnaker's sections: deletes every section of the sail, then makes
    // count sections from the foot (0) to the head (1) with draft 50 and the camber and
    // ellipse of a smooth curve through the values at the foot, the shoulder (a
    // fraction of the luff in use) and the head. Nothing is rebuilt: the girths are
    // left to the operations that follow.
    static void WizardSpinSectionBuilder(CBasicSail* sail, double camber[3], double ellipse[3], double shoulder,
                                         int count);
};
