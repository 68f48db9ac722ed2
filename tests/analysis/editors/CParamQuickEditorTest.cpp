// The parameter quick editor on the reference main and spinnaker: the fit of the two
// handle curves to a parameter's distribution, the drawing with its handles, each
// handle's move and what it writes into the sections or battens, and the stored record.
#include "analysis/editors/CParamQuickEditor.h"

#include "ReferenceDesigns.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/GoldenImage.h"
#include "support/RoundSteps.h"
#include "support/TextBoxes.h"

#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "platform/CairoCanvas.h"
#include "platform/GdiPlus.h"
#include "platform/Rect.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "sail/CSpinQuickData.h"
#include "sail/ParamPlotTicks.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <list>
#include <memory>
#include <vector>

namespace paramquickeditortest {

using referencedesigns::SailKind;
using PT = CSailSection::ParamType_t;
using Kind = platform::RecordingCanvas::Kind;

// The editor's own parts, for the tests.
class OpenParamEditor : public CParamQuickEditor {
public:
    using CParamQuickEditor::CParamQuickEditor;
    using CParamQuickEditor::m_lower;
    using CParamQuickEditor::m_upper;
};

// The drawing window of the explicit drawings: origin and pixels per unit.
const Point2i kParamOrigin(60, 420);
const Point2d kParamScale(5.0, 8.0);

CPoint ParamPixel(const Point3d& p)
{
    return CPoint(modelunits::roundHalfUp(kParamScale.x * p.x + kParamOrigin.x),
                  modelunits::roundHalfUp(kParamOrigin.y - kParamScale.y * p.y));
}

void FreeParamHandles(std::list<selectPoint*>& handles)
{
    for (selectPoint* p : handles)
        delete p;
    handles.clear();
}

class ParamQuickEditorTest : public ::testing::Test {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);

    // Draws on a recording canvas with the fixed window, so UiUpdate has its scales.
    void Draw(CParamQuickEditor& editor, std::list<selectPoint*>* handles = nullptr)
    {
        platform::RecordingCanvas canvas(800, 500);
        Gdiplus::Graphics g(&canvas);
        editor.DrawCurve(g, 800, 500, kParamOrigin, kParamScale, handles);
    }
};

TEST_F(ParamQuickEditorTest, CurvesStartAtTheFootSectionAndEndAtTheHeadSection)
{
    std::vector<CSailSection*>& sections = main->GetSections();
    ASSERT_DOUBLE_EQ(sections.back()->GetPosition(), 1.0);
    for (PT parameter : {PT::Camber, PT::Draft, PT::Twist, PT::EntryAngle, PT::MidMag, PT::EllipseFactor}) {
        SCOPED_TRACE(parameter);
        OpenParamEditor editor(main.get(), parameter);
        const Point3d first = editor.m_lower.GetControlPoint(0);
        EXPECT_DOUBLE_EQ(first.x, sections.front()->GetPosition() * 100);
        EXPECT_DOUBLE_EQ(first.y, sections.front()->GetParam(parameter));
        const Point3d last = editor.m_upper.GetControlPoint(3);
        EXPECT_NEAR(last.x, 100.0, 1e-9);
        EXPECT_NEAR(last.y, sections.back()->GetParam(parameter), 1e-6);
        // One joint, with the legs on both sides of it on one line.
        const Point3d joint = editor.m_lower.GetControlPoint(3);
        EXPECT_EQ(joint, editor.m_upper.GetControlPoint(0));
        const Point3d in = joint - editor.m_lower.GetControlPoint(2);
        const Point3d out = editor.m_upper.GetControlPoint(1) - joint;
        EXPECT_NEAR(in.x * out.y - in.y * out.x, 0.0, 1e-9);
        EXPECT_NEAR(in.norm(), out.norm(), 1e-9) << "the upper leg mirrors the lower";
    }
}

// Lengths along the luff (luff twist depth, girth) are fitted over heights in luff-length
// units and shown in percent like the others.
TEST_F(ParamQuickEditorTest, LengthParametersAreFittedAlongTheLuffAndShownInPercent)
{
    auto spinnaker = boat.Sail(SailKind::Spinnaker);
    struct Case {
        CBasicSail* sail;
        PT parameter;
    };
    for (const Case& c : {Case{main.get(), PT::LuffTwistDepth}, Case{spinnaker.get(), PT::Girth}}) {
        SCOPED_TRACE(c.parameter);
        CSailSection* first = c.sail->GetSections().front();
        const double value = c.parameter == PT::Girth ? first->GetGirth() : first->GetLuffPos().y;
        OpenParamEditor editor(c.sail, c.parameter);
        EXPECT_NEAR(editor.m_lower.GetControlPoint(0).x, first->GetPosition() * 100, 1e-9);
        EXPECT_DOUBLE_EQ(editor.m_lower.GetControlPoint(0).y, value);
        EXPECT_NEAR(editor.m_upper.GetControlPoint(3).x, 100.0, 1e-9);
        EXPECT_GT(editor.m_lower.GetControlPoint(3).x, 0.0);
        EXPECT_LT(editor.m_lower.GetControlPoint(3).x, 100.0);
    }
}

TEST_F(ParamQuickEditorTest, ExitAngleIsShownAndWrittenWithItsSignInverted)
{
    CSailSection* foot = main->GetSections().front();
    OpenParamEditor editor(main.get(), PT::ExitAngle);
    EXPECT_DOUBLE_EQ(editor.m_lower.GetControlPoint(0).y, -foot->GetExitA());
    Draw(editor);
    const Point3d start = editor.m_lower.GetControlPoint(0);
    editor.UiUpdate(0, ParamPixel(Point3d(start.x + 3.0, 12.0, 0)));
    EXPECT_DOUBLE_EQ(editor.m_lower.GetControlPoint(0).x, start.x) << "handle 0 keeps its height";
    EXPECT_DOUBLE_EQ(editor.m_lower.GetControlPoint(0).y, 12.0);
    EXPECT_NEAR(foot->GetExitA(), -12.0, 1e-9);
}

TEST_F(ParamQuickEditorTest, AStraightDistributionTurnsAtHalfItsLastHeight)
{
    // Level and sloping: neither moves away from its chord, rounding aside.
    for (CSailSection* s : main->GetSections()) {
        s->SetDraft(40.0);
        s->SetTwist(10.0 * s->GetPosition());
    }
    for (PT parameter : {PT::Draft, PT::Twist}) {
        SCOPED_TRACE(parameter);
        OpenParamEditor editor(main.get(), parameter);
        EXPECT_NEAR(editor.m_lower.GetControlPoint(3).x, 50.0, 1e-9);
    }
}

// Every handle of the table, dragged to one pixel on a copy of a fitted editor: the
// points it moves, the points it leaves, and the values that reach the sections.
TEST_F(ParamQuickEditorTest, EachHandleMovesItsPointsAndWritesTheSections)
{
    struct Case {
        int handle;
        Point3d to;
    };
    for (const Case& c : {Case{0, Point3d(4, 7, 0)}, Case{1, Point3d(12, 14, 0)}, Case{2, Point3d(30, 16, 0)},
                          Case{3, Point3d(45, 17, 0)}, Case{4, Point3d(60, 15, 0)}, Case{5, Point3d(85, 9, 0)},
                          Case{6, Point3d(97, 5, 0)}, Case{7, Point3d(50, 50, 0)}}) {
        SCOPED_TRACE(c.handle);
        auto sail = boat.Sail(SailKind::Main);
        const OpenParamEditor original(sail.get(), PT::Camber);
        // A copy edits the same sail with the same curves.
        OpenParamEditor copy(original);
        OpenParamEditor* e = &copy;
        Draw(*e);
        const BezierCurveD lower = e->m_lower;
        const BezierCurveD upper = e->m_upper;
        const CPoint pixel = ParamPixel(c.to);
        const Point3d m((pixel.x - kParamOrigin.x) / kParamScale.x, (kParamOrigin.y - pixel.y) / kParamScale.y, 0);
        e->UiUpdate(c.handle, pixel);
        Point3d L[4], U[4];
        for (int i = 0; i < 4; ++i) {
            L[i] = lower.GetControlPoint(i);
            U[i] = upper.GetControlPoint(i);
        }
        switch (c.handle) {
        case 0: L[1].y += m.y - L[0].y; L[0].y = m.y; break;
        case 1: L[1] = m; break;
        case 2: L[2] = m; break;
        case 3:
            L[2] = L[2] + (m - L[3]);
            U[1] = U[1] + (m - L[3]);
            L[3] = U[0] = m;
            break;
        case 4: U[1] = m; break;
        case 5: U[2] = m; break;
        case 6: U[2].y += m.y - U[3].y; U[3].y = m.y; break;
        default: break;
        }
        for (int i = 0; i < 4; ++i) {
            // Handles 2 and 4 also swing the opposite leg: checked on its own below.
            if (!(c.handle == 2 && i == 1)) {
                EXPECT_LT((e->m_upper.GetControlPoint(i) - U[i]).norm(), 1e-9) << "upper " << i;
            }
            if (!(c.handle == 4 && i == 2)) {
                EXPECT_LT((e->m_lower.GetControlPoint(i) - L[i]).norm(), 1e-9) << "lower " << i;
            }
        }
        // What reaches the sections: the foot and head sections take the curve's ends.
        EXPECT_NEAR(sail->GetSections().front()->GetCamber(), e->m_lower.GetControlPoint(0).y, 1e-6);
        EXPECT_NEAR(sail->GetSections().back()->GetCamber(), e->m_upper.GetControlPoint(3).y, 1e-6);
    }
}

TEST_F(ParamQuickEditorTest, DraggingALegSwingsTheOtherToTheFarSideOfTheJointAtItsDrawnLength)
{
    for (int handle : {2, 4}) {
        SCOPED_TRACE(handle);
        auto sail = boat.Sail(SailKind::Main);
        OpenParamEditor e(sail.get(), PT::Camber);
        Draw(e);
        const Point3d joint = e.m_lower.GetControlPoint(3);
        BezierCurveD& other = handle == 2 ? e.m_upper : e.m_lower;
        const int otherIndex = handle == 2 ? 1 : 2;
        const CPoint j = ParamPixel(joint);
        const CPoint o = ParamPixel(other.GetControlPoint(otherIndex));
        const double pixels = std::hypot(o.x - j.x, o.y - j.y);
        const CPoint mouse(j.x - 30, j.y + 40);
        e.UiUpdate(handle, mouse);
        const Point3d moved = other.GetControlPoint(otherIndex);
        // In pixels: from the joint, away from the mouse, as far as before.
        const double dx = (moved.x - joint.x) * kParamScale.x;
        const double dy = -(moved.y - joint.y) * kParamScale.y;
        EXPECT_NEAR(dx, pixels * 30 / 50, 1e-9);
        EXPECT_NEAR(dy, -pixels * 40 / 50, 1e-9);

        // Dropped on the joint the mouse gives no direction: the other leg stays.
        e.UiUpdate(handle, j);
        EXPECT_EQ(other.GetControlPoint(otherIndex), moved);
    }
}

TEST_F(ParamQuickEditorTest, RoachEditsTheBattensWhenThereAreAnyElseTheSections)
{
    auto roachOf = [](CBasicSail& sail) {
        std::vector<int> out;
        for (CSailSection* s : sail.GetSections())
            out.push_back(s->GetRoach());
        return out;
    };
    const std::vector<int> sections = roachOf(*main);
    OpenParamEditor plain(main.get(), PT::Roach);
    Draw(plain);
    plain.UiUpdate(5, ParamPixel(Point3d(80, 40000.0 / kParamScale.y, 0)));
    EXPECT_NE(roachOf(*main), sections) << "no battens: the sections take the roach";

    auto battened = boat.Sail(SailKind::Main);
    battened->AddIMSBattens(4, false);
    const std::vector<int> before = roachOf(*battened);
    OpenParamEditor editor(battened.get(), PT::Roach);
    // The curve runs through the leech battens, heights turned to percent of the luff.
    const std::vector<CSailBatten*> leech = battened->GetLeechBattens();
    ASSERT_FALSE(leech.empty());
    EXPECT_EQ(editor.m_lower.GetControlPoint(0), Point3d(0, 0, 0));
    EXPECT_NEAR(editor.m_upper.GetControlPoint(3).x, 100.0, 1e-9);
    Draw(editor);
    const Point3d p1 = editor.m_lower.GetControlPoint(1);
    editor.UiUpdate(1, ParamPixel(Point3d(p1.x, p1.y + 500, 0)));
    EXPECT_EQ(roachOf(*battened), before) << "the sections are left alone";
    for (CSailBatten* b : battened->GetBattenList()) {
        const double h = b->GetLeechPosition();
        const BezierCurveD& curve =
            editor.m_lower.GetControlPoint(3).x > h ? editor.m_lower : editor.m_upper;
        EXPECT_EQ(b->GetRoach(), static_cast<int>(curve.Evaluate(curve.FindtAtX(h)).y));
    }
}

TEST_F(ParamQuickEditorTest, GirthIsWrittenOnlyIntoSpinnakers)
{
    auto girths = [](CBasicSail& sail) {
        std::vector<int> out;
        for (CSailSection* s : sail.GetSections())
            out.push_back(s->GetGirth());
        return out;
    };
    for (SailKind kind : {SailKind::Main, SailKind::Spinnaker}) {
        auto sail = boat.Sail(kind);
        for (CSailSection* s : sail->GetSections())
            s->SetGirth(100000);
        const std::vector<int> before = girths(*sail);
        OpenParamEditor editor(sail.get(), PT::Girth);
        Draw(editor);
        const Point3d joint = editor.m_lower.GetControlPoint(3);
        editor.UiUpdate(3, ParamPixel(Point3d(joint.x, joint.y + 5000, 0)));
        if (kind == SailKind::Main) {
            EXPECT_EQ(girths(*sail), before);
        } else {
            EXPECT_NE(girths(*sail), before);
        }
    }
}

TEST_F(ParamQuickEditorTest, DrawingRefillsTheHandleListAndDrawsCurvesLegsAndMarkers)
{
    OpenParamEditor editor(main.get(), PT::Camber);
    std::list<selectPoint*> handles{new selectPoint, new selectPoint};
    platform::RecordingCanvas canvas(800, 500);
    Gdiplus::Graphics g(&canvas);
    editor.DrawCurve(g, 800, 500, kParamOrigin, kParamScale, &handles);
    editor.DrawCurve(g, 800, 500, kParamOrigin, kParamScale, &handles);

    const int radius = GetGlobalSettings()->GetSelectPointDisplayRadius();
    ASSERT_EQ(handles.size(), 7u) << "emptied and refilled by each drawing";
    int number = 0;
    for (const selectPoint* h : handles) {
        const Point3d p = number < 4 ? editor.m_lower.GetControlPoint(number)
                                     : editor.m_upper.GetControlPoint(number - 3);
        EXPECT_EQ(h->index, number);
        EXPECT_EQ(h->pickRadius, radius);
        EXPECT_EQ(static_cast<int>(h->axis), 1);
        EXPECT_EQ(h->screenPoint, Point2i(ParamPixel(p).x, ParamPixel(p).y));
        EXPECT_EQ(h->modelPoint, Point2d(p.x, p.y));
        ++number;
    }
    FreeParamHandles(handles);

    // Per drawing: 20 curve segments and 2 legs per curve, 7 markers.
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u * 44u);
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(lines[0].pen.width, 2.0);
    EXPECT_EQ(lines[20].pen.colour, (platform::Rgba{255, 128, 128, 255}));
    EXPECT_EQ(canvas.OfKind(Kind::FillEllipse).size(), 2u * 7u);
    EXPECT_TRUE(canvas.OfKind(Kind::Text).empty()) << "the explicit drawing has no axes";
}

TEST_F(ParamQuickEditorTest, TheAutomaticDrawingFitsTheRangeAndDrawsAxesEvenForAnAllZeroDistribution)
{
    for (CSailSection* s : main->GetSections())
        s->SetTwist(0.0);
    // The host's display settings: the plot's origin and zoom.
    main->SetVZoom(1.5);
    main->SetVOffset(Point2i(60, 420));
    OpenParamEditor editor(main.get(), PT::Twist);
    platform::RecordingCanvas canvas(800, 500);
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    editor.DrawCurve(g, 800, 500, &handles);
    // A range of 1 about 0 in place of the empty one.
    EXPECT_DOUBLE_EQ(editor.GetScale().y, 500 / 1.5 * main->GetParamScale() * 1.5);
    EXPECT_DOUBLE_EQ(editor.GetScale().x, 7.0 * 1.5);
    EXPECT_EQ(editor.GetOrigin(), Point2i(60, 420));
    for (const selectPoint* h : handles) {
        EXPECT_GT(h->screenPoint.y, -100000);
        EXPECT_LT(h->screenPoint.y, 100000);
    }
    FreeParamHandles(handles);
    std::vector<std::string> labels;
    for (const auto& t : canvas.OfKind(Kind::Text))
        labels.push_back(t.text);
    ASSERT_GE(labels.size(), 11u);
    EXPECT_EQ(labels[0], "0");
    EXPECT_EQ(labels[10], "100");
    EXPECT_EQ(labels[11], "0.00");
}

// A picture of the editor (read, not edited) ticks its value scale at round values:
// the fifths of the main's camber, 1.93 apart, no more; the editor keeps its fifths.
TEST_F(ParamQuickEditorTest, APictureOfTheEditorTicksItsValueScaleByRoundSteps)
{
    main->SetVZoom(1.0);
    main->SetVOffset(Point2i(60, 440));
    CParamQuickEditor editor(main.get(), PT::Camber);
    const auto valueLabels = [&] {
        platform::RecordingCanvas canvas(800, 500);
        Gdiplus::Graphics g(&canvas);
        editor.DrawCurve(g, 800, 500, nullptr);
        // The value labels stand left of the axis, the heights below it.
        std::vector<double> values;
        for (const auto& t : canvas.OfKind(Kind::Text))
            if (t.points[0].x < 45)
                values.push_back(std::stod(t.text));
        std::sort(values.begin(), values.end());
        return values;
    };
    const std::vector<double> editing = valueLabels();
    ASSERT_EQ(editing.size(), 6u);
    EXPECT_NEAR(editing[5] / 5, editing[1], 0.006);
    std::vector<double> pictured;
    {
        const paramplots::RoundPlotTicks round;
        pictured = valueLabels();
    }
    EXPECT_TRUE(testsupport::GoByRoundSteps(pictured));
    // Four steps at least, none past the top of the scale the editor draws.
    EXPECT_GE(pictured.size(), 5u);
    EXPECT_LE(pictured.back(), editing.back());
}

// In a picture of the editor each label stands on its tick, a value's left of it and a
// height's below it, and no tick or line runs through a label: the camber labels once
// stood a third of a step above their ticks, and the height ticks ran into "10" and
// "100".
TEST_F(ParamQuickEditorTest, APictureOfTheEditorStandsEachLabelOnItsTickClearOfEveryLine)
{
    main->SetVZoom(1.0);
    main->SetVOffset(Point2i(60, 440));
    CParamQuickEditor editor(main.get(), PT::Camber);
    platform::RecordingCanvas canvas(800, 500);
    {
        const paramplots::RoundPlotTicks round;
        Gdiplus::Graphics g(&canvas);
        editor.DrawCurve(g, 800, 500, nullptr);
    }
    const Point2i origin = editor.GetOrigin();
    // The ticks: short strokes off the axes, each a label's.
    std::vector<double> valueTicks, heightTicks;
    const std::vector<platform::RecordingCanvas::Primitive> lines = canvas.OfKind(Kind::Polyline);
    for (const auto& line : lines) {
        const platform::PointD a = line.points.front(), b = line.points.back();
        if (a.y == b.y && std::max(a.x, b.x) == origin.x && std::fabs(b.x - a.x) < 10)
            valueTicks.push_back(a.y);
        if (a.x == b.x && std::min(a.y, b.y) == origin.y && std::fabs(b.y - a.y) < 10)
            heightTicks.push_back(a.x);
    }
    const std::vector<testsupport::TextBox> labels = testsupport::TextBoxes(canvas);
    ASSERT_EQ(heightTicks.size(), 11u);
    ASSERT_GE(valueTicks.size(), 5u);
    ASSERT_EQ(labels.size(), valueTicks.size() + heightTicks.size());
    const auto nearest = [](const std::vector<double>& ticks, double at) {
        double best = ticks.front();
        for (double t : ticks)
            best = std::fabs(t - at) < std::fabs(best - at) ? t : best;
        return best;
    };
    for (const testsupport::TextBox& label : labels) {
        SCOPED_TRACE(label.text);
        if (label.right <= origin.x) {
            const double middle = (label.top + label.bottom) / 2;
            EXPECT_NEAR(middle, nearest(valueTicks, middle), 1.5) << "a value label on its tick";
            EXPECT_LT(label.right, origin.x - 5) << "left of its tick";
        } else {
            const double middle = (label.left + label.right) / 2;
            EXPECT_NEAR(middle, nearest(heightTicks, middle), 1.5) << "a height label on its tick";
            EXPECT_GT(label.top, origin.y + 5) << "below its tick";
        }
        for (const auto& line : lines)
            for (size_t i = 0; i + 1 < line.points.size(); ++i) {
                EXPECT_FALSE(testsupport::SegmentCrossesBox(line.points[i], line.points[i + 1], label))
                    << "a line from (" << line.points[i].x << ", " << line.points[i].y << ") through the label";
            }
        for (const testsupport::TextBox& other : labels) {
            if (&other != &label) {
                EXPECT_FALSE(testsupport::BoxesOverlap(label, other)) << "over \"" << other.text << "\"";
            }
        }
    }
}

TEST_F(ParamQuickEditorTest, MovingAHandleBeforeAnyDrawingWritesNothing)
{
    OpenParamEditor editor(main.get(), PT::Camber);
    const double camber = main->GetSections().front()->GetCamber();
    editor.UiUpdate(0, CPoint(100, 100));
    EXPECT_DOUBLE_EQ(main->GetSections().front()->GetCamber(), camber);
    EXPECT_TRUE(std::isfinite(editor.m_lower.GetControlPoint(0).y));
}

TEST_F(ParamQuickEditorTest, StoresTheSpinnakerQuickDataRecordAndReadsOnlyThat)
{
    OpenParamEditor editor(main.get(), PT::Camber);
    const std::vector<BYTE> golden = {0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00, 'C', 'S', 'p', 'i', 'n', 'Q',
                                      'u',  'i',  'c',  'k',  'D',  'a',  't', 'a'};
    EXPECT_EQ(testsupport::Store(editor), golden);
    CParamQuickEditor loaded;
    EXPECT_NO_THROW(testsupport::Load(loaded, golden));

    const std::vector<BYTE> own = testsupport::StoreWith(
        [](CArchive& ar) { testsupport::WriteClassRecord(ar, "CParamQuickEditor", 1); });
    EXPECT_THROW(testsupport::Load(loaded, own), CArchiveException);
    EXPECT_STREQ(editor.GetRuntimeClass()->m_lpszClassName, "CParamQuickEditor");
}

TEST_F(ParamQuickEditorTest, TheMainsCamberEditorAsDrawn)
{
    main->SetVZoom(1.0);
    main->SetVOffset(Point2i(60, 440));
    CParamQuickEditor editor(main.get(), PT::Camber);
    platform::CairoCanvas canvas(800, 500, platform::Rgba{255, 255, 255, 255});
    Gdiplus::Graphics g(&canvas);
    editor.DrawCurve(g, 800, 500, nullptr);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(canvas.ToImage(), "analysis/editors/main-camber-editor.png"));
}

} // namespace paramquickeditortest
