#pragma once

#include <optional>
#include <string>
#include <vector>

// The open and save dialogs of quest files and the hash update file's open
// dialog, as a service like the message boxes: the editor installs a widget implementation, tests
// install TAnsweringFileDialog. Without either, every dialog counts as cancelled.

class IFileDialog {
  public:
    virtual ~IFileDialog() = default;
    // An existing quest file chosen to open; nullopt when cancelled.
    virtual std::optional<std::string> OpenQuestFile() = 0;
    // The path to save under, proposed first (a bare name or a full path); the
    // dialog has already asked before replacing an existing file. nullopt
    // when cancelled.
    virtual std::optional<std::string> SaveQuestFile(const std::string& proposed) = 0;
    // An existing hash update file to merge, proposed first (empty for none);
    // nullopt when cancelled.
    virtual std::optional<std::string> OpenUpdateFile(const std::string& proposed) = 0;
};

// The service in use; never null.
IFileDialog& FileDialogService();

// Installs a service (null restores the cancelling one) and returns the
// previous one. Not owned.
IFileDialog* SetFileDialogService(IFileDialog* service);

// Answers each dialog with the next of Answers (cancelling when none is
// left) and records what was asked. Installs itself for its lifetime.
class TAnsweringFileDialog : public IFileDialog {
  public:
    struct TAsked {
        bool Save;
        std::string Proposed;
        // The hash update file's dialog rather than a quest file's.
        bool Update = false;
    };

    TAnsweringFileDialog();
    ~TAnsweringFileDialog() override;
    TAnsweringFileDialog(const TAnsweringFileDialog&) = delete;
    TAnsweringFileDialog& operator=(const TAnsweringFileDialog&) = delete;

    std::optional<std::string> OpenQuestFile() override;
    std::optional<std::string> SaveQuestFile(const std::string& proposed) override;
    std::optional<std::string> OpenUpdateFile(const std::string& proposed) override;

    std::vector<std::optional<std::string>> Answers;
    std::vector<TAsked> Asked;

  private:
    std::optional<std::string> Next();
    IFileDialog* FPrevious;
};
