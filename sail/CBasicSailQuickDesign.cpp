// Quick design: a depth and the fraction of an edge at which it lies shape a smooth
// five-point curve, installed as one of the sail's edge curves or sampled at every
// design section. The sail remembers the last depth and position of each edge so
// that an editor can show them again.
#include "sail/CBasicSail.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "platform/ObjectList.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/CWizardHelper.h"

#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The five points over span S: the two ends, the depth d at fraction p and three
// quarters of it half-way to either end (x measured from 0, not from the first end).
void SetQuickPoints(CEditableCurve& curve, Point2d first, Point2d last, double S, double d, double p)
{
    Point2d pts[5] = {first, Point2d(S * p * 0.5, 0.75 * d), Point2d(S * p, d),
                      Point2d(S * p + (1 - p) * S * 0.5, 0.75 * d), last};
    curve.SetPoints(pts, 5, false);
}

// A working curve along an edge of length S from (0, 0) to (S, 0).
CEditableCurve QuickCurve(double S, double d, double p)
{
    CEditableCurve curve;
    SetQuickPoints(curve, Point2d(0.0, 0.0), Point2d(S, 0.0), S, d, p);
    return curve;
}

// Each batten's roach from the working leech curve over E at its leech position
// (percent of the leech); the batten marks the sail's geometry dirty.
void SetBattenRoaches(const std::vector<CSailBatten*>& battens, CEditableCurve& curve, double E)
{
    for (CSailBatten* batten : battens)
        batten->SetRoach(curve.GetYAt(batten->GetLeechPosition() / 100 * E));
}

} // namespace

void CBasicSail::SetQuickEdge(CEditableCurve& curve, int depth, double pos, bool footSpan)
{
    const int n = curve.GetNumPoints();
    const Point2d first = curve.GetPoint(0);
    Point2d last = curve.GetPoint(n - 1);
    double S = last.x - first.x;
    if (footSpan && S == 0.0) {
        S = m_foot;
        last.x = m_foot;
    }
    SetQuickPoints(curve, first, last, S, depth, pos);
}

void CBasicSail::SetLuffCurveQuick(double depth, double percent, bool absolute)
{
    SetLuffCurveQuick(absolute ? truncate(depth) : truncate(GetLuffLength() * depth / 100), percent / 100);
}

void CBasicSail::SetLuffCurveQuick(int depth, double pos)
{
    m_luffQuickDepth = depth;
    m_luffQuickPos = pos;
    const bool outward = m_sailType == Genoa || m_sailType == Spinnaker || m_sailType == Asym;
    SetQuickEdge(*m_luffCurveData, outward ? depth : -depth, pos, false);
    if (m_sailType != Spinnaker && m_sailType != Asym)
        return;
    // A spinnaker's luff is shaped by its sections: each takes the curve's offset at
    // its height.
    const double S = m_luffCurveData->GetPoint(m_luffCurveData->GetNumPoints() - 1).x -
                     m_luffCurveData->GetPoint(0).x;
    for (CSailSection* section : m_sections) {
        const int e = m_luffCurveData->GetYAt(section->GetPosition() * S);
        // The foot section keeps its luff roach; a spinnaker's roach follows its luff
        // roach, the foot section's included.
        section->SetLuffRoach(e);
        section->SetDirty(true);
        if (m_sailType == Asym)
            section->SetLuffTwistDepth(e / 2);
    }
}

void CBasicSail::SetLateralLuffCurveQuick(double depth, double percent, bool absolute)
{
    SetLateralLuffCurveQuick(absolute ? truncate(depth) : truncate(GetLuffLength() * depth / 100), percent / 100);
}

void CBasicSail::SetLateralLuffCurveQuick(int depth, double pos)
{
    const bool outward = m_sailType == Genoa || m_sailType == Spinnaker || m_sailType == Asym;
    SetQuickEdge(*m_lateralLuffCurveData, outward ? depth : -depth, pos, false);
}

void CBasicSail::SetFootCurveQuick(double depth, double percent, bool absolute)
{
    SetFootCurveQuick(absolute ? truncate(depth) : truncate(GetFootLength() * depth / 100), percent / 100);
}

void CBasicSail::SetFootCurveQuick(int depth, double pos)
{
    m_footQuickDepth = depth;
    m_footQuickPos = pos;
    SetQuickEdge(*m_footCurveData, depth, pos, true);
}

void CBasicSail::SetHeadCurveQuick(int depth, double pos)
{
    m_headQuickDepth = depth;
    m_headQuickPos = pos;
    const bool outward = m_sailType == Spinnaker || m_sailType == GaffLow || m_sailType == GaffTopsail;
    SetQuickEdge(*m_gaffCurveData, outward ? depth : -depth, pos, false);
}

void CBasicSail::SetLeechCurveQuick(int depth, double pos, int battens, BattenDirection_t direction,
                                    bool battenFlag)
{
    m_leechQuickDepth = depth;
    m_leechQuickPos = pos;
    const double E = m_leech;
    CEditableCurve curve = QuickCurve(E, depth, pos);
    objectlist::DeleteAll(m_battens);
    if (battens > 0) {
        // A standard set carries the roach; the sections keep theirs.
        AddBattens(battens, direction, battenFlag);
        SetBattenRoaches(m_battens, curve, E);
        return;
    }
    const bool neg = HasNegSections();
    const bool high = HasHighSections();
    for (CSailSection* section : m_sections) {
        int roach = curve.GetYAt(E * section->GetPosition());
        if (!neg && section->GetPosition() == 0.0)
            roach = 0;
        if (high && section == m_headSection)
            roach = 0;
        // Rebuilds the section and keeps its new curve length as its girth; a
        // spinnaker's luff roach follows.
        section->SetRoach(roach);
        section->SetDirty(true);
    }
}

void CBasicSail::GetLeechCurveQuick(int& depth, double& pos, int& battens) const
{
    depth = m_leechQuickDepth;
    pos = m_leechQuickPos;
    battens = static_cast<int>(m_battens.size());
}

void CBasicSail::SetRoachQuick(double roach, double percent, bool absolute)
{
    m_quickRoachValue = truncate(roach);
    const int r = absolute ? roundHalfUp(roach) : roundHalfUp(GetLeechLength() * roach / 100);
    const double E = m_leech;
    CEditableCurve curve = QuickCurve(E, r, percent / 100);
    if (!m_battens.empty()) {
        SetBattenRoaches(m_battens, curve, E);
        return;
    }
    for (CSailSection* section : m_sections)
        section->SetRoach(curve.GetYAt(E * section->GetPosition()));
}

void CBasicSail::SetLuffOffsetQuick(double offset, double percent, bool absolute)
{
    SetLuffOffsetQuick(absolute ? offset / GetLuffLength() : offset / 100, percent / 100);
}

void CBasicSail::SetLuffOffsetQuick(double fraction, double pos)
{
    const double L = m_luff;
    m_luffOffsetQuickDepth = L * fraction;
    m_luffOffsetQuickPos = pos;
    CEditableCurve curve = QuickCurve(L, m_luffOffsetQuickDepth, pos);
    for (CSailSection* section : m_sections)
        section->SetLuffTwistDepth(curve.GetYAt(L * section->GetPosition()));
}

void CBasicSail::SetGirthQuick(double girth, double percent, bool absolute)
{
    SetGirthQuick(absolute ? truncate(girth) : roundHalfUp(GetFootLength() * girth / 100), percent / 100);
}

void CBasicSail::SetGirthQuick(int girth, double pos)
{
    m_girthQuick = girth;
    m_girthQuickPos = pos;
    const double L = m_luff;
    const double Ff = m_finishedFoot;
    const double g = girth;
    // From the finished foot up to the girth, then down to the headboard; the upper
    // quarter point does not lean toward the headboard.
    Point2d pts[5] = {Point2d(0.0, Ff), Point2d(L * pos * 0.5, Ff + 0.75 * (g - Ff)), Point2d(L * pos, g),
                      Point2d(L * pos + (1 - pos) * L * 0.5, 0.75 * g), Point2d(L, m_headBoardWidth)};
    CEditableCurve curve;
    curve.SetPoints(pts, 5, false);
    if (m_sailType == Spinnaker)
        for (CSailSection* section : m_sections)
            section->SetGirth(curve.GetYAt(L * section->GetPosition()), section->GetEllipse());
    if (m_sailType == Asym) {
        // The mark tells the sail's own section build to start from the asymmetric
        // girth search too, until its convergence clears it.
        m_asymGirthMark = true;
        for (CSailSection* section : m_sections)
            section->InitAsymGirth(curve.GetYAt(L * section->GetPosition()));
    }
    SetLuffPerp(girth, true);
    SetGeomDirty(true);
}

void CBasicSail::SetSpinShapeQuick(double* const cambers, double* const ellipses, double pos, int count)
{
    CWizardHelper::WizardSpinSectionBuilder(this, cambers, ellipses, pos, count);
}
