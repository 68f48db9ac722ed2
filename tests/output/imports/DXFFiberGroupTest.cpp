// DXF fibre groups: drawn paths resampled and converted, the yarn-head text (counts,
// spacings, names, alignment, and the counts a text cannot back), head paths beside the
// drawn ones on the mold, their colours and drawing; and the fibre grid cell.
#include "output/imports/DXFFiberGroup.h"
#include "output/imports/FibGridNode.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/GlFixture.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Pure red and pure green keep the two materials apart in the drawing test, which counts line
// segments by colour.
const colourRef kCarbonColour(1.0f, 0.0f, 0.0f);
const colourRef kAramidColour(0.0f, 1.0f, 0.0f);

// The fibre material library holding only Carbon and Aramid for the test's length.
class FibreGroupMaterials {
public:
    // The copy is taken in the initialiser list, before the body clears the shared library. Tests
    // create this guard first, so that names in a yarn-head text resolve to these two materials.
    FibreGroupMaterials() : m_saved(Library())
    {
        Library().clear();
        Add("Carbon", kCarbonColour);
        Add("Aramid", kAramidColour);
    }
    ~FibreGroupMaterials() { Library() = m_saved; }
    // A copied guard would write its saved library back a second time when it is destroyed, so
    // copying is ruled out.
    FibreGroupMaterials(const FibreGroupMaterials&) = delete;
    FibreGroupMaterials& operator=(const FibreGroupMaterials&) = delete;

    // The lookup result is dereferenced unchecked, so the name must be Carbon or Aramid and the
    // guard must still be alive.
    static int Id(const char* name) { return Library().FindByName(name)->GetId(); }

private:
    static LibraryTemplate<FiberMaterial>& Library() { return GetGlobalSettings()->GetFiberMaterialLib(); }
    static void Add(const char* name, const colourRef& colour)
    {
        auto* material = new FiberMaterial(name, 1.0, 1.0, 0.3, 1.0, 1000.0);
        material->SetColor(colour);
        Library().Add(material);
    }
    LibraryTemplate<FiberMaterial> m_saved;
};

// A drawn path straight up the mold at x, in metres.
polyLine3d FibreGroupUpPath(double x, int n = 40)
{
    // Heights run from 0.5 m to 5.5 m in n - 1 equal steps, about 0.128 m for 40 points. n must be
    // at least 2, because the step divides by n - 1.
    polyLine3d path;
    for (int i = 0; i < n; ++i)
        path.points.emplace_back(x, 0.0, 0.5 + 5.0 * i / (n - 1));
    return path;
}

// Returns a group that the caller owns, with drawn paths at x = 2 m, 3 m and so on. The text is
// parsed but no head paths are built; tests call BuildAllPaths or draw when they need them.
DXFFiberGroup* FibreGroupWithHead(testsupport::TestMold& mold, const std::string& text, int paths = 1)
{
    CString name("FibresA");
    auto* group = new DXFFiberGroup(name, &mold);
    for (int p = 0; p < paths; ++p) {
        polyLine3d path = FibreGroupUpPath(2.0 + p);
        group->AddNewPath(path);
    }
    CString configuration(text);
    group->ParseYarnHeadsTextForConfig(configuration);
    return group;
}

// The signed sideways offset of a head path's first point from its drawn path's.
double FibreGroupFirstOffset(DXFFiberGroup& group, int headPath, int drawnPath)
{
    const polyLine3d& drawn = *group.GetPath(drawnPath);
    // Moving the first point sideways by 1 and subtracting it leaves a unit vector across the
    // path. Projecting the head path's shift on it gives a signed distance in the XZ plane, so
    // depth in y does not count.
    const Point3d unit = drawn.points[0].translate_orthogonalXZ(drawn.points[1], 1.0) - drawn.points[0];
    const Point3d moved = group.GetHeadPath(headPath)->points[0] - drawn.points[0];
    return moved.x * unit.x + moved.z * unit.z;
}

} // namespace

TEST(DXFFiberGroupPaths, ShortPathsBecome40PointsInModelUnits)
{
    testsupport::TestMold mold(1e6, 1e6, 5e5);
    CString name("L");
    DXFFiberGroup group(name, &mold);
    // Two points 2 m apart must come back as 40 with both ends kept, while the paths of 40 and 45
    // points keep their counts.
    polyLine3d two({{1.0, 0.0, 0.0}, {1.0, 0.0, 2.0}});
    polyLine3d forty = FibreGroupUpPath(1.5);
    polyLine3d more = FibreGroupUpPath(1.5, 45);
    group.AddNewPath(two);
    group.AddNewPath(forty);
    group.AddNewPath(more);
    ASSERT_EQ(group.GetNumPaths(), 3);
    EXPECT_EQ(group.GetPath(0)->points.size(), 40u);
    EXPECT_EQ(group.GetPath(0)->points.front(), Point3d(100000, 0, 0));
    EXPECT_EQ(group.GetPath(0)->points.back(), Point3d(100000, 0, 200000));
    EXPECT_EQ(group.GetPath(1)->points.size(), 40u);
    // Coordinates are rounded to the nearest unit, not truncated: the second height is 0.628205 m,
    // or 62820.51 units, which becomes 62821.
    EXPECT_EQ(group.GetPath(1)->points[1], Point3d(150000, 0, std::floor((0.5 + 5.0 / 39) * 1e5 + 0.5)));
    EXPECT_EQ(group.GetPath(2)->points.size(), 45u);
    EXPECT_EQ(group.GetPath(-1), nullptr);
    EXPECT_EQ(group.GetPath(3), nullptr);
}

TEST(DXFFiberGroupHead, YarnHeadTextSetsStringsSpacingsMaterialsAndOffsets)
{
    FibreGroupMaterials materials;
    testsupport::TestMold mold(1e6, 1e6, 8e5); // flat: the copies lie exactly beside
    struct Case {
        const char* text;
        int alignment;
        std::vector<double> offsets;
    };
    // Spacings of 10 and 12 mm become 1000 and 1200 units, so the strings sit at 0, 1000 and 2200.
    // RIGHT subtracts the full width of 2200, and a text without a tag subtracts half of it, 1100,
    // to centre the head.
    const Case cases[] = {
        {"FibresA:3 10 12:Carbon:Carbon:Aramid:<LEFT>", 0, {0, 1000, 2200}},
        {"FibresA:3 10 12:Carbon:Carbon:Aramid:<RIGHT>", 2, {-2200, -1200, 0}},
        {"FibresA:3 10 12:Carbon:Carbon:Aramid", 1, {-1100, -100, 1100}},
        {"FibresA:3 10 12: Carbon :\tCarbon\t: Aramid : <LEFT>", 0, {0, 1000, 2200}}, // names are trimmed
    };
    for (const Case& c : cases) {
        std::unique_ptr<DXFFiberGroup> group(FibreGroupWithHead(mold, c.text));
        const CFiberHeadConfig* config = group->GetConfig();
        // Fatal, because the lines below dereference the configuration.
        ASSERT_NE(config, nullptr) << c.text;
        ASSERT_EQ(config->GetNumStrings(), 3) << c.text;
        EXPECT_EQ(config->GetSpacings()[0], 1000) << c.text;
        EXPECT_EQ(config->GetSpacings()[1], 1200) << c.text;
        EXPECT_EQ(config->GetMaterials(), (std::vector<int>{FibreGroupMaterials::Id("Carbon"),
                                                            FibreGroupMaterials::Id("Carbon"),
                                                            FibreGroupMaterials::Id("Aramid")}))
            << c.text;
        EXPECT_EQ(group->GetHeadAlignment(), c.alignment) << c.text;
        // Parsing sets up the configuration alone; the head paths exist after this call, here 3
        // strings for 1 drawn path.
        group->BuildAllPaths();
        ASSERT_EQ(group->GetNumHeadPaths(), 3) << c.text;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(FibreGroupFirstOffset(*group, k, 0), c.offsets[k], 1e-6) << c.text << " string " << k;
            EXPECT_EQ(group->GetHeadPath(k)->points.size(), 40u);
        }
    }
}

TEST(DXFFiberGroupHead, TextsThatEndEarlyOrCannotBackTheirCountBuildSafely)
{
    FibreGroupMaterials materials;
    testsupport::TestMold mold(1e6, 1e6, 8e5);

    // An unknown name shortens the list: the third string has no material.
    std::unique_ptr<DXFFiberGroup> unknown(FibreGroupWithHead(mold, "FibresA:3 10 12:Carbon:Nylon:Aramid"));
    // Nylon is dropped and Aramid moves up from third to second place. String 1 therefore shows
    // Aramid's colour, and string 2 falls back to the default colour.
    EXPECT_EQ(unknown->GetConfig()->GetMaterials(),
              (std::vector<int>{FibreGroupMaterials::Id("Carbon"), FibreGroupMaterials::Id("Aramid")}));
    EXPECT_EQ(unknown->GetColour(1).GetRGB(), kAramidColour.GetRGB());
    EXPECT_EQ(unknown->GetColour(2).GetRGB(), colourRef().GetRGB());

    // A spacing the text does not hold is 0.
    std::unique_ptr<DXFFiberGroup> early(FibreGroupWithHead(mold, "FibresA:3 10"));
    EXPECT_EQ(early->GetConfig()->GetNumStrings(), 3);
    EXPECT_EQ(early->GetConfig()->GetSpacings()[1], 0);
    EXPECT_TRUE(early->GetConfig()->GetMaterials().empty());

    // No strings: nothing built, every colour black, nothing divided by zero.
    for (const char* text : {"FibresA:0 10:Carbon", "FibresA:-4:Carbon", "FibresA:", "FibresA"}) {
        std::unique_ptr<DXFFiberGroup> none(FibreGroupWithHead(mold, text));
        // Zero, negative and missing counts all end up as 0 strings.
        EXPECT_EQ(none->GetConfig()->GetNumStrings(), 0) << text;
        none->BuildAllPaths();
        EXPECT_EQ(none->GetNumHeadPaths(), 0) << text;
        EXPECT_EQ(none->GetColour(7).GetRGB(), colourRef().GetRGB()) << text;
    }

    // A count no text of this length can describe never sizes the lists.
    const std::string huge = "FibresA:2000000000 10:Carbon";
    std::unique_ptr<DXFFiberGroup> capped(FibreGroupWithHead(mold, huge));
    // The text is 28 characters long, so the count must be cut from two billion to 28 or fewer.
    // The first spacing is still read as usual.
    EXPECT_LE(capped->GetConfig()->GetNumStrings(), static_cast<int>(huge.size()));
    EXPECT_EQ(capped->GetConfig()->GetSpacings()[0], 1000);
}

TEST(DXFFiberGroupHead, HeadPathsRunStringByStringPerDrawnPathInTheirMaterialsColours)
{
    FibreGroupMaterials materials;
    testsupport::TestMold mold(1e6, 1e6, 8e5);
    // Carbon is in the middle so that a wrong string index shows up as a wrong colour. Head paths
    // are numbered drawn path * 3 + string.
    std::unique_ptr<DXFFiberGroup> group(FibreGroupWithHead(mold, "FibresA:3 10 12:Aramid:Carbon:Aramid:<LEFT>", 3));
    group->BuildAllPaths();
    ASSERT_EQ(group->GetNumHeadPaths(), 9);
    // Head path 3 is the second drawn path's first string, at offset 0.
    EXPECT_EQ(group->GetHeadPath(3)->points[0], group->GetPath(1)->points[0]);
    // Head path 5 is 1 * 3 + 2, the last string of the second drawn path, at 1000 + 1200 = 2200.
    EXPECT_NEAR(FibreGroupFirstOffset(*group, 5, 1), 2200.0, 1e-6);
    // Head path 7 is string 1 of the third drawn path.
    EXPECT_EQ(group->GetColour(7).GetRGB(), kCarbonColour.GetRGB());
    EXPECT_EQ(group->GetColour(6).GetRGB(), kAramidColour.GetRGB());
    // A group that never parsed a text has no configuration, and asking for a colour or building
    // must still work.
    CString name("NoHead");
    DXFFiberGroup unconfigured(name, &mold);
    EXPECT_EQ(unconfigured.GetColour(0).GetRGB(), colourRef().GetRGB());
    unconfigured.BuildAllPaths();
    EXPECT_EQ(unconfigured.GetNumHeadPaths(), 0);
}

TEST(DXFFiberGroupHead, CopiesOnACurvedMoldAreCorrectedToTheSpacingExceptTheLastPoint)
{
    FibreGroupMaterials materials;
    // A deep camber near the luff: a sideways step climbs the surface steeply.
    testsupport::TestMold mold(1e6, 1e6, 8e5, 300000.0);
    std::unique_ptr<DXFFiberGroup> group(FibreGroupWithHead(mold, "FibresA:2 30:Carbon:Carbon:<LEFT>"));
    // Must come before BuildAllPaths, since the copies are laid out from these points. GetPath
    // hands out the stored path, so the change is made in place.
    for (Point3d& p : group->GetPath(0)->points)
        mold.ComputeOffset(p); // the drawn path lies on the surface
    group->BuildAllPaths();
    ASSERT_EQ(group->GetNumHeadPaths(), 2);
    const std::vector<Point3d>& drawn = group->GetPath(0)->points;
    const std::vector<Point3d>& copy = group->GetHeadPath(1)->points;
    ASSERT_EQ(copy.size(), drawn.size());
    // Stops one short because the last point follows a different rule, checked after the loop.
    for (size_t i = 0; i + 1 < copy.size(); ++i) {
        const double e = (copy[i] - drawn[i]).norm();
        // The distance in space, rounded to whole units, may miss the 3000 spacing by up to 10.
        EXPECT_LE(std::fabs(std::floor(e + 0.5) - 3000.0), 10.0) << i;
        // Proves that the mold is steep enough to need correcting: with a step of 2990 sideways,
        // about 245 of depth would already make up the 3000.
        EXPECT_LT(std::fabs(copy[i].x - drawn[i].x), 2990.0) << i; // stepped in less than the spacing
    }
    // The last point steps the full spacing away from the one behind, uncorrected.
    EXPECT_NEAR(std::fabs(copy.back().x - drawn.back().x), 3000.0, 1e-6);
    // With the full 3000 taken sideways, the climb in depth comes on top, so the distance exceeds
    // the tolerance allowed to the other points.
    EXPECT_GT((copy.back() - drawn.back()).norm(), 3010.0);
}

class DXFFiberGroupGL : public GlTest {};

TEST_F(DXFFiberGroupGL, DrawsHeadPathsOnceBuiltInColourElseDrawnPathsInBlack)
{
    FibreGroupMaterials materials;
    testsupport::TestMold mold(1e6, 1e6, 8e5);
    std::unique_ptr<DXFFiberGroup> group(FibreGroupWithHead(mold, "FibresA:2 10:Carbon:Aramid", 2));
    const auto drawn = [&] { return DrawnLineSegments([&] { group->DrawGL(); }); };
    const Rgb black{0.0f, 0.0f, 0.0f}, red{1.0f, 0.0f, 0.0f}, green{0.0f, 1.0f, 0.0f};
    // Two drawn paths of 40 points give 39 segments apiece. Drawing in this state must not build
    // head paths, which the next check confirms.
    EXPECT_EQ(drawn(), (std::map<Rgb, int>{{black, 2 * 39}}));
    EXPECT_EQ(group->GetNumHeadPaths(), 0);

    group->SetShowAll(true);
    // Two strings beside two drawn paths make 4 head paths, half in Carbon's red and half in
    // Aramid's green.
    EXPECT_EQ(drawn(), (std::map<Rgb, int>{{red, 2 * 39}, {green, 2 * 39}}));
    // Kept as built: a new configuration does not rebuild them.
    CString three("FibresA:3 10 10:Carbon:Carbon:Carbon");
    group->ParseYarnHeadsTextForConfig(three);
    // Three strings on two drawn paths would give 6 if rebuilt, but the 4 old paths remain. Their
    // colours do follow the new text, so all 4 * 39 segments turn red.
    EXPECT_EQ(group->GetNumHeadPaths(), 4);
    EXPECT_EQ(drawn(), (std::map<Rgb, int>{{red, 4 * 39}}));
}

TEST(FibGridNodeCell, CornerSidesAndHalfOpenContainment)
{
    // Column 2 and row 1 with cells of 10 by 5 put the corner at (2 * 10, 1 * 5) = (20, 5), so the
    // cell reaches to x = 30 and y = 10.
    FibGridNode node(2, 1, Point2d(0, 0), Point2d(10, 5));
    EXPECT_EQ(node.GetCorner(), Point2d(20, 5));
    const struct {
        Point2d p;
        bool inside;
    } cases[] = {{{20, 5}, true}, {{29.9, 9.9}, true}, {{30, 5}, false}, {{25, 10}, false}, {{19.9, 7}, false}};
    // The lower edges belong to the cell and the upper ones do not, so a point on a shared edge
    // falls in one of two neighbours, not both.
    for (const auto& c : cases)
        EXPECT_EQ(node.PointInside(c.p), c.inside) << c.p.x << ", " << c.p.y;
    Point2d a, b;
    // The top side runs from left to right and the right side from bottom to top.
    node.GetTop(a, b);
    EXPECT_EQ(a, Point2d(20, 10));
    EXPECT_EQ(b, Point2d(30, 10));
    node.GetRight(a, b);
    EXPECT_EQ(a, Point2d(30, 5));
    EXPECT_EQ(b, Point2d(30, 10));
    node.GetFirstRecords().push_back({1, 2, 3});
    FibGridNode copy;
    copy = node;
    // Emptying the source after the assignment shows that the copy holds records of its own.
    node.GetFirstRecords().clear();
    ASSERT_EQ(copy.GetFirstRecords().size(), 1u);
    EXPECT_EQ(copy.GetFirstRecords()[0].point, 3);
    EXPECT_EQ(copy.GetColumn(), 2);
    EXPECT_EQ(copy.GetRow(), 1);
}
