#pragma once

// What Linux knows of a process, read from a program under Wine: Wine reports neither the CPU
// times nor the private bytes of another process, so they are read where Linux keeps them, the
// /proc entry (reached through Wine's drive Z:) of the Linux process running the program.
// Header only: soak-sampler.exe uses it without the rest of the test driver.
#include <windows.h>

#include <string>

namespace parlino::e2e {

// The bytes of a file that may be written meanwhile; "" when it cannot be read.
inline std::string ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// ASCII letters in lower case; other bytes as they are.
inline std::string Lower(std::string text) {
  for (char& c : text)
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// The /proc folder (Windows path, "Z:\proc\<pid>") of the Linux process whose command line
// names exe (a Windows path; Linux keeps it in UTF-8), compared without case of ASCII letters;
// "" when there is none.
inline std::wstring LinuxProcessFolder(const std::wstring& exe) {
  std::string wanted(exe.size() * 3, '\0');
  wanted.resize(static_cast<std::size_t>(
      WideCharToMultiByte(CP_UTF8, 0, exe.data(), static_cast<int>(exe.size()), wanted.data(),
                          static_cast<int>(wanted.size()), nullptr, nullptr)));
  wanted = Lower(wanted);
  if (wanted.empty())
    return {};
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &entry);
  if (search == INVALID_HANDLE_VALUE)
    return {};
  std::wstring found;
  do {
    const std::wstring pid = entry.cFileName;
    if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos)
      continue;
    const std::wstring folder = L"Z:\\proc\\" + pid;
    const std::string commandLine = ReadWholeFile(folder + L"\\cmdline");
    if (Lower(commandLine.substr(0, commandLine.find('\0'))).find(wanted) != std::string::npos)
      found = folder;
  } while (found.empty() && FindNextFileW(search, &entry));
  FindClose(search);
  return found;
}

}  // namespace parlino::e2e
