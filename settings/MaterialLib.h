// A library of cloth materials of one family (isotropic, orthotropic, scrim, film or
// glue), in the order they were added, with its text file.
#pragma once

#include "platform/CString.h"
#include "settings/Material.h"

#include <list>

class CArchive;

class MaterialLib {
public:
    using list_type = std::list<Material*>;
    using iterator = list_type::iterator;
    using const_iterator = list_type::const_iterator;

    MaterialLib() = default;
    // A copy owns copies of the materials.
    MaterialLib(const MaterialLib& other);
    MaterialLib& operator=(const MaterialLib& other);
    MaterialLib(MaterialLib&& other) noexcept;
    MaterialLib& operator=(MaterialLib&& other) noexcept;
    ~MaterialLib();

    int size() const { return static_cast<int>(m_materials.size()); }
    iterator begin() { return m_materials.begin(); }
    iterator end() { return m_materials.end(); }
    const_iterator begin() const { return m_materials.begin(); }
    const_iterator end() const { return m_materials.end(); }

    // Appends the material; the library owns it afterwards.
    bool Add(Material* material);
    // The material at the zero-based position, or null outside the list.
    Material* at(int index) const;
    // Removes and deletes the material at the position; outside the list nothing happens.
    void erase(int index);
    void clear();
    // The first material of that name (case-sensitive), or null.
    Material* Find(const CString& name) const;

    Material::MaterialType GetTypeFlag() const { return m_typeFlag; }
    void SetTypeFlag(Material::MaterialType type) { m_typeFlag = type; }

    // One material per line, "name: " and the numbers: weight in kg/m^2, thickness in
    // metres, Poisson, Youngs, and for orthotropic cloth Youngs2 and Shear. Reading
    // appends the materials up to the first line that cannot be read (a number
    // missing or not finite, or a weight, thickness or modulus below 0); false when
    // the file cannot be opened. Writing writes the materials of `user`, and
    // replaces the file even when there are none; false when it cannot be written.
    bool AppendFromTextFile(const char* path, bool user);
    bool WriteToTextFile(const char* path, bool user) const;

    // A material just read from a document takes the values of the library's
    // material of its name; a named material the library lacks is added to it as
    // the user's, and leaves it again when the archive's reading breaks off.
    void CheckSavedMaterial(CArchive& ar, Material& m);

    // One line of the file, without its line end, and its reading.
    CString FormatLine(const Material& m) const;
    bool ParseLine(const CString& line, bool user, Material*& out) const;

private:
    list_type m_materials;
    Material::MaterialType m_typeFlag = Material::ISOTROPIC;
};
