// Wrap-around gores of a reef leech ply on the reference main: the mirrored walk has to
// give every gore of both sets its pieces and carry each onto the sail, as the reef luff
// ply of the same shape does.
#include "patches/CWrapRadialGores.h"

#include "ReferenceDesigns.h"
#include "geometry/Point3d.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PolygonMesh3i.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <gtest/gtest.h>

#include <memory>

namespace wrapgoresreefleech {

struct WrapGoresReefLeechPly : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr;

    WrapGoresReefLeechPly()
    {
        sail->GetReefingPoints().push_back(new CSailReefPoint(20.0, 25.0, 3, 0, 0));
        sail->GetSurface(0.0);
    }
    CWrapRadialGores* Place(PatchLocation::Type location, int gores, int division)
    {
        int index = 0;
        patch = sail->GetPatch(location, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 8.0, 8.0, CPatchLayer::Gores, false, true);
        ply->SetReefBaseWidth(8.0);
        ply->SetGoreDivision(division);
        patch->GetLayerList().push_back(ply);
        ply->UpdateOutline(true);
        auto* wrap = dynamic_cast<CWrapRadialGores*>(ply->GetRadialPatchGores());
        wrap->SetNumGores(gores);
        return wrap;
    }
};

// Each gore has the pieces its place in the fan gives it (the first has no near side,
// the last of each set no far side), its sides run to its outline piece, neighbours
// meet along the outline, and every gore is found on the sail: the reef leech ply
// exactly as the reef luff ply of the same shape.
TEST_F(WrapGoresReefLeechPly, EveryGoreOfBothSetsIsWholeAndOnTheSail)
{
    for (PatchLocation::Type location : {PatchLocation::ReefLuff, PatchLocation::ReefLeech}) {
        SCOPED_TRACE(static_cast<int>(location));
        CRadialPatchGores* gores = Place(location, 6, 3);
        ply->DevelopPatches(true);
        const auto& developed = gores->GetDevelopedGores();
        ASSERT_EQ(developed.size(), 6u);
        int nc = 0;
        Point2d* curve = gores->GetCurvePoints(nc);
        ASSERT_GT(nc, 1);
        EXPECT_EQ(developed.front()->outerPiece.front(), curve[0]);
        EXPECT_EQ(developed.back()->outerPiece.back(), curve[nc - 1]);
        for (size_t i = 0; i < developed.size(); ++i) {
            SCOPED_TRACE(i);
            const CRadialPatchGores::DevelopedGore& d = *developed[i];
            const bool lastOfASet = i == 2 || i == 5;
            ASSERT_GE(d.outerPiece.size(), 2u);
            EXPECT_FALSE(d.edge1Piece.empty() && d.edge2Piece.empty());
            EXPECT_EQ(d.side1.empty(), i == 0);
            EXPECT_EQ(d.side2.empty(), lastOfASet);
            if (!d.side1.empty()) {
                EXPECT_EQ(d.side1.back(), d.outerPiece.front());
            }
            if (!d.side2.empty()) {
                EXPECT_EQ(d.side2.back(), d.outerPiece.back());
            }
            if (i + 1 < developed.size()) {
                EXPECT_LT((d.outerPiece.back() - developed[i + 1]->outerPiece.front()).norm(), 5000.0);
            }
        }
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            std::unique_ptr<PolygonMesh3i> mesh(gores->GetGoreGeometry(i, Point3i(), Point3i()));
            ASSERT_NE(mesh, nullptr);
            const CRadialPatchGores::Gore3D& g = *gores->GetGores3D()[static_cast<size_t>(i)];
            ASSERT_GE(g.numOuterPoints, 2);
            EXPECT_EQ(mesh->numVertices, g.numOuterPoints * 16);
            EXPECT_NE(g.side1Inner, Point3i());
            EXPECT_NE(g.side2Inner, Point3i());
        }
        const auto& on3d = gores->GetGores3D();
        for (size_t i = 0; i + 1 < on3d.size(); ++i) {
            EXPECT_LT((Point3d(on3d[i]->side2Outer) - Point3d(on3d[i + 1]->side1Outer)).norm(), 5000.0);
        }
    }
}

} // namespace wrapgoresreefleech
