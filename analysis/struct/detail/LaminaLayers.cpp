// The plane-stress layers of the structural mesh's material models.
#include "analysis/struct/detail/LaminaLayers.h"

#include "geometry/ModelRounding.h"
#include "settings/FiberMaterial.h"

#include <cmath>

namespace laminalayers {

Fibre FibreOf(const FiberMaterial* material)
{
    // A null material yields the default fibre rather than an error; FibreTable builds its entry 0
    // this way.
    if (!material)
        return {kDefaultFibreYoungs, kDefaultFibreShear, kDefaultFibrePoisson,
                modelunits::kPi * kDefaultFibreRadius * kDefaultFibreRadius};
    const double r = material->GetDiameter() / 2.0;
    return {material->GetYoungs(), material->GetShear(), material->GetPoisson(), modelunits::kPi * r * r};
}

FibreTable::FibreTable(const CM2Mesh& mesh)
{
    // The default must go in first: it puts material i at entry i + 1, the offset At() looks up.
    m_fibres.push_back(FibreOf(nullptr));
    for (int i = 0; i < mesh.GetNumFiberMaterials(); ++i)
        m_fibres.push_back(FibreOf(mesh.GetFiberMaterial(i)));
}

float FibreTable::Thickness(const CM2Mesh::MeshElem& elem, double area) const
{
    // Summed in double and narrowed once at the end; an element without strings gives 0, and area
    // must not be zero.
    double volume = 0.0;
    for (const CM2Mesh::fibSegment& s : elem.fibreStrings)
        volume += At(s.material).section * s.length;
    return static_cast<float>(volume / area);
}

Layer Orthotropic(double e1, double e2, double poisson, double shear)
{
    // Both directions share this divisor, so poisson must stay away from 1 and -1.
    const double d = 1.0 - poisson * poisson;
    Layer q;
    q(0, 0) = e1 / d;
    q(0, 1) = poisson * e1 / d;
    q(1, 0) = q(0, 1);
    q(1, 1) = e2 / d;
    q(2, 2) = shear;
    return q;
}

Layer Isotropic(double youngs, double poisson)
{
    // The zero shear is a placeholder, replaced below from q(0, 0), which already holds E / (1 -
    // nu^2). With E = 2.6 and nu = 0.3, q(0, 0) is about 2.857 and the shear entry 0.35 x 2.857 =
    // 1.0.
    Layer q = Orthotropic(youngs, youngs, poisson, 0.0);
    q(2, 2) = (1.0 - poisson) / 2.0 * q(0, 0);
    return q;
}

Layer AlongFirstAxis(double youngs)
{
    // Only one entry is written, so this needs a new Layer to start as zeros.
    Layer q;
    q(0, 0) = youngs;
    return q;
}

Layer FilmDefault() { return Orthotropic(kFilmYoungs, kFilmYoungs, kFilmPoisson, kFilmShear); }

Layer FibreInFilm(const Fibre& fibre, double fraction)
{
    // Fraction 0 gives back the film's values and 1 the fibre's. The default fibre at 0.5 gives e1
    // = 7.825e10 but e2 of only about 4.92e9, as the softer film governs across the fibres.
    const double c = fraction, ef = fibre.youngs, gf = fibre.shear;
    const double e1 = c * ef + (1.0 - c) * kFilmYoungs;
    const double poisson = c * fibre.poisson + (1.0 - c) * kFilmPoisson;
    const double e2 = ef * kFilmYoungs / ((1.0 - c) * ef + c * kFilmYoungs);
    const double g = gf * kFilmShear / ((1.0 - c) * gf + c * kFilmShear);
    return Orthotropic(e1, e2, poisson, g);
}

void Turn(const Layer& q, Layer& out, double angle)
{
    const double s = std::sin(angle), c = std::cos(angle);
    // Copied before out is written, so q and out may be the same layer. A quarter turn swaps q11
    // and q22 and keeps q12 and q66, up to rounding.
    const double q11 = q(0, 0), q12 = q(0, 1), q22 = q(1, 1), q66 = q(2, 2);
    const double s2 = s * s, c2 = c * c;
    const double s4 = s2 * s2, c4 = c2 * c2, s2c2 = s2 * c2;
    const double s3c = s2 * s * c, sc3 = s * c2 * c;
    out(0, 0) = q11 * c4 + 2.0 * (q12 + 2.0 * q66) * s2c2 + q22 * s4;
    out(1, 1) = q11 * s4 + 2.0 * (q12 + 2.0 * q66) * s2c2 + q22 * c4;
    out(0, 1) = (q11 + q22 - 4.0 * q66) * s2c2 + q12 * (s4 + c4);
    out(0, 2) = (q11 - q12 - 2.0 * q66) * sc3 + (q12 - q22 + 2.0 * q66) * s3c;
    out(1, 2) = (q11 - q12 - 2.0 * q66) * s3c + (q12 - q22 + 2.0 * q66) * sc3;
    out(2, 2) = (q11 + q22 - 2.0 * q12 - 2.0 * q66) * s2c2 + q66 * (s4 + c4);
    out(1, 0) = out(0, 1);
    out(2, 0) = out(0, 2);
    out(2, 1) = out(1, 2);
}

void AddTurned(Layer& d, const Layer& q, double angle, double weight)
{
    // Turn overwrites its output, so the turned layer needs its own storage to keep the sum in d.
    Layer turned;
    Turn(q, turned, angle);
    Add(d, turned, weight);
}

void Add(Layer& d, const Layer& q, double weight)
{
    for (int k = 0; k < 9; ++k)
        d.data()[k] += weight * q.data()[k];
}

void Divide(Layer& d, double divisor)
{
    for (int k = 0; k < 9; ++k)
        d.data()[k] /= divisor;
}

} // namespace laminalayers
