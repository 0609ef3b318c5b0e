#pragma once

#include "main.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

// A stand-in for a quest window: it offers a File menu (and an Edit menu when
// asked), reports Modified, and answers the close question with a preset
// answer, recording that it was asked.
class TFakeQuestWindow : public QWidget, public IMergedMenus, public IQuestDocument {
  public:
    explicit TFakeQuestWindow(const QString& caption, bool withEditMenu = false)
        : FileMenu(new QMenu(QStringLiteral("File"), this)), Field(new QLineEdit(this)) {
        setWindowTitle(caption);
        NewAction = FileMenu->addAction(QStringLiteral("&New"));
        NewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        SaveAction = FileMenu->addAction(QStringLiteral("&Save Quest"));
        SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        if (withEditMenu)
            EditMenu = new QMenu(QStringLiteral("&Edit"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Field);
        resize(300, 200);
    }

    QMenu* MergedFileMenu() const override { return FileMenu; }
    QMenu* MergedEditMenu() const override { return EditMenu; }
    bool QuestModified() const override { return Modified; }

    QMenu* FileMenu;
    QMenu* EditMenu = nullptr;
    QAction* NewAction;
    QAction* SaveAction;
    QLineEdit* Field;
    bool Modified = false;
    bool AllowClose = true;
    int CloseQuestions = 0;
    // Shared by the windows of one test: who was asked, in order.
    std::vector<QString>* AskLog = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++CloseQuestions;
        if (AskLog)
            AskLog->push_back(windowTitle());
        if (AllowClose)
            event->accept();
        else
            event->ignore();
    }
};
