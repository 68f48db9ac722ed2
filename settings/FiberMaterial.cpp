// The fibre material's library line, document form and machine archive block.
#include "settings/FiberMaterial.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "settings/LibraryLine.h"

#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(FiberMaterial, CObject, VERSIONABLE_SCHEMA | 6)

namespace {

constexpr int kLineVersion = 6;
// The value of pi that yarn diameters have always been computed with.
using modelunits::kPi;
constexpr int kX7MPBlockVersion = 1;

// A colour component as a byte of the library line: rounded, then its low eight bits.
int componentByte(float c) { return modelunits::roundHalfUp(static_cast<double>(c) * 255.0) & 0xFF; }

} // namespace

FiberMaterial::FiberMaterial(const CString& name, double youngs, double shear, double poisson, double density,
                             double denier)
    : m_youngs(youngs), m_shear(shear), m_poisson(poisson), m_density(density), m_denier(denier), m_name(name)
{
    build_id();
}

double FiberMaterial::GetShear() const
{
    if (m_linkShearModulus)
        return m_youngs / ((m_poisson + 1.0) * 2.0);
    return m_shear;
}

double FiberMaterial::GetDiameter() const
{
    if (m_density <= 0.0)
        return 0.0;
    return 2.0 * std::sqrt(m_denier / 9e6 / (m_density * kPi));
}

void FiberMaterial::SetName(const CString& name)
{
    m_name = name;
    build_id();
}

void FiberMaterial::build_id() { m_id = LibraryEntryId(m_name); }

void FiberMaterial::ToStr(CString& line) const
{
    line.Format("Ver%d %s:%.5f %.5f %.5f %.5f %.5f %.5f: %d %d %d, %d, %d, %d", kLineVersion, m_name.GetString(),
                m_youngs, m_shear, m_poisson, m_denier, m_density, m_glueFraction, m_linkShearModulus ? 1 : 0,
                m_isInternal ? 1 : 0, componentByte(m_colour.r), componentByte(m_colour.g),
                componentByte(m_colour.b), componentByte(m_colour.a));
}

// Version 1 held the five constants only; 2 and 3 added the internal flag and the
// colour, with the density in g/cm^3; 4 the shear link (and its lines carry five
// constants); 5 the glue share; 6 the colour's alpha.
bool FiberMaterial::FromStr(const CString& line)
{
    int version = 0;
    if (std::strncmp(line.GetString(), "Ver", 3) != 0 || !LibraryLineScanner(line.GetString() + 3).ReadInt(version) ||
        version < 1 || version > kLineVersion)
        return false;

    const bool ok = [&] {
        CString name;
        CString numbersText;
        if (!SplitVersionedLine(line, version, name, numbersText))
            return false;
        m_name = name;

        LibraryLineScanner numbers(numbersText.GetString());
        float values[6] = {};
        const int wanted = version == 4 ? 5 : 6;
        int read = 0;
        while (read < wanted && numbers.ReadFloat(values[read]))
            ++read;
        if (!((read == 6 && version != 4) || (read == 5 && version < 5)))
            return false;
        m_youngs = values[0];
        m_shear = values[1];
        m_poisson = values[2];
        m_denier = values[3];
        m_density = values[4];
        if (version > 4)
            m_glueFraction = values[5];
        if (version == 1)
            return true;

        const int flagsColon = numbersText.Find(':');
        LibraryLineScanner flags(flagsColon >= 0 ? numbersText.GetString() + flagsColon + 1 : "");
        int link = 0;
        int internal = 0;
        int rgba[4] = {0, 0, 0, 0};
        bool flagsRead = false;
        if (version <= 3) {
            flagsRead = flags.ReadInt(internal) && flags.ReadInt(rgba[0]) && flags.Expect(',') &&
                        flags.ReadInt(rgba[1]) && flags.Expect(',') && flags.ReadInt(rgba[2]);
            // These versions kept the density in g/cm^3.
            m_density *= 1000.0;
        } else {
            flagsRead = flags.ReadInt(link) && flags.ReadInt(internal) && flags.ReadInt(rgba[0]) &&
                        flags.Expect(',') && flags.ReadInt(rgba[1]) && flags.Expect(',') && flags.ReadInt(rgba[2]);
            if (flagsRead && version == 6)
                flagsRead = flags.Expect(',') && flags.ReadInt(rgba[3]);
        }
        if (!flagsRead)
            return false;
        if (version >= 4)
            m_linkShearModulus = link == 1;
        m_isInternal = internal == 1;
        m_colour.r = static_cast<float>((rgba[0] & 0xFF) / 255.0);
        m_colour.g = static_cast<float>((rgba[1] & 0xFF) / 255.0);
        m_colour.b = static_cast<float>((rgba[2] & 0xFF) / 255.0);
        // Alpha is not cut to a byte, and keeps its value on a line without one.
        if (version == 6)
            m_colour.a = static_cast<float>(rgba[3] / 255.0);
        return true;
    }();
    build_id();
    return ok;
}

// Schema 3 added the denier and was the last to carry a double now unused; 2 added
// the internal flag and the colour; 4 the shear link; 5 the glue share.
void FiberMaterial::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(FiberMaterial));
    if (ar.IsStoring()) {
        ar << m_youngs << m_shear << m_poisson << m_density << m_denier << m_name << m_id << m_isInternal;
        ar << m_colour.r << m_colour.g << m_colour.b << m_colour.a;
        ar << m_linkShearModulus << m_glueFraction;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_youngs >> m_shear >> m_poisson >> m_density;
    if (schema >= 3)
        ar >> m_denier;
    if (schema <= 3) {
        double unused = 0.0;
        ar >> unused;
    }
    ar >> m_name >> m_id;
    if (schema >= 2) {
        ar >> m_isInternal;
        ar >> m_colour.r >> m_colour.g >> m_colour.b >> m_colour.a;
    }
    if (schema >= 4)
        ar >> m_linkShearModulus;
    if (schema >= 5)
        ar >> m_glueFraction;
}

void FiberMaterial::WriteX7MP(CArchive& ar) const
{
    if (!ar.IsStoring())
        return;
    ar.WriteClass(RUNTIME_CLASS(FiberMaterial));
    ar << kX7MPBlockVersion;
    ar << m_youngs << m_shear << m_poisson << m_density << m_denier << m_name << m_id << m_isInternal;
    ar << m_colour.r << m_colour.g << m_colour.b << m_colour.a;
    ar << m_linkShearModulus;
}

void FiberMaterial::ReadX7MP(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    ar.ReadClass(RUNTIME_CLASS(FiberMaterial));
    int blockVersion = 0;
    ar >> blockVersion; // only version 1 has been written
    ar >> m_youngs >> m_shear >> m_poisson >> m_density >> m_denier >> m_name >> m_id >> m_isInternal;
    ar >> m_colour.r >> m_colour.g >> m_colour.b >> m_colour.a;
    ar >> m_linkShearModulus;
}
