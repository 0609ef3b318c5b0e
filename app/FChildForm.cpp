#include "FChildForm.h"

#include "CQBNFile.h"
#include "CQuestNameBox.h"
#include "CQuestReferences.h"
#include "Exception.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "NativeFiles.h"
#include "QBNEventDispatcher.h"
#include "QtText.h"
#include "QuestSections.h"
#include "TCodePage.h"
#include "TFieldPages.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TListBox.h"
#include "TPageKeys.h"
#include "TQuestCompareDialog.h"
#include "TQuestFindBar.h"
#include "TQuestHistory.h"
#include "TQuestLinesView.h"
#include "TQuestProblemsView.h"
#include "TQuestReferencesView.h"
#include "TQuestWindowHost.h"
#include "TRecentQuestsMenu.h"
#include "TRecordCommands.h"
#include "TTitlePanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// The last part of a path, after its last separator ("/", and "\\" too on
// Windows); empty for a path ending in a separator.
std::string FileNamePart(const std::string& path) {
    return Utf8FromPath(PathFromUtf8(path).filename());
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(PathFromUtf8(path), error);
}

// A path as a message shows it: in the box's 8-bit characters where it has
// them, else its own bytes.
std::string ShownPath(const std::string& path) {
    const QString text = QDir::toNativeSeparators(PathToQString(path));
    return ToBytes(text).value_or(path);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), error);
}

} // namespace

TChildForm::TChildForm(IQuestWindowHost* host, QWidget* parent) : QWidget(parent), FHost(host) {
    THashList* hashList = host ? host->HashList() : nullptr;
    TCodeList* codeList = host ? host->CodeList() : nullptr;
    setObjectName(QStringLiteral("ChildForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetHelpContext(this, 200);
    resize(643, 538);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    auto* nameSheet = new QWidget;
    nameSheet->setObjectName(QStringLiteral("QNSheet"));
    FQuestNameBox = new TQuestNameBox(nameSheet);
    FQuestNameBox->setObjectName(QStringLiteral("QuestNameBox"));
    FQuestNameBox->setMinimumSize(FQuestNameBox->minimumSize().expandedTo(QSize(325, 295)));
    auto* nameLayout = new QVBoxLayout(nameSheet);
    nameLayout->addWidget(FQuestNameBox, 0, Qt::AlignLeft | Qt::AlignTop);
    nameLayout->addStretch(1);
    FPages->addTab(nameSheet, QStringLiteral("Quest Name"));
    // F1 on a page opens its part of the quest window's topic.
    SetHelpContext(nameSheet, 201);
    // The form's design name is never a caption: the window shows its quest
    // name from the start.
    UpdateCaption();

    for (std::size_t at = 0; at < PageSections.size(); ++at) {
        const std::uint32_t section = PageSections[at];
        if (section == CQuestReferences::CodeSection)
            FRecordPages[at] = FCodes = new TCodePage(codeList);
        else
            FRecordPages[at] = new TFieldPage(section, hashList);
        FPages->addTab(FRecordPages[at], QString::fromLatin1(SectionKind(section)->PageCaption));
        // F1 on a page opens its part of the quest window's topic: 202 Items
        // to 208 Flags, in the order of the tabs.
        SetHelpContext(FRecordPages[at], 202 + static_cast<int>(at));
        WirePage(FRecordPages[at]);
    }

    // The pages over the find bar and the problems, which the user can make
    // taller or fold away.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("PageSplitter"));
    split->setChildrenCollapsible(false);
    split->addWidget(FPages);
    split->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    connect(FQuestNameBox, &TQuestNameBox::OnNameChange, this, [this] { UpdateCaption(); });
    // A record page fills when the focus enters it. A click on its tab leaves
    // the focus outside the page (on the tabs or the subwindow) or moves it to
    // the page's first button; the page's list takes it instead, also on a
    // click on the tab of the page already shown.
    connect(FPages->tabBar(), &QTabBar::tabBarClicked, this, [this](int) {
        // After the click has made its page current.
        QMetaObject::invokeMethod(this, &TChildForm::FocusShownPage, Qt::QueuedConnection);
    });
    // However a page comes on show (a tab, Ctrl+PgDn, "Go to", Undo), the
    // focus goes into it, into the list on a record page, so the arrow keys
    // select records at once. Walking the tabs with the keys stays on them.
    connect(FPages, &QTabWidget::currentChanged, this, [this] {
        if (QApplication::focusWidget() != FPages->tabBar())
            FocusShownPage();
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
    // Ctrl+Tab is the MDI area's, between the windows.
    const auto pageKey = [this](QKeyCombination keys, int step) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { ShowPage(step); });
    };
    pageKey(Qt::CTRL | Qt::Key_PageDown, 1);
    pageKey(Qt::CTRL | Qt::Key_PageUp, -1);
    new TPageKeys(*this);
    BuildMenu();
    FHistory = new TQuestHistory(this);
    FReferences = new TQuestReferencesView(*this, hashList);
    // The history first: its steps are recorded before the others hear the
    // end of an operation.
    AddQuestView(FHistory);
    AddQuestView(FReferences);
    FLines = new TQuestLinesView(*this, hashList, codeList);
    AddQuestView(FLines);
    FReferences->SetNotes(&FLines->Search().Notes());
    AddQuestView(new TRecordCommands(*this, *FHistory->EditMenu()));
    FFind = new TQuestFindBar(*this, *FLines);
    FFind->AddMenuItems(FHistory->EditMenu());
    AddQuestView(FFind);
    FProblems = new TQuestProblemsView(*this, hashList, codeList);
    AddQuestView(FProblems);
    split->addWidget(FFind);
    split->addWidget(FProblems);
    split->setStretchFactor(1, 0);
    split->setStretchFactor(2, 0);
    split->setSizes({538, 120, 90});
    for (TRecordPage* page : FRecordPages)
        page->PutPageButtonsLast();

    FPages->setCurrentIndex(0);
    FQuestNameBox->setFocus();
}

TChildForm::~TChildForm() {
    // Closing the window moves the focus while QWidget's destructor runs, when
    // this object is no longer a TChildForm: stop hearing of focus moves
    // first. The quest goes before the pages it is bound to.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    disconnect(FPages, nullptr, this, nullptr);
    FFocusPage = nullptr;
    // The history and the references let go of the quest before it goes.
    SetQuest(nullptr);
}

QSize TChildForm::sizeHint() const {
    return QSize(643, 538).expandedTo(minimumSizeHint());
}

TPageControls TChildForm::PageControls(std::uint32_t section) {
    TRecordPage* page = RecordPage(static_cast<int>(section));
    if (!page)
        throw Exception("No page for section " + std::to_string(section) + ".");
    return {*page->Title(), *page->List(), page->Changed};
}

IFieldEdit& TChildForm::FieldEdit(std::uint32_t section, std::size_t field) {
    TRecordPage* page = RecordPage(static_cast<int>(section));
    if (!page)
        throw Exception("No page for section " + std::to_string(section) + ".");
    return page->FieldEdit(field);
}

ISubRecordEditor& TChildForm::SubRecordEditor(int number) {
    return FCodes->CodeSubRec(number);
}

void TChildForm::ModifiedChanged(bool modified) {
    FModified = modified;
    UpdateStatusBar();
}

QMenu* TChildForm::MergedEditMenu() const {
    return FHistory->EditMenu();
}

void TChildForm::BuildMenu() {
    FFileMenu = new QMenu(QStringLiteral("File"), this);
    FFileMenu->setObjectName(QStringLiteral("File"));
    SetHelpContext(FFileMenu, 110);
    const auto add = [this](const char* name, const QString& caption, QKeySequence keys,
                            auto handler) {
        QAction* action = FFileMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add("MenuItemNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (FHost)
            FHost->NewQuestWindow();
    });
    add("MenuItemOpen", QStringLiteral("&Open Quest"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        if (FHost)
            FHost->OpenQuestWindow();
    });
    add("MenuItemSave", QStringLiteral("&Save Quest"), QKeySequence(Qt::CTRL | Qt::Key_Q),
        [this] { SaveQuest(); });
    add("MenuItemSaveAs", QStringLiteral("Save Quest &As..."), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { SaveQuestAs(); });
    // "Recent Quests", right after the item above.
    AttachRecentQuests(FFileMenu, nullptr);
    add("MenuItemCompareSaved", QStringLiteral("Compare with Sa&ved..."), QKeySequence(),
        [this] { CompareWithSaved(); });
    add("MenuItemCompareFile", QStringLiteral("Compare with F&ile..."), QKeySequence(),
        [this] { CompareWithFile(); });
    add("MenuItemClose", QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { CloseWindow(); });
    FFileMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    add("MenuItemExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] {
        if (FHost)
            FHost->ExitApplication();
    });
}

void TChildForm::WirePage(TRecordPage* page) {
    connect(page->List(), &TListBox::LineSelected, this,
            [this, page] { ListsClick(page->List()); });
    connect(page->InsertButton(), &QPushButton::clicked, this,
            [this, page] { InsertButtonsClick(page->InsertButton()); });
    connect(page->DeleteButton(), &QPushButton::clicked, this,
            [this, page] { DeleteButtonsClick(page->DeleteButton()); });
    connect(page->OKButton(), &QPushButton::clicked, this,
            [this, page] { OKButtonsClick(page->OKButton()); });
    connect(page->CancelButton(), &QPushButton::clicked, this,
            [this, page] { CancelButtonClick(page->CancelButton()); });
    page->List()->installEventFilter(this);
    page->InsertButton()->installEventFilter(this);
    page->DeleteButton()->installEventFilter(this);
}

TRecordPage* TChildForm::RecordPage(int section) const {
    for (std::size_t at = 0; at < PageSections.size(); ++at)
        if (static_cast<int>(PageSections[at]) == section)
            return FRecordPages[at];
    return nullptr;
}

int TChildForm::GetSectionNumber(const QObject* Sender) const {
    for (const std::uint32_t number : PageSections) {
        const int section = static_cast<int>(number);
        const TRecordPage* page = RecordPage(section);
        if (Sender == page || Sender == page->List() || Sender == page->InsertButton() ||
            Sender == page->DeleteButton() || Sender == page->OKButton() ||
            Sender == page->CancelButton())
            return section;
    }
    throw Exception("Unknown Sender");
}

bool TChildForm::Guarded(const std::function<void()>& action) {
    // What the action changed has been announced on its way out, also of a
    // failed operation: the mark and the status bar follow by themselves.
    return TLanternApplication::Guard(action);
}

bool TChildForm::PageEvent(QObject* Sender, std::int8_t event) {
    return Guarded([&] {
        const int section = GetSectionNumber(Sender);
        if (FQBNFile)
            QBN::EventDispatcher(*FQBNFile, static_cast<std::int8_t>(section), event);
    });
}

void TChildForm::EnterSheet(QObject* Sender) {
    PageEvent(Sender, seEnter);
}
void TChildForm::ExitSheet(QObject* Sender) {
    PageEvent(Sender, seExit);
}
void TChildForm::ListsClick(QObject* Sender) {
    PageEvent(Sender, seSelect);
}
void TChildForm::InsertButtonsClick(QObject* Sender) {
    PageEvent(Sender, seInsert);
}
void TChildForm::DeleteButtonsClick(QObject* Sender) {
    PageEvent(Sender, seDelete);
}
void TChildForm::OKButtonsClick(QObject* Sender) {
    PageEvent(Sender, seOK);
}
void TChildForm::CancelButtonClick(QObject* Sender) {
    PageEvent(Sender, seCancel);
}

void TChildForm::TestKeys(QObject* Sender, int key) {
    if (key == Qt::Key_Insert)
        InsertButtonsClick(Sender);
    if (key == Qt::Key_Delete)
        DeleteButtonsClick(Sender);
}

bool TChildForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        TestKeys(watched, static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void TChildForm::TakeFocusBack() {
    // Where the subwindow puts the focus when it is activated (Ctrl+Tab, the
    // window list): itself, or the first widget of its chain, the tabs. A
    // click into the window has put it where the user clicked instead.
    QWidget* focus = QApplication::focusWidget();
    if (focus != parentWidget() && focus != FPages->tabBar())
        return;
    if (FLastFocus && FLastFocus != focus && FLastFocus->isVisible() && isAncestorOf(FLastFocus))
        FLastFocus->setFocus(Qt::OtherFocusReason);
    else if (focus == parentWidget())
        FocusShownPage();
}

void TChildForm::ShowPage(int step) {
    const int count = FPages->count();
    FPages->setCurrentIndex((FPages->currentIndex() + step + count) % count);
    FocusShownPage();
}

void TChildForm::FocusShownPage() {
    if (auto* page = qobject_cast<TRecordPage*>(FPages->currentWidget())) {
        if (!page->List()->hasFocus())
            page->List()->setFocus(Qt::OtherFocusReason);
    } else if (FPages->currentWidget() &&
               !FPages->currentWidget()->isAncestorOf(QApplication::focusWidget())) {
        FQuestNameBox->setFocus(Qt::OtherFocusReason);
    }
}

TRecordPage* TChildForm::PageHolding(const QObject* control) const {
    for (TRecordPage* page : FRecordPages) {
        if (control == page ||
            (control->isWidgetType() && page->isAncestorOf(static_cast<const QWidget*>(control))))
            return page;
    }
    return nullptr;
}

void TChildForm::FocusChanged(QWidget* now) {
    // Activated, the subwindow takes the focus itself at start-up, where no
    // key of the window works: it goes on into the window.
    if (now && now == parentWidget() && qobject_cast<QMdiSubWindow*>(now)) {
        QMetaObject::invokeMethod(this, &TChildForm::TakeFocusBack, Qt::QueuedConnection);
        return;
    }
    // The tabs are where activation puts the focus as often as the user.
    if (now && isAncestorOf(now) && now != FPages->tabBar())
        FLastFocus = now;
    // Only moves that end inside this window are page moves: a message box
    // or another window taking the focus leaves the page as it was.
    if (!now || !isAncestorOf(now))
        return;
    TRecordPage* page = PageHolding(now);
    if (page == FFocusPage)
        return;
    TRecordPage* left = FFocusPage;
    FFocusPage = page;
    if (left)
        ExitSheet(left);
    if (page)
        EnterSheet(page);
}

void TChildForm::UpdateCaption() {
    setWindowTitle(FQuestNameBox->QuestName());
}

void TChildForm::UpdateStatusBar() {
    if (FHost)
        FHost->RefreshStatusBar();
}

void TChildForm::UpdateDisplay() {
    UpdateCaption();
    UpdateStatusBar();
}

void TChildForm::Saved() {
    if (FQBNFile)
        FQBNFile->Changes().MarkSaved();
}

void TChildForm::AddQuestView(IQuestView* view) {
    FViews.push_back(view);
    if (FQBNFile)
        view->Attach(FQBNFile.get());
}

void TChildForm::SetQuest(std::unique_ptr<CQBNFile> quest) {
    for (IQuestView* view : FViews)
        view->Attach(nullptr);
    FQBNFile = std::move(quest);
    if (!FQBNFile)
        return;
    for (IQuestView* view : FViews)
        view->Attach(FQBNFile.get());
}

bool TChildForm::event(QEvent* event) {
    // The window's activation is that of its MDI subwindow: the status bar
    // then shows this quest's Modified.
    if (event->type() == QEvent::Show && !FFollowsActivation) {
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (frame && frame->mdiArea()) {
            FFollowsActivation = true;
            connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this,
                    [this, frame](QMdiSubWindow* active) {
                        if (active != frame)
                            return;
                        UpdateStatusBar();
                        QMetaObject::invokeMethod(this, &TChildForm::TakeFocusBack,
                                                  Qt::QueuedConnection);
                    });
        }
    }
    return QWidget::event(event);
}

void TChildForm::NewQuest() {
    SetQuest(std::make_unique<CQBNFile>(this));
    SetQuestNameFromFile("A0A00B00.QBN");
    FStoredName = FQuestNameBox->QuestName();
    FFileName.clear();
    UpdateDisplay();
}

bool TChildForm::OpenQuest(const std::string& path) {
    // While the file loads (and a failure or a name warning is shown) the
    // caption names the file.
    setWindowTitle(PathToQString(FileNamePart(path)));
    const bool read = Guarded([&] {
        try {
            SetQuest(std::make_unique<CQBNFile>(path, this));
        } catch (const std::exception& error) {
            // With several files opened at once, the box must say which one.
            const auto* own = dynamic_cast<const Exception*>(&error);
            const std::string message = own ? own->Message() : std::string(error.what());
            if (message.find(path) != std::string::npos)
                throw;
            throw Exception(ShownPath(path) + ": " + message);
        }
    });
    if (!read) {
        CloseWindow();
        return false;
    }
    SetQuestNameFromFile(path);
    // As the box read the file's name back (bad.qbn gives BAD): opening is
    // no rename.
    FStoredName = FQuestNameBox->QuestName();
    FFileName = path;
    UpdateDisplay();
    NoteRecentQuest(path);
    return true;
}

void TChildForm::SetQuestNameFromFile(const std::string& path) {
    std::string name = FileNamePart(path);
    // "The dot and the extension": a name too short to have them is taken whole.
    if (name.size() >= 4)
        name.resize(name.size() - 4);
    FQuestNameBox->SetQuestName(PathToQString(name));
}

void TChildForm::MakeFileName() {
    const std::string folder =
        FFileName.substr(0, FFileName.size() - FileNamePart(FFileName).size());
    FFileName = folder + PathFromQString(FQuestNameBox->QuestName()) + ".qbn";
}

void TChildForm::MakeFileNameKeepingCase() {
    const std::string current = FFileName;
    MakeFileName();
    // The rebuilt name differs only in case from the file opened (A0A00Y07.QBN
    // against A0A00Y07.qbn): on a case-sensitive file system that would be a
    // second file beside it; it is the same quest, so it goes back where it
    // came from.
    if (FFileName != current && Lower(FFileName) == Lower(current))
        FFileName = current;
}

bool TChildForm::WriteTo(const std::string& path) {
    if (!FQBNFile)
        return false;
    const bool written = Guarded([&] { FQBNFile->Write(path); });
    if (written)
        NoteRecentQuest(path);
    return written;
}

bool TChildForm::SaveQuest() {
    if (FFileName.empty())
        return SaveQuestAs();
    const std::string current = FFileName;
    MakeFileNameKeepingCase();
    // A renamed quest saves under its new name; a different quest already
    // there is replaced only when the user says so.
    if (FFileName != current && FileExists(FFileName) && !SameFile(FFileName, current)) {
        const std::string name = FileNamePart(FFileName);
        if (ShowMessageBox(name + " already exists.\nDo you want to replace it?", "Save Quest",
                           TMsgIcon::Warning, TMsgButtons::YesNo) != TMsgResult::Yes) {
            FFileName = current;
            return false;
        }
    }
    if (!WriteTo(FFileName))
        return false;
    FStoredName = FQuestNameBox->QuestName();
    Saved();
    return true;
}

bool TChildForm::SaveQuestAs() {
    MakeFileNameKeepingCase();
    const std::optional<std::string> chosen = FileDialogService().SaveQuestFile(FFileName);
    if (!chosen)
        return false;
    FFileName = *chosen;
    if (!WriteTo(FFileName))
        return false;
    SetQuestNameFromFile(FFileName);
    FStoredName = FQuestNameBox->QuestName();
    Saved();
    // The caption follows the name the file gave.
    UpdateCaption();
    return true;
}

void TChildForm::CompareWithSaved() {
    const QString caption = QStringLiteral("Compare with Saved");
    if (FFileName.empty() || !FileExists(FFileName)) {
        ShowMessageBox(ToBytes(FQuestNameBox->QuestName()).value_or(std::string()) +
                           " has not been saved to a file yet.",
                       "Compare with Saved", TMsgIcon::Information, TMsgButtons::OK);
        return;
    }
    ShowQuestComparison(*this, FFileName, caption + QStringLiteral(" - ") + windowTitle(),
                        PathToQString(FFileName));
}

void TChildForm::CompareWithFile() {
    const std::optional<std::string> chosen = FileDialogService().OpenQuestFile();
    if (!chosen)
        return;
    ShowQuestComparison(*this, *chosen, QStringLiteral("Compare with File - ") + windowTitle(),
                        PathToQString(*chosen));
}

TRecordPage* TChildForm::PageWithEdits() const {
    // Leaving a page stores its edits (auto-save) or has them dropped when the
    // page is entered again, so only the page on show can still hold any.
    auto* page = qobject_cast<TRecordPage*>(FPages->currentWidget());
    return page && page->Changed ? page : nullptr;
}

bool TChildForm::CloseQueryHandler() {
    TRecordPage* edited = FQBNFile ? PageWithEdits() : nullptr;
    const bool renamed = FQBNFile && FQuestNameBox->QuestName() != FStoredName;
    if (!FModified && !edited && !renamed)
        return true;
    const TMsgResult answer =
        ShowMessageBox(ToBytes(FQuestNameBox->QuestName()).value_or(std::string()) +
                           " has been modified. Save it?",
                       "Confirm Close", TMsgIcon::None, TMsgButtons::YesNoCancel);
    switch (answer) {
    case TMsgResult::No:
        return true;
    case TMsgResult::Yes:
        // The edits on show go into the quest as OK puts them; a record
        // that refuses them keeps the window open with the error shown.
        if (edited && !PageEvent(edited->OKButton(), seOK))
            return false;
        // Closing after a cancelled or failed save would lose the changes.
        return SaveQuestAs();
    default:
        return false;
    }
}

void TChildForm::closeEvent(QCloseEvent* event) {
    if (std::exchange(FCloseAgreed, false) || CloseQueryHandler())
        event->accept();
    else
        event->ignore();
}

void TChildForm::CloseWindow() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}
