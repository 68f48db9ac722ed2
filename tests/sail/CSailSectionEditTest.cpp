// Dragging a design section's handles in the plan view of the reference sails: what
// each handle sets, the pick rules of the boxes, the coupled tangent drags and the
// drags a section without a chord on screen ignores.
#include "sail/CSailSection.h"

#include "ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "sail/EntryExitAngles.h"
#include "settings/GlobalSettings.h"

#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using referencedesigns::SailKind;

constexpr int kWidth = 1050;
using modelunits::kPi;

using OptionScope = testsupport::SettingScope<bool>;

struct Vec {
    double x;
    double y;
};

Vec Centre(const RECT& r) { return Vec{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0}; }

CPoint ToCPoint(Vec v) { return CPoint(static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))); }

// A section of a reference sail drawn aligned in the plan view, with the screen
// points of its luff, maximum depth and leech in that frame.
class SectionEdit : public ::testing::Test {
protected:
    void Use(SailKind kind)
    {
        sail = boat.Sail(kind);
        sail->SetSectionZoom(1.0);
        sail->SetSectionOffset(Point2i(0, 0));
        section = sail->GetSections()[sail->GetSections().size() / 2];
        CDC dc(&canvas);
        section->DrawSimple(&dc, kWidth, 600, RGB(0, 0, 0), true);
        L = Centre(section->GetSelectBoxes()[0].rect);
        M = Centre(section->GetSelectBoxes()[1].rect);
        E = Centre(section->GetSelectBoxes()[2].rect);
        C = section->GetSectionLength() * section->GetDragScale();
        section->SetSelected(true);
        section->DrawSelected(&dc, kWidth, 600, RGB(0, 0, 0), true, false);
    }
    // Picks the handle of that parameter at its box's top-left pixel.
    void Pick(int param)
    {
        for (const CSailSection::SelectBox& b : section->GetSelectBoxes())
            if (b.param == param) {
                ASSERT_TRUE(section->UISelectPoint(CPoint(b.rect.left, b.rect.top), b.alternate));
                ASSERT_EQ(section->GetSelectedBox().param, param);
                return;
            }
        FAIL() << "no box " << param;
    }
    void Drag(Vec to, bool noCoupling = false) { section->UpdateInteractive(ToCPoint(to), false, noCoupling); }
    // The chord's direction on screen turned by degrees, scaled to a fraction of it.
    Vec Along(Vec from, double degrees, double fraction) const
    {
        const double a = std::atan2(E.y - L.y, E.x - L.x) + degrees * kPi / 180;
        return Vec{from.x + std::cos(a) * fraction * C, from.y + std::sin(a) * fraction * C};
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail;
    CSailSection* section = nullptr;
    platform::RecordingCanvas canvas{1200, 800};
    Vec L{};
    Vec M{};
    Vec E{};
    double C = 0.0;
};

TEST_F(SectionEdit, AlternateFlagChoosesBetweenBoxesAtOnePlace)
{
    Use(SailKind::Main);
    const auto& boxes = section->GetSelectBoxes();
    ASSERT_EQ(boxes[2].param, 4);
    ASSERT_EQ(boxes[3].param, 9);
    const CPoint p(boxes[2].rect.left + 1, boxes[2].rect.top + 1);
    sail->SetViewDirty(false);
    EXPECT_TRUE(section->UISelectPoint(p, false));
    EXPECT_EQ(section->GetSelectedBox().param, 4);
    EXPECT_TRUE(sail->IsViewDirty());
    EXPECT_TRUE(section->UISelectPoint(p, true));
    EXPECT_EQ(section->GetSelectedBox().param, 9);
    EXPECT_TRUE(section->GetSelectedBox().alternate);
}

// A box holds its left and top edges, not its right and bottom ones; a click outside
// every box deselects.
TEST_F(SectionEdit, RightAndBottomEdgesDoNotPick)
{
    Use(SailKind::Main);
    const RECT r = section->GetSelectBoxes()[0].rect;
    EXPECT_TRUE(section->UISelectPoint(CPoint(r.left, r.top), false));
    EXPECT_TRUE(section->DragValid(CPoint(r.left, r.bottom - 1)));
    EXPECT_FALSE(section->DragValid(CPoint(r.right, r.top)));
    EXPECT_FALSE(section->DragValid(CPoint(r.left, r.bottom)));
    EXPECT_FALSE(section->UISelectPoint(CPoint(r.right, r.top), false));
    EXPECT_FALSE(section->GetSelected());
    EXPECT_FALSE(section->DragValid(CPoint(r.left, r.top)));
    EXPECT_FALSE(section->UISelectPoint(CPoint(r.left, r.bottom), false));
    // Picking reads the boxes of the last drawing: a dirty section is not rebuilt.
    section->SetTwist(section->GetTwist() + 5);
    EXPECT_TRUE(section->UISelectPoint(CPoint(r.left, r.top), false));
    EXPECT_TRUE(section->IsDirty());
}

TEST_F(SectionEdit, MaximumDepthHandleSetsCamberAndDraft)
{
    Use(SailKind::Main);
    Pick(1);
    section->SetDirty(false);
    Drag(Along(L, 0, 0.5));
    EXPECT_NEAR(section->GetCamber(), 0.0, 0.15);
    EXPECT_NEAR(section->GetDraft(), 50.0, 0.15);
    EXPECT_TRUE(section->IsDirty());
    Drag(Along(L, -90, 0.1));
    EXPECT_NEAR(section->GetCamber(), 10.0, 0.15);
    EXPECT_NEAR(section->GetDraft(), 0.0, 0.15);
}

// With camber-linked angles the angles keep their offsets from the computed ones; a
// drag to no draft leaves them where they were instead of making them no number.
TEST_F(SectionEdit, CamberLinkedDragKeepsTheAngleOffsets)
{
    Use(SailKind::Main);
    OptionScope linked(&GlobalSettings::GetCamberLinked, &GlobalSettings::SetCamberLinked, true);
    Pick(1);
    auto offsets = [&] {
        double e = 0.0;
        double x = 0.0;
        compute_entry_exit_angles(section->GetCamber() / 100, section->GetDraft() / 100, e, x);
        return std::array<double, 2>{section->GetEntryA() - e, section->GetExitA() - x};
    };
    const auto before = offsets();
    Drag(Along(Along(L, 0, 0.4), -90, 0.12));
    EXPECT_NEAR(section->GetDraft(), 40.0, 0.2);
    const auto after = offsets();
    EXPECT_NEAR(after[0], before[0], 1e-9);
    EXPECT_NEAR(after[1], before[1], 1e-9);
    const double entry = section->GetEntryA();
    Drag(Along(L, -90, 0.1));
    EXPECT_EQ(section->GetEntryA(), entry);
    EXPECT_TRUE(std::isfinite(section->GetExitA()));
}

TEST_F(SectionEdit, SpinnakerTangentHandlesMirrorToTheOtherEnd)
{
    Use(SailKind::Spinnaker);
    Pick(4);
    Drag(Along(L, -30, 0.5));
    EXPECT_NEAR(section->GetEntryA(), 30.0, 0.15);
    EXPECT_NEAR(section->GetExitA(), -30.0, 0.15);
    Pick(9);
    Drag(Along(L, 0, 0.2));
    EXPECT_NEAR(section->GetEntryMag(), 0.6, 0.005);
    EXPECT_EQ(section->GetExitMag(), section->GetEntryMag());
    // The camber handle keeps a spinnaker's draft in the middle.
    Pick(1);
    Drag(Along(Along(L, 0, 0.3), -90, 0.1));
    EXPECT_EQ(section->GetDraft(), 50.0);
}

TEST_F(SectionEdit, ExitHandleAndMagnitudesOfAMain)
{
    Use(SailKind::Main);
    const double entry = section->GetEntryA();
    Pick(5);
    // 20 degrees off the chord, on the other side of the leech.
    Drag(Along(E, 180 + 20, 0.2));
    EXPECT_NEAR(section->GetExitA(), -20.0, 0.2);
    EXPECT_EQ(section->GetEntryA(), entry);
    Pick(11);
    Drag(Along(E, 180, 0.1));
    EXPECT_NEAR(section->GetExitMag(), 0.3, 0.005);

    sail->SetUseForeAftMaxHandleLength(false);
    Pick(10);
    Drag(Along(M, 0, 0.15));
    EXPECT_NEAR(section->GetMidMagAft(), 0.45, 0.005);
    const Point3i P0 = section->GetPoint(0);
    const Point3i P1 = section->GetPoint(1);
    const Point3i P2 = section->GetPoint(2);
    EXPECT_NEAR(section->GetMidMag(), section->GetMidMagAft() / ((P2 - P1).norm() / (P1 - P0).norm()), 1e-9);
}

TEST_F(SectionEdit, ForeMidHandleSetsTheMidMagnitudeAlone)
{
    Use(SailKind::Main);
    sail->SetUseForeAftMaxHandleLength(true);
    CDC dc(&canvas);
    section->Draw(&dc, kWidth, 600, true);
    // Only the GDI+ form has the fore handle: pick it through a box of its own kind.
    {
        Gdiplus::Graphics g(&canvas);
        section->DrawSelected(g, kWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), true, false);
    }
    const double aft = section->GetMidMagAft();
    Pick(21);
    Drag(Along(M, 180, 0.1));
    EXPECT_NEAR(section->GetMidMag(), 0.3, 0.005);
    EXPECT_EQ(section->GetMidMagAft(), aft);
}

TEST_F(SectionEdit, EntryDragOntoTheLuffIsARightAngle)
{
    Use(SailKind::Main);
    Pick(4);
    Drag(L);
    EXPECT_NEAR(section->GetEntryA(), 90.0, 1e-9);
}

TEST_F(SectionEdit, TwistFollowsTheLeechHandleLessTheSheetingAngle)
{
    Use(SailKind::Main);
    CDC dc(&canvas);
    section->SetSelected(false);
    section->DrawSimple(&dc, kWidth, 600, RGB(0, 0, 0), true);
    Pick(3);
    Drag(Vec{L.x, L.y + 300});
    EXPECT_EQ(section->GetTwist(), 90.0);
    Drag(Vec{L.x + 300, L.y + 300});
    EXPECT_NEAR(section->GetTwist(), 45.0 - sail->GetSheetingAngle(), 1e-9);
}

// With the banks option a tangent angle's drag also sets that tangent's length, unless
// the caller asks for no coupling; the picked handle stays the angle's.
TEST_F(SectionEdit, BanksOptionCouplesAngleAndMagnitude)
{
    Use(SailKind::Main);
    struct Case {
        int handle;
        Vec from;
        double turn;
    };
    for (const Case& c : {Case{4, L, -25}, Case{5, E, 180 + 25}}) {
        SCOPED_TRACE(c.handle);
        auto magnitude = [&] { return c.handle == 4 ? section->GetEntryMag() : section->GetExitMag(); };
        auto angle = [&] { return c.handle == 4 ? section->GetEntryA() : section->GetExitA(); };
        Pick(c.handle);
        {
            OptionScope banks(&GlobalSettings::GetSectionEditBanks, &GlobalSettings::SetSectionEditBanks, true);
            const double mag = magnitude();
            Drag(Along(c.from, c.turn, 0.25), true);
            EXPECT_EQ(magnitude(), mag);
            Drag(Along(c.from, c.turn, 0.25));
            EXPECT_NEAR(std::fabs(angle()), 25.0, 0.2);
            EXPECT_NEAR(magnitude(), 0.75, 0.005);
            EXPECT_EQ(section->GetSelectedBox().param, c.handle);
        }
        OptionScope noBanks(&GlobalSettings::GetSectionEditBanks, &GlobalSettings::SetSectionEditBanks, false);
        const double mag = magnitude();
        Drag(Along(c.from, c.turn, 0.1));
        EXPECT_EQ(magnitude(), mag);
    }
}

// A section drawn with no zoom has no chord on screen: every drag is ignored instead
// of setting the parameters to no number.
TEST_F(SectionEdit, DragWithoutAChordOnScreenChangesNothing)
{
    Use(SailKind::Main);
    const double camber = section->GetCamber();
    const double mag = section->GetEntryMag();
    for (int param : {1, 9}) {
        SCOPED_TRACE(param);
        Pick(param);
        // The frame of a drawing at zoom 0, the boxes of the last one kept.
        sail->SetSectionZoom(0.0);
        {
            Gdiplus::Graphics g(&canvas);
            const std::unique_ptr<Point2i[]> ends(
                section->DrawSimpleRef(g, kWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), true));
        }
        ASSERT_EQ(section->GetDragScale(), 0.0);
        section->SetDirty(false);
        Drag(Vec{L.x + 50, L.y + 50});
        EXPECT_EQ(section->GetCamber(), camber);
        EXPECT_EQ(section->GetEntryMag(), mag);
        EXPECT_FALSE(section->IsDirty());
        sail->SetSectionZoom(1.0);
    }
}

TEST_F(SectionEdit, LuffBoxOrNoSelectionDragsNothing)
{
    Use(SailKind::Main);
    Pick(0);
    section->SetDirty(false);
    const double camber = section->GetCamber();
    Drag(Along(L, -90, 0.1));
    EXPECT_FALSE(section->IsDirty());
    Pick(1);
    section->SetSelected(false);
    Drag(Along(L, -90, 0.1));
    EXPECT_EQ(section->GetCamber(), camber);
    EXPECT_FALSE(section->IsDirty());
}

TEST_F(SectionEdit, DefaultAftMidMagnitudeFollowsTheSpans)
{
    Use(SailKind::Main);
    section->SetMidMag(0.5);
    sail->SetDefaultMidMagAft();
    const Point3i P0 = section->GetPoint(0);
    const Point3i P1 = section->GetPoint(1);
    const Point3i P2 = section->GetPoint(2);
    EXPECT_DOUBLE_EQ(section->GetMidMagAft(), 0.5 * (P2 - P1).norm() / (P1 - P0).norm());
    EXPECT_FALSE(section->IsDirty());

    Use(SailKind::Spinnaker);
    section->SetMidMag(0.37);
    section->SetDefaultMidMagAft();
    EXPECT_EQ(section->GetMidMagAft(), 0.37);
}

} // namespace
