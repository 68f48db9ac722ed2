// The legacy design documents: the design file's top-level order with its rig file,
// file kinds and names, and the open, new, save and close steps with their messages.
#include "legacy/documents/CBrel6Doc.h"
#include "LegacyBytes.h"
#include "LegacyDesignFiles.h"
#include "legacy/documents/CRigDoc.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"
#include "platform/CapturingMessageSink.h"
#include "platform/InvalidArgException.h"
#include "platform/ScriptedFileDialogs.h"
#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

using legacybytes::Record;
using testsupport::ScratchFolder;

// Runs the legacy design documents end to end: each test sets up a document, makes it open, save,
// close or serialize, then compares the resulting files, fields, dialogs and message boxes with
// expected ones. Expected bytes are composed with Record or by storing a separate sail, so the
// document's own output is not its own reference. The small classes below make a sail or a write
// fail at a chosen point, or shrink a record to one word. Files live in a ScratchFolder. Dialog
// choices and box answers are queued before the call that asks for them.
std::vector<BYTE> DocFileBytes(const std::string& path)
{
    const std::string s = ScratchFolder::ReadBytes(path);
    return std::vector<BYTE>(s.begin(), s.end());
}

// The document's Serialize over an archive whose file name is name.
std::vector<BYTE> DocStoreAs(CBrel6Doc& doc, const char* name)
{
    // The name is set before Serialize because the document chooses its layout from the archive's
    // file name: the same document stored as d.gnd, d.rgd or d.txt gives different bytes.
    return testsupport::StoreWith([&](CArchive& ar) {
        ar.SetFilePath(name);
        doc.Serialize(ar);
    });
}

// The design file at path with its stored rig file name from replaced by to.
std::vector<BYTE> DocWithRigName(const std::string& path, const char* from, const char* to)
{
    // The whole stored form of the string is swapped, not just its characters, so a longer name
    // such as C:\folder\boat.rig in place of boat.rig still reads back and the records after it
    // stay intact.
    std::vector<BYTE> bytes = DocFileBytes(path);
    const Record old = Record().Str(from);
    const Record now = Record().Str(to);
    const auto at = std::search(bytes.begin(), bytes.end(), old.Bytes().begin(), old.Bytes().end());
    // A name that is not found gives an empty vector, which callers must check before they write
    // the bytes to a file.
    if (at == bytes.end())
        return {};
    // Kept as a number because erase invalidates the iterator; the new name then goes in at the
    // same offset.
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<long>(old.Bytes().size()));
    bytes.insert(bytes.begin() + offset, now.Bytes().begin(), now.Bytes().end());
    return bytes;
}

// The rigging text of a rig document of fresh values, hand-written.
const char* const kDocFreshRigText = "mast  0.000  0.000  0.000  0.000  0.000\n"
                                     "foretriangle  0.000  0.000  0.000  0.000  0.000  0.000\n"
                                     "backstay  0.000  0.000  0.000\n"
                                     "spreadertop  1.000\n"
                                     "jumper  0.000  0.000  0.000  0.000  0.000\n"
                                     "trackheight  0.000  0.000\n"
                                     "halfbreadth  0.000  0.000\n"
                                     "distance  0.000  0.000\n"
                                     "spinnaker  0.000  0.000\n";

// A main sail whose computation fails, as a damaged design's may.
class DocFailingMain : public CMainSail {
public:
    // A standard exception, unlike the CInvalidArgException of DocFailingAsymmetric, so the two
    // failure cases cover different exception types.
    void Compute() override { throw std::runtime_error("no solution"); }
};

// A design document of the main's extensions over a sail the test chooses.
class DocChosenSailDoc : public CBrel6Doc {
public:
    // The document takes over the sail, so a test reaches it afterwards through GetSail.
    explicit DocChosenSailDoc(std::unique_ptr<CSail> sail) : CBrel6Doc(std::move(sail)) {}
    // A plain CBrel6Doc gives an empty string for index 1, so the stub answers as a main does for
    // 0 and 1; any other index is empty.
    CString GetExtension(int index) override { return index == 0 ? "rmd" : index == 1 ? "mnd" : ""; }
};

// A sail whose record is one WORD.
class DocOneWordSail : public CGenoaSail {
public:
    void SerializeSail(CArchive& ar, int) override
    {
        // Storing writes 7; loading reads two bytes into w and drops them. Only the record's
        // length matters to the test, which checks where the archive stands afterwards.
        WORD w = 7;
        if (ar.IsStoring())
            ar << w;
        else
            ar >> w;
    }
};

// An asymmetric spinnaker whose computation fails.
class DocFailingAsymmetric : public CGenoaSail {
public:
    // The shape decides the sail type: with a CASpinShape in place GetSailType gives 3, although
    // the class derives from the headsail.
    DocFailingAsymmetric() { base.shape = std::make_unique<CASpinShape>(); }
    void Compute() override { throw CInvalidArgException(); }
};

// A headsail document whose writing fails after the sail's record.
class DocFailingWriteDoc : public CGenoaDoc {
public:
    void Serialize(CArchive& ar) override
    {
        // The complete record goes into the archive before the throw, so the failure comes when
        // output already exists, not before the save has begun. Loading is unaffected.
        CGenoaDoc::Serialize(ar);
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::genericException);
    }
};

} // namespace

TEST(CBrel6DocTest, FileKindsExtensionsAndNames)
{
    CMainDoc main;
    CGenoaDoc genoa;
    struct KindCase {
        CBrel6Doc* doc;
        const char* path;
        int kind;
    };
    // Kind 1 is the document's extension 1, kind 0 its extension 0, and 2 anything else, including
    // the other sail's extensions. Case is ignored and only the end of the name counts:
    // boat.mnd.bak is 2 for a main. The bare name gnd is 1, so no dot is needed, and an empty path
    // is 2.
    const KindCase kinds[] = {
        {&main, "/d/boat.mnd", 1},  {&main, "/d/BOAT.MnD", 1}, {&main, "boat.rmd", 0},   {&main, "x.RMD", 0},
        {&main, "boat.gnd", 2},     {&main, "boat.mnd.bak", 2}, {&genoa, "b.GND", 1},    {&genoa, "b.rgd", 0},
        {&genoa, "b.mnd", 2},       {&genoa, "gnd", 1},         {&genoa, "", 2},
    };
    for (const KindCase& c : kinds)
        EXPECT_EQ(c.doc->GetFileKind(c.path), c.kind) << c.path;
    EXPECT_EQ(main.GetExtension(0), "rmd");
    EXPECT_EQ(main.GetExtension(1), "mnd");
    EXPECT_EQ(genoa.GetExtension(0), "rgd");
    EXPECT_EQ(genoa.GetExtension(1), "gnd");
    // A file of exactly this many bytes is read as holding no rig file name; the plain length test
    // below builds a main of 5552 bytes to show it.
    EXPECT_EQ(main.GetPlainFileLength(), 5552);
    EXPECT_EQ(genoa.GetPlainFileLength(), 5432);
    // A document made without a main or headsail class still answers, with an empty extension and
    // length zero.
    CBrel6Doc bare;
    EXPECT_EQ(bare.GetExtension(1), "");
    EXPECT_EQ(bare.GetPlainFileLength(), 0);
    // Extension 2 follows the sail's file kind.
    for (int kind : {0, 1, 2}) {
        genoa.GetSail()->fileKind = kind;
        EXPECT_EQ(genoa.GetExtension(2), kind == 0 ? "rgd" : kind == 1 ? "gnd" : "") << kind;
    }

    struct NameCase {
        const char* path;
        const char* changed; // extension "rig"
        const char* folder;
    };
    // An empty path becomes new.rig, the name a new document's rig carries. GetFolder leaves off
    // the last separator, accepts both slash and backslash, and gives an empty string for a name
    // without a folder.
    const NameCase names[] = {
        {"", "new.rig", ""},
        {"C:\\sails\\boat.mnd", "C:\\sails\\boat.rig", "C:\\sails"},
        {"/tmp/a.b/boat", "/tmp/a.rig", "/tmp/a.b"},
        {"boat", "boat.rig", ""},
    };
    for (const NameCase& c : names) {
        EXPECT_EQ(CBrel6Doc::ChangeExtension(c.path, "rig"), c.changed) << c.path;
        EXPECT_EQ(CBrel6Doc::GetFolder(c.path), c.folder) << c.path;
    }
    // A stored rig name keeps only its last part, with the rig extension.
    const std::pair<const char*, const char*> bare_names[] = {
        {"C:\\folder\\boat.rig", "boat.rig"}, {"../../victim.rig", "victim.rig"}, {"..", ""},
        {"sub/boat.txt", "boat.rig"},         {"boat", "boat.rig"},               {"C:\\x\\", ""},
    };
    for (const auto& [stored, expected] : bare_names)
        EXPECT_EQ(CBrel6Doc::BareRigFileName(stored), expected) << stored;
}

TEST(CBrel6DocTest, TitleLeadsWithTheBoatNameOnceTheIdentityIsRead)
{
    CMainDoc doc;
    // The name is cut at the first control character, so the tab ends it and II is dropped.
    doc.GetSail()->base.ident.boatName = "Aurora\tII";
    EXPECT_EQ(doc.MakeTitle("main.mnd"), "Aurora - main.mnd");
    // At most 39 characters of the boat name reach the title: 45 letters go in and 39 come out.
    doc.GetSail()->base.ident.boatName = CString('B', 45);
    EXPECT_EQ(doc.MakeTitle("m"), CString('B', 39) + " - m");
    // Stored Windows-1252 letters are not control characters.
    doc.GetSail()->base.ident.boatName = "Sk\xE5l";
    EXPECT_EQ(doc.MakeTitle("m"), "Sk\xE5l - m");

    // Status entry 0 tells whether the identity has been read. SetTitle puts the boat name in
    // front only when it is set, so the same call gives main.mnd first and the longer title after.
    doc.GetSail()->base.status.Set(0, 0);
    doc.SetTitle("main.mnd");
    EXPECT_EQ(doc.GetTitle(), "main.mnd");
    doc.GetSail()->base.status.Set(0, 1);
    doc.SetTitle("main.mnd");
    EXPECT_EQ(doc.GetTitle(), "Sk\xE5l - main.mnd");
}

TEST(CBrel6DocTest, NewMainAndHeadsailFilesAndTheirRigFile)
{
    ScratchFolder folder;
    // The loop value doubles as the rigging's sail type: 0 for a headsail, 1 for a main.
    for (int type : {0, 1}) {
        std::unique_ptr<CBrel6Doc> doc;
        std::unique_ptr<CSail> reference;
        if (type == 1) {
            doc = std::make_unique<CMainDoc>();
            reference = std::make_unique<CMainSail>();
        } else {
            doc = std::make_unique<CGenoaDoc>();
            reference = std::make_unique<CGenoaSail>();
        }
        ASSERT_TRUE(doc->OnNewDocument());
        EXPECT_EQ(doc->GetSail()->fileKind, CSail::kCurrentFile);
        EXPECT_EQ(doc->GetRigDoc()->GetPathName(), "new.rig");
        EXPECT_EQ(doc->GetRigDoc()->rigging.sailType, type);

        const std::string path = folder / (type == 1 ? "boat.mnd" : "boat.gnd");
        platform::ScriptedFileDialogs dialogs;
        // A null path makes DoSave prompt, so the choice has to be waiting before the call.
        dialogs.QueueChoice(path.c_str());
        ASSERT_TRUE(doc->DoSave(nullptr, TRUE));
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_FALSE(dialogs.Last().open);
        EXPECT_EQ(dialogs.Last().defaultExtension, type == 1 ? "mnd" : "gnd");
        EXPECT_EQ(doc->GetPathName(), path.c_str());
        // Saving the design moves the rig from new.rig to the design's folder and base name, so
        // boat.mnd and boat.gnd both get boat.rig.
        EXPECT_EQ(doc->GetRigDoc()->GetPathName(), (folder / "boat.rig").c_str());

        // The sail's record, the rig file's bare name, the trailing record of a sail
        // not yet computed (no corner angles; the sag or bend values).
        reference->fileKind = CSail::kCurrentFile;
        // The reference sail is built apart from the document, so its date is copied over;
        // otherwise the byte comparison could fail on the date alone.
        reference->base.ident.date = doc->GetSail()->base.ident.date;
        Record expected;
        expected.Append(testsupport::StoreWith([&](CArchive& ar) { reference->SerializeSail(ar, -1); }));
        expected.Str("boat.rig").D({0, 0, 0});
        if (type == 1) {
            const auto& bend = static_cast<CMainShape&>(*reference->base.shape).bend;
            expected.D({bend.bendValue1, 0.8, 0.8, 0.6, 0.6, 0.4, 0.4, 0.2, 0.2});
        } else {
            const auto& sag = static_cast<CGenoaShape&>(*reference->base.shape).sag;
            // The stored order is not the order of the field numbers: values 4 and 5 come first,
            // then a zero, then 1 to 3.
            expected.D({sag.sagValue4, sag.sagValue5, 0.0, sag.sagValue1, sag.sagValue2, sag.sagValue3});
        }
        EXPECT_EQ(DocFileBytes(path), expected.Bytes()) << type;
        // The rigging text once.
        EXPECT_EQ(ScratchFolder::ReadBytes(folder / "boat.rig"), kDocFreshRigText) << type;
        // The save wrote the rig as well, so its modified flag is clear and no further question
        // about it is due.
        EXPECT_FALSE(doc->GetRigDoc()->IsModified());
    }
}

TEST(CBrel6DocTest, RigFileNameIsWrittenOnlyForARigPathAndACurrentFileOrTheNameFlag)
{
    struct Case {
        const char* name;
        const char* rigPath;
        bool nameFlag;
        bool nameWritten;
        bool extraWritten;
    };
    // The sail's record is always written. For d.rgd with a real rig path the trailing record
    // follows, and the rig name goes between the two only if the flag is set; d.gnd writes the
    // name even without it. A path of one character counts as none, so x with the flag set adds
    // nothing, and neither does the unknown kind d.txt.
    const Case cases[] = {
        {"d.gnd", "/r/boat.rig", false, true, true}, {"d.rgd", "/r/boat.rig", true, true, true},
        {"d.rgd", "/r/boat.rig", false, false, true}, {"d.gnd", "x", true, false, false},
        {"d.gnd", "", true, false, false},            {"d.txt", "/r/boat.rig", true, false, false},
    };
    for (const Case& c : cases) {
        CGenoaDoc doc;
        doc.OnNewDocument();
        // Set after OnNewDocument, which gives the rig the path new.rig and would otherwise decide
        // the case.
        doc.GetRigDoc()->SetPathName(c.rigPath);
        doc.SetNameFlag(c.nameFlag);
        CGenoaSail plain;
        // The comparison sail takes the kind that the file name implies, since SerializeSail is
        // called with -1 instead of an explicit kind.
        plain.fileKind = doc.GetFileKind(c.name);
        const std::vector<BYTE> record = testsupport::StoreWith([&](CArchive& ar) { plain.SerializeSail(ar, -1); });
        const std::vector<BYTE> extra = testsupport::StoreWith([&](CArchive& ar) { plain.SerializeExtra(ar); });
        Record expected;
        expected.Append(record);
        if (c.nameWritten)
            expected.Str("boat.rig");
        if (c.extraWritten)
            expected.Append(extra);
        EXPECT_EQ(DocStoreAs(doc, c.name), expected.Bytes()) << c.name << " " << c.rigPath;
    }
}

TEST(CBrel6DocTest, ReadingFindsTheRigFileBesideTheDesign)
{
    ScratchFolder folder;
    // A current file naming its rig file by a Windows path: the rig is found by its
    // bare name in the design's folder, not where the path says.
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "written.mnd", folder / "boat.rig"));
    std::vector<BYTE> bytes = DocWithRigName(folder / "written.mnd", "boat.rig", "C:\\folder\\boat.rig");
    ASSERT_FALSE(bytes.empty());
    folder.WriteBytes("main.mnd", std::string(bytes.begin(), bytes.end()));
    {
        CMainDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder / "main.mnd").c_str()));
        EXPECT_EQ(doc.GetRigDoc()->GetPathName(), (folder / "boat.rig").c_str());
        EXPECT_FALSE(doc.IsRigFileMissing());
        EXPECT_TRUE(doc.GetNameFlag());
        EXPECT_EQ(doc.GetSail()->base.sizes.rigging.mast[0], 620);
        EXPECT_EQ(doc.GetSail()->base.sizes.rigging.sailType, 1);
        EXPECT_EQ(doc.GetSail()->fileKind, CSail::kCurrentFile);
    }
    // A stored name that climbs out of the design's folder: the rig file there is
    // neither read nor written; the rig is looked for, and saved, beside the design.
    const std::string outside = folder.WriteBytes("victim.rig", "mast 999 0 0 0 0\n");
    bytes = DocWithRigName(folder / "written.mnd", "boat.rig", "../../victim.rig");
    ASSERT_FALSE(bytes.empty());
    folder.WriteBytes("sub/deeper/climb.mnd", std::string(bytes.begin(), bytes.end()));
    {
        CMainDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder / "sub/deeper/climb.mnd").c_str()));
        EXPECT_TRUE(doc.IsRigFileMissing());
        EXPECT_NE(doc.GetSail()->base.sizes.rigging.mast[0], 999);
        // Closing is what writes the rebuilt rig, so it must run before climb.rig is looked for.
        doc.OnCloseDocument();
    }
    EXPECT_EQ(ScratchFolder::ReadBytes(outside), "mast 999 0 0 0 0\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "sub/deeper/climb.rig"));
    // Read as the import front ends read it, the rebuilt rig keeps the path it was
    // looked for under, so the design is written back with its rig file name.
    {
        CMainDoc doc;
        doc.SetDocumentPath((folder / "sub/deeper/climb.mnd").c_str());
        // The memory file reads straight from bytes, which therefore has to stay unchanged until
        // the archive is finished.
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        ar.SetFilePath((folder / "sub/deeper/climb.mnd").c_str());
        doc.Serialize(ar);
        // Only Serialize ran here. OnOpenDocument would have given the missing rig the design's
        // own name, as it does with main.rig below.
        EXPECT_EQ(doc.GetRigDoc()->GetPathName(), (folder / "sub/deeper/victim.rig").c_str());
    }
    // A missing rig file is rebuilt from the sizes and written beside the design
    // under the design's name when the document closes.
    std::filesystem::remove(folder / "boat.rig");
    {
        CMainDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder / "main.mnd").c_str()));
        EXPECT_TRUE(doc.IsRigFileMissing());
        EXPECT_EQ(doc.GetRigDoc()->GetPathName(), (folder / "main.rig").c_str());
        // The close writes main.rig and clears the missing flag. Until then the rebuilt rig exists
        // only in the document.
        doc.OnCloseDocument();
        EXPECT_FALSE(doc.IsRigFileMissing());
    }
    const std::string rebuilt = ScratchFolder::ReadBytes(folder / "main.rig");
    // Position zero means that the file begins with the mast line.
    EXPECT_EQ(rebuilt.find("mast "), 0u) << rebuilt;
    EXPECT_NE(rebuilt.find(" 210.000 "), std::string::npos) << rebuilt; // the boom from the sizes
}

TEST(CBrel6DocTest, AFileOfThePlainLengthOrAnOlderFileLooksForTheRigNamedAfterIt)
{
    ScratchFolder folder;
    CMainDoc source;
    // With an empty rig path the document stores the sail's record alone, so the trailing record
    // can be placed right behind it with no name between.
    legacyfiles::FillMainDocument(source, "");
    const std::vector<BYTE> record = DocStoreAs(source, "s.mnd"); // sail record only: no rig path
    const std::vector<BYTE> extra = testsupport::StoreWith([&](CArchive& ar) { source.GetSail()->SerializeExtra(ar); });
    // The two records must fall short of the plain length, or the zero padding below could not
    // bring the file to exactly 5552 bytes.
    ASSERT_LT(record.size() + extra.size(), 5552u);
    Record plain;
    plain.Append(record).Append(extra);
    while (plain.Bytes().size() < 5552)
        plain.B({0});
    folder.WriteBytes("design.mnd", std::string(plain.Bytes().begin(), plain.Bytes().end()));
    folder.WriteBytes("design.rig", "mast 700 200 0 5 0\n");
    {
        CMainDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder / "design.mnd").c_str()));
        EXPECT_FALSE(doc.GetNameFlag());
        EXPECT_FALSE(doc.IsRigFileMissing());
        // The 700 stands only in design.rig, so it proves that the rig was found by the design's
        // name, without any stored one.
        EXPECT_EQ(doc.GetSail()->base.sizes.rigging.mast[0], 700);
        EXPECT_EQ(doc.GetRigDoc()->GetPathName(), (folder / "design.rig").c_str());
    }
    // One byte more: the file is read as holding a rig file name (an empty one reads
    // the rig named after the design too, but keeps the name flag).
    plain.B({0});
    folder.WriteBytes("design.mnd", std::string(plain.Bytes().begin(), plain.Bytes().end()));
    {
        CMainDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder / "design.mnd").c_str()));
        EXPECT_TRUE(doc.GetNameFlag());
        EXPECT_EQ(doc.GetSail()->base.sizes.rigging.mast[0], 700);
    }
}

TEST(CBrel6DocTest, UnknownExtensionIsRefusedAndReadsTheSailsRecordOnly)
{
    ScratchFolder folder;
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
    std::filesystem::copy_file(folder / "m.mnd", folder / "m.txt");
    CMainDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument((folder / "m.txt").c_str()));
    EXPECT_EQ(doc.GetSail()->fileKind, CSail::kNoFile);
    EXPECT_EQ(doc.GetPathName(), "");

    // Serialize under that name stops after the sail's records.
    DocChosenSailDoc stub(std::make_unique<DocOneWordSail>());
    // The first word is the sail's whole record. The second is a marker that must still be unread
    // after Serialize, which shows that no rig name or trailing record was looked for.
    const Record bytes = Record().W(7).W(0xBEEF);
    CMemFile mem(bytes.Bytes().data(), static_cast<UINT>(bytes.Bytes().size()));
    CArchive ar(&mem, CArchive::load);
    ar.SetFilePath("m.txt");
    stub.Serialize(ar);
    WORD next = 0;
    ar >> next;
    EXPECT_EQ(next, 0xBEEF);
    EXPECT_EQ(stub.GetSail()->fileKind, CSail::kNoFile);
    // Under an unknown kind Serialize does not create a rig document, so code that runs after it
    // has to allow for null.
    EXPECT_EQ(stub.GetRigDoc(), nullptr);
}

TEST(CBrel6DocTest, SavingAnOlderFileWritesACurrentOneAndAFailedSaveDemotes)
{
    ScratchFolder folder;
    CGenoaDoc doc;
    legacyfiles::FillGenoaDocument(doc, folder / "old.rig");
    doc.GetSail()->fileKind = CSail::kOlderFile;
    // The .rgd path is turned into .gnd before writing, and the sail's kind becomes current;
    // nothing is written under the older name.
    ASSERT_TRUE(doc.DoSave((folder / "old.rgd").c_str(), FALSE));
    EXPECT_EQ(doc.GetSail()->fileKind, CSail::kCurrentFile);
    EXPECT_TRUE(std::filesystem::exists(folder / "old.gnd"));
    EXPECT_FALSE(std::filesystem::exists(folder / "old.rgd"));

    platform::CapturingMessageSink boxes;
    // The save above made the kind current, so it is set back for the failure case.
    doc.GetSail()->fileKind = CSail::kOlderFile;
    // The folder named missing does not exist, so the file cannot be created. The kind, raised for
    // the save, has to return to older, or the document would claim a format that was never
    // written.
    EXPECT_FALSE(doc.DoSave((folder / "missing/old.rgd").c_str(), TRUE));
    EXPECT_EQ(doc.GetSail()->fileKind, CSail::kOlderFile);

    // An older spinnaker file is never replaced by a current one.
    boxes.Clear();
    // Swapping the shape turns the same sail into type 2, the type for which DoSave refuses the
    // upgrade. The refusal returns before the kind changes or a file appears.
    doc.GetSail()->base.shape = std::make_unique<CSpinShape>();
    ASSERT_EQ(doc.GetSail()->base.GetSailType(), 2);
    EXPECT_FALSE(doc.DoSave((folder / "spin.rgd").c_str(), TRUE));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, CBrel6Doc::kSpinnakerReplaceRefusal);
    EXPECT_STREQ(CBrel6Doc::kSpinnakerReplaceRefusal,
                 "You cannot replace a Brel5 Spinnaker design file\r\nwith a Brel6 Spinnaker design file.\r\nPlease "
                 "use File:Save As... to save the design in a new file.");
    // The mask separates the icon bits from the button bits held in the same value.
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(doc.GetSail()->fileKind, CSail::kOlderFile);
    EXPECT_FALSE(std::filesystem::exists(folder / "spin.gnd"));
}

TEST(CBrel6DocTest, AFailedPromptedSaveKeepsTheEarlierFile)
{
    ScratchFolder folder;
    const std::string path = folder.WriteBytes("keep.gnd", "earlier design");
    DocFailingWriteDoc doc;
    doc.OnNewDocument();
    platform::CapturingMessageSink boxes;
    platform::ScriptedFileDialogs dialogs;
    dialogs.QueueChoice(path.c_str());
    EXPECT_FALSE(doc.DoSave(nullptr, TRUE));
    // The write failed after the record had gone to the archive, yet the old content is intact, so
    // a save must not overwrite the chosen file before its writing has succeeded.
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "earlier design");
    // A cancelled prompt saves nothing.
    dialogs.QueueCancel();
    EXPECT_FALSE(doc.DoSave(nullptr, TRUE));
}

TEST(CBrel6DocTest, SaveModifiedAsksTheRigDocumentFirst)
{
    CMainDoc doc;
    doc.OnNewDocument();
    doc.SetModifiedFlag(true);
    doc.GetRigDoc()->SetModifiedFlag(true);
    platform::CapturingMessageSink boxes;
    // One answer is enough: Cancel on the rig's question ends SaveModified with false, and the
    // design is never asked about although it is modified too.
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.Find("new.rig"), -1);
    // The rig's flag is clear after its question even when the answer was Cancel, which is why it
    // is set again for the second half.
    EXPECT_FALSE(doc.GetRigDoc()->IsModified());

    boxes.Clear();
    doc.GetRigDoc()->SetModifiedFlag(true);
    // The first No is for the rig and the second for the design. No lets the close go on, so the
    // result is true and both boxes appear, the rig's first.
    boxes.QueueAnswer(IDNO);
    boxes.QueueAnswer(IDNO);
    EXPECT_TRUE(doc.SaveModified());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Messages()[0].text.Find("new.rig"), -1);
    EXPECT_EQ(boxes.Messages()[1].type & MB_TYPEMASK, MB_YESNOCANCEL);
}

TEST(CBrel6DocTest, ComputationFailuresAreThrownAsTexts)
{
    ScratchFolder folder;
    // The file itself is a good design, so opening gets as far as the computation, and the stub's
    // sail is the only cause of failure.
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
    DocChosenSailDoc doc(std::make_unique<DocFailingMain>());
    // Caught by hand because the text has to be compared. The catch takes only a character
    // pointer, so a runtime_error that the document let through would fail the test.
    try {
        doc.OnOpenDocument((folder / "m.mnd").c_str());
        ADD_FAILURE() << "no failure thrown";
    } catch (const char* text) {
        EXPECT_STREQ(text, " >8'[ Initial Sail Computation Failure ]'8<: Exiting ...");
    }
    DocChosenSailDoc asymmetric(std::make_unique<DocFailingAsymmetric>());
    ASSERT_EQ(asymmetric.GetSail()->base.GetSailType(), 3);
    try {
        // A new document computes its sail when it is asymmetric, type 3, so the failure comes out
        // here without any file being read.
        asymmetric.OnNewDocument();
        ADD_FAILURE() << "no failure thrown";
    } catch (const char* text) {
        EXPECT_STREQ(text, " >8'[ Initial Asymmetrical Computation Failure ]'8<: Exiting ...");
    }
    // Other sails are not computed when new.
    CGenoaDoc genoa;
    EXPECT_NO_THROW(genoa.OnNewDocument());
}

TEST(CBrel6DocTest, CommandsRecordsAndTheSailDocumentsFileTypes)
{
    for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_SEND_MAIL})
        EXPECT_TRUE(CBrel6Doc::IsCommandEnabled(id)) << id;
    EXPECT_FALSE(CBrel6Doc::IsCommandEnabled(0xE100));

    struct RecordCase {
        CRuntimeClass* cls;
        const char* name;
        CRuntimeClass* base;
    };
    // The base column pins the class chain: CRigDoc reaches CDocument through CSailDoc, while the
    // main and headsail documents go through CBrel6Doc.
    const RecordCase records[] = {
        {RUNTIME_CLASS(CBrel6Doc), "CBrel6Doc", RUNTIME_CLASS(CDocument)},
        {RUNTIME_CLASS(CMainDoc), "CMainDoc", RUNTIME_CLASS(CBrel6Doc)},
        {RUNTIME_CLASS(CGenoaDoc), "CGenoaDoc", RUNTIME_CLASS(CBrel6Doc)},
        {RUNTIME_CLASS(CSailDoc), "CSailDoc", RUNTIME_CLASS(CDocument)},
        {RUNTIME_CLASS(CRigDoc), "CRigDoc", RUNTIME_CLASS(CSailDoc)},
    };
    for (const RecordCase& r : records) {
        EXPECT_STREQ(r.cls->m_lpszClassName, r.name);
        // MFC gives this schema number to classes that can be created by name but are not declared
        // serializable.
        EXPECT_EQ(r.cls->m_wSchema, 0xFFFFu) << r.name;
        EXPECT_EQ(r.cls->m_pBaseClass, r.base) << r.name;
        // CreateObject returns a new object that the caller owns, hence the unique_ptr.
        std::unique_ptr<CObject> made(r.cls->CreateObject());
        ASSERT_NE(made, nullptr) << r.name;
        EXPECT_TRUE(made->IsKindOf(r.cls)) << r.name;
    }

    CRigDoc rig;
    CString path = "boat";
    // Without a document type the call returns false; no scripted dialogs exist yet at this point.
    EXPECT_FALSE(rig.PromptFileName(path, AFX_IDS_OPENFILE, 0, TRUE)); // no descriptor
    auto type = std::make_unique<CSailDocType>();
    // The type holds its extensions with the dot. The dialog gets rig as default extension and
    // *.rig as pattern, so the dot is dropped for the one and kept for the other.
    type->firstExtension = ".rig";
    type->secondExtension = ".txt";
    type->firstDescription = "Rig Files";
    type->secondDescription = "Text Files";
    type->second = 1;
    rig.SetDocType(std::move(type));
    platform::ScriptedFileDialogs dialogs;
    dialogs.QueueChoice("/tmp/chosen.rig");
    // The path goes both ways: boat is offered as the initial name, and the chosen path replaces
    // it.
    ASSERT_TRUE(rig.PromptFileName(path, AFX_IDS_OPENFILE, OFN_FILEMUSTEXIST, TRUE));
    EXPECT_EQ(path, "/tmp/chosen.rig");
    // Copied, because the cancelled save prompt below becomes the new last request.
    const platform::FileDialogRequest open = dialogs.Last();
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.defaultExtension, "rig");
    EXPECT_EQ(open.fileName, "boat");
    // The caller passed only OFN_FILEMUSTEXIST; the other two flags are added by PromptFileName.
    EXPECT_EQ(open.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST);
    ASSERT_EQ(open.filters.size(), 3u);
    EXPECT_EQ(open.filters[0].patterns, "*.rig");
    EXPECT_EQ(open.filters[1].patterns, "*.txt");
    EXPECT_EQ(open.filters[2].patterns, "*.*");
    dialogs.QueueCancel();
    EXPECT_FALSE(rig.PromptFileName(path, AFX_IDS_SAVEFILE, 0, FALSE));
    EXPECT_EQ(dialogs.Last().filters.size(), 2u); // a save offers the first type only

    // The archive's name decides whether the file is of the first type.
    for (const auto& [name, matches] : {std::pair{"/x/boat.RIG", 1}, std::pair{"/x/boat.txt", 0}}) {
        // The stored bytes are ignored. Serialize is run for its side effect of setting the match
        // flag from the archive's name, without regard to case, so boat.RIG matches .rig and gives
        // 1.
        testsupport::StoreWith([&](CArchive& ar) {
            ar.SetFilePath(name);
            rig.Serialize(ar);
        });
        EXPECT_EQ(rig.GetMatchesFirstType(), matches) << name;
    }
}
