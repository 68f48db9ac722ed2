// The places of a polyline's points along one direction (heights, or distances along a
// chord), for searches of the first segment a plane square to that direction meets.
// Where the places rise, the segments that end short of a given place cannot reach it
// and are passed over by a binary search; anywhere else, or with a place that is not
// finite, a search starts at the first segment, as a walk of the line would.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

class RisingPlaces {
public:
    void Reserve(size_t count) { m_places.reserve(count); }

    void Add(double place)
    {
        if (!m_places.empty()) {
            m_rising = m_rising && place >= m_places.back();
            m_widestStep = std::max(m_widestStep, place - m_places.back());
        }
        m_extent = std::max(m_extent, std::fabs(place));
        m_places.push_back(place);
    }

    bool Empty() const { return m_places.empty(); }
    // The largest rise from one point to the next.
    double WidestStep() const { return m_widestStep; }
    // The largest place, either way from 0.
    double Extent() const { return m_extent; }

    // The first segment whose upper end is not below `below`; 0 where the places do
    // not rise.
    int FirstSegmentNotBelow(double below) const
    {
        if (!m_rising || m_places.size() < 2 || !std::isfinite(m_extent) || !std::isfinite(m_widestStep))
            return 0;
        return static_cast<int>(std::lower_bound(m_places.begin() + 1, m_places.end(), below) -
                                (m_places.begin() + 1));
    }

private:
    std::vector<double> m_places;
    bool m_rising = true;
    double m_widestStep = 0.0;
    double m_extent = 0.0;
};
