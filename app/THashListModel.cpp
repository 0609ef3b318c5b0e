#include "THashListModel.h"

#include "CEditMask.h"
#include "ComputeHash.h"
#include "QtText.h"
#include "THashList.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Three weights per byte; together they tell every byte from every other.
struct TWeights {
    std::array<std::uint8_t, 256> Primary{};   // base letter, digit or symbol
    std::array<std::uint8_t, 256> Secondary{}; // 0 for the plain form, else the accent
    std::array<std::uint8_t, 256> Tertiary{};  // 1 for upper case
};

constexpr bool IsUpper(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// The letter a byte sorts under, as a lower-case code ('a'..'z' or one of
// the letters of their own), or 0 when the byte is no letter.
constexpr unsigned BaseLetter(unsigned c) {
    if (IsUpper(c))
        c += 0x20;
    if (c >= 'a' && c <= 'z')
        return c;
    switch (c) {
    case 0xE6: // æ
    case 0xF0: // ð
    case 0xFE: // þ
    case 0xB5: // µ
        return c;
    case 0xAA: // ª
        return 'a';
    case 0xBA: // º
        return 'o';
    case 0xDF: // ß
        return 's';
    case 0xE7:
        return 'c';
    case 0xF1:
        return 'n';
    case 0xF8: // ø
        return 'o';
    case 0xFD:
    case 0xFF:
        return 'y';
    default:
        break;
    }
    if (c >= 0xE0 && c <= 0xE5)
        return 'a';
    if (c >= 0xE8 && c <= 0xEB)
        return 'e';
    if (c >= 0xEC && c <= 0xEF)
        return 'i';
    if (c >= 0xF2 && c <= 0xF6)
        return 'o';
    if (c >= 0xF9 && c <= 0xFC)
        return 'u';
    return 0;
}

constexpr unsigned BaseDigit(unsigned c) {
    if (c >= '0' && c <= '9')
        return c;
    switch (c) {
    case 0xB9:
        return '1';
    case 0xB2:
        return '2';
    case 0xB3:
        return '3';
    default:
        return 0;
    }
}

constexpr bool IsControl(unsigned c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

constexpr TWeights MakeWeights() {
    TWeights w;
    unsigned next = 1; // 0 ends a string
    for (unsigned c = 1; c < 256; ++c)
        if (IsControl(c))
            w.Primary[c] = static_cast<std::uint8_t>(next++);
    for (unsigned c = 1; c < 256; ++c)
        if (!IsControl(c) && !BaseDigit(c) && !BaseLetter(c))
            w.Primary[c] = static_cast<std::uint8_t>(next++);
    for (unsigned digit = '0'; digit <= '9'; ++digit, ++next)
        for (unsigned c = 1; c < 256; ++c)
            if (BaseDigit(c) == digit)
                w.Primary[c] = static_cast<std::uint8_t>(next);
    constexpr unsigned char Letters[] = {'a', 0xE6, 'b', 'c', 'd', 0xF0, 'e', 'f', 'g',  'h',
                                         'i', 'j',  'k', 'l', 'm', 'n',  'o', 'p', 'q',  'r',
                                         's', 't',  'u', 'v', 'w', 'x',  'y', 'z', 0xFE, 0xB5};
    for (unsigned letter : Letters) {
        for (unsigned c = 1; c < 256; ++c)
            if (BaseLetter(c) == letter)
                w.Primary[c] = static_cast<std::uint8_t>(next);
        ++next;
    }
    for (unsigned c = 1; c < 256; ++c) {
        const unsigned lower = IsUpper(c) ? c + 0x20 : c;
        const unsigned base = BaseLetter(c) ? BaseLetter(c) : BaseDigit(c);
        w.Secondary[c] = static_cast<std::uint8_t>(base != 0 && base != lower ? lower : 0);
        w.Tertiary[c] = IsUpper(c) ? 1 : 0;
    }
    return w;
}

constexpr TWeights Weights = MakeWeights();

// A string's first 16 primary weights, most significant first: comparing
// keys compares those weights in order, which decides most pairs without
// reaching the strings, scattered as they are over the database's memory.
struct TKeyed {
    std::uint64_t High;
    std::uint64_t Low;
    const char* Text;
};

TKeyed KeyOf(const char* text) {
    const auto* c = reinterpret_cast<const unsigned char*>(text);
    std::uint64_t half[2] = {0, 0};
    int n = 0;
    for (; n < 16 && c[n] != 0; ++n)
        half[n / 8] |= std::uint64_t(Weights.Primary[c[n]]) << (8 * (7 - n % 8));
    return TKeyed{half[0], half[1], text};
}

} // namespace

void SortByHashString(std::vector<const char*>& strings) {
    std::vector<TKeyed> keyed;
    keyed.reserve(strings.size());
    for (const char* text : strings)
        keyed.push_back(KeyOf(text));
    std::sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
        if (a.High != b.High)
            return a.High < b.High;
        if (a.Low != b.Low)
            return a.Low < b.Low;
        return HashStringLess(a.Text, b.Text);
    });
    for (std::size_t n = 0; n < keyed.size(); ++n)
        strings[n] = keyed[n].Text;
}

bool HashStringLess(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    int accent = 0;
    int letterCase = 0;
    for (;; ++x, ++y) {
        const unsigned cx = *x;
        const unsigned cy = *y;
        if (cx == cy) {
            if (cx == 0)
                break;
            continue;
        }
        // Only the end of a string has primary weight 0, so neither ends here
        // unless the primaries differ.
        if (Weights.Primary[cx] != Weights.Primary[cy])
            return Weights.Primary[cx] < Weights.Primary[cy];
        if (accent == 0 && Weights.Secondary[cx] != Weights.Secondary[cy])
            accent = Weights.Secondary[cx] < Weights.Secondary[cy] ? -1 : 1;
        if (letterCase == 0 && Weights.Tertiary[cx] != Weights.Tertiary[cy])
            letterCase = Weights.Tertiary[cx] < Weights.Tertiary[cy] ? -1 : 1;
    }
    if (accent != 0)
        return accent < 0;
    return letterCase < 0;
}

THashListModel::THashListModel(QObject* parent) : QAbstractListModel(parent) {}

void THashListModel::Refresh(const THashList& hashList, TOrder order) {
    std::vector<const char*> rows;
    rows.reserve(hashList.Count());
    hashList.ForEach([&rows](const CHashListItem& item) { rows.push_back(item.Text.data()); });
    if (order == TOrder::String)
        SortByHashString(rows);
    beginResetModel();
    FAll.swap(rows);
    ApplyFilter();
    endResetModel();
}

void THashListModel::Release() {
    beginResetModel();
    std::vector<const char*>().swap(FAll);
    std::vector<const char*>().swap(FRows);
    endResetModel();
}

namespace {

// Latin-1 lower case, so "É" finds "é" as "E" finds "e".
constexpr unsigned char Folded(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)
               ? static_cast<unsigned char>(c + 0x20)
               : c;
}

bool HoldsFolded(const char* text, std::string_view folded) {
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    for (; *t; ++t) {
        std::size_t k = 0;
        while (k < folded.size() && t[k] && Folded(t[k]) == static_cast<unsigned char>(folded[k]))
            ++k;
        if (k == folded.size())
            return true;
    }
    return folded.empty();
}

// The hexadecimal digits a filter names, upper case and without "0x", or
// empty when it is no hexadecimal number of at most eight digits.
std::string HexFilter(const std::string& filter) {
    std::string_view digits = filter;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    if (digits.empty() || digits.size() > 8)
        return {};
    std::string upper;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

} // namespace

void THashListModel::SetFilter(const std::string& filter) {
    if (filter == FFilter)
        return;
    beginResetModel();
    FFilter = filter;
    ApplyFilter();
    endResetModel();
}

void THashListModel::ApplyFilter() {
    std::vector<const char*>().swap(FRows);
    if (FFilter.empty())
        return;
    std::string folded;
    for (char c : FFilter)
        folded += static_cast<char>(Folded(static_cast<unsigned char>(c)));
    const std::string hex = HexFilter(FFilter);
    for (const char* text : FAll)
        if (HoldsFolded(text, folded) ||
            (!hex.empty() && HexDigits(ComputeHash(text), 8).find(hex) != std::string::npos))
            FRows.push_back(text);
}

std::string_view THashListModel::StringAt(int row) const {
    return Shown().at(static_cast<std::size_t>(row));
}

int THashListModel::RowOf(std::uint32_t hash, std::string_view text) const {
    const std::vector<const char*>& rows = Shown();
    for (std::size_t row = 0; row < rows.size() && row < INT_MAX; ++row)
        if (rows[row] == text && ComputeHash(rows[row]) == hash)
            return static_cast<int>(row);
    return -1;
}

int THashListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(std::min<std::size_t>(Shown().size(), INT_MAX));
}

QVariant THashListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const char* text = Shown()[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return ToQString(text);
    // Loading, merging and adding keep only pairs whose hash is their
    // string's own, so the hash is computed for the rows drawn instead of
    // being kept for a million rows.
    if (role == HashRole)
        return static_cast<quint32>(ComputeHash(text));
    return {};
}
