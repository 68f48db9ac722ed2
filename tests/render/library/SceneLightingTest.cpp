// Scene lighting: the sun's colour by temperature, and the lighting file written and
// read with its version rule.
#include "render/library/SceneLighting.h"

#include "support/ScratchFolder.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>

// Covers how lighting values are derived, stored and preset. A fraction from 0 to 1 is turned into
// a sun colour, a small text file of key=value lines carries four of the settings, and a preset
// gives the editor's lighting. Load applies each line as it meets it, so a false result can leave
// some settings already changed; the tests therefore load into a new object each time.
TEST(SceneLightingTest, SunColourFollowsTheTemperatureFit)
{
    const Point3d warm = SceneLighting::GetColorFromTemp(0.0); // 2500 K
    EXPECT_EQ(warm.x, 1.0);
    // Temperature enters as hundreds of kelvin, 25 here, and the result is scaled from 255 to 1:
    // about 0.624 for green. Blue uses 25 - 10 = 15 and gives about 0.275.
    EXPECT_DOUBLE_EQ(warm.y, (99.4708023071289 * std::log(25.0) - 161.11956787109375) / 255.0);
    EXPECT_DOUBLE_EQ(warm.z, (138.51773071289062 * std::log(15.0) - 305.0447998046875) / 255.0);

    const Point3d cold = SceneLighting::GetColorFromTemp(1.0); // 8500 K
    EXPECT_EQ(cold.z, 1.0);
    EXPECT_LT(cold.x, 1.0);
    EXPECT_LT(cold.y, 1.0);

    // Fractions outside 0 to 1 are clamped to the nearer end before the fit is applied.
    EXPECT_EQ(SceneLighting::GetColorFromTemp(-3.0), warm);
    EXPECT_EQ(SceneLighting::GetColorFromTemp(7.0), cold);
    const colourRef c = SceneLighting::GetColorRefFromTemp(1.0);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
}

TEST(SceneLightingTest, StoresFourSettingsAndReadsThemBack)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "lighting3D.txt";
    SceneLighting lighting;
    lighting.SetSunIntensity(0.8);
    lighting.SetPanelShininess(42.5);
    lighting.SetBounceFactor(0.25);
    ASSERT_TRUE(lighting.Store(path.c_str()));
    // The file uses CRLF line ends and a fixed order, and settings still at their default are
    // written too.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path),
              "Ver=1\r\nsunIntensity=0.8\r\nspotLightIntensity=0.5\r\npanelSpecular=0.5\r\npanelShininess=42.5\r\n");

    SceneLighting read;
    ASSERT_TRUE(read.Load(path.c_str()));
    EXPECT_EQ(read.GetSunIntensity(), 0.8);
    EXPECT_EQ(read.GetPanelShininess(), 42.5);
    // Not part of the file.
    EXPECT_EQ(read.GetBounceFactor(), 1.0);

    // A missing folder is not created; storing reports failure instead.
    EXPECT_FALSE(lighting.Store((dir / "no folder/lighting3D.txt").c_str()));
}

TEST(SceneLightingTest, LoadNeedsAVersionAndStopsAtANewerOneOrABadNumber)
{
    // The cases set out the rules. Keys are case-sensitive, so SunIntensity is ignored, and lines
    // without an equals sign are skipped. A missing version or version 0 gives false although the
    // values are applied. A newer version, an unreadable number or one too large for a double
    // stops the reading there, keeping what came before.
    testsupport::ScratchFolder dir;
    const struct {
        const char* text;
        bool result;
        double sun;
        double spot;
    } cases[] = {
        {"Ver=1\nsunIntensity=0.8\n", true, 0.8, 0.5},
        {"sunIntensity=0.8\n", false, 0.8, 0.5},
        {"# comment\n\nno equals sign\nVer=1\nSunIntensity=0.9\nspotLightIntensity=0.25\n", true, 0.5, 0.25},
        {"Ver=2\nsunIntensity=0.8\n", false, 0.5, 0.5},
        {"Ver=1\nsunIntensity=0.8\nspotLightIntensity=bright\npanelSpecular=0.1\n", false, 0.8, 0.5},
        {"Ver=1\nsunIntensity=1e999\n", false, 0.5, 0.5},
        {"Ver=0\nsunIntensity=0.7\n", false, 0.7, 0.5},
    };
    for (const auto& c : cases) {
        const std::string path = dir.WriteBytes("lighting3D.txt", c.text);
        SceneLighting lighting;
        EXPECT_EQ(lighting.Load(path.c_str()), c.result) << c.text;
        EXPECT_EQ(lighting.GetSunIntensity(), c.sun) << c.text;
        EXPECT_EQ(lighting.GetSpotLightIntensity(), c.spot) << c.text;
        // One case has panelSpecular=0.1 after a bad number, so the default of 0.5 shows that
        // nothing behind the bad line was read.
        EXPECT_EQ(lighting.GetPanelSpecular(), 0.5) << c.text;
    }
    SceneLighting lighting;
    EXPECT_FALSE(lighting.Load((dir / "missing.txt").c_str()));
}

TEST(SceneLightingTest, EditorViewHasNoSunAndAGreyAmbient)
{
    const SceneLighting editor = SceneLighting::GetEditorView();
    EXPECT_EQ(editor.GetSunIntensity(), 0.0);
    EXPECT_EQ(editor.GetBounceFactor(), 0.0);
    EXPECT_EQ(editor.GetSpotLightIntensity(), 0.55);
    EXPECT_EQ(editor.GetAmbientSky(), Point3d(0.4, 0.4, 0.4));
    EXPECT_EQ(editor.GetPanelShininess(), 60.0);
    const SceneLighting plain;
    // The expected value is this exact literal, which is not the double nearest to half of pi, so
    // writing half of pi in its place would fail the exact comparison.
    EXPECT_EQ(plain.GetSunLightElevation(), 1.570796326794895);
    EXPECT_EQ(plain.GetAmbientGround(), Point3d(0.47, 0.47, 0.47));
}
