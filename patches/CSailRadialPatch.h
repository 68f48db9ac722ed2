// The radial gores a reinforcement patch held in older designs, before plies had a
// record of their own: the gore inputs, their outlines and the extra-gore flags. It is
// only read, and turned into gore plies, when such a design is opened.
#pragma once

#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CPatchOutline;
class CSailPatch;

class CSailRadialPatch : public CObject {
    DECLARE_SERIAL(CSailRadialPatch)
public:
    // One stored gore: its size (the plies made from the record take the first
    // gore's as their width and the last gore's as their length), its width in percent
    // of the luff, its inner width in percent of the width and its overlap.
    struct RadialGore {
        double size = 0.0;
        double width = 0.0;
        double innerWidth = 0.0;
        int overlap = 0;
    };

    CSailRadialPatch() = default;
    explicit CSailRadialPatch(CBasicSail* sail) : m_sail(sail) {}
    CSailRadialPatch(const CSailRadialPatch&) = delete;
    CSailRadialPatch& operator=(const CSailRadialPatch&) = delete;
    ~CSailRadialPatch() override;

    // Schema 3: the gores, the outlines with their count, the outline style (schema 2
    // on) and the two extra-gore flags (schema 3 on). A damaged record keeps what was
    // read.
    void Serialize(CArchive& ar) override;

    void SetSailData(CBasicSail* sail) { m_sail = sail; }
    void SetParent(CSailPatch* parent) { m_parent = parent; }
    int GetNumGores() const { return m_numGores; }
    const std::vector<RadialGore*>& GetGores() const { return m_gores; }
    const std::vector<CPatchOutline*>& GetOutlines() const { return m_outlines; }
    int GetOutlineStyle() const { return m_outlineStyle; }
    bool GetFirstExtraGoresEnabled() const { return m_firstExtraGoresEnabled; }
    bool GetLastExtraGoresEnabled() const { return m_lastExtraGoresEnabled; }

private:
    bool m_firstExtraGoresEnabled = false;
    bool m_lastExtraGoresEnabled = false;
    CBasicSail* m_sail = nullptr;
    CSailPatch* m_parent = nullptr;
    int m_numGores = 0;
    int m_outlineStyle = 0;
    std::vector<RadialGore*> m_gores;
    std::vector<CPatchOutline*> m_outlines;
};
