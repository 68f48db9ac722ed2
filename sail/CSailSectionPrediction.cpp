// Predicted sections: the shape a design section takes when its luff end moves while
// its girth stays, the chord a changed camber needs, and the measures reports read off
// the prediction.
#include "sail/CSailSection.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/EntryExitAngles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using modelunits::truncate;

namespace {

// Degrees per radian of the predicted angles.
constexpr double kPredictionDegreesPerRadian = 57.29577951308238;
// The chord search: rounds, tolerance and the spacing of its first step.
constexpr int kChordRounds = 15;
constexpr int kChordTolerance = 5;
constexpr int kChordFirstStep = 100;
// The camber search of a prediction.
constexpr int kPredictionRounds = 200;
constexpr double kPredictionTolerance = 5.0;
// A predicted chord this close to the design chord, on the same luff point, is the
// design section itself.
constexpr int kSameChord = 5;

double LengthOf(BezierCurve out[2])
{
    return out[0].Length() + out[1].Length();
}

struct Angles {
    double entry = 0.0;
    double exit = 0.0;
};

// The user's offsets from the angles camber and draft give; none when either is 0.
Angles OffsetsFrom(double c, double d, double entry, double exit)
{
    if (c == 0.0 || d == 0.0)
        return {};
    double e0 = 0.0;
    double x0 = 0.0;
    compute_entry_exit_angles(c, d, e0, x0);
    return {entry - e0, exit - x0};
}

// The angles c and d give, with the offsets; a draft outside the chord gives no angles,
// and then the last ones stay.
Angles LinkedAngles(double c, double d, const Angles& offsets, const Angles& last)
{
    double e = 0.0;
    double x = 0.0;
    compute_entry_exit_angles(c, d, e, x);
    if (!std::isfinite(e) || !std::isfinite(x))
        return last;
    return {e + offsets.entry, x + offsets.exit};
}

double Cosine(const Point3i& u, const Point3i& v)
{
    return std::clamp(u.scalar_prod_angle(v), -1.0, 1.0);
}

} // namespace

void CSailSection::build_section_curves(double c, double d, double entry, double exit, double chord,
                                        BezierCurve out[2])
{
    const Point3i A(0, 0, 0);
    const Point3i M(truncate(d * chord), truncate(c * chord), 0);
    const Point3i B(truncate(chord), 0, 0);
    double k = 1.0;
    const double fore = (M - A).norm();
    if (fore != 0.0 && !IsSpinnaker())
        k = (B - M).norm() / fore;
    Point3i t[3];
    calc_tangents_simple(entry, exit, t);
    out[0].ControlFromTangents(A, M, t[0], t[1]);
    out[1].ControlFromTangents(M, B, t[1] * k, t[2]);
}

int CSailSection::GetNewChordLength(double factor)
{
    m_predicting = true;
    const double chord0 = (m_points[0] - m_points[2]).norm();
    const double c = m_camber / 100.0;
    const double d = m_draft / 100.0;
    BezierCurve flat[2];
    build_section_curves(c, d, m_entryAngle, m_exitAngle, chord0, flat);
    const double target = LengthOf(flat);

    const Angles offsets = OffsetsFrom(c, d, m_entryAngle, m_exitAngle);
    const double camber = m_camber * factor;
    Angles angles;
    if (camber == 0.0)
        angles = {};
    else if (m_draft == 0.0)
        angles = {m_entryAngle, m_exitAngle};
    else
        angles = LinkedAngles(camber / 100.0, d, offsets, {m_entryAngle, m_exitAngle});

    // The roach is the variable the chord is searched by.
    int r = m_roach;
    int previousR = r - kChordFirstStep;
    int previousError = kChordFirstStep;
    const bool spinnaker = IsSpinnaker();
    for (int round = 0; round < kChordRounds; ++round) {
        build_section_curves(camber / 100.0, d, angles.entry, angles.exit, chord0 + r, flat);
        const int error = truncate(target - truncate(LengthOf(flat)));
        if (std::abs(error) <= kChordTolerance)
            break;
        if (error == previousError || previousR == r)
            continue;
        const double step = error / (static_cast<double>(previousError - error) / (previousR - r));
        previousR = r;
        previousError = error;
        r -= static_cast<int>(std::floor((spinnaker ? step * 0.5 : step) + 0.5));
    }
    m_predicting = false;
    return truncate(chord0 + r);
}

void CSailSection::SetPeredictedLuffOffset(Point3i luff, int chord)
{
    m_predictedLuff = luff;
    m_predictedChord = chord;
    rebuild_predicted_bezier();
}

void CSailSection::rebuild_predicted_bezier()
{
    const double chord0 = (m_points[0] - m_points[2]).norm();
    const double O = (m_predictedLuff - m_points[2]).norm();
    const double N = m_predictedChord;
    const double predictedChord = O + (N - chord0);
    const bool sameSection =
        m_predictedLuff == m_points[0] && (m_predictedChord <= 0 || std::fabs(N - chord0) < kSameChord);
    // Without a predicted chord (none set yet) there is no prediction: the design
    // shape stands for it.
    if (sameSection || m_predictedChord <= 0 || predictedChord <= 0.0) {
        m_prediction[0] = m_surfaceCurves[0];
        m_prediction[1] = m_surfaceCurves[1];
        return;
    }
    const double c = m_camber / 100.0;
    const double d = m_draft / 100.0;
    BezierCurve flat[2];
    build_section_curves(c, d, m_entryAngle, m_exitAngle, chord0, flat);
    const double target = LengthOf(flat);
    const Angles offsets = OffsetsFrom(c, d, m_entryAngle, m_exitAngle);

    // The deepest point keeps its distance from the leech.
    double pc = c;
    const double pd = (d * chord0 - (chord0 - O)) / N;
    Angles angles{m_entryAngle, m_exitAngle};
    build_section_curves(pc, pd, angles.entry, angles.exit, predictedChord, flat);
    double diff = LengthOf(flat) - target;
    for (int round = 0; round < kPredictionRounds && std::fabs(diff) > kPredictionTolerance; ++round) {
        if (pc <= 0.0)
            break;
        pc -= diff / predictedChord;
        if (pc != 0.0 && pd != 0.0)
            angles = LinkedAngles(pc, pd, offsets, angles);
        build_section_curves(pc, pd, angles.entry, angles.exit, predictedChord, flat);
        diff = LengthOf(flat) - target;
    }
    if (pc < 0.0)
        build_section_curves(0.0, pd, 0.0, 0.0, predictedChord, flat);

    // Lay the flat halves into the section: twisted, inclined like the chord, and moved
    // onto the predicted luff point.
    const double twist = m_twist * modelunits::kDegree;
    const double theta = (m_points[2] - m_points[0]).get_angleXZ();
    for (int h = 0; h < 2; ++h) {
        Point3i p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = flat[h].GetControlPoint(i).rotateZ(-twist).rotateY(-theta) + m_predictedLuff;
        m_prediction[h].SetControlPoints(p);
    }
}

// The prediction's luff, deepest point and leech, and the foot of the deepest point on
// the chord; false for a prediction without a chord.
bool CSailSection::PredictedFrame(Point3i& A, Point3i& M, Point3i& B, Point3i& F, double& chord) const
{
    A = m_prediction[0].GetControlPoint(0);
    M = m_prediction[0].GetControlPoint(3);
    B = m_prediction[1].GetControlPoint(3);
    chord = (A - B).norm();
    if (chord == 0.0)
        return false;
    F = A;
    const Point3i n = B - A;
    GeomUtil::LinePlaneIntersect(A, B, M, Point3d(n.x, n.y, n.z), F);
    return true;
}

double CSailSection::GetPredictedCamber() const
{
    Point3i A, M, B, F;
    double chord = 0.0;
    if (!PredictedFrame(A, M, B, F, chord))
        return 0.0;
    return (M.y - F.y) / chord * 100.0;
}

double CSailSection::GetPredictedDraft() const
{
    Point3i A, M, B, F;
    double chord = 0.0;
    if (!PredictedFrame(A, M, B, F, chord))
        return 0.0;
    return (F - A).norm() / chord * 100.0;
}

int CSailSection::GetPredictedGirth() const
{
    BezierCurve fwd = m_prediction[0];
    BezierCurve aft = m_prediction[1];
    return modelunits::roundHalfUp(fwd.Length()) + modelunits::roundHalfUp(aft.Length());
}

double CSailSection::GetPredictedEntryAngle() const
{
    const Point3i A = m_prediction[0].GetControlPoint(0);
    const Point3i B = m_prediction[1].GetControlPoint(3);
    const Point3i leg = m_prediction[0].GetControlPoint(1) - A;
    return std::acos(Cosine(leg, B - A)) * kPredictionDegreesPerRadian;
}

double CSailSection::GetPredictedExitAngle() const
{
    const Point3i A = m_prediction[0].GetControlPoint(0);
    const Point3i B = m_prediction[1].GetControlPoint(3);
    const Point3i leg = m_prediction[1].GetControlPoint(2) - B;
    return -std::acos(Cosine(leg, A - B)) * kPredictionDegreesPerRadian;
}
