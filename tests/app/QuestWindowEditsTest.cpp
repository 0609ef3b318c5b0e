// Edits that must not vanish and records that must not go wrong, in the real
// frame and quest windows driven by keys: picks by first letter, the close
// question for edits not yet stored and for a renamed quest, typed hashes,
// the Index of a new record, Code records of a type the code list does not
// name, file strings shown as plain text, captions, the name Save As
// proposes and read errors naming their file. Saved files are compared byte
// for byte with files the command-line tool built from JSON.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "CQuestNameBox.h"
#include "QuestFileOpening.h"
#include "TGivenList.h"
#include "TGuildTypeList.h"
#include "THashEdit.h"
#include "THashList.h"
#include "TLanternApplication.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"
#include "TQuestWindowCommands.h"
#include "TRecentQuestsMenu.h"
#include "TRecordPage.h"
#include "TestSystem.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// What a user reads of a text shown in this format (a tooltip is AutoText).
QString Rendered(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    // AutoText leaves the choice to Qt, which looks for markup in the text itself, so
    // "<h1>Big</h1>" counts as rich and "R&D" as plain. Formats other than RichText and AutoText
    // take the plain branch.
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    // Parsing drops tags and resolves entities: "<h1>Big</h1>" comes back as "Big", while the
    // escaped "&lt;h1&gt;" comes back as "<h1>". Comparing the result with the source string
    // therefore shows whether it was escaped.
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Records, at each box, the captions of the frame's quest windows.
class TCaptionsAtBoxes : public TRecordingMessageBox {
  public:
    // Holds a reference, so the frame must outlive this object. noDesignCaption does no more than
    // construct one before it opens a file, and expects the boxes that follow to arrive here.
    explicit TCaptionsAtBoxes(TMainForm& frame) : FFrame(frame) {}
    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                    TMsgButtons buttons) override {
        // The captions are read before the base class answers, so they are those on screen while
        // the box is up. One open window adds two entries, the caption of its MDI frame and that
        // of the form inside.
        QStringList captions;
        for (QMdiSubWindow* window : FFrame.MdiArea()->subWindowList())
            captions << window->windowTitle() << window->widget()->windowTitle();
        // One list per box, even when no window is open, so the length of Captions is also the
        // number of boxes shown.
        Captions << captions;
        return TRecordingMessageBox::Show(text, caption, icon, buttons);
    }
    QList<QStringList> Captions;

  private:
    TMainForm& FFrame;
};

} // namespace

// Most tests follow one path: a JSON document is imported to a quest file, opened through the
// frame, changed with keys and clicks, saved, and compared with the bytes expected from a changed
// copy of the same JSON. QTest runs init and cleanup around each data row, so a row starts with
// its own frame. Boxes and Dialogs, from the fixture, hold queued answers and record what was
// asked.
class QuestWindowEditsTest : public QObject, private TFrameFixture {
    Q_OBJECT

  private:
    // Gives the path as the bytes the file system uses, the form in which the window and the
    // dialogs pass file names.
    static std::string S(const QString& path) { return QFile::encodeName(path).toStdString(); }

    // The fixture quest without its symbol table, its Mob of a type the
    // mob list names, its second Code (which has no sub-record) left out.
    static QJsonObject Doc() {
        // Without the symbol table, opening the quest does not raise the warning that
        // symbolTableWarning expects, so tests can require that no box was shown at all.
        QJsonObject document =
            QuestFiles::WithField(QuestFiles::WithoutSymbols(), "Mobs", 0, "MobType", 5);
        QJsonArray codes = document[QStringLiteral("Codes")].toArray();
        codes.removeAt(1);
        // A QJsonArray taken from an object is a copy; without writing it back the removal would
        // be lost.
        document[QStringLiteral("Codes")] = codes;
        return document;
    }

    // QVERIFY returns without a value and so does not fit in a helper that returns one. A failed
    // import is reported as an empty path instead.
    QString PutQuest(const QString& name, const QJsonObject& document = Doc()) {
        const QString path = PathOf(name);
        return QuestFiles::Import(document, path) ? path : QString();
    }

    // "&Open Quest" of the frame, the dialog answered with path.
    TChildForm* Open(const QString& path) { return Window = OpenThroughFrame(path); }

    // The sections used in these tests are 1 Items, 4 NPCs, 5 Locations, 7 Lengths, 8 Mobs, 9
    // Codes and 10 Flags. They are section numbers, not tab positions; Enter finds the tab from
    // the page itself.
    TRecordPage* Page(int section) const { return Window->RecordPage(section); }
    // For helpers that need no more than a QWidget. Tests that read members of a control call
    // Field with its real class.
    QWidget* F(const char* name) const { return Field<QWidget>(Window, name); }

    // The page's tab, then its first line, as a user starts.
    void Enter(int section) {
        User::ClickTab(Window->Pages(),
                       Window->Pages()->tabText(Window->Pages()->indexOf(Page(section))));
        User::ClickLine(Page(section)->List(), 0);
    }

    // Finds the action by object name, so its caption does not matter. The result is null for an
    // unknown name, and callers trigger it unchecked.
    QAction* Item(const char* name) const {
        return Window->FileMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // A QPointer becomes null when the window is deleted. closeQuestion uses that to tell a closed
    // window from one that stayed open.
    QPointer<TChildForm> Window;

  private slots:
    void init() {
        QVERIFY(StartFrame([](TMainForm& frame) { InstallQuestFileOpening(frame); }));
        // Forgets boxes recorded while the frame started, so the counts in the tests begin at
        // zero.
        Boxes->Shown.clear();
    }
    void cleanup() { StopFrame(); }

    // A pick by the entry's first letter is a change of the record like a
    // mouse pick: OK or leaving the page stores it; a linked list writes its
    // hex edit at once.
    void firstLetterPicksAreStored_data() {
        // A row leaves edit and digits empty when its list has no linked hex edit; the check of
        // the edit is then skipped. The value is what must end up in the named field of the first
        // record.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("byOK");
        QTest::newRow("NPC gender m, OK") << 4 << "NPCGenderEdit"
                                          << "m"
                                          << "Male, 0x00"
                                          << ""
                                          << ""
                                          << "NPCs"
                                          << "Gender" << 0 << true;
        // The caption shows the value in hex, so the 0x8C expected in the file is decimal 140.
        QTest::newRow("NPC gender u, leaving the page") << 4 << "NPCGenderEdit"
                                                        << "u"
                                                        << "Unknown, 0x8C"
                                                        << ""
                                                        << ""
                                                        << "NPCs"
                                                        << "Gender" << 0x8C << false;
        QTest::newRow("Location general s, OK") << 5 << "LocGeneralEdit"
                                                << "s"
                                                << "Specific, 0x00"
                                                << ""
                                                << ""
                                                << "Locations"
                                                << "General" << 0 << true;
        // The entries begin with the decimal type number, so the letter to press is a digit here:
        // from type 5 in Doc(), "1" goes to "145, Knight" and 145 is stored.
        QTest::newRow("Mob type 1, OK") << 8 << "MobMobTypeEdit"
                                        << "1"
                                        << "145, Knight"
                                        << ""
                                        << ""
                                        << "Mobs"
                                        << "MobType" << 145 << true;
        // The list shows a name without a number, so the linked edit is the visible sign of the
        // value: 000D is the 13 expected in the file.
        QTest::newRow("item category r, linked, OK") << 1 << "ItemCategoryList1"
                                                     << "r"
                                                     << "Random Painting"
                                                     << "ItemCategoryEdit"
                                                     << "000D"
                                                     << "Items"
                                                     << "Category" << 13 << true;
        QTest::newRow("item main type i, linked, leaving the page") << 1 << "ItemMainTypeList"
                                                                    << "i"
                                                                    << "Item Reward"
                                                                    << "ItemTypeEdit"
                                                                    << "01"
                                                                    << "Items"
                                                                    << "Type" << 1 << false;
        QTest::newRow("location secondary d, linked, OK") << 5 << "LocSecondary"
                                                          << "d"
                                                          << "Dungeon"
                                                          << "LocSecondaryEdit"
                                                          << "0001"
                                                          << "Locations"
                                                          << "Secondary" << 1 << true;
    }
    void firstLetterPicksAreStored() {
        QFETCH(int, section);
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QString, edit);
        QFETCH(QString, digits);
        QFETCH(QString, records);
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(bool, byOK);
        QVERIFY(Open(PutQuest(QStringLiteral("A0A00Y07.qbn"))));
        Enter(section);
        auto* box = Field<QComboBox>(Window, qPrintable(list));
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, key);
        QCOMPARE(box->currentText(), shown);
        if (!edit.isEmpty())
            QCOMPARE(User::HexText(F(qPrintable(edit))), digits);
        // The pick has to mark the page as changed before anything is stored, since both ways of
        // storing come after this point.
        QVERIFY(Page(section)->Changed);
        // Leaving means entering another page. That is page 10, or page 1 if the test is already
        // on page 10, so the tab really changes.
        if (byOK)
            QTest::mouseClick(Page(section)->OKButton(), Qt::LeftButton);
        else
            Enter(section == 10 ? 1 : 10);
        // Storing the record is what marks the whole quest as modified. An edit still waiting on
        // the page does not, as closeQuestion shows.
        QVERIFY(Window->Modified());
        QVERIFY(Boxes->Shown.empty());
        QVERIFY(Window->SaveQuest());
        // The whole file is compared, so a pick that also disturbed another field or record fails
        // as well.
        QCOMPARE(QuestFiles::Read(QString::fromStdString(Window->FileName())),
                 Expected(QuestFiles::WithField(Doc(), qPrintable(records), 0, qPrintable(field),
                                                value)));
    }

    // In the quest name box a first-letter pick renames the quest as a mouse
    // pick does; the box's own reads and writes of its parts announce nothing.
    void firstLetterPicksInTheQuestNameBox() {
        const QString path = PutQuest(QStringLiteral("A0A00Y07.qbn"));
        // The window is built by hand instead of through Open because the spy must be connected
        // before the quest is loaded. Announcements made while the box is first filled would
        // otherwise go unnoticed.
        auto* window = new TChildForm(Commands);
        QSignalSpy renames(window->QuestNameBox(), &TQuestNameBox::OnNameChange);
        Frame->AddQuestWindow(window);
        QVERIFY(window->OpenQuest(S(path)));
        // The result is dropped on purpose; the call is there to show that reading the name
        // announces nothing.
        window->QuestNameBox()->QuestName();
        QCOMPARE(renames.count(), 0);
        Window = window;
        TQuestNameBox* box = Window->QuestNameBox();
        box->GivenBox->setFocus(Qt::TabFocusReason);
        // The given box holds the sixth character of the name, so "l" turns A0A00Y07 into A0A00L07
        // and leaves the other parts alone.
        QTest::keyClick(box->GivenBox, 'l');
        QCOMPARE(box->QuestName(), QStringLiteral("A0A00L07"));
        QCOMPARE(Window->windowTitle(), QStringLiteral("A0A00L07"));
        // One key press must give exactly one announcement, although the box rewrites its parts.
        QCOMPARE(renames.count(), 1);
        // A non-standard name is dropped by a first-letter pick too.
        Window->SetQuestNameFromFile("test.qbn");
        QCOMPARE(box->QuestName(), QStringLiteral("TEST"));
        // The parts keep their values while TEST is shown. Picking "b" changes the first one and
        // the rest reappear, giving B0A00L07 with the L from the earlier pick.
        QTest::keyClick(box->GuildTypeBox, 'b');
        QCOMPARE(box->QuestName(), QStringLiteral("B0A00L07"));
        // Still one announcement per pick: setting the name from a file in between was not
        // counted, or this would be 3.
        QCOMPARE(renames.count(), 2);
    }

    // Closing asks also for field edits not yet stored on the page on show and
    // for a quest renamed since it was opened; Yes stores the edits as OK does
    // and saves, No discards, Cancel keeps everything.
    void closeQuestion_data() {
        // An empty question means that no box may appear. An empty savedAs means that no save
        // dialog may appear and the file on disk must keep its bytes.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<bool>("closed");
        const int yes = int(TMsgResult::Yes), no = int(TMsgResult::No),
                  cancel = int(TMsgResult::Cancel);
        // The question uses the name shown at the time of closing, so a renamed quest is asked
        // about as A0A00Y42, not under the name of its file.
        const QString typed = QStringLiteral("A0A00Y07 has been modified. Save it?");
        const QString renamed = QStringLiteral("A0A00Y42 has been modified. Save it?");
        QTest::newRow("typed, Close, Yes") << "A0A00Y07.qbn"
                                           << "typed"
                                           << "close" << yes << typed << "A0A00Y07.qbn" << true;
        QTest::newRow("typed, Close, No") << "A0A00Y07.qbn"
                                          << "typed"
                                          << "close" << no << typed << "" << true;
        QTest::newRow("typed, Close, Cancel") << "A0A00Y07.qbn"
                                              << "typed"
                                              << "close" << cancel << typed << "" << false;
        QTest::newRow("typed, close box, Yes") << "A0A00Y07.qbn"
                                               << "typed"
                                               << "box" << yes << typed << "A0A00Y07.qbn" << true;
        QTest::newRow("typed, Exit, No") << "A0A00Y07.qbn"
                                         << "typed"
                                         << "exit" << no << typed << "" << true;
        QTest::newRow("renamed, Close, Yes") << "A0A00Y07.qbn"
                                             << "renamed"
                                             << "close" << yes << renamed << "A0A00Y42.qbn" << true;
        QTest::newRow("renamed, Close, No") << "A0A00Y07.qbn"
                                            << "renamed"
                                            << "close" << no << renamed << "" << true;
        QTest::newRow("renamed, Close, Cancel") << "A0A00Y07.qbn"
                                                << "renamed"
                                                << "close" << cancel << renamed << "" << false;
        // Typing the old number again must count as no change. The rows that expect no question
        // queue Cancel, so a box shown by mistake would keep the window open and fail the check of
        // closed.
        QTest::newRow("renamed and back, Close") << "A0A00Y07.qbn"
                                                 << "renamed back"
                                                 << "close" << cancel << ""
                                                 << "" << true;
        // The name box turns a0a00y07 into A0A00Y07. A difference in case alone must not pass for
        // a rename.
        QTest::newRow("lower-case file name, Close") << "a0a00y07.qbn"
                                                     << ""
                                                     << "close" << cancel << ""
                                                     << "" << true;
        QTest::newRow("non-standard file name, Close") << "bad.qbn"
                                                       << ""
                                                       << "close" << cancel << ""
                                                       << "" << true;
    }
    void closeQuestion() {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, savedAs);
        QFETCH(bool, closed);
        const QString path = PutQuest(file);
        // Kept so that No and Cancel can be checked for leaving every byte on disk as it was.
        const QByteArray original = QuestFiles::Read(path);
        QVERIFY(Open(path));
        // Opening bad.qbn raises the warning about its name. Clearing here leaves only boxes
        // caused by closing in the count.
        Boxes->Shown.clear();
        TQuestNameBox* box = Window->QuestNameBox();
        if (change == QLatin1String("typed")) {
            Enter(4);
            // The edit is left without OK and without changing pages, so the 7F exists in the
            // field but not yet in the record.
            User::TypeHex(F("NPCFaceEdit"), QStringLiteral("7F"));
        } else if (change.startsWith(QLatin1String("renamed"))) {
            // From Home the new digits replace the old ones without a delete: typing 42 over 07
            // turns A0A00Y07 into A0A00Y42.
            QTest::mouseClick(box->QuestNumberEdit, Qt::LeftButton);
            QTest::keyClick(box->QuestNumberEdit, Qt::Key_Home);
            QTest::keyClicks(box->QuestNumberEdit, QStringLiteral("42"));
            // "renamed back" also starts with "renamed", so 42 has already been typed when this
            // branch types 07 over it.
            if (change == QLatin1String("renamed back")) {
                QTest::keyClick(box->QuestNumberEdit, Qt::Key_Home);
                QTest::keyClicks(box->QuestNumberEdit, QStringLiteral("07"));
            }
        }
        // Neither a typed field nor a rename sets Modified, so the question in these rows cannot
        // come from that flag alone.
        QVERIFY(!Window->Modified());
        // Queued after opening, so a warning shown while the file loads cannot use up the answer
        // meant for the close question.
        Boxes->Answers = {static_cast<TMsgResult>(answer)};
        // A path is queued for the save dialog only where saving is expected. The other rows check
        // that no dialog was asked.
        if (!savedAs.isEmpty())
            Dialogs->Answers.push_back(S(PathOf(savedAs)));
        // Opening the quest has already used the dialog once, so later checks count from here and
        // not from zero.
        const std::size_t asked = Dialogs->Asked.size();
        // The three ways are the File menu of the quest window, closing its MDI frame as the close
        // box does, and leaving the whole program.
        if (how == QLatin1String("close"))
            Item("MenuItemClose")->trigger();
        else if (how == QLatin1String("box"))
            qobject_cast<QMdiSubWindow*>(Window->parentWidget())->close();
        else
            Frame->MenuItemExit()->trigger();
        // Waits for the question, which may need the event loop. An expected count of 0 holds at
        // once, so events are processed afterwards to let a late box or close still happen.
        QTRY_COMPARE(Boxes->Shown.size(), std::size_t(question.isEmpty() ? 0 : 1));
        QCoreApplication::processEvents();
        // processEvents alone does not carry out deleteLater here. Without this call a closed
        // window would still exist and Window would not be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!question.isEmpty()) {
            QCOMPARE(QString::fromStdString(Boxes->Shown[0].Text), question);
            QCOMPARE(Boxes->Shown[0].Caption, std::string("Confirm Close"));
            QCOMPARE(Boxes->Shown[0].Buttons, TMsgButtons::YesNoCancel);
        }
        QCOMPARE(Window.isNull(), closed);
        if (!savedAs.isEmpty()) {
            // The save dialog proposes the quest's own name.
            QCOMPARE(Dialogs->Asked.size(), asked + 1);
            QCOMPARE(QString::fromStdString(Dialogs->Asked.back().Proposed), PathOf(savedAs));
            // Renaming alone leaves the content as it is, so the file saved as A0A00Y42.qbn must
            // equal the unchanged document. Only the typed rows expect a different byte, Face
            // 0x7F.
            const QJsonObject expected = change == QLatin1String("typed")
                                             ? QuestFiles::WithField(Doc(), "NPCs", 0, "Face", 0x7F)
                                             : Doc();
            QCOMPARE(QuestFiles::Read(PathOf(savedAs)), Expected(expected));
        } else {
            QCOMPARE(Dialogs->Asked.size(), asked);
            QCOMPARE(QuestFiles::Read(path), original);
            // Discarding or cancelling a rename must not leave a file under the new name either.
            QVERIFY(!QFile::exists(PathOf(QStringLiteral("A0A00Y42.qbn"))));
        }
        if (!closed && change == QLatin1String("typed")) {
            // Cancel keeps the typed field, still to be stored.
            QVERIFY(Page(4)->Changed);
            QCOMPARE(User::HexText(F("NPCFaceEdit")), QStringLiteral("7F"));
            // After Cancel the ordinary route must still work: OK moves the 7F into the record and
            // saving writes it to the file the quest came from.
            QTest::mouseClick(Page(4)->OKButton(), Qt::LeftButton);
            QVERIFY(Window->SaveQuest());
            QCOMPARE(QuestFiles::Read(path),
                     Expected(QuestFiles::WithField(Doc(), "NPCs", 0, "Face", 0x7F)));
        }
        if (!closed && change == QLatin1String("renamed"))
            QCOMPARE(Window->windowTitle(), QStringLiteral("A0A00Y42"));
    }

    // A hash typed into a page's hash field is stored by OK and by leaving
    // the page, on every page that has one.
    void typedHashIsStored_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("records");
        QTest::addColumn<bool>("byOK");
        // Each page listed gives two rows, one stored by OK and one by leaving the page, so the
        // six pages make twelve rows.
        const std::tuple<int, const char*, const char*> pages[] = {
            {1, "ItemHashEdit", "Items"},    {4, "NPCHashEdit", "NPCs"},
            {5, "LocHashEdit", "Locations"}, {7, "LenHashEdit", "Lengths"},
            {8, "MobHashEdit", "Mobs"},      {10, "FlagHashEdit", "Flags"}};
        for (const auto& [section, edit, records] : pages)
            for (bool byOK : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    QString::fromLatin1(records),
                    byOK ? QStringLiteral("OK") : QStringLiteral("leaving the page"))))
                    << section << QString::fromLatin1(edit) << QString::fromLatin1(records) << byOK;
    }
    void typedHashIsStored() {
        QFETCH(int, section);
        QFETCH(QString, edit);
        QFETCH(QString, records);
        QFETCH(bool, byOK);
        QVERIFY(Open(PutQuest(QStringLiteral("A0A00Y07.qbn"))));
        Enter(section);
        // The hash control is made of several parts. The digits go into its inner hex edit, and
        // the page around it must still notice the change.
        auto* hash = Field<THashEdit>(Window, qPrintable(edit));
        QVERIFY(hash);
        User::TypeHex(hash->HexHashEdit, QStringLiteral("12345678"));
        QVERIFY(Page(section)->Changed);
        if (byOK)
            QTest::mouseClick(Page(section)->OKButton(), Qt::LeftButton);
        else
            Enter(section == 10 ? 1 : 10);
        QVERIFY(Boxes->Shown.empty());
        QVERIFY(Window->SaveQuest());
        // Distinct digits make a wrong byte order or a lost digit visible; eight equal digits
        // would hide both.
        QCOMPARE(
            QuestFiles::Read(QString::fromStdString(Window->FileName())),
            Expected(QuestFiles::WithField(Doc(), qPrintable(records), 0, "Hash", 0x12345678)));
    }

    // Insert gives the new record a free Index: one above the highest, or the
    // smallest unused one when that does not fit the field; 0 when every
    // value is used.
    void insertGivesAFreeIndex_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("digits");
        // Holds 0 to 255, all the values that a one-byte Index can take, as the Mobs page has.
        QList<int> all;
        for (int k = 0; k <= 255; ++k)
            all << k;
        // The highest Index is 5, so the new one is 6. The gap at 2 is not filled while there is
        // room above.
        QTest::newRow("Items, above the highest")
            << 1 << "Items" << QList<int>{1, 5} << 6 << "0006";
        // One above 65535 does not fit in the four hex digits of an item Index. The search then
        // starts from the bottom: 0 is taken, so 1 is given.
        QTest::newRow("Items, 65535 taken") << 1 << "Items" << QList<int>{0, 65535} << 1 << "0001";
        // 257 needs more than one byte and shows as 0101, so a result cut to one byte would be
        // caught.
        QTest::newRow("Flags, above the highest")
            << 10 << "Flags" << QList<int>{256} << 257 << "0101";
        // The Index of a location has two hex digits, so nothing fits above 255. With 0 and 1 in
        // use the smallest unused value is 2.
        QTest::newRow("Locations, 255 taken: smallest unused")
            << 5 << "Locations" << QList<int>{0, 1, 255} << 2 << "02";
        // With no free value left the record still goes in, with 0. That repeats the Index of an
        // existing record, and no box is shown.
        QTest::newRow("Mobs, every value taken") << 8 << "Mobs" << all << 0 << "00";
    }
    void insertGivesAFreeIndex() {
        QFETCH(int, section);
        QFETCH(QString, records);
        QFETCH(QList<int>, indexes);
        QFETCH(int, index);
        QFETCH(QString, digits);
        QJsonObject document = Doc();
        // The listed records are copies of one model that differ only in Index, so nothing else
        // can affect the number chosen.
        const QJsonObject model = document[records].toArray()[0].toObject();
        QJsonArray list;
        for (int k : indexes) {
            QJsonObject record = model;
            record[QStringLiteral("Index")] = k;
            list.append(record);
        }
        document[records] = list;
        QVERIFY(Open(PutQuest(QStringLiteral("A0A00Y07.qbn"), document)));
        Enter(section);
        QTest::keyClick(Page(section)->List(), Qt::Key_Insert);
        const char* indexEdit = section == 1   ? "ItemIndexEdit"
                                : section == 5 ? "LocIndexEdit"
                                : section == 8 ? "MobIndexEdit"
                                               : "FlagIndexEdit";
        QCOMPARE(User::HexText(F(indexEdit)), digits);
        QVERIFY(Boxes->Shown.empty());
        QVERIFY(Window->SaveQuest());

        // These are the fields of a record as Insert creates it, written out in full. Most are 0,
        // but a new location has General 1 and a new mob has Unknown1 1.
        QJsonObject fresh;
        if (section == 1)
            fresh = QJsonObject{{"Type", 0},      {"Category", 0}, {"SubCategory", 0}, {"Hash", 0},
                                {"NullBytes", 0}, {"MsgID1", 0},   {"MsgID2", 0}};
        else if (section == 5)
            fresh = QJsonObject{{"NullShort", 0}, {"General", 1}, {"Secondary", 0}, {"Type", 0},
                                {"Unknown", 0},   {"Garbage", 0}, {"Hash", 0},      {"NullLong", 0},
                                {"MsgID1", 0},    {"MsgID2", 0}};
        else if (section == 8)
            fresh = QJsonObject{
                {"NullShort", 0}, {"MobType", 0}, {"Unknown1", 1}, {"Hash", 0}, {"NullLong", 0}};
        else
            fresh = QJsonObject{{"IsGlobal", 0}, {"GlobalRef", 0}, {"Hash", 0}};
        fresh[QStringLiteral("Index")] = index;
        list.insert(0, fresh);
        document[records] = list;
        QCOMPARE(QuestFiles::Read(QString::fromStdString(Window->FileName())), Expected(document));
    }

    // The "<new>" line proposes the same free Index; a record stored from it
    // has it unless the user typed another.
    void theNewLineProposesAFreeIndex() {
        QJsonObject document = Doc();
        QJsonArray items = document[QStringLiteral("Items")].toArray();
        QJsonObject second = items[0].toObject();
        // A second item with Index 5 makes 5 the highest, so the proposal expected below is 6.
        second[QStringLiteral("Index")] = 5;
        items.append(second);
        document[QStringLiteral("Items")] = items;
        QVERIFY(Open(PutQuest(QStringLiteral("A0A00Y07.qbn"), document)));
        Enter(1);
        User::ClickLine(Page(1)->List(), 2);
        QCOMPARE(User::HexText(F("ItemIndexEdit")), QStringLiteral("0006"));
        // Changing one field makes the page worth storing. The proposed Index is left as it was,
        // so it must be stored without having been typed.
        User::TypeHex(F("ItemSubCategoryEdit"), QStringLiteral("0009"));
        QTest::mouseClick(Page(1)->OKButton(), Qt::LeftButton);
        // Three records and the "<new>" line, which must still be there after one record was
        // stored from it.
        QCOMPARE(Page(1)->List()->LineCount(), 4);
        // The "<new>" line now proposes the next one.
        User::ClickLine(Page(1)->List(), 3);
        QCOMPARE(User::HexText(F("ItemIndexEdit")), QStringLiteral("0007"));
        QVERIFY(Window->SaveQuest());
        // A record stored from the "<new>" line goes to the end of the section, unlike one made
        // with Insert. Apart from the Index and the typed SubCategory its fields are 0.
        items.append(QJsonObject{{"Index", 6},
                                 {"Type", 0},
                                 {"Category", 0},
                                 {"SubCategory", 9},
                                 {"Hash", 0},
                                 {"NullBytes", 0},
                                 {"MsgID1", 0},
                                 {"MsgID2", 0}});
        document[QStringLiteral("Items")] = items;
        QCOMPARE(QuestFiles::Read(QString::fromStdString(Window->FileName())), Expected(document));
    }

    // A Code record of a type CodeList.dat does not name shows on the type
    // list's catch-all line with its own sub-records, and is edited and
    // stored with its type unchanged.
    void codeTypeNotInTheCodeList() {
        QVERIFY(Open(PutQuest(QStringLiteral("A0A00Y07.qbn"),
                              QuestFiles::WithField(Doc(), "Codes", 0, "RecordType", 0x7F))));
        Enter(9);
        // The message is taken from the first box only if there is one, since Shown[0] must not be
        // read from an empty list.
        QVERIFY2(Boxes->Shown.empty(), Boxes->Shown.empty() ? "" : Boxes->Shown[0].Text.c_str());
        auto* types = Field<QComboBox>(Window, "CodeRecordType");
        QCOMPARE(types->currentText(), QStringLiteral("0x7F (not in CodeList.dat)"));
        // The catch-all line is the last entry of the list, after the types that CodeList.dat
        // names.
        QCOMPARE(types->currentIndex(), types->count() - 1);
        QVERIFY(Field<QLabel>(Window, "CodeDescription")
                    ->text()
                    .contains(QStringLiteral("not in CodeList.dat")));
        // The number of sub-records comes from the record itself, as the code list has no entry
        // for this type. Two are present, so the second panel is visible and the third is hidden.
        QCOMPARE(User::HexText(F("CodeSubCount")), QStringLiteral("0002"));
        QVERIFY(F("CodeSubRec2")->isVisible());
        QVERIFY(!F("CodeSubRec3")->isVisible());
        auto* second = Field<TMsgSubRecord>(Window, "CodeSubRec2");
        QCOMPARE(second->TypeLabel->text(), QStringLiteral("Constant"));
        // Editing a sub-record shows that the page still stores changes for an unlisted type. 2A
        // is the 0x2A expected in SectIndex below.
        User::TypeHex(second->IndexEdit, QStringLiteral("0000002A"));
        QTest::mouseClick(Page(9)->OKButton(), Qt::LeftButton);
        QVERIFY(Boxes->Shown.empty());
        QVERIFY(Window->SaveQuest());

        // Values read from QJsonObject and QJsonArray are copies, so the change is written back
        // level by level: sub-record, list of sub-records, code, list of codes, document.
        QJsonObject expected = QuestFiles::WithField(Doc(), "Codes", 0, "RecordType", 0x7F);
        QJsonArray codes = expected[QStringLiteral("Codes")].toArray();
        QJsonObject code = codes[0].toObject();
        QJsonArray subs = code[QStringLiteral("SubRecords")].toArray();
        QJsonObject sub = subs[1].toObject();
        sub[QStringLiteral("SectIndex")] = 0x2A;
        subs[1] = sub;
        code[QStringLiteral("SubRecords")] = subs;
        codes[0] = code;
        expected[QStringLiteral("Codes")] = codes;
        QCOMPARE(QuestFiles::Read(QString::fromStdString(Window->FileName())), Expected(expected));
    }

    // A database string that looks like HTML reads as it is: in the hash
    // edit's label and tooltip, and in what a Code record's reference shows.
    void databaseStringsArePlainText() {
        // The string holds a complete tag and a bare "&", so both a rendered heading and a wrongly
        // handled entity would change what is read.
        const QString text = QStringLiteral("<h1>Big</h1> R&D");
        // The string is added to the list before the quest is opened, so the window can find it
        // for the hash of the NPC and for the one typed later.
        Frame->HashList().AddItem(0x0BADF00D, "<h1>Big</h1> R&D");
        // The first Code's first sub-record refers to NPC 261.
        QJsonObject document = QuestFiles::WithField(Doc(), "NPCs", 0, "Index", 261);
        QVERIFY(Open(PutQuest(QStringLiteral("A0A00Y07.qbn"),
                              QuestFiles::WithField(document, "NPCs", 0, "Hash", 0x0BADF00D))));
        // Nothing in the window that shows the string reads it as HTML.
        const auto plainEverywhere = [&] {
            // Counts the tooltips that show the string. Without the final check that it is above
            // 0, the loop would also pass if the string appeared nowhere.
            int shown = 0;
            for (QWidget* widget : Window->findChildren<QWidget*>()) {
                // Controls on pages not on show are skipped, which is why the check is run again
                // after moving to another page.
                if (!widget->isVisible())
                    continue;
                // Tooltips have no text format of their own, so the string has to be escaped in
                // them. It is searched for after rendering, as the user reads it.
                if (Rendered(widget->toolTip()).contains(text)) {
                    QCOMPARE(Rendered(widget->toolTip()).count(QStringLiteral("<h1>")), 1);
                    ++shown;
                }
                // A tooltip holding the string unescaped fails here: Qt would take it for HTML and
                // the heading tags would vanish from what is read.
                if (widget->toolTip().contains(text))
                    QCOMPARE(Rendered(widget->toolTip()), widget->toolTip());
                // A label has its own format, so the raw string is right here as long as that
                // format makes it read unchanged.
                if (auto* label = qobject_cast<QLabel*>(widget);
                    label && label->text().contains(text))
                    QCOMPARE(Rendered(label->text(), label->textFormat()), label->text());
            }
            QVERIFY(shown > 0);
        };
        Enter(10);
        auto* hash = Field<THashEdit>(Window, "FlagHashEdit");
        User::TypeHex(hash->HexHashEdit, QStringLiteral("0BADF00D"));
        QCOMPARE(hash->StringPanel->text(), text);
        QCOMPARE(Rendered(hash->StringPanel->text(), hash->StringPanel->textFormat()), text);
        QCOMPARE(Rendered(hash->toolTip()), text);
        plainEverywhere();
        // On the Codes page the string comes from the NPC that the first sub-record refers to, not
        // from a hash field.
        Enter(9);
        plainEverywhere();
    }

    // A "&" of a quest name is shown in the Windows menu, not taken for an
    // accelerator.
    void ampersandInAQuestName() {
        QVERIFY(Open(PutQuest(QStringLiteral("r&d.qbn"))));
        QCOMPARE(Window->windowTitle(), QStringLiteral("R&D"));
        // The entries are read after this signal, which a real opening of the menu would send. The
        // test sends it without showing the menu.
        emit Frame->WindowsMenu()->aboutToShow();
        QStringList entries;
        for (QAction* action : Frame->WindowsMenu()->actions())
            entries << action->text();
        // In a menu text a single "&" marks the accelerator, here the 1, and "&&" shows one "&".
        // The entry therefore reads "1 R&D".
        QVERIFY2(entries.contains(QStringLiteral("&1 R&&D")), qPrintable(entries.join(u'|')));
    }

    // The form's design name is never a caption: the window names the file
    // while it loads (and while a failure or a name warning is up), and then
    // shows the quest name.
    void noDesignCaption_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("caption");
        QTest::newRow("file that fails") << "A0A00Y07.qbn" << false << "";
        QTest::newRow("non-standard name") << "test.qbn" << true << "TEST";
    }
    void noDesignCaption() {
        QFETCH(QString, file);
        QFETCH(bool, readable);
        QFETCH(QString, caption);
        QString path = PathOf(file);
        if (readable) {
            path = PutQuest(file);
        } else {
            QFile broken(path);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            // Ten bytes are too few for a quest, so reading fails and an error box comes up while
            // the window still exists.
            broken.write(QByteArray(10, '\0'));
        }
        // Constructed before the file is opened, because the box to be examined appears during
        // opening.
        TCaptionsAtBoxes boxes(*Frame);
        Open(path);
        QCOMPARE(boxes.Captions.size(), qsizetype(1));
        // The two entries are the MDI frame and the form inside it. Both must carry the plain file
        // name while the box is up, not the quest name TEST that follows.
        QCOMPARE(boxes.Captions[0], (QStringList{file, file}));
        // The window of a file that failed is deleted later, so the deletion is carried out before
        // the windows are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (readable)
            QCOMPARE(Window->windowTitle(), caption);
        else
            QCOMPARE(Frame->QuestWindows().size(), 0);

        // A new quest has no file to be named after, so it is checked separately that the design
        // name does not show through.
        Frame->MenuItemNew()->trigger();
        for (QMdiSubWindow* window : Frame->MdiArea()->subWindowList())
            QVERIFY(window->windowTitle() != QStringLiteral("ChildForm"));
    }

    // Save As proposes the file the quest came from when the rebuilt name
    // differs from it only in case; a renamed quest proposes its new name.
    void saveAsProposal_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<QString>("proposed");
        // The rebuilt name would be BAD, which differs from the file only in case, so the existing
        // spelling is proposed. This avoids a second file beside the first where case matters.
        QTest::newRow("lower case") << "bad.qbn" << false << "bad.qbn";
        QTest::newRow("upper-case extension") << "A0A00Y07.QBN" << false << "A0A00Y07.QBN";
        QTest::newRow("same name") << "A0A00Y07.qbn" << false << "A0A00Y07.qbn";
        // A real rename no longer follows the spelling of the old file: a0a00y07.qbn becomes
        // A0A00Y42.qbn, in upper case.
        QTest::newRow("renamed") << "a0a00y07.qbn" << true << "A0A00Y42.qbn";
    }
    void saveAsProposal() {
        QFETCH(QString, file);
        QFETCH(bool, renamed);
        QFETCH(QString, proposed);
        QVERIFY(Open(PutQuest(file)));
        if (renamed) {
            TQuestNameBox* box = Window->QuestNameBox();
            QTest::mouseClick(box->QuestNumberEdit, Qt::LeftButton);
            QTest::keyClick(box->QuestNumberEdit, Qt::Key_Home);
            QTest::keyClicks(box->QuestNumberEdit, QStringLiteral("42"));
        }
        // An answer without a path stands for a cancelled dialog; only the proposed name matters
        // here.
        Dialogs->Answers.push_back(std::nullopt);
        QTest::keyClick(Window, Qt::Key_S, Qt::ControlModifier);
        // The first request is the one that opened the quest, the second is the save dialog.
        QCOMPARE(Dialogs->Asked.size(), std::size_t(2));
        QVERIFY(Dialogs->Asked.back().Save);
        QCOMPARE(QString::fromStdString(Dialogs->Asked.back().Proposed), PathOf(proposed));
    }

    // Every read error names its file, so with several files opened at once
    // the user knows which failed.
    void readErrorsNameTheFile() {
        const QString good = PutQuest(QStringLiteral("A0A00Y01.qbn"));
        const QString shortFile = PathOf(QStringLiteral("A0A00Y02.qbn"));
        const QString badRecord = PathOf(QStringLiteral("A0A00Y03.qbn"));
        QFile one(shortFile);
        QVERIFY(one.open(QIODevice::WriteOnly));
        one.write(QByteArray(10, '\0'));
        // Closed at once so that the bytes are on disk before the file is opened for reading.
        one.close();
        // A header announcing an Item the file does not hold.
        QByteArray bytes = QuestFiles::Read(good).left(60);
        // The bytes come from a good file, so reading fails at the announced record and not at a
        // header that is too short, as with the first file.
        bytes[16] = 5;
        QFile two(badRecord);
        QVERIFY(two.open(QIODevice::WriteOnly));
        two.write(bytes);
        two.close();
        // The good file stands between the two bad ones, to show that a failure does not stop the
        // files after it from being opened.
        OpenQuestFiles(*Frame, {S(shortFile), S(good), S(badRecord)});
        QCOMPARE(Boxes->Shown.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(Boxes->Shown[0].Text),
                 QDir::toNativeSeparators(shortFile) + QStringLiteral(": EEndOfFile."));
        // Only the file name in front is fixed for this error, as its wording depends on where
        // reading stopped.
        QVERIFY2(QString::fromStdString(Boxes->Shown[1].Text)
                     .startsWith(QDir::toNativeSeparators(badRecord) + QStringLiteral(": ")),
                 Boxes->Shown[1].Text.c_str());
        QCOMPARE(Frame->QuestWindows().size(), 1);
    }

    // A recent entry whose path is not UTF-8 opens the file it names.
    void recentPathThatIsNotUtf8() {
        if (!NamesAreBytes())
            QSKIP(NamesAreText);
        // The single byte E9 is not valid UTF-8. The path is built as a std::string because a
        // detour through QString could change that byte.
        const std::string folder = S(Dir->path()) + "/caf\xE9";
        QVERIFY(std::filesystem::create_directory(folder));
        const std::string path = folder + "/A0A00Y07.qbn";
        // The quest is imported under an ordinary name first and then copied, as the import takes
        // its path as a QString.
        std::filesystem::copy_file(S(PutQuest(QStringLiteral("model.qbn"))), path);
        OpenQuestFiles(*Frame, {path});
        QCOMPARE(Frame->QuestWindows().size(), 1);
        Frame->MdiArea()->closeAllSubWindows();
        // Carries out the pending deletions, so the count of 0 shows that the window found later
        // was opened by the recent entry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Frame->QuestWindows().size(), 0);

        // The submenu is looked up by its caption among the entries of the File menu; it stays
        // null if the caption is not found.
        QMenu* recent = nullptr;
        for (QAction* action : Frame->FileMenu()->actions())
            if (action->menu() && action->text() == QStringLiteral("&Recent Quests"))
                recent = action->menu();
        QVERIFY(recent);
        QCOMPARE(recent->actions().size(), 1);
        recent->actions()[0]->trigger();
        QTRY_COMPARE(Frame->QuestWindows().size(), 1);
        // Comparing the bytes shows that the path came through the menu unchanged, not merely that
        // some file was opened.
        QCOMPARE(qobject_cast<TChildForm*>(Frame->QuestWindows()[0])->FileName(), path);
        // Opening the entry again must not list the same file twice.
        QCOMPARE(recent->actions().size(), 1);
        QVERIFY(Boxes->Shown.empty());
    }

    // The symbol-table warning says what happens to the table.
    void symbolTableWarning() {
        // Uses the full fixture, as Doc() leaves out the table that this test is about.
        QVERIFY(Open(PutQuest(QStringLiteral("A0A00Y07.qbn"), QuestFiles::Fixture())));
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Text,
                 std::string("This file contains a Symbol Table as 11th section.\n"
                             "Lantern does not edit it: it is kept unchanged when the quest is "
                             "saved."));
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Warning"));
        // And so it is.
        QVERIFY(Window->SaveQuest());
        // The expected file is built with its symbol table, so a table dropped or altered by
        // saving would show in the comparison.
        QCOMPARE(QuestFiles::Read(PathOf(QStringLiteral("A0A00Y07.qbn"))),
                 Expected(QuestFiles::Fixture()));
    }
};

int main(int argc, char** argv) {
    return GuiTest::Run<TLanternApplication, QuestWindowEditsTest>(argc, argv);
}

#include "QuestWindowEditsTest.moc"
