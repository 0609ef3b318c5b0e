#pragma once

#include "TDropDownBox.h"
#include "TLongHexEdit.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <string>

// What TShortHexList and TCharHexList share: a value list kept in step with
// the hex edit of the same field.
//
// Edit to list: every OnChange of the linked edit, the user's or the
// program's, selects the entry of the edit's value; an incomplete value is
// ignored and the selection stays. Selecting this way emits nothing.
// List to edit: when the user picks an entry, its code is written into the
// edit and the edit's OnModified is emitted, as if the user had typed it. The
// list's own OnChange is not emitted.
class TLinkedHexList : public TDropDownBox {
    Q_OBJECT

  public:
    TLongHexEdit* LinkedEdit() const { return FLinkedEdit; }
    // Not owned; null unlinks. Follows the new edit's OnChange and stops
    // following the old one's.
    void SetLinkedEdit(TLongHexEdit* edit);

    // The linked edit's OnChange handler. Raises Exception
    // "<class>::UpdateFromHex: NULL linked edit." when no edit is linked.
    void UpdateFromHex(QObject* Sender);

  protected:
    // className names the list in messages ("TShortHexList", "TCharHexList").
    TLinkedHexList(QWidget* owner, const char* className);

    // The user picked an entry. Raises Exception
    // "<class>::Change: NULL linked edit." when no edit is linked.
    void Change() override;

    // The width-specific parts: the selected code, selecting a code, and
    // reading and writing the edit with the operations of that width.
    virtual std::uint32_t SelectedCode() = 0;
    virtual void SelectCode(std::uint32_t code) = 0;
    virtual std::uint32_t ReadEdit(TLongHexEdit& edit) = 0;
    virtual void WriteEdit(TLongHexEdit& edit, std::uint32_t code) = 0;

    // The guard of a CurrentValue that a class does not replace: a box
    // "Virtual CurrentValue () called." captioned with the class name, then
    // ENotInitialized.
    [[noreturn]] void VirtualCurrentValueCalled() const;

    // For lists whose last entry stands for any code the others do not name
    // (the catch-all entry, whose code is values.back()).
    //
    // The code of the entry at index; raises ENotInitialized
    // "<name>: No Item Selected." for no entry, Exception
    // "<name>: Index out of range." beyond the codes.
    template <class T, std::size_t N>
    static T CodeAt(const std::array<T, N>& values, int index, const char* name) {
        if (index < 0)
            throw ENotInitialized(std::string(name) + ": No Item Selected.");
        if (static_cast<std::size_t>(index) >= N)
            throw Exception(std::string(name) + ": Index out of range.");
        return values[static_cast<std::size_t>(index)];
    }
    // The first entry with this code; else the catch-all entry, which takes
    // the code.
    template <class T, std::size_t N> static int EntryOf(std::array<T, N>& values, T code) {
        for (std::size_t k = 0; k < N; ++k)
            if (values[k] == code)
                return static_cast<int>(k);
        values.back() = code;
        return static_cast<int>(N - 1);
    }

  private:
    const char* FClassName;
    QPointer<TLongHexEdit> FLinkedEdit;
    QMetaObject::Connection FFollowing;
};
