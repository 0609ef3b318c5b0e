/*
 * Drives the page events of a section (entering, leaving, selecting, committing, inserting,
 * deleting, cancelling) against a fake window, and checks after each that records, list lines,
 * title, current line, edits and modified flag still agree. A record type with a single value
 * keeps the attention on the section's own steps. A user's action is played by writing to the
 * fake's fields and then calling the section's method. The section announces its changes to a
 * shared CQuestChanges, to which the form is subscribed, and that is how the modified flag gets
 * set. Auto-save is looked up through the global AppOptions, which the fixture replaces for the
 * length of each test.
 */
#include "CQBNSection.h"

#include "COptions.h"
#include "FakeQuestForm.h"
#include "QBNExceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A record of one value, shown in the Flags page's index edit. Its default is
// 0xFF, so a shown default record is told from a cleared edit. Like a record
// kind with checks, it refuses the value Bad in either direction.
class TTestRecord : public CQBNBaseRecord {
  public:
    static constexpr std::uint32_t Default = 0xFF;
    static constexpr std::uint32_t Bad = 0xBAD;

    using CQBNBaseRecord::CQBNBaseRecord;

    // Matches the four bytes of Value that RecordToBytes and RecordFromBytes copy.
    std::int16_t Size() const override { return 4; }
    const char* Name() const override { return "Test"; }
    std::string ListText() const override { return "rec " + std::to_string(Value); }
    void Read(CBinFile&) override {}
    // Checks the value in a local before storing it, so a refused value leaves Value as it was.
    // The tests of failing commits rely on this: a record appended from "<new>" keeps its default.
    void GetFromForm() override {
        std::uint32_t value = Form->FieldEdit(10, 0).FieldValue(4);
        if (value == Bad)
            throw EQBNUnexpected("bad value taken");
        Value = value;
    }
    // Refuses before touching the edit, so the page goes on showing what it showed before the
    // failure.
    void PutToForm() override {
        if (Value == Bad)
            throw EQBNUnexpected("bad value shown");
        Form->FieldEdit(10, 0).SetFieldValue(Value, 4);
    }
    void Write(CBinFile&) const override {}

    std::uint32_t Value = Default;
};

// The byte coding every kind a section holds provides, found by lookup in
// the record's namespace.
void RecordToBytes(const TTestRecord& record, std::uint8_t* out) {
    // Copies Value in the machine's own byte order, which RecordFromBytes reverses within the same
    // process. Using memcpy means the buffer needs no particular alignment.
    std::memcpy(out, &record.Value, sizeof record.Value);
}
void RecordFromBytes(TTestRecord& record, const std::uint8_t* in) {
    std::memcpy(&record.Value, in, sizeof record.Value);
}

using TTestSection = CQBNSection<TTestRecord>;

// An auto-save option that no test file backs, installed as AppOptions for
// the test's lifetime.
class TScopedOptions {
  public:
    explicit TScopedOptions(bool autoSave)
        : Options((std::filesystem::temp_directory_path() / "lantern-no-such-folder" / "x.ini")
                      .string()),
          FPrevious(AppOptions) {
        // Set after Options is constructed, so the value its constructor gave does not matter to
        // the test.
        Options.AutoSaveChanges = autoSave;
        AppOptions = &Options;
    }
    // Puts back the pointer found at construction, so nested objects have to be destroyed in the
    // reverse order of their creation. Scoping them as locals or members ensures this.
    ~TScopedOptions() { AppOptions = FPrevious; }
    // A copy would restore the previous pointer a second time, and AppOptions would still point
    // into the object copied from.
    TScopedOptions(const TScopedOptions&) = delete;
    TScopedOptions& operator=(const TScopedOptions&) = delete;

    COptions Options;

  private:
    // The options installed before this object; borrowed, and possibly null.
    COptions* FPrevious;
};

// A section of test records bound to the fake window's Flags page.
class SectionPage : public testing::Test {
  protected:
    SectionPage() {
        Section.TitleSuffix = " Flag(s)";
        Section.BindPage(Form, Form.PageControls(10));
        Section.Number = 10;
        Section.Changes = &Changes;
        // From here on, what the section announces through Changes reaches the form, and the tests
        // read the result as Form.ModifiedFlag.
        Changes.Subscribe(&Form);
    }

    // The quest's Modified as it would be after a save or another change.
    void SetModified(bool modified) {
        // Goes through Changes instead of writing the form's flag, so that the announcer and its
        // subscriber keep the same idea of the state.
        if (modified)
            Changes.AnnounceChanged({10, 0, 1, 1});
        else
            Changes.MarkSaved();
    }

    // Records with these values, then the page entered the first time.
    void Enter(const std::vector<std::uint32_t>& values) {
        for (std::uint32_t value : values) {
            auto* record = new TTestRecord(&Form);
            record->Value = value;
            // Positions count from 1, so Count() + 1 appends. The unique_ptr hands the record over
            // to the section.
            Section.Insert(Section.Count() + 1, std::unique_ptr<CQBNBaseRecord>(record));
        }
        Section.EnterPage();
    }
    // What the window does when the user types into the page.
    void UserEdits(std::uint32_t value) {
        // Writing the value does not by itself mark the page as edited; the section acts on
        // Changed, so both are set.
        Form.FlagIndex.Value = value;
        Form.Flags.Changed = true;
    }
    // What the window does when the user clicks a line.
    void UserClicks(int line) {
        Form.Flags.List.Selected = line;
        Section.SelectRecord();
    }

    // Back to a fresh section holding these values, entered the first time.
    void Restart(const std::vector<std::uint32_t>& values) {
        // Lets a table-driven test run each case from the same start. The auto-save option is left
        // alone, so a case may set it before calling this.
        while (Section.Count() != 0)
            Section.Remove(1);
        // With Shown still true, EnterPage would take this for a return to the page and keep the
        // previous case's lines.
        Section.Shown = false;
        Section.Current = 0;
        SetModified(false);
        Enter(values);
    }

    std::vector<std::uint32_t> Values() const {
        std::vector<std::uint32_t> values;
        // The cast holds because the tests put nothing but TTestRecord objects into this section.
        for (const CQBNBaseRecord* record : Section)
            values.push_back(static_cast<const TTestRecord*>(record)->Value);
        return values;
    }
    const std::vector<std::string>& Lines() const { return Form.Flags.List.Lines; }
    int Selected() const { return Form.Flags.List.Selected; }
    std::uint32_t ShownValue() const { return Form.FlagIndex.Value; }
    const std::string& Title() const { return Form.Flags.Title.Caption; }

    // Form and Changes are declared before Section, which is bound to them, so they are destroyed
    // after it. Options comes last, so the earlier AppOptions is restored before the rest goes
    // away.
    TFakeQuestForm Form;
    CQuestChanges Changes;
    TTestSection Section;
    TScopedOptions Options{true};
};

using Lines_t = std::vector<std::string>;
using Values_t = std::vector<std::uint32_t>;

TEST_F(SectionPage, FirstEntryOfAnEmptyPageShowsNewWithTheDefaults) {
    // Set beforehand so that the check below proves that entering the page clears it.
    Form.Flags.Changed = true;
    Section.EnterPage();
    EXPECT_EQ(Title(), "0 Flag(s)");
    EXPECT_EQ(Lines(), Lines_t{"<new>"});
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Section.Current, 0);
    EXPECT_TRUE(Section.Shown);
    EXPECT_EQ(ShownValue(), TTestRecord::Default);
    EXPECT_FALSE(Form.Flags.Changed);
    EXPECT_FALSE(Form.ModifiedFlag);
    EXPECT_EQ(Section.Count(), 0u);
}

TEST_F(SectionPage, FirstEntryListsTheRecordsAndShowsTheFirst) {
    Section.Current = 2;
    Enter({10, 20, 30});
    EXPECT_EQ(Title(), "3 Flag(s)");
    EXPECT_EQ(Lines(), (Lines_t{"rec 10", "rec 20", "rec 30", "<new>"}));
    EXPECT_EQ(Section.Current, 0);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(ShownValue(), 10u);
}

TEST_F(SectionPage, EnteringAgainKeepsListAndLineButDropsEdits) {
    Enter({10, 20, 30});
    UserClicks(2);
    UserEdits(99);
    // Changed behind the list's back: a refill would show it.
    static_cast<TTestRecord*>(Section.Get(1))->Value = 11;
    // With auto-save on, leaving would store the 99 in record 3, and there would be no edit left
    // to drop on return.
    Options.Options.AutoSaveChanges = false;
    Section.ExitPage();
    Section.EnterPage();
    EXPECT_EQ(Lines(), (Lines_t{"rec 10", "rec 20", "rec 30", "<new>"}));
    // The line chosen before leaving is still current, and its edit shows the stored 30 again
    // instead of the typed 99.
    EXPECT_EQ(Section.Current, 2);
    EXPECT_EQ(ShownValue(), 30u);
    EXPECT_FALSE(Form.Flags.Changed);
    EXPECT_EQ(Values(), (Values_t{11, 20, 30}));
}

// 65537 is 0x10001, whose low 16 bits are 1. The list is not cut in the same way: it has 65537
// record lines and one more for "<new>".
TEST_F(SectionPage, TitleShowsTheCountsLow16Bits) {
    for (int i = 0; i < 65537; ++i)
        Section.Insert(1, std::make_unique<TTestRecord>(&Form));
    Section.EnterPage();
    EXPECT_EQ(Title(), "1 Flag(s)");
    EXPECT_EQ(Lines().size(), 65538u);
}

// The section relies on the window's change flag and does not compare values, so an unreported
// edit is left out of the record. The modified flag must keep its earlier value too, whether set
// or clear.
TEST_F(SectionPage, OKWithoutAChangeDoesNothing) {
    struct Case {
        const char* Name;
        int Line;
        bool ModifiedBefore;
    };
    const Case cases[] = {
        {"record line", 1, false},
        {"record line, already modified", 1, true},
        {"<new> line", 2, false},
        {"<new> line, already modified", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart({10, 20});
        UserClicks(c.Line);
        SetModified(c.ModifiedBefore);
        // Edited, but the window did not report it.
        Form.FlagIndex.Value = 42;
        const Lines_t lines = Lines();
        Section.CommitRecord();
        EXPECT_EQ(Values(), (Values_t{10, 20}));
        EXPECT_EQ(Form.ModifiedFlag, c.ModifiedBefore);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(Title(), "2 Flag(s)");
        EXPECT_EQ(Section.Current, c.Line);
    }
}

TEST_F(SectionPage, OKOnNewAppendsTheEditedRecordAndSelectsIt) {
    Enter({10, 20});
    UserClicks(2);
    UserEdits(77);
    Section.CommitRecord();
    EXPECT_EQ(Values(), (Values_t{10, 20, 77}));
    EXPECT_EQ(Title(), "3 Flag(s)");
    EXPECT_EQ(Lines(), (Lines_t{"rec 10", "rec 20", "rec 77", "<new>"}));
    EXPECT_EQ(Section.Current, 2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(Form.ModifiedFlag);
    EXPECT_FALSE(Form.Flags.Changed);
}

TEST_F(SectionPage, OKOnARecordStoresItAndRefreshesItsLine) {
    Enter({10, 20});
    UserClicks(1);
    UserEdits(21);
    Section.CommitRecord();
    EXPECT_EQ(Values(), (Values_t{10, 21}));
    EXPECT_EQ(Title(), "2 Flag(s)");
    EXPECT_EQ(Lines(), (Lines_t{"rec 10", "rec 21", "<new>"}));
    EXPECT_EQ(Section.Current, 1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Form.ModifiedFlag);
    EXPECT_FALSE(Form.Flags.Changed);
}

TEST_F(SectionPage, InsertPutsADefaultRecordAtTheCurrentLine) {
    struct Case {
        const char* Name;
        int Line;
        Values_t After;
        Lines_t Lines;
    };
    const Case cases[] = {
        {"in the middle",
         1,
         {10, 0xFF, 20, 30},
         {"rec 10", "rec 255", "rec 20", "rec 30", "<new>"}},
        {"first", 0, {0xFF, 10, 20, 30}, {"rec 255", "rec 10", "rec 20", "rec 30", "<new>"}},
        {"on <new>", 3, {10, 20, 30, 0xFF}, {"rec 10", "rec 20", "rec 30", "rec 255", "<new>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart({10, 20, 30});
        UserClicks(c.Line);
        // This edit is lost even though auto-save is on: no 55 appears in the expected values, and
        // the page shows the new record's defaults.
        UserEdits(55);
        Section.InsertRecord();
        EXPECT_EQ(Values(), c.After);
        EXPECT_EQ(Lines(), c.Lines);
        EXPECT_EQ(Title(), "4 Flag(s)");
        EXPECT_EQ(Section.Current, c.Line);
        EXPECT_EQ(Selected(), c.Line);
        EXPECT_EQ(ShownValue(), TTestRecord::Default);
        EXPECT_FALSE(Form.Flags.Changed);
        EXPECT_TRUE(Form.ModifiedFlag);
    }
}

TEST_F(SectionPage, InsertWithoutASelectedLineDoesNothing) {
    Enter({10});
    // Current is still 0 here, so it is the missing selection in the list box that stops the
    // insertion.
    Form.Flags.List.Selected = -1;
    Section.InsertRecord();
    EXPECT_EQ(Values(), Values_t{10});
    EXPECT_FALSE(Form.ModifiedFlag);
    EXPECT_EQ(Selected(), -1);
}

TEST_F(SectionPage, DeleteRemovesTheCurrentRecord) {
    struct Case {
        const char* Name;
        Values_t Before;
        int Line;     // clicked, making it current
        int ListLine; // then shown selected by the list box
        Values_t After;
        int Current;
        std::uint32_t Shown;
        const char* Title;
    };
    const Case cases[] = {
        {"last of three", {10, 20, 30}, 2, 2, {10, 20}, 1, 20, "2 Flag(s)"},
        {"first of three", {10, 20, 30}, 0, 0, {20, 30}, 0, 20, "2 Flag(s)"},
        {"middle of three", {10, 20, 30}, 1, 1, {10, 30}, 1, 30, "2 Flag(s)"},
        {"the only one", {10}, 0, 0, {}, 0, TTestRecord::Default, "0 Flag(s)"},
        {"current, not the list's line", {10, 20, 30}, 0, 2, {20, 30}, 0, 20, "2 Flag(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart(c.Before);
        UserClicks(c.Line);
        Form.Flags.List.Selected = c.ListLine;
        // Pending edits are dropped with the deletion, not saved first, so 55 turns up in no
        // record.
        UserEdits(55);
        Section.DeleteRecord();
        EXPECT_EQ(Values(), c.After);
        EXPECT_EQ(Section.Current, c.Current);
        EXPECT_EQ(Selected(), c.Current);
        EXPECT_EQ(ShownValue(), c.Shown);
        EXPECT_EQ(Title(), c.Title);
        EXPECT_EQ(Lines().size(), c.After.size() + 1);
        EXPECT_EQ(Lines().back(), "<new>");
        EXPECT_FALSE(Form.Flags.Changed);
        EXPECT_TRUE(Form.ModifiedFlag);
    }
}

// Two conditions block a deletion separately: Current standing on "<new>", even if the list box
// shows a record, and the list box having no selection, even if Current names a record.
TEST_F(SectionPage, DeleteAtTheWrongMomentDoesNothing) {
    struct Case {
        const char* Name;
        int Line;     // clicked
        int ListLine; // then selected in the list box
    };
    const Case cases[] = {
        {"on <new>", 2, 2},
        {"on <new>, list showing a record", 2, 0},
        {"no selected line", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart({10, 20});
        UserClicks(c.Line);
        Form.Flags.List.Selected = c.ListLine;
        SetModified(false);
        UserEdits(55);
        Section.DeleteRecord();
        EXPECT_EQ(Values(), (Values_t{10, 20}));
        EXPECT_EQ(Section.Current, c.Line);
        EXPECT_EQ(Selected(), c.ListLine);
        // A blocked deletion leaves the page as it was, including the user's pending edit and its
        // change flag.
        EXPECT_EQ(ShownValue(), 55u);
        EXPECT_TRUE(Form.Flags.Changed);
        EXPECT_FALSE(Form.ModifiedFlag);
    }
}

// Cancelling shows the current record again from its stored value, which overwrites the 99 and
// clears the change flag without marking the quest modified.
TEST_F(SectionPage, CancelShowsTheStoredValuesAgain) {
    Enter({10, 20});
    UserClicks(1);
    UserEdits(99);
    Section.CancelEdit();
    EXPECT_EQ(ShownValue(), 20u);
    EXPECT_FALSE(Form.Flags.Changed);
    EXPECT_EQ(Values(), (Values_t{10, 20}));
    EXPECT_FALSE(Form.ModifiedFlag);
}

TEST_F(SectionPage, SelectCommitsTheEditedRecordOnlyWithAutoSave) {
    struct Case {
        const char* Name;
        bool AutoSave;
        int From;
        Values_t After;
        bool Modified;
    };
    const Case cases[] = {
        {"on", true, 0, {99, 20, 30}, true},
        {"off", false, 0, {10, 20, 30}, false},
        {"on, from <new>", true, 3, {10, 20, 30, 99}, true},
        {"off, from <new>", false, 3, {10, 20, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the records are rebuilt, since Restart does not touch the option.
        Options.Options.AutoSaveChanges = c.AutoSave;
        Restart({10, 20, 30});
        UserClicks(c.From);
        UserEdits(99);
        UserClicks(1);
        EXPECT_EQ(Values(), c.After);
        EXPECT_EQ(Section.Current, 1);
        EXPECT_EQ(Selected(), 1);
        EXPECT_EQ(ShownValue(), 20u);
        EXPECT_EQ(Lines().size(), c.After.size() + 1);
        EXPECT_EQ(Lines()[0], "rec " + std::to_string(c.After[0]));
        EXPECT_FALSE(Form.Flags.Changed);
        EXPECT_EQ(Form.ModifiedFlag, c.Modified);
    }
}

TEST_F(SectionPage, LeavingCommitsTheEditedRecordOnlyWithAutoSave) {
    struct Case {
        const char* Name;
        bool AutoSave;
        Values_t After;
        bool Modified;
        std::uint32_t ShownOnReturn;
    };
    const Case cases[] = {
        {"on", true, {10, 99}, true, 99},
        {"off", false, {10, 20}, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Options.Options.AutoSaveChanges = c.AutoSave;
        Restart({10, 20});
        UserClicks(1);
        UserEdits(99);
        Section.ExitPage();
        EXPECT_EQ(Values(), c.After);
        EXPECT_EQ(Form.ModifiedFlag, c.Modified);
        // Saving clears the flag. Without auto-save the edit stays pending on the page until the
        // next entry shows the stored 20 over it.
        EXPECT_EQ(Form.Flags.Changed, !c.AutoSave);
        Section.EnterPage();
        EXPECT_EQ(ShownValue(), c.ShownOnReturn);
        EXPECT_EQ(Section.Current, 1);
        EXPECT_FALSE(Form.Flags.Changed);
    }
}

TEST_F(SectionPage, TheOptionIsReadAtEachEvent) {
    Enter({10, 20});
    UserEdits(11);
    Section.ExitPage();
    EXPECT_EQ(Values(), (Values_t{11, 20}));

    Options.Options.AutoSaveChanges = false;
    UserEdits(12);
    Section.ExitPage();
    EXPECT_EQ(Values(), (Values_t{11, 20}));

    // A second options object takes over as AppOptions. The 12 is still pending because the last
    // exit neither stored it nor cleared the flag, so this exit commits it without any new typing.
    // The object is a local and is destroyed before the fixture's own options, which keeps the
    // restore order right.
    TScopedOptions other(true);
    Section.ExitPage();
    EXPECT_EQ(Values(), (Values_t{12, 20}));
}

// A record operation that raises stops its event where it is: the steps
// after it are not carried out. Whenever the records may have changed by then,
// the quest is marked modified, so closing the window still asks to save.
TEST_F(SectionPage, ARefusingRecordLeavesTheLaterStepsUndone) {
    Enter({10, 20});

    // Taking the values fails after the change flag was cleared.
    UserClicks(1);
    UserEdits(TTestRecord::Bad);
    EXPECT_THROW(Section.CommitRecord(), EQBNUnexpected);
    EXPECT_FALSE(Form.Flags.Changed);
    EXPECT_TRUE(Form.ModifiedFlag);
    EXPECT_EQ(Values(), (Values_t{10, 20}));
    // Clears the mark left by the first failure, so that the next check sees a mark made by its
    // own step.
    SetModified(false);

    // On "<new>" the record is appended and titled before its values fail;
    // the list is not refilled.
    UserClicks(2);
    UserEdits(TTestRecord::Bad);
    EXPECT_THROW(Section.CommitRecord(), EQBNUnexpected);
    // The appended record stays in the section with its default, because the refused value was not
    // stored.
    EXPECT_EQ(Values(), (Values_t{10, 20, TTestRecord::Default}));
    EXPECT_EQ(Title(), "3 Flag(s)");
    EXPECT_EQ(Section.Current, 2);
    EXPECT_EQ(Lines(), (Lines_t{"rec 10", "rec 20", "<new>"}));
    EXPECT_TRUE(Form.ModifiedFlag);

    // Showing a stored record fails: the change flag keeps its value.
    UserClicks(0);
    // Written straight into the record, since a commit through the page would refuse this value.
    static_cast<TTestRecord*>(Section.Get(1))->Value = TTestRecord::Bad;
    Form.Flags.Changed = true;
    EXPECT_THROW(Section.CancelEdit(), EQBNUnexpected);
    EXPECT_TRUE(Form.Flags.Changed);

    // Deleting shows the next record, which fails: the deletion still marks
    // the quest modified.
    static_cast<TTestRecord*>(Section.Get(1))->Value = 10;
    static_cast<TTestRecord*>(Section.Get(2))->Value = TTestRecord::Bad;
    Form.Flags.Changed = false;
    SetModified(false);
    EXPECT_THROW(Section.DeleteRecord(), EQBNUnexpected);
    EXPECT_EQ(Section.Count(), 2u);
    // 0xBAD is 2989 in decimal, and 255 is the default record left by the failed append. The list
    // was refilled with both remaining records before showing the first of them failed.
    EXPECT_EQ(Lines(), (Lines_t{"rec 2989", "rec 255", "<new>"}));
    EXPECT_TRUE(Form.ModifiedFlag);
}

TEST_F(SectionPage, WithoutTheOptionsObjectAutoSaveIsOn) {
    Enter({10});
    COptions* saved = AppOptions;
    AppOptions = nullptr;
    UserEdits(11);
    Section.ExitPage();
    // Put back before the checks, so the null pointer is in force only while the page is edited
    // and left.
    AppOptions = saved;
    EXPECT_EQ(Values(), Values_t{11});
}

} // namespace
