// The structural mesh's element stiffness for the orthotropic, fibre and UD-tape
// material models: the turned layer stiffness of laminate theory, summed per element
// over its plies or over its fibre and tape directions.
#include "analysis/struct/CStructMesh.h"

#include "analysis/struct/detail/LaminaLayers.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "settings/FiberMaterial.h"
#include "settings/Material.h"

#include <cmath>
#include <memory>

namespace {

using DMatrix = CStructMesh::DMatrix;

// Tape pieces whose angles differ by no more than this (radians, inclusive) form one
// direction; fibre segments use the mesh builder's criterion, exclusive.
constexpr double kTapeGroupAngle = 0.2;

} // namespace

void CStructMesh::GetRotatedDMatrix(const DMatrix& q, DMatrix& out, double angle) { laminalayers::Turn(q, out, angle); }

double CStructMesh::get_default_fiber_youngs() { return laminalayers::kDefaultFibreYoungs; }
double CStructMesh::get_default_fiber_poisson() { return laminalayers::kDefaultFibrePoisson; }
double CStructMesh::get_default_fiber_shear() { return laminalayers::kDefaultFibreShear; }
double CStructMesh::get_default_fiber_radius() { return laminalayers::kDefaultFibreRadius; }
double CStructMesh::get_default_fiber_denier() { return laminalayers::kDefaultFibreDenier; }

// Plain mean; count must not be 0. The groups passed here meet that, since each one is opened with
// its first angle.
double CStructMesh::get_average(const double* values, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return sum / count;
}

void CStructMesh::get_matrix_defaults(double& youngs, double& shear, double& poisson, double& thickness)
{
    youngs = laminalayers::kFilmYoungs;
    shear = laminalayers::kFilmShear;
    poisson = laminalayers::kFilmPoisson;
    thickness = laminalayers::kFilmThickness;
}

// The segment must lie close to every angle already in the group, not just to their mean, so the
// spread of a group stays below the criterion. Written as a negated comparison, the test also
// rejects an angle that is not a number.
bool CStructMesh::fiberGroupCompare(fibGroup& group, CM2Mesh::fibSegment& segment)
{
    if (group.material != segment.material)
        return false;
    for (double a : group.angles)
        if (!(std::fabs(a - segment.angle) < m_fibGroupAngleCriteria))
            return false;
    return true;
}

// Reuses the entries of groups and returns how many belong to this element. Entries beyond that
// count may be left over from an earlier element and must not be read.
size_t CStructMesh::GroupFibresInto(int elem, std::vector<fibGroup>& groups)
{
    size_t used = 0;
    for (fibSegment& s : Elems()[static_cast<size_t>(elem)].fibreStrings) {
        // Such an angle would match no group and would carry through the average into the
        // element's stiffness. The zero is written back into the mesh, which is why this method is
        // not const.
        if (std::isnan(s.angle))
            s.angle = 0.0;
        size_t g = 0;
        // The first group that fits takes the segment, so the grouping can depend on the order of
        // the segments.
        while (g < used && !fiberGroupCompare(groups[g], s))
            ++g;
        if (g < used) {
            groups[g].angles.push_back(s.angle);
            groups[g].total += s.length;
            continue;
        }
        // The list grows only when all its entries are in use; otherwise an old entry is taken
        // over.
        if (used == groups.size())
            groups.emplace_back();
        fibGroup& opened = groups[used++];
        opened.total = s.length;
        opened.material = s.material;
        // assign drops the old angles but keeps their storage. Together with total and material it
        // resets the whole entry.
        opened.angles.assign(1, s.angle);
    }
    return used;
}

std::vector<CStructMesh::fibGroup> CStructMesh::GroupFibres(int elem)
{
    std::vector<fibGroup> groups;
    // The argument is evaluated before resize runs, so groups is filled first and then held to the
    // returned count.
    groups.resize(GroupFibresInto(elem, groups));
    return groups;
}

std::vector<CStructMesh::fibGroup> CStructMesh::GroupTapes(int elem) const
{
    std::vector<fibGroup> groups;
    for (const tapeSegment& s : Elems()[static_cast<size_t>(elem)].tapes) {
        bool joined = false;
        for (fibGroup& g : groups) {
            if (g.material != s.material)
                continue;
            bool near = true;
            for (double a : g.angles)
                near = near && std::fabs(a - s.angle) <= kTapeGroupAngle;
            if (near) {
                g.angles.push_back(s.angle);
                g.total += s.area;
                joined = true;
                break;
            }
        }
        if (!joined)
            groups.push_back({s.area, s.material, {s.angle}});
    }
    return groups;
}

// Returns null when the mesh has no materials or the list does not match their count, because the
// plies index into that list. Otherwise the caller owns one matrix per element.
CStructMesh::DMatrix* CStructMesh::GetOrthoMaterialDMatricesAndAngles(const std::vector<Material>& materials)
{
    if (!GetHasMaterials() || static_cast<int>(materials.size()) != GetMaterialCount())
        return nullptr;
    const std::vector<MeshElem>& elems = Elems();
    std::unique_ptr<DMatrix[]> out = newarray::Make<DMatrix>(elems.size());
    for (size_t e = 0; e < elems.size(); ++e) {
        for (const matPly& ply : elems[e].plies) {
            // A ply without a usable material index adds nothing to its element.
            if (ply.material < 0 || ply.material >= GetMaterialCount())
                continue;
            const Material& m = materials[static_cast<size_t>(ply.material)];
            // Each ply is added with weight 1 and the sum is not divided, so two equal plies at
            // the same angle give twice the stiffness of one.
            laminalayers::AddTurned(out[e],
                                    laminalayers::Orthotropic(m.GetYoungs(), m.GetYoungs2(), m.GetPoisson(), m.GetShear()),
                                    ply.angle, 1.0);
        }
    }
    return out.release();
}

// Each group of nearly parallel fibres becomes one layer, turned to the group's mean angle. The
// caller owns the array.
CStructMesh::DMatrix* CStructMesh::GetFiberMaterialDMatrices()
{
    const laminalayers::FibreTable fibres(*this);
    std::unique_ptr<DMatrix[]> out = newarray::Make<DMatrix>(Elems().size());
    // One list of groups for the whole pass: its entries keep their storage.
    std::vector<fibGroup> groups;
    for (int e = 0; e < GetNumElems(); ++e) {
        const size_t count = GroupFibresInto(e, groups);
        if (count == 0) {
            out[static_cast<size_t>(e)] = laminalayers::FilmDefault();
            continue;
        }
        // The fibres' cross-sections over the element's film (as thick as its fibres)
        // and the fibres themselves.
        const double area = ElementArea(e);
        // The whole volume must be known before any group's share is worked out, hence two loops.
        // With area 2 and thickness 0.1 the film takes 0.2; groups of length 3 and 2 with section
        // 0.01 add 0.03 and 0.02. The total is 0.25 and the shares are 0.12 and 0.08.
        double volume = area * fibres.Thickness(Elems()[static_cast<size_t>(e)], area);
        for (size_t k = 0; k < count; ++k)
            volume += groups[k].total * fibres.At(groups[k].material).section;
        for (size_t k = 0; k < count; ++k) {
            const fibGroup& g = groups[k];
            const laminalayers::Fibre& fibre = fibres.At(g.material);
            laminalayers::AddTurned(out[static_cast<size_t>(e)],
                                    laminalayers::FibreInFilm(fibre, g.total * fibre.section / volume),
                                    get_average(g.angles.data(), static_cast<int>(g.angles.size())), 1.0);
        }
    }
    return out.release();
}

CStructMesh::DMatrix* CStructMesh::GetTapeMaterialDMatricesMethod1()
{
    std::unique_ptr<DMatrix[]> out = newarray::Make<DMatrix>(Elems().size());
    for (int e = 0; e < GetNumElems(); ++e) {
        const std::vector<fibGroup> groups = GroupTapes(e);
        if (groups.empty()) {
            out[static_cast<size_t>(e)] = laminalayers::FilmDefault();
            continue;
        }
        double sum = 0.0;
        for (const fibGroup& g : groups)
            if (const FiberMaterial* m = GetFiberMaterial(g.material))
                sum += g.total * m->GetTapeThicknessSI();
        // Doubling the tape volume makes the fractions of all groups with a known material add up
        // to one half. Volumes of 0.03 and 0.01 give a sum of 0.08 and fractions of 0.375 and
        // 0.125.
        sum *= 2.0;
        for (const fibGroup& g : groups) {
            const FiberMaterial* m = GetFiberMaterial(g.material);
            if (!m)
                continue;
            // Tapes without thickness leave no fraction to share: the film alone.
            const double fraction = sum > 0.0 ? g.total * m->GetTapeThicknessSI() / sum : 0.0;
            laminalayers::AddTurned(out[static_cast<size_t>(e)],
                                    laminalayers::FibreInFilm(laminalayers::FibreOf(m), fraction),
                                    get_average(g.angles.data(), static_cast<int>(g.angles.size())), 1.0);
        }
    }
    return out.release();
}

// Common body of methods 2 and 3: one film layer plus one turned layer per tape group. By
// thickness, the weights are thicknesses and the sum is divided by their total, which gives a mean
// stiffness. Otherwise the film weighs 1, a tape group weighs the share of the element it covers,
// and the sum stays undivided.
CStructMesh::DMatrix* CStructMesh::TapeLayerSums(bool byThickness)
{
    const double film = byThickness ? laminalayers::kFilmThickness : 1.0;
    std::unique_ptr<DMatrix[]> out = newarray::Make<DMatrix>(Elems().size());
    for (int e = 0; e < GetNumElems(); ++e) {
        DMatrix& d = out[static_cast<size_t>(e)];
        laminalayers::Add(d, laminalayers::Isotropic(laminalayers::kFilmYoungs, laminalayers::kFilmPoisson), film);
        // Starting from the film's weight means that an element without tapes comes out as the
        // plain film matrix in both modes.
        double thickness = film;
        const double area = ElementArea(e);
        for (const fibGroup& g : GroupTapes(e)) {
            const FiberMaterial* m = GetFiberMaterial(g.material);
            if (!m)
                continue;
            // The tape is spread evenly over the element. A tape area of 0.5 on an element of area
            // 2 weighs 0.25, or 0.00005 by thickness if the tape is 0.0002 thick. Overlapping
            // tapes can bring the covered share above 1.
            const double weight = byThickness ? m->GetTapeThicknessSI() * g.total / area : g.total / area;
            laminalayers::AddTurned(d,
                                    laminalayers::Orthotropic(m->GetYoungs(), m->GetYoungs(), m->GetPoisson(),
                                                              m->GetShear()),
                                    get_average(g.angles.data(), static_cast<int>(g.angles.size())), weight);
            thickness += weight;
        }
        if (byThickness)
            laminalayers::Divide(d, thickness);
    }
    return out.release();
}

CStructMesh::DMatrix* CStructMesh::GetTapeMaterialDMatricesMethod2() { return TapeLayerSums(true); }

CStructMesh::DMatrix* CStructMesh::GetTapeMaterialDMatricesMethod3() { return TapeLayerSums(false); }
