/*
 * Speaks text through one SAPI voice object that Open creates and the destructor releases. Until
 * Open has succeeded, voice_ is null and both speaking and stopping return false. Speech is
 * asynchronous, so a true result means that SAPI accepted the request, not that the text has been
 * heard.
 */
#include "platform/win32/win32_windows_speech.h"

#include "platform/win32/windows_api.h"

#include <objbase.h>
#include <sapi.h>

#include <string>

#include "text/encoding.h"

namespace parlino::win32 {
namespace {

constexpr wchar_t kVoicesCategory[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices";
// SAPI voices state their language as a hexadecimal language identifier; 0x411 is Japanese.
constexpr wchar_t kJapanese[] = L"Language=411";

// Clears the caller's pointer as well, so a null or already released one does no harm.
template <typename T>
void Release(T*& object) {
  if (object != nullptr)
    object->Release();
  object = nullptr;
}

// The first installed voice that speaks Japanese; the system's default voice stays when there
// is none.
void ChooseJapaneseVoice(ISpVoice& voice) {
  ISpObjectTokenCategory* category = nullptr;
  IEnumSpObjectTokens* tokens = nullptr;
  ISpObjectToken* token = nullptr;
  // Each step needs the one before it, and the first failure skips the rest with the later
  // pointers still null. Next returns S_FALSE, itself a success code, when no voice matches, hence
  // the test for S_OK.
  if (SUCCEEDED(::CoCreateInstance(__uuidof(SpObjectTokenCategory), nullptr, CLSCTX_INPROC_SERVER,
                                   __uuidof(ISpObjectTokenCategory),
                                   reinterpret_cast<void**>(&category))) &&
      SUCCEEDED(category->SetId(kVoicesCategory, FALSE)) &&
      SUCCEEDED(category->EnumTokens(kJapanese, nullptr, &tokens)) && tokens != nullptr &&
      tokens->Next(1, &token, nullptr) == S_OK && token != nullptr) {
    voice.SetVoice(token);
  }
  Release(token);
  Release(tokens);
  Release(category);
}

}  // namespace

Win32WindowsSpeech::Win32WindowsSpeech() = default;

Win32WindowsSpeech::~Win32WindowsSpeech() {
  // Releasing alone would not ask SAPI to drop the queued speech, so the purge goes first.
  if (voice_ != nullptr)
    voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
  Release(voice_);
}

// Expects the calling thread to have COM initialised. A failure leaves voice_ null, so a later
// call tries again; after a success, further calls keep the same voice.
bool Win32WindowsSpeech::Open() {
  if (voice_ != nullptr)
    return true;
  ISpVoice* voice = nullptr;
  if (FAILED(::CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_ALL, __uuidof(ISpVoice),
                                reinterpret_cast<void**>(&voice))) ||
      voice == nullptr)
    return false;
  ChooseJapaneseVoice(*voice);
  voice_ = voice;
  return true;
}

bool Win32WindowsSpeech::OutputVoiceText(std::string_view cp932Text, int /*flags*/) {
  if (voice_ == nullptr)
    return false;
  const std::u16string utf16 = text::Cp932ToUtf16(cp932Text);
  // wchar_t is 16 bits on Windows, so copying unit by unit keeps surrogate pairs intact.
  const std::wstring wide(utf16.begin(), utf16.end());
  // Queued behind what is being said, as the companion does; the text is never read as markup.
  return SUCCEEDED(voice_->Speak(wide.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr));
}

bool Win32WindowsSpeech::StopSound() {
  if (voice_ == nullptr)
    return false;
  return SUCCEEDED(voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr));
}

}  // namespace parlino::win32
