/*
 * Gives each test a scratch folder under the system's temporary directory. SetUp builds the folder
 * before the test body and TearDown deletes it with its content, so the path helpers work only
 * between the two. A fixture that overrides either one must call the base version as well.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// A fresh folder per test, removed afterwards, with helpers for byte files.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "lantern-" + std::string(info->test_suite_name()) + "-" + info->name() +
                           "-" + std::to_string(std::random_device{}());
        // Parameterized tests have '/' in their names; keep the folder one level deep.
        std::replace(name.begin(), name.end(), '/', '_');
        Folder = std::filesystem::temp_directory_path() / name;
        // The random suffix makes a clash unlikely, but a leftover folder of the same name would
        // still spoil the entry counts.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

    std::string Put(const std::string& name, const TBytes& bytes) const {
        std::ofstream out(Folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The stream closes as the method returns, so the caller can open the path and find the
        // bytes flushed.
        return PathOf(name);
    }

    static TBytes Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Counts direct children only: a subfolder adds one, whatever it holds.
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(Folder), {}));
    }

    std::filesystem::path Folder;
};
