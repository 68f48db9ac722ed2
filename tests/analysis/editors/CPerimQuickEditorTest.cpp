// The perimeter quick editor on the reference sails: which edge curve each perimeter
// edits and with which sign, the fit to the curve's control points, the offsets written
// back (by copies too), and editors with no curve.
#include "analysis/editors/CPerimQuickEditor.h"

#include "ReferenceDesigns.h"

#include "geometry/ModelRounding.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/Rect.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

namespace perimquickeditortest {

using referencedesigns::SailKind;

// Returns a copy of the points, so a list taken before an edit still holds the old offsets when
// compared afterwards.
std::vector<Point2d> PerimPoints(CEditableCurve& curve)
{
    std::vector<Point2d> out;
    for (int i = 0; i < curve.GetNumPoints(); ++i)
        out.push_back(curve.GetPoint(i));
    return out;
}

// Gives the curve a single bulge of the depth (model units) over its length, its ends at 0.
void BulgePerimCurve(CEditableCurve& curve, double depth)
{
    // A parabola that peaks at depth halfway along: with depth 12000, a point at a quarter of the
    // length gets 12000 * 4 * 0.25 * 0.75 = 9000. The heights x and the number of points are kept.
    // The last point's x must not be 0, as its square is the divisor.
    std::vector<Point2d> points;
    const double length = curve.GetPoint(curve.GetNumPoints() - 1).x;
    for (int i = 0; i < curve.GetNumPoints(); ++i) {
        const double x = curve.GetPoint(i).x;
        points.emplace_back(x, depth * 4 * x * (length - x) / (length * length));
    }
    curve.SetPoints(points.data(), static_cast<int>(points.size()), false);
}

class PerimQuickEditorTest : public ::testing::Test {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();

    // Draws over the curve's length into an 800-pixel window, value 0 at mid height.
    static void DrawPerim(CPerimQuickEditor& editor, double length)
    {
        // The canvas is thrown away; the call matters because UiUpdate turns pixels back into
        // model units with the origin and scales of the last drawing. The length spans 700 pixels
        // from x = 50, and an offset of 12000 is 24 pixels high.
        platform::RecordingCanvas canvas(800, 500);
        Gdiplus::Graphics g(&canvas);
        editor.DrawCurve(g, 800, 500, Point2i(50, 250), Point2d(700.0 / length, 0.002), nullptr);
    }
};

TEST_F(PerimQuickEditorTest, EachPerimeterTakesItsCurveAndSign)
{
    auto main = boat.Sail(SailKind::Main);
    auto gaff = boat.Sail(SailKind::GaffMain);
    auto dhow = boat.Sail(SailKind::Dhow);
    struct Case {
        CBasicSail* sail;
        PerimType_t perimeter;
        CEditableCurve* curve;
        bool inverted;
    };
    // The gaff perimeter is the one whose sign depends on the sail: inverted on the dhow, not on
    // the plain main, and on the gaff main only when its type is Gaff. The last two values match
    // no perimeter and must give a null curve.
    for (const Case& c : {Case{main.get(), LuffPerim, main->GetLuffCurveData(), true},
                          Case{main.get(), FootPerim, main->GetFootCurveData(), false},
                          Case{main.get(), LateralLuffPerim, main->GetLateralLuffCurveData(), false},
                          Case{main.get(), SplitClewPerim, main->GetSplitClewCurve(), false},
                          Case{gaff.get(), GaffPerim, gaff->GetGaffCurveData(), gaff->GetSailType() == CBasicSail::Gaff},
                          Case{dhow.get(), GaffPerim, dhow->GetGaffCurveData(), true},
                          Case{main.get(), GaffPerim, main->GetGaffCurveData(), false},
                          Case{main.get(), static_cast<PerimType_t>(6), nullptr, false},
                          Case{main.get(), static_cast<PerimType_t>(0), nullptr, false}}) {
        SCOPED_TRACE(c.perimeter);
        CPerimQuickEditor editor(c.sail, c.perimeter);
        // Compares pointers: the editor has to hold the sail's own curve, or its edits would never
        // reach the sail.
        EXPECT_EQ(editor.GetCurve(), c.curve);
        // The sign is checked only where there is a curve to apply it to.
        if (c.curve) {
            EXPECT_EQ(editor.GetInverted(), c.inverted);
        }
        EXPECT_EQ(editor.GetParameter(), 0);
        EXPECT_STREQ(editor.GetRuntimeClass()->m_lpszClassName, "CParamQuickEditor");
    }
}

TEST_F(PerimQuickEditorTest, TheLuffIsShownNegatedAndWrittenBackWithItsOwnSign)
{
    auto main = boat.Sail(SailKind::Main);
    CEditableCurve* luff = main->GetLuffCurveData();
    ASSERT_NE(luff, nullptr);
    // With two points there would be only the ends, which the bulge leaves at 0, and nothing to
    // fit.
    ASSERT_GE(luff->GetNumPoints(), 3);
    BulgePerimCurve(*luff, 12000.0);
    const std::vector<Point2d> before = PerimPoints(*luff);
    CPerimQuickEditor editor(main.get(), LuffPerim);
    EXPECT_EQ(PerimPoints(*luff), before) << "the curve is restored after the fit";
    EXPECT_DOUBLE_EQ(editor.GetLowerCurve().GetControlPoint(0).x, before.front().x);
    EXPECT_DOUBLE_EQ(editor.GetLowerCurve().GetControlPoint(0).y, -before.front().y);
    EXPECT_DOUBLE_EQ(editor.GetUpperCurve().GetControlPoint(3).x, before.back().x);

    const double length = before.back().x;
    // The copy draws and writes as the editor it was copied from.
    CPerimQuickEditor copy(editor);
    DrawPerim(copy, length);
    const Point3d joint = copy.GetLowerCurve().GetControlPoint(3);
    // Aims 10000 units above the joint, which is 20 pixels at 0.002 per unit. Pixel y grows
    // downwards, hence the subtraction from 250.
    const Point2i at(50 + modelunits::roundHalfUp(joint.x * 700.0 / length),
                     250 - modelunits::roundHalfUp((joint.y + 10000) * 0.002));
    copy.UiUpdate(3, CPoint(at.x, at.y));
    // Read again after the drag, since the mouse position was rounded to whole pixels and the
    // joint need not lie exactly 10000 higher.
    const Point3d moved = copy.GetLowerCurve().GetControlPoint(3);
    for (int i = 1; i < luff->GetNumPoints(); ++i) {
        const double x = luff->GetPoint(i).x;
        // A point below the joint's height is read from the lower curve, one at or above it from
        // the upper. The minus on the next line turns the shown value back into the luff's own
        // sign.
        const BezierCurveD& curve = moved.x > x ? copy.GetLowerCurve() : copy.GetUpperCurve();
        EXPECT_NEAR(luff->GetPoint(i).y, -curve.Evaluate(curve.FindtAtX(x)).y, 1e-6) << i;
    }
    EXPECT_DOUBLE_EQ(luff->GetPoint(0).y, before.front().y) << "the first point's offset stays";
}

TEST_F(PerimQuickEditorTest, AnEditorWithoutACurveChangesNothing)
{
    auto main = boat.Sail(SailKind::Main);
    const std::vector<Point2d> luff = PerimPoints(*main->GetLuffCurveData());
    const std::vector<Point2d> foot = PerimPoints(*main->GetFootCurveData());
    CPerimQuickEditor editor(main.get(), static_cast<PerimType_t>(9));
    platform::RecordingCanvas canvas(800, 500);
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    // Drawn first so that the editor has its scales; without them UiUpdate would write nothing
    // anyway and the test would prove little. The handles are still made, and the caller must
    // delete them.
    editor.DrawCurve(g, 800, 500, &handles);
    EXPECT_EQ(handles.size(), 7u);
    for (selectPoint* p : handles)
        delete p;
    for (int handle = 0; handle < 7; ++handle)
        editor.UiUpdate(handle, CPoint(300, 100));
    EXPECT_EQ(PerimPoints(*main->GetLuffCurveData()), luff);
    EXPECT_EQ(PerimPoints(*main->GetFootCurveData()), foot);
}

TEST_F(PerimQuickEditorTest, TheAutomaticDrawingTakesItsRangeFromTheCurve)
{
    auto main = boat.Sail(SailKind::Main);
    CEditableCurve* luff = main->GetLuffCurveData();
    BulgePerimCurve(*luff, 12000.0);
    // Measured from the points, not taken as 12000, because no point need lie at mid length where
    // the bulge peaks.
    double largest = 0.0;
    for (const Point2d& p : PerimPoints(*luff))
        largest = std::max(largest, std::fabs(p.y));
    // Also guards the division by largest below.
    ASSERT_GT(largest, 0.0);
    // At zoom 1 the zoom drops out of the expected scale.
    main->SetVZoom(1.0);
    CPerimQuickEditor editor(main.get(), LuffPerim);
    platform::RecordingCanvas canvas(800, 500);
    Gdiplus::Graphics g(&canvas);
    editor.DrawCurve(g, 800, 500, nullptr);
    // The range spans at least the largest offset, so the scale is well below the
    // range of 1 an empty distribution gets.
    EXPECT_LT(editor.GetScale().y, 500 / 1.5 / largest * main->GetParamScale() * 1.0001);
    EXPECT_GT(editor.GetScale().y, 0.0);
}

} // namespace perimquickeditortest
