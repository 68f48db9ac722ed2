// The editable free edge of a patch ply: an outline from the end of the ply's first
// sail-edge run to the end of its second, its control points kept about the patch
// corner in percent of the luff so that it follows the sail when the sail is resized.
// A spinnaker's head ply keeps it symmetric; an export record holds its points in a
// basis of two reference directions so that an imported outline can be fitted again.
#pragma once

#include "patches/COutline.h"

#include <vector>

class CPatchOutline;

class CPatchOutlineNew : public COutline {
    DECLARE_SERIAL(CPatchOutlineNew)
public:
    // No sail yet, anchors and corner at the origin, drawn smooth.
    CPatchOutlineNew();
    // The sail, spline choice, anchors, symmetry, control points and export record;
    // the corner starts at the origin and nothing sampled is kept.
    CPatchOutlineNew(const CPatchOutlineNew& other);
    CPatchOutlineNew& operator=(const CPatchOutlineNew&) = delete;

    // Schema 3: the control points, the spline choice (schema 2 on) and the export
    // record (schema 3 on). The anchors, corner, symmetry and sail are the ply's to
    // set again. Later schemas are read as 3.
    void Serialize(CArchive& ar) override;

    // Percent of the sail's luff length about the corner; a sail without a luff has
    // no frame (callers give the outline a sail with one).
    Point2d absToRelative(Point2d p) override;
    Point2d relativeToAbs(Point2d p) override;
    // The anchors; the samples are kept (SetReferencePoints drops them).
    void SetSrcAbs(Point2d p) override { m_srcAbs = p; }
    void SetDestAbs(Point2d p) override { m_destAbs = p; }
    Point2d GetAbsDest() override { return m_destAbs; }
    Point2d GetAbsSrc() override { return m_srcAbs; }
    Point2d GetCorner() const { return m_corner; }

    // Only control points move here; a symmetric outline moves the mirror point too
    // (the middle one of an odd count moves alone).
    void UpdatePoint(int index, Point2d p) override;
    // A symmetric outline gains the point and its mirror.
    int AddPoint(Point2d p) override;
    // A symmetric outline loses the point and its mirror; its middle point stays.
    void DeletePoint(int index) override;
    // A chain through the straight points with flat ends.
    BezierChainD* GetBezierChain() override;

    // The anchors and corner of the ply's runs; the samples are dropped.
    void SetReferencePoints(Point2d src, Point2d dest, Point2d corner);
    bool GetSymmetric() const { return m_symmetric; }
    // Cleared by the ply when it is not a symmetric head.
    void SetSymmetric(bool on) { m_symmetric = on; }
    // Gives an even-counted outline a middle point where the samples cross the
    // vertical below the anchors' midpoint, then makes it symmetric.
    void FitSymmetricHead(Point2d* samples, int count);
    // Rebuilds the first half of an odd-counted outline from its second half about
    // the anchors' perpendicular bisector; an even count keeps its points. Either way
    // the outline is symmetric from now on.
    void MakeSymmetric();

    // The control points as (alpha, beta) with point - corner = alpha (a - corner) +
    // beta (b - corner); a point is left out while a is the corner, or while the two
    // directions give no basis for it.
    void StoreExportData(Point2d a, Point2d b);
    // Places the control points from the export record on new reference points; only
    // when the record has a pair for every control point.
    void ApplyExportData(Point2d a, Point2d b);
    const std::vector<Point2d>& GetExportData() const { return m_exportData; }
    // Exchanges the two coordinates of every control point and reverses their order.
    void SwapAxes();
    // Takes an older outline's inner points (its first and last are its anchors) as
    // control points, as they were stored, and its style; null changes nothing.
    void CopyFromLegacyOutline(CPatchOutline* legacy);

private:
    Point2d m_srcAbs;
    Point2d m_destAbs;
    Point2d m_corner;
    std::vector<Point2d> m_exportData;
    bool m_symmetric = false;

    // The mirror of a relative point about the anchors' perpendicular bisector.
    Point2d MirrorRelative(Point2d q);
};
