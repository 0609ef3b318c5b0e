#include "LintCommand.h"

#include "CQBNFile.h"
#include "CQBNMsgRecord.h"
#include "CQuestReferences.h"
#include "Exception.h"
#include "HexText.h"
#include "InOrder.h"
#include "QuestSections.h"
#include "RecordPlace.h"
#include "TCodeList.h"
#include "THashList.h"
#include "TToolMessageBox.h"
#include "ToolData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

struct TLintData::TImpl {
    std::unordered_set<std::uint32_t> KnownHashes;
    // The first type of each number, as the editor's lookups find it.
    std::unordered_map<std::uint32_t, const TCodeRecordType*> Types;
};

TLintData::TLintData(const THashList& hashes, const TCodeList& codes)
    : FImpl(std::make_unique<TImpl>()) {
    hashes.ForEach([&](const CHashListItem& item) { FImpl->KnownHashes.insert(item.Hash); });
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

class TLinter {
  public:
    TLinter(const CQBNFile& quest, const TLintData::TImpl& data)
        : FQuest(quest), FData(data), FRefs(quest) {}

    std::vector<TLintFinding> Run() {
        for (const CQuestReferences::TDuplicate& duplicate : FRefs.Duplicates())
            for (std::size_t i = 1; i < duplicate.Ranks.size(); ++i)
                Error(duplicate.Section, duplicate.Ranks[i],
                      "Index " + HexText(duplicate.Index, IndexWidth(duplicate.Section)) +
                          " is already the Index of " +
                          Place(duplicate.Section, duplicate.Ranks[0]));
        for (std::uint32_t section : ReferableSections)
            Hashes(section);
        for (std::uint32_t rank = 1; rank <= FRefs.CodeCount(); ++rank)
            if (const CQBNMsgRecord* code = FRefs.CodeRecord(rank))
                Code(rank, *code);
        std::stable_sort(
            FFound.begin(), FFound.end(), [](const TLintFinding& a, const TLintFinding& b) {
                return a.Section != b.Section ? a.Section < b.Section : a.Rank < b.Rank;
            });
        return std::move(FFound);
    }

  private:
    void Error(std::uint32_t section, std::uint32_t rank, std::string message) {
        FFound.push_back({section, rank, true, std::move(message), ListText(section, rank)});
    }
    void Note(std::uint32_t section, std::uint32_t rank, std::string message) {
        FFound.push_back({section, rank, false, std::move(message), ListText(section, rank)});
    }

    std::string ListText(std::uint32_t section, std::uint32_t rank) const {
        const CQBNBaseRecord* record = section == CQuestReferences::CodeSection
                                           ? FRefs.CodeRecord(rank)
                                           : FRefs.Record(section, rank);
        return record ? record->ListText() : std::string();
    }
    // Another record of the finding's own section: "NPC #1 (line 2)".
    std::string Place(std::uint32_t section, std::uint32_t rank) const {
        return ListText(section, rank) + " (line " + std::to_string(rank) + ")";
    }

    // Bytes of the section's Index field.
    static int IndexWidth(std::uint32_t section) {
        return VisitKind(section, [](auto kind) -> int {
            using R = typename decltype(kind)::type;
            if constexpr (requires(R & record) { record.Index; })
                return static_cast<int>(sizeof(std::declval<R&>().Index));
            else
                return 2;
        });
    }

    void Hashes(std::uint32_t section) {
        std::uint32_t rank = 0;
        for (const CQBNBaseRecord* record : *FQuest.Section(section)) {
            ++rank;
            const auto hash = CQuestReferences::HashOf(*record);
            // 0 is the hash of nothing: a field left unset, not a name.
            if (hash && *hash != 0 && !FData.KnownHashes.contains(*hash))
                Note(section, rank, "Hash " + HexText(*hash, 4) + " has no known name");
        }
    }

    void Code(std::uint32_t rank, const CQBNMsgRecord& code) {
        const std::uint32_t codes = CQuestReferences::CodeSection;
        const auto found = FData.Types.find(code.RecordType);
        const TCodeRecordType* type = found == FData.Types.end() ? nullptr : found->second;
        if (!type)
            Error(codes, rank,
                  "RecordType " + HexText(code.RecordType, 4) + " is not in CodeList.dat");
        if (code.SubCount < 1 || code.SubCount > CQBNMsgRecord::MaxSubRecords) {
            Error(codes, rank,
                  "SubCount " + HexText(code.SubCount, 2) +
                      " is not 1 to 5: the Codes page cannot show the record");
        } else if (type && code.SubCount > type->SubRecordCount) {
            // Fewer is common ("up to four items"); more are sub-records the
            // type does not describe.
            Note(codes, rank,
                 "SubCount " + HexText(code.SubCount, 2) + ", but its type (" + TypeName(*type) +
                     ") uses " + std::to_string(type->SubRecordCount));
        }
        for (int k = 1; k <= CQBNMsgRecord::MaxSubRecords; ++k) {
            const CQuestReferences::TTarget& target = FRefs.Target(rank, k);
            if (target.Kind == CQuestReferences::TKind::Unused)
                continue;
            const CQBNSubRecord& sub = code.SubRecords[k - 1];
            const std::string name = "Sub" + std::to_string(k);
            const std::string what =
                name + ' ' + WordKind(sub.SectNumber) + ' ' + HexText(sub.SectIndex, 4) + ": ";
            switch (target.Kind) {
            case CQuestReferences::TKind::Missing:
                Error(codes, rank, what + "no such record");
                break;
            case CQuestReferences::TKind::Ambiguous: {
                std::string places;
                for (std::uint32_t r : FRefs.RanksWithIndex(target.Section, target.Index))
                    places += (places.empty() ? "" : ", ") + Place(target.Section, r);
                Error(codes, rank,
                      what + std::to_string(target.Matches) + " records with this index (" +
                          places + ")");
                break;
            }
            case CQuestReferences::TKind::BadKind:
                Error(codes, rank,
                      name + ": SectNumber " + HexText(sub.SectNumber, 4) +
                          " names no section the editor knows");
                break;
            default:
                break;
            }
            // The presets describe the sub-records the type uses.
            if (type && target.Kind != CQuestReferences::TKind::BadKind &&
                k <= std::min<int>(type->SubRecordCount, CQBNMsgRecord::MaxSubRecords)) {
                const std::string preset = PresetKind(type->SubRecordTypes[k - 1]);
                const std::string kind = WordKind(sub.SectNumber);
                if (!preset.empty() && preset != kind)
                    Error(codes, rank,
                          name + " is " + kind + ", but its type (" + TypeName(*type) +
                              ") presets " + preset);
            }
        }
    }

    const CQBNFile& FQuest;
    const TLintData::TImpl& FData;
    const CQuestReferences FRefs;
    std::vector<TLintFinding> FFound;
};

} // namespace

std::vector<TLintFinding> LintQuest(const CQBNFile& quest, const TLintData& data) {
    return TLinter(quest, data.Impl()).Run();
}

bool TLintResult::HasErrors() const {
    return std::any_of(Findings.begin(), Findings.end(),
                       [](const TLintFinding& finding) { return finding.Error; });
}

TLintResult LintQuestFile(const TQuestPath& file, const TLintData& data) {
    TLintResult result;
    result.Path = file.Path;
    if (!file.Problem.empty()) {
        result.Findings.push_back({0, 0, true, file.Problem, {}});
        return result;
    }
    TMessageCollector boxes;
    try {
        const CQBNFile quest(file.Path, nullptr, boxes);
        result.Opened = true;
        result.Findings = LintQuest(quest, data);
    } catch (const Exception& error) {
        result.Findings.push_back({0, 0, true, error.Message(), {}});
    } catch (const std::exception& error) {
        result.Findings.push_back({0, 0, true, error.what(), {}});
    }
    result.Warnings = std::move(boxes.Shown);
    return result;
}

std::size_t LintQuestFiles(const std::vector<TQuestPath>& files, unsigned jobs,
                           const TLintData& data,
                           const std::function<void(const TLintResult&)>& report) {
    std::size_t failed = 0;
    RunInOrder<TLintResult>(
        files.size(), jobs, [&](std::size_t i) { return LintQuestFile(files[i], data); },
        [&](const TLintResult& result) {
            if (result.HasErrors())
                ++failed;
            report(result);
        });
    return failed;
}

std::string LintPlace(const TLintFinding& finding) {
    if (finding.Section == 0)
        return {};
    return RecordPlace(finding.Section, finding.Record, finding.Rank) + ": ";
}

int RunLint(const std::vector<std::string>& paths, unsigned jobs, bool json,
            const std::string& hashesPath, const std::string& codesPath, std::ostream& out,
            std::ostream& err) {
    const TToolData reference = LoadToolData(hashesPath, codesPath);
    const TLintData data(*reference.Hashes, *reference.Codes);

    const std::vector<TQuestPath> files = FindQuestFiles(paths);
    if (files.empty())
        err << "lantern-qbn: no quest files found\n";
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    const std::size_t failed = LintQuestFiles(files, jobs, data, [&](const TLintResult& result) {
        for (const TLintFinding& finding : result.Findings) {
            const char* severity = finding.Error ? "error" : "note";
            if (json) {
                nlohmann::ordered_json entry;
                entry["Path"] = result.Path;
                if (finding.Section != 0) {
                    entry["Section"] = CQBNFile::SectionName(finding.Section);
                    entry["Record"] = finding.Rank;
                    entry["Name"] = finding.Record;
                } else {
                    entry["Section"] = nullptr;
                    entry["Record"] = nullptr;
                    entry["Name"] = nullptr;
                }
                entry["Severity"] = severity;
                entry["Message"] = finding.Message;
                all.push_back(std::move(entry));
            } else {
                out << result.Path << ": " << LintPlace(finding) << severity << ": "
                    << finding.Message << '\n';
            }
        }
        if (!result.Warnings.empty()) {
            // Keep a warning next to its file's lines on a shared terminal.
            out.flush();
            for (const std::string& warning : result.Warnings)
                err << result.Path << ": " << warning << '\n';
        }
    });
    if (json)
        // A path that is not UTF-8 gets replacement characters instead of
        // failing the whole report.
        out << all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
    return failed == 0 ? 0 : 1;
}
