// The text of ASCII STL files as the writers write it (CR LF line ends): one facet's
// lines, and the vertices a file holds, for the tests that prove the STL exports.
#pragma once

#include "geometry/Point3d.h"

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// One facet: its normal and three vertices as the writers format them ("x y z").
inline std::string StlFacet(const char* normal, const char* a, const char* b, const char* c)
{
    return std::string("facet normal ") + normal + "\r\n\touter loop\r\n\t\tvertex " + a + "\r\n\t\tvertex " + b +
           "\r\n\t\tvertex " + c + "\r\n\tendloop\r\nendfacet\r\n";
}

// The vertices of an STL text, in order.
inline std::vector<Point3d> StlVertices(const std::string& text)
{
    std::vector<Point3d> vertices;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        if (word == "vertex") {
            Point3d p;
            in >> p.x >> p.y >> p.z;
            vertices.push_back(p);
        }
    return vertices;
}

} // namespace testsupport
