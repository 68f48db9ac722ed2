// Reads the surface parts of an outside CFD run from an EnSight Gold C-binary geometry
// file and their element pressures from a per-element variable file, and hands single
// parts over to the caller.
#pragma once

#include "exchange/EnsightPart.h"

#include <iosfwd>
#include <memory>
#include <vector>

class EnsightImporter {
public:
    EnsightImporter() = default;
    EnsightImporter(const EnsightImporter&) = delete;
    EnsightImporter& operator=(const EnsightImporter&) = delete;
    ~EnsightImporter();

    // Appends every part of the geometry file at path. False when the file cannot be
    // opened or holds a damaged part (a count beyond the file, an element naming a node
    // the part lacks): that part is not added and the reading stops there, the parts
    // before it stay.
    bool Import(const CString& path);
    // Sets the element pressures of the held parts from the variable file at path.
    void ImportPressureData(const CString& path);
    // The same readings from a binary stream positioned at the file's start.
    bool ReadGeometry(std::istream& in);
    void ReadPressureData(std::istream& in);

    // The names of the held parts, slots handed over skipped.
    std::vector<CString> GetPartNames() const;
    // The part at index, which the caller then owns; its slot stays empty. Null for an
    // index out of range or a slot already handed over.
    EnsightPart* TransferPart(int index);
    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    const EnsightPart* GetPart(int index) const;

    void DrawGL() const;

private:
    std::vector<std::unique_ptr<EnsightPart>> m_parts;
};
