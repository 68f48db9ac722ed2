// The sail's plain accessors: which setters invalidate the derived geometry, which
// only flag the sail, which only redraw it, and the forced update.
#include "sail/CBasicSail.h"

#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

enum class Marks { Cascade, GeomFlag, ViewOnly, Nothing };

struct Setter {
    const char* name;
    std::function<void(CBasicSail&)> call;
    Marks marks;
};

} // namespace

TEST(CBasicSailAccessorsTest, SettersMarkTheSailAsTheirKindAsks)
{
    const Setter setters[] = {
        {"SetTackHeight", [](CBasicSail& s) { s.SetTackHeight(5000.0); }, Marks::Cascade},
        {"SetLuffLength", [](CBasicSail& s) { s.SetLuffLength(1000000, false); }, Marks::Cascade},
        {"SetGaffDiagonal", [](CBasicSail& s) { s.SetGaffDiagonal(900000, false); }, Marks::Cascade},
        {"SetHeadBoardHeight", [](CBasicSail& s) { s.SetHeadBoardHeight(30000); }, Marks::GeomFlag},
        {"SetHeadBoardAngle", [](CBasicSail& s) { s.SetHeadBoardAngle(80.0); }, Marks::GeomFlag},
        {"SetDiagIncHeadBoard", [](CBasicSail& s) { s.SetDiagIncHeadBoard(false); }, Marks::GeomFlag},
        {"SetGaffTwist", [](CBasicSail& s) { s.SetGaffTwist(3.0); }, Marks::GeomFlag},
        {"SetSheetingAngle", [](CBasicSail& s) { s.SetSheetingAngle(7.0); }, Marks::GeomFlag},
        {"SetSheetingPosition", [](CBasicSail& s) { s.SetSheetingPosition(0.5); }, Marks::GeomFlag},
        {"SetIsFisherman", [](CBasicSail& s) { s.SetIsFisherman(true); }, Marks::GeomFlag},
        {"SetUseTackAngle", [](CBasicSail& s) { s.SetUseTackAngle(true); }, Marks::GeomFlag},
        {"SetFootCurve", [](CBasicSail& s) { s.SetFootCurve(CSailSection(&s, 5.0, 40.0, 0, 0, 0, 0, 0)); }, Marks::GeomFlag},
        {"SetLuffRope", [](CBasicSail& s) { s.SetLuffRope(3000); }, Marks::ViewOnly},
        {"SetSetback", [](CBasicSail& s) { s.SetSetback(2000); }, Marks::ViewOnly},
        {"Set3DScale", [](CBasicSail& s) { s.Set3DScale(2.0); }, Marks::ViewOnly},
        {"SetHeadPointByLeech", [](CBasicSail& s) { s.SetHeadPointByLeech(true); }, Marks::Nothing},
        {"SetSpinLeechPerp", [](CBasicSail& s) { s.SetSpinLeechPerp(false); }, Marks::Nothing},
        {"SetCunninghamHeight", [](CBasicSail& s) { s.SetCunninghamHeight(3.0); }, Marks::Nothing},
        {"SetFinihsedDiagonal", [](CBasicSail& s) { s.SetFinihsedDiagonal(800000); }, Marks::Nothing},
    };
    for (const Setter& setter : setters) {
        CBasicSail sail;
        sail.SetGeomDirty(false);
        sail.SetViewDirty(false);
        for (CSailSection* section : sail.GetSections())
            section->SetDirty(false);
        setter.call(sail);
        const bool sectionsDirty = sail.GetFootSection().IsDirty();
        EXPECT_EQ(sail.IsGeomDirty(), setter.marks == Marks::Cascade || setter.marks == Marks::GeomFlag) << setter.name;
        EXPECT_EQ(sectionsDirty, setter.marks == Marks::Cascade) << setter.name;
        EXPECT_EQ(sail.IsViewDirty(), setter.marks == Marks::ViewOnly) << setter.name;
    }
}

TEST(CBasicSailAccessorsTest, ForceUpdateIsSetWhateverTheArgument)
{
    CBasicSail sail;
    EXPECT_FALSE(sail.GetForceUpdate());
    sail.SetForceUpdate(false);
    EXPECT_TRUE(sail.GetForceUpdate());
}

TEST(CBasicSailAccessorsTest, ACopiedWindowGroupHasItsOwnWindows)
{
    CBasicSail sail;
    SailWindowLinkGroup group;
    EXPECT_EQ(group.m_material, 0);
    EXPECT_FALSE(group.m_ply);
    group.m_windows = {2, 5};
    sail.GetWindowLinks().push_back(group);
    group.m_windows.push_back(7);
    EXPECT_EQ(sail.GetWindowLinks()[0].m_windows, (std::vector<int>{2, 5}));
}

TEST(CBasicSailAccessorsTest, CustomMeasureBarsHoldThreeNamedValues)
{
    CBasicSail sail;
    CString name = "x";
    double value = 1.0;
    sail.GetCustomMeasureBarData(2, name, value);
    EXPECT_EQ(name, "");
    EXPECT_EQ(value, 0.0);
    sail.SetCustomMeasureBarData(2, "Mid girth", 4.5);
    sail.SetCustomMeasureBarData(3, "Beyond", 9.0); // no fourth bar: nothing stored
    sail.GetCustomMeasureBarData(2, name, value);
    EXPECT_EQ(name, "Mid girth");
    EXPECT_EQ(value, 4.5);
    sail.GetCustomMeasureBarData(3, name, value);
    EXPECT_EQ(name, "");
    EXPECT_EQ(value, 0.0);
}
