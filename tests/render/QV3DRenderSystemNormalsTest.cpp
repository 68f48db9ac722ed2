// The normals debugging aid draws the same red lines on both paths; the core path has
// no immediate mode, so it draws them with its line pass and program.
#include "render/QV3DRenderSystem.h"

#include "render/Model3D.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"
#include "support/RenderPathFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace rendersystemnormalstest {

class RenderNormalsTest : public testsupport::RenderPathTest {};

// NDC y of the centre of pixel row k.
constexpr float RowY(int k)
{
    return (static_cast<float>(k) + 0.5f) / (testsupport::RenderPathTest::kSide / 2.0f) - 1.0f;
}

TEST_P(RenderNormalsTest, RedLinesRunFromEachVertexAlongItsNormal)
{
    // Two vertices facing right at x = -0.5 (pixel column 4) on rows 4 and 10, one
    // facing left at x = 0.25 (column 10) on row 13.
    QV3DModelResource resource;
    resource.m_id = 1;
    resource.m_model = new Model3D;
    resource.m_model->Vertices() = {{Point3f(-0.5f, RowY(10), 0), Point3f(1, 0, 0), Point2f(0, 0)},
                                    {Point3f(-0.5f, RowY(4), 0), Point3f(1, 0, 0), Point2f(0, 0)},
                                    {Point3f(0.25f, RowY(13), 0), Point3f(-1, 0, 0), Point2f(0, 0)}};
    resource.m_model->Faces() = {{1, 2, 0}};
    QV3DSceneGraph graph;
    graph.UpdateSceneGraph({}, {});
    QV3DModelEntity entity;
    entity.m_resource = &resource;
    entity.m_node = graph.GetRootNode();
    const std::vector<QV3DModelEntity*> entities{&entity};
    // The second call names no entity and is passed over.
    const std::vector<QV3DDrawCall> calls{{0, 1, 0, 0, 0}, {0, 1, 0, 0, 7}};

    std::unique_ptr<QV3DShader> lines;
    if (Core()) {
        lines.reset(owner->CreateShader(Lines));
        ASSERT_EQ(lines->m_state, 1) << lines->m_errorText;
    }
    owner->ClearBuffer(0, 0, 0, 1);
    owner->InitViewport(camera);
    owner->ActivateShader(lines.get(), camera);
    owner->RenderNormals(entities, calls);
    constexpr std::array<int, 4> red{255, 0, 0, 255}, black{0, 0, 0, 255};
    struct Probe {
        int x, y;
        std::array<int, 4> colour;
    };
    const Probe probes[] = {
        {2, 10, black}, {12, 10, red}, {2, 4, black}, {12, 4, red}, {2, 13, red}, {14, 13, black},
        {6, 8, black}, // inside the triangle: the mesh itself is not drawn
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    if (Core()) {
        // Without a program the core path reports it and draws nothing.
        owner->ActivateShader(nullptr, camera);
        owner->ClearBuffer(0, 0, 0, 1);
        owner->RenderNormals(entities, calls);
        EXPECT_EQ(Pixel(12, 10), black);
        ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
        EXPECT_EQ(QV3DErrorLog::m_errors[0], CString("Application Error: No active shader in GL3"));
        owner->DeleteShader(lines.get());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RenderNormalsTest, ::testing::Values(2, 3), testsupport::RenderPathTest::PathName);

} // namespace rendersystemnormalstest
