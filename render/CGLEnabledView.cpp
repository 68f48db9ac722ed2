// Display-list handles: freeing the OpenGL list they hold.
#include "render/CGLEnabledView.h"

#include <GL/gl.h>

void CGLEnabledView::CGLDispList::FreeList()
{
    // Name 0 is never a list: nothing to delete, and no context to ask for.
    if (m_listId != 0)
        glDeleteLists(m_listId, 1);
    m_listId = 0;
    m_empty = true;
}
