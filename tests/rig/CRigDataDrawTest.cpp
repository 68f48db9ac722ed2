// The rig and its extra masts drawn in the headless OpenGL context: what appears,
// what a switched-off rig leaves alone, and the state the drawing writes back.
#include "rig/CRigData.h"

#include "geometry/curves/CEditableCurve.h"
#include "rig/CFlickerData.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CSpinHoist.h"

#include "RigGlView.h"

#include <gtest/gtest.h>

namespace {

// Whether any pixel of the column band [x0, x1) is lit.
bool LitIn(const platform::RgbaImage& image, int x0, int x1)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes stand for a pixel, row after row: in an image 64 wide, column 26 of row 1
            // starts at (64 + 26) * 4 = 360. The fourth byte is not looked at, so a black pixel
            // counts as unlit whatever its alpha.
            const size_t i = static_cast<size_t>(y * image.width + x) * 4;
            if (image.pixels[i] != 0 || image.pixels[i + 1] != 0 || image.pixels[i + 2] != 0)
                return true;
        }
    return false;
}

// Both colours have a full red part, so LitIn finds spars and wires alike and cannot tell one from
// the other.
const colourRef kSpars(1.0f, 1.0f, 1.0f);
const colourRef kWires(1.0f, 1.0f, 0.0f);

} // namespace

using rigglview::LitPixels;
using rigglview::ModelViewDepth;
using rigglview::SideView;

TEST_F(GlTest, RigDrawsItsMastAndEveryExtraMastAndLeavesTheMatrixStack)
{
    CRigData rig;
    rig.SetMultiMast(true);
    CMastData* mizzen = rig.AddMast();
    // Lengths are whole numbers, 100000 to the metre. The view shows 2.5 columns per metre from
    // column 26, so 12 m falls on 26 + 30 = 56.
    mizzen->SetMastOffset(1200000);
    rig.SetActiveMast(MAST_PRE_BEND);
    // The mizzen starts on another bend than the rig, so the last check passes only if the drawing
    // has written the rig's bend into it.
    mizzen->SetActiveMast(MAST_MAX_BEND);
    SideView();
    // Read before the drawing, because a matrix pushed and not popped would show only as a
    // difference from this depth.
    const GLint depth = ModelViewDepth();
    rig.DrawGL(kSpars, kWires, false, 1.0, true, true, true);
    EXPECT_EQ(ModelViewDepth(), depth);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const platform::RgbaImage image = ReadPixels();
    // Main mast at x = 0 (column 26 of 64), mizzen at x = 12 m (column 56).
    EXPECT_TRUE(LitIn(image, 24, 28));
    EXPECT_TRUE(LitIn(image, 54, 58));
    EXPECT_EQ(mizzen->GetActiveMast(), MAST_PRE_BEND);
}

TEST_F(GlTest, ARigWithItsDrawFlagOffDrawsNothing)
{
    CRigData rig;
    rig.setDrawRigData(false);
    SideView();
    rig.DrawGL(false, 1.0, true, false, true);
    EXPECT_EQ(LitPixels(ReadPixels()), 0);
}

TEST_F(GlTest, FurtherHoistsEndWithTheRigsPoleAngle)
{
    CRigData rig;
    rig.SetSpinPoleAngle(0.3);
    rig.SetRotationAngle(20.0);
    CSpinHoist* hoist = rig.AddSpinHoist();
    hoist->SetSpinHasPole(true);
    hoist->SetSpinPoleLength(300000);
    // Set apart from the rig's 0.3 on purpose: the two end points agree later only if the drawing
    // has replaced this angle.
    hoist->SetPoleAngle(1.2);
    SideView();
    rig.DrawGL(kSpars, kWires, false, 1.0, false, false, true);
    // The hoist swings with the rig's angle afterwards: its pole end matches the angle 0.3.
    CSpinHoist reference;
    // The end point is worked out against a rig, so the reference is linked by hand. It is made
    // after the drawing and is not in the rig's hoist list.
    reference.SetRig(&rig);
    reference.SetSpinHasPole(true);
    reference.SetSpinPoleLength(300000);
    reference.SetPoleAngle(0.3);
    EXPECT_EQ(hoist->GetSpinPoleEndPoint(false), reference.GetSpinPoleEndPoint(false));
}

TEST_F(GlTest, WithoutTheBoomTheMainBoomIsMissingButAnExtraMastKeepsItsBoom)
{
    CRigData rig;
    // A boom of 9 m reaches about column 26 + 22 = 48, which covers the whole band from 39 to 45
    // tested below.
    rig.SetBoomLength(900000);
    SideView();
    rig.DrawGL(kSpars, kWires, false, 1.0, false, false, false);
    // Nothing lit at 5 m to 8 m aft, where only the boom reaches.
    EXPECT_FALSE(LitIn(ReadPixels(), 39, 45));
    SideView();
    // Only the fifth argument differs from the first call, so the boom is what lights the band.
    rig.DrawGL(kSpars, kWires, false, 1.0, true, false, false);
    EXPECT_TRUE(LitIn(ReadPixels(), 39, 45));

    CMastData mast;
    mast.SetMastOffset(0);
    mast.SetBoomLength(900000);
    SideView();
    // This mast is not in the rig's list; the rig is only passed in for the drawing. Both flags
    // are off and the boom still appears.
    mast.DrawGL(&rig, kSpars, kWires, 1.0f, false, false);
    EXPECT_TRUE(LitIn(ReadPixels(), 39, 45));
}

TEST_F(GlTest, AMastWithAnEmptyTubeDrawsWithoutItsTop)
{
    CMastData mast;
    mast.GetMastBendDataXZ()->SetPoints(nullptr, 0, false);
    mast.GetMastBendDataYZ()->SetPoints(nullptr, 0, false);
    // The curves were changed through their own pointers, so the mast is told that its geometry is
    // out of date before its points are asked for.
    mast.SetGeomDirty();
    int count = -1;
    EXPECT_EQ(mast.GetMastPointsFromBase(MAST_MAX_BEND, count), nullptr);
    CRigData rig;
    SideView();
    mast.DrawGL(&rig, kSpars, kWires, 1.0f, true, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlTest, ADeflectorOfLengthZeroDrawsNothingAndOneAboveZeroDraws)
{
    CRigData rig;
    SideView();
    rig.DrawDeflectorGL(1600000, 0, 0, Point3i(-320000, 0, 0), kSpars, kWires);
    EXPECT_EQ(LitPixels(ReadPixels()), 0);
    // Drawn into the same picture as the deflector of length 0. That one left no lit pixel, so
    // whatever is lit now comes from this call.
    rig.DrawDeflectorGL(1600000, 200000, 0, Point3i(-320000, 0, 0), kSpars, kWires);
    EXPECT_GT(LitPixels(ReadPixels()), 0);
}

TEST_F(GlTest, AnUnlinkedHoistAndAFlickerWithoutAnArcDrawNothing)
{
    SideView();
    CSpinHoist unlinked;
    // The pole is switched on and has a length, which leaves the missing rig as the reason that
    // nothing is drawn.
    unlinked.SetSpinHasPole(true);
    unlinked.SetSpinPoleLength(400000);
    float bobstay[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    unlinked.DrawGL(kSpars, bobstay);
    CFlickerData flicker;
    flicker.DrawFlickerBeamGL(Point3i(0, 0, 1000000));
    EXPECT_EQ(LitPixels(ReadPixels()), 0);

    CRigData rig;
    CSpinHoist* hoist = rig.AddSpinHoist();
    hoist->SetSpinHasPole(true);
    hoist->SetSpinPoleLength(400000);
    hoist->SetSpinPoleHeight(800000);
    hoist->SetPoleAngle(0.0);
    hoist->DrawGL(kSpars, bobstay);
    flicker.SetBattenLen(300000);
    flicker.SetChordAngle(0.3);
    flicker.DrawFlickerBeamGL(Point3i(0, 0, 1000000));
    EXPECT_GT(LitPixels(ReadPixels()), 0);
}
