// Any bytes as a legacy sail's record or one of its parts: the zone manager, a panel
// layout of any kind, the details of either sail type, or the whole sail record of a
// mainsail or headsail of either generation with its trailing record (the first byte
// chooses; see Form). The zone manager and the older layout absorb their damage; every
// other part may only ever raise CArchiveException. What reads whole stores, reads
// back and stores again to the same bytes.
#include "LegacyFuzz.h"
#include "legacy/model/CPanels.h"
#include "legacy/model/CSail.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The first byte: bits 0-1 the record, bit 2 the new format, bit 3 a mainsail (else a
// headsail), bits 4-5 the layout kind, bits 6-7 the details' file version (5 to 8,
// or 11 for the whole record).
enum Form : uint8_t { kZoneManager, kLayout, kDetails, kSail };

using legacyfuzz::Bytes;
using legacyfuzz::MustRoundTrip;
using legacyfuzz::ReadWith;

void FuzzZoneManager(const uint8_t* data, size_t size)
{
    CZoneManager manager;
    fuzzsupport::MustHold(ReadWith(data, size, [&](CArchive& ar) { manager.Serialize(ar); }),
                          "the zone record absorbs its damage");
    (void)manager.HasNoZones();
    MustRoundTrip<CZoneManager>(manager, [] { return std::make_unique<CZoneManager>(); },
                                [](CZoneManager& m, CArchive& ar) { m.Serialize(ar); });
}

std::unique_ptr<CPanels> MakeLayout(int kind)
{
    switch (kind) {
    case 1: return std::make_unique<CMainPanels>();
    case 2: return std::make_unique<CSpinPanels>();
    case 3: return std::make_unique<CASpinPanels>();
    default: return std::make_unique<CPanels>();
    }
}

void FuzzLayout(const uint8_t* data, size_t size, int kind, int newFormat)
{
    std::unique_ptr<CPanels> layout = MakeLayout(kind);
    layout->SetNewFormat(newFormat);
    if (!ReadWith(data, size, [&](CArchive& ar) { layout->Serialize(ar); }))
        return;
    layout->SetNewFormat(1);
    MustRoundTrip<CPanels>(*layout, [kind] { return MakeLayout(kind); },
                           [](CPanels& p, CArchive& ar) { p.Serialize(ar); });
}

void FuzzDetails(const uint8_t* data, size_t size, int type, int newFormat, int version)
{
    CDetails details;
    details.newFormat = newFormat;
    details.fileVersion = version;
    if (!ReadWith(data, size, [&](CArchive& ar) { details.SerializeWithKind(ar, type); }))
        return;
    (void)details.CountDetails();
    details.newFormat = 1;
    MustRoundTrip<CDetails>(details, [] { return std::make_unique<CDetails>(); },
                            [type](CDetails& d, CArchive& ar) { d.SerializeWithKind(ar, type); });
}

std::unique_ptr<CSail> MakeSail(bool main)
{
    if (main)
        return std::make_unique<CMainSail>();
    return std::make_unique<CGenoaSail>();
}

Bytes StoreWholeSail(CSail& sail)
{
    return testsupport::StoreWith([&](CArchive& ar) {
        sail.SerializeSail(ar, -1);
        sail.SerializeExtra(ar);
    });
}

void FuzzSail(const uint8_t* data, size_t size, bool main, int newFormat)
{
    std::unique_ptr<CSail> sail = MakeSail(main);
    sail->fileKind = newFormat ? CSail::kCurrentFile : CSail::kOlderFile;
    if (!ReadWith(data, size, [&](CArchive& ar) {
            sail->SerializeSail(ar, -1);
            sail->SerializeExtra(ar);
        }))
        return;
    sail->base.UpdateStatus();
    (void)sail->IsBattenedMain();
    (void)sail->base.details.CountDetails();
    sail->PromoteFileKind();
    // Arbitrary bytes may hold values the station record normalises when it is read
    // again; a record stored from a design read back must store the same bytes.
    const auto readBack = [main](const Bytes& bytes) {
        std::unique_ptr<CSail> read = MakeSail(main);
        read->fileKind = CSail::kCurrentFile;
        fuzzsupport::MustHold(ReadWith(bytes.data(), bytes.size(), [&](CArchive& ar) {
            read->SerializeSail(ar, -1);
            read->SerializeExtra(ar);
        }), "a stored record reads back");
        return read;
    };
    const Bytes first = StoreWholeSail(*readBack(StoreWholeSail(*sail)));
    legacyfuzz::MustStoreSame(first, [&](const Bytes& bytes) { return StoreWholeSail(*readBack(bytes)); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t form = data[0];
    ++data;
    --size;
    const int newFormat = (form >> 2) & 1;
    const bool main = ((form >> 3) & 1) != 0;
    const int kind = (form >> 4) & 3;
    const int version = 5 + ((form >> 6) & 3);
    switch (form & 3) {
    case kZoneManager: FuzzZoneManager(data, size); break;
    case kLayout: FuzzLayout(data, size, kind, newFormat); break;
    case kDetails: FuzzDetails(data, size, main ? 1 : 0, newFormat, version); break;
    case kSail: FuzzSail(data, size, main, newFormat); break;
    default: break;
    }
    return 0;
}
