// A symmetric spinnaker's second half of older-layout panels replaced by mirrored
// copies of the first half, their seam edges built for the other side.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "settings/GlobalSettings.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testsupport::SamePath;

namespace {

using Line = std::vector<Point2d>;

// A square gore 1000 on a side shifted by x0, its right edge built with a radial seam.
class Gore : public RadialPanel2d {
public:
    explicit Gore(double x0)
    {
        seamData.radialSeam = 30;
        Cut(BOTTOM, {{x0, 0}, {x0 + 1000, 0}});
        Cut(LEFT, {{x0, 0}, {x0, 1000}});
        Cut(TOP, {{x0, 1000}, {x0 + 1000, 1000}});
        Cut(RIGHT, {{x0 + 1000, 0}, {x0 + 1000, 1000}});
        build_right();
    }

private:
    void Cut(int slot, const Line& l)
    {
        auto* a = new Point2d[l.size()];
        std::copy(l.begin(), l.end(), a);
        SetCut(slot, a, static_cast<int>(l.size()));
    }
};

Line CutLine(Panel2d* p, int slot)
{
    int n = 0;
    Point2d* pts = p->GetCutPoints(slot, n);
    return pts ? Line(pts, pts + n) : Line{};
}

} // namespace

TEST(CSailPanelMirror, SecondHalfBecomesMirroredCopiesOfTheFirst)
{
    testsupport::SettingScope flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    testsupport::SettingScope bottom(&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, true);
    Panel2d* panels[5] = {new Gore(0), new Gore(1000), new Gore(2000), new Gore(3000), new Gore(4000)};
    Panel2d* const odd = panels[4];
    CSailPanel::SymmetricReplace(panels, 5);

    EXPECT_EQ(panels[4], odd);
    for (int i : {2, 3}) {
        auto* copy = dynamic_cast<RadialPanel2d*>(panels[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->GetSpinFlip());
        EXPECT_TRUE(copy->GetFlipped());
    }
    // Mirrored about the source's right cut line: its allowance now lies at x = 0.
    EXPECT_TRUE(SamePath(CutLine(panels[2], RadialPanel2d::RIGHT), {{0, 0}, {0, 1000}}, 1e-9));
    EXPECT_TRUE(SamePath(CutLine(panels[2], RadialPanel2d::LEFT), {{1030, 0}, {1030, 1000}}, 1e-9));
    // The last copy's right edge was cut back and built again before the mirror: the
    // same outline, no corners piled up on the bottom.
    EXPECT_EQ(CutLine(panels[3], RadialPanel2d::BOTTOM).size(), 3u);
    EXPECT_TRUE(SamePath(CutLine(panels[3], RadialPanel2d::LEFT), {{1030, 0}, {1030, 1000}}, 1e-9));
    // The sources stay as they were.
    EXPECT_FALSE(dynamic_cast<RadialPanel2d*>(panels[0])->GetFlipped());
    for (Panel2d* p : panels)
        delete p;
}

TEST(CSailPanelMirror, TooFewOrForeignPanelsChangeNothing)
{
    Panel2d* one[1] = {new Gore(0)};
    Panel2d* const kept = one[0];
    CSailPanel::SymmetricReplace(one, 1);
    CSailPanel::SymmetricReplace(nullptr, 4);
    EXPECT_EQ(one[0], kept);
    delete one[0];

    // A cross panel is no radial panel to mirror: its partner's slot stays as it was.
    Panel2d* mixed[2] = {new CrossPanel2d(), new Gore(0)};
    Panel2d* const partner = mixed[1];
    CSailPanel::SymmetricReplace(mixed, 2);
    EXPECT_EQ(mixed[1], partner);
    EXPECT_FALSE(dynamic_cast<RadialPanel2d*>(mixed[1])->GetFlipped());
    for (Panel2d* p : mixed)
        delete p;
}
