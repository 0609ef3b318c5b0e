#pragma once

#include "FileDialog.h"

#include <memory>

class QFileDialog;
class QWidget;

// The quest file dialogs and the hash update file's as Qt file dialogs over
// a parent. Quest files are
// often named in upper case (A0A00Y07.QBN), so the filter lists both cases.
class TQtFileDialog : public IFileDialog {
  public:
    explicit TQtFileDialog(QWidget* parent = nullptr) : FParent(parent) {}
    void SetParent(QWidget* parent) { FParent = parent; }

    std::optional<std::string> OpenQuestFile() override;
    std::optional<std::string> SaveQuestFile(const std::string& proposed) override;
    std::optional<std::string> OpenUpdateFile(const std::string& proposed) override;

    // The dialogs as they are run, for checking their settings.
    static std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent);
    static std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent,
                                                       const std::string& proposed);
    static std::unique_ptr<QFileDialog> MakeUpdateDialog(QWidget* parent,
                                                         const std::string& proposed);

  private:
    QWidget* FParent;
};
