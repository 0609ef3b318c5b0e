// Records across quest windows, driven by keys in the real frame: Copy, Copy
// with References and Paste between two windows and within one, Duplicate,
// Change Index, the undo step of each, clipboard content that is no records,
// and a paste the quest file could not hold. Saved files are compared byte for
// byte with files the command-line tool built from JSON.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "CQBNFile.h"
#include "QuestFileOpening.h"
#include "QuestRecordsJson.h"
#include "TChangeIndexDialog.h"
#include "TLanternApplication.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TQuestHistory.h"
#include "TRecordPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

namespace {

// Builds small quests as JSON, imports them to files, opens them in windows of the frame and works
// them with keys, clicks and menu items. A test describes the outcome as a second JSON document
// and compares the bytes the window saves with what Expected makes of it, so a stray change
// elsewhere in the quest fails too. Message boxes and the clipboard carry over between tests, so
// init empties both. Within a test, Enter has to come before Keys, because the commands work on
// the list's current line.
constexpr int Items = 1, NPCs = 4, Flags = 10;

QJsonObject Sub(qint64 number, int kind, qint64 index) {
    return {
        {"Not", 0}, {"SectNumber", number}, {"SectKind", kind}, {"SectIndex", index}, {"Extra", 0}};
}

// A sub-record naming the record of that section code and Index.
QJsonObject Ref(int code, qint64 index) {
    // The code here is not the page number of the constants above: Items are 0 on page 1, NPCs 3
    // on page 4, Flags 9 on page 10. SectNumber packs the code above the low byte of the Index, so
    // Ref(9, 7) gives 0x0907 and an expected reference changes in two fields when its record is
    // renumbered.
    return Sub(code << 8 | (index & 0xFF), code, index);
}

QJsonObject Code(int type, const QList<QJsonObject>& subs) {
    QJsonArray all;
    for (const QJsonObject& sub : subs)
        all.append(sub);
    // The record has five sub-record slots, so unused ones are filled with zeros, while SubCount
    // keeps the number really passed in.
    while (all.size() < 5)
        all.append(Sub(0, 0, 0));
    return {{"RecordType", type},
            {"SubCount", static_cast<int>(subs.size())},
            {"SubRecords", all},
            {"MsgID", 65535},
            {"Unknown4", 0}};
}

// Gives a complete record to vary, so tests set just the fields they care about; the fixture's
// section must hold at least one record.
QJsonObject First(const char* section) {
    return QuestFiles::Fixture()[QString::fromLatin1(section)].toArray()[0].toObject();
}

// Takes the record by value, so the caller's copy keeps its old field and calls can be nested.
QJsonObject With(QJsonObject record, const char* field, qint64 value) {
    record[QString::fromLatin1(field)] = value;
    return record;
}

// The face tells apart NPCs that share an Index: after a paste it shows which record was
// renumbered and which was there before.
QJsonObject Npc(int index, int face = 3) {
    return With(With(First("NPCs"), "Index", index), "Face", face);
}

// A section given here replaces the whole array in the empty quest; sections not given stay as
// QuestFiles::Empty has them. Name must be set, since Open derives the file name from it.
QJsonObject Document(const QString& name, const QJsonObject& sections) {
    QJsonObject document = QuestFiles::Empty();
    document[QStringLiteral("Name")] = name;
    for (auto it = sections.begin(); it != sections.end(); ++it)
        document[it.key()] = it.value();
    return document;
}

// The guard NPC 5 with the State and the Item his Codes use; NPC 6 and
// Location 17 on another Code.
QJsonObject Source() {
    return Document(
        QStringLiteral("A0A00Y07"),
        {{"Items", QJsonArray{With(First("Items"), "Index", 1)}},
         {"NPCs", QJsonArray{Npc(5), Npc(6, 4)}},
         {"Locations", QJsonArray{First("Locations")}},
         {"Flags", QJsonArray{With(First("Flags"), "Index", 7)}},
         {"Codes", QJsonArray{Code(3, {Ref(3, 5), Ref(9, 7)}), Code(4, {Ref(0, 1), Ref(3, 5)}),
                              Code(5, {Ref(4, 17), Ref(3, 6)})}}});
}

// Another quest that has an NPC 5 of its own.
QJsonObject Target() {
    // Face 9 marks this NPC as the target's own, against face 3 of the guard who is pasted beside
    // him.
    return Document(QStringLiteral("A0A00Y08"), {{"NPCs", QJsonArray{Npc(5, 9)}}});
}

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row where a _data slot
// supplies rows. QObject has to stay the first base class for moc.
class QuestRecordsTest : public QObject, private TFrameFixture {
    Q_OBJECT

  private:
    // An import that fails gives an empty path instead of stopping the test, so callers check the
    // window they get from Open.
    QString PutQuest(const QString& name, const QJsonObject& document) {
        const QString path = PathOf(name);
        return QuestFiles::Import(document, path) ? path : QString();
    }

    // Naming the file after the quest lets Source and Target lie side by side as two files, open
    // at the same time.
    TChildForm* Open(const QJsonObject& document) {
        const QString path = PutQuest(
            document[QStringLiteral("Name")].toString() + QStringLiteral(".qbn"), document);
        return OpenThroughFrame(path);
    }

    static TListBox* List(TChildForm* window, int section) {
        return window->RecordPage(section)->List();
    }

    // The page's tab, then its line, as a user starts.
    static void Enter(TChildForm* window, int section, int line = 0) {
        QTabWidget* pages = window->Pages();
        User::ClickTab(pages, pages->tabText(pages->indexOf(window->RecordPage(section))));
        User::ClickLine(List(window, section), line);
    }

    // The key goes to the section's list, not to a field, which is what makes Ctrl+C and Ctrl+V
    // mean records here; fieldsKeepTheirKeys covers the other case.
    static void Keys(TChildForm* window, int section, Qt::Key key,
                     Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(List(window, section), key, modifiers);
    }

    // Looks the item up by object name, so a changed menu text does not break the lookup; the
    // result is null when there is no such item.
    static QAction* EditItem(TChildForm* window, const char* name) {
        return window->History()->EditMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Saves the window's quest where it came from; the bytes on disk.
    QByteArray Saved(TChildForm* window) {
        // A failed save gives empty bytes, so the comparison that follows fails instead of reading
        // a stale file.
        if (!window->SaveQuest())
            return {};
        return QuestFiles::Read(QString::fromStdString(window->FileName()));
    }

    // Replaces whatever the clipboard held, including the records format of an earlier Copy, so a
    // paste after this has the text alone to work from.
    static void PutOnClipboard(const QString& text) { QApplication::clipboard()->setText(text); }

  private slots:
    void init() {
        QVERIFY(StartFrame([](TMainForm& frame) { InstallQuestFileOpening(frame); }));
        // Tests count the boxes or expect none, and a paste must not find records that an earlier
        // test copied.
        Boxes->Shown.clear();
        QApplication::clipboard()->clear();
    }
    void cleanup() { StopFrame(); }

    void editMenuItems() {
        TChildForm* window = Open(Source());
        QVERIFY(window);
        const struct {
            const char* Name;
            const char* Text;
            const char* Keys;
        } items[] = {
            {"MenuItemCopyRecord", "&Copy Record", "Ctrl+C"},
            {"MenuItemCopyWithReferences", "Copy &with References", "Ctrl+Shift+C"},
            {"MenuItemPasteRecords", "&Paste Records", "Ctrl+V"},
            {"MenuItemDuplicateRecord", "&Duplicate Record", "Ctrl+D"},
            {"MenuItemChangeIndex", "Change &Index...", ""},
        };
        for (const auto& item : items) {
            QAction* action = EditItem(window, item.Name);
            // Stops here with the item's name when it is missing, before the pointer is used.
            QVERIFY2(action, item.Name);
            QCOMPARE(action->text(), QString::fromLatin1(item.Text));
            QCOMPARE(action->shortcut().toString(), QString::fromLatin1(item.Keys));
        }
    }

    // Copied in one window, pasted in another: an NPC alone, or with the
    // Codes that use him and what they name. The pasted NPC 5 meets the
    // target's own and becomes 6; the pasted Codes follow him.
    void copyAndPasteBetweenWindows_data() {
        // The column names must match the names the test fetches with QFETCH.
        QTest::addColumn<bool>("withReferences");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject target = Target();
        // The copy lands before the current line, so the new NPC 6 stands ahead of the target's
        // NPC 5.
        QTest::newRow("Copy Record")
            << false
            << Document(QStringLiteral("A0A00Y08"), {{"NPCs", QJsonArray{Npc(6), Npc(5, 9)}}});
        // Five records travel: the NPC, the two Codes that use him, and the Item and State those
        // name. The third Code uses NPC 6 and stays behind with its Location. Item 1 and State 7
        // keep their Index because the target has neither, while Ref(3, 5) becomes Ref(3, 6) in
        // both Codes.
        QTest::newRow("Copy with References")
            << true
            << Document(QStringLiteral("A0A00Y08"),
                        {{"Items", QJsonArray{With(First("Items"), "Index", 1)}},
                         {"NPCs", QJsonArray{Npc(6), Npc(5, 9)}},
                         {"Flags", QJsonArray{With(First("Flags"), "Index", 7)}},
                         {"Codes", QJsonArray{Code(3, {Ref(3, 6), Ref(9, 7)}),
                                              Code(4, {Ref(0, 1), Ref(3, 6)})}}});
    }
    void copyAndPasteBetweenWindows() {
        QFETCH(bool, withReferences);
        QFETCH(QJsonObject, expected);
        TChildForm* source = Open(Source());
        QVERIFY(source);
        Enter(source, NPCs);
        Keys(source, NPCs, Qt::Key_C,
             withReferences ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // Copy offers both the program's own format and marked text; the text is what lets records
        // pass through an editor.
        QVERIFY(data->hasFormat(QString::fromLatin1(RecordsMimeType)));
        QVERIFY(data->text().contains(QLatin1String(RecordsMarker)));
        QVERIFY(!source->Modified());

        QPointer<TChildForm> target = Open(Target());
        QVERIFY(target && target != source);
        // Has to be read now, because Saved writes over this same file and the undo check needs
        // the original bytes.
        const QByteArray before = QuestFiles::Read(QString::fromStdString(target->FileName()));
        Enter(target, NPCs);
        Keys(target, NPCs, Qt::Key_V);
        QVERIFY(Boxes->Shown.empty());
        QVERIFY(target->Modified());
        // The first pasted NPC is the current line, its fields on show.
        QCOMPARE(List(target, NPCs)->SelectedLine(), 0);
        QCOMPARE(User::HexText(Field<QWidget>(target, "NPCIndexEdit")), QStringLiteral("0006"));
        QCOMPARE(Saved(target), Expected(expected));

        // One step takes it all back.
        QCOMPARE(target->History()->UndoItem()->text(),
                 withReferences ? QStringLiteral("&Undo Paste 5 records")
                                : QStringLiteral("&Undo Paste 1 record"));
        // The target has been saved since the paste, so this also shows that saving keeps the undo
        // steps.
        Keys(target, NPCs, Qt::Key_Z);
        QCOMPARE(Saved(target), before);
        // One record and the list's extra line for a new one.
        QCOMPARE(List(target, NPCs)->LineCount(), 2);
    }

    // Within the window the records came from, and as JSON written in an
    // editor (text only, no records format).
    void pasteIntoTheSameWindowAndFromText() {
        TChildForm* window = Open(Source());
        QVERIFY(window);
        Enter(window, NPCs, 1);
        Keys(window, NPCs, Qt::Key_C);
        Keys(window, NPCs, Qt::Key_V);
        QJsonObject expected = Source();
        // The copy of NPC 6 takes Index 7, as 5 and 6 are in use, and goes in before the line it
        // was copied from. Face 4 identifies it.
        expected[QStringLiteral("NPCs")] = QJsonArray{Npc(5), Npc(7, 4), Npc(6, 4)};
        QCOMPARE(Saved(window), Expected(expected));

        PutOnClipboard(QStringLiteral(R"({ "Version": 1, "Content": "Lantern quest records",
              "Flags": [ { "Index": 7, "IsGlobal": 1, "GlobalRef": 2, "Hash": 3 } ] })"));
        Enter(window, Flags);
        Keys(window, Flags, Qt::Key_V);
        QVERIFY(Boxes->Shown.empty());
        // State 7 exists, so the pasted one becomes 8 and stands first. The Codes keep naming 7:
        // references already in the quest do not follow a pasted record. The NPC pasted earlier is
        // still part of the expected quest.
        expected[QStringLiteral("Flags")] =
            QJsonArray{QJsonObject{{"Index", 8}, {"IsGlobal", 1}, {"GlobalRef", 2}, {"Hash", 3}},
                       With(First("Flags"), "Index", 7)};
        QCOMPARE(Saved(window), Expected(expected));
    }

    // Shift selects more lines for Copy; the fields, Delete and Duplicate
    // stay with the current line.
    void extendedSelection() {
        TChildForm* window = Open(Source());
        QVERIFY(window);
        Enter(window, NPCs);
        Keys(window, NPCs, Qt::Key_Down, Qt::ShiftModifier);
        // Both lines are selected, yet the second is current, and the steps below depend on that
        // difference.
        QCOMPARE(List(window, NPCs)->SelectedLines(), (std::vector<int>{0, 1}));
        QCOMPARE(List(window, NPCs)->SelectedLine(), 1);
        QCOMPARE(User::HexText(Field<QWidget>(window, "NPCIndexEdit")), QStringLiteral("0006"));

        // Duplicate takes the current record alone, to just after it; the
        // copy is current.
        Keys(window, NPCs, Qt::Key_D);
        QCOMPARE(List(window, NPCs)->SelectedLine(), 2);
        QCOMPARE(window->History()->UndoItem()->text(), QStringLiteral("&Undo Duplicate NPC 2"));
        QJsonObject expected = Source();
        expected[QStringLiteral("NPCs")] = QJsonArray{Npc(5), Npc(6, 4), Npc(7, 4)};
        QCOMPARE(Saved(window), Expected(expected));

        // Ctrl+click adds a line; Delete takes the current one alone.
        QTest::mouseClick(
            List(window, NPCs)->viewport(), Qt::LeftButton, Qt::ControlModifier,
            List(window, NPCs)->visualRect(List(window, NPCs)->model()->index(0, 0)).center());
        QCOMPARE(List(window, NPCs)->SelectedLines(), (std::vector<int>{0, 2}));
        QCOMPARE(User::HexText(Field<QWidget>(window, "NPCIndexEdit")), QStringLiteral("0005"));
        QTest::keyClick(List(window, NPCs), Qt::Key_Delete);
        // The Codes stay as in Source: deleting NPC 5 leaves their references to him in place.
        expected[QStringLiteral("NPCs")] = QJsonArray{Npc(6, 4), Npc(7, 4)};
        QCOMPARE(Saved(window), Expected(expected));

        // Undo of the Delete, then of the Duplicate.
        Keys(window, NPCs, Qt::Key_Z);
        Keys(window, NPCs, Qt::Key_Z);
        QCOMPARE(Saved(window), Expected(Source()));
    }

    // In a hex field Ctrl+C and Ctrl+V are the field's.
    void fieldsKeepTheirKeys() {
        TChildForm* window = Open(Source());
        QVERIFY(window);
        Enter(window, NPCs);
        auto* face = Field<QWidget>(window, "NPCFaceEdit");
        QTest::mouseClick(face, Qt::LeftButton);
        QTest::keyClick(face, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(face, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!QApplication::clipboard()->mimeData()->hasFormat(
            QString::fromLatin1(RecordsMimeType)));
        // The field copies its own text, prefix included: face 3 as two hex digits.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0x 03"));

        // Puts real records on the clipboard, so that a Ctrl+V reaching the window instead of the
        // field would add an NPC and show up in the count below.
        Keys(window, NPCs, Qt::Key_C);
        QTest::mouseClick(face, Qt::LeftButton);
        QTest::keyClick(face, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window->QBNFile()->Section(NPCs)->Count(), 2u);
        QVERIFY(!window->Modified());
    }

    // An empty box text marks the row where the change is expected to succeed; the test branches
    // on it.
    void changeIndex_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("box");
        QTest::newRow("a free Index") << "0009"
                                      << "";
        QTest::newRow("one in use") << "0006"
                                    << "Index 0x0006 is already used by NPC 2.";
    }
    void changeIndex() {
        QFETCH(QString, digits);
        QFETCH(QString, box);
        TChildForm* window = Open(Source());
        QVERIFY(window);
        Enter(window, NPCs);
        QString shown;
        // Must be set before the menu item is triggered, since the dialog is answered during that
        // call. Another kind of dialog is rejected and leaves shown empty, which fails the check
        // after the trigger. The lambda holds references to locals, so it is good only while this
        // method runs.
        Runner->Answer = [&](QDialog& dialog) {
            auto* asked = qobject_cast<TChangeIndexDialog*>(&dialog);
            if (!asked)
                return int(QDialog::Rejected);
            shown = User::HexText(asked->IndexEdit());
            User::TypeHex(asked->IndexEdit(), digits);
            return int(QDialog::Accepted);
        };
        EditItem(window, "MenuItemChangeIndex")->trigger();
        // The dialog starts from the current record's Index.
        QCOMPARE(shown, QStringLiteral("0005"));
        if (!box.isEmpty()) {
            QCOMPARE(Boxes->Shown.size(), std::size_t(1));
            // The box names the holder by its place in the list: Index 6 belongs to the second
            // NPC.
            QCOMPARE(QString::fromStdString(Boxes->Shown[0].Text), box);
            QCOMPARE(Boxes->Shown[0].Caption, std::string("Change Index"));
            QVERIFY(!window->Modified());
            return;
        }
        QJsonObject expected = Source();
        expected[QStringLiteral("NPCs")] = QJsonArray{Npc(9), Npc(6, 4)};
        // Renumbering rewrites the references as well: Ref(3, 5) becomes Ref(3, 9) in two Codes,
        // its packed number going from 0x0305 to 0x0309. The third Code names NPC 6 and stays as
        // it was.
        expected[QStringLiteral("Codes")] =
            QJsonArray{Code(3, {Ref(3, 9), Ref(9, 7)}), Code(4, {Ref(0, 1), Ref(3, 9)}),
                       Code(5, {Ref(4, 17), Ref(3, 6)})};
        QCOMPARE(Saved(window), Expected(expected));
        QCOMPARE(window->History()->UndoItem()->text(),
                 QStringLiteral("&Undo Change Index of NPC 1"));
        // The Used by of the NPC follows: both Codes still use him.
        Keys(window, NPCs, Qt::Key_Z);
        // A single undo brings back the NPC and both Codes, so the change and its references form
        // one step.
        QCOMPARE(Saved(window), Expected(Source()));
    }

    // Anything else on the clipboard is named and changes nothing.
    void badClipboard_data() {
        // Text that is JSON but breaks the format adds a second line with the path of the
        // offending value; plain text, or marked JSON without records, gets the first line alone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        QTest::newRow("empty") << ""
                               << "The clipboard holds no quest records.";
        QTest::newRow("plain text") << "guard NPC"
                                    << "The clipboard holds no quest records.";
        QTest::newRow("another JSON") << R"({"guard": 1})"
                                      << "The clipboard holds no quest records.\n$.guard: unknown "
                                         "field";
        QTest::newRow("records of no section")
            << R"({"Version": 1, "Content": "Lantern quest records"})"
            << "The clipboard holds no quest records.";
        QTest::newRow("a bad value")
            << R"({"Version": 1, "Content": "Lantern quest records", "Mobs": [{"Index": 300,
                 "NullShort": 0, "MobType": 1, "Unknown1": 1, "Hash": 0, "NullLong": 0}]})"
            << "The clipboard holds no quest records.\n$.Mobs[0].Index: out of range for its "
               "width: 300 is not within 0 to 255 (8-bit)";
    }
    void badClipboard() {
        QFETCH(QString, text);
        QFETCH(QString, box);
        TChildForm* window = Open(Target());
        QVERIFY(window);
        PutOnClipboard(text);
        Enter(window, NPCs);
        Keys(window, NPCs, Qt::Key_V);
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(Boxes->Shown[0].Text), box);
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Paste Records"));
        QVERIFY(!window->Modified());
        // A refused paste must not leave an empty step in the history either.
        QVERIFY(!window->History()->UndoItem()->isEnabled());
    }

    // A quest of 3440 Items has room for 7 more records of 2 bytes at most:
    // seven Items are refused before anything changes.
    void pastePastTheSizeLimit() {
        QJsonArray items;
        for (int k = 0; k < 3440; ++k)
            items.append(With(First("Items"), "Index", k));
        TChildForm* window = Open(Document(QStringLiteral("A0A00Y09"), {{"Items", items}}));
        QVERIFY(window);
        QJsonArray seven;
        for (int k = 0; k < 7; ++k)
            seven.append(With(First("Items"), "Index", k));
        // The marker and Version are what let plain text count as quest records; without them the
        // paste would be refused for another reason than its size.
        QJsonObject records{{"Version", 1}, {"Content", RecordsMarker}, {"Items", seven}};
        PutOnClipboard(QString::fromUtf8(QJsonDocument(records).toJson()));
        Enter(window, Items);
        Keys(window, Items, Qt::Key_V);
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        // The size named is that of the whole quest after the paste, 18 bytes over the limit.
        QCOMPARE(Boxes->Shown[0].Text,
                 std::string("Pasting 7 records would make the quest 65553 bytes long; a quest "
                             "file holds at most 65535."));
        QVERIFY(!window->Modified());
        // The 3440 Items and the line for a new record; none of the seven was added before the
        // refusal.
        QCOMPARE(List(window, Items)->LineCount(), 3441);
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, the moc output has to be included here,
// after the class.
LANTERN_GUI_TEST_MAIN(QuestRecordsTest)
#include "QuestRecordsTest.moc"
