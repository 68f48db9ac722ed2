// A regular grid over a mold's side view, drawn over the mold as a guide for laying
// out fibres: each grid point knows whether it lies on the mold and at what depth.
#pragma once

#include "geometry/Point3d.h"

#include <memory>

class CSailMold;

class CMoldGrid {
public:
    // Samples the mold at the settings' fibre grid spacing, with a margin of 0.75 m
    // on every side of its corners. An invalid mold, or a spacing that is not
    // positive or would give more points than a grid can hold, gives an empty grid.
    explicit CMoldGrid(CSailMold* mold);
    CMoldGrid(const CMoldGrid&) = delete;
    CMoldGrid& operator=(const CMoldGrid&) = delete;
    ~CMoldGrid() = default;

    // Whether grid point (i, j) lies on the mold; false outside the grid.
    bool GetPointValid(int i, int j) const;
    // Grid point (i, j) with its depth on the mold; (0, 0, 0) outside the grid.
    Point3d GetPoint(int i, int j) const;
    int GetCountX() const { return nx; }
    int GetCountZ() const { return nz; }
    double GetSpacing() const { return spacing; }

    // Whether the grid still fits the mold at the settings' current spacing (which it
    // takes): the column count alone is enough, else the row count. The grid itself
    // is not rebuilt.
    bool CheckValid(CSailMold* mold);

    // The grid lines through the valid points of each column, then each row, in the
    // settings' grid colour at alpha 0.7, in the current OpenGL context.
    void DrawGrid() const;
    // Every tenth column and row through every tenth point, in the colour's own alpha.
    void DrawGridZoomedOut() const;

private:
    // The grid counts for the mold at `spacing`; false when there can be no grid.
    bool counts_for(CSailMold* mold, int& countX, int& countZ, double& x0, double& z0) const;
    // One strip per column, then per row, through every step-th valid point.
    void draw_lines(int step) const;
    bool in_grid(int i, int j) const { return i >= 0 && i < nx && j >= 0 && j < nz; }

    // Point (i, j) at i + j * nx.
    std::unique_ptr<Point3d[]> points;
    std::unique_ptr<bool[]> valid;
    int nx = 0;
    int nz = 0;
    double spacing = 0.0;
};
