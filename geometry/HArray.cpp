// The H array's header and allocation. The counts are read as full 32-bit ints: tables
// of more than 32767 rows are as valid as small ones.
#include "geometry/HArray.h"

#include <cstdlib>
#include <cstring>

namespace {

// The largest block calloc is asked for, in doubles: well above any table of the
// system, and low enough that the byte size cannot wrap.
constexpr long long kMaxValues = (1LL << 40);

std::int32_t ReadInt(const double* h, int slot)
{
    std::int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(h) + slot * sizeof(std::int32_t), sizeof v);
    return v;
}

} // namespace

double* HArray::Alloc(long long rows, long long cols)
{
    if (rows < 0 || cols < 0 || rows > INT32_MAX || cols > INT32_MAX)
        return nullptr;
    if (cols != 0 && rows > kMaxValues / cols)
        return nullptr;
    const long long values = rows * cols;
    auto* h = static_cast<double*>(std::calloc(static_cast<size_t>(values + 1), sizeof(double)));
    if (h == nullptr)
        return nullptr;
    const std::int32_t header[2] = {static_cast<std::int32_t>(rows), static_cast<std::int32_t>(cols)};
    std::memcpy(h, header, sizeof header);
    return h;
}

int HArray::Rows(const double* h) { return h == nullptr ? 0 : ReadInt(h, 0); }

int HArray::Cols(const double* h) { return h == nullptr ? 0 : ReadInt(h, 1); }

long long HArray::Count(const double* h)
{
    const long long r = Rows(h);
    const long long c = Cols(h);
    if (r <= 0 || c <= 0)
        return 0;
    return r * c;
}

double* HArray::Copy(const double* h)
{
    if (h == nullptr)
        return nullptr;
    const int rows = Rows(h);
    const int cols = Cols(h);
    double* c = Alloc(rows, cols);
    if (c == nullptr)
        return nullptr;
    std::memcpy(c + 1, h + 1, static_cast<size_t>(Count(h)) * sizeof(double));
    return c;
}
