// The OpenGL view's pieces that the design objects hold: the handle of a display list
// in which an object keeps its compiled drawing.
#pragma once

class CGLEnabledView {
public:
    // A display-list handle: list id 0 holds no list yet, and the empty flag says the
    // list has nothing compiled in it.
    class CGLDispList {
    public:
        CGLDispList() = default;
        CGLDispList(const CGLDispList&) = delete;
        CGLDispList& operator=(const CGLDispList&) = delete;

        unsigned int GetListId() const { return m_listId; }
        void SetListId(unsigned int id) { m_listId = id; }
        bool IsEmpty() const { return m_empty; }
        void SetEmpty(bool empty) { m_empty = empty; }
        // Deletes the OpenGL list (a current context is needed when the handle holds
        // one; a handle of list id 0 deletes nothing) and leaves the handle empty.
        void FreeList();

    private:
        int m_firstWord = 0;
        unsigned int m_listId = 0;
        bool m_empty = true;
    };
};
