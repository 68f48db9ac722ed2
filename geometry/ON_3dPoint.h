// The x, y, z triple in which imported 3DM models hand over their points; the model
// import fills it and Point3d takes it over (with the 3DM y-up frame turned to z-up).
#pragma once

struct ON_3dPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
