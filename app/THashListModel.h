#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class THashList;

// The strings of the hash database as list rows, without copying them: each
// row is a pointer to the database's own zero-terminated copy of the string.
// Rows stay valid while the database only grows (AddString, Merge); after a
// load or a clear of the database they dangle, so the owner refreshes or
// releases the model before anything can draw it again.
class THashListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum class TOrder {
        Hash,  // the database's own order: ascending hash, then order of arrival
        String // HashStringLess, sorted once per Refresh
    };

    // The entry's hash, as a quint32, beside the string of DisplayRole.
    static constexpr int HashRole = Qt::UserRole + 1;

    explicit THashListModel(QObject* parent = nullptr);

    // Lists every string of hashList in the given order, narrowed by the
    // filter. Running out of memory raises std::bad_alloc before anything
    // changes.
    void Refresh(const THashList& hashList, TOrder order);
    // No rows; frees them.
    void Release();

    // Shows only the entries whose string holds filter (Latin-1 bytes, case
    // ignored) or whose hash in hexadecimal does ("bf7d", "0x0000BF7D");
    // empty shows every entry.
    void SetFilter(const std::string& filter);

    std::string_view StringAt(int row) const;
    // The row of the entry of that hash and string, or -1 when not shown.
    int RowOf(std::uint32_t hash, std::string_view text) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    const std::vector<const char*>& Shown() const { return FFilter.empty() ? FAll : FRows; }
    void ApplyFilter();

    // Every entry in the order of the last Refresh, and those the filter
    // lets through.
    std::vector<const char*> FAll;
    std::vector<const char*> FRows;
    std::string FFilter;
};

// The "String" order of hash strings taken as Latin-1: letters first by their
// base letter, case and accents ignored (a, A, à, b, ...), then the first
// accent that differs (plain first), then the first case that differs (lower
// first). Punctuation and symbols come before digits, digits before letters;
// æ, ð, þ and µ follow a, d, z and þ as letters of their own. Two different
// strings never compare equal, so the order is the same on every machine,
// whatever its locale.
bool HashStringLess(const char* a, const char* b);

// Sorts by HashStringLess; raises std::bad_alloc with strings unchanged.
void SortByHashString(std::vector<const char*>& strings);
