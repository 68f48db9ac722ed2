// The 3D DXF writer: every model object writes itself into it as a named block, and
// the document's end inserts each block once, at the origin. Faces become 3DFACEs,
// polylines 3D POLYLINEs, polyface meshes polyface POLYLINEs, Bezier patches 20 x 20
// faces; lines, points and texts become LINE, POINT and TEXT. Every coordinate is
// placed, rounded to whole model units and written in the settings' DXF unit.
// The file is written in text mode (CR LF on disk) and takes its target's place at
// EndDocument; a writer destroyed before that leaves the previous file where it was.
#pragma once

#include "geometry/curves/MeshWriter.h"
#include "platform/CString.h"

#include <memory>
#include <utility>
#include <vector>

class GlobalSettings;

namespace platform {
class TextFileWriter;
}

class CDXFRenderer : public MeshWriter {
public:
    explicit CDXFRenderer(const CString& fileName);
    // A copy writes to the same open file; only one of the two may end the document.
    CDXFRenderer(const CDXFRenderer&) = default;
    CDXFRenderer& operator=(const CDXFRenderer&) = default;
    ~CDXFRenderer() override;

    // Opens the file and writes the head and the start of BLOCKS; a file that cannot
    // be created shows the writers' error box, and every later call writes nothing.
    // Starts an empty block list, so a second document inserts only its own blocks.
    int StartDocument() override;
    // Inserts every block of the document, ends the file and puts it in place; the
    // writers' box when that fails.
    int EndDocument() override;
    // The two points are not used; the layer becomes the current layer.
    void StartBlock(CString name, CString layer, Point3d base, Point3d insert) override;
    void EndBlock(CString name) override;
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override;
    using MeshWriter::WritePolyLine;
    void WritePolyLine(Point3i* points, int n) override;
    void WritePolyLine(Point3d* points, int n) override;
    using MeshWriter::WriteLine;
    // Always on layer "0".
    void WriteLine(Point3d a, Point3d b) override;
    void WritePoints(std::vector<Point3i> points) override;
    // 20 x 20 faces of the bicubic patch of the 16 control points (the counts are not read).
    void WriteBezierSurface(int nu, int nv, Point3d* control) override;
    // On layer "2" in colour 1 whatever layer is given; the position is moved by the
    // offset alone; a height above 10 is converted to the file unit, a smaller one
    // written as it is; the angle is the first axis angle plus rotation.x, in degrees.
    int WriteString(const char* layer, const char* text, Point3d position, Point3d rotation, double height) override;

protected:
    // Placed, rounded to whole model units, divided by the DXF unit's factor.
    Point3d AppToFile(Point3d p) override;
    // Empties the polyface lists (also without a file) and writes the mesh's head.
    void StartPolyFaceMesh() override;
    using MeshWriter::EndPolyFaceMesh;
    // Writes the stored vertices and the faces, their indices counted from 1.
    void EndPolyFaceMesh() override;

    bool IsOpen() const;
    // Starts an empty block list on layer "0" and opens the file; false, with the
    // writers' box shown, when it cannot be created.
    bool OpenDocument();
    // One corner as groups 10 + k, 20 + k and 30 + k of a point already in file units.
    void WriteCorner(int k, const Point3d& filePoint);
    // The POLYLINE head of a 3D polyline and its vertices; pointAttribute adds the
    // "70\n32\n" of the integer form after each vertex.
    void WritePolyLineFilePoints(const std::vector<Point3d>& filePoints, bool pointAttribute);

    std::shared_ptr<platform::TextFileWriter> m_file;
    CString m_currentLayer;
    // 256: the colour of the entity's layer.
    int m_colour = 256;
    // (block name, layer) of each block started in the document, in order.
    std::vector<std::pair<CString, CString>> m_insertedBlocks;
    GlobalSettings* m_settings;
};
