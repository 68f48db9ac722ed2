// A mesh writer that keeps what it is given: the blocks begun and ended and the lines
// written into them, labelled or not, in order.
#pragma once

#include "geometry/curves/MeshWriter.h"
#include "render/Model3D.h"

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

    void SetRotation(Point3d foot, Point3d top, double angle) override
    {
        MeshWriter::SetRotation(foot, top, angle);
        rotationFoot = foot;
        rotationTop = top;
    }
    void StartPolyFaceMesh() override { ++polyFaceMeshes; }
    using MeshWriter::EndPolyFaceMesh;
    void EndPolyFaceMesh() override { ++endedPolyFaceMeshes; }
    void PushFace(Point3d a, Point3d b, Point3d c) override { faces.push_back(Face{Current(), {a, b, c}}); }
    // A model pushed is kept as the count of its faces.
    void PushModel(Model3D& model) override { modelFaces.push_back(static_cast<int>(model.Faces().size())); }
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override
    {
        faces.push_back(Face{Current(), {a, b, c, d}});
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

    std::vector<std::vector<Point3i>> polylines;
    std::vector<Block> blocks;
    std::vector<Line> lines;
    struct Face {
        std::string block;
        std::vector<Point3d> corners;
    };
    std::vector<Face> faces;
    std::vector<int> modelFaces;
    int polyFaceMeshes = 0;
    int endedPolyFaceMeshes = 0;
    Point3d rotationFoot, rotationTop;

private:
    std::string Current() const { return open && !blocks.empty() ? blocks.back().name : std::string(); }
    bool open = false;
};

} // namespace testsupport
