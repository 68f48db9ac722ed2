// A legacy mainsail and headsail as a designer would enter them (sizes, rig, shape
// and details; the shape's lengths as a file stores them, over the luff length), carried through their stored record into fresh sails as a design
// file would give them, with the rig the companion rig file would hold.
#pragma once

#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <memory>
#include <vector>

namespace legacydesigns {

// Stations shared by both fixtures: heights 0 to 1 in steps of 0.2, twist from 2 to 17 degrees in
// steps of 3, and the deepest camber, 0.14, at station 2. All cambers are above zero, which the
// shape needs to count as valid.
inline void SetStations(CShape& shape)
{
    const double camber[6] = {0.10, 0.13, 0.14, 0.13, 0.11, 0.08};
    const double draft[6] = {0.45, 0.44, 0.44, 0.45, 0.46, 0.48};
    for (int k = 0; k < 6; ++k) {
        CSection& s = shape.sections[k];
        s.height = k / 5.0;
        s.camber = camber[k];
        s.draft = draft[k];
        s.twist = 2 + 3 * k;
        s.entry = 0;
        s.exit = 0;
        s.tangents.entryTangent = 0.5;
        s.tangents.exitTangent = 0.5;
        s.tangents.topTangent = 0.3;
    }
    // Below station 0's camber of 0.10, so serializing does not cap it.
    shape.foot.depth = 0.05;
    shape.foot.blendHeight = 0.1;
}

// Expects a newly made sail whose shape is already a CMainShape: the cast is unchecked, and the
// bend points are appended, so a second call would leave ten of them.
inline void SetMain(CMainSail& sail)
{
    CSailSize& d = sail.base.sizes.design;
    d.luffLength = 600;
    d.leechLength = 630;
    d.footLength = 210;
    d.clewHeight = 20;
    d.headWidth = 6;
    d.leechRoundDepth = 15;
    d.leechRoundPosition = 50;
    d.footRoundDepth = 3;
    d.footRoundPosition = 0.5;
    sail.base.sizes.rig.sheetingAngle = 0;
    sail.base.sizes.clewMode = 0;
    CMainShape& shape = static_cast<CMainShape&>(*sail.base.shape);
    SetStations(shape);
    shape.bend.bendValue1 = 1;
    shape.bend.bendValue2 = 0;
    const double bend[5] = {0, 2.0 / 600, 3.0 / 600, 2.0 / 600, 0}; // 2 and 3 inches
    // Heights 0, 0.25, 0.5, 0.75 and 1, with the deepest bend, 3 / 600 = 0.005, at the middle.
    for (int j = 0; j < 5; ++j)
        shape.bend.AddPoint(new CHtP(bend[j], 0, j / 4.0));
    CDetails& details = sail.base.details;
    CBattens& battens = details.battens;
    battens.inUse = 3;
    battens.leechSettingA = 1;
    battens.leechSettingB = 1;
    const double positions[3] = {0.75, 0.5, 0.25};
    // Battens run from the top down: 0.75 with length 30, 0.5 with 40 and 0.25 with 50.
    for (int m = 0; m < 3; ++m) {
        CBatten& b = *battens.Get(m);
        b.leechPosition = positions[m];
        b.length = 30 + 10 * m;
        b.angle = 0;
    }
    // Only the top batten is full, so the fixture holds both kinds.
    battens.Get(0)->full = 1;
    battens.Get(0)->fullValue = 1.0;
    details.reefs.inUse = 1;
    CReef& reef = *details.reefs.Get(0);
    reef.luffHeight = 60;
    reef.leechHeight = 80;
    reef.reefPoints = 3;
    reef.pointDrop = 2;
    details.windows.inUse = 1;
    details.windows.Get(0)->height = 0.3;
    details.windows.Get(0)->position = 0.5;
    details.draftStripes.inUse = 2;
    details.draftStripes.heights[0] = 0.3;
    details.draftStripes.heights[1] = 0.6;
    details.makerMark.inUse = 1;
    details.makerMark.height = 0.8;
    details.makerMark.position = 0.4;
}

// Kept apart from SetMain because the rig belongs to the companion file. MainFromRecord applies it
// after the sail has been read.
inline void SetMainRig(CSail& sail)
{
    CRigging& r = sail.base.sizes.rigging;
    r.SetSailType(1);
    r.mast[0] = 620;
    r.mast[1] = 210;
    r.mast[3] = 10;
}

// Like SetMain, it needs a sail whose shape already has the matching class, here CGenoaShape.
inline void SetGenoa(CGenoaSail& sail)
{
    CSailSize& d = sail.base.sizes.design;
    d.luffLength = 560;
    d.leechLength = 520;
    d.footLength = 300;
    d.clewHeight = 25;
    d.lpRatio = 1.5;
    d.headWidth = 2;
    d.leechRoundDepth = 2;
    d.leechRoundPosition = 50;
    d.footRoundDepth = 4;
    d.footRoundPosition = 0.5;
    sail.base.sizes.rig.sheetingAngle = 0;
    sail.base.sizes.clewMode = 0;
    CGenoaShape& shape = static_cast<CGenoaShape&>(*sail.base.shape);
    SetStations(shape);
    shape.sag.sagValue1 = 1;
    shape.sag.sagValue2 = 1;
    shape.sag.sagValue3 = 1;
    shape.sag.sagValue4 = 15;
    // Stored over the luff length: 5 * 560 = 2800.
    shape.sag.sagValue5 = 5; // 2800 inches
}

inline void SetGenoaRig(CSail& sail)
{
    CRigging& r = sail.base.sizes.rigging;
    r.SetSailType(0);
    r.mast[0] = 620;
    r.foretriangle[3] = 580;
    r.foretriangle[4] = 200;
    r.foretriangle[5] = 200;
}

inline std::vector<BYTE> StoreRecord(CSail& sail)
{
    CMemFile mem;
    {
        // The archive buffers its output, so it is closed, and its scope ended, before the bytes
        // are taken from the file.
        CArchive ar(&mem, CArchive::store);
        sail.SerializeSail(ar, -1);
        ar.Close();
    }
    return mem.Bytes();
}

// A fresh sail of the same class read from the record of the design the setter makes,
// as a current-generation design file gives it.
template <class Sail, class Setter>
std::unique_ptr<Sail> FromRecord(Setter set)
{
    Sail design;
    // Set before storing, and to the same kind on the reading sail below, so that both passes
    // agree on the layout.
    design.fileKind = CSail::kCurrentFile;
    set(design);
    const std::vector<BYTE> bytes = StoreRecord(design);
    // A second object, so whatever the record does not carry shows as a default and not as the
    // setter's value.
    auto sail = std::make_unique<Sail>();
    sail->fileKind = CSail::kCurrentFile;
    // The file reads from the local bytes, which therefore have to outlive both it and the
    // archive.
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    sail->SerializeSail(ar, -1);
    return sail;
}

inline std::unique_ptr<CMainSail> MainFromRecord()
{
    auto sail = FromRecord<CMainSail>([](CMainSail& s) { SetMain(s); });
    // Has to come after reading, because FromRecord returns a different sail from the one the
    // setter filled.
    SetMainRig(*sail);
    return sail;
}

inline std::unique_ptr<CGenoaSail> GenoaFromRecord()
{
    auto sail = FromRecord<CGenoaSail>([](CGenoaSail& s) { SetGenoa(s); });
    SetGenoaRig(*sail);
    return sail;
}

} // namespace legacydesigns
