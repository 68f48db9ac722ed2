// How a fibre head that lays one string at a time spreads a path over its strings:
// the sideways offset of each string from the path, and the material list a string
// belongs to. Shared by both fibre panel kinds.
#pragma once

#include <algorithm>
#include <vector>

namespace fibrestrings {

// The offsets of the k strings from the path for the machine's origin position: the
// path is string 0 (0), the middle of the head (1) or the last string (2). Empty for
// any other position: such a machine lays nothing of the path.
inline std::vector<int> Offsets(int origin, const int* spacings, int k)
{
    std::vector<int> d(static_cast<size_t>(std::max(k, 0)), 0);
    if (k <= 1 || spacings == nullptr)
        return origin >= 0 && origin <= 2 ? d : std::vector<int>();
    switch (origin) {
    case 0:
        for (int i = 1; i < k; ++i)
            d[i] = d[i - 1] + spacings[i - 1];
        return d;
    case 1: {
        int span = 0;
        for (int i = 0; i + 1 < k; ++i)
            span += spacings[i];
        // Halved toward zero, as the head centres itself.
        d[0] = -(span / 2);
        for (int i = 0; i + 1 < k; ++i)
            d[i + 1] = d[i] + spacings[i];
        return d;
    }
    case 2:
        for (int i = 1; i < k; ++i)
            d[i] = d[i - 1] - spacings[k - 1 - i];
        return d;
    default:
        return {};
    }
}

// The position of the string's material in the list of the head's distinct materials;
// 0 when it is not there.
inline int MaterialPosition(const std::vector<int>& types, const std::vector<int>& materials, int string)
{
    if (string < 0 || static_cast<size_t>(string) >= materials.size())
        return 0;
    auto it = std::find(types.begin(), types.end(), materials[string]);
    return it == types.end() ? 0 : static_cast<int>(it - types.begin());
}

} // namespace fibrestrings
