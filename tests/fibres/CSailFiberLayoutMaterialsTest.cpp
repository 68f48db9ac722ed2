// The fibre layout's material usage: lengths per yarn over its groups and their weights
// from the yarn's denier, with and without glue.
#include "fibres/CSailFiberLayout.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"
#include "support/FiberGroups.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

namespace fiberLayoutMaterials_test {

// A yarn of 1000 denier (1000 g per 9 km) with half its weight again in glue, laid by a
// head of one string.
struct OneYarn {
    FiberMaterial* yarn = new FiberMaterial(CString("LayoutMaterials yarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;
    OneYarn()
    {
        GlobalSettings& s = *GetGlobalSettings();
        yarn->SetGlueFraction(0.5);
        s.GetFiberMaterialLib().Add(yarn);
        head->SetName("LayoutMaterials head");
        head->SetNumStrings(1);
        head->SetMaterials({yarn->GetId()});
        s.GetFiberHeadConfigLib().Add(head);
    }
    ~OneYarn()
    {
        GlobalSettings& s = *GetGlobalSettings();
        s.GetFiberHeadConfigLib().erase(head->GetId());
        if (yarn)
            s.GetFiberMaterialLib().erase(yarn->GetId());
    }
    OneYarn(const OneYarn&) = delete;
    OneYarn& operator=(const OneYarn&) = delete;
};

TEST(CSailFiberLayoutMaterialsTest, NineMetresOfAThousandDenierYarnWeighOneGram)
{
    OneYarn libraries;
    // A flat mold 4.5 m along the foot: the group spans 40 % of it (1.8 m) with five
    // paths, 9 m (900,000 model units) of yarn.
    testsupport::TestMold mold(450000.0, 2000000.0, 200000.0);
    CSailFiberLayout layout;
    layout.SetMold(&mold);
    layout.AddNewBundle(testsupport::LevelGroup(&mold, 0.3, libraries.head->GetId()));
    ASSERT_EQ(layout.GetNumMaterials(), 1);
    ASSERT_NEAR(layout.GetMaterialLength(0), 900000.0, 1e-6);
    EXPECT_NEAR(layout.GetMaterialWeight(0, false), 0.001, 1e-12);
    EXPECT_NEAR(layout.GetMaterialWeight(0, true), 0.0005, 1e-12);
    EXPECT_EQ(layout.GetMaterialWeight(1, false), 0.0);
    EXPECT_EQ(layout.GetMaterialWeight(-1, true), 0.0);

    // A yarn the library no longer holds still has its length but weighs nothing.
    GetGlobalSettings()->GetFiberMaterialLib().erase(libraries.yarn->GetId());
    libraries.yarn = nullptr;
    EXPECT_NEAR(layout.GetMaterialLength(0), 900000.0, 1e-6);
    EXPECT_EQ(layout.GetMaterialWeight(0, false), 0.0);
}

} // namespace fiberLayoutMaterials_test
