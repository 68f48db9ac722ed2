// Library start-up: chain links are distinct and released with their module only.
#include "platform/ExtensionModule.h"

#include <gtest/gtest.h>

TEST(LibraryStartup, EachLinkIsDistinctAndTerminationFreesOnlyItsModule)
{
    AFX_EXTENSION_MODULE mine, other;
    ASSERT_TRUE(AfxInitExtensionModule(mine, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(other, nullptr));
    // A link counts itself in its module, and terminating that module releases it, so the test
    // deletes none. After mine is terminated, a and b must not be used, while c stays valid.
    auto* a = new CDynLinkLibrary(mine);
    auto* b = new CDynLinkLibrary(mine);
    auto* c = new CDynLinkLibrary(other);
    EXPECT_NE(a, b);
    EXPECT_EQ(mine.nChainLinks, 2);
    AfxTermExtensionModule(mine);
    EXPECT_EQ(mine.nChainLinks, 0);
    EXPECT_EQ(other.nChainLinks, 1);
    EXPECT_EQ(c->m_pModule, &other);
    AfxTermExtensionModule(other);
    EXPECT_EQ(other.nChainLinks, 0);
    EXPECT_TRUE(AfxSocketInit());
}
