// Writes the seed corpus of fuzz_qbnfile into the folder given as argument:
// small quest files built with the model itself, so they always match the
// format as the model reads it, plus two hand-laid files the writer never
// produces (sections out of order, a symbol table). Then the large ones that
// reach the 16-bit limit: quests of the largest size, and files whose Flags
// section lies over the other records, so that what opens writes past 64 KiB
// although the file is half that, one byte past the limit among them. Each
// large seed is opened here and must fit or be refused as its size says.

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "Exception.h"
#include "QBNExceptions.h"
#include "RandomQuest.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

template <class TRecord> TRecord* Append(CQBNFile& quest, std::uint32_t section) {
    auto* record = new TRecord(nullptr);
    quest.Section(section)->Insert(quest.Section(section)->Count() + 1,
                                   std::unique_ptr<CQBNBaseRecord>(record));
    return record;
}

void EveryKind(CQBNFile& quest) {
    auto* item = Append<CQBNItemRecord>(quest, 1);
    item->Index = 1;
    item->Type = 2;
    item->Hash = 0x01020304;
    auto* npc = Append<CQBNCharRecord>(quest, 4);
    npc->Index = 2;
    npc->Gender = 0x8C;
    auto* loc = Append<CQBNLocRecord>(quest, 5);
    loc->Index = 3;
    loc->General = 2;
    auto* len = Append<CQBNLenRecord>(quest, 7);
    len->Minimum = 10;
    len->Maximum = 20;
    auto* mob = Append<CQBNMobRecord>(quest, 8);
    mob->MobType = 130;
    mob->Unknown1 = 6;
    auto* code = Append<CQBNMsgRecord>(quest, 9);
    code->RecordType = 0x0A;
    code->SubCount = 2;
    code->SubRecords[0] = {1, 0x0305, 3, 0x0105, 0};
    code->SubRecords[1] = {0, ConstantSectNumber, 0, 42, 0xDEADBEEF};
    auto* flag = Append<CQBNFlagRecord>(quest, 10);
    flag->Index = 0x0100;
    flag->IsGlobal = 1;
}

void Save(const std::filesystem::path& path, const TBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TBytes Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void PutShort(TBytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The written end of a quest, from its sections' sizes.
std::uint32_t WrittenEnd(const CQBNFile& quest) {
    std::uint32_t end = CQBNFile::HeaderSize;
    for (std::uint32_t number = 1; number <= 10; ++number)
        end += static_cast<std::uint32_t>(quest.Section(number)->ByteSize());
    return end;
}

// Saves a large seed after checking it opens, and that writing it succeeds
// exactly when it ends at writtenEnd within 16 bits.
void SaveLarge(const std::filesystem::path& path, const TBytes& bytes, std::uint32_t writtenEnd) {
    CQBNFile quest(bytes, nullptr);
    if (WrittenEnd(quest) != writtenEnd)
        throw std::runtime_error(path.string() + ": writes to " +
                                 std::to_string(WrittenEnd(quest)) + " bytes, not " +
                                 std::to_string(writtenEnd));
    bool written = true;
    try {
        (void)quest.Bytes();
    } catch (const EFileError&) {
        written = false;
    }
    if (written != (writtenEnd <= 0xFFFF))
        throw std::runtime_error(path.string() + ": the write was not decided by its size");
    Save(path, bytes);
}

// Items only, then the Flags section laid over them from offset 60.
TBytes FlagsOverItems(std::mt19937& random, int items, int flags) {
    TGeneratedQuest quest;
    for (int k = 0; k < items; ++k)
        quest.Records[0].push_back(RandomRecord(random, 1));
    TBytes bytes = quest.Bytes();
    PutShort(bytes, 16 + 2 * 9, static_cast<std::uint16_t>(flags));
    PutShort(bytes, 36 + 2 * 9, 60);
    return bytes;
}

void LargeSeeds(const std::filesystem::path& folder) {
    std::mt19937 random(65535);
    // One Item and 8182 Flags end at exactly 65535.
    TGeneratedQuest exact;
    exact.Records[0].push_back(RandomRecord(random, 1));
    for (int k = 0; k < 8182; ++k)
        exact.Records[9].push_back(RandomRecord(random, 10));
    SaveLarge(folder / "largest-exact.qbn", exact.Bytes(), 0xFFFF);

    const TGeneratedQuest full = RandomQuest(random, 0xFFFF, false, true);
    SaveLarge(folder / "largest-mixed.qbn", full.Bytes(),
              static_cast<std::uint32_t>(full.Bytes().size()));

    // 1724 Items (32756 bytes) under 4090 Flags (32720 bytes): 60 + both is
    // 65536, one past the limit; one Flag fewer fits.
    SaveLarge(folder / "overlap-65536.qbn", FlagsOverItems(random, 1724, 4090), 65536);
    SaveLarge(folder / "overlap-65528.qbn", FlagsOverItems(random, 1724, 4089), 65528);

    // A mixed quest whose Flags are read over everything after the header.
    TGeneratedQuest mixed = RandomQuest(random, 60000, false, true);
    mixed.Records[9].clear();
    TBytes over = mixed.Bytes();
    const auto flags = static_cast<std::uint16_t>((over.size() - 60) / 8);
    PutShort(over, 16 + 2 * 9, flags);
    PutShort(over, 36 + 2 * 9, 60);
    SaveLarge(folder / "overlap-mixed.qbn", over,
              static_cast<std::uint32_t>(mixed.Bytes().size()) + 8u * flags);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);

        CQBNFile empty(nullptr);
        empty.Write((folder / "empty.qbn").string());

        CQBNFile every(nullptr);
        EveryKind(every);
        const std::string everyPath = (folder / "every-kind.qbn").string();
        every.Write(everyPath);

        CQBNFile codes(nullptr);
        Append<CQBNMsgRecord>(codes, 9)->SubCount = 0;
        Append<CQBNMsgRecord>(codes, 9)->SubCount = 9;
        codes.Write((folder / "code-counts.qbn").string());

        // The Item moved behind the Flag: sections 1 and 10 swap places.
        TBytes shuffled = Load(everyPath);
        const std::size_t itemSize = 19;
        TBytes item(shuffled.begin() + 60, shuffled.begin() + 60 + itemSize);
        TBytes body(shuffled.begin() + 60 + itemSize, shuffled.end());
        shuffled.resize(60);
        shuffled.insert(shuffled.end(), body.begin(), body.end());
        shuffled.insert(shuffled.end(), item.begin(), item.end());
        for (int k = 1; k < 10; ++k) {
            const std::size_t at = 36 + 2 * static_cast<std::size_t>(k);
            PutShort(shuffled, at,
                     static_cast<std::uint16_t>(shuffled[at] + 256 * shuffled[at + 1] - itemSize));
        }
        PutShort(shuffled, 36, static_cast<std::uint16_t>(shuffled.size() - itemSize));
        Save(folder / "out-of-order.qbn", shuffled);

        // Flag 1 and a table after section 10.
        TBytes symbols = Load(everyPath);
        symbols[15] = 1;
        PutShort(symbols, 56, static_cast<std::uint16_t>(symbols.size()));
        for (int c : {int{'s'}, int{'y'}, int{'m'}, 0x00, 0xFF})
            symbols.push_back(static_cast<std::uint8_t>(c));
        Save(folder / "symbol-table.qbn", symbols);

        LargeSeeds(folder);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
