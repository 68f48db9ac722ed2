// One cross-section of a mast: its fore-and-aft and transverse dimensions (model
// units) at a height fraction, 0 at the mast foot and 1 at the top.
#pragma once

#include <vector>

struct mastSection {
    int longitudinal = 0;
    int transverse = 0;
    double fraction = 0.0;
};

namespace mastsections {

// 0.2 m by 0.1 m from foot to top: the list of a new mast.
constexpr int kDefaultLong = 20000;
constexpr int kDefaultTran = 10000;

// One section from foot to top.
inline std::vector<mastSection> Uniform(int longitudinal, int transverse)
{
    return {mastSection{longitudinal, transverse, 0.0}, mastSection{longitudinal, transverse, 1.0}};
}

// Section i's dimension; -1 for an index outside the list.
inline int Long(const std::vector<mastSection>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].longitudinal : -1;
}
inline int Tran(const std::vector<mastSection>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].transverse : -1;
}

} // namespace mastsections
