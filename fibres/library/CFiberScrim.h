// A scrim: a light reinforcement layer of straight fibres at fixed spacings and angles,
// laminated with sheet materials. An entry of the scrim library "fiberscrim.txt" and
// "fiberscrim_user.txt", keyed by its name.
#pragma once

#include "fibres/library/CFiberScrimEntry.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class CArchive;

class CFiberScrim : public CObject {
    DECLARE_SERIAL(CFiberScrim)

public:
    // No name, no fibres, no materials, a factory entry.
    CFiberScrim() = default;
    // An empty scrim of the user's.
    explicit CFiberScrim(const CString& name);
    // The user's copy of another scrim's fibres and materials under a new name.
    CFiberScrim(const CString& name, const CFiberScrim& other);
    CFiberScrim(const CFiberScrim& other) = default;
    CFiberScrim& operator=(const CFiberScrim& other) = default;
    ~CFiberScrim() override = default;

    void CopyFromReference(const CFiberScrim& other) { *this = other; }

    const CString& GetName() const { return name; }

    bool IsUserData() const { return userData; }
    void SetUserData(bool user) { userData = user; }

    // An index outside a list reads as 0.0 or an empty text and is not written.
    int GetNumFibers() const { return static_cast<int>(fibres.size()); }
    // New entries take the entry defaults.
    void SetNumFibers(int n);
    double GetFiberSpacing(int i) const;
    void SetFiberSpacing(int i, double v);
    double GetFiberAngle(int i) const;
    void SetFiberAngle(int i, double v);
    CString GetFiberMaterial(int i) const;
    void SetFiberMaterial(int i, const CString& material);

    int GetNumMaterials() const { return static_cast<int>(materials.size()); }
    // New sheet materials are "HN 270 - HYDRA NET".
    void SetNumMaterials(int n);
    CString GetMaterial(int i) const;
    void SetMaterial(int i, const CString& material);

    // "1 <name>: <fibres> <materials> " then "<material>: <spacing> <angle> " per fibre
    // entry and "<material>: " per sheet material. Names may hold blanks but no ':'.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // Its class record, the name, the user flag, the sheet materials, then the fibre
    // entries each with its own class record. Loading appends the materials and
    // entries read, and only once the whole record has been read; a negative or
    // impossible count raises the archive exception before anything is allocated.
    void Serialize(CArchive& ar) override;
    // Reads a scrim from the archive and resolves it against the settings' scrim
    // library: the library's entry of that name wins; a named scrim the library lacks
    // joins it (unless its name could not stand in the library line) and this scrim
    // takes its values; an unnamed one leaves this scrim as it was.
    void LoadMaterialCheckLib(CArchive& ar);

    // The equivalent thickness in metres: each fibre entry's fibre cross-section
    // spread over its spacing, plus each sheet material's thickness. Materials the
    // libraries lack, and entries whose spacing is not positive, add nothing.
    double GetThickness() const;

private:
    static constexpr int LINE_VERSION = 1;

    bool valid_fibre(int i) const { return i >= 0 && i < GetNumFibers(); }
    bool valid_material(int i) const { return i >= 0 && i < GetNumMaterials(); }

    CString name;
    bool userData = false;
    std::vector<CFiberScrimEntry> fibres;
    // Names of the isotropic material library.
    std::vector<CString> materials;
};
