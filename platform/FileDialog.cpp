/*
 * Keeps the dialog service behind one replaceable pointer, which starts at an object that answers
 * every request with nullopt. SetFileDialogService swaps the pointer and hands back the old one,
 * which TAnsweringFileDialog keeps to restore on destruction.
 */
#include "FileDialog.h"

namespace {

class TCancellingFileDialog : public IFileDialog {
  public:
    std::optional<std::string> OpenQuestFile() override { return std::nullopt; }
    std::optional<std::string> SaveQuestFile(const std::string&) override { return std::nullopt; }
    std::optional<std::string> OpenUpdateFile(const std::string&) override { return std::nullopt; }
};

TCancellingFileDialog Cancelling;
IFileDialog* Service = &Cancelling;

} // namespace

IFileDialog& FileDialogService() {
    return *Service;
}

IFileDialog* SetFileDialogService(IFileDialog* service) {
    IFileDialog* previous = Service;
    // Null maps to the cancelling object, so FileDialogService can dereference the pointer
    // unchecked.
    Service = service ? service : &Cancelling;
    return previous;
}

TAnsweringFileDialog::TAnsweringFileDialog() : FPrevious(SetFileDialogService(this)) {}

TAnsweringFileDialog::~TAnsweringFileDialog() {
    // Restores whatever was installed before, so nested instances must end in reverse order of
    // their making.
    SetFileDialogService(FPrevious);
}

std::optional<std::string> TAnsweringFileDialog::Next() {
    // An exhausted list cancels, as does a nullopt entry, but the entry is used up.
    if (Answers.empty())
        return std::nullopt;
    std::optional<std::string> answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
}

std::optional<std::string> TAnsweringFileDialog::OpenQuestFile() {
    Asked.push_back({false, {}});
    return Next();
}

std::optional<std::string> TAnsweringFileDialog::SaveQuestFile(const std::string& proposed) {
    Asked.push_back({true, proposed});
    return Next();
}

std::optional<std::string> TAnsweringFileDialog::OpenUpdateFile(const std::string& proposed) {
    Asked.push_back({false, proposed, true});
    return Next();
}
