// External force points and their stored form.
#include "rig/beam/ExtForcePnt.h"

#include "platform/Archive.h"

// Stores and reloads an external force point as one flat run of fields: both branches must keep
// the same order, and the leading version decides whether the attached flag is read.
const int ExtForcePnt::schemaVer = 2;

void ExtForcePnt::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << schemaVer << point0 << force0 << point1 << force1 << height << moment0 << moment1 << nodePosition
           << nodeId << attached;
        return;
    }
    int version = 0;
    ar >> version >> point0 >> force0 >> point1 >> force1 >> height >> moment0 >> moment1 >> nodePosition >> nodeId;
    if (version >= 2)
        ar >> attached;
    else
        attached = true;
}
