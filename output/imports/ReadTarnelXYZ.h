// Reads up to three sails from an XYZ section file: each sail a block of section point
// lists, assembled into a regular grid of 3D points and handed out resampled to any
// size.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"

#include <vector>

class ReadTarnelXYZ {
public:
    explicit ReadTarnelXYZ(CString fileName);
    ReadTarnelXYZ(const ReadTarnelXYZ&) = delete;
    ReadTarnelXYZ& operator=(const ReadTarnelXYZ&) = delete;
    ~ReadTarnelXYZ();

    // Reads the file; returns the sail count and points names at the sail names (kept
    // by the reader). 0, names untouched, when the file cannot be opened or its sail
    // count is not 1, 2 or 3. A sail whose counts the file cannot back, or whose
    // sections are shorter than its rows, has no grid; reading stops there.
    int Read(CString** names);
    // The sail's grid resampled to v rows of u points (columns first), a new array
    // (delete[]); with u or v not positive the grid as stored, u and v set to its
    // columns and rows. Null for an index out of range or a sail without a grid.
    Point3d* GetSail(int sail, int& u, int& v);

    int GetColumns(int sail) const;
    int GetRows(int sail) const;

private:
    struct Sail {
        std::vector<Point3d> mesh;
        int columns = 0;
        int rows = 0;
    };
    class Scanner;

    bool read_headers(Scanner& in);
    bool read_sail(Scanner& in, int sail);
    bool read_section(Scanner& in, int section);
    void assemble_mesh(int sail);
    // The grid resampled: rows to u points, then columns to v (mesh_interpolate), or
    // columns first (mesh_interpolate_vh).
    Point3d* mesh_interpolate(int sail, int& u, int& v);
    Point3d* mesh_interpolate_vh(int sail, int& u, int& v);
    Point3d* Resampled(int sail, int& u, int& v, bool columnsFirst);

    CString m_fileName;
    std::vector<Sail> m_sails;
    std::vector<CString> m_names;
    int m_sailCount = 0;
    // The sections of the sail being read: the ordinary ones, then the first and last
    // rows of its grid.
    std::vector<std::vector<Point3d>> m_sections;
    int m_sectionCount = 0;
};
