// The lines of the STEP geometry and topology entities, and the string and list forms
// every entity prints.
#include "exchange/STEP_Entity.h"

#include <cstdio>

namespace {

// Cubic everywhere: a span needs four control points, and fewer are printed as four.
constexpr int kCubicPoints = 4;

// Prints a grid of entity numbers as one parenthesised list per row, (#1,#2),(#3,#4) for two rows
// of two. The caller prints the outer parentheses, and an empty grid adds nothing between them.
void WriteRows(std::FILE* file, const std::vector<std::vector<int>>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        std::fprintf(file, "%s(%s)", r == 0 ? "" : ",", STEP_Entity::ListText(rows[r]).c_str());
}

} // namespace

// Works byte by byte, so a character held in several bytes becomes one escape per byte; the byte
// 0xE9 gives \X\E9. A null text gives an empty string.
std::string STEP_Entity::Escaped(const char* text)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char* c = text ? text : ""; *c != '\0'; ++c) {
        // Unsigned, because a plain char may be negative from 0x80 up and would then index kHex
        // before its start.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\'' || byte == '\\') {
            out += static_cast<char>(byte);
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte > 0x7E) {
            out += "\\X\\";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

std::string STEP_Entity::ListText(const std::vector<int>& numbers)
{
    std::string out;
    // Holds the longest item: a comma, the number sign, eleven characters of a 32-bit int and the
    // terminator make 14.
    char item[16];
    for (size_t i = 0; i < numbers.size(); ++i) {
        std::snprintf(item, sizeof item, "%s#%d", i == 0 ? "" : ",", numbers[i]);
        out += item;
    }
    return out;
}

void Cartesian_Point::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=CARTESIAN_POINT('%s',(%.5f,%.5f,%.5f)) ;\n", m_number, EscapedName().c_str(), x, y, z);
}

void Direction::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=DIRECTION('%s',(%.5f,%.5f,%.5f)) ;\n", m_number, EscapedName().c_str(), x, y, z);
}

void STEP_Vector::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=VECTOR('%s',#%d,%.5f) ;\n", m_number, EscapedName().c_str(), direction, magnitude);
}

void Line::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=LINE('%s',#%d,#%d) ;\n", m_number, EscapedName().c_str(), point, vector);
}

// Both trims are lists of references. The flag .CARTESIAN. tells a reader to prefer the trimming
// points over parameter values, and .T. keeps the direction of the basis curve.
void Trimmed_Curve::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=TRIMMED_CURVE('',#%d,(%s),(%s),.T.,.CARTESIAN.) ;\n", m_number, basisCurve,
                 ListText(firstTrim).c_str(), ListText(secondTrim).c_str());
}

// The .T. means the parent curve is run in its own direction, so a segment that has to run
// backwards needs a parent curve built that way.
void Composite_Curve_Segment::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#%d) ;\n", m_number, parentCurve);
}

void Composite_Curve::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=COMPOSITE_CURVE('%s',(%s),.U.) ;\n", m_number, EscapedName().c_str(),
                 ListText(segments).c_str());
}

void Vertex_Point::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=VERTEX_POINT('%s',#%d) ;\n", m_number, EscapedName().c_str(), point);
}

// The degrees come from the fields and are not checked against the rows, so whoever fills the rows
// has to keep the two in step.
void Bezier_Surface::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=BEZIER_SURFACE('%s',%d,%d,(", m_number, EscapedName().c_str(), uDegree, vDegree);
    WriteRows(file, rows);
    std::fputs("),.QUADRIC_SURF.,.F.,.F.,.U.);\n", file);
}

// Both end knots count four times, which clamps a cubic to its first and last control points, and
// each of the n - 4 inner knots counts once. For n = 6 this gives (4,1,1,4), whose sum 10 is the n
// + degree + 1 a B-spline needs.
std::string B_Spline_Curve::Multiplicities(int n)
{
    std::string out = "(4";
    for (int i = 1; i <= n - kCubicPoints; ++i)
        out += ",1";
    return out + ",4)";
}

// Gives one value for each entry of Multiplicities(n), so the two loops must keep the same bounds.
// Six points make three equal spans: (0.0,0.33333,0.66667,1.0).
std::string B_Spline_Curve::Knots(int n)
{
    std::string out = "(0.0";
    char knot[32];
    // Entered only when n is above 4, so the divisor n - 3 is at least 2.
    for (int i = 1; i <= n - kCubicPoints; ++i) {
        std::snprintf(knot, sizeof knot, ",%.5f", static_cast<double>(i) / (n - 3));
        out += knot;
    }
    return out + ",1.0)";
}

// The knots assume a cubic whatever degree holds, so degree has to stay 3. They fit the printed
// list from four control points up.
void B_Spline_Curve::Write(std::FILE* file)
{
    const int n = static_cast<int>(controlPoints.size());
    std::fprintf(file, "#%d=B_SPLINE_CURVE_WITH_KNOTS('%s',%d,(%s),.UNSPECIFIED.,.F.,.U.,%s,%s,.UNSPECIFIED.);\n",
                 m_number, EscapedName().c_str(), degree, ListText(controlPoints).c_str(),
                 Multiplicities(n).c_str(), Knots(n).c_str());
}

void B_Spline_Surface::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=B_SPLINE_SURFACE_WITH_KNOTS('%s',%d,%d,(", m_number, EscapedName().c_str(), degree,
                 degree);
    WriteRows(file, rows);
    // uUpper is the index of the last row, set by the constructor and not counted from rows, so
    // rows must hold uUpper + 1 entries. Across, degree + 1 = 4 points give the single span (4,4)
    // with knots (0.0,1.0).
    const int uPoints = uUpper + 1;
    const int vPoints = degree + 1;
    std::fprintf(file, "),.UNSPECIFIED.,.F.,.F.,.U.,%s,%s,%s,%s,.UNSPECIFIED.);\n",
                 B_Spline_Curve::Multiplicities(uPoints).c_str(), B_Spline_Curve::Multiplicities(vPoints).c_str(),
                 B_Spline_Curve::Knots(uPoints).c_str(), B_Spline_Curve::Knots(vPoints).c_str());
}

// With .T. the curve has to run from startVertex to endVertex.
void Edge_Curve::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=EDGE_CURVE('',#%d,#%d,#%d,.T.);\n", m_number, startVertex, endVertex, curve);
}

// The asterisks stand for the start and end vertices, which the standard derives from the
// referenced edge; .T. uses that edge in its own direction.
void Oriented_Edge::Write(std::FILE* file) { std::fprintf(file, "#%d=ORIENTED_EDGE('',*,*,#%d,.T.);\n", m_number, edge); }

// The edges are printed in list order, and a valid loop needs each one to end where the next
// begins.
void Edge_Loop::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=EDGE_LOOP('%s',(%s));\n", m_number, EscapedName().c_str(), ListText(edges).c_str());
}

void Face_Outer_Bound::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=FACE_OUTER_BOUND('',#%d,.T.);\n", m_number, loop);
}

// The .T. says that the face's normal agrees with the surface's own, so the order of the surface's
// control points decides which side is the front.
void Advanced_Face::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=ADVANCED_FACE('%s',(%s), #%d,.T.);\n", m_number, EscapedName().c_str(),
                 ListText(bounds).c_str(), surface);
}

void Open_Shell::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=OPEN_SHELL('%s',(%s));\n", m_number, EscapedName().c_str(), ListText(faces).c_str());
}

void Shell_Based_Surface_Model::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=SHELL_BASED_SURFACE_MODEL('%s',(#%d));\n", m_number, EscapedName().c_str(), shell);
}
