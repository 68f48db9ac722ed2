// The layout's CPsa record and the older generation's CPsms record.
#include "legacy/model/CPsa.h"

#include "legacy/model/LegacyReading.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"

// Reads and writes the CPsa values, and reads the older CPsms record, whose fields depend on its
// kind and gate. CPsa has no mark of its format in the stream, so newFormat must match the file
// beforehand. CPsms is filled field by field, so a damaged record keeps its earlier fields.
IMPLEMENT_SERIAL(CPsa, CObject, 1)
IMPLEMENT_SERIAL(CPsms, CObject, 1)

namespace {

constexpr int kSpinnakerLayout = 2;

void ReadDoubles(CArchive& ar, double* values, int count)
{
    for (int i = 0; i < count; ++i)
        ar >> values[i];
}

} // namespace

void CPsa::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (double v : values)
            ar << v;
        if (newFormat)
            ar << extraValues[0] << extraValues[1];
        return;
    }
    ReadDoubles(ar, values, 6);
    if (newFormat)
        ReadDoubles(ar, extraValues, 2);
    else
        extraValues[1] = values[2];
}

// A gate of 1 makes kind 1 read the gated pair; the other kinds start at 0 and skip it.
CPsms::CPsms(int layoutKind) : kind(layoutKind), gate(layoutKind == 1 ? 1.0 : 0.0) {}

void CPsms::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    const bool spinnaker = kind == kSpinnakerLayout;
    try {
        WORD styleWord = 0;
        ar >> styleWord;
        style = styleWord;
        if (!spinnaker)
            ar >> curveDepth >> curveOffset >> curveDraftPercent;
        ReadDoubles(ar, oldValues, 4);
        // Kinds 0 and 1 hold six values here, kinds 2 and 3 four.
        if (kind < 2)
            ReadDoubles(ar, oldValues + 4, 2);
        if (!spinnaker) {
            ar >> oldValues[6];
            if (gate > 0)
                ar >> gatedValue >> gate;
            ReadDoubles(ar, pairValues, 2);
        }
        // A spinnaker fills the first five rows of three tables; the fourth table is not in its
        // record.
        const int rows = spinnaker ? 5 : kRows;
        for (int t = 0; t < 3; ++t)
            ReadDoubles(ar, &tables[t][0][0], rows * kColumns);
        if (!spinnaker)
            ReadDoubles(ar, &tables[3][0][0], kRows * kColumns);
    } catch (const CArchiveException& e) {
        // A damaged older layout never fails the design: it keeps what was read. One
        // the file ends inside is noted for the document.
        if (e.m_cause == CArchiveException::endOfFile)
            legacyreading::NoteCutShort();
    } catch (const CException&) {
    }
}
