// The user's measurement library: user points and user measurements for seven groups
// of sail types, the rulesets that group measurements, and the seven reserved girth
// points. The settings keep one and read and write it as "measurementlib.txt".
#pragma once

#include "platform/CString.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/measure/CUserPoint.h"
#include "sail/measure/CUserRuleset.h"

#include <vector>

class CUserMeasurementLib {
public:
    using PointList = std::vector<CUserPoint*>;
    using MeasureList = std::vector<CUserMeasurement*>;
    using RulesetList = std::vector<CUserRuleset*>;
    using SailType = CBasicSail::SailType_t;

    CUserMeasurementLib();
    // Copies are independent: every point, measurement and ruleset is copied, and the
    // copied rulesets refer to the copied measurements.
    CUserMeasurementLib(const CUserMeasurementLib& other);
    CUserMeasurementLib& operator=(const CUserMeasurementLib& other);
    ~CUserMeasurementLib();

    // Deletes every point, measurement and ruleset; the reserved points stay.
    void CleanUp();

    // Adds the file's points, measurements and rulesets after those already held.
    // Nothing is read from a file that cannot be opened, and reading stops at a
    // malformed count; nothing is reported.
    void Load(const char* path);
    // Writes the whole library; a file that cannot be written keeps what it held.
    void Store(const char* path) const;

    // 0 "QuarterLeechPoint" to 6 "UpperLeechPoint"; callers pass 0 to 6.
    static CString GetReservedPointName(int index);

    // The group's lists of a sail type.
    PointList& GetPointList(SailType sailType) { return pointLists[GroupOf(sailType)]; }
    MeasureList& GetMeasureList(SailType sailType) { return measureLists[GroupOf(sailType)]; }
    PointList& GetMainPntList() { return pointLists[MAIN]; }
    PointList& GetGenPntList() { return pointLists[GENOA]; }
    PointList& GetSpinPntList() { return pointLists[SPIN]; }
    PointList& GetAsymPntList() { return pointLists[ASYM]; }
    PointList& GetGaffPntList() { return pointLists[GAFF]; }
    PointList& GetGaffLowPntList() { return pointLists[GAFF_LOW]; }
    MeasureList& GetMainList() { return measureLists[MAIN]; }
    MeasureList& GetGenList() { return measureLists[GENOA]; }
    MeasureList& GetSpinList() { return measureLists[SPIN]; }
    MeasureList& GetAsymList() { return measureLists[ASYM]; }
    MeasureList& GetGaffList() { return measureLists[GAFF]; }
    MeasureList& GetGaffLowList() { return measureLists[GAFF_LOW]; }
    RulesetList& GetRuleList() { return rulesets; }

    // Lookups by exact name; the first match, or null. A reserved point's name wins
    // over a user point of the same name.
    CUserPoint* GetPoint(const CString& name, SailType sailType);
    CUserMeasurement* GetMeasure(const CString& name, SailType sailType);
    CUserRuleset* GetRuleset(const CString& name);
    // The sail type's list of the first ruleset of that name (made empty when the
    // ruleset has none), or null when no ruleset has the name.
    CUserRuleset::MeasureList* GetRuleList(const CString& name, SailType sailType);

    // Takes copies of every point, measurement and ruleset of other. Names of other
    // that this library already uses get "-(Import)" appended in other first (its
    // measurements follow their renamed points), so that nothing here is shadowed.
    // The merged rulesets refer to the copies. Merging a library into itself merges
    // a copy of it.
    void MergeLibraries(CUserMeasurementLib& other);

private:
    // The sail-type groups in file order. Main also takes every type not named
    // elsewhere; Gaff takes Gaff and Dhow.
    enum Group : int { MAIN = 0, GENOA, SPIN, ASYM, GAFF, GAFF_LOW, GAFF_TOP, GROUP_COUNT };

    static Group GroupOf(SailType sailType);
    static constexpr int RESERVED_POINTS = 7;

    void copy_from(const CUserMeasurementLib& other);

    // Renames other's entries whose names this library's entries of the same group
    // already use.
    void ChangeNameDuplicates(CUserMeasurementLib& other);
    static void ChangeNameDuplicates(const PointList& ours, PointList& theirs, MeasureList& theirMeasures);
    static void ChangeNameDuplicates(const MeasureList& ours, MeasureList& theirs);
    static void ChangeNameDuplicates(const RulesetList& ours, RulesetList& theirs);
    static void RenameMeasurementPoints(MeasureList& list, const CString& oldName, const CString& newName);
    // Appends copies of other's entries.
    static void MergeLists(PointList& ours, const PointList& theirs);
    static void MergeLists(MeasureList& ours, const MeasureList& theirs);
    void MergeLists(const RulesetList& theirs);

    RulesetList rulesets;
    MeasureList measureLists[GROUP_COUNT];
    PointList pointLists[GROUP_COUNT];
    CUserPoint reservedPoints[RESERVED_POINTS];
};
