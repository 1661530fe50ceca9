#pragma once
// Java strings are UTF-16. Going through UTF-16 ourselves, rather than JNI's
// "modified UTF-8", lets any address reach Java intact: characters outside the
// BMP become surrogate pairs and malformed bytes become U+FFFD instead of
// aborting a checked VM.
#include <string>
#include <string_view>

namespace bridge {

std::u16string utf16FromUtf8(std::string_view utf8);

}  // namespace bridge
