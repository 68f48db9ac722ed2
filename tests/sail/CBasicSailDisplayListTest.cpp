// The sail's display-list handle: a fresh one replaces the old and frees its list.
#include "sail/CBasicSail.h"

#include "support/GlFixture.h"

TEST(CBasicSailDisplayListTest, ANewSailHasAnEmptyHandle)
{
    CBasicSail sail;
    CGLEnabledView::CGLDispList* handle = sail.GetGLDisplayList();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetListId(), 0u);
    EXPECT_TRUE(handle->IsEmpty());
    // Without a list no context is needed; each call leaves one fresh handle.
    sail.CreateGLDisplayList();
    sail.CreateGLDisplayList();
    ASSERT_NE(sail.GetGLDisplayList(), nullptr);
    EXPECT_EQ(sail.GetGLDisplayList()->GetListId(), 0u);
}

using CBasicSailGlTest = GlTest;

TEST_F(CBasicSailGlTest, ReplacingTheHandleDeletesItsList)
{
    CBasicSail sail;
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    ASSERT_TRUE(glIsList(list));
    sail.GetGLDisplayList()->SetListId(list);
    sail.GetGLDisplayList()->SetEmpty(false);
    sail.CreateGLDisplayList();
    EXPECT_FALSE(glIsList(list));
    EXPECT_TRUE(sail.GetGLDisplayList()->IsEmpty());
}
