// The perimeter quick editor: the edge curve chosen by the perimeter, the turning point
// of its offsets, the fit of the handle curves to its control points and the offsets
// written back.
#include "analysis/editors/CPerimQuickEditor.h"

#include "analysis/editors/detail/TurningPoints.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3i.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "sail/CBasicSail.h"

#include <memory>
#include <vector>

namespace {

// The chain of the curve is sampled at this step, and samples closer than this many
// model units to the one before are dropped.
constexpr double kPerimChainStep = 0.1;
constexpr double kPerimSampleTolerance = 10.0;

} // namespace

CPerimQuickEditor::CPerimQuickEditor(CBasicSail* sail, PerimType_t perimeter)
    : CParamQuickEditor(sail, static_cast<ParamType_t>(0), NoBuild{}), m_perimeter(perimeter)
{
    build_curve();
}

CPerimQuickEditor::CPerimQuickEditor(const CPerimQuickEditor& other)
    : CParamQuickEditor(other), m_perimeter(other.m_perimeter), m_curve(other.m_curve), m_inverted(other.m_inverted)
{
}

double CPerimQuickEditor::find_turning_point(CEditableCurve& curve)
{
    BezierChain* chain = curve.GetCurve();
    if (!chain)
        return 0.0;
    int curves = 0, perCurve = 0;
    const std::unique_ptr<Point3i[]> samples(chain->Evaluate(&curves, &perCurve, kPerimChainStep));
    if (!samples)
        return 0.0;
    std::vector<Point3i> s(samples.get(), samples.get() + static_cast<size_t>(curves) * perCurve);
    GeomUtil::RemoveDuplicates(s, kPerimSampleTolerance);
    if (s.empty())
        return 0.0;
    // The chain's x is the curve's offset, its z the height along the edge.
    const std::vector<Point3i> turns = quickeditor::TurningSamples(s, [&](int j) { return s[j].x; });
    const int k = static_cast<int>(turns.size());
    return k > 1 ? turns[k / 2].z : s.back().z / 2;
}

void CPerimQuickEditor::build_curve()
{
    if (!m_sail)
        return;
    switch (m_perimeter) {
    case LuffPerim:
        m_curve = m_sail->GetLuffCurveData();
        m_inverted = true;
        break;
    case FootPerim: m_curve = m_sail->GetFootCurveData(); break;
    case GaffPerim:
        m_curve = m_sail->GetGaffCurveData();
        m_inverted = m_sail->GetSailType() == CBasicSail::Gaff || m_sail->GetSailType() == CBasicSail::Dhow;
        break;
    case LateralLuffPerim: m_curve = m_sail->GetLateralLuffCurveData(); break;
    case SplitClewPerim: m_curve = m_sail->GetSplitClewCurve(); break;
    default: break;
    }
    if (!m_curve)
        return;
    if (m_inverted)
        m_curve->Invert();
    std::vector<Point3d> points;
    for (int i = 0; i < m_curve->GetNumPoints(); ++i) {
        const Point2d p = m_curve->GetPoint(i);
        points.emplace_back(p.x, p.y, 0.0);
    }
    if (!points.empty())
        FitCurves(points, find_turning_point(*m_curve), 0.0, points.back().x);
    // The sail's curve keeps its own sign.
    if (m_inverted)
        m_curve->Invert();
}

void CPerimQuickEditor::update_data()
{
    if (!m_curve)
        return;
    for (int i = 0; i < m_curve->GetNumPoints(); ++i) {
        const double value = ValueAt(m_curve->GetPoint(i).x);
        m_curve->UpdatePointY(i, m_inverted ? -value : value, false, false);
    }
}

std::vector<Point3d> CPerimQuickEditor::range_points()
{
    std::vector<Point3d> points;
    if (!m_curve)
        return points;
    for (int i = 0; i < m_curve->GetNumPoints(); ++i) {
        const Point2d p = m_curve->GetPoint(i);
        points.emplace_back(p.x, m_inverted ? -p.y : p.y, 0.0);
    }
    return points;
}
