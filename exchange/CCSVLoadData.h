// A table of load points and force vectors read from a comma-separated file (one row per
// loaded cell of an outside CFD or panel code), turned into the sail's frame with the
// same corner-based alignment as the EnSight import, for a load transfer.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class MyMatrix;

class CCSVLoadData : public CObject {
    DECLARE_SERIAL(CCSVLoadData)

public:
    CCSVLoadData() = default;
    CCSVLoadData(const CCSVLoadData&) = delete;
    CCSVLoadData& operator=(const CCSVLoadData&) = delete;
    ~CCSVLoadData() override = default;

    // Stores the name and appends the rows of the table at path: a header line, then
    // one row a line, x, y, z, Fx, Fy, Fz separated by commas, x and y of both turned to
    // the sail's frame. Further values on a row's line are skipped, and blank lines.
    // Reading stops at the first line that is not a whole row, which is reported by
    // its number; the rows before it stay. False when the file cannot be opened.
    bool LoadCSVFile(const CString& name, const CString& path);
    // Reads the rows as LoadCSVFile does from text already in memory.
    void ReadTable(const std::string& text);

    void SetCornerPoints(const Point3d& tack, const Point3d& head, const Point3d& third, const Point3d& clew);
    // Brings points, forces and corners into the design's position: tack onto tackTarget,
    // luff towards headTarget. With the tack on the head (no luff to turn by) nothing
    // moves. The two angles do not enter the result.
    void AlignNodes(const Point3d& tackTarget, const Point3d& headTarget, double heel, double sheet);
    // Every point, force and corner v becomes M v (3 x 3) or the first three rows of
    // M (v, 1) (4 x 4); any other size changes nothing.
    void Transform(const MyMatrix& m);
    // Moves the points and corners; forces do not change.
    void Translate(const Point3d& t);

    const CString& GetName() const { return m_name; }
    std::vector<Point3d> GetCellCP() const { return m_points; }
    std::vector<Point3d> GetForceVectors() const { return m_forces; }
    Point3d GetTack() const { return m_tack; }
    Point3d GetHeadLuff() const { return m_head; }
    Point3d GetClew() const { return m_clew; }
    Point3d GetTotalForce() const;
    // Points and forces both present.
    bool GetValid() const;

    void DrawGL() const;

    // Schema 1. Loading appends to the points and forces.
    void Serialize(CArchive& ar) override;

private:
    void AlignLuffAngle(const Point3d& tackTarget, const Point3d& headTarget);
    void UndoHeelRotation();
    void UndoSheetRotation();
    void DrawForceVectorsGL() const;

    CString m_name;
    Point3d m_tack;
    Point3d m_head;
    Point3d m_third;
    Point3d m_clew;
    std::vector<Point3d> m_points;
    std::vector<Point3d> m_forces;
};
