// Density measures: their record, the measuring pass and their label.
#include "fibres/library/CFiberDensityMeasure.h"

#include "platform/Archive.h"
#include "platform/StoredRange.h"

#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CFiberDensityMeasure, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr double kInchesPerMetre = 39.3700787;
constexpr double kModelUnitsPerMetre = 100000.0;
} // namespace

void CFiberDensityMeasure::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFiberDensityMeasure));
    if (ar.IsStoring()) {
        ar << P1.x << P1.y << P1.z << P2.x << P2.y << P2.z;
        return;
    }
    ar.GetObjectSchema();
    // Model units, measured between: their differences must stay within an int.
    platform::ReadStoredSpaceEnds(ar, P1, P2);
}

void CFiberDensityMeasure::ResetMeasure(int id)
{
    density = 0.0;
    machineId = id;
}

void CFiberDensityMeasure::FinaliseMeasure()
{
    const double dx = P2.x - P1.x, dy = P2.y - P1.y, dz = P2.z - P1.z;
    const double L = std::trunc(std::sqrt(dx * dx + dy * dy + dz * dz));
    // Ends less than a unit apart measure no length to spread the crossings over.
    if (L <= 0.0) {
        density = 0.0;
        return;
    }
    density = density / (L / kModelUnitsPerMetre * kInchesPerMetre);
}

CString CFiberDensityMeasure::GetName(int index)
{
    CString name;
    name.Format("%d", index);
    return name;
}

void CFiberDensityMeasure::SetGLMatrices(const double* modelviewIn, const double* projectionIn,
                                         const int* viewportIn)
{
    std::memcpy(modelview, modelviewIn, sizeof modelview);
    std::memcpy(projection, projectionIn, sizeof projection);
    std::memcpy(viewport, viewportIn, sizeof viewport);
}
