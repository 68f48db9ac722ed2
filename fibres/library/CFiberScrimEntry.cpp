// A scrim's fibre entry in the archive of its scrim.
#include "fibres/library/CFiberScrimEntry.h"

#include "platform/Archive.h"

// Writes or reads one scrim direction as a class record, then material, spacing and angle in that
// order.
IMPLEMENT_SERIAL(CFiberScrimEntry, CObject, VERSIONABLE_SCHEMA | 1)

void CFiberScrimEntry::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFiberScrimEntry));
    if (ar.IsStoring()) {
        ar << material << spacing << angle;
        return;
    }
    ar.GetObjectSchema();
    // Reading into locals keeps the entry unchanged if the archive throws midway.
    CString readMaterial;
    double readSpacing = 0.0, readAngle = 0.0;
    ar >> readMaterial >> readSpacing >> readAngle;
    material = readMaterial;
    spacing = readSpacing;
    angle = readAngle;
}
