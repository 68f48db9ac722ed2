// A small scene-graph node: a translation in model units, an owned drawable and owned
// child nodes drawn beneath it.
#pragma once

#include <vector>

class SceneDrawable {
public:
    virtual ~SceneDrawable() = default;
    virtual void draw() = 0;
};

class SceneNode {
public:
    SceneNode() = default;
    // A node owns its drawable and children; copies would free them twice.
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    ~SceneNode();

    // Translates the current matrix, draws the drawable, then each child between a
    // push and a pop of the matrix.
    void draw();

    // Takes ownership.
    void SetDrawable(SceneDrawable* drawable);
    void AddChild(SceneNode* child) { m_children.push_back(child); }
    void SetTranslation(int x, int y, int z)
    {
        m_translation[0] = x;
        m_translation[1] = y;
        m_translation[2] = z;
    }

private:
    std::vector<SceneNode*> m_children;
    int m_translation[3] = {0, 0, 0};
    SceneDrawable* m_drawable = nullptr;
};
