// skype-sim.exe: a Skype desktop API peer for trying and testing Parlino without Skype.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "skype-sim/core/options.h"
#include "skype-sim/core/scenario.h"
#include "skype-sim/core/simulator.h"
#include "skype-sim/win32/sim_window.h"
#include "text/encoding.h"

namespace {

using parlino::skypesim::SimOptions;

// Copies code unit by code unit, which loses nothing because wchar_t is 16 bits on Windows, like
// char16_t; a surrogate pair stays two units.
std::wstring Wide(const std::string& utf8) {
  std::u16string utf16 = parlino::text::Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Utf8(const wchar_t* wide) {
  std::wstring_view view(wide);
  return parlino::text::Utf16ToUtf8(std::u16string(view.begin(), view.end()));
}

// Writes to a console as text, or to a pipe or file as UTF-8.
void Print(HANDLE stream, const std::string& utf8) {
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode succeeds only on a console handle, so its result picks the branch; the mode
  // itself is not used.
  if (GetConsoleMode(stream, &mode)) {
    std::wstring wide = Wide(utf8);
    WriteConsoleW(stream, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(stream, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

void PrintError(const std::string& utf8) {
  Print(GetStdHandle(STD_ERROR_HANDLE), "skype-sim: " + utf8 + "\n");
}

// Keeps what the file already holds and adds at its end. Binary mode stops "\n" from becoming
// "\r\n", and the wide path lets names outside the ANSI code page open.
bool OpenAppending(const std::string& path, std::ofstream& stream) {
  stream.open(std::filesystem::path(Wide(path)), std::ios::binary | std::ios::app);
  if (!stream) {
    PrintError("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace

// Exit codes: 2 for bad options, a bad scenario or a file that cannot be opened, 1 when the window
// cannot be created, 0 for help or when a simulator already runs, otherwise what Run returns.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(Utf8(argv[i]));
  }
  std::string error;
  std::optional<SimOptions> options = parlino::skypesim::ParseOptions(args, error);
  if (!options) {
    PrintError(error);
    Print(GetStdHandle(STD_ERROR_HANDLE), std::string(parlino::skypesim::kUsage));
    return 2;
  }
  if (options->help) {
    Print(GetStdHandle(STD_OUTPUT_HANDLE), std::string(parlino::skypesim::kUsage));
    return 0;
  }

  // Like Skype, one simulator at a time: starting it again shows the running one.
  if (HWND running = FindWindowW(parlino::skypesim::kSimWindowClass, nullptr)) {
    parlino::skypesim::SendControl(running, "show-main-window");
    PrintError("already running");
    return 0;
  }

  // Stays default-constructed when no scenario path was given; ApplyOptions then works on that.
  parlino::skypesim::Scenario scenario;
  if (!options->scenarioPath.empty()) {
    std::ifstream file(std::filesystem::path(Wide(options->scenarioPath)), std::ios::binary);
    std::stringstream text;
    // Inserting a stream buffer that yields no characters sets failbit, so an empty scenario file
    // ends here too.
    if (!file || !(text << file.rdbuf())) {
      PrintError("cannot read the scenario " + options->scenarioPath);
      return 2;
    }
    parlino::skypesim::ScenarioLoad load =
        parlino::skypesim::LoadScenario(text.str(), options->scenarioPath);
    if (!load.errors.empty()) {
      for (const std::string& line : load.errors) {
        PrintError(line);
      }
      return 2;  // never start half-configured
    }
    scenario = std::move(load.scenario);
  }
  if (!parlino::skypesim::ApplyOptions(*options, scenario, error)) {
    PrintError(error);
    return 2;
  }

  // Declared before the simulator, which is handed their addresses, so that they are destroyed
  // after it.
  std::ofstream log;
  std::ofstream trace;
  // An empty path skips its file, and a log that fails to open leaves the trace untouched.
  if ((!options->logPath.empty() && !OpenAppending(options->logPath, log)) ||
      (!options->tracePath.empty() && !OpenAppending(options->tracePath, trace))) {
    return 2;
  }
  parlino::skypesim::Simulator simulator(std::move(scenario),
                                         static_cast<std::int64_t>(std::time(nullptr)));
  if (log.is_open()) {
    simulator.SetLog(&log);
  }
  if (trace.is_open()) {
    simulator.SetTrace(&trace);
  }
  simulator.SetHabits(options->habits);

  std::wstring mainWindowCaption;
  if (options->mainWindow) {
    // The handle is read from the simulator because the scenario has been moved into it.
    mainWindowCaption = L"Skype\u2122 - " + Wide(simulator.world().ownHandle());
  }
  // The caption is still empty without the main window option, and then only the hidden window is
  // made.
  parlino::skypesim::SimWindow window(simulator, options->posted, mainWindowCaption);
  if (!window.Create()) {
    PrintError("cannot create the simulator's window");
    return 1;
  }
  return window.Run();
}
