// The girth ellipse of a design section: an elliptic arc fitted to a wanted girth
// over the chord, turned into the start tangent and control lengths of a cubic Bezier.
// Lengths in model units, angles in radians unless a member says degrees.
#pragma once

class Ellipse {
public:
    // Half-axis along the chord.
    double a = 0.0;
    // Half-axis across the chord, a * sqrt(1 - e²).
    double b = 0.0;
    // Parameter angle where the arc starts; the arc runs to pi/2.
    double startAngle = 0.0;
    // Length of the start control arm, set by GetStartTangent.
    double armLength = 0.0;
    // Filled by the caller: e, the wanted full girth, and the section's height as a
    // fraction (its percentage / 100).
    double eccentricity = 0.0;
    double girth = 0.0;
    double heightFraction = 0.0;

    // Sizes the ellipse so that the arc from startAngle to pi/2 is half the girth,
    // within one model unit. Gives up, keeping the last finite state, when the fit
    // does not settle or a value stops being finite.
    void FitToGirth(double chord);
    // Degrees; also sets armLength.
    double GetStartTangent();
    // armLength / 3, or with flag set 1.5 * alpha * a.
    double GetControlLength(bool flag) const;
    double GetStartX() const;
    // Sum of chords in steps of 0.001 rad from fromAngle to toAngle; 0 when fromAngle is
    // not below toAngle.
    double ArcLength(double toAngle, double fromAngle) const;

    // Bounds of the fit: Newton on the start angle, and the resizing of the axes.
    static constexpr int kMaxAngleSteps = 100;
    static constexpr int kMaxFitSteps = 500;

private:
    // Newton's method from 0.1 for the start angle of the current axes.
    double SolveStartAngle() const;
    double ArmFactor() const;
};
