// Construction and the archive form of a cloth material.
#include "settings/Material.h"

#include "platform/Archive.h"

// Builds a material with its ounce weight converted to grams per square metre, and stores or
// reloads its values in one fixed order.
IMPLEMENT_SERIAL(Material, CObject, VERSIONABLE_SCHEMA | 2)

Material::Material(const CString& name, double youngs, double poisson, double thickness, double weightSMoz,
                   MaterialType type, bool user)
    : m_youngs(youngs),
      m_poisson(poisson),
      m_thickness(thickness),
      m_weightGSM(weightSMoz * SMOZTOGSM_FACTOR),
      m_name(name),
      m_userFlag(user),
      m_type(type)
{
}

// Schema 1 had no second modulus and no shear modulus.
void Material::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(Material));
    if (ar.IsStoring()) {
        ar << m_youngs << m_youngs2 << m_shear << m_poisson << m_thickness << m_weightGSM << m_name;
    } else {
        const UINT schema = ar.GetObjectSchema();
        ar >> m_youngs;
        // Read from a schema 1 archive, these two would swallow the Poisson ratio and thickness
        // and shift what follows; when skipped, both keep the values the object already had.
        if (schema >= 2)
            ar >> m_youngs2 >> m_shear;
        ar >> m_poisson >> m_thickness >> m_weightGSM >> m_name;
    }
}
