// The structural mesh's construction, its element thickness, surface density and the
// sail's weight under each material model, and the load transfer it owns.
#include "analysis/struct/CStructMesh.h"

#include "analysis/struct/MeshLoadTransfer.h"
#include "analysis/struct/detail/LaminaLayers.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "settings/FiberMaterial.h"
#include "settings/Material.h"

#include <memory>

namespace {

// Standard gravity as the weight has always been given (not 9.80665).
constexpr double kStructMeshGravity = 9.81;
// Grams of a denier's 9000 metres of yarn, as kilograms per metre.
constexpr double kDenierMetres = 9000000.0;

// The coefficients (powers 0 to 3) of the cubic Hermite basis on [0, 1]: the value at an
// end, and the slope there.
constexpr double kValueAt[2][4] = {{1.0, 0.0, -3.0, 2.0}, {0.0, 0.0, 3.0, -2.0}};
constexpr double kSlopeAt[2][4] = {{0.0, 1.0, -2.0, 1.0}, {0.0, 0.0, -1.0, 1.0}};

} // namespace

CStructMesh::CStructMesh() : m_loadTransfer(std::make_unique<MeshLoadTransfer>(*this))
{
    initalise_bicubic();
}

CStructMesh::CStructMesh(const CStructMesh& o)
    : CMMeshBuilder(o), m_loadTransfer(std::make_unique<MeshLoadTransfer>(*this))
{
    initalise_bicubic();
}

CStructMesh::~CStructMesh() = default;

void CStructMesh::initalise_bicubic()
{
    // The patch is the tensor product of the Hermite basis: a corner quantity's
    // coefficient of r^k s^l is the product of its r and s basis coefficients. The
    // quantities come corner by corner, (0, 0), (1, 0), (1, 1), (0, 1), in four blocks:
    // values, r slopes, s slopes, cross slopes.
    constexpr int kCornerR[4] = {0, 1, 1, 0};
    constexpr int kCornerS[4] = {0, 0, 1, 1};
    m_bicubicWeights = cm2::dense2D<double>(16, 16, 0.0);
    for (int kind = 0; kind < 4; ++kind) {
        const bool slopeR = kind == 1 || kind == 3;
        const bool slopeS = kind == 2 || kind == 3;
        for (int corner = 0; corner < 4; ++corner) {
            const double* r = slopeR ? kSlopeAt[kCornerR[corner]] : kValueAt[kCornerR[corner]];
            const double* s = slopeS ? kSlopeAt[kCornerS[corner]] : kValueAt[kCornerS[corner]];
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l)
                    m_bicubicWeights(static_cast<size_t>(4 * k + l), static_cast<size_t>(4 * kind + corner)) =
                        r[k] * s[l];
        }
    }
}

Point3d* CStructMesh::LoadTransfer(const Point3d* loads, const Point3d* positions, int n)
{
    return m_loadTransfer->LoadTransfer(loads, positions, n);
}

double CStructMesh::ElementArea(int elem) const
{
    const int* n = Elems()[static_cast<size_t>(elem)].nodes;
    return GeomUtil::TriArea(m_nodes[static_cast<size_t>(n[0])], m_nodes[static_cast<size_t>(n[1])],
                             m_nodes[static_cast<size_t>(n[2])]);
}

bool CStructMesh::ReadsWithin(std::span<const Material> materials, StructAnalysisMode mode) const
{
    if (mode == STRUCT_ISOTROPIC)
        return !materials.empty();
    if (mode != STRUCT_ORTHOTROPIC)
        return true;
    // Archives of older schemas hold fewer materials than a mesh may number: every ply
    // is checked against the list itself, not the mesh's count. A negative number names
    // no material and adds nothing, as in the stiffness.
    for (const MeshElem& elem : Elems())
        for (const matPly& ply : elem.plies)
            if (ply.material >= 0 && static_cast<size_t>(ply.material) >= materials.size())
                return false;
    return true;
}

bool CStructMesh::HasNodeElemLists() const { return !m_nodes.empty() && NodeElemListCount() == m_nodes.size(); }

float* CStructMesh::GetElementThickness(std::span<const Material> materials, StructAnalysisMode mode)
{
    const int count = GetNumElems();
    if (!ReadsWithin(materials, mode))
        return nullptr;
    std::unique_ptr<float[]> out = newarray::Make<float>(static_cast<size_t>(count));
    const laminalayers::FibreTable fibres(*this);
    for (int e = 0; e < count; ++e) {
        const MeshElem& elem = Elems()[static_cast<size_t>(e)];
        double t = 0.0;
        switch (mode) {
        case STRUCT_ISOTROPIC:
            t = materials.front().GetThicknessSI();
            break;
        case STRUCT_ORTHOTROPIC:
            for (const matPly& ply : elem.plies)
                if (ply.material >= 0)
                    t += materials[static_cast<size_t>(ply.material)].GetThicknessSI();
            break;
        case STRUCT_FIBER:
        case STRUCT_FIBER_SCRIM:
            t = fibres.Thickness(elem, ElementArea(e));
            break;
        case STRUCT_UD_TAPE: {
            for (const tapeSegment& s : elem.tapes)
                if (const FiberMaterial* m = GetFiberMaterial(s.material))
                    t += m->GetTapeThicknessSI() * s.area;
            t = t / ElementArea(e) + laminalayers::kFilmThickness;
            break;
        }
        default:
            return nullptr;
        }
        out[static_cast<size_t>(e)] = static_cast<float>(t);
    }
    return out.release();
}

double* CStructMesh::GetElementSurfaceDensity(std::span<const Material> materials, StructAnalysisMode mode)
{
    const int count = GetNumElems();
    if (!ReadsWithin(materials, mode))
        return nullptr;
    std::unique_ptr<double[]> out = newarray::Make<double>(static_cast<size_t>(count));
    for (int e = 0; e < count; ++e) {
        const MeshElem& elem = Elems()[static_cast<size_t>(e)];
        double rho = 0.0;
        switch (mode) {
        case STRUCT_ISOTROPIC:
            rho = materials.front().GetWeightSI();
            break;
        case STRUCT_ORTHOTROPIC:
            for (const matPly& ply : elem.plies)
                if (ply.material >= 0)
                    rho += materials[static_cast<size_t>(ply.material)].GetWeightSI();
            break;
        case STRUCT_FIBER:
        case STRUCT_FIBER_SCRIM:
            for (const fibSegment& s : elem.fibreStrings)
                if (const FiberMaterial* m = GetFiberMaterial(s.material))
                    rho += s.length * m->GetDenier() / kDenierMetres;
            rho /= ElementArea(e);
            break;
        case STRUCT_UD_TAPE:
            for (const tapeSegment& s : elem.tapes)
                if (const FiberMaterial* m = GetFiberMaterial(s.material))
                    rho += m->GetDensity() * s.area;
            rho /= ElementArea(e);
            break;
        default:
            return nullptr;
        }
        out[static_cast<size_t>(e)] = rho;
    }
    return out.release();
}

double CStructMesh::GetSailWeight(std::span<const Material> materials, StructAnalysisMode mode)
{
    const std::unique_ptr<double[]> density(GetElementSurfaceDensity(materials, mode));
    if (!density)
        return 0.0;
    double mass = 0.0;
    for (int e = 0; e < GetNumElems(); ++e)
        mass += density[static_cast<size_t>(e)] * ElementArea(e);
    return mass * kStructMeshGravity;
}
