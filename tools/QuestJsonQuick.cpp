#include "QuestJsonQuick.h"
#include "CQBNFile.h"
#include "HexText.h"
#include "QuestJson.h"
#include "RecordFields.h"

#include <simdjson.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

// A document as export writes it is read with a reader many times faster
// than the general one, which builds a value for everything. Only what the
// general reading surely accepts the same way is taken here; anything else,
// even if it would be accepted, leaves the quick reading with nothing to show,
// and the general one then reads the document, refusing it with its exact
// message where it must. So what is accepted, and how, and every message stay
// those of the general reading.

namespace {

namespace dom = simdjson::dom;

// A plain unsigned number within the width. The general reading also takes
// a whole number written as 1.0 or 1e2; those go to it, as does a minus sign
// anywhere (the quick reader's -0 would not be told from 0).
bool Whole(dom::element value, int width, std::uint32_t& number) {
    std::uint64_t read;
    if (value.type() == dom::element_type::INT64) {
        const std::int64_t signedValue = value.get_int64().value_unsafe();
        if (signedValue < 0)
            return false;
        read = static_cast<std::uint64_t>(signedValue);
    } else if (value.type() == dom::element_type::UINT64) {
        read = value.get_uint64().value_unsafe();
    } else {
        return false;
    }
    if (read > MaxOfWidth(width))
        return false;
    number = static_cast<std::uint32_t>(read);
    return true;
}

// Reads an object holding exactly the layout's fields, each once.
template <class R, std::size_t N>
bool ReadObject(R& record, dom::element value, const TLayout<R, N>& fields);

bool ReadSubRecords(std::span<CQBNSubRecord> subs, dom::element value) {
    dom::array array;
    if (value.get(array) != simdjson::SUCCESS || array.size() != subs.size())
        return false;
    std::size_t k = 0;
    for (dom::element sub : array)
        if (!ReadObject(subs[k++], sub, SubRecordFields))
            return false;
    return true;
}

template <class R, std::size_t N>
bool ReadObject(R& record, dom::element value, const TLayout<R, N>& fields) {
    static_assert(N <= 32);
    dom::object object;
    if (value.get(object) != simdjson::SUCCESS || object.size() != N)
        return false;
    std::uint32_t seen = 0;
    std::size_t expected = 0; // export writes the fields in layout order
    for (dom::key_value_pair pair : object) {
        std::size_t f = expected < N && fields[expected].Name == pair.key ? expected : N;
        for (std::size_t i = 0; f == N && i < N; ++i)
            if (fields[i].Name == pair.key)
                f = i;
        if (f == N || (seen >> f & 1))
            return false;
        seen |= std::uint32_t{1} << f;
        expected = f + 1;
        const auto& field = fields[f];
        if (field.IsSubRecords()) {
            if (!ReadSubRecords(field.SubRecords(record), pair.value))
                return false;
        } else {
            std::uint32_t number;
            if (!Whole(pair.value, field.Width(), number))
                return false;
            field.Set(record, number);
        }
    }
    return true;
}

// Text made of printable ASCII only: what JSON text it was written as does
// not matter then.
bool Plain(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

constexpr std::string_view QuickKeys[] = {"Version", "Name",      "SymbolTableFlag", "Items",
                                          "NPCs",    "Locations", "Lengths",         "Mobs",
                                          "Codes",   "Flags",     "SymbolTable"};

} // namespace

std::optional<TImportedQuest> ImportQuestQuickly(std::string_view text, std::size_t readableAfter) {
    if (text.find('-') != std::string_view::npos)
        return std::nullopt;
    dom::parser parser;
    dom::element root;
    // The reader looks at up to SIMDJSON_PADDING bytes past the end.
    const bool copy = readableAfter < simdjson::SIMDJSON_PADDING;
    if (parser.parse(text.data(), text.size(), copy).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    dom::object document;
    if (root.get(document) != simdjson::SUCCESS)
        return std::nullopt;

    dom::element values[std::size(QuickKeys)];
    std::uint32_t seen = 0;
    for (dom::key_value_pair pair : document) {
        std::size_t k = 0;
        while (k < std::size(QuickKeys) && QuickKeys[k] != pair.key)
            ++k;
        if (k == std::size(QuickKeys) || (seen >> k & 1))
            return std::nullopt;
        seen |= std::uint32_t{1} << k;
        values[k] = pair.value;
    }
    // Everything but the symbol table, which is there exactly when the flag
    // is 1.
    if ((seen & 0x3FF) != 0x3FF)
        return std::nullopt;

    std::uint32_t version, flag;
    if (!Whole(values[0], 4, version) || version != static_cast<std::uint32_t>(QuestJsonVersion))
        return std::nullopt;
    std::string_view name;
    if (values[1].get(name) != simdjson::SUCCESS || !Plain(name))
        return std::nullopt;
    if (!Whole(values[2], 1, flag) || flag > 1 || (flag == 1) != ((seen >> 10 & 1) == 1))
        return std::nullopt;

    TImportedQuest imported;
    imported.Name = std::string(name);
    imported.Quest = std::make_unique<CQBNFile>(nullptr);
    CQBNFile& quest = *imported.Quest;
    quest.SymbolTableFlag = static_cast<std::uint8_t>(flag);

    bool read = true;
    std::size_t key = 3;
    ForEachRecordSection([&](const auto& section) {
        using R = typename std::remove_cvref_t<decltype(section)>::Record;
        dom::array records;
        if (!read || values[key++].get(records) != simdjson::SUCCESS) {
            read = false;
            return;
        }
        CQBNBaseSection& into = *quest.Section(section.Number);
        for (dom::element value : records) {
            std::unique_ptr<CQBNBaseRecord> fresh = into.NewRecord();
            auto* record = static_cast<R*>(fresh.get());
            into.Insert(into.Count() + 1, std::move(fresh));
            if (!ReadObject(*record, value, section.Fields)) {
                read = false;
                return;
            }
        }
    });
    if (!read)
        return std::nullopt;

    if (flag == 1) {
        std::string_view hex;
        if (values[10].get(hex) != simdjson::SUCCESS)
            return std::nullopt;
        auto bytes = BytesOfHex(hex);
        if (!bytes)
            return std::nullopt;
        quest.SymbolTable = std::move(*bytes);
    }
    return imported;
}
