// One batten as the analysis mesh sees it: a chain of beam segments between mesh
// nodes, with its section, stiffness, trim and taper. Lengths are in the mesh's node
// unit (metres), the modulus in pascals.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/RectArray.h"
#include "platform/Object.h"

#include <vector>

class MeshBatten : public CObject {
    DECLARE_SERIAL(MeshBatten)

public:
    MeshBatten() = default;
    // The outer section starts equal to the base section; no trim, no taper.
    MeshBatten(RectArray<int>& segments, double youngs, double width, double thickness);
    MeshBatten(const MeshBatten& o);
    MeshBatten& operator=(const MeshBatten& o);
    ~MeshBatten() override = default;
    void CopyFromRef(const MeshBatten& o);

    void Serialize(CArchive& ar) override;

    double GetYoungs() const { return m_youngs; }
    void SetYoungs(double v) { m_youngs = v; }
    double GetThickness() const { return m_thickness; }
    void SetThickness(double v) { m_thickness = v; }
    double GetWidth() const { return m_width; }
    void SetWidth(double v) { m_width = v; }
    double GetTrim() const { return m_trim; }
    void SetTrim(double v) { m_trim = v; }
    double GetOuterThickness() const { return m_outerThickness; }
    void SetOuterThickness(double v) { m_outerThickness = v; }
    double GetOuterWidth() const { return m_outerWidth; }
    void SetOuterWidth(double v) { m_outerWidth = v; }
    double GetTaperStart() const { return m_taperStart; }
    void SetTaperStart(double v) { m_taperStart = v; }

    int GetNumSegments() const { return m_segments.rows; }
    int GetNumNodes() const { return m_segments.rows + 1; }
    RectArray<int> GetBattenSegments() const { return m_segments; }
    void SetBattenSegments(RectArray<int> segments) { m_segments = std::move(segments); }
    // Leaves both untouched for an index outside the batten.
    void GetSegment(int& first, int& second, int segment) const;

    double GetArea() const { return m_width * m_thickness; }
    // (torsion, bending, bending) of the base section.
    Point3d GetInertiaMoment() const;

    // The measuring operations take the analysis mesh's node array, indexed by the
    // segments' node indices.
    double GetTotalLength(const Point3d* nodes) const;
    // Compressive (negative) for a positive trim; 0 for a batten of no length.
    double GetAxialPreLoad(const Point3d* nodes) const;
    double GetMeanThickness(int segment, const Point3d* nodes) const;
    double GetMeanWidth(int segment, const Point3d* nodes) const;
    // One moment per segment at each end, in the segment's local frame.
    void ComputeBendingMoments(const Point3d* nodes, std::vector<Point3d>& startMoments,
                               std::vector<Point3d>& endMoments) const;

private:
    std::vector<Point3d> GetNodePositions(const Point3d* nodes) const;
    static std::vector<Point3d> GetCurvatureVectors(const std::vector<Point3d>& pts);
    // The mean over a segment of a value that is `base` at the last node and `outer`
    // at the first, tapered from the thicker end.
    double InterpolateTaperValue(int segment, const Point3d* nodes, double base, double outer) const;

    RectArray<int> m_segments;
    double m_youngs = 1e9;
    double m_thickness = 0.01;
    double m_width = 0.04;
    double m_trim = 0.0;
    double m_outerThickness = 0.01;
    double m_outerWidth = 0.04;
    double m_taperStart = 0.0;
};
