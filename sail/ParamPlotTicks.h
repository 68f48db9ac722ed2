// How the section parameter plots tick their value axes: a tick every 40 pixels
// labelled with the value it falls on, as the design editor draws them, or, while a
// RoundPlotTicks lives on the drawing thread (a report's picture, read rather than
// edited), at round values (1, 2 or 5 times a power of ten) written with only the
// digits they need.
#pragma once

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

} // namespace paramplots
