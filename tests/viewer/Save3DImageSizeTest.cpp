// The image size dialog's arithmetic: proportions kept, no side above 4500 pixels.
#include "viewer/core/Save3DImageSize.h"

#include <gtest/gtest.h>

#include <limits>

// Runs the size arithmetic in order: base size, Init, then an edit, after which the results are
// read back. Editing any one value settles the scale, and both sides follow from it. The second
// test closes the edit with Cancel or Ok and checks the scale left behind.
TEST(Save3DImageSizeTest, EditsFollowTheScaleHeldToTheLargestSide)
{
    struct Case {
        int baseWidth, baseHeight;
        char edit; // 'w', 'h' or 's'
        // Cast to int for width and height edits, so those rows need values an int can hold.
        double value;
        int width, height;
        double scale;
    };
    // Width 9000 on 1000 x 1200 asks for scale 9, but the height allows only 4500 / 1200 = 3.75,
    // giving 3750 x 4500.
    const Case cases[] = {
        {1000, 800, 'w', 9000, 4500, 3600, 4.5},
        {1000, 1200, 'w', 9000, 3750, 4500, 3.75},
        {1000, 800, 'h', 1600, 2000, 1600, 2.0},
        {1000, 800, 's', 2.5, 2500, 2000, 2.5},
        {1000, 800, 's', 0.5, 500, 400, 0.5},
        {400, 300, 's', 1e300, 4500, 3375, 11.25},
        // Not a usable scale: the one before it stays.
        {1000, 800, 's', -2.0, 1000, 800, 1.0},
        {1000, 800, 'w', 0, 1000, 800, 1.0},
        {1000, 800, 's', std::numeric_limits<double>::quiet_NaN(), 1000, 800, 1.0},
        // A view of no size: no division by zero, scale 1.
        {0, 0, 'w', 500, 0, 0, 1.0},
        {0, 300, 's', 2.0, 0, 600, 2.0},
    };
    for (const Case& c : cases) {
        Save3DImageSize size;
        size.SetBaseSize(c.baseWidth, c.baseHeight);
        size.Init();
        if (c.edit == 'w')
            size.WidthEdited(static_cast<int>(c.value));
        else if (c.edit == 'h')
            size.HeightEdited(static_cast<int>(c.value));
        else
            size.ScaleEdited(c.value);
        EXPECT_EQ(size.GetWidth(), c.width) << c.baseWidth << " x " << c.baseHeight << " " << c.edit << c.value;
        EXPECT_EQ(size.GetHeight(), c.height) << c.baseWidth << " x " << c.baseHeight << " " << c.edit << c.value;
        EXPECT_DOUBLE_EQ(size.GetScale(), c.scale) << c.baseWidth << " x " << c.baseHeight << " " << c.edit;
    }
}

TEST(Save3DImageSizeTest, CancelLeavesScaleOneAndOkKeepsTheEdit)
{
    Save3DImageSize size;
    size.SetBaseSize(640, 480);
    size.Init();
    EXPECT_EQ(size.GetWidth(), 640);
    EXPECT_EQ(size.GetScale(), 1.0);
    // Scale 3 means 1920 x 1440, under the limit, so the 1 read afterwards comes from Cancel, not
    // the cap.
    size.ScaleEdited(3.0);
    size.Cancel();
    EXPECT_TRUE(size.IsCancelled());
    EXPECT_EQ(size.GetScale(), 1.0);

    size.Init();
    size.ScaleEdited(3.0);
    size.Ok();
    EXPECT_FALSE(size.IsCancelled());
    EXPECT_EQ(size.GetScale(), 3.0);
}
