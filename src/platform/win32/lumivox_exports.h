#pragma once

// The two exports of the companion's speech library as the program calls them: plain C names
// (looked up with GetProcAddress), stdcall (the callee removes the arguments), result not used.
// The stand-in library defines its exports with exactly these types, so that a 32-bit build in
// which either side drifted (cdecl, another argument list) does not compile; the names are
// compared with the stand-in's export table by packaging/check-release.
namespace parlino::lumivox {

inline constexpr char kOutputVoiceTextName[] = "LV_OutputVoiceText";
inline constexpr char kStopSoundName[] = "LV_StopSound";

using OutputVoiceTextFunction = void(__stdcall*)(const char* text, int flags);
using StopSoundFunction = void(__stdcall*)();

}  // namespace parlino::lumivox
