/*
 * Turns a quest in memory into a JSON document or JSON text, and builds a quest back from a parsed
 * document. Both directions walk the same record layouts through ForEachRecordSection, so the
 * layouts alone decide field names, order and widths. Export has two routes that must stay in
 * step: ExportQuest builds a value, while ExportQuestText appends the same text directly to a
 * string. Import goes down from document to section, record and sub-record, handing each step the
 * JSON path of its value, and the first bad value ends it with EBadQuestJson.
 */
#include "QuestJson.h"

#include "CQBNFile.h"
#include "HexText.h"
#include "JsonDocument.h"
#include "NativeFiles.h"
#include "QBNText.h"
#include "RecordFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace {

// Sub-records go through this same template with SubRecordFields, so they become nested objects
// built by the same rules as the record around them.
template <class R, std::size_t N> TJson FieldsObject(const R& record, const TLayout<R, N>& fields) {
    TJson object = TJson::object();
    for (const auto& field : fields) {
        if (field.IsSubRecords()) {
            TJson subRecords = TJson::array();
            for (const CQBNSubRecord& sub : field.SubRecords(record))
                subRecords.push_back(FieldsObject(sub, SubRecordFields));
            object[field.Name] = std::move(subRecords);
        } else {
            object[field.Name] = field.Get(record);
        }
    }
    return object;
}

// Reading side: every access names the path of the value it reads, so that a
// refusal can say where the bad value is.

std::string MemberPath(const std::string& object, std::string_view key) {
    return object + "." + std::string(key);
}

// The index counts from zero: "$.Codes" and 2 give "$.Codes[2]", to which MemberPath can add
// ".MsgID".
std::string ElementPath(const std::string& array, std::size_t index) {
    return array + "[" + std::to_string(index) + "]";
}

void ExpectObject(const TJson& value, const std::string& path) {
    if (!value.is_object())
        throw EBadQuestJson(path, "not an object");
}

// The reference points into the caller's document, which must outlive it. The path is that of the
// object; the key is added only when a message needs it.
const TJson& Member(const TJson& object, const std::string& path, const char* key) {
    auto found = object.find(key);
    if (found == object.end())
        throw EBadQuestJson(MemberPath(path, key), "missing field");
    return *found;
}

// A field that the layout does not have is refused rather than dropped, so a
// misspelt name never goes unnoticed.
template <class TKeys>
void RefuseUnknown(const TJson& object, const std::string& path, const TKeys& known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool isKnown = std::any_of(std::begin(known), std::end(known),
                                         [&](std::string_view key) { return key == it.key(); });
        if (!isKnown)
            throw EBadQuestJson(MemberPath(path, ShownText(it.key())), "unknown field");
    }
}

const char* WidthName(int width) {
    return width == 1 ? "8-bit" : width == 2 ? "16-bit" : "32-bit";
}

// Gives the value as a number that fits a field of this many bytes, or throws. The order of the
// tests matters: the library counts unsigned numbers as integers too, so they have to be taken out
// first.
std::uint32_t Unsigned(const TJson& value, const std::string& path, int width) {
    const std::uint32_t max = MaxOfWidth(width);
    auto outOfRange = [&](const std::string& shown) {
        return EBadQuestJson(path, "out of range for its width: " + shown + " is not within 0 to " +
                                       std::to_string(max) + " (" + WidthName(width) + ")");
    };
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > max)
            throw outOfRange(std::to_string(number));
        return static_cast<std::uint32_t>(number);
    }
    // The library's parser stores whole numbers from zero up as unsigned, so a parsed integer that
    // gets here is negative and out of range for every width.
    if (value.is_number_integer())
        throw outOfRange(std::to_string(value.get<std::int64_t>()));
    // A number written with a fraction or exponent is taken when its value is whole: 3.0 reads as
    // 3 and 1e2 as 100, while 3.5 is refused. Infinity equals its own floor, hence the separate
    // finite test.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || number != std::floor(number))
            throw EBadQuestJson(path, "not a whole number: " + ShownValue(value));
        // The range has to be tested before the cast, because converting a double that does not
        // fit the integer type is undefined.
        if (number < 0 || number > max)
            throw outOfRange(ShownValue(value));
        return static_cast<std::uint32_t>(number);
    }
    throw EBadQuestJson(path, "not a number: " + ShownValue(value));
}

// The views point at the names held by the layout, not at copies.
template <class R, std::size_t N>
std::vector<std::string_view> KeysOf(const TLayout<R, N>& fields) {
    std::vector<std::string_view> keys;
    for (const auto& field : fields)
        keys.push_back(field.Name);
    return keys;
}

// Declared ahead because ReadSubRecords and ReadFields call each other.
template <class R, std::size_t N>
void ReadFields(R& record, const TJson& object, const std::string& path,
                const TLayout<R, N>& fields);

void ReadSubRecords(std::span<CQBNSubRecord> subs, const TJson& subRecords,
                    const std::string& subPath) {
    if (!subRecords.is_array())
        throw EBadQuestJson(subPath, "not an array");
    // The record has a fixed number of sub-records, whatever its SubCount says. An exact match
    // keeps subs[k] in range and leaves no sub-record unread.
    if (subRecords.size() != subs.size())
        throw EBadQuestJson(subPath, "must hold exactly " + std::to_string(subs.size()) +
                                         " sub-records, holds " +
                                         std::to_string(subRecords.size()));
    for (std::size_t k = 0; k < subRecords.size(); ++k)
        ReadFields(subs[k], subRecords[k], ElementPath(subPath, k), SubRecordFields);
}

// Checks the object's keys, then reads its fields in layout order.
template <class R, std::size_t N>
void ReadFields(R& record, const TJson& object, const std::string& path,
                const TLayout<R, N>& fields) {
    ExpectObject(object, path);
    // Unknown keys are looked for before missing ones, so a misspelt "Typ" is reported itself
    // rather than as a missing "Type".
    RefuseUnknown(object, path, KeysOf(fields));
    for (const auto& field : fields) {
        const TJson& value = Member(object, path, field.Name);
        if (field.IsSubRecords())
            ReadSubRecords(field.SubRecords(record), value, MemberPath(path, field.Name));
        else
            field.Set(record, Unsigned(value, MemberPath(path, field.Name), field.Width()));
    }
}

const TJson& ArrayMember(const TJson& document, const char* key) {
    const TJson& array = Member(document, "$", key);
    if (!array.is_array())
        throw EBadQuestJson(MemberPath("$", key), "not an array");
    return array;
}

// Appends a new record to the section and returns it for filling. Positions in a section count
// from one, so Count() + 1 is the place after the last, or 1 in an empty section. The plain
// pointer is taken before the move, since the section owns the record afterwards.
template <class R> R& NewRecordIn(CQBNBaseSection& section) {
    std::unique_ptr<CQBNBaseRecord> fresh = section.NewRecord();
    CQBNBaseRecord* record = fresh.get();
    section.Insert(section.Count() + 1, std::move(fresh));
    return RecordOf<R>(record);
}

// The document's own keys, then one per record section.
std::vector<std::string_view> TopLevelKeys() {
    // Used only to test membership, so the order is free. "SymbolTable" is let through here
    // whatever the flag; ImportQuest later checks the two against each other.
    std::vector<std::string_view> keys{"Version", "Name", "SymbolTableFlag"};
    ForEachRecordSection([&](const auto& section) { keys.push_back(section.Name); });
    keys.push_back("SymbolTable");
    return keys;
}

} // namespace

// Keys come out in the order they are set here. A change to the keys or their order needs the same
// change in ExportQuestText.
TJson ExportQuest(const CQBNFile& quest, const std::string& name) {
    TJson document = TJson::object();
    document["Version"] = QuestJsonVersion;
    document["Name"] = name;
    document["SymbolTableFlag"] = quest.SymbolTableFlag;
    ForEachRecordSection([&](const auto& section) {
        using R = typename std::remove_cvref_t<decltype(section)>::Record;
        TJson records = TJson::array();
        for (const CQBNBaseRecord* record : *quest.Section(section.Number))
            records.push_back(FieldsObject(RecordOf<const R>(record), section.Fields));
        document[section.Name] = std::move(records);
    });
    // The key is left out otherwise, as ImportQuest refuses a table beside a flag of 0.
    if (quest.SymbolTableFlag == 1)
        document["SymbolTable"] = HexBytes(quest.SymbolTable);
    return document;
}

namespace {

// The JSON text of numbers and of the document's indentation, appended to
// one string: what dump(2) of ExportQuest's value writes, byte for byte,
// without building the value first.
void PutNumber(std::string& text, std::uint32_t value) {
    // Ten digits hold the largest 32-bit value, 4294967295; the length is passed on, so no
    // terminator is needed.
    char digits[10];
    text.append(digits, WriteDecimal(digits, value));
}

void PutIndent(std::string& text, int level) {
    text += '\n';
    text.append(static_cast<std::size_t>(2 * level), ' ');
}

// The caller has already placed the indent before the opening brace, and level is the depth of
// that brace. For a record at level 2 the fields stand at six spaces, its sub-records at eight and
// their fields at ten.
template <class R, std::size_t N>
void PutFields(std::string& text, const R& record, const TLayout<R, N>& fields, int level) {
    text += '{';
    bool first = true;
    for (const auto& field : fields) {
        if (!first)
            text += ',';
        first = false;
        PutIndent(text, level + 1);
        text += '"';
        text += field.Name;
        text += "\": ";
        if (field.IsSubRecords()) {
            text += '[';
            bool firstSub = true;
            for (const CQBNSubRecord& sub : field.SubRecords(record)) {
                if (!firstSub)
                    text += ',';
                firstSub = false;
                PutIndent(text, level + 2);
                PutFields(text, sub, SubRecordFields, level + 2);
            }
            PutIndent(text, level + 1);
            text += ']';
        } else {
            PutNumber(text, field.Get(record));
        }
    }
    PutIndent(text, level);
    text += '}';
}

} // namespace

std::string ExportQuestText(const CQBNFile& quest, const std::string& name) {
    // A byte of a record takes about ten of JSON text, a byte of the symbol
    // table two: room for that, so that the text rarely moves.
    std::size_t recordBytes = 0;
    ForEachRecordSection([&](const auto& section) {
        recordBytes += static_cast<std::size_t>(quest.Section(section.Number)->ByteSize());
    });
    std::string text;
    // For 1000 record bytes and a 500-byte table this reserves 1024 + 12000 + 1000 = 14024
    // characters. A low estimate costs only a reallocation.
    text.reserve(1024 + 12 * recordBytes + 2 * quest.SymbolTable.size());
    text += "{\n  \"Version\": ";
    PutNumber(text, QuestJsonVersion);
    // The name may need escapes, or be no UTF-8 at all: the library says.
    text += ",\n  \"Name\": " + TJson(name).dump();
    text += ",\n  \"SymbolTableFlag\": ";
    PutNumber(text, quest.SymbolTableFlag);
    ForEachRecordSection([&](const auto& section) {
        using R = typename std::remove_cvref_t<decltype(section)>::Record;
        text += ",\n  \"";
        text += section.Name;
        text += "\": [";
        bool first = true;
        for (const CQBNBaseRecord* record : *quest.Section(section.Number)) {
            text += first ? "\n    " : ",\n    ";
            first = false;
            PutFields(text, RecordOf<const R>(record), section.Fields, 2);
        }
        // If first is still true the section had no records, and dump writes an empty array as
        // "[]" with no line break inside.
        text += first ? "]" : "\n  ]";
    });
    if (quest.SymbolTableFlag == 1) {
        text += ",\n  \"SymbolTable\": \"";
        text += HexBytes(quest.SymbolTable);
        text += '"';
    }
    text += "\n}\n";
    return text;
}

// Only the last extension goes: "quests/a0a00y07.qbn" gives "A0A00Y07". The lambda takes an
// unsigned char because toupper is undefined for negative values, which bytes above 127 can be as
// plain char.
std::string QuestNameOfPath(const std::string& path) {
    std::string name = Utf8FromPath(PathFromUtf8(path).stem());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// Reads into a fresh quest owned by the result, so a throw at any point discards the partly filled
// quest with it.
TImportedQuest ImportQuest(const TJson& document) {
    ExpectObject(document, "$");
    RefuseUnknown(document, "$", TopLevelKeys());

    const TJson& version = Member(document, "$", "Version");
    // The type is tested first because get would raise the library's own exception on a text.
    // Unlike record fields, a version written as 1.0 is refused.
    if (!version.is_number_integer() || version.get<std::int64_t>() != QuestJsonVersion)
        throw EBadQuestJson("$.Version", "unsupported version " + ShownValue(version) +
                                             " (this tool reads version " +
                                             std::to_string(QuestJsonVersion) + ")");

    TImportedQuest imported;
    const TJson& name = Member(document, "$", "Name");
    if (!name.is_string())
        throw EBadQuestJson("$.Name", "not a text: " + ShownValue(name));
    imported.Name = name.get<std::string>();

    imported.Quest = std::make_unique<CQBNFile>(nullptr);
    CQBNFile& quest = *imported.Quest;

    const std::uint32_t flag =
        Unsigned(Member(document, "$", "SymbolTableFlag"), "$.SymbolTableFlag", 1);
    // A value such as 2 fits the field's width, so it needs this test of its own.
    if (flag > 1)
        throw EBadQuestJson("$.SymbolTableFlag",
                            "must be 0 or 1 (the editor refuses " + std::to_string(flag) + ")");
    quest.SymbolTableFlag = static_cast<std::uint8_t>(flag);

    ForEachRecordSection([&](const auto& section) {
        using R = typename std::remove_cvref_t<decltype(section)>::Record;
        const TJson& records = ArrayMember(document, section.Name);
        // Each record joins its section before its fields are read, which keeps document order.
        // The path index counts from zero, so the third code is $.Codes[2].
        for (std::size_t i = 0; i < records.size(); ++i)
            ReadFields(NewRecordIn<R>(*quest.Section(section.Number)), records[i],
                       ElementPath(MemberPath("$", section.Name), i), section.Fields);
    });

    auto symbolTable = document.find("SymbolTable");
    if (quest.SymbolTableFlag == 1) {
        if (symbolTable == document.end())
            throw EBadQuestJson("$.SymbolTable", "missing field (SymbolTableFlag is 1)");
        if (!symbolTable->is_string())
            throw EBadQuestJson("$.SymbolTable", "not a text: " + ShownValue(*symbolTable));
        // get_ref reads the text in place without copying it, and relies on the string test above.
        auto bytes = BytesOfHex(symbolTable->get_ref<const std::string&>());
        if (!bytes)
            throw EBadQuestJson("$.SymbolTable", "not a text of hexadecimal byte pairs");
        quest.SymbolTable = std::move(*bytes);
    } else if (symbolTable != document.end()) {
        throw EBadQuestJson("$.SymbolTable", "present although SymbolTableFlag is 0");
    }
    return imported;
}
