// Shared by the NURBS curve and surface tests: archive bytes written by hand, storing
// and loading through a memory file, and a plain Cox-de Boor basis in double to check
// the polynomial basis against.
#pragma once

#include "platform/Archive.h"
#include "support/ArchiveBytes.h"
#include "platform/File.h"

#include <cstring>
#include <string>
#include <vector>

namespace nurbstest {

// Little-endian bytes as the archive writes them.
class Bytes {
public:
    template <class T>
    Bytes& put(T v)
    {
        unsigned char raw[sizeof v];
        std::memcpy(raw, &v, sizeof v);
        data.insert(data.end(), raw, raw + sizeof v);
        return *this;
    }
    // A new class record: tag, schema word, name length word, name bytes.
    Bytes& classRecord(const std::string& name, unsigned short schema)
    {
        put<unsigned short>(0xFFFF).put<unsigned short>(schema).put<unsigned short>(static_cast<unsigned short>(name.size()));
        data.insert(data.end(), name.begin(), name.end());
        return *this;
    }
    Bytes& point4(double x, double y, double z, double w) { return put(x).put(y).put(z).put(w); }

    std::vector<BYTE> data;
};

using testsupport::Load;
using testsupport::Store;

// N_(i,p)(t) by the textbook recursion; t must lie inside the knot range, and a t on
// the last knot counts as inside the last non-empty span.
inline double Basis(const std::vector<double>& t, int i, int p, double x)
{
    if (p == 0) {
        if (t[i] <= x && x < t[i + 1])
            return 1.0;
        // The closed end of the last non-empty span.
        const double last = t.back();
        return x == last && t[i] < t[i + 1] && t[i + 1] == last ? 1.0 : 0.0;
    }
    double value = 0.0;
    if (t[i + p] != t[i])
        value += (x - t[i]) / (t[i + p] - t[i]) * Basis(t, i, p - 1, x);
    if (t[i + p + 1] != t[i + 1])
        value += (t[i + p + 1] - x) / (t[i + p + 1] - t[i + 1]) * Basis(t, i + 1, p - 1, x);
    return value;
}

} // namespace nurbstest
