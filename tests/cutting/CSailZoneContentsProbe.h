// The tests' hold on a zone's contents: its private hit-area and fill helpers reached
// without drawing a whole zone.
#pragma once

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/ui_rect.h"

#include <array>
#include <list>
#include <utility>
#include <vector>

// A caller's list of hit areas, freed with it.
struct OwnedRects {
    // Raw pointers that the destructor deletes, so a rect put here must come from new and must not
    // be deleted elsewhere.
    std::list<ui_rect*> list;
    // Declaring the deleted copy constructor suppresses the implicit default one, so it is asked
    // for here.
    OwnedRects() = default;
    // A copy would hold the same pointers and both destructors would delete them.
    OwnedRects(const OwnedRects&) = delete;
    OwnedRects& operator=(const OwnedRects&) = delete;
    ~OwnedRects()
    {
        for (ui_rect* r : list)
            delete r;
    }
    std::vector<int> Panels() const
    {
        // One number for each rect in list order, with repeats kept, so a test can check the order
        // and the count in one comparison.
        std::vector<int> v;
        for (const ui_rect* r : list)
            v.push_back(r->panelNum);
        return v;
    }
};

// Thin static forwarders that add no checks of their own. Three of them reach overloads of
// build_ui_rect that differ only in their arguments: four corners returning one rect, two point
// pairs adding to a list, and two pairs with two further points.
struct CSailZoneContentsProbe {
    // A boundary set directly, as if the zone had given it.
    static void Edges(CSailZoneContents& c, std::vector<Point3i> bottom, std::vector<Point3i> top)
    {
        c.m_bottom = std::move(bottom);
        c.m_top = std::move(top);
    }
    // Per-panel lists set as stored, out-of-range values included.
    static void Lists(CSailZoneContents& c, std::vector<int> materials, std::vector<int> alignments)
    {
        // The two lists are stored without comparing their lengths with each other or with the
        // number of panels, which lets a test set up a mismatch.
        c.m_materials = std::move(materials);
        c.m_alignments = std::move(alignments);
    }
    // The handle type is deduced from the last argument, so a bare nullptr will not compile and a
    // typed null pointer is needed. The two points are taken by reference, so whatever the check
    // changes in them reaches the caller.
    template <class Handle>
    static void Limit(CSailZoneContents& c, CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next,
                      Point2d& bottomRight, Point2d& topLeft, Handle* handle)
    {
        c.limit_check(seam, previous, next, bottomRight, topLeft, handle);
    }
    static ui_rect* Area(CSailZoneContents& c, CSailZone* zone, Point2i offset, double scale, bool mirror,
                         std::array<Point3i, 4> corners, int panel)
    {
        return c.build_ui_rect(zone, offset, scale, mirror, corners[0], corners[1], corners[2], corners[3], panel);
    }
    static void Quad(CSailZoneContents& c, CSailZone* zone, Point2i offset, double scale, bool mirror,
                     std::list<ui_rect*>* list, std::array<Point3i, 2> a, std::array<Point3i, 2> b, int panel)
    {
        // The pairs were passed by value, so these pointers are to local copies that last only for
        // this call, and a change made to the points would not reach the caller.
        c.build_ui_rect(zone, offset, scale, mirror, list, a.data(), b.data(), panel);
    }
    static void Hexagon(CSailZoneContents& c, CSailZone* zone, Point2i offset, double scale, bool mirror,
                        std::list<ui_rect*>* list, std::array<Point3i, 2> a, std::array<Point3i, 2> b, Point3i e,
                        Point3i f, int panel)
    {
        c.build_ui_rect(zone, offset, scale, mirror, list, a.data(), b.data(), e, f, panel);
    }
    static void Polygon(CSailZoneContents& c, Gdiplus::Graphics& g, Gdiplus::Brush* brush, Point2i offset,
                        double scale, bool mirror, Point3i* points, int count)
    {
        // The count is passed on as given, so it must not exceed the points behind the pointer.
        c.draw_polygon(g, brush, offset, scale, mirror, points, count);
    }
    static void Marks(CSailZoneContents& c, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                      PanelEnums::EnumMaterialAlignment_t type, bool b, bool cFlag, bool d, Point3i* e1, int n1,
                      Point3i* e2, int n2, Point3i* e3, int n3)
    {
        // Each point array travels with its own count, and swapping two pairs would still compile.
        c.draw_alignment_marks(g, offset, scale, mirror, type, b, cFlag, d, e1, n1, e2, n2, e3, n3);
    }
};
