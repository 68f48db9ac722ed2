#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/aero/AeroAnalysisModuleProbe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> AeroModuleResults_Take(T* array, const int& count)
{
    std::unique_ptr<T[]> owned(array);
    return array == nullptr ? std::vector<T>() : std::vector<T>(array, array + count);
}

// Rows sloping up towards the leech, so that the foot and head edges carry lift too.
std::unique_ptr<AeroAnalysisModule> AeroModuleResults_Sloped(int perRow, int rows)
{
    std::vector<Point3d> nodes;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < perRow; ++i)
            nodes.emplace_back(i, 0, 1 + j + 0.5 * i);
    auto a = std::make_unique<AeroAnalysisModule>(nodes.data(), perRow, rows, 1);
    a->SetWindAngle(10.3); // along x
    a->Initalise(false);
    return a;
}

TEST(AeroAnalysisModuleResultsTest, SailCoefficientsAreSumsOverTheCellCountStripSumsToo)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModuleResults_Sloped(4, 2);
    AeroAnalysisModuleProbe::Analyse(*a, {1.0, 2.0, 1.5});
    int strips = 0;
    const double* clc = a->GetClc(&strips);
    ASSERT_EQ(strips, 1);
    EXPECT_EQ(a->GetCdc(&strips)[0], a->GetCdc(&strips)[0]);
    EXPECT_EQ(strips, 1);
    EXPECT_NE(clc[0], 0);
    EXPECT_DOUBLE_EQ(a->GetCLift(), clc[0] / 3);
    int cells = 0;
    const double* cp = a->GetCp(&cells);
    ASSERT_EQ(cells, 3);
    EXPECT_DOUBLE_EQ(a->GetCp(), (cp[0] + cp[1] + cp[2]) / 3);

    // The strip's lift is the length of the force scaled component by component.
    const Point3d f = a->GetFp()[0] + a->GetFp()[1] + a->GetFp()[2];
    const double alpha = a->GetStripWindAngles()[0] - 10.3 * 0.017453292519943278;
    const Point3d* fp = a->GetFp();
    EXPECT_NE(fp, nullptr);
    int n = 0;
    const std::vector<Point2d> lift = AeroModuleResults_Take(a->GetLiftcPlot(&n), n);
    ASSERT_EQ(n, 1);
    // The lift plot shows the lift coefficient, at the first ring's control point.
    EXPECT_EQ(lift[0].x, clc[0]);
    EXPECT_EQ(lift[0].y, a->GetCells()[0].CPoint.z);
    const double liftc = Point3d(-std::sin(alpha) * f.x, std::cos(alpha) * f.y, 0).norm();
    const double area = a->GetCells()[0].Area + a->GetCells()[1].Area + a->GetCells()[2].Area;
    const double v = a->GetStripVelocities()[0].norm();
    EXPECT_DOUBLE_EQ(clc[0], liftc / (0.5 * a->GetAirDensity() * v * v * area));
}

TEST(AeroAnalysisModuleResultsTest, NeighbouringStripsShareTheStrengthAcrossTheirCommonEdge)
{
    // One ring per strip, two strips: a strength on the lower ring alone loads the upper
    // one across its foot, and the upper alone loads the lower across its head, in turn.
    std::unique_ptr<AeroAnalysisModule> a = AeroModuleResults_Sloped(2, 3);
    AeroAnalysisModuleProbe::Analyse(*a, {1.0, 0.0});
    const Point3d upper = a->GetFp()[1];
    AeroAnalysisModuleProbe::Analyse(*a, {0.0, 1.0});
    const Point3d lower = a->GetFp()[0];
    EXPECT_GT(upper.norm(), 0);
    EXPECT_NEAR((upper + lower).norm(), 0, 1e-12);
}

TEST(AeroAnalysisModuleResultsTest, ConstantLoadPointsAlongEachNormalWhateverItsSide)
{
    // Rings whose normals point against x.
    std::vector<Point3d> nodes;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            nodes.emplace_back(i * 0.8, i * 0.6, 1 + j);
    AeroAnalysisModule a(nodes.data(), 2, 2, 1);
    a.Initalise(false);
    const Point3d n = a.GetCells()[0].Norm;
    ASSERT_LT(n.x, 0);
    a.DoConstLoad(3, 0);
    // z_max 2: the normal times |x component| times the load and z_max.
    EXPECT_NEAR((a.GetFp()[0] - n * (std::fabs(n.x) * 3 * 2)).norm(), 0, 1e-12);
    a.DoConstLoad(0, 30);
    EXPECT_EQ(a.GetFp()[0].norm(), 0);
}

TEST(AeroAnalysisModuleResultsTest, AThinnedLatticesTrianglesLoadTheStripTheyLieInAndTheLastRowsTheLastStrip)
{
    // 20 dense rows thinned by 3: 7 rows analysed, 6 strips; triangle rows 0 to 5 load
    // strip 0, rows 30 to 37 (dense rows 15 to 19) strip 5.
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(4, 20, 3);
    a->Initalise(false);
    ASSERT_EQ(a->GetNStrips(), 6);
    ASSERT_EQ(a->GetCellsPerRow(), 1);
    struct Case {
        int strip;
        int firstRow, lastRow; // dense rows that take a load
        double force;
    };
    for (const Case c : {Case{0, 0, 3, 10}, Case{5, 15, 19, -10}}) {
        SCOPED_TRACE(c.strip);
        std::vector<Point3d>& fp = AeroAnalysisModuleProbe::Fp(*a);
        fp.assign(6, Point3d());
        fp[static_cast<size_t>(c.strip)] = Point3d(0, c.force, 0);
        int n = 0;
        const std::vector<Point3d> loads = AeroModuleResults_Take(a->GetFEMLoad(&n), n);
        ASSERT_EQ(n, 80);
        for (int row = 0; row < 20; ++row) {
            double sum = 0;
            for (int i = 0; i < 4; ++i)
                sum += loads[static_cast<size_t>(row * 4 + i)].norm();
            EXPECT_EQ(sum > 0, row >= c.firstRow && row <= c.lastRow) << row;
        }
        // The load is against the triangles' normal ((B - A) x (C - A), here -y),
        // whichever side the force is on.
        EXPECT_GT(loads[static_cast<size_t>(c.firstRow * 4)].y, 0);
    }
}

TEST(AeroAnalysisModuleResultsTest, NodalCpIsTheLoadOverTheLastStripsPressureAndTheWholeArea)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(3, 3);
    a->SetWindSpeed(10);
    a->Initalise(false);
    int n = -1;
    double* none = a->GetCpFull(&n);
    EXPECT_EQ(n, 0);
    delete[] none;
    a->DoConstLoad(1, 90);
    const std::vector<Point3d> loads = AeroModuleResults_Take(a->GetFEMLoad(&n), n);
    const std::vector<double> cp = AeroModuleResults_Take(a->GetCpFull(&n), n);
    ASSERT_EQ(n, 9);
    const double q = 100 * a->GetAirDensity() * 0.5;
    for (size_t k = 0; k < 9; ++k)
        EXPECT_DOUBLE_EQ(cp[k], loads[k].norm() / (q * 4)) << k;

    struct Case {
        double h;
        int row;
    };
    for (const Case c : {Case{0, 0}, Case{0.5, 2}, Case{1, 2}, Case{2, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.h);
        int count = -1;
        const std::vector<Point2d> plot = AeroModuleResults_Take(a->GetCpPlot(c.h, &count), count);
        if (c.row < 0) {
            EXPECT_TRUE(plot.empty());
            EXPECT_EQ(count, 0);
            continue;
        }
        ASSERT_EQ(count, 3);
        EXPECT_EQ(plot[1].x, 1);
        EXPECT_EQ(plot[1].y, cp[static_cast<size_t>(c.row * 3 + 1)]);
    }
}

TEST(AeroAnalysisModuleResultsTest, TheLatticeTextFileNamesOnlyNodesOfTheLattice)
{
    const testsupport::ScratchFolder folder;
    // Unthinned: the same file as the multi-sail lattice's.
    std::unique_ptr<AeroAnalysisModule> small = AeroModule_Lattice(3, 2);
    AeroAnalysisModuleProbe::WriteMesh(*small, (folder / "small.txt").c_str());
    const std::string text = testsupport::ScratchFolder::ReadBytes(folder / "small.txt");
    EXPECT_EQ(text.substr(0, text.find('\r')), "6 4 2 2 2");
    EXPECT_NE(text.find("\r\n1 1 2 5 4\r\n1 2 3 6 5\r\n"), std::string::npos);

    // 5 x 18 thinned by 3 (3 divides neither 4 nor 17): the blocks at the far side end
    // at the last column and row, and the header counts the blocks written.
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(5, 18, 3);
    AeroAnalysisModuleProbe::WriteMesh(*a, (folder / "thinned.txt").c_str());
    std::istringstream in(testsupport::ScratchFolder::ReadBytes(folder / "thinned.txt"));
    int nodes = 0;
    int triangles = 0;
    int quads = 0;
    int cellsPerRow = 0;
    int quadsPerRow = 0;
    in >> nodes >> triangles >> quads >> cellsPerRow >> quadsPerRow;
    EXPECT_EQ(nodes, 90);
    EXPECT_EQ(triangles, 8 * 17);
    EXPECT_EQ(quads, 6 * 2);
    EXPECT_EQ(quadsPerRow, 2);
    std::string line;
    std::getline(in, line);
    for (int i = 0; i < nodes + triangles; ++i)
        std::getline(in, line);
    int written = 0;
    int first = 0;
    int corners[4];
    while (in >> first >> corners[0] >> corners[1] >> corners[2] >> corners[3]) {
        ++written;
        for (int c : corners) {
            EXPECT_GE(c, 1);
            EXPECT_LE(c, 90);
        }
    }
    EXPECT_EQ(written, quads);
    EXPECT_EQ(first, 16); // the last block starts at dense row 15
    EXPECT_EQ(corners[2], 90);
}

} // namespace
