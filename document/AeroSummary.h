// The numbers of an aerodynamic summary file (".tfa", as an operating set and the aero
// batch write it): each sail's area, reference height and height, the set's total
// area and its rows of sail settings, read back without the file's layout lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace aerosummary {

struct Sail {
    std::string name;
    std::string kind; // "MAIN", "HEAD" or "SPIN"; empty for a sail of another type
    double area = 0.0;   // m2
    double zRef = 0.0;   // the tack's height, m
    double height = 0.0; // from the tack to the head, m
};

struct Summary {
    std::string name;
    std::vector<Sail> sails;
    double totalArea = 0.0; // m2
    // One row a sail setting, in the file's column order (AWA, Heel, Lee, ...).
    std::vector<std::vector<double>> rows;
};

// The summary in text, or nothing when the text is not one (a missing component, a
// sail without its numbers, a row that is not numbers).
std::optional<Summary> Parse(const std::string& text);

} // namespace aerosummary
