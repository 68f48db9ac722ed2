// The hull's output: the named blocks and faces a mesh writer receives for mono-, cat-
// and trimarans, the beams' tubes, the scene models, and a smoke render in OpenGL.
#include "hull/CHullData.h"
#include "hull/HullGeometry.h"
#include "hull/SceneNode.h"

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/MeshWriter.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records each block's name, the offset it was opened at, its face count and its
// first faces.
class RecordingWriter final : public MeshWriter {
public:
    struct Block {
        std::string name;
        Point3d offset;
        int faces = 0;
        std::vector<std::array<Point3d, 4>> firstFaces;
    };
    std::vector<Block> blocks;
    int open = 0;

    void WritePolyLine(Point3i*, int) override {}
    void StartBlock(CString name, CString layer, Point3d, Point3d) override
    {
        EXPECT_EQ(std::string(name.GetString()), std::string(layer.GetString()));
        blocks.push_back({name.GetString(), m_offset, 0, {}});
        ++open;
    }
    void EndBlock(CString name) override
    {
        EXPECT_EQ(blocks.back().name, name.GetString());
        --open;
    }
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override
    {
        ASSERT_EQ(open, 1);
        Block& blk = blocks.back();
        if (blk.faces++ < 2)
            blk.firstFaces.push_back({a, b, c, d});
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Block& b : blocks)
            names.push_back(b.name);
        return names;
    }
};

void ExpectPoint(const Point3d& actual, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(actual.x, x);
    EXPECT_DOUBLE_EQ(actual.y, y);
    EXPECT_DOUBLE_EQ(actual.z, z);
}

RecordingWriter Written(int type, real_boat_data::COACH_LAYOUT layout, double shift)
{
    CHullData hull;
    hull.SetBoat(real_boat_data(type, 0, layout));
    hull.SetDirty();
    RecordingWriter w;
    hull.DrawMesh(w, shift);
    EXPECT_EQ(w.GetOffset().x, 0.0);
    return w;
}

} // namespace

TEST(HullDrawTest, MonohullBlocksAndTheirFaces)
{
    const RecordingWriter w = Written(1, real_boat_data::COACH_PER_HULL, 0.0);
    ASSERT_EQ(w.Names(), (std::vector<std::string>{"Deck1", "Hull1", "CoachRoof1"}));
    for (const RecordingWriter::Block& b : w.blocks)
        ExpectPoint(b.offset, 0, 0, 0);
    // Per side: 4 deck patches of 6 x 24 cells, 6 hull patches of 32 x 30, 8 roof
    // patches of 4 x 12; and the mirror image.
    EXPECT_EQ(w.blocks[0].faces, 2 * 4 * 6 * 24);
    EXPECT_EQ(w.blocks[1].faces, 2 * 6 * 32 * 30);
    EXPECT_EQ(w.blocks[2].faces, 2 * 8 * 4 * 12);

    // The faces of a cell: P(i, j), P(i, j+1), P(i+1, j), P(i+1, j+1) of the patch grid.
    real_hull_data h;
    h.UpdatePoints();
    HullGeometry g;
    g.build(h);
    int nu = 0;
    int nv = 0;
    std::unique_ptr<Point3i[]> grid(g.deckPatches[0]->Evaluate(0.0, 1.0 / 6, 0.0, 1.0 / 24, &nu, &nv));
    ASSERT_EQ(nu, 7);
    ASSERT_EQ(nv, 25);
    const auto& face = w.blocks[0].firstFaces[1]; // cell (0, 1)
    const int corners[4] = {1, 2, nv + 1, nv + 2};
    for (int k = 0; k < 4; ++k)
        ExpectPoint(face[k], grid[corners[k]].x, grid[corners[k]].y, grid[corners[k]].z);
}

TEST(HullDrawTest, CatamaranAndTrimaranBlocksInOrder)
{
    const RecordingWriter cat = Written(2, real_boat_data::COACH_PER_HULL, 0.0);
    ASSERT_EQ(cat.Names(), (std::vector<std::string>{"Deck1", "Hull1", "Deck2", "Hull2", "CoachRoof1", "CoachRoof2",
                                                      "Beam1", "Beam2"}));
    ExpectPoint(cat.blocks[0].offset, 0, 110000, 0);
    ExpectPoint(cat.blocks[3].offset, 0, -110000, 0);
    ExpectPoint(cat.blocks[4].offset, 0, 110000, 0);
    ExpectPoint(cat.blocks[5].offset, 0, -110000, 0);

    const RecordingWriter single = Written(2, real_boat_data::COACH_SINGLE_BY_TYPE, 0.0);
    ASSERT_EQ(single.blocks[4].name, "CoachRoof1");
    ExpectPoint(single.blocks[4].offset, 0, 0, 0);
    EXPECT_EQ(single.blocks[5].name, "Beam1");

    const RecordingWriter tri = Written(3, real_boat_data::COACH_PER_HULL, 0.0);
    ASSERT_EQ(tri.Names(),
              (std::vector<std::string>{"Deck1", "Hull1", "Deck2", "Hull2", "Deck3", "Hull3", "CoachRoof1",
                                        "CoachRoof2", "CoachRoof3", "Beam1", "Beam2", "Beam3", "Beam4"}));
    ExpectPoint(tri.blocks[2].offset, 10000, 374000, 0);
    ExpectPoint(tri.blocks[4].offset, 10000, -374000, 0);
    // A main hull of 15 patches' worth: 4 deck patches, and the float's 6 hull patches.
    EXPECT_EQ(tri.blocks[5].faces, 2 * 6 * 32 * 30);
}

TEST(HullDrawTest, HullsTakeTheShiftTruncatedAndBeamsAsItIs)
{
    const RecordingWriter w = Written(2, real_boat_data::COACH_PER_HULL, 0.7);
    EXPECT_EQ(w.blocks[0].offset.x, 0.0);
    EXPECT_EQ(w.blocks[4].offset.x, 0.0);
    EXPECT_EQ(w.blocks[6].offset.x, 0.7);
    const RecordingWriter far = Written(1, real_boat_data::COACH_PER_HULL, 2.9);
    EXPECT_EQ(far.blocks[0].offset.x, 2.0);
}

TEST(HullDrawTest, BeamTubeStandsAcrossTheBeamAndTheMirroredEndIsWrittenBack)
{
    CHullData hull;
    real_boat_data cat(2, 0, real_boat_data::COACH_PER_HULL);
    cat.beamList[0].End2 = Point3d(1, 2, 3); // out of step with its mirror
    hull.SetBoat(cat);
    hull.SetDirty();
    RecordingWriter w;
    hull.DrawMesh(w, 0.0);
    EXPECT_EQ(hull.GetBoat().beamList[0].End2.y, -130000.0);
    const RecordingWriter::Block& beam = w.blocks[6];
    EXPECT_EQ(beam.faces, 32);
    // Section 9000 wide fore and aft (Ywidth as w1) and 4500 high; the beam runs in y,
    // so the section is not turned. The first point of the oval is (w1/2, 0).
    const auto& f = beam.firstFaces[0];
    ExpectPoint(f[0], 216000 + 4500, 130000, 46000);
    ExpectPoint(f[1], 216000 + 4500, -130000, 46000);
    const double a = 3.14159265358979 / 16; // the oval's step
    EXPECT_NEAR(f[2].x, 216000 + 4500 * std::cos(a), 1e-6);
    EXPECT_NEAR(f[2].z, 46000 + 2250 * std::sin(a), 1e-6);
    EXPECT_DOUBLE_EQ(f[2].y, 130000);
}

TEST(HullDrawTest, SceneGeometryByIndex)
{
    CHullData hull;
    Model3D none;
    hull.GetHullGeometry(none, -1);
    hull.GetHullGeometry(none, 1);
    hull.GetCoachGeometry(none, 1);
    EXPECT_TRUE(none.Faces().empty());

    Model3D sides;
    hull.GetHullGeometry(sides, 0);
    EXPECT_EQ(sides.Faces().size(), 6u * 32 * 32 * 2 * 2);
    Model3D deck;
    hull.GetDeckGeometry(deck, 0);
    EXPECT_EQ(deck.Faces().size(), 4u * 12 * 24 * 2 * 2);

    CHullData tri;
    tri.SetBoat(real_boat_data(3, 0, real_boat_data::COACH_PER_HULL));
    tri.SetDirty();
    Model3D beams;
    tri.GetBeamGeometry(beams);
    // Two beams, each again mirrored: tubes of one segment between two 33-point rings,
    // capped at both ends by fans of 32 faces.
    EXPECT_EQ(beams.Faces().size(), 4u * (32 * 2 + 2 * 32));

    // Five hulls and only two rail sets: the hulls without one get no rail.
    CHullData five;
    five.SetBoat(real_boat_data(5, 100000, real_boat_data::COACH_PER_HULL));
    five.SetDirty();
    five.GetStanchions(0).SetNumStanchions(1);
    Model3D model;
    LineList3D lines;
    five.GetStanchionGeometry(model, lines, 2);
    EXPECT_TRUE(model.Faces().empty());
    five.GetStanchionGeometry(model, lines, 0);
    EXPECT_FALSE(model.Faces().empty());
}

TEST(HullDrawTest, ImportedHullWritesNothing)
{
    CHullData hull;
    RecordingWriter w;
    hull.DrawMesh(w, 0.0);
    ASSERT_FALSE(w.blocks.empty());
    // Only through an archive can a hull become imported in this build.
    std::vector<BYTE> bytes;
    {
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        ar.SerializeClass(RUNTIME_CLASS(CHullData));
        ar << false;
        CRuntimeClass* fh = CRuntimeClass::FromName("Filehandler_3dm");
        ASSERT_NE(fh, nullptr);
        ar.WriteClass(fh);
        ar << 1.0 << 0 << 0 << 0 << 0.0 << CString("") << 0;
        ar.Close();
        bytes = mem.Bytes();
    }
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive in(&mem, CArchive::load);
    hull.Serialize(in);
    RecordingWriter none;
    hull.DrawMesh(none, 0.0);
    EXPECT_TRUE(none.blocks.empty());
}

class HullGlTest : public GlTest {};

TEST_F(HullGlTest, MonohullRendersItsDeckAndCoachRoof)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Plan view, looking down: x -1 m to 11 m, y -3 m to 3 m.
    glOrtho(-100000, 1100000, -300000, 300000, -1000000, 1000000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    CHullData hull;
    hull.GetStanchions(0).SetNumStanchions(2);
    hull.GetStanchions(0).GetStanchion(1)->SetPositionX(700000);
    hull.DrawGL();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const platform::RgbaImage image = ReadPixels();
    auto at = [&](double x, double y) {
        const int px = static_cast<int>((x + 100000) / 1200000 * Width());
        const int py = static_cast<int>((y + 300000) / 600000 * Height());
        return image.At(px, Height() - 1 - py);
    };
    const std::uint8_t* deck = at(850000, 60000);
    EXPECT_NEAR(deck[0], 128, 3);
    EXPECT_NEAR(deck[1], 128, 3);
    EXPECT_NEAR(deck[2], 128, 3);
    const std::uint8_t* roof = at(460000, 0);
    EXPECT_NEAR(roof[0], 0, 3);
    EXPECT_NEAR(roof[1], 77, 3);
    EXPECT_NEAR(roof[2], 38, 3);
    const std::uint8_t* water = at(-80000, 280000);
    EXPECT_EQ(water[0] + water[1] + water[2], 0);

    hull.SetWireframes(true);
    hull.DrawGL();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HullGlTest, ATrimaranWithMoreHullsThanRailSetsDraws)
{
    CHullData hull;
    hull.SetBoat(real_boat_data(5, 100000, real_boat_data::COACH_PER_HULL));
    hull.SetDirty();
    hull.DrawGL();
    CHullData tri;
    tri.SetBoat(real_boat_data(3, 0, real_boat_data::COACH_SINGLE_BY_TYPE));
    tri.SetDirty();
    tri.DrawGL();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HullGlTest, SceneNodesDrawTheirChildrenAndFreeThem)
{
    struct Counter : SceneDrawable {
        int* draws;
        int* freed;
        Counter(int* d, int* f) : draws(d), freed(f) {}
        ~Counter() override { ++*freed; }
        void draw() override { ++*draws; }
    };
    int draws = 0;
    int freed = 0;
    {
        SceneNode root;
        root.SetDrawable(new Counter(&draws, &freed));
        auto* child = new SceneNode;
        child->SetDrawable(new Counter(&draws, &freed));
        child->SetTranslation(1, 2, 3);
        root.AddChild(child);
        root.draw();
    }
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(freed, 2);
}
