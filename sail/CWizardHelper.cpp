// The design wizard's section builders.
#include "sail/CWizardHelper.h"

#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/Point3d.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/EntryExitAngles.h"

#include <vector>

namespace {

// The heights of the four given values, written out as the stored designs had them.
constexpr double kThird = 0.3333333333333333;
constexpr double kTwoThirds = 0.6666666666666666;
// The wizard's angles open a little beyond the circular arc's.
constexpr double kEntryFactor = 1.05;
constexpr double kExitFactor = 1.2;

// A cubic through the four values at heights 0, 1/3, 2/3 and 1, valued in x.
BezierCurveD HeightCurve(const double v[4])
{
    const Point3d pts[4] = {Point3d(v[0], 0.0, 0.0), Point3d(v[1], 0.0, kThird), Point3d(v[2], 0.0, kTwoThirds),
                            Point3d(v[3], 0.0, 1.0)};
    return BezierCurveD(pts, 4);
}

double ValueAt(const BezierCurveD& curve, double h) { return curve.Evaluate(curve.FindtAtZ(h)).x; }

// count heights from 0, each the previous plus 1 / (count - 1) as the stored designs
// added them up, the last exactly 1.
std::vector<double> EvenHeights(int count)
{
    std::vector<double> heights;
    double h = 0.0;
    for (int i = 0; i < count; ++i, h += 1.0 / (count - 1))
        heights.push_back(h);
    heights.back() = 1.0;
    return heights;
}

// A chain valued in x over the luff L in z: the foot value, the shoulder value at
// s * L and the head value, with three quarters of each rise half-way to the shoulder
// and half-way above it.
BezierChainD ShoulderChain(const double v[3], double s, double L)
{
    Point3d pts[5] = {Point3d(v[0], 0.0, 0.0), Point3d(v[0] + 0.75 * (v[1] - v[0]), 0.0, s * L / 2),
                      Point3d(v[1], 0.0, s * L), Point3d(v[1] + 0.75 * (v[2] - v[1]), 0.0, s * L + (1 - s) * L / 2),
                      Point3d(v[2], 0.0, L)};
    return BezierChainD(pts, 5);
}

} // namespace

void CWizardHelper::WizardSectionBuilder(CBasicSail* sail, double camber[4], double draft[4], double twist, int count,
                                         double clewPosition)
{
    sail->DeleteSections();
    std::vector<CSailSection*>& sections = sail->GetSections();
    if (count <= 0)
        return;

    std::vector<double> heights;
    if (clewPosition >= 0.0) {
        heights = EvenHeights(count);
    } else {
        // One more section, at the clew below the foot.
        for (int i = 0; i <= count; ++i)
            heights.push_back(i == 0 ? clewPosition : i == 1 ? 0.0 : static_cast<double>(i - 1) / (count - 1));
        heights.back() = 1.0;
    }

    const BezierCurveD camberCurve = HeightCurve(camber);
    const BezierCurveD draftCurve = HeightCurve(draft);
    const bool topsail = sail->GetSailType() == CBasicSail::GaffTopsail;
    for (double h : heights) {
        // Below the foot the curves are stretched down to the clew.
        const double m = clewPosition < 0.0 ? (h - clewPosition) / (1.0 - clewPosition) : h;
        auto* s = new CSailSection(*sail);
        s->SetPosition(h);
        const double c = ValueAt(camberCurve, m) / 100;
        const double d = ValueAt(draftCurve, m) / 100;
        double entry = 0.0;
        double exit = 0.0;
        // A flat section, or one without a draft, has no arc to take angles from.
        if (c != 0.0 && d != 0.0)
            compute_entry_exit_angles(c, d, entry, exit);
        s->SetCamber(c * 100, false);
        s->SetDraft(d * 100);
        s->SetEntryA(kEntryFactor * entry);
        s->SetExitA(kExitFactor * exit);
        s->SetRoach(0);
        s->SetTwist(topsail ? (1.0 - m) * twist : m * twist);
        sections.push_back(s);
    }
    if (clewPosition >= 0.0)
        return;

    // Below the foot the sail's own section build places the clew section; the twist
    // then starts from it rather than from the section the wizard put at the clew.
    sail->build_sections();
    if (const CSailSection* clew = sail->GetClewSection()) {
        const double p = clew->GetPosition();
        // A clew section at the head leaves no height to share the twist over.
        if (p == 1.0)
            return;
        for (CSailSection* s : sections) {
            s->SetTwist((s->GetPosition() - p) / (1.0 - p) * twist);
            s->SetDirty(true);
        }
    }
}

void CWizardHelper::WizardSpinSectionBuilder(CBasicSail* sail, double camber[3], double ellipse[3], double shoulder,
                                             int count)
{
    sail->DeleteSections();
    std::vector<CSailSection*>& sections = sail->GetSections();
    if (count <= 0)
        return;
    // The luff in use: the finished luff in finished-lengths mode.
    const double L = sail->GetLuffLength();
    BezierChainD camberChain = ShoulderChain(camber, shoulder, L);
    BezierChainD ellipseChain = ShoulderChain(ellipse, shoulder, L);
    for (double h : EvenHeights(count)) {
        auto* s = new CSailSection(*sail);
        s->SetPosition(h);
        s->SetDraft(50.0);
        s->SetCamber(camberChain.GetPointAtZ(h * L).x, false);
        s->SetEllipse(ellipseChain.GetPointAtZ(h * L).x, false);
        sections.push_back(s);
    }
}
