// The rules by which the sail's surface picks the sections its patches run through:
// the design sections merged with the battens' sections by height, and the hollow
// values its leech is built with.
#pragma once

#include <cstdlib>
#include <vector>

class CSailSection;

namespace surfacesections {

// Two leech points closer than 1 mm in height are one leech point: a batten's section
// there stands in for the design section.
constexpr int kLeechMatch = 100;

// A batten at this leech position ends at the aft head corner: it closes the leech
// itself and adds no section.
constexpr double kBattenAtHead = 100.0;

inline bool LeechMatch(int za, int zb) { return std::abs(za - zb) < kLeechMatch; }

// A section as the merge sees it: the heights of its luff and leech points, and
// whether it is the section at the head (position exactly 1).
struct Entry {
    CSailSection* section = nullptr;
    int luffZ = 0;
    int leechZ = 0;
    bool atHead = false;
};

// The design sections (sorted) merged with the batten sections (in batten order) by
// the height of their luff points. A batten section whose leech point matches a
// design section's replaces it, except the head section when the batten comes first.
std::vector<CSailSection*> Merge(const std::vector<Entry>& design, const std::vector<Entry>& battens);

// The hollow values the leech hangs its segments on: the stored values when the sail
// has no sections beyond its foot or head; else 0 for the stretch below the foot, the
// first `count` stored values (0 for those the list lacks, as the segment count pads
// them) and, with sections above the head, 0 for the stretch above it. Either list is
// padded with 0 to `segments` values: the leech reads one value per segment, and a
// segment added since the values were set (a batten added later) hangs straight.
std::vector<double> LeechHollows(const std::vector<double>& stored, int count, bool belowFoot, bool aboveHead,
                                 int segments);

} // namespace surfacesections
