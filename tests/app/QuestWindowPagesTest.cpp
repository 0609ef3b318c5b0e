// The quest window's record pages driven as a user drives them: entering
// pages, selecting lines, typing into fields, the page buttons and keys, the
// Codes page's rows; results checked in the widgets and in the files saved.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "CQBNFile.h"
#include "CQuestNameBox.h"
#include "Exception.h"
#include "TChildLabel.h"
#include "TGivenList.h"
#include "TGuildTypeList.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMaskEdit.h"
#include "TMsgSubRecord.h"
#include "TRecordPage.h"
#include "TTitlePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

// Drives one quest window with simulated clicks and keys and judges the outcome three ways: what
// the widgets show, which message boxes Boxes recorded, and which bytes a save wrote. init and
// cleanup surround every test, and OpenFixture has to succeed before Page, F, Enter or SaveAndRead
// can be used, because they all go through Window. A typical test enters a page, edits a field,
// presses OK and then compares SaveAndRead with Expected, so the wanted result is stated as an
// edited JSON document rather than as raw bytes. Functions ending in _data supply the rows for the
// test of the same name.
class QuestWindowPagesTest : public QObject, private TWindowFixture {
    Q_OBJECT

  private:
    QString PathOf(const QString& name) const { return Dir->filePath(name); }

    // The fixture quest, opened in a shown, active window.
    TChildForm* OpenFixture(const QJsonObject& document = QuestFiles::Fixture()) {
        // The base name matters beyond locating the file: tabsInOrder expects it as the window
        // title, and the quest name tests start from A0A00Y07 and expect single parts of it to
        // change.
        const QString path = PathOf(QStringLiteral("A0A00Y07.qbn"));
        // Failures are reported as nullptr because QVERIFY leaves the function with a plain
        // return, which a helper with a result cannot use. Callers wrap the call in QVERIFY
        // instead, so the test stops there and does not go on with a half-opened window.
        if (!QuestFiles::Import(document, path))
            return nullptr;
        Window = new TChildForm(Host.get());
        // The short circuit keeps the order: the window is shown first, and the quest is opened
        // only if that worked.
        if (!User::Show(Window) || !Window->OpenQuest(path.toStdString()))
            return nullptr;
        // The fixture's symbol table is warned about on opening.
        if (document[QStringLiteral("SymbolTableFlag")].toInt() == 1 &&
            (Boxes->Shown.size() != 1 ||
             Boxes->Shown[0].Text.find("Symbol Table") == std::string::npos))
            return nullptr;
        // Drops the symbol table warning just checked, so that later the list holds only boxes
        // caused by the test's own actions. Exact counts such as "one box after OK" would
        // otherwise be one too high.
        Boxes->Shown.clear();
        return Window;
    }

    // Takes a section number, which is not the tab position: Page(4) is the NPCs page although its
    // tab stands at index 2, and Page(9) is Codes at index 6.
    TRecordPage* Page(int section) const { return Window->RecordPage(section); }

    // Shows a page by its tab and clicks its first line, as a user starts.
    void Enter(int section) {
        // The tab is found by looking up the page widget and then its caption, so callers need to
        // know only the section number and a reordered tab row would not break them.
        User::ClickTab(Window->Pages(),
                       Window->Pages()->tabText(Window->Pages()->indexOf(Page(section))));
        // The click also leaves the focus on the list. tabOrder checks this, and
        // acceleratorsMoveTheFocus sends its key from there.
        User::ClickLine(Page(section)->List(), 0);
    }

    // For fields that are only typed into, read as hex digits or given the focus. Tests that need
    // members of a combo box, a label or a sub-record row call Field with that type instead.
    QWidget* F(const char* name) const { return Field<QWidget>(Window, name); }

    // Saves under the window's own file name and reads the file back.
    QByteArray SaveAndRead() {
        // The save has to come before the read. Asking the window for its file name, rather than
        // using PathOf again, means the bytes come from wherever the window believes it saved.
        Window->SaveQuest();
        return QuestFiles::Read(QString::fromStdString(Window->FileName()));
    }

    QByteArray Expected(const QJsonObject& document) {
        // A name of its own keeps this file apart from the opened quest. Both are produced inside
        // one QCOMPARE, whose arguments may be evaluated in either order, so neither may overwrite
        // the other.
        const QString path = PathOf(QStringLiteral("expected.qbn"));
        // The document goes through the same import that made the opened quest, so a difference
        // can come only from the window's editing or saving. A failed import gives an empty array.
        return QuestFiles::Import(document, path) ? QuestFiles::Read(path) : QByteArray();
    }

  private slots:
    // Qt Test calls this before each test function and again for each data row, so the seven rows
    // of insertAndDelete start from seven separate windows and no edit leaks from one row into the
    // next.
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void tabsInOrder() {
        QVERIFY(OpenFixture());
        QStringList tabs;
        for (int k = 0; k < Window->Pages()->count(); ++k)
            tabs << Window->Pages()->tabText(k);
        QCOMPARE(tabs, QStringList({QStringLiteral("Quest Name"), QStringLiteral("Items"),
                                    QStringLiteral("NPCs"), QStringLiteral("Locations"),
                                    QStringLiteral("Length"), QStringLiteral("Mobs"),
                                    QStringLiteral("Codes"), QStringLiteral("Flags")}));
        QCOMPARE(Window->Pages()->currentIndex(), 0);
        // The title is the file name without its extension: A0A00Y07.qbn gives A0A00Y07.
        QCOMPARE(Window->windowTitle(), QStringLiteral("A0A00Y07"));
    }

    // Every control carries its design name, once.
    void designNames() {
        QVERIFY(OpenFixture());
        // Other tests find their widgets by these names, so a renamed control shows up here by
        // name instead of as a null pointer elsewhere.
        const char* const names[] = {"QNSheet",
                                     "QuestNameBox",
                                     "ItemSheet",
                                     "ItemList",
                                     "ItemTitlePanel",
                                     "ItemAdd",
                                     "ItemDel",
                                     "ItemOK",
                                     "ItemCancel",
                                     "ItemIndexEdit",
                                     "ItemTypeEdit",
                                     "ItemMainTypeList",
                                     "ItemCategoryEdit",
                                     "ItemCategoryList1",
                                     "ItemSubCategoryEdit",
                                     "ItemHashEdit",
                                     "ItemNullBytesEdit",
                                     "ItemMsgID1Edit",
                                     "ItemMsgID2Edit",
                                     "NPCSheet",
                                     "NPCList",
                                     "NPCTitlePanel",
                                     "NPCAdd",
                                     "NPCDel",
                                     "NPCOK",
                                     "NPCCancel",
                                     "NPCIndexEdit",
                                     "NPCGenderEdit",
                                     "NPCFaceEdit",
                                     "NPCUnknownEdit",
                                     "NPCGroupEdit",
                                     "NPCHashEdit",
                                     "NPCNullBytesEdit",
                                     "NPCMsgID1Edit",
                                     "NPCMsgID2Edit",
                                     "LocSheet",
                                     "LocList",
                                     "LocTitlePanel",
                                     "LocAdd",
                                     "LocDel",
                                     "LocOK",
                                     "LocCancel",
                                     "LocIndexEdit",
                                     "LocNullShortEdit",
                                     "LocGeneralEdit",
                                     "LocSecondaryEdit",
                                     "LocSecondary",
                                     "LocTypeEdit",
                                     "LocUnknownEdit",
                                     "LocGarbageEdit",
                                     "LocHashEdit",
                                     "LocNullLongEdit",
                                     "LocMsgID1Edit",
                                     "LocMsgID2Edit",
                                     "LenSheet",
                                     "LenList",
                                     "LenTitlePanel",
                                     "LenAdd",
                                     "LenDel",
                                     "LenOK",
                                     "LenCancel",
                                     "LenIndexEdit",
                                     "LenUnknown1Edit",
                                     "LenUnknown2Edit",
                                     "LenTypeEdit",
                                     "LenMinimumEdit",
                                     "LenMaximumEdit",
                                     "LenNullLong1Edit",
                                     "LenNullLong2Edit",
                                     "LenLink1Edit",
                                     "LenLink2Edit",
                                     "LenHashEdit",
                                     "MobSheet",
                                     "MobList",
                                     "MobTitlePanel",
                                     "MobAdd",
                                     "MobDel",
                                     "MobOK",
                                     "MobCancel",
                                     "MobIndexEdit",
                                     "MobNullShortEdit",
                                     "MobMobTypeEdit",
                                     "MobUnknown1Edit",
                                     "MobHashEdit",
                                     "MobNullLongEdit",
                                     "CodeSheet",
                                     "CodeList",
                                     "CodeTitlePanel",
                                     "CodeAdd",
                                     "CodeDel",
                                     "CodeOK",
                                     "CodeCancel",
                                     "CodeRecordType",
                                     "CodeSubCount",
                                     "CodeSubRec1",
                                     "CodeSubRec2",
                                     "CodeSubRec3",
                                     "CodeSubRec4",
                                     "CodeSubRec5",
                                     "CodeMsgIDEdit",
                                     "CodeUnknown4",
                                     "CodeDescBox",
                                     "CodeDescription",
                                     "FlagSheet",
                                     "FlagList",
                                     "FlagTitlePanel",
                                     "FlagAdd",
                                     "FlagDel",
                                     "FlagOK",
                                     "FlagCancel",
                                     "FlagIndexEdit",
                                     "FlagIsGlobalEdit",
                                     "FlagGlobalRefEdit",
                                     "FlagHashEdit"};
        // findChildren searches all levels below the window. Comparing the count with exactly one
        // catches a missing control (0) as well as a duplicated name (2), and the name is passed
        // as the failure message.
        for (const char* name : names)
            QVERIFY2(Window->findChildren<QWidget*>(QString::fromLatin1(name)).size() == 1, name);
    }

    // Every label's letter leads to the field of its own row.
    void labelsFocusTheirField_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        // The captions keep their ampersand because QLabel::text returns it unprocessed. The last
        // two captions have no letter, so for them only the link between label and field is
        // tested.
        const char* rows[][2] = {
            {"Record &Index", "ItemIndexEdit"},
            {"&Type", "ItemTypeEdit"},
            {"&Category", "ItemCategoryEdit"},
            {"&Sub-Category", "ItemSubCategoryEdit"},
            {"Msg Variable &Hash", "ItemHashEdit"},
            {"&Null Bytes", "ItemNullBytesEdit"},
            {"Message ID #&1", "ItemMsgID1Edit"},
            {"Message ID #&2", "ItemMsgID2Edit"},
            {"&Gender", "NPCGenderEdit"},
            {"&Face", "NPCFaceEdit"},
            {"G&roup", "NPCGroupEdit"},
            {"&General Location", "LocGeneralEdit"},
            {"&2ndary Location", "LocSecondaryEdit"},
            {"G&arbage", "LocGarbageEdit"},
            {"Unknown &1", "LenUnknown1Edit"},
            {"Ma&ximum", "LenMaximumEdit"},
            {"&Link1", "LenLink1Edit"},
            {"&Mob Type", "MobMobTypeEdit"},
            {"Mob &Count ?", "MobUnknown1Edit"},
            {"Is &Flag Global ?", "FlagIsGlobalEdit"},
            {"Global &Reference", "FlagGlobalRefEdit"},
            {"Variable &Hash", "FlagHashEdit"},
            {"# of Subrecords", "CodeSubCount"},
            {"Record Type", "CodeRecordType"},
        };
        // Rows are named after the field, since the field names are unique in the window and a
        // failure then points at one control.
        for (const auto& row : rows)
            QTest::newRow(row[1]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void labelsFocusTheirField() {
        QFETCH(QString, label);
        QFETCH(QString, field);
        QVERIFY(OpenFixture());
        QWidget* target = Field<QWidget>(Window, field.toLatin1().constData());
        QVERIFY(target);
        // Climbs from the field to the record page around it. Limiting the search to that page
        // keeps a label with the same caption on another page from satisfying the test.
        QWidget* page = target->parentWidget();
        while (page && !qobject_cast<TRecordPage*>(page))
            page = page->parentWidget();
        // The climb ends with null if the field lies outside every record page.
        QVERIFY(page);
        bool found = false;
        // The buddy may be the field itself or a widget inside it, because some fields are
        // composed of several widgets and the focus belongs to an inner one.
        for (QLabel* caption : page->findChildren<QLabel*>())
            if (caption->text() == label && caption->buddy() &&
                (caption->buddy() == target || target->isAncestorOf(caption->buddy())))
                found = true;
        QVERIFY2(found, qPrintable(label));
    }

    // The first entry of each page fills its title and list and shows the
    // first record.
    void enteringAPageShowsItsRecords_data() {
        // Each row gives the section, the title and lines expected after entry, and one field with
        // its digits as a sample that the record really reached the fields.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("digits");
        QTest::newRow("Items") << 1 << "1 Item(s)" << QStringList{"Item #1", "<new>"}
                               << "ItemSubCategoryEdit"
                               << "0004";
        // The number in a line is not the position in the list: the single NPC appears as 258,
        // which is 0x0102 written in decimal, while the fields show their values in hex.
        QTest::newRow("NPCs") << 4 << "1 NPC(s)" << QStringList{"NPC #258", "<new>"}
                              << "NPCGroupEdit"
                              << "0607";
        // The same holds here: 12594 is 0x3132.
        QTest::newRow("Lengths") << 7 << "1 Length(s)" << QStringList{"Length #12594", "<new>"}
                                 << "LenMinimumEdit"
                                 << "36373839";
        QTest::newRow("Flags") << 10 << "1 Flag(s)" << QStringList{"Flag #256", "<new>"}
                               << "FlagGlobalRefEdit"
                               << "22";
    }
    void enteringAPageShowsItsRecords() {
        QFETCH(int, section);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QFETCH(QString, digits);
        QVERIFY(OpenFixture());
        // The title still begins with a question mark before the first entry. This proves that the
        // page is filled by Enter and not already when the quest is opened.
        QCOMPARE(Page(section)->Title()->text().startsWith(QLatin1Char('?')), true);
        Enter(section);
        QCOMPARE(Page(section)->Title()->text(), title);
        // LineCount includes the closing "<new>" line, so a section with one record has two lines.
        QStringList shown;
        for (int k = 0; k < Page(section)->List()->LineCount(); ++k)
            shown << Page(section)->List()->LineText(k);
        QCOMPARE(shown, lines);
        QCOMPARE(Page(section)->List()->SelectedLine(), 0);
        QCOMPARE(User::HexText(F(field.toLatin1().constData())), digits);
        // Filling the fields from a record must not count as the user's change. If it did, merely
        // visiting a page and leaving it would commit a record and mark the quest as modified.
        QVERIFY(!Page(section)->Changed);
        QVERIFY(!Window->Modified());
        QVERIFY(Boxes->Shown.empty());
    }

    // A typed change, OK, save: the file equals one made from the changed
    // document; the status bar was told at once. Text an input method commits
    // is typed the same way (through the key filter: lower case goes up).
    void typedChangeCommittedAndSaved_data() {
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("keys") << false;
        QTest::newRow("input method") << true;
    }
    void typedChangeCommittedAndSaved() {
        QFETCH(bool, inputMethod);
        QVERIFY(OpenFixture());
        Enter(1);
        if (inputMethod) {
            // The commit string goes in at the cursor, so Home is needed to have the four letters
            // cover the whole field from its first digit.
            QWidget* edit = F("ItemSubCategoryEdit");
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_Home);
            // Sent straight to the widget, this event carries text without any key press. The
            // lower-case "abcd" has to end up as the same 0xABCD that the typed row produces.
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("abcd"));
            QApplication::sendEvent(edit, &commit);
        } else {
            User::TypeHex(F("ItemSubCategoryEdit"), QStringLiteral("ABCD"));
        }
        // Two separate states are involved: typing marks the page as changed, and the quest counts
        // as modified only once OK has stored the record.
        QVERIFY(Page(1)->Changed);
        QVERIFY(!Window->Modified());
        // Taken after typing and just before the click, so that a higher count afterwards can come
        // only from OK.
        const int refreshes = Host->Refreshes;
        QTest::mouseClick(Page(1)->OKButton(), Qt::LeftButton);
        QVERIFY(Window->Modified());
        QVERIFY(!Page(1)->Changed);
        QVERIFY(Host->Refreshes > refreshes);
        QCOMPARE(SaveAndRead(), Expected(QuestFiles::WithField(QuestFiles::Fixture(), "Items", 0,
                                                               "SubCategory", 0xABCD)));
        // The comparison above has saved the quest, and saving clears the modified state.
        QVERIFY(!Window->Modified());
    }

    // The field goes from the stored 03 to 7F, and Cancel brings back 03. The page has to drop its
    // changed mark too, or leaving it would commit the discarded edit.
    void cancelShowsTheStoredRecord() {
        QVERIFY(OpenFixture());
        Enter(4);
        User::TypeHex(F("NPCFaceEdit"), QStringLiteral("7F"));
        QVERIFY(Page(4)->Changed);
        QTest::mouseClick(Page(4)->CancelButton(), Qt::LeftButton);
        QCOMPARE(User::HexText(F("NPCFaceEdit")), QStringLiteral("03"));
        QVERIFY(!Page(4)->Changed);
        QVERIFY(!Window->Modified());
    }

    // Insert and Delete by buttons and keys; the key decides, not the control
    // that has the focus, and modifiers do not matter.
    void insertAndDelete_data() {
        // The fixture has one item, and records is the count expected after the action, 2 or 0. It
        // is never 1, so a row whose action did nothing, for instance through a misspelt "how",
        // fails at the count.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("records");
        QTest::newRow("Insert button") << "insert-button" << 2;
        QTest::newRow("Delete button") << "delete-button" << 0;
        QTest::newRow("Insert key in list") << "insert-key" << 2;
        QTest::newRow("Delete key in list") << "delete-key" << 0;
        QTest::newRow("Ctrl+Delete in list") << "ctrl-delete" << 0;
        QTest::newRow("Shift+Delete in list") << "shift-delete" << 0;
        // The key is sent to the Delete button but must still insert.
        QTest::newRow("Insert key on Delete button") << "insert-on-delete" << 2;
    }
    void insertAndDelete() {
        QFETCH(QString, how);
        QFETCH(int, records);
        QVERIFY(OpenFixture());
        Enter(1);
        TRecordPage* page = Page(1);
        if (how == QLatin1String("insert-button"))
            QTest::mouseClick(page->InsertButton(), Qt::LeftButton);
        else if (how == QLatin1String("delete-button"))
            QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
        else if (how == QLatin1String("insert-key"))
            QTest::keyClick(page->List(), Qt::Key_Insert);
        else if (how == QLatin1String("delete-key"))
            QTest::keyClick(page->List(), Qt::Key_Delete);
        else if (how == QLatin1String("ctrl-delete"))
            QTest::keyClick(page->List(), Qt::Key_Delete, Qt::ControlModifier);
        else if (how == QLatin1String("shift-delete"))
            QTest::keyClick(page->List(), Qt::Key_Delete, Qt::ShiftModifier);
        else if (how == QLatin1String("insert-on-delete"))
            QTest::keyClick(page->DeleteButton(), Qt::Key_Insert);
        // The count is checked in the quest data, in the list and in the title, which could
        // otherwise drift apart. The list has one line more than there are records because of
        // "<new>".
        QCOMPARE(Window->QBNFile()->Section(1)->Count(), static_cast<std::uint32_t>(records));
        QCOMPARE(page->List()->LineCount(), records + 1);
        QCOMPARE(page->Title()->text(), QStringLiteral("%1 Item(s)").arg(records));
        QVERIFY(Window->Modified());

        QJsonObject expected = QuestFiles::Fixture();
        // toArray returns a copy, so the edited array has to be put back into the document
        // afterwards.
        QJsonArray items = expected[QStringLiteral("Items")].toArray();
        if (records == 0)
            items.removeAt(0);
        else // with the Index above the fixture item's 1
            items.insert(0, QJsonObject{{"Index", 2},
                                        {"Type", 0},
                                        {"Category", 0},
                                        {"SubCategory", 0},
                                        {"Hash", 0},
                                        {"NullBytes", 0},
                                        {"MsgID1", 0},
                                        {"MsgID2", 0}});
        // After an insertion the file is expected to hold the new record first, with Index 2 and
        // zeros elsewhere, and the fixture's item with Index 1 behind it.
        expected[QStringLiteral("Items")] = items;
        QCOMPARE(SaveAndRead(), Expected(expected));
    }

    // Selecting lines by mouse and keys shows their records; a record the
    // page cannot show is reported and the window goes on.
    void selectingLines() {
        QJsonObject document = QuestFiles::Fixture();
        QJsonArray items = document[QStringLiteral("Items")].toArray();
        // A copy of the first item differing only in Index and MsgID1. The message ID, 0777
        // against 0005, is what later tells which of the two records is on show.
        QJsonObject second = items[0].toObject();
        second[QStringLiteral("Index")] = 2;
        second[QStringLiteral("MsgID1")] = 0x0777;
        items.append(second);
        document[QStringLiteral("Items")] = items;
        QVERIFY(OpenFixture(document));
        Enter(1);
        User::ClickLine(Page(1)->List(), 1);
        QCOMPARE(Page(1)->List()->SelectedLine(), 1);
        QCOMPARE(User::HexText(F("ItemMsgID1Edit")), QStringLiteral("0777"));
        QTest::keyClick(Page(1)->List(), Qt::Key_Up);
        QCOMPARE(Page(1)->List()->SelectedLine(), 0);
        QCOMPARE(User::HexText(F("ItemMsgID1Edit")), QStringLiteral("0005"));
        // With two items the lines are 0, 1 and 2, so End lands on "<new>". That line shows zeros,
        // and selecting it inserts nothing, as the unmodified window confirms.
        QTest::keyClick(Page(1)->List(), Qt::Key_End);
        QCOMPARE(Page(1)->List()->SelectedLine(), 2);
        QCOMPARE(User::HexText(F("ItemMsgID1Edit")), QStringLiteral("0000"));
        QVERIFY(!Window->Modified());
        QVERIFY(Boxes->Shown.empty());

        // The fixture's second code has a type the code list does not know,
        // which the type list's catch-all line shows, and no sub-record: the
        // count is refused and the record reported.
        Enter(9);
        // The first code can be shown without complaint, so the boxes counted below belong to the
        // click on the second line.
        QVERIFY(Boxes->Shown.empty());
        User::ClickLine(Page(9)->List(), 1);
        QVERIFY(Field<QComboBox>(Window, "CodeRecordType")
                    ->currentText()
                    .endsWith(QStringLiteral(" (not in CodeList.dat)")));
        // One failed selection gives two boxes in this order: the count field warns about the
        // value 0, then the window reports the exception raised for the record.
        QCOMPARE(Boxes->Shown.size(), std::size_t(2));
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Bad Value"));
        QCOMPARE(Boxes->Shown[1].Caption, std::string("Lantern 95"));
        QCOMPARE(Boxes->Shown[1].Text,
                 std::string("EQBNUnexpected : Unknown Sub Record count : 0."));
        QVERIFY(Window->isVisible());
        // The selection stays on the line that failed and does not jump back to the previous
        // record.
        QCOMPARE(Page(9)->List()->SelectedLine(), 1);
    }

    // Leaving a page for another commits a changed record (auto-save is on
    // without an options object); focus going to another window does not.
    void leavingAPage() {
        QVERIFY(OpenFixture());
        Enter(10);
        User::TypeHex(F("FlagIsGlobalEdit"), QStringLiteral("00"));
        QVERIFY(Page(10)->Changed);

        // Showing the second window takes the focus away and showing the first brings it back, and
        // the edit has to survive both moves uncommitted. Being a local, it is destroyed before
        // cleanup runs, while the host it was given still exists.
        TChildForm other(Host.get());
        QVERIFY(User::Show(&other));
        QVERIFY(User::Show(Window));
        QVERIFY(Page(10)->Changed);
        QVERIFY(!Window->Modified());

        // OK is not pressed here. Moving to the Mobs page alone has to store the flag, and the
        // title checked below shows that the new page was filled in the same step.
        Enter(8);
        QVERIFY(!Page(10)->Changed);
        QVERIFY(Window->Modified());
        QCOMPARE(Page(8)->Title()->text(), QStringLiteral("1 Mobs(s)"));
        QCOMPARE(SaveAndRead(),
                 Expected(QuestFiles::WithField(QuestFiles::Fixture(), "Flags", 0, "IsGlobal", 0)));
    }

    // The sub-record count shows that many rows; outside 1..5 it warns and
    // becomes 5.
    void subRecordRows_data() {
        // The values cover both ends of the accepted range, 1 and 5, one in the middle, and the
        // nearest values outside, 0 and 6. For the refused ones, rows holds the count after
        // correction.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("warned");
        QTest::newRow("1") << "0001" << 1 << false;
        QTest::newRow("3") << "0003" << 3 << false;
        QTest::newRow("5") << "0005" << 5 << false;
        QTest::newRow("0") << "0000" << 5 << true;
        QTest::newRow("6") << "0006" << 5 << true;
    }
    void subRecordRows() {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(bool, warned);
        QVERIFY(OpenFixture());
        Enter(9);
        User::TypeHex(F("CodeSubCount"), typed);
        // All five rows are visited, so surplus rows must be hidden as well as needed ones shown:
        // with 3 typed, rows 1 to 3 are visible and 4 and 5 are not.
        for (int k = 1; k <= 5; ++k) {
            QWidget* row =
                Field<QWidget>(Window, qPrintable(QStringLiteral("CodeSubRec%1").arg(k)));
            QCOMPARE(row->isVisible(), k <= rows);
        }
        // The correction is written back into the field, so 0000 and 0006 both read 0005
        // afterwards and the digits agree with the rows on show.
        QCOMPARE(User::HexText(F("CodeSubCount")), warned ? QStringLiteral("0005") : typed);
        // The exact count also requires that the warning comes once for the whole entry and not
        // again for the program's own correction.
        QCOMPARE(Boxes->Shown.size(), std::size_t(warned ? 1 : 0));
        if (warned) {
            QCOMPARE(Boxes->Shown[0].Caption, std::string("Bad Value"));
            QCOMPARE(Boxes->Shown[0].Text,
                     std::string("Sub-record count must be\nmore than Zero and\nless than Six."));
        }
        // The warning's own reset of the count is the program's change.
        QCOMPARE(Page(9)->Changed, !warned);
    }

    // Picking a type presets the count, the rows and the description; OK
    // stores the presets with the record.
    void pickingACodeType() {
        QVERIFY(OpenFixture());
        Enter(9);
        auto* types = Field<QComboBox>(Window, "CodeRecordType");
        auto* description = Field<QLabel>(Window, "CodeDescription");
        // The lookups are checked here because both pointers are used directly below.
        QVERIFY(types && description);
        // Type 03 is the fourth entry; the next one is 04 with five sub-records.
        QTest::keyClick(types, Qt::Key_Down);
        // The record itself has two sub-records, so 0005 can only come from the newly picked type.
        QCOMPARE(User::HexText(F("CodeSubCount")), QStringLiteral("0005"));
        QVERIFY2(description->text().contains(QStringLiteral("Gives the player up to four items")),
                 qPrintable(description->text()));
        for (int k = 1; k <= 5; ++k)
            QVERIFY(Field<QWidget>(Window, qPrintable(QStringLiteral("CodeSubRec%1").arg(k)))
                        ->isVisible());
        // Going back to type 03 has to shrink the count from 5 to 2 and hide row 3 again. The page
        // still counts as changed, although the type is the original one once more.
        QTest::keyClick(types, Qt::Key_Up);
        QCOMPARE(User::HexText(F("CodeSubCount")), QStringLiteral("0002"));
        QVERIFY(!Field<QWidget>(Window, "CodeSubRec3")->isVisible());
        QVERIFY(Page(9)->Changed);
        QVERIFY(Boxes->Shown.empty());
    }

    // Any part of the name changed by the user changes the caption at once,
    // and nothing is modified.
    void questNameChangesCaptionOnly_data() {
        // An empty caption stands for "anything but the original name", used where the row does
        // not fix which guild and type comes next.
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("caption");
        QTest::newRow("guild/type") << "GuildTypeBox"
                                    << "";
        // One step down in this list turns the Y into an L and leaves the rest of the name alone.
        QTest::newRow("given") << "GivenBox"
                               << "A0A00L07";
        QTest::newRow("number") << "QuestNumberEdit"
                                << "A0A00Y42";
    }
    void questNameChangesCaptionOnly() {
        QFETCH(QString, part);
        QFETCH(QString, caption);
        QVERIFY(OpenFixture());
        // The count must be the same at the end: a new caption is not a change of the quest and
        // gives the host nothing to refresh.
        const int refreshes = Host->Refreshes;
        TQuestNameBox* box = Window->QuestNameBox();
        if (part == QLatin1String("GuildTypeBox")) {
            QTest::keyClick(box->GuildTypeBox, Qt::Key_Down);
        } else if (part == QLatin1String("GivenBox")) {
            QTest::keyClick(box->GivenBox, Qt::Key_Down);
        } else {
            QTest::mouseClick(box->QuestNumberEdit, Qt::LeftButton);
            // Home places the cursor before the first digit, so typing 42 covers both digits and
            // turns 07 into 42.
            QTest::keyClick(box->QuestNumberEdit, Qt::Key_Home);
            QTest::keyClicks(box->QuestNumberEdit, QStringLiteral("42"));
        }
        if (caption.isEmpty())
            QVERIFY(box->QuestName() != QStringLiteral("A0A00Y07"));
        else
            QCOMPARE(box->QuestName(), caption);
        // Compared with the box and not with a literal, so this also checks the guild/type row,
        // which has no fixed caption.
        QCOMPARE(Window->windowTitle(), box->QuestName());
        QVERIFY(!Window->Modified());
        QCOMPARE(Host->Refreshes, refreshes);
    }

    // A label's letter, typed with Alt, puts the focus into its own field.
    void acceleratorsMoveTheFocus_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("field");
        // Letters repeat between pages, H marking a hash field on Items and on Flags alike, so the
        // section is entered first and the letter has to reach the field of the page on show.
        QTest::newRow("Items, Alt+H") << 1 << int(Qt::Key_H) << "ItemHashEdit";
        QTest::newRow("Items, Alt+2") << 1 << int(Qt::Key_2) << "ItemMsgID2Edit";
        QTest::newRow("NPCs, Alt+R") << 4 << int(Qt::Key_R) << "NPCGroupEdit";
        QTest::newRow("Lengths, Alt+X") << 7 << int(Qt::Key_X) << "LenMaximumEdit";
        QTest::newRow("Flags, Alt+F") << 10 << int(Qt::Key_F) << "FlagIsGlobalEdit";
    }
    void acceleratorsMoveTheFocus() {
        QFETCH(int, section);
        QFETCH(int, key);
        QFETCH(QString, field);
        QVERIFY(OpenFixture());
        Enter(section);
        // The key goes to whatever widget has the focus, as a real key press would. After Enter
        // that is the page's list.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::AltModifier);
        QWidget* target = F(field.toLatin1().constData());
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        // The focus may rest on a widget inside a composed field, which counts as reaching that
        // field.
        QVERIFY2(focused == target || target->isAncestorOf(focused),
                 qPrintable(focused->objectName()));
    }

    // Tab goes from the list through the fields to OK and Cancel.
    void tabOrder() {
        QVERIFY(OpenFixture());
        Enter(10);
        QCOMPARE(QApplication::focusWidget(), Page(10)->List());
        QTest::keyClick(Page(10)->List(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), F("FlagIndexEdit"));
        // Moves the focus directly to the last field, so the test covers the joins at the two
        // ends: list to first field, last field to OK, and OK to Cancel.
        F("FlagHashEdit")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Page(10)->OKButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Page(10)->CancelButton());
    }

    // Picking entries of value lists and linked lists is a change of the
    // record; OK stores the picked codes.
    void pickingListEntries() {
        QVERIFY(OpenFixture());
        Enter(1);
        auto* mainType = Field<QComboBox>(Window, "ItemMainTypeList");
        // Fixes the starting entry, since one step up gives type 01 only from there.
        QCOMPARE(mainType->currentText(), QStringLiteral("Gold Reward"));
        QTest::keyClick(mainType, Qt::Key_Up);
        // The list and the hex field show the same value, so picking an entry has to rewrite the
        // digits as well.
        QCOMPARE(User::HexText(F("ItemTypeEdit")), QStringLiteral("01"));
        QVERIFY(Page(1)->Changed);
        QTest::mouseClick(Page(1)->OKButton(), Qt::LeftButton);

        // The item was stored by OK before this page change, so the test does not depend on the
        // automatic commit that leavingAPage covers.
        Enter(4);
        auto* gender = Field<QComboBox>(Window, "NPCGenderEdit");
        QCOMPARE(gender->currentText(), QStringLiteral("Female, 0x01"));
        // The entry after Female, 0x01, stands for 0xFF, as the expected document below states.
        // What is stored is the entry's code and not its position in the list.
        QTest::keyClick(gender, Qt::Key_Down);
        QVERIFY(Page(4)->Changed);
        QTest::mouseClick(Page(4)->OKButton(), Qt::LeftButton);
        QVERIFY(!Page(4)->Changed);

        QJsonObject expected = QuestFiles::WithField(QuestFiles::Fixture(), "Items", 0, "Type", 1);
        // The second change is applied to the result of the first, so a single save is checked for
        // both commits.
        expected = QuestFiles::WithField(expected, "NPCs", 0, "Gender", 0xFF);
        QCOMPARE(SaveAndRead(), Expected(expected));
    }

    // A click on a line of a page not entered yet (the focus on the tabs)
    // enters the page first, then selects the line.
    void clickOnALineFromTheTabs() {
        QVERIFY(OpenFixture());
        // The user tabs onto the tabs and walks them with the arrow keys.
        QTabBar* tabs = Window->Pages()->tabBar();
        tabs->setFocus(Qt::TabFocusReason);
        // The walk starts at the first tab, and Codes is the seventh, so six presses reach it. The
        // tabs keep the focus throughout, which is what leaves the page not yet entered.
        while (Window->Pages()->currentWidget() != Page(9))
            QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), tabs);
        TListBox* list = Page(9)->List();
        // An empty list confirms the starting point: the page is visible but has not been filled.
        QCOMPARE(list->LineCount(), 0);
        // Where the second line will be once the page is filled.
        const QPoint second(10, list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) * 3 / 2
                                                            : list->fontMetrics().height() * 3 / 2);
        // With no lines yet, sizeHintForRow returns -1, so the font height stands in for the row
        // height. One and a half rows down is the middle of the second line: with rows of 16
        // pixels, y is 24, inside 16 to 31. The event goes to the viewport because that is where
        // an item view receives its mouse events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        // Two codes and "<new>". The list was empty when the click was sent, so the page has to be
        // filled before the position is turned into a line.
        QCOMPARE(list->LineCount(), 3);
        QCOMPARE(Page(9)->Title()->text(), QStringLiteral("2 Code(s)"));
        // The second code has no sub-record: selecting it was attempted, and
        // reported.
        QCOMPARE(list->SelectedLine(), 1);
        QCOMPARE(Boxes->Shown.size(), std::size_t(2));
        QCOMPARE(Boxes->Shown[1].Text,
                 std::string("EQBNUnexpected : Unknown Sub Record count : 0."));
    }

    // The Codes page: sub-record rows typed and ticked, OK, saved.
    void codeRecordEdited() {
        QVERIFY(OpenFixture());
        Enter(9);
        QCOMPARE(Field<QComboBox>(Window, "CodeRecordType")->currentText().left(4),
                 QStringLiteral("0x03"));
        // Together with row 3 being hidden, this confirms that the record starts with two
        // sub-records, so the second row edited below belongs to the stored data.
        QVERIFY(Field<QWidget>(Window, "CodeSubRec2")->isVisible());
        QVERIFY(!Field<QWidget>(Window, "CodeSubRec3")->isVisible());
        // The widgets are numbered from 1 and the JSON array from 0, so CodeSubRec2 corresponds to
        // subs[1] in the expected document.
        auto* second = Field<TMsgSubRecord>(Window, "CodeSubRec2");
        QCOMPARE(second->TypeLabel->text(), QStringLiteral("Constant"));
        QTest::mouseClick(second->NotCheckBox, Qt::LeftButton);
        // The field takes eight digits. 0000002A is 42, the 0x2A given as SectIndex below.
        User::TypeHex(second->IndexEdit, QStringLiteral("0000002A"));
        User::TypeHex(F("CodeMsgIDEdit"), QStringLiteral("4321"));
        // A single OK has to gather the ticked box, the row's index and the message ID into the
        // one record.
        QTest::mouseClick(Page(9)->OKButton(), Qt::LeftButton);
        QVERIFY(Window->Modified());

        QJsonObject expected = QuestFiles::Fixture();
        QJsonArray codes = expected[QStringLiteral("Codes")].toArray();
        QJsonObject code = codes[0].toObject();
        QJsonArray subs = code[QStringLiteral("SubRecords")].toArray();
        QJsonObject sub = subs[1].toObject();
        sub[QStringLiteral("Not")] = 1;
        sub[QStringLiteral("SectIndex")] = 0x2A;
        subs[1] = sub;
        // Reading a nested JSON value gives a copy, so the changes are put back from the inside
        // outwards: sub-record, array, code, codes, document. Leaving out one step would lose the
        // edit from the expected file.
        code[QStringLiteral("SubRecords")] = subs;
        code[QStringLiteral("MsgID")] = 0x4321;
        codes[0] = code;
        expected[QStringLiteral("Codes")] = codes;
        QCOMPARE(SaveAndRead(), Expected(expected));
    }

    // A type without sub-records cannot be shown with any row: the count is
    // refused and all five rows stay, none preset by the type.
    void codeTypeWithoutSubRecords() {
        // Deleted with its contents when the test returns, so the replacement list does not
        // outlast it.
        QTemporaryDir data;
        QFile list(data.filePath(QStringLiteral("CodeList.dat")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // Each line starts with the type and its number of sub-records. Type 03 matches the
        // fixture's first code and comes first, so one step down from it reaches the type with a
        // count of 0.
        list.write("03\t2\t9\t0\t2\t2\t2\titem taken | Set when taken. |\n"
                   "20\t0\t0\t0\t0\t0\t0\tnothing | Has no sub-records. |\n");
        // Closing flushes the buffered text to disk, so that the code list reads both lines.
        list.close();
        // Replaced before OpenFixture builds the window, so the page works with this list from the
        // start.
        Host->Codes = std::make_unique<TCodeList>(QFile::encodeName(list.fileName()).toStdString());
        QVERIFY(OpenFixture());
        Enter(9);
        // Leaves only the boxes that picking the type causes.
        Boxes->Shown.clear();
        auto* types = Field<QComboBox>(Window, "CodeRecordType");
        QTest::keyClick(types, Qt::Key_Down);
        QVERIFY(types->currentText().contains(QStringLiteral("nothing")));
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Bad Value"));
        QCOMPARE(User::HexText(F("CodeSubCount")), QStringLiteral("0005"));
        for (int k = 1; k <= 5; ++k)
            QVERIFY(Field<QWidget>(Window, qPrintable(QStringLiteral("CodeSubRec%1").arg(k)))
                        ->isVisible());
        // The third row was not in use for the record, so its label shows that opening it adds no
        // type of its own.
        QCOMPARE(Field<TMsgSubRecord>(Window, "CodeSubRec3")->TypeLabel->text(),
                 QStringLiteral("Unspecified"));
        // The description follows the picked type even though its count was refused.
        QVERIFY(Field<QLabel>(Window, "CodeDescription")
                    ->text()
                    .contains(QStringLiteral("Has no sub-records.")));
    }

    // A record the page cannot take back (a field left incomplete) fails in
    // the default error box; the window still shows the quest as modified,
    // since the section marked it before refusing.
    void failedCommitStillShowsModified() {
        QVERIFY(OpenFixture());
        Enter(1);
        QWidget* index = F("ItemIndexEdit");
        QTest::mouseClick(index, Qt::LeftButton);
        QTest::keyClick(index, Qt::Key_End);
        // Removes the last digit, which leaves the field shorter than its mask demands. That still
        // counts as a change, so OK tries to store it.
        QTest::keyClick(index, Qt::Key_Backspace);
        QVERIFY(Page(1)->Changed);
        const int refreshes = Host->Refreshes;
        QTest::mouseClick(Page(1)->OKButton(), Qt::LeftButton);
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Lantern 95"));
        // rfind with position 0 can match only at the start, so this tests for a prefix. The
        // exception's name is required, and the wording after it is left open.
        QVERIFY2(Boxes->Shown[0].Text.rfind("EBadMaskType", 0) == 0, Boxes->Shown[0].Text.c_str());
        QVERIFY(Window->Modified());
        // The host has to be refreshed even though the commit failed, or its status display would
        // miss that the quest now counts as modified.
        QVERIFY(Host->Refreshes > refreshes);
        QVERIFY(Window->isVisible());
    }

    // Delete on the "<new>" line deletes nothing.
    void deleteOnTheNewLine() {
        QVERIFY(OpenFixture());
        Enter(7);
        User::ClickLine(Page(7)->List(), 1);
        QTest::keyClick(Page(7)->List(), Qt::Key_Delete);
        QCOMPARE(Window->QBNFile()->Section(7)->Count(), 1u);
        QVERIFY(!Window->Modified());
    }

    // GetSectionNumber turns the sender of an event into its section, and an object belonging to
    // no page has to raise an exception instead of giving some number.
    void unknownSender() {
        QVERIFY(OpenFixture());
        QObject stranger;
        try {
            Window->GetSectionNumber(&stranger);
            // QFAIL returns from the test and does not throw by default, so the catch below does
            // not swallow the failure.
            QFAIL("no exception");
        } catch (const Exception& e) {
            QCOMPARE(e.Message(), std::string("Unknown Sender"));
        }
        // Both a page's button and the page itself are accepted as senders.
        QCOMPARE(Window->GetSectionNumber(Page(9)->CancelButton()), 9);
        QCOMPARE(Window->GetSectionNumber(Page(5)), 5);
        // The same exception inside a click handler must not escape: it ends as one message box.
        // The box adds a full stop, so "Unknown Sender" is shown as "Unknown Sender."
        Window->OKButtonsClick(&stranger);
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Text, std::string("Unknown Sender."));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here, after the complete definition.
LANTERN_GUI_TEST_MAIN(QuestWindowPagesTest)
#include "QuestWindowPagesTest.moc"
