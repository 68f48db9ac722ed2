// Seam ends of an older-layout panel dragged in its 2D editor: along an edge and round
// a corner onto the next one, held between the neighbouring seams, mirrored on a
// symmetric spinnaker, and snapped onto the ends they meet, on a square panel 1000
// model units across drawn at one pixel per unit.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/panelSelectPoint.h"
#include "sail/CBasicSail.h"

#include "LegacyPanelEditing.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace legacyediting;

void Drag(CSailPanel& panel, panelSelectPoint& h, int x, int z, int part = 0)
{
    panel.UpdateUI(kOrigin, 1.0, &h, Mouse(x, z), false, part);
}

constexpr int kTopPick = panelSelectPoint::topEdge;
constexpr int kBottomPick = panelSelectPoint::bottomEdge;
constexpr int kLeftPick = panelSelectPoint::leftEdge;
constexpr int kRightPick = panelSelectPoint::rightEdge;

} // namespace

// An end slides along its edge; pushed past either end of it, it goes round the corner
// onto the next edge, where the position found is taken without a second hop.
TEST(CSailPanelEditTest, EndsSlideAlongTheirEdgeAndHopTheCornerAtEitherEnd)
{
    struct Case {
        Ends seam;
        int kind;
        int x, z;
        int kindAfter;
        Ends after;
    };
    const Case cases[] = {
        {{50, 50, 0, 0}, kTopPick, 300, 900, kTopPick, {30, 50, 0, 0}},
        // Past the upper boundary's last point: onto the leech at the mouse's height.
        {{50, 50, 0, 0}, kTopPick, 1200, 400, kRightPick, {0, 50, 0, 40}},
        {{50, 50, 0, 0}, kTopPick, 1200, 1200, kRightPick, {0, 50, 0, 100}},
        {{50, 50, 0, 0}, kTopPick, -50, 700, kLeftPick, {0, 50, 70, 0}},
        // Below the luff's first point: onto the lower boundary.
        {{0, 0, 60, 40}, kLeftPick, 300, -50, kBottomPick, {0, 30, 0, 40}},
        {{0, 0, 60, 40}, kLeftPick, 200, 1100, kTopPick, {20, 0, 0, 40}},
        {{0, 50, 0, 40}, kBottomPick, 1300, 80, kRightPick, {0, 0, 0, 8}},
        {{0, 0, 60, 40}, kRightPick, 900, -1, kBottomPick, {0, 90, 60, 0}},
    };
    for (const Case& c : cases) {
        auto panel = EditPanel(CSailPanel::radial, 2, 0, {c.seam});
        panelSelectPoint h = Handle(c.kind, 0);
        Drag(*panel, h, c.x, c.z);
        SCOPED_TRACE(testing::Message() << c.kind << " to " << c.x << ", " << c.z);
        EXPECT_EQ(h.edge_kind, c.kindAfter);
        EXPECT_EQ(At(*panel, 0), c.after);
        const Ends& a = c.after;
        const double onEdge = c.kindAfter == kTopPick ? a[0] : c.kindAfter == kBottomPick ? a[1] : c.kindAfter == kLeftPick ? a[2] : a[3];
        EXPECT_EQ(h.edge_position, onEdge);
    }
}

TEST(CSailPanelEditTest, HandlesWithoutTheirSeamAreIgnored)
{
    auto panel = EditPanel(CSailPanel::radial, 2, 0, {{50, 50, 0, 0}});
    for (const int k : {-1, 1}) {
        panelSelectPoint h = Handle(kTopPick, k);
        Drag(*panel, h, 300, 900);
        EXPECT_EQ(h.edge_kind, kTopPick);
    }
    // A bi-radial panel's handle k is seam k + 1.
    auto split = EditPanel(CSailPanel::biRadial, 1, 1, {{50, 50, 0, 0}});
    panelSelectPoint h = Handle(kTopPick, 0);
    Drag(*split, h, 300, 900, 1);
    EXPECT_EQ(At(*panel, 0), (Ends{50, 50, 0, 0}));
    EXPECT_EQ(At(*split, 0), (Ends{50, 50, 0, 0}));
}

// A dragged end stays between its neighbours' ends on that edge; with the limits the
// wrong way round (the leech-side part counts from its far end) they are exchanged.
TEST(CSailPanelEditTest, EndsStayBetweenTheNeighbouringSeams)
{
    struct Case {
        int x;
        double top;
    };
    for (const Case& c : {Case{700, 40}, Case{100, 20}, Case{350, 35}}) {
        auto panel = EditPanel(CSailPanel::radial, 4, 0, {{20, 20, 0, 0}, {30, 30, 0, 0}, {40, 40, 0, 0}});
        panelSelectPoint h = Handle(kTopPick, 1);
        Drag(*panel, h, c.x, 900);
        EXPECT_EQ(At(*panel, 1)[0], c.top) << c.x;
    }
    // Part 2's first seam: no seam before it, the next one's top at 30: 30 to 100.
    for (const Case& c : {Case{600, 30}, Case{900, 80}}) {
        auto panel = EditPanel(CSailPanel::biRadial, 2, 3,
                               {{50, 50, 0, 0}, {50, 50, 0, 0}, {60, 60, 0, 0}, {30, 30, 0, 0}});
        panelSelectPoint h = Handle(kTopPick, 1);
        Drag(*panel, h, c.x, 900, 2);
        EXPECT_EQ(At(*panel, 2)[0], c.top) << c.x;
    }
    // A neighbour whose end lies on the leech counts as lying at the top's far end.
    auto panel = EditPanel(CSailPanel::radial, 3, 0, {{20, 20, 0, 0}, {0, 20, 0, 70}});
    panelSelectPoint h = Handle(kTopPick, 0);
    Drag(*panel, h, 950, 900);
    EXPECT_EQ(At(*panel, 0)[0], 95.0);
}

// On a symmetric spinnaker the seam mirrored about the panel's middle moves too; on
// other sails no other seam does.
TEST(CSailPanelEditTest, SpinnakerEditsMoveTheMirrorSeam)
{
    const std::vector<Ends> seams = {
        {10, 0, 0, 25}, {40, 40, 0, 0}, {50, 50, 0, 0}, {60, 60, 0, 0}, {90, 90, 0, 0}};
    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    auto panel = EditPanel(CSailPanel::radial, 6, 0, seams);
    panel->SetSail(&spinnaker);
    panelSelectPoint h = Handle(kTopPick, 0);
    Drag(*panel, h, 300, 900);
    EXPECT_EQ(At(*panel, 0), (Ends{30, 0, 0, 25}));
    // Top and bottom mirrored, a bottom of 0 becoming 100 with them; the sides copied.
    EXPECT_EQ(At(*panel, 4), (Ends{70, 100, 0, 25}));
    EXPECT_EQ(At(*panel, 2), seams[2]) << "the middle seam is nobody's mirror";

    CBasicSail main;
    auto plain = EditPanel(CSailPanel::radial, 6, 0, seams);
    plain->SetSail(&main);
    h = Handle(kTopPick, 0);
    Drag(*plain, h, 300, 900);
    EXPECT_EQ(At(*plain, 4), seams[4]);

    // A mirror the panel lacks: the standard error, and nothing moved.
    auto short_ = EditPanel(CSailPanel::radial, 8, 0, seams);
    short_->SetSail(&spinnaker);
    h = Handle(kTopPick, 0);
    try {
        Drag(*short_, h, 300, 900);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "invalid vector<T> subscript");
    }
    EXPECT_EQ(At(*short_, 0), seams[0]);
    EXPECT_EQ(h.edge_kind, kTopPick);
}

// A bi-radial spinnaker panel mirrors a part-1 seam into part 2: top and bottom as 100
// minus the value (a 0 stays 0), its mid-seam end on the other side.
TEST(CSailPanelEditTest, BiRadialSpinnakerMirrorsIntoTheOtherPart)
{
    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    auto panel = EditPanel(CSailPanel::biRadial, 3, 3,
                           {{50, 50, 0, 0}, {40, 0, 0, 60}, {70, 70, 0, 0}, {5, 5, 5, 5}, {5, 5, 5, 5}});
    panel->SetSail(&spinnaker);
    panelSelectPoint h = Handle(kTopPick, 0);
    Drag(*panel, h, 100, 900, 1);
    EXPECT_EQ(At(*panel, 1), (Ends{20, 0, 0, 60}));
    EXPECT_EQ(At(*panel, 3), (Ends{80, 0, 60, 0}));
    // From part 2 the mirror is found back in part 1, its mid-seam end on the right.
    h = Handle(kTopPick, 3);
    Drag(*panel, h, 700, 900, 2);
    EXPECT_EQ(At(*panel, 4), (Ends{40, 5, 5, 5}));
    EXPECT_EQ(At(*panel, 2), (Ends{60, 95, 0, 5}));
}

// A snap takes the nearest candidate, searching from -1: only a strictly nearer one
// counts, so a target of 0 takes a candidate only when it is nearer than 1.
TEST(CSailPanelEditTest, EndsSnapOntoTheNearestSeamEndOfTheNeighbour)
{
    struct Case {
        double target;
        std::vector<double> tops;
        double bottom;
    };
    const Case cases[] = {
        {49, {20, 50, 80}, 50},
        {49, {}, 45},
        {0, {1}, 45},
        {0, {0.5, 30}, 0.5},
        {64, {60, 68}, 60},
    };
    for (const Case& c : cases) {
        auto panel = EditPanel(CSailPanel::radial, 2, 0, {{45, 45, 0, 0}});
        std::vector<Ends> below;
        for (double t : c.tops)
            below.push_back({t, t, 0, 0});
        auto lower = EditPanel(CSailPanel::radial, static_cast<int>(below.size()) + 1, 0, below);
        panelSelectPoint h = Handle(kBottomPick, 0, c.target);
        panel->UpdateUISnap(lower.get(), kOrigin, 1.0, &h, Mouse(0, 0), false, 0);
        EXPECT_EQ(At(*panel, 0)[1], c.bottom) << c.target;
        EXPECT_EQ(At(*panel, 0)[0], 45.0);
    }
}

// Bi-radial panels snap over the whole boundary, which their mid seams' tops divide,
// and back into the part; a part of no width keeps its seam.
TEST(CSailPanelEditTest, BiRadialSnapsConvertThroughTheWholeBoundary)
{
    struct Case {
        double mid;
        int part;
        double target;
        bool splitAbove;
        double expected;
    };
    const Case cases[] = {
        // 40 + 0.6 x 50 = 70 over the whole; 69 is nearest; (0.69 - 0.4) / 0.6.
        {40, 2, 50, true, (0.69 - 0.4) / 0.6 * 100.0},
        // 0.4 x 50 = 20 over the whole; the other's part-1 seam 40 x 50 / 100 = 20.
        {40, 1, 50, true, 50},
        // Parts of no width: the ends found (0.5, 99.5) cannot be taken back.
        {0, 1, 50, false, 77},
        {100, 2, 50, false, 77},
    };
    for (const Case& c : cases) {
        auto panel =
            EditPanel(CSailPanel::biRadial, 2, 2, {{c.mid, c.mid, 0, 0}, {77, 77, 0, 0}, {77, 77, 0, 0}});
        // Mid seam at 50: its part-1 seam at 40 is 20 of the whole, its part-2 seam at
        // 38 is 38 x 0.5 + 50 = 69.
        auto above = c.splitAbove
                         ? EditPanel(CSailPanel::biRadial, 2, 2, {{50, 50, 0, 0}, {0, 40, 0, 0}, {0, 38, 0, 0}})
                         : EditPanel(CSailPanel::radial, 3, 0, {{0, 0.5, 0, 0}, {0, 99.5, 0, 0}});
        panelSelectPoint h = Handle(kTopPick, c.part == 1 ? 0 : 1, c.target);
        panel->UpdateUISnap(above.get(), kOrigin, 1.0, &h, Mouse(0, 0), false, c.part);
        EXPECT_NEAR(At(*panel, c.part)[0], c.expected, 1e-9) << c.mid << " " << c.part;
    }
}

// Across the mid seam: a part-1 end on it takes the nearest part-2 end there, and the
// other way round.
TEST(CSailPanelEditTest, EndsOnTheMidSeamSnapToTheOtherPart)
{
    auto panel = EditPanel(CSailPanel::biRadial, 2, 3,
                           {{50, 50, 0, 0}, {40, 0, 0, 33}, {60, 0, 70, 0}, {80, 0, 20, 0}});
    panelSelectPoint h = Handle(kRightPick, 0, 33);
    panel->UpdateUISnap(kOrigin, 1.0, &h, Mouse(0, 0), false, 1);
    EXPECT_EQ(At(*panel, 1)[3], 20.0);
    h = Handle(kLeftPick, 1, 70);
    panel->UpdateUISnap(kOrigin, 1.0, &h, Mouse(0, 0), false, 2);
    EXPECT_EQ(At(*panel, 2)[2], 20.0);
    // The wrong part for the edge: nothing.
    h = Handle(kRightPick, 0, 60);
    panel->UpdateUISnap(kOrigin, 1.0, &h, Mouse(0, 0), false, 2);
    EXPECT_EQ(At(*panel, 1)[3], 20.0);
}
