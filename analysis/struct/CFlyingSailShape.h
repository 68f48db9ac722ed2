// The sail as it flies: a sail design measured on the displaced mesh of a structural
// run (luff, foot, head, section shapes, roaches and battens), a copy of the mesh with
// the displaced nodes, and per design section its cut through the undeformed and the
// deformed mesh. Drawn in OpenGL, written through a MeshWriter, tabulated and stored
// as "CFlyingSailShape" (schema 1). Lengths of the sail in model units, of the mesh and
// the section cuts in metres.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/curves/BezierCurveD.h"
#include "platform/Object.h"
#include "platform/Types.h"

#include <iosfwd>
#include <memory>
#include <vector>

class CBasicSail;
class CM2Mesh;
class CRigData;
class MeshWriter;
class StructAnalysisFEM;

class CFlyingSailShape : public CObject {
    DECLARE_SERIAL(CFlyingSailShape)

public:
    CFlyingSailShape();
    // A new sail prepared from the analysis (type, sheeting angle, rig mount) on the rig,
    // then BuildShape.
    CFlyingSailShape(StructAnalysisFEM* analysis, CRigData* rig);
    CFlyingSailShape(const CFlyingSailShape&) = delete;
    CFlyingSailShape& operator=(const CFlyingSailShape&) = delete;
    ~CFlyingSailShape() override;

    // Takes sail over (freeing the sail it held) and a copy of the analysis mesh; with
    // displaced nodes, measures the flying shape into the sail. A mesh with a node
    // beyond the longest length a design may have keeps neither: no flying shape.
    void BuildShape(StructAnalysisFEM* analysis, CBasicSail* sail, CRigData* rig);

    CBasicSail* GetSailData() const { return m_sail.get(); }
    // Take the object over; what was held before is freed unless it is the same one.
    void SetSailData(CBasicSail* sail);
    CM2Mesh* GetMesh() const { return m_mesh.get(); }
    void SetMesh(CM2Mesh* mesh);
    std::vector<BezierCurveD> GetCurves() const { return m_curves; }
    void SetCurves(std::vector<BezierCurveD> curves) { m_curves = std::move(curves); }
    bool GetViewDirty() const { return m_viewDirty; }
    void SetViewDirty(bool dirty) { m_viewDirty = dirty; }
    const std::vector<std::vector<Point3d>>& GetDesignSectionCurves() const { return m_designSections; }
    const std::vector<std::vector<Point3d>>& GetFlyingSectionCurves() const { return m_flyingSections; }

    // Which side of its chord a section's flying cut bellies to, beside its design cut:
    // a load from the wrong side blows the sail inside out. A section outside the luff,
    // or whose cuts are too short to belly, is not measured; a flat cut is on either side.
    enum class CamberSide { NotMeasured, DesignSide, Inverted };
    // One per section of the sail, in its order; empty before a shape is built.
    const std::vector<CamberSide>& GetCamberSides() const { return m_camberSides; }
    bool HasInvertedSection() const;
    // Whether section k's cuts measured its shape (camber, draft, entry and exit angles:
    // three points in each cut, as for its camber side) and its twist (a flying chord).
    // A section not measured keeps the design's values in the sail, and the section
    // table leaves them out. Before a shape is built (a sail set directly, or a shape
    // read from an archive, which keeps the values alone) nothing says so: both true.
    bool IsShapeMeasured(size_t k) const;
    bool IsTwistMeasured(size_t k) const;

    // In the current OpenGL context: the flying sail, the deformed mesh and the design
    // (black) and flying (red) section cuts.
    void DrawGL(HWND window, double scale, bool flag, bool drawSail, bool drawMesh);
    // The sail's surface, sections, verticals, chords and mesh (its display switches
    // stay so set).
    void DrawDXF(MeshWriter& writer);
    void DrawDXFMesh(MeshWriter& writer);
    // One line per section: position, camber, draft, twist (in (-180, 180] degrees),
    // angles, roach and the side its camber lies on ("design", "inverted", or empty
    // when not measured). A value its cuts did not measure is an empty cell.
    void WriteSectionDataCSV(std::ostream& out);

    void Serialize(CArchive& ar) override;

private:
    std::unique_ptr<CBasicSail> m_sail;
    std::unique_ptr<CM2Mesh> m_mesh;
    std::vector<BezierCurveD> m_curves;
    bool m_viewDirty = true;
    std::vector<std::vector<Point3d>> m_designSections;
    std::vector<std::vector<Point3d>> m_flyingSections;
    std::vector<CamberSide> m_camberSides;
    std::vector<bool> m_twistMeasured;
};
