// The older layout's cross cut and its record.
#include "cutting/zones/CSailCrossCut.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSailCrossCut, CObject, VERSIONABLE_SCHEMA | 1)

CSailCrossCut::CSailCrossCut(double luffPos, double leechPos) : m_luffPos(luffPos), m_leechPos(leechPos) {}

void CSailCrossCut::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailCrossCut));
    if (ar.IsStoring()) {
        ar << m_luffPos << m_leechPos;
        return;
    }
    ar.GetObjectSchema(); // every schema holds the same two positions
    double luff = 0.0;
    double leech = 0.0;
    ar >> luff >> leech;
    m_luffPos = luff;
    m_leechPos = leech;
}
