/*
 * Scope-bound owners for Win32 handles, so that each is closed once. Unique takes the closing
 * function and the empty value as template arguments and can be moved, which leaves the source
 * empty. UniqueFile is separate because INVALID_HANDLE_VALUE is a cast that cannot serve as a
 * template argument; it can be neither copied nor moved.
 */
#pragma once

#include "platform/win32/windows_api.h"

#include <utility>

namespace parlino::win32 {

// Owns one Win32 handle and closes it with Close(handle) when it goes.
template <typename Handle, auto Close, Handle Invalid = Handle{}>
class Unique {
 public:
  Unique() = default;
  explicit Unique(Handle handle) : handle_(handle) {}
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : handle_(std::exchange(other.handle_, Invalid)) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other)
      Reset(std::exchange(other.handle_, Invalid));
    return *this;
  }
  ~Unique() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Invalid; }
  // Gives up ownership without closing; the caller must close the result.
  Handle Release() { return std::exchange(handle_, Invalid); }
  // The old handle is closed first, so the argument must not be the one already held.
  void Reset(Handle handle = Invalid) {
    if (handle_ != Invalid)
      Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Invalid;
};

// These wrappers discard the API's result and give Unique a plain function to name as its Close
// argument.
inline void CloseKernelHandle(HANDLE h) {
  ::CloseHandle(h);
}
inline void UnloadModule(HMODULE m) {
  ::FreeLibrary(m);
}
inline void CloseRegistryKey(HKEY k) {
  ::RegCloseKey(k);
}
inline void DeleteGdiObject(HGDIOBJ o) {
  ::DeleteObject(o);
}
inline void DestroyIconHandle(HICON i) {
  ::DestroyIcon(i);
}
inline void DestroyMenuHandle(HMENU m) {
  ::DestroyMenu(m);
}

using UniqueHandle = Unique<HANDLE, CloseKernelHandle>;
using UniqueModule = Unique<HMODULE, UnloadModule>;
using UniqueKey = Unique<HKEY, CloseRegistryKey>;
using UniqueIcon = Unique<HICON, DestroyIconHandle>;
using UniqueMenu = Unique<HMENU, DestroyMenuHandle>;

// A file handle: INVALID_HANDLE_VALUE means none.
class UniqueFile {
 public:
  explicit UniqueFile(HANDLE h) : handle_(h) {}
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  ~UniqueFile() { Close(); }
  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (handle_ == INVALID_HANDLE_VALUE)
      return true;
    // The member is emptied before closing, so the destructor cannot close it again. The result
    // tells the caller whether closing succeeded.
    return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE;
  }

 private:
  HANDLE handle_;
};

}  // namespace parlino::win32
