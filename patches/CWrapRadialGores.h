// The gores of a reef ply that wraps round its reef point: a set above the reef line
// and a set of extra gores below it, each with its own spread of widths. A ply that
// wraps round makes these instead of plain gores; they are stored as plain gores are.
//
// The gores fan out from the reef point in one sequence: the upper set (indices 0 to
// the ply's gore division - 1) fills the sector between edge A and the reef line, the
// lower set the sector between the reef line and edge B. A reef leech ply is laid the
// mirrored way round.
#pragma once

#include "patches/CRadialPatchGores.h"

class CWrapRadialGores : public CRadialPatchGores {
public:
    // Plain gores on the sail and patch, the extra gores spread evenly and not yet
    // marked for new widths.
    CWrapRadialGores(CBasicSail* sail, CSailPatch* parent);
    // The plain gores' inputs and settings and the extra spread; the extra widths are
    // not marked, and the copy is to be bound to its ply before use.
    CWrapRadialGores(const CWrapRadialGores& other);
    CWrapRadialGores& operator=(const CWrapRadialGores& other);
    ~CWrapRadialGores() override;

    // The spread exponent of the extra gores' widths (spelled as the design has it);
    // their widths are solved again.
    void SetExtraSpreadFuction(double spread)
    {
        m_extraSpreadFunction = spread;
        m_extraWidthsDirty = true;
    }
    double GetExtraSpreadFunction() const { return m_extraSpreadFunction; }
    void SetExtraWidthsDirty() { m_extraWidthsDirty = true; }
    bool IsExtraWidthsDirty() const { return m_extraWidthsDirty; }

    // Binds the gores to the ply's geometry: its outline (reversed on a reef leech,
    // whose edges change roles), edge A and edge B, the run along the sail edge
    // through the reef point, the reef base and the gore division.
    void SetLayerData(CPatchLayer* layer) override;
    // Brings the list to the gore count: a first list is all new; otherwise gores come
    // and go at the end of the upper set while its widths are to be solved, else at
    // the end of the list while the lower widths are.
    void UpdateGores(CPatchLayer::patch_type type) override;
    // Every gore of the upper (lower) set takes the width (percent of the luff).
    void SetWidthsUpper(double w);
    void SetWidthsLower(double w);
    // The upper and lower sets: a negative division puts every gore in the upper set.
    int GetNumUpper() const;
    int GetNumLower() const;
    // The width left for the last gore of one set once the others are laid (negative
    // when they overshoot); ok is false when a gore missed the outline. The points are
    // not used: the walk follows the outline taken by SetLayerData.
    using CRadialPatchGores::ComputeLastGoreWidth;
    void ComputeLastGoreWidth(Point2d* curve, int n, double& width, bool& ok, bool upper);
    // Solves the widths of each set marked for it, then spreads them.
    void CalculateWidthsIterative(Point2d* curve, int n) override;
    void CalculateWidthsUpper(Point2d* curve, int n);
    void CalculateWidthsLower(Point2d* curve, int n);
    // Each set's widths by its own spread exponent (only 0 < p <= 4, p != 1), keeping
    // the set's total.
    void AdjustWidthsWithSpreadFunction();
    void AdjustWidthsWithSpreadFunctionExtra();
    // The first width estimates of the sets: the outline up to (beyond) the reef base's
    // end shared among the set's gores, less an overlap of 0.5 percent per gore.
    double EstimateWidthUpper() const;
    double EstimateWidthLower() const;
    void DevelopGores() override;
    // The corners between neighbouring gores on the outline, of the upper set (the
    // first division - 1 of them) or the lower (from the division on): a new array,
    // null when the set has none. Gores of the extra flags are left out.
    Point2d* GetOutlineGoreIntersectPoints(int& n, bool lower) override;
    // Gore's width so that its far side passes through p (laid the other way round on a
    // reef leech); false, and nothing changed, on the wrong side or without a width.
    bool SetWidthFromCornerPoint(int gore, Point2d p) override;
    // The label of a developed gore: along its near side (a head's far side), else its
    // edge (inner) run, from the first point, set off sideways by the text height to the
    // side the panels are read from; the angle is the run's, kept where the run is
    // vertical. At the origin without a run.
    void get_label_pos_rotation(DevelopedGore* gore, Point2d& pos, double& angle) override;
    // The run along the sail edge through the reef point: edge B reversed, then edge A
    // from its second point.
    const Point2d* GetEdgeRun(int& n) const
    {
        n = m_edgeRunCount;
        return m_edgeRun;
    }
    int GetGoreDivision() const { return m_goreDivision; }

private:
    // ---- On the 3D sail (CWrapRadialGores3D.cpp). The corners come from the run along
    // ---- the sail edge through the reef point and from the reef base, as the gores
    // ---- were laid on them, rather than from the ply's two edge runs.
    bool FindGore3DPoints(Gore3D* g, DevelopedGore* d, int index, Point3i* e1, int count1, Point3i* e2, int count2,
                          Point3i* curve, int nc) override;
    PolygonMesh3i* GetGoreGeometry(Gore3D* g, int index, Point3i edge1Start, Point3i edge2Start) override;

    // How a walk over the gores goes: the measuring walk stops short of a set's last
    // gore; the developing walk lays every gore.
    enum class Walk { Upper, Lower, Develop };
    // Lays the gores as Walk asks; for the measuring walks, the gap left for the last
    // gore (percent of the luff, signed) and whether every far side met the outline.
    double WalkGores(Walk walk, bool& ok);
    // The outline copy closes round the reef point from edge A's far end to edge B's;
    // ends that rounding left a hair off those points are put on them.
    void SnapOutlineEndsToEdges();
    void SetSetWidths(int from, int to, double w);
    void SpreadSet(int from, int count, double p);
    void CalculateSetWidths(bool upper);

    Point2d* m_edgeRun = nullptr;
    int m_edgeRunCount = 0;
    Point2d* m_reefBase = nullptr; // the layer's
    int m_reefBaseCount = 0;
    int m_goreDivision = 0;
    double m_extraSpreadFunction = 1.0;
    bool m_extraWidthsDirty = false;
};
