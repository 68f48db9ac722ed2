// The single-sail analysis's private steps, for the tests that prove them one by one,
// and the small lattices they run on.
#pragma once

#include "analysis/aero/AeroAnalysisModule.h"

#include <memory>
#include <span>
#include <vector>

struct AeroAnalysisModuleProbe {
    static int& Iterations(AeroAnalysisModule& a) { return a.m_nIterations; }
    static double& TimeStep(AeroAnalysisModule& a) { return a.m_TimeStep; }
    static double& CoreMin(AeroAnalysisModule& a) { return a.m_CoreMin; }
    static std::vector<Point3d>& Fp(AeroAnalysisModule& a) { return a.m_Fp; }
    static double SheetHeading(const AeroAnalysisModule& a) { return a.m_SheetHeading; }
    static void BuildWake(AeroAnalysisModule& a)
    {
        a.iwakesim(a.m_Cells);
        a.build_wakemats(a.m_Cells);
    }
    static void Analyse(AeroAnalysisModule& a, const std::vector<double>& strengths)
    {
        a.SailAnalysis(strengths, nullptr);
    }
    static void WriteMesh(const AeroAnalysisModule& a, const char* path) { a.WriteMesh(path); }
    // The ring and far-line influence at the cells' control points, one matrix row-major.
    static std::vector<Point3d> Rings(const AeroAnalysisModule& a, bool image)
    {
        return a.inflcsail(a.CellControlPoints(), image ? a.m_ImageCells : a.m_Cells).v;
    }
    static std::vector<Point3d> FarLines(const AeroAnalysisModule& a)
    {
        return a.inflcinfwake(a.CellControlPoints(), a.m_FarLines).v;
    }
    static std::vector<Point3d> WakeOnWake(const AeroAnalysisModule& a)
    {
        return a.inflcwake(a.WakeControlPoints(), a.m_Wake, 0).v;
    }
};

// perRow x rows nodes, x = i dx, z = 1 + j dz, y = i (perRow - 1 - i) camber (a little
// curve along each row when camber is not 0).
inline std::unique_ptr<AeroAnalysisModule> AeroModule_Lattice(int perRow, int rows, int reduction = 1,
                                                              double camber = 0, double dx = 1, double dz = 1)
{
    std::vector<Point3d> nodes;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < perRow; ++i)
            nodes.emplace_back(i * dx, i * (perRow - 1 - i) * camber, 1 + j * dz);
    return std::make_unique<AeroAnalysisModule>(nodes.data(), perRow, rows, reduction);
}
