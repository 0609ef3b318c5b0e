#pragma once

// The steps of a safe replace that each system does its own way. Paths are
// the system's own; a failure throws Exception naming the target.

#include <filesystem>
#include <string>

namespace SafeSaveSystem {

// Creates an empty file at path unless something is there already; false
// then, or when it cannot be created.
bool CreateExclusively(const std::filesystem::path& path);

// Throws unless this process may write the existing regular file target,
// asked of the system exactly as writing in place would ask it: renaming
// needs only the folder's permission, so a write-protected file would
// otherwise be replaced as if it were writable.
void CheckWritable(const std::filesystem::path& target, const std::string& shownTarget);

// Puts temp in target's place in one step, the new file keeping what the old
// one had (permission bits and owner, or attributes and security), and on
// the disk before it returns where the system offers that.
void Replace(const std::filesystem::path& temp, const std::filesystem::path& target,
             const std::string& shownTarget);

} // namespace SafeSaveSystem
