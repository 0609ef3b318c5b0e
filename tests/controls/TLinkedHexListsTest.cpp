/*
 * Checks drop-down lists that mirror a masked hex edit of one or two bytes. A number written or
 * typed into the edit selects the matching entry, and a pick in the list writes its code to the
 * edit, which then reports OnModified. Codes without a name select a catch-all entry that
 * remembers the number. TLinked builds such a pair with spies attached, and the tests send keys or
 * clicks to one side and read the other. Failures inside a pick end in a message box, while direct
 * calls throw.
 */
#include "ControlTestSupport.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "TItemCategoryList.h"
#include "TItemMainTypeList.h"
#include "TLocSecondary.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// A list linked to a fresh edit of its width, as the quest window links them,
// with spies on the edit's events and on the list's own OnChange.
template <class List> struct TLinked {
    // Fits one-byte and two-byte masks only, since any mask other than CharHexMask gets four
    // zeros. The initialisers run in member order, so both controls exist before the spies attach.
    explicit TLinked(const QString& mask)
        : Edit(new TLongHexEdit(&Page, 0, 0, mask,
                                mask == CharHexMask ? QStringLiteral("00")
                                                    : QStringLiteral("0000"))),
          List_(new List(&Page)), Modifications(Edit, &TLongHexEdit::OnModified),
          ListChanges(List_, &TComboBox::OnChange) {
        // Linked after the spies attach, so an event raised by linking itself would be counted.
        List_->SetLinkedEdit(Edit);
    }

    // Picks the entry the way a user does on a closed list: arrow keys.
    void Pick(int index) {
        // An unfilled list has no entries to step through. The index must be one of the list's
        // own, since a key at either end moves nothing and the loops below would not finish.
        if (!List_->Filled())
            List_->FillEntries();
        // Every step is a pick of its own and writes the edit, so moving from entry 2 to 1 gives
        // one modification, and a move over two entries gives two.
        while (List_->ItemIndex() < index)
            QTest::keyClick(List_, Qt::Key_Down);
        while (List_->ItemIndex() > index)
            QTest::keyClick(List_, Qt::Key_Up);
    }

    // Picks the entry from the dropped-down list with the mouse; false (the
    // test failed) when the list does not drop down or close. Both follow the
    // clicks at once, so a failure need not wait long.
    [[nodiscard]] bool PickWithMouse(int index) {
        // The QTRY macros leave the enclosing function with a plain return when they fail, so they
        // sit in a void lambda and the outcome is read from QTest afterwards.
        [&] {
            Page.show();
            QTest::mouseClick(List_, Qt::LeftButton);
            QAbstractItemView* view = List_->view();
            QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 1000);
            // The popup takes a release that follows its opening press too soon
            // as part of that press.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            // Asked for only once the view is visible, when its rows have been laid out. The
            // rectangle is in viewport coordinates, which is why the click goes to the viewport.
            QRect item = view->visualRect(view->model()->index(index, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
            QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 1000);
        }();
        return !QTest::currentTestFailed();
    }

    // Owns the edit and the list as child widgets. Declared first, it is destroyed last, after the
    // spies on those children.
    QWidget Page;
    TLongHexEdit* Edit;
    List* List_;
    QSignalSpy Modifications;
    QSignalSpy ListChanges;
};

// A list that keeps the base CurrentValue.
class TBareShortList : public TShortHexList {
  public:
    using TShortHexList::TShortHexList;
};

} // namespace

class TLinkedHexListsTest : public QObject {
    Q_OBJECT

  private slots:
    void listsStartUnlinkedShowingNotInitialized() {
        TItemMainTypeList main;
        TItemCategoryList category;
        TLocSecondary secondary;
        for (TDropDownBox* box :
             std::initializer_list<TDropDownBox*>{&main, &category, &secondary}) {
            QCOMPARE(box->Text(), QStringLiteral("<Not Initialized>"));
            QVERIFY(!box->Filled());
            QCOMPARE(box->width(), 120);
        }
        QVERIFY(!main.LinkedEdit());
        category.FillEntries();
        // Codes 0 to 28 have entries of their own, and index 29 is the catch-all.
        QCOMPARE(category.count(), 30);
        QCOMPARE(category.itemText(0), QStringLiteral("0\tDrugs"));
        QCOMPARE(category.itemText(10), QStringLiteral("eligious Items"));
        QCOMPARE(category.itemText(28), QStringLiteral("Gold (worth 0)"));
        QCOMPARE(category.itemText(29), QStringLiteral("<Unknown>"));
    }

    void programWritesInTheEditSelectTheEntry_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("main type 0")
            << QStringLiteral("main") << 0u << QStringLiteral("Artifact Reward");
        QTest::newRow("main type 2")
            << QStringLiteral("main") << 2u << QStringLiteral("Gold Reward");
        // Type 5 has no entry, so the catch-all is expected; 29 plays the same part for the
        // categories, one past the last named code.
        QTest::newRow("main type 5") << QStringLiteral("main") << 5u << QStringLiteral("<Unknown>");
        QTest::newRow("category 0")
            << QStringLiteral("category") << 0u << QStringLiteral("0\tDrugs");
        QTest::newRow("category 28")
            << QStringLiteral("category") << 28u << QStringLiteral("Gold (worth 0)");
        QTest::newRow("category 29")
            << QStringLiteral("category") << 29u << QStringLiteral("<Unknown>");
        QTest::newRow("category 0xFFFF")
            << QStringLiteral("category") << 0xFFFFu << QStringLiteral("<Unknown>");
        QTest::newRow("secondary 1")
            << QStringLiteral("secondary") << 1u << QStringLiteral("Dungeon");
        QTest::newRow("secondary 2")
            << QStringLiteral("secondary") << 2u << QStringLiteral("<Specific>");
    }
    void programWritesInTheEditSelectTheEntry() {
        QFETCH(QString, list);
        QFETCH(quint32, value);
        QFETCH(QString, shown);
        // Generic over the pair, because the lists differ in type and their codes in width; write
        // and current supply the setter and getter that fit.
        auto check = [&](auto& f, auto write, auto current) {
            write(*f.Edit, value);
            QCOMPARE(f.List_->Text(), shown);
            // Holds for unnamed codes too: 5 selects the main type's catch-all at index 3, yet
            // CurrentValue gives 5, not 3.
            QCOMPARE(quint32(current(*f.List_)), value);
            int selected = f.List_->ItemIndex();
            // The same value again leaves the selection and tells no one.
            write(*f.Edit, value);
            QCOMPARE(f.List_->ItemIndex(), selected);
            QCOMPARE(f.Modifications.count(), 0);
            QCOMPARE(f.ListChanges.count(), 0);
        };
        if (list == QStringLiteral("main")) {
            TLinked<TItemMainTypeList> f(CharHexMask);
            check(
                f, [](TLongHexEdit& e, quint32 v) { e.SetCharValue(std::uint8_t(v)); },
                [](TItemMainTypeList& l) { return l.CurrentValue(); });
        } else if (list == QStringLiteral("category")) {
            TLinked<TItemCategoryList> f(ShortHexMask);
            check(
                f, [](TLongHexEdit& e, quint32 v) { e.SetShortValue(std::uint16_t(v)); },
                [](TItemCategoryList& l) { return l.CurrentValue(); });
        } else {
            TLinked<TLocSecondary> f(ShortHexMask);
            check(
                f, [](TLongHexEdit& e, quint32 v) { e.SetShortValue(std::uint16_t(v)); },
                [](TLocSecondary& l) { return l.CurrentValue(); });
        }
    }

    void catchAllEntryRemembersTheUnnamedCode() {
        TLinked<TItemMainTypeList> f(CharHexMask);
        f.Edit->SetCharValue(0x05);
        QCOMPARE(f.List_->Text(), QStringLiteral("<Unknown>"));
        QCOMPARE(f.Modifications.count(), 0);
        // The mouse goes straight to the entry. Arrow keys from index 3 to 1 would pass index 2
        // and write 02 on the way, adding a modification to the counts below.
        QVERIFY(f.PickWithMouse(1));
        QCOMPARE(f.List_->Text(), QStringLiteral("Item Reward"));
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 01"));
        QCOMPARE(f.Modifications.count(), 1);
        QVERIFY(AllFrom(f.Modifications, f.Edit));
        // The catch-all writes back the 05 it was selected with, although the edit has held 01
        // since.
        QVERIFY(f.PickWithMouse(3));
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 05"));
        QCOMPARE(f.Modifications.count(), 2);
        // A pick in a linked list is reported by the edit, not by the list's own OnChange.
        QCOMPARE(f.ListChanges.count(), 0);
    }

    void secondaryLocationRoundTrip() {
        TLinked<TLocSecondary> f(ShortHexMask);
        f.Edit->SetShortValue(0x0002);
        QCOMPARE(f.List_->Text(), QStringLiteral("<Specific>"));
        // One step up from index 2, then one step down again, hence two modifications in total.
        f.Pick(1);
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 00 01"));
        f.Pick(2);
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 00 02"));
        QCOMPARE(f.Modifications.count(), 2);
    }

    void listFollowsTheUsersTyping_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("code");
        QTest::newRow("gold") << QStringLiteral("001c") << QStringLiteral("Gold (worth 0)") << 0x1C;
        QTest::newRow("unknown") << QStringLiteral("0100") << QStringLiteral("<Unknown>") << 0x0100;
        QTest::newRow("armors") << QStringLiteral("0002") << QStringLiteral("Armors") << 2;
    }
    void listFollowsTheUsersTyping() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, code);
        TLinked<TItemCategoryList> f(ShortHexMask);
        f.Edit->SetShortValue(0x0003);
        QCOMPARE(f.List_->Text(), QStringLiteral("Weapons"));
        // Replacing the selection leaves 0x 0_ __ after the first key. The number stays
        // incomplete, and the list stays on Weapons, until the fourth digit arrives.
        QTest::keyClick(f.Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.Edit, keys);
        QCOMPARE(f.List_->Text(), shown);
        QCOMPARE(int(f.List_->CurrentValue()), code);
        QCOMPARE(f.Modifications.count(), keys.size());
        QCOMPARE(f.ListChanges.count(), 0);
    }

    void anIncompleteValueLeavesTheList() {
        TRecordingMessageBox boxes;
        TLinked<TItemCategoryList> f(ShortHexMask);
        f.Edit->SetShortValue(0x000D);
        // From the start of the text, Delete blanks the first digit and the value can no longer be
        // read. The list keeps entry 13, the 0x0D set above, rather than falling back to the
        // catch-all.
        QTest::keyClick(f.Edit, Qt::Key_Home);
        QTest::keyClick(f.Edit, Qt::Key_Delete);
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x _0 0D"));
        QCOMPARE(f.List_->Text(), QStringLiteral("Random Painting"));
        QTest::keyClick(f.Edit, Qt::Key_End);
        QTest::keyClick(f.Edit, Qt::Key_Backspace);
        QCOMPARE(f.List_->Text(), QStringLiteral("Random Painting"));
        QCOMPARE(f.Modifications.count(), 2);
        QVERIFY(boxes.Shown.empty());
    }

    // A first-character pick is the user's pick: the edit takes its code and
    // reports it, so list and edit never disagree.
    void firstCharacterKeysWriteTheEditAsAPick_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("modifications");
        QTest::newRow("r") << QStringLiteral("r") << QStringLiteral("Random Painting")
                           << QStringLiteral("0x 00 0D") << 1;
        // The key is matched as a capital: r finds Random Painting, but e does not find entry 10,
        // whose text begins with a small e, so the edit keeps its 03.
        QTest::newRow("e matches no upper-case entry")
            << QStringLiteral("e") << QStringLiteral("Weapons") << QStringLiteral("0x 00 03") << 0;
        QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("0\tDrugs")
                           << QStringLiteral("0x 00 00") << 1;
    }
    void firstCharacterKeysWriteTheEditAsAPick() {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QString, edit);
        QFETCH(int, modifications);
        TLinked<TItemCategoryList> f(ShortHexMask);
        f.Edit->SetShortValue(0x0003);
        QTest::keyClicks(f.List_, key);
        QCOMPARE(f.List_->Text(), shown);
        QCOMPARE(f.Edit->EditText(), edit);
        QCOMPARE(f.Modifications.count(), modifications);
    }

    void zeroRecordShowsTheFirstEntries() {
        TLinked<TItemMainTypeList> type(CharHexMask);
        TLinked<TItemCategoryList> category(ShortHexMask);
        // Both edits already hold zeros, and linking selects nothing. The write still moves the
        // list because the setters fire OnChange even when the number is unchanged.
        type.Edit->SetCharValue(0);
        category.Edit->SetShortValue(0);
        QCOMPARE(type.List_->Text(), QStringLiteral("Artifact Reward"));
        QCOMPARE(category.List_->Text(), QStringLiteral("0\tDrugs"));
    }

    void messagesOfTheFixedLists_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("noSelection");
        QTest::addColumn<QString>("outOfRange");
        QTest::newRow("main") << QStringLiteral("main")
                              << QStringLiteral(
                                     "ENotInitialized : Item/MainType: No Item Selected.")
                              << QStringLiteral("Item/MainType: Index out of range.");
        QTest::newRow("category") << QStringLiteral("category")
                                  << QStringLiteral(
                                         "ENotInitialized : Item/Category: No Item Selected.")
                                  << QStringLiteral("Item/Category: Index out of range.");
        QTest::newRow("secondary")
            << QStringLiteral("secondary")
            << QStringLiteral("ENotInitialized : Loc/Secondary: No Item Selected.")
            << QStringLiteral("Loc/Secondary: Index out of range.");
    }
    void messagesOfTheFixedLists() {
        QFETCH(QString, list);
        QFETCH(QString, noSelection);
        QFETCH(QString, outOfRange);
        std::unique_ptr<TDropDownBox> box;
        // Calls CurrentValue through the concrete class, while box owns the same object. It may
        // run only while box holds the list.
        std::function<void()> current;
        if (list == QStringLiteral("main")) {
            auto* l = new TItemMainTypeList;
            current = [l] { l->CurrentValue(); };
            box.reset(l);
        } else if (list == QStringLiteral("category")) {
            auto* l = new TItemCategoryList;
            current = [l] { l->CurrentValue(); };
            box.reset(l);
        } else {
            auto* l = new TLocSecondary;
            current = [l] { l->CurrentValue(); };
            box.reset(l);
        }
        QCOMPARE(ErrorOf(current), noSelection);
        // Only an entry added behind the list's back lies beyond its codes.
        box->FillEntries();
        box->addItem(QStringLiteral("extra"));
        // For the categories this is index 30, just past the catch-all at 29.
        box->SetItemIndex(box->count() - 1);
        QCOMPARE(ErrorOf(current), outOfRange);
    }

    void pickWithoutALinkedEditIsShown_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << QStringLiteral("secondary")
                               << QStringLiteral("TShortHexList::Change: NULL linked edit..");
        QTest::newRow("char") << QStringLiteral("main")
                              << QStringLiteral("TCharHexList::Change: NULL linked edit..");
    }
    void pickWithoutALinkedEditIsShown() {
        QFETCH(QString, list);
        QFETCH(QString, message);
        // Must be in place before the key press, which ends in a message box instead of an
        // exception.
        TRecordingMessageBox boxes;
        std::unique_ptr<TLinkedHexList> box;
        if (list == QStringLiteral("main"))
            box = std::make_unique<TItemMainTypeList>();
        else
            box = std::make_unique<TLocSecondary>();
        QTest::keyClick(box.get(), Qt::Key_Down);
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
        QCOMPARE(ToQString(boxes.Shown[0].Text), message);
        QCOMPARE(boxes.Shown[0].Caption, std::string("Lantern 95"));
        QString update = message;
        // The direct call throws the bare text, while the box adds a period to it. Swapping the
        // method name and dropping one period therefore turns the expected box text into the
        // expected exception text.
        update.replace(QStringLiteral("Change"), QStringLiteral("UpdateFromHex")).chop(1);
        QCOMPARE(ErrorOf([&] { box->UpdateFromHex(nullptr); }), update);
    }

    void aListThatKeepsTheBaseCurrentValueWarns() {
        TRecordingMessageBox boxes;
        TLinked<TBareShortList> f(ShortHexMask);
        // Following the write makes the list ask for CurrentValue, and the base version warns in a
        // box. The write itself returns without an exception.
        f.Edit->SetShortValue(0x1234);
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
        QCOMPARE(boxes.Shown[0].Text, std::string("Virtual CurrentValue () called."));
        QCOMPARE(boxes.Shown[0].Caption, std::string("TShortHexList"));
        QVERIFY(boxes.Shown[0].Buttons == TMsgButtons::OK);
        QCOMPARE(ErrorOf([&] { f.List_->CurrentValue(); }), QStringLiteral("ENotInitialized"));
    }

    void relinkingFollowsOnlyTheNewEdit() {
        TLinked<TLocSecondary> f(ShortHexMask);
        // On the stack, yet a child of Page: it is declared after f, so it is destroyed first and
        // detaches itself before Page deletes its children.
        TLongHexEdit other(&f.Page, 0, 0, ShortHexMask, QStringLiteral("0000"));
        f.List_->SetLinkedEdit(&other);
        QCOMPARE(f.List_->LinkedEdit(), &other);
        f.Edit->SetShortValue(0x0001);
        QCOMPARE(f.List_->ItemIndex(), -1);
        other.SetShortValue(0x0001);
        QCOMPARE(f.List_->Text(), QStringLiteral("Dungeon"));
        f.List_->SetLinkedEdit(nullptr);
        other.SetShortValue(0x0000);
        // Unlinking keeps the last selection; a list still following would have moved to entry 0.
        QCOMPARE(f.List_->Text(), QStringLiteral("Dungeon"));
    }

    void anEditOfAnotherWidthIsIgnoredWhileFollowing() {
        TRecordingMessageBox boxes;
        QWidget page;
        auto* edit = new TLongHexEdit(&page, 0, 0, LongHexMask, QStringLiteral("00000000"));
        auto* list = new TItemMainTypeList(&page);
        list->SetLinkedEdit(edit);
        // The list needs a one-byte edit, so it cannot read this four-byte one and stays without a
        // selection. The count of one box checked below covers this step too, so the mismatch is
        // silent here.
        edit->SetLongValue(1);
        QCOMPARE(list->ItemIndex(), -1);
        // A pick fails to write it, and says so.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
        QCOMPARE(boxes.Shown[0].Text, std::string("EBadMaskType."));
    }
};

LANTERN_GUI_TEST_MAIN(TLinkedHexListsTest)
#include "TLinkedHexListsTest.moc"
