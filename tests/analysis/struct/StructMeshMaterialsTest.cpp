// The structural mesh's element stiffness, thickness, surface density and weight under
// each material model, on hand-built elements whose plies, fibre pieces and tape pieces
// are filled in by hand; the D matrices against matrices worked out by hand.
#include "analysis/struct/CStructMesh.h"

#include "fibres/library/CFiberScrim.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/Material.h"
#include "settings/MaterialLib.h"

#include "StructHandMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace {

using DMatrix = CStructMesh::DMatrix;
using structtest::StructHandMesh;

constexpr double kSmmHalfTurn = std::numbers::pi / 2.0;

// One element of area 1 m^2 whose local x axis is the model's x axis.
StructHandMesh SmmOneElement()
{
    return StructHandMesh({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 0, 1)}, {{{0, 1, 2}}});
}

// An orthotropic layer worked out by hand: the denominator 1 - nu^2 for every term.
DMatrix SmmLayer(double e1, double e2, double nu, double g)
{
    DMatrix q;
    const double d = 1.0 - nu * nu;
    q(0, 0) = e1 / d;
    q(1, 1) = e2 / d;
    q(0, 1) = q(1, 0) = nu * e1 / d;
    q(2, 2) = g;
    return q;
}

// A layer turned a quarter turn: its axes swap and the coupling terms vanish.
DMatrix SmmQuarterTurned(const DMatrix& q)
{
    DMatrix out = q;
    out(0, 0) = q(1, 1);
    out(1, 1) = q(0, 0);
    return out;
}

DMatrix SmmSum(const DMatrix& a, const DMatrix& b, double wb = 1.0)
{
    DMatrix out;
    for (int k = 0; k < 9; ++k)
        out.data()[k] = a.data()[k] + wb * b.data()[k];
    return out;
}

// A fibre direction of fraction c in the film (2.5e9 Pa, shear 1.2e9 Pa, nu 0.33).
DMatrix SmmFibreInFilm(double ef, double gf, double nuf, double c)
{
    return SmmLayer(c * ef + (1 - c) * 2.5e9, ef * 2.5e9 / ((1 - c) * ef + c * 2.5e9), c * nuf + (1 - c) * 0.33,
                    gf * 1.2e9 / ((1 - c) * gf + c * 1.2e9));
}

// Relative to the matrix's diagonal; the fibre model's fractions carry the element
// thickness's single precision (about 1e-8).
void SmmExpectMatrix(const DMatrix& got, const DMatrix& want, const char* what, double tolerance = 1e-12)
{
    const double scale = std::max(1.0, std::fabs(want(0, 0)) + std::fabs(want(1, 1)));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got(r, c), want(r, c), tolerance * scale) << what << " entry " << r + 1 << c + 1;
}

constexpr double kSmmSingle = 1e-7;

FiberMaterial SmmAramid()
{
    // Diameter 2 sqrt(denier / 9e6 / (density pi)).
    return FiberMaterial("Aramid", 1e11, 2e9, 0.3, 1440.0, 1500.0);
}

FiberMaterial SmmTapeTow()
{
    FiberMaterial m("Tow", 1.2e11, 4e9, 0.3, 1500.0, 0.0);
    m.SetTapeThicknessSI(5e-5);
    return m;
}

Material SmmCloth(double e1, double e2, double nu, double g, double thicknessMm, double gsm)
{
    Material m("Cloth", e1, nu, thicknessMm, 0.0, Material::ORTHOTROPIC, false);
    m.SetYoungs2(e2);
    m.SetShear(g);
    m.SetWeightGSM(gsm);
    return m;
}

CM2Mesh::fibSegment SmmPiece(double angle, double length, int material)
{
    CM2Mesh::fibSegment s;
    s.angle = angle;
    s.length = length;
    s.material = material;
    return s;
}

tapeSegment SmmTape(double angle, double area, int material)
{
    tapeSegment t;
    t.angle = angle;
    t.area = area;
    t.material = material;
    return t;
}

} // namespace

TEST(StructMeshMaterials, TurnedLayerReadsOnlyItsFourEntriesAndIsSymmetric)
{
    DMatrix q;
    for (int k = 0; k < 9; ++k)
        q.data()[k] = 1000.0 * (k + 1); // 13, 23, 31, 32 must not be read
    q(0, 0) = 8e9, q(0, 1) = 2e9, q(1, 1) = 3e9, q(2, 2) = 1e9;
    DMatrix out;
    StructHandMesh::GetRotatedDMatrix(q, out, 0.0);
    EXPECT_EQ(out(0, 0), 8e9);
    EXPECT_EQ(out(0, 1), 2e9);
    EXPECT_EQ(out(1, 1), 3e9);
    EXPECT_EQ(out(2, 2), 1e9);
    EXPECT_EQ(out(0, 2), 0.0);
    EXPECT_EQ(out(2, 1), 0.0);
    // A layer stiff along its axis alone, turned 45 degrees towards y: a quarter of its
    // stiffness in every entry.
    DMatrix fibre;
    fibre(0, 0) = 4e9;
    StructHandMesh::GetRotatedDMatrix(fibre, out, std::numbers::pi / 4.0);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(out.data()[k], 1e9, 1e-6) << "entry " << k;
    StructHandMesh::GetRotatedDMatrix(fibre, out, -std::numbers::pi / 4.0);
    EXPECT_NEAR(out(0, 2), -1e9, 1e-6);
    EXPECT_NEAR(out(2, 1), -1e9, 1e-6);
    // An isotropic layer is the same at any angle.
    const DMatrix iso = SmmLayer(2.5e9, 2.5e9, 0.33, 0.335 * 2.5e9 / (1 - 0.33 * 0.33));
    StructHandMesh::GetRotatedDMatrix(iso, out, 0.7);
    SmmExpectMatrix(out, iso, "isotropic");
}

TEST(StructMeshMaterials, OrthotropicPliesAddWithoutThicknessAndNeedTheWholeMaterialList)
{
    StructHandMesh mesh({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 0, 1), Point3d(2, 0, 1)},
                        {{{0, 1, 2}}, {{1, 3, 2}}});
    mesh.SetMaterialCount(2);
    mesh.Elem(0).plies.push_back({0.0, 0});
    mesh.Elem(0).plies.push_back({kSmmHalfTurn, 1});
    const std::vector<Material> materials = {SmmCloth(2e9, 1e9, 0.25, 5e8, 0.3, 250.0),
                                             SmmCloth(3e9, 6e8, 0.2, 4e8, 0.1, 90.0)};
    const std::unique_ptr<DMatrix[]> d(mesh.GetOrthoMaterialDMatricesAndAngles(materials));
    ASSERT_TRUE(d);
    SmmExpectMatrix(d[0], SmmSum(SmmLayer(2e9, 1e9, 0.25, 5e8), SmmQuarterTurned(SmmLayer(3e9, 6e8, 0.2, 4e8))),
                    "two plies");
    SmmExpectMatrix(d[1], DMatrix(), "no plies");

    const std::unique_ptr<float[]> t(mesh.GetElementThickness(materials, STRUCT_ORTHOTROPIC));
    EXPECT_FLOAT_EQ(t[0], 0.0004f);
    EXPECT_EQ(t[1], 0.0f);
    const std::unique_ptr<double[]> rho(mesh.GetElementSurfaceDensity(materials, STRUCT_ORTHOTROPIC));
    EXPECT_DOUBLE_EQ(rho[0], 0.34);
    EXPECT_EQ(rho[1], 0.0);

    const std::vector<Material> oneShort(materials.begin(), materials.begin() + 1);
    EXPECT_EQ(mesh.GetOrthoMaterialDMatricesAndAngles(oneShort), nullptr);
    EXPECT_EQ(mesh.Elem(0).plies.size(), 2u);
    mesh.SetMaterialCount(0);
    EXPECT_EQ(mesh.GetOrthoMaterialDMatricesAndAngles(std::vector<Material>()), nullptr);
}

TEST(StructMeshMaterials, ElementWithoutFibresOrTapesHasTheFilmStiffness)
{
    StructHandMesh mesh = SmmOneElement();
    DMatrix film;
    film(0, 0) = film(1, 1) = 2805521265.8511953;
    film(0, 1) = film(1, 0) = 925822017.7308944;
    film(2, 2) = 1.2e9;
    for (auto producer : {&CStructMesh::GetFiberMaterialDMatrices, &CStructMesh::GetTapeMaterialDMatricesMethod1}) {
        const std::unique_ptr<DMatrix[]> d((mesh.*producer)());
        for (int k = 0; k < 9; ++k)
            EXPECT_DOUBLE_EQ(d[0].data()[k], film.data()[k]) << "entry " << k;
    }
}

TEST(StructMeshMaterials, FibreGroupsMixWithTheFilmByTheirShareOfTheVolume)
{
    const FiberMaterial aramid = SmmAramid();
    {
        // One direction: its fibres are always half the volume, whatever their length.
        StructHandMesh mesh = SmmOneElement();
        const int m = mesh.AddFibre(aramid);
        mesh.Elem(0).fibreStrings.push_back(SmmPiece(kSmmHalfTurn, 0.37, m));
        const std::unique_ptr<DMatrix[]> d(mesh.GetFiberMaterialDMatrices());
        SmmExpectMatrix(d[0], SmmQuarterTurned(SmmFibreInFilm(1e11, 2e9, 0.3, 0.5)), "one group", kSmmSingle);
    }
    {
        // Two directions of lengths 0.5 and 1.5: fractions 1/8 and 3/8 of the film's
        // volume (as thick as the fibres) and theirs.
        StructHandMesh mesh = SmmOneElement();
        const int m = mesh.AddFibre(aramid);
        mesh.Elem(0).fibreStrings.push_back(SmmPiece(0.0, 0.5, m));
        mesh.Elem(0).fibreStrings.push_back(SmmPiece(kSmmHalfTurn, 1.5, m));
        const std::unique_ptr<DMatrix[]> d(mesh.GetFiberMaterialDMatrices());
        SmmExpectMatrix(d[0],
                        SmmSum(SmmFibreInFilm(1e11, 2e9, 0.3, 0.125),
                               SmmQuarterTurned(SmmFibreInFilm(1e11, 2e9, 0.3, 0.375))),
                        "two groups", kSmmSingle);
    }
    {
        // A fibre the mesh's list lacks takes the default fibre.
        StructHandMesh mesh = SmmOneElement();
        mesh.Elem(0).fibreStrings.push_back(SmmPiece(0.0, 0.5, -1));
        const std::unique_ptr<DMatrix[]> d(mesh.GetFiberMaterialDMatrices());
        SmmExpectMatrix(d[0], SmmFibreInFilm(1.54e11, 2.9e9, 0.35, 0.5), "missing material", kSmmSingle);
    }
}

TEST(StructMeshMaterials, FibreAndTapePiecesGroupByMaterialAndFirstFittingDirection)
{
    struct Case {
        const char* what;
        std::vector<double> angles;
        std::vector<int> materials;
        int fibreGroups;
        int tapeGroups;
    };
    const Case cases[] = {
        {"within 0.2", {0.0, 0.19}, {0, 0}, 1, 1},
        {"0.2 apart: fibres apart, tapes together", {0.0, 0.2}, {0, 0}, 2, 1},
        {"just over 0.2", {0.0, 0.2000001}, {0, 0}, 2, 2},
        {"other material", {0.0, 0.0}, {0, 1}, 2, 2},
        // 0.16 is nearer 0.3 than 0.0 but joins the first group it fits; 0.25 then no
        // longer fits that group (0.25 from 0.0) and joins 0.3's.
        {"first fit", {0.0, 0.3, 0.16, 0.25}, {0, 0, 0, 0}, 2, 2},
    };
    for (const Case& c : cases) {
        StructHandMesh mesh = SmmOneElement();
        for (size_t k = 0; k < c.angles.size(); ++k) {
            mesh.Elem(0).fibreStrings.push_back(SmmPiece(c.angles[k], 1.0 + static_cast<double>(k), c.materials[k]));
            mesh.Elem(0).tapes.push_back(SmmTape(c.angles[k], 1.0 + static_cast<double>(k), c.materials[k]));
        }
        EXPECT_EQ(static_cast<int>(mesh.GroupFibres(0).size()), c.fibreGroups) << c.what;
        EXPECT_EQ(static_cast<int>(mesh.GroupTapes(0).size()), c.tapeGroups) << c.what;
    }
    StructHandMesh mesh = SmmOneElement();
    for (double a : {0.0, 0.3, 0.16, 0.25})
        mesh.Elem(0).fibreStrings.push_back(SmmPiece(a, 1.0, 0));
    const std::vector<CStructMesh::fibGroup> groups = mesh.GroupFibres(0);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].angles, (std::vector<double>{0.0, 0.16}));
    EXPECT_EQ(groups[0].total, 2.0);
    EXPECT_EQ(groups[1].angles, (std::vector<double>{0.3, 0.25}));
}

TEST(StructMeshMaterials, FibreAngleThatIsNotANumberBecomesZeroInTheMesh)
{
    const FiberMaterial aramid = SmmAramid();
    StructHandMesh mesh = SmmOneElement();
    const int m = mesh.AddFibre(aramid);
    mesh.Elem(0).fibreStrings.push_back(SmmPiece(std::nan(""), 0.5, m));
    mesh.Elem(0).fibreStrings.push_back(SmmPiece(0.19, 0.5, m));
    const std::unique_ptr<DMatrix[]> d(mesh.GetFiberMaterialDMatrices());
    EXPECT_EQ(mesh.Elem(0).fibreStrings[0].angle, 0.0);
    // One group, turned to the mean of 0 and 0.19.
    DMatrix want;
    StructHandMesh::GetRotatedDMatrix(SmmFibreInFilm(1e11, 2e9, 0.3, 0.5), want, 0.095);
    SmmExpectMatrix(d[0], want, "grouped with the zero angle", kSmmSingle);
}

TEST(StructMeshMaterials, TapeMethodOneMixesEachDirectionByItsShareOfTheTapes)
{
    const FiberMaterial tow = SmmTapeTow();
    {
        // A single direction is always half, whatever its area and thickness.
        StructHandMesh mesh = SmmOneElement();
        const int m = mesh.AddFibre(tow);
        mesh.Elem(0).tapes.push_back(SmmTape(kSmmHalfTurn, 0.013, m));
        const std::unique_ptr<DMatrix[]> d(mesh.GetTapeMaterialDMatricesMethod1());
        SmmExpectMatrix(d[0], SmmQuarterTurned(SmmFibreInFilm(1.2e11, 4e9, 0.3, 0.5)), "one group");
    }
    {
        // Areas 0.2 and 0.6: fractions 1/8 and 3/8; a piece of an unknown tow adds
        // nothing and takes no share.
        StructHandMesh mesh = SmmOneElement();
        const int m = mesh.AddFibre(tow);
        mesh.Elem(0).tapes.push_back(SmmTape(0.0, 0.2, m));
        mesh.Elem(0).tapes.push_back(SmmTape(kSmmHalfTurn, 0.6, m));
        mesh.Elem(0).tapes.push_back(SmmTape(1.0, 0.6, -1));
        const std::unique_ptr<DMatrix[]> d(mesh.GetTapeMaterialDMatricesMethod1());
        SmmExpectMatrix(d[0],
                        SmmSum(SmmFibreInFilm(1.2e11, 4e9, 0.3, 0.125),
                               SmmQuarterTurned(SmmFibreInFilm(1.2e11, 4e9, 0.3, 0.375))),
                        "two groups");
    }
    {
        StructHandMesh mesh = SmmOneElement();
        mesh.Elem(0).tapes.push_back(SmmTape(0.0, 0.2, -1));
        const std::unique_ptr<DMatrix[]> d(mesh.GetTapeMaterialDMatricesMethod1());
        SmmExpectMatrix(d[0], DMatrix(), "only an unknown tow");
    }
}

TEST(StructMeshMaterials, TapeMethodsTwoAndThreeAddTapeLayersToTheIsotropicFilm)
{
    const FiberMaterial tow = SmmTapeTow();
    StructHandMesh mesh = SmmOneElement();
    const int m = mesh.AddFibre(tow);
    mesh.Elem(0).tapes.push_back(SmmTape(0.0, 0.2, m));
    mesh.Elem(0).tapes.push_back(SmmTape(0.5, 0.2, -1));
    // The film with the isotropic shear 0.335 E / (1 - nu^2).
    DMatrix film = SmmLayer(2.5e9, 2.5e9, 0.33, 0.0);
    film(2, 2) = 939849624.0601504;
    const DMatrix tape = SmmLayer(1.2e11, 1.2e11, 0.3, 4e9);
    {
        // By thickness: 1e-4 of film and 5e-5 x 0.2 of tape over 1 m^2.
        const std::unique_ptr<DMatrix[]> d(mesh.GetTapeMaterialDMatricesMethod2());
        DMatrix want = SmmSum(DMatrix(), film, 1e-4);
        want = SmmSum(want, tape, 1e-5);
        for (double& v : std::span(want.data(), 9))
            v /= 1.1e-4;
        SmmExpectMatrix(d[0], want, "method 2");
    }
    {
        const std::unique_ptr<DMatrix[]> d(mesh.GetTapeMaterialDMatricesMethod3());
        SmmExpectMatrix(d[0], SmmSum(film, tape, 0.2), "method 3");
    }
}

TEST(StructMeshMaterials, ThicknessAndSurfaceDensityOfEachModel)
{
    const FiberMaterial aramid = SmmAramid();
    const FiberMaterial tow = SmmTapeTow();
    StructHandMesh mesh = SmmOneElement();
    const int fibre = mesh.AddFibre(aramid);
    const int tape = mesh.AddFibre(tow);
    // Half a metre of aramid, a metre of an unknown fibre (default radius 5e-5 m, no
    // mass), 0.2 m^2 of tape and 0.6 m^2 of an unknown tow (nothing).
    mesh.Elem(0).fibreStrings.push_back(SmmPiece(0.0, 0.5, fibre));
    mesh.Elem(0).fibreStrings.push_back(SmmPiece(0.0, 1.0, -1));
    mesh.Elem(0).tapes.push_back(SmmTape(0.0, 0.2, tape));
    mesh.Elem(0).tapes.push_back(SmmTape(0.0, 0.6, -1));
    const Material cloth = SmmCloth(1e9, 1e9, 0.3, 1e8, 0.25, 180.0);
    const double r = aramid.GetDiameter() / 2.0;
    const double pi = modelunits::kPi;
    struct Case {
        StructAnalysisMode mode;
        double thickness;
        double density;
    };
    const Case cases[] = {
        {STRUCT_ISOTROPIC, 0.00025, 0.18},
        {STRUCT_FIBER, pi * r * r * 0.5 + pi * 5e-5 * 5e-5, 0.5 * 1500.0 / 9e6},
        {STRUCT_FIBER_SCRIM, pi * r * r * 0.5 + pi * 5e-5 * 5e-5, 0.5 * 1500.0 / 9e6},
        {STRUCT_UD_TAPE, 5e-5 * 0.2 + 1e-4, 1500.0 * 0.2},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<float[]> t(mesh.GetElementThickness({&cloth, 1}, c.mode));
        const std::unique_ptr<double[]> rho(mesh.GetElementSurfaceDensity({&cloth, 1}, c.mode));
        ASSERT_TRUE(t && rho) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(t[0], static_cast<float>(c.thickness)) << "mode " << c.mode;
        EXPECT_DOUBLE_EQ(rho[0], c.density) << "mode " << c.mode;
        EXPECT_DOUBLE_EQ(mesh.GetSailWeight({&cloth, 1}, c.mode), c.density * 9.81) << "mode " << c.mode;
    }
    for (int bad : {-1, 5, 9}) {
        const auto mode = static_cast<StructAnalysisMode>(bad);
        EXPECT_EQ(std::unique_ptr<float[]>(mesh.GetElementThickness({&cloth, 1}, mode)), nullptr) << bad;
        EXPECT_EQ(std::unique_ptr<double[]>(mesh.GetElementSurfaceDensity({&cloth, 1}, mode)), nullptr) << bad;
        EXPECT_EQ(mesh.GetSailWeight({&cloth, 1}, mode), 0.0) << bad;
    }
    EXPECT_EQ(std::unique_ptr<float[]>(mesh.GetElementThickness({}, STRUCT_ISOTROPIC)), nullptr);
}

TEST(StructMeshMaterials, PlyBeyondTheMaterialListIsRefusedBeforeAnyEntryIsRead)
{
    // Older archives hold 4 materials while the mesh numbers 10: a ply of material 4
    // (the list's length, one past its last entry) or 5 lies beyond the list, whatever
    // the mesh's count says.
    for (const int beyond : {4, 5}) {
        SCOPED_TRACE(beyond);
        StructHandMesh mesh = SmmOneElement();
        mesh.SetMaterialCount(10);
        mesh.Elem(0).plies.push_back({0.0, 1});
        mesh.Elem(0).plies.push_back({0.0, beyond});
        const std::vector<Material> four(4, SmmCloth(2e9, 1e9, 0.25, 5e8, 0.3, 250.0));
        EXPECT_EQ(std::unique_ptr<float[]>(mesh.GetElementThickness(four, STRUCT_ORTHOTROPIC)), nullptr);
        EXPECT_EQ(std::unique_ptr<double[]>(mesh.GetElementSurfaceDensity(four, STRUCT_ORTHOTROPIC)), nullptr);
        EXPECT_EQ(mesh.GetSailWeight(four, STRUCT_ORTHOTROPIC), 0.0);
        // The whole list reads both plies.
        const std::vector<Material> ten(10, SmmCloth(2e9, 1e9, 0.25, 5e8, 0.3, 250.0));
        const std::unique_ptr<float[]> t(mesh.GetElementThickness(ten, STRUCT_ORTHOTROPIC));
        ASSERT_TRUE(t);
        EXPECT_FLOAT_EQ(t[0], 0.0006f);
    }
}

TEST(StructMeshMaterials, WeightOfTwoTenthsOfAKilogramPerSquareMetreOnTenSquareMetres)
{
    StructHandMesh mesh({Point3d(0, 0, 0), Point3d(5, 0, 0), Point3d(5, 0, 2), Point3d(0, 0, 2)},
                        {{{0, 1, 2}}, {{0, 2, 3}}});
    const Material cloth = SmmCloth(1e9, 1e9, 0.3, 1e8, 0.25, 200.0);
    EXPECT_EQ(mesh.GetSailWeight({&cloth, 1}, STRUCT_ISOTROPIC), 19.62);
}

TEST(StructMeshMaterials, CopyTakesTheMeshAndBuildsItsOwnTransferAndTable)
{
    StructHandMesh mesh = SmmOneElement();
    const CStructMesh copy(mesh);
    EXPECT_EQ(copy.GetNumElems(), 1);
    EXPECT_EQ(copy.GetBicubicWeights(), mesh.GetBicubicWeights());
    EXPECT_STREQ(copy.GetRuntimeClass()->m_lpszClassName, "CM2Mesh");
}

namespace {

// A scrim of one library fibre and one library film, with a fibre and a sheet the
// libraries lack (the sheet named twice); the two library entries are the fixture's and
// leave the libraries with it.
class StructMeshScrim : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalSettings& settings = *GetGlobalSettings();
        auto* fibre = new FiberMaterial("Smm scrim polyester", 1e10, 1e9, 0.35, 1380.0, 1000.0);
        settings.GetFiberMaterialLib().Add(fibre);
        m_fibreId = fibre->GetId();
        settings.GetIsoMatLib().Add(new Material("Smm scrim film", 3e9, 0.38, 0.05, 0.0, Material::ISOTROPIC, false));
        m_diameter = fibre->GetDiameter();
        m_scrim.SetNumFibers(2);
        m_scrim.SetFiberMaterial(0, "Smm scrim polyester");
        m_scrim.SetFiberAngle(0, 0.3);
        m_scrim.SetFiberSpacing(0, 0.01);
        m_scrim.SetFiberMaterial(1, "Smm no such fibre");
        m_scrim.SetNumMaterials(3);
        m_scrim.SetMaterial(0, "Smm scrim film");
        m_scrim.SetMaterial(1, "Smm no such sheet");
        m_scrim.SetMaterial(2, "Smm no such sheet");
    }
    void TearDown() override
    {
        GlobalSettings& settings = *GetGlobalSettings();
        settings.GetFiberMaterialLib().erase(m_fibreId);
        MaterialLib& films = settings.GetIsoMatLib();
        for (int i = 0; i < films.size(); ++i)
            if (films.at(i)->GetName() == "Smm scrim film")
                films.erase(i--);
    }

    // Two elements of 1 m^2 with the tack at node 0 and the clew at node 1: element 0's
    // local x axis runs along clew - tack, element 1's a quarter turn from it.
    static StructHandMesh Mesh()
    {
        StructHandMesh mesh({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 0, 1)}, {{{0, 1, 2}}, {{2, 0, 1}}});
        mesh.SetCorners(0, 1, 1, 2);
        return mesh;
    }
    // A fibre layer of modulus e turned by a, worked out by hand.
    static DMatrix FibreTurned(double e, double a)
    {
        const double s = std::sin(a), c = std::cos(a);
        DMatrix q;
        q(0, 0) = e * c * c * c * c;
        q(1, 1) = e * s * s * s * s;
        q(0, 1) = q(1, 0) = q(2, 2) = e * s * s * c * c;
        q(0, 2) = q(2, 0) = e * s * c * c * c;
        q(1, 2) = q(2, 1) = e * s * s * s * c;
        return q;
    }
    static DMatrix Film() { return SmmLayer(3e9, 3e9, 0.38, 0.31 * 3e9 / (1 - 0.38 * 0.38)); }
    double Section() const { return modelunits::kPi * m_diameter * m_diameter / 4.0; }

    CFiberScrim m_scrim;
    int m_fibreId = 0;
    double m_diameter = 0.0;
};

DMatrix SmmScaled(const DMatrix& a, double f)
{
    DMatrix out;
    for (int k = 0; k < 9; ++k)
        out.data()[k] = a.data()[k] * f;
    return out;
}

} // namespace

TEST_F(StructMeshScrim, FibresAndScrimAreTurnedFromTheClewTackDirectionAndDividedByTheirThickness)
{
    StructHandMesh mesh = Mesh();
    const FiberMaterial aramid = SmmAramid();
    mesh.Elem(0).fibreStrings.push_back(SmmPiece(0.0, 0.5, mesh.AddFibre(aramid)));
    platform::CapturingMessageSink sink;
    const std::unique_ptr<DMatrix[]> d(mesh.GetFiberOrthoMaterialDMatrices(m_scrim));
    ASSERT_EQ(sink.Count(), 2);
    EXPECT_EQ(sink.Messages()[0].text, "Scrim fiber material Smm no such fibre not found in library.");
    EXPECT_EQ(sink.Messages()[1].text, "Scrim material Smm no such sheet not found in library.");
    EXPECT_TRUE(sink.Messages()[0].type & MB_ICONERROR);

    const double scrimThickness = Section() / 0.01 + 5e-5;
    EXPECT_DOUBLE_EQ(m_scrim.GetThickness(), scrimThickness);
    // The scrim turned by the element's angle to clew - tack less the fibre's angle.
    const DMatrix scrim0 = SmmSum(SmmScaled(FibreTurned(1e10, 0.0 - 0.3), Section() / 0.01), Film(), 5e-5);
    const DMatrix scrim1 = SmmSum(SmmScaled(FibreTurned(1e10, kSmmHalfTurn - 0.3), Section() / 0.01), Film(), 5e-5);
    // Element 0's own aramid, a bare fibre layer weighted by its volume per area.
    const double dA = aramid.GetDiameter(), rA = dA / 2.0;
    const double own = modelunits::kPi * dA * dA / 4.0 * 0.5;
    const float fibreThickness = static_cast<float>(modelunits::kPi * rA * rA * 0.5);
    SmmExpectMatrix(d[0], SmmScaled(SmmSum(scrim0, FibreTurned(1e11, 0.0), own), 1.0 / (fibreThickness + scrimThickness)),
                    "with its own fibres", 1e-9);
    // Without fibres of its own, the scrim still over the scrim's thickness.
    SmmExpectMatrix(d[1], SmmScaled(scrim1, 1.0 / scrimThickness), "scrim only", 1e-9);
}

TEST_F(StructMeshScrim, ScrimAloneTurnsItsFibresTheOtherWayAndDividesByNothing)
{
    StructHandMesh mesh = Mesh();
    platform::CapturingMessageSink sink;
    const std::unique_ptr<DMatrix[]> d(mesh.GetOrthoMaterialDMatricesAndAngles(m_scrim));
    EXPECT_EQ(sink.Count(), 2);
    const DMatrix polyester = SmmLayer(1e10, 1e10, 0.35, 1e9);
    DMatrix turned0, turned1;
    StructHandMesh::GetRotatedDMatrix(polyester, turned0, 0.3 - 0.0);
    StructHandMesh::GetRotatedDMatrix(polyester, turned1, 0.3 - kSmmHalfTurn);
    SmmExpectMatrix(d[0], SmmSum(turned0, Film()), "element 0", 1e-12);
    SmmExpectMatrix(d[1], SmmSum(turned1, Film()), "element 1", 1e-12);
    EXPECT_GT(turned1(0, 2), 0.0) << "phi - theta, not theta - phi";
}
