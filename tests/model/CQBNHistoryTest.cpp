#include "CQBNHistory.h"

#include "COptions.h"
#include "CQBNFile.h"
#include "CQBNMsgRecord.h"
#include "Exception.h"
#include "FakeQuestForm.h"
#include "QBNEventDispatcher.h"
#include "QBNExceptions.h"
#include "QuestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int PageSections[] = {1, 4, 5, 7, 8, 9, 10};

// Three records in every record section, told apart by their first field.
TQuestImage ThreeOfEach() {
    const TQuestImage one = EveryKind();
    TQuestImage q;
    for (int number : PageSections)
        for (std::uint8_t k = 1; k <= 3; ++k)
            q.Add(number, Patched(one.Sections[number - 1].Records, 0, {k}));
    return q;
}

// A quest read from a file, bound to a fake window, with its history.
class History : public TempFolderTest {
  public:
    History() { AppOptions = &Options; }
    ~History() override { AppOptions = nullptr; }

    void Open(const TBytes& image) {
        Steps.reset();
        Quest = std::make_unique<CQBNFile>(Put("in.qbn", image), &Form);
        Steps.emplace(*Quest);
    }
    void Send(int section, TSectionEvent event) {
        QBN::EventDispatcher(*Quest, static_cast<std::int8_t>(section), event);
    }
    void Click(int section, int line) {
        Page(section).List.Selected = line;
        Send(section, seSelect);
    }
    TFakePage& Page(int section) {
        switch (section) {
        case 1:
            return Form.Items;
        case 4:
            return Form.NPCs;
        case 5:
            return Form.Locs;
        case 7:
            return Form.Lens;
        case 8:
            return Form.Mobs;
        case 9:
            return Form.Codes;
        default:
            return Form.Flags;
        }
    }
    // What the window does when the user types a new NPC face.
    void EditFace(std::uint8_t face) {
        Form.NPCFace.Value = face;
        Form.NPCs.Changed = true;
    }
    TBytes Records(int section) const {
        const CQBNBaseSection* s = Quest->Section(static_cast<std::uint32_t>(section));
        return s->RecordBytes(0, s->Count());
    }
    TBytes Saved() {
        const std::string path = PathOf("out.qbn");
        Quest->Write(path);
        return Get(path);
    }

    TFakeQuestForm Form;
    COptions Options{"/nonexistent/lantern-test.ini"};
    std::unique_ptr<CQBNFile> Quest;
    // Declared after the quest: it goes first.
    std::optional<CQBNHistory> Steps;
};

// The bytes of a section's records are the file's, both ways, even for
// values that reading a file refuses.
TEST_F(History, RecordBytesAreTheFilesBothWays) {
    struct Case {
        int Section;
        std::size_t Offset; // of the section's record in the EveryKind file
        TBytes Patch;       // at that offset, refused by reading or not
    };
    const TQuestImage every = EveryKind();
    const TBytes image = every.Canonical();
    const Case cases[] = {
        {1, 60, Patched(Sample::Item(), 11, LE(7, 4))},       // NullBytes not 0
        {4, 79, Patched(Sample::NPC(), 12, LE(1, 4))},        // NullBytes not 0
        {5, 99, Patched(Sample::Location(), 3, LE(9, 1))},    // General unknown
        {7, 123, Patched(Sample::Length(), 13, LE(5, 4))},    // NullLong1 not 0
        {8, 156, Patched(Sample::Mob(), 4, LE(0x7777, 2))},   // Unknown1 unknown
        {9, 170, Patched(Sample::Code(), 4, LE(9, 2))},       // SubCount 9
        {10, 257, Patched(Sample::Flag(), 0, LE(0xFEDC, 2))}, // plain change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Section);
        Open(image);
        CQBNBaseSection* section = Quest->Section(static_cast<std::uint32_t>(c.Section));
        const TBytes sample = every.Sections[c.Section - 1].Records;
        ASSERT_EQ(TBytes(image.begin() + static_cast<std::ptrdiff_t>(c.Offset),
                         image.begin() + static_cast<std::ptrdiff_t>(c.Offset + sample.size())),
                  sample);
        EXPECT_EQ(section->RecordSize(), static_cast<std::int16_t>(sample.size()));
        EXPECT_EQ(Records(c.Section), sample);

        section->ReplaceRecords(0, 1, c.Patch);
        EXPECT_EQ(Records(c.Section), c.Patch);
        EXPECT_EQ(Saved(), Patched(image, c.Offset, c.Patch));
    }
}

TEST_F(History, ReplacingRecordsChecksRangeAndSizeFirst) {
    Open(ThreeOfEach().Canonical());
    CQBNBaseSection* flags = Quest->Section(10);
    const TBytes before = Records(10);
    const TBytes one = Sample::Flag();
    EXPECT_THROW(flags->ReplaceRecords(3, 1, one), Exception);
    EXPECT_THROW(flags->ReplaceRecords(4, 0, one), Exception);
    EXPECT_THROW(flags->ReplaceRecords(0, 1, TBytes(7)), Exception);
    EXPECT_THROW(flags->RecordBytes(2, 2), Exception);
    EXPECT_EQ(Records(10), before);

    // A range of records for another of a different length.
    flags->ReplaceRecords(1, 2, one);
    EXPECT_EQ(Records(10), Cat({TBytes(before.begin(), before.begin() + 8), one}));
    flags->ReplaceRecords(2, 0, Cat({one, one}));
    EXPECT_EQ(flags->Count(), 4u);
    EXPECT_EQ(Quest->Section(2)->RecordSize(), 0);
}

TEST_F(History, StepsAreThePageOperationsThatChangeRecords) {
    using TAct = std::function<void(History&)>;
    struct Case {
        const char* Name;
        TAct Act; // after entering the NPC page, second line current
        bool AutoSave;
        std::string Caption; // empty: no step
    };
    const Case cases[] = {
        {"insert", [](History& h) { h.Send(4, seInsert); }, true, "Insert NPCs: NPC #260 (line 2)"},
        {"delete", [](History& h) { h.Send(4, seDelete); }, true, "Delete NPCs: NPC #258 (line 2)"},
        {"OK with a change",
         [](History& h) {
             h.EditFace(0x42);
             h.Send(4, seOK);
         },
         true, "OK on NPCs: NPC #258 (line 2)"},
        {"OK on <new> appends",
         [](History& h) {
             h.Click(4, 3);
             h.EditFace(0x42);
             h.Send(4, seOK);
         },
         true, "OK on NPCs: NPC #260 (line 4)"},
        {"auto-save on leaving",
         [](History& h) {
             h.EditFace(0x42);
             h.Send(4, seExit);
         },
         true, "Auto-save on NPCs: NPC #258 (line 2)"},
        {"auto-save on another line",
         [](History& h) {
             h.EditFace(0x42);
             h.Click(4, 0);
         },
         true, "Auto-save on NPCs: NPC #258 (line 2)"},
        {"leaving without auto-save",
         [](History& h) {
             h.EditFace(0x42);
             h.Send(4, seExit);
         },
         false, ""},
        {"OK without a change", [](History& h) { h.Send(4, seOK); }, true, ""},
        {"OK with the same values",
         [](History& h) {
             h.Form.NPCs.Changed = true;
             h.Send(4, seOK);
         },
         true, ""},
        {"cancel",
         [](History& h) {
             h.EditFace(0x42);
             h.Send(4, seCancel);
         },
         true, ""},
        {"delete on <new>",
         [](History& h) {
             h.Click(4, 3);
             h.Send(4, seDelete);
         },
         true, ""},
        {"a section without a page", [](History& h) { h.Send(3, seInsert); }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingMessageBox boxes;
        // Open makes a fresh history (before the first case there is none).
        Form.Reset();
        Open(ThreeOfEach().Canonical());
        Options.AutoSaveChanges = true;
        Send(4, seEnter);
        Click(4, 1);
        Options.AutoSaveChanges = c.AutoSave;
        c.Act(*this);
        EXPECT_EQ(Steps->UndoCount(), c.Caption.empty() ? 0u : 1u);
        EXPECT_EQ(Steps->UndoCaption(), c.Caption);
        EXPECT_FALSE(Steps->CanRedo());
    }
}

TEST_F(History, UndoPutsTheRecordsBackAndShowsTheLine) {
    Open(ThreeOfEach().Canonical());
    const TBytes original = Records(4);
    Send(4, seEnter);
    Click(4, 2);
    Send(4, seDelete);
    ASSERT_EQ(Steps->UndoCaption(), "Delete NPCs: NPC #259 (line 3)");
    EXPECT_EQ(Form.NPCs.List.Selected, 1);

    EXPECT_EQ(Steps->Undo(), 4);
    EXPECT_EQ(Records(4), original);
    EXPECT_EQ(Form.NPCs.List.Lines.size(), 4u);
    EXPECT_EQ(Form.NPCs.List.Selected, 2);
    EXPECT_EQ(Quest->Section(4)->Current, 2);
    EXPECT_EQ(Form.NPCIndex.Value, 0x0103u); // the third NPC's index
    EXPECT_EQ(Form.NPCs.Title.Caption, "3 NPC(s)");
    EXPECT_EQ(Steps->RedoCaption(), "Delete NPCs: NPC #259 (line 3)");
    EXPECT_FALSE(Steps->CanUndo());

    EXPECT_EQ(Steps->Redo(), 4);
    EXPECT_EQ(Quest->Section(4)->Count(), 2u);
    EXPECT_EQ(Form.NPCs.List.Selected, 1);
    EXPECT_EQ(Form.NPCs.Title.Caption, "2 NPC(s)");
    EXPECT_EQ(Steps->Undo(), 4);
    EXPECT_EQ(Steps->Undo(), 0); // nothing left
    EXPECT_EQ(Records(4), original);
}

TEST_F(History, ModifiedFollowsTheSavedState) {
    Open(ThreeOfEach().Canonical());
    EXPECT_TRUE(Steps->IsClean());
    Send(4, seEnter);
    Send(4, seInsert); // 1
    Send(4, seInsert); // 2
    EXPECT_TRUE(Form.ModifiedFlag);
    EXPECT_FALSE(Steps->IsClean());

    Steps->Undo();
    EXPECT_TRUE(Form.ModifiedFlag);
    Steps->Undo();
    EXPECT_FALSE(Form.ModifiedFlag); // back at the opened state
    Steps->Redo();
    EXPECT_TRUE(Form.ModifiedFlag);

    // Saved after step 1: that is the clean point now.
    Form.ModifiedFlag = false;
    Steps->MarkClean();
    Steps->Redo();
    EXPECT_TRUE(Form.ModifiedFlag);
    Steps->Undo();
    EXPECT_FALSE(Form.ModifiedFlag);
    Steps->Undo();
    EXPECT_TRUE(Form.ModifiedFlag);

    // A new step from before the saved state: that state cannot come back.
    Send(4, seDelete);
    EXPECT_FALSE(Steps->CanRedo());
    Steps->Undo();
    EXPECT_TRUE(Form.ModifiedFlag);
    Steps->Redo();
    EXPECT_TRUE(Form.ModifiedFlag);
}

// Edits not yet committed are a step of their own: Undo takes them back,
// Redo brings them back, and nothing typed is lost.
TEST_F(History, UncommittedEditsAreCommittedFirst) {
    Open(ThreeOfEach().Canonical());
    Options.AutoSaveChanges = false;
    Send(4, seEnter);
    Send(4, seDelete); // NPC 1
    const TBytes afterDelete = Records(4);
    EditFace(0x42);

    EXPECT_EQ(Steps->Undo(4), 4);
    EXPECT_EQ(Records(4), afterDelete);
    EXPECT_EQ(Steps->RedoCaption(), "OK on NPCs: NPC #258 (line 1)");
    EXPECT_EQ(Steps->UndoCaption(), "Delete NPCs: NPC #257 (line 1)");
    EXPECT_FALSE(Form.NPCs.Changed);
    EXPECT_NE(Form.NPCFace.Value, 0x42u);

    EXPECT_EQ(Steps->Redo(4), 4);
    EXPECT_EQ(Form.NPCFace.Value, 0x42u);
    EXPECT_EQ(Quest->Section(4)->RecordBytes(0, 1)[3], 0x42);

    // Typing after undoing is a change like any other: Redo commits it and
    // the undone steps are gone.
    Steps->Undo(4);
    Steps->Undo(4);
    EditFace(0x17);
    EXPECT_EQ(Steps->Redo(4), 0);
    EXPECT_EQ(Steps->UndoCaption(), "OK on NPCs: NPC #257 (line 1)");
    EXPECT_FALSE(Steps->CanRedo());
    EXPECT_EQ(Quest->Section(4)->RecordBytes(0, 1)[3], 0x17);

    // Edits that change no value store nothing: that is all Undo does.
    Form.NPCs.Changed = true;
    EXPECT_EQ(Steps->Undo(4), 0);
    EXPECT_FALSE(Form.NPCs.Changed);
    EXPECT_EQ(Steps->UndoCaption(), "OK on NPCs: NPC #257 (line 1)");
    EXPECT_EQ(Quest->Section(4)->RecordBytes(0, 1)[3], 0x17);

    // Edits on another page than the one on show are not the shown page's.
    Send(1, seEnter);
    Form.Items.Changed = true;
    Form.ItemIndex.Value = 0x99;
    EXPECT_EQ(Steps->Undo(4), 4);
    EXPECT_TRUE(Form.Items.Changed);
}

TEST_F(History, AFailedCommitIsRecordedUpToTheFailure) {
    Open(ThreeOfEach().Canonical());
    const TBytes original = Records(9);
    Send(9, seEnter);
    Click(9, 3);
    Form.CodeSubCountEdit.Value = 0; // refused once the type and count are taken
    Form.CodeType.Value = 0x55;
    Form.Codes.Changed = true;
    EXPECT_THROW(Send(9, seOK), EQBNUnexpected);
    ASSERT_EQ(Quest->Section(9)->Count(), 4u);
    EXPECT_EQ(Steps->UndoCaption(), "OK on Codes: Type 0x55 / 85 (line 4)");

    Steps->Undo();
    EXPECT_EQ(Records(9), original);
    EXPECT_FALSE(Form.ModifiedFlag);
}

// A change behind the history's back (straight through the list, which
// announces nothing) clears it on the next Undo; the quest then counts as
// saved exactly when its records are those of the saved state.
TEST_F(History, AChangeBehindItsBackClearsTheHistory) {
    struct Case {
        const char* Name;
        std::function<void(History&)> Act;
        bool Clean;
    } cases[] = {
        {"records unlike the saved ones",
         [](History& h) {
             h.Send(4, seInsert);
             h.Quest->Section(4)->Remove(1); // the inserted one
             h.Quest->Section(4)->Remove(1); // and the first NPC
         },
         false},
        {"records back at the opened state",
         [](History& h) {
             h.Send(4, seInsert);
             h.Quest->Section(4)->Remove(1);
         },
         true},
        {"records back at the state saved last",
         [](History& h) {
             h.Send(4, seInsert);
             h.Steps->MarkClean();
             h.Send(4, seInsert);
             h.Quest->Section(4)->Remove(1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingMessageBox boxes;
        Form.Reset();
        Open(ThreeOfEach().Canonical());
        Send(4, seEnter);
        c.Act(*this);
        EXPECT_TRUE(Form.ModifiedFlag);
        const TBytes now = Records(4);
        EXPECT_THROW(Steps->Undo(), Exception);
        EXPECT_EQ(Records(4), now);
        EXPECT_FALSE(Steps->CanUndo());
        EXPECT_FALSE(Steps->CanRedo());
        EXPECT_EQ(Steps->IsClean(), c.Clean);
        EXPECT_EQ(Form.ModifiedFlag, !c.Clean);
        EXPECT_EQ(Quest->Changes().Modified(), !c.Clean);
    }
}

// What a user might do, at random, to every page: undoing everything gives
// back the bytes of the quest as opened, redoing everything those of the
// quest as left, through every state in between.
TEST_F(History, RandomEditsUndoAndRedoByteForByte) {
    const TBytes image = ThreeOfEach().Canonical();
    Open(image);
    ASSERT_EQ(Saved(), image);

    std::mt19937 random(20261222);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    const auto pickOf = [&](const std::set<std::uint8_t>& codes) {
        auto at = codes.begin();
        std::advance(at, pick(static_cast<std::uint32_t>(codes.size())));
        return *at;
    };
    // New values in every control of a page, as typed by the user.
    const auto edit = [&](int section) {
        TFakeQuestForm& f = Form;
        std::vector<TFakeHexEdit*> hex;
        std::vector<TFakeHashEdit*> hashes;
        switch (section) {
        case 1:
            hex = {&f.ItemIndex,     &f.ItemType,   &f.ItemCategory, &f.ItemSubCategory,
                   &f.ItemNullBytes, &f.ItemMsgID1, &f.ItemMsgID2};
            hashes = {&f.ItemHash};
            break;
        case 4:
            hex = {&f.NPCIndex,     &f.NPCFace,   &f.NPCUnknown, &f.NPCGroup,
                   &f.NPCNullBytes, &f.NPCMsgID1, &f.NPCMsgID2};
            hashes = {&f.NPCHash};
            f.NPCGender.Value = pickOf(f.NPCGender.Codes);
            break;
        case 5:
            hex = {&f.LocIndex,   &f.LocNullShort, &f.LocSecondary, &f.LocType,  &f.LocUnknown,
                   &f.LocGarbage, &f.LocNullLong,  &f.LocMsgID1,    &f.LocMsgID2};
            hashes = {&f.LocHash};
            f.LocGeneral.Value = pickOf(f.LocGeneral.Codes);
            break;
        case 7:
            hex = {&f.LenIndex,   &f.LenUnknown1,  &f.LenUnknown2,  &f.LenType,  &f.LenMinimum,
                   &f.LenMaximum, &f.LenNullLong1, &f.LenNullLong2, &f.LenLink1, &f.LenLink2};
            hashes = {&f.LenHash};
            break;
        case 8:
            hex = {&f.MobIndex, &f.MobNullShort, &f.MobUnknown1, &f.MobNullLong};
            hashes = {&f.MobHash};
            f.MobMobType.Value = pickOf(f.MobMobType.Codes);
            break;
        case 9:
            hex = {&f.CodeMsgID, &f.CodeUnknown4Edit};
            f.CodeType.Value = random();
            // Now and then a count the record refuses half-way.
            f.CodeSubCountEdit.Value = pick(12) == 0 ? 0 : 1 + pick(5);
            for (TFakeSubRecordEditor& sub : f.CodeSubRecs) {
                sub.Not = static_cast<std::uint8_t>(pick(2));
                sub.SectNumber = pick(2) ? ConstantSectNumber : random();
                sub.SectIndex = random();
            }
            break;
        default:
            hex = {&f.FlagIndex, &f.FlagIsGlobal, &f.FlagGlobalRef};
            hashes = {&f.FlagHash};
            break;
        }
        for (TFakeHexEdit* e : hex)
            e->Value = pick(3) == 0 ? 0 : static_cast<std::uint32_t>(random());
        for (TFakeHashEdit* e : hashes)
            e->Value = static_cast<std::uint32_t>(random());
        Page(section).Changed = true;
    };
    const auto state = [&] {
        TBytes all;
        for (int number : PageSections)
            all = Cat({all, LE(Quest->Section(static_cast<std::uint32_t>(number))->Count(), 4),
                       Records(number)});
        return all;
    };

    std::vector<TBytes> states{state()};
    int failures = 0;
    // One user action; each step it records is one more state to come back to.
    const auto act = [&](const std::function<void()>& action) {
        const std::size_t before = Steps->UndoCount();
        try {
            action();
        } catch (const EQBNUnexpected&) {
            ++failures;
        }
        ASSERT_LE(Steps->UndoCount(), before + 1);
        if (Steps->UndoCount() != before)
            states.push_back(state());
        else
            ASSERT_EQ(state(), states.back());
    };
    int shown = 0;
    for (int op = 0; op < 400; ++op) {
        Options.AutoSaveChanges = pick(4) != 0;
        if (shown == 0 || pick(6) == 0) {
            if (shown != 0)
                act([&] { Send(shown, seExit); });
            shown = PageSections[pick(7)];
            act([&] { Send(shown, seEnter); });
        }
        switch (pick(6)) {
        case 0:
            act([&] { Send(shown, seInsert); });
            break;
        case 1:
            act([&] { Send(shown, seDelete); });
            break;
        case 2:
        case 3:
            edit(shown);
            act([&] { Send(shown, seOK); });
            break;
        case 4:
            edit(shown);
            act([&] {
                Click(shown, static_cast<int>(
                                 pick(static_cast<std::uint32_t>(Page(shown).List.LineCount()))));
            });
            break;
        default:
            edit(shown);
            act([&] { Send(shown, seCancel); });
            break;
        }
    }
    const TBytes final = Saved();
    ASSERT_GT(states.size(), 200u);
    EXPECT_GT(failures, 0);

    // A record whose Code count was refused half-way cannot be shown; the
    // step is taken all the same.
    const auto take = [&](bool undo) {
        const std::size_t before = Steps->UndoCount();
        try {
            undo ? Steps->Undo() : Steps->Redo();
        } catch (const EQBNUnexpected&) {
        }
        return Steps->UndoCount() != before;
    };
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(take(true));
        ASSERT_EQ(state(), states[k - 1]) << "after undoing step " << k;
    }
    EXPECT_FALSE(Steps->CanUndo());
    EXPECT_EQ(Saved(), image);
    EXPECT_FALSE(Form.ModifiedFlag);

    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(take(false));
        ASSERT_EQ(state(), states[k]) << "after redoing step " << k;
    }
    EXPECT_FALSE(Steps->CanRedo());
    EXPECT_EQ(Saved(), final);
    EXPECT_TRUE(Form.ModifiedFlag);
}

} // namespace
