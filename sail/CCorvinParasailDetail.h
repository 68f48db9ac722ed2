// The parasail opening of a sail: which zone of the cutting pattern opens, the depths
// and curves of the reinforcements round it, its seams, and the attachment lines
// below it. Its curves on the sail and its output come with the sail's details.
#pragma once

#include "platform/Object.h"

#include <vector>

class CCorvinParasailDetail : public CObject {
    DECLARE_SERIAL(CCorvinParasailDetail)
public:
    CCorvinParasailDetail();

    // Schema 3, read back to schema 1.
    void Serialize(CArchive& ar) override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    int GetOpeningZone() const { return m_openingZone; }
    void SetOpeningZone(int z) { m_openingZone = z; }
    int GetNumLeechPanels() const { return m_numLeechPanels; }
    void SetNumLeechPanels(int n) { m_numLeechPanels = n; }
    double GetUpperDepth() const { return m_upperDepth; }
    void SetUpperDepth(double v) { m_upperDepth = v; }
    bool GetUpperDepthAbsRel() const { return m_upperDepthAbs; }
    double GetLowerDepth() const { return m_lowerDepth; }
    bool GetLowerDepthAbsRel() const { return m_lowerDepthAbs; }
    double GetVerticalDepth() const { return m_verticalDepth; }
    bool GetVerticalDepthAbsRel() const { return m_verticalDepthAbs; }
    double GetUpperCurve() const { return m_upperCurve; }
    double GetLowerCurve() const { return m_lowerCurve; }
    double GetVerticalCurve() const { return m_verticalCurve; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int m) { m_material = m; }
    int GetCrossSeamWidth() const { return m_crossSeamWidth; }
    int GetVertSeamWidth() const { return m_vertSeamWidth; }
    bool GetIncludeDoubleSeam() const { return m_includeDoubleSeam; }
    int GetNumberMarks() const { return m_numberMarks; }
    // Keeps the three attachment lists at n entries (new entries 0 or empty).
    void SetNumberMarks(int n);
    std::vector<double> GetAttachmentPositions() const { return m_attachmentPositions; }
    void SetAttachmentPositions(std::vector<double> v) { m_attachmentPositions = std::move(v); }
    std::vector<double> GetAttachmentCurves() const { return m_attachmentCurves; }
    void SetAttachmentCurves(std::vector<double> v) { m_attachmentCurves = std::move(v); }
    std::vector<std::vector<int>> GetAttachmentSeamLists() const { return m_attachmentSeamLists; }
    void SetAttachmentSeamLists(std::vector<std::vector<int>> v) { m_attachmentSeamLists = std::move(v); }

private:
    bool m_enabled = false;
    int m_openingZone = 2;
    int m_numLeechPanels = 1;
    double m_upperDepth = 30000.0;
    bool m_upperDepthAbs = true;
    double m_upperCurve = 5000.0;
    bool m_upperCurveAbs = true;
    double m_lowerDepth = 30000.0;
    bool m_lowerDepthAbs = true;
    double m_lowerCurve = 5000.0;
    bool m_lowerCurveAbs = true;
    double m_verticalDepth = 30000.0;
    bool m_verticalDepthAbs = true;
    double m_verticalCurve = 5000.0;
    bool m_verticalCurveAbs = true;
    int m_material = 1;
    int m_crossSeamWidth = 3500;
    int m_vertSeamWidth = 2500;
    bool m_includeDoubleSeam = true;
    int m_numberMarks = 3;
    std::vector<double> m_attachmentPositions;
    std::vector<double> m_attachmentCurves;
    std::vector<std::vector<int>> m_attachmentSeamLists;
};
