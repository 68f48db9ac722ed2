// Predicted sections: the flat section builder, the prediction that keeps a section's
// girth when its luff point moves, the chord a changed camber needs, and the measures
// read off a prediction. The sections here lie flat along x and need no sail.
#include "sail/CSailSection.h"

#include "geometry/ModelRounding.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A section laid out flat as a build would leave it: luff at the origin, leech at
// (chord, 0, 0), depth in +y.
class FlatSection : public CSailSection {
public:
    FlatSection(int chord, double camber, double draft, double entry, double exit)
    {
        m_camber = camber;
        m_draft = draft;
        m_entryAngle = entry;
        m_exitAngle = exit;
        m_chordLength = chord;
        m_points[0] = Point3i(0, 0, 0);
        m_points[1] = Point3i(modelunits::truncate(chord * draft / 100.0), modelunits::truncate(chord * camber / 100.0), 0);
        m_points[2] = Point3i(chord, 0, 0);
        calc_tangents_simple(entry, exit, m_points + 3);
        calc_bezier_curves();
        build_surface_curves(false);
        m_dirty = false;
        rebuild_predicted_bezier();
    }
    void SetChordLength(int c) { m_chordLength = c; }
    int DesignGirth() { return modelunits::roundHalfUp(m_curves[0].Length()) + modelunits::roundHalfUp(m_curves[1].Length()); }
};

void ExpectSameCurve(const BezierCurve& a, const BezierCurve& b)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.GetControlPoint(i), b.GetControlPoint(i)) << i;
}

constexpr int kChord = 200000;

} // namespace

// The flat layout: luff at the origin, deepest point at (d C, c C), leech at (C, 0, 0);
// the tangents take the section's own chord length, not the chord asked for.
TEST(CSailSectionPredictionTest, FlatSectionLaysTheChordAlongX)
{
    FlatSection s(kChord, 10.0, 40.0, 20.0, -10.0);
    s.SetChordLength(50000);
    BezierCurve out[2];
    s.build_section_curves(0.1, 0.4, 20.0, -10.0, 100000.0, out);
    EXPECT_EQ(out[0].GetControlPoint(0), Point3i(0, 0, 0));
    EXPECT_EQ(out[0].GetControlPoint(3), Point3i(40000, 10000, 0));
    EXPECT_EQ(out[1].GetControlPoint(0), Point3i(40000, 10000, 0));
    EXPECT_EQ(out[1].GetControlPoint(3), Point3i(100000, 0, 0));
    const double E = 0.4 * 50000;
    const Point3i Te(Point3d(std::cos(20.0 * modelunits::kDegree) * E, std::sin(20.0 * modelunits::kDegree) * E, 0.0));
    EXPECT_EQ(out[0].GetControlPoint(1), Te / 3);
    // The aft mid handle is scaled by the aft run over the forward one.
    const Point3i Tm(modelunits::roundHalfUp(0.45 * 50000), 0, 0);
    const double k = (Point3i(100000, 0, 0) - Point3i(40000, 10000, 0)).norm() / Point3i(40000, 10000, 0).norm();
    EXPECT_EQ(out[1].GetControlPoint(1), Point3i(40000, 10000, 0) + (Tm * k) / 3);
    for (const BezierCurve& c : out)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.GetControlPoint(i).z, 0);
}

// Until a predicted luff point and chord are set there is no prediction: the halves
// are the design's own, never a division by the zero chord.
TEST(CSailSectionPredictionTest, NoPredictionBeforeALuffOffsetIsSet)
{
    FlatSection s(kChord, 10.0, 40.0, 20.0, -10.0);
    ExpectSameCurve(s.GetPrediction(0), *s.GetSurfaceCurve(0));
    ExpectSameCurve(s.GetPrediction(1), *s.GetSurfaceCurve(1));
    // A luff point moved but no chord: still the design shape.
    s.SetPeredictedLuffOffset(Point3i(5000, 0, 0), 0);
    ExpectSameCurve(s.GetPrediction(1), *s.GetSurfaceCurve(1));
}

TEST(CSailSectionPredictionTest, SameLuffAndChordGiveTheDesignShape)
{
    FlatSection s(kChord, 10.0, 40.0, 20.0, -10.0);
    s.SetPeredictedLuffOffset(Point3i(0, 0, 0), kChord + 4);
    ExpectSameCurve(s.GetPrediction(0), *s.GetSurfaceCurve(0));
    ExpectSameCurve(s.GetPrediction(1), *s.GetSurfaceCurve(1));
    EXPECT_NEAR(s.GetPredictedCamber(), 10.0, 0.01);
    EXPECT_NEAR(s.GetPredictedDraft(), 40.0, 0.01);
    EXPECT_EQ(s.GetPredictedGirth(), s.DesignGirth());
}

// A luff point 50 mm nearer the leech with the same chord keeps the girth by deepening.
TEST(CSailSectionPredictionTest, MovedLuffKeepsTheGirthAtALargerCamber)
{
    FlatSection s(kChord, 10.0, 40.0, 20.0, -10.0);
    s.SetPeredictedLuffOffset(Point3i(5000, 0, 0), kChord);
    EXPECT_EQ(s.GetPrediction(0).GetControlPoint(0), Point3i(5000, 0, 0));
    EXPECT_EQ(s.GetPrediction(1).GetControlPoint(3), Point3i(kChord, 0, 0));
    EXPECT_NEAR(s.GetPredictedGirth(), s.DesignGirth(), 8);
    EXPECT_GT(s.GetPredictedCamber(), 10.0);
    EXPECT_GT(s.GetPredictedEntryAngle(), 0.0);
    EXPECT_LT(s.GetPredictedExitAngle(), 0.0);
}

// A predicted chord longer than the cloth drives the camber below 0: a straight line.
TEST(CSailSectionPredictionTest, CamberDrivenBelowZeroGivesAStraightPrediction)
{
    FlatSection s(kChord, 3.0, 40.0, 5.0, -4.0);
    s.SetPeredictedLuffOffset(Point3i(-30000, 0, 0), kChord + 30000);
    EXPECT_NEAR(s.GetPredictedCamber(), 0.0, 1e-9);
    EXPECT_NEAR(s.GetPredictedEntryAngle(), 0.0, 1e-9);
    EXPECT_NEAR(s.GetPredictedExitAngle(), 0.0, 1e-9);
    EXPECT_EQ(s.GetPrediction(0).GetControlPoint(3).y, 0);
    EXPECT_EQ(s.GetPrediction(1).GetControlPoint(3).y, 0);
}

// With camber or draft 0 the prediction starts from the section's own angles and adds
// no offsets; a camber of 0 cannot deepen and stays straight.
TEST(CSailSectionPredictionTest, CamberOrDraftZeroStartFromTheSectionsAngles)
{
    FlatSection noDraft(kChord, 10.0, 0.0, 6.0, -6.0);
    noDraft.SetPeredictedLuffOffset(Point3i(4000, 0, 0), kChord);
    EXPECT_TRUE(std::isfinite(noDraft.GetPredictedCamber()));
    EXPECT_TRUE(std::isfinite(noDraft.GetPredictedEntryAngle()));
    EXPECT_TRUE(std::isfinite(noDraft.GetPredictedExitAngle()));

    FlatSection flat(kChord, 0.0, 40.0, 0.0, 0.0);
    flat.SetPeredictedLuffOffset(Point3i(4000, 0, 0), kChord);
    EXPECT_EQ(flat.GetPrediction(0).GetControlPoint(3).y, 0);
    EXPECT_EQ(flat.GetPrediction(1).GetControlPoint(3), Point3i(kChord, 0, 0));
}

TEST(CSailSectionPredictionTest, NewChordLengthMatchesTheGirth)
{
    FlatSection s(kChord, 10.0, 40.0, 20.0, -10.0);
    EXPECT_NEAR(s.GetNewChordLength(1.0), kChord, 10);
    // A deeper section needs a shorter chord for the same cloth.
    const int deeper = s.GetNewChordLength(1.5);
    EXPECT_LT(deeper, kChord);
    EXPECT_EQ(s.GetCamber(), 10.0);
    EXPECT_EQ(s.GetRoach(), 0);
}
