// The outcome of one aerodynamic analysis of one sail: the analysed node grid, one
// pressure coefficient per node, the wake, the sheeting and heel angles of the
// analysed position and five coefficients. It draws the values as a colour raster over
// a grid, as lines along the grid rows, and the wake.
#pragma once

#include "geometry/Point3d.h"
#include "platform/Object.h"

#include <vector>

class AeroResults : public CObject {
    DECLARE_SERIAL(AeroResults)

public:
    // The aero plot an operating set shows.
    enum PlotType { PressureForce = 0, PressureCoefficients = 1, Wake = 2 };

    AeroResults() = default;
    // Copies nu x nv nodes and values (node (k, j) at k + nu j); no wake.
    AeroResults(const Point3d* grid, const double* values, int nu, int nv);
    AeroResults(const AeroResults& o) = default;
    AeroResults& operator=(const AeroResults&) = delete;
    ~AeroResults() override = default;

    // Replaces the wake with copies of the n points, taken in pairs.
    void SetWakeLines(const Point3d* points, int n);

    double GetSheetingAngle() const { return m_sheetingAngle; }
    void SetSheetingAngle(double degrees) { m_sheetingAngle = degrees; }
    double GetHeelAngle() const { return m_heelAngle; }
    void SetHeelAngle(double degrees) { m_heelAngle = degrees; }
    double GetCp() const { return m_cp; }
    void SetCp(double v) { m_cp = v; }
    double GetCLift() const { return m_cLift; }
    void SetCLift(double v) { m_cLift = v; }
    double GetCDrag() const { return m_cDrag; }
    void SetCDrag(double v) { m_cDrag = v; }
    double GetCDrive() const { return m_cDrive; }
    void SetCDrive(double v) { m_cDrive = v; }
    double GetCHeel() const { return m_cHeel; }
    void SetCHeel(double v) { m_cHeel = v; }

    int GetNu() const { return m_nu; }
    int GetNv() const { return m_nv; }
    const std::vector<Point3d>& GetGrid() const { return m_grid; }
    const std::vector<double>& GetValues() const { return m_values; }
    const std::vector<Point3d>& GetWake() const { return m_wake; }
    // Whether there is one value per node of the nu x nv grid the drawings walk.
    bool HasGridValues() const;

    // The largest of 0 and the values; the smallest of 0 and the values.
    double GetMaxCP() const;
    double GetMinCP() const;

    // The drawings take a grid of nu x nv nodes (the record's, perhaps turned into the
    // sailing position) and draw nothing without one value per node.
    void DrawAPPressureGL(const Point3d* grid) const;
    void DrawPressureCoeffGL(const Point3d* grid, double s1, double s2, double lineWidth) const;
    void DrawWakeGL() const;

    // Loading appends to the three vectors and overwrites every scalar.
    void Serialize(CArchive& ar) override;

private:
    std::vector<Point3d> m_grid;
    std::vector<Point3d> m_wake;
    std::vector<double> m_values;
    int m_nu = 0;
    int m_nv = 0;
    double m_sheetingAngle = 0.0;
    double m_heelAngle = 0.0;
    double m_cp = 0.0;
    double m_cLift = 0.0;
    double m_cDrag = 0.0;
    double m_cDrive = 0.0;
    double m_cHeel = 0.0;
};
