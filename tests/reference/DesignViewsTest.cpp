// The reference sails' drawings as pictures: the sheet of developed panels (a wide and a
// narrow band at one scale, each with its number and size, and a scale bar), the plan
// with its name, corners and scale bar, and every picture framed on what it draws so
// that nothing touches its edge.
#include "DesignViews.h"
#include "ReferenceDesigns.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/ModelRounding.h"
#include "cutting/zones/CPanelSeamData.h"
#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/NumberText.h"
#include "render/FramedPicture.h"
#include "render/ResultPicture.h"
#include "sail/CBasicSail.h"

#include "support/DrawnExtent.h"
#include "support/RoundSteps.h"
#include "support/TextBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace designviewstest {

using Kind = platform::RecordingCanvas::Kind;

// A band of three tenths of the luff above one of three hundredths, developed.
struct TwoBands {
    std::vector<std::unique_ptr<CrossPanel2d>> owned;
    std::vector<Panel2d*> panels;
};

TwoBands DevelopTwoBands(CSailCuttingPattern& pattern)
{
    TwoBands bands;
    const CPanelSeamData seams(2000, 2000, 2000);
    const double cuts[] = {0.0, 0.3, 0.33};
    for (int k = 0; k < 2; ++k) {
        CSailCut bottom(0.0, 0.0, cuts[k], cuts[k]), top(0.0, 0.0, cuts[k + 1], cuts[k + 1]);
        bands.owned.emplace_back(pattern.GetRootZone().DevelopSimpleCrossPanel(bottom, top));
        if (!bands.owned.back())
            return {};
        CrossPanel2d& panel = *bands.owned.back();
        panel.SetZoneData(nullptr);
        panel.SetFoot(k == 0);
        panel.SetLuff(true);
        panel.SetLeech(true);
        panel.BuildPlotterOutput(&pattern, seams);
        panel.SetDrawOption(true, false, false);
        bands.panels.push_back(&panel);
    }
    return bands;
}

TEST(PanelSheetTest, PanelsShareOneScaleAndCarryTheirNumberAndSize)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->rebuild_surface();
    CSailCuttingPattern pattern;
    sail->SetCuttingPattern(&pattern);
    pattern.SetSail(sail.get());
    const TwoBands bands = DevelopTwoBands(pattern);
    ASSERT_EQ(bands.panels.size(), 2u);
    const std::vector<Panel2d*>& panels = bands.panels;

    const referencedesigns::PanelSheet sheet = referencedesigns::LayPanelSheet(panels, 2, 900, 300);
    ASSERT_EQ(sheet.boxes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Point2d min, max;
        panels[i]->GetBoundingBox(min, max);
        // The drawing keeps 20 pixels across and 100 along its box besides the outline.
        EXPECT_NEAR(sheet.boxes[i].Width() - 20, (max.x - min.x) * sheet.scale, 1.0);
        EXPECT_NEAR(sheet.boxes[i].Height() - 100, (max.y - min.y) * sheet.scale, 1.0);
    }
    EXPECT_LT(sheet.boxes[1].Height(), sheet.boxes[0].Height() - 100) << "the narrow band is drawn narrow";

    platform::RecordingCanvas canvas(sheet.size.cx, sheet.size.cy);
    CDC dc(&canvas);
    referencedesigns::DrawPanelSheet(dc, panels, sheet);
    std::vector<std::string> texts;
    for (const auto& p : canvas.OfKind(Kind::Text))
        texts.push_back(p.text);
    ASSERT_GE(texts.size(), 3u);
    char first[64];
    std::snprintf(first, sizeof first, "1: %.3f \xC3\x97 %.3f m", panels[0]->GetLength() / 1e5,
                  panels[0]->GetWidth() / 1e5);
    EXPECT_NE(std::find(texts.begin(), texts.end(), first), texts.end()) << first;
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("2: ", 0) == 0; }),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1 m"), texts.end());
    // The scale bar is one metre long at the sheet's scale.
    bool bar = false;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        if (p.points.size() == 2 && p.points[0].y == p.points[1].y &&
            std::abs(std::abs(p.points[1].x - p.points[0].x) - 1e5 * sheet.scale) <= 1.0)
            bar = true;
    EXPECT_TRUE(bar);

    const testsupport::DrawnBox drawn = testsupport::DrawnExtent(canvas);
    EXPECT_TRUE(drawn.ClearOfEdges(sheet.size.cx, sheet.size.cy, 5.0))
        << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom << " in " << sheet.size.cx
        << " x " << sheet.size.cy;
}

// Each drawing is made for a frame it overruns (the asymmetric's curved leech past the
// corners it is fitted by, the camber plot's top labels above its top); framed on what it
// draws, it keeps clear of every edge.
TEST(DesignViewsTest, PicturesFramedOnTheirDrawingTouchNoEdge)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> asym = boat.Sail(referencedesigns::SailKind::Asym);
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    asym->rebuild_surface();
    // Battens, so that the design view writes their spacings beside the luff.
    main->AddIMSBattens(4, false);
    const std::vector<referencedesigns::PlanCorner> corners = {{"tack", asym->GetOrigin(MAST_MAX_BEND)},
                                                               {"clew", asym->GetClew()},
                                                               {"head", asym->GetHead(true, MAST_MAX_BEND)}};
    struct Case {
        const char* name;
        int width, height;
        framedpicture::Draw draw;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"asymmetric plan", 600, 800,
         [&](platform::Canvas& c) {
             referencedesigns::DrawSailPlan(c, *asym, corners, {}, "", "Reference asym", 600, 800, 40);
         },
         {"Reference asym", "tack", "clew", "head", "1 m"}},
        {"camber plot", 1200, 900,
         [&](platform::Canvas& c) {
             CDC dc(&c);
             referencedesigns::DrawCamberPlot(&dc, *main, 1200, 900);
         },
         {referencedesigns::kCamberPlotAlong}},
        {"design view", 1200, 900,
         [&](platform::Canvas& c) {
             Gdiplus::Graphics g(&c);
             referencedesigns::DrawDesignView(g, *main, 1200, 900);
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::RecordingCanvas unframed(k.width, k.height);
        k.draw(unframed);
        const testsupport::DrawnBox reach = testsupport::DrawnExtent(unframed);
        EXPECT_FALSE(reach.ClearOfEdges(k.width, k.height, 0.0)) << "the drawing overruns the frame it was made for";

        platform::RecordingCanvas measure;
        const framedpicture::Frame frame = framedpicture::Measure(measure, k.width, k.height, 20, k.draw);
        platform::RecordingCanvas picture(frame.size.cx, frame.size.cy);
        framedpicture::DrawFramed(picture, frame, k.width, k.height, k.draw);
        const testsupport::DrawnBox drawn = testsupport::DrawnExtent(picture);
        EXPECT_TRUE(drawn.ClearOfEdges(frame.size.cx, frame.size.cy, 19.0))
            << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom << " in "
            << frame.size.cx << " x " << frame.size.cy;
        std::vector<std::string> texts;
        for (const auto& p : picture.OfKind(Kind::Text))
            texts.push_back(p.text);
        for (const std::string& want : k.texts)
            EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    }
}

using testsupport::SegmentCrossesBox;
using testsupport::TextBox;
using testsupport::TextBoxes;

// The values of the labels that end in the unit and read as a number before it,
// ascending ("12%" with "%").
std::vector<double> ScaleValues(const std::vector<TextBox>& boxes, const std::string& unit)
{
    std::vector<double> values;
    for (const TextBox& b : boxes) {
        if (b.text.size() <= unit.size() || b.text.compare(b.text.size() - unit.size(), unit.size(), unit) != 0)
            continue;
        const std::string number = b.text.substr(0, b.text.size() - unit.size());
        char* end = nullptr;
        const double v = std::strtod(number.c_str(), &end);
        if (end == number.c_str() + number.size())
            values.push_back(v);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// Every picture of the demonstration that is drawn in 2D, written with its labels as
// the job writes it: its title above, a key of what its colours mean, a scale where it
// is drawn to one, no two texts over each other, nothing on the picture's edge, and
// what the issue found wrong each picture: the camber plot's scales at round values,
// the flying cuts' names clear of every line.
TEST(DesignViewsTest, EveryPictureHasItsTitleAndKeyAndNothingOnItsEdgeOrOverprinted)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    main->AddIMSBattens(4, false);
    main->rebuild_surface();
    std::unique_ptr<CBasicSail> banded = boat.Sail(referencedesigns::SailKind::Main);
    banded->rebuild_surface();
    CSailCuttingPattern pattern;
    banded->SetCuttingPattern(&pattern);
    pattern.SetSail(banded.get());
    const TwoBands bands = DevelopTwoBands(pattern);
    ASSERT_EQ(bands.panels.size(), 2u);
    const referencedesigns::PanelSheet sheet = referencedesigns::LayPanelSheet(bands.panels, 2, 900, 300);
    // Three cuts of a sail seen from above, each flying cut ending on the chord line: the
    // highest is the shortest, and the lowest design cut runs just above its aft end,
    // where its name once sat.
    referencedesigns::SectionCuts cuts;
    for (int k = 0; k < 3; ++k) {
        const double chord = 3.0 - k;
        std::vector<Point3d> design, flying;
        for (int i = 0; i <= 10; ++i) {
            const double t = i / 10.0;
            design.emplace_back(chord * t, 0.2 - 0.4 * t, 0.0);
            flying.emplace_back(chord * t, 0.3 * std::sin(modelunits::kPi * t), 0.0);
        }
        cuts.design.push_back(design);
        cuts.flying.push_back(flying);
        cuts.names.push_back(std::to_string(25 + 35 * k) + " %");
    }
    constexpr int kCutsWidth = 600;
    std::unique_ptr<CBasicSail> spinnaker = boat.Sail(referencedesigns::SailKind::Spinnaker);
    std::unique_ptr<CBasicSail> asym = boat.Sail(referencedesigns::SailKind::Asym);

    struct Case {
        const char* name;
        resultpicture::Labels labels;
        int width, height;
        framedpicture::Draw draw;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"design view", referencedesigns::DesignViewLabels(*main, "Reference main", 1200, 900), 1200, 900,
         [&](platform::Canvas& c) {
             Gdiplus::Graphics g(&c);
             referencedesigns::DrawDesignView(g, *main, 1200, 900);
         },
         {}},
        {"camber plot", referencedesigns::CamberPlotLabels("Reference main"), 1200, 900,
         [&](platform::Canvas& c) {
             CDC dc(&c);
             referencedesigns::DrawCamberPlot(&dc, *main, 1200, 900);
         },
         {referencedesigns::kCamberPlotAlong}},
        {"panel sheet", referencedesigns::PanelSheetLabels("Reference main"), static_cast<int>(sheet.size.cx),
         static_cast<int>(sheet.size.cy),
         [&](platform::Canvas& c) {
             CDC dc(&c);
             referencedesigns::DrawPanelSheet(dc, bands.panels, sheet);
         },
         {"1 m"}},
        {"spinnaker quick design", referencedesigns::QuickDesignLabels("Reference spinnaker"),
         referencedesigns::kQuickPlotWidth, 2 * referencedesigns::kQuickPlotHeight,
         [&](platform::Canvas& c) {
             CDC dc(&c);
             referencedesigns::DrawQuickDesignPlots(dc, *spinnaker);
         },
         {"girth up the sail", "vertical camber up the sail"}},
        {"asymmetric quick design", referencedesigns::QuickDesignLabels("Reference asym"),
         referencedesigns::kQuickPlotWidth, 2 * referencedesigns::kQuickPlotHeight,
         [&](platform::Canvas& c) {
             CDC dc(&c);
             referencedesigns::DrawQuickDesignPlots(dc, *asym);
         },
         {"girth up the sail", "vertical camber up the sail"}},
        {"section cuts",
         referencedesigns::SectionCutsLabels("Sections from above", kCutsWidth),
         kCutsWidth, referencedesigns::SectionCutsHeight(cuts, kCutsWidth),
         [&](platform::Canvas& c) { referencedesigns::DrawSectionCuts(c, cuts, kCutsWidth); },
         {"25 %", "60 %", "95 %"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::RecordingCanvas measure;
        const resultpicture::DrawingLayout laid =
            resultpicture::LayDrawing(measure, k.labels, k.width, k.height, k.draw);
        const CSize size = laid.layout.size;
        platform::RecordingCanvas picture(size.cx, size.cy);
        resultpicture::DrawDrawing(picture, k.labels, laid, k.width, k.height, k.draw);

        const testsupport::DrawnBox drawn = testsupport::DrawnExtent(picture);
        EXPECT_TRUE(drawn.ClearOfEdges(size.cx, size.cy, 10.0))
            << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom << " in " << size.cx
            << " x " << size.cy;
        const std::vector<TextBox> boxes = TextBoxes(picture);
        std::vector<std::string> texts;
        for (const TextBox& b : boxes)
            texts.push_back(b.text);
        EXPECT_FALSE(k.labels.title.empty());
        EXPECT_FALSE(k.labels.key.empty()) << "its colours mean something";
        std::vector<std::string> wanted = k.texts;
        wanted.push_back(k.labels.title);
        for (const resultpicture::KeyEntry& entry : k.labels.key)
            wanted.push_back(entry.name);
        for (const std::string& want : wanted)
            EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
        // The title stands above everything else.
        for (const TextBox& b : boxes) {
            if (b.text != k.labels.title) {
                EXPECT_GE(b.top, laid.layout.plot.top - 0.5) << b.text;
            }
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const TextBox &a = boxes[i], &b = boxes[j];
                EXPECT_FALSE(testsupport::BoxesOverlap(a, b))
                    << "\"" << a.text << "\" at (" << a.left << ", " << a.top << ") over \"" << b.text << "\" at ("
                    << b.left << ", " << b.top << ")";
            }
    }

    // The camber plot's scales go by round steps: "14.137%" and "0.659m" no more.
    {
        platform::RecordingCanvas canvas(1200, 900);
        CDC dc(&canvas);
        referencedesigns::DrawCamberPlot(&dc, *main, 1200, 900);
        const std::vector<TextBox> boxes = TextBoxes(canvas);
        for (const char* unit : {"%", "m"}) {
            SCOPED_TRACE(unit);
            EXPECT_TRUE(testsupport::GoByRoundSteps(ScaleValues(boxes, unit)));
        }
    }

    // The quick-design plots' value scales go by round steps: "2.11" and "2.64" apart no
    // more. Each plot's value labels stand left of its axis, its heights below it.
    for (CBasicSail* sail : {spinnaker.get(), asym.get()}) {
        SCOPED_TRACE(sail == asym.get() ? "asym" : "spinnaker");
        platform::RecordingCanvas canvas(referencedesigns::kQuickPlotWidth, 2 * referencedesigns::kQuickPlotHeight);
        CDC dc(&canvas);
        referencedesigns::DrawQuickDesignPlots(dc, *sail);
        std::vector<double> values[2];
        for (const TextBox& b : TextBoxes(canvas)) {
            char* end = nullptr;
            const double v = std::strtod(b.text.c_str(), &end);
            if (b.left < 50 && !b.text.empty() && end == b.text.c_str() + b.text.size())
                values[b.top < referencedesigns::kQuickPlotHeight ? 0 : 1].push_back(v);
        }
        for (std::vector<double>& plot : values) {
            std::sort(plot.begin(), plot.end());
            EXPECT_TRUE(testsupport::GoByRoundSteps(plot));
        }
    }

    // No line of the cuts (nor a leader) runs through a cut's name.
    {
        platform::RecordingCanvas canvas(kCutsWidth + 200, referencedesigns::SectionCutsHeight(cuts, kCutsWidth));
        referencedesigns::DrawSectionCuts(canvas, cuts, kCutsWidth);
        const std::vector<TextBox> boxes = TextBoxes(canvas);
        ASSERT_EQ(boxes.size(), 3u);
        for (const auto& line : canvas.OfKind(Kind::Polyline))
            for (size_t i = 0; i + 1 < line.points.size(); ++i)
                for (const TextBox& b : boxes)
                    EXPECT_FALSE(SegmentCrossesBox(line.points[i], line.points[i + 1], b)) << b.text;
    }
}

// Sections seen from above are drawn each at its own angle and to one chord from one luff
// point, as a sailmaker reads twist: the higher sections' shorter chords drawn at their
// own size once crowded their twist into a few pixels at the luff. The flying cuts' leech
// ends fan out by their twist, the design's by theirs, and no name lies over another.
TEST(DesignViewsTest, SectionCutsFanOutFromTheLuffByTheirTwist)
{
    // Four sections up a main, the chords shorter with height: the design twisted 0, 3, 6
    // and 9 degrees, the flying shape 0, 2.6, 6.0 and 10.1, each cut cambered 8 %.
    const double chords[] = {5.0, 4.0, 3.0, 2.0};
    const double designTwist[] = {0.0, 3.0, 6.0, 9.0};
    const double flyingTwist[] = {0.0, 2.6, 6.0, 10.1};
    const auto cut = [](double chord, double twistDegrees) {
        const double t = twistDegrees * modelunits::kPi / 180.0;
        std::vector<Point3d> points;
        for (int i = 0; i <= 10; ++i) {
            const double along = chord * i / 10.0, depth = 0.08 * chord * std::sin(modelunits::kPi * i / 10.0);
            points.emplace_back(along * std::cos(t) - depth * std::sin(t), along * std::sin(t) + depth * std::cos(t),
                                0.0);
        }
        return points;
    };
    referencedesigns::SectionCuts cuts;
    for (int k = 0; k < 4; ++k) {
        cuts.design.push_back(cut(chords[k], designTwist[k]));
        cuts.flying.push_back(cut(chords[k], flyingTwist[k]));
        cuts.names.push_back(std::to_string(20 * k) + " %");
    }
    constexpr int kWidth = 860;
    platform::RecordingCanvas canvas(kWidth + 200, referencedesigns::SectionCutsHeight(cuts, kWidth));
    referencedesigns::DrawSectionCuts(canvas, cuts, kWidth);

    // The cuts in drawing order, the design's (black) before the flying (red).
    std::vector<std::vector<platform::PointD>> drawn[2];
    for (const auto& line : canvas.OfKind(Kind::Polyline)) {
        if (line.points.size() < 3)
            continue; // a leader
        const bool red = line.pen.colour == platform::Rgba{255, 0, 0, 255};
        drawn[red ? 1 : 0].push_back(line.points);
    }
    ASSERT_EQ(drawn[0].size(), 4u);
    ASSERT_EQ(drawn[1].size(), 4u);
    const double* twists[2] = {designTwist, flyingTwist};
    for (int set = 0; set < 2; ++set)
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE((set == 0 ? "design " : "flying ") + cuts.names[k]);
            const platform::PointD luff = drawn[set][k].front(), leech = drawn[set][k].back();
            // Depth up the picture: the leech end rises by the twist.
            const double dx = leech.x - luff.x, up = luff.y - leech.y;
            EXPECT_NEAR(std::hypot(dx, up), kWidth, 1.5) << "every chord as long";
            EXPECT_NEAR(std::atan2(up, dx) * 180.0 / modelunits::kPi, twists[set][k], 0.15);
            EXPECT_NEAR(luff.x, drawn[0][0].front().x, 0.5) << "one luff point";
            EXPECT_NEAR(luff.y, drawn[0][0].front().y, 0.5);
        }
    // 80 % against 60 %: 4.1 degrees apart, some 60 pixels at the leech.
    EXPECT_GT(std::hypot(drawn[1][3].back().x - drawn[1][2].back().x, drawn[1][3].back().y - drawn[1][2].back().y),
              55.0);

    const std::vector<TextBox> boxes = TextBoxes(canvas);
    ASSERT_EQ(boxes.size(), 4u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].left < boxes[j].right && boxes[j].left < boxes[i].right &&
                         boxes[i].top < boxes[j].bottom && boxes[j].top < boxes[i].bottom)
                << boxes[i].text << " over " << boxes[j].text;
    for (const auto& line : canvas.OfKind(Kind::Polyline))
        for (size_t i = 0; i + 1 < line.points.size(); ++i)
            for (const TextBox& b : boxes)
                EXPECT_FALSE(SegmentCrossesBox(line.points[i], line.points[i + 1], b)) << b.text;

    // The scale bar measures the chord they share.
    const resultpicture::Labels labels = referencedesigns::SectionCutsLabels("Sections", kWidth);
    EXPECT_EQ(labels.scaleUnit, "% of the chord");
    EXPECT_DOUBLE_EQ(labels.pixelsPerMetre, kWidth / 100.0);
}

// Corner names whose text would print over each other share one label: a head and its
// aft end 5 cm apart, both named to the left of them, once printed "heahead aft".
TEST(DesignViewsTest, PlanCornerNamesThatWouldOverlapShareOneLabel)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    main->rebuild_surface();
    const std::vector<referencedesigns::PlanCorner> corners = {{"tack", Point3i(0, 0, 0)},
                                                               {"clew", Point3i(400000, 0, 50000)},
                                                               {"head aft", Point3i(50000, 0, 1000000)},
                                                               {"head", Point3i(0, 0, 1000000)}};
    platform::RecordingCanvas canvas(600, 800);
    referencedesigns::DrawSailPlan(canvas, *main, corners, {}, "", "Plan", 600, 800, 40);
    struct Box {
        std::string text;
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const auto& p : canvas.OfKind(Kind::Text)) {
        const platform::TextExtent size = canvas.MeasureText(p.text, p.font);
        boxes.push_back({p.text, p.points[0].x, p.points[0].y, p.points[0].x + size.width,
                         p.points[0].y + size.Height()});
    }
    std::vector<std::string> texts;
    for (const Box& b : boxes)
        texts.push_back(b.text);
    for (const char* want : {"tack", "clew", "head aft, head"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << "\"" << a.text << "\" over \"" << b.text << "\"";
        }
}

} // namespace designviewstest

namespace designviewstest {

// The colours a drawing drew its solid lines and its filled dots in, each once; white,
// the pictures' ground, left out.
std::vector<platform::Rgba> LineAndDotColours(const platform::RecordingCanvas& canvas)
{
    std::vector<platform::Rgba> colours;
    const auto take = [&](platform::Rgba c) {
        c.a = 255;
        if (!(c == platform::Rgba{255, 255, 255, 255}) &&
            std::find(colours.begin(), colours.end(), c) == colours.end())
            colours.push_back(c);
    };
    for (const auto& p : canvas.Primitives()) {
        if (p.kind == Kind::Polyline && p.pen.dashes.empty())
            take(p.pen.colour);
        if (p.kind == Kind::FillEllipse)
            take(p.brush.colour);
    }
    return colours;
}

bool Keyed(const std::vector<resultpicture::KeyEntry>& key, const platform::Rgba& c)
{
    return std::any_of(key.begin(), key.end(), [&](const resultpicture::KeyEntry& e) {
        return GetRValue(e.colour) == c.r && GetGValue(e.colour) == c.g && GetBValue(e.colour) == c.b;
    });
}

} // namespace designviewstest

// Every plan keys each colour it draws a line in, the lines drawn over it by the name
// they are given, and writes its key under its scale bar clear of every line and text:
// the plans once drew the luff and leech with their round in dark red and the straight
// lines between the corners in grey, and the fitted main the imported drawing's edges in
// blue, with no key.
TEST(DesignViewsTest, EveryPlanKeysEachColourItDrawsALineIn)
{
    using namespace designviewstest;
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CBasicSail> asym = boat.Sail(referencedesigns::SailKind::Asym);
    const auto cornersOf = [](CBasicSail& sail) {
        sail.rebuild_surface();
        return std::vector<referencedesigns::PlanCorner>{{"tack", sail.GetOrigin(MAST_MAX_BEND)},
                                                         {"clew", sail.GetClew()},
                                                         {"head", sail.GetHead(true, MAST_MAX_BEND)}};
    };
    const std::vector<referencedesigns::PlanCorner> mainCorners = cornersOf(*main), asymCorners = cornersOf(*asym);
    // A drawing's edges a little off the main's own.
    std::vector<std::vector<Point3i>> drawn(1);
    for (const referencedesigns::PlanCorner& c : mainCorners)
        drawn[0].push_back(c.point + Point3i(3000, 0, 0));
    struct Case {
        const char* name;
        CBasicSail* sail;
        const std::vector<referencedesigns::PlanCorner>* corners;
        std::vector<std::vector<Point3i>> over;
        std::string overName;
        size_t entries;
    };
    const Case cases[] = {
        {"main", main.get(), &mainCorners, {}, "", 2},
        {"asym", asym.get(), &asymCorners, {}, "", 2},
        {"main under a drawing", main.get(), &mainCorners, drawn, "edges of the imported drawing", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::RecordingCanvas canvas(600, 800);
        referencedesigns::DrawSailPlan(canvas, *k.sail, *k.corners, k.over, k.overName, "Plan", 600, 800, 40);
        const std::vector<resultpicture::KeyEntry> key = referencedesigns::SailPlanKey(!k.over.empty(), k.overName);
        EXPECT_EQ(key.size(), k.entries);
        for (const platform::Rgba& c : LineAndDotColours(canvas)) {
            // The scale bar's black.
            if (!(c == platform::Rgba{0, 0, 0, 255})) {
                EXPECT_TRUE(Keyed(key, c)) << "a line in (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                           << ") is in no key";
            }
        }
        const std::vector<TextBox> boxes = TextBoxes(canvas);
        for (const resultpicture::KeyEntry& entry : key) {
            const auto named = std::find_if(boxes.begin(), boxes.end(),
                                            [&](const TextBox& b) { return b.text == entry.name; });
            ASSERT_TRUE(named != boxes.end()) << "the key writes \"" << entry.name << "\"";
            for (const TextBox& other : boxes) {
                if (&other != &*named) {
                    EXPECT_FALSE(testsupport::BoxesOverlap(*named, other)) << entry.name << " over " << other.text;
                }
            }
            for (const auto& line : canvas.OfKind(Kind::Polyline))
                for (size_t i = 0; i + 1 < line.points.size(); ++i) {
                    EXPECT_FALSE(SegmentCrossesBox(line.points[i], line.points[i + 1], *named)) << entry.name;
                }
        }
    }
}

// The camber plot's key names each colour it draws its curves, its design sections'
// dots and their stations in: the dots and stations were once in no key. Its dashed
// grid lines belong to its scales.
TEST(DesignViewsTest, TheCamberPlotsKeyNamesEachColourItDrawsItsCurvesAndDotsIn)
{
    using namespace designviewstest;
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    main->rebuild_surface();
    platform::RecordingCanvas canvas(1200, 900);
    CDC dc(&canvas);
    referencedesigns::DrawCamberPlot(&dc, *main, 1200, 900);
    const resultpicture::Labels labels = referencedesigns::CamberPlotLabels("Reference main");
    const std::vector<platform::Rgba> colours = LineAndDotColours(canvas);
    EXPECT_GE(colours.size(), 3u) << "the camber, the depth and the sections' dots";
    for (const platform::Rgba& c : colours) {
        EXPECT_TRUE(Keyed(labels.key, c)) << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                          << ") is in no key";
    }
}
