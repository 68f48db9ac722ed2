// A sail's fibre layout: the fibre paths laid over the sail and the fibre system they
// belong to. The sail only points at its layout; the layout's owner frees it.
#pragma once

#include "fibres/CSailFiber.h"

#include <vector>

class CSailFiberLayout {
public:
    CSailFiberLayout() = default;
    ~CSailFiberLayout()
    {
        for (CSailFiber* fiber : m_fibers)
            delete fiber;
    }
    CSailFiberLayout(const CSailFiberLayout&) = delete;
    CSailFiberLayout& operator=(const CSailFiberLayout&) = delete;

    // The fibres (owned).
    std::vector<CSailFiber*>& GetFibers() { return m_fibers; }
    int GetNumFibers() const { return static_cast<int>(m_fibers.size()); }
    int GetSystem() const { return m_system; }
    void SetSystem(int system) { m_system = system; }

private:
    std::vector<CSailFiber*> m_fibers;
    int m_system = 0;
};
