#pragma once

#include <string>

// The program keeps every text as UTF-8; the W functions of Windows take UTF-16. Invalid UTF-8
// becomes U+FFFD rather than failing, so a path with a broken byte simply names no file.
std::wstring Utf8ToUtf16(const std::string& Text);
std::string Utf16ToUtf8(const std::wstring& Text);
