// What the quest window shows of the references between records: the target
// under each sub-record row of the Codes page, "Go to", and the "Used by"
// lists, on a quest built for the purpose with good, dangling and duplicate
// references, driven as a user drives the window.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "TChildLabel.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"
#include "TQuestHistory.h"
#include "TQuestReferencesView.h"
#include "TRecordPage.h"
#include "TReferenceLabel.h"
#include "TUsedByList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t Constant = 0x12345678;

using QuestFiles::Sub;

QJsonObject ConstantSub(std::uint32_t value) {
    QJsonObject sub = Sub(0, value);
    sub[QStringLiteral("SectNumber")] = static_cast<qint64>(Constant);
    sub[QStringLiteral("SectKind")] = 0;
    return sub;
}

QJsonObject Code(std::vector<QJsonObject> subs) {
    QJsonObject code;
    code[QStringLiteral("RecordType")] = 3;
    code[QStringLiteral("SubCount")] = static_cast<int>(subs.size());
    QJsonArray all;
    for (const QJsonObject& sub : subs)
        all.append(sub);
    while (all.size() < 5)
        all.append(Sub(0, 0));
    code[QStringLiteral("SubRecords")] = all;
    code[QStringLiteral("MsgID")] = 0xFFFF;
    code[QStringLiteral("Unknown4")] = 0;
    return code;
}

// Records of a section copied from the fixture's one, with these Index and
// Hash values.
QJsonArray Records(const QJsonObject& fixture, const char* section,
                   std::vector<std::pair<int, qint64>> indexAndHash) {
    const QJsonObject model = fixture[QString::fromLatin1(section)].toArray()[0].toObject();
    QJsonArray records;
    for (const auto& [index, hash] : indexAndHash) {
        QJsonObject record = model;
        record[QStringLiteral("Index")] = index;
        record[QStringLiteral("Hash")] = hash;
        records.append(record);
    }
    return records;
}

// Two NPCs share Index 1; Item 7 does not exist; the hashes are in the shipped
// hash list except Flag 1's.
//   Code 1: NPC 0, NPC 1 (two records), Item 7 (none)
//   Code 2: State 0xFFFFFFFF (start-up), State 1
//   Code 3: NPC 0, the constant 5
//   Code 4: Location 0
QJsonObject References() {
    QJsonObject document = QuestFiles::Empty();
    const QJsonObject fixture = QuestFiles::Fixture();
    document[QStringLiteral("Items")] = Records(fixture, "Items", {{0, 0xD0F}, {1, 0xD17}});
    document[QStringLiteral("NPCs")] =
        Records(fixture, "NPCs", {{0, 0x35FC}, {1, 0xD1D}, {1, 0xD1F}});
    document[QStringLiteral("Locations")] = Records(fixture, "Locations", {{0, 0x362F}});
    document[QStringLiteral("Lengths")] = Records(fixture, "Lengths", {{0, 0x3637}});
    document[QStringLiteral("Mobs")] = Records(fixture, "Mobs", {{0, 0xF3}});
    document[QStringLiteral("Flags")] = Records(fixture, "Flags", {{0, 0xF4}, {1, 0x7654321}});
    document[QStringLiteral("Codes")] = QJsonArray{
        Code({Sub(3, 0), Sub(3, 1), Sub(0, 7)}),
        Code({Sub(9, 0xFFFFFFFF), Sub(9, 1)}),
        Code({Sub(3, 0), ConstantSub(5)}),
        Code({Sub(4, 0)}),
    };
    return document;
}

using TLook = TReferenceLabel::TLook;

} // namespace

Q_DECLARE_METATYPE(TReferenceLabel::TLook)

class QuestReferencesTest : public QObject, private TWindowFixture {
    Q_OBJECT

  private:
    bool Open() {
        const QString path = Dir->filePath(QStringLiteral("A0A00Y07.qbn"));
        if (!QuestFiles::Import(References(), path))
            return false;
        Window = new TChildForm(Host.get());
        return User::Show(Window) && Window->OpenQuest(path.toStdString());
    }

    TRecordPage* Page(int section) const { return Window->RecordPage(section); }
    TQuestReferencesView& View() const { return *Window->References(); }
    TMsgSubRecord* Row(int number) const {
        return Field<TMsgSubRecord>(Window, qPrintable(QStringLiteral("CodeSubRec%1").arg(number)));
    }

    // Shows a page by its tab and clicks line, as a user does.
    void Show(int section, int line) {
        User::ClickTab(Window->Pages(),
                       Window->Pages()->tabText(Window->Pages()->indexOf(Page(section))));
        User::ClickLine(Page(section)->List(), 0);
        if (line != 0)
            User::ClickLine(Page(section)->List(), line);
    }

    // The Code records listed under a page, by rank.
    std::vector<std::uint32_t> UsedBy(int section) const {
        std::vector<std::uint32_t> ranks;
        const TUsedByList* list = View().UsedBy(static_cast<std::uint32_t>(section));
        for (int row = 0; row < list->LineCount(); ++row)
            ranks.push_back(list->CodeRank(row));
        return ranks;
    }

    bool ShowsRecord(int section, int line) const {
        return Window->Pages()->currentWidget() == Page(section) &&
               Page(section)->List()->SelectedLine() == line &&
               Window->QBNFile()->Section(static_cast<std::uint32_t>(section))->Current == line;
    }

  private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    // Each row shows its target's list line and name, or a note in its own
    // look; "Go to" only where there is a record to go to.
    void rowsShowTheirTargets_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TLook>("look");
        QTest::addColumn<bool>("canGoTo");
        QTest::newRow("found, named") << 0 << 1 << "NPC #0: scholar" << TLook::Target << true;
        QTest::newRow("two records")
            << 0 << 2 << "(2 records with this index)" << TLook::Problem << true;
        QTest::newRow("no record") << 0 << 3 << "(no such record)" << TLook::Problem << false;
        QTest::newRow("start-up") << 1 << 1 << "(quest start-up)" << TLook::Note << false;
        QTest::newRow("unknown hash") << 1 << 2 << "Flag #1: (Unknown)" << TLook::Target << true;
        QTest::newRow("constant") << 2 << 2 << "" << TLook::Note << false;
        QTest::newRow("location") << 3 << 1 << "Location #0: replace" << TLook::Target << true;
    }
    void rowsShowTheirTargets() {
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(TLook, look);
        QFETCH(bool, canGoTo);
        QVERIFY(Open());
        Show(9, code);
        TReferenceLabel* target = View().Target(row);
        QCOMPARE(target->Text(), text);
        QCOMPARE(target->Look(), look);
        QCOMPARE(target->GoToButton()->isEnabled(), canGoTo);
        QVERIFY(target->isVisible());
        // The looks can be told apart on screen, not only by the program.
        const QLabel* shown = target->TextLabel();
        const QLabel* found = View().Target(1)->TextLabel();
        if (look != TLook::Target && code == 0)
            QVERIFY(shown->palette().color(QPalette::WindowText) !=
                    found->palette().color(QPalette::WindowText));
    }

    // Targets under the rows the sub-record count hides are hidden with them.
    void hiddenRowsHideTheirTargets() {
        QVERIFY(Open());
        // Until the page shows a record its rows hold no sub-record.
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(View().Target(row)->Text(), QString());
        Show(9, 3); // one sub-record
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(View().Target(row)->isVisible(), row == 1);
        Show(9, 0); // three
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(View().Target(row)->isVisible(), row <= 3);
    }

    // The target follows the index as it is typed, and Cancel brings back the
    // stored one.
    void targetFollowsTheIndexEdit() {
        QVERIFY(Open());
        Show(9, 0);
        TReferenceLabel* target = View().Target(3);
        QCOMPARE(target->Text(), QStringLiteral("(no such record)"));
        TLongHexEdit* edit = Row(3)->IndexEdit;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, QStringLiteral("0000000"));
        QTest::keyClick(edit, Qt::Key_1);
        QCOMPARE(target->Text(), QStringLiteral("Item #1: house"));
        QCOMPARE(target->Look(), TLook::Target);
        QVERIFY(target->GoToButton()->isEnabled());
        // An index half typed points nowhere yet.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(target->Text(), QString());
        QVERIFY(!target->GoToButton()->isEnabled());
        QTest::mouseClick(Page(9)->CancelButton(), Qt::LeftButton);
        QCOMPARE(target->Text(), QStringLiteral("(no such record)"));
        QCOMPARE(target->Look(), TLook::Problem);
    }

    // A type picked presets the rows' sections; the targets follow.
    void targetFollowsTheRecordType() {
        QVERIFY(Open());
        Show(9, 3);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("Location #0: replace"));
        // Type 02, above 03, names a State first.
        QTest::keyClick(Field<QComboBox>(Window, "CodeRecordType"), Qt::Key_Up);
        QCOMPARE(Row(1)->TypeLabel->text(), QStringLiteral("State"));
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("Flag #0: a2"));
    }

    // Records changed behind the window's back: a record gone is noticed
    // before anything reads it, a value changed in place once the change is
    // announced.
    void recordsChangedOutsideAPageEvent() {
        QVERIFY(Open());
        Show(9, 0);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("NPC #0: scholar"));
        CQBNBaseSection& npcs = *Window->QBNFile()->Section(4);
        npcs.Remove(1);
        User::TypeHex(Row(1)->IndexEdit, QStringLiteral("00000001"));
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("(2 records with this index)"));
        User::TypeHex(Row(1)->IndexEdit, QStringLiteral("00000000"));
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("(no such record)"));

        static_cast<CQBNCharRecord*>(npcs.Get(1))->Index = 0;
        Window->QBNFile()->Changes().AnnounceChanged({4, 0, 1, 1});
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("NPC #0: noble"));
        QCOMPARE(View().Target(2)->Text(), QStringLiteral("NPC #1: mitem"));
    }

    // Undo and Redo change records outside a page event; the lists follow.
    void referencesFollowUndoAndRedo() {
        QVERIFY(Open());
        Show(4, 0);
        User::TypeHex(Field<QWidget>(Window, "NPCIndexEdit"), QStringLiteral("0005"));
        QTest::mouseClick(Page(4)->OKButton(), Qt::LeftButton);
        QCOMPARE(UsedBy(4), std::vector<std::uint32_t>{});
        Window->History()->UndoItem()->trigger();
        QVERIFY(ShowsRecord(4, 0));
        QCOMPARE(UsedBy(4), (std::vector<std::uint32_t>{1, 3}));
        Window->History()->RedoItem()->trigger();
        QCOMPARE(UsedBy(4), std::vector<std::uint32_t>{});
        Show(9, 0);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("(no such record)"));
    }

    // "Go to" by button and by Ctrl+G in the row shows the target's page with
    // the target selected and shown; the first of two records with the index.
    void goToShowsTheTarget_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("line");
        QTest::newRow("NPC, button") << 0 << 1 << false << 4 << 0;
        QTest::newRow("NPC, key") << 0 << 1 << true << 4 << 0;
        QTest::newRow("two records, button") << 0 << 2 << false << 4 << 1;
        QTest::newRow("State, key") << 1 << 2 << true << 10 << 1;
        QTest::newRow("Location, button") << 3 << 1 << false << 5 << 0;
    }
    void goToShowsTheTarget() {
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(bool, byKey);
        QFETCH(int, section);
        QFETCH(int, line);
        QVERIFY(Open());
        Show(9, code);
        if (byKey) {
            TLongHexEdit* edit = Row(row)->IndexEdit;
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_G, Qt::ControlModifier);
        } else {
            QTest::mouseClick(View().Target(row)->GoToButton(), Qt::LeftButton);
        }
        QVERIFY(ShowsRecord(section, line));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Page(section)->List()));
        QVERIFY(Boxes->Shown.empty());
    }

    // Without a record to go to, the key leaves the Codes page as it is.
    void goToWithoutTargetStays() {
        QVERIFY(Open());
        Show(9, 0);
        TLongHexEdit* edit = Row(3)->IndexEdit;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(ShowsRecord(9, 0));
    }

    // A record's "Used by" lists the Code records that refer to it, by their
    // list lines; activating one shows that Code record.
    void usedByGoesToTheCode_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }
    void usedByGoesToTheCode() {
        QFETCH(bool, byKey);
        QVERIFY(Open());
        Show(4, 0);
        TUsedByList* list = View().UsedBy(4);
        QCOMPARE(UsedBy(4), (std::vector<std::uint32_t>{1, 3}));
        QCOMPARE(list->LineText(1), QStringLiteral("Type 0x03 / 3"));
        QCOMPARE(list->LineTip(1), QStringLiteral("Code record 3, sub-record 1"));
        QListView* view = list->View();
        const QModelIndex second = view->model()->index(1, 0);
        const QPoint at = view->visualRect(second).center();
        // A double click is a click and then the second press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (byKey)
            QTest::keyClick(view, Qt::Key_Return);
        else
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(ShowsRecord(9, 2));
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("NPC #0: scholar"));
        // Both records with Index 1 are used by Code 1; nothing uses a record
        // no sub-record names, nor the "<new>" line.
        Show(4, 2);
        QCOMPARE(UsedBy(4), (std::vector<std::uint32_t>{1}));
        Show(1, 1);
        QCOMPARE(UsedBy(1), std::vector<std::uint32_t>{});
        Show(1, 2);
        QCOMPARE(UsedBy(1), std::vector<std::uint32_t>{});
        Show(10, 1);
        QCOMPARE(UsedBy(10), (std::vector<std::uint32_t>{2}));
        QVERIFY(!View().UsedBy(9));
    }

    // Insert, Delete and OK resolve the references again, once each; moving
    // between lines and pages without a change does not.
    void referencesFollowInsertDeleteAndOK() {
        QVERIFY(Open());
        Show(4, 0);
        const int start = View().Rebuilds();
        Show(4, 1);
        Show(9, 0);
        Show(4, 0);
        QCOMPARE(View().Rebuilds(), start);

        // A new NPC comes with a free Index (2): nothing uses it, and no
        // reference turns ambiguous.
        QTest::mouseClick(Page(4)->InsertButton(), Qt::LeftButton);
        QCOMPARE(View().Rebuilds(), start + 1);
        QVERIFY(ShowsRecord(4, 0));
        QCOMPARE(User::HexText(Field<QWidget>(Window, "NPCIndexEdit")), QStringLiteral("0002"));
        QCOMPARE(UsedBy(4), std::vector<std::uint32_t>{});
        Show(9, 0);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("NPC #0: scholar"));
        QCOMPARE(View().Target(1)->Look(), TLook::Target);

        Show(4, 0);
        QTest::keyClick(Page(4)->List(), Qt::Key_Delete);
        QVERIFY(ShowsRecord(4, 0));
        QCOMPARE(UsedBy(4), (std::vector<std::uint32_t>{1, 3}));
        Show(9, 0);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("NPC #0: scholar"));

        // Code 3 turned to NPC 2, which does not exist: NPC 0 is used by
        // Code 1 alone.
        Show(9, 2);
        const int beforeOK = View().Rebuilds();
        User::TypeHex(Row(1)->IndexEdit, QStringLiteral("00000002"));
        QCOMPARE(View().Rebuilds(), beforeOK);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("(no such record)"));
        QTest::mouseClick(Page(9)->OKButton(), Qt::LeftButton);
        QCOMPARE(View().Rebuilds(), beforeOK + 1);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("(no such record)"));
        Show(4, 0);
        QCOMPARE(UsedBy(4), (std::vector<std::uint32_t>{1}));

        // NPC 0 renumbered to 5: Code 1's first sub-record now points nowhere.
        User::TypeHex(Field<QWidget>(Window, "NPCIndexEdit"), QStringLiteral("0005"));
        QTest::mouseClick(Page(4)->OKButton(), Qt::LeftButton);
        QCOMPARE(UsedBy(4), std::vector<std::uint32_t>{});
        Show(9, 0);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("(no such record)"));

        // The same on the Codes page, where showing a record sets every row.
        Show(9, 1);
        const int codes = View().Rebuilds();
        Show(9, 2);
        QCOMPARE(View().Rebuilds(), codes);
        QTest::mouseClick(Page(9)->InsertButton(), Qt::LeftButton);
        QCOMPARE(View().Rebuilds(), codes + 1);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("Item #0: place"));
        QTest::mouseClick(Page(9)->DeleteButton(), Qt::LeftButton);
        QCOMPARE(View().Rebuilds(), codes + 2);
        QCOMPARE(View().Target(1)->Text(), QStringLiteral("(no such record)"));
        QVERIFY(Boxes->Shown.empty());
    }
};

LANTERN_GUI_TEST_MAIN(QuestReferencesTest)
#include "QuestReferencesTest.moc"
