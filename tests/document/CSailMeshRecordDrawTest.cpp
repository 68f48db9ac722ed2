#include "document/CSailMeshRecord.h"
#include "document/StructuralResults.h"
#include "exchange/AeroResults.h"

#include "support/GlFixture.h"
#include "support/HandMesh.h"

#include "platform/CapturingMessageSink.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kSailDrawExtent = 10.0;

// A 3 x 2 lattice of a genoa, luff along z.
std::unique_ptr<CSailMeshRecord> LatticeRecord()
{
    const std::vector<Point3d> grid = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 4}, {1, 0, 4}, {2, 0, 4}};
    return std::make_unique<CSailMeshRecord>("Genoa", grid.data(), 3, 2, CBasicSail::Genoa);
}

// Looks along +y at the sail: model x right, z up.
void FaceSailXZ() { glRotated(-90.0, 1.0, 0.0, 0.0); }

// The model point of a feedback vertex in that view.
Point3d SailFeedbackPoint(const std::array<GLfloat, 7>& v, int width, int height)
{
    return Point3d((v[0] / (width / 2.0) - 1.0) * kSailDrawExtent, (2.0 * v[2] - 1.0) * kSailDrawExtent,
                   (v[1] / (height / 2.0) - 1.0) * kSailDrawExtent);
}

} // namespace

using CSailMeshRecordDrawTest = GlTest;

TEST_F(CSailMeshRecordDrawTest, AeroMeshIsSheetedAboutTheLuffThenHeeled)
{
    auto record = LatticeRecord();
    // 45 degrees about the luff (+z, right handed) takes the clew from (2, 0, 0) to
    // (sqrt 2, sqrt 2, 0); a heel of 30 then turns it by -30 degrees about x.
    const double r = std::sqrt(2.0);
    struct Case {
        double heel;
        Point3d clew;
    };
    for (const Case c : {Case{0.0, Point3d(r, r, 0)}, Case{30.0, Point3d(r, r * std::cos(0.5235987755982988),
                                                                         -r * std::sin(0.5235987755982988))}}) {
        const auto triangles = DrawnPrimitives([&] {
            FaceSailXZ();
            record->DrawAeroMesh(1.0, 45.0, c.heel, true);
        }, kSailDrawExtent);
        EXPECT_EQ(triangles.size(), 4u) << c.heel; // two quads, each fed back as two triangles
        bool clewFound = false;
        for (const Primitive& t : triangles)
            for (const auto& v : t.vertices)
                clewFound = clewFound || (SailFeedbackPoint(v, Width(), Height()) - c.clew).norm() < 1e-3;
        EXPECT_TRUE(clewFound) << c.heel;
    }

    // Outlined unless filled, with filled polygons and the line width put back.
    GLint mode[2] = {0, 0};
    GLfloat width = 0.0f;
    const auto outlined = DrawnPrimitives([&] {
        record->DrawAeroMesh(2.0, 0.0, 0.0, false);
        glGetIntegerv(GL_POLYGON_MODE, mode);
        glGetFloatv(GL_LINE_WIDTH, &width);
    }, kSailDrawExtent);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_EQ(width, 2.0f);
}

TEST_F(CSailMeshRecordDrawTest, SheetHeelRotationTurnsTheMatrixAboutTheTack)
{
    auto record = LatticeRecord();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    record->SheetHeelRotationGL(90.0, 0.0);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // x turns to y about the luff.
    EXPECT_NEAR(m[0], 0.0, 1e-6); // the matrix is kept in floats
    EXPECT_NEAR(m[1], 1.0, 1e-6);
}

// The matrix and the grid's own placement are one transform: a sail heeled 20 degrees
// and sheeted 10 lands on the same points either way.
TEST_F(CSailMeshRecordDrawTest, SheetHeelRotationPlacesTheSailWhereTheGridPlacementDoes)
{
    auto record = LatticeRecord();
    const auto placed = DrawnPrimitives([&] {
        FaceSailXZ();
        record->DrawAeroMesh(1.0, 10.0, 20.0, true);
    }, kSailDrawExtent);
    const auto turned = DrawnPrimitives([&] {
        FaceSailXZ();
        record->SheetHeelRotationGL(10.0, 20.0);
        record->DrawAeroMesh(1.0, 0.0, 0.0, true);
    }, kSailDrawExtent);
    ASSERT_EQ(placed.size(), 4u);
    ASSERT_EQ(turned.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t k = 0; k < placed[i].vertices.size(); ++k)
            EXPECT_LT((SailFeedbackPoint(placed[i].vertices[k], Width(), Height()) -
                       SailFeedbackPoint(turned[i].vertices[k], Width(), Height()))
                          .norm(),
                      1e-3)
                << i << " " << k;
}

TEST_F(CSailMeshRecordDrawTest, StructuralPlotIsCompiledOnceIntoTheRecordList)
{
    auto record = LatticeRecord();
    const testsupport::HandMesh mesh;
    record->SetStructData(mesh);
    const float s[2] = {1.0f, 1.0f};
    record->AddResults(new StructuralResults(4, 2, mesh.GetNodes3d(), s, s, s));
    record->SetSelStruct(0);
    const auto deformed =
        DrawnPrimitives([&] { FaceSailXZ(); record->DrawStructuralResultsGL(StructuralResults::DeformedMesh, 1.0); }, kSailDrawExtent);
    EXPECT_FALSE(deformed.empty());
    const GLuint list = record->GetStructViewList().GetListId();
    EXPECT_NE(list, 0u);
    EXPECT_FALSE(record->GetStructViewList().GetDirty());
    // Drawing again calls the same list.
    const auto again =
        DrawnPrimitives([&] { FaceSailXZ(); record->DrawStructuralResultsGL(StructuralResults::DeformedMesh, 1.0); }, kSailDrawExtent);
    EXPECT_EQ(again.size(), deformed.size());
    EXPECT_EQ(record->GetStructViewList().GetListId(), list);

    // A selection beyond the sets compiles an empty list.
    record->SetSelStruct(5);
    EXPECT_TRUE(
        DrawnPrimitives([&] { FaceSailXZ(); record->DrawStructuralResultsGL(StructuralResults::Mesh, 1.0); }, kSailDrawExtent).empty());
    EXPECT_EQ(glIsList(record->GetStructViewList().GetListId()), GL_TRUE);
}

TEST_F(CSailMeshRecordDrawTest, ListThatCannotBeMadeIsReportedAndDrawsNothing)
{
    platform::CapturingMessageSink boxes;
    auto record = LatticeRecord();
    const testsupport::HandMesh mesh;
    record->SetStructData(mesh);
    // No list can be made between begin and end.
    const auto drawn = DrawnPrimitives([&] {
        glBegin(GL_POINTS);
        record->DrawStructuralResultsGL(StructuralResults::Mesh, 1.0);
        glEnd();
    }, kSailDrawExtent);
    EXPECT_TRUE(drawn.empty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "failed to create display list");
    EXPECT_EQ(record->GetStructViewList().GetListId(), 0u);
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(CSailMeshRecordDrawTest, AeroSetsDrawOnlyWhenTheyFitTheGrid)
{
    auto record = LatticeRecord();
    const std::vector<Point3d> grid = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 4}, {1, 0, 4}, {2, 0, 4}};
    const std::vector<double> values = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    auto* fits = new AeroResults(grid.data(), values.data(), 3, 2);
    const Point3d wake[2] = {{3, 0, 1}, {5, 0, 1}};
    fits->SetWakeLines(wake, 2);
    record->AddAeroResults(fits);
    record->AddAeroResults(new AeroResults(grid.data(), values.data(), 2, 3)); // another grid's shape

    // The wake: the filled lattice (two quads) and one wake quad, each fed back as two
    // triangles.
    EXPECT_EQ(DrawnPrimitives([&] { FaceSailXZ(); record->DrawWakeGL(0, 1.0); }, kSailDrawExtent).size(), 6u);
    EXPECT_TRUE(DrawnPrimitives([&] { FaceSailXZ(); record->DrawWakeGL(1, 1.0); }, kSailDrawExtent).empty());
    EXPECT_TRUE(DrawnPrimitives([&] { FaceSailXZ(); record->DrawWakeGL(2, 1.0); }, kSailDrawExtent).empty());
    // The coefficient lines: one strip of two segments per grid row over the outlines.
    const auto coefficients = DrawnPrimitives([&] { FaceSailXZ(); record->DrawAeroPCoeffGL(0, 0.0, 0.5, 1.0); }, kSailDrawExtent);
    int lines = 0;
    for (const Primitive& p : coefficients)
        lines += (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) ? 1 : 0;
    EXPECT_GE(lines, 4);
    EXPECT_TRUE(DrawnPrimitives([&] { FaceSailXZ(); record->DrawAeroPCoeffGL(1, 0.0, 0.5, 1.0); }, kSailDrawExtent).empty());
    EXPECT_TRUE(DrawnPrimitives([&] { FaceSailXZ(); record->DrawAeroPForceGL(1); }, kSailDrawExtent).empty());
}
