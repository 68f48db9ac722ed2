// The sail drawn in OpenGL on the reference boat: the display list compiled only after
// a change, the post before the drawing, the matrix stack, clip plane and colour
// material left as found, chords once per section, the sheet lines, and the girth line.
#include "sail/CBasicSail.h"

#include "BuiltReferenceSail.h"
#include "ReferenceDesigns.h"
#include "geometry/curves/LuffCurve.h"
#include "platform/CapturingHostMessageSink.h"
#include "platform/CapturingMessageSink.h"
#include "platform/HostMessages.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "sail/details/CSailReefPoint.h"
#include "support/GlFixture.h"

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace drawgl_test {

using referencedesigns::SailKind;

GLint Levels()
{
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

// A host with a main window that records the posts.
struct MainWindowHost {
    platform::CapturingHostMessageSink host;
    CWinApp app{"SailViews"};
    CWnd frame{platform::NewWindowHandle()};
    MainWindowHost() { app.m_pMainWnd = &frame; }
    size_t Posts()
    {
        platform::DispatchPostedMessages();
        return host.Posted().size();
    }
};

class SailDrawGl : public GlTest {
protected:
    // +-kReach model units on every axis about the rig's foot.
    static constexpr double kReach = 3e6;

    // The drawn line segments with both ends in model coordinates.
    std::vector<std::array<Point3d, 2>> ModelLines(const std::function<void()>& draw)
    {
        std::vector<std::array<Point3d, 2>> out;
        const auto model = [&](const GLfloat* v) {
            return Point3d((v[0] / Width() * 2.0 - 1.0) * kReach, (v[1] / Height() * 2.0 - 1.0) * kReach,
                           -(v[2] * 2.0 - 1.0) * kReach);
        };
        for (const Segment& s : DrawnLines(draw, kReach))
            out.push_back({model(&s[0]), model(&s[7])});
        return out;
    }
    void ShowOnly(CBasicSail& sail)
    {
        for (auto show : {&CBasicSail::ShowSurface, &CBasicSail::ShowMesh, &CBasicSail::ShowSections,
                          &CBasicSail::ShowChords, &CBasicSail::ShowVerticals, &CBasicSail::ShowSheetLines,
                          &CBasicSail::ShowBattens, &CBasicSail::ShowPanels, &CBasicSail::ShowSeams,
                          &CBasicSail::ShowPatches, &CBasicSail::ShowDetails, &CBasicSail::ShowTangents,
                          &CBasicSail::ShowGeodesics})
            (sail.*show)(false);
        sail.ShowPatchesOutlines(false);
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

// The list is compiled once per change: the second call neither draws nor posts; a
// display change compiles it again and posts once. A list being compiled by the caller
// is not ended by the sail.
TEST_F(SailDrawGl, DisplayListIsCompiledOnlyAfterAChange)
{
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    sail->ShowSurface(true);
    sail->ShowSections(true);
    MainWindowHost host;
    CGLEnabledView::CGLDispList* list = sail->GetGLDispList(nullptr, true, false);
    ASSERT_EQ(list, sail->GetGLDisplayList());
    ASSERT_NE(list->GetListId(), 0u);
    EXPECT_TRUE(glIsList(list->GetListId()));
    EXPECT_FALSE(sail->IsViewDirty());
    EXPECT_TRUE(sail->GetExtraDirty());
    EXPECT_EQ(host.Posts(), 1u);
    const GLuint id = list->GetListId();
    EXPECT_TRUE(DrawnPrimitives([&] { EXPECT_EQ(sail->GetGLDispList(nullptr, true, false), list); }).empty());
    EXPECT_EQ(host.Posts(), 1u);
    sail->Set3DScale(2.0);
    sail->GetGLDispList(nullptr, true, false);
    EXPECT_EQ(host.Posts(), 2u);
    EXPECT_EQ(list->GetListId(), id);
    // Replayed, the list draws the sail.
    EXPECT_FALSE(DrawnPrimitives([&] { glCallList(id); }).empty());

    const GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);
    sail->Set3DScale(1.0);
    sail->GetGLDispList(nullptr, true, false);
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    EXPECT_EQ(static_cast<GLuint>(compiling), outer);
    glEndList();
    glGetError();
}

// With notify the post comes first, also when nothing changed; the stack, clip plane 0
// and colour material are left as found, a reef shown included, and normalising leaves
// only the older views' scale and centring on the caller's matrix.
TEST_F(SailDrawGl, DrawingLeavesTheStateAsFoundButTheNormalisation)
{
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    sail->GetReefingPoints().push_back(new CSailReefPoint(15.0, 18.0, 4, 0, 0));
    sail->SetDisplayReefingPoint(0);
    sail->ShowSurface(true);
    sail->ShowDetails(true);
    MainWindowHost host;
    sail->SetViewDirty(false);
    glLoadIdentity();
    const GLint depth = Levels();
    sail->DrawGL(nullptr, nullptr, 1.0, true, false, true);
    EXPECT_EQ(host.Posts(), 1u);
    EXPECT_EQ(host.host.Posted()[0].lParam, reinterpret_cast<LPARAM>(sail.get()));
    EXPECT_EQ(Levels(), depth);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    sail->DrawGL(nullptr, nullptr, 1.0, true, false, false);
    EXPECT_EQ(host.Posts(), 1u);

    sail->DrawGL(nullptr, nullptr, 1.0, true, true, false);
    EXPECT_EQ(Levels(), depth);
    std::array<double, 16> got{};
    glGetDoublev(GL_MODELVIEW_MATRIX, got.data());
    glLoadIdentity();
    sail->TranslateScaleGL();
    std::array<double, 16> want{};
    glGetDoublev(GL_MODELVIEW_MATRIX, want.data());
    for (size_t i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
}

// Chords need the sections shown, and the sail's own chord lines come once per section.
TEST_F(SailDrawGl, ChordsComeOnlyWithSectionsOncePerSection)
{
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    ShowOnly(*sail);
    sail->ShowChords(true);
    const auto count = [&] { return ModelLines([&] { sail->DrawGL(nullptr, nullptr, 1.0, true, false, false); }).size(); };
    EXPECT_EQ(count(), 0u);
    sail->ShowSections(true);
    const size_t with = count();
    sail->ShowChords(false);
    const size_t without = count();
    const size_t sections = sail->GetSections().size();
    ASSERT_GT(sections, 2u);
    // Per section: its chord and the main's two chord lines.
    EXPECT_EQ(with - without, 3 * sections);
}

// The chord lines of each kind: two for a main-like sail, three through a gaff's
// throat or with a gaff low's head, none for the kinds without a name.
TEST_F(SailDrawGl, ChordLinesFollowTheSailKind)
{
    const struct {
        SailKind kind;
        size_t lines;
    } cases[] = {{SailKind::Main, 2},     {SailKind::Genoa, 2},   {SailKind::Spinnaker, 2},   {SailKind::Asym, 2},
                 {SailKind::GaffMain, 3}, {SailKind::GaffLow, 3}, {SailKind::GaffTopsail, 2}, {SailKind::Dhow, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        EXPECT_EQ(ModelLines([&] { sail->DrawChordsGL(); }).size(), c.lines);
    }
    CBasicSail unnamed;
    unnamed.SetSailType(static_cast<CBasicSail::SailType_t>(6));
    EXPECT_TRUE(ModelLines([&] { unnamed.DrawChordsGL(); }).empty());
}

// A genoa's lead: the surface path in black, then the red line from its luff point by
// the clew to the deck; both end at z = 0 of the sail's own frame.
TEST_F(SailDrawGl, GenoaSheetLineRunsOnToTheDeck)
{
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Genoa);
    ShowOnly(*sail);
    sail->ShowSheetLines(true);
    std::vector<Segment> drawn = DrawnLines([&] { sail->DrawGL(nullptr, nullptr, 1.0, true, false, false); }, kReach);
    ASSERT_GE(drawn.size(), 3u);
    // The red strip is the last two segments.
    const Segment& last = drawn.back();
    EXPECT_EQ(last[3], 1.0f);
    EXPECT_EQ(last[4], 0.0f);
    EXPECT_EQ(drawn[0][3], 0.0f);
    const std::vector<std::array<Point3d, 2>> lines =
        ModelLines([&] { sail->DrawGL(nullptr, nullptr, 1.0, true, false, false); });
    Point3i clew;
    Point3i tack;
    const MyMatrix back = (sail->GetSailAlignmentGL(true, clew, tack, true) * sail->GetSetbackGL()).inverse();
    const Point3d end = back * lines.back()[1];
    EXPECT_NEAR(end.z, 0.0, 2.0);
    const Point3d clewAt = back * lines.back()[0];
    EXPECT_NEAR((clewAt - Point3d(sail->GetClewSurface())).norm(), 0.0, 4.0);
}

// A symmetric spinnaker shown on starboard tack has no placed clew: its sheet starts
// at the rig's origin; on port it starts at the placed clew.
TEST_F(SailDrawGl, StarboardSpinnakerSheetStartsAtTheOrigin)
{
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Spinnaker);
    boat.rig->SetSpinDist(800000);
    boat.rig->SetSpinOffset(250000);
    boat.rig->SetSpinHeightWater(60000);
    ASSERT_NE(boat.rig->GetSpinSheetPoint(), Point3i());
    ShowOnly(*sail);
    sail->ShowSheetLines(true);
    sail->SetShowStarboardTack(true);
    std::vector<std::array<Point3d, 2>> lines =
        ModelLines([&] { sail->DrawGL(nullptr, nullptr, 1.0, true, false, false); });
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(lines[0][0].norm(), 0.0, 4.0);
    EXPECT_NEAR((lines[0][1] - Point3d(boat.rig->GetSpinSheetPoint())).norm(), 0.0, 4.0);
    sail->SetShowStarboardTack(false);
    lines = ModelLines([&] { sail->DrawGL(nullptr, nullptr, 1.0, true, false, false); });
    Point3i clew;
    Point3i tack;
    sail->GetSailAlignmentGL(true, clew, tack, true);
    EXPECT_NEAR((lines[0][0] - Point3d(clew)).norm(), 0.0, 4.0);
}

// The half girth runs to the sail's half-leech point; a sail whose luff the girth's
// plane misses shows the error box and draws nothing.
TEST_F(SailDrawGl, GirthLineEndsAtTheLeechPointOrReportsAMissedLuff)
{
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    std::vector<std::array<Point3d, 2>> lines;
    EXPECT_EQ(sail->DrawGirthGL(0.5), 0);
    lines = ModelLines([&] { sail->DrawGirthGL(0.5); });
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR((lines.back()[1] - Point3d(sail->GetHalfLeechPoint())).norm(), 0.0, 50.0);
    EXPECT_FALSE(ModelLines([&] { sail->DrawGirthGL(0.4); }).empty());

    platform::CapturingMessageSink boxes;
    // The luff's pieces are lent out for the call: without them nothing is met.
    std::list<BezierCurve*> pieces;
    pieces.swap(sail->GetLuffBCurve().GetCurve());
    EXPECT_TRUE(ModelLines([&] { EXPECT_EQ(sail->DrawGirthGL(0.5), 0); }).empty());
    pieces.swap(sail->GetLuffBCurve().GetCurve());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, CString("Error!!"));
    EXPECT_EQ(boxes.Last().caption, CString("CBasicSail::DrawGirthGL() : Could not find luff point"));
    EXPECT_EQ(boxes.Last().type, MB_ICONERROR);
}

} // namespace drawgl_test
