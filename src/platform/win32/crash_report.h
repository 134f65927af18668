#pragma once

namespace parlino::win32 {

// The crash report: when the program ends abnormally (std::terminate, abort(), or a Windows
// exception nobody handles), one block is appended to the file named here (Parlino.exe passes
// "crash.log" beside itself): the time, the reason, the exception's what() when there is one,
// the thread (and whether it is the user-interface thread, the one that installed the report),
// and the stack as module+offset lines. The offsets of Parlino.exe's frames are named by
//   addr2line -f -C -e Parlino.exe.debug <ImageBase + offset>
// as hexadecimal (ImageBase: `objdump -p Parlino.exe`, 0x140000000 for the x86_64 build).
// Nothing is written while the program runs normally. Call once, first thing, on the
// user-interface thread; the path is copied.
void InstallCrashReport(const wchar_t* path);

}  // namespace parlino::win32
