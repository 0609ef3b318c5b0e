#include "QuestJsonQuick.h"
#include "CQBNFile.h"
#include "HexDigits.h"
#include "HexText.h"
#include "QuestJson.h"
#include "RecordFields.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// A document as export writes it is read here in one pass over its text,
// straight into the quest, many times faster than the general reading, which
// builds a value for everything. Only a plain subset of JSON is taken: the
// whitespace JSON allows, objects, arrays, unsigned integers written as JSON
// writes them (no sign, fraction, exponent or leading zero) and strings of
// printable ASCII, which may use the escapes \" \\ \/ and \u for a printable
// ASCII character. Anything else, even if the general reading would take it,
// leaves the quick reading with nothing to show, and the general one then
// reads the document, refusing it with its exact message where it must. So
// what is accepted, and how, and every message stay those of the general
// reading: what the subset says, any JSON reader reads the same way.

namespace {

// Reads the text where it is, or in pieces through a buffer of its own.
class TCursor {
  public:
    explicit TCursor(std::string_view text) : FAt(text.data()), FEnd(text.data() + text.size()) {}
    explicit TCursor(const TReadPiece& read) : FRead(&read), FPiece(new char[PieceSize]) {}

    // Takes c after any whitespace.
    bool Take(char c) {
        SkipSpace();
        if (!More() || *FAt != c)
            return false;
        ++FAt;
        return true;
    }
    bool AtEnd() {
        SkipSpace();
        return !More();
    }

    // A string of printable ASCII; view points into the text, or into scratch
    // (it is good until the cursor next moves).
    bool String(std::string_view& view, std::string& scratch) {
        if (!Take('"'))
            return false;
        const char* start = FAt;
        while (FAt != FEnd && *FAt != '"' && *FAt != '\\' && Printable(*FAt))
            ++FAt;
        if (FAt != FEnd && *FAt == '"') {
            view = std::string_view(start, static_cast<std::size_t>(FAt - start));
            ++FAt;
            return true;
        }
        // An escape, the end of a piece, or no string at all.
        scratch.assign(start, FAt);
        while (More()) {
            const char c = *FAt++;
            if (c == '"') {
                view = scratch;
                return true;
            }
            if (c != '\\') {
                if (!Printable(c))
                    return false;
                scratch += c;
                continue;
            }
            if (!More())
                return false;
            const char escaped = *FAt++;
            if (escaped == '"' || escaped == '\\' || escaped == '/') {
                scratch += escaped;
            } else if (escaped == 'u') {
                unsigned code = 0;
                for (int k = 0; k < 4; ++k) {
                    const int digit = More() ? HexDigitValue(*FAt++) : -1;
                    if (digit < 0)
                        return false;
                    code = code * 16 + static_cast<unsigned>(digit);
                }
                if (code < 0x20 || code > 0x7E)
                    return false;
                scratch += static_cast<char>(code);
            } else {
                return false; // a control character, or no escape at all
            }
        }
        return false;
    }

    // An unsigned integer of at most ten digits, as JSON writes it.
    bool Number(std::uint64_t& value) {
        SkipSpace();
        if (!More() || *FAt < '0' || *FAt > '9')
            return false;
        const char first = *FAt;
        int digits = 0;
        value = 0;
        while (digits <= 10 && More() && *FAt >= '0' && *FAt <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(*FAt++ - '0');
            ++digits;
        }
        if (digits > 10 || (first == '0' && digits > 1))
            return false;
        // A fraction or an exponent makes it another kind of number.
        return !More() || (*FAt != '.' && *FAt != 'e' && *FAt != 'E');
    }

    // A key and its colon.
    bool Key(std::string_view& key, std::string& scratch) {
        if (!String(key, scratch))
            return false;
        // The colon may lie in the next piece, which would overwrite the key.
        if (key.data() != scratch.data() && !InPiece()) {
            scratch.assign(key);
            key = scratch;
        }
        return Take(':');
    }
    // The key expected next, written plainly, and its colon; false, having
    // taken nothing but whitespace, for anything else.
    bool KeyIs(std::string_view expected) {
        SkipSpace();
        const std::size_t size = expected.size();
        if (static_cast<std::size_t>(FEnd - FAt) < size + 2 || FAt[0] != '"' ||
            FAt[size + 1] != '"' || std::memcmp(FAt + 1, expected.data(), size) != 0)
            return false;
        FAt += size + 2;
        return Take(':');
    }

  private:
    static constexpr std::size_t PieceSize = 64 * 1024;

    const char* FAt = nullptr;
    const char* FEnd = nullptr;
    // Null for a text in memory, and once the pieces have ended.
    const TReadPiece* FRead = nullptr;
    std::unique_ptr<char[]> FPiece;

    // There is a byte at FAt, reading the next piece if need be.
    bool More() { return FAt != FEnd || NextPiece(); }
    bool NextPiece() {
        if (!FRead)
            return false;
        const std::size_t got = (*FRead)(FPiece.get(), PieceSize);
        if (got == 0) {
            FRead = nullptr;
            return false;
        }
        FAt = FPiece.get();
        FEnd = FAt + got;
        return true;
    }
    // Something other than whitespace follows in the piece at hand.
    bool InPiece() const {
        for (const char* at = FAt; at != FEnd; ++at)
            if (!Space(*at))
                return true;
        return false;
    }

    void SkipSpace() {
        while (More()) {
            // Export indents every line: eight spaces at a time where it can.
            if (FEnd - FAt >= 8 && std::memcmp(FAt, "        ", 8) == 0) {
                FAt += 8;
                continue;
            }
            if (!Space(*FAt))
                return;
            ++FAt;
        }
    }
    static bool Space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static bool Printable(char c) { return c >= 0x20 && c <= 0x7E; }
};

// A plain unsigned number within the width.
bool Whole(TCursor& in, int width, std::uint32_t& number) {
    std::uint64_t read;
    if (!in.Number(read) || read > MaxOfWidth(width))
        return false;
    number = static_cast<std::uint32_t>(read);
    return true;
}

template <class R, std::size_t N>
std::array<std::string_view, N> Measured(const TLayout<R, N>& fields) {
    std::array<std::string_view, N> names;
    for (std::size_t i = 0; i < N; ++i)
        names[i] = fields[i].Name;
    return names;
}

// The fields' names, measured once for the layout of the kind: measuring them
// for every record was a tenth of a quick reading.
template <class R, std::size_t N>
std::array<std::string_view, N> NamesOf(const TLayout<R, N>& fields) {
    static const TLayout<R, N>* const first = &fields;
    static const std::array<std::string_view, N> names = Measured(fields);
    return &fields == first ? names : Measured(fields);
}

// Reads an object holding exactly the layout's fields, each once.
template <class R, std::size_t N>
bool ReadObject(TCursor& in, std::string& scratch, R& record, const TLayout<R, N>& fields);

// An array of exactly as many objects as there are sub-records.
bool ReadSubRecords(TCursor& in, std::string& scratch, std::span<CQBNSubRecord> subs) {
    if (!in.Take('['))
        return false;
    if (subs.empty())
        return in.Take(']');
    for (std::size_t k = 0; k < subs.size(); ++k)
        if ((k > 0 && !in.Take(',')) || !ReadObject(in, scratch, subs[k], SubRecordFields))
            return false;
    return in.Take(']');
}

template <class R, std::size_t N>
bool ReadObject(TCursor& in, std::string& scratch, R& record, const TLayout<R, N>& fields) {
    static_assert(N > 0 && N < 64);
    const std::array<std::string_view, N> names = NamesOf(fields);
    if (!in.Take('{'))
        return false;
    std::uint64_t seen = 0;
    std::size_t expected = 0; // export writes the fields in layout order
    do {
        std::size_t f = N;
        if (expected < N && in.KeyIs(names[expected])) {
            f = expected;
        } else {
            std::string_view key;
            if (!in.Key(key, scratch))
                return false;
            for (std::size_t i = 0; f == N && i < N; ++i)
                if (names[i] == key)
                    f = i;
        }
        if (f == N || (seen >> f & 1))
            return false;
        seen |= std::uint64_t{1} << f;
        expected = f + 1;
        const auto& field = fields[f];
        if (field.IsSubRecords()) {
            if (!ReadSubRecords(in, scratch, field.SubRecords(record)))
                return false;
        } else {
            std::uint32_t number;
            if (!Whole(in, field.Width(), number))
                return false;
            field.Set(record, number);
        }
    } while (in.Take(','));
    return in.Take('}') && seen == (std::uint64_t{1} << N) - 1;
}

// The records of one section, appended to it.
template <class R, std::size_t N>
bool ReadRecords(TCursor& in, std::string& scratch, CQBNBaseSection& into,
                 const TLayout<R, N>& fields) {
    if (!in.Take('['))
        return false;
    if (in.Take(']'))
        return true;
    do {
        std::unique_ptr<CQBNBaseRecord> fresh = into.NewRecord();
        auto* record = static_cast<R*>(fresh.get());
        into.Insert(into.Count() + 1, std::move(fresh));
        if (!ReadObject(in, scratch, *record, fields))
            return false;
    } while (in.Take(','));
    return in.Take(']');
}

// The document's own keys, one per record section, and the symbol table's.
constexpr auto QuickKeys = [] {
    std::array<std::string_view, 4 + PageSections.size()> keys{"Version", "Name",
                                                               "SymbolTableFlag"};
    for (std::size_t n = 0; n < PageSections.size(); ++n)
        keys[3 + n] = QuestSections[PageSections[n] - 1].JsonName;
    keys.back() = "SymbolTable";
    return keys;
}();
constexpr std::size_t VersionKey = 0, NameKey = 1, FlagKey = 2,
                      SymbolTableKey = QuickKeys.size() - 1;

} // namespace

namespace {

std::optional<TImportedQuest> ReadQuickly(TCursor& in) {
    std::string scratch;
    TImportedQuest imported;
    imported.Quest = std::make_unique<CQBNFile>(nullptr);
    CQBNFile& quest = *imported.Quest;
    std::uint32_t version = 0, flag = 0;
    std::string hex;

    if (!in.Take('{'))
        return std::nullopt;
    std::uint32_t seen = 0;
    do {
        std::string_view key;
        if (!in.Key(key, scratch))
            return std::nullopt;
        std::size_t k = 0;
        while (k < QuickKeys.size() && QuickKeys[k] != key)
            ++k;
        if (k == QuickKeys.size() || (seen >> k & 1))
            return std::nullopt;
        seen |= std::uint32_t{1} << k;
        bool read = true;
        if (k == VersionKey) {
            read = Whole(in, 4, version);
        } else if (k == FlagKey) {
            read = Whole(in, 1, flag);
        } else if (k == NameKey || k == SymbolTableKey) {
            std::string_view value;
            read = in.String(value, scratch);
            (k == NameKey ? imported.Name : hex) = value;
        } else {
            ForEachRecordSection([&](const auto& kind) {
                if (kind.Name == key)
                    read = ReadRecords(in, scratch, *quest.Section(kind.Number), kind.Fields);
            });
        }
        if (!read)
            return std::nullopt;
    } while (in.Take(','));
    if (!in.Take('}') || !in.AtEnd())
        return std::nullopt;

    // Everything but the symbol table, which is there exactly when the flag
    // is 1.
    constexpr std::uint32_t AllButSymbolTable = (std::uint32_t{1} << SymbolTableKey) - 1;
    if ((seen & AllButSymbolTable) != AllButSymbolTable)
        return std::nullopt;
    if (version != static_cast<std::uint32_t>(QuestJsonVersion) || flag > 1 ||
        (flag == 1) != ((seen >> SymbolTableKey & 1) == 1))
        return std::nullopt;
    quest.SymbolTableFlag = static_cast<std::uint8_t>(flag);
    if (flag == 1) {
        auto bytes = BytesOfHex(hex);
        if (!bytes)
            return std::nullopt;
        quest.SymbolTable = std::move(*bytes);
    }
    return imported;
}

} // namespace

std::optional<TImportedQuest> ImportQuestQuickly(std::string_view text) {
    TCursor in(text);
    return ReadQuickly(in);
}

std::optional<TImportedQuest> ImportQuestQuickly(const TReadPiece& read) {
    TCursor in(read);
    return ReadQuickly(in);
}
