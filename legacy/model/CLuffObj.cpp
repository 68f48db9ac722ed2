// The legacy luff, sag and mast bend records.
#include "legacy/model/CLuffObj.h"

#include "platform/Archive.h"

#include <algorithm>
#include <memory>
#include <vector>

// Reads, writes, copies and compares the luff record and the sag and bend records built on it.
// Both derived records put their own values first and then call CLuffObj::Serialize for the kind
// and offsets; a bend in the new format adds a second luff record. The newFormat flag is not
// stored, so it must be set before a bend is read, as it selects the layout. A bend owns its
// points, and DeletePoints is the one place that frees points it already holds.
IMPLEMENT_SERIAL(CLuffObj, CObject, 1)
IMPLEMENT_SERIAL(CSag, CLuffObj, 1)
IMPLEMENT_SERIAL(CHtP, CObject, 1)
IMPLEMENT_SERIAL(CBend, CLuffObj, 1)

namespace {
// Older bend records: five offsets at quarter heights.
constexpr int kOlderBendPoints = 5;
constexpr double kOlderBendStep = 0.25;
// The least a stored point takes: a two-byte tag.
constexpr ULONGLONG kMinPointBytes = 2;

using legacyunits::IsSet;
} // namespace

void CLuffObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(kind);
        for (double offset : offsets)
            ar << offset;
        return;
    }
    // Everything is read into locals first, so a record that ends early throws before kind or an
    // offset has changed.
    WORD storedKind = 0;
    double read[kOffsets];
    ar >> storedKind;
    for (double& offset : read)
        ar >> offset;
    kind = storedKind;
    std::copy(read, read + kOffsets, offsets);
}

int CLuffObj::IsValid(int) const { return 1; }

bool CLuffObj::IsEqual(const CLuffObj& other) const
{
    // The comparison is exact, without a tolerance, and leaves out newFormat.
    return kind == other.kind && std::equal(offsets, offsets + kOffsets, other.offsets);
}

bool CLuffObj::IsZero() const
{
    // The kind is ignored. Negative zero counts as zero, NaN does not.
    return std::all_of(offsets, offsets + kOffsets, [](double v) { return v == 0; });
}

void CLuffObj::CopyLuff(const CLuffObj& other)
{
    // newFormat is left alone, so the target of a copy keeps its own file layout.
    kind = other.kind;
    std::copy(other.offsets, other.offsets + kOffsets, offsets);
}

void CSag::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << sagValue1 << sagValue2 << sagValue3 << sagValue4 << sagValue5;
        CLuffObj::Serialize(ar);
        return;
    }
    double values[5];
    for (double& v : values)
        ar >> v;
    // The luff record is read before the five values are assigned; a failure in either part leaves
    // the whole sag as it was.
    CLuffObj::Serialize(ar);
    sagValue1 = values[0];
    sagValue2 = values[1];
    sagValue3 = values[2];
    sagValue4 = values[3];
    sagValue5 = values[4];
}

int CSag::IsValid(int full) const
{
    const bool base = IsSet(sagValue1) && IsSet(sagValue2) && IsSet(sagValue3);
    if (!base)
        return 0;
    // The condition groups as (full == 0 || both set) ? 1 : 0, so values 4 and 5 matter only when
    // full is not 0.
    return full == 0 || (IsSet(sagValue4) && IsSet(sagValue5)) ? 1 : 0;
}

void CSag::Copy(const CSag& other)
{
    sagValue1 = other.sagValue1;
    sagValue2 = other.sagValue2;
    sagValue3 = other.sagValue3;
    sagValue4 = other.sagValue4;
    sagValue5 = other.sagValue5;
    CopyLuff(other);
}

bool CSag::IsEqualSag(const CSag& other) const
{
    return sagValue1 == other.sagValue1 && sagValue2 == other.sagValue2 && sagValue3 == other.sagValue3 &&
           sagValue4 == other.sagValue4 && sagValue5 == other.sagValue5 && CLuffObj::IsEqual(other);
}

void CHtP::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << offset1 << offset2 << height;
    else
        ar >> offset1 >> offset2 >> height;
}

CBend::~CBend() { DeletePoints(); }

void CBend::DeletePoints()
{
    // Empty slots are allowed, as deleting null does nothing. RemoveAll then drops the freed
    // pointers, so the list can be filled again.
    for (int i = 0; i < points.GetSize(); ++i)
        delete points.GetAt(i);
    points.RemoveAll();
}

void CBend::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << bendValue1;
        points.Serialize(ar);
        // Value 2 comes last in the file; the read below has to keep this same order.
        ar << bendValue3 << bendValue4 << bendValue2;
        CLuffObj::Serialize(ar);
        if (newFormat != 0) {
            // The kinds are set to 1 after both records are written: the file gets the kinds held
            // before, and storing changes the object.
            secondLuff.Serialize(ar);
            secondLuff.kind = 1;
            kind = 1;
        }
        return;
    }
    if (newFormat == 0) {
        ReadOlderLayout(ar);
        return;
    }
    ar >> bendValue1;
    ReadPoints(ar);
    ar >> bendValue3 >> bendValue4 >> bendValue2;
    CLuffObj::Serialize(ar);
    secondLuff.Serialize(ar);
    // The stored kinds have to be read to keep the stream aligned, but their values are replaced
    // by 1.
    secondLuff.kind = 1;
    kind = 1;
}

void CBend::ReadPoints(CArchive& ar)
{
    // The framework's object array form, each element read as a CHtP; the points read
    // so far are freed when damage ends the record.
    const int count = platform::ReadCheckedCount(ar, kMinPointBytes);
    std::vector<std::unique_ptr<CHtP>> read;
    for (int i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CHtP));
        CHtP* point = dynamic_cast<CHtP*>(object);
        // A null object is not damage: it passes and stays as an empty slot, which the getters
        // report as zeros.
        if (object != nullptr && point == nullptr)
            throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
        // The archive returns the same pointer for a repeated reference to an object. Two owners
        // of one point would delete it twice, so the repeat is refused before it is stored.
        for (const auto& held : read)
            if (point != nullptr && held.get() == point)
                throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        read.emplace_back(point);
    }
    // The former points are freed only after the whole array has been read, so a damaged array
    // leaves them in place.
    DeletePoints();
    points.SetSize(0, count > 0 ? count : 0);
    for (auto& point : read)
        points.Add(point.release());
}

void CBend::ReadOlderLayout(CArchive& ar)
{
    double value1 = 0;
    double offsetsRead[kOlderBendPoints];
    double dropped = 0;
    double value3 = 0;
    ar >> value1;
    for (double& v : offsetsRead)
        ar >> v;
    // These five values are read just to move the stream on to value 3.
    for (int i = 0; i < kOlderBendPoints; ++i)
        ar >> dropped;
    ar >> value3 >> dropped;
    CLuffObj::Serialize(ar);
    bendValue1 = value1;
    bendValue3 = value3;
    bendValue2 = 1.0;
    bendValue4 = 0;
    // The index gives the height: points 0 to 4 lie at 0, 0.25, 0.5, 0.75 and 1, with the second
    // offset 0.
    for (int i = 0; i < kOlderBendPoints; ++i)
        points.Add(new CHtP(offsetsRead[i], 0, i * kOlderBendStep));
}

void CBend::Copy(const CBend& other)
{
    // Without this check a self-copy would delete the points it is about to copy.
    if (&other == this)
        return;
    bendValue1 = other.bendValue1;
    bendValue2 = other.bendValue2;
    spare = other.spare;
    bendValue3 = other.bendValue3;
    bendValue4 = other.bendValue4;
    DeletePoints();
    for (int i = 0; i < other.points.GetSize(); ++i) {
        const CHtP* point = other.GetPoint(i);
        // An empty slot becomes a point of zeros, so indices and getter results match the source
        // although the slot is no longer null.
        points.Add(point != nullptr ? new CHtP(*point) : new CHtP());
    }
    CopyLuff(other);
    secondLuff.CopyLuff(other.secondLuff);
}

bool CBend::IsEqualBend(const CBend& other) const
{
    // The points and the second luff take no part: bends that differ only there compare equal.
    return bendValue1 == other.bendValue1 && bendValue3 == other.bendValue3 && bendValue4 == other.bendValue4 &&
           bendValue2 == other.bendValue2 && CLuffObj::IsEqual(other);
}

void CBend::ScalePoints(double factor, bool divide)
{
    for (int i = 0; i < points.GetSize(); ++i) {
        CHtP* point = GetPoint(i);
        if (point == nullptr)
            continue;
        // With factor 4 an offset of 2 becomes 8, or 0.5 when dividing. The height is a fraction
        // and stays; a factor of 0 must not be used with divide.
        point->offset1 = divide ? point->offset1 / factor : point->offset1 * factor;
        point->offset2 = divide ? point->offset2 / factor : point->offset2 * factor;
    }
}

double CBend::GetPointOffset1(int i) const
{
    const CHtP* point = GetPoint(i);
    return point != nullptr ? point->offset1 : 0.0;
}

double CBend::GetPointOffset2(int i) const
{
    const CHtP* point = GetPoint(i);
    return point != nullptr ? point->offset2 : 0.0;
}

double CBend::GetPointHeight(int i) const
{
    const CHtP* point = GetPoint(i);
    return point != nullptr ? point->height : 0.0;
}
