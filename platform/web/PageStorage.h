#pragma once
// The page's own storage in the browser (localStorage: kept for this site
// across reloads and visits, written at once, so a reload right after a
// change keeps it). A browser that keeps nothing for the page (storage off,
// a private window that refuses) says so, and the game plays on.
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The text kept under `key`, at most `limit` bytes of it; nothing with
// `problem` empty when none is kept yet, or filled when it cannot be read.
std::optional<std::string> readPageStorage(const char* key, std::size_t limit,
                                           std::string& problem);
// False with `error` filled when it cannot be kept (no storage, full).
bool writePageStorage(const char* key, const std::string& text, std::string& error);

}  // namespace platform
