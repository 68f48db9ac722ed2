// Turns a design file of the older design program (".mnd" mainsail, ".gnd" headsail)
// into the suite's own sail design on a rig: sizes, rig values, luff curve, design
// sections and battens; and samples the legacy sail's surface into a grid.
#pragma once

#include "geometry/Point3d.h"
#include "legacy/curves/LegacyPoints.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <memory>

class CBasicSail;
class CBrel6Doc;
class CRigData;

class CBrel6Import : public CObject {
    DECLARE_SERIAL(CBrel6Import)

public:
    // An importer with no document.
    CBrel6Import();
    // Reads the design file the path names (its document chosen by ".gnd" before
    // ".mnd"); file and archive errors propagate. A path naming neither loads nothing.
    explicit CBrel6Import(CString path);
    CBrel6Import(const CBrel6Import&) = delete;
    CBrel6Import& operator=(const CBrel6Import&) = delete;
    ~CBrel6Import() override;

    // The class record alone: an importer read back holds no document.
    void Serialize(CArchive& ar) override;

    // A new sail (the caller owns it) built on rig from the loaded design, which also
    // sets the rig's mast, boom and forestay; null without a loaded design, or when a
    // length of it is no number or beyond a kilometre, or its stations or foot blend
    // lie off the luff, out of height order or beyond the chord (damage, never a design).
    CBasicSail* GetDesign(CRigData* rig);

    CBrel6Doc* GetDocument() const { return m_document.get(); }
    int GetMainFlag() const { return m_mainFlag; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }

private:
    friend struct Brel6ImportProbe;

    // A new array of rows by columns surface points (the caller frees it); false, and
    // no array, when the document has no sail to sample.
    bool BuildMesh(CBrel6Doc* doc, Point3d** points, double lift);
    static Point3d ToAP(const point3d& p);
    static point3d ToBrel(const Point3d& p);

    std::unique_ptr<CBrel6Doc> m_document;
    int m_mainFlag = 0;
    int m_rows = 0;
    int m_columns = 0;
};
