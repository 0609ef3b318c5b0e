#pragma once

// A fresh folder per test for the files a test hands to the tool.

#include "RandomQuest.h"
#include "TempFolder.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TToolTest : public TempFolderTest {};

// A small quest the editor opens: one record in each record section, built from
// random bytes that keep the rules.
inline TGeneratedQuest OneOfEach(unsigned seed = 7) {
    std::mt19937 random(seed);
    TGeneratedQuest quest;
    for (int section : {1, 4, 5, 7, 8, 9, 10})
        quest.Records[static_cast<std::size_t>(section - 1)].push_back(
            RandomRecord(random, section));
    return quest;
}
