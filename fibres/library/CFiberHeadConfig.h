// One head configuration of a fibre-laying machine: the strings it lays side by side,
// the spacings between them, each string's fibre material and a display colour. An
// entry of the head configuration library "fiberconfig.txt", keyed by its id.
#pragma once

#include "fibres/library/CFiberMachine.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "settings/LibraryEntryKey.h"

#include <vector>

class CArchive;

class CFiberHeadConfig : public CObject, public LibraryEntryKey {
    DECLARE_SERIAL(CFiberHeadConfig)

public:
    CFiberHeadConfig();
    CFiberHeadConfig(const CFiberHeadConfig& other) = default;
    CFiberHeadConfig& operator=(const CFiberHeadConfig& other) = default;
    ~CFiberHeadConfig() override = default;

    const CString& GetName() const { return name; }
    // Also gives the configuration the id of its new name.
    void SetName(const CString& n);

    int GetNumStrings() const { return numStrings; }
    // Spacing i lies between string i and string i + 1, model units; numStrings - 1 of
    // them (none for fewer than two strings).
    int* GetSpacings() { return spacings.empty() ? nullptr : spacings.data(); }
    const int* GetSpacings() const { return spacings.empty() ? nullptr : spacings.data(); }
    // The fibre material id of each string.
    std::vector<int>& GetMaterials() { return materials; }
    const std::vector<int>& GetMaterials() const { return materials; }
    // The distinct material ids of the strings, in the order they first appear.
    std::vector<int> GetMaterialTypes() const;
    int GetNumMaterials() const { return static_cast<int>(GetMaterialTypes().size()); }

    // New spacings keep the old ones where they exist and repeat the first one beyond
    // them (1000 when there were none); new strings take the first string's material.
    void SetNumStrings(int n);
    void SetSpacing(int value, int index);
    // Takes numStrings - 1 values.
    void SetSpacings(const int* values);
    void SetMaterials(const std::vector<int>& ids);

    const colourRef& GetColour() const { return colour; }
    void SetColour(float r, float g, float b, float a);

    // The id of the name (LibraryEntryId).
    void build_id();

    // Sum of the deniers of the strings whose material is in the fibre material
    // library; cached until the strings or their materials change.
    double GetDensity();
    // The band the head sweeps along a to b in the side view, as four corners: the
    // first string's line from corner 0 (at a) to corner 1 (at b), the far side from
    // corner 2 (at b) to corner 3 (at a). The laid path runs along the first string
    // (ORIGIN_FIRST, band on the left of a to b seen from above), the middle or the
    // last string (ORIGIN_LAST).
    void BuildSegmentRect(const Point3i& a, const Point3i& b, CFiberMachine::origin_t origin,
                          Point3i rect[4]) const;
    // Deniers of the strings of a band from BuildSegmentRect whose tracks cross the
    // side-view segment p to q.
    double GetDensity(const Point3i& p, const Point3i& q, const Point3i rect[4]) const;

    // The record: name, strings, spacings, each string's material id with the
    // material's own record when the library holds it, and the colour. Materials read
    // that the library lacks are added to it as the user's.
    void Serialize(CArchive& ar) override;

    // "Ver3 <name>:<strings> <spacings...> <material ids...> <r>, <g>, <b>", the colour
    // as bytes. Lines of versions 1 to 3 are read; version 1 has no colour.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

private:
    static constexpr int LINE_VERSION = 3;

    CString name;
    int numStrings = 0;
    std::vector<int> spacings;
    std::vector<int> materials;
    colourRef colour;
    int version = LINE_VERSION;
    // Sum of the strings' deniers; -1 until it is computed.
    double density = -1.0;
};
