// One cross-section of a mast: its fore-and-aft and transverse dimensions (model
// units) at a height fraction, 0 at the mast foot and 1 at the top.
#pragma once

#include "geometry/ModelRounding.h"

#include <cstddef>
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

// Which interval of a list of count sections holds height z, section k standing at
// heightOf(k): the last [heightOf(i - 1), heightOf(i)) that holds it (a list whose
// fractions do not rise may hold z in more than one), found from the top so that each
// height is worked out once. i receives the interval's upper section and lower and upper
// its heights; false, with nothing written, when no interval holds z.
template <class HeightOf>
bool LastIntervalHolding(size_t count, int z, HeightOf heightOf, size_t& i, int& lower, int& upper)
{
    if (count < 2)
        return false;
    int above = heightOf(count - 1);
    for (size_t k = count - 1; k >= 1; --k) {
        const int below = heightOf(k - 1);
        if (below <= z && z < above) {
            i = k;
            lower = below;
            upper = above;
            return true;
        }
        above = below;
    }
    return false;
}

// How a lookup between two sections rounds: the main mast's truncates the interpolated
// step before adding the lower section, an extra mast's the sum.
enum class Rounding { Step, Sum };

// The section (fore-and-aft or transverse) at z, interpolated in the uppermost interval
// of the list that holds it, section k standing at heightOf(k); -1 when none holds z.
template <class HeightOf>
int Interpolated(const std::vector<mastSection>& sections, int z, bool longitudinal, Rounding rounding,
                 HeightOf heightOf)
{
    size_t i = 0;
    int z0 = 0;
    int z1 = 0;
    if (!LastIntervalHolding(sections.size(), z, heightOf, i, z0, z1))
        return -1;
    const int lower = longitudinal ? sections[i - 1].longitudinal : sections[i - 1].transverse;
    const int upper = longitudinal ? sections[i].longitudinal : sections[i].transverse;
    const double step = static_cast<double>(z - z0) / (z1 - z0) * (upper - lower);
    return rounding == Rounding::Step ? modelunits::truncate(step) + lower : modelunits::truncate(step + lower);
}

} // namespace mastsections
