// The rippled sea of the older 3D views: a regular grid of vertices with per-vertex
// normals and a procedural water texture, with an optional reference grid, drawn in
// immediate mode. Built once at construction (its texture at the first draw) and never
// changed afterwards.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/colourRef.h"
#include "platform/Types.h"

#include <memory>
#include <optional>
#include <vector>

class Texture2D;

class WaterMesh {
public:
    // Surface relief as a fraction of the surface's y extent.
    static const double m_vertexVarFactor;
    // Base RGBA of the water texture, and the per-channel weights of its noise and of
    // its regular ripple.
    static const unsigned char m_baseCol[4];
    static const unsigned char m_varColRan[4];
    static const unsigned char m_varColSmooth[4];

    // nx x ny vertices from origin over size (cells of size / counts, so the grid
    // spans nx - 1 of them); the noise is seeded from the clock, so every sea differs.
    WaterMesh(Point2d origin, Point2d size, Point2i vertexCounts, Point2i textureSize);
    // The same with the noise seeded by seed, for a repeatable sea and texture.
    WaterMesh(Point2d origin, Point2d size, Point2i vertexCounts, Point2i textureSize, unsigned seed);
    // Copies make their own texture at their first draw.
    WaterMesh(const WaterMesh& other);
    WaterMesh& operator=(const WaterMesh& other);
    ~WaterMesh();

    // Sea and grid as the settings show them, each frame; with noDepthWrites the depth
    // buffer is left untouched for the whole call and the sea drawn under white.
    void DrawGL(bool noDepthWrites, HWND window);

    const std::vector<Point3d>& GetVertices() const { return m_vertices; }
    const std::vector<Point3d>& GetNormals() const { return m_normals; }
    // The water texture; null before the first draw.
    const Texture2D* GetTexture() const { return m_texture.get(); }

    bool getShowSea() const { return m_showSea; }
    void setShowSea(bool show) { m_showSea = show; }
    bool getShowGrid() const { return m_showGrid; }
    void setShowGrid(bool show) { m_showGrid = show; }
    const colourRef& getGridColour() const { return m_gridColour; }
    void setGridColour(const colourRef& colour) { m_gridColour = colour; }

private:
    void buildTexture();
    void buildVertices();
    Point3d vertexNormal(int column, int row) const;
    double gradientX(int column, int row) const;
    double gradientY(int column, int row) const;
    void sendVertex(int column, int row) const;
    void drawSea(HWND window);
    void drawGrid() const;
    void drawSurfaceNormals() const;
    unsigned noiseSeed() const;

    std::vector<Point3d> m_vertices;
    std::vector<Point3d> m_normals;
    Point2d m_origin;
    Point2d m_size;
    double m_cellX = 0.0;
    double m_cellY = 0.0;
    int m_nx = 0;
    int m_ny = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    std::unique_ptr<Texture2D> m_texture;
    float m_seaShininess = 1.0f;
    bool m_showSea = true;
    bool m_showGrid = false;
    colourRef m_gridColour;
    colourRef m_seaColour;
    std::optional<unsigned> m_seed;
};
