// The quick editor of one edge curve of a sail (luff, foot, gaff, lateral luff or split
// clew): the parameter editor's two handle curves fitted to the edge curve's control
// points, each handle move writing new offsets into those points. Heights are the
// curve's own lengths (model units), not percent.
#pragma once

#include "analysis/editors/CParamQuickEditor.h"

class CEditableCurve;

// Which edge curve a perimeter editor works on; any other value selects none.
enum PerimType_t : int {
    LuffPerim = 1,
    FootPerim = 2,
    GaffPerim = 3,
    LateralLuffPerim = 4,
    SplitClewPerim = 5,
};

class CPerimQuickEditor : public CParamQuickEditor {
public:
    // The sail's curve and the fit; with no such curve the editor changes nothing. It
    // reports the parameter editor's run-time class and stores as that class does.
    CPerimQuickEditor(CBasicSail* sail, PerimType_t perimeter);
    CPerimQuickEditor(const CPerimQuickEditor& other);
    // The curve stays the sail's.
    ~CPerimQuickEditor() override = default;

    PerimType_t GetPerimeter() const { return m_perimeter; }
    // Null when the sail has no such curve.
    CEditableCurve* GetCurve() const { return m_curve; }
    // Whether the curve's offsets are shown negated (luffs, and the gaffs of gaff and
    // dhow sails).
    bool GetInverted() const { return m_inverted; }

private:
    void build_curve() override;
    void update_data() override;
    std::vector<Point3d> range_points() override;
    double find_turning_point(CEditableCurve& curve);

    PerimType_t m_perimeter = static_cast<PerimType_t>(0);
    CEditableCurve* m_curve = nullptr;
    bool m_inverted = false;
};
