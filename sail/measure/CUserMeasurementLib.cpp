// The user measurement library: ownership, lookups and the library file.
#include "sail/measure/CUserMeasurementLib.h"

#include "platform/TextFile.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace {
// Indexed by Group, so the order here must match the enum. Load compares a header only with the
// GAFF_TOP entry, so changing that text would stop it from recognising the section in existing
// files.
const char* const kPointSections[] = {"MAIN POINT LIST",     "GENOA POINT LIST", "SPIN POINT LIST",
                                      "ASYM POINT LIST",     "GAFF POINT LIST",  "GAFF LOW POINT LIST",
                                      "GAFF TOP POINT LIST"};
const char* const kMeasureSections[] = {"MAIN MEASUREMENT LIST",     "GENOA MEASUREMENT LIST",
                                        "SPIN MEASUREMENT LIST",     "ASYM MEASUREMENT LIST",
                                        "GAFF MEASUREMENT LIST",     "GAFF LOW MEASUREMENT LIST",
                                        "GAFF TOP MEASUREMENT LIST"};
const char* const kRulesetSection = "RULESET LIST";

// The index runs to RESERVED_POINTS - 1, so this table needs as many entries as that constant
// says.
const char* const kReservedNames[] = {"QuarterLeechPoint",      "QuarterLuffPoint",      "HalfLeechPoint",
                                      "HalfLuffPoint",          "ThreeQuarterLeechPoint", "ThreeQuarterLuffPoint",
                                      "UpperLeechPoint"};

// Appended to an imported name that this library already uses.
const char* const kImportSuffix = "-(Import)";

// Formatted reads with >> stop in front of the line end. Unless it is dropped, the next getline
// returns an empty rest instead of the line wanted.
void SkipRestOfLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

// Appends to the list and takes the corner before the edge, the order in which WritePointList puts
// them. The new points belong to the library that holds the list.
void ReadPointList(std::istream& in, CUserMeasurementLib::PointList& list)
{
    int count = 0;
    // A failed count leaves the stream failed, so the later reads in Load yield nothing either.
    if (!(in >> count))
        return;
    for (int i = 0; i < count; ++i) {
        std::string name;
        std::string corner;
        std::string edge;
        int abs = 0;
        double dist = 0.0;
        // A point cut short ends the list; the stream then reads nothing more.
        if (!(in >> name >> corner >> edge >> abs >> dist))
            return;
        list.push_back(new CUserPoint(CString(name), EdgeEnum::FromStr(CString(edge)), dist, abs != 0,
                                      CornerEnum::FromStr(CString(corner))));
    }
    // Moves past the end of the last point's line, or of the count's line when the count is 0, so
    // that the caller's next getline gets the following header.
    SkipRestOfLine(in);
}

// Goes line by line, unlike the points, because the number of items differs between the
// measurement forms. A rejected line still uses up one of the count, which keeps the next header
// in place: a count of 3 with a bad second line adds two measurements.
void ReadMeasureList(std::istream& in, CUserMeasurementLib::MeasureList& list)
{
    int count = 0;
    if (!(in >> count))
        return;
    SkipRestOfLine(in);
    std::string line;
    for (int i = 0; i < count && std::getline(in, line); ++i) {
        auto* m = new CUserMeasurement;
        if (m->FromStr(CString(line)))
            list.push_back(m);
        else
            delete m;
    }
}

// The count goes out even for an empty list, since Load expects a header and a count for each
// group.
void WritePointList(std::ostream& out, const char* header, const CUserMeasurementLib::PointList& list)
{
    out << header << '\n' << list.size() << '\n';
    for (const CUserPoint* p : list)
        out << p->GetName().str() << ' ' << CornerEnum::ToStr(p->GetBasePoint()).str() << ' '
            << EdgeEnum::ToStr(p->GetCurveType()).str() << ' ' << (p->GetAbs() ? 1 : 0) << ' ' << p->GetDist()
            << '\n';
}

void WriteMeasureList(std::ostream& out, const char* header, const CUserMeasurementLib::MeasureList& list)
{
    out << header << '\n' << list.size() << '\n';
    CString line;
    for (const CUserMeasurement* m : list) {
        m->ToStr(line);
        out << line.str() << '\n';
    }
}
} // namespace

CUserMeasurementLib::CUserMeasurementLib()
{
    // The index doubles as the point's fixed type. These points are array members and not heap
    // objects, so CleanUp has nothing to delete for them.
    for (int i = 0; i < RESERVED_POINTS; ++i)
        reservedPoints[i] = CUserPoint(static_cast<CUserPoint::FIXED_POINT_TYPE>(i));
}

// Delegating first gives empty lists and built reserved points to copy into. It also means that
// the destructor runs and frees the partial copy if copy_from throws.
CUserMeasurementLib::CUserMeasurementLib(const CUserMeasurementLib& other) : CUserMeasurementLib()
{
    copy_from(other);
}

CUserMeasurementLib& CUserMeasurementLib::operator=(const CUserMeasurementLib& other)
{
    // Without this test, assigning a library to itself would delete the entries before they could
    // be copied.
    if (this != &other) {
        CleanUp();
        copy_from(other);
    }
    return *this;
}

CUserMeasurementLib::~CUserMeasurementLib() { CleanUp(); }

void CUserMeasurementLib::copy_from(const CUserMeasurementLib& other)
{
    // Maps each original measurement to its copy. It has to be filled for all groups before the
    // rulesets are handled, as a ruleset can refer to measurements of several groups.
    std::map<const CUserMeasurement*, CUserMeasurement*> copies;
    for (int g = 0; g < GROUP_COUNT; ++g) {
        for (const CUserPoint* p : other.pointLists[g])
            pointLists[g].push_back(new CUserPoint(*p));
        for (const CUserMeasurement* m : other.measureLists[g]) {
            auto* copy = new CUserMeasurement(*m);
            copies[m] = copy;
            measureLists[g].push_back(copy);
        }
    }
    for (int i = 0; i < RESERVED_POINTS; ++i)
        reservedPoints[i] = other.reservedPoints[i];
    // A copied ruleset refers to the copies of its measurements; a reference to a
    // measurement the other library does not own could not be kept valid and is left out.
    for (const CUserRuleset* r : other.rulesets) {
        // The new ruleset's entries are looked up by address in the map, and each list is then
        // replaced by the matching copies in the same order.
        auto* copy = new CUserRuleset(*r);
        for (SailType type : copy->get_types()) {
            CUserRuleset::MeasureList& list = copy->get_measures(type);
            CUserRuleset::MeasureList mapped;
            for (CUserMeasurement* m : list) {
                const auto it = copies.find(m);
                if (it != copies.end())
                    mapped.push_back(it->second);
            }
            list = std::move(mapped);
        }
        rulesets.push_back(copy);
    }
}

void CUserMeasurementLib::CleanUp()
{
    // The lists own what they point to. Clearing them after the deletes lets the destructor or a
    // new Load follow without meeting stale pointers, but pointers handed out earlier by the
    // lookups are dead from here on.
    for (int g = 0; g < GROUP_COUNT; ++g) {
        for (CUserPoint* p : pointLists[g])
            delete p;
        pointLists[g].clear();
        for (CUserMeasurement* m : measureLists[g])
            delete m;
        measureLists[g].clear();
    }
    for (CUserRuleset* r : rulesets)
        delete r;
    rulesets.clear();
}

CString CUserMeasurementLib::GetReservedPointName(int index)
{
    // An index outside 0 to 6 gives an empty name and does not read past the table.
    return index >= 0 && index < RESERVED_POINTS ? CString(kReservedNames[index]) : CString();
}

CUserMeasurementLib::Group CUserMeasurementLib::GroupOf(SailType sailType)
{
    // Types that share a group share its names: a point added for Gaff is also found for Dhow. A
    // type without a case here falls into MAIN.
    switch (sailType) {
    case CBasicSail::Genoa:
        return GENOA;
    case CBasicSail::Spinnaker:
        return SPIN;
    case CBasicSail::Asym:
        return ASYM;
    case CBasicSail::Gaff:
    case CBasicSail::Dhow:
        return GAFF;
    case CBasicSail::GaffLow:
        return GAFF_LOW;
    case CBasicSail::GaffTopsail:
        return GAFF_TOP;
    default:
        return MAIN;
    }
}

CUserPoint* CUserMeasurementLib::GetPoint(const CString& name, SailType sailType)
{
    // The result points into this library, either at an array member or at an entry the list owns,
    // so the caller must not delete it.
    for (CUserPoint& p : reservedPoints)
        if (p.GetName() == name)
            return &p;
    for (CUserPoint* p : GetPointList(sailType))
        if (p->GetName() == name)
            return p;
    return nullptr;
}

CUserMeasurement* CUserMeasurementLib::GetMeasure(const CString& name, SailType sailType)
{
    // Only the type's own group is searched, so the same name may stand for different measurements
    // in two groups.
    for (CUserMeasurement* m : GetMeasureList(sailType))
        if (m->GetName() == name)
            return m;
    return nullptr;
}

CUserRuleset* CUserMeasurementLib::GetRuleset(const CString& name)
{
    for (CUserRuleset* r : rulesets)
        if (r->GetName() == name)
            return r;
    return nullptr;
}

CUserRuleset::MeasureList* CUserMeasurementLib::GetRuleList(const CString& name, SailType sailType)
{
    CUserRuleset* r = GetRuleset(name);
    return r != nullptr ? &r->get_measures(sailType) : nullptr;
}

// ---- Merging ----------------------------------------------------------------------------------------

void CUserMeasurementLib::MergeLibraries(CUserMeasurementLib& other)
{
    if (&other == this) {
        // Renaming and appending while walking the same lists would never end; a copy
        // keeps this library's own entries as they are.
        CUserMeasurementLib copy(other);
        // The copy has another address, so this call goes straight to the merge. Every name in it
        // clashes, so an entry "Girth" comes back as a second one named "Girth-(Import)".
        MergeLibraries(copy);
        return;
    }
    // Renaming must come before the copying, because the copies take their names from other. It
    // changes other itself, which is why that parameter is not const.
    ChangeNameDuplicates(other);
    for (int g = 0; g < GROUP_COUNT; ++g) {
        MergeLists(pointLists[g], other.pointLists[g]);
        MergeLists(measureLists[g], other.measureLists[g]);
    }
    // Rulesets go last: their measurements are looked up by name among those appended in the loop
    // above.
    MergeLists(other.rulesets);
}

void CUserMeasurementLib::ChangeNameDuplicates(CUserMeasurementLib& other)
{
    // Points are handled together with the measurements of the same group, since those refer to
    // points by name and would otherwise end up on this library's point of the old name.
    for (int g = 0; g < GROUP_COUNT; ++g)
        ChangeNameDuplicates(pointLists[g], other.pointLists[g], other.measureLists[g]);
    for (int g = 0; g < GROUP_COUNT; ++g)
        ChangeNameDuplicates(measureLists[g], other.measureLists[g]);
    ChangeNameDuplicates(rulesets, other.rulesets);
}

namespace {
template <class List>
bool HasName(const List& list, const CString& name)
{
    return std::any_of(list.begin(), list.end(), [&](const auto* entry) { return entry->GetName() == name; });
}

// Compares each of their names with ours only and appends the suffix on a match. The optional
// callback gets the old and the new name, for references that have to follow.
template <class List>
void RenameClashes(const List& ours, List& theirs, const std::function<void(const CString&, const CString&)>& renamed)
{
    for (auto* entry : theirs) {
        // Held by value, because the callback still needs the old name after SetName has replaced
        // it.
        const CString oldName = entry->GetName();
        if (!HasName(ours, oldName))
            continue;
        const CString newName(oldName.str() + kImportSuffix);
        entry->SetName(newName);
        // Passing nullptr makes an empty std::function, and calling one of those throws.
        if (renamed)
            renamed(oldName, newName);
    }
}
} // namespace

void CUserMeasurementLib::ChangeNameDuplicates(const PointList& ours, PointList& theirs, MeasureList& theirMeasures)
{
    RenameClashes(ours, theirs, [&](const CString& oldName, const CString& newName) {
        RenameMeasurementPoints(theirMeasures, oldName, newName);
    });
}

void CUserMeasurementLib::ChangeNameDuplicates(const MeasureList& ours, MeasureList& theirs)
{
    // No callback is needed: rulesets hold pointers to measurements, not names, so a renamed
    // measurement stays in its rulesets.
    RenameClashes(ours, theirs, nullptr);
}

void CUserMeasurementLib::ChangeNameDuplicates(const RulesetList& ours, RulesetList& theirs)
{
    RenameClashes(ours, theirs, nullptr);
}

void CUserMeasurementLib::RenameMeasurementPoints(MeasureList& list, const CString& oldName, const CString& newName)
{
    // The two ends are tested separately, as one measurement may name the same point at both.
    for (CUserMeasurement* m : list) {
        if (m->GetPoint1Name() == oldName)
            m->SetPoint1Name(newName);
        if (m->GetPoint2Name() == oldName)
            m->SetPoint2Name(newName);
    }
}

// Copies are made so that each library deletes its own objects and other can be destroyed after
// the merge.
void CUserMeasurementLib::MergeLists(PointList& ours, const PointList& theirs)
{
    for (const CUserPoint* p : theirs)
        ours.push_back(new CUserPoint(*p));
}

void CUserMeasurementLib::MergeLists(MeasureList& ours, const MeasureList& theirs)
{
    for (const CUserMeasurement* m : theirs)
        ours.push_back(new CUserMeasurement(*m));
}

void CUserMeasurementLib::MergeLists(const RulesetList& theirs)
{
    // The merged ruleset finds its measurements here by name: the copies just appended,
    // as their names no longer clash with this library's own.
    for (CUserRuleset* r : theirs) {
        // Built from nothing instead of copied, because r's lists point at measurements that other
        // owns and will delete. A name not found in the type's group is left out.
        auto* merged = new CUserRuleset;
        merged->SetName(r->GetName());
        for (SailType type : r->get_types())
            for (const CUserMeasurement* m : r->get_measures(type))
                if (CUserMeasurement* found = GetMeasure(m->GetName(), type))
                    merged->add_measure(type, found);
        rulesets.push_back(merged);
    }
}

// ---- The library file -------------------------------------------------------------------------------

void CUserMeasurementLib::Store(const char* path) const
{
    // The classic locale keeps a point as the decimal sign and leaves digits ungrouped whatever
    // the user's locale, and Load reads with the same one. The text is completed in memory before
    // the file is touched.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Load depends on this order: points, measurements, then rulesets, whose measurement names can
    // be resolved only once the measurements are there.
    for (int g = 0; g < GROUP_COUNT; ++g)
        WritePointList(out, kPointSections[g], pointLists[g]);
    for (int g = 0; g < GROUP_COUNT; ++g)
        WriteMeasureList(out, kMeasureSections[g], measureLists[g]);

    out << kRulesetSection << '\n' << rulesets.size() << '\n';
    for (CUserRuleset* r : rulesets) {
        const std::vector<SailType> types = r->get_types();
        out << r->GetName().str() << '\n' << types.size() << '\n';
        for (SailType type : types) {
            const CUserRuleset::MeasureList& list = r->get_measures(type);
            // A type name may hold a blank ("Gaff Low"), so it takes a line of its own.
            out << CBasicSail::SailTypeEnumToStr(type).str() << '\n' << list.size() << '\n';
            // Names are parted by blanks and read back with >>, so each must be a single word. An
            // empty list still gets its line, which Load steps over.
            for (const CUserMeasurement* m : list)
                out << m->GetName().str() << ' ';
            out << '\n';
        }
    }
    platform::WriteTextFile(path, out.str());
}

void CUserMeasurementLib::Load(const char* path)
{
    std::string text;
    if (!platform::ReadTextFile(path, text))
        return;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string line;

    // Headers are read and not compared, except that the gaff-top sections, which
    // older files lack, are recognised by theirs.
    std::getline(in, line);
    // The lists are appended to and not cleared, so a caller that wants only the file's contents
    // calls CleanUp first.
    ReadPointList(in, pointLists[MAIN]);
    for (int g = GENOA; g <= GAFF_LOW; ++g) {
        std::getline(in, line);
        ReadPointList(in, pointLists[g]);
    }
    std::getline(in, line);
    // The line just read is either the gaff-top header or already the main measurement header. In
    // the first case the section is read and one more line fetched, so in both cases the stream
    // then stands at the main measurement count.
    if (line == kPointSections[GAFF_TOP]) {
        ReadPointList(in, pointLists[GAFF_TOP]);
        std::getline(in, line);
    }

    ReadMeasureList(in, measureLists[MAIN]);
    for (int g = GENOA; g <= GAFF_LOW; ++g) {
        std::getline(in, line);
        ReadMeasureList(in, measureLists[g]);
    }
    std::getline(in, line);
    // The same look-ahead as for the points: afterwards the ruleset header has been consumed, with
    // or without a gaff-top section, and the ruleset count comes next.
    if (line == kMeasureSections[GAFF_TOP]) {
        ReadMeasureList(in, measureLists[GAFF_TOP]);
        std::getline(in, line);
    }

    int count = 0;
    // A file that ends before its rulesets keeps the points and measurements read so far.
    if (!(in >> count))
        return;
    for (int i = 0; i < count; ++i) {
        std::string name;
        int typeCount = 0;
        // Tested before the ruleset is allocated, so leaving here loses no object.
        if (!(in >> name >> typeCount))
            return;
        auto* ruleset = new CUserRuleset;
        ruleset->SetName(CString(name));
        for (int t = 0; t < typeCount && in; ++t) {
            // Drops the end of the type count's line, or for a later type the end of the previous
            // names line, so that getline takes the whole type name with its blank.
            SkipRestOfLine(in);
            std::string typeName;
            std::getline(in, typeName);
            const SailType type = CBasicSail::SailTypeEnumFromStr(CString(typeName));
            int refs = 0;
            if (!(in >> refs))
                break;
            // For "0", an empty line and then "Genoa", the skip here ends the "0" line and the one
            // at the top of the loop ends the empty line, so getline reads "Genoa". One skip alone
            // would give an empty type name.
            if (refs <= 0) {
                // The empty names line that follows is then the rest of the current
                // line for the next type.
                SkipRestOfLine(in);
                continue;
            }
            for (int k = 0; k < refs; ++k) {
                std::string measureName;
                if (!(in >> measureName))
                    break;
                // The ruleset gets a pointer to the library's own measurement, not a copy. A name
                // the type's group does not hold is passed over, and reading goes on with the
                // next.
                if (CUserMeasurement* m = GetMeasure(CString(measureName), type))
                    ruleset->add_measure(type, m);
            }
        }
        // A ruleset cut short is kept with the measurements found so far; the failed stream then
        // ends the loading at the next ruleset's name.
        rulesets.push_back(ruleset);
    }
}
