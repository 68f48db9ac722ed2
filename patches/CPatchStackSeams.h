// The stack seam settings of a patch ply: whether the ply is cut into stack panels
// from strips of cloth, how wide the cloth and the seams are and what the seams line
// up with; the seam lines laid across the ply's flat outline and the stack panels cut
// between them.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "patches/CStackPatchPanel.h"
#include "platform/Object.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CSailPatch;
class panelWriter;
struct PrintEntityOutputData;
namespace Gdiplus {
class Graphics;
}

class CPatchStackSeams : public CObject {
    DECLARE_SERIAL(CPatchStackSeams)
public:
    // 10 mm seams, 500 mm cloth, not cut into stack panels.
    CPatchStackSeams() = default;
    // Seam lines and panels are derived: they belong to one ply and are not copied.
    CPatchStackSeams(const CPatchStackSeams&) = delete;
    CPatchStackSeams& operator=(const CPatchStackSeams&) = delete;
    ~CPatchStackSeams() override;

    // Schema 2: the settings only; a schema-1 record has no turn to the edge and keeps
    // the present one. A short record changes nothing.
    void Serialize(CArchive& ar) override;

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

    // ---- Seam lines and stack panels (CPatchStackSeams*.cpp). The runs are the ply's
    // flat outline: e1 its free outline from the end of e2 to the end of e3, e2 and e3
    // its edges along the two sail edges from the corner; e4 a reference line across a
    // ply that wraps round a sail corner. Nothing is built, and nothing reported, for a
    // cloth no wider than its seams, a setting out of range, an alignment to a sail edge
    // at a location without one, or runs the seams do not cross.
    // Seams parallel to the chosen reference, one cloth width less the seam apart.
    void BuildSeamLines(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3,
                        int n3, bool standardHeadPatch, bool reefUpsideDown);
    void BuildSeamLinesWrapAround(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2, int n2,
                                  const Point2d* e3, int n3, const Point2d* e4, int n4, bool flip);
    int GetNumSeams() const { return static_cast<int>(m_seamLines.size()); }
    // In stepping order, from one side of the outline to the other.
    const std::vector<PatchSeamLine>& GetSeamLines() const { return m_seamLines; }
    // The seam lines again, then the panels between them: one before the first seam,
    // one between each two, one after the last, or one for a ply without seams.
    void BuildPanels(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3,
                     int n3, bool standardHeadPatch, bool reefUpsideDown);
    void BuildPanelsWrapAround(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2, int n2,
                               const Point2d* e3, int n3, const Point2d* e4, int n4, bool flip);
    int GetNumPanels() const { return static_cast<int>(m_panels.size()); }
    CStackPatchPanel* GetPanel(int i) const
    {
        return i >= 0 && i < GetNumPanels() ? m_panels[static_cast<size_t>(i)].get() : nullptr;
    }
    void ClearPanels() { m_panels.clear(); }
    // This ply's seams and panels become the mirror image about the vertical line at x
    // of other's (on the other half of a symmetric sail) and are kept as they are; the
    // settings stay this ply's own.
    void SymmetricReplace(const CPatchStackSeams& other, int x);
    // The pieces of the outline runs lying between seams s1 and s2: first those on the
    // side of the seams' far ends, then those on the side of their near ends; a side the
    // runs do not reach between the seams gets the straight cut joining the seams' ends.
    static std::vector<std::vector<Point2d>> GetCutsBetweenSeams(const Point2d* e1, int n1, const Point2d* e2,
                                                                 int n2, const Point2d* e3, int n3,
                                                                 const PatchSeamLine& s1, const PatchSeamLine& s2);
    // ---- Trimming and output (CPatchStackSeamsOutput.cpp).
    // This object's panels and seam lines become copies of other's, marked symmetric
    // as other's are; the settings stay.
    void CopyPanels(const CPatchStackSeams& other);
    // Each panel keeps the part of the line inside it.
    void AddDetailLines(const std::vector<Point2d>& line);
    // Each panel cut back to the trim line.
    void TrimPanels(const std::vector<Point2d>& line, Point2d corner, Point2d p2, Point2d p3);
    // Each panel as one cutting pattern labelled prefix and its number from 1. The
    // panels are written from copies and stay as they are.
    void Write(panelWriter& writer, const std::string& prefix, Point2d origin, bool splineOutline, int location);
    // Each panel as one printed piece labelled prefix and its number from 1, appended to
    // out, whose owner deletes them. Printed from copies: the panels stay as they are.
    void GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& out, const std::string& prefix) const;
    // The seam lines dashed over the ply in the editor's screen frame.
    void DrawSeamLines(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror) const;
    // The seam lines on a printed sheet, solid red, each labelled prefix, number and its
    // running seam number (from 1 when the alignment angle is 1, else from 2) with labels;
    // a label of any length is printed whole.
    void PrintSeamLines(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror, bool labels,
                        const std::wstring& prefix, int number) const;

private:
    // The ply's flat outline closed: e2, e1 from its second point, e3 back to its first.
    static std::vector<Point2d> GetPatchPerimeter(const Point2d* e1, int n1, const Point2d* e2, int n2,
                                                  const Point2d* e3, int n3);
    // Appends the seam on the line a-b (taken far past both ends) when it crosses the
    // perimeter exactly twice; a and b then become the crossings, else the far ends.
    bool InsertSeam(Point2d& a, Point2d& b, const std::vector<Point2d>& perimeter);
    // Seams stepped from a-b along direction until one misses the perimeter.
    void InsertSeams(Point2d a, Point2d b, Point2d direction, double step, const std::vector<Point2d>& perimeter);

    int m_seamWidth = 1000;
    int m_clothWidth = 50000;
    bool m_alignmentEnabled = false;
    int m_alignment = 0;
    int m_alignmentAngle = 0;
    double m_alignmentAngleToEdge = 0.0;
    // The stepping direction across the seams of the last build; never stored.
    Point2d m_seamDirection;
    bool m_hasSymmetricPanels = false;
    std::vector<PatchSeamLine> m_seamLines;
    std::vector<std::unique_ptr<CStackPatchPanel>> m_panels;
};
