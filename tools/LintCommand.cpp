#include "LintCommand.h"

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "CQuestReferences.h"
#include "Exception.h"
#include "HexDigits.h"
#include "HexText.h"
#include "InOrder.h"
#include "NativeFiles.h"
#include "QBNText.h"
#include "QuestSections.h"
#include "RecordPlace.h"
#include "TCodeList.h"
#include "THashList.h"
#include "TToolMessageBox.h"
#include "ToolData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>

struct TLintData::TImpl {
    // Whether the hash database names a hash. Nearly every hash of a quest
    // of random bytes is unknown: a bit per low 16 bits of the known ones
    // answers most lookups from a few KiB, the sorted list the rest.
    bool Known(std::uint32_t hash) const {
        if ((Filter[(hash & 0xFFFF) / 64] >> (hash % 64) & 1) == 0)
            return false;
        return std::binary_search(KnownHashes.begin(), KnownHashes.end(), hash);
    }
    std::vector<std::uint64_t> Filter = std::vector<std::uint64_t>(65536 / 64);
    std::vector<std::uint32_t> KnownHashes; // ascending
    // The first type of each number, as the editor's lookups find it.
    std::unordered_map<std::uint32_t, const TCodeRecordType*> Types;
};

TLintData::TLintData(const THashList& hashes, const TCodeList& codes)
    : FImpl(std::make_unique<TImpl>()) {
    hashes.ForEach([&](const CHashListItem& item) {
        FImpl->KnownHashes.push_back(item.Hash);
        FImpl->Filter[(item.Hash & 0xFFFF) / 64] |= std::uint64_t{1} << (item.Hash % 64);
    });
    // In list order already, which is by hash; sorted again all the same.
    std::sort(FImpl->KnownHashes.begin(), FImpl->KnownHashes.end());
    for (const TCodeRecordType* type : codes.Items())
        FImpl->Types.emplace(type->Number, type);
}

TLintData::~TLintData() = default;

namespace {

// What the editor's sub-record row calls a section.
const char* KindName(std::uint32_t section) {
    const TSectionKind* kind = SectionKind(section);
    return kind && kind->LintWord ? kind->LintWord : "?";
}

// What a sub-record is, as a kind name: "Constant", "NPC", or the code.
std::string WordKind(std::uint32_t sectNumber) {
    if (sectNumber == ConstantSectNumber)
        return "Constant";
    if (const std::uint32_t section = CQuestReferences::SectionOfWord(sectNumber))
        return KindName(section);
    return "section code " + HexText((sectNumber >> 8) & 0xFF, 1);
}

// The kind a type's preset code gives a sub-record, or empty when the preset
// says nothing (unspecified, or a code the editor does not know).
std::string PresetKind(std::uint8_t code) {
    if (code == 1)
        return "Constant";
    if (code == 2)
        return {};
    const std::uint32_t section = CQuestReferences::SectionOfWord(std::uint32_t{code} << 8);
    return section ? KindName(section) : std::string();
}

std::string TypeName(const TCodeRecordType& type) {
    std::string name = type.Name;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// A growing text for the findings: appending is a copy and, while there is
// room, nothing else (std::string checks and calls out for every piece).
class TText {
  public:
    void reserve(std::size_t capacity) {
        if (capacity > FCapacity)
            Grow(capacity);
    }
    void clear() { FSize = 0; }
    // Drops what is past size.
    bool empty() const { return FSize == 0; }
    std::size_t size() const { return FSize; }
    const char* data() const { return FData.get(); }
    operator std::string_view() const { return std::string_view(FData.get(), FSize); }

    // Room for count more bytes, which the caller fills.
    [[gnu::always_inline]] char* Extend(std::size_t count) {
        if (FCapacity - FSize < count)
            Grow(std::max(2 * FCapacity, FSize + count));
        char* at = FData.get() + FSize;
        FSize += count;
        return at;
    }
    // Room for count more bytes, of which the caller fills some and keeps
    // those up to end with Keep.
    [[gnu::always_inline]] char* Room(std::size_t count) {
        if (FCapacity - FSize < count)
            Grow(std::max(2 * FCapacity, FSize + count));
        return FData.get() + FSize;
    }
    void Keep(const char* end) { FSize = static_cast<std::size_t>(end - FData.get()); }
    [[gnu::always_inline]] void append(const char* text, std::size_t count) {
        std::memcpy(Extend(count), text, count);
    }
    TText& operator+=(std::string_view text) {
        append(text.data(), text.size());
        return *this;
    }
    TText& operator+=(char c) {
        append(&c, 1);
        return *this;
    }

  private:
    [[gnu::noinline]] void Grow(std::size_t capacity) {
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (FSize != 0)
            std::memcpy(bigger.get(), FData.get(), FSize);
        FData = std::move(bigger);
        FCapacity = capacity;
    }
    std::unique_ptr<char[]> FData;
    std::size_t FSize = 0;
    std::size_t FCapacity = 0;
};

void AppendHex(TText& text, std::uint32_t value, int width) {
    WriteHexDigits(text.Extend(static_cast<std::size_t>(2 * width)), value, 2 * width);
}

void AppendNumber(TText& text, std::uint32_t value) {
    char digits[10];
    text.append(digits, static_cast<std::size_t>(WriteDecimal(digits, value) - digits));
}

// The section names, looked up once instead of built for every finding.
const std::string& SectionNameOf(std::uint32_t section) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (std::uint32_t number = 0; number <= 11; ++number)
            all.push_back(SectionName(number));
        return all;
    }();
    return section < names.size() ? names[section] : names[0];
}

// Copies size bytes in whole blocks of Block: up to Block - 1 bytes more are
// read after from and written after to. Lines are put together of short
// pieces of varying size, each far cheaper so than by a call to memcpy.
constexpr std::size_t Block = 32;
[[gnu::always_inline]] inline char* CopyBlocks(char* to, const char* from, std::size_t size) {
    for (std::size_t at = 0; at < size; at += Block)
        std::memcpy(to + at, from + at, Block);
    return to + size;
}

// A record's line in its page's list ("Flag #7"), as findings name it: for
// nearly every record a fixed text and a number, which a sink may write out
// directly, else a text of the record's own.
class TListLine {
  public:
    bool IsNumbered() const { return FNumbered; }
    std::string_view Prefix() const { return FPrefix; }
    unsigned Number() const { return FNumber; }
    std::string_view View() const {
        if (!FNumbered)
            return FText;
        const char* end = WriteNumberedLine(FLine, FPrefix, FNumber);
        return std::string_view(FLine, static_cast<std::size_t>(end - FLine));
    }

    // The line of record: a numbered one for a record of kind R, the kind of
    // nearly every record of R's section, the record's own text otherwise.
    template <class R> void Make(const CQBNBaseRecord& record) {
        if constexpr (requires { R::ListPrefix; }) {
            if (typeid(record) == typeid(R)) {
                FPrefix = R::ListPrefix;
                FNumber = static_cast<const R&>(record).Index;
                FNumbered = true;
                return;
            }
        }
        FText = record.ListText();
        FNumbered = false;
    }

  private:
    bool FNumbered = false;
    std::string_view FPrefix;
    unsigned FNumber = 0;
    std::string FText;
    mutable char FLine[NumberedLineRoom] = {};
};

// The name of the file as a whole: none.
const TListLine NoName;

// Finds what is wrong in one quest and hands each finding to found(section,
// rank, name, error, message) in the order they are reported: by section,
// then by rank, then in the order of the checks; name is the list line of the
// record found at (section, rank), empty for the file as a whole. A quest of
// random bytes has a finding for nearly every record, so a message is put
// together in one buffer that lives as long as the linter, a record's name
// is made once and only when a finding needs it, and the sink decides what
// to keep.
template <class TSink> class TLinter {
  public:
    TLinter(const CQBNFile& quest, const TLintData::TImpl& data, TSink& found)
        : FData(data), FRefs(quest), FFound(found) {}

    void Run() {
        // The records that repeat an earlier record's Index, by section and
        // rank: few, and known without a lookup per record.
        for (const CQuestReferences::TSharedIndex& shared : FRefs.SharedIndexes()) {
            std::vector<TRepeat>& repeats = FRepeats[ReferableSlot(shared.Section)];
            if (repeats.empty())
                repeats.resize(FRefs.Records(shared.Section).size() + 1);
            for (std::size_t i = 1; i < shared.Ranks.size(); ++i)
                repeats[shared.Ranks[i]] = {shared.Index, shared.Ranks[0]};
        }
        Records<CQBNItemRecord>(1);
        Records<CQBNCharRecord>(4);
        Records<CQBNLocRecord>(5);
        Records<CQBNLenRecord>(7);
        Records<CQBNMobRecord>(8);
        FNameOf = &MakeName<CQBNMsgRecord>;
        for (std::uint32_t rank = 1; rank <= FRefs.CodeCount(); ++rank)
            if (const CQBNMsgRecord* code = FRefs.CodeRecord(rank))
                Code(rank, *code);
        Records<CQBNFlagRecord>(10);
    }

  private:
    // The findings that follow are about record.
    void About(const CQBNBaseRecord* record) {
        FRecord = record;
        FNamed = false;
    }
    template <class R> static void MakeName(const CQBNBaseRecord& record, TListLine& line) {
        line.Make<R>(record);
    }
    // The name of the record at hand, made when first asked for.
    const TListLine& Name() {
        if (!FNamed) {
            FNameOf(*FRecord, FLine);
            FNamed = true;
        }
        return FLine;
    }
    // The same for a section of records of kind R.
    template <class R> const TListLine& NameAs() {
        if (!FNamed) {
            FLine.Make<R>(*FRecord);
            FNamed = true;
        }
        return FLine;
    }
    // Starts a message.
    TText& Message() {
        FMessage.clear();
        return FMessage;
    }
    void Error(std::uint32_t section, std::uint32_t rank) {
        FFound(section, rank, Name(), true, std::string_view(FMessage));
    }
    void Note(std::uint32_t section, std::uint32_t rank) {
        FFound(section, rank, Name(), false, std::string_view(FMessage));
    }
    // Another record of the finding's own section, as its page lists it:
    // "NPC #1 (line 2)".
    void AppendOther(TText& text, std::uint32_t section, std::uint32_t rank) {
        if (const CQBNBaseRecord* other = FRefs.Record(section, rank))
            VisitKind(section, [&](auto kind) {
                FOtherLine.Make<typename decltype(kind)::type>(*other);
                text += FOtherLine.View();
            });
        text += " (line ";
        AppendNumber(text, rank);
        text += ')';
    }

    // Per record, a second use of an Index, then a Hash without a name. R is
    // the kind the section holds; a record of another kind is looked at the
    // general way.
    template <class R> void Records(std::uint32_t section) {
        FNameOf = &MakeName<R>;
        const std::vector<TRepeat>& repeats = FRepeats[ReferableSlot(section)];
        std::uint32_t rank = 0;
        const std::span<const CQBNBaseRecord* const> records = FRefs.Records(section);
        for (const CQBNBaseRecord* record : records) {
            ++rank;
            About(record);
            if (!repeats.empty() && repeats[rank].First != 0) {
                TText& text = Message();
                text += "Index ";
                AppendHex(text, repeats[rank].Index, IndexWidth(section));
                text += " is already the Index of ";
                AppendOther(text, section, repeats[rank].First);
                Error(section, rank);
            }
            std::optional<std::uint32_t> hash;
            if (typeid(*record) == typeid(R))
                hash = static_cast<const R&>(*record).Hash;
            else
                hash = CQuestReferences::HashOf(*record);
            // 0 is the hash of nothing: a field left unset, not a name.
            if (hash && *hash != 0 && !FData.Known(*hash)) {
                // The finding of nearly every record of a quest of random
                // bytes: a sink may write it without the message.
                if constexpr (requires { FFound.HashNote(section, rank, NameAs<R>(), *hash); }) {
                    FFound.HashNote(section, rank, NameAs<R>(), *hash);
                    continue;
                }
                TText& text = Message();
                text += "Hash ";
                AppendHex(text, *hash, 4);
                text += " has no known name";
                Note(section, rank);
            }
        }
    }

    void Code(std::uint32_t rank, const CQBNMsgRecord& code) {
        const std::uint32_t codes = CQuestReferences::CodeSection;
        About(&code);
        const auto found = FData.Types.find(code.RecordType);
        const TCodeRecordType* type = found == FData.Types.end() ? nullptr : found->second;
        if (!type) {
            TText& text = Message();
            text += "RecordType ";
            AppendHex(text, code.RecordType, 4);
            text += " is not in CodeList.dat";
            Error(codes, rank);
        }
        if (code.SubCount < 1 || code.SubCount > CQBNMsgRecord::MaxSubRecords) {
            TText& text = Message();
            text += "SubCount ";
            AppendHex(text, code.SubCount, 2);
            text += " is not 1 to 5: the Codes page cannot show the record";
            Error(codes, rank);
        } else if (type && code.SubCount > type->SubRecordCount) {
            // Fewer is common ("up to four items"); more are sub-records the
            // type does not describe.
            TText& text = Message();
            text += "SubCount ";
            AppendHex(text, code.SubCount, 2);
            text += ", but its type (";
            text += TypeName(*type);
            text += ") uses ";
            AppendNumber(text, type->SubRecordCount);
            Note(codes, rank);
        }
        for (int k = 1; k <= CQBNMsgRecord::MaxSubRecords; ++k) {
            const CQuestReferences::TTarget& target = FRefs.Target(rank, k);
            if (target.Kind == CQuestReferences::TKind::Unused)
                continue;
            const CQBNSubRecord& sub = code.SubRecords[k - 1];
            // Starts the message with "SubK KIND INDEX: ".
            const auto what = [&]() -> TText& {
                TText& text = Message();
                text += "Sub";
                AppendNumber(text, static_cast<std::uint32_t>(k));
                text += ' ';
                text += WordKind(sub.SectNumber);
                text += ' ';
                AppendHex(text, sub.SectIndex, 4);
                text += ": ";
                return text;
            };
            switch (target.Kind) {
            case CQuestReferences::TKind::Missing:
                what() += "no such record";
                Error(codes, rank);
                break;
            case CQuestReferences::TKind::Ambiguous: {
                TText& text = what();
                AppendNumber(text, target.Matches);
                text += " records with this index (";
                bool first = true;
                for (std::uint32_t r : FRefs.RanksWithIndex(target.Section, target.Index)) {
                    if (!first)
                        text += ", ";
                    first = false;
                    AppendOther(text, target.Section, r);
                }
                text += ')';
                Error(codes, rank);
                break;
            }
            case CQuestReferences::TKind::BadKind: {
                TText& text = Message();
                text += "Sub";
                AppendNumber(text, static_cast<std::uint32_t>(k));
                text += ": SectNumber ";
                AppendHex(text, sub.SectNumber, 4);
                text += " names no section the editor knows";
                Error(codes, rank);
                break;
            }
            default:
                break;
            }
            // The presets describe the sub-records the type uses.
            if (type && target.Kind != CQuestReferences::TKind::BadKind &&
                k <= std::min<int>(type->SubRecordCount, CQBNMsgRecord::MaxSubRecords)) {
                const std::string preset = PresetKind(type->SubRecordTypes[k - 1]);
                const std::string kind = WordKind(sub.SectNumber);
                if (!preset.empty() && preset != kind) {
                    TText& text = Message();
                    text += "Sub";
                    AppendNumber(text, static_cast<std::uint32_t>(k));
                    text += " is ";
                    text += kind;
                    text += ", but its type (";
                    text += TypeName(*type);
                    text += ") presets ";
                    text += preset;
                    Error(codes, rank);
                }
            }
        }
    }

    const TLintData::TImpl& FData;
    const CQuestReferences FRefs;
    TSink& FFound;
    TText FMessage;
    // The record the findings are about now, and its name once made.
    const CQBNBaseRecord* FRecord = nullptr;
    void (*FNameOf)(const CQBNBaseRecord&, TListLine&) = nullptr;
    bool FNamed = false;
    TListLine FLine, FOtherLine;
    // Per referable section, by rank, the Index a record repeats and the
    // rank of the first record with it (0: none); empty when none repeats.
    struct TRepeat {
        std::uint32_t Index = 0, First = 0;
    };
    std::vector<TRepeat> FRepeats[ReferableSections.size()];
};

// Keeps every finding whole.
struct TCollect {
    void operator()(std::uint32_t section, std::uint32_t rank, const TListLine& name, bool error,
                    std::string_view message) {
        Found.push_back({section, rank, error, std::string(message), std::string(name.View())});
    }
    std::vector<TLintFinding> Found;
};

// Reads one quest file as the editor opens it and hands its findings to
// found; a file the editor refuses gets one finding, for the file as a whole.
// Returns whether the editor opened it; warnings gets the boxes the model
// showed while reading it.
template <class TSink>
bool LintFileInto(const TQuestPath& file, const TLintData& data, TSink& found,
                  std::vector<std::string>& warnings) {
    if (!file.Problem.empty()) {
        found(0, 0, NoName, true, file.Problem);
        return false;
    }
    TMessageCollector boxes;
    bool opened = false;
    try {
        const CQBNFile quest(file.Path, nullptr, boxes);
        opened = true;
        TLinter<TSink>(quest, data.Impl(), found).Run();
    } catch (const Exception& error) {
        found(0, 0, NoName, true, error.Message());
    } catch (const std::exception& error) {
        found(0, 0, NoName, true, error.what());
    }
    warnings = std::move(boxes.Shown);
    return opened;
}

} // namespace

std::vector<TLintFinding> LintQuest(const CQBNFile& quest, const TLintData& data) {
    TCollect collect;
    TLinter<TCollect>(quest, data.Impl(), collect).Run();
    return std::move(collect.Found);
}

std::string LintPlace(const TLintFinding& finding) {
    if (finding.Section == 0)
        return {};
    return RecordPlace(finding.Section, finding.Record, finding.Rank) + ": ";
}

namespace {

// A string as a JSON text, exactly as the JSON library writes it with
// replacement characters for bytes that are not UTF-8; plain printable ASCII,
// nearly every path and message, is copied as it is.
void AppendJsonString(TText& text, std::string_view value) {
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        text += nlohmann::ordered_json(std::string(value))
                    .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    text += '"';
    text += value;
    text += '"';
}

// One file's findings as the lines or the JSON array entries lint prints,
// made on the worker so that the printing thread only writes them out.
struct TLintOutput {
    std::string Path;
    TText Text;
    bool Errors = false;
    std::vector<std::string> Warnings;
};

// The two digits of each byte value, from the one codec of hexadecimal digits.
constexpr auto HexPairs = [] {
    std::array<char, 512> pairs{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = HexDigit(byte >> 4);
        pairs[2 * byte + 1] = HexDigit(byte);
    }
    return pairs;
}();

// WriteHexDigits(at, value, 8) a byte at a time.
inline void WriteHex8(char* at, std::uint32_t value) {
    std::memcpy(at, &HexPairs[2 * (value >> 24)], 2);
    std::memcpy(at + 2, &HexPairs[2 * ((value >> 16) & 0xFF)], 2);
    std::memcpy(at + 4, &HexPairs[2 * ((value >> 8) & 0xFF)], 2);
    std::memcpy(at + 6, &HexPairs[2 * (value & 0xFF)], 2);
}

// Writes each finding as a line "PATH: PLACE: SEVERITY: MESSAGE", the place
// "SECTION: RECORD (line RANK)". Findings come section by section, so
// "PATH: SECTION: " and the fixed text of the records' names are put together
// once per section. Nearly every record of a quest of random bytes has a
// finding: a line is put together in one place of the text, of pieces
// copied in whole blocks or written there, none of them made elsewhere just
// before (reading back what was just written a byte at a time stalls).
struct TLineSink {
    // Puts together "PATH: SECTION: " and, for a numbered name, its fixed
    // text, unless that is what Prefix holds.
    void Start(std::uint32_t section, const TListLine& name) {
        const std::string_view fixed = name.IsNumbered() ? name.Prefix() : std::string_view();
        if (section == PrefixSection && fixed.data() == PrefixName.data() &&
            fixed.size() == PrefixName.size())
            return;
        Prefix.clear();
        Prefix += Output.Path;
        Prefix += ": ";
        if (section != 0) {
            Prefix += SectionNameOf(section);
            Prefix += ": ";
            if (!fixed.empty()) // none: no text to copy from
                Prefix += fixed;
        }
        // Copied in blocks: the last one may read past the end.
        Prefix.Room(Block);
        PrefixSection = section;
        PrefixName = fixed;
    }
    // Room for a finding's line with more bytes after its place, and for
    // the blocks its pieces are copied in.
    char* Room(const TListLine& name, std::size_t more) {
        const std::size_t own = name.IsNumbered() ? 10 : name.View().size();
        return Output.Text.Room(Prefix.size() + own + more + 4 * Block);
    }
    // Writes "PATH: SECTION: RECORD (line RANK): " ("PATH: " for the file as
    // a whole) at at, Start having been called, and returns its end.
    char* Place(char* at, std::uint32_t section, std::uint32_t rank, const TListLine& name) {
        at = CopyBlocks(at, Prefix.data(), Prefix.size());
        if (section == 0)
            return at;
        if (name.IsNumbered()) {
            at = WriteDecimal(at, name.Number());
        } else {
            const std::string_view own = name.View();
            std::memcpy(at, own.data(), own.size());
            at += own.size();
        }
        std::memcpy(at, " (line ", 8);
        at = WriteDecimal(at + 7, rank);
        std::memcpy(at, "): ", 4);
        return at + 3;
    }

    void operator()(std::uint32_t section, std::uint32_t rank, const TListLine& name, bool error,
                    std::string_view message) {
        Start(section, name);
        const std::size_t severity = error ? 7 : 6;
        char* at = Place(Room(name, severity + message.size() + 1), section, rank, name);
        std::memcpy(at, error ? "error: " : "note: ", severity);
        at += severity;
        std::memcpy(at, message.data(), message.size());
        at[message.size()] = '\n';
        Output.Text.Keep(at + message.size() + 1);
        Output.Errors = Output.Errors || error;
    }
    // "Hash XXXXXXXX has no known name", the same line as above in one piece.
    void HashNote(std::uint32_t section, std::uint32_t rank, const TListLine& name,
                  std::uint32_t hash) {
        static constexpr char Middle[Block / 2] = "note: Hash ";
        static constexpr char Tail[Block] = " has no known name\n";
        Start(section, name);
        char* at = Place(Room(name, 0), section, rank, name);
        std::memcpy(at, Middle, sizeof Middle);
        at += std::strlen(Middle);
        WriteHex8(at, hash);
        at += 8;
        std::memcpy(at, Tail, sizeof Tail);
        Output.Text.Keep(at + std::strlen(Tail));
    }

    TLintOutput& Output;
    TText Prefix;
    std::uint32_t PrefixSection = UINT32_MAX;
    std::string_view PrefixName;
};

// Writes each finding as an entry of the JSON array, indented as the array's
// element, each preceded by ",\n" (the printer makes the first one "[\n").
struct TJsonSink {
    void operator()(std::uint32_t section, std::uint32_t rank, const TListLine& name, bool error,
                    std::string_view message) {
        TText& text = Output.Text;
        text += ",\n  {\n    \"Path\": ";
        text += Path;
        if (section != 0) {
            text += ",\n    \"Section\": ";
            AppendJsonString(text, SectionNameOf(section));
            text += ",\n    \"Record\": ";
            AppendNumber(text, rank);
            text += ",\n    \"Name\": ";
            AppendJsonString(text, name.View());
        } else {
            text += ",\n    \"Section\": null,\n    \"Record\": null,\n    \"Name\": null";
        }
        text += error ? ",\n    \"Severity\": \"error\"" : ",\n    \"Severity\": \"note\"";
        text += ",\n    \"Message\": ";
        AppendJsonString(text, message);
        text += "\n  }";
        Output.Errors = Output.Errors || error;
    }
    TLintOutput& Output;
    TText Path; // as JSON text
};

} // namespace

int RunLint(const std::vector<std::string>& paths, unsigned jobs, bool json,
            const std::string& hashesPath, const std::string& codesPath, std::ostream& out,
            std::ostream& err) {
    const TToolData reference = LoadToolData(hashesPath, codesPath);
    const TLintData data(*reference.Hashes, *reference.Codes);

    const std::vector<TQuestPath> files = FindQuestFiles(paths);
    if (files.empty())
        err << "lantern-qbn: no quest files found\n";
    std::size_t failed = 0;
    bool anyEntry = false;
    RunInOrder<TLintOutput>(
        files.size(), jobs,
        [&](std::size_t i) {
            TLintOutput output;
            output.Path = files[i].Path;
            // Room for a line per record at most, so that the text does not
            // move as it grows: a record takes 8 bytes of the file at least.
            std::error_code unknown;
            const std::uintmax_t size =
                std::filesystem::file_size(PathFromUtf8(output.Path), unknown);
            if (!unknown && size <= 0x10000)
                output.Text.reserve(static_cast<std::size_t>(size / 8 + 1) *
                                    (output.Path.size() + 112));
            if (json) {
                TJsonSink sink{output, {}};
                AppendJsonString(sink.Path, output.Path);
                LintFileInto(files[i], data, sink, output.Warnings);
            } else {
                TLineSink sink{output, {}, UINT32_MAX, {}};
                LintFileInto(files[i], data, sink, output.Warnings);
            }
            return output;
        },
        [&](const TLintOutput& output) {
            if (output.Errors)
                ++failed;
            if (json && !anyEntry && !output.Text.empty()) {
                out << "[\n";
                out.write(output.Text.data() + 2,
                          static_cast<std::streamsize>(output.Text.size() - 2));
                anyEntry = true;
            } else {
                out.write(output.Text.data(), static_cast<std::streamsize>(output.Text.size()));
            }
            if (!output.Warnings.empty()) {
                // Keep a warning next to its file's lines on a shared terminal.
                out.flush();
                for (const std::string& warning : output.Warnings)
                    err << output.Path << ": " << warning << '\n';
            }
        });
    if (json)
        out << (anyEntry ? "\n]\n" : "[]\n");
    out.flush();
    return failed == 0 ? 0 : 1;
}
