// The radial seam builders' shared steps as each builder takes them: a taper read from
// the bottom's or the top's record, the throat found on the left or the extra edge,
// and the extra edge's end trimmed onto the neighbour on either side of its corner.
#include "cutting/panels/RadialPanel2d.h"

#include "support/HandCutRadialPanel.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::SamePath;

namespace {

using Line = std::vector<Point2d>;
using P = RadialPanel2d;

class CornerPanel : public testsupport::HandCutRadialPanel {
public:
    CPanelSeamData& Seams() { return seamData; }
    void Excess(double luffW, double gaffW, double footW)
    {
        luffExcess = luffW;
        gaffExcess = gaffW;
        footExcess = footW;
    }
    void LeftExtra(int n) { nLeftExtra = n; }
    void BottomExtra(int n) { nBottomExtra = n; }
    void LeftRun(const std::vector<Point3i>& run) { edge1 = run; }
    void Seam(int slot, const Line& l)
    {
        auto* a = new Point2d[l.size()];
        std::copy(l.begin(), l.end(), a);
        seams.Set(slot, a, static_cast<int>(l.size()));
    }
    using RadialPanel2d::build_bottom;
    using RadialPanel2d::build_extra;
    using RadialPanel2d::build_left;
    using RadialPanel2d::build_top;
};

// A linear taper over the whole seam.
CPanelSeamTaper Taper(int width)
{
    CPanelSeamTaper t;
    t.width = width;
    return t;
}

} // namespace

TEST(RadialPanel2dSeamCorners, EachEdgeTakesItsOwnTaperOnItsOwnSide)
{
    // The bottom widens outwards (down) from 20 to 40 and the sides follow it down.
    CornerPanel bottom;
    bottom.SetSeamAssignment(P::BOTTOM, PanelEnums::EXCESS_FOOT);
    bottom.Excess(0, 0, 20);
    bottom.Seams().bottomTaper = Taper(40);
    bottom.Cut(P::BOTTOM, {{0, 0}, {1000, 0}});
    bottom.Cut(P::LEFT, {{0, 0}, {0, 1000}});
    bottom.Cut(P::RIGHT, {{1000, 0}, {1000, 1000}});
    bottom.build_bottom();
    EXPECT_TRUE(SamePath(bottom.CutLine(P::BOTTOM), {{0, -20}, {1000, -40}}));
    EXPECT_TRUE(SamePath(bottom.CutLine(P::LEFT), {{0, -20}, {0, 0}, {0, 1000}}));
    EXPECT_TRUE(SamePath(bottom.CutLine(P::RIGHT), {{1000, -40}, {1000, 0}, {1000, 1000}}));

    // The top takes its own record's taper, upwards.
    CornerPanel top;
    top.SetSeamAssignment(P::TOP, PanelEnums::EXCESS_GAFF);
    top.Excess(0, 20, 0);
    top.Seams().topTaper = Taper(40);
    top.Seams().bottomTaper = Taper(80);
    top.Cut(P::TOP, {{0, 1000}, {1000, 1000}});
    top.Cut(P::LEFT, {{0, 0}, {0, 1000}});
    top.Cut(P::RIGHT, {{1000, 0}, {1000, 1000}});
    top.build_top();
    EXPECT_TRUE(SamePath(top.CutLine(P::TOP), {{0, 1020}, {1000, 1040}}));
    EXPECT_TRUE(SamePath(top.CutLine(P::LEFT), {{0, 0}, {0, 1000}, {0, 1020}}));
    EXPECT_TRUE(SamePath(top.CutLine(P::RIGHT), {{1000, 0}, {1000, 1000}, {1000, 1040}}));

    // A bottom extra edge takes the bottom's taper, the bottom before it none; it
    // continues the bottom's new cut line and meets the right edge's start.
    CornerPanel extra;
    extra.BottomExtra(1);
    extra.SetSeamAssignment(P::BOTTOM, PanelEnums::EXCESS_FOOT);
    extra.SetSeamAssignment(P::EXTRA, PanelEnums::EXCESS_FOOT);
    extra.Excess(0, 0, 20);
    extra.Seams().bottomTaper = Taper(40);
    extra.Seams().topTaper = Taper(80);
    extra.Cut(P::BOTTOM, {{0, 0}, {500, 0}});
    extra.Cut(P::EXTRA, {{500, 0}, {1000, 50}});
    extra.Cut(P::RIGHT, {{1000, 50}, {1000, 1000}});
    extra.build_bottom();
    extra.build_extra();
    EXPECT_TRUE(SamePath(extra.CutLine(P::EXTRA), {{580.8390171419093, -20}, {1000, 9.91445924078814}}));
    EXPECT_TRUE(SamePath(extra.CutLine(P::BOTTOM), {{0, -20}, {300, -20}, {580.8390171419093, -20}}));
    EXPECT_TRUE(SamePath(extra.CutLine(P::RIGHT), {{1000, 9.91445924078814}, {1000, 50}, {1000, 1000}}));
}

TEST(RadialPanel2dSeamCorners, AnEdgeSpanningTheThroatIsCutThere)
{
    // The left edge bends at its third point; the throat point lies nearest the run's
    // second, which an English seam laid already passes over for the bend. The luff
    // excess lies below the throat, the gaff's above.
    struct Case {
        const char* name;
        bool english;
        Line cut;
    } cases[] = {
        {"nearest run point", false,
         {{-20, 0}, {-20, 760.0 / 3}, {-20, 277.73619345460673}, {-10, 300}, {-8, 606}, {287.5, 1000}}},
        {"sharpest corner", true, {{-20, 0}, {-20, 300}, {-20, 1720.0 / 3}, {-20, 590}, {-8, 606}, {287.5, 1000}}},
    };
    for (const Case& c : cases) {
        CornerPanel left;
        left.SetGaffLocation(Panel2d::GAFF_SPANS_THROAT);
        left.SetEdgeSpanningThroat(P::LEFT);
        left.Excess(20, 10, 0);
        left.LeftRun({{0, 0, 0}, {0, 300, 0}, {0, 600, 0}, {300, 1000, 0}});
        left.SetThroatPoint({0, 310, 0});
        left.Cut(P::BOTTOM, {{0, 0}, {1000, 0}});
        left.Cut(P::LEFT, {{0, 0}, {0, 300}, {0, 600}, {300, 1000}});
        left.Cut(P::RIGHT, {{1000, 0}, {1000, 1000}});
        left.Cut(P::TOP, {{300, 1000}, {1000, 1000}});
        if (c.english) {
            left.SetEnglishSeam(true);
            left.Seam(P::LEFT, {{0, 0}, {0, 300}, {0, 600}, {300, 1000}});
        }
        left.build_left();
        EXPECT_TRUE(SamePath(left.CutLine(P::LEFT), c.cut)) << c.name;
        EXPECT_TRUE(SamePath(left.CutLine(P::BOTTOM), {{-20, 0}, {0, 0}, {1000, 0}})) << c.name;
        EXPECT_TRUE(SamePath(left.CutLine(P::RIGHT), {{1000, 0}, {1000, 1000}, {287.5, 1000}})) << c.name;
    }

    // The extra edge above two left points spans the throat: its part of the run is the
    // run's last three points.
    CornerPanel extra;
    extra.SetGaffLocation(Panel2d::GAFF_SPANS_THROAT);
    extra.SetEdgeSpanningThroat(P::EXTRA);
    extra.Excess(20, 10, 0);
    extra.LeftExtra(2);
    extra.LeftRun({{0, 0, 0}, {0, 150, 0}, {0, 300, 0}, {0, 650, 0}, {300, 1000, 0}});
    extra.SetThroatPoint({0, 640, 0});
    extra.Cut(P::BOTTOM, {{0, 0}, {1000, 0}});
    extra.Cut(P::LEFT, {{0, 0}, {0, 300}});
    extra.Cut(P::EXTRA, {{0, 300}, {0, 650}, {300, 1000}});
    extra.Cut(P::RIGHT, {{1000, 0}, {1000, 1000}});
    extra.build_extra();
    const Line throatCut = {{-20, 300}, {-20, 1880.0 / 3}, {-20, 642.0325740954881},
                            {-7.592566023652976, 656.5079137345597}, {286.8292222038674, 1000}};
    EXPECT_TRUE(SamePath(extra.CutLine(P::EXTRA), throatCut));
    EXPECT_TRUE(SamePath(extra.CutLine(P::LEFT), {{0, 0}, {0, 300}, {-20, 300}}));
    EXPECT_TRUE(SamePath(extra.CutLine(P::RIGHT), {{1000, 0}, {1000, 1000}, {286.8292222038674, 1000}}));
}

TEST(RadialPanel2dSeamCorners, ExtraEdgeEndsOnItsNeighboursFirstSegment)
{
    // A left extra edge whose end overshoots the top: the points past the top go and
    // the top's start is carried out to the new corner.
    CornerPanel left;
    left.LeftExtra(2);
    left.SetSeamAssignment(P::EXTRA, PanelEnums::EXCESS_LUFF);
    left.Excess(20, 0, 0);
    left.Cut(P::LEFT, {{0, 0}, {0, 500}});
    left.Cut(P::EXTRA, {{0, 500}, {-100, 700}, {-150, 960}, {-160, 980}, {-170, 1000}});
    left.Cut(P::TOP, {{-150, 950}, {1000, 950}});
    left.build_extra();
    EXPECT_TRUE(SamePath(left.CutLine(P::EXTRA), {{0, 454.98607215144085}, {-167.3606797749979, 950}}));
    EXPECT_TRUE(SamePath(left.CutLine(P::LEFT), {{0, 0}, {0, 500}, {0, 454.98607215144085}}));
    EXPECT_TRUE(SamePath(left.CutLine(P::TOP), {{-167.3606797749979, 950}, {-150, 950}, {1000, 950}}));

    // A bottom extra edge overshooting the right edge keeps one more point before its
    // corner.
    CornerPanel bottom;
    bottom.BottomExtra(1);
    bottom.SetSeamAssignment(P::EXTRA, PanelEnums::EXCESS_FOOT);
    bottom.Excess(0, 0, 20);
    bottom.Cut(P::BOTTOM, {{0, 0}, {500, 0}});
    bottom.Cut(P::EXTRA, {{500, 0}, {700, 50}, {960, 60}, {980, 62}, {1000, 64}});
    bottom.Cut(P::RIGHT, {{950, 0}, {950, 1000}});
    bottom.build_extra();
    EXPECT_TRUE(SamePath(bottom.CutLine(P::EXTRA),
                         {{581.7740061517718, 0}, {700.7686624420242, 30.014776507373714}, {950, 38.90024875775822}}));
    EXPECT_TRUE(SamePath(bottom.CutLine(P::BOTTOM), {{0, 0}, {500, 0}, {581.7740061517718, 0}}));
    EXPECT_TRUE(SamePath(bottom.CutLine(P::RIGHT), {{950, 38.90024875775822}, {950, 0}, {950, 1000}}));
}
