#pragma once

// A fresh folder per test for the files a test hands to the tool.

#include "RandomQuest.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TToolTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        Folder = std::filesystem::temp_directory_path() /
                 ("lantern-qbn-" + name + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

    std::string Put(const std::string& name, const TBytes& bytes) const {
        std::filesystem::create_directories((Folder / name).parent_path());
        std::ofstream out(Folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }
    std::string PutText(const std::string& name, const std::string& text) const {
        return Put(name, TBytes(text.begin(), text.end()));
    }

    static TBytes Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string GetText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(Folder), {}));
    }

    std::filesystem::path Folder;
};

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
