// Ply materials, their mixture computation and their line in the ply material library.
#include "rig/library/CompositeBaseMaterial.h"

#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryResolve.h"

#include <cmath>
#include <limits>

// Holds the elastic constants of one ply, entered directly or derived from fibre and matrix data,
// and carries them through copies, the library text line and the archive. The setters only store
// raw inputs; do_mixtures turns them into derived constants, and copy_ply, FromStr and Serialize
// each call it for a mixture ply. After a setter call the derived moduli are therefore stale until
// the ply is next copied or read. The members ending in Mix are written to neither format, since
// reading recomputes them.
CompositeBaseMaterial::CompositeBaseMaterial() : BeamMaterial(CString(), true) {}

CompositeBaseMaterial::CompositeBaseMaterial(const CString& n, bool user) : BeamMaterial(n, user) {}

CompositeBaseMaterial::CompositeBaseMaterial(const CompositeBaseMaterial& other) : BeamMaterial(other)
{
    copy_ply(other);
}

CompositeBaseMaterial::CompositeBaseMaterial(const CString& n, const CompositeBaseMaterial& from)
    : BeamMaterial(n, from)
{
    copy_ply(from);
}

CompositeBaseMaterial& CompositeBaseMaterial::operator=(const CompositeBaseMaterial& other)
{
    BeamMaterial::operator=(other);
    copy_ply(other);
    return *this;
}

// Shared by both copying constructors and the assignment, so a new ply field has to be added here
// to survive a copy. The Mix values are left out: a mixture ply recomputes them at the end, and
// the getters of an explicit ply do not read them.
void CompositeBaseMaterial::copy_ply(const CompositeBaseMaterial& other)
{
    youngs1 = other.youngs1;
    youngs2 = other.youngs2;
    shear = other.shear;
    thickness = other.thickness;
    isMixture = other.isMixture;
    fiberYoungs = other.fiberYoungs;
    matrixYoungs = other.matrixYoungs;
    fiberPoisson = other.fiberPoisson;
    matrixPoisson = other.matrixPoisson;
    fiberShear = other.fiberShear;
    matrixShear = other.matrixShear;
    fiberDensity = other.fiberDensity;
    matrixDensity = other.matrixDensity;
    volumeFrac = other.volumeFrac;
    // Replaces the youngs1 and youngs2 just copied, so the copy takes up setter changes that its
    // source has not yet computed.
    if (isMixture)
        do_mixtures();
}

// Rule of mixtures along the fibres, Halpin-Tsai across them (xi = 2) and in shear
// (xi = 1). The fibre and matrix shear moduli follow from E and nu, replacing what
// was entered; the entered G12 of the explicit ply is kept.
void CompositeBaseMaterial::do_mixtures()
{
    const double ef = fiberYoungs;
    const double em = matrixYoungs;
    const double nf = fiberPoisson;
    const double nm = matrixPoisson;
    const double vf = volumeFrac;

    // Isotropic relation G = E / (2 (1 + nu)): the default matrix, 20 GPa and 0.3, gives 7.69 GPa,
    // and the default fibre, 100 GPa and 0.1, gives 45.5 GPa. None of the inputs read above is
    // written here, so a second run gives the same result.
    const double gm = em / (2.0 * (1.0 + nm));
    matrixShear = gm;
    shear2Mix = gm;
    const double gf = ef / (2.0 * (1.0 + nf));
    fiberShear = gf;

    // With the default moduli and a fraction of 0.6: 0.6 * 100 + 0.4 * 20 = 68 GPa.
    youngs1 = vf * ef + (1.0 - vf) * em;
    // The default modulus ratio of 5 gives etaE = 4 / 7 and youngs2 = 51.3 GPa. The result runs
    // from the matrix modulus at fraction 0 to the fibre modulus at fraction 1. A zero matrix
    // modulus leaves etaE NaN.
    const double etaE = (ef / em - 1.0) / (ef / em + 2.0);
    youngs2 = em * (1.0 + 2.0 * etaE * vf) / (1.0 - etaE * vf);
    poisson1Mix = vf * nf + (1.0 - vf) * nm;
    poisson2Mix = nm;
    // The default shear moduli have a ratio of 5.91, so etaG is 0.711 and shear1Mix is 19.1 GPa.
    const double etaG = (gf / gm - 1.0) / (gf / gm + 1.0);
    shear1Mix = gm * (1.0 + etaG * vf) / (1.0 - etaG * vf);
}

double CompositeBaseMaterial::GetDensity() const
{
    // A mixture weighs both densities by volume: 1800 and 1200 at fraction 0.6 give 1560. They are
    // read at call time, so SetDensity takes effect here without a new mixture computation.
    return isMixture ? volumeFrac * fiberDensity + (1.0 - volumeFrac) * matrixDensity : density;
}

void CompositeBaseMaterial::GetFiberProp(double& e, double& nu, double& g) const
{
    e = fiberYoungs;
    nu = fiberPoisson;
    // The entered shear modulus until do_mixtures runs, the one derived from E and nu afterwards.
    g = fiberShear;
}

void CompositeBaseMaterial::GetMatrixProp(double& e, double& nu, double& g) const
{
    e = matrixYoungs;
    nu = matrixPoisson;
    g = matrixShear;
}

void CompositeBaseMaterial::GetFiberPropGPa(double& e, double& nu, double& g) const
{
    GetFiberProp(e, nu, g);
    e *= 1e-9;
    g *= 1e-9;
}

void CompositeBaseMaterial::GetMatrixPropGPa(double& e, double& nu, double& g) const
{
    GetMatrixProp(e, nu, g);
    e *= 1e-9;
    g *= 1e-9;
}

void CompositeBaseMaterial::SetFiberProp(double e, double nu, double g)
{
    // Leaves isMixture alone, so an explicit ply stores these values without using them. On a
    // mixture ply g lasts only until the next do_mixtures.
    fiberYoungs = e;
    fiberPoisson = nu;
    fiberShear = g;
}

void CompositeBaseMaterial::SetMatrixProp(double e, double nu, double g)
{
    matrixYoungs = e;
    matrixPoisson = nu;
    matrixShear = g;
}

void CompositeBaseMaterial::SetFiberPropGPa(double e, double nu, double g) { SetFiberProp(e * 1e9, nu, g * 1e9); }

void CompositeBaseMaterial::SetMatrixPropGPa(double e, double nu, double g) { SetMatrixProp(e * 1e9, nu, g * 1e9); }

void CompositeBaseMaterial::GetDensity(double& fibre, double& matrix) const
{
    fibre = fiberDensity;
    matrix = matrixDensity;
}

void CompositeBaseMaterial::SetDensity(double fibre, double matrix)
{
    fiberDensity = fibre;
    matrixDensity = matrix;
}

void CompositeBaseMaterial::ToStr(CString& line) const
{
    BeamMaterial::ToStr(line);
    // The field order must match the reads in FromStr, and a new field needs a higher
    // PLY_LINE_VERSION with a test for it there. Five decimals keep the thickness to 0.01 mm:
    // 0.000127 m is written as 0.00013.
    line.AppendFormat("::%d %.5f %.5f %.5f %.5f", PLY_LINE_VERSION, youngs1, youngs2, shear, thickness);
    line.AppendFormat(" %d %.5f", isMixture ? 1 : 0, volumeFrac);
    line.AppendFormat(" %.5f %.5f %.5f", fiberYoungs, fiberPoisson, fiberShear);
    line.AppendFormat(" %.5f %.5f %.5f", matrixYoungs, matrixPoisson, matrixShear);
    line.AppendFormat(" %.5f %.5f", fiberDensity, matrixDensity);
}

// Parses the line once as a beam material and once for the ply part, and fields go straight into
// the object, so a false result does not bring back the earlier values.
bool CompositeBaseMaterial::FromStr(const CString& line)
{
    const bool beamRead = BeamMaterial::FromStr(line);

    // The ply part follows the third ':' (the name's, then the empty field between
    // "::"), whatever the beam part made of the line.
    LibraryLineStream in(line);
    int lead = 0;
    bool plyRead = false;
    if (in >> lead && lead >= 1) {
        in.get();
        for (int i = 0; i < 3; ++i)
            in.ignore(std::numeric_limits<std::streamsize>::max(), ':');
        int v = 0;
        int mixture = 0;
        // Without a third ':' the skipping runs to the end of the text, good() is false and the
        // ply values stay as they were.
        if (in.good() && ReadLineField(in, v)) {
            ReadLineField(in, youngs1);
            ReadLineField(in, youngs2);
            ReadLineField(in, shear);
            // Lines of version 1 and 2 hold no thickness; reading one would take the mixture flag
            // in its place and shift every later field.
            if (v > 2)
                ReadLineField(in, thickness);
            if (ReadLineField(in, mixture))
                isMixture = mixture != 0;
            ReadLineField(in, volumeFrac);
            ReadLineField(in, fiberYoungs);
            ReadLineField(in, fiberPoisson);
            ReadLineField(in, fiberShear);
            ReadLineField(in, matrixYoungs);
            ReadLineField(in, matrixPoisson);
            ReadLineField(in, matrixShear);
            if (v > 1) {
                ReadLineField(in, fiberDensity);
                ReadLineField(in, matrixDensity);
            }
            plyRead = !in.fail();
        }
    }
    // With no ply part in the line, the flag is the one the object already had, and its constants
    // are computed again.
    if (isMixture && (plyRead || beamRead)) {
        do_mixtures();
        // Moduli that give the rule of mixtures no finite result (a zero matrix
        // modulus, say) describe no ply, and the line written from it would not read
        // back.
        const double mixed[] = {youngs1, youngs2, fiberShear, matrixShear, shear1Mix, poisson1Mix};
        // shear2Mix equals matrixShear, and a non-finite poisson2Mix carries into poisson1Mix, so
        // neither needs its own entry in the list.
        for (double v : mixed)
            if (!std::isfinite(v))
                return false;
    }
    return plyRead || beamRead;
}

IMPLEMENT_SERIAL(CompositeBaseMaterial, CObject, VERSIONABLE_SCHEMA | 3)

void CompositeBaseMaterial::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CompositeBaseMaterial));
    if (ar.IsStoring()) {
        BeamMaterial::Serialize(ar);
        // Fibre and matrix values alternate here, unlike in the text line, and thickness comes
        // last. The reads below must keep this order.
        ar << youngs1 << youngs2 << shear << isMixture;
        ar << fiberYoungs << matrixYoungs << fiberPoisson << matrixPoisson << fiberShear << matrixShear;
        ar << fiberDensity << matrixDensity << volumeFrac << thickness;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    BeamMaterial::Serialize(ar);
    ar >> youngs1 >> youngs2 >> shear;
    // Fields absent from an older record keep what this object held, which is the previous ply's
    // value when a laminate reads through one scratch ply.
    if (schema >= 2) {
        ar >> isMixture;
        ar >> fiberYoungs >> matrixYoungs >> fiberPoisson >> matrixPoisson >> fiberShear >> matrixShear;
        ar >> fiberDensity >> matrixDensity >> volumeFrac;
    }
    if (schema >= 3)
        ar >> thickness;
    if (isMixture)
        do_mixtures();
}

void CompositeBaseMaterial::LoadMaterialCheckLib(CArchive& ar)
{
    GlobalSettings* settings = GetGlobalSettings();
    // Without settings a null library pointer is passed on, so the missing settings object is not
    // dereferenced.
    libraryresolve::LoadCheckLib(*this, ar, settings ? &settings->GetCompositeBaseMaterialLib() : nullptr,
                                 libraryresolve::Unnamed::join);
}
