// The boat's hull as the rest of the system sees it: the parametric boat with its
// hulls, coach roofs, beams and placements, the guard rails of each hull, the display
// colours, the patch surfaces built from the parameters, a short undo history of the
// boat and, in place of the parametric boat, a hull imported from a 3DM file.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/SelectablePoint3i.h"
#include "hull/CHullStanchions.h"
#include "hull/CoachGeometry.h"
#include "hull/HullGeometry.h"
#include "hull/RenderingResourceFactory.h"
#include "hull/real_boat_data.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <deque>
#include <memory>
#include <vector>

class Filehandler_3dm;
class LineList3D;
class MeshWriter;
class Model3D;
struct GLUquadric;

class CHullData : public CObject {
    DECLARE_SERIAL(CHullData)
public:
    static constexpr int kUndoDepth = 20;

    // Native, dirty, the boat (1, 250000, 0), two default rail sets, no history.
    CHullData();
    ~CHullData() override;
    CHullData(const CHullData&) = delete;
    CHullData& operator=(const CHullData&) = delete;

    // Schema 6. Loading builds the new state aside and takes it only once the record
    // is read whole; counts the bytes left cannot hold are refused first.
    void Serialize(CArchive& ar) override;
    void AssertValid() const {}
    void Dump() const {}

    // Boat, native flag, colours, rail sets and imported hull; both dirty flags set.
    // The undo history, wireframes flag and surfaces stay as they are.
    void DeepCopy(const CHullData& other);

    // ---- The parametric boat.
    real_boat_data& GetBoat() { return m_boat; }
    // The boat and the native flag; no undo snapshot, no dirty flag (call SetDirty).
    void SetBoat(const real_boat_data& boat);
    // Records an undo snapshot, takes the boat and rebuilds the existing surfaces in
    // place. Surfaces the new boat has no hull or coach for are dropped and the
    // geometry marked dirty; otherwise the dirty flags stay.
    void setBoat(const real_boat_data& boat);
    // Coaches for the layout, every surface dropped and built again.
    void resetCoaches(real_boat_data::COACH_LAYOUT layout);
    void PushChange();
    // The newest snapshot back into the boat; nothing with an empty history. No dirty flag.
    void Undo();
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }

    // ---- The imported hull.
    // Loads the 3DM file and, only when it reads, stands it in for the parametric
    // boat. A file that cannot be read changes nothing and gives false.
    bool SetImport(const CString& path);
    bool IsNativeFormat() const { return m_native; }
    // Null for a native hull.
    Filehandler_3dm* GetExternalHull();

    // ---- Flags and colours (four floats R, G, B, A each).
    void SetDirty() { m_geomDirty = m_viewDirty = true; }
    bool GeomDirty() const { return m_geomDirty; }
    bool ViewDirty() const { return m_viewDirty; }
    void SetViewValid(bool valid) { m_viewDirty = !valid; }
    bool GetWireframes() const { return m_wireframes; }
    void SetWireframes(bool on) { m_wireframes = on; }
    float* GetHullRGBA() { return m_hullRGBA; }
    float* GetDeckRGBA() { return m_deckRGBA; }
    float* GetCoachRGBA() { return m_coachRGBA; }
    float* GetBeamRGBA() { return m_beamRGBA; }
    void SetHullRGBA(const float* rgba);
    void SetDeckRGBA(const float* rgba);
    void SetCoachRGBA(const float* rgba);
    void SetBeamRGBA(const float* rgba);

    // ---- Geometry queries (model units, boat frame).
    // Offset of hull n; (0, 0, 0) outside the hulls.
    Point3i GetHullOffset(int n) const;
    int GetBowOffest() const;
    // The first hull's stern deck point; for an imported hull a point 10 m along x.
    SelectablePoint3i GetStern() const;
    // (x, y, deck height at x) on hull surface hull, y the deck's half-breadth when y
    // is 0; z (and a zero y) stay 0 where there is no deck at x. The index must be a
    // hull of the boat.
    Point3i GetDeckEdgeAtXDistance(int hull, int x, int y);
    CHullStanchions& GetStanchions(int i) { return m_stanchions[i]; }
    int GetNumStanchions() const { return static_cast<int>(m_stanchions.size()); }
    int GetNumHullSurfaces() const { return static_cast<int>(m_hulls.size()); }
    int GetNumCoachSurfaces() const { return static_cast<int>(m_coaches.size()); }

    // ---- Drawing and geometry output (CHullDataDraw.cpp); each rebuilds first.
    void DrawGL();
    // Named blocks Deck%d, Hull%d, CoachRoof%d and Beam%d; shift is added to the
    // fore-and-aft offset of every block (truncated for hulls and coaches).
    void DrawMesh(MeshWriter& w, double shift);
    // One beam as an oval tube of 32 faces, w1 fore and aft, w2 vertical.
    void DrawBeamMesh(MeshWriter& w, Point3d a, Point3d b, double w1, double w2);
    void GetHullGeometry(Model3D& model, int n);
    void GetDeckGeometry(Model3D& model, int n);
    void GetCoachGeometry(Model3D& model, int n);
    void GetBeamGeometry(Model3D& model);
    void GetStanchionGeometry(Model3D& model, LineList3D& lines, int n);
    // The deck grid of the first hull for nothing in the system; null.
    Point3i* GetDeckMesh(int& nu, int& nv);
    void DrawImportGL() {}

    // Rebuilds the surfaces when the geometry is dirty.
    void BuildGeometry();

protected:
    HullGeometry& GetHull(int i) { return m_hulls[i]; }
    CoachGeometry& GetCoach(int i) { return m_coaches[i]; }

private:
    // Coach roof j on hull surface j: base heights from the deck, the main and ridge
    // points from the arrays, then its surface.
    void BuildCoach(int j);
    // The mirrored beams' second ends written back into the boat.
    void SyncBeams();
    void DrawBeamRod(const real_beam_data& beam);

    bool m_native = true;
    bool m_wireframes = false;
    RenderingResourceFactory m_renderer;
    GLUquadric* m_quadric = nullptr;
    // Newest first.
    std::deque<real_boat_data> m_undo;
    int m_undoDepth = kUndoDepth;
    std::unique_ptr<Filehandler_3dm> m_import;
    real_boat_data m_boat;
    float m_hullRGBA[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    float m_deckRGBA[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float m_coachRGBA[4] = {0.0f, 0.3f, 0.15f, 1.0f};
    float m_beamRGBA[4] = {1.0f, 1.0f, 0.5f, 1.0f};
    std::vector<HullGeometry> m_hulls;
    std::vector<CoachGeometry> m_coaches;
    std::vector<CHullStanchions> m_stanchions;
    bool m_geomDirty = true;
    bool m_viewDirty = true;
};
