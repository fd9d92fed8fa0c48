// UTF-8 inside the program, UTF-16 at the Windows API.
#pragma once

#include <string>

// Bytes that are not UTF-8 become U+FFFD, as MultiByteToWideChar makes them.
std::wstring WidePath(const std::string& utf8);
std::string Utf8Text(const std::wstring& wide);
