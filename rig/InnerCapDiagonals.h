// The three optional inner cap diagonals of a mast: whether each is fitted and its
// mast-end offset (x below the shroud top, y fore and aft). Indices outside 0..2 read
// as not fitted at (0, 0) and are ignored when set.
#pragma once

#include "geometry/Point2i.h"

class InnerCapDiagonals {
public:
    static constexpr int kCount = 3;

    bool Included(int i) const { return valid(i) && m_included[i]; }
    void SetIncluded(int i, bool b)
    {
        if (valid(i))
            m_included[i] = b;
    }
    Point2i Offset(int i) const { return valid(i) ? m_offset[i] : Point2i(0, 0); }
    void SetOffset(int i, Point2i p)
    {
        if (valid(i))
            m_offset[i] = p;
    }
    void SetOffsetX(int i, int x)
    {
        if (valid(i))
            m_offset[i].x = x;
    }
    void SetOffsetY(int i, int y)
    {
        if (valid(i))
            m_offset[i].y = y;
    }
    // Direct access for the archives, which store all three in order.
    bool& IncludedRef(int i) { return m_included[i]; }
    Point2i& OffsetRef(int i) { return m_offset[i]; }

private:
    static bool valid(int i) { return i >= 0 && i < kCount; }

    bool m_included[kCount] = {false, false, false};
    Point2i m_offset[kCount];
};
