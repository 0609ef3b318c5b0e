/*
 * Keeps entry k of the list paired with Values[k], so the record can read and set a numeric code
 * while the user sees text.
 */
#include "TCodedList.h"

TCodedList::TCodedList(QWidget* owner, QStringList entries, int width,
                       std::vector<std::uint16_t> values, std::string name)
    : TFixedList(owner, std::move(entries), QStringLiteral("Not Initialized"), width),
      Values(std::move(values)), FName(std::move(name)) {}

std::uint8_t TCodedList::CurrentValue() {
    int index = ItemIndex();
    if (index < 0)
        throw Exception(FName + ": No Item Selected.");
    if (static_cast<std::size_t>(index) >= Values.size())
        throw Exception(FName + ": Index out of range.");
    return static_cast<std::uint8_t>(Values[static_cast<std::size_t>(index)]);
}

void TCodedList::SelectValue(std::uint8_t code) {
    // The entries must exist before SetItemIndex runs, since an empty combo box cannot select
    // entry k. With duplicate codes the lowest k wins.
    FillIfNeeded();
    for (std::size_t k = 0; k < Values.size(); ++k) {
        if (Values[k] == code) {
            SetItemIndex(static_cast<int>(k));
            return;
        }
    }
    throw Exception(FName + " : Value out of range.");
}
