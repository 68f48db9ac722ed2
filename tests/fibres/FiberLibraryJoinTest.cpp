// The library entries the fibre and tape records carry (machines, head configurations,
// fibre and tape materials, the laminate's cloths) join the process's libraries only
// when the whole read they are part of holds: a read refused anywhere, inside the record
// or after it, leaves every library as it found it.
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "fibres/library/CUDTapeMachine.h"
#include "platform/Archive.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/MaterialLib.h"
#include "support/ArchiveBytes.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fiberlibjoin_test {

using testsupport::TestMold;

// Every entry of the libraries a fibre or tape record can add to, one line each.
std::vector<std::string> LibrarySnapshot()
{
    GlobalSettings& s = *GetGlobalSettings();
    std::vector<std::string> lines;
    auto keyed = [&lines](const char* library, auto& entries) {
        for (auto& [id, entry] : entries) {
            CString text;
            entry->ToStr(text);
            lines.push_back(std::string(library) + " " + std::to_string(id) + " " + text.str());
        }
    };
    keyed("machine", s.GetFiberMachineLib());
    keyed("tape machine", s.GetUDTapeMachinesLib());
    keyed("head", s.GetFiberHeadConfigLib());
    keyed("fibre", s.GetFiberMaterialLib());
    keyed("tape", s.GetTapeMaterialLib());
    for (MaterialLib* cloths : {&s.GetScrimMatLib(), &s.GetFilmMatLib(), &s.GetGlueMatLib()})
        for (const Material* m : *cloths)
            lines.push_back("cloth " + std::string(cloths->FormatLine(*m).str()));
    return lines;
}

// The entries the records below carry, in the libraries while the records are stored
// and taken out again before they are read.
struct CarriedEntries {
    int fibre = 0;
    int tape = 0;
    int head = 0;
    int machine = 0;
    int tapeMachine = 0;

    CarriedEntries()
    {
        GlobalSettings& s = *GetGlobalSettings();
        auto* fibreMaterial = new FiberMaterial("JoinTest fibre", 1.0e11, 4.0e9, 0.3, 1400.0, 1500.0);
        s.GetFiberMaterialLib().Add(fibreMaterial);
        fibre = fibreMaterial->GetId();
        auto* tapeMaterial = new FiberMaterial("JoinTest tape", 1.0e11, 4.0e9, 0.3, 1600.0, 0.0002);
        s.GetTapeMaterialLib().Add(tapeMaterial);
        tape = tapeMaterial->GetId();

        auto* h = new CFiberHeadConfig;
        h->SetName("JoinTest head");
        h->SetNumStrings(2);
        h->SetSpacing(750, 0);
        h->SetMaterials({fibre, fibre});
        h->build_id();
        s.GetFiberHeadConfigLib().Add(h);
        head = h->GetId();

        auto* m = new CFiberMachine;
        m->SetName("JoinTest machine");
        m->build_id();
        s.GetFiberMachineLib().Add(m);
        machine = m->GetId();

        auto* t = new CUDTapeMachine("JoinTest tape machine");
        for (int i = 0; i < t->GetNumTows(); ++i)
            t->SetMaterial(tape, i);
        s.GetUDTapeMachinesLib().Add(t);
        tapeMachine = t->GetId();
    }
    ~CarriedEntries() { Remove(); }
    CarriedEntries(const CarriedEntries&) = delete;
    CarriedEntries& operator=(const CarriedEntries&) = delete;

    void Remove()
    {
        GlobalSettings& s = *GetGlobalSettings();
        s.GetFiberMaterialLib().erase(fibre);
        s.GetTapeMaterialLib().erase(tape);
        s.GetFiberHeadConfigLib().erase(head);
        s.GetFiberMachineLib().erase(machine);
        s.GetUDTapeMachinesLib().erase(tapeMachine);
        for (MaterialLib* cloths : {&s.GetScrimMatLib(), &s.GetFilmMatLib(), &s.GetGlueMatLib()})
            for (int i = cloths->size() - 1; i >= 0; --i)
                if (std::string(cloths->at(i)->GetName().str()).rfind("JoinTest", 0) == 0)
                    cloths->erase(i);
    }
};

Material JoinTestCloth(const char* name)
{
    Material m;
    m.SetName(name);
    m.SetWeightGSM(20);
    return m;
}

// The first value of the record that follows a record in its file.
constexpr int kNextRecord = 0x51A1;

// A record and what follows it in the file it stands in (a later record's first
// value), read as one outermost read.
struct CarryingRecord {
    const char* name;
    std::function<void(CArchive&)> serialize;
};

TEST(FiberLibraryJoinTest, ARefusedReadLeavesEveryLibraryAsItWas)
{
    TestMold mold(1000000.0, 2000000.0, 200000.0);
    CarriedEntries carried;
    CFiberHeadConfig head(*GetGlobalSettings()->GetFiberHeadConfigLib().Find(carried.head));
    CUDTapeMachine tapeMachine(*GetGlobalSettings()->GetUDTapeMachinesLib().Find(carried.tapeMachine));

    CSailFiberBundle bundle(CSailFiberBundle::tack, CSailFiberBundle::head, 0, 0, &mold, false);
    bundle.SetHeadConfig(carried.head);

    CSailFiberLayout layout;
    layout.SetMold(&mold);
    layout.AddNewBundle(CSailFiberBundle::tack, CSailFiberBundle::head, 0, 0, 5, 100, false)
        ->SetHeadConfig(carried.head);
    layout.SetSystem(carried.machine);
    layout.SetMaterialScrim(JoinTestCloth("JoinTest scrim"));
    layout.SetMaterialFilm(JoinTestCloth("JoinTest film"));
    layout.SetMaterialGlue(JoinTestCloth("JoinTest glue"));

    CUDTapeLayout tapeLayout;
    tapeLayout.SetMold(&mold);
    tapeLayout.SetMachineID(carried.tapeMachine);

    const std::vector<CarryingRecord> records = {
        {"head configuration", [](CArchive& ar) { CFiberHeadConfig read; read.Serialize(ar); }},
        {"tape machine", [](CArchive& ar) { CUDTapeMachine read; read.Serialize(ar); }},
        {"fibre bundle",
         [&](CArchive& ar) {
             CSailFiberBundle read(CSailFiberBundle::tack, CSailFiberBundle::head, 0, 0, &mold, false);
             read.Serialize(ar, false, false);
         }},
        {"fibre layout",
         [&](CArchive& ar) {
             CSailFiberLayout read;
             read.SetMold(&mold);
             read.Serialize(ar, false, false);
         }},
        {"tape layout", [](CArchive& ar) { CUDTapeLayout read; read.Serialize(ar); }},
    };
    const std::vector<std::function<void(CArchive&)>> stores = {
        [&](CArchive& ar) { head.Serialize(ar); },
        [&](CArchive& ar) { tapeMachine.Serialize(ar); },
        [&](CArchive& ar) { bundle.Serialize(ar, false, false); },
        [&](CArchive& ar) { layout.Serialize(ar, false, false); },
        [&](CArchive& ar) { tapeLayout.Serialize(ar); },
    };
    std::vector<std::vector<BYTE>> stored;
    for (const auto& store : stores)
        stored.push_back(testsupport::StoreWith([&](CArchive& ar) {
            store(ar);
            ar << kNextRecord;
        }));
    carried.Remove();
    const std::vector<std::string> before = LibrarySnapshot();

    auto readWhole = [](const CarryingRecord& record, const std::vector<BYTE>& bytes) {
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        record.serialize(ar);
        int next = 0;
        ar >> next;
        EXPECT_EQ(next, kNextRecord);
        ar.Close();
    };
    for (size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE(records[r].name);
        const std::vector<BYTE>& bytes = stored[r];
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            const std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            EXPECT_THROW(readWhole(records[r], part), CArchiveException) << "cut at " << cut;
            const std::vector<std::string> after = LibrarySnapshot();
            ASSERT_EQ(after, before) << "cut at " << cut << " of " << bytes.size();
        }
        // Read whole, the record's entries join and stay.
        readWhole(records[r], bytes);
        EXPECT_NE(LibrarySnapshot(), before);
        carried.Remove();
        ASSERT_EQ(LibrarySnapshot(), before);
    }
}

// A machine a refused read carried leaves no values behind: a later sound file
// carrying a machine of the same name is read with its own. The refused file is cut
// after its tape layout, in the record that follows it.
TEST(FiberLibraryJoinTest, ASoundReadAfterARefusedOneTakesItsOwnMachine)
{
    LibraryTemplate<CUDTapeMachine>& machines = GetGlobalSettings()->GetUDTapeMachinesLib();
    auto storedWith = [&machines](int towWidth) {
        CUDTapeMachine machine("JoinTest same name");
        machine.SetTowWidth(towWidth);
        EXPECT_EQ(machines.Find(machine.GetId()), nullptr);
        CUDTapeLayout layout;
        layout.SetMachineID(machine.GetId());
        machines.Add(new CUDTapeMachine(machine));
        std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
            layout.Serialize(ar);
            ar << 0.0;
        });
        machines.erase(machine.GetId());
        return bytes;
    };
    auto read = [](CUDTapeLayout& layout, const std::vector<BYTE>& bytes) {
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        layout.Serialize(ar);
        double next = 0.0;
        ar >> next;
    };
    std::vector<BYTE> refused = storedWith(4321);
    const std::vector<BYTE> sound = storedWith(1111);
    refused.resize(refused.size() - 4);
    CUDTapeLayout first;
    EXPECT_THROW(read(first, refused), CArchiveException);
    CUDTapeLayout second;
    read(second, sound);
    ASSERT_NE(second.GetMachine(), nullptr);
    EXPECT_EQ(second.GetMachine()->GetTowWidth(), 1111);
    machines.erase(second.GetMachineID());
}

} // namespace fiberlibjoin_test
