/*
 * Prints a quest as text by walking the layout tables of its sections rather than naming fields in
 * code. DumpQuest writes the header values, then visits each record section and gives every record
 * to PutFields with that section's field list. PutFields calls itself for the sub-records inside a
 * record, and looks up hashes and code types in the lists carried by TNames.
 */
#include "DumpCommand.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "HexText.h"
#include "QuestDiff.h"
#include "QuestSections.h"
#include "RecordFields.h"
#include "TCodeList.h"
#include "THashList.h"

#include <string>

namespace {

// What the editor's sub-record row shows for a section-number word.
std::string SubRecordKind(std::uint32_t sectNumber) {
    // Tested before the code is taken out, since a constant is recognised by the whole word and
    // not by its second byte.
    if (sectNumber == ConstantSectNumber)
        return "Constant";
    // The kind is in the second lowest byte: 0x00000400 gives code 4.
    const std::uint32_t code = (sectNumber >> 8) & 0xFF;
    if (const TSectionKind* kind = SectionOfSubRecordCode(code))
        return kind->LintWord;
    return "Unknown kind " + HexText(code, 1);
}

std::string TypeName(const TCodeList& codes, std::uint32_t number) {
    return CodeTypeName(codes, number).value_or("(Unknown)");
}

// How many of a record's sub-records mean something: the first SubCount, or
// all five when SubCount is out of range.
int UsedSubRecords(const CQBNMsgRecord& code) {
    // A SubCount of 2 gives 2, while 0 or 6 is out of range and gives all five, so that nothing is
    // marked unused on the strength of a bad count.
    return code.SubCount >= 1 && code.SubCount <= SubRecordsPerCode ? code.SubCount
                                                                    : SubRecordsPerCode;
}
// PutFields is compiled for every record type, so each needs an answer here; for a CQBNMsgRecord
// the plain overload above is preferred.
template <class R> int UsedSubRecords(const R&) {
    return SubRecordsPerCode;
}

// Reference data that names values.
struct TNames {
    const THashList& Hashes;
    const TCodeList& Codes;
};

// Writes the fields in layout order with single spaces between them. The separator is empty for
// the first field, so the caller supplies what comes before.
template <class R, std::size_t N>
void PutFields(std::ostream& out, const R& record, const TLayout<R, N>& fields,
               const TNames& names) {
    const char* separator = "";
    for (const auto& field : fields) {
        out << separator;
        separator = " ";
        if (field.IsSubRecords()) {
            // Each by the kind and index the editor shows, unless unused.
            const int used = UsedSubRecords(record);
            int k = 0;
            for (const CQBNSubRecord& sub : field.SubRecords(record)) {
                out << (k ? " " : "") << "Sub" << k + 1 << ' ';
                // Compares before counting up: with two in use, k is 0 and 1 for the named ones
                // and 2 or more for the unused. The raw fields of an unused one still follow in
                // braces.
                if (k++ >= used)
                    out << "unused";
                else
                    out << SubRecordKind(sub.SectNumber) << ' ' << HexText(sub.SectIndex, 4);
                out << " {";
                PutFields(out, sub, SubRecordFields, names);
                out << '}';
            }
            continue;
        }
        const std::uint32_t value = field.Get(record);
        out << field.Name << '=' << HexText(value, field.Width());
        if (field.Lookup == TFieldLookup::Hash)
            out << " [" << names.Hashes.Lookup(value) << ']';
        else if (field.Lookup == TFieldLookup::CodeType)
            out << " [" << TypeName(names.Codes, value) << ']';
    }
}

} // namespace

void DumpQuest(const CQBNFile& quest, const THashList& hashes, const TCodeList& codes,
               std::ostream& out) {
    out << "SymbolTableFlag=" << HexText(quest.SymbolTableFlag, 1) << '\n';
    out << "Counts=";
    for (int i = 0; i < 10; ++i)
        out << (i ? " " : "") << HexText(quest.SectSize[i], 2);
    out << "\nOffsets=";
    for (int i = 0; i < 11; ++i)
        out << (i ? " " : "") << HexText(quest.SectOffset[i], 2);
    out << '\n';

    const TNames names{hashes, codes};
    ForEachRecordSection([&](const auto& section) {
        using R = typename std::remove_cvref_t<decltype(section)>::Record;
        const CQBNBaseSection& records = *quest.Section(section.Number);
        out << "Section " << section.Number << ' ' << section.Name << ": " << records.Count()
            << '\n';
        // Ranks count from 1 and start again in each section.
        std::uint32_t rank = 0;
        for (const CQBNBaseRecord* record : records) {
            out << section.Name << ' ' << ++rank << ": ";
            PutFields(out, RecordOf<const R>(record), section.Fields, names);
            out << '\n';
        }
    });

    if (quest.SymbolTableFlag == 1) {
        out << "SymbolTable: " << quest.SymbolTable.size() << " byte(s)\n";
        out << "SymbolTable=" << HexBytes(quest.SymbolTable) << '\n';
    }
}
