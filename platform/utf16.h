// UTF-8 and UTF-16 for the system calls that take wide characters (Windows paths and command lines); plain
// code, so that it is built and tested on every system.
#pragma once
#include <string>

// A path that Windows allows but that is not valid Unicode (a surrogate without its pair) keeps that unit
// as a three-byte sequence, so that it opens again after the round trip. Any other malformed input byte
// becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
