// The rig's weight budget, read off the analysed model's elements and wires so that it
// follows the analysed rig exactly: one record per spar, crane, strut and wire, and
// their sums. Metres and kilograms.
#include "analysis/rigbeam/BeamAnalysisResults.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CableProperties.h"
#include "rig/RigCable.h"

#include <functional>

namespace {

// The panel section mode whose sections are given as stiffnesses, of no named material.
constexpr int kStiffnessMode = 3;
// Reported in place of a material for a panel or mast described only by its stiffness.
const char* const kCustomMaterial = "Custom Material";

// Length, mass and centre of gravity of the elements, into the record.
void SumElementWeights(CBeamAnalysisNew& analysis, CWeightRecord& record, std::vector<BeamElem> parts)
{
    double length = 0.0;
    double mass = 0.0;
    double moment = 0.0;
    for (BeamElem& e : parts) {
        Point3d p0;
        Point3d p1;
        analysis.GetElementPoints(e, p0, p1);
        const double m = analysis.GetElementMass(e);
        length += (p1 - p0).norm();
        mass += m;
        // Each element counts at its mid-height, weighted by its mass. With 10 kg from z 0 to 4
        // and 30 kg from z 4 to 8, the moment is 20 + 180 = 200, and over 40 kg the centre lies at
        // z 5.
        moment += m * (p0.z + p1.z) / 2.0;
    }
    record.SetLength(length);
    record.SetMass(mass);
    // An empty list or massless elements give a centre at 0 instead of a division by zero.
    record.SetVcg(mass > 0.0 ? moment / mass : 0.0);
}

// Scans the whole model and returns copies in the container's order. The predicate is the only
// filter, so one that leaves out the mast index gathers elements from every mast.
std::vector<BeamElem> ElementsWhere(CBeamAnalysisNew& analysis, const std::function<bool(const BeamElem&)>& take)
{
    std::vector<BeamElem> out;
    for (const auto& [id, e] : analysis.getElements().getElements())
        if (take(e))
            out.push_back(e);
    return out;
}

// Ids that name no element are skipped.
std::vector<BeamElem> ElementsOf(CBeamAnalysisNew& analysis, const std::vector<int>& ids)
{
    std::vector<BeamElem> out;
    BeamElem e;
    // The order of the ids is kept. One element is reused for the lookups, and it is copied out
    // only after a lookup that succeeded.
    for (int id : ids)
        if (analysis.getElements().getElement(id, e))
            out.push_back(e);
    return out;
}

} // namespace

// The order of the tests matters: stiffness mode overrides the composite settings, and a single
// laminate is named before the pair is considered. The settings belong to the mast, so its crane
// and struts are named by the same rule as its own panels.
CString BeamAnalysisResults::GetMatName(MastPanel& panel, int mast) const
{
    if (analysis->GetPanelSectionMode(mast) == kStiffnessMode)
        return kCustomMaterial;
    if (!analysis->GetCompositeAnalysis(mast))
        return panel.material.GetName();
    if (!analysis->GetLongTranMats(mast))
        return panel.longitudinalComposite.GetName();
    CString name;
    // Laminates named A and B come out as "A/B", longitudinal first.
    name.Format("%s/%s", static_cast<const char*>(panel.longitudinalComposite.GetName()),
                static_cast<const char*>(panel.transverseComposite.GetName()));
    return name;
}

CWeightRecord BeamAnalysisResults::GetMastWeightRecord(int mast) const
{
    // Mast 0 is "Mast"; the later ones carry their own index, so mast 1 is "Mizzen 1".
    CString name = "Mast";
    if (mast > 0)
        name.Format("Mizzen %d", mast);
    CWeightRecord record(name);
    // Throws for a mast the model does not have, as the caller is told.
    CBeamAnalysisMastData& md = analysis->GetMastData(mast);
    std::vector<MastPanel>& panels = md.GetMastPanels();
    if (!panels.empty()) {
        const CString first = GetMatName(panels.front(), mast);
        bool uniform = true;
        // Once one name differs the flag stays false, and the short circuit skips building the
        // remaining names.
        for (MastPanel& p : panels)
            uniform = uniform && GetMatName(p, mast) == first;
        // A mast of mixed materials gets an empty name, so that no single panel's material stands
        // for the whole spar.
        record.SetMatName(uniform ? first : CString());
    } else if (analysis->GetPanelSectionMode(mast) == kStiffnessMode) {
        // With no panels there is no name to read, but stiffness mode still has its fixed one.
        record.SetMatName(kCustomMaterial);
    }
    // The mast's elements are found through its key polyline and not by element type, so the
    // record covers exactly the chain registered under the mast's node name.
    SumElementWeights(*analysis, record,
                      ElementsOf(*analysis, analysis->getElements().GetKeyElemPolyline(
                                                CBeamAnalysisBase::GetMastNodeName(mast))));
    return record;
}

CWeightRecord BeamAnalysisResults::GetCraneWeightRecord(int mast) const
{
    CString name = "Crane";
    if (mast > 0)
        name.Format("Crane - Mizzen %d", mast);
    CWeightRecord record(name);
    // Tested before GetMastData, which throws for a mast the model does not have. Here such an
    // index gives a record with just its name.
    if (mast < 0 || mast >= analysis->GetNumMasts())
        return record;
    record.SetMatName(GetMatName(analysis->GetMastData(mast).GetCranePanel(), mast));
    SumElementWeights(*analysis, record, ElementsWhere(*analysis, [&](const BeamElem& e) {
                          return e.type == BeamElem::Crane && e.mastIndex == mast;
                      }));
    return record;
}

CWeightRecord BeamAnalysisResults::StrutWeightRecord(int i, int mast, bool diamond) const
{
    CString name;
    const char* kind = diamond ? "Diamond" : "Spreader";
    // The index counts from 0 but is printed from 1: strut 0 on mast 0 is "Spreader 1", and on
    // mast 1 it is "Spreader 1 - Mizzen 1".
    if (mast < 1)
        name.Format("%s %d", kind, i + 1);
    else
        name.Format("%s %d - Mizzen %d", kind, i + 1, mast);
    CWeightRecord record(name);
    if (mast < 0 || mast >= analysis->GetNumMasts())
        return record;
    CBeamAnalysisMastData& md = analysis->GetMastData(mast);
    std::vector<MastPanel>& panels = diamond ? md.GetDiamondPanels() : md.GetSpreaderPanels();
    // The lower bound must be tested too, because a negative index would turn into a huge one in
    // the size_t cast below.
    if (i < 0 || i >= static_cast<int>(panels.size()))
        return record;
    record.SetMatName(GetMatName(panels[static_cast<size_t>(i)], mast));
    const BeamElem::Type type = diamond ? BeamElem::Diamond : BeamElem::Spreader;
    // The panel index doubles as the elements' part index, which ties the material named above to
    // the mass summed here. Type and mast are needed as well, since part indices repeat between
    // spreaders and diamonds and between masts.
    SumElementWeights(*analysis, record, ElementsWhere(*analysis, [&](const BeamElem& e) {
                          return e.type == type && e.partIndex == i && e.mastIndex == mast;
                      }));
    return record;
}

CWeightRecord BeamAnalysisResults::GetSpreaderWeightRecord(int spreader, int mast) const
{
    return StrutWeightRecord(spreader, mast, false);
}

CWeightRecord BeamAnalysisResults::GetDiamondWeightRecord(int diamond, int mast) const
{
    return StrutWeightRecord(diamond, mast, true);
}

std::vector<CWeightRecord> BeamAnalysisResults::GetSpreadersWeightRecord(int mast) const
{
    std::vector<CWeightRecord> records;
    if (mast < 0 || mast >= analysis->GetNumMasts())
        return records;
    CBeamAnalysisMastData& md = analysis->GetMastData(mast);
    // Spreaders come first and then diamonds, each numbered from its own 0.
    for (int i = 0; i < md.GetNumSpreaders(); ++i)
        records.push_back(GetSpreaderWeightRecord(i, mast));
    for (int i = 0; i < md.GetNumDiamonds(); ++i)
        records.push_back(GetDiamondWeightRecord(i, mast));
    return records;
}

CWeightRecord BeamAnalysisResults::GetTotalSpreadersWeightRecord() const
{
    CWeightRecord record("Spreaders");
    CString reference;
    bool uniform = true;
    for (int m = 0; m < analysis->GetNumMasts(); ++m) {
        CBeamAnalysisMastData& md = analysis->GetMastData(m);
        for (std::vector<MastPanel>* panels : {&md.GetSpreaderPanels(), &md.GetDiamondPanels()})
            for (MastPanel& p : *panels) {
                const CString name = GetMatName(p, m);
                // The first non-empty name met on any mast becomes the reference, and spreaders
                // and diamonds of all masts are compared with it.
                if (reference.IsEmpty())
                    reference = name;
                if (name != reference)
                    uniform = false;
            }
        // A later mismatch clears the flag but keeps a name already set.
        if (uniform)
            record.SetMatName(reference);
    }
    // Summed straight from the elements of all masts, so the centre of gravity is weighted by mass
    // over the whole set.
    SumElementWeights(*analysis, record, ElementsWhere(*analysis, [](const BeamElem& e) {
                          return e.type == BeamElem::Spreader || e.type == BeamElem::Diamond;
                      }));
    return record;
}

CWeightRecord BeamAnalysisResults::GetCableWeightRecord(RigCable& cable) const
{
    CWeightRecord record(cable.getName());
    CableProperties& props = cable.getCableProperties();
    record.SetDiameter(props.GetDiameter().value);
    record.SetMatName(props.GetMaterialName());
    // Truncated before the conversion to metres, since truncating afterwards would cut at a
    // different digit. The CSV report's cable length is derived the same way.
    const double length = GeomUtil::ToMeters(modelunits::truncate(cable.GetLength()));
    record.SetLength(length);
    // The end fittings are added as fixed weights: 0.5 kg/m over 20 m with fittings of 1 kg each
    // gives 12 kg.
    record.SetMass(props.GetLinearDens() * length + props.GetLowerAttachWeight().value +
                   props.GetUpperAttachWeight().value);
    record.SetVcg(GeomUtil::ToMeters(cable.GetCentreOfMass().z));
    return record;
}

std::vector<CWeightRecord> BeamAnalysisResults::GetCablesWeightRecord() const
{
    std::vector<CWeightRecord> records;
    RigCables& cables = analysis->getRigCables();
    for (int c = 0; c < cables.numberRigCables(); ++c)
        records.push_back(GetCableWeightRecord(cables.getRigCable(c)));
    return records;
}

CWeightRecord BeamAnalysisResults::GetTotalWeightRecord() const
{
    // The struts of all masts enter once here, so the loop adds just spars and cranes. Adding the
    // strut records per mast as well would count them twice.
    CWeightRecord total = GetTotalSpreadersWeightRecord();
    for (int m = 0; m < analysis->GetNumMasts(); ++m) {
        total = total + GetMastWeightRecord(m);
        total = total + GetCraneWeightRecord(m);
    }
    for (const CWeightRecord& r : GetCablesWeightRecord())
        total = total + r;
    return total;
}
