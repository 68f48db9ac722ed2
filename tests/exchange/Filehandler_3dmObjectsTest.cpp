// The 3DM reader's named polylines over an object source: the (X, Z, Y) frame and unit
// scale, which objects count, number counts, slides and the fibre group names.
#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<Filehandler3dmMemorySource> ObjectsFileSource()
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    // Hidden, then not a polyline, then the one that counts.
    source->Add({"Luff", false, true, {Point3d(9, 9, 9)}});
    source->Add({"Luff", true, false, {Point3d(8, 8, 8)}});
    source->AddPolyline("Luff", {Point3d(1, 2, 3), Point3d(1, 12, 3)});
    source->AddPolyline("luff", {Point3d(7, 7, 7)});
    source->AddPolyline("Seam 0-1", {Point3d(0, 5, 0)});
    source->AddPolyline("Seam 0-0", {Point3d(0, 6, 0)});
    source->AddPolyline("ZoneSeam 0", {Point3d(0, 7, 0)});
    return source;
}

} // namespace

TEST(Filehandler_3dmObjectsTest, OnlyShownPolylinesCountInTheExchangedFrameAndUnit)
{
    Filehandler_3dm reader;
    int n = 5;
    EXPECT_EQ(reader.GetLuffCurve(n), nullptr);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(reader.GetCountOfObjects("Seam"), 0);

    reader.SetObjectSource(ObjectsFileSource());
    EXPECT_TRUE(reader.IsInitialised());
    std::unique_ptr<Point3d[]> luff(reader.GetLuffCurve(n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(luff[0], Point3d(1, 3, 2));
    EXPECT_EQ(luff[1], Point3d(1, 3, 12));
    std::unique_ptr<Point3d[]> leech(reader.GetLeechCurve(n));
    EXPECT_EQ(n, 0);

    // Names match by their leading characters, case-sensitively, in model order.
    std::vector<CString> names;
    const auto seams = reader.GetPointsPanels(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Seam 0-1");
    EXPECT_EQ(seams[1][0], Point3d(0, 0, 6));

    auto scaled = ObjectsFileSource();
    scaled->SetCustomUnits(0.001);
    reader.SetObjectSource(std::move(scaled));
    luff.reset(reader.GetLuffCurve(n));
    EXPECT_DOUBLE_EQ(luff[1].z, 0.012);
    auto badUnit = ObjectsFileSource();
    badUnit->SetCustomUnits(-2.0);
    reader.SetObjectSource(std::move(badUnit));
    luff.reset(reader.GetLuffCurve(n));
    EXPECT_EQ(luff[1].z, 12.0);
}

TEST(Filehandler_3dmObjectsTest, NumberCountsAndSlidesFromShortPocketsAtTheLuff)
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    source->AddPolyline("Luff", {Point3d(0, 0, 0), Point3d(0, 10, 0)});
    // A slide: 5 cm long, its first point on the luff. A batten: too long.
    source->AddPolyline("Pocket 0", {Point3d(0, 2, 0), Point3d(0.05, 2, 0)});
    source->AddPolyline("Pocket 3", {Point3d(0, 5, 0), Point3d(1.5, 5, 0)});
    source->AddPolyline("Pocket 12", {Point3d(0.3, 7, 0), Point3d(0.35, 7, 0)});
    source->Add({"Patch", true, false, {}});
    // A stray number does not make the walk over battens long.
    source->Add({"Pocket 2000000000x", true, false, {}});
    Filehandler_3dm reader;
    reader.SetObjectSource(std::move(source));
    EXPECT_EQ(reader.GetCountOfObjects("Patch"), 1);
    EXPECT_EQ(reader.GetCountOfBattens(), 2000000001);
    EXPECT_EQ(reader.GetPointsOnBattens().size(), 3u);
    const std::vector<Point3d> slides = reader.GetPointsOnSlides();
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_NEAR(slides[0].z, 2.0, 1e-12);
    EXPECT_NEAR(slides[0].x, 0.0, 1e-12);
}

TEST(Filehandler_3dmObjectsTest, FibreNamesGiveGroupKeysAndNormalisedNames)
{
    struct Case {
        const char* name;
        int key;
        const char* group;
    };
    const Case cases[] = {
        {"Fiber - Yarn_A1_B_layout2", 2 * 1000000 + 6 * 1000 + 2, "Fiber - Yarn_A1_B_layout2"},
        {"Fiber - Yarn_A2_layout1", 3 * 1000000 + 1, "Fiber - Yarn_A2_layout1"},
        {"Fiber 7 - Yarn_A_layout3", 3, "Fiber - Yarn_A_layout3"},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<Filehandler3dmMemorySource>();
        source->AddPolyline(c.name, {Point3d(1, 2, 3)});
        // Another path of the same group, and names that carry no group.
        source->AddPolyline(c.name, {Point3d(4, 5, 6)});
        source->AddPolyline("Fiber - Yarn_A", {Point3d(0, 0, 0)});
        source->AddPolyline("Fiber plain", {Point3d(0, 0, 0)});
        Filehandler_3dm reader;
        reader.SetObjectSource(std::move(source));
        const auto groups = reader.GetPointsOnFibers();
        ASSERT_EQ(groups.size(), 1u) << c.name;
        ASSERT_EQ(groups.begin()->first, c.key) << c.name;
        const FiberPathData& g = groups.begin()->second;
        EXPECT_EQ(g.name, c.group);
        ASSERT_EQ(g.paths.size(), 2u);
        EXPECT_EQ(g.paths[1][0], Point3d(4, 6, 5));
    }
}
