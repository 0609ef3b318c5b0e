#pragma once

#include "TShortHexList.h"

#include <array>

// A location's secondary kind, linked to its 16-bit edit: "Town Building"
// 0x0000, "Dungeon" 0x0001, and "<Specific>", which stands for the last code
// no other entry names (Values[2]), so that picking it writes that code back.
class TLocSecondary : public TShortHexList {
    Q_OBJECT

  public:
    explicit TLocSecondary(QWidget* owner = nullptr);

    void FillEntries() override;
    void SetInitialText() override;
    // Raises ENotInitialized "Loc/Secondary: No Item Selected." when nothing
    // is selected, Exception "Loc/Secondary: Index out of range." beyond the
    // entries.
    std::uint16_t CurrentValue() override;
    // Never fails: an unnamed code becomes the "<Specific>" entry's.
    void SelectValue(std::uint16_t value) override;

    std::array<std::uint16_t, 3> Values{0x0000, 0x0001, 0x0000};
};
