// The stack of plies a reinforcement patch held in older designs, before plies had a
// record of their own: a width, a length and an outline per ply. It is only read, and
// turned into plies, when such a design is opened.
#pragma once

#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CPatchOutline;
class CSailPatch;

class CSailStackPatch : public CObject {
    DECLARE_SERIAL(CSailStackPatch)
public:
    CSailStackPatch() = default;
    explicit CSailStackPatch(CBasicSail* sail) : m_sail(sail) {}
    CSailStackPatch(const CSailStackPatch&) = delete;
    CSailStackPatch& operator=(const CSailStackPatch&) = delete;
    ~CSailStackPatch() override;

    // Schema 2: the ply count, each ply's width and length, each ply's outline record,
    // the outline style (schema 2 on). A damaged record keeps what was read.
    void Serialize(CArchive& ar) override;

    void SetSailData(CBasicSail* sail) { m_sail = sail; }
    void SetParent(CSailPatch* parent) { m_parent = parent; }
    int GetNumLayers() const { return m_numLayers; }
    // 0 outside the plies.
    double GetLength(int i) const;
    double GetWidth(int i) const;
    // The outlines, one a ply; the record's own.
    const std::vector<CPatchOutline*>& GetOutlines() const { return m_outlines; }
    int GetOutlineStyle() const { return m_outlineStyle; }

private:
    CBasicSail* m_sail = nullptr;
    CSailPatch* m_parent = nullptr;
    std::vector<double> m_lengths;
    std::vector<double> m_widths;
    int m_numLayers = 0;
    std::vector<CPatchOutline*> m_outlines;
    int m_outlineStyle = 0;
};
