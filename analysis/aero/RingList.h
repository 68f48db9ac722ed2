// A sail's vortex rings (or their water-plane images). Rings read from an archive stay
// in their stored records until something first asks for them: a run loaded to be
// shown, compared or stored again never derives the normals, edges and areas of every
// ring, and the records go back to an archive as they came.
#pragma once

#include "analysis/aero/VortexControlPoint.h"
#include "geometry/BuiltOnFirstUse.h"
#include "platform/Types.h"

class CArchive;

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class RingList {
public:
    using Rings = std::vector<std::unique_ptr<AeroCell>>;

    RingList() = default;
    RingList(const RingList&) = delete;
    RingList& operator=(const RingList&) = delete;
    // Takes the other list's rings or records; neither list may be in use elsewhere.
    RingList& operator=(RingList&& other) noexcept;

    // The rings, built first from records a load left; safe from several threads
    // reading one list.
    const Rings& Built() const
    {
        if (m_pending.Pending())
            BuildPending();
        return m_rings;
    }
    operator std::span<const std::unique_ptr<AeroCell>>() const { return Built(); }
    const std::unique_ptr<AeroCell>& operator[](size_t i) const { return Built()[i]; }
    const std::unique_ptr<AeroCell>& back() const { return Built().back(); }
    Rings::const_iterator begin() const { return Built().begin(); }
    Rings::const_iterator end() const { return Built().end(); }
    // Counts records not yet built as rings.
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

    void clear();
    void push_back(std::unique_ptr<AeroCell> ring);

    // Reads `count` stored records (four corners and a flag byte each, the count
    // already checked against the bytes left); they become rings when first asked
    // for, each with its corners' mean as its control point.
    void ReadRecords(CArchive& ar, size_t count);
    // Writes the rings as the records ReadRecords reads.
    void WriteRecords(CArchive& ar) const;

private:
    void BuildPending() const;

    mutable Rings m_rings;
    // Records of a load not yet built, kCellBytes each.
    mutable std::unique_ptr<BYTE[]> m_records;
    BuiltOnFirstUse m_pending;
    size_t m_count = 0;
};
