// The aerodynamic coefficients of a sail, of the rig's drag or of both together.
#pragma once

struct CAeroCoeffRes {
    double Cp = 0.0; // overall force coefficient, negative when the force points to windward
    double CLift = 0.0;
    double CDrag = 0.0;
    double CDrive = 0.0;
    double CHeel = 0.0;
};
