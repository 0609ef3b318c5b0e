/*
 * Sends section and event codes to QBN::EventDispatcher and checks the effect on both sides: the
 * records in CQBNFile and the page in TFakeQuestForm. A test usually enters a page first, then
 * changes controls directly and sends the event that commits, drops or moves. Unknown codes are
 * expected to end in a message box, caught by Boxes, while exceptions from an operation must come
 * through to the caller.
 */
#include "QBNEventDispatcher.h"

#include "COptions.h"
#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "Exception.h"
#include "FakeQuestForm.h"
#include "MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

class EventDispatcher : public testing::Test {
  protected:
    // AppOptions is shared by the whole program, so it is pointed at this fixture's Options and
    // cleared in the destructor body, which runs before Options is destroyed.
    EventDispatcher() { AppOptions = &Options; }
    ~EventDispatcher() override { AppOptions = nullptr; }

    // Takes ints so that tables can list plain numbers; they must lie within -128 to 127 to
    // survive the narrowing.
    void Send(int section, int event) {
        QBN::EventDispatcher(File, static_cast<std::int8_t>(section),
                             static_cast<std::int8_t>(event));
    }

    // Declared before File, which receives its address, so the form is built first and destroyed
    // last.
    TFakeQuestForm Form;
    CQBNFile File{&Form};
    // The exit case in the first test and the first exit in the NPC test count on AutoSaveChanges
    // being on in options made from this path.
    COptions Options{"/nonexistent/lantern-test.ini"};
    TRecordingMessageBox Boxes;
};

TEST_F(EventDispatcher, EachCodeRunsItsOperation) {
    using TStep = std::function<void(CQBNFile&, TFakeQuestForm&)>;
    struct Case {
        const char* Name;
        TStep Before; // after the page was entered
        TSectionEvent Event;
        std::uint32_t Count;
        // Compared with the list's selected line, which counts from 0, while Get() numbers records
        // from 1.
        int Current;
        bool Changed;
    };
    // Raising the flag is enough to make the page count as edited; no field has to differ.
    const TStep edit = [](CQBNFile&, TFakeQuestForm& f) { f.Items.Changed = true; };
    const TStep insertTwo = [](CQBNFile& file, TFakeQuestForm&) {
        QBN::EventDispatcher(file, 1, seInsert);
        QBN::EventDispatcher(file, 1, seInsert);
    };
    // Writes the selection straight into the list, as a click would, leaving Current behind until
    // seSelect is sent.
    const TStep clickSecond = [&](CQBNFile& file, TFakeQuestForm& f) {
        insertTwo(file, f);
        f.Items.List.Selected = 1;
    };
    const TStep insertTwoAndEdit = [&](CQBNFile& file, TFakeQuestForm& f) {
        insertTwo(file, f);
        f.Items.Changed = true;
    };
    // On an empty page the edit belongs to the "<new>" line, so exit and OK turn it into a first
    // record and the count goes from 0 to 1. Cancel keeps the two inserted records and just lowers
    // the flag.
    const Case cases[] = {
        {"enter", nullptr, seEnter, 0, 0, false},
        {"exit commits with auto-save", edit, seExit, 1, 0, false},
        {"delete", insertTwo, seDelete, 1, 0, false},
        {"insert", nullptr, seInsert, 1, 0, false},
        {"OK commits", edit, seOK, 1, 0, false},
        {"cancel drops the edit", insertTwoAndEdit, seCancel, 2, 0, false},
        {"select takes the line", clickSecond, seSelect, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new form and file per case let every count start at 0; the options and the message box
        // recorder stay shared.
        TFakeQuestForm form;
        CQBNFile file(&form);
        QBN::EventDispatcher(file, 1, seEnter);
        if (c.Before)
            c.Before(file, form);
        QBN::EventDispatcher(file, 1, c.Event);
        EXPECT_EQ(file.Section(1)->Count(), c.Count);
        EXPECT_EQ(file.Section(1)->Current, c.Current);
        EXPECT_EQ(form.Items.List.Selected, c.Current);
        EXPECT_EQ(form.Items.Changed, c.Changed);
        EXPECT_EQ(form.Items.Title.Caption, std::to_string(c.Count) + " Item(s)");
        // One line more than there are records, for the closing "<new>" line.
        EXPECT_EQ(form.Items.List.Lines.size(), c.Count + 1);
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(EventDispatcher, ReachesThePageOfEachSectionNumber) {
    struct Case {
        int Section;
        // A pointer to member lets the table name the page, which is then looked up in the
        // fixture's Form.
        TFakePage TFakeQuestForm::*Page;
        const char* Title;
    };
    const Case cases[] = {
        {1, &TFakeQuestForm::Items, "0 Item(s)"},    {4, &TFakeQuestForm::NPCs, "0 NPC(s)"},
        {5, &TFakeQuestForm::Locs, "0 Location(s)"}, {7, &TFakeQuestForm::Lens, "0 Length(s)"},
        {8, &TFakeQuestForm::Mobs, "0 Mobs(s)"},     {9, &TFakeQuestForm::Codes, "0 Code(s)"},
        {10, &TFakeQuestForm::Flags, "0 Flag(s)"},
    };
    for (const Case& c : cases) {
        Send(c.Section, seEnter);
        EXPECT_EQ((Form.*c.Page).Title.Caption, c.Title) << c.Section;
        EXPECT_EQ((Form.*c.Page).List.Lines, std::vector<std::string>{"<new>"}) << c.Section;
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(EventDispatcher, TheEmptyNPCPageShowsANewNPCsDefaults) {
    // Leftovers are planted before entering, so the checks below show that entering overwrites the
    // controls and lowers the flag.
    Form.NPCFace.Value = 0x33;
    Form.NPCs.Changed = true;
    Send(4, seEnter);
    EXPECT_EQ(Form.NPCs.Title.Caption, "0 NPC(s)");
    EXPECT_EQ(Form.NPCs.List.Lines, std::vector<std::string>{"<new>"});
    EXPECT_EQ(Form.NPCs.List.Selected, 0);
    EXPECT_EQ(Form.NPCGender.Value, std::optional<std::uint8_t>(0xFF));
    EXPECT_EQ(Form.NPCFace.Value, 0u);
    EXPECT_FALSE(Form.NPCs.Changed);
    // Showing the defaults must not create a record or mark the quest as modified.
    EXPECT_EQ(File.Section(4)->Count(), 0u);
    EXPECT_FALSE(Form.ModifiedFlag);
}

TEST_F(EventDispatcher, AnEditedNPCIsCommittedOnNewAndOnLeaving) {
    Send(4, seEnter);
    Form.NPCIndex.Value = 7;
    Form.NPCGender.Value = 0x01;
    Form.NPCs.Changed = true;
    Send(4, seOK);
    ASSERT_EQ(File.Section(4)->Count(), 1u);
    // The pointer is used again after later commits, so the test also relies on edits being
    // written into the same record object.
    auto* npc = static_cast<CQBNCharRecord*>(File.Section(4)->Get(1));
    EXPECT_EQ(npc->Index, 7u);
    EXPECT_EQ(npc->Gender, 0x01);
    EXPECT_EQ(Form.NPCs.List.Lines, (std::vector<std::string>{npc->ListText(), "<new>"}));
    EXPECT_EQ(Form.NPCs.Title.Caption, "1 NPC(s)");
    EXPECT_TRUE(Form.ModifiedFlag);

    // No line is selected again after OK, so this edit must land in the record just committed.
    Form.NPCFace.Value = 0x21;
    Form.NPCs.Changed = true;
    Send(4, seExit);
    EXPECT_EQ(npc->Face, 0x21);

    // With auto-save off, leaving keeps 0x21 in the record, and entering again loads it over the
    // 0x22 still in the control.
    Options.AutoSaveChanges = false;
    Form.NPCFace.Value = 0x22;
    Form.NPCs.Changed = true;
    Send(4, seExit);
    Send(4, seEnter);
    EXPECT_EQ(npc->Face, 0x21);
    EXPECT_EQ(Form.NPCFace.Value, 0x21u);
}

TEST_F(EventDispatcher, ARecordTheControlsRefusePassesItsErrorThrough) {
    Send(4, seEnter);
    Send(4, seInsert);
    // Set on the record directly, since the gender list would refuse 0x05. Cancel then reloads the
    // controls from the record and meets that refusal.
    static_cast<CQBNCharRecord*>(File.Section(4)->Get(1))->Gender = 0x05;
    Form.NPCs.Changed = true;
    try {
        Send(4, seCancel);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "NPC/Gender : Value out of range.");
    }
    // The flag is still up, so a failed reload does not pass for a finished cancel.
    EXPECT_TRUE(Form.NPCs.Changed);
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(EventDispatcher, ASectionWithoutAPageIsReportedAndNothingRuns) {
    // Covers the gaps between pages, numbers past the last page and both ends of the signed byte.
    for (int section : {0, 2, 3, 6, 11, 12, 127, -1, -128}) {
        Boxes.Shown.clear();
        Send(section, seEnter);
        // Stops the test here if no box was shown, because the next lines read Shown[0].
        ASSERT_EQ(Boxes.Shown.size(), 1u) << section;
        EXPECT_EQ(Boxes.Shown[0].Text, "Unknown Section Type : " + std::to_string(section));
        EXPECT_EQ(Boxes.Shown[0].Caption, "QBN::EventDispatcher");
        EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::None);
        EXPECT_EQ(Boxes.Shown[0].Buttons, TMsgButtons::OK);
    }
    for (std::uint32_t number = 1; number <= 11; ++number)
        EXPECT_FALSE(File.Section(number)->Shown) << number;
}

TEST_F(EventDispatcher, AnUnknownEventIsReportedAndNothingRuns) {
    Send(1, seEnter);
    // A pending edit makes a wrongly run event visible: a commit would add a record, and a cancel
    // would lower the flag.
    Form.Items.Changed = true;
    for (int event : {7, 8, 127, -1, -128}) {
        Boxes.Shown.clear();
        Send(1, event);
        ASSERT_EQ(Boxes.Shown.size(), 1u) << event;
        EXPECT_EQ(Boxes.Shown[0].Text, "Unknown Event");
        EXPECT_EQ(Boxes.Shown[0].Caption, "QBN::EventDispatcher");
        EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::None);
        EXPECT_EQ(Boxes.Shown[0].Buttons, TMsgButtons::OK);
    }
    EXPECT_TRUE(Form.Items.Changed);
    EXPECT_EQ(File.Section(1)->Count(), 0u);
}

TEST_F(EventDispatcher, ExceptionsOfTheOperationReachTheCaller) {
    Send(1, seEnter);
    Send(1, seInsert);
    // A current line past the records makes showing it fail in the list.
    File.Section(1)->Current = 5;
    EXPECT_THROW(Send(1, seCancel), Exception);
    EXPECT_TRUE(Boxes.Shown.empty());
}

} // namespace
