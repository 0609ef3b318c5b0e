/*
 * Drives a family of drop-down lists through their TDropDownBox and TCodedList interfaces with Qt
 * Test: filling on demand, choosing by typed character, arrow key, mouse or numeric code, and the
 * messages raised for bad codes. Most tests are data-driven: a slot ending in _data supplies rows,
 * many of them naming a list class, and Make or MakeCoded turns that name into a fresh control for
 * the shared body. Two distinctions run through the checks. A box may be unfilled yet already show
 * text, and a pick by the user fires OnChange while a selection by the program stays silent.
 */
#include "ControlTestSupport.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "TFifthCharList.h"
#include "TGivenList.h"
#include "TGuildTypeList.h"
#include "TLocGeneral.h"
#include "TMinLevelList.h"
#include "TMobType.h"
#include "TNPCGender.h"
#include "TPCStatusList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// Looks the class name up and calls its factory, so every call gives a new, parentless control
// owned by the returned pointer alone. An unknown name makes at() throw std::out_of_range, so a
// mistyped data row fails instead of yielding null.
std::unique_ptr<TDropDownBox> Make(const QString& name) {
    // The lambdas return different pointer types; std::function converts each to TDropDownBox*,
    // which lets them share one map. A new list class needs an entry here before a data row can
    // name it.
    static const std::map<QString, std::function<TDropDownBox*()>> factories = {
        {QStringLiteral("TGuildTypeList"), [] { return new TGuildTypeList; }},
        {QStringLiteral("TGivenList"), [] { return new TGivenList; }},
        {QStringLiteral("TMinLevelList"), [] { return new TMinLevelList; }},
        {QStringLiteral("TPCStatusList"), [] { return new TPCStatusList; }},
        {QStringLiteral("TFifthCharList"), [] { return new TFifthCharList; }},
        {QStringLiteral("TNPCGender"), [] { return new TNPCGender; }},
        {QStringLiteral("TLocGeneral"), [] { return new TLocGeneral; }},
        {QStringLiteral("TMobType"), [] { return new TMobType; }},
    };
    return std::unique_ptr<TDropDownBox>(factories.at(name)());
}

// Builds the control through Make and narrows it to TCodedList. The result is null when the named
// list has no code table, which is why a caller may test the pointer before using it.
std::unique_ptr<TCodedList> MakeCoded(const QString& name) {
    std::unique_ptr<TDropDownBox> box = Make(name);
    auto* coded = dynamic_cast<TCodedList*>(box.get());
    // Ownership leaves box only once the cast has succeeded. Without the release two pointers
    // would delete the same control; with an unconditional release a failed cast would leak it.
    if (coded)
        box.release();
    return std::unique_ptr<TCodedList>(coded);
}

QStringList EntriesOf(const QComboBox& box) {
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

using TCodes = std::vector<std::uint16_t>;

} // namespace

// QTest columns store their values as QVariant, so the vector needs a metatype. The macro
// specialises a Qt template at global scope and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(TCodes)

class TValueListsTest : public QObject {
    Q_OBJECT

  private slots:
    // Values are streamed in the order the columns were added, and their types must match. The
    // initial text need not be the first entry: the guild list starts on "A: Commoners" while its
    // entries begin with "_: Starting Quest", and the coded lists start on "Not Initialized". The
    // count applies after filling.
    void listsStartUnfilledShowingTheirInitialText_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("guild") << QStringLiteral("TGuildTypeList") << QStringLiteral("A: Commoners")
                               << 200 << 37 << QStringLiteral("_: Starting Quest")
                               << QStringLiteral("Z: Mephala's Quest");
        QTest::newRow("given") << QStringLiteral("TGivenList") << QStringLiteral("Y: In Person")
                               << 100 << 12 << QStringLiteral("Y: In Person")
                               << QStringLiteral("9: Main Quest");
        QTest::newRow("min level") << QStringLiteral("TMinLevelList") << QStringLiteral("0") << 60
                                   << 9 << QStringLiteral("0") << QStringLiteral("8");
        QTest::newRow("pc status")
            << QStringLiteral("TPCStatusList") << QStringLiteral("A: Joining Guild") << 130 << 4
            << QStringLiteral("A: Joining Guild") << QStringLiteral("0: Main Quest");
        QTest::newRow("fifth") << QStringLiteral("TFifthCharList") << QStringLiteral("0") << 60 << 3
                               << QStringLiteral("0") << QStringLiteral("X");
        QTest::newRow("gender") << QStringLiteral("TNPCGender") << QStringLiteral("Not Initialized")
                                << 140 << 4 << QStringLiteral("Male, 0x00")
                                << QStringLiteral("Unknown, 0x8C");
        QTest::newRow("loc general")
            << QStringLiteral("TLocGeneral") << QStringLiteral("Not Initialized") << 180 << 3
            << QStringLiteral("Specific, 0x00") << QStringLiteral("Outside Town, 0x02");
        // The 59 entries are codes 0 to 40, which make 41, plus codes 128 to 145, which make 18.
        QTest::newRow("mob type") << QStringLiteral("TMobType") << QStringLiteral("Not Initialized")
                                  << 180 << 59 << QStringLiteral("00, Giant Rat")
                                  << QStringLiteral("145, Knight");
    }
    void listsStartUnfilledShowingTheirInitialText() {
        QFETCH(QString, list);
        QFETCH(QString, initial);
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        std::unique_ptr<TDropDownBox> box = Make(list);
        // These checks must come before FillEntries, because they describe a box that shows its
        // text with no entries behind it.
        QVERIFY(!box->Filled());
        QCOMPARE(box->count(), 0);
        QCOMPARE(box->Text(), initial);
        // Value is the first character of the shown text, selected entry or not: 'A' for "A:
        // Commoners" and 'N' for "Not Initialized".
        QCOMPARE(box->Value(), initial.front().toLatin1());
        QCOMPARE(box->width(), width);
        QCOMPARE(box->maxVisibleItems(), 6);
        QVERIFY(!box->isEditable());
        box->FillEntries();
        QVERIFY(box->Filled());
        QCOMPARE(box->count(), count);
        QCOMPARE(box->itemText(0), first);
        QCOMPARE(box->itemText(count - 1), last);
        // A plain QComboBox selects the first item inserted into an empty box. Here filling must
        // leave the index at -1 and the initial text showing, so that filling on demand never
        // looks like a choice.
        QCOMPARE(box->ItemIndex(), -1);
        QCOMPARE(box->Text(), initial);
        // Filling again replaces the entries instead of adding to them.
        box->FillEntries();
        QCOMPARE(box->count(), count);
    }

    // The codes stand in entry order, not in numeric order: for gender 0xFF comes before 0x8C.
    // Position k in the table belongs to entry k, so reordering one side without the other breaks
    // the pairing.
    void codedListsHoldTheirCodes_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<TCodes>("codes");
        TCodes mob;
        for (std::uint16_t k = 0; k <= 40; ++k)
            mob.push_back(k);
        // The codes jump from 40 to 128, so from here on a mob's position differs from its code:
        // 128 sits at position 41.
        for (std::uint16_t k = 128; k <= 145; ++k)
            mob.push_back(k);
        QTest::newRow("gender") << QStringLiteral("TNPCGender") << TCodes{0x00, 0x01, 0xFF, 0x8C};
        QTest::newRow("loc general") << QStringLiteral("TLocGeneral") << TCodes{0, 1, 2};
        QTest::newRow("mob type") << QStringLiteral("TMobType") << mob;
    }
    void codedListsHoldTheirCodes() {
        QFETCH(QString, list);
        QFETCH(TCodes, codes);
        std::unique_ptr<TCodedList> box = MakeCoded(list);
        QVERIFY(box);
        // The table is compared before filling, so it has to be complete from construction on.
        QCOMPARE(box->Values, codes);
        box->FillEntries();
        // QCOMPARE leaves the function on a mismatch, so the loop below cannot index codes past
        // its end. The cast is there because both sides must have one type.
        QCOMPARE(static_cast<std::size_t>(box->count()), codes.size());
        for (int k = 0; k < box->count(); ++k) {
            // Every mob entry begins with its code; the two other lists end with it in hex.
            QString entry = box->itemText(k);
            std::uint16_t code = codes[static_cast<std::size_t>(k)];
            // The formats give a minimum width of two digits: code 4 must appear as "04, " and 145
            // as "145, ", while gender code 0x8C must appear as ", 0x8C" in upper-case hex.
            if (list == QStringLiteral("TMobType"))
                QVERIFY2(entry.startsWith(QString::asprintf("%02u, ", unsigned(code))),
                         qPrintable(entry));
            else
                QVERIFY2(entry.endsWith(QString::asprintf(", 0x%02X", unsigned(code))),
                         qPrintable(entry));
        }
    }

    // Compares whole entries, odd spellings and question marks included. Correcting a spelling in
    // the control makes this fail, so such a change has to be made in both places.
    void mobEntriesAreSpelledAsKnown() {
        TMobType box;
        box.FillEntries();
        QStringList entries = EntriesOf(box);
        for (const char* entry : {"04, Grizzley Bear", "22, Unknown?", "39, Dreugh?",
                                  "129, SpellSword", "131, Sorceror", "139, Assasin"})
            QVERIFY2(entries.contains(QLatin1String(entry)), entry);
    }

    // Keys are typed one after another, and picks counts those that matched an entry. In "k9" the
    // k selects "K: Merchant Quests" and the 9 matches nothing, so the text stays and picks is 1.
    // Lower-case keys stand for upper-case entries, as matching ignores case.
    void typedCharacterSelectsTheLastEntryItBegins_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Each key that selects an entry is the user's pick: one OnChange.
        QTest::addColumn<int>("picks");
        QTest::newRow("guild m") << QStringLiteral("TGuildTypeList") << QStringLiteral("m")
                                 << QStringLiteral("M: Figther Guild") << 1;
        QTest::newRow("guild dollar") << QStringLiteral("TGuildTypeList") << QStringLiteral("$")
                                      << QStringLiteral("$: Vampire") << 1;
        QTest::newRow("guild 9 changes nothing")
            << QStringLiteral("TGuildTypeList") << QStringLiteral("9")
            << QStringLiteral("A: Commoners") << 0;
        QTest::newRow("guild k then 9 keeps k")
            << QStringLiteral("TGuildTypeList") << QStringLiteral("k9")
            << QStringLiteral("K: Merchant Quests") << 1;
        // Entries 10 to 19 and 128 to 145 all begin with 1, and the last of them wins, not the
        // first or the next one. In the same way 0 runs through 00 to 09 and ends on 09.
        QTest::newRow("mob 1 ends on the last") << QStringLiteral("TMobType") << QStringLiteral("1")
                                                << QStringLiteral("145, Knight") << 1;
        QTest::newRow("mob 0") << QStringLiteral("TMobType") << QStringLiteral("0")
                               << QStringLiteral("09, Werewolf") << 1;
        QTest::newRow("given l") << QStringLiteral("TGivenList") << QStringLiteral("l")
                                 << QStringLiteral("L: By Letter") << 1;
        QTest::newRow("given b has none") << QStringLiteral("TGivenList") << QStringLiteral("b")
                                          << QStringLiteral("Y: In Person") << 0;
        QTest::newRow("fifth x") << QStringLiteral("TFifthCharList") << QStringLiteral("x")
                                 << QStringLiteral("X") << 1;
        QTest::newRow("gender u") << QStringLiteral("TNPCGender") << QStringLiteral("u")
                                  << QStringLiteral("Unknown, 0x8C") << 1;
        QTest::newRow("pc status 0") << QStringLiteral("TPCStatusList") << QStringLiteral("0")
                                     << QStringLiteral("0: Main Quest") << 1;
    }
    // The box is not filled beforehand, so the first key has to fill it before it can search.
    // Filled() is expected even where the key matches nothing.
    void typedCharacterSelectsTheLastEntryItBegins() {
        QFETCH(QString, list);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, picks);
        std::unique_ptr<TDropDownBox> box = Make(list);
        // The spy has to exist before the keys are sent, since it records only emissions made
        // after its construction.
        QSignalSpy changes(box.get(), &TComboBox::OnChange);
        QTest::keyClicks(box.get(), keys);
        QVERIFY(box->Filled());
        QCOMPARE(box->Text(), shown);
        // Also holds when nothing was picked: b in the given list leaves "Y: In Person" showing,
        // and Value stays 'Y'.
        QCOMPARE(box->Value(), shown.front().toLatin1());
        QCOMPARE(changes.count(), picks);
        QVERIFY(AllFrom(changes, box.get()));
    }

    // Selects as a typed key does, but it is the program's: no OnChange.
    void writingValueIsTypingIt() {
        TGuildTypeList box;
        QSignalSpy changes(&box, &TComboBox::OnChange);
        box.SetValue('$');
        QVERIFY(box.Filled());
        QCOMPARE(box.Text(), QStringLiteral("$: Vampire"));
        QCOMPARE(box.Value(), '$');
        // No guild entry begins with 9 or with a tab, so both writes are ignored without an error
        // and the '$' selection remains.
        box.SetValue('9');
        QCOMPARE(box.Value(), '$');
        box.SetValue('\t');
        QCOMPARE(box.Value(), '$');
        QCOMPARE(changes.count(), 0);
    }

    void firstNeedFillsTheList_data() {
        QTest::addColumn<QString>("need");
        QTest::newRow("focus") << QStringLiteral("focus");
        QTest::newRow("drop-down") << QStringLiteral("drop-down");
        QTest::newRow("arrow key") << QStringLiteral("key");
        QTest::newRow("Value") << QStringLiteral("Value");
        QTest::newRow("SelectValue") << QStringLiteral("SelectValue");
    }
    // Each row starts with a new unfilled box and applies one trigger. The last branch has no test
    // of its own, so a new row without a branch would silently run SelectValue.
    void firstNeedFillsTheList() {
        QFETCH(QString, need);
        QWidget window;
        // The window owns the box and deletes it when the test returns, hence the plain pointer.
        auto* box = new TNPCGender(&window);
        window.show();
        // Checked after show() so that merely appearing on screen is known not to fill the list;
        // the trigger below must be the cause.
        QVERIFY(!box->Filled());
        if (need == QStringLiteral("focus")) {
            // The event is sent straight to the box, so the test does not depend on the platform
            // activating the window.
            QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &focus);
        } else if (need == QStringLiteral("drop-down")) {
            box->showPopup();
            // Closes the popup again so that it does not stay open over the rest of the test.
            box->hidePopup();
        } else if (need == QStringLiteral("key")) {
            // The key sent is Shift, which types no character. The fill therefore comes from the
            // key press itself and not from a match with an entry.
            QTest::keyClick(box, Qt::Key_Shift);
        } else if (need == QStringLiteral("Value")) {
            box->SetValue('F');
        } else {
            box->SelectValue(0x01);
        }
        QVERIFY(box->Filled());
        QCOMPARE(box->count(), 4);
    }

    // The rows are chosen so that lookup by position would fail: 0xFF and 0x8C lie far beyond the
    // four gender entries, and mob 128 is at position 41. Mob 3 shares its name with mob 0, so
    // only the code tells them apart.
    void selectValueSelectsTheCodesEntrySilently_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("gender 0x8C")
            << QStringLiteral("TNPCGender") << 0x8C << QStringLiteral("Unknown, 0x8C");
        QTest::newRow("gender 0xFF")
            << QStringLiteral("TNPCGender") << 0xFF << QStringLiteral("Random, 0xFF");
        QTest::newRow("loc 0") << QStringLiteral("TLocGeneral") << 0
                               << QStringLiteral("Specific, 0x00");
        QTest::newRow("mob 128") << QStringLiteral("TMobType") << 128
                                 << QStringLiteral("128, Mage");
        QTest::newRow("mob 40") << QStringLiteral("TMobType") << 40
                                << QStringLiteral("40, Dragonling");
        QTest::newRow("mob 3, the second giant rat")
            << QStringLiteral("TMobType") << 3 << QStringLiteral("03, Giant Rat");
    }
    void selectValueSelectsTheCodesEntrySilently() {
        QFETCH(QString, list);
        QFETCH(int, code);
        QFETCH(QString, shown);
        std::unique_ptr<TCodedList> box = MakeCoded(list);
        QSignalSpy changes(box.get(), &TComboBox::OnChange);
        // Called on an unfilled box, so SelectValue has to fill the list before it looks for the
        // code.
        box->SelectValue(static_cast<std::uint8_t>(code));
        QCOMPARE(box->Text(), shown);
        // Reading the code back checks the way from position to code, the reverse of SelectValue.
        // 0x8C must come back as 140, not as a negative number.
        QCOMPARE(int(box->CurrentValue()), code);
        QCOMPARE(changes.count(), 0);
    }

    // Each missing code lies in a gap of its table: 0x05 is no gender code, 3 follows the last
    // location code, and 41 follows 40 in the hole before 128. The texts are compared to the
    // letter, including the space before the colon in the last column.
    void codedListMessages_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("noSelection");
        QTest::addColumn<QString>("outOfTable");
        QTest::addColumn<QString>("notInList");
        QTest::newRow("gender") << QStringLiteral("TNPCGender") << 0x05
                                << QStringLiteral("NPC/Gender: No Item Selected.")
                                << QStringLiteral("NPC/Gender: Index out of range.")
                                << QStringLiteral("NPC/Gender : Value out of range.");
        QTest::newRow("loc general") << QStringLiteral("TLocGeneral") << 3
                                     << QStringLiteral("Loc/General: No Item Selected.")
                                     << QStringLiteral("Loc/General: Index out of range.")
                                     << QStringLiteral("Loc/General : Value out of range.");
        QTest::newRow("mob type") << QStringLiteral("TMobType") << 41
                                  << QStringLiteral("Mob/Type: No Item Selected.")
                                  << QStringLiteral("Mob/Type: Index out of range.")
                                  << QStringLiteral("Mob/Type : Value out of range.");
    }
    // The steps build on each other: first no selection, then a refused code, then a valid
    // selection that a second refusal must not disturb, and finally a shortened table.
    void codedListMessages() {
        QFETCH(QString, list);
        QFETCH(int, missing);
        QFETCH(QString, noSelection);
        QFETCH(QString, outOfTable);
        QFETCH(QString, notInList);
        std::unique_ptr<TCodedList> box = MakeCoded(list);
        QCOMPARE(ErrorOf([&] { box->CurrentValue(); }), noSelection);
        QCOMPARE(ErrorOf([&] { box->SelectValue(static_cast<std::uint8_t>(missing)); }), notInList);
        QCOMPARE(box->ItemIndex(), -1);
        // Selects the last entry, which the final step relies on. The mask reduces the 16-bit
        // table code to the byte range used for selecting.
        box->SelectValue(box->Values.back() & 0xFF);
        int selected = box->ItemIndex();
        QCOMPARE(ErrorOf([&] { box->SelectValue(static_cast<std::uint8_t>(missing)); }), notInList);
        QCOMPARE(box->ItemIndex(), selected);
        // A table shorter than the entries guards the positions beyond it.
        box->Values.pop_back();
        // The selection still points at the last entry, whose code has just gone. For locations
        // the index is 2 while the table holds two codes, so the position is valid in the list but
        // not in the table.
        QCOMPARE(ErrorOf([&] { box->CurrentValue(); }), outOfTable);
    }

    // Starting from code 1, the middle of three, leaves room to move either way. In this list code
    // and position are equal, so Down gives 2 and Up gives 0.
    void userPickByArrowKeysFiresOnChange_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("code");
        QTest::newRow("down") << int(Qt::Key_Down) << 1 << 2;
        QTest::newRow("up") << int(Qt::Key_Up) << 1 << 0;
    }
    void userPickByArrowKeysFiresOnChange() {
        QFETCH(int, key);
        QFETCH(int, from);
        QFETCH(int, code);
        TLocGeneral box;
        // Fills the box and sets the start before the spy exists, so the count below belongs to
        // the key alone.
        box.SelectValue(static_cast<std::uint8_t>(from));
        QSignalSpy changes(&box, &TComboBox::OnChange);
        QTest::keyClick(&box, Qt::Key(key));
        QCOMPARE(int(box.CurrentValue()), code);
        QCOMPARE(changes.count(), 1);
        QVERIFY(AllFrom(changes, &box));
    }

    void userPickWithTheMouseFiresOnChange() {
        QWidget window;
        auto* box = new TLocGeneral(&window);
        window.show();
        // Clicking needs a window that is really on screen, because the popup is placed and laid
        // out by the event loop.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(box, &TComboBox::OnChange);
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        // The popup takes a release that follows its opening press too soon as
        // part of that press.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The rectangle is taken once the popup is visible and laid out. It is in viewport
        // coordinates, so the click goes to the viewport and not to the view. Row 2 is the third
        // entry.
        QRect item = view->visualRect(view->model()->index(2, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        // Polls while events are processed, since the popup may report the choice only after the
        // click has returned.
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(box->Text(), QStringLiteral("Outside Town, 0x02"));
        QCOMPARE(int(box->CurrentValue()), 2);
        QVERIFY(AllFrom(changes, box));
    }

    // Widths under the constructor that takes a parent and position. They need not equal the
    // default ones: the given list is 130 wide here but 100 when default-constructed.
    void questNameListsPlacedByTheBox_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("width");
        QTest::newRow("guild") << QStringLiteral("TGuildTypeList") << 200;
        QTest::newRow("given") << QStringLiteral("TGivenList") << 130;
        QTest::newRow("min level") << QStringLiteral("TMinLevelList") << 60;
        QTest::newRow("pc status") << QStringLiteral("TPCStatusList") << 130;
        QTest::newRow("fifth") << QStringLiteral("TFifthCharList") << 60;
    }
    // The numeric arguments are top and then left: 17 and 110 must give the point (110, 17). The
    // handler passed in must be called with the box itself as sender.
    void questNameListsPlacedByTheBox() {
        QFETCH(QString, list);
        QFETCH(int, width);
        QWidget parent;
        QObject* sender = nullptr;
        int calls = 0;
        auto handler = [&](QObject* s) {
            sender = s;
            ++calls;
        };
        // The parent takes ownership in each branch, so the box is not deleted here.
        TDropDownBox* box = nullptr;
        if (list == QStringLiteral("TGuildTypeList"))
            box = new TGuildTypeList(&parent, 17, 110, handler);
        else if (list == QStringLiteral("TGivenList"))
            box = new TGivenList(&parent, 17, 110, handler);
        else if (list == QStringLiteral("TMinLevelList"))
            box = new TMinLevelList(&parent, 17, 110, handler);
        else if (list == QStringLiteral("TPCStatusList"))
            box = new TPCStatusList(&parent, 17, 110, handler);
        else
            box = new TFifthCharList(&parent, 17, 110, handler);
        QCOMPARE(box->parentWidget(), &parent);
        QCOMPARE(box->pos(), QPoint(110, 17));
        QCOMPARE(box->width(), width);
        // The box is still unfilled and has no selected entry; this one key must both fill it and
        // count as a single pick.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(calls, 1);
        QCOMPARE(sender, box);
        // A key that selects by first character is a pick too; one that
        // selects nothing is none.
        QTest::keyClick(box, '0');
        QCOMPARE(calls, 2);
        // No entry in these five lists begins with '!', so the handler must not run again, whereas
        // '0' had to match in each of them.
        QTest::keyClick(box, '!');
        QCOMPARE(calls, 2);
    }

    // An exception thrown by an OnChange handler must end in a message box and not escape through
    // Qt's event handling. The thrown text has no full stop, while the shown text ends in one.
    void aThrowingHandlerOfAPickIsShown() {
        TRecordingMessageBox boxes;
        TMobType box;
        // Selecting is silent and comes before the handler is connected, so the Down key is the
        // single cause of the one box expected.
        box.SelectValue(5);
        connect(&box, &TComboBox::OnChange, &box,
                [](QObject*) { throw Exception("Mob/Type : Value out of range"); });
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
        QCOMPARE(boxes.Shown[0].Text, std::string("Mob/Type : Value out of range."));
        QCOMPARE(boxes.Shown[0].Caption, std::string("Lantern 95"));
    }
};

// The moc include after this line supplies the meta-object code for a Q_OBJECT class defined in a
// source file, so it must follow the class.
LANTERN_GUI_TEST_MAIN(TValueListsTest)
#include "TValueListsTest.moc"
