// A group of linked windows of a sail: the windows (by their index in the sail's
// window list) that are cut as one, with the material they share and whether they
// form a ply.
#pragma once

#include <vector>

class SailWindowLinkGroup {
public:
    // The group's material number; remapped with the sail's other material numbers.
    int m_material = 0;
    int m_value = 0;
    bool m_ply = false;
    std::vector<int> m_windows;
};
