// Reading one panel of a cutting file: edge and detail records in the dialect of the
// program that wrote the file, and the cutting of a one-outline panel into its four
// edges at the outline's corners.
#include "cutting/import/DAZPanel2d.h"
#include "geometry/ModelRounding.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <cmath>
#include <istream>
#include <limits>
#include <string>

namespace {

// Reads one panel from the stream, from its header line to the line holding "0", and fills the
// four 2D edges and the list of details. LoadFromFile picks the reading by producer: some files
// give four edge records, others one outline that is gathered in m_bottom2d and then cut up by
// splitEdgePoints. Edge and detail records share the same header layout, so an edge reader that
// meets another pen rewinds and leaves the record to readDetail. The records must be read in file
// order, because each reader starts where the one before it stopped.
constexpr std::streamsize kAll = std::numeric_limits<std::streamsize>::max();
// Cutting files hold inches.
double DAZReadInches(double v) { return v / 39.3700787 * 100000.0; }

void RestOfLine(std::istream& in) { in.ignore(kAll, '\n'); }

std::string Word(std::istream& in)
{
    std::string w;
    in >> w;
    return w;
}

// "(x, y)" with anything before the parenthesis; false once the stream fails.
bool DAZReadPoint(std::istream& in, Point2d& p)
{
    double x = 0.0, y = 0.0;
    // When no parenthesis is left, this runs to the end of the stream and the reading of x then
    // fails, which is how a short record is noticed.
    in.ignore(kAll, '(');
    in >> x;
    in.ignore(kAll, ',');
    in >> y;
    in.ignore(kAll, ')');
    if (!in)
        return false;
    // One inch becomes about 2540 units, which makes 100000 units to the metre.
    p = Point2d(DAZReadInches(x), DAZReadInches(y));
    return true;
}

// Points are gathered one by one, so a count in the file never sizes anything before
// its points have been read.
bool DAZReadPoints(std::istream& in, int count, std::vector<Point2d>& pts)
{
    for (int i = 0; i < count; ++i) {
        Point2d p;
        if (!DAZReadPoint(in, p))
            return false;
        pts.push_back(p);
    }
    return true;
}

bool IsPen(const std::string& pen) { return pen == "C" || pen == "R"; }

// Back to where the record began, so that the next reader sees the whole record.
void Rewind(std::istream& in, std::streampos start) { in.seekg(start); }

// The count after the record's header line: 2 for a line, else the integer after a word.
int RecordCount(std::istream& in, const std::string& shape)
{
    Word(in);
    if (shape == "L")
        return 2;
    int n = 0;
    in >> n;
    return n;
}

// Only one character is looked at and none is consumed, so the caller can still read the line that
// begins with it.
bool NextIsZero(std::istream& in) { return in.peek() == '0'; }

// Holds the outline by reference, so the vector must outlive it. Neighbouring stretches both
// include the corner between them, so the edges cut from them meet.
struct DAZReadStretch {
    const std::vector<Point2d>& p;
    // Points from index a to index b inclusive, forwards or backwards.
    std::vector<Point2d> Range(int a, int b) const
    {
        std::vector<Point2d> r;
        if (a <= b)
            for (int i = a; i <= b; ++i)
                r.push_back(p[i]);
        else
            for (int i = a; i >= b; --i)
                r.push_back(p[i]);
        return r;
    }
};

std::vector<Point2d> Reversed(std::vector<Point2d> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// Keeps every point of both parts, even when b starts where a ends; Joined is the variant that
// drops the repeat.
std::vector<Point2d> Concat(std::vector<Point2d> a, const std::vector<Point2d>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Appends b, each point only where it differs from the point before it.
std::vector<Point2d> Joined(std::vector<Point2d> a, const std::vector<Point2d>& b)
{
    for (const Point2d& q : b)
        if (a.empty() || q != a.back())
            a.push_back(q);
    return a;
}

// The rest of an edge record whose first word was read from start: its shape, pen,
// count and points. A record of another pen puts the stream back at start.
bool ReadEdgeRecord(std::istream& in, std::streampos start, std::vector<Point2d>& pts)
{
    const std::string shape = Word(in);
    Word(in);
    const std::string pen = Word(in);
    if (!in)
        return false;
    if (!IsPen(pen)) {
        Rewind(in, start);
        return false;
    }
    RestOfLine(in);
    const int count = RecordCount(in, shape);
    // A bad count uses up the rest of the line, unlike a foreign pen, which leaves the stream at
    // the start of the record.
    if (!in || count <= 0) {
        RestOfLine(in);
        return false;
    }
    return DAZReadPoints(in, count, pts);
}

} // namespace

bool DAZPanel2d::readEdge(std::istream& in, polyLine2d& edge, bool reverse, bool append)
{
    // Clearing comes before reading, so a failed first record leaves the edge empty rather than
    // holding old points.
    if (!append)
        edge.points.clear();
    const std::streampos start = in.tellg();
    Word(in);
    std::vector<Point2d> pts;
    if (!ReadEdgeRecord(in, start, pts))
        return false;
    if (reverse)
        std::reverse(pts.begin(), pts.end());
    // A record continuing an outline repeats the point where the last one ended.
    const size_t first = append ? 1 : 0;
    for (size_t i = first; i < pts.size(); ++i)
        edge.points.push_back(pts[i]);
    RestOfLine(in);
    return true;
}

bool DAZPanel2d::readEdgeAppendCheckInvert(std::istream& in, polyLine2d& edge)
{
    const std::streampos start = in.tellg();
    Word(in);
    if (edge.points.empty())
        return false;
    std::vector<Point2d> pts;
    if (!ReadEdgeRecord(in, start, pts))
        return false;
    const Point2d end = edge.points.back();
    // ReadEdgeRecord succeeds only with a positive count, so front and back exist here. The point
    // that meets the outline's end is left out: an outline ending at C takes D from a record C D,
    // and also from a record D C, which is added backwards.
    if ((pts.front() - end).norm() < 0.01) {
        edge.points.insert(edge.points.end(), pts.begin() + 1, pts.end());
    } else if ((pts.back() - end).norm() < 0.01) {
        for (size_t i = pts.size() - 1; i-- > 0;)
            edge.points.push_back(pts[i]);
    } else {
        // The record meets the outline at neither end: its points are dropped, the outline stays
        // as it was, and the caller stops adding to it.
        return false;
    }
    RestOfLine(in);
    return true;
}

bool DAZPanel2d::readDetail(std::istream& in, detail* d)
{
    Word(in);
    const std::string kind = Word(in);
    Word(in);
    const std::string layer = Word(in);
    RestOfLine(in);
    int count = 0;
    std::string text;
    // The kind decides where the count comes from: a mark or text has one point and a word of
    // text, a line has two points, and P and S state their own number. Any other kind leaves the
    // count at 0 and is refused below.
    if (kind == "+" || kind == "T") {
        Word(in);
        text = Word(in);
        count = 1;
    } else if (kind == "L") {
        Word(in);
        count = 2;
    } else if (kind == "P" || kind == "S") {
        Word(in);
        in >> count;
    }
    if (!in || count <= 0 || d == nullptr) {
        RestOfLine(in);
        return false;
    }
    std::vector<Point2d> pts;
    if (!DAZReadPoints(in, count, pts))
        return false;
    // The detail is filled only after all its points have been read, so a failure leaves it
    // untouched. Its 3D points belong to the old 2D ones and are cleared with them.
    d->points2d = std::move(pts);
    d->points3d.clear();
    d->count = count;
    d->kind = kind;
    d->layer = layer;
    d->text = text;
    RestOfLine(in);
    return true;
}

bool DAZPanel2d::LoadFromFile(std::istream& in, CString producer)
{
    Word(in);
    Word(in);
    Word(in);
    RestOfLine(in);

    if (producer == "Brel6") {
        // The order of these calls is the order of the records in the file, and each edge is
        // turned round as it is read.
        if (!readEdge(in, m_leech2d, true, false) || !readEdge(in, m_bottom2d, true, false) ||
            !readEdge(in, m_luff2d, true, false) || !readEdge(in, m_top2d, true, false))
            return false;
    } else if (producer == "Pro-Sail" || producer == "Tarnel" || producer == "Banks" || producer == "Sailmaker" ||
               producer == "Sailmaker-Rev") {
        if (!NextIsZero(in)) {
            bool append = false;
            while (in.good()) {
                // The first record starts the outline and later ones extend it. The loop also ends
                // at a record with another pen, which is then read as a detail.
                if (!readEdge(in, m_bottom2d, false, append))
                    break;
                append = true;
                if (NextIsZero(in))
                    break;
            }
        }
        // The outline is both the source and one of the targets; this works because
        // splitEdgePoints copies the points before it writes the edges.
        if (!splitEdgePoints(producer, &m_bottom2d))
            return false;
    } else if (producer == "UK28") {
        if (in.good() && !NextIsZero(in)) {
            readEdge(in, m_bottom2d, false, false);
            // Here later records may run either way, so each is matched against the end of the
            // outline before it is added.
            if (!NextIsZero(in))
                while (in.good() && readEdgeAppendCheckInvert(in, m_bottom2d) && !NextIsZero(in)) {
                }
        }
        if (!splitEdgePoints("UK28", &m_bottom2d))
            return false;
    } else {
        if (!readEdge(in, m_bottom2d, false, false) || !readEdge(in, m_leech2d, false, false) ||
            !readEdge(in, m_top2d, false, false) || !readEdge(in, m_luff2d, false, false))
            return false;
    }

    if (in.good() && !NextIsZero(in)) {
        while (in.good()) {
            auto d = std::make_unique<detail>();
            // A detail that cannot be read ends the list but not the panel: the lines after it are
            // skipped up to the terminator.
            if (!readDetail(in, d.get()))
                break;
            m_details.push_back(std::move(d));
            if (NextIsZero(in))
                break;
        }
    }

    // The terminator: a line holding "0" alone (a CR before the line end is no part of it).
    std::string line;
    std::getline(in, line);
    auto isTerminator = [](std::string s) {
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        return s == "0";
    };
    while (!isTerminator(line) && !in.fail())
        std::getline(in, line);

    // Reaching the end of the file on the last "0" is no failure, since only the fail state is
    // tested, but a panel lacking one of its edges is refused.
    return !in.fail() && !m_top2d.points.empty() && !m_bottom2d.points.empty() && !m_luff2d.points.empty() &&
           !m_leech2d.points.empty();
}

bool DAZPanel2d::splitEdgePoints(CString producer, polyLine2d* outline)
{
    if (outline == nullptr)
        return false;
    int n = 0;
    Point2d* raw = newarray::CopyOrNull(outline->points, n);
    if (raw != nullptr)
        GeomUtil::RemoveDuplicates(&raw, n);
    const std::vector<Point2d> p = newarray::Take(raw, n);
    n = static_cast<int>(p.size());

    std::vector<int> corners;
    for (int i = 2; i <= n - 1; ++i) {
        const Point2d a = p[i - 1] - p[i - 2];
        const Point2d b = p[i] - p[i - 1];
        const double lengths = a.norm() * b.norm();
        const double dot = a.dot(b);
        // A step of zero length has no direction and counts as a quarter turn, as do two steps at
        // right angles.
        const double theta = (lengths == 0.0 || dot == 0.0) ? modelunits::kHalfPi : std::acos(dot / lengths);
        // A turn of more than 0.6 radians, about 34 degrees, makes a corner. The outline's start
        // is not tested, so a square that starts at a corner, with points 0 to 4, yields corners
        // 1, 2 and 3; one that starts in the middle of a side yields four.
        if (theta > 0.6 && corners.size() < 5)
            corners.push_back(i - 1);
    }
    if (n < 3 || corners.size() < 3)
        return false;
    // The outline must close on itself; written this way, the test also refuses a NaN distance.
    if (!((p[n - 1] - p[0]).norm() < 0.01))
        return false;

    const DAZReadStretch s{p};
    const int k0 = corners[0], k1 = corners[1], k2 = corners[2];
    const bool three = corners.size() == 3;
    // With three corners, the outline's start serves as the fourth. With five, the fourth found is
    // passed over as a bend inside s3, and the fifth ends that stretch.
    const int kl = three ? n - 1 : corners.size() == 4 ? corners[3] : corners[4];
    const std::vector<Point2d> s0 = s.Range(0, k0), s1 = s.Range(k0, k1), s2 = s.Range(k1, k2);
    const std::vector<Point2d> s3 = s.Range(k2, kl);
    const std::vector<Point2d> s4 = three ? std::vector<Point2d>() : s.Range(kl, n - 1);

    const Point2d d = p[k0] - p[0];
    // The chord of the first stretch tells which side the outline began on. When its height and
    // width are equal, both steep and flat are false and the later branches decide.
    const bool steep = std::fabs(d.y) > std::fabs(d.x);
    const bool flat = std::fabs(d.x) > std::fabs(d.y);
    const bool falls = p[0].y > p[k0].y;
    const bool rises = p[k0].y > p[0].y;
    const bool runsLeft = p[0].x > p[k0].x;
    const bool runsRight = p[k0].x > p[0].x;

    std::vector<Point2d> luff, bottom, leech, top;
    // The arguments are luff, bottom, leech and top. Each call below keeps that order round the
    // outline, and the producers whose stretches are reversed have it walked backwards.
    auto set = [&](std::vector<Point2d> l, std::vector<Point2d> b, std::vector<Point2d> r, std::vector<Point2d> t) {
        luff = std::move(l);
        bottom = std::move(b);
        leech = std::move(r);
        top = std::move(t);
    };
    const CString& id = producer;
    if (three) {
        if (id == "Pro-Sail") {
            if (flat)
                set(s3, s0, s1, s2);
            else
                set(s2, s3, s0, s1);
        } else if (id == "Sailmaker" || id == "Banks") {
            set(s2, s3, s0, s1);
        } else if (id == "Sailmaker-Rev") {
            set(s0, s1, s2, s3);
        } else if (id == "Tarnel") {
            if (steep && falls)
                set(Reversed(s2), Reversed(s1), Reversed(s0), Reversed(s3));
            else if (steep)
                set(Reversed(s0), Reversed(s3), Reversed(s2), Reversed(s1));
            else if (runsLeft)
                set(Reversed(s3), Reversed(s2), Reversed(s1), Reversed(s0));
            else
                set(Reversed(s1), Reversed(s0), Reversed(s3), Reversed(s2));
        } else if (id == "UK28") {
            if (steep && rises)
                set(s2, s3, s0, s1);
            else if (steep)
                set(s0, s1, s2, s3);
            else if (runsRight)
                set(s1, s2, s3, s0);
            else
                set(s3, s0, s1, s2);
        }
    } else {
        // The start lies inside a side here, so the last stretch and the first together form one
        // edge, with the closing point in it twice.
        const std::vector<Point2d> s40 = Concat(s4, s0);
        if (id == "Pro-Sail") {
            set(s3, s40, s1, s2);
        } else if (id == "Sailmaker") {
            set(s2, s3, s40, s1);
        } else if (id == "Tarnel") {
            if (steep && falls)
                set(Reversed(s2), Reversed(s1), Joined(Reversed(s0), Reversed(s4)), Reversed(s3));
            else if (steep)
                set(Joined(Reversed(s0), Reversed(s4)), Reversed(s3), Reversed(s2), Reversed(s1));
            else
                set(Reversed(s1), Joined(s.Range(k0, 1), Reversed(s4)), Reversed(s3), Reversed(s2));
        } else if (id == "Banks") {
            set(Concat(Reversed(s0), Reversed(s4)), Reversed(s3), Reversed(s2), Reversed(s1));
        } else if (id == "UK28") {
            if (steep && rises)
                set(s2, s3, s40, s1);
            else if (steep)
                set(s40, s1, s2, s3);
            else if (runsRight)
                set(s1, s2, s3, s40);
            else
                set(s3, s40, s1, s2);
        }
    }
    // A producer with no arrangement for this number of corners, such as Sailmaker-Rev with four,
    // leaves all four edges empty, and LoadFromFile then refuses the panel.
    m_luff2d.points = std::move(luff);
    m_bottom2d.points = std::move(bottom);
    m_leech2d.points = std::move(leech);
    m_top2d.points = std::move(top);
    return true;
}
