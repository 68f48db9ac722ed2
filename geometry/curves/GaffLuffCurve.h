// The luff of a gaff sail: smooth from the tack up to the throat, where the luff meets
// the gaff, and from the throat up to the head, with a corner at the throat.
#pragma once

#include "geometry/curves/LuffCurve.h"

class BezierChain;

class GaffLuffCurve : public LuffCurve {
public:
    GaffLuffCurve();
    // Copies the points; nothing is built until the throat is set.
    GaffLuffCurve(Point3i* pts, int n);
    ~GaffLuffCurve() override;

    // The throat becomes the last point equal to p (unchanged when none is); then
    // the luff is rebuilt. Returns the throat index.
    int SetSplitPoint(Point3i p) override;
    // direction < 0: the luff from the tack up to the throat, walked back from the
    // throat to arc length `length`; otherwise from the throat up toward the head.
    // length <= 0 gives the whole part. Null while no throat is set.
    Point3i* GetPointsFromThroat(int direction, double length, int& n) override;
    // Two chains meeting at the throat, each smooth, with a corner between them.
    // Nothing changes while the throat is the tack.
    void ReBuild() override;

    int GetThroatIndex() const { return throatIndex; }

private:
    // The intermediates below the throat; those go to the lower chain.
    int intermediates_below_throat() const;
    void build_part(BezierChain& chain, bool lower) const;

    int throatIndex = 0;
};
