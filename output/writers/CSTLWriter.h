// ASCII STL of the sail, rig and hull models: every face, polyface mesh and Bezier
// surface patch becomes triangular facets, grouped into solids by the writer's blocks.
// Points are placed and written in the settings' DXF unit. Lines, polylines, points
// and texts have no place in STL and are not written.
// The file is written in text mode (CR LF on disk) and takes its target's place at
// EndDocument; a file that cannot be created or completed is told in the writers' box,
// and a writer without a file writes nothing.
#pragma once

#include "geometry/curves/MeshWriter.h"
#include "platform/TextFile.h"

class CSTLWriter : public MeshWriter {
public:
    explicit CSTLWriter(const CString& path);
    CSTLWriter(const CSTLWriter&) = delete;
    CSTLWriter& operator=(const CSTLWriter&) = delete;
    ~CSTLWriter() override;

    int StartDocument() override;
    int EndDocument() override;
    // "solid <name>" and "endsolid <name>"; the layer and the points are not used.
    void StartBlock(CString name, CString layer, Point3d base, Point3d insert) override;
    void EndBlock(CString name) override;
    // Two facets wound as the face's cycle a, b, d, c: (a, b, d) and (a, d, c).
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override;
    using MeshWriter::WritePolyLine;
    void WritePolyLine(Point3i* points, int n) override;
    void WritePolyLine(Point3d* points, int n) override;
    using MeshWriter::WriteLine;
    void WriteLine(Point3d a, Point3d b) override;
    void WritePoints(std::vector<Point3i> points) override;
    // Placed, rounded to whole model units, in the DXF unit.
    Point3d AppToFile(Point3d p) override;
    using MeshWriter::EndPolyFaceMesh;
    // One facet per face of the pushed lists; a face naming a missing vertex is left out.
    void EndPolyFaceMesh() override;
    // The 20 x 20 cells of the patch, each through WriteFace.
    void WriteBezierSurface(int nu, int nv, Point3d* control) override;

private:
    bool IsOpen() const { return stream.IsOpen(); }
    // One facet of three points already in file units, its normal following the
    // winding p1, p2, p3 (all zeros when the points are collinear).
    void WriteFacet(const Point3d& p1, const Point3d& p2, const Point3d& p3);

    platform::TextFileWriter stream;
};
