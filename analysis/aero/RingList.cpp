// The rings of a sail's lattice, built from the records a load left when first asked for.
#include "analysis/aero/RingList.h"

#include "analysis/aero/detail/LatticeArchive.h"
#include "platform/Archive.h"

#include <utility>

using namespace aeroarchive;

RingList& RingList::operator=(RingList&& other) noexcept
{
    m_rings = std::move(other.m_rings);
    m_records = std::move(other.m_records);
    if (other.m_pending.Pending())
        m_pending.MarkPending();
    else
        m_pending.MarkDone();
    m_count = other.m_count;
    other.clear();
    return *this;
}

void RingList::clear()
{
    m_rings.clear();
    m_records.reset();
    m_pending.MarkDone();
    m_count = 0;
}

void RingList::push_back(std::unique_ptr<AeroCell> ring)
{
    Built();
    m_rings.push_back(std::move(ring));
    ++m_count;
}

void RingList::ReadRecords(CArchive& ar, size_t count)
{
    // Read whole before the list changes: a short archive leaves it as it was.
    std::unique_ptr<BYTE[]> records(new BYTE[count * kCellBytes]);
    storedvectors::ReadElements(ar, records.get(), count * kCellBytes);
    clear();
    if (count == 0)
        return;
    m_records = std::move(records);
    m_count = count;
    m_pending.MarkPending();
}

void RingList::WriteRecords(CArchive& ar) const
{
    // Records never built go back as they came; taken under the lock, so a build on
    // another thread cannot free them part way.
    {
        const auto lock = m_pending.Lock();
        if (m_pending.StillPending()) {
            storedvectors::WriteElements(ar, m_records.get(), m_count * kCellBytes);
            return;
        }
    }
    aeroarchive::WriteRecords<kCellBytes>(ar, static_cast<int>(m_rings.size()), [this](size_t i, BYTE*& out) {
        const AeroCell& c = *m_rings[i];
        for (const Point3d* p : {&c.c1, &c.c2, &c.c3, &c.c4})
            PutPoint(out, *p);
        *out++ = c.trailingEdge ? 1 : 0;
    });
}

void RingList::BuildPending() const
{
    m_pending.Settle([this] {
        Rings rings;
        rings.reserve(m_count);
        const BYTE* in = m_records.get();
        for (size_t i = 0; i < m_count; ++i) {
            Point3d c[4];
            for (Point3d& p : c)
                p = TakePoint(in);
            const bool trailing = *in++ != 0;
            // The stored centres travel apart and are not put back into the rings.
            rings.push_back(
                std::make_unique<AeroCell>(trailing, c[0], c[1], c[2], c[3], (c[0] + c[1] + c[2] + c[3]) / 4));
        }
        m_rings = std::move(rings);
        m_records.reset();
    });
}
