#include "FChildForm.h"

#include "CQBNFile.h"
#include "CQuestNameBox.h"
#include "Exception.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "NativeFiles.h"
#include "QBNEventDispatcher.h"
#include "QtText.h"
#include "TCodePage.h"
#include "TFieldPages.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TListBox.h"
#include "TQuestHistory.h"
#include "TQuestReferencesView.h"
#include "TQuestWindowHost.h"
#include "TRecentQuestsMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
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

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), error);
}

} // namespace

TChildForm::TChildForm(IQuestWindowHost* host, QWidget* parent) : QWidget(parent), FHost(host) {
    THashList* hashList = host ? host->HashList() : nullptr;
    TCodeList* codeList = host ? host->CodeList() : nullptr;
    setObjectName(QStringLiteral("ChildForm"));
    setWindowTitle(QStringLiteral("ChildForm"));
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

    FItems = new TItemPage(hashList);
    FNPCs = new TNPCPage(hashList);
    FLocs = new TLocPage(hashList);
    FLens = new TLenPage(hashList);
    FMobs = new TMobPage(hashList);
    FCodes = new TCodePage(codeList);
    FFlags = new TFlagPage(hashList);
    const std::pair<TRecordPage*, const char*> pages[] = {
        {FItems, "Items"}, {FNPCs, "NPCs"},   {FLocs, "Locations"}, {FLens, "Length"},
        {FMobs, "Mobs"},   {FCodes, "Codes"}, {FFlags, "Flags"}};
    for (const auto& [page, caption] : pages) {
        FPages->addTab(page, QString::fromLatin1(caption));
        WirePage(page);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);

    connect(FQuestNameBox, &TQuestNameBox::OnNameChange, this, [this] { UpdateCaption(); });
    // A record page fills when the focus enters it. A click on its tab leaves
    // the focus outside the page (on the tabs or the subwindow), which would
    // show an empty page until the user clicks into it; the page's list takes
    // the focus instead. Walking the tabs with the keys keeps it on the tabs.
    connect(FPages->tabBar(), &QTabBar::tabBarClicked, this, [this](int) {
        // After the click has made its page current.
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto* page = qobject_cast<TRecordPage*>(FPages->currentWidget());
                if (page && !page->isAncestorOf(QApplication::focusWidget()))
                    page->List()->setFocus(Qt::MouseFocusReason);
            },
            Qt::QueuedConnection);
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
    BuildMenu();
    FHistory = new TQuestHistory(this);
    FReferences = new TQuestReferencesView(*this, hashList);

    FPages->setCurrentIndex(0);
    FQuestNameBox->setFocus();
}

TChildForm::~TChildForm() {
    // Closing the window moves the focus while QWidget's destructor runs, when
    // this object is no longer a TChildForm: stop hearing of focus moves
    // first. The quest goes before the pages it is bound to.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    FFocusPage = nullptr;
    FQBNFile.reset();
}

QSize TChildForm::sizeHint() const {
    return QSize(643, 538).expandedTo(minimumSizeHint());
}

IItemPage& TChildForm::ItemPage() {
    return *FItems;
}
INPCPage& TChildForm::NPCPage() {
    return *FNPCs;
}
ILocPage& TChildForm::LocPage() {
    return *FLocs;
}
ILenPage& TChildForm::LenPage() {
    return *FLens;
}
IMobPage& TChildForm::MobPage() {
    return *FMobs;
}
ICodePage& TChildForm::CodePage() {
    return *FCodes;
}
IFlagPage& TChildForm::FlagPage() {
    return *FFlags;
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
    switch (section) {
    case 1:
        return FItems;
    case 4:
        return FNPCs;
    case 5:
        return FLocs;
    case 7:
        return FLens;
    case 8:
        return FMobs;
    case 9:
        return FCodes;
    case 10:
        return FFlags;
    default:
        return nullptr;
    }
}

int TChildForm::GetSectionNumber(const QObject* Sender) const {
    for (int section : {1, 4, 5, 7, 8, 9, 10}) {
        const TRecordPage* page = RecordPage(section);
        if (Sender == page || Sender == page->List() || Sender == page->InsertButton() ||
            Sender == page->DeleteButton() || Sender == page->OKButton() ||
            Sender == page->CancelButton())
            return section;
    }
    throw Exception("Unknown Sender");
}

bool TChildForm::Guarded(const std::function<void()>& action) {
    const bool done = TLanternApplication::Guard(action);
    // The sections set Modified behind the window's back, also on the way
    // out of a failed operation.
    UpdateStatusBar();
    return done;
}

void TChildForm::PageEvent(QObject* Sender, std::int8_t event) {
    FReferences->BeforePageEvent(Sender, event);
    Guarded([&] {
        const int section = GetSectionNumber(Sender);
        if (FQBNFile)
            FHistory->Dispatch(*FQBNFile, static_cast<std::int8_t>(section), event);
    });
    FReferences->AfterPageEvent();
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

TRecordPage* TChildForm::PageHolding(const QObject* control) const {
    for (int section : {1, 4, 5, 7, 8, 9, 10}) {
        TRecordPage* page = RecordPage(section);
        if (control == page ||
            (control->isWidgetType() && page->isAncestorOf(static_cast<const QWidget*>(control))))
            return page;
    }
    return nullptr;
}

void TChildForm::FocusChanged(QWidget* now) {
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

void TChildForm::SetModified(bool value) {
    // Cleared only once the quest is on disk: the saved state.
    if (!value)
        FHistory->Saved();
    FModified = value;
    UpdateStatusBar();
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
                        if (active == frame)
                            UpdateStatusBar();
                    });
        }
    }
    return QWidget::event(event);
}

void TChildForm::NewQuest() {
    FQBNFile = std::make_unique<CQBNFile>(this);
    SetQuestNameFromFile("A0A00B00.QBN");
    FFileName.clear();
    FReferences->QuestChanged();
    UpdateDisplay();
}

bool TChildForm::OpenQuest(const std::string& path) {
    const bool read = Guarded([&] { FQBNFile = std::make_unique<CQBNFile>(path, this); });
    if (!read) {
        CloseWindow();
        return false;
    }
    SetQuestNameFromFile(path);
    FFileName = path;
    FReferences->QuestChanged();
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
    MakeFileName();
    // The rebuilt name differs only in case from the file opened (A0A00Y07.QBN
    // against A0A00Y07.qbn): on a case-sensitive file system that would be a
    // second file beside it; it is the same quest, so it goes back where it
    // came from.
    if (FFileName != current && Lower(FFileName) == Lower(current))
        FFileName = current;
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
    SetModified(false);
    return true;
}

bool TChildForm::SaveQuestAs() {
    MakeFileName();
    const std::optional<std::string> chosen = FileDialogService().SaveQuestFile(FFileName);
    if (!chosen)
        return false;
    FFileName = *chosen;
    if (!WriteTo(FFileName))
        return false;
    SetQuestNameFromFile(FFileName);
    SetModified(false);
    // The caption follows the name the file gave.
    UpdateCaption();
    return true;
}

bool TChildForm::CloseQueryHandler() {
    if (!FModified)
        return true;
    const TMsgResult answer =
        ShowMessageBox(ToBytes(FQuestNameBox->QuestName()).value_or(std::string()) +
                           " has been modified. Save it?",
                       "Confirm Close", TMsgIcon::None, TMsgButtons::YesNoCancel);
    switch (answer) {
    case TMsgResult::No:
        return true;
    case TMsgResult::Yes:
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
