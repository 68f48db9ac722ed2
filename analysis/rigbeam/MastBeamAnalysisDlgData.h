// The settings of the rig analysis dialog, as far as the rig beam analysis reads them:
// solver settings, what the model includes, the heel and the halyard locks.
#pragma once

#include "geometry/Point3d.h"
#include "rig/beam/CBeamAnalysisBase.h"

#include <vector>

struct MastBeamAnalysisDlgData {
    double bucklingSafetyFactor = 1.0;
    int numSteps = 100;
    double damping = 10.0;
    double minErr = 0.00001;
    bool heelOn = false;
    bool usePreBend = false;
    bool includeGaffHalyards = false;
    bool includeBoom = true;
    bool includeForestays = true;
    bool includeBackstays = true;
    bool includeShrouds = true;
    bool includeVang = true;
    int smoothingIter = 25;
    bool includeInertialLoads = false;
    std::vector<CBeamAnalysisBase::HalyardLock> halyardLocks;
    // Degrees, as the dialog shows it.
    double heel = 0.0;
    Point3d heelingRefPos;
};
