// A unidirectional-tape laying machine: the tows of its head, their width and pitch,
// each tow's tape material, and how curved paths are cut into straight segments. An
// entry of the UD-tape machine library "udtape_machines_user.txt", keyed by its id.
#pragma once

#include "fibres/library/CUDTapeConfig.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "settings/LibraryEntryKey.h"

#include <vector>

class CArchive;
class FiberMaterial;
class colourRef;

class CUDTapeMachine : public CObject, public LibraryEntryKey {
    DECLARE_SERIAL(CUDTapeMachine)

public:
    // A 16-tow head with 50.8 mm tows, the user's own, with the id of its name.
    explicit CUDTapeMachine(const CString& name = CString());
    CUDTapeMachine(const CUDTapeMachine& other) = default;
    CUDTapeMachine& operator=(const CUDTapeMachine& other) = default;
    ~CUDTapeMachine() override = default;

    const CString& GetName() const { return name; }
    // Also gives the machine the id of its new name.
    void SetName(const CString& n);

    int GetNumTows() const { return tows; }
    // At least 2 tows; new pitches are 5080, new tows carry material 0. The inner tow
    // count is left as it is.
    void SetNumTows(int n);
    int GetNumInnerTows() const { return innerTows; }
    void SetNumInnerTows(int n) { innerTows = n; }
    // Model units.
    int GetTowWidth() const { return towWidth; }
    void SetTowWidth(int w) { towWidth = w; }
    // Pitch between the centre lines of tow i and tow i + 1; 0 outside the list.
    int GetSpacing(int i) const;
    void SetSpacing(int value, int i);
    // Tow i carries the tape material of that id in the tape material library.
    void SetMaterial(int id, int i);

    // ---- The tows a tape configuration lays (integer divisions truncate; the outer
    // ---- blocks hold (tows - inner) / 2 tows each, an odd tow going to the second).
    // Tow i is laid under the configuration: every tow, the first outer block, the
    // chosen ones (0 .. 99), the inner block, or the second outer block.
    bool IsTowActive(const CUDTapeConfig& config, int i) const;
    // How many tows the configuration lays, with the first and last of them (-1 and -1
    // for none).
    int GetNumActiveTows(const CUDTapeConfig& config, int& first, int& last) const;
    // How many of tows 0 .. tows - 1 the configuration lays.
    int GetNumActiveTows(const CUDTapeConfig& config) const;
    // The band from the first to the last active tow: their pitches plus one tow width.
    int GetTapeWidth(const CUDTapeConfig& config) const;
    // The whole head: every pitch plus one tow width.
    int GetTapeWidth() const;
    // How far the highest active tow (above tow 0) overlaps the one before it; 0 when
    // only tow 0 or no tow is laid.
    int GetLastTowOverlap(const CUDTapeConfig& config) const;
    // Tow i's centre line from the head's centre: tow 0 on the positive side.
    int GetTowOffset(int i) const;
    // The centre of the configuration's band of active tows from the head's centre,
    // rounded half up; 0 for all tows, the inner block, or a band from tow 0 to the last.
    int GetTCPOffset(const CUDTapeConfig& config) const;
    // A copy of tow i's tape material from the tape material library; a default material
    // (no name) for a tow outside the list or an id the library lacks.
    FiberMaterial GetTapeTowMaterial(int i) const;
    // That material's colour; opaque black where the material is a default one.
    colourRef GetTapeTowColour(int i) const;

    // The first failed check's message, message left alone when all pass: tow counts,
    // tow width, name, list sizes, tow materials in the library, and a name without ':'
    // (the library line ends the name at the first ':', so such a machine would be lost
    // at the next start).
    bool IsValid(CString& message) const;

    // The report of the machine: counts, the tow width and each tow's material and pitch
    // in the small display unit.
    CString GetTextInfo() const;

    // Radians.
    double GetFiberSegmentAngle() const { return fiberSegmentAngle; }
    void SetFiberSegmentAngle(double v) { fiberSegmentAngle = v; }
    // Model units.
    double GetFiberSegmentLength() const { return fiberSegmentLength; }
    void SetFiberSegmentLength(double v) { fiberSegmentLength = v; }
    double GetFiberOverlap() const { return fiberOverlap; }
    void SetFiberOverlap(double v) { fiberOverlap = v; }
    double GetFiberSegmentDepthLimit() const { return fiberSegmentDepthLimit; }
    void SetFiberSegmentDepthLimit(double v) { fiberSegmentDepthLimit = v; }

    // The id of the name (LibraryEntryId).
    void build_id();

    // "3 <name>: <tows> <inner> <width> <spacings...> <material ids...> <segment length>
    // <segment angle> <overlap> <depth limit>" in a stream's default number form.
    // Versions 0 to 3 are read; versions before 2 carry no doubles, version 2 no depth
    // limit. A version word that is no number, fewer than two tows, or a head whose
    // sizes the offsets cannot sum (a tow width or pitch beyond the longest stored
    // length, all of them together beyond an eighth of the int range, an inner count
    // beyond a quarter of it) rejects the line.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // ---- The machine's archive record: the class record "CUDTapeMachine" (schema 3),
    // ---- the name, tow counts and width, tows - 1 pitches and per tow its material id
    // ---- and the material as in the X7MP record below, then the segment length, angle,
    // ---- overlap (schema 2) and depth limit (schema 3). Schema 1 keeps the doubles.
    // Reading checks the tow count against the bytes left before sizing anything, and
    // the head's sizes as a library line's (raising the archive exception), merges the
    // materials into the library as ReadX7MP does, and leaves the id as it was.
    void Serialize(CArchive& ar) override;

    // ---- The machine's record in the X7MP machine archive: the class record
    // ---- "CUDTapeMachine" (schema 3), the name, the tow counts and width, the tows - 1
    // ---- pitches without a count, then per tow its material id and, when the tape
    // ---- material library holds that id, byte 1 and the material's record (else 0).
    // Exactly tows - 1 pitches and tows ids are written, 0 standing in for an entry the
    // lists lack. A loading archive is left alone.
    void WriteX7MP(CArchive& ar) const;
    // Reads the record whole before anything changes: a tow count below 1, one whose
    // lists the archive cannot hold, or a head a library line could not hold, raises
    // the archive exception and leaves the machine and the library as they were. A
    // material whose id the library holds is dropped (the library's own wins); another
    // joins the library as the user's. The id is not rebuilt from the name read. A
    // storing archive is left alone.
    void ReadX7MP(CArchive& ar);

private:
    static constexpr int LINE_VERSION = 3;

    // The record after its class record: the X7MP form carries the materials in their
    // X7MP form and no doubles; the archive form its materials' archive records and the
    // doubles of the schema.
    void WriteRecord(CArchive& ar, bool x7mp) const;
    // Reads such a record whole, then takes it and merges its materials.
    void ReadRecord(CArchive& ar, bool x7mp, UINT schema);

    std::vector<int> spacings;
    std::vector<int> towMaterials;
    int tows = 16;
    int innerTows = 8;
    int towWidth = 5080;
    CString name;
    // 5 degrees as the machine library has always written it, to 10 decimals: not
    // 5 * modelunits::kDegree, which differs in the eleventh.
    double fiberSegmentAngle = 0.0872664626;
    double fiberSegmentLength = 50000;       // 0.5 m
    double fiberOverlap = 5000.0;
    double fiberSegmentDepthLimit = 5000.0;
};
