// The seam allowance record and its stored form.
#include "cutting/zones/CPanelSeamData.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CPanelSeamData, CObject, VERSIONABLE_SCHEMA | 2)

CPanelSeamData::CPanelSeamData(int cross, int radial, int vertical)
    : crossSeamTop(cross), crossSeamBottom(cross), radialSeam(radial), radialSeamEnd(radial), verticalSeam(vertical)
{
}

void CPanelSeamData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CPanelSeamData));
    if (ar.IsStoring()) {
        // The radial end width came with schema 2 and so follows the tapers.
        ar << crossSeamTop << crossSeamBottom << radialSeam << verticalSeam;
        for (const CPanelSeamTaper* taper : {&bottomTaper, &topTaper})
            ar << taper->width << taper->endOffset << taper->transitionLength;
        ar << radialSeamEnd;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    CPanelSeamData read(*this);
    ar >> read.crossSeamTop >> read.crossSeamBottom >> read.radialSeam >> read.verticalSeam;
    for (CPanelSeamTaper* taper : {&read.bottomTaper, &read.topTaper})
        ar >> taper->width >> taper->endOffset >> taper->transitionLength;
    if (schema >= 2)
        ar >> read.radialSeamEnd;
    else
        read.radialSeamEnd = read.radialSeam;
    *this = read;
}

void CPanelSeamData::ApplyEnglishSeam()
{
    for (int* width : {&crossSeamTop, &crossSeamBottom, &radialSeam, &verticalSeam})
        *width = modelunits::truncate(*width * 0.5);
}

void CPanelSeamData::ApplyRadialFlip()
{
    // Stored widths are not checked, and the most negative one has no opposite.
    radialSeam = modelunits::clampToInt(-static_cast<long long>(radialSeam));
    verticalSeam = modelunits::clampToInt(-static_cast<long long>(verticalSeam));
}
