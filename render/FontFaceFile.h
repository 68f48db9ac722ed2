// Where an installed face is found: the OpenGL view's character sets take their glyphs
// from it, and the tests that lay out text find theirs the same way.
#pragma once

#include <string>

// The file of the installed face that best matches the family, weight and slant (through
// fontconfig); empty when none matches.
std::string FontFaceFile(const std::string& family, int weight, bool italic);
