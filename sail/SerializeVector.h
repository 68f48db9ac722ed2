// The one archive form of the sail's detail lists: an int32 count, then each element
// (an object by its own record, a double as its 8 bytes). Storing writes the list;
// loading reads a list and appends it to the one passed in, which is not emptied
// first. The count is checked against the bytes left before anything is made; a
// record that breaks off raises the archive exception with the elements read so far
// still in the list.
#pragma once

#include "geometry/SerializePointVector.h"
#include "patches/CSpreaderDetailPatch.h"

#include <vector>

class CArchive;
class CEditableCurve;
class CRetrievalDetailPatch;
class CSailTrimLine;

void SerializeVector(CArchive& ar, std::vector<CRetrievalDetailPatch*>& list);
// A patch's kind is not in its record: loading makes each patch of the kind given
// (the sail's spreader and stanchion lists, a slide group's patches).
void SerializeVector(CArchive& ar, std::vector<CSpreaderDetailPatch*>& list,
                     CSpreaderDetailPatch::DetailPatchObjectType kind);
// The same list without a kind: what the sail stores its spreader and stanchion
// patches with; loaded patches are of no kind.
void SerializeVector(CArchive& ar, std::vector<CSpreaderDetailPatch*>& list);
void SerializeVector(CArchive& ar, std::vector<CSailTrimLine*>& list);
void SerializeVector(CArchive& ar, std::vector<double>& list);
// Editable curves held by value (the photo shape's screen curves), each by its own
// record.
void SerializeVector(CArchive& ar, std::vector<CEditableCurve>& list);
