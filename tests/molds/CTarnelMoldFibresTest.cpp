// The packaged mold's fibre groups: their queries, the centre paths on the surface and
// the string paths of a head configuration laid parallel to them.
#include "molds/CTarnelMold.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/TarnelModels.h"

#include <gtest/gtest.h>

namespace {

// A head configuration in the global library for the length of a test.
class TarnelLibraryHead {
public:
    TarnelLibraryHead(const char* name, int strings, int spacing)
    {
        auto* h = new CFiberHeadConfig;
        h->SetName(name);
        h->SetNumStrings(strings);
        for (int i = 0; i + 1 < strings; ++i)
            h->SetSpacing(spacing, i);
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(h);
        id = h->GetId();
    }
    ~TarnelLibraryHead() { GetGlobalSettings()->GetFiberHeadConfigLib().erase(id); }
    TarnelLibraryHead(const TarnelLibraryHead&) = delete;
    TarnelLibraryHead& operator=(const TarnelLibraryHead&) = delete;
    int id = 0;
};

struct FibreMold {
    explicit FibreMold(int configId)
        : reader(tarnelmodels::Reader(tarnelmodels::Sail().Source())),
          mold(reader.get(), Groups(configId), Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false)
    {
    }
    static std::map<int, FiberPathData> Groups(int configId)
    {
        std::map<int, FiberPathData> groups;
        // A path across the sail at 5 m running into the air beyond the leech, and
        // one up the middle.
        groups[20].paths = {{Point3d(0.5, 0, 5), Point3d(1.5, 0, 5), Point3d(2.5, 0, 5), Point3d(4.5, 0, 5)},
                            {Point3d(1, 0, 2), Point3d(1, 0, 4), Point3d(1, 0, 6)}};
        groups[20].name = "B";
        groups[20].configId = configId;
        groups[10].paths = {{Point3d(1, 0, 1), Point3d(2, 0, 1)}};
        groups[10].name = "A";
        groups[10].configId = -5;
        return groups;
    }
    std::unique_ptr<Filehandler_3dm> reader;
    CTarnelMold mold;
};

} // namespace

TEST(CTarnelMoldFibresTest, GroupQueriesOnlyWhenIncludedInKeyOrder)
{
    TarnelLibraryHead head("TarnelHead", 3, 1000);
    FibreMold m(head.id);
    EXPECT_TRUE(m.mold.GetFiberPaths().empty());
    EXPECT_TRUE(m.mold.GetFiberMats().empty());
    EXPECT_TRUE(m.mold.GetFiberGroupNames().empty());
    EXPECT_TRUE(m.mold.GetFiberGroupConfigNames().empty());
    m.mold.IncludeFiberPaths(true);
    EXPECT_EQ(m.mold.GetFiberPaths().size(), 2u);
    EXPECT_EQ(m.mold.GetFiberMats(), (std::vector<int>{-5, head.id}));
    EXPECT_EQ(m.mold.GetFiberGroupNames(), (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(m.mold.GetFiberGroupConfigNames(), (std::vector<CString>{"", "TarnelHead"}));
}

TEST(CTarnelMoldFibresTest, StringsLaidParallelAboutTheMiddleString)
{
    TarnelLibraryHead head("TarnelHead3", 3, 1000);
    FibreMold m(head.id);
    // Not included: the string paths still come.
    int* counts = nullptr;
    int strings = 0;
    Point3d*** paths = m.mold.GetAllFiberPaths(&counts, strings, head.id, 1);
    ASSERT_NE(paths, nullptr);
    ASSERT_EQ(strings, 3);
    ASSERT_EQ(counts[0], 4);
    int* centreCounts = nullptr;
    Point3d** centre = m.mold.GetPathData(&centreCounts);
    // The middle string is the centre path itself, with its flags.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(paths[0][1][i], centre[0][i]) << i;
        EXPECT_EQ(m.mold.GetStringValidity(0, 1)[static_cast<size_t>(i)],
                  m.mold.GetPathValidity(0)[static_cast<size_t>(i)]);
    }
    // Beyond the leech the centre path is off the surface.
    EXPECT_EQ(m.mold.GetPathValidity(0), (std::vector<char>{1, 1, 1, 0}));
    // The outer strings 1 cm either side across a level path: 1 cm below and above.
    EXPECT_NEAR(paths[0][0][1].z, 5.0 + 0.01, 2e-4);
    EXPECT_NEAR(paths[0][2][1].z, 5.0 - 0.01, 2e-4);
    EXPECT_NEAR((paths[0][0][1] - centre[0][1]).norm(), 0.01, 2e-4);
    // The upright path's strings lie 1 cm fore and aft of it.
    EXPECT_NEAR(std::abs(paths[1][0][1].x - 1.0), 0.01, 2e-4);
    // The caller may change the points in place.
    paths[0][0][0].x = 99.0;
    EXPECT_EQ(m.mold.GetAllFiberPaths(&counts, strings, head.id, 1)[0][0][0].x == 99.0, false);
}

TEST(CTarnelMoldFibresTest, AConfigurationMissingFromTheLibraryStillSelectsTheGroup)
{
    FibreMold m(-77);
    int* counts = nullptr;
    int strings = 42;
    EXPECT_EQ(m.mold.GetAllFiberPaths(&counts, strings, -77, 0), nullptr);
    EXPECT_EQ(strings, 42);
    int* centreCounts = nullptr;
    Point3d** centre = m.mold.GetPathData(&centreCounts);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centreCounts[0], 2);
    EXPECT_EQ(centre[0][1].x, 2.0);
    // A group that does not exist selects nothing.
    m.mold.GetAllFiberPaths(&counts, strings, -77, 9);
    EXPECT_EQ(m.mold.GetPathData(&centreCounts), nullptr);
    // A copy starts with no group.
    m.mold.GetAllFiberPaths(&counts, strings, -77, 0);
    CTarnelMold copy(m.mold);
    EXPECT_EQ(copy.GetPathData(&centreCounts), nullptr);
}

TEST(CTarnelMoldFibresTest, ShortCentrePathsCopiedWithTheirFlags)
{
    auto reader = tarnelmodels::Reader(tarnelmodels::Sail().Source());
    std::map<int, FiberPathData> groups;
    groups[0].paths = {{Point3d(1, 0, 5)}, {}};
    TarnelLibraryHead head("TarnelHeadShort", 2, 2000);
    CTarnelMold mold(reader.get(), groups, Point3d(), CTarnelMold::Mainsail, 0, 0, false);
    int* counts = nullptr;
    int strings = 0;
    Point3d*** paths = mold.GetAllFiberPaths(&counts, strings, head.id, 0);
    ASSERT_NE(paths, nullptr);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(paths[0][0][0].x, 1.0);
    EXPECT_EQ(mold.GetStringValidity(0, 1), std::vector<char>{1});
}
