// What the two front ends over a legacy design file share: opening the file into a
// main or headsail document by its name, the unit conversions between the legacy
// inches and model units, and the grid of surface points sampled from the sail.
#pragma once

#include "geometry/Point3d.h"
#include "legacy/curves/LegacyPoints.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class CArchive;
class CBrel6Doc;

namespace legacydesign {

// The grid a loaded design is sampled into: rows from the foot to the head, points
// per row from the leech to the luff.
inline constexpr int kMeshRows = 20;
inline constexpr int kMeshColumns = 10;

// A headsail document for ".gnd"/".GND" anywhere past the path's first character,
// else a main document for ".mnd"/".MND", else none (mainFlag then stays as given).
std::unique_ptr<CBrel6Doc> NewDocumentFor(const CString& path, int& mainFlag);

// Opens the file and reads the document its name chooses; the document is given the
// file's path so that its rig file is found beside it. Null when the name chooses
// none. File and archive errors propagate.
std::unique_ptr<CBrel6Doc> LoadDesignFile(const CString& path, int& mainFlag);

// Runs the legacy sail's computation when the document holds a sail.
void InitialiseSail(CBrel6Doc* doc);

// Inches to model units and back, scaling alone (the axes are the same).
Point3d ToAP(const point3d& p);
point3d ToBrel(const Point3d& p);

// rows by columns surface points (element column + row * columns) in model units,
// lift added to every z: row 0 the foot resampled by chord length, each later row
// from the leech at its height fraction to the luff point at the same fraction.
// Empty when the document has no sail or the sail has no edges to sample.
std::vector<Point3d> BuildMeshGrid(CBrel6Doc* doc, int rows, int columns, double lift);

} // namespace legacydesign
