#pragma once

#include <functional>
#include <string>
#include <string_view>

// Replaces the file at a path without ever leaving it half written.
//
// The writer is called with the path of a fresh temporary file in the target's
// folder; it writes the complete new content there and must have flushed and
// closed it when it returns. Only then is the temporary file renamed over the
// target (keeping the target's permission bits, following a symbolic link to
// the file it names). If the writer throws, or the rename fails, the temporary
// file is removed, the target is left exactly as it was, and the exception
// propagates; a failed rename raises Exception with a text naming the path.
//
// A target that exists must be a regular file this process may write: a
// folder, device, FIFO or socket, and a write-protected file, are refused
// with Exception naming the path before anything is written, so a save never
// turns /dev/null into a file or slips past a file's protection by renaming.
void ReplaceFileSafely(const std::string& target,
                       const std::function<void(const std::string& tempPath)>& writer);

// ReplaceFileSafely with content as the whole new file. A failed write raises
// Exception naming the target and the system's reason ("File too large" when
// a file-size limit is hit, "No space left on device"...).
void ReplaceFileContent(const std::string& target, std::string_view content);

// For tests: while set, the temporary names take their suffixes from next
// instead of at random (so a test can put a file where the next name falls).
// Unset with an empty function.
void SetTempSuffixSourceForTesting(std::function<std::string()> next);
