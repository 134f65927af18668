// A SAPI voice (class SpVoice) for tests: every text it is asked to say is appended to a
// transcript as "SPEAK <text>" (UTF-8), every purge as "STOP", like the companion's stand-in.
// The file is SAPI_STANDIN_TRANSCRIPT; without it nothing is written (another program of the
// same Wine prefix may speak too). Only what a speaking program uses does something; the rest
// answers E_NOTIMPL.
#include <atomic>
#include <string>

#include <objbase.h>
#include <sapi.h>
#include <windows.h>

#include "text/encoding.h"
#include "transcript.h"

namespace {

// Counts the existing Voice objects plus the locks taken through LockServer; DllCanUnloadNow
// agrees to unloading only at zero.
std::atomic<long> liveObjects{0};

void Record(std::string_view line) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"SAPI_STANDIN_TRANSCRIPT", path, MAX_PATH);
  // A length of 0 means unset or empty. A value that does not fit makes the call return the size
  // it needs, which is at least MAX_PATH, so a path that long is ignored rather than used in part.
  if (length > 0 && length < MAX_PATH)
    parlino::lumivox::AppendTranscriptLine(path, line);
}

// Keeps its own reference count and deletes itself when that reaches zero, so it must be created
// with new and given up through Release. It also holds one reference on the token in voice_.
class Voice final : public ISpVoice {
 public:
  Voice() { ++liveObjects; }
  ~Voice() {
    if (voice_ != nullptr)
      voice_->Release();
    --liveObjects;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    // ISpVoice derives in a single line from ISpNotifySource and ISpEventSource, so one pointer
    // serves all four interfaces. The caller receives a reference of its own and has to release
    // it.
    if (riid == IID_IUnknown || riid == __uuidof(ISpVoice) || riid == __uuidof(ISpEventSource) ||
        riid == __uuidof(ISpNotifySource)) {
      *object = static_cast<ISpVoice*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because the object, and references_ with it, is gone after
    // the delete.
    const ULONG left = --references_;
    if (left == 0)
      delete this;
    return left;
  }

  // What a speaking program uses.
  HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags, ULONG* stream) override {
    if (stream != nullptr)
      *stream = 1;
    // The purge is recorded before the text, in the order a real voice would act: a purge with the
    // text "b" gives "STOP", then "SPEAK b". An empty text with the purge flag, which is how
    // sapi_speaker.cpp stops the voice, gives "STOP" alone. Other flags change nothing.
    if ((flags & SPF_PURGEBEFORESPEAK) != 0)
      Record(parlino::lumivox::kStopLine);
    if (text != nullptr && *text != L'\0') {
      // wchar_t has 16 bits on Windows, so the text can be read as UTF-16 up to its terminating
      // zero. It is converted to CP932 because that is what SpeakLine takes, and SpeakLine turns
      // it into UTF-8.
      const std::u16string utf16(reinterpret_cast<const char16_t*>(text));
      Record(parlino::lumivox::SpeakLine(parlino::text::Utf16ToCp932(utf16)));
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken* token) override {
    // The new token is referenced before the old one is released, so setting the token that is
    // already held cannot destroy it in between. Null just clears the voice.
    if (token != nullptr)
      token->AddRef();
    if (voice_ != nullptr)
      voice_->Release();
    voice_ = token;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken** token) override {
    if (token == nullptr)
      return E_POINTER;
    *token = voice_;
    // The caller gets its own reference and must release it. Until SetVoice has stored a token the
    // answer is E_FAIL with a null token, which Speaker::Run in sapi_speaker.cpp takes as having
    // no voice.
    if (voice_ != nullptr)
      voice_->AddRef();
    return voice_ != nullptr ? S_OK : E_FAIL;
  }
  // Speak writes its lines before it returns, even with SPF_ASYNC, so there is never anything left
  // to wait for.
  HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG) override { return S_OK; }

  // The rest.
  HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override { return E_NOTIMPL; }
  // These overrides have to stay even though they do nothing: ISpVoice declares them pure virtual,
  // and Voice could not be instantiated without them.
  HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM,
                                                       LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override { return E_NOTIMPL; }
  // The return type has no room for an error code, so null stands for "no event" here and in
  // SpeakCompleteEvent.
  HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override { return nullptr; }
  HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Pause() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS*, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetRate(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRate(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetVolume(USHORT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVolume(USHORT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG*) override { return E_NOTIMPL; }
  HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override { return nullptr; }
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) override {
    return E_NOTIMPL;
  }

 private:
  // Starts at one, the reference of whoever creates the object; Factory::CreateInstance gives that
  // one up.
  std::atomic<ULONG> references_{1};
  ISpObjectToken* voice_ = nullptr;
};

// Makes Voice objects. The one static instance is never deleted, so its reference counts are
// constants and QueryInterface hands out the pointer without counting.
class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives as long as the library
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
      return CLASS_E_NOAGGREGATION;
    Voice* voice = new (std::nothrow) Voice();
    if (voice == nullptr)
      return E_OUTOFMEMORY;
    // On success the count goes from 1 to 2 and the Release below brings it back to 1, which is
    // the caller's. For an interface Voice does not have it stays at 1, and the same Release
    // deletes the object.
    const HRESULT result = voice->QueryInterface(riid, object);
    voice->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    // Each lock needs its matching unlock, or the count does not return to zero and
    // DllCanUnloadNow keeps answering S_FALSE.
    liveObjects += lock ? 1 : -1;
    return S_OK;
  }
};

Factory factory;

}  // namespace

// COM calls this to get the factory, and riid names an interface of the factory, not of the voice.
// The pointer returned is not counted in liveObjects; a client that wants the library kept loaded
// without a voice uses LockServer.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (clsid != __uuidof(SpVoice))
    return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(riid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return liveObjects == 0 ? S_OK : S_FALSE;
}
