// The rigging's keyword text and the mast geometry.
#include "legacy/model/CRigging.h"

#include "platform/Archive.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CRigging, CObject, 1)

namespace {

// The keywords in the order they are tried, each compared on the first `length`
// characters of a line without regard to case; the last that matches wins, and the
// empty keyword matches every line.
struct Keyword {
    const char* word;
    size_t length;
};
constexpr Keyword kKeywords[] = {
    {"start", 5},        {"error", 5},      {"", 0},          {"mast", 4},       {"foretriangle", 12}, {"backstay", 8},
    {"spreader", 8},     {"nextspreader", 12}, {"trackheight", 11}, {"halfbreadth", 11}, {"distance", 8},   {"nexttrack", 9},
    {"spinnaker", 9},    {"jumper", 6},     {"spreadertop", 11}, {"units", 5},
};
enum KeywordIndex {
    kEmpty = 2,
    kMast = 3,
    kForetriangle,
    kBackstay,
    kSpreader,
    kNextSpreader,
    kTrackHeight,
    kHalfBreadth,
    kDistance,
    kNextTrack,
    kSpinnaker,
    kJumper,
    kSpreaderTop,
    kUnits,
};

// A rig no larger than these is a placeholder: no rake, scale 1.
constexpr double kPlaceholderForestay = 12;
constexpr double kPlaceholderMast = 10;
// A rig this tall or taller gets its mast rake geometry.
constexpr double kLeastRakedRig = 10;

int MatchKeyword(const std::string& line)
{
    int winner = kEmpty;
    for (int i = 0; i < static_cast<int>(std::size(kKeywords)); ++i)
        if (strncasecmp(line.c_str(), kKeywords[i].word, kKeywords[i].length) == 0)
            winner = i;
    return winner;
}

// Reads up to count numbers after the line's first word, which is skipped without
// being copied; values the line lacks keep theirs.
void ReadValues(const std::string& line, double* values, int count)
{
    double read[6] = {};
    const int got = std::sscanf(line.c_str(), "%*s %lf %lf %lf %lf %lf %lf", &read[0], &read[1], &read[2], &read[3],
                                &read[4], &read[5]);
    for (int i = 0; i < std::min(got, count); ++i)
        values[i] = read[i];
}

std::string Trimmed(const std::string& line)
{
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// Lines are runs of characters at or above the space; anything below ends one.
std::vector<std::string> SplitLines(const char* text, size_t length)
{
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= ' ') {
            current += static_cast<char>(c);
        } else if (!current.empty()) {
            lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

} // namespace

CString CRigging::FormatText() const
{
    CString text;
    text.AppendFormat("%s %6.3f %6.3f %6.3f %6.3f %6.3f\n", "mast", mast[0], mast[1], mast[2], mast[3], mast[4]);
    text.AppendFormat("%s %6.3f %6.3f %6.3f %6.3f %6.3f %6.3f\n", "foretriangle", foretriangle[0], foretriangle[1],
                      foretriangle[2], foretriangle[3], foretriangle[4], foretriangle[5]);
    text.AppendFormat("%s %6.3f %6.3f %6.3f\n", "backstay", backstay[0], backstay[1], backstay[2]);
    // Every spreader the rig has is written, and every one up to the highest that holds
    // a value: the lowest reads with height 0, so with both other values 0 it holds
    // none, yet it is a spreader, and leaving its line out would lose it, or make the
    // next one the lowest on reading.
    int written = kSpreaders;
    while (written > 0 && spreaders[written - 1].IsZero())
        --written;
    written = std::max(written, std::clamp(spreaderCount, 0, kSpreaders));
    for (int i = 0; i < written; ++i)
        text.AppendFormat("%s %6.3f %6.3f %6.3f\n", "spreader", spreaders[i].height * rigScale, spreaders[i].value2,
                          spreaders[i].value3);
    text.AppendFormat("%s %6.3f\n", "spreadertop", spreaderTop);
    text.AppendFormat("%s %6.3f %6.3f %6.3f %6.3f %6.3f\n", "jumper", jumper[0] * rigScale, jumper[1], jumper[2],
                      jumper[3] * rigScale, jumper[4] * rigScale);
    const std::pair<const char*, const double*> pairs[] = {
        {"trackheight", trackHeight}, {"halfbreadth", halfBreadth}, {"distance", distance}, {"spinnaker", spinnaker}};
    for (const auto& [word, values] : pairs)
        text.AppendFormat("%s %6.3f %6.3f\n", word, values[0], values[1]);
    return text;
}

void CRigging::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const CString text = FormatText();
        ar.GetFile()->Write(text.GetString(), static_cast<UINT>(text.GetLength()));
        return;
    }
    std::vector<char> text;
    try {
        char block[4096];
        for (;;) {
            const UINT got = ar.Read(block, sizeof block);
            if (got == 0)
                break;
            text.insert(text.end(), block, block + got);
        }
    } catch (const CException&) {
        // What was read before the damage is read as it stands.
    }
    ReadText(text.data(), text.size());
}

void CRigging::ReadText(const char* text, size_t length)
{
    const platform::CLocaleScope cLocale;
    int spreadersRead = 0;
    bool mastSeen = false;
    for (const std::string& raw : SplitLines(text, length)) {
        const std::string line = Trimmed(raw);
        if (line.empty())
            continue;
        const int keyword = MatchKeyword(line);
        if (keyword == kEmpty)
            continue;
        if (keyword == kMast) {
            // The rig document wrote the text twice; the second copy repeats it.
            if (mastSeen)
                break;
            mastSeen = true;
        }
        lastKeyword = keyword;
        switch (keyword) {
        case kMast: ReadValues(line, mast, 5); break;
        case kForetriangle: ReadValues(line, foretriangle, 6); break;
        case kBackstay: ReadValues(line, backstay, 3); break;
        case kSpreader:
            if (spreadersRead < kSpreaders) {
                Spreader& s = spreaders[spreadersRead++];
                double values[3] = {s.height, s.value2, s.value3};
                ReadValues(line, values, 3);
                s = {values[0], values[1], values[2]};
            }
            break;
        case kSpreaderTop: ReadValues(line, &spreaderTop, 1); break;
        case kJumper: ReadValues(line, jumper, 5); break;
        case kTrackHeight: ReadValues(line, trackHeight, 2); break;
        case kHalfBreadth: ReadValues(line, halfBreadth, 2); break;
        case kDistance: ReadValues(line, distance, 2); break;
        case kSpinnaker: ReadValues(line, spinnaker, 2); break;
        default: break; // "start", "error", "nextspreader", "nexttrack", "units"
        }
    }
    // A spreader read from a line is one even when its values are all 0; the empty ones
    // go last.
    std::pair<Spreader, bool> held[kSpreaders];
    const int counted = std::max(spreadersRead, spreaderCount);
    spreaderCount = 0;
    for (int i = 0; i < kSpreaders; ++i) {
        held[i] = {spreaders[i], i < counted || !spreaders[i].IsZero()};
        if (held[i].second)
            ++spreaderCount;
    }
    std::stable_sort(std::begin(held), std::end(held), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second;
        return a.first.height < b.first.height;
    });
    for (int i = 0; i < kSpreaders; ++i)
        spreaders[i] = held[i].first;
    ComputeMast();
    spreaders[0].height = 0;
    for (int i = 1; i < kSpreaders; ++i)
        spreaders[i].height /= rigScale;
    jumper[0] /= rigScale;
    jumper[3] /= rigScale;
    jumper[4] /= rigScale;
}

void CRigging::Copy(const CRigging& other)
{
    if (&other == this)
        return;
    const int keepKeyword = lastKeyword;
    std::copy(std::begin(other.mast), std::end(other.mast), mast);
    std::copy(std::begin(other.foretriangle), std::end(other.foretriangle), foretriangle);
    std::copy(std::begin(other.backstay), std::end(other.backstay), backstay);
    std::copy(std::begin(other.spreaders), std::end(other.spreaders), spreaders);
    spreaderCount = other.spreaderCount;
    spreaderTop = other.spreaderTop;
    std::copy(std::begin(other.jumper), std::end(other.jumper), jumper);
    std::copy(std::begin(other.trackHeight), std::end(other.trackHeight), trackHeight);
    std::copy(std::begin(other.halfBreadth), std::end(other.halfBreadth), halfBreadth);
    std::copy(std::begin(other.distance), std::end(other.distance), distance);
    std::copy(std::begin(other.spinnaker), std::end(other.spinnaker), spinnaker);
    mastBend = other.mastBend;
    sailType = other.sailType;
    mastRakeAngle = other.mastRakeAngle;
    rakeAngle = other.rakeAngle;
    mastTopOffset = other.mastTopOffset;
    mastTopOffset2 = other.mastTopOffset2;
    rigScale = other.rigScale;
    lastKeyword = keepKeyword;
}

void CRigging::SetMastLength(double value)
{
    mast[0] = value;
    ComputeMast();
}

void CRigging::SetMastRake(double value)
{
    mast[3] = value;
    ComputeMast();
}

void CRigging::ComputeMast()
{
    if (mast[2] < 0)
        mast[2] = 0;
    const double forestay = foretriangle[3];
    if (forestay <= kPlaceholderForestay && mast[0] <= kPlaceholderMast) {
        rakeAngle = 0;
        mastTopOffset = 0;
        rigScale = 1.0;
        return;
    }
    double b = mast[0];
    const double c = mast[2];
    const bool fits = b > c && forestay <= b + c;
    mastTopOffset = 0;
    const double m = std::max(forestay, b + c);
    rigScale = m;
    if (!fits)
        b = m - c;
    if (m >= kLeastRakedRig && m > c) {
        const double t = std::asin(mast[3] / b);
        mastRakeAngle = t;
        rigScale = m - (b - std::cos(t) * b);
        mastTopOffset = std::sin(t) * b;
    }
    if (sailType == 1)
        rakeAngle = mastRakeAngle;
    else
        rakeAngle = std::atan((foretriangle[4] + mastTopOffset - mast[4]) / (foretriangle[2] + forestay - foretriangle[0]));
}
