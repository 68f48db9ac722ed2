// Vertex buffers on an OpenGL 2 context: upload on first bind, what is drawable, and
// which faces a sub-mesh index draws, with buffers and with client arrays.
#include "render/QV3DRenderSystem.h"

#include "support/GLDisplay.h"

#include "geometry/colourRef.h"
#include "platform/GLDevice.h"
#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/Model3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DModelResource.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rendersystembufferstest {

// Issues the buffer calls on whatever context is current.
class BufferSystem : public QV3DRenderSystem {
public:
    // The flag picks the path under test: true uploads into buffer objects, false draws from
    // client arrays.
    explicit BufferSystem(bool vbos) : QV3DRenderSystem(nullptr, 0) { m_vbosEnabled = vbos; }
    using QV3DRenderSystem::BindVertexBuffer;
    using QV3DRenderSystem::DestroyResource;
    using QV3DRenderSystem::DoRenderCommands;
    using QV3DRenderSystem::GenVBO;
};

// On a 16 pixel viewport columns 0 to 7 are the left half and 8 to 15 the right, so samples at 4
// and 12 lie well inside each.
constexpr int kSize = 16;

// The owner makes the context and keeps it current, while each test makes its own BufferSystem
// that issues calls on that context. This lets one context serve both the buffer path and the
// client array path.
class RenderBuffersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        device = std::make_unique<platform::GLDevice>(kSize, kSize);
        // Returning here leaves owner null, which is why TearDown tests it.
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        // The fixed-function arrays need the compatibility context.
        platform::GLDevice::CapContextVersion(3, 2);
        // The version cap has to be in place before this call, as the context is created here.
        owner.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(owner);
        ASSERT_EQ(owner->GetMajorGLVersion(), 2);
        ASSERT_TRUE(owner->MakeCurrentContext(device.get()));
        glViewport(0, 0, kSize, kSize);
        // The tests call DoRenderCommands directly and not through a whole render pass, so the
        // vertex array is switched on here.
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    void TearDown() override
    {
        // The context goes first, while its device still exists. The cap is global and must be
        // lifted, or it would reach the tests that run after this one.
        if (owner)
            owner->DestroyContext(device.get());
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
    }

    // Sets the current colour to white as well, so whatever is drawn next shows up against black.
    void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
    }
    // Red alone is enough, because the scene holds just black and white. Rows count from the
    // bottom, as glReadPixels does.
    bool Lit(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0] > 128;
    }

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> owner;
};

// The left and the right half of the viewport, one sub-mesh each.
Model3D* TwoHalves()
{
    auto* model = new Model3D;
    for (const float x0 : {-1.0f, 0.0f}) {
        // Taken before the four vertices are added, so it is 0 for the first quad and 4 for the
        // second, whose faces become 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(model->Vertices().size());
        for (const auto& [x, y] : {std::pair{x0, -1.0f}, {x0 + 1, -1.0f}, {x0 + 1, 1.0f}, {x0, 1.0f}})
            model->Vertices().push_back({Point3f(x, y, 0), Point3f(0, 0, 1), Point2f(0, 0)});
        model->Faces().push_back({base, base + 1, base + 2});
        model->Faces().push_back({base, base + 2, base + 3});
    }
    // Each sub-mesh is a first face and a face count: faces 0 and 1, then faces 2 and 3.
    model->SubMeshes().push_back({0, 2});
    model->SubMeshes().push_back({2, 2});
    return model;
}

TEST_F(RenderBuffersTest, SubMeshIndexOutsideTheListDrawsTheWholeModel)
{
    struct Case {
        int subMesh;
        bool left, right;
    };
    // Valid indices are 0 and 1; both -1 and 2, one past the end, fall back to drawing everything.
    const Case cases[] = {{-1, true, true}, {0, true, false}, {1, false, true}, {2, true, true}};
    for (const bool vbos : {true, false}) {
        BufferSystem system(vbos);
        QV3DModelResource resource;
        resource.m_model = TwoHalves();
        ASSERT_TRUE(system.BindVertexBuffer(&resource)) << vbos;
        // With client arrays a bind succeeds without uploading, so the state stays 0 and no buffer
        // is made.
        EXPECT_EQ(resource.m_uploadState, vbos ? 1u : 0u);
        EXPECT_EQ(resource.m_vertexBuffer != 0, vbos);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "vbos " << vbos << " sub-mesh " << c.subMesh);
            Clear();
            // Draws from what BindVertexBuffer set up above, so the bind must come first.
            system.DoRenderCommands(&resource, c.subMesh);
            EXPECT_EQ(Lit(4, 8), c.left);
            EXPECT_EQ(Lit(12, 8), c.right);
        }
        // Both ids go back to 0, so the resource no longer names buffers that are gone.
        system.DestroyResource(&resource);
        EXPECT_EQ(resource.m_vertexBuffer, 0u);
        EXPECT_EQ(resource.m_indexBuffer, 0u);
    }
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderBuffersTest, AnUnuploadableMeshStaysBrokenAndReportsEveryFrame)
{
    BufferSystem system(true);
    unsigned vertexBuffer = 0, indexBuffer = 0;
    EXPECT_FALSE(system.GenVBO(nullptr, vertexBuffer, indexBuffer));
    Model3D outOfRange;
    outOfRange.Vertices().push_back({Point3f(0, 0, 0), Point3f(0, 0, 1), Point2f(0, 0)});
    // Index 5 with a single vertex would read past the vertex data, so the mesh is refused and the
    // output id stays 0.
    outOfRange.Faces().push_back({0, 0, 5});
    EXPECT_FALSE(system.GenVBO(&outOfRange, vertexBuffer, indexBuffer));
    EXPECT_EQ(vertexBuffer, 0u);

    QV3DModelResource empty;
    empty.m_model = new Model3D;
    EXPECT_FALSE(system.BindVertexBuffer(&empty));
    // State 2 marks a failed upload. The second bind fails again and logs again.
    EXPECT_EQ(empty.m_uploadState, 2u);
    EXPECT_FALSE(system.BindVertexBuffer(&empty));
    // Two entries for two binds: the GenVBO calls above refuse their meshes without logging.
    ASSERT_EQ(QV3DErrorLog::m_errors.size(), 2u);
    EXPECT_EQ(QV3DErrorLog::m_errors[1], CString("Application Error: Invalid vertex buffer."));

    // A buffer deleted under an uploaded resource is no longer drawable.
    QV3DModelResource gone;
    gone.m_model = TwoHalves();
    ASSERT_TRUE(system.BindVertexBuffer(&gone));
    system.DestroyResource(&gone);
    EXPECT_FALSE(system.BindVertexBuffer(&gone));
}

// Horizontal segments through the middle of rows 4 and 12.
LineList3D* Segments(int vertexCount)
{
    auto* lines = new LineList3D;
    lines->Begin(LineList3D::Lines, vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        // Aims at the centre of a pixel row: 4.5 / 16 * 2 - 1 = -0.4375 for row 4, and 0.5625 for
        // row 12. Vertices 0 and 1 share the first row, later ones the second.
        const float y = (i / 2 == 0 ? 4.5f : 12.5f) / kSize * 2 - 1;
        lines->Vertex3(i % 2 == 0 ? -1.0f : 1.0f, y, 0.0f);
    }
    return lines;
}

TEST_F(RenderBuffersTest, LinesNeedAnEvenCountOfAtLeastTwoVertices)
{
    for (const bool vbos : {true, false}) {
        // No vertices, half a segment, and one and a half segments.
        for (const int count : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << "vbos " << vbos << " vertices " << count);
            QV3DErrorLog::ClearErrors();
            // A new system and entity for each count, so that a failed state does not carry over
            // to the next case.
            BufferSystem system(vbos);
            QV3DLinesEntity entity;
            entity.m_lines = Segments(count);
            EXPECT_FALSE(system.BindVertexBuffer(&entity));
            // On the client array path nothing is uploaded, so the refusal shows in the return
            // value and the log but not in the state.
            EXPECT_EQ(entity.m_uploadState, vbos ? 2u : 0u);
            EXPECT_EQ(QV3DErrorLog::m_errors.size(), 1u);
        }
        SCOPED_TRACE(testing::Message() << "vbos " << vbos);
        BufferSystem system(vbos);
        QV3DLinesEntity entity;
        entity.m_lines = Segments(4);
        ASSERT_TRUE(system.BindVertexBuffer(&entity));
        Clear();
        system.DoRenderCommands(&entity);
        EXPECT_TRUE(Lit(8, 4));
        EXPECT_TRUE(Lit(8, 12));
        // Drawn as one strip, the end of the first segment would join the start of the second
        // through this pixel.
        EXPECT_FALSE(Lit(8, 8));
        system.DestroyResource(&entity);
        EXPECT_EQ(entity.m_vertexBuffer, 0u);
    }
}

TEST_F(RenderBuffersTest, OverlayItemsNeedWholeTriangles)
{
    for (const bool vbos : {true, false}) {
        SCOPED_TRACE(testing::Message() << "vbos " << vbos);
        QV3DErrorLog::ClearErrors();
        BufferSystem system(vbos);
        QV3DModelEntity2D none;
        // A model with no vertices has no triangle to draw and is refused with one report.
        none.m_model = new Model2D;
        EXPECT_FALSE(system.BindVertexBuffer(&none));
        EXPECT_EQ(QV3DErrorLog::m_errors.size(), 1u);

        QV3DModelEntity2D rect;
        rect.m_model = new Model2D;
        // The matrices are left alone, so these are clip coordinates: x from -1 to 0 is the left
        // half.
        rect.m_model->PushRect(-1, -1, 0, 1, colourRef(1.0f, 1.0f, 1.0f));
        ASSERT_TRUE(system.BindVertexBuffer(&rect));
        EXPECT_EQ(rect.m_uploadState, vbos ? 1u : 0u);
        Clear();
        system.DoRenderCommands(&rect);
        EXPECT_TRUE(Lit(4, 8));
        EXPECT_FALSE(Lit(12, 8));
        system.DestroyResource(&rect);
    }
}

} // namespace rendersystembufferstest
