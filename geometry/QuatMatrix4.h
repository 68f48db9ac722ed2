// The 4x4 rotation matrix of a quaternion, sixteen doubles with element (r, c) at
// 4 * r + c. Callers hand the doubles straight to glMultMatrixd, which reads them
// column by column, so OpenGL applies the transpose of the matrix held here.
#pragma once

class QuatMatrix4 {
public:
    double m[16] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};

    double& operator()(int r, int c) { return m[4 * r + c]; }
    double operator()(int r, int c) const { return m[4 * r + c]; }
    operator const double*() const { return m; }
    const double* data() const { return m; }
};
