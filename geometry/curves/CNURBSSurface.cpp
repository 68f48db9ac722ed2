// The NURBS surface: initialisation, its archive, evaluation and tessellation through
// the polynomial basis in u and v, searches, measures, control-net transforms and its
// OpenGL and GLU drawing.
#include "geometry/curves/CNURBSSurface.h"

#include "geometry/GeomUtil.h"
#include "geometry/detail/NURBSArchive.h"
#include "geometry/detail/NURBSControlNet.h"
#include "geometry/detail/NURBSQueries.h"
#include "geometry/NewArray.h"
#include "geometry/detail/PolylineWalk.h"
#include "platform/Archive.h"
#include "platform/Rand.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

// Keeps a net of homogeneous control points with separate knots, degrees and coefficient tables
// for u and v, and evaluates the surface as a tensor product. Init and loading both finish with
// RebuildBasis, which renews the tables and marks the samples stale. Evaluation folds the net
// along u in PartialSums, then along v in Combine, which also divides by the weight;
// TessellateSurface runs the same two steps over a grid and stores points and normals. DrawGL
// draws that stored grid, so it needs an earlier TessellateSurface, whereas DrawGLU hands the
// knots and the net to GLU. Searches and edge lines go through an evaluator adapter.
IMPLEMENT_SERIAL(CNURBSSurface, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// Length of the basis and partial-sum arrays on the stack. Init refuses higher degrees, which
// keeps order within this bound.
constexpr int kNurbsSurfaceMaxOrder = nurbsbasis::kMaxDegree + 1;
// The first schema that stores the colour.
constexpr UINT kSchemaWithColour = 2;
// The area is measured on a fixed grid, whatever the surface's own tessellation.
constexpr int kAreaSteps = 20;
// Points of the luff polyline whose length is the luff length.
constexpr int kLuffSamples = 100;
// The control points' dots: size in pixels, and the bound of each random colour byte.
constexpr float kControlPointSize = 3.0f;
constexpr int kControlColourRange = 250;

class SurfaceEvaluator : public nurbsqueries::Evaluator {
public:
    // Reads both knot widths once and keeps only a reference to the surface, so it is meant for a
    // single query on a surface that does not change meanwhile.
    explicit SurfaceEvaluator(const CNURBSSurface& surface)
        : m_surface(surface), m_widthU(nurbsbasis::KnotWidth(surface.GetUKnots(), surface.GetDegreeU())),
          m_widthV(nurbsbasis::KnotWidth(surface.GetVKnots(), surface.GetDegreeV()))
    {
    }
    Point3d At(double u, double v, Point3d& Cu, Point3d& Cv) const override
    {
        const Point3d c = m_surface.Evaluate(u, v, Cu, Cv);
        // Evaluate differentiates by the knot values; multiplying by the knot widths gives
        // derivatives by unit u and v, which is what a search stepping in unit parameters needs.
        Cu *= m_widthU;
        Cv *= m_widthV;
        return c;
    }

private:
    const CNURBSSurface& m_surface;
    double m_widthU;
    double m_widthV;
};

// A null net is accepted only when it has no points. The product is taken in long long because
// 50000 by 50000 gives 2500000000, beyond the range of a 32-bit int.
bool ValidArguments(const void* cp, int pU, int pV, int nU, int nV)
{
    if (pU < 0 || pV < 0 || pU > nurbsbasis::kMaxDegree || pV > nurbsbasis::kMaxDegree || nU < 0 || nV < 0)
        return false;
    return cp != nullptr || static_cast<long long>(nU) * nV == 0;
}

} // namespace

CNURBSSurface::CNURBSSurface()
{
    colour = colourRef(0.3f, 0.1f, 0.8f);
    colour.a = 0.45f;
}

CNURBSSurface::~CNURBSSurface() = default;

// Rejects bad arguments before the first assignment, so a refused call leaves the surface
// untouched. The net runs fastest along v: point (i, j) is at i * nV + j.
void CNURBSSurface::Init(const Point4d* cp, int pU, int pV, int nU, int nV, const float* uKnots_,
                         const float* vKnots_)
{
    if (!ValidArguments(cp, pU, pV, nU, nV))
        return;
    degreeU = pU;
    degreeV = pV;
    orderU = pU + 1;
    orderV = pV + 1;
    controlPointCountU = nU;
    controlPointCountV = nV;
    knotCountU = nU + orderU;
    knotCountV = nV + orderV;
    const size_t count = static_cast<size_t>(nU) * static_cast<size_t>(nV);
    // With an empty net cp may be null, so no pointer range is formed from it.
    if (count > 0)
        controlPoints.assign(cp, cp + count);
    else
        controlPoints.clear();
    if (uKnots_)
        uKnots.assign(uKnots_, uKnots_ + knotCountU);
    else
        uKnots = nurbsbasis::DefaultKnots(nU, orderU);
    if (vKnots_)
        vKnots.assign(vKnots_, vKnots_ + knotCountV);
    else
        vKnots = nurbsbasis::DefaultKnots(nV, orderV);
    RebuildBasis();
}

void CNURBSSurface::Init(const double* cp, int pU, int pV, int nU, int nV, const float* uKnots_,
                         const float* vKnots_)
{
    // Tested here as well as in the other Init, because the vector is sized first and a negative
    // count cast to size_t would ask for a huge allocation.
    if (!ValidArguments(cp, pU, pV, nU, nV))
        return;
    std::vector<Point4d> points(static_cast<size_t>(nU) * static_cast<size_t>(nV));
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = Point4d(cp[4 * i], cp[4 * i + 1], cp[4 * i + 2], cp[4 * i + 3]);
    Init(points.data(), pU, pV, nU, nV, uKnots_, vKnots_);
}

// Must follow every change of knots, degree or point counts. The two directions are built
// independently, and clearing samplesCurrent keeps tables of an old order from being read with a
// new one.
void CNURBSSurface::RebuildBasis()
{
    uCoefficients = nurbsbasis::BuildCoefficients(uKnots, degreeU, controlPointCountU);
    vCoefficients = nurbsbasis::BuildCoefficients(vKnots, degreeV, controlPointCountV);
    nonEmptySpansU = nurbsbasis::CountNonEmptySpans(uKnots);
    nonEmptySpansV = nurbsbasis::CountNonEmptySpans(vKnots);
    samplesCurrent = false;
}

// Fields are read in exactly the order they are written: counts, degrees, net, u knots, v knots,
// colour.
void CNURBSSurface::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CNURBSSurface));
    if (ar.IsStoring()) {
        ar << controlPointCountU << controlPointCountV << degreeU << degreeV;
        nurbsarchive::WriteControlPoints(ar, controlPoints);
        nurbsarchive::WriteKnots(ar, uKnots);
        nurbsarchive::WriteKnots(ar, vKnots);
        nurbsarchive::WriteColour(ar, colour);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int nU = 0;
    int nV = 0;
    int pU = 0;
    int pV = 0;
    ar >> nU >> nV >> pU >> pV;
    // Everything is read and checked before the surface changes, so a damaged archive
    // leaves the surface as it was.
    std::vector<Point4d> points = nurbsarchive::ReadControlPoints(ar);
    // The signs are tested on their own because two negative counts have a positive product: -2
    // and -3 would otherwise match a net of 6 points.
    if (nU < 0 || nV < 0 || static_cast<long long>(points.size()) != static_cast<long long>(nU) * nV)
        nurbsarchive::ThrowInconsistent(ar);
    std::vector<float> loadedU = nurbsarchive::ReadKnots(ar);
    std::vector<float> loadedV = nurbsarchive::ReadKnots(ar);
    if (!nurbsbasis::IsConsistent(pU, nU, static_cast<long long>(loadedU.size())) ||
        !nurbsbasis::IsConsistent(pV, nV, static_cast<long long>(loadedV.size())))
        nurbsarchive::ThrowInconsistent(ar);
    // An archive of the first schema has no colour, so the surface keeps the one it already had.
    colourRef loadedColour = colour;
    // The schema is -1 when the archive does not know it. As an unsigned value that is the largest
    // number and would pass the second comparison, so it is excluded first.
    if (schema != static_cast<UINT>(-1) && schema >= kSchemaWithColour)
        loadedColour = nurbsarchive::ReadColour(ar);

    controlPoints = std::move(points);
    uKnots = std::move(loadedU);
    vKnots = std::move(loadedV);
    colour = loadedColour;
    controlPointCountU = nU;
    controlPointCountV = nV;
    degreeU = pU;
    degreeV = pV;
    orderU = pU + 1;
    orderV = pV + 1;
    knotCountU = static_cast<int>(uKnots.size());
    knotCountV = static_cast<int>(vKnots.size());
    RebuildBasis();
}

// Takes a knot value, not unit u; Evaluate converts with KnotParameter beforehand.
int CNURBSSurface::GetUKnotSpan(double t) const { return nurbsbasis::FindSpan(uKnots, degreeU, t, degreeU); }

int CNURBSSurface::GetVKnotSpan(double t) const { return nurbsbasis::FindSpan(vKnots, degreeV, t, degreeV); }

// Folds the net along u for each of the orderV control columns that act on span sv: S gets the
// sums with the basis values, T those with the u derivatives. With both degrees 3, 16 control
// points become 4 sums in S and 4 in T. No v basis value enters, so the result can serve every v
// in the same span.
void CNURBSSurface::PartialSums(int su, int sv, const float* Nu, const float* dNu, Point4d* S, Point4d* T) const
{
    for (int k = 0; k < orderV; ++k) {
        Point4d s;
        Point4d t;
        const int j = sv - degreeV + k;
        for (int i = 0; i < orderU; ++i) {
            const Point4d& P = ControlPoint(su - degreeU + i, j);
            s += P * static_cast<double>(Nu[i]);
            t += P * static_cast<double>(dNu[i]);
        }
        S[k] = s;
        T[k] = t;
    }
}

// Finishes the sums along v. The point and the v derivative come from S, the u derivative from T,
// because T already carries the differentiated u basis.
Point3d CNURBSSurface::Combine(const Point4d* S, const Point4d* T, const float* Nv, const float* dNv, Point3d& Cu,
                               Point3d& Cv) const
{
    Point4d A;
    Point4d Au;
    Point4d Av;
    for (int k = 0; k < orderV; ++k) {
        A += S[k] * static_cast<double>(Nv[k]);
        Au += T[k] * static_cast<double>(Nv[k]);
        Av += S[k] * static_cast<double>(dNv[k]);
    }
    // The reciprocal of the weight is rounded to float, as stored shapes were made so.
    const double r = static_cast<float>(1.0 / A.w);
    const Point3d c(A.x * r, A.y * r, A.z * r);
    // Quotient rule on homogeneous sums: if Au.x is 6, Au.w is 1, c.x is 2 and r is 0.5, then Cu.x
    // is (6 - 2 * 1) * 0.5 = 2. Without the weight term the slopes would be wrong wherever the
    // weight varies.
    Cu = Point3d((Au.x - c.x * Au.w) * r, (Au.y - c.y * Au.w) * r, (Au.z - c.z * Au.w) * r);
    Cv = Point3d((Av.x - c.x * Av.w) * r, (Av.y - c.y * Av.w) * r, (Av.z - c.z * Av.w) * r);
    return c;
}

Point3d CNURBSSurface::Evaluate(double u, double v) const
{
    Point3d cu;
    Point3d cv;
    return Evaluate(u, v, cu, cv);
}

Point3d CNURBSSurface::Evaluate(double u, double v, Point3d& Cu, Point3d& Cv) const
{
    // Cleared first, so a surface that cannot be evaluated reports zero derivatives along with the
    // zero point.
    Cu = Point3d();
    Cv = Point3d();
    if (!CanEvaluate())
        return Point3d();
    const float tu = nurbsbasis::KnotParameter(uKnots, degreeU, u);
    const float tv = nurbsbasis::KnotParameter(vKnots, degreeV, v);
    const int su = GetUKnotSpan(tu);
    const int sv = GetVKnotSpan(tv);
    float Nu[kNurbsSurfaceMaxOrder];
    float dNu[kNurbsSurfaceMaxOrder];
    float Nv[kNurbsSurfaceMaxOrder];
    float dNv[kNurbsSurfaceMaxOrder];
    nurbsbasis::EvaluateBasis(uCoefficients, degreeU, su, tu, Nu, dNu);
    nurbsbasis::EvaluateBasis(vCoefficients, degreeV, sv, tv, Nv, dNv);
    Point4d S[kNurbsSurfaceMaxOrder];
    Point4d T[kNurbsSurfaceMaxOrder];
    PartialSums(su, sv, Nu, dNu, S, T);
    return Combine(S, T, Nv, dNv, Cu, Cv);
}

// The counts are remembered for more than this test: FillMissingNormals and DrawGL work out the
// grid size from them.
void CNURBSSurface::SetTessellations(int nu, int nv)
{
    if (nu == tessellationsU && nv == tessellationsV && samplesCurrent)
        return;
    tessellationsU = nu;
    tessellationsV = nv;
    nurbsbasis::BuildSamples(uKnots, uCoefficients, degreeU, nu, uSamples);
    nurbsbasis::BuildSamples(vKnots, vCoefficients, degreeV, nv, vSamples);
    samplesCurrent = true;
}

// Fills a grid of (nu + 1) by (nv + 1) points and unit normals, v running fastest; 20 by 20 steps
// give 441 points. A refused call keeps the previous grid.
void CNURBSSurface::TessellateSurface(int nu, int nv)
{
    if (nu < 1 || nv < 1 || !CanEvaluate())
        return;
    SetTessellations(nu, nv);
    const size_t rows = static_cast<size_t>(nu) + 1;
    const size_t columns = static_cast<size_t>(nv) + 1;
    tessellatedPoints.resize(rows * columns);
    tessellatedNormals.resize(rows * columns);
    std::vector<bool> missing(rows * columns, false);
    Point4d S[kNurbsSurfaceMaxOrder];
    Point4d T[kNurbsSurfaceMaxOrder];
    for (size_t a = 0; a < rows; ++a) {
        const int su = uSamples.spans[a];
        const float* Nu = &uSamples.values[a * orderU];
        const float* dNu = &uSamples.derivatives[a * orderU];
        int sumsSpan = -1; // the partial sums hold this v span of this u sample
        for (size_t b = 0; b < columns; ++b) {
            const int sv = vSamples.spans[b];
            // Neighbouring v samples often share a span, and then the u sums are reused. If 21
            // samples cross two spans in order, PartialSums runs twice per row instead of 21
            // times.
            if (sv != sumsSpan) {
                PartialSums(su, sv, Nu, dNu, S, T);
                sumsSpan = sv;
            }
            Point3d cu;
            Point3d cv;
            const size_t at = a * columns + b;
            tessellatedPoints[at] =
                Combine(S, T, &vSamples.values[b * orderV], &vSamples.derivatives[b * orderV], cu, cv);
            const Point3d n = cu.cross_prod(cv);
            const double length = n.norm();
            // The cross product vanishes where a derivative is zero, as on an edge drawn together
            // to one point, or where both derivatives are parallel. A NaN length fails the first
            // test and an infinite one the second.
            if (length > 0.0 && std::isfinite(length)) {
                tessellatedNormals[at] = n / length;
            } else {
                tessellatedNormals[at] = Point3d();
                missing[at] = true;
            }
        }
    }
    // Runs after the whole grid is done, because a gap may take its normal from a later row.
    FillMissingNormals(missing);
}

// Gives each gap the nearest given normal, first along u in the same column, then along v in the
// same row. At equal distance the lower index wins: with row 5 missing and rows 4 and 6 given, row
// 4 is used. A gap with no given normal in its row or column keeps the zero vector.
void CNURBSSurface::FillMissingNormals(const std::vector<bool>& missing)
{
    const int rows = tessellationsU + 1;
    const int columns = tessellationsV + 1;
    auto index = [columns](int a, int b) { return static_cast<size_t>(a) * columns + b; };
    // Only normals the surface itself gave are copied, never filled ones.
    const std::vector<Point3d> given = tessellatedNormals;
    for (int a = 0; a < rows; ++a) {
        for (int b = 0; b < columns; ++b) {
            if (!missing[index(a, b)])
                continue;
            bool found = false;
            for (int d = 1; d < rows && !found; ++d) {
                for (int other : {a - d, a + d}) {
                    if (other >= 0 && other < rows && !missing[index(other, b)]) {
                        tessellatedNormals[index(a, b)] = given[index(other, b)];
                        // The break leaves only the loop over the two sides; this flag ends the
                        // search by distance and also keeps the v search from starting.
                        found = true;
                        break;
                    }
                }
            }
            for (int d = 1; d < columns && !found; ++d) {
                for (int other : {b - d, b + d}) {
                    if (other >= 0 && other < columns && !missing[index(a, other)]) {
                        tessellatedNormals[index(a, b)] = given[index(a, other)];
                        found = true;
                        break;
                    }
                }
            }
        }
    }
}

bool CNURBSSurface::PointAtXZ(Point3d& p) const { return nurbsqueries::PointAtXZ(SurfaceEvaluator(*this), p, false); }

bool CNURBSSurface::PointAtX(Point3d& p, double u) const
{
    return nurbsqueries::PointAtX(SurfaceEvaluator(*this), p, u);
}

bool CNURBSSurface::PointAtZ(Point3d& p, double v) const
{
    return nurbsqueries::PointAtZ(SurfaceEvaluator(*this), p, v);
}

Point3d* CNURBSSurface::GetSurfacePoints(Point3d a, Point3d b, int n) const
{
    return newarray::CopyOrNull(nurbsqueries::SurfacePoints(SurfaceEvaluator(*this), a, b, n, false));
}

Point3d* CNURBSSurface::GetSurfacePoints(Point3d a, Point3d b, int n, double u) const
{
    return newarray::CopyOrNull(nurbsqueries::SurfacePointsAtU(SurfaceEvaluator(*this), a, b, n, u));
}

Point3d* CNURBSSurface::GetVerticalSurfacePoints(Point3d a, Point3d b, int n, double v) const
{
    return newarray::CopyOrNull(nurbsqueries::VerticalSurfacePoints(SurfaceEvaluator(*this), a, b, n, v));
}

Point3d* CNURBSSurface::GetMesh(int nAcross, int nUp) const
{
    return newarray::CopyOrNull(nurbsqueries::Mesh(SurfaceEvaluator(*this), nAcross, nUp, false));
}

Point3d* CNURBSSurface::EvaluateLeft(int n) const
{
    // The flag true lets u run while v stays at the given value; false lets v run at a fixed u.
    // This is therefore the v = 0 edge.
    return newarray::CopyOrNull(nurbsqueries::IsoLine(SurfaceEvaluator(*this), n, true, 0.0));
}

Point3d* CNURBSSurface::EvaluateRight(int n) const
{
    return newarray::CopyOrNull(nurbsqueries::IsoLine(SurfaceEvaluator(*this), n, true, 1.0));
}

Point3d* CNURBSSurface::EvaluateBase(int n) const
{
    return newarray::CopyOrNull(nurbsqueries::IsoLine(SurfaceEvaluator(*this), n, false, 0.0));
}

Point3d* CNURBSSurface::EvaluateTop(int n) const
{
    return newarray::CopyOrNull(nurbsqueries::IsoLine(SurfaceEvaluator(*this), n, false, 1.0));
}

// The four corners fix the directions: u goes from the foot at 0 to the head at 1, v from the
// forward edge at 0 to the aft edge at 1.
Point3d CNURBSSurface::GetTack() const { return Evaluate(0.0, 0.0); }

Point3d CNURBSSurface::GetClew() const { return Evaluate(0.0, 1.0); }

Point3d CNURBSSurface::GetHeadFwd() const { return Evaluate(1.0, 0.0); }

Point3d CNURBSSurface::GetHeadAft() const { return Evaluate(1.0, 1.0); }

// Measures the v = 0 edge, from tack to forward head corner, as 99 straight chords between 100
// points. Chords cut across a bend, so a curved luff comes out slightly short.
double CNURBSSurface::GetLuffCurveLength() const
{
    const std::vector<Point3d> luff = nurbsqueries::IsoLine(SurfaceEvaluator(*this), kLuffSamples, true, 0.0);
    return polylinewalk::SumLength(luff.data(), static_cast<int>(luff.size()));
}

double CNURBSSurface::GetSurfaceArea() const
{
    if (!CanEvaluate())
        return 0.0;
    // A separate surface is tessellated because this method is const and the caller's own grid,
    // which DrawGL uses, must not change.
    CNURBSSurface grid;
    grid.Init(controlPoints.data(), degreeU, degreeV, controlPointCountU, controlPointCountV, uKnots.data(),
              vKnots.data());
    grid.TessellateSurface(kAreaSteps, kAreaSteps);
    const std::vector<Point3d>& p = grid.tessellatedPoints;
    // Init and TessellateSurface return silently on refusal, so the size shows whether the 21 by
    // 21 grid was really made before it is indexed.
    if (p.size() != static_cast<size_t>(kAreaSteps + 1) * (kAreaSteps + 1))
        return 0.0;
    auto at = [&p](int a, int b) -> const Point3d& { return p[static_cast<size_t>(a) * (kAreaSteps + 1) + b]; };
    double area = 0.0;
    for (int a = 0; a < kAreaSteps; ++a) {
        for (int b = 0; b < kAreaSteps; ++b) {
            // Each cell is split along the diagonal from (a, b + 1) to (a + 1, b). Its four
            // corners need not lie in one plane, so two triangles are summed, 800 over the 400
            // cells.
            area += GeomUtil::TriArea(at(a, b), at(a, b + 1), at(a + 1, b));
            area += GeomUtil::TriArea(at(a + 1, b), at(a, b + 1), at(a + 1, b + 1));
        }
    }
    return area;
}

// Moving control points leaves knots and basis valid, so nothing is rebuilt. The stored grid is
// not moved with them: after this, the other RotateCP or MoveCP, TessellateSurface must run again
// before DrawGL shows the change.
void CNURBSSurface::RotateCP(MyMatrix& m) { nurbscontrolnet::Transform(controlPoints, m); }

void CNURBSSurface::RotateCP(double angle, Point3d direction, Point3d origin)
{
    nurbscontrolnet::Rotate(controlPoints, angle, direction, origin);
}

void CNURBSSurface::MoveCP(Point3d d) { nurbscontrolnet::Move(controlPoints, d); }

void CNURBSSurface::SetColour(double r, double g, double b, double a)
{
    colour = colourRef(r, g, b);
    colour.a = static_cast<float>(a);
}

void CNURBSSurface::DrawGL(bool showControlPoints, bool wireframe)
{
    const size_t rows = static_cast<size_t>(tessellationsU) + 1;
    const size_t columns = static_cast<size_t>(tessellationsV) + 1;
    // Nothing is drawn unless the stored grid matches the current step counts, which keeps every
    // index below within both arrays.
    if (tessellatedPoints.empty() || tessellatedPoints.size() != rows * columns)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // The tracked material parameters are chosen before tracking is enabled, so the current colour
    // cannot reach other parameters in between.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    colour.GLColor();
    // One strip joins rows a and a + 1, taking a vertex from each in turn; 21 columns give 42
    // vertices and 20 quads. The last row only closes the strip before it.
    for (size_t a = 0; a + 1 < rows; ++a) {
        glBegin(GL_QUAD_STRIP);
        for (size_t b = 0; b < columns; ++b) {
            for (size_t row : {a, a + 1}) {
                const Point3d& n = tessellatedNormals[row * columns + b];
                // OpenGL attaches the current normal to a vertex when the vertex is issued, so the
                // normal has to come first.
                glNormal3d(n.x, n.y, n.z);
                tessellatedPoints[row * columns + b].GLVertex();
            }
        }
        glEnd();
    }
    if (showControlPoints) {
        glPointSize(kControlPointSize);
        for (int i = 0; i < controlPointCountU; ++i) {
            // Drawn blue, green, red, so a seeded run colours the rows as it always has.
            const int blue = platform::rand() % kControlColourRange;
            const int green = platform::rand() % kControlColourRange;
            const int red = platform::rand() % kControlColourRange;
            glColor3ub(static_cast<GLubyte>(red), static_cast<GLubyte>(green), static_cast<GLubyte>(blue));
            glBegin(GL_POINTS);
            for (int j = 0; j < controlPointCountV; ++j) {
                // The point itself, not its weighted form, so rational nets show where
                // their control points are.
                const Point4d& cp = ControlPoint(i, j);
                // A zero weight cannot be divided by; such a point is drawn at its stored
                // coordinates.
                const double w = cp.w != 0.0 ? cp.w : 1.0;
                glVertex3d(cp.x / w, cp.y / w, cp.z / w);
            }
            glEnd();
        }
    }
    // The matrix stack does not save the polygon mode, so filling is restored by hand. It is set
    // whatever the mode was before the call.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopMatrix();
}

void CNURBSSurface::DrawGLU()
{
    if (!CanEvaluate())
        return;
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat ambientDiffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ambientDiffuse);
    glEnable(GL_MAP2_VERTEX_4);
    // No normals are passed to GLU; OpenGL derives them from the evaluated surface, and
    // GL_NORMALIZE brings them to unit length for lighting.
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);

    GLUnurbs* renderer = gluNewNurbsRenderer();
    // Leaves before glPushMatrix, so the matrix stack stays balanced when no renderer can be
    // created.
    if (!renderer)
        return;
    gluNurbsProperty(renderer, GLU_SAMPLING_METHOD, GLU_DOMAIN_DISTANCE);
    // With domain-distance sampling the steps count samples per unit of knot value, not per
    // surface. At 20 tessellations the step is 21, so knots spanning 0 to 1 get about 21 samples
    // and knots spanning 0 to 4 about 84.
    gluNurbsProperty(renderer, GLU_U_STEP, static_cast<GLfloat>(tessellationsU + 1));
    gluNurbsProperty(renderer, GLU_V_STEP, static_cast<GLfloat>(tessellationsV + 1));

    // GLU takes non-const float arrays: copies, the control points as stored (x, y, z, w).
    std::vector<GLfloat> u(uKnots.begin(), uKnots.end());
    std::vector<GLfloat> v(vKnots.begin(), vKnots.end());
    std::vector<GLfloat> net;
    net.reserve(controlPoints.size() * 4);
    for (const Point4d& p : controlPoints) {
        net.push_back(static_cast<GLfloat>(p.x));
        net.push_back(static_cast<GLfloat>(p.y));
        net.push_back(static_cast<GLfloat>(p.z));
        net.push_back(static_cast<GLfloat>(p.w));
    }
    glPushMatrix();
    gluBeginSurface(renderer);
    // Strides are counted in floats: the next v point is 4 further on, the next u point a whole
    // run of v points. With 5 points along v the u stride is 20.
    gluNurbsSurface(renderer, orderU + controlPointCountU, u.data(), orderV + controlPointCountV, v.data(),
                    4 * controlPointCountV, 4, net.data(), orderU, orderV, GL_MAP2_VERTEX_4);
    gluEndSurface(renderer);
    glPopMatrix();
    gluDeleteNurbsRenderer(renderer);
}
