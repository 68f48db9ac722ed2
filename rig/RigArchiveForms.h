// Record pieces that the rig's and the extra masts' archives store in the same form:
// the section list, the extra runners, the bend curves replaced on reading, the inner
// cap diagonals and the runner of old archives.
#pragma once

#include "rig/CRigCheckStay.h"
#include "rig/InnerCapDiagonals.h"
#include "rig/MastSection.h"

#include <vector>

class CArchive;
class CEditableCurve;

namespace rigarchive {

// A count, then per section: height fraction, longitudinal, transverse.
void WriteSections(CArchive& ar, const std::vector<mastSection>& sections);
std::vector<mastSection> ReadSections(CArchive& ar);
// A count, then each runner's own record; read whole before the caller takes it.
void WriteCheckStays(CArchive& ar, std::vector<CRigCheckStay>& stays);
std::vector<CRigCheckStay> ReadCheckStays(CArchive& ar);
// A curve read into a new object, which replaces the old one once it is read whole.
void ReplaceCurve(CArchive& ar, CEditableCurve*& curve);

// The check of platform::CheckStoredLength on every point of the bend curves, made once
// they are read and before the medium bend is built from them.
void CheckBendCurves(const CArchive& ar, CEditableCurve* maxBend, CEditableCurve* lateral, CEditableCurve* preBend);
// Three times offset and flag; before the point form an offset was its x alone.
void WriteInnerCaps(CArchive& ar, InnerCapDiagonals& caps);
void ReadInnerCaps(CArchive& ar, InnerCapDiagonals& caps, bool pointForm);
// Attach height, chain plate distance, height and offset, check stay height and
// distance, include check.
void ReadOldRunner(CArchive& ar, CRigCheckStay& runner);

} // namespace rigarchive
