// The merge of design and batten sections and the leech's hollow values.
#include "sail/detail/SurfaceSections.h"

namespace surfacesections {

// Walks both lists once, lowest luff point first; at equal luff heights the design section is
// looked at first. With design leechZ 5000 and batten leechZ 5099 the 99 apart count as a match: a
// batten lower at the luff is added and the design section passed over, otherwise the design
// section is dropped and the batten waits.
std::vector<CSailSection*> Merge(const std::vector<Entry>& design, const std::vector<Entry>& battens)
{
    std::vector<CSailSection*> out;
    out.reserve(design.size() + battens.size());
    size_t i = 0;
    size_t j = 0;
    while (i < design.size() && j < battens.size()) {
        const Entry& d = design[i];
        const Entry& b = battens[j];
        if (b.luffZ < d.luffZ) {
            out.push_back(b.section);
            ++j;
            if (!d.atHead && LeechMatch(d.leechZ, b.leechZ))
                ++i;
        } else if (LeechMatch(d.leechZ, b.leechZ)) {
            // The batten stays at hand for the next design section.
            ++i;
        } else {
            out.push_back(d.section);
            ++i;
        }
    }
    // At most one of these two loops adds anything, since the walk ends when either list runs out.
    for (; i < design.size(); ++i)
        out.push_back(design[i].section);
    for (; j < battens.size(); ++j)
        out.push_back(battens[j].section);
    return out;
}

std::vector<double> LeechHollows(const std::vector<double>& stored, int count, bool belowFoot, bool aboveHead,
                                 int segments)
{
    std::vector<double> out;
    if (!belowFoot && !aboveHead) {
        out = stored;
    } else {
        out.push_back(0.0);
        for (int k = 0; k < count; ++k)
            out.push_back(static_cast<size_t>(k) < stored.size() ? stored[static_cast<size_t>(k)] : 0.0);
        if (aboveHead)
            out.push_back(0.0);
    }
    // Only pads, so a longer list keeps its extra values. Stored {5, 7} with count 3, sections
    // beyond both ends and 6 segments gives 0, 5, 7, 0, 0 and one more 0.
    if (segments > 0 && out.size() < static_cast<size_t>(segments))
        out.resize(static_cast<size_t>(segments), 0.0);
    return out;
}

} // namespace surfacesections
