/*
 * Drives a quest of two filled sections through page events, direct record edits and undo, and
 * compares what its change channel announces with lists of expected lines. A listener turns each
 * announcement into one short string, so the tests check order as well as content. The fixture
 * builds the quest from bytes in memory, enters the NPC page and only then subscribes the
 * listener. Page events go through the event dispatcher, while the command test edits sections
 * directly inside an operation scope. Tests of undo create their history before the changes it has
 * to take back.
 */
#include "QuestChanges.h"

#include "COptions.h"
#include "CQBNFile.h"
#include "CQBNHistory.h"
#include "FakeQuestForm.h"
#include "MessageBox.h"
#include "QBNEventDispatcher.h"
#include "QBNExceptions.h"
#include "QuestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes down what it hears, one line per announcement.
class TRecordingListener : public IQuestListener {
  public:
    void OperationStarted(const TQuestOperation& operation) override {
        Heard.push_back("start " + std::to_string(operation.Section));
    }
    void OperationDone(const TQuestOperation& operation) override {
        Heard.push_back("done " + std::to_string(operation.Section));
    }
    void RecordsChanging(const TRecordsChange& change) override {
        Heard.push_back("changing " + Text(change));
    }
    void RecordsChanged(const TRecordsChange& change) override {
        Heard.push_back("changed " + Text(change));
    }
    void ModifiedChanged(bool modified) override {
        Heard.push_back(modified ? "modified" : "saved");
    }

    // "4 from 1 -0 +1" is one record added to section 4 at index 1, counted from 0. Before a
    // change the inserted count is still 0, so a replacement reads -1 +0 first and -1 +1
    // afterwards.
    static std::string Text(const TRecordsChange& change) {
        return std::to_string(change.Section) + " from " + std::to_string(change.First) + " -" +
               std::to_string(change.Removed) + " +" + std::to_string(change.Inserted);
    }

    std::vector<std::string> Heard;
};

using TLines = std::vector<std::string>;

// Three NPCs, the page entered, the second line current.
class QuestChanges : public testing::Test {
  public:
    QuestChanges() {
        AppOptions = &Options;
        Reset();
    }
    // Runs before the members are destroyed, so the global does not outlive the Options it points
    // to.
    ~QuestChanges() override { AppOptions = nullptr; }

    // A fresh quest; only what comes after is heard.
    void Reset() {
        Form.Reset();
        Listener.Heard.clear();
        const TQuestImage one = EveryKind();
        TQuestImage image;
        for (std::uint8_t k = 1; k <= 3; ++k) {
            // Sections counts from 0, so Sections[3] is section 4. Writing 1, 2 or 3 over byte 0
            // makes the three records differ in byte comparisons.
            image.Add(4, Patched(one.Sections[3].Records, 0, {k}));
            image.Add(9, Patched(one.Sections[8].Records, 0, {k}));
        }
        Quest = std::make_unique<CQBNFile>(image.Canonical(), &Form);
        Send(4, seEnter);
        // List lines count from 0. The selection has to be set before seSelect, which makes that
        // line the current one.
        Form.NPCs.List.Selected = 1;
        Send(4, seSelect);
        Quest->Changes().Subscribe(&Listener);
    }

    void Send(int section, TSectionEvent event) {
        QBN::EventDispatcher(*Quest, static_cast<std::int8_t>(section), event);
    }
    // Joins the bytes of the whole section, so comparing two snapshots covers count, order and
    // content at once.
    TBytes Records(int section) const {
        const CQBNBaseSection* s = Quest->Section(static_cast<std::uint32_t>(section));
        return s->RecordBytes(0, s->Count());
    }

    TFakeQuestForm Form;
    COptions Options{"/nonexistent/lantern-test.ini"};
    std::unique_ptr<CQBNFile> Quest;
    TRecordingListener Listener;
    TRecordingMessageBox Boxes;
};

// Each page event is one operation; the records it changes are announced
// before and after, Modified once when it turns.
TEST_F(QuestChanges, PageEventsAnnounceWhatTheyChange) {
    using TAct = std::function<void(QuestChanges&)>;
    struct Case {
        const char* Name;
        TAct Act;
        TLines Heard;
    };
    const Case cases[] = {
        {"insert",
         [](QuestChanges& q) { q.Send(4, seInsert); },
         {"start 4", "changing 4 from 1 -0 +0", "changed 4 from 1 -0 +1", "done 4", "modified"}},
        {"delete",
         [](QuestChanges& q) { q.Send(4, seDelete); },
         {"start 4", "changing 4 from 1 -1 +0", "changed 4 from 1 -1 +0", "done 4", "modified"}},
        {"OK with a change",
         [](QuestChanges& q) {
             q.Form.NPCFace.Value = 0x42;
             // Needed for seOK to store the page: the case that leaves it unset hears only start
             // and done.
             q.Form.NPCs.Changed = true;
             q.Send(4, seOK);
         },
         {"start 4", "changing 4 from 1 -1 +0", "changed 4 from 1 -1 +1", "done 4", "modified"}},
        {"OK on <new> appends, then stores",
         [](QuestChanges& q) {
             // Index 3 is one past the three NPCs, the <new> line. seOK adds a record there (-0
             // +1) and then replaces it with the page's (-1 +1), both within one operation.
             q.Form.NPCs.List.Selected = 3;
             q.Send(4, seSelect);
             // Drops what seSelect announced, so that the expected lines are those of seOK alone.
             q.Listener.Heard.clear();
             q.Form.NPCs.Changed = true;
             q.Send(4, seOK);
         },
         {"start 4", "changing 4 from 3 -0 +0", "changed 4 from 3 -0 +1", "changing 4 from 3 -1 +0",
          "changed 4 from 3 -1 +1", "done 4", "modified"}},
        {"OK without a change", [](QuestChanges& q) { q.Send(4, seOK); }, {"start 4", "done 4"}},
        {"cancel", [](QuestChanges& q) { q.Send(4, seCancel); }, {"start 4", "done 4"}},
        {"a section without a page", [](QuestChanges& q) { q.Send(2, seInsert); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh quest is unmodified again. Without it "modified" would be heard in the first
        // case only, since it is announced just when the state turns.
        Reset();
        c.Act(*this);
        EXPECT_EQ(Listener.Heard, c.Heard);
    }
}

// A failing page event still ends, and what it changed before failing is
// announced: the window learns that the quest is modified.
TEST_F(QuestChanges, AFailingOperationEndsAndItsChangeCounts) {
    Send(9, seEnter);
    Form.Codes.List.Selected = 0;
    Send(9, seSelect);
    Listener.Heard.clear();
    Form.CodeSubCountEdit.Value = 0; // refused once stored
    Form.Codes.Changed = true;
    EXPECT_THROW(Send(9, seOK), EQBNUnexpected);
    // The +1 shows that the replacement was in place when the exception came, and that it is not
    // taken back.
    EXPECT_EQ(Listener.Heard, (TLines{"start 9", "changing 9 from 0 -1 +0",
                                      "changed 9 from 0 -1 +1", "done 9", "modified"}));
    EXPECT_TRUE(Form.ModifiedFlag);
    EXPECT_TRUE(Quest->Modified());
}

// Modified: set by a change, cleared by a save, and with a history back at
// the saved records again.
TEST_F(QuestChanges, ModifiedFollowsChangesSavesAndTheSavedPoint) {
    EXPECT_FALSE(Quest->Modified());
    Send(4, seDelete);
    EXPECT_TRUE(Quest->Modified());
    Quest->Changes().MarkSaved();
    EXPECT_FALSE(Quest->Modified());
    EXPECT_FALSE(Form.ModifiedFlag);

    // Created right after MarkSaved, so its starting point is the saved state: undoing its single
    // step returns there, and redoing leaves it again.
    CQBNHistory history(*Quest);
    Send(4, seDelete);
    EXPECT_TRUE(Form.ModifiedFlag);
    history.Undo();
    EXPECT_FALSE(Form.ModifiedFlag);
    history.Redo();
    EXPECT_TRUE(Form.ModifiedFlag);
    EXPECT_EQ(Listener.Heard.back(), "modified");
}

// A command may change several sections: one step takes them all back and
// does them all again, under the command's own caption.
TEST_F(QuestChanges, ACommandIsOneStepOverEverySectionItChanges) {
    CQBNHistory history(*Quest);
    const TBytes npcs = Records(4);
    const TBytes codes = Records(9);
    {
        TOperationScope command(Quest->Changes(),
                                {TQuestOperation::TKind::Command, 4, 0, "Renumber NPCs"});
        Quest->Section(4)->ReplaceRecords(0, 1, Patched(Sample::NPC(), 0, {0x55}));
        // Replacing one record with nothing removes it: section 9 goes from three records to two,
        // while section 4 keeps its three.
        Quest->Section(9)->ReplaceRecords(2, 1, {});
        command.Done();
    }
    const TBytes npcsAfter = Records(4);
    const TBytes codesAfter = Records(9);
    // Both sections must really differ here, or the comparisons after Undo and Redo would pass
    // without proving anything.
    ASSERT_NE(npcsAfter, npcs);
    ASSERT_NE(codesAfter, codes);
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.UndoCaption(), "Renumber NPCs");
    EXPECT_TRUE(Quest->Modified());

    // Undo and Redo return the section the command was opened for, 4, although section 9 changes
    // too.
    EXPECT_EQ(history.Undo(), 4);
    EXPECT_EQ(Records(4), npcs);
    EXPECT_EQ(Records(9), codes);
    EXPECT_FALSE(Quest->Modified());
    EXPECT_EQ(history.Redo(), 4);
    EXPECT_EQ(Records(4), npcsAfter);
    EXPECT_EQ(Records(9), codesAfter);
}

// A change outside any operation is heard at once and is no step.
TEST_F(QuestChanges, AChangeOutsideAnOperationIsNoStep) {
    CQBNHistory history(*Quest);
    Quest->Section(4)->ReplaceRecords(0, 1, {});
    EXPECT_EQ(Listener.Heard,
              (TLines{"changing 4 from 0 -1 +0", "changed 4 from 0 -1 +0", "modified"}));
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
