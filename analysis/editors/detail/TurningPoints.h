// The turning points of a sampled distribution, which both quick editors split their
// two handle curves at: where a measure of the samples stops rising or starts again.
#pragma once

#include <vector>

namespace quickeditor {

// The first sample, then every sample j (1 .. n - 2) after which the measure turns: a
// rise that begins at j + 1 or a rise that ends there. Empty for no samples.
template <typename Sample, typename Measure>
std::vector<Sample> TurningSamples(const std::vector<Sample>& s, Measure measure)
{
    std::vector<Sample> turns;
    const int n = static_cast<int>(s.size());
    if (n == 0)
        return turns;
    turns.push_back(s[0]);
    bool rising = n > 1 && measure(1) > measure(0);
    for (int j = 1; j <= n - 2; ++j) {
        const bool up = measure(j + 1) > measure(j);
        if (up != rising) {
            turns.push_back(s[static_cast<size_t>(j)]);
            rising = up;
        }
    }
    return turns;
}

} // namespace quickeditor
