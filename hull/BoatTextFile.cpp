// The boat text file: the hull, coach and beam text blocks, the boat file and the
// older single-hull file. Numbers are written and read in the "C" conventions
// whatever the process locale; files go through the platform's text-file helper, so
// a file appears only once it is complete.
#include "hull/CBoat.h"
#include "hull/real_beam_data.h"
#include "hull/real_boat_data.h"
#include "hull/real_coach_data.h"
#include "hull/real_hull_data.h"
#include "platform/TextFile.h"

#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// A stream holds the "C" conventions while one block is written or read.
class ClassicLocale {
public:
    // imbue hands back the locale it replaces, so one call both sets the "C" conventions and saves
    // what to restore. Under a locale that groups digits, 960000 could be written as 960,000, and
    // a reader would stop at the comma with 960.
    explicit ClassicLocale(std::ios& s) : m_stream(s), m_old(s.imbue(std::locale::classic())) {}
    // Runs on every way out of the block's function, so the caller's stream gets its own number
    // format back even if a write throws.
    ~ClassicLocale() { m_stream.imbue(m_old); }
    ClassicLocale(const ClassicLocale&) = delete;
    ClassicLocale& operator=(const ClassicLocale&) = delete;

private:
    std::ios& m_stream;
    std::locale m_old;
};

// A skipped line holds at most 49 characters; a longer one fails the stream.
constexpr int kSkipLineBuffer = 50;
// Past this many hulls, coaches or beams a boat file is not a boat.
constexpr int kMaxBoatFileCount = 1000;

// A >> leaves the line end unread, so a call right after one takes just the rest of that line, not
// the line below it.
void SkipLine(std::istream& in)
{
    char line[kSkipLineBuffer];
    in.getline(line, kSkipLineBuffer);
}

// Since >> passes over blanks and line ends, this also steps over the unread end of the line
// before. The words are not compared with anything: a label may be respelled, but must keep its
// number of words.
void SkipWords(std::istream& in, int n)
{
    std::string word;
    for (int i = 0; i < n; ++i)
        in >> word;
}

// The hull block's deck and draft lines (lines 2 to 13; the single-hull file shares them).
void WriteHullLines(std::ostream& out, const SelectablePoint3i* const deck[5], const SelectablePoint3i* keel,
                    const int* freeboard)
{
    // The blanks after a label are only padding. A blank inside one would make it two words, and
    // the reader, which skips one word per line, would try to read the second as a number.
    static const char* const kDeckLabels[5] = {"Bow   ", "FwdB  ", "Bmax   ", "AftB   ", "Stern   "};
    static const char* const kDraftLabels[5] = {"Bow   ", "FwdB  ", "Bmax  ", "AftB  ", "Stern "};
    // This title is skipped with SkipLine, so it has to stay within that buffer; it now takes 35
    // of the 49 characters.
    out << "Deck Point horizontal coordinates: \n";
    // A FwdB point with x 288000 and y 132000 gives the label followed by 288000 132000. The deck
    // point's z is not written, and reading leaves it as it is.
    for (int i = 0; i < 5; ++i)
        out << kDeckLabels[i] << deck[i]->point.x << " " << deck[i]->point.y << " " << "\n";
    out << "Draft and Freeboard \n";
    // Only z of a keel point is written; KeelFromStations rebuilds x and y after reading.
    for (int i = 0; i < 5; ++i)
        out << kDraftLabels[i] << keel[i].point.z << " " << freeboard[i] << "\n";
}

// The number of digits follows the stream's precision: a fresh string stream gives six significant
// ones, so an angle of 0.3926991 is stored as 0.392699.
void WriteAngleLines(std::ostream& out, double bowAngle, double sternAngle)
{
    out << "Bow Angle    " << bowAngle << "\n";
    out << "Stern Angle  " << sternAngle << "\n";
}

// The deck lines, the three words of the draft title and the draft lines.
void ReadHullLines(std::istream& in, SelectablePoint3i* const deck[5], SelectablePoint3i* keel, int* freeboard)
{
    for (int i = 0; i < 5; ++i) {
        SkipWords(in, 1);
        in >> deck[i]->point.x >> deck[i]->point.y;
    }
    // Skipped by words because the end of the last deck line is still unread here: SkipLine would
    // take only that and leave the title in the way.
    SkipWords(in, 3);
    for (int i = 0; i < 5; ++i) {
        SkipWords(in, 1);
        in >> keel[i].point.z >> freeboard[i];
    }
}

void ReadAngleLines(std::istream& in, double& bowAngle, double& sternAngle)
{
    // The two words are "Bow" and "Angle"; the stern line below has the same form.
    SkipWords(in, 2);
    in >> bowAngle;
    SkipWords(in, 2);
    in >> sternAngle;
}

// Gives each keel point the x of the deck point at the same station and puts it on y = 0, keeping
// its z. It must run after the deck lines are read, or the keel would take the previous stations:
// a deck x of 288000 and a keel z of -40000 give (288000, 0, -40000).
void KeelFromStations(SelectablePoint3i* const deck[5], SelectablePoint3i* keel)
{
    for (int i = 0; i < 5; ++i)
        keel[i].point = Point3i(deck[i]->point.x, 0, keel[i].point.z);
}

// The coach block's lines 2 to 10.
void WriteCoachLines(std::ostream& out, const SelectablePoint3i* const base[4], const SelectablePoint3i* const main[4],
                     const int* heights, const int* widths, const int* ridges)
{
    static const char* const kBaseLabels[4] = {"cFwdBase ", "cFwdMidBase ", "cMastBase ", "cAftBase "};
    static const char* const kMainLabels[4] = {"cFwd   ", "cFwdMid ", "cMast  ", "cAft   "};
    out << "Coach Point coordinates: \n";
    for (int i = 0; i < 4; ++i)
        out << kBaseLabels[i] << base[i]->point.x << " " << base[i]->point.y << " " << "\n";
    // Six numbers a line: x, y, z, then height, width and ridge height. The reader takes them in
    // this order, so the two must change together.
    for (int i = 0; i < 4; ++i)
        out << kMainLabels[i] << main[i]->point.x << " " << main[i]->point.y << " " << main[i]->point.z << " "
            << heights[i] << " " << widths[i] << " " << ridges[i] << "\n";
}

void ReadCoachLines(std::istream& in, SelectablePoint3i* const base[4], SelectablePoint3i* const main[4],
                    int* heights, int* widths, int* ridges)
{
    // The base lines carry x and y only; z of each base point keeps its value.
    for (int i = 0; i < 4; ++i) {
        SkipWords(in, 1);
        in >> base[i]->point.x >> base[i]->point.y;
    }
    for (int i = 0; i < 4; ++i) {
        SkipWords(in, 1);
        in >> main[i]->point.x >> main[i]->point.y >> main[i]->point.z >> heights[i] >> widths[i] >> ridges[i];
    }
}

bool WriteFile(const std::string& path, const std::ostringstream& text)
{
    return platform::WriteTextFile(path.c_str(), text.str());
}

// The whole file as a stream in the "C" conventions; false when it cannot be read.
bool OpenFile(const std::string& path, std::istringstream& in)
{
    std::string text;
    if (!platform::ReadTextFile(path.c_str(), text))
        return false;
    // str() replaces the text but does not clear error flags, so callers pass a newly made stream.
    in.str(text);
    // A new stream starts with the global locale, which the process may have changed.
    in.imbue(std::locale::classic());
    return true;
}

} // namespace

// ---- Hull block.

void real_hull_data::writeSelfToFile(std::ostream& out) const
{
    ClassicLocale scope(out);
    const SelectablePoint3i* deck[5] = {&Bow, &FwdB, &Bmax, &AftB, &Stern};
    out << "Num Selectable Points: " << numSelectablePoints << "\n";
    WriteHullLines(out, deck, keelPoints, freeboard);
    WriteAngleLines(out, bowAngle, sternAngle);
}

void real_hull_data::readFromFile(std::istream& in)
{
    ClassicLocale scope(in);
    SelectablePoint3i* deck[5] = {&Bow, &FwdB, &Bmax, &AftB, &Stern};
    // The two skipped lines are the point count and the deck title. The count is not taken over:
    // numSelectablePoints keeps its value. The stream must stand at the start of the count line,
    // since an unread line end before it would count as the first of the two.
    SkipLine(in);
    SkipLine(in);
    ReadHullLines(in, deck, keelPoints, freeboard);
    ReadAngleLines(in, bowAngle, sternAngle);
    KeelFromStations(deck, keelPoints);
}

// ---- Coach block.

void real_coach_data::writeSelfToFile(std::ostream& out) const
{
    ClassicLocale scope(out);
    const SelectablePoint3i* base[4] = {&cFwdBase, &cFwdMidBase, &cMastBase, &cAftBase};
    const SelectablePoint3i* main[4] = {&cFwd, &cFwdMid, &cMast, &cAft};
    out << "Num Selectable Points: " << numSelectablePoints << "\n";
    WriteCoachLines(out, base, main, mainHeights, mainWidths, ridgeHeights);
}

void real_coach_data::readFromFile(std::istream& in)
{
    ClassicLocale scope(in);
    SelectablePoint3i* base[4] = {&cFwdBase, &cFwdMidBase, &cMastBase, &cAftBase};
    SelectablePoint3i* main[4] = {&cFwd, &cFwdMid, &cMast, &cAft};
    SkipLine(in);
    SkipLine(in);
    SkipWords(in, 3);
    ReadCoachLines(in, base, main, mainHeights, mainWidths, ridgeHeights);
}

// ---- Beam block.

void real_beam_data::writeSelfToFile(std::ostream& out) const
{
    ClassicLocale scope(out);
    out << "New Beam Data" << "\n";
    out << "End1: " << End1.x << " " << End1.y << " " << End1.z << "\n";
    out << "End2: " << End2.x << " " << End2.y << " " << End2.z << "\n";
    out << "Xwidth: " << Xwidth << "\n";
    out << "Ywidth: " << Ywidth << "\n";
    out << "mirrored: " << (mirrored ? 1 : 0) << "\n";
}

void real_beam_data::readFromFile(std::istream& in)
{
    ClassicLocale scope(in);
    // Passes the "New Beam Data" title; after it every value sits behind a label of one word.
    SkipLine(in);
    SkipWords(in, 1);
    in >> End1.x >> End1.y >> End1.z;
    SkipWords(in, 1);
    in >> End2.x >> End2.y >> End2.z;
    SkipWords(in, 1);
    in >> Xwidth;
    SkipWords(in, 1);
    in >> Ywidth;
    SkipWords(in, 1);
    // Read as an int, so any value but 0 means mirrored. Starting from the present value keeps the
    // setting when the stream had already failed.
    int flag = mirrored ? 1 : 0;
    in >> flag;
    mirrored = flag != 0;
}

// ---- Boat file.

bool real_boat_data::writeSelfToFile(const std::string& path) const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Boat Data" << "\n";
    out << "Hull Type: " << hullType << "\n";
    out << "Coach Layout: " << static_cast<int>(coachLayout) << "\n";
    // The counts come from the members but the blocks below follow the lengths of the lists, so
    // each count has to equal its list's length.
    out << "Number of Hulls: " << numHulls << "\n";
    out << "Number of Coaches: " << numCoaches << "\n";
    out << "Number of Beams: " << numBeams << "\n";
    for (size_t i = 0; i < hullList.size(); ++i) {
        out << "Hull " << i << ": " << "\n";
        // A hull without an entry in offsetList is written with a default point's offset instead
        // of reading past the end of the list.
        const Point3i offset = i < offsetList.size() ? offsetList[i] : Point3i();
        out << "Offset: " << offset.x << " " << offset.y << "\n";
        hullList[i].writeSelfToFile(out);
    }
    for (size_t i = 0; i < coachList.size(); ++i)
        out << "Coach " << i << ": " << "\n";
    for (size_t i = 0; i < beamList.size(); ++i)
        out << "Beam " << i << ": " << "\n";
    return WriteFile(path, out);
}

// False when the file cannot be read or a count is out of range; in both cases the boat is left
// unchanged, because members are assigned only after those checks.
bool real_boat_data::readFromFile(const std::string& path)
{
    std::istringstream in;
    if (!OpenFile(path, in))
        return false;

    SkipLine(in);
    int type = 0;
    SkipWords(in, 2);
    in >> type;
    int layout = -1;
    SkipWords(in, 2);
    in >> layout;
    // A count that cannot be read is 0; the later ones of a failed stream keep theirs.
    int hulls = numHulls;
    int coaches = numCoaches;
    int beams = numBeams;
    SkipWords(in, 3);
    in >> hulls;
    SkipWords(in, 3);
    in >> coaches;
    SkipWords(in, 3);
    in >> beams;
    // Tested before any list is built: 0 and 1000 pass, -1 and 1001 are refused. Counts kept from
    // the members after a failed read go through the same test.
    for (int n : {hulls, coaches, beams})
        if (n < 0 || n > kMaxBoatFileCount)
            return false;

    std::vector<Point3i> offsets;
    std::vector<real_hull_data> readHulls;
    for (int i = 0; i < hulls; ++i) {
        SkipLine(in);
        int x = 0;
        int y = 0;
        SkipWords(in, 1);
        in >> x >> y;
        offsets.emplace_back(x, y, 0);
        readHulls.emplace_back(960000.0, real_hull_data::HULL_MONO);
    }
    std::vector<real_coach_data> readCoaches;
    for (int i = 0; i < coaches; ++i) {
        SkipLine(in);
        readCoaches.emplace_back(980000.0, real_hull_data::HULL_MONO);
    }
    std::vector<real_beam_data> readBeams;
    for (int i = 0; i < beams; ++i) {
        SkipLine(in);
        readBeams.emplace_back();
    }

    // Any other number leaves the present hull type in place.
    if (type == MONOHULL || type == CATAMARAN || type == TRIMARAN)
        hullType = type;
    // The file's layout 2 is read as 3, and 3 is not read; kept as the file has always read.
    if (layout == 0)
        coachLayout = COACH_PER_HULL;
    else if (layout == 1)
        coachLayout = COACH_SINGLE_BY_TYPE;
    else if (layout == 2)
        coachLayout = COACH_SINGLE;
    // Counts and lists are replaced together, so each count equals the length of its list
    // afterwards.
    numHulls = hulls;
    numCoaches = coaches;
    numBeams = beams;
    hullList = std::move(readHulls);
    offsetList = std::move(offsets);
    coachList = std::move(readCoaches);
    beamList = std::move(readBeams);
    return true;
}

// ---- Single-hull file.

bool CBoat::writeSelfToFile(const std::string& path) const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const SelectablePoint3i* deck[5] = {&Bow, &FwdB, &Bmax, &AftB, &Stern};
    const SelectablePoint3i* base[4] = {&cFwdBase, &cFwdMidBase, &cMastBase, &cAftBase};
    const SelectablePoint3i* main[4] = {&cFwd, &cFwdMid, &cMast, &cAft};
    // The layout is the hull lines, the coach lines, then the angles, so the angles stand last
    // here but directly after the draft lines in a hull block.
    out << "Num Selectable Points: " << numSelectablePoints << "\n";
    WriteHullLines(out, deck, keelPoints, freeboard);
    WriteCoachLines(out, base, main, mainHeights, mainWidths, ridgeHeights);
    WriteAngleLines(out, bowAngle, sternAngle);
    return WriteFile(path, out);
}

// Reads straight into this boat. Text where a number belongs gives 0 and fails the stream, and the
// fields after it keep their values. Ridge points, bowOffset and sectionType are not in the file;
// copyPointPointers later sets the ridge points from the ridge heights read here.
bool CBoat::readFromFile(const std::string& path)
{
    std::istringstream in;
    if (!OpenFile(path, in))
        return false;
    SelectablePoint3i* deck[5] = {&Bow, &FwdB, &Bmax, &AftB, &Stern};
    SelectablePoint3i* base[4] = {&cFwdBase, &cFwdMidBase, &cMastBase, &cAftBase};
    SelectablePoint3i* main[4] = {&cFwd, &cFwdMid, &cMast, &cAft};
    SkipLine(in);
    SkipLine(in);
    ReadHullLines(in, deck, keelPoints, freeboard);
    // The three words of the coach title, which follows the unread end of the last draft line.
    SkipWords(in, 3);
    ReadCoachLines(in, base, main, mainHeights, mainWidths, ridgeHeights);
    ReadAngleLines(in, bowAngle, sternAngle);
    KeelFromStations(deck, keelPoints);
    return true;
}
