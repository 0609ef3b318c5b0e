#pragma once

#include "MessageBox.h"

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// The message-box service while the tool runs. The model shows its boxes (the
// symbol-table warning, a missing data file) through the process-wide
// service; this one is safe to call from the check's worker threads. A box
// shown on a thread that has a TCollect in scope is kept there, so the caller
// can print it beside the file it belongs to; any other box is written at once
// to the error stream as "caption: text", one box at a time. Nobody can answer
// a box, so each gets the choice that changes nothing.
class TToolMessageBox : public IMessageBox {
  public:
    // Installs itself for its lifetime; err must outlive it.
    explicit TToolMessageBox(std::ostream& err);
    ~TToolMessageBox() override;
    TToolMessageBox(const TToolMessageBox&) = delete;
    TToolMessageBox& operator=(const TToolMessageBox&) = delete;

    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                    TMsgButtons buttons) override;

    // Keeps the boxes shown on the constructing thread while it lives, each as
    // "caption: text". Scopes nest; the innermost one collects.
    class TCollect {
      public:
        TCollect();
        ~TCollect();
        TCollect(const TCollect&) = delete;
        TCollect& operator=(const TCollect&) = delete;

        std::vector<std::string> Shown;

      private:
        TCollect* FOuter;
    };

  private:
    std::ostream& FErr;
    std::mutex FLock;
    IMessageBox* FPrevious;
};
