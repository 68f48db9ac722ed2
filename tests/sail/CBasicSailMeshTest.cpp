// The sail's grids: the rows sampled between the built edges and resampled, the gaff
// split at the throat, wing-mast columns, the placement on a rig, the cosine-spaced
// grid, the spacing-based grid's guards and the two exports.
#include "sail/CBasicSail.h"

#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "ReferenceDesigns.h"
#include "patches/CPanelBuilder.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"
#include "molds/MeshReefingOptions.h"
#include "sail/details/CSailReefPoint.h"

#include "support/ScratchFolder.h"
#include "support/SurfaceTestSupport.h"
#include "support/TestRigs.h"

#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

MeshReefingOptions& MeshNotReefed()
{
    static MeshReefingOptions none;
    return none;
}

using testsails::kH;
using testsails::kW;

// A rectangular main without a rig: the luff on x = 0 from the tack, the leech on
// x = kW from the clew to the aft head corner (a headboard as wide as the foot), the
// flat surface between them.
void MakeRectangle(CBasicSail& sail)
{
    testsails::MakeStraightMain(sail, kW, kH, kW);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The rows run level from the luff to the leech at equal steps up the luff, the
// first the foot, the last the head.
TEST(CBasicSailMeshTest, GridRowsRunBetweenTheBuiltEdges)
{
    CBasicSail sail;
    MakeRectangle(sail);
    const int nu = 5, nv = 4;
    std::unique_ptr<Point3i[]> grid(sail.GetMesh(nu, nv, false, false, MeshNotReefed(), 0, 0));
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < nv; ++r)
        for (int c = 0; c < nu; ++c)
            EXPECT_TRUE(testsupport::Near(grid[r * nu + c], Point3i(kW * c / (nu - 1), 0, kH * r / (nv - 1)), 2))
                << r << " " << c;
    std::unique_ptr<Point3i[]> basic(sail.GetBasicMesh(3, 3, false, false, MeshNotReefed()));
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(testsupport::Near(basic[4], Point3i(kW / 2, 0, kH / 2), 2));
    // Cosine spacing: the ends stay, the points crowd toward them.
    std::unique_ptr<Point3i[]> cosine(sail.GetMeshCosine(5, 3, false));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine[0], Point3i());
    EXPECT_TRUE(testsupport::Near(cosine[4], Point3i(kW, 0, 0), 2));
    EXPECT_LT(cosine[1].x, kW / 4);
    EXPECT_TRUE(testsupport::Near(cosine[7], Point3i(kW / 2, 0, kH / 2), 2));

    // Grids without two points a row or column, or without a surface, are none.
    EXPECT_EQ(sail.GetMesh(1, 4, false, false, MeshNotReefed(), 0, 0), nullptr);
    EXPECT_EQ(sail.GetMesh(4, 0, false, false, MeshNotReefed(), 0, 0), nullptr);
    CBasicSail bare;
    testsails::RemoveSections(bare);
    EXPECT_EQ(bare.GetMesh(5, 4, false, false, MeshNotReefed(), 0, 0), nullptr);
}

// Wing-mast columns stand ahead of the luff: each row gets wingColumns points spaced
// wingLength / wingColumns (whole units) from its first point, 10 degrees off the
// middle row's direction.
TEST(CBasicSailMeshTest, WingColumnsStandAheadOfTheLuff)
{
    CBasicSail sail;
    MakeRectangle(sail);
    const int nu = 5, nv = 3, wc = 3, wl = 100000;
    std::unique_ptr<Point3i[]> grid(sail.GetMesh(nu, nv, false, false, MeshNotReefed(), wc, wl));
    ASSERT_NE(grid, nullptr);
    const int width = nu + wc;
    const double step = wl / wc; // 33333
    for (int r = 0; r < nv; ++r) {
        const Point3i first = grid[r * width + wc];
        EXPECT_NEAR(first.x, 0, 2);
        for (int k = 1; k <= wc; ++k) {
            const Point3i p = grid[r * width + wc - k];
            EXPECT_NEAR(p.x - first.x, -k * step * std::cos(0.17453292519943278), 1.0);
            EXPECT_NEAR(std::abs(p.y - first.y), k * step * std::sin(0.17453292519943278), 1.0);
            EXPECT_EQ(p.z, first.z);
        }
    }
    // No length, no columns.
    std::unique_ptr<Point3i[]> plain(sail.GetMesh(nu, nv, false, false, MeshNotReefed(), wc, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_NEAR(plain[nu].x, 0, 2);
}

// On a rig the grid's luff is turned along the rig's luff and its first point moved to
// the tack; with localX the first point is at x = 0.
TEST(CBasicSailMeshTest, GridStandsOnTheRigsLuffFromTheTack)
{
    CRigData rig;
    rig.SetMastBase(30000);
    rig.SetMastRake(60000);
    testrigs::Bend(rig, 40000.0);
    CBasicSail sail;
    MakeRectangle(sail);
    sail.SetRigData(&rig);
    sail.SetTackHeight(50000.0);
    sail.GetSurface(0.0);
    const int nu = 4, nv = 5;
    std::unique_ptr<Point3i[]> grid(sail.GetMesh(nu, nv, false, false, MeshNotReefed(), 0, 0));
    ASSERT_NE(grid, nullptr);
    const Point3i T = sail.GetOrigin(rig.GetActiveMast());
    const Point3i H = sail.GetHead(true, rig.GetActiveMast());
    EXPECT_EQ(grid[0], T);
    const Point3d luff = Point3d(grid[(nv - 1) * nu] - grid[0]).normal();
    const Point3d rigLuff = Point3d(H - T).normal();
    EXPECT_NEAR(luff.x, rigLuff.x, 1e-4);
    EXPECT_NEAR(luff.z, rigLuff.z, 1e-4);
    std::unique_ptr<Point3i[]> local(sail.GetMesh(nu, nv, false, true, MeshNotReefed(), 0, 0));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local[0].x, 0);
    EXPECT_EQ(local[5].x - local[0].x, grid[5].x - grid[0].x);
    // A grid takes the tack and head from the rig once for its rows only: after it they
    // follow the rig again.
    const Point3i tack = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i head = sail.GetHead(true, MAST_MAX_BEND);
    rig.SetMastBase(45000);
    EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND).z, tack.z + 15000);
    EXPECT_EQ(sail.GetHead(true, MAST_MAX_BEND).z, head.z + 15000);
}

// The binary grid: three passes (x, y, z) of 32-bit little-endian ints, a newline byte
// before each row after the first. A file that cannot be made gives false; a grid that
// cannot be built leaves the file that stood there.
TEST(CBasicSailMeshTest, BinaryGridIsThreePassesOfLittleEndianInts)
{
    CBasicSail sail;
    MakeRectangle(sail);
    testsupport::ScratchFolder folder;
    const std::string path = folder / "grid.bin";
    ASSERT_TRUE(sail.ExportMeshBin(path.c_str(), 3, 2));
    std::unique_ptr<Point3i[]> grid(sail.GetMesh(3, 2, false, false, MeshNotReefed(), 0, 0));
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 3u * (6 * 4 + 1));
    size_t at = 0;
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 6; ++i) {
            if (i == 3) {
                EXPECT_EQ(bytes[at], '\n');
                ++at;
            }
            std::uint32_t u = 0;
            for (int b = 0; b < 4; ++b)
                u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
            at += 4;
            const int want = pass == 0 ? grid[i].x : pass == 1 ? grid[i].y : grid[i].z;
            EXPECT_EQ(static_cast<int>(u), want) << pass << " " << i;
        }
    EXPECT_EQ(grid[5].x, kW);
    EXPECT_EQ(grid[5].z, kH);

    EXPECT_FALSE(sail.ExportMeshBin((folder / "no/such/folder/grid.bin").c_str(), 3, 2));
    EXPECT_FALSE(sail.ExportMeshBin(nullptr, 3, 2));
    EXPECT_FALSE(sail.ExportMeshBin(path.c_str(), 1, 2));
    EXPECT_EQ(ReadBytes(path), bytes);
}

// "Mesh.txt" gets one line, 6 x (sections - 1) and 12; "Curves.txt" stays empty; both
// in the current folder.
TEST(CBasicSailMeshTest, TextExportWritesOneLine)
{
    CBasicSail sail;
    testsupport::ScratchFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    sail.ExportMesh();
    std::filesystem::current_path(before);
    CString mesh;
    ASSERT_TRUE(platform::ReadTextFile((folder / "Mesh.txt").c_str(), mesh));
    char want[32];
    std::snprintf(want, sizeof want, "%d %d\n", 6 * (sail.GetNumSections() - 1), 12);
    EXPECT_STREQ(mesh.GetString(), want);
    EXPECT_TRUE(std::filesystem::exists(folder / "Curves.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder / "Curves.txt"), 0u);
}

// The spacing grid: nu and nv from the design lengths; a spacing that is not positive
// gives no grid and zero counts.
TEST(CBasicSailMeshTest, SpacingGridGuardsItsSpacing)
{
    CBasicSail sail;
    MakeRectangle(sail);
    for (int spacing : {0, -100}) {
        int nu = 7, nv = 7;
        EXPECT_EQ(sail.GetMesh(spacing, nu, nv), nullptr);
        EXPECT_EQ(nu, 0);
        EXPECT_EQ(nv, 0);
    }
}

// A gaff or dhow grid is two halves meeting at the throat: D = nv x throat position,
// made odd, lower rows; a throat at the peak (no gaff) keeps D within the grid, and
// a sail without luff and gaff has no grid.
TEST(CBasicSailMeshTest, GaffGridSplitsAtTheThroat)
{
    for (auto type : {CBasicSail::Gaff, CBasicSail::Dhow})
        for (const auto& [gaff, nv, expectGrid] :
             {std::tuple{400000, 20, true}, std::tuple{400000, 2, true}, std::tuple{0, 4, true}, std::tuple{0, 5, true},
              std::tuple{-100000, 4, true}}) {
            SCOPED_TRACE(testing::Message() << type << " gaff " << gaff << " nv " << nv);
            CBasicSail sail;
            sail.SetSailType(type);
            sail.SetLuffLength(kH, false);
            sail.SetGaffLength(gaff, false);
            sail.SetFootLength(kW, false, false);
            surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
            std::unique_ptr<Point3i[]> grid(sail.GetMesh(4, nv, false, false, MeshNotReefed(), 0, 0));
            EXPECT_EQ(grid != nullptr, expectGrid);
        }
    CBasicSail none;
    none.SetSailType(CBasicSail::Gaff);
    none.SetLuffLength(0, false);
    none.SetGaffLength(0, false);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(none), kW, kH);
    EXPECT_EQ(none.GetMesh(4, 6, false, false, MeshNotReefed(), 0, 0), nullptr);
}

// A reefed gaff grid is aligned by the rig from its tack, its clew and the first row
// where its luff turns less than 170 pi / nu radians: on rows narrower than 170
// points that is always row 1; on wider rows the throat, where the luff bends.
TEST(CBasicSailMeshTest, ReefedGaffGridFindsItsThroatByARadianBound)
{
    CRigData rig;
    rig.SetMastBase(30000);
    rig.SetMastRake(60000);
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Gaff);
    sail.SetRigData(&rig);
    sail.SetTackHeight(50000.0);
    // The luff column rises straight for two rows, then bends aft along the gaff.
    const Point3i luff[5] = {{1000, 0, 2000}, {1000, 0, 102000}, {1000, 0, 202000}, {101000, 0, 252000},
                             {201000, 0, 302000}};
    for (const auto& [nu, refRow] : {std::pair{10, 1}, std::pair{200, 2}}) {
        SCOPED_TRACE(nu);
        const int nv = 5;
        std::vector<Point3i> grid;
        for (int r = 0; r < nv; ++r)
            for (int c = 0; c < nu; ++c)
                grid.push_back(luff[r] + Point3i(1000 * c, 0, 0));
        std::vector<Point3i> moved = grid;
        const Point3i T = sail.GetOrigin(MAST_MAX_BEND);
        for (Point3i& p : moved)
            p = p + (T - grid[0]);
        const MyMatrix M = rig.GetTransformToAlignToRig(T, moved[nu - 1], moved[refRow * nu], 0);
        sail.DoMeshTransformToReefedPosition(grid.data(), nu, nv);
        for (size_t i = 0; i < grid.size(); ++i)
            ASSERT_EQ(grid[i], M * moved[i]) << i;
    }
    // Without a rig nothing moves.
    CBasicSail bare;
    Point3i one[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}};
    bare.DoMeshTransformToReefedPosition(one, 2, 2);
    EXPECT_EQ(one[3], Point3i(1, 1, 1));
}

// An asymmetric's grid is turned about its first point to the rig's spinnaker luff
// angle; with localX it stays at its own origin, without it goes to the pole end at
// the tack height. Other sails and sails without a rig are left alone.
TEST(CBasicSailMeshTest, AsymmetricGridHangsFromThePoleEnd)
{
    CRigData rig;
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    sail.SetRigData(&rig);
    sail.SetTackHeight(20000.9);
    const int nu = 2, nv = 2;
    const Point3i start[4] = {{0, 0, 0}, {400000, 0, 0}, {300000, 0, 900000}, {600000, 0, 800000}};
    const double g = std::atan(900000.0 / 300000.0);
    const double theta = -(1.570796326794895 - rig.GetSpinLuffAngle(0) - g);
    auto turned = [&](const Point3i& p) {
        return Point3i(static_cast<int>(p.x * std::cos(theta) + p.z * std::sin(theta)), p.y,
                       static_cast<int>(-p.x * std::sin(theta) + p.z * std::cos(theta)));
    };
    Point3i pole = rig.GetSpinPoleEndPoint(0, false);
    pole.z += 20000;
    for (bool localX : {true, false}) {
        Point3i grid[4] = {start[0], start[1], start[2], start[3]};
        sail.DoMeshTransformAsym(grid, nu, nv, localX);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(grid[i], turned(start[i]) + (localX ? Point3i() : pole)) << localX << " " << i;
    }
    // The luff now leans at the spinnaker luff angle from the vertical.
    Point3i grid[4] = {start[0], start[1], start[2], start[3]};
    sail.DoMeshTransformAsym(grid, nu, nv, true);
    EXPECT_NEAR(std::atan2(grid[2].x, grid[2].z), rig.GetSpinLuffAngle(0), 1e-5);

    CBasicSail genoa;
    genoa.SetSailType(CBasicSail::Genoa);
    genoa.SetRigData(&rig);
    Point3i same[4] = {start[0], start[1], start[2], start[3]};
    genoa.DoMeshTransformAsym(same, nu, nv, false);
    EXPECT_EQ(same[3], start[3]);
}

// A dhow's grid on a rig is carried by its mast's dhow tack; while its luff chain has
// no points to meet the mast with, that carrying is all.
TEST(CBasicSailMeshTest, DhowGridIsCarriedByTheDhowTack)
{
    Point3i grids[2][12];
    const Point3i tacks[2] = {Point3i(0, 0, 0), Point3i(12345, 678, -9012)};
    for (int k = 0; k < 2; ++k) {
        CRigData rig;
        rig.SetDhowTack(0, tacks[k]);
        CBasicSail sail;
        sail.SetSailType(CBasicSail::Dhow);
        sail.SetRigData(&rig);
        sail.SetLuffLength(kH, false);
        sail.SetGaffLength(kH / 2, false);
        sail.SetFootLength(kW, false, false);
        surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
        std::unique_ptr<Point3i[]> grid(sail.GetMesh(3, 4, false, false, MeshNotReefed(), 0, 0));
        ASSERT_NE(grid, nullptr);
        std::copy(grid.get(), grid.get() + 12, grids[k]);
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(grids[1][i] - grids[0][i], tacks[1]) << i;
}

// The two halves of a gaff grid, which the sail keeps to itself.
struct GaffMeshProbe {
    static std::vector<Point3i> Lower(CBasicSail& sail, int nu, int nv, int reef)
    {
        std::unique_ptr<Point3i[]> g(sail.GetGaffMeshToThroatPoint(nu, nv, reef));
        return g ? std::vector<Point3i>(g.get(), g.get() + nu * nv) : std::vector<Point3i>();
    }
    static std::vector<Point3i> Upper(CBasicSail& sail, int nu, int nv)
    {
        std::unique_ptr<Point3i[]> g(sail.GetGaffMeshAboveThroatPoint(nu, nv));
        return g ? std::vector<Point3i>(g.get(), g.get() + nu * nv) : std::vector<Point3i>();
    }
};

namespace {

double Apart(const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm(); }

} // namespace

// A reefed gaff grid's lower half starts on the reef's own line, from its luff point
// with the reef's offset to its leech point; the upper half ends on the head that the
// patch builder draws from the top design section.
TEST(CBasicSailMeshTest, GaffHalvesStartOnTheReefLineAndEndOnTheDrawnHead)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> gaff = boat.Sail(referencedesigns::SailKind::GaffMain);
    gaff->GetSurface(0.0);
    auto* reef = new CSailReefPoint(20.0, 25.0, 0, 30000, 0);
    gaff->GetReefingPoints().push_back(reef);
    const int nu = 25;
    const std::vector<Point3i> lower = GaffMeshProbe::Lower(*gaff, nu, 10, 1);
    ASSERT_FALSE(lower.empty());
    const Point3i luff = gaff->GetLuffAt(0.2, 30000);
    EXPECT_LT(Apart(lower.front(), luff), 100.0);
    EXPECT_LT(Apart(lower[nu - 1], reef->GetLeechPoint3i(gaff.get(), 0)), 100.0);

    const std::vector<Point3i> upper = GaffMeshProbe::Upper(*gaff, nu, 10);
    ASSERT_FALSE(upper.empty());
    std::unique_ptr<Point3i[]> ends(CPanelBuilder::GetHeadPoints(2, gaff.get()));
    EXPECT_LT(Apart(upper[upper.size() - nu], ends[0]), 2.0);
    EXPECT_LT(Apart(upper.back(), ends[1]), 2.0);
}
