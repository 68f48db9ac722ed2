// The parametric boat: presets by boat type and coach layout, the coaches for a new
// layout, scaling, conversion from the older boat and the archive.
#include "hull/real_boat_data.h"

#include "geometry/ModelRounding.h"
#include "hull/CBoat.h"
#include "hull/detail/BoatArchive.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"

// Keeps a boat as parallel lists of hulls and their offsets, plus lists of coaches and beams, each
// with a count beside it. The init function fills them all from a preset chosen by boat type and
// then lets the coach layout replace the coaches, while rebuildCoaches later redoes the coaches
// alone. Hull i belongs to offset i, and the counts must match the list sizes because storing
// loops over the counts. Loading fills separate lists and puts them in place only once everything
// has been read.
IMPLEMENT_SERIAL(real_boat_data, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

using HT = real_hull_data::HULLTYPE;

// Working spacings of the catamaran and the trimaran when none is given.
constexpr int kCatSpacing = 220000;
constexpr int kTriSpacing = 374000;

// The smallest stored element of each list with its class record as a back
// reference: the oldest hull record with its offset, the oldest coach, a beam.
constexpr ULONGLONG kMinHullBytes = 2 + 12 + 5 * 12 + 5 * 8 + 16;
// Comes to 2 + 96 + 48 = 146 bytes. A minimum set above what an old record takes could turn away a
// valid archive.
constexpr ULONGLONG kMinCoachBytes = 2 + 8 * 12 + 12 * 4;
// Two ends of three doubles, two int widths and a one-byte flag, with the class record: 2 + 48 + 8
// + 1 = 59 bytes.
constexpr ULONGLONG kMinBeamBytes = 2 + 2 * 24 + 8 + 1;

// Gives one coach for the whole boat. A type other than catamaran or trimaran gets the monohull's
// coach.
real_coach_data SingleCoachFor(int hullType)
{
    switch (hullType) {
    case real_boat_data::CATAMARAN: return real_coach_data(490000.0, real_hull_data::HULL_NONE);
    case real_boat_data::TRIMARAN: return real_coach_data(1068000.0, real_hull_data::HULL_TRI_MAIN);
    default: return real_coach_data(980000.0, real_hull_data::HULL_MONO);
    }
}

// Must stay in step with the coaches init adds for the same three types, or switching the layout
// away and back would change the boat. Other types get no coach here.
std::vector<real_coach_data> PerHullCoachesFor(int hullType)
{
    switch (hullType) {
    case real_boat_data::MONOHULL: return {real_coach_data(980000.0, real_hull_data::HULL_MONO)};
    case real_boat_data::CATAMARAN: return {real_coach_data(490000.0, real_hull_data::HULL_SMALL)};
    case real_boat_data::TRIMARAN:
        return {real_coach_data(1068000.0, real_hull_data::HULL_TRI_MAIN),
                real_coach_data(892000.0, real_hull_data::HULL_SMALL)};
    default: return {};
    }
}

real_beam_data Beam(Point3d end1, Point3d end2, bool mirrored, int xwidth, int ywidth)
{
    // A mirrored beam takes its second end from end1, which is why callers may pass an empty end2.
    real_beam_data b = mirrored ? real_beam_data(end1) : real_beam_data(end1, end2);
    b.Xwidth = xwidth;
    b.Ywidth = ywidth;
    return b;
}

} // namespace

real_boat_data::real_boat_data() { init(MONOHULL, 0, COACH_PER_HULL); }

real_boat_data::real_boat_data(int type, int spacing, COACH_LAYOUT layout) { init(type, spacing, layout); }

void real_boat_data::init(int type, int spacing, COACH_LAYOUT layout)
{
    coachLayout = layout;
    numBeams = 0;
    // This first count only bounds the general loop below, and is replaced by the list's real size
    // afterwards. Types 4 and 5 give 2 and 3 entries, as an entry off the centre line stands for a
    // pair.
    numHulls = (type + 1) / 2;
    beamList.clear();
    if (type == MONOHULL) {
        hullType = MONOHULL;
    } else if (type == CATAMARAN) {
        hullType = CATAMARAN;
        beamList.push_back(Beam(Point3d(216000, 130000, 46000), Point3d(), true, 4500, 9000));
        beamList.push_back(Beam(Point3d(456000, 130000, 36000), Point3d(), true, 4500, 9000));
    } else if (type == TRIMARAN) {
        hullType = TRIMARAN;
        beamList.push_back(Beam(Point3d(320000, 110000, 86000), Point3d(295000, 402001, 106000), false, 14000, 16000));
        beamList.push_back(Beam(Point3d(880000, 135000, 64000), Point3d(850000, 398000, 84000), false, 16000, 20000));
    }
    numBeams = static_cast<int>(beamList.size());

    hullList.clear();
    offsetList.clear();
    coachList.clear();
    // A working copy, because the general loop still adds the spacing as it was given. The
    // defaults apply only to catamarans and trimarans; in the general case a spacing of 0 stays 0.
    int s = spacing;
    if (s == 0 && type == CATAMARAN)
        s = kCatSpacing;
    if (s == 0 && type == TRIMARAN)
        s = kTriSpacing;

    if (type == CATAMARAN) {
        hullList.emplace_back(0.0, real_hull_data::HULL_CAT);
        // The spacing is measured between the two hulls, so the one stored hull sits at half of
        // it: 220000 puts it at y = 110000.
        offsetList.emplace_back(0, s / 2, 0);
        coachList.emplace_back(490000.0, real_hull_data::HULL_SMALL);
    } else if (type == TRIMARAN) {
        hullList.emplace_back(0.0, real_hull_data::HULL_TRI_MAIN);
        offsetList.emplace_back(0, 0, 0);
        hullList.emplace_back(0.0, real_hull_data::HULL_TRI_FLOAT);
        // Here the spacing is used whole, since it runs from the main hull on the centre line out
        // to the float.
        offsetList.emplace_back(10000, s, 0);
        coachList.emplace_back(1068000.0, real_hull_data::HULL_TRI_MAIN);
        coachList.emplace_back(892000.0, real_hull_data::HULL_SMALL);
    } else {
        // The general rule: a monohull first for an odd type, then pairs of smaller hulls.
        if (type % 2 != 0) {
            hullList.emplace_back(960000.0, real_hull_data::HULL_MONO);
            offsetList.emplace_back(0, 0, 0);
            coachList.emplace_back(980000.0, real_hull_data::HULL_MONO);
            // With a hull on the centre line, the first pair starts at twice the spacing.
            s *= 2;
        }
        // In this branch, type 5 with spacing 90000 starts with s = 180000, so its first pair goes
        // to x = 60000, y = 180000 and the next to x = 90000, y = 270000. For an even type, i
        // starts at 0 and the first pair is larger and has no x offset.
        for (int i = type % 2; i < numHulls; ++i) {
            if (i == 0) {
                hullList.emplace_back(980000.0, real_hull_data::HULL_SMALL);
                offsetList.emplace_back(0, s, 0);
                coachList.emplace_back(980000.0, real_hull_data::HULL_SMALL);
            } else {
                hullList.emplace_back(490000.0, real_hull_data::HULL_SMALL);
                offsetList.emplace_back(s / 3, s, 0);
                coachList.emplace_back(490000.0, real_hull_data::HULL_SMALL);
            }
            s += spacing;
        }
    }
    numHulls = static_cast<int>(hullList.size());
    // The coaches added above are those of COACH_PER_HULL, which falls to the default and keeps
    // them. The other layouts discard them.
    switch (layout) {
    case COACH_SINGLE_BY_TYPE: coachList.assign(1, SingleCoachFor(type)); break;
    case COACH_NONE: coachList.clear(); break;
    case COACH_SINGLE: coachList.assign(1, real_coach_data(980000.0, real_hull_data::HULL_MONO)); break;
    default: break;
    }
    numCoaches = static_cast<int>(coachList.size());
}

// Replaces the coaches by fresh presets, so edits made to the old ones are lost; hulls, offsets
// and beams are untouched. It works from the stored hullType, and COACH_NONE falls to the default
// with the list already empty.
void real_boat_data::rebuildCoaches(COACH_LAYOUT layout)
{
    coachLayout = layout;
    coachList.clear();
    switch (layout) {
    case COACH_PER_HULL: coachList = PerHullCoachesFor(hullType); break;
    case COACH_SINGLE_BY_TYPE: coachList.assign(1, SingleCoachFor(hullType)); break;
    case COACH_SINGLE: coachList.assign(1, real_coach_data(980000.0, real_hull_data::HULL_MONO)); break;
    default: break;
    }
    numCoaches = static_cast<int>(coachList.size());
}

void real_boat_data::ScaleData(double factor)
{
    for (real_hull_data& h : hullList)
        h.ScaleData(factor);
    for (real_coach_data& c : coachList)
        c.ScaleData(factor);
    for (real_beam_data& b : beamList)
        b.ScaleData(factor);
    // Offsets scale with the hulls, or the hulls would change size without moving apart to match.
    for (Point3i& o : offsetList)
        o = o * factor;
}

void real_boat_data::buildFromCBoat(CBoat boat)
{
    // The preset comes first because it supplies the hull and the coach that the next two lines
    // fill in.
    init(MONOHULL, 0, COACH_PER_HULL);
    hullList[0].buildFromCBoat(boat);
    coachList[0].buildFromCBoat(boat);
}

void real_boat_data::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(real_boat_data));
    if (ar.IsStoring()) {
        ar << numHulls << numCoaches << numBeams << hullType << static_cast<int>(coachLayout);
        // Each offset goes directly before its hull, and loading relies on that order as well as
        // on hulls, coaches and beams following one another.
        for (int i = 0; i < numHulls; ++i) {
            boatarchive::Store(ar, offsetList[i]);
            hullList[i].Serialize(ar);
        }
        for (int i = 0; i < numCoaches; ++i)
            coachList[i].Serialize(ar);
        for (int i = 0; i < numBeams; ++i)
            beamList[i].Serialize(ar);
        return;
    }
    ar.GetObjectSchema(); // no field of the boat itself depends on it
    int hulls = 0;
    int coaches = 0;
    int beams = 0;
    int type = 0;
    int layout = 0;
    ar >> hulls >> coaches >> beams >> type >> layout;
    // A layout beyond the four would be held as a value the enumeration cannot take.
    platform::CheckStoredRange(ar, layout, COACH_PER_HULL, COACH_SINGLE);
    // The counts come from the archive, so they are checked before they drive the reading loops.
    platform::CheckStoredCount(ar, hulls, kMinHullBytes);
    platform::CheckStoredCount(ar, coaches, kMinCoachBytes);
    platform::CheckStoredCount(ar, beams, kMinBeamBytes);
    // Counts that fit one by one may not fit together, so their sum is checked too: one hull, one
    // coach and one beam need at least 130 + 146 + 59 = 335 bytes. The minimums are 64-bit, so the
    // products are as well.
    platform::CheckStoredCount(ar, 0, 0,
                               hulls * kMinHullBytes + coaches * kMinCoachBytes + beams * kMinBeamBytes);

    // If an element throws while being read, these locals are dropped and the boat keeps its
    // former contents.
    std::vector<real_hull_data> readHulls;
    std::vector<Point3i> readOffsets;
    std::vector<real_coach_data> readCoaches;
    std::vector<real_beam_data> readBeams;
    real_hull_data hull(960000.0, real_hull_data::HULL_MONO);
    for (int i = 0; i < hulls; ++i) {
        Point3i offset;
        boatarchive::Load(ar, offset);
        hull.Serialize(ar);
        readOffsets.push_back(offset);
        // The list receives a copy, so the same hull object can take the next record.
        readHulls.push_back(hull);
    }
    real_coach_data coach(980000.0, real_hull_data::HULL_MONO);
    for (int i = 0; i < coaches; ++i) {
        coach.Serialize(ar);
        readCoaches.push_back(coach);
    }
    real_beam_data beam;
    for (int i = 0; i < beams; ++i) {
        beam.Serialize(ar);
        readBeams.push_back(beam);
    }
    // Counts and lists change together here, after the last read, so they agree again for the next
    // store.
    numHulls = hulls;
    numCoaches = coaches;
    numBeams = beams;
    hullType = type;
    coachLayout = static_cast<COACH_LAYOUT>(layout);
    hullList = std::move(readHulls);
    offsetList = std::move(readOffsets);
    coachList = std::move(readCoaches);
    beamList = std::move(readBeams);
}
