// The parametric boat: its hulls with their placements, coach roofs and cross beams,
// the boat type and the coach layout. Coach i stands on hull i; each hull is shown
// at its offset and again mirrored across the centre plane.
#pragma once

#include "geometry/Point3i.h"
#include "hull/real_beam_data.h"
#include "hull/real_coach_data.h"
#include "hull/real_hull_data.h"
#include "platform/Object.h"

#include <string>
#include <vector>

class CBoat;

class real_boat_data : public CObject {
    DECLARE_SERIAL(real_boat_data)
public:
    enum COACH_LAYOUT {
        COACH_PER_HULL = 0,
        COACH_SINGLE_BY_TYPE = 1,
        COACH_NONE = 2,
        COACH_SINGLE = 3,
    };
    enum { MONOHULL = 1, CATAMARAN = 2, TRIMARAN = 3 };

    // A monohull with one coach: init(1, 0, 0).
    real_boat_data();
    real_boat_data(int type, int spacing, COACH_LAYOUT layout);
    real_boat_data(const real_boat_data& o) = default;
    real_boat_data& operator=(const real_boat_data& o) = default;
    ~real_boat_data() override = default;

    // Schema 5. Loading reads every element into one working object that carries over
    // from one element to the next, and replaces the boat only once all is read;
    // counts the bytes left cannot hold are refused before anything is allocated.
    void Serialize(CArchive& ar) override;

    // Hulls, offsets, coaches and beams for the boat type, spacing (0: the type's own)
    // and coach layout. Types other than 1, 2, 3 generate hulls by the general rule
    // and keep hullType.
    void init(int type, int spacing, COACH_LAYOUT layout);
    // New coaches for the stored hullType and the layout; hulls and beams stay.
    void rebuildCoaches(COACH_LAYOUT layout);
    void ScaleData(double factor);
    void buildFromCBoat(CBoat boat);

    // The boat text file. The writer writes the header, each hull's offset and block
    // and a line per coach and beam; the reader reads the header and the counts and
    // makes default entries. Both return false when the file cannot be opened (the
    // reader then leaves the boat untouched) or written.
    bool writeSelfToFile(const std::string& path) const;
    bool readFromFile(const std::string& path);

    int numHulls = 0;
    int numCoaches = 0;
    int numBeams = 0;
    // 1 monohull, 2 catamaran, 3 trimaran.
    int hullType = 0;
    COACH_LAYOUT coachLayout = COACH_PER_HULL;
    std::vector<real_hull_data> hullList;
    std::vector<real_coach_data> coachList;
    std::vector<Point3i> offsetList;
    std::vector<real_beam_data> beamList;
};
