#include "sapi_speaker.h"

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <objbase.h>
#include <sapi.h>
#include <windows.h>

namespace parlino::lumivox {
namespace {

bool SilencedByEnvironment() {
  wchar_t value[8] = {};
  DWORD length = GetEnvironmentVariableW(L"LUMIVOX_SILENT", value, 8);
  return length == 1 && value[0] == L'1';
}

struct Request {
  bool stop = false;
  std::wstring text;
};

class Speaker {
 public:
  // Starts the worker on first use; false when speaking is off or impossible.
  bool Start() {
    std::lock_guard lock(mutex_);
    if (state_ == State::kNotStarted) {
      state_ = State::kUnavailable;
      if (!SilencedByEnvironment()) {
        wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (wake_ != nullptr) {
          state_ = State::kRunning;
          std::thread([this] { Run(); }).detach();
        }
      }
    }
    return state_ == State::kRunning;
  }

  void Queue(Request request) {
    if (!Start()) {
      return;
    }
    {
      std::lock_guard lock(mutex_);
      if (request.stop) {
        pending_.clear();
      }
      pending_.push_back(std::move(request));
    }
    SetEvent(wake_);
  }

 private:
  enum class State { kNotStarted, kRunning, kUnavailable };

  void Run() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
      GiveUp();
      return;
    }
    ISpVoice* voice = nullptr;
    ISpObjectToken* token = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_ALL, __uuidof(ISpVoice),
                                reinterpret_cast<void**>(&voice))) ||
        FAILED(voice->GetVoice(&token)) || token == nullptr) {
      if (voice != nullptr) {
        voice->Release();
      }
      CoUninitialize();
      GiveUp();
      return;
    }
    token->Release();
    // The voice lives until the process ends; the process's exit ends this thread.
    for (;;) {
      WaitForSingleObject(wake_, INFINITE);
      for (;;) {
        std::optional<Request> next;
        {
          std::lock_guard lock(mutex_);
          if (pending_.empty()) {
            break;
          }
          next = std::move(pending_.front());
          pending_.pop_front();
        }
        if (next->stop) {
          voice->Speak(L"", SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
        } else {
          voice->Speak(next->text.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr);
        }
      }
    }
  }

  void GiveUp() {
    std::lock_guard lock(mutex_);
    state_ = State::kUnavailable;
    pending_.clear();
  }

  std::mutex mutex_;
  State state_ = State::kNotStarted;
  HANDLE wake_ = nullptr;  // lives as long as the process, like the worker that waits on it
  std::deque<Request> pending_;
};

// Never destroyed: the worker may still run while the process ends, and destroying the speaker
// during the library's detach would pull its state away under it.
Speaker& TheSpeaker() {
  union Holder {
    Holder() : speaker() {}
    ~Holder() {}
    Speaker speaker;
  };
  static Holder holder;
  return holder.speaker;
}

}  // namespace

void SpeakAloud(std::wstring text) {
  TheSpeaker().Queue(Request{false, std::move(text)});
}

void StopSpeakingAloud() {
  TheSpeaker().Queue(Request{true, {}});
}

}  // namespace parlino::lumivox
