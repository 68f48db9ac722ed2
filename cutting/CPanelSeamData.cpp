// The seam allowance record and its stored form.
#include "cutting/CPanelSeamData.h"

#include "platform/Archive.h"

// Stores and loads a panel's seam allowances in one routine, whose two branches must keep the same
// field order. The schema number tells the read branch which fields a record holds, so a further
// field needs a higher number.
IMPLEMENT_SERIAL(CPanelSeamData, CObject, VERSIONABLE_SCHEMA | 2)

CPanelSeamData::CPanelSeamData(int cross, int radial, int vertical)
    : crossSeamTop(cross), crossSeamBottom(cross), radialSeam(radial), radialSeamEnd(radial), verticalSeam(vertical)
{
}

void CPanelSeamData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CPanelSeamData));
    if (ar.IsStoring()) {
        ar << crossSeamTop << crossSeamBottom << radialSeam << verticalSeam;
        for (const CPanelSeamTaper* taper : {&bottomTaper, &topTaper})
            ar << taper->width << taper->endOffset << taper->transitionLength;
        ar << radialSeamEnd;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> crossSeamTop >> crossSeamBottom >> radialSeam >> verticalSeam;
    for (CPanelSeamTaper* taper : {&bottomTaper, &topTaper})
        ar >> taper->width >> taper->endOffset >> taper->transitionLength;
    // Records below schema 2 have no separate end allowance, so the end takes the value just read
    // for radialSeam, as the constructor also sets it.
    if (schema >= 2)
        ar >> radialSeamEnd;
    else
        radialSeamEnd = radialSeam;
}
