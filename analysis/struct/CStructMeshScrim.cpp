// The structural mesh's element stiffness with a scrim: the scrim's fibres and sheet
// materials turned from the sail's clew-tack direction into each element's frame, with
// the mesh's own fibres (the fibre-and-scrim model) or alone.
#include "analysis/struct/CStructMesh.h"

#include "analysis/struct/detail/LaminaLayers.h"
#include "fibres/library/CFiberScrim.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/MessageSink.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/Material.h"
#include "settings/MaterialLib.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using DMatrix = CStructMesh::DMatrix;

// A fibre that the mesh's list lacks, as the fibre-and-scrim model sees it.
constexpr double kDefaultFibreDiameter = 2.0 * laminalayers::kDefaultFibreRadius;

// A fibre's cross-section from its diameter, pi d^2 / 4.
double Section(double diameter) { return modelunits::kPi * diameter * diameter / 4.0; }

// The scrim's entries found in the settings' libraries. A name either library lacks is
// reported once per call and left out.
struct ScrimParts {
    struct Fibre {
        const FiberMaterial* material;
        double angle;
        double spacing;
    };
    std::vector<Fibre> fibres;
    std::vector<const Material*> sheets;

    explicit ScrimParts(const CFiberScrim& scrim)
    {
        GlobalSettings& settings = *GetGlobalSettings();
        std::vector<CString> reported;
        auto report = [&](const char* format, const CString& name) {
            const CString key = CString(format) + name;
            if (std::find(reported.begin(), reported.end(), key) != reported.end())
                return;
            reported.push_back(key);
            CString text;
            text.Format(format, name.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
        };
        for (int i = 0; i < scrim.GetNumFibers(); ++i) {
            const CString name = scrim.GetFiberMaterial(i);
            if (const FiberMaterial* m = settings.GetFiberMaterialLib().Find(name))
                fibres.push_back({m, scrim.GetFiberAngle(i), scrim.GetFiberSpacing(i)});
            else
                report("Scrim fiber material %s not found in library.", name);
        }
        for (int i = 0; i < scrim.GetNumMaterials(); ++i) {
            const CString name = scrim.GetMaterial(i);
            if (const Material* m = settings.GetIsoMatLib().Find(name))
                sheets.push_back(m);
            else
                report("Scrim material %s not found in library.", name);
        }
    }
};

} // namespace

Point3d CStructMesh::ClewTackDirection() const
{
    // A mesh without nodes has no corners (and no elements to turn into).
    return m_nodes.empty() ? Point3d(1.0, 0.0, 0.0) : GetClew() - GetTack();
}

DMatrix* CStructMesh::GetFiberOrthoMaterialDMatrices(const CFiberScrim& scrim)
{
    const std::unique_ptr<float[]> thickness(GetElementThickness({}, STRUCT_FIBER));
    const ScrimParts parts(scrim);
    const double scrimThickness = scrim.GetThickness();
    const Point3d reference = ClewTackDirection();
    std::unique_ptr<DMatrix[]> out = newarray::Make<DMatrix>(Elems().size());
    for (int e = 0; e < GetNumElems(); ++e) {
        DMatrix& d = out[static_cast<size_t>(e)];
        const double area = ElementArea(e);
        for (const fibGroup& g : GroupFibres(e)) {
            const FiberMaterial* m = GetFiberMaterial(g.material);
            const double youngs = m ? m->GetYoungs() : laminalayers::kDefaultFibreYoungs;
            const double diameter = m ? m->GetDiameter() : kDefaultFibreDiameter;
            laminalayers::AddTurned(d, laminalayers::AlongFirstAxis(youngs),
                                    get_average(g.angles.data(), static_cast<int>(g.angles.size())),
                                    Section(diameter) * g.total / area);
        }
        const double theta = GetAngleWithElemLocalXAxis(reference, e);
        for (const ScrimParts::Fibre& f : parts.fibres) {
            // Fibres spread over no spacing have no share of the scrim, as its thickness
            // counts them.
            if (!(f.spacing > 0.0))
                continue;
            laminalayers::AddTurned(d, laminalayers::AlongFirstAxis(f.material->GetYoungs()), theta - f.angle,
                                    Section(f.material->GetDiameter()) / f.spacing);
        }
        for (const Material* m : parts.sheets)
            laminalayers::Add(d, laminalayers::Isotropic(m->GetYoungs(), m->GetPoisson()), m->GetThicknessSI());
        // An element with neither fibres nor a scrim that has any thickness keeps its
        // (zero) sum rather than dividing it by nothing.
        const double total = thickness[static_cast<size_t>(e)] + scrimThickness;
        if (total > 0.0)
            laminalayers::Divide(d, total);
    }
    return out.release();
}

DMatrix* CStructMesh::GetOrthoMaterialDMatricesAndAngles(const CFiberScrim& scrim)
{
    const ScrimParts parts(scrim);
    const Point3d reference = ClewTackDirection();
    std::unique_ptr<DMatrix[]> out = newarray::Make<DMatrix>(Elems().size());
    for (int e = 0; e < GetNumElems(); ++e) {
        DMatrix& d = out[static_cast<size_t>(e)];
        const double theta = GetAngleWithElemLocalXAxis(reference, e);
        for (const ScrimParts::Fibre& f : parts.fibres) {
            const FiberMaterial& m = *f.material;
            laminalayers::AddTurned(
                d, laminalayers::Orthotropic(m.GetYoungs(), m.GetYoungs(), m.GetPoisson(), m.GetShear()),
                f.angle - theta, 1.0);
        }
        for (const Material* m : parts.sheets)
            laminalayers::Add(d, laminalayers::Isotropic(m->GetYoungs(), m->GetPoisson()), 1.0);
    }
    return out.release();
}
