// The plane-stress layers the structural mesh's material models sum: orthotropic and
// isotropic layers, a fibre direction mixed with the film matrix, and a layer turned
// into an element's frame. Stiffness in pascals, stored like a D matrix.
#pragma once

#include "analysis/mesh/mesher/DenseArrays.h"
#include "molds/CM2Mesh.h"

#include <vector>

class FiberMaterial;

namespace laminalayers {

using Layer = cm2::matrix_fixed<double, 3, 3>;

// The film matrix that holds the fibres and tapes (laminate film): Young's modulus and
// shear modulus in pascals, Poisson ratio, thickness in metres.
inline constexpr double kFilmYoungs = 2.5e9;
inline constexpr double kFilmShear = 1.2e9;
inline constexpr double kFilmPoisson = 0.33;
inline constexpr double kFilmThickness = 0.0001;
// A fibre that the mesh's material list lacks: a carbon-like yarn.
inline constexpr double kDefaultFibreYoungs = 1.54e11;
inline constexpr double kDefaultFibreShear = 2.9e9;
inline constexpr double kDefaultFibrePoisson = 0.35;
inline constexpr double kDefaultFibreRadius = 5e-05;
// Stated with the defaults, though nothing computes with it.
inline constexpr double kDefaultFibreDenier = 1420.0;

// A fibre material's values, or the defaults where the material is missing.
struct Fibre {
    double youngs = 0.0;
    double shear = 0.0;
    double poisson = 0.0;
    // The fibre's cross-section, pi r^2 (m^2).
    double section = 0.0;
};
Fibre FibreOf(const FiberMaterial* material);
// The mesh's fibre materials, looked up once for a pass over its elements: entry
// index + 1 for fibre material index, entry 0 the default fibre for any other index.
class FibreTable {
public:
    explicit FibreTable(const CM2Mesh& mesh);
    const Fibre& At(int material) const
    {
        return material >= 0 && material + 1 < static_cast<int>(m_fibres.size()) ? m_fibres[material + 1]
                                                                                  : m_fibres[0];
    }
    // The element's fibre thickness: its string pieces' volume (cross-section times
    // length) over its area, kept in single precision as the element thicknesses are.
    float Thickness(const CM2Mesh::MeshElem& elem, double area) const;

private:
    std::vector<Fibre> m_fibres;
};

// Q11 = E1 / (1 - nu^2), Q12 = nu E1 / (1 - nu^2), Q22 = E2 / (1 - nu^2), Q66 = G.
Layer Orthotropic(double e1, double e2, double poisson, double shear);
// The orthotropic layer with E1 = E2 = E and G = (1 - nu) / 2 E / (1 - nu^2).
Layer Isotropic(double youngs, double poisson);
// A layer that is stiff along its first axis only: Q11 = E.
Layer AlongFirstAxis(double youngs);
// The film as an orthotropic layer with its own shear modulus: the stiffness of an
// element that holds no fibre or tape.
Layer FilmDefault();
// One fibre direction, a fraction of the volume, in the film by the rule of mixtures
// (along the fibres) and the inverse rule (across them and in shear).
Layer FibreInFilm(const Fibre& fibre, double fraction);

// The layer turned by angle (radians, from the element's local x axis towards its y
// axis), by the transformed reduced stiffness of laminate theory; reads the 11, 12, 22
// and 66 entries and writes a symmetric matrix.
void Turn(const Layer& q, Layer& out, double angle);
// d += weight x (q turned by angle).
void AddTurned(Layer& d, const Layer& q, double angle, double weight);
// d += weight x q.
void Add(Layer& d, const Layer& q, double weight);
// Every entry divided by divisor.
void Divide(Layer& d, double divisor);

} // namespace laminalayers
