// The cloth material libraries: ownership, look-up and the library text file.
#include "settings/MaterialLib.h"

#include "platform/ArchiveTakeBack.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "settings/LibraryTextFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// The number that a stream's extraction of a double takes at `pos`: leading white
// space skipped, then a decimal number; infinities, NaNs and hexadecimal forms are
// not numbers here. Advances `pos` past it.
bool ReadNumber(const std::string& text, size_t& pos, double& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    size_t end = pos;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                 text[end] == '+' || text[end] == '-' || text[end] == 'e' || text[end] == 'E'))
        ++end;
    if (end == pos)
        return false;
    const std::string token = text.substr(pos, end - pos);
    char* stop = nullptr;
    value = std::strtod(token.c_str(), &stop);
    if (stop == token.c_str())
        return false;
    pos += static_cast<size_t>(stop - token.c_str());
    return true;
}

} // namespace

MaterialLib::MaterialLib(const MaterialLib& other) : m_typeFlag(other.m_typeFlag)
{
    try {
        for (const Material* m : other.m_materials)
            m_materials.push_back(new Material(*m));
    } catch (...) {
        clear();
        throw;
    }
}

MaterialLib& MaterialLib::operator=(const MaterialLib& other)
{
    if (this != &other) {
        MaterialLib fresh(other);
        *this = std::move(fresh);
    }
    return *this;
}

MaterialLib::MaterialLib(MaterialLib&& other) noexcept
    : m_materials(std::move(other.m_materials)), m_typeFlag(other.m_typeFlag)
{
    other.m_materials.clear();
}

MaterialLib& MaterialLib::operator=(MaterialLib&& other) noexcept
{
    if (this != &other) {
        m_materials.swap(other.m_materials);
        m_typeFlag = other.m_typeFlag;
        other.clear();
    }
    return *this;
}

MaterialLib::~MaterialLib() { clear(); }

bool MaterialLib::Add(Material* material)
{
    m_materials.push_back(material);
    return true;
}

Material* MaterialLib::at(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return *std::next(m_materials.begin(), index);
}

void MaterialLib::erase(int index)
{
    if (index < 0 || index >= size())
        return;
    const auto it = std::next(m_materials.begin(), index);
    Material* m = *it;
    m_materials.erase(it);
    delete m;
}

void MaterialLib::clear()
{
    for (Material* m : m_materials)
        delete m;
    m_materials.clear();
}

Material* MaterialLib::Find(const CString& name) const
{
    for (Material* m : m_materials)
        if (m->GetName() == name)
            return m;
    return nullptr;
}

// Numbers in the form a default output stream gives them: six significant digits,
// fixed or with an exponent ("%g").
CString MaterialLib::FormatLine(const Material& m) const
{
    CString line;
    line.Format("%s: %g %g %g %g", m.GetName().GetString(), m.GetWeightSI(), m.GetThicknessSI(), m.GetPoisson(),
                m.GetYoungs());
    if (m_typeFlag == Material::ORTHOTROPIC)
        line.AppendFormat(" %g %g", m.GetYoungs2(), m.GetShear());
    return line;
}

// The name is everything before the first colon, blanks included; the numbers are
// read in double precision, each finite. Whatever follows the numbers is ignored.
bool MaterialLib::ParseLine(const CString& line, bool user, Material*& out) const
{
    out = nullptr;
    const std::string& text = line.str();
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    const bool orthotropic = m_typeFlag == Material::ORTHOTROPIC;
    double numbers[6] = {};
    size_t pos = colon + 1;
    for (int i = 0; i < (orthotropic ? 6 : 4); ++i)
        if (!ReadNumber(text, pos, numbers[i]) || !std::isfinite(numbers[i]))
            return false;
    // No cloth weighs, measures or stretches less than nothing: a line that says so is
    // a mistyped one, and a negative weight would pass into every load it carries. A
    // Poisson ratio may be negative.
    if (numbers[0] < 0 || numbers[1] < 0 || numbers[3] < 0 || numbers[4] < 0 || numbers[5] < 0)
        return false;
    auto* m = new Material;
    m->SetWeightSI(numbers[0]);
    m->SetThicknessSI(numbers[1]);
    m->SetPoisson(numbers[2]);
    m->SetYoungs(numbers[3]);
    if (orthotropic) {
        m->SetYoungs2(numbers[4]);
        m->SetShear(numbers[5]);
    }
    m->SetName(CString(text.substr(0, colon)));
    m->SetUserFlag(user);
    m->SetType(orthotropic ? Material::ORTHOTROPIC : m_typeFlag);
    out = m;
    return true;
}

// A last line without its line end is a material like any other (a file edited by
// hand often ends so).
bool MaterialLib::AppendFromTextFile(const char* path, bool user)
{
    LibraryFileReader reader(path);
    if (!reader.IsOpen())
        return false;
    platform::CLocaleScope cLocale;
    CString line;
    while (reader.ReadLine(line)) {
        Material* m = nullptr;
        if (!ParseLine(line, user, m))
            break;
        m_materials.push_back(m);
    }
    return true;
}

bool MaterialLib::WriteToTextFile(const char* path, bool user) const
{
    platform::TextFileWriter writer;
    if (!writer.Open(path))
        return false;
    platform::CLocaleScope cLocale;
    for (const Material* m : m_materials) {
        if (m->GetUserFlag() != user)
            continue;
        writer.Write(FormatLine(*m).str());
        writer.Write("\n");
    }
    return writer.Commit();
}

void MaterialLib::CheckSavedMaterial(CArchive& ar, Material& m)
{
    if (const Material* known = Find(m.GetName())) {
        m = *known;
        return;
    }
    if (m.GetName().IsEmpty())
        return;
    auto* copy = new Material(m);
    copy->SetUserFlag(true);
    m_materials.push_back(copy);
    platform::WhenReadingBreaksOff(ar, [this, copy] {
        const auto at = std::find(m_materials.begin(), m_materials.end(), copy);
        if (at == m_materials.end())
            return;
        m_materials.erase(at);
        delete copy;
    });
}
