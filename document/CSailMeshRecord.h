// One sail carried through the analyses of an operating set: its aerodynamic lattice
// as a regular grid, the structural mesh of the membrane analysis and the result sets
// of both runs. It draws the results in the sailing position (sheeted, then heeled),
// writes the lattice as STL and takes in the results of another run of the same sail.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "render/CGLEnabledView.h"
#include "sail/CBasicSail.h"

#include <memory>
#include <vector>

class AeroResults;
class CM2Mesh;
class StructuralResults;

class CSailMeshRecord : public CObject {
    DECLARE_SERIAL(CSailMeshRecord)

public:
    CSailMeshRecord();
    // Copies nu x nv grid nodes; node (i, j), i along the chord from the luff and j up
    // from the foot, lies at i + j nu.
    CSailMeshRecord(const CString& name, const Point3d* grid, int nu, int nv, CBasicSail::SailType_t type);
    CSailMeshRecord(const CSailMeshRecord&) = delete;
    CSailMeshRecord& operator=(const CSailMeshRecord&) = delete;
    // Deletes the structural mesh and every result set and frees both display lists.
    ~CSailMeshRecord() override;

    CString GetSailName() const { return m_sailName; }
    CBasicSail::SailType_t GetSailType() const { return m_sailType; }
    // The grid and its dimensions.
    const Point3d* GetPoints(int& nu, int& nv) const;
    double GetTotalArea() const { return m_totalArea; }
    void SetTotalArea(double area) { m_totalArea = area; }
    double GetSheetingAngle() const { return m_sheetingAngle; }
    void SetSheetingAngle(double degrees) { m_sheetingAngle = degrees; }
    int GetRigMount() const { return m_rigMount; }
    void SetRigMount(int mount) { m_rigMount = mount; }

    // Keeps a copy of the mesh.
    void SetStructData(const CM2Mesh& mesh);
    CM2Mesh* GetStructData() const { return m_mesh.get(); }

    // Each takes ownership of the set and appends it.
    void AddResults(StructuralResults* results);
    void AddAeroResults(AeroResults* results);
    // Null out of range.
    StructuralResults* GetStructuralResults(int i) const;
    // The position must be valid: std::out_of_range otherwise.
    AeroResults* GetAeroResults(int i) const;
    int GetStructResultCount() const { return static_cast<int>(m_structResults.size()); }
    int GetAeroResultCount() const { return static_cast<int>(m_aeroResults.size()); }
    int GetSelStruct() const { return m_selStruct; }
    // Selects a structural set and marks the structural view dirty.
    void SetSelStruct(int i);
    void SetStuctViewDirty() { m_structView.SetDirty(true); }
    void SetAeroViewDirty() { m_aeroView.SetDirty(true); }
    CGLEnabledView::CGLDispList& GetStructViewList() { return m_structView; }
    CGLEnabledView::CGLDispList& GetAeroViewList() { return m_aeroView; }

    // The corner nodes; (0, 0, 0) for an empty grid.
    Point3d GetTack() const;
    Point3d GetClew() const;
    Point3d GetHeadLuff() const;
    Point3d GetHeadLeech() const;
    double GetZRef() const { return GetTack().z; }
    double GetZExtent() const { return GetHeadLuff().z - GetTack().z; }

    // A new array (the caller frees it) of cellsU x cellsV pairs of node triples, cell
    // (i, j) at i + j cellsU: (b, b+nu, b+1) and (b+1, b+nu, b+nu+1) with b = i + j nu.
    int* GetTriElems(int& cellsU, int& cellsV) const;

    // The grid as quads in the sailing position, outlined unless filled.
    void DrawAeroMesh(double lineWidth, double sheeting, double heel, bool filled) const;
    // Turns the current matrix by the sheeting (degrees) about the tack-to-head line
    // and by minus the heel about x.
    void SheetHeelRotationGL(double sheeting, double heel) const;
    // Each draws result set i in its own position; nothing for a position outside the
    // sets or a set whose grid is not this record's.
    void DrawAeroPForceGL(int i) const;
    void DrawAeroPCoeffGL(int i, double a, double b, double lineWidth) const;
    void DrawWakeGL(int i, double lineWidth) const;
    // Compiles the selected structural set's plot (StructuralResults::PlotType) into
    // the structural view list when dirty, then calls the list.
    void DrawStructuralResultsGL(int plotType, double scale);

    // ASCII STL of the grid (and the grid file beside it) through AeroMeshRecordWriter;
    // the short form takes the record's sheeting angle and both targets at the origin.
    void WriteSTL(const CString& file, bool splitEdge, double edgeWidth) const;
    void WriteSTL(const CString& file, bool splitEdge, double edgeWidth, double sheeting, const Point3d& tackTarget,
                  const Point3d& headTarget) const;

    // Appends copies of the other record's structural, then aero result sets.
    void MergeResults(const CSailMeshRecord* other);

    // Schema 6; schemas 1 to 5 read. Loading refuses a grid count other than nu x nv,
    // a grid of no rows but some columns or the reverse, and counts the bytes left
    // cannot hold, and changes nothing until read whole.
    void Serialize(CArchive& ar) override;

private:
    Point3d Node(long long index) const;
    // The grid turned by the sheeting about the tack-to-head line, then by minus the
    // heel about x (degrees).
    std::vector<Point3d> SailingGrid(double sheeting, double heel) const;
    const AeroResults* DrawableAeroSet(int i) const;
    void Store(CArchive& ar) const;
    void Load(CArchive& ar, UINT schema);

    CString m_sailName;
    CBasicSail::SailType_t m_sailType{};
    int m_reserved = 0;
    std::vector<Point3d> m_grid;
    int m_nu = 0;
    int m_nv = 0;
    double m_totalArea = 0.0;
    double m_sheetingAngle = 0.0;
    int m_rigMount = 0;
    std::unique_ptr<CM2Mesh> m_mesh;
    std::vector<std::unique_ptr<AeroResults>> m_aeroResults;
    std::vector<std::unique_ptr<StructuralResults>> m_structResults;
    int m_selStruct = 0;
    CGLEnabledView::CGLDispList m_structView;
    CGLEnabledView::CGLDispList m_aeroView;
};
