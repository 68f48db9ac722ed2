// One cross beam: constructors, the mirrored second end, scaling and the archive.
#include "hull/real_beam_data.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"

// Holds one beam by its two ends, where the second end of a mirrored beam is derived from the
// first by negating y. The ends are plain fields, so after a change to End1 the second end is
// stale until SyncEndPoints runs, which GetEndPoints does before handing out its pointers. The
// archive stores both ends and the flag as they stand.
IMPLEMENT_SERIAL(real_beam_data, CObject, VERSIONABLE_SCHEMA | 5)

namespace {
Point3d Mirror(const Point3d& p) { return Point3d(p.x, -p.y, p.z); }
} // namespace

real_beam_data::real_beam_data() { init(Point3d(), Point3d(), true, 0, 0); }

real_beam_data::real_beam_data(Point3d end) { init(end, end, true, 0, 0); }

real_beam_data::real_beam_data(Point3d end1, Point3d end2) { init(end1, end2, false, 0, 0); }

real_beam_data::real_beam_data(const real_beam_data& o)
    : CObject(), End1(o.End1), End2(o.End2), Xwidth(o.Xwidth), Ywidth(o.Ywidth), mirrored(o.mirrored)
{
}

real_beam_data& real_beam_data::operator=(const real_beam_data& o)
{
    End1 = o.End1;
    End2 = o.End2;
    Xwidth = o.Xwidth;
    Ywidth = o.Ywidth;
    mirrored = o.mirrored;
    return *this;
}

void real_beam_data::init(Point3d end1, Point3d end2, bool mirror, int xwidth, int ywidth)
{
    End1 = end1;
    // For a mirrored beam the end2 argument is ignored.
    End2 = mirror ? Mirror(end1) : end2;
    mirrored = mirror;
    Xwidth = xwidth;
    Ywidth = ywidth;
}

void real_beam_data::SyncEndPoints()
{
    if (mirrored)
        End2 = Mirror(End1);
}

void real_beam_data::GetEndPoints(Point3d*& end1, Point3d*& end2)
{
    SyncEndPoints();
    // The pointers lead to the beam's own fields, so a write through end1 does not reach End2
    // until the next sync.
    end1 = &End1;
    end2 = &End2;
}

void real_beam_data::ScaleData(double factor)
{
    End1 = End1 * factor;
    End2 = End2 * factor;
    // Truncation drops the fraction: a width of 4501 scaled by 0.5 becomes 2250.
    Xwidth = modelunits::truncate(Xwidth * factor);
    Ywidth = modelunits::truncate(Ywidth * factor);
}

void real_beam_data::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(real_beam_data));
    if (ar.IsStoring()) {
        ar << End1 << End2 << Xwidth << Ywidth << mirrored;
        return;
    }
    ar.GetObjectSchema(); // no field depends on it
    // Reading goes into a copy, so an exception partway through leaves this beam as it was.
    real_beam_data read(*this);
    ar >> read.End1 >> read.End2 >> read.Xwidth >> read.Ywidth >> read.mirrored;
    *this = read;
}
