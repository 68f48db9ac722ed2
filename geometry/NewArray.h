// The one place that turns points gathered in a vector (or any contiguous run) into the
// new[] array an operation hands to its caller, who frees it with delete[], and that
// swaps an array from new[] (a caller's, or one a curve owns) for a new one. Everything
// between an operation's entry and its return works in vectors and spans, so no path
// leaks when something throws.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ranges>
#include <span>
#include <vector>

namespace newarray {

// A caller's array of n points as a span: empty for a null array or a count below 1.
template <class T>
std::span<T> View(T* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return {};
    return std::span<T>(pts, static_cast<std::size_t>(n));
}

// A new array of n value-initialised elements, owned until the operation that fills it
// in place hands it out with release(): for grids so large that building them in a
// vector and copying would cost more than filling them.
template <class T>
std::unique_ptr<T[]> Make(std::size_t n)
{
    return std::unique_ptr<T[]>(new T[n]());
}

// A new array holding a copy of pts; n receives the count. An empty pts still gives an
// array (of no elements), which the caller frees like any other.
template <std::ranges::contiguous_range R>
std::ranges::range_value_t<R>* Copy(const R& pts, int& n)
{
    using T = std::ranges::range_value_t<R>;
    const auto size = std::ranges::size(pts);
    T* out = new T[size];
    std::ranges::copy(pts, out);
    n = static_cast<int>(size);
    return out;
}

// The same, for operations whose count is fixed or given apart.
template <std::ranges::contiguous_range R>
std::ranges::range_value_t<R>* Copy(const R& pts)
{
    int n = 0;
    return Copy(pts, n);
}

// As Copy, but null (n = 0) when there are no points: for operations whose "nothing"
// is no array.
template <std::ranges::contiguous_range R>
std::ranges::range_value_t<R>* CopyOrNull(const R& pts, int& n)
{
    n = 0;
    return std::ranges::empty(pts) ? nullptr : Copy(pts, n);
}

// The same, for operations whose count is fixed or given apart.
template <std::ranges::contiguous_range R>
std::ranges::range_value_t<R>* CopyOrNull(const R& pts)
{
    int n = 0;
    return CopyOrNull(pts, n);
}

// Frees the array arr held (from new[], or null) and makes it hold fresh.
template <class T>
void Exchange(T*& arr, T* fresh)
{
    delete[] arr;
    arr = fresh;
}

// Replaces the caller's array arr by a new one holding pts; the old array is freed
// only once the new one exists.
template <std::ranges::contiguous_range R>
void Replace(std::ranges::range_value_t<R>*& arr, int& n, const R& pts)
{
    Exchange(arr, Copy(pts, n));
}

// As Replace, but the caller's array becomes null when there are no points.
template <std::ranges::contiguous_range R>
void ReplaceOrNull(std::ranges::range_value_t<R>*& arr, int& n, const R& pts)
{
    Exchange(arr, CopyOrNull(pts, n));
}

// An operation's new[] array taken into a vector (the array is freed). The count is
// taken by reference so that it is read after the call that fills it has run, whichever
// order a call's arguments are evaluated in: Take(sail->GetLuffPoints(n), n).
template <class T>
std::vector<T> Take(T* raw, const int& n)
{
    std::unique_ptr<T[]> owned(raw);
    if (owned == nullptr || n <= 0)
        return {};
    return std::vector<T>(owned.get(), owned.get() + n);
}

} // namespace newarray
