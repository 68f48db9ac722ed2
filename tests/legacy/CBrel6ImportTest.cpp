// The legacy design import: which document a path makes, the conversion of a main and
// a headsail into the suite's sail on a rig, the sampled grid, and the importer's own
// archive.
#include "legacy/documents/CBrel6Import.h"
#include "LegacyBytes.h"
#include "LegacyDesignFiles.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"
#include "geometry/curves/CEditableCurve.h"
#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

struct Brel6ImportProbe {
    static bool BuildMesh(CBrel6Import& importer, CBrel6Doc* doc, Point3d** points, double lift)
    {
        return importer.BuildMesh(doc, points, lift);
    }
    static Point3d ToAP(const point3d& p) { return CBrel6Import::ToAP(p); }
    static point3d ToBrel(const Point3d& p) { return CBrel6Import::ToBrel(p); }
};

namespace {

using legacyunits::kModelUnitsPerInch;
using testsupport::ScratchFolder;

// A design file of the kind the setters make, with changes applied to its sail before
// it is written.
template <class Doc, class Sail, class Change>
void ImportWriteDesign(const std::string& path, const std::string& rigPath, Change change)
{
    Doc doc;
    if constexpr (std::is_same_v<Doc, CMainDoc>)
        legacyfiles::FillMainDocument(doc, rigPath);
    else
        legacyfiles::FillGenoaDocument(doc, rigPath);
    change(static_cast<Sail&>(*doc.GetSail()));
    doc.GetRigDoc()->rigging = doc.GetSail()->base.sizes.rigging;
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
}

} // namespace

TEST(CBrel6ImportTest, PathChoosesTheDocumentGndBeforeMnd)
{
    ScratchFolder folder;
    ASSERT_TRUE(legacyfiles::WriteGenoaDesign(folder / "g.gnd", folder / "g.rig"));
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
    const std::string genoa = ScratchFolder::ReadBytes(folder / "g.gnd");
    const std::string main = ScratchFolder::ReadBytes(folder / "m.mnd");
    struct Case {
        std::string path;
        const std::string* bytes;
        const CRuntimeClass* made; // null: no document
        int mainFlag;
    };
    const Case cases[] = {
        {"design.GND", &genoa, RUNTIME_CLASS(CGenoaDoc), 0},
        {"design.MND", &main, RUNTIME_CLASS(CMainDoc), 1},
        {"design.Gnd", &genoa, nullptr, 0},
        {"design.rmd", &main, nullptr, 0},
        // The headsail test comes first and searches the whole path.
        {"x.gnd/y.mnd", &genoa, RUNTIME_CLASS(CGenoaDoc), 0},
    };
    for (const Case& c : cases) {
        const std::string path = folder.WriteBytes(c.path, *c.bytes);
        CBrel6Import importer(path.c_str());
        EXPECT_EQ(importer.GetRows(), 20);
        EXPECT_EQ(importer.GetColumns(), 10);
        EXPECT_EQ(importer.GetMainFlag(), c.mainFlag) << c.path;
        if (c.made == nullptr) {
            EXPECT_EQ(importer.GetDocument(), nullptr) << c.path;
            CRigData rig;
            EXPECT_EQ(importer.GetDesign(&rig), nullptr) << c.path;
            Point3d* points = nullptr;
            EXPECT_FALSE(Brel6ImportProbe::BuildMesh(importer, importer.GetDocument(), &points, 0));
            EXPECT_EQ(points, nullptr);
        } else {
            ASSERT_NE(importer.GetDocument(), nullptr) << c.path;
            EXPECT_EQ(importer.GetDocument()->GetRuntimeClass(), c.made) << c.path;
        }
    }
    EXPECT_THROW(CBrel6Import((folder / "absent.mnd").c_str()), CFileException);
}

TEST(CBrel6ImportTest, MainBecomesASailOnTheRig)
{
    ScratchFolder folder;
    // One station keeps angles relative to the standard section's, unequal so that an
    // entry taken for an exit shows.
    ImportWriteDesign<CMainDoc, CMainSail>(folder / "main.mnd", folder / "boat.rig", [](CMainSail& s) {
        s.base.shape->sections[2].entry = 2.0;
        s.base.shape->sections[2].exit = -3.0;
    });
    // The rig file beside the design, not the sizes, gives the mast (a copy of the
    // design elsewhere would not find it).
    folder.WriteBytes("boat.rig", "mast 640 210 0 10 0\n");
    CBrel6Import importer((folder / "main.mnd").c_str());
    ASSERT_NE(importer.GetDocument(), nullptr);
    CSail& legacy = *importer.GetDocument()->GetSail();
    CRigData rig;
    std::unique_ptr<CBasicSail> sail(importer.GetDesign(&rig));
    ASSERT_NE(sail, nullptr);

    EXPECT_EQ(rig.GetMastHeight(), 1625600 + 1000); // 640 inches and 1 cm
    EXPECT_EQ(rig.GetBoomLength(), 533400);
    EXPECT_EQ(rig.GetBoomHeight(), 0);
    EXPECT_EQ(rig.GetMastRake(), 25400);
    EXPECT_EQ(sail->GetSailType(), CBasicSail::Main);
    EXPECT_TRUE(sail->GetUsingFinishedLengths());
    EXPECT_EQ(sail->GetFinihsedLuff(), 1524000);
    EXPECT_EQ(sail->GetFinihsedLeech(), 1600200);
    EXPECT_EQ(sail->GetFinihsedFoot(), 533400);
    EXPECT_EQ(sail->GetFinishedHeadBoardWidth(), 15240);
    EXPECT_TRUE(sail->GetClewPosByLeech());
    EXPECT_FALSE(sail->GetRoachInnerEnd());

    // The luff: heights above the tack, offsets from the chord, ends on it, and the
    // main's curve inverted; its top at the legacy mast length.
    CEditableCurve* luff = sail->GetLuffCurveData();
    ASSERT_NE(luff, nullptr);
    ASSERT_EQ(luff->GetNumPoints(), 6);
    EXPECT_EQ(luff->GetPoint(0).x, 0.0);
    EXPECT_EQ(luff->GetPoint(0).y, 0.0);
    EXPECT_EQ(luff->GetPoint(5).y, 0.0);
    // The sail scales the curve to its luff; the heights keep their proportions.
    const double top = 640 * kModelUnitsPerInch - legacy.luff.GetFirstPoint().z * kModelUnitsPerInch;
    const point3d mid = legacy.luff.PointAtFraction(0.4);
    EXPECT_NEAR(luff->GetPoint(2).x / luff->GetPoint(5).x,
                (mid.z - legacy.luff.GetFirstPoint().z) * kModelUnitsPerInch / top, 1e-9);
    bool bent = false;
    for (int i = 1; i < 5; ++i) {
        EXPECT_LE(luff->GetPoint(i).y, 0.0) << i; // inverted
        bent = bent || luff->GetPoint(i).y < 0;
    }
    EXPECT_TRUE(bent);

    // Six stations in percent with absolute angles, and the foot blend section.
    const CShape& shape = *legacy.base.shape;
    const std::vector<CSailSection*>& sections = sail->GetSections();
    ASSERT_EQ(sections.size(), 7u);
    int matched = 0;
    bool relative = false;
    for (const CSection& station : shape.sections)
        for (const CSailSection* s : sections)
            if (s->GetPosition() == station.height) {
                EXPECT_DOUBLE_EQ(s->GetDraft(), station.draft * 100.0) << station.height;
                if (station.height > 0) { // the foot section is never twisted
                    EXPECT_DOUBLE_EQ(s->GetTwist(), station.twist) << station.height;
                }
                double entry = 0;
                double exit = 0;
                SectionEndAngles(station.camber, station.draft, entry, exit);
                EXPECT_DOUBLE_EQ(s->GetEntryA(), station.entry + entry) << station.height;
                EXPECT_DOUBLE_EQ(s->GetExitA(), station.exit + exit) << station.height;
                relative = relative || (station.entry == 2.0 && station.exit == -3.0);
                ++matched;
            }
    EXPECT_EQ(matched, 6);
    EXPECT_TRUE(relative);
    EXPECT_DOUBLE_EQ(sail->GetFootSection().GetCamber(), shape.GetFootDepth() * 100.0);

    // Three battens, highest first, in percent and model units; the full one kept.
    const std::vector<CSailBatten*>& battens = sail->GetBattenList();
    ASSERT_EQ(battens.size(), 3u);
    const double positions[] = {75, 50, 25};
    const int lengths[] = {76200, 101600, 127000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(battens[i]->GetLeechPosition(), positions[i]) << i;
        if (i > 0) { // the full batten takes its length from the sail
            EXPECT_EQ(battens[i]->GetStoredLength(), lengths[i]) << i;
        }
        EXPECT_DOUBLE_EQ(battens[i]->GetAngleLuff(), 90.0) << i;
        // The leech round puts each batten's leech end aft of the clew-head chord.
        EXPECT_GT(battens[i]->GetRoach(), 0) << i;
        EXPECT_LT(battens[i]->GetRoach(), 30 * 2540) << i;
    }
    EXPECT_TRUE(battens[0]->IsFullBatten());
    EXPECT_FALSE(battens[1]->IsFullBatten());
}

TEST(CBrel6ImportTest, HeadsailByLeechOrByClewHeight)
{
    struct Case {
        int clewMode;
        double headWidth;
        int headWidthUnits; // truncated, not rounded
    };
    const Case cases[] = {{0, 10.0, 25400}, {1, 0.99999, 2539}};
    for (const Case& c : cases) {
        ScratchFolder folder;
        ImportWriteDesign<CGenoaDoc, CGenoaSail>(folder / "jib.gnd", folder / "jib.rig", [&](CGenoaSail& s) {
            s.base.sizes.clewMode = c.clewMode;
            s.base.sizes.design.headWidth = c.headWidth;
        });
        CBrel6Import importer((folder / "jib.gnd").c_str());
        CRigData rig;
        std::unique_ptr<CBasicSail> sail(importer.GetDesign(&rig));
        ASSERT_NE(sail, nullptr);
        EXPECT_EQ(sail->GetSailType(), CBasicSail::Genoa);
        EXPECT_EQ(rig.GetForestayBase(), 508000) << c.clewMode;
        EXPECT_EQ(rig.GetForestayHeight(), 1473200) << c.clewMode;
        EXPECT_EQ(rig.GetMastHeight(), 1473200) << c.clewMode;
        EXPECT_EQ(sail->GetFinishedHeadBoardWidth(), c.headWidthUnits);
        EXPECT_EQ(sail->GetFinihsedLuff(), 1422400);
        if (c.clewMode == 1) {
            // Placed by its height: an LP of ratio times forestay base, no foot length.
            EXPECT_FALSE(sail->GetClewPosByLeech());
            EXPECT_NE(sail->GetFinihsedFoot(), 762000);
            EXPECT_NE(sail->GetFinihsedLeech(), 1320800);
            EXPECT_EQ(sail->GetFinihsedLP(), 762000);
        } else {
            EXPECT_TRUE(sail->GetClewPosByLeech());
            EXPECT_EQ(sail->GetFinihsedFoot(), 762000);
            EXPECT_EQ(sail->GetFinihsedLeech(), 1320800);
        }
        // A headsail's luff is not inverted.
        CEditableCurve* luff = sail->GetLuffCurveData();
        for (int i = 1; i < luff->GetNumPoints() - 1; ++i)
            EXPECT_GE(luff->GetPoint(i).y, 0.0) << i;
    }
}

TEST(CBrel6ImportTest, BattensBeyondTheCountInUseAreSkipped)
{
    ScratchFolder folder;
    ImportWriteDesign<CMainDoc, CMainSail>(folder / "m.mnd", folder / "m.rig", [](CMainSail& s) {
        CBattens& battens = s.base.details.battens;
        battens.inUse = 5;
        for (int i = 0; i < 6; ++i) {
            battens.Get(i)->leechPosition = 0.9 - 0.1 * i;
            battens.Get(i)->length = 40;
            battens.Get(i)->angle = 0.1;
        }
    });
    CBrel6Import importer((folder / "m.mnd").c_str());
    CRigData rig;
    std::unique_ptr<CBasicSail> sail(importer.GetDesign(&rig));
    ASSERT_NE(sail, nullptr);
    const std::vector<CSailBatten*>& battens = sail->GetBattenList();
    ASSERT_EQ(battens.size(), 5u);
    EXPECT_DOUBLE_EQ(battens[4]->GetLeechPosition(), 50.0);
    EXPECT_EQ(battens[4]->GetStoredLength(), 101600);
    // The import turns the angle with the older program's literal for pi, not ours.
    EXPECT_DOUBLE_EQ(battens[4]->GetAngleLuff(), 90.0 - 0.1 * 180.0 / 3.1415926535898);
}

TEST(CBrel6ImportTest, MeshRunsFromTheFootToTheHeadEachRowEndingOnTheLuff)
{
    ScratchFolder folder;
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
    CBrel6Import importer((folder / "m.mnd").c_str());
    Point3d* raw = nullptr;
    ASSERT_TRUE(Brel6ImportProbe::BuildMesh(importer, importer.GetDocument(), &raw, 0));
    std::unique_ptr<Point3d[]> grid(raw);
    Point3d* rawLifted = nullptr;
    ASSERT_TRUE(Brel6ImportProbe::BuildMesh(importer, importer.GetDocument(), &rawLifted, 1000));
    std::unique_ptr<Point3d[]> lifted(rawLifted);

    auto& sail = static_cast<CHMSail&>(*importer.GetDocument()->GetSail());
    CArray<point3d> foot;
    sail.foot.GetSpline().Resample(foot, 10);
    for (int j = 0; j < 10; ++j) {
        const Point3d expected = Brel6ImportProbe::ToAP(foot[j]);
        EXPECT_EQ(grid[j].x, expected.x) << j;
        EXPECT_EQ(grid[j].z, expected.z) << j;
    }
    for (int i = 1; i < 20; ++i) {
        const double c = i / 19.0;
        const Point3d luff = Brel6ImportProbe::ToAP(sail.luff.PointAtHeight(sail.HeightAt(c)));
        const Point3d& last = grid[9 + i * 10];
        EXPECT_EQ(last.x, luff.x) << i;
        EXPECT_EQ(last.z, luff.z) << i;
        // Each row runs from the leech forward.
        EXPECT_GT(grid[i * 10].x, last.x) << i;
    }
    EXPECT_NEAR(grid[199].z, sail.head.z * kModelUnitsPerInch, 1.0);
    for (int k = 0; k < 200; ++k) {
        EXPECT_EQ(lifted[k].z, grid[k].z + 1000) << k;
        EXPECT_EQ(lifted[k].x, grid[k].x) << k;
    }
    const point3d back = Brel6ImportProbe::ToBrel(Point3d(2540.0000025908002, 0, -5080.0000051816004));
    EXPECT_DOUBLE_EQ(back.x, 1.0);
    EXPECT_DOUBLE_EQ(back.z, -2.0);
}

TEST(CBrel6ImportTest, ArchiveHoldsTheClassRecordAlone)
{
    ScratchFolder folder;
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
    CBrel6Import importer((folder / "m.mnd").c_str());
    const std::vector<BYTE> bytes = testsupport::Store(importer);
    legacybytes::Record expected;
    expected.W(0xFFFF).W(1).W(12).Text("CBrel6Import");
    EXPECT_EQ(bytes, expected.Bytes());
    CBrel6Import back;
    testsupport::Load(back, bytes);
    EXPECT_EQ(back.GetDocument(), nullptr);
    CRigData rig;
    EXPECT_EQ(back.GetDesign(&rig), nullptr);
}

TEST(CBrel6ImportTest, ADesignWhoseLengthsAreDamageIsRefused)
{
    ScratchFolder folder;
    ImportWriteDesign<CMainDoc, CMainSail>(folder / "m.mnd", folder / "m.rig",
                                           [](CMainSail& s) { s.base.sizes.design.footRoundDepth = 1e12; });
    CBrel6Import importer((folder / "m.mnd").c_str());
    ASSERT_NE(importer.GetDocument(), nullptr);
    CRigData rig;
    const int mast = rig.GetMastHeight();
    EXPECT_EQ(importer.GetDesign(&rig), nullptr);
    EXPECT_EQ(rig.GetMastHeight(), mast); // the rig is left as it was
}

TEST(CBrel6ImportTest, AFileCutShortInsideARecordIsRefusedAndOneEndingBeforeAnOptionalRecordIsRead)
{
    ScratchFolder folder;
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "whole.mnd", folder / "whole.rig"));
    const std::string whole = ScratchFolder::ReadBytes(folder / "whole.mnd");
    ASSERT_GT(whole.size(), 1200u);
    // Ten cuts from byte 1100 to the end: the zone record, the details, the foot round,
    // the rig file name and the trailing record are each cut inside.
    for (int k = 0; k < 10; ++k) {
        const size_t cut = 1100 + k * (whole.size() - 1100) / 10;
        const std::string path = folder.WriteBytes("cut.mnd", whole.substr(0, cut));
        try {
            CBrel6Import importer(path.c_str());
            ADD_FAILURE() << "a file cut at byte " << cut << " of " << whole.size() << " was imported";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << cut;
            EXPECT_EQ(std::string(e.GetErrorMessage().GetString()), "Unexpected end of file while reading " + path + ".");
        }
    }
    // An older main ends with its base record: it reads with the foot round defaults.
    CMainDoc older;
    legacyfiles::FillMainDocument(older, "");
    const std::string base = folder / "base.mnd";
    {
        CFile file(base.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        older.GetSail()->CSail::SerializeSail(ar, 1); // the base record, without the foot round

        ar.Close();
        file.Close();
    }
    CBrel6Import importer(base.c_str());
    ASSERT_NE(importer.GetDocument(), nullptr);
    EXPECT_DOUBLE_EQ(importer.GetDocument()->GetSail()->base.sizes.design.footRoundDepth, 0.1);
}

// Sizes within every length limit but in proportions no main has (an edge more than
// ten times the luff) are damage: refused at once, the rig left as it was, where the
// sail's convergence would measure such a surface for many seconds. A square-topped
// main's proportions still convert.
TEST(CBrel6ImportTest, ADesignWhoseEdgesDwarfItsLuffIsRefused)
{
    ScratchFolder folder;
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
    struct Case {
        const char* name;
        double luff, foot, leech, head; // inches
        bool converts;
    };
    for (const Case c : {Case{"1 cm luff, 5 m foot and leech, 800 m head", 0.3937, 196.85, 196.85, 31496.0, false},
                         Case{"1 cm luff, 990 m foot and head", 0.3937, 38976.0, 0.3937, 38976.0, false},
                         Case{"15 m luff under a 160 m head", 590.0, 196.85, 620.0, 6300.0, false},
                         Case{"square top: 15 m luff, 5 m foot, 2 m head", 590.0, 196.85, 620.0, 78.74, true}}) {
        SCOPED_TRACE(c.name);
        CBrel6Import importer((folder / "m.mnd").c_str());
        ASSERT_NE(importer.GetDocument(), nullptr);
        CSailSize& z = importer.GetDocument()->GetSail()->base.sizes.design;
        z.luffLength = c.luff;
        z.footLength = c.foot;
        z.leechLength = c.leech;
        z.headWidth = c.head;
        CRigData rig;
        const int mast = rig.GetMastHeight();
        std::unique_ptr<CBasicSail> sail(importer.GetDesign(&rig));
        EXPECT_EQ(sail != nullptr, c.converts);
        if (!c.converts) {
            EXPECT_EQ(rig.GetMastHeight(), mast);
        }
    }
}
