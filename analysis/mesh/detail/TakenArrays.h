// An array handed out by a design operation (new[], the caller's) taken into a vector
// and freed at once, so that nothing between here and the end of a pass can leak it.
#pragma once

#include <memory>
#include <vector>

namespace takenarrays {

// Empty for a null array or a count below 1; the array is freed either way.
template <class T>
std::vector<T> Take(T* raw, int n)
{
    const std::unique_ptr<T[]> owned(raw);
    if (!raw || n <= 0)
        return {};
    return std::vector<T>(raw, raw + n);
}

// The array get(n) hands out, with the count it writes: get runs before the count is
// read (a call Take(get(n), n) may read n first).
template <class F>
auto From(F&& get)
{
    int n = 0;
    auto* raw = get(n);
    return Take(raw, n);
}

} // namespace takenarrays
