// The example data the demonstration reads (examples/data), for the benches that set a
// case up as the demonstration does.
#pragma once

#include <string>

// The path of the example data file of that name.
std::string BenchExampleFile(const char* name);
