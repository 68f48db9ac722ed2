// Sail mesh records in OpenGL: the aero lattice in the sailing position, the aero
// result sets over it and the structural plots compiled into the record's list.
#include "document/CSailMeshRecord.h"

#include "document/StructuralResults.h"
#include "exchange/AeroResults.h"
#include "geometry/ModelRounding.h"
#include "molds/CM2Mesh.h"

#include <GL/gl.h>

namespace {

// The colour of the lattice under the coefficient and wake plots.
constexpr double kLatticeColour[3] = {0.165, 0.67, 0.894};
constexpr double kMeshLineFactor = 1.5;

} // namespace

std::vector<Point3d> CSailMeshRecord::SailingGrid(double sheeting, double heel) const
{
    const Point3d tack = GetTack();
    const Point3d head = GetHeadLuff();
    std::vector<Point3d> placed;
    placed.reserve(m_grid.size());
    for (const Point3d& p : m_grid)
        placed.push_back(p.rotateAbout(tack, head, sheeting * modelunits::kDegree).rotateX(-heel * modelunits::kDegree));
    return placed;
}

void CSailMeshRecord::DrawAeroMesh(double lineWidth, double sheeting, double heel, bool filled) const
{
    if (!filled)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(static_cast<GLfloat>(kMeshLineFactor * lineWidth));
    const std::vector<Point3d> placed = SailingGrid(sheeting, heel);
    if (m_nu >= 2 && placed.size() == static_cast<size_t>(m_nu) * static_cast<size_t>(m_nv)) {
        glBegin(GL_QUADS);
        for (int i = 0; i + 1 < m_nu; ++i)
            for (int j = 0; j + 1 < m_nv; ++j) {
                const int l = i + j * m_nu;
                for (int node : {l, l + 1, l + m_nu + 1, l + m_nu})
                    glVertex3d(placed[static_cast<size_t>(node)].x, placed[static_cast<size_t>(node)].y,
                               placed[static_cast<size_t>(node)].z);
            }
        glEnd();
    }
    if (!filled)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(static_cast<GLfloat>(lineWidth));
}

void CSailMeshRecord::SheetHeelRotationGL(double sheeting, double heel) const
{
    // The same transform as the grid's placement: a point is sheeted about the luff
    // first and heeled after, so the heel is the outermost factor of the matrix.
    const Point3d tack = GetTack();
    const Point3d axis = GetHeadLuff() - tack;
    glRotated(-heel, 1.0, 0.0, 0.0);
    glTranslated(tack.x, tack.y, tack.z);
    glRotated(sheeting, axis.x, axis.y, axis.z);
    glTranslated(-tack.x, -tack.y, -tack.z);
}

const AeroResults* CSailMeshRecord::DrawableAeroSet(int i) const
{
    if (i < 0 || i >= GetAeroResultCount())
        return nullptr;
    const AeroResults* set = m_aeroResults[static_cast<size_t>(i)].get();
    // The set's values are walked over this record's grid.
    if (set->GetNu() != m_nu || set->GetNv() != m_nv)
        return nullptr;
    return set;
}

void CSailMeshRecord::DrawAeroPForceGL(int i) const
{
    const AeroResults* set = DrawableAeroSet(i);
    if (set == nullptr)
        return;
    const std::vector<Point3d> placed = SailingGrid(set->GetSheetingAngle(), set->GetHeelAngle());
    set->DrawAPPressureGL(placed.empty() ? nullptr : placed.data());
}

void CSailMeshRecord::DrawAeroPCoeffGL(int i, double a, double b, double lineWidth) const
{
    const AeroResults* set = DrawableAeroSet(i);
    if (set == nullptr)
        return;
    glColor3dv(kLatticeColour);
    glPushMatrix();
    DrawAeroMesh(lineWidth, set->GetSheetingAngle(), set->GetHeelAngle(), false);
    set->DrawPressureCoeffGL(m_grid.empty() ? nullptr : m_grid.data(), a, b, lineWidth);
    glPopMatrix();
}

void CSailMeshRecord::DrawWakeGL(int i, double lineWidth) const
{
    const AeroResults* set = DrawableAeroSet(i);
    if (set == nullptr)
        return;
    glColor3dv(kLatticeColour);
    glPushMatrix();
    DrawAeroMesh(lineWidth, set->GetSheetingAngle(), set->GetHeelAngle(), true);
    glPopMatrix();
    set->DrawWakeGL();
}

void CSailMeshRecord::DrawStructuralResultsGL(int plotType, double scale)
{
    if (m_structView.GetDirty()) {
        // Makes the list on first use; when it cannot be made the holder warns, and
        // nothing is drawn outside a list.
        m_structView.StartDef();
        const StructuralResults* set = GetStructuralResults(m_selStruct);
        if (m_structView.GetListId() != 0 && set != nullptr && m_mesh != nullptr) {
            switch (plotType) {
            case StructuralResults::Mesh:
                m_mesh->DrawGL(0.0, false, true, true);
                break;
            case StructuralResults::DeformedMesh:
                m_mesh->DrawGL(0.0, false, false, true);
                set->DrawDeformedMeshGL(m_mesh.get());
                break;
            case StructuralResults::PrincipalStresses:
                set->DrawPrinStressGL(m_mesh.get(), false, scale);
                break;
            case StructuralResults::Wrinkles:
                set->DrawWrinklesGL(m_mesh.get(), scale);
                break;
            default:
                break;
            }
        }
        m_structView.EndDef();
        m_structView.SetDirty(false);
    }
    m_structView.Draw();
}
