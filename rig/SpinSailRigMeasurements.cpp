// The spinnaker's fitting measurements: its own record and report heading.
#include "rig/SpinSailRigMeasurements.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(SpinSailRigMeasurements, CObject, VERSIONABLE_SCHEMA | 1)

void SpinSailRigMeasurements::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(SpinSailRigMeasurements));
    SerializeNameAndNotes(ar);
}

CString SpinSailRigMeasurements::ToString() const { return NameAndNotes("Spin Sail Name: "); }
