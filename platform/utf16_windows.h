// UTF-8 to and from the wide-character strings of the Windows calls (wchar_t is 16 bits there).
#pragma once
#include <cwchar>
#include <string>

#include "platform/utf16.h"

inline std::wstring toWide(const std::string& text) {
    std::u16string units = utf8ToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

inline std::string fromWide(const wchar_t* text) { return utf16ToUtf8(std::u16string(text, text + std::wcslen(text))); }
