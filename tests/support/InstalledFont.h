// A face installed on the machine, found through fontconfig as the OpenGL view finds
// the faces of its character sets, for the tests that lay out text.
#pragma once

#include <string>

namespace testsupport {

// The file of the installed face that best matches the family ("sans-serif" by
// default); empty when fontconfig is missing or no face is installed.
std::string InstalledFontFile(const char* family = "sans-serif");

} // namespace testsupport
