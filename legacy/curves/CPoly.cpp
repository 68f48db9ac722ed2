// The legacy 2D polyline: its WORD-count record, length, interpolation and the
// section builders.
#include "legacy/curves/CPoly.h"

#include "legacy/curves/detail/WordCountRecord.h"
#include "platform/InvalidArgException.h"

#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CPoly, CObject, 0)

namespace {

// The arc's camber is lifted to this when it is nearer zero, so its radius is finite.
constexpr double kLeastCamber = 0.001;
constexpr int kStationSteps = 10;

// Grows the chord P0-P1 to count points (copies of P1 from index 2 on) and gives the
// chord vector, its length and its unit left normal.
struct Chord {
    point2d start;
    point2d along;
    double length;
    point2d normal;
};

Chord SpreadChord(CPoly& poly, int count)
{
    if (poly.GetSize() < 2 || count < 3)
        platform::ThrowInvalidArg();
    const point2d start = poly[0];
    const point2d end = poly[1];
    poly.InsertAt(2, end, count - 2);
    const point2d along = end - start;
    const double length = along.Length();
    return {start, along, length, point2d{-along.y / length, along.x / length}};
}

} // namespace

void CPoly::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        wordcountrecord::Store(ar, *this);
        return;
    }
    WORD count = 0;
    ar >> count;
    platform::CheckStoredCount(ar, count, sizeof(point2d));
    CPoly read;
    read.SetSize(count);
    for (int i = 0; i < count; ++i)
        ar >> read[i];
    swapContents(read);
}

double CPoly::GetLength() const
{
    double length = 0;
    for (int i = 1; i < GetSize(); ++i) {
        const double step = GetAt(i - 1).Distance(GetAt(i));
        if (step != 0)
            length += step;
    }
    return length;
}

double CPoly::Interpolate(double x) const
{
    std::vector<double> xs(static_cast<size_t>(GetSize()));
    std::vector<double> ys(xs.size());
    for (int i = 0; i < GetSize(); ++i) {
        xs[static_cast<size_t>(i)] = GetAt(i).x;
        ys[static_cast<size_t>(i)] = GetAt(i).y;
    }
    return TableInterpolate(xs.data(), ys.data(), x, GetSize());
}

void CPoly::BuildDraftStations(double draft, int count)
{
    if (count < 1)
        platform::ThrowInvalidArg();
    std::vector<double> xs(static_cast<size_t>(count) + 1);
    std::vector<double> ys(xs.size());
    DraftStationTable(draft, count, xs.data(), ys.data());
    SetSize(count + 1);
    for (int i = 0; i <= count; ++i)
        ElementAt(i).Set(xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)]);
}

void CPoly::BuildOffsetCurve(int count, const double* offsets)
{
    const Chord chord = SpreadChord(*this, count);
    for (int i = 0; i <= count - 2; ++i) {
        const double offset = i == 0 ? 0.0 : offsets[i];
        ElementAt(i) = chord.start + chord.along * (static_cast<double>(i) / (count - 1)) + chord.normal * offset;
    }
}

void CPoly::BuildArcSection(int count, float camber, float draft)
{
    const Chord chord = SpreadChord(*this, count);
    double d = camber;
    if (std::fabs(d) < kLeastCamber)
        d = kLeastCamber;
    const double radius = CamberRadius(d, chord.length);
    // The station table BuildDraftStations makes, held as two arrays for the lookups.
    double xs[kStationSteps + 1];
    double ys[kStationSteps + 1];
    DraftStationTable(draft, kStationSteps, xs, ys);
    for (int i = 1; i <= count - 2; ++i) {
        const double h = static_cast<double>(i) / (count - 1);
        const double u = TableInterpolate(xs, ys, h, kStationSteps + 1);
        const double w = std::fabs(0.5 - u) * chord.length;
        const double theta = std::asin(w / radius);
        const double height = d * chord.length - (1 - std::cos(theta)) * radius;
        ElementAt(i) = chord.start + chord.along * h + chord.normal * height;
    }
}
