#pragma once

#include "TLinkedHexList.h"

// A linked list of 8-bit codes, following its edit with GetCharValue and
// writing it with SetCharValue. Subclasses give the entries and replace
// CurrentValue and SelectValue.
class TCharHexList : public TLinkedHexList {
    Q_OBJECT

  public:
    explicit TCharHexList(QWidget* owner = nullptr);

    // The selected entry's code. This version shows the box "Virtual
    // CurrentValue () called." (caption "TCharHexList") and raises
    // ENotInitialized.
    virtual std::uint8_t CurrentValue();
    // Selects the entry of a code without any event; this version does
    // nothing.
    virtual void SelectValue(std::uint8_t value);

  protected:
    std::uint32_t SelectedCode() override { return CurrentValue(); }
    void SelectCode(std::uint32_t code) override { SelectValue(static_cast<std::uint8_t>(code)); }
    std::uint32_t ReadEdit(TLongHexEdit& edit) override { return edit.GetCharValue(); }
    void WriteEdit(TLongHexEdit& edit, std::uint32_t code) override {
        edit.SetCharValue(static_cast<std::uint8_t>(code));
    }
};
