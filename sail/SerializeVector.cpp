// The detail lists' archive form, one instance per element type.
#include "sail/SerializeVector.h"

#include "geometry/curves/CEditableCurve.h"
#include "patches/CRetrievalDetailPatch.h"
#include "platform/ObjectList.h"
#include "sail/details/CSailTrimLine.h"

namespace {

// Stores or loads the sail's detail lists, with the archive's mode choosing the direction. Lists
// of pointers share SerializeObjects, whose make callback supplies the new objects when loading,
// while doubles and curves are held by value and have their own branches.
template <class T, class Make>
void SerializeObjects(CArchive& ar, std::vector<T*>& list, Make make)
{
    if (ar.IsStoring())
        objectlist::Store(ar, list);
    else
        objectlist::Load(ar, list, make);
}

} // namespace

void SerializeVector(CArchive& ar, std::vector<CRetrievalDetailPatch*>& list)
{
    SerializeObjects(ar, list, [] { return new CRetrievalDetailPatch; });
}

void SerializeVector(CArchive& ar, std::vector<CSpreaderDetailPatch*>& list,
                     CSpreaderDetailPatch::DetailPatchObjectType kind)
{
    SerializeObjects(ar, list, [kind] { return new CSpreaderDetailPatch(kind); });
}

// The kind matters only for constructing patches on loading, so storing gives the same result
// through either overload.
void SerializeVector(CArchive& ar, std::vector<CSpreaderDetailPatch*>& list)
{
    SerializeVector(ar, list, CSpreaderDetailPatch::None);
}

void SerializeVector(CArchive& ar, std::vector<CSailTrimLine*>& list)
{
    SerializeObjects(ar, list, [] { return new CSailTrimLine; });
}

void SerializeVector(CArchive& ar, std::vector<double>& list)
{
    if (ar.IsStoring()) {
        objectlist::StoreValues(ar, list);
        return;
    }
    // Values are read into a separate vector first, so an exception from LoadValues leaves the
    // caller's list as it was.
    std::vector<double> read;
    objectlist::LoadValues(ar, read);
    list.insert(list.end(), read.begin(), read.end());
}

void SerializeVector(CArchive& ar, std::vector<CEditableCurve>& list)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(list.size());
        for (CEditableCurve& curve : list)
            curve.Serialize(ar);
        return;
    }
    const int count = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
    for (int i = 0; i < count; ++i) {
        // A curve joins the list only after its record has been read, so a record that throws adds
        // no half-read curve.
        CEditableCurve curve;
        curve.Serialize(ar);
        list.push_back(curve);
    }
}
