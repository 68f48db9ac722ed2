// Drawing and freeing a scene node and its children.
#include "hull/SceneNode.h"

#include <GL/gl.h>

// A node moves the current matrix by its translation, draws its own drawable and then its
// children, so a child's position is relative to its parent.
SceneNode::~SceneNode()
{
    delete m_drawable;
    for (SceneNode* child : m_children)
        delete child;
}

void SceneNode::SetDrawable(SceneDrawable* drawable)
{
    // Setting the drawable already held must not free it, as it stays in use.
    if (drawable != m_drawable)
        delete m_drawable;
    m_drawable = drawable;
}

void SceneNode::draw()
{
    // This translation is still in the matrix on return, so the caller does the push and pop, as
    // the loop below does for children.
    glTranslatef(static_cast<float>(m_translation[0]), static_cast<float>(m_translation[1]),
                 static_cast<float>(m_translation[2]));
    if (m_drawable != nullptr)
        m_drawable->draw();
    for (SceneNode* child : m_children) {
        glPushMatrix();
        child->draw();
        glPopMatrix();
    }
}
