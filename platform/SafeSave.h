#pragma once

#include <functional>
#include <string>

// Replaces the file at a path without ever leaving it half written.
//
// The writer is called with the path of a fresh temporary file in the target's
// folder; it writes the complete new content there and must have flushed and
// closed it when it returns. Only then is the temporary file renamed over the
// target (keeping the target's permission bits, following a symbolic link to
// the file it names). If the writer throws, or the rename fails, the temporary
// file is removed, the target is left exactly as it was, and the exception
// propagates; a failed rename raises Exception with a text naming the path.
void ReplaceFileSafely(const std::string& target,
                       const std::function<void(const std::string& tempPath)>& writer);
