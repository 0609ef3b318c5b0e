#pragma once

#include <QString>

#include <optional>
#include <vector>

class QWidget;

// The file dialogs windows ask for a path, behind one seam so that tests
// answer them instead of a person.

struct TFileDialogRequest {
    enum class TKind { Open, Save };
    TKind Kind = TKind::Open;
    QString Caption; // empty: the toolkit's own
    // Qt's filter syntax: "Hash List Data File (*.hld);;All Files (*)".
    QString Filter;
    // The path proposed to the user, or empty for none.
    QString FileName;
};

class IFileDialog {
  public:
    virtual ~IFileDialog() = default;
    // The path the user confirmed, or nullopt when they cancelled.
    virtual std::optional<QString> Ask(QWidget* parent, const TFileDialogRequest& request) = 0;
};

// The service in use; never null (Qt's own dialogs unless one is installed).
IFileDialog& FileDialogService();
// Installs a service (null restores Qt's) and returns the previous one. Not
// owned.
IFileDialog* SetFileDialogService(IFileDialog* service);

class TQtFileDialog : public IFileDialog {
  public:
    std::optional<QString> Ask(QWidget* parent, const TFileDialogRequest& request) override;
};

// Records every request and answers with the next of Answers, or cancels once
// none are left. Installs itself for its lifetime.
class TAnsweringFileDialog : public IFileDialog {
  public:
    TAnsweringFileDialog();
    ~TAnsweringFileDialog() override;
    TAnsweringFileDialog(const TAnsweringFileDialog&) = delete;
    TAnsweringFileDialog& operator=(const TAnsweringFileDialog&) = delete;

    std::optional<QString> Ask(QWidget* parent, const TFileDialogRequest& request) override;

    std::vector<TFileDialogRequest> Requests;
    std::vector<std::optional<QString>> Answers;

  private:
    IFileDialog* FPrevious;
};
