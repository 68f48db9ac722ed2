// Only this file is compiled with the source tree's path, so that a compiler cache serves
// every other bench file to any clone of the tree.
#include "BenchExampleData.h"

std::string BenchExampleFile(const char* name) { return std::string(QUORR_BENCH_EXAMPLE_DATA) + "/" + name; }
