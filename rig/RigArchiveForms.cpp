// The record pieces the rig and its extra masts store alike.
#include "rig/RigArchiveForms.h"

#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "rig/detail/RigArchive.h"

#include <memory>

namespace rigarchive {

// A stored section: height fraction, longitudinal and transverse dimensions.
constexpr ULONGLONG kSectionBytes = 16;

void WriteSections(CArchive& ar, const std::vector<mastSection>& sections)
{
    // The count goes first because ReadSections sizes its list from it before reading any section.
    ar << static_cast<int>(sections.size());
    for (const mastSection& s : sections)
        ar << s.fraction << s.longitudinal << s.transverse;
}

std::vector<mastSection> ReadSections(CArchive& ar)
{
    const int count = platform::ReadStoredCount(ar, kSectionBytes);
    std::vector<mastSection> read(static_cast<size_t>(count));
    // The stored order is fraction first, unlike the struct's own order, and must match
    // WriteSections: 8 bytes of double and two 4-byte ints make the 16 of kSectionBytes.
    for (mastSection& s : read)
        ar >> s.fraction >> s.longitudinal >> s.transverse;
    return read;
}

void WriteCheckStays(CArchive& ar, std::vector<CRigCheckStay>& stays)
{
    // The list is not const because the same Serialize call both writes and reads a runner.
    ar << static_cast<int>(stays.size());
    for (CRigCheckStay& s : stays)
        s.Serialize(ar);
}

std::vector<CRigCheckStay> ReadCheckStays(CArchive& ar)
{
    const int count = platform::ReadStoredCount(ar, kMinElementBytes);
    std::vector<CRigCheckStay> read(static_cast<size_t>(count));
    for (CRigCheckStay& s : read)
        s.Serialize(ar);
    return read;
}

// A curve read into a new object, which replaces the old one once it is read whole.
void ReplaceCurve(CArchive& ar, CEditableCurve*& curve)
{
    // If reading throws, the unique_ptr frees the new curve and the caller's pointer still holds
    // the old one. The caller's pointer must own its curve, or be null, since it is deleted here.
    auto fresh = std::make_unique<CEditableCurve>();
    fresh->Serialize(ar);
    delete curve;
    curve = fresh.release();
}

void CheckBendCurves(const CArchive& ar, CEditableCurve* maxBend, CEditableCurve* lateral, CEditableCurve* preBend)
{
    for (CEditableCurve* curve : {maxBend, lateral, preBend}) {
        int n = 0;
        // A missing curve is passed on as a null pointer with a count of 0.
        const Point2d* points = curve ? curve->GetPoints(n) : nullptr;
        platform::CheckStoredPoints(ar, points, n);
    }
}


void WriteInnerCaps(CArchive& ar, InnerCapDiagonals& caps)
{
    // No count is stored, so reader and writer rely on the same kCount; changing it changes the
    // record's length.
    for (int i = 0; i < InnerCapDiagonals::kCount; ++i) {
        Write(ar, caps.OffsetRef(i));
        ar << caps.IncludedRef(i);
    }
}

void ReadInnerCaps(CArchive& ar, InnerCapDiagonals& caps, bool pointForm)
{
    for (int i = 0; i < InnerCapDiagonals::kCount; ++i) {
        Point2i offset;
        // The older form moves the archive on by one int per offset instead of a whole point, so a
        // wrong pointForm would misplace every later read.
        if (pointForm)
            Read(ar, offset);
        else
            ar >> offset.x;
        caps.SetOffset(i, offset);
        ar >> caps.IncludedRef(i);
    }
}

void ReadOldRunner(CArchive& ar, CRigCheckStay& runner)
{
    // The old runner form holds the chain plate height before its offset.
    int attach = 0, dist = 0, height = 0, offset = 0, checkHeight = 0, checkDist = 0;
    bool includeCheck = false;
    // All seven values are read before any is set, so a read that throws leaves the runner as it
    // was. Third and fourth values of 500 and 3000 give a chain plate height of 500 and a width of
    // 3000.
    ar >> attach >> dist >> height >> offset >> checkHeight >> checkDist >> includeCheck;
    runner.SetAttachHeight(attach);
    runner.SetChainplateMastDist(dist);
    runner.SetChainplateHeight(height);
    runner.SetChainplateWidth(offset);
    runner.SetCheckAttachHeight(checkHeight);
    runner.SetCheckAttachDist(checkDist);
    runner.SetIncludeCheck(includeCheck);
}

} // namespace rigarchive
