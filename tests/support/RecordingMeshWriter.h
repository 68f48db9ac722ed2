// A mesh writer that keeps what it is given: the blocks begun and ended, the lines and
// polylines written into them, labelled or not, the faces written, and each polyface
// mesh as the base's lists held it when it ended, in order.
#pragma once

#include "geometry/curves/MeshWriter.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingMeshWriter : public MeshWriter {
public:
    struct Line {
        std::string block;
        std::string label;
        Point3d a;
        Point3d b;
    };
    struct Block {
        std::string name;
        std::string kind;
        std::string endedAs;
    };
    struct Face {
        std::string block;
        std::vector<Point3d> corners;
    };
    // One ended polyface mesh: the base's vertex and face lists.
    struct Mesh {
        std::string block;
        std::vector<Point3d> vertices;
        std::vector<Point3i> faces;
    };

    RecordingMeshWriter() = default;
    explicit RecordingMeshWriter(const CString& fileName) : MeshWriter(fileName) {}

    using MeshWriter::WriteOvalPipe;
    using MeshWriter::WritePolyLine;
    void WritePolyLine(Point3i* points, int n) override { polylines.emplace_back(points, points + n); }
    void StartBlock(CString name, CString kind, Point3d, Point3d) override
    {
        blocks.push_back(Block{name.GetString(), kind.GetString(), {}});
        open = true;
    }
    void EndBlock(CString name) override
    {
        if (!blocks.empty())
            blocks.back().endedAs = name.GetString();
        open = false;
    }
    void WriteLine(Point3d a, Point3d b) override { lines.push_back(Line{Current(), {}, a, b}); }
    void WriteLine(CString label, Point3d a, Point3d b) override
    {
        lines.push_back(Line{Current(), label.GetString(), a, b});
    }
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override
    {
        faces.push_back(Face{Current(), {a, b, c, d}});
    }
    // With placed set the pushes store placed points, as a product writer's would
    // (without its unit).
    Point3d AppToFile(Point3d p) override { return placed ? do_rot_trans(p) : p; }
    void StartPolyFaceMesh() override
    {
        MeshWriter::StartPolyFaceMesh();
        ++polyFaceMeshes;
    }
    using MeshWriter::EndPolyFaceMesh;
    // Each pushed triangle is also kept among the faces, as its three stored corners.
    void EndPolyFaceMesh() override
    {
        ++endedPolyFaceMeshes;
        meshes.push_back(Mesh{Current(), m_polyVertices, m_polyFaces});
        for (const Point3i& f : m_polyFaces)
            faces.push_back(Face{Current(), {Vertex(f.x), Vertex(f.y), Vertex(f.z)}});
    }
    void WriteOvalPipe(CString name, Point3d* control, int segments, Point3d heightAxis, Point3d widthAxis) override
    {
        pipes.push_back(Pipe{name.GetString(),
                             std::vector<Point3d>(control, control + 4 * (3 * segments + 1)), segments, heightAxis,
                             widthAxis});
    }

    // The lines written into the named block, in order.
    std::vector<Line> In(const std::string& block) const
    {
        std::vector<Line> found;
        for (const Line& l : lines)
            if (l.block == block)
                found.push_back(l);
        return found;
    }

    // The base's state as it is now.
    const std::vector<Point3d>& PolyVertices() const { return m_polyVertices; }
    const std::vector<Point3i>& PolyFaces() const { return m_polyFaces; }
    Point3d RotationFoot() const { return m_rotationA; }
    Point3d RotationTop() const { return m_rotationB; }
    Point3d Placed(Point3d p) const { return do_rot_trans(p); }
    using MeshWriter::CapRod;

    struct Pipe {
        std::string name;
        std::vector<Point3d> control;
        int segments = 0;
        Point3d heightAxis, widthAxis;
    };

    bool placed = false;
    std::vector<std::vector<Point3i>> polylines;
    std::vector<Block> blocks;
    std::vector<Line> lines;
    std::vector<Face> faces;
    std::vector<Mesh> meshes;
    std::vector<Pipe> pipes;
    int polyFaceMeshes = 0;
    int endedPolyFaceMeshes = 0;

private:
    std::string Current() const { return open && !blocks.empty() ? blocks.back().name : std::string(); }
    Point3d Vertex(int i) const
    {
        return i >= 0 && i < static_cast<int>(m_polyVertices.size()) ? m_polyVertices[static_cast<size_t>(i)]
                                                                    : Point3d(0, 0, 0);
    }
    bool open = false;
};

} // namespace testsupport
