// The user's measurement library: user points and user measurements for seven groups
// of sail types, the rulesets that group measurements, and the seven reserved girth
// points. The settings keep one and read and write it as "measurementlib.txt".
#pragma once

#include "platform/CString.h"
#include "sail/CUserMeasurement.h"
#include "sail/CUserPoint.h"
#include "sail/CUserRuleset.h"

#include <vector>

class CUserMeasurementLib {
public:
    using PointList = std::vector<CUserPoint*>;
    using MeasureList = std::vector<CUserMeasurement*>;
    using RulesetList = std::vector<CUserRuleset*>;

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

    // The group's lists of a sail type (as the sail design object numbers them).
    PointList& GetPointList(int sailType) { return pointLists[GroupOf(sailType)]; }
    MeasureList& GetMeasureList(int sailType) { return measureLists[GroupOf(sailType)]; }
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
    CUserPoint* GetPoint(const CString& name, int sailType);
    CUserMeasurement* GetMeasure(const CString& name, int sailType);
    CUserRuleset* GetRuleset(const CString& name);

private:
    // The sail-type groups in file order. Main also takes every type not named
    // elsewhere; Gaff takes Gaff and Dhow.
    enum Group : int { MAIN = 0, GENOA, SPIN, ASYM, GAFF, GAFF_LOW, GAFF_TOP, GROUP_COUNT };

    static Group GroupOf(int sailType);
    static constexpr int RESERVED_POINTS = 7;

    void copy_from(const CUserMeasurementLib& other);

    RulesetList rulesets;
    MeasureList measureLists[GROUP_COUNT];
    PointList pointLists[GROUP_COUNT];
    CUserPoint reservedPoints[RESERVED_POINTS];
};
