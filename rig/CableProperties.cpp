// Wire properties: defaults, tuning conversions, edits and the archive form.
#include "rig/CableProperties.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>

// Treats a wire as an elastic rod whose load is EA times the logarithm of length over unstretched
// length. Tuning is held as a shortening, a load, or a load at a final length, and the conversions
// between them go through the unstretched length. ApplyDelta converts the current tuning before it
// applies an edit, while the flag in each Delta decides between adding and replacing. The archive
// code reads the older layouts field by field.
IMPLEMENT_SERIAL(CableProperties, CObject, VERSIONABLE_SCHEMA | 7)

namespace {
const char* const kDefaultCableMaterial = "Cable NAVTEC Rod Nitronic 50";

} // namespace

CableProperties::CableProperties()
{
    // Without settings or a library entry of that name, the material keeps its default.
    if (GlobalSettings* settings = GetGlobalSettings()) {
        if (const BeamMaterial* m = settings->GetBeamMaterialLib().Find(kDefaultCableMaterial))
            material = *m;
    }
}

// Relies on the assignment below, so a field left out there would keep its default in copies too.
CableProperties::CableProperties(const CableProperties& other) : CObject() { *this = other; }

CableProperties& CableProperties::operator=(const CableProperties& other)
{
    if (this == &other)
        return *this;
    material = other.material;
    diameter = other.diameter;
    tuningLength = other.tuningLength;
    enabled = other.enabled;
    useFinalTension = other.useFinalTension;
    finalLength = other.finalLength;
    tuningUseLoad = other.tuningUseLoad;
    tuningLoad = other.tuningLoad;
    lowerAttachWeight = other.lowerAttachWeight;
    upperAttachWeight = other.upperAttachWeight;
    customBreakingLoad = other.customBreakingLoad;
    return *this;
}

// For the default 5 mm wire: 0.005 squared times pi / 4, about 0.0000196 m2.
double CableProperties::GetArea() const { return diameter.value * diameter.value * modelunits::kFullPi * 0.25; }

double CableProperties::GetLinearDens() const
{
    return diameter.value * modelunits::kFullPi * diameter.value * 0.25 * material.GetDensity();
}

double CableProperties::GetBreakingLoad() const { return GetArea() * material.GetBreakingLoad(); }

double CableProperties::AxialStiffness() const { return GetArea() * material.GetYoungs(); }

double CableProperties::GetTuningLengthFromLoad(double length) const
{
    // The quotient is the unstretched length. A 10 m wire whose load is 0.001 of EA needs a
    // shortening of about 0.009995 m.
    return length - length / std::exp(tuningLoad.value / AxialStiffness());
}

double CableProperties::GetTuningLoadFromLength(double length) const
{
    const double ea = AxialStiffness();
    if (useFinalTension) {
        // The load holds at finalLength, which fixes the unstretched length. With a load of 0.001
        // EA at 10 m, a length of 10.02 m gives about 0.003 EA.
        const double unstretched = finalLength / std::exp(tuningLoad.value / ea);
        return ea * std::log(length / unstretched);
    }
    // Needs a length greater than the shortening; a zero shortening gives zero load.
    return ea * std::log(length / (length - tuningLength.value));
}

void CableProperties::ApplyDelta(const CableProperties& other, double length)
{
    // Material, enabled and the tuning mode have no delta flag and are taken over as they stand.
    // Material and diameter come first so that the conversions below use the edited wire's
    // stiffness.
    material = other.material;
    diameter.Apply(other.diameter);
    enabled = other.enabled;
    if (useFinalTension && !other.useFinalTension) {
        useFinalTension = false;
        const double ea = AxialStiffness();
        const double unstretched = finalLength / std::exp(tuningLoad.value / ea);
        // A final length of zero leaves no unstretched length to divide by, so the load becomes
        // zero. The next line reads this new load, so the two must stay in this order.
        tuningLoad.value = unstretched > 0.0 ? ea * std::log(length / unstretched) : 0.0;
        tuningLength.value = GetTuningLengthFromLoad(length);
    } else if (tuningUseLoad && !other.tuningUseLoad) {
        tuningLength.value = GetTuningLengthFromLoad(length);
    } else if (!tuningUseLoad && other.tuningUseLoad) {
        tuningLoad.value = GetTuningLoadFromLength(length);
    }
    tuningUseLoad = other.tuningUseLoad;
    // Comes after the conversion: a delta of 500 N on a converted 10000 N gives 10500 N, while an
    // absolute 500 N replaces it.
    tuningLoad.Apply(other.tuningLoad);
    tuningLength.Apply(other.tuningLength);
    lowerAttachWeight.Apply(other.lowerAttachWeight);
    upperAttachWeight.Apply(other.upperAttachWeight);
    customBreakingLoad.Apply(other.customBreakingLoad);
}

void CableProperties::SetDelta(bool flag)
{
    // A new Delta member belongs in this list, in the one in InitAllToDelta and in
    // CopyDeltaStatus.
    for (Delta<double>* d :
         {&diameter, &tuningLength, &tuningLoad, &lowerAttachWeight, &upperAttachWeight, &customBreakingLoad})
        d->isDelta = flag;
}

void CableProperties::InitAllToDelta(bool flag)
{
    SetDelta(flag);
    // Clearing the flags keeps the values, which then count as absolute settings.
    if (!flag)
        return;
    for (Delta<double>* d :
         {&diameter, &tuningLength, &tuningLoad, &lowerAttachWeight, &upperAttachWeight, &customBreakingLoad})
        d->value = 0.0;
    useFinalTension = false;
}

void CableProperties::CopyDeltaStatus(const CableProperties& other)
{
    // Only the flags are taken over; the values stay.
    diameter.isDelta = other.diameter.isDelta;
    tuningLength.isDelta = other.tuningLength.isDelta;
    tuningLoad.isDelta = other.tuningLoad.isDelta;
    lowerAttachWeight.isDelta = other.lowerAttachWeight.isDelta;
    upperAttachWeight.isDelta = other.upperAttachWeight.isDelta;
    customBreakingLoad.isDelta = other.customBreakingLoad.isDelta;
}

void CableProperties::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CableProperties));
    if (ar.IsStoring()) {
        ar << diameter << tuningLength;
        // The material sits between the tuning length and the tuning mode, and both load paths
        // read it at that place.
        material.Serialize(ar);
        ar << tuningUseLoad << tuningLoad << lowerAttachWeight << upperAttachWeight << useFinalTension
           << finalLength << customBreakingLoad;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    if (schema < 5) {
        // Plain doubles before the delta flags; schema 1 holds a dropped int after them.
        ReadPlainDelta(ar, diameter);
        ReadPlainDelta(ar, tuningLength);
        if (schema == 1) {
            int dropped = 0;
            ar >> dropped;
        }
        material.LoadMaterialCheckLib(ar);
        if (schema >= 3) {
            ar >> tuningUseLoad;
            ReadPlainDelta(ar, tuningLoad);
        }
        if (schema >= 4) {
            ReadPlainDelta(ar, lowerAttachWeight);
            ReadPlainDelta(ar, upperAttachWeight);
        }
        // These records end here, so the final-tension fields and the custom breaking load keep
        // the values they had.
        return;
    }
    ar >> diameter >> tuningLength;
    material.LoadMaterialCheckLib(ar);
    ar >> tuningUseLoad >> tuningLoad >> lowerAttachWeight >> upperAttachWeight;
    // A schema 5 record ends with the upper attachment weight.
    if (schema >= 6)
        ar >> useFinalTension >> finalLength;
    if (schema >= 7)
        ar >> customBreakingLoad;
}
