// A fibre-laying machine: how many strings its head takes, its width, where the head's
// reference lies across the strings, its allowances, turn radius and loop settings.
// An entry of the fibre machine library "fibermachines.txt", keyed by its id.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"
#include "settings/LibraryEntryKey.h"

class CArchive;

class CFiberMachine : public CObject, public LibraryEntryKey {
    DECLARE_SERIAL(CFiberMachine)

public:
    // Where the laid path lies across the head's strings.
    enum origin_t : int { ORIGIN_FIRST = 0, ORIGIN_MIDDLE = 1, ORIGIN_LAST = 2 };

    CFiberMachine();
    CFiberMachine(const CFiberMachine& other) = default;
    CFiberMachine& operator=(const CFiberMachine& other) = default;
    ~CFiberMachine() override = default;

    const CString& GetName() const { return name; }
    // Also gives the machine the id of its new name.
    void SetName(const CString& n);

    // Lengths are model units (0.01 mm).
    int GetMaxStrings() const { return maxStrings; }
    void SetMaxStrings(int v) { maxStrings = v; }
    int GetWidth() const { return width; }
    void SetWidth(int v) { width = v; }
    origin_t GetOriginPosition() const { return originPosition; }
    void SetOriginPosition(origin_t v) { originPosition = v; }
    bool GetEvenDistribution() const { return evenDistribution; }
    void SetEvenDistribution(bool v) { evenDistribution = v; }
    bool GetUseTurn() const { return useTurn; }
    void SetUseTurn(bool v) { useTurn = v; }
    bool GetCurvedLoops() const { return curvedLoops; }
    void SetCurvedLoops(bool v) { curvedLoops = v; }
    int GetTopAllowance() const { return topAllowance; }
    void SetTopAllowance(int v) { topAllowance = v; }
    int GetBottomAllowance() const { return bottomAllowance; }
    void SetBottomAllowance(int v) { bottomAllowance = v; }
    int GetSideAllowance() const { return sideAllowance; }
    void SetSideAllowance(int v) { sideAllowance = v; }
    int GetTurnRadius() const { return turnRadius; }
    void SetTurnRadius(int v) { turnRadius = v; }
    bool GetStraightPaths() const { return straightPaths; }
    void SetStraightPaths(bool v) { straightPaths = v; }

    // The id of the name (LibraryEntryId).
    void build_id();

    // "Ver6 <name>:<maxStrings> <width> <origin> <even> <useTurn> <curvedLoops> <top>
    // <bottom> <side> <turnRadius> <straightPaths>". Lines of versions 1 to 6 are read;
    // the fields an older version lacks keep their values.
    bool FromStr(const CString& line);
    // Writes the newest version and records it as the version of this machine.
    void ToStr(CString& line);

    // The machine's record: every field but the user flag and the line version.
    void Serialize(CArchive& ar) override;

    // The machine's record in the X7MP machine archive, inside a fibre panel's record:
    // its class record "CFiberMachine" (schema 6), then the fields the machine carries
    // for laying. A loading archive is left alone.
    void WriteX7MP(CArchive& ar) const;

private:
    static constexpr int LINE_VERSION = 6;

    CString name;
    int maxStrings = 10;
    int width = 30000;
    origin_t originPosition = ORIGIN_FIRST;
    bool evenDistribution = true;
    bool useTurn = false;
    bool curvedLoops = false;
    int topAllowance = 30000;
    int bottomAllowance = 30000;
    int sideAllowance = 30000;
    int turnRadius = 300;
    int version = LINE_VERSION;
    bool straightPaths = false;
};
