// Pictures placed on the reference main by absolute values, as the picture tests set
// them up, and their grids read back.
#pragma once

#include "ReferenceDesigns.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailImage.h"

#include <memory>
#include <vector>

namespace mainpictures {

struct MainPictures {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);

    // Absolute placement: luff position and offset, half-extents.
    std::unique_ptr<CSailImage> Picture(int luffPos, int offset, int width, int height, double angle = 0.0)
    {
        auto picture = std::make_unique<CSailImage>(true, luffPos, offset, CString("I"));
        picture->SetSail(main.get());
        picture->SetPlacementAbsolute(luffPos, offset, width, height);
        picture->SetAngle(angle);
        return picture;
    }
    // The front or back grid, built first when the picture is dirty; empty without one.
    std::vector<Point3i> Grid(CSailImage& picture, bool back, int& columns, int& rows)
    {
        Point3i* grid = picture.GetGrid(columns, rows, back, main.get());
        return grid != nullptr ? std::vector<Point3i>(grid, grid + columns * rows) : std::vector<Point3i>();
    }
};

} // namespace mainpictures
