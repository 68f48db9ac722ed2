// The batch's configurations: expanding the entries, reading the configuration and
// shape files, the batch lists built from them with their log, and the listing.
#include "analysis/aero/CBatchAero.h"

#include "analysis/aero/CBatchEntryParser.h"
#include "geometry/GeomUtil.h"
#include "platform/Archive.h"
#include "platform/NumberText.h"
#include "platform/NumericLocale.h"
#include "platform/SystemReason.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <locale>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

IMPLEMENT_SERIAL(CBatchAero, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Wake points per wake line of an expansion: two sails get fewer.
int ExpansionWakePoints(int sails) { return sails == 2 ? 3 : 5; }

// Values of a case line: a name, three sheeting values, heel, leeway, wind angle and
// speed, boat speed and the twisted flag; a shape file adds the wake point count and
// three shape records of a label and eleven percentages each.
constexpr int kShapePercentages = 11;
constexpr int kConfigValues = 10;
constexpr int kShapeValues = kConfigValues + 1 + CBatchAero::kSlots * (1 + kShapePercentages);

const char* const kBlanks = " \t\r";

// Values of a case line: its comma-separated fields, a trailing empty one (a line
// ending in a comma) not counted.
int CaseLineValues(const std::string& line)
{
    int fields = 1;
    for (char c : line)
        fields += c == ',';
    const size_t last = line.find_last_not_of(kBlanks);
    if (last != std::string::npos && line[last] == ',')
        --fields;
    return fields;
}

bool BlankLine(const std::string& line) { return line.find_first_not_of(kBlanks) == std::string::npos; }

// The configuration and shape files: a number, then everything up to and including
// the next comma, as the files have always been read. A field the stream cannot supply
// is 0 and ends the reading after the configuration it belongs to.
class ConfigFileReader {
public:
    explicit ConfigFileReader(const std::string& text) : m_in(text) { m_in.imbue(std::locale::classic()); }

    bool Good() const { return m_ok; }
    // The configuration count: the first number, the rest of its line ignored.
    int Count()
    {
        const int n = Integer();
        SkipLine();
        return m_ok ? n : 0;
    }
    // The values of the case line about to be read (blank lines before it passed
    // over); 0 at the end of the file. Nothing is read.
    int ValuesAhead()
    {
        if (!m_ok)
            return 0;
        m_in >> std::ws;
        if (!m_in.good())
            return 0;
        const std::streampos at = m_in.tellg();
        std::string line;
        std::getline(m_in, line);
        m_in.clear();
        m_in.seekg(at);
        return CaseLineValues(line);
    }
    // The name up to the first comma; false at the end of the file (nothing to read).
    bool Name(CString& name)
    {
        if (!m_ok)
            return false;
        m_in >> std::ws;
        if (m_in.eof() || !m_in.good()) {
            m_ok = false;
            return false;
        }
        std::string text;
        std::getline(m_in, text, ',');
        name = CString(text);
        m_ok = !m_in.fail() && !m_in.eof();
        return true;
    }
    double Number() { return Read<double>(); }
    double NumberThenComma()
    {
        const double v = Number();
        SkipPast(',');
        return v;
    }
    int Integer() { return Read<int>(); }
    void SkipPast(char c)
    {
        if (m_ok)
            m_in.ignore(std::numeric_limits<std::streamsize>::max(), c);
    }
    void SkipLine() { SkipPast('\n'); }

private:
    template <class T>
    T Read()
    {
        T v{};
        if (m_ok && !(m_in >> v)) {
            m_ok = false;
            v = T{};
        }
        return v;
    }

    std::istringstream m_in;
    bool m_ok = true;
};

// One configuration line up to its twisted flag (heel before leeway, as the files have it).
CBatchAero::AeroConfig_t* ReadConfigFields(ConfigFileReader& in)
{
    CString name;
    if (!in.Name(name))
        return nullptr;
    auto* c = new CBatchAero::AeroConfig_t;
    c->name = name;
    for (double& s : c->sheeting)
        s = in.NumberThenComma();
    c->heel = in.NumberThenComma();
    c->leeway = in.NumberThenComma();
    c->windAngle = in.NumberThenComma();
    c->windSpeed = in.NumberThenComma();
    c->boatSpeed = in.NumberThenComma();
    c->twisted = in.Integer() != 0;
    return c;
}

// A percentage as the factor the shape record keeps.
double ShapeFactor(double percent) { return 1.0 + percent / 100.0; }

// labelField: the label is a field of its own after the comma that ends the field
// before (a line of every value the form check asks for); otherwise, as in files of
// the older form, the label is the text before the record's first comma.
void ReadShapeRecord(ConfigFileReader& in, CBatchAero::ShapeConfig_t& s, bool labelField)
{
    in.SkipPast(',');
    if (labelField)
        in.SkipPast(',');
    double* fields[] = {&s.camber,         &s.draft,      &s.twist,      &s.roach,
                        &s.headBoardWidth, &s.luffLength, &s.footLength, &s.luffPerp,
                        &s.mastHeight,     &s.forestayHeight, &s.forestayBase};
    static_assert(std::size(fields) == kShapePercentages);
    const int n = kShapePercentages;
    for (int k = 0; k < n; ++k)
        *fields[k] = ShapeFactor(k + 1 < n ? in.NumberThenComma() : in.Number());
}

} // namespace

CBatchAero::CBatchAero() = default;

CBatchAero::CBatchAero(AeroMultiSail* base)
{
    // The copy keeps every sail's sheeting: a configuration sets the first slots only.
    if (base != nullptr)
        m_base = new AeroMultiSail(*base);
}

CBatchAero::CBatchAero(std::vector<CBasicSail*> sails) : m_sails(std::move(sails)) {}

CBatchAero::~CBatchAero()
{
    delete m_base;
    ClearConfigs();
}

void CBatchAero::Serialize(CArchive&) {}

void CBatchAero::ClearConfigs()
{
    for (AeroConfig_t* c : m_configs)
        delete c;
    m_configs.clear();
    for (auto& list : m_shapes) {
        for (ShapeConfig_t* s : list)
            delete s;
        list.clear();
    }
}

AeroMultiSail* CBatchAero::FirstAnalysis() const
{
    if (m_batchList == nullptr || m_batchList->empty())
        return nullptr;
    return m_batchList->front();
}

void CBatchAero::SetBatchConfig(const CString* sheeting, int sailCount, CString leeway, CString heel,
                                CString windAngle, CString windSpeed, CString boatSpeed, bool twisted)
{
    const bool counted = sailCount >= 1 && sailCount <= kSlots && sheeting != nullptr;
    std::vector<CBatchEntryParser> s;
    if (counted)
        for (int i = 0; i < sailCount; ++i)
            s.emplace_back(sheeting[i]);
    const CBatchEntryParser l(leeway);
    const CBatchEntryParser h(heel);
    const CBatchEntryParser a(windAngle);
    const CBatchEntryParser w(windSpeed);
    const CBatchEntryParser b(boatSpeed);
    ClearConfigs();
    if (counted) {
        // Slots beyond the sail count run once, with sheeting 0.
        auto runs = [&](int slot) { return slot < sailCount ? s[static_cast<size_t>(slot)].GetNumEntries() : 1; };
        auto value = [&](int slot, int k) { return slot < sailCount ? s[static_cast<size_t>(slot)].GetData(k) : 0.0; };
        for (int i1 = 0; i1 < runs(0); ++i1)
            for (int i2 = 0; i2 < runs(1); ++i2)
                for (int i3 = 0; i3 < runs(2); ++i3)
                    for (int il = 0; il < l.GetNumEntries(); ++il)
                        for (int ih = 0; ih < h.GetNumEntries(); ++ih)
                            for (int k = 0; k < a.GetNumEntries(); ++k) {
                                auto* c = new AeroConfig_t;
                                c->sheeting[0] = value(0, i1);
                                c->sheeting[1] = value(1, i2);
                                c->sheeting[2] = value(2, i3);
                                c->leeway = l.GetData(il);
                                c->heel = h.GetData(ih);
                                c->windAngle = a.GetData(k);
                                c->windSpeed = w.GetData(k);
                                if (twisted)
                                    c->boatSpeed = b.GetNumEntries() >= 2 ? b.GetData(k) : b.GetData(0);
                                c->twisted = twisted;
                                c->wakePoints = ExpansionWakePoints(sailCount);
                                m_configs.push_back(c);
                            }
    }
    build_batch_list();
}

void CBatchAero::LoadBatchConfig(CString path)
{
    ClearConfigs();
    std::string text;
    if (platform::ReadTextFile(path.GetString(), text)) {
        // The file carries no wake point count: its configurations take the expansion's.
        const int wake = ExpansionWakePoints(m_base != nullptr ? m_base->GetNumSails() : 1);
        ConfigFileReader in(text);
        const int n = in.Count();
        for (int i = 0; i < n && in.Good(); ++i) {
            AeroConfig_t* c = ReadConfigFields(in);
            if (c == nullptr)
                break;
            c->wakePoints = wake;
            m_configs.push_back(c);
            in.SkipLine();
        }
    }
    build_batch_list();
}

void CBatchAero::LoadBatchShapeConfig(CString path, CMeshCreateUtilsBase* mesher)
{
    ClearConfigs();
    std::string text;
    if (platform::ReadTextFile(path.GetString(), text)) {
        m_mesher = mesher;
        ConfigFileReader in(text);
        const int n = in.Count();
        for (int i = 0; i < n && in.Good(); ++i) {
            const bool labelFields = in.ValuesAhead() == kShapeValues;
            AeroConfig_t* c = ReadConfigFields(in);
            if (c == nullptr)
                break;
            in.SkipPast(',');
            c->wakePoints = in.Integer();
            m_configs.push_back(c);
            for (auto& list : m_shapes) {
                auto* s = new ShapeConfig_t;
                ReadShapeRecord(in, *s, labelFields);
                list.push_back(s);
            }
            in.SkipLine();
        }
    }
    build_shaped_batch_list();
}

namespace {

// What a case line's field k is, in the help's words, and whether the reader takes it
// as a whole number (an integer read stops at a point or an exponent, so "1.5" or
// "1e3" would be read as 1), a number, or any text (the name and the record labels).
enum class FieldKind { Text, Number, WholeNumber };

FieldKind CaseFieldKind(int k)
{
    if (k == 0)
        return FieldKind::Text;
    if (k == kConfigValues - 1 || k == kConfigValues)
        return FieldKind::WholeNumber; // the twisted flag, the wake point count
    if (k < kConfigValues)
        return FieldKind::Number;
    return (k - kConfigValues - 1) % (1 + kShapePercentages) == 0 ? FieldKind::Text : FieldKind::Number;
}

std::string CaseFieldName(int k)
{
    static const char* const config[kConfigValues + 1] = {
        "name",       "first sheeting angle", "second sheeting angle", "third sheeting angle",
        "heel",       "leeway",               "wind angle",            "wind speed",
        "boat speed", "twisted flag",         "wake point count"};
    static const char* const shape[1 + kShapePercentages] = {
        "label",      "camber", "draft",              "twist",       "roach",           "head board width",
        "luff",       "foot",   "luff perpendicular", "mast height", "forestay height", "forestay base"};
    static const char* const record[CBatchAero::kSlots] = {"first", "second", "third"};
    if (k <= kConfigValues)
        return config[k];
    const int r = (k - kConfigValues - 1) / (1 + kShapePercentages);
    return std::string(record[r]) + " shape record's " + shape[(k - kConfigValues - 1) % (1 + kShapePercentages)];
}

// The field without the blanks around it.
std::string TrimmedCaseField(const std::string& field)
{
    const size_t first = field.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : field.substr(first, field.find_last_not_of(kBlanks) + 1 - first);
}

// Whether the whole text reads as a T the way the reader reads it.
template <class T>
bool ReadsWhole(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T v{};
    return !text.empty() && static_cast<bool>(in >> v) && in.peek() == std::char_traits<char>::eof();
}

// Empty when a trimmed field is what its kind asks for; otherwise why not.
std::string CaseFieldFault(const std::string& field, FieldKind kind)
{
    if (kind == FieldKind::Text)
        return {};
    // A text that is a number the reader cannot hold (nan, inf, 1e400, 1e10 as a count)
    // is told apart from one that is no number at all.
    const char* begin = field.data() + (field.size() > 1 && field[0] == '+' ? 1 : 0);
    const char* end = field.data() + field.size();
    if (kind == FieldKind::WholeNumber) {
        if (ReadsWhole<int>(field))
            return {};
        long long v = 0;
        return begin != end && std::from_chars(begin, end, v).ptr == end ? "is out of range" : "is not a whole number";
    }
    if (ReadsWhole<double>(field))
        return {};
    double v = 0.0;
    return begin != end && std::from_chars(begin, end, v).ptr == end ? "is not a finite number" : "is not a number";
}

// A field CaseFieldFault passed as a number, read as the reader reads it.
double FieldNumber(const std::string& field)
{
    std::istringstream in(field);
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    return v;
}

// Empty unless field k is a shape record's length percentage that leaves no length: a
// cut of 100 % or more (a head board may be cut to nothing, not below).
std::string ShapeLengthFault(int k, const std::string& field)
{
    if (k <= kConfigValues)
        return {};
    const int p = (k - kConfigValues - 1) % (1 + kShapePercentages);
    constexpr int kHeadBoardWidth = 5;
    if (p < kHeadBoardWidth)
        return {};
    const double percent = FieldNumber(field);
    if (percent < -100.0 || (percent == -100.0 && p != kHeadBoardWidth))
        return "leaves no length (a length may be cut by less than 100 %)";
    return {};
}

// Empty unless field k is a speed out of its range: a wind must blow (a speed below 0
// would solve as the wind from the other side, every force negated), a boat may lie
// still.
std::string SpeedFault(int k, const std::string& field)
{
    constexpr int kWindSpeed = 7;
    constexpr int kBoatSpeed = 8;
    if (k == kWindSpeed && !(FieldNumber(field) > 0.0))
        return "is not above 0 (a wind speed is above 0 knots)";
    if (k == kBoatSpeed && FieldNumber(field) < 0.0)
        return "is below 0 (a boat speed is 0 knots or more)";
    return {};
}

} // namespace

std::string CBatchAero::ConfigFileFault(const std::string& path, bool shaped, int* cases)
{
    const int needed = shaped ? kShapeValues : kConfigValues;
    const int other = shaped ? kConfigValues : kShapeValues;
    const std::string kind = shaped ? "shape configuration file" : "batch configuration file";
    const std::string otherKind = shaped ? "a batch configuration file's" : "a shape configuration file's";
    std::string text;
    errno = 0;
    if (!platform::ReadTextFile(path.c_str(), text))
        return "cannot read " + path + platform::SystemReason(errno);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    const std::string form = "a " + kind + " has the case count alone on its first line, then a case a line of " +
                             std::to_string(needed) + " comma-separated values";
    char* end = nullptr;
    errno = 0;
    const long count = std::strtol(line.c_str(), &end, 10);
    if (end == line.c_str() || !BlankLine(end) || count < 0 || errno == ERANGE ||
        count > std::numeric_limits<int>::max())
        return path + " is not a " + kind + ": its first line is not a case count (" + form + ")";
    int number = 1;
    for (long k = 0; k < count; ++k) {
        do {
            if (!std::getline(lines, line))
                return path + " is not a " + kind + ": its first line counts " +
                       platform::CountText(count, "case") + " and it holds " + std::to_string(k);
            ++number;
        } while (BlankLine(line));
        const int values = CaseLineValues(line);
        if (values != needed)
            return path + " is not a " + kind + ": line " + std::to_string(number) + " holds " +
                   platform::CountText(values, "value") + (values == other ? ", " + otherKind + " case" : "") +
                   " (" + form + ")";
        std::istringstream fields(line);
        std::string field;
        for (int f = 0; f < needed && std::getline(fields, field, ','); ++f) {
            field = TrimmedCaseField(field);
            std::string fault = CaseFieldFault(field, CaseFieldKind(f));
            if (fault.empty())
                fault = SpeedFault(f, field);
            if (fault.empty() && shaped)
                fault = ShapeLengthFault(f, field);
            if (!fault.empty())
                return path + " line " + std::to_string(number) + ": the " + CaseFieldName(f) + " \"" + field +
                       "\" " + fault;
        }
    }
    // A line past the count would be dropped without a word, as a missing one would
    // leave a case unrun.
    while (std::getline(lines, line)) {
        ++number;
        if (!BlankLine(line))
            return path + " is not a " + kind + ": its first line counts " + platform::CountText(count, "case") +
                   " and it holds more, from line " + std::to_string(number) + " on (" + form + ")";
    }
    if (cases != nullptr)
        *cases = static_cast<int>(count);
    return {};
}

bool CBatchAero::KeepOnlyConfig(int k, CMeshCreateUtilsBase* mesher)
{
    if (k < 0 || k >= static_cast<int>(m_configs.size()))
        return false;
    auto keep = [k](auto& list) {
        if (static_cast<int>(list.size()) <= k)
            return;
        auto at = std::next(list.begin(), k);
        auto kept = *at;
        list.erase(at);
        for (auto* other : list)
            delete other;
        list.assign(1, kept);
    };
    keep(m_configs);
    for (auto& shapes : m_shapes)
        keep(shapes);
    if (mesher != nullptr) {
        m_mesher = mesher;
        build_shaped_batch_list();
    } else {
        build_batch_list();
    }
    return true;
}

template <class Make>
void CBatchAero::build_list(int sails, Make make)
{
    if (m_configs.empty())
        return;
    if (m_batchList != nullptr) {
        for (AeroMultiSail* a : *m_batchList)
            delete a;
        delete m_batchList;
    }
    m_batchList = new BatchList;
    m_logFailed = false;
    m_caseFaults.clear();
    size_t position = 0;
    for (AeroConfig_t* c : m_configs) {
        AeroMultiSail* a = make(*c, position++);
        m_batchList->push_back(a);
        a->SetHeel(c->heel);
        for (int i = 0; i < sails; ++i) {
            CAeroSailData* sail = a->GetSail(i);
            if (sail == nullptr)
                continue;
            // A fourth or later sail has no sheeting in the configuration: it keeps its own.
            if (i < kSlots)
                sail->SetSheetingAngle(c->sheeting[i]);
            sail->SetLeeway(c->leeway);
            sail->SetHeel(c->heel);
            sail->SetWindAngle(c->windAngle);
            sail->SetWindSpeed(GeomUtil::Knts2Mps(c->windSpeed));
            sail->SetBoatSpeed(GeomUtil::Knts2Mps(c->boatSpeed));
            sail->SetTwisted(c->twisted);
            if (c->wakePoints > 0)
                sail->SetWakeNPoints(static_cast<unsigned>(c->wakePoints));
        }
    }
    m_caseFaults.resize(m_batchList->size());
    // Logged once the list is whole: a build that stops leaves no log of it.
    if (m_writeLog)
        WriteConfigLog();
}

std::string CBatchAero::CaseFault(int position) const
{
    return position >= 0 && position < static_cast<int>(m_caseFaults.size()) ? m_caseFaults[static_cast<size_t>(position)]
                                                                              : std::string();
}

bool CBatchAero::WriteConfigLog()
{
    const std::string path = m_logFolder.empty() ? std::string("aeroConfigs.txt")
                                                  : (std::filesystem::path(m_logFolder) / "aeroConfigs.txt").string();
    platform::TextFileWriter log;
    if (log.Open(path.c_str())) {
        for (const AeroConfig_t* c : m_configs) {
            // The third sheeting value has never been logged.
            log.WriteFormat("%.3f  %.3f  %.3f  %.3f %.3f  %.3f", c->sheeting[0], c->sheeting[1], c->leeway, c->heel,
                            c->windAngle, c->windSpeed);
            if (c->twisted)
                log.WriteFormat(" %.3f\n", c->boatSpeed);
            else
                log.Write("\n");
        }
    }
    m_logFailed = !log.Commit();
    return !m_logFailed;
}

void CBatchAero::build_batch_list()
{
    if (m_base == nullptr)
        return;
    build_list(m_base->GetNumSails(), [this](AeroConfig_t&, size_t) { return new AeroMultiSail(*m_base); });
}

void CBatchAero::build_shaped_batch_list()
{
    if (m_mesher == nullptr || m_sails.empty())
        return;
    std::vector<ShapeConfig_t*> shapes[kSlots];
    for (int k = 0; k < kSlots; ++k)
        shapes[k].assign(m_shapes[k].begin(), m_shapes[k].end());
    build_list(static_cast<int>(m_sails.size()), [&](AeroConfig_t& c, size_t position) {
        ShapeConfig_t* records[kSlots];
        for (int k = 0; k < kSlots; ++k)
            records[k] = position < shapes[k].size() ? shapes[k][position] : nullptr;
        return build_shaped_aero_multiSail(c, records);
    });
}

CString CBatchAero::GetConfigsStr(CString suffix) const
{
    CString all;
    int i = 0;
    for (const AeroConfig_t* c : m_configs) {
        all.AppendFormat("%.3d: Sheeting: %.2f %.2f %.2f Heel: %.2f Leeway: %.2f ", i++, c->sheeting[0], c->sheeting[1],
                         c->sheeting[2], c->heel, c->leeway);
        if (c->twisted)
            all.AppendFormat("TWA: %.3f TWS: %.3f BS:%.3f%s", c->windAngle, c->windSpeed, c->boatSpeed,
                             suffix.GetString());
        else
            all.AppendFormat("AWA: %.3f AWS: %.3f%s", c->windAngle, c->windSpeed, suffix.GetString());
    }
    return all;
}
