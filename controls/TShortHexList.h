#pragma once

#include "TLinkedHexList.h"

// A linked list of 16-bit codes, following its edit with GetShortValue and
// writing it with SetShortValue. Subclasses give the entries and replace
// CurrentValue and SelectValue.
class TShortHexList : public TLinkedHexList {
    Q_OBJECT

  public:
    explicit TShortHexList(QWidget* owner = nullptr);

    // The selected entry's code. This version shows the box "Virtual
    // CurrentValue () called." (caption "TShortHexList") and raises
    // ENotInitialized.
    virtual std::uint16_t CurrentValue();
    // Selects the entry of a code without any event; this version does
    // nothing.
    virtual void SelectValue(std::uint16_t value);

  protected:
    std::uint32_t SelectedCode() override { return CurrentValue(); }
    void SelectCode(std::uint32_t code) override { SelectValue(static_cast<std::uint16_t>(code)); }
    std::uint32_t ReadEdit(TLongHexEdit& edit) override { return edit.GetShortValue(); }
    void WriteEdit(TLongHexEdit& edit, std::uint32_t code) override {
        edit.SetShortValue(static_cast<std::uint16_t>(code));
    }
};
