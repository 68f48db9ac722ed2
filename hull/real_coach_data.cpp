// One parametric coach roof: presets, copies with their move constraints, the
// updates between points and arrays, scaling, conversion and the archive.
#include "hull/real_coach_data.h"

#include "geometry/ModelRounding.h"
#include "hull/CBoat.h"
#include "hull/detail/BoatArchive.h"
#include "hull/detail/BoatPoints.h"
#include "platform/Archive.h"

// Builds, edits, scales, copies and archives one coach roof, held in two forms: points at four
// stations, and arrays of heights and widths. After a drag or a scaling the points lead and
// UpdatePoints rederives the arrays; after an edit of the arrays UpdateCoachPointsFromArrays goes
// the other way. Base, Main and Ridge turn a station number into the named member. Loading ends in
// an assignment, so CopyFrom also decides what survives a load.
IMPLEMENT_SERIAL(real_coach_data, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

// x is a fraction of the coach length when scaled is set, else model units. There is no base z
// because the base points are placed at z 0.
struct CoachPreset {
    bool scaled;
    double x[4];
    int baseY[4];
    int mainY[4];
    int mainZ[4];
    int mainHeights[4];
    int mainWidths[4];
    int ridgeHeights[4];
};

constexpr CoachPreset kMono = {true, {0.25, 0.35, 0.47, 0.6}, {40000, 100000, 110000, 100000},
                               {30000, 80000, 90000, 80000}, {0, 30000, 40000, 40000},
                               {0, 30000, 40000, 40000}, {30000, 80000, 90000, 80000}, {0, 40000, 55000, 52000}};
// The main heights are half the main points' heights; the next UpdatePoints brings
// them in line.
constexpr CoachPreset kSmall = {true, {0.25, 0.35, 0.47, 0.6}, {10000, 20000, 20000, 20000},
                                {0, 10000, 10000, 10000}, {0, 8000, 8000, 6000},
                                {0, 4000, 4000, 3000}, {0, 10000, 10000, 10000}, {0, 10000, 10000, 10000}};
constexpr CoachPreset kWide = {true, {0.3, 0.4, 0.5, 0.6}, {125000, 125000, 125000, 125000},
                               {110000, 110000, 110000, 110000}, {0, 15000, 15000, 15000},
                               {0, 15000, 15000, 15000}, {110000, 110000, 110000, 110000}, {0, 30000, 30000, 30000}};
constexpr CoachPreset kTriMain = {false, {220000, 400000, 580000, 760000}, {46000, 90000, 114000, 120000},
                                  {16000, 78000, 102000, 108000}, {0, 20000, 30000, 40000},
                                  {0, 20000, 30000, 40000}, {16000, 78000, 102000, 108000}, {0, 40000, 54000, 56000}};

const CoachPreset* PresetOf(real_hull_data::HULLTYPE type)
{
    switch (type) {
    case real_hull_data::HULL_MONO: return &kMono;
    case real_hull_data::HULL_SMALL: return &kSmall;
    // HULL_NONE has a coach preset although PresetOf for hulls returns none for it, so a coach can
    // have a shape where the hull has none.
    case real_hull_data::HULL_NONE: return &kWide;
    case real_hull_data::HULL_TRI_MAIN: return &kTriMain;
    default: return nullptr;
    }
}

} // namespace

real_coach_data::real_coach_data() : real_coach_data(980000.0, real_hull_data::HULL_MONO) {}

real_coach_data::real_coach_data(double length, real_hull_data::HULLTYPE type)
{
    if (const CoachPreset* p = PresetOf(type)) {
        for (int i = 0; i < kNumStations; ++i) {
            // For length 980000 and fraction 0.25 the station lies at x 245000. An unscaled preset
            // ignores the length.
            const int x = p->scaled ? modelunits::truncate(p->x[i] * length) : static_cast<int>(p->x[i]);
            Base(i).point = Point3i(x, p->baseY[i], 0);
            Main(i).point = Point3i(x, p->mainY[i], p->mainZ[i]);
            mainHeights[i] = p->mainHeights[i];
            mainWidths[i] = p->mainWidths[i];
            ridgeHeights[i] = p->ridgeHeights[i];
            // The ridge height counts from the base point, whose z is 0 here, so it serves
            // directly as z.
            Ridge(i).point = Point3i(x, 0, ridgeHeights[i]);
        }
    }
    ApplyConstraints();
}

real_coach_data::real_coach_data(const real_coach_data& o) : CObject()
{
    CopyFrom(o);
}

real_coach_data& real_coach_data::operator=(const real_coach_data& o)
{
    if (this != &o)
        CopyFrom(o);
    return *this;
}

// A new field must be added here by hand: the copy constructor, assignment and the loading half of
// Serialize all go through this method, and a field left out would be dropped by each of them.
void real_coach_data::CopyFrom(const real_coach_data& o)
{
    numSelectablePoints = o.numSelectablePoints;
    for (int i = 0; i < kNumStations; ++i) {
        Base(i) = o.Base(i);
        Main(i) = o.Main(i);
        Ridge(i) = o.Ridge(i);
        mainHeights[i] = o.mainHeights[i];
        mainWidths[i] = o.mainWidths[i];
        ridgeHeights[i] = o.ridgeHeights[i];
    }
    reserved = o.reserved;
    ApplyConstraints();
}

// Rows are base, main and ridge, each from Fwd to Aft like the arrays passed along with them. The
// pointers refer to this object's own members and must not outlive it.
boatpoints::CoachHandles real_coach_data::Handles()
{
    return {{&cFwdBase, &cFwdMidBase, &cMastBase, &cAftBase},
            {&cFwd, &cFwdMid, &cMast, &cAft},
            {&cFwdRidge, &cFwdMidRidge, &cMastRidge, &cAftRidge}};
}

void real_coach_data::ApplyConstraints()
{
    boatpoints::ConstrainCoach(Handles());
}

// The members are declared in another order than the stations, hence the table. i must be 0 to 3;
// it is not checked.
SelectablePoint3i& real_coach_data::Base(int i)
{
    SelectablePoint3i* p[kNumStations] = {&cFwdBase, &cFwdMidBase, &cMastBase, &cAftBase};
    return *p[i];
}

SelectablePoint3i& real_coach_data::Main(int i)
{
    SelectablePoint3i* p[kNumStations] = {&cFwd, &cFwdMid, &cMast, &cAft};
    return *p[i];
}

SelectablePoint3i& real_coach_data::Ridge(int i)
{
    SelectablePoint3i* p[kNumStations] = {&cFwdRidge, &cFwdMidRidge, &cMastRidge, &cAftRidge};
    return *p[i];
}

const SelectablePoint3i& real_coach_data::Base(int i) const { return const_cast<real_coach_data*>(this)->Base(i); }
const SelectablePoint3i& real_coach_data::Main(int i) const { return const_cast<real_coach_data*>(this)->Main(i); }
const SelectablePoint3i& real_coach_data::Ridge(int i) const { return const_cast<real_coach_data*>(this)->Ridge(i); }

// out needs room for 12 pointers. Slot 6, for example, is Main(2), the cMast handle.
// GetSelectPointPositions fills the same order, so its indices fit UpdateUI.
void real_coach_data::copyPointPointers(SelectablePoint3i* out[12])
{
    for (int i = 0; i < kNumStations; ++i) {
        out[i] = &Base(i);
        out[4 + i] = &Main(i);
        out[8 + i] = &Ridge(i);
    }
}

std::vector<Point3i> real_coach_data::GetSelectPointPositions() const
{
    std::vector<Point3i> out(12);
    for (int i = 0; i < kNumStations; ++i) {
        out[i] = Base(i).point;
        out[4 + i] = Main(i).point;
        out[8 + i] = Ridge(i).point;
    }
    return out;
}

void real_coach_data::UpdateUI(Point3i position, int index)
{
    if (index < 0 || index >= 12)
        return;
    SelectablePoint3i* handles[12];
    copyPointPointers(handles);
    boatpoints::MoveTo(*handles[index], position);
    UpdatePoints();
}

void real_coach_data::UpdatePoints()
{
    boatpoints::CoachArraysFromPoints(Handles(), mainHeights, mainWidths, ridgeHeights);
}

// Call this after changing the arrays and before anything that runs UpdatePoints, which would
// replace the changes with values from the old points.
void real_coach_data::UpdateCoachPointsFromArrays()
{
    boatpoints::CoachPointsFromArrays(Handles(), mainHeights, mainWidths, ridgeHeights);
}

void real_coach_data::ScaleData(double factor)
{
    for (int i = 0; i < kNumStations; ++i) {
        boatpoints::Scale(Base(i), factor);
        boatpoints::Scale(Main(i), factor);
        boatpoints::Scale(Ridge(i), factor);
    }
    // The arrays are not scaled themselves but taken from the scaled points, so rounding cannot
    // drive the two forms apart.
    UpdatePoints();
}

void real_coach_data::buildFromCBoat(CBoat boat)
{
    const SelectablePoint3i* base[kNumStations] = {&boat.cFwdBase, &boat.cFwdMidBase, &boat.cMastBase, &boat.cAftBase};
    const SelectablePoint3i* main[kNumStations] = {&boat.cFwd, &boat.cFwdMid, &boat.cMast, &boat.cAft};
    const SelectablePoint3i* ridge[kNumStations] = {&boat.cFwdRidge, &boat.cFwdMidRidge, &boat.cMastRidge,
                                                    &boat.cAftRidge};
    for (int i = 0; i < kNumStations; ++i) {
        Base(i) = *base[i];
        Main(i) = *main[i];
        Ridge(i) = *ridge[i];
        mainHeights[i] = boat.mainHeights[i];
        mainWidths[i] = boat.mainWidths[i];
        ridgeHeights[i] = boat.ridgeHeights[i];
    }
    reserved = boat.bowOffset;
    numSelectablePoints = 12;
}

void real_coach_data::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(real_coach_data));
        // This order is the archive layout, not the station order. LoadFields must read the same
        // sequence, and existing records depend on it.
        for (const SelectablePoint3i* p :
             {&cFwdBase, &cFwd, &cAftBase, &cAft, &cMast, &cFwdMid, &cMastBase, &cFwdMidBase})
            boatarchive::Store(ar, p->point);
        ar << reserved;
        for (int i = 0; i < kNumStations; ++i)
            ar << mainHeights[i] << mainWidths[i] << ridgeHeights[i];
        // The ridge points come last because records before schema 5 end without them.
        for (int i = 0; i < kNumStations; ++i)
            boatarchive::Store(ar, Ridge(i).point);
        return;
    }
    const UINT schema = boatarchive::ReadElementClass(ar, RUNTIME_CLASS(real_coach_data), 5);
    // Loading works on a copy: a read that throws leaves this coach unchanged, and a field absent
    // from an older schema keeps its present value.
    real_coach_data read(*this);
    read.LoadFields(ar, schema);
    *this = read;
}

void real_coach_data::LoadFields(CArchive& ar, UINT schema)
{
    for (SelectablePoint3i* p : {&cFwdBase, &cFwd, &cAftBase, &cAft, &cMast, &cFwdMid, &cMastBase, &cFwdMidBase})
        boatarchive::Load(ar, p->point);
    // Schemas 1 and 2 lack this value, so reserved keeps what the object already held.
    if (schema > 2)
        ar >> reserved;
    for (int i = 0; i < kNumStations; ++i)
        ar >> mainHeights[i] >> mainWidths[i] >> ridgeHeights[i];
    for (int i = 0; i < kNumStations; ++i) {
        // Older records give only the ridge height, so the point is derived from it. The base and
        // main points and the arrays must therefore be read first.
        if (schema >= 5)
            boatarchive::Load(ar, Ridge(i).point);
        else
            Ridge(i).point = boatpoints::RidgeAtHeight(Main(i).point, Base(i).point, ridgeHeights[i]);
    }
}
