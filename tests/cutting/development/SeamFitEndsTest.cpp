// Where each seam fit ends, to the last bit: the mitre fit, the fan fits from the luff
// and from a gaff low's leech, the cross cut's two-ended and one-ended searches, the
// topsail fit, and the vertical, radial and older fits of the seam generator. Each case
// runs a fit through the part of its search that the other tests only bound: a fit that
// ends on the closest position it measured, a bracket halved or closed on a jump of the
// width, a first step held at the bracket's end.
#include "cutting/development/MitreCutGeneratorGaffTop.h"
#include "cutting/development/PanelLayoutGenerator.h"
#include "cutting/development/VerticalPanelGenerator.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/MitreFit.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "MitrePanels.h"
#include "YardTopsail.h"
#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// Each row exactly; a mismatch prints the rows to the last bit, in the form of the
// expectation.
void ExpectRows(const Rows& got, const Rows& pinned)
{
    std::string text;
    char value[32];
    for (const std::vector<double>& row : got) {
        text += "{";
        for (size_t i = 0; i < row.size(); ++i) {
            std::snprintf(value, sizeof value, "%s%.17g", i > 0 ? ", " : "", row[i]);
            text += value;
        }
        text += "},\n";
    }
    EXPECT_EQ(got, pinned) << text;
}

// A layout's count and its last seams: each seam is fitted from the one before, so the
// last ones carry any change in a fit before them.
void ExpectLastRows(const Rows& laid, size_t count, const Rows& last)
{
    EXPECT_EQ(laid.size(), count);
    ExpectRows(Rows(laid.end() - static_cast<std::ptrdiff_t>(std::min(laid.size(), last.size())), laid.end()), last);
}

std::vector<double> Of(const CSailCut& s)
{
    return {s.GetTop(), s.GetLeft(), s.GetBottom(), s.GetRight()};
}

// A zone on the (x, z) plane from its four corners, its leech side through a fifth point.
struct FitPlaneZone {
    std::vector<Point3i> top, bottom, luff, leech;
    FitPlaneZone(Point3i tack, Point3i clew, Point3i peak, Point3i head, Point3i roach)
        : top{head, peak}, bottom{tack, clew}, luff{tack, head}, leech{clew, roach, peak}
    {
    }
    std::unique_ptr<VerticalPanelGenerator> Generator() const
    {
        return std::make_unique<VerticalPanelGenerator>(nullptr, top.data(), int(top.size()), bottom.data(),
                                                        int(bottom.size()), luff.data(), int(luff.size()),
                                                        leech.data(), int(leech.size()));
    }
};

const FitPlaneZone kRectangle({0, 0, 0}, {10000, 0, 0}, {10000, 0, 20000}, {0, 0, 20000}, {10000, 0, 10000});

// The seams a generator lays from first until next gives none (at most 20).
template <class First, class Next>
Rows Lay(First first, Next next)
{
    Rows out;
    std::unique_ptr<CSailRadialCut> seam(first());
    for (; seam != nullptr && out.size() < 20; seam.reset(next()))
        out.push_back(Of(*seam));
    return out;
}

std::vector<std::string> Texts(const platform::CapturingMessageSink& boxes)
{
    std::vector<std::string> out;
    for (const platform::MessageBoxRequest& box : boxes.Messages())
        out.push_back(box.text.str());
    return out;
}

} // namespace

TEST(SeamFitEnds, TheMitreFitHalvesItsBracketOntoAJumpAndEndsOnItsBestPosition)
{
    // Narrower than wanted below 0.4, too wide from it on.
    std::vector<double> at;
    double pos = 0.3;
    EXPECT_TRUE(mitrefit::Fit(
        pos, 5000, [&](double p) { return at.push_back(p), p < 0.4 ? 4000.0 + 2000.0 * p : 5600.0; },
        [](double p) { return p <= 0.0; }));
    // Secant steps until the error repeats over the jump, then the bracket halved onto
    // 0.4; the seam goes to the trial nearest the width, on the narrow side.
    ExpectRows({at, {pos}},
               {{0.29999999999999999, 0.16666666666666666, 0.49999999999999978, 0.34210526315789463,
                 0.39655172413793094, 0.49999999999999922, 0.4230769230769228, 0.40981432360742687,
                 0.4031830238726789, 0.39986737400530492, 0.40152519893899191, 0.40069628647214839,
                 0.40028183023872665, 0.40007460212201579, 0.39997098806366038, 0.40002279509283811,
                 0.39999689157824925, 0.40000984333554368, 0.40000336745689646, 0.40000012951757286,
                 0.39999851054791102, 0.39999932003274197, 0.39999972477515744, 0.39999992714636512,
                 0.40000002833196902},
                {0.39999992714636512}});
}

TEST(SeamFitEnds, TheGaffTopsailsMitreLayoutEndsAFitOnItsBestPosition)
{
    // The shorter leech's mitre seams run nearly along the mitre: the panel closing the
    // mitre's fan jumps over the width.
    yardtopsail::YardTopsail t(550000);
    MitreCutGeneratorGaffTop generator(t.root, t.sail);
    generator.panel_width = 60000;
    generator.upper_seam_width = 1500;
    generator.lower_seam_width = 2500;
    generator.upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_2;
    generator.GenerateLayout();
    ASSERT_EQ(t.root.GetZoneCount(), 2);
    ExpectRows(mitrepanels::Coordinates(t.root.GetSubZone(0)->GetZoneData()),
               {{0, 1.4025371679949268, 0, 25.232691647196347},
                {0, 15.840887291921351, 0, 35.92861635147122},
                {0, 30.29153071681619, 0, 46.625183944037758},
                {0, 44.650955114275106, 0, 57.237309523480917},
                {0, 58.889579075892073, 0, 67.749517710348798},
                {0, 73.220800658425574, 0, 78.323991177552216},
                {0, 87.708937041760308, 0, 89.012312189257386},
                {18.950651701224807, 0, 0, 98.833126191864594},
                {51.619937922712886, 0, 0, 99.397313995860742}});
    ExpectRows(mitrepanels::Coordinates(t.root.GetSubZone(1)->GetZoneData()),
               {{65.976971022065328, 0, 51.619937922712886, 0},
                {43.687210420381085, 0, 18.950651701224807, 0},
                {23.277730378535601, 32.333621353045608, 0, 0},
                {0.089901044765701918, 99.789957960539951, 0, 0}});
}

TEST(SeamFitEnds, AFanFitThatCannotReachItsWidthEndsOnItsBestPositionInsideItsBracket)
{
    // A top edge falling to the leech's upper end: the head panel is never narrow enough.
    const FitPlaneZone falling({0, 0, 0}, {10000, 0, 0}, {10000, 0, 15000}, {0, 0, 20000}, {10000, 0, 7500});
    std::unique_ptr<VerticalPanelGenerator> g = falling.Generator();
    g->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    platform::CapturingMessageSink boxes;
    const Rows laid = Lay([&] { return g->GetFirstCutFanCut(0, 3000.0, modelunits::kHalfPi, Point3d(0, 0, 1)); },
                          [&] { return g->GetNextCutFanCut(modelunits::kHalfPi); });
    ExpectRows(laid, {{0, 74.995329174408255, 0, 99.993333333333439},
                      {0, 59.995329174408255, 0, 79.993333333333425},
                      {0, 44.995329174408255, 0, 59.993333333333446},
                      {0, 29.995329174408255, 0, 39.993333333333439},
                      {0, 14.995329174408255, 0, 19.993333333333435}});
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Error of 14.7 mm, at (0.000, 74.995) (0.000, 99.993)"});
}

TEST(SeamFitEnds, AGaffLowsFanFitsItsLeechEndsInsideTheirBrackets)
{
    // Split in two bands: the lower laid from its top down, the upper from its bottom up.
    zonebands::PatternedSail gaff(referencedesigns::SailKind::GaffMain, {}, CBasicSail::GaffLow);
    gaff.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    struct Band {
        size_t count;
        Rows last;
    };
    const Band bands[] = {{10,
                           {{0, 0, 34.150352318375759, 25.28453952029157},
                            {0, 0, 61.803034985047411, 14.602853113772975},
                            {0, 0, 89.667482860288516, 3.921166707254379}}},
                          {14,
                           {{47.959569675765287, 0, 0, 83.210852498264671},
                            {69.427732798236846, 0, 0, 90.084516351299087},
                            {90.749552227251925, 0, 0, 96.990138319518053}}}};
    for (int band : {0, 1}) {
        CSailZoneContents& z = gaff.Zone(band).GetZoneData();
        z.AddFanCutPanels(&gaff.Zone(band), 0, 60000.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          PanelEnums::MATERIAL_ALIGNMENT_1);
        ExpectLastRows(mitrepanels::Coordinates(z), bands[band].count, bands[band].last);
    }
}

TEST(SeamFitEnds, TheTwoEndedCrossCutSearchHalvesItsBracketAndStopsAtTheZonesEnd)
{
    zonebands::PatternedSail gaff(referencedesigns::SailKind::GaffMain, {}, CBasicSail::GaffLow);
    CSailZoneContents& z = gaff.root.GetZoneData();
    z.AddCrossPanels(&gaff.root, 0, 40000.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                     PanelEnums::MATERIAL_ALIGNMENT_0);
    ExpectLastRows(mitrepanels::Coordinates(z), 32,
                   {{73.837641571159637, 0, 0, 91.86575893882474},
                    {83.92379119505236, 0, 0, 94.993459745712229},
                    {94.008433383182549, 0, 0, 98.132539569592083}});
}

TEST(SeamFitEnds, AnUpwardCrossCutSearchThatCannotSettleEndsOnItsBestTrial)
{
    // The fixed cut falls from 30 % of the luff to 10 % of the leech: no panel of 1 cm.
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    PanelLayoutGenerator gen(main.sail.get(), &main.root);
    Point2d top(35.0, 0.0);
    gen.DeriveCrossCut(Point2d(30.0, 10.0), top, 1000, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    ExpectRows({{top.x, top.y}}, {{19.970207070440747, 19.970206662347433}});
}

TEST(SeamFitEnds, TheTopsailFitHalvesItsBracketAndHoldsItsFirstStepInsideIt)
{
    // A narrow top edge over a bowed leech (the bracket halved), and the rectangle with
    // growing steps (the first step held at the bracket's end).
    const FitPlaneZone narrowTop({0, 0, 0}, {10000, 0, 0}, {3000, 0, 20000}, {0, 0, 20000}, {8000, 0, 10000});
    struct Case {
        const FitPlaneZone& zone;
        double factor;
        Rows pinned;
    };
    const Case cases[] = {{narrowTop,
                           1.0,
                           {{0, 0, 25, 0},
                            {0, 0, 50.191532258064512, 0},
                            {0, 0, 75.964728134353166, 0},
                            {0, 0, 0, 7.1842180103800928},
                            {0, 0, 0, 62.098992650444842}}},
                          {kRectangle,
                           1.3,
                           {{0, 0, 25, 0},
                            {0, 0, 57.752016129032256, 0},
                            {0, 0, 0, 2.9866195753075004},
                            {0, 0, 0, 62.88081347508961}}}};
    for (const Case& c : cases) {
        std::unique_ptr<VerticalPanelGenerator> g = c.zone.Generator();
        const auto first = [&] {
            return g->GetFirstCutRadialTopsailAft(2500.0, Point2d(0, 0), Point2d(0, 0), c.factor, 0.0);
        };
        ExpectRows(Lay(first, [&] { return g->GetNextCutRadialTopsailAft(); }), c.pinned);
    }
}

TEST(SeamFitEnds, AVerticalFitThatCannotReachItsWidthEndsOnItsBestPositionWithTheBox)
{
    // Square to the foot from a leaning leech every panel is a wedge too wide at its top.
    const FitPlaneZone leaning({0, 0, 0}, {10000, 0, 0}, {15000, 0, 20000}, {5000, 0, 20000}, {12500, 0, 10000});
    std::unique_ptr<VerticalPanelGenerator> g = leaning.Generator();
    g->SetFootOrthog(true);
    platform::CapturingMessageSink boxes;
    std::unique_ptr<CSailRadialCut> seam(g->GetFirstCut(3000.0, Point2d(0, 0), Point2d(0, 0), 1.0, 1.0, 0.0, false));
    ASSERT_NE(seam, nullptr);
    ExpectRows({Of(*seam)}, {{19.170000000000002, 0, 0, 79.921867426825543}});
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Error of -48.4 mm, at (19.170, 0.000) (0.000, 79.922)"});
}

TEST(SeamFitEnds, RadialAndOlderFitsThatCannotSettleEndOnTheirBestPositions)
{
    // From the leech of a zone leaning aft no radial panel is 150 mm wide.
    const FitPlaneZone leaningAft({0, 0, 0}, {10000, 0, 0}, {14000, 0, 20000}, {0, 0, 20000}, {12000, 0, 10000});
    std::unique_ptr<VerticalPanelGenerator> radial = leaningAft.Generator();
    radial->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    ExpectRows(Lay([&] { return radial->GetFirstCutRadial(2, 15000.0, 1.0, 0.0, false); },
                   [&] { return radial->GetNextCutRadial(); }),
               {{0, 92.857142857142861, 0, 0}, {0, 16.844304238578218, 0, 0}});
    // Halving steps from the leech: the top and bottom ends cannot both meet theirs.
    std::unique_ptr<VerticalPanelGenerator> older = kRectangle.Generator();
    ExpectRows(Lay([&] { return older->GetFirstCut(1, 1500.0, 0.5, 0.0, 2.0, false); },
                   [&] { return older->GetNextCut(); }),
               {{85, 0, 85, 0}, {77.5, 0, 55, 0}, {73.75, 5, 0, 0}, {71.870000000000005, 65, 0, 0}});
}
