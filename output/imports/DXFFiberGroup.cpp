#include "output/imports/DXFFiberGroup.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "molds/CSailMold.h"
#include "output/imports/GLUtil.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <string>

namespace {

// Drawn paths shorter than this are resampled so that the parallel copies of the
// head's strings follow the curve, not its few chords.
constexpr int kMinPathPoints = 40;
// How close (model units) a parallel copy must come to the wanted offset, and how many
// corrections it may take to get there.
constexpr double kOffsetTolerance = 10.0;
constexpr int kMaxCorrections = 15;
constexpr double kCorrectionDamping = 0.8;

// A cursor over the yarn-head text that reads it as a stream would, except that a
// value it cannot read leaves the cursor where it was instead of ending the text.
class HeadText {
public:
    explicit HeadText(const std::string& s) : m_s(s) {}

    void SkipPastColon()
    {
        const size_t at = m_s.find(':', m_pos);
        m_pos = at == std::string::npos ? m_s.size() : at + 1;
    }

    bool ReadInt(int& value)
    {
        size_t at = m_pos;
        while (at < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[at])))
            ++at;
        bool negative = false;
        if (at < m_s.size() && (m_s[at] == '-' || m_s[at] == '+'))
            negative = m_s[at++] == '-';
        const size_t digits = at;
        long long v = 0;
        while (at < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[at]))) {
            v = std::min<long long>(v * 10 + (m_s[at] - '0'), static_cast<long long>(INT_MAX) + 1);
            ++at;
        }
        if (at == digits)
            return false;
        v = negative ? -v : v;
        value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
        m_pos = at;
        return true;
    }

    // The text up to the next colon (or the end), trimmed; false at the end.
    bool ReadField(std::string& field)
    {
        if (m_pos >= m_s.size())
            return false;
        const size_t at = std::min(m_s.find(':', m_pos), m_s.size());
        field = Trimmed(m_s.substr(m_pos, at - m_pos));
        m_pos = std::min(at + 1, m_s.size());
        return true;
    }

    std::string ReadWord()
    {
        while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos])))
            ++m_pos;
        const size_t start = m_pos;
        while (m_pos < m_s.size() && !std::isspace(static_cast<unsigned char>(m_s[m_pos])))
            ++m_pos;
        return m_s.substr(start, m_pos - start);
    }

    size_t Size() const { return m_s.size(); }

private:
    static std::string Trimmed(const std::string& s)
    {
        const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
        const auto first = std::find_if_not(s.begin(), s.end(), space);
        const auto last = std::find_if_not(s.rbegin(), s.rend(), space).base();
        return first < last ? std::string(first, last) : std::string();
    }

    const std::string& m_s;
    size_t m_pos = 0;
};

} // namespace

DXFFiberGroup::DXFFiberGroup(CString& name, CSailMold* mold) : m_name(name), m_mold(mold) {}

DXFFiberGroup::~DXFFiberGroup() = default;

void DXFFiberGroup::AddNewPath(polyLine3d& path)
{
    std::vector<Point3d> metres = path.points;
    if (metres.size() >= 2 && metres.size() < static_cast<size_t>(kMinPathPoints)) {
        int m = kMinPathPoints;
        std::unique_ptr<Point3d[]> resampled(
            GeomUtil::Interpolate(metres.data(), static_cast<int>(metres.size()), m, 1.0));
        if (resampled)
            metres.assign(resampled.get(), resampled.get() + m);
    }
    auto converted = std::make_unique<polyLine3d>();
    converted->points.reserve(metres.size());
    for (const Point3d& p : metres) {
        const Point3i units = GeomUtil::FromMeters(p);
        converted->points.emplace_back(units.x, units.y, units.z);
    }
    m_paths.push_back(std::move(converted));
}

void DXFFiberGroup::ParseYarnHeadsTextForConfig(CString& text)
{
    m_config = std::make_unique<CFiberHeadConfig>();
    HeadText in(text.str());
    in.SkipPastColon();

    int strings = 0;
    in.ReadInt(strings);
    // Every string needs at least a character of the text to describe it.
    strings = std::clamp(strings, 0, static_cast<int>(std::min<size_t>(in.Size(), INT_MAX)));
    m_config->SetNumStrings(strings);
    for (int i = 0; i + 1 < strings; ++i) {
        int millimetres = 0;
        in.ReadInt(millimetres);
        // Millimetres through the metre conversion, then /1000: 100 units a millimetre.
        m_config->SetSpacing(GeomUtil::FromMeters(millimetres) / 1000, i);
    }
    in.SkipPastColon();

    std::vector<int> ids;
    LibraryTemplate<FiberMaterial>& materials = GetGlobalSettings()->GetFiberMaterialLib();
    for (int k = 0; k < strings; ++k) {
        std::string name;
        if (!in.ReadField(name))
            break;
        if (const FiberMaterial* material = materials.FindByName(CString(name)))
            ids.push_back(material->GetId());
    }

    m_headAlignment = 1;
    const std::string word = in.ReadWord();
    if (word == "<LEFT>")
        m_headAlignment = 0;
    else if (word == "<RIGHT>")
        m_headAlignment = 2;
    m_config->SetMaterials(ids);
}

void DXFFiberGroup::BuildAllPaths()
{
    if (m_mold == nullptr || !m_config)
        return;
    const int strings = m_config->GetNumStrings();
    if (strings < 1)
        return;
    const int* spacings = m_config->GetSpacings();
    // Summed wide: a long head of wide spacings would overflow an int.
    long long total = 0;
    for (int k = 0; k + 1 < strings && spacings; ++k)
        total += spacings[k];
    long long first = 0;
    if (m_headAlignment == 1)
        first = -total / 2; // integer division, toward zero
    else if (m_headAlignment == 2)
        first = -total;
    for (const std::unique_ptr<polyLine3d>& path : m_paths) {
        long long offset = first;
        for (int k = 0; k < strings; ++k) {
            m_headPaths.emplace_back(copy_parallel(*path, static_cast<double>(offset)));
            if (k + 1 < strings && spacings)
                offset += spacings[k];
        }
    }
}

polyLine3d* DXFFiberGroup::copy_parallel(polyLine3d& path, double d)
{
    const std::vector<Point3d>& p = path.points;
    auto out = std::make_unique<polyLine3d>();
    const size_t m = p.size();
    if (m < 2 || m_mold == nullptr) {
        out->points = p;
        return out.release();
    }
    const double wanted = std::fabs(d);
    const auto offTarget = [wanted](double e) { return std::fabs(modelunits::roundHalfUp(e) - wanted) > kOffsetTolerance; };
    out->points.reserve(m);
    for (size_t i = 0; i + 1 < m; ++i) {
        if (d == 0.0) {
            out->points.push_back(p[i]);
            continue;
        }
        Point3d t = p[i].translate_orthogonalXZ(p[i + 1], d);
        m_mold->ComputeOffset(t);
        double e = (t - p[i]).norm();
        if (offTarget(e)) {
            // The mold's depth stretches the sideways step; shrink it until the copy
            // lies at the head's spacing on the surface.
            double v = std::trunc(d);
            for (int n = 0; n < kMaxCorrections; ++n) {
                const double c = (e - wanted) * kCorrectionDamping;
                v = std::trunc(d < 0.0 ? v + c : v - c);
                t = p[i].translate_orthogonalXZ(p[i + 1], v);
                m_mold->ComputeOffset(t);
                e = (t - p[i]).norm();
                if (!offTarget(e))
                    break;
            }
        }
        out->points.push_back(t);
    }
    // The last point has no point ahead: it steps away from the one behind, so -d.
    Point3d last = p[m - 1].translate_orthogonalXZ(p[m - 2], -d);
    m_mold->ComputeOffset(last);
    out->points.push_back(last);
    return out.release();
}

colourRef DXFFiberGroup::GetColour(int i)
{
    if (!m_config)
        return colourRef();
    const int strings = m_config->GetNumStrings();
    if (strings < 1 || i < 0)
        return colourRef();
    const std::vector<int>& ids = m_config->GetMaterials();
    const size_t k = static_cast<size_t>(i % strings);
    if (k >= ids.size())
        return colourRef();
    const FiberMaterial* material = GetGlobalSettings()->GetFiberMaterialLib().Find(ids[k]);
    return material ? material->GetColour() : colourRef();
}

void DXFFiberGroup::DrawGL()
{
    if (m_showAll && m_config) {
        if (m_headPaths.empty())
            BuildAllPaths();
        for (size_t i = 0; i < m_headPaths.size(); ++i) {
            colourRef colour = GetColour(static_cast<int>(i));
            GLUtil::DrawPolyline(*m_headPaths[i], colour);
        }
        return;
    }
    colourRef black;
    for (const std::unique_ptr<polyLine3d>& path : m_paths)
        GLUtil::DrawPolyline(*path, black);
}

polyLine3d* DXFFiberGroup::GetPath(int i)
{
    return i >= 0 && i < GetNumPaths() ? m_paths[static_cast<size_t>(i)].get() : nullptr;
}

polyLine3d* DXFFiberGroup::GetHeadPath(int i)
{
    return i >= 0 && i < GetNumHeadPaths() ? m_headPaths[static_cast<size_t>(i)].get() : nullptr;
}
