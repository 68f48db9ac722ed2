// Any bytes as one record of the older design program's model: a shape or the sizes
// of any sail type in either format, a CPoly, a CPoly3, a point array, a cross-over
// map or the rigging text (the first byte chooses; see Form). Damage may only ever
// raise CArchiveException; what reads whole stores, reads back and stores again to
// the same bytes, and answers the questions its owner asks of it.
#include "LegacyFuzz.h"
#include "legacy/curves/CPoly.h"
#include "legacy/curves/Splines3d.h"
#include "legacy/model/CRSSize.h"
#include "legacy/model/CShape.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Maps.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The first byte: bits 0-2 the record, bits 3-4 the sail type, bit 5 the new format.
enum Record : uint8_t { kShape, kSizes, kPoly, kPoly3, kRigging, kPointArray, kCrossOver, kRecordCount };

using legacyfuzz::Bytes;
using legacyfuzz::MustRoundTrip;
using legacyfuzz::ReadWith;

// Splits the first byte into record kind, sail type and format, and gives the remaining bytes to
// one Fuzz function. Each reads its record through ReadWith, and all but the rigging one simply
// return on damage. Shapes, sizes and the plain records are then put to their Ask questions and
// through MustRoundTrip, which needs a maker for a fresh object of the same kind. Rigging text and
// the cross-over map have checks of their own.
std::unique_ptr<CShape> MakeShape(int type, int newFormat)
{
    std::unique_ptr<CShape> shape;
    switch (type) {
    case 0: shape = std::make_unique<CGenoaShape>(); break;
    case 1: shape = std::make_unique<CMainShape>(); break;
    case 2: shape = std::make_unique<CSpinShape>(); break;
    // The type comes from two bits, so this case stands for 3.
    default: shape = std::make_unique<CASpinShape>(); break;
    }
    shape->SetNewFormat(newFormat);
    return shape;
}

void AskShape(CShape& shape)
{
    (void)shape.IsLuffValid(1);
    (void)shape.HasFoot();
    (void)shape.GetMeanCamber();
    // The clone lives through the scaling of its source and is freed on return, while the source
    // goes on to be stored; storage shared between them would be used after it was freed.
    std::unique_ptr<CShape> clone(shape.Clone(nullptr));
    shape.Scale(2.0);
    shape.Unscale(2.0);
    if (auto* spin = dynamic_cast<CSpinShape*>(&shape))
        (void)spin->maxSection.GetDepthAt(0.5);
}

void FuzzShape(const uint8_t* data, size_t size, int type, int newFormat)
{
    std::unique_ptr<CShape> shape = MakeShape(type, newFormat);
    if (!ReadWith(data, size, [&](CArchive& ar) { shape->SerializeWithKind(ar, type); }))
        return;
    // The questions come before the round trip, so what is stored is the shape as scaling and
    // unscaling left it.
    AskShape(*shape);
    if (newFormat == 0) {
        // Older records are read, never written in their layout: storing must work.
        (void)testsupport::StoreWith([&](CArchive& ar) { shape->SerializeWithKind(ar, type); });
        return;
    }
    MustRoundTrip<CShape>(
        *shape, [&] { return MakeShape(type, newFormat); },
        [type](CShape& s, CArchive& ar) { s.SerializeWithKind(ar, type); });
}

void FuzzSizes(const uint8_t* data, size_t size, int type, int newFormat)
{
    // Serves both the first read and the round trip's fresh object, so both have the same format
    // set before any byte is read. Sizes make the round trip in either format, unlike shapes.
    const auto make = [newFormat] {
        auto sizes = std::make_unique<CRSSize>();
        sizes->SetNewFormat(newFormat);
        return sizes;
    };
    std::unique_ptr<CRSSize> sizes = make();
    if (!ReadWith(data, size, [&](CArchive& ar) { sizes->SerializeWithKind(ar, type); }))
        return;
    (void)sizes->design.IsComplete(type);
    (void)sizes->IsClewByHeight(1);
    MustRoundTrip<CRSSize>(*sizes, make, [type](CRSSize& s, CArchive& ar) { s.SerializeWithKind(ar, type); });
}

template <class T>
void FuzzPlain(const uint8_t* data, size_t size, const std::function<void(T&)>& ask)
{
    T read;
    if (!ReadWith(data, size, [&](CArchive& ar) { read.Serialize(ar); }))
        return;
    // ask gets the object itself and not a copy, so whatever it changes is part of the bytes the
    // round trip starts from.
    ask(read);
    MustRoundTrip<T>(
        read, [] { return std::make_unique<T>(); }, [](T& t, CArchive& ar) { t.Serialize(ar); });
}

void AskPoly(CPoly& poly)
{
    (void)poly.GetLength();
    // Interpolation is asked only of a curve with at least four points; shorter ones give just
    // their length.
    if (poly.GetSize() >= 4)
        (void)poly.Interpolate(0.5);
}

void AskPoly3(CPoly3& poly)
{
    (void)poly.GetLength();
    // An empty array has no poly[0], and its upper bound is -1, so the lookups below need at least
    // one point.
    if (poly.IsEmpty())
        return;
    (void)poly.PointAtLengthFraction(0.5);
    CStaticSplinePoly3 spline;
    spline.SetPoints(poly);
    (void)spline.PointAtHeight(poly[0].z + 1.0);
    (void)spline.PointAtX(poly[poly.GetUpperBound()]);
    (void)spline.GetSpline().GetLength();
}

void FuzzRigging(const uint8_t* data, size_t size)
{
    CRigging rigging;
    // Here the exception itself is the failure: rigging text must take in any bytes without
    // raising.
    if (!ReadWith(data, size, [&](CArchive& ar) { rigging.Serialize(ar); }))
        fuzzsupport::MustHold(false, "the rigging text absorbs damage");
    CRigging again;
    const CString text = rigging.FormatText();
    // The formatted text is read back for the sake of the reading; the two riggings are not
    // compared.
    again.ReadText(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void FuzzCrossOver(const uint8_t* data, size_t size)
{
    CMap<int, int, double, double> map;
    if (!ReadWith(data, size, [&](CArchive& ar) { map.Serialize(ar); }))
        return;
    const Bytes first = testsupport::Store(map);
    CMap<int, int, double, double> again;
    fuzzsupport::MustHold(ReadWith(first.data(), first.size(), [&](CArchive& ar) { again.Serialize(ar); }),
                          "a stored map reads back");
    // Counts are compared rather than bytes, so the order in which the map stores its keys plays
    // no part.
    fuzzsupport::MustHold(again.GetCount() == map.GetCount(), "a map reads back whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // For example 41 (binary 101001) gives record 1, kSizes; type 1, the mainsail; and the new
    // format.
    const uint8_t form = data[0];
    ++data;
    --size;
    const int type = (form >> 3) & 3;
    const int newFormat = (form >> 5) & 1;
    // Three bits give 0 to 7 but there are seven records, so 7 wraps round to kShape and every
    // first byte selects a record.
    switch ((form & 7) % kRecordCount) {
    case kShape: FuzzShape(data, size, type, newFormat); break;
    case kSizes: FuzzSizes(data, size, type, newFormat); break;
    case kPoly: FuzzPlain<CPoly>(data, size, AskPoly); break;
    case kPoly3: FuzzPlain<CPoly3>(data, size, AskPoly3); break;
    case kRigging: FuzzRigging(data, size); break;
    // A point array has no questions to answer, so it goes straight to the round trip.
    case kPointArray: FuzzPlain<CArray<point3d>>(data, size, [](CArray<point3d>&) {}); break;
    case kCrossOver: FuzzCrossOver(data, size); break;
    default: break;
    }
    return 0;
}
