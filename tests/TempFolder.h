#pragma once

#include "NativeFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// A fresh folder per test, removed afterwards, with helpers for the files a
// test reads and writes there. Names and paths are UTF-8, as in the programs.
class TempFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have '/' in their names; keep the folder one level deep.
        for (char& c : name)
            if (c == '/')
                c = '_';
        Folder = std::filesystem::temp_directory_path() /
                 ("lantern-" + name + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override {
        // A read-only file cannot be removed on every system: make the
        // files writable first (links are not followed out of the folder).
        std::error_code error;
        for (auto walk = std::filesystem::recursive_directory_iterator(Folder, error);
             !error && walk != std::filesystem::recursive_directory_iterator();
             walk.increment(error)) {
            std::error_code ignored;
            if (walk->is_regular_file(ignored) && !walk->is_symlink(ignored))
                std::filesystem::permissions(walk->path(), std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(Folder);
    }

    // With the system's own separators, as the programs print the paths
    // they find.
    std::string PathOf(const std::string& name) const {
        return Utf8FromPath((Folder / PathFromUtf8(name)).make_preferred());
    }

    // Writes a file (creating the folders of a relative name) and returns its path.
    std::string Put(const std::string& name, const TBytes& bytes) const {
        const std::filesystem::path path = Folder / PathFromUtf8(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }
    std::string PutText(const std::string& name, const std::string& text) const {
        return Put(name, TBytes(text.begin(), text.end()));
    }

    static TBytes Get(const std::string& path) {
        std::ifstream in(PathFromUtf8(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string GetText(const std::string& path) {
        std::ifstream in(PathFromUtf8(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Entries directly in the folder: a leftover temporary file shows here.
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(Folder), {}));
    }

    std::filesystem::path Folder;
};
