#pragma once

// The frame under a benchmarked quest window: only its databases; nothing
// else of the frame is measured.

#include "TCodeList.h"
#include "THashList.h"
#include "TQuestWindowHost.h"

#include <string>

class TBenchHost : public IQuestWindowHost {
  public:
    explicit TBenchHost(const std::string& hashes)
        : Hashes(hashes), Types(LANTERN_DATA "/CodeList.dat") {}
    void NewQuestWindow() override {}
    void OpenQuestWindow() override {}
    void ExitApplication() override {}
    void RefreshStatusBar() override {}
    THashList* HashList() override { return &Hashes; }
    TCodeList* CodeList() override { return &Types; }
    THashList Hashes;
    TCodeList Types;
};
