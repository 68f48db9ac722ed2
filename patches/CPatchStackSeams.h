// The stack seam settings of a patch ply: whether the ply is cut into stack panels
// from strips of cloth, how wide the cloth and the seams are and what the seams line
// up with. The seam lines and the panels between them come with the stack panels.
#pragma once

#include "geometry/Point2d.h"

class CPatchStackSeams {
public:
    // 10 mm seams, 500 mm cloth, not cut into stack panels.
    CPatchStackSeams() = default;

    int GetSeamWidth() const { return m_seamWidth; }
    void SetSeamWidth(int w) { m_seamWidth = w; }
    int GetClothWidth() const { return m_clothWidth; }
    void SetClothWidth(int w) { m_clothWidth = w; }
    // The ply is cut into stack panels.
    bool GetAlignmentEnabled() const { return m_alignmentEnabled; }
    void SetAlignmentEnabled(bool on) { m_alignmentEnabled = on; }
    // 0 edge run 1, 1 edge run 2, 2 their bisector, 3 the sail edge the location picks.
    int GetAlignment() const { return m_alignment; }
    void SetAlignment(int a) { m_alignment = a; }
    // 0 seams along the reference, 1 across it.
    int GetAlignmentAngle() const { return m_alignmentAngle; }
    void SetAlignmentAngle(int a) { m_alignmentAngle = a; }
    // A further turn of the seams (radians).
    double GetAlignmentAngleToEdge() const { return m_alignmentAngleToEdge; }
    void SetAlignmentAngleToEdge(double a) { m_alignmentAngleToEdge = a; }
    // The panels are a mirror image made for the other half of a symmetric sail.
    bool GetHasSymmetricPanels() const { return m_hasSymmetricPanels; }
    // Every setting but the turn to the edge.
    void CopySettings(const CPatchStackSeams& other)
    {
        m_seamWidth = other.m_seamWidth;
        m_clothWidth = other.m_clothWidth;
        m_alignmentEnabled = other.m_alignmentEnabled;
        m_seamDirection = other.m_seamDirection;
        m_alignment = other.m_alignment;
        m_alignmentAngle = other.m_alignmentAngle;
    }

private:
    int m_seamWidth = 1000;
    int m_clothWidth = 50000;
    bool m_alignmentEnabled = false;
    int m_alignment = 0;
    int m_alignmentAngle = 0;
    double m_alignmentAngleToEdge = 0.0;
    // The stepping direction across the seams of the last build; never stored.
    Point2d m_seamDirection;
    bool m_hasSymmetricPanels = false;
};
