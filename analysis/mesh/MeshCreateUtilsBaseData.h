// The stored form of the settings for creating a sail's analysis meshes, as a document
// holds them; it can also carry changes (increments) to apply to another record.
#pragma once

#include "molds/MeshReefingOptions.h"
#include "platform/Object.h"

class MeshCreateUtilsBaseData : public CObject {
    DECLARE_SERIAL(MeshCreateUtilsBaseData)

public:
    // A value that, with delta set, is an increment to add when the record is applied.
    struct DeltaValue {
        double value = 0.0;
        bool delta = false;
    };
    static constexpr int kReefSetups = 5;

    MeshCreateUtilsBaseData() = default;
    MeshCreateUtilsBaseData(const MeshCreateUtilsBaseData& o);
    // Every field but flag 9 and value 6.
    MeshCreateUtilsBaseData& operator=(const MeshCreateUtilsBaseData& o);
    ~MeshCreateUtilsBaseData() override = default;

    // A damaged record raises the archive exception and leaves this one as it was.
    void Serialize(CArchive& ar) override;

    // Takes other's flags, counts and set-ups; adds each of its increments, or takes its
    // plain values (clearing this record's increment flag).
    void ApplyDelta(MeshCreateUtilsBaseData other);

    // Set-up i for 0 <= i <= 4; for any other i one shared default set-up.
    MeshReefingOptions& GetMeshReefingOptions(int i);

    // A whole set-up, its name too (a set-up's own assignment keeps its slot's name);
    // the settings move set-ups this way, or a named reef could not be found again.
    static void CopySetup(MeshReefingOptions& to, const MeshReefingOptions& from);

    int settingA = 0;
    int settingB = 0;
    // Grid flag, custom luff segments on, flag 3, flags 4 to 7.
    bool flags[7] = {true, false, true, false, false, false, false};
    int customLuffSegments = 20;
    DeltaValue headFraction{0.5, false};
    DeltaValue value2{0.01, false};
    DeltaValue customSpacing{0.5, false};
    int customNu = 5;
    int customNv = 13;
    bool headFractionDefault = true;
    bool halyardOffsetEnabled = false;
    DeltaValue halyardLuffOffset{0.0, false};
    int headDivisions = 1;
    DeltaValue value5{1.0, false};
    MeshReefingOptions reefSetups[kReefSetups];
    // Held apart from the settings' own pair of the same names; neither stored nor
    // exchanged.
    bool flag9 = false;
    double value6 = 0.4;

private:
    // The flags, counts and set-ups, which a delta record gives as plain values.
    void TakePlainFields(const MeshCreateUtilsBaseData& o);
};
