#include "DumpCommand.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "HexText.h"
#include "RecordFields.h"
#include "TCodeList.h"
#include "THashList.h"

#include <string>

namespace {

template <class R, std::size_t N>
void PutFields(std::ostream& out, const R& record, const std::array<TField<R>, N>& fields,
               const THashList* hashes) {
    const char* separator = "";
    for (const auto& field : fields) {
        out << separator << field.Name << '=' << HexText(field.Get(record), field.Width());
        if (field.IsHash && hashes)
            out << " [" << hashes->Lookup(field.Get(record)) << ']';
        separator = " ";
    }
}

// What the editor's sub-record row shows for a section-number word.
std::string SubRecordKind(std::uint32_t sectNumber) {
    if (sectNumber == ConstantSectNumber)
        return "Constant";
    const std::uint32_t code = (sectNumber >> 8) & 0xFF;
    switch (code) {
    case 0:
        return "Item";
    case 3:
        return "NPC";
    case 4:
        return "Location";
    case 6:
        return "Timer";
    case 7:
        return "Mob";
    case 9:
        return "State";
    default:
        return "Unknown kind " + HexText(code, 1);
    }
}

std::string TypeName(const TCodeList& codes, std::uint32_t number) {
    for (const TCodeRecordType* type : codes.Items())
        if (type->Number == number) {
            std::string name = type->Name;
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            return name;
        }
    return "(Unknown)";
}

void PutCode(std::ostream& out, const CQBNMsgRecord& code, const TCodeList& codes) {
    const auto& type = CodeHeadFields[0];
    const auto& count = CodeHeadFields[1];
    out << type.Name << '=' << HexText(type.Get(code), type.Width()) << " ["
        << TypeName(codes, code.RecordType) << "] " << count.Name << '='
        << HexText(count.Get(code), count.Width());
    // Sub-records above SubCount are carried but mean nothing.
    const bool countValid = code.SubCount >= 1 && code.SubCount <= CQBNMsgRecord::MaxSubRecords;
    for (int k = 0; k < CQBNMsgRecord::MaxSubRecords; ++k) {
        const CQBNSubRecord& sub = code.SubRecords[k];
        out << " Sub" << k + 1 << ' ';
        if (countValid && k >= code.SubCount)
            out << "unused";
        else
            out << SubRecordKind(sub.SectNumber) << ' ' << HexText(sub.SectIndex, 4);
        out << " {";
        PutFields(out, sub, SubRecordFields, nullptr);
        out << '}';
    }
    out << ' ';
    PutFields(out, code, CodeTailFields, nullptr);
}

template <class R> const R& RecordOf(const CQBNBaseRecord* record) {
    const R* typed = dynamic_cast<const R*>(record);
    if (!typed)
        throw Exception(std::string("A section holds a record of the wrong kind: ") +
                        record->Name());
    return *typed;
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

    auto heading = [&](std::uint32_t number, const char* name) {
        out << "Section " << number << ' ' << name << ": " << quest.Section(number)->Count()
            << '\n';
    };
    ForEachRecordSection(
        [&](const auto& section) {
            using R = typename std::remove_cvref_t<decltype(section)>::Record;
            heading(section.Number, section.Name);
            std::uint32_t rank = 0;
            for (const CQBNBaseRecord* record : *quest.Section(section.Number)) {
                out << section.Name << ' ' << ++rank << ": ";
                PutFields(out, RecordOf<R>(record), section.Fields, &hashes);
                out << '\n';
            }
        },
        [&](std::uint32_t number, const char* name) {
            heading(number, name);
            std::uint32_t rank = 0;
            for (const CQBNBaseRecord* record : *quest.Section(number)) {
                out << name << ' ' << ++rank << ": ";
                PutCode(out, RecordOf<CQBNMsgRecord>(record), codes);
                out << '\n';
            }
        });

    if (quest.SymbolTableFlag == 1) {
        out << "SymbolTable: " << quest.SymbolTable.size() << " byte(s)\n";
        out << "SymbolTable=" << HexBytes(quest.SymbolTable) << '\n';
    }
}
