#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contacts/search_progress_dlg.h"
#include "platform/dialog.h"

namespace parlino {

class SkypeLink;
struct Platform;
class Announcer;
struct SkypeEvent;

// Adding a contact (dialog 133): the user search, its hits with their details, and the contact
// request to one of them.
//
// A search is a chain of single requests: the hit list, then per hit its full name, country,
// city and language, one after the other. Skype answers inside the send, so each hit's four
// requests nest inside each other; the next hit starts from a posted message, so the nesting
// never grows with the number of hits. A detail reply moves the chain on only when it is the
// answer awaited: about the hit being asked, for the property being asked.
class CAddContactDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 133;
  // The posted message that starts the next hit's requests.
  static constexpr unsigned kNextHitMessage = 0x8010;
  // Posted messages come before keys, painting and timers: after kYieldAfterMs of hits one
  // after the other, the next hit starts from timer 2 instead, once those have had their turn.
  static constexpr int kNextHitTimer = 2;
  static constexpr std::uint32_t kYieldAfterMs = 50;
  // Timer 1 watches a hit whose awaited detail has not come. Skype takes seconds to answer about
  // users who are not contacts, so the hit is followed as long as Skype answers: after every
  // kStallTicks silent ticks Skype is sent a PING, and the hit is given up only when that PING
  // is not answered within kStallTicks ticks. The search's own limit (45 s without progress,
  // the progress window's SE001) ends the search; once that window is closed, a hit is given up
  // after kHitLimitTicks silent ticks.
  static constexpr int kStallTimer = 1;
  static constexpr unsigned kStallTickMs = 1000;
  static constexpr int kStallTicks = 3;
  static constexpr int kHitLimitTicks = CSearchProgressDlg::kTimeoutSeconds;

  CAddContactDlg(Platform& platform, SkypeLink& link, Announcer& announcer);
  CAddContactDlg(const CAddContactDlg&) = delete;
  CAddContactDlg& operator=(const CAddContactDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;
  bool OnKeyUp(int virtualKey) override;
  bool OnAppMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                    std::intptr_t& result) override;
  bool WhiteStaticBackground() const override { return true; }

  // Called by the main window.
  // The search field and button, the result list and the add button.
  virtual void EnableSkypeFunctions(bool connected);
  // The hit list arrived (event 1302): the details of the first hit are asked for next.
  virtual void RequestNextDetail();
  // One detail of a hit arrived (events 1304 to 1307).
  virtual void OnSearchDetail(const SkypeEvent& event);
  // Skype answered a PING (event 1010).
  virtual void OnSkypeAlive();

  CSearchProgressDlg& ProgressDialog() { return *progressDialog_; }

 protected:
  // What the chain waits for.
  enum class Awaiting { kNothing, kHits, kNextHit, kFullName, kCountry, kCity, kLanguage };

  void Search();
  void AddContact();
  void AskNextHit();
  void HitDone();
  void ScheduleNextHit();
  void GiveUpHit();
  void StopSearch();
  void FillResultList();
  void ShowLateDetail(const SkypeEvent& event);

  Platform& platform_;
  Announcer& announcer_;
  SkypeLink& link_;
  std::unique_ptr<CSearchProgressDlg> progressDialog_;
  DialogSurface* surface_ = nullptr;
  Awaiting awaiting_ = Awaiting::kNothing;
  std::vector<std::string> hits_;  // the names Skype found, empty ones left out
  std::size_t detailIndex_ = 0;    // the hit being asked
  int silentTicks_ = 0;
  bool pingUnanswered_ = false;      // a PING was sent for the hit being asked and not yet answered
  bool listed_ = false;              // the list shows the hits of hits_
  std::uint32_t lastYieldTick_ = 0;  // when the queued input last had its turn
};

}  // namespace parlino
