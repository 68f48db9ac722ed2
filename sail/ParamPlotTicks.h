// How the section parameter plots tick their value axes: a tick every 40 pixels
// labelled with the value it falls on, as the design editor draws them, or, while a
// RoundPlotTicks lives on the drawing thread (a report's picture, read rather than
// edited), at round values (1, 2 or 5 times a power of ten) written with only the
// digits they need, and a quick editor's axes stand each label on its tick.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace paramplots {

class RoundPlotTicks {
public:
    RoundPlotTicks();
    ~RoundPlotTicks();
    RoundPlotTicks(const RoundPlotTicks&) = delete;
    RoundPlotTicks& operator=(const RoundPlotTicks&) = delete;

    // Whether one lives on this thread.
    static bool On();
};

// A tick of a quick editor's value axis: where it stands, in the plot's values, and its
// label.
struct ValueTick {
    double value;
    std::string label;
};
// The ticks of a quick editor's value axis from 0 up to `maximum` (the plot's values;
// none for a maximum that is not above 0). `shown` gives the value a label shows (a
// length in display units). The editor ticks the fifths of the maximum, labelled to two
// decimals; while a RoundPlotTicks lives, the ticks go by the round step that gives at
// least four of them up to the maximum, labelled with only the digits the step needs.
std::vector<ValueTick> QuickAxisTicks(double maximum, const std::function<double(double)>& shown);

} // namespace paramplots
