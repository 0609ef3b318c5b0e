#pragma once

#include "TShortHexList.h"

// An item's category, linked to its 16-bit edit: entry k stands for code k
// for k = 0..28, and "<Unknown>" (entry 29) for the last other code seen
// (OtherValue), so that picking it writes that code back.
class TItemCategoryList : public TShortHexList {
    Q_OBJECT

  public:
    explicit TItemCategoryList(QWidget* owner = nullptr);

    void FillEntries() override;
    void SetInitialText() override;
    // Raises ENotInitialized "Item/Category: No Item Selected." when nothing
    // is selected, Exception "Item/Category: Index out of range." beyond the
    // entries.
    std::uint16_t CurrentValue() override;
    // Never fails: a code above 28 becomes the "<Unknown>" entry's.
    void SelectValue(std::uint16_t value) override;

    static constexpr int LastNamed = 28;
    static constexpr int CatchAll = 29;
    std::uint16_t OtherValue = 0;
};
