// A picture on a sail drawn as line artwork instead of a bitmap: its segments and
// points on the surface. Reading the artwork and laying it on the sail come with the
// sail's images.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageLine.h"

#include <memory>
#include <vector>

class CSailImageVector : public CSailImage {
public:
    using Segment = SailImageSegment;

    CSailImageVector() = default;
    // Each copy owns its own line objects, pointing at its own artwork box.
    CSailImageVector(const CSailImageVector& other);
    CSailImageVector& operator=(const CSailImageVector& other);
    ~CSailImageVector() override = default;

    // Reads the artwork file (".dxf" only) into line objects and the artwork box; a
    // file that cannot be read leaves the picture without lines.
    void load_data() override;
    // Width over height of the artwork box; 0 for a box without height or
    // without lines.
    double GetAspectRatio() override;
    // The layout of every line into the rectangle from o to t, with the step of the
    // picture's sail.
    SailImageLayout LayOut(Point2d o, Point2d t) const;
    // 10000 model units on a spinnaker, 1000 on every other sail.
    double GetStep() const;

    // Lays the artwork into the rectangle of the picture's half-extents about centre in
    // the enclosing panel and carries every point onto the sail's main surface; a point
    // the panel cannot place keeps its index with the missing-point marker.
    void genGeometry(Point2d centre, CBasicSail* sail) override;
    // The segments for the 3D scene, lifted off the sail along the panel normals.
    void GetGeometry3D(LineList3D& lines) const override;
    // Every segment as a detail line into the developed panels.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail) override;
    // The frame and handles when outline is set, and the artwork's segments in the side
    // view when artwork is set; a picture that stays dirty draws its frame only.
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>* handles, bool outline, bool artwork, bool mirror) override;
    // Every segment in its line's colour (black when the colour list has no entry for
    // it), in the side view only.
    void draw_vector_image_2d(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale,
                              CBasicSail* sail, bool mirror) const;
    // In the current OpenGL context: the enclosing panel and point diagnostics, the
    // markers when asked and the artwork's segments when asked; a picture that stays
    // dirty draws its diagnostics and markers only.
    void DrawGL(CBasicSail* sail, HWND window, bool markers, bool artwork, bool dark) override;
    // The artwork's segments as one batch of smoothed lines.
    void draw_vector_image() const;
    // The enclosing panel's edges in black, then three smoothed lines of 10 mm along z,
    // y and x through every point on the sail, in the current colour.
    void DrawDebugGL() override;
    const std::vector<Point3d>& GetNormals() const { return m_normals; }
    const std::vector<int>& GetColours() const { return m_colours; }

    using CSailImage::Serialize;
    // The picture's record; with full, the segments and points follow, the picture
    // regenerated first when it is dirty and a sail is given.
    void Serialize(CArchive& ar, CBasicSail* sail, bool full) override;
    // The window's class record, then the picture's old form.
    void SerializeOld(CArchive& ar) override;

    std::vector<Segment>& GetSegments() { return m_segments; }
    std::vector<Point3i>& GetPoints() { return m_points; }

    const std::vector<std::unique_ptr<CSailImageLineBase>>& GetLines() const { return m_lines; }
    Point2d GetArtworkMin() const { return m_min; }
    Point2d GetArtworkMax() const { return m_max; }

private:
    void CopyFrom(const CSailImageVector& other);

    Point2d m_cornerO;
    Point2d m_cornerT;
    Point2d m_min;
    Point2d m_max;
    std::vector<std::unique_ptr<CSailImageLineBase>> m_lines;
    std::vector<Point3d> m_normals;
    std::vector<int> m_colours;
    std::vector<Segment> m_segments;
    std::vector<Point3i> m_points;
};
