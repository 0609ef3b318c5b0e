/*
 * Implements the window interfaces in memory: a test writes a control's Value or a page's Changed
 * flag as a user would, runs the model, and reads back what the model put there. TFakeQuestForm
 * builds its field holders from the record layouts into one map keyed by section and row, and
 * hands them to the model through FieldEdit. The named references at its end are bound once,
 * during construction, to those same holders, so both sides share one state. Holders must
 * therefore never be replaced, and Reset assigns new contents in place. The Sets counters record
 * calls made through the interface, not direct writes to Value.
 */
#pragma once

// Plain value holders standing in for the quest window's controls, so the
// model's page and record operations can be driven without widgets.

#include "Exception.h"
#include "QuestForm.h"
#include "QuestSections.h"
#include "RecordLayouts.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TFakeTitlePanel : public ITitlePanel {
  public:
    void SetCaption(const std::string& caption) override { Caption = caption; }
    std::string Caption;
};

class TFakeListBox : public IListBox {
  public:
    // Dropping the selection with the lines keeps Selected from naming a line that no longer
    // exists.
    void Clear() override {
        Lines.clear();
        Selected = -1;
    }
    void Append(const std::string& line) override { Lines.push_back(line); }
    int LineCount() const override { return static_cast<int>(Lines.size()); }
    // An index outside the list clears the selection instead of raising: with three lines, 2 is
    // selected, while 3 or -1 gives -1.
    void SelectLine(int index) override {
        Selected = index >= 0 && index < LineCount() ? index : -1;
    }
    int SelectedLine() const override { return Selected; }

    std::vector<std::string> Lines;
    int Selected = -1;
};

// Holds one value; reads and sets of each width see its low bits.
class TFakeHexEdit : public IHexEdit {
  public:
    std::uint8_t GetCharValue() override { return static_cast<std::uint8_t>(Value); }
    void SetCharValue(std::uint8_t v) override { Set(v); }
    std::uint16_t GetShortValue() override { return static_cast<std::uint16_t>(Value); }
    void SetShortValue(std::uint16_t v) override { Set(v); }
    std::uint32_t GetLongValue() override { return Value; }
    void SetLongValue(std::uint32_t v) override { Set(v); }

    std::uint32_t Value = 0;
    int Sets = 0;

  private:
    // Each set replaces all 32 bits: after 0x3456, setting the byte 0x12 leaves 0x12, not 0x3412.
    // The counter goes up even when the value stays the same.
    void Set(std::uint32_t v) {
        Value = v;
        ++Sets;
    }
};

class TFakeHashEdit : public IHashEdit {
  public:
    std::uint32_t GetHash() override { return Value; }
    void SetHash(std::uint32_t v) override {
        Value = v;
        ++Sets;
    }
    std::uint32_t Value = 0;
    int Sets = 0;
};

// A coded list: refuses a code it does not have with its list's message, and
// raises when asked for the current code before anything was selected.
class TFakeCodedList : public ICodedList {
  public:
    // The two messages belong to different failures: outOfRange to selecting an unknown code,
    // noSelection to reading before a code was selected.
    TFakeCodedList(std::set<std::uint8_t> codes, std::string outOfRange, std::string noSelection)
        : Codes(std::move(codes)), OutOfRange(std::move(outOfRange)),
          NoSelection(std::move(noSelection)) {}

    std::uint8_t CurrentValue() override {
        if (!Value)
            throw Exception(NoSelection);
        return *Value;
    }
    // The check comes before the assignment, so a refused code leaves both the earlier selection
    // and the counter as they were.
    void SelectValue(std::uint8_t code) override {
        if (!Codes.count(code))
            throw Exception(OutOfRange);
        Value = code;
        ++Sets;
    }

    std::set<std::uint8_t> Codes;
    std::string OutOfRange;
    std::string NoSelection;
    // Empty until a code is selected, which keeps "nothing selected" apart from code 0. A test may
    // assign it directly, which skips the check against Codes.
    std::optional<std::uint8_t> Value;
    int Sets = 0;
};

class TFakeRecordTypeList : public IRecordTypeList {
  public:
    std::uint32_t GetRecordType() override { return Value; }
    void SetRecordType(std::uint32_t type) override {
        Value = type;
        ++Sets;
    }
    std::uint32_t Value = 0;
    int Sets = 0;
};

class TFakeSubRecordEditor : public ISubRecordEditor {
  public:
    std::uint8_t GetByte0Value() override { return Not; }
    // Anything but 1 is stored as 0, so a set of 2 reads back as 0.
    void SetByte0Value(std::uint8_t v) override {
        Not = v == 1 ? 1 : 0;
        ++Sets;
    }
    std::uint32_t GetSectNumber() override { return SectNumber; }
    void SetSectNumber(std::uint32_t v) override {
        SectNumber = v;
        ++Sets;
    }
    std::uint32_t GetSectIndex() override { return SectIndex; }
    void SetSectIndex(std::uint32_t v) override {
        SectIndex = v;
        ++Sets;
    }
    std::uint8_t Not = 0;
    std::uint32_t SectNumber = 0;
    std::uint32_t SectIndex = 0;
    // Shared by the three setters, so filling in one sub-record completely adds 3.
    int Sets = 0;
};

// One record page: its title, list and change flag.
struct TFakePage {
    TFakeTitlePanel Title;
    TFakeListBox List;
    bool Changed = false;
};

// One object stands in for the window and all its pages. Its field holders are
// made from the record layouts, one per field of each page, of the kind the
// field's row names (a hex edit, a hash edit, a coded list, the type list);
// the tests reach them by the names below.
class TFakeQuestForm : public IQuestForm {
  public:
    // The mob-type list's 59 codes: 0 to 40, then 128 to 145.
    static std::set<std::uint8_t> MobTypeCodes() {
        std::set<std::uint8_t> codes;
        // The last 18 steps jump the gap in the codes: k = 40 gives 40, k = 41 gives 128 and k =
        // 58 gives 145.
        for (int k = 0; k <= 58; ++k)
            codes.insert(static_cast<std::uint8_t>(k <= 40 ? k : k + 87));
        return codes;
    }

    TFakeQuestForm() = default;
    // A copy's named references and reset functions would have to point at its own holders, not at
    // the source's, so copying is ruled out.
    TFakeQuestForm(const TFakeQuestForm&) = delete;
    TFakeQuestForm& operator=(const TFakeQuestForm&) = delete;

    TPageControls PageControls(std::uint32_t section) override {
        TFakePage& page = Page(section);
        return {page.Title, page.List, page.Changed};
    }
    // The field number is the row's position in the record layout. A sub-record row has no holder,
    // so asking for one raises the same exception as a number past the end.
    IFieldEdit& FieldEdit(std::uint32_t section, std::size_t field) override {
        const auto found = FFields.find({section, field});
        if (found == FFields.end())
            throw Exception("No field " + std::to_string(field) + " on the page of section " +
                            std::to_string(section) + ".");
        return *found->second.Edit;
    }
    // Numbers run from 1 to 5. 0 and 6 make at() throw std::out_of_range rather than touch a
    // neighbouring object.
    ISubRecordEditor& SubRecordEditor(int number) override { return CodeSubRecs.at(number - 1); }
    // The window's Modified mark: the quest's, as announced.
    void ModifiedChanged(bool modified) override { ModifiedFlag = modified; }

    // The page of a section with a page.
    TFakePage& Page(std::uint32_t section) {
        // Matched by position with PageSections, so the two must keep the same order and length. A
        // section added there needs its page added here at the same place.
        TFakePage* pages[] = {&Items, &NPCs, &Locs, &Lens, &Mobs, &Codes, &Flags};
        for (std::size_t at = 0; at < PageSections.size(); ++at)
            if (PageSections[at] == section)
                return *pages[at];
        throw Exception("No page for section " + std::to_string(section) + ".");
    }

    // Back to the window as it was made.
    void Reset() {
        // The holders are reset where they stand; rebuilding the map would leave the named
        // references dangling.
        for (auto& [where, field] : FFields)
            field.Reset();
        // Assigning through the pointers keeps the address of each page, so controls handed out by
        // PageControls earlier still refer to it.
        for (TFakePage* page : {&Items, &NPCs, &Locs, &Lens, &Mobs, &Codes, &Flags})
            *page = TFakePage();
        CodeSubRecs = {};
        ModifiedFlag = false;
    }

    bool ModifiedFlag = false;

    TFakePage Items, NPCs, Locs, Lens, Mobs, Codes, Flags;
    std::array<TFakeSubRecordEditor, 5> CodeSubRecs;

  private:
    // Pairs a field's control with a way to restore it. Edit owns the control under its interface
    // type, while Reset still knows the concrete type. Moving a holder moves the ownership but not
    // the control itself, so the pointer kept inside Reset stays valid.
    struct THolder {
        std::unique_ptr<IFieldEdit> Edit;
        std::function<void()> Reset;
    };
    using TFields = std::map<std::pair<std::uint32_t, std::size_t>, THolder>;

    // The arguments are taken by value and used twice, once to build the control and once, from
    // copies kept in the lambda, to build a fresh one at every reset. Moving them into the first
    // control would leave nothing for the resets.
    template <class T, class... TArgs> static THolder Make(TArgs... args) {
        auto edit = std::make_unique<T>(args...);
        // The plain pointer has to be taken before edit is moved from, since edit is null
        // afterwards.
        T* held = edit.get();
        return {std::move(edit), [held, args...] { *held = T(args...); }};
    }

    // Chooses the fake for a row by its Control and, for coded lists, by its List. The messages
    // given here are the ones tests compare with, so their text and spacing matter.
    template <class R> static THolder HolderFor(const TField<R>& field) {
        switch (field.Control) {
        case TControl::Hash:
            return Make<TFakeHashEdit>();
        case TControl::RecordType:
            return Make<TFakeRecordTypeList>();
        case TControl::CodedList:
            switch (field.List) {
            case TValueList::NPCGender:
                return Make<TFakeCodedList>(std::set<std::uint8_t>{0x00, 0x01, 0x8C, 0xFF},
                                            std::string("NPC/Gender : Value out of range."),
                                            std::string("NPC/Gender: No Item Selected."));
            case TValueList::LocGeneral:
                return Make<TFakeCodedList>(std::set<std::uint8_t>{0x00, 0x01, 0x02},
                                            std::string("Loc/General : Value out of range."),
                                            std::string("Loc/General: No Item Selected."));
            // Every list not named above gets the mob-type codes, so a new kind of list needs a
            // case of its own.
            default:
                return Make<TFakeCodedList>(MobTypeCodes(),
                                            std::string("Mob/Type : Value out of range."),
                                            std::string("Mob/Type: No Item Selected."));
            }
        // Controls without a case of their own are hex edits, whatever the width of their field.
        default:
            return Make<TFakeHexEdit>();
        }
    }

    // A holder for every field of every page but the sub-records.
    static TFields MakeFields() {
        TFields fields;
        // VisitKind passes a tag whose type is the section's record class, which lets one generic
        // lambda serve all pages.
        for (std::uint32_t section : PageSections)
            VisitKind(section, [&](auto kind) {
                using R = typename decltype(kind)::type;
                // Must be decided at compile time: for the unknown record the body is discarded,
                // so no layout is looked up for it.
                if constexpr (!std::is_same_v<R, CQBNUnknownRecord>) {
                    const auto& layout = LayoutOf<R>();
                    // The key keeps the row's position even when sub-record rows are skipped. With
                    // sub-records in row 2, the keys would be 0, 1, 3 and so on, which still agree
                    // with the layout numbers passed to FieldEdit.
                    for (std::size_t at = 0; at < layout.size(); ++at)
                        if (!layout[at].IsSubRecords())
                            fields.emplace(std::pair{section, at}, HolderFor(layout[at]));
                }
            });
        return fields;
    }

    // The holder of the field of that name on the page of section.
    template <class T> T& Field(std::uint32_t section, std::string_view name) {
        // The explicit T& result is needed: a deduced one would drop the reference and return a
        // copy, and the unknown-record case has no return statement to deduce from. The name is
        // turned into a row number and goes through FieldEdit. If the control found is of another
        // kind than T, the cast throws std::bad_cast, so a mismatch with the layout stops the form
        // from being constructed.
        return VisitKind(section, [&](auto kind) -> T& {
            using R = typename decltype(kind)::type;
            if constexpr (!std::is_same_v<R, CQBNUnknownRecord>) {
                const auto& layout = LayoutOf<R>();
                for (std::size_t at = 0; at < layout.size(); ++at)
                    if (layout[at].Name == name)
                        return dynamic_cast<T&>(FieldEdit(section, at));
            }
            // Reached when no row has the name, and for sections whose record kind is unknown.
            throw Exception("No field " + std::string(name) + ".");
        });
    }

    // Must be declared before the references below, because members are initialized in declaration
    // order and each reference looks up its holder in this map.
    TFields FFields = MakeFields();

  public:
    // The number is the section and the string is the name in the layout row, so renaming a row
    // means changing the string here too. Reading or writing Value through these names does not
    // touch Sets.
    TFakeHexEdit& ItemIndex = Field<TFakeHexEdit>(1, "Index");
    TFakeHexEdit& ItemType = Field<TFakeHexEdit>(1, "Type");
    TFakeHexEdit& ItemCategory = Field<TFakeHexEdit>(1, "Category");
    TFakeHexEdit& ItemSubCategory = Field<TFakeHexEdit>(1, "SubCategory");
    TFakeHashEdit& ItemHash = Field<TFakeHashEdit>(1, "Hash");
    TFakeHexEdit& ItemNullBytes = Field<TFakeHexEdit>(1, "NullBytes");
    TFakeHexEdit& ItemMsgID1 = Field<TFakeHexEdit>(1, "MsgID1");
    TFakeHexEdit& ItemMsgID2 = Field<TFakeHexEdit>(1, "MsgID2");

    TFakeHexEdit& NPCIndex = Field<TFakeHexEdit>(4, "Index");
    TFakeCodedList& NPCGender = Field<TFakeCodedList>(4, "Gender");
    TFakeHexEdit& NPCFace = Field<TFakeHexEdit>(4, "Face");
    TFakeHexEdit& NPCUnknown = Field<TFakeHexEdit>(4, "Unknown");
    TFakeHexEdit& NPCGroup = Field<TFakeHexEdit>(4, "Group");
    TFakeHashEdit& NPCHash = Field<TFakeHashEdit>(4, "Hash");
    TFakeHexEdit& NPCNullBytes = Field<TFakeHexEdit>(4, "NullBytes");
    TFakeHexEdit& NPCMsgID1 = Field<TFakeHexEdit>(4, "MsgID1");
    TFakeHexEdit& NPCMsgID2 = Field<TFakeHexEdit>(4, "MsgID2");

    TFakeHexEdit& LocIndex = Field<TFakeHexEdit>(5, "Index");
    TFakeHexEdit& LocNullShort = Field<TFakeHexEdit>(5, "NullShort");
    TFakeCodedList& LocGeneral = Field<TFakeCodedList>(5, "General");
    TFakeHexEdit& LocSecondary = Field<TFakeHexEdit>(5, "Secondary");
    TFakeHexEdit& LocType = Field<TFakeHexEdit>(5, "Type");
    TFakeHexEdit& LocUnknown = Field<TFakeHexEdit>(5, "Unknown");
    TFakeHexEdit& LocGarbage = Field<TFakeHexEdit>(5, "Garbage");
    TFakeHashEdit& LocHash = Field<TFakeHashEdit>(5, "Hash");
    TFakeHexEdit& LocNullLong = Field<TFakeHexEdit>(5, "NullLong");
    TFakeHexEdit& LocMsgID1 = Field<TFakeHexEdit>(5, "MsgID1");
    TFakeHexEdit& LocMsgID2 = Field<TFakeHexEdit>(5, "MsgID2");

    TFakeHexEdit& LenIndex = Field<TFakeHexEdit>(7, "Index");
    TFakeHexEdit& LenUnknown1 = Field<TFakeHexEdit>(7, "Unknown1");
    TFakeHexEdit& LenUnknown2 = Field<TFakeHexEdit>(7, "Unknown2");
    TFakeHexEdit& LenType = Field<TFakeHexEdit>(7, "Type");
    TFakeHexEdit& LenMinimum = Field<TFakeHexEdit>(7, "Minimum");
    TFakeHexEdit& LenMaximum = Field<TFakeHexEdit>(7, "Maximum");
    TFakeHexEdit& LenNullLong1 = Field<TFakeHexEdit>(7, "NullLong1");
    TFakeHexEdit& LenNullLong2 = Field<TFakeHexEdit>(7, "NullLong2");
    TFakeHexEdit& LenLink1 = Field<TFakeHexEdit>(7, "Link1");
    TFakeHexEdit& LenLink2 = Field<TFakeHexEdit>(7, "Link2");
    TFakeHashEdit& LenHash = Field<TFakeHashEdit>(7, "Hash");

    TFakeHexEdit& MobIndex = Field<TFakeHexEdit>(8, "Index");
    TFakeHexEdit& MobNullShort = Field<TFakeHexEdit>(8, "NullShort");
    TFakeCodedList& MobMobType = Field<TFakeCodedList>(8, "MobType");
    TFakeHexEdit& MobUnknown1 = Field<TFakeHexEdit>(8, "Unknown1");
    TFakeHashEdit& MobHash = Field<TFakeHashEdit>(8, "Hash");
    TFakeHexEdit& MobNullLong = Field<TFakeHexEdit>(8, "NullLong");

    // The sub-records of this page have no reference here; tests reach them through CodeSubRecs,
    // where index 0 is editor number 1.
    TFakeRecordTypeList& CodeType = Field<TFakeRecordTypeList>(9, "RecordType");
    TFakeHexEdit& CodeSubCountEdit = Field<TFakeHexEdit>(9, "SubCount");
    TFakeHexEdit& CodeMsgID = Field<TFakeHexEdit>(9, "MsgID");
    TFakeHexEdit& CodeUnknown4Edit = Field<TFakeHexEdit>(9, "Unknown4");

    TFakeHexEdit& FlagIndex = Field<TFakeHexEdit>(10, "Index");
    TFakeHexEdit& FlagIsGlobal = Field<TFakeHexEdit>(10, "IsGlobal");
    TFakeHexEdit& FlagGlobalRef = Field<TFakeHexEdit>(10, "GlobalRef");
    TFakeHashEdit& FlagHash = Field<TFakeHashEdit>(10, "Hash");
};
