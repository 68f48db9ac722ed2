// The mesh writer's default forms: double polylines through the integer entry and
// triangle lists through the face entry.
#include "geometry/curves/MeshWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace meshwritertest {

class FaceRecorder : public MeshWriter {
public:
    void WritePolyLine(Point3i*, int) override {}
    void PushFace(Point3d a, Point3d b, Point3d c) override { faces.push_back({a, b, c}); }
    std::vector<std::vector<Point3d>> faces;
};

TEST(MeshWriterTest, TrianglesGoThroughTheFaceEntryAndOnesNamingMissingNodesDoNot)
{
    Point3i nodes[4] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    Point3i tris[3] = {{0, 1, 2}, {1, 3, 2}, {1, 4, 2}};
    FaceRecorder writer;
    writer.PushTris(nodes, 4, tris, 3);
    ASSERT_EQ(writer.faces.size(), 2u);
    EXPECT_EQ(writer.faces[1][1], Point3d(10, 0, 10));
    writer.PushTris(nullptr, 4, tris, 3);
    writer.PushTris(nodes, 4, nullptr, 3);
    EXPECT_EQ(writer.faces.size(), 2u);
}

} // namespace meshwritertest
