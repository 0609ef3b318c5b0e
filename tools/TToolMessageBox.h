#pragma once

#include "MessageBox.h"

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// The message-box service while the tool runs, for the boxes of whatever is
// not given a collector of its own (a missing data file): each is written at
// once to the error stream as "caption: text", one box at a time. Nobody can
// answer a box, so each gets the choice that changes nothing.
class TToolMessageBox : public IMessageBox {
  public:
    // Installs itself for its lifetime; err must outlive it.
    explicit TToolMessageBox(std::ostream& err);
    ~TToolMessageBox() override;
    TToolMessageBox(const TToolMessageBox&) = delete;
    TToolMessageBox& operator=(const TToolMessageBox&) = delete;

    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                    TMsgButtons buttons) override;

  private:
    std::ostream& FErr;
    std::mutex FLock;
    IMessageBox* FPrevious;
};

// Keeps the boxes shown to it, each as "caption: text", so that the caller can
// print them beside the file they belong to. One per file read; answers as
// TToolMessageBox does.
class TMessageCollector : public IMessageBox {
  public:
    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                    TMsgButtons buttons) override;

    std::vector<std::string> Shown;
};
