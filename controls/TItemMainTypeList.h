#pragma once

#include "TCharHexList.h"

#include <array>

// An item's main type, linked to its 8-bit type edit: "Artifact Reward" 0x00,
// "Item Reward" 0x01, "Gold Reward" 0x02, and "<Unknown>", which stands for
// the last code no other entry names (Values[3]), so that picking it writes
// that code back.
class TItemMainTypeList : public TCharHexList {
    Q_OBJECT

  public:
    explicit TItemMainTypeList(QWidget* owner = nullptr);

    void FillEntries() override;
    void SetInitialText() override;
    // Raises ENotInitialized "Item/MainType: No Item Selected." when nothing
    // is selected, Exception "Item/MainType: Index out of range." beyond the
    // entries.
    std::uint8_t CurrentValue() override;
    // Never fails: an unnamed code becomes the "<Unknown>" entry's.
    void SelectValue(std::uint8_t value) override;

    std::array<std::uint8_t, 4> Values{0x00, 0x01, 0x02, 0x00};
};
