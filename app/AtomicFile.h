#pragma once
// A small file replaced whole or not at all: the bytes go to a temporary file
// beside the target, are flushed to the disk, and are renamed over it, so a
// crash or a full disk never leaves half a file behind.
#include <string>

namespace app {

// Makes the folder when needed. False with `error` filled when it cannot.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace app
