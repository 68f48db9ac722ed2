// Section parameters from measured points: the raw measures, the single and split
// fits, and the parametric smoothing of two halves meeting level at the deepest point.
#include "geometry/curves/SectionSmoothing.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/SectionFrame.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstddef>

namespace {

// Resampled rows: the raw measures read a dense spline, and the smoothing needs
// enough points for its error stations to find the polyline between them.
constexpr int kRawSamples = 1000;
// A resampled point this near its chord (a share of the chord) lies on it: the foot
// search leaves rounding noise, not depth.
constexpr double kOnChord = 1e-12;
constexpr int kSmoothingMinPoints = 18;

constexpr int kSmoothingPasses = 10;
constexpr int kParameterCount = 7;
constexpr int kSearchSteps = 30;
constexpr double kFirstStep = 0.2;
// Each worse step turns the search round at a third of the step.
constexpr double kReverse = -3.0;
constexpr double kSmallestStep = 0.001;
// The single-precision 1e-5 the stored fits stopped at.
constexpr double kErrorChange = 9.999999747378752e-6;
// Stations of each half at which the error is read: t = 0, 1/9, .., 1.
constexpr int kErrorStations = 10;

// The camber-linked option switched on for the first camber and draft the smoothing
// gives a section, so its angles follow them, and restored afterwards.
class CamberLinkedScope {
public:
    CamberLinkedScope() : m_settings(GetGlobalSettings())
    {
        if (m_settings != nullptr) {
            m_was = m_settings->GetCamberLinked();
            m_settings->SetCamberLinked(true);
        }
    }
    ~CamberLinkedScope()
    {
        if (m_settings != nullptr)
            m_settings->SetCamberLinked(m_was);
    }
    CamberLinkedScope(const CamberLinkedScope&) = delete;
    CamberLinkedScope& operator=(const CamberLinkedScope&) = delete;

private:
    GlobalSettings* m_settings;
    bool m_was = false;
};

// The height of the polyline where the plane x = p.x crosses it, or of the stand-in
// point when the plane misses it.
double HeightAt(const std::vector<Point3d>& row, const Point3d& p, const Point3d& standIn)
{
    Point3d hit;
    // The intersection only reads the row.
    auto* pts = const_cast<Point3d*>(row.data());
    if (!GeomUtil::PolylinePlaneIntersect(pts, static_cast<int>(row.size()), p, Point3d(1.0, 0.0, 0.0), hit))
        hit = standIn;
    return hit.z;
}

// The end angles and magnitudes of a start tangent and an end tangent taken pointing
// back into the section.
struct EndMeasures {
    EndMeasures(const Point3d& start, const Point3d& back, const sectionframe::Chord& chord)
        : entry(sectionframe::EntryAngle(start, chord)), exit(sectionframe::ExitAngle(back, chord)),
          entryMag(start.norm() / chord.length), exitMag(back.norm() / chord.length)
    {
    }
    void Write(double& entryOut, double& exitOut, double& entryMagOut, double& exitMagOut) const
    {
        entryOut = entry;
        exitOut = exit;
        entryMagOut = entryMag;
        exitMagOut = exitMag;
    }
    double entry;
    double exit;
    double entryMag;
    double exitMag;
};

} // namespace

void SectionSmoothing::GetSectionParams(std::vector<Point3d> pts, double& draft, double& camber, double& entry,
                                        double& exit)
{
    const sectionframe::Chord chord = sectionframe::MakeChord(pts);
    if (!(chord.length > 0.0))
        return;
    GeomUtil::Interpolate(pts, kRawSamples);
    const std::size_t m = pts.size();
    if (m < 2)
        return;

    // A row on its chord has no deepest point: camber and draft 0.
    const double noise = kOnChord * chord.length;
    double depth = 0.0;
    Point3d foot = pts.front();
    for (std::size_t k = 1; k + 1 < m; ++k) {
        const Point3d f = sectionframe::Foot(chord, pts[k]);
        const double d = (pts[k] - f).norm();
        if (d > noise && d > depth) {
            depth = d;
            foot = f;
        }
    }
    draft = (foot - pts.front()).norm() / chord.length * 100.0;
    camber = depth / chord.length * 100.0;
    entry = sectionframe::EntryAngle(pts[1] - pts[0], chord);
    exit = sectionframe::ExitAngle(pts[m - 2] - pts[m - 1], chord);
}

void SectionSmoothing::GetSectionParams(std::vector<Point3d> pts, BezierCurveD& curve, double& draft, double& camber,
                                        double& entry, double& exit, double& entryMag, double& exitMag)
{
    const sectionframe::Chord chord = sectionframe::MakeChord(pts);
    if (!(chord.length > 0.0))
        return;
    Point3d u;
    const std::vector<Point3d> row = sectionframe::ChordFrameRow(chord, pts, u);
    curve.FitCurve(row.data(), static_cast<int>(row.size()));
    const double tMax = curve.FindMaxZ();
    sectionframe::Place(curve, chord, u, 1.0);

    EndMeasures(curve.TangentAt(0.0), -curve.TangentAt(1.0), chord).Write(entry, exit, entryMag, exitMag);
    sectionframe::CamberDraftOf(chord, curve.Evaluate(tMax), camber, draft);
}

void SectionSmoothing::GetSectionParams(std::vector<Point3d> pts, BezierCurveD& fwd, BezierCurveD& aft, double& draft,
                                        double& camber, double& entry, double& exit, double& entryMag,
                                        double& exitMag)
{
    const sectionframe::Chord chord = sectionframe::MakeChord(pts);
    if (!(chord.length > 0.0))
        return;
    Point3d u;
    std::vector<Point3d> row = sectionframe::ChordFrameRow(chord, pts, u);
    BezierCurveD whole;
    whole.FitCurve(row.data(), static_cast<int>(row.size()));
    const Point3d deepest = whole.Evaluate(whole.FindMaxZ());
    // The row's point nearest the deepest one closes the forward half and opens the aft
    // one; the luff stands in when no segment of the row lies across from it.
    Point3d join(0.0, 0.0, 0.0);
    GeomUtil::FindClosestPointOnPolyLine(row.data(), static_cast<int>(row.size()), deepest, join, false);

    std::vector<Point3d> forward;
    std::vector<Point3d> after{join};
    for (const Point3d& p : pts) {
        double t = 0.0;
        const Point3d foot = sectionframe::Foot(chord, p, t);
        const Point3d q(t, 0.0, (p - foot).norm());
        (t > deepest.x ? after : forward).push_back(q);
    }
    forward.push_back(join);
    fwd.FitCurve(forward.data(), static_cast<int>(forward.size()));
    aft.FitCurve(after.data(), static_cast<int>(after.size()));
    sectionframe::Place(fwd, chord, u, 1.0);
    sectionframe::Place(aft, chord, u, 1.0);

    EndMeasures(fwd.TangentAt(0.0), -aft.TangentAt(1.0), chord).Write(entry, exit, entryMag, exitMag);
    sectionframe::CamberDraftOf(chord, sectionframe::Place(chord, u, deepest, 1.0), camber, draft);
}

void SectionSmoothing::GetSectionParams(std::vector<Point3d> pts, BezierCurveD& fwd, BezierCurveD& aft,
                                        CSailSection& section)
{
    double error = 0.0;
    GetSectionParams(std::move(pts), fwd, aft, section, error);
}

void SectionSmoothing::GetSectionParams(std::vector<Point3d> pts, BezierCurveD& fwd, BezierCurveD& aft,
                                        CSailSection& section, double& error)
{
    if (pts.size() < 2 || !(sectionframe::MakeChord(pts).length > 0.0))
        return;
    if (pts.size() < static_cast<std::size_t>(kSmoothingMinPoints))
        GeomUtil::Interpolate(pts, kSmoothingMinPoints);
    const sectionframe::Chord chord = sectionframe::MakeChord(pts);
    if (!(chord.length > 0.0))
        return;

    Point3d u;
    const std::vector<Point3d> row = TransformCurveTo2D(pts, u);

    // The deepest row point starts the section off, its angles moved along with it.
    std::size_t deepest = 0;
    for (std::size_t k = 1; k < row.size(); ++k)
        if (row[k].z > row[deepest].z)
            deepest = k;
    {
        const CamberLinkedScope linked;
        section.SetCamber(row[deepest].z * 100.0, false);
        section.SetDraft(row[deepest].x * 100.0);
    }

    const double entryRad = section.GetEntryA() * modelunits::kDegree;
    const double exitRad = section.GetExitA() * modelunits::kDegree;
    double p[kParameterCount] = {
        section.GetCamber() / 100.0,
        section.GetDraft() / 100.0,
        std::cos(entryRad) * section.GetEntryMag() / 3.0,
        std::sin(entryRad) * section.GetEntryMag() / 3.0,
        1.0 - std::cos(exitRad) * section.GetExitMag() / 3.0,
        -std::sin(exitRad) * section.GetExitMag() / 3.0,
        section.GetMidMag() / 3.0,
    };
    UpdateCurves(fwd, aft, p);
    error = DistanceError(row, fwd, aft);
    for (int pass = 0; pass < kSmoothingPasses; ++pass)
        for (int i = 0; i < kParameterCount; ++i)
            MinimiseVariable(row, fwd, aft, p, i, error);
    UpdateCurves(fwd, aft, p);
    error = DistanceError(row, fwd, aft);

    sectionframe::Place(fwd, chord, u, chord.length);
    sectionframe::Place(aft, chord, u, chord.length);
    const EndMeasures ends(fwd.TangentAt(0.0), -aft.TangentAt(1.0), chord);
    double camber = 0.0;
    double draft = 0.0;
    sectionframe::CamberDraftOf(chord, fwd.GetControlPoint(3), camber, draft);

    // In this order: a symmetric spinnaker mirrors each value, so the exit values, set
    // last, hold on both sides.
    section.SetCamber(camber, false);
    section.SetDraft(draft);
    section.SetEntryA(ends.entry);
    section.SetEntryMag(ends.entryMag);
    section.SetExitA(ends.exit);
    section.SetExitMag(ends.exitMag);
    section.SetMidMag(fwd.TangentAt(1.0).norm() / chord.length);
}

std::vector<Point3d> SectionSmoothing::TransformCurveTo2D(const std::vector<Point3d>& pts, Point3d& u)
{
    const sectionframe::Chord chord = sectionframe::MakeChord(pts);
    std::vector<Point3d> row;
    row.reserve(pts.size());
    double deepest = 0.0;
    u = Point3d(0.0, 1.0, 0.0);
    for (const Point3d& p : pts) {
        const Point3d foot = sectionframe::Foot(chord, p);
        // The depth is read in plan: a section's points may stand above or below its
        // chord without being deeper.
        const double depth = std::hypot(p.x - foot.x, p.y - foot.y);
        row.emplace_back((foot - chord.start).norm() / chord.length, 0.0, depth / chord.length);
        if (depth > deepest) {
            deepest = depth;
            const Point3d off = p - foot;
            u = off / off.norm();
        }
    }
    return row;
}

void SectionSmoothing::UpdateCurves(BezierCurveD& fwd, BezierCurveD& aft, const double p[7])
{
    const Point3d top(p[1], 0.0, p[0]);
    const Point3d f[4] = {Point3d(0.0, 0.0, 0.0), Point3d(p[2], 0.0, p[3]), Point3d(p[1] - p[6] * p[1], 0.0, p[0]),
                          top};
    const Point3d a[4] = {top, Point3d((1.0 - p[1]) * p[6] + p[1], 0.0, p[0]), Point3d(p[4], 0.0, p[5]),
                          Point3d(1.0, 0.0, 0.0)};
    fwd.SetControlPoints(f);
    aft.SetControlPoints(a);
}

double SectionSmoothing::DistanceError(const std::vector<Point3d>& normalised, const BezierCurveD& fwd,
                                       const BezierCurveD& aft)
{
    if (normalised.empty())
        return 0.0;
    double sum = 0.0;
    for (int m = 0; m < kErrorStations; ++m) {
        const double t = static_cast<double>(m) / (kErrorStations - 1);
        const Point3d f = fwd.Evaluate(t);
        sum += std::fabs(f.z - HeightAt(normalised, f, normalised.front()));
        const Point3d a = aft.Evaluate(t);
        sum += std::fabs(a.z - HeightAt(normalised, a, normalised.back()));
    }
    return sum / static_cast<double>(normalised.size());
}

void SectionSmoothing::MinimiseVariable(const std::vector<Point3d>& normalised, BezierCurveD& fwd, BezierCurveD& aft,
                                        double p[7], int index, double& error)
{
    // Steps in proportion to the start value: a value that starts at 0 stays there.
    const double start = p[index];
    double v = kFirstStep;
    UpdateCurves(fwd, aft, p);
    double previous = DistanceError(normalised, fwd, aft);
    for (int step = 0; step < kSearchSteps; ++step) {
        p[index] += start * v;
        UpdateCurves(fwd, aft, p);
        error = DistanceError(normalised, fwd, aft);
        if (std::fabs(error - previous) < kErrorChange)
            break;
        if (error > previous)
            v /= kReverse;
        previous = error;
        if (std::fabs(v) < kSmallestStep)
            break;
    }
}
