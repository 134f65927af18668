/*
 * Searches Skype for users, lists the hits with their details and sends the contact request for a
 * chosen one. Search readies the state, sends the query and waits in the modal progress window
 * while RequestNextDetail takes the hit names and OnSearchDetail leads each hit through its four
 * details. awaiting_ guards this chain: a reply that does not fit it moves nothing on. After the
 * last hit, FillResultList writes all rows at once. surface_ is null once the window is destroyed,
 * which can happen during a send or a modal call.
 */
#include "contacts/add_contact_dlg.h"

#include <algorithm>
#include <array>

#include "app/font_set.h"
#include "contacts/search_text.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_event.h"
#include "skype/skype_link.h"
#include "skype/skype_vocabulary.h"
#include "speech/field_readout.h"

namespace parlino {

namespace {

constexpr int kEnter = 1;   // IDOK: Enter where no button takes it
constexpr int kEscape = 2;  // IDCANCEL and the close button
// In UTF-16 units; even four UTF-8 bytes per unit stay within kMaxSearchTextBytes.
constexpr int kSearchTextLimit = 1000;
// The order is shared with FillResultList and ShowLateDetail, which place details by position. The
// Skype name must stay first, because the name is read back from cell 0.
constexpr std::array<const char*, 5> kColumns = {"Skype名", "表示名", "国・地域", "市区町村",
                                                 "言語"};
// Together within the list's width, so that every column is seen without scrolling.
constexpr std::array<int, 5> kColumnWidths = {130, 130, 100, 100, 90};

constexpr const char* kEmptySearchText =
    "Skype名、氏名、メールアドレス等を入力してください。(Error:SE002)";
constexpr const char* kSearchErrorCaption = "検索エラー";
constexpr const char* kAddErrorCaption = "コンタクト追加エラー";
constexpr const char* kNoUserChosen = "コンタクトに追加するユーザを選択してください。(Error:AC003)";
constexpr const char* kAddingSelf =
    "自分自身をコンタクトリストに追加することは出来ません。(Error:AC001)";
constexpr const char* kAlreadyListed = "は既にコンタクトリストに追加されています。(Error:AC002)";
constexpr const char* kAddQuestion = "を追加してもよろしいですか？";
constexpr const char* kAddCaption = "コンタクト追加";

// A detail that Skype left empty and one that never arrived look the same in the list.
std::string ShownDetail(const std::string& value) {
  return value.empty() ? std::string(kNotSet) : value;
}

}  // namespace

CAddContactDlg::CAddContactDlg(Platform& platform, SkypeLink& link, Announcer& announcer)
    : platform_(platform),
      announcer_(announcer),
      link_(link),
      progressDialog_(std::make_unique<CSearchProgressDlg>(announcer)) {}

// surface_ is set first because EnableSkypeFunctions does nothing without it, and the list is
// cleared before that call so that the add button starts disabled.
bool CAddContactDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  surface.SetFont(IDC_SEARCH_TEXT, font::kField);
  surface.SetFont(IDC_SEARCH_BUTTON, font::kButton);
  surface.SetFont(IDC_SEARCH_RESULTS, font::kLarge);
  surface.SetFont(IDC_ADD_CONTACT_BUTTON, font::kButton);
  surface.SetFont(kEscape, font::kButton);
  surface.SetTextLimit(IDC_SEARCH_TEXT, kSearchTextLimit);
  surface.ListClear(IDC_SEARCH_RESULTS);
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    surface.ListAddColumn(IDC_SEARCH_RESULTS, static_cast<int>(i), kColumns[i], kColumnWidths[i]);
  EnableSkypeFunctions(link_.skypeWindow != 0);
  // Runs as long as the window does; OnTimer keeps the count at zero while no detail is awaited.
  surface.StartTimer(kStallTimer, kStallTickMs);
  surface.SetFocus(IDC_SEARCH_TEXT);
  return true;
}

// A search whose window is gone cannot show its hits: its later replies are not followed.
void CAddContactDlg::OnDestroy() {
  surface_ = nullptr;
  // A next-hit message or timer still on its way then finds nothing to continue.
  awaiting_ = Awaiting::kNothing;
}

void CAddContactDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_SEARCH_BUTTON:
      Search();
      break;
    case IDC_ADD_CONTACT_BUTTON:
      AddContact();
      break;
    // Enter arrives here without passing through a button, so the button's enabled state is tested
    // by hand; otherwise Enter could search or add while the button is disabled.
    case kEnter:
      if (surface_->FocusedControl() == IDC_SEARCH_TEXT && surface_->IsEnabled(IDC_SEARCH_BUTTON))
        Search();
      else if (surface_->FocusedControl() == IDC_SEARCH_RESULTS &&
               surface_->IsEnabled(IDC_ADD_CONTACT_BUTTON))
        AddContact();
      break;
    case kEscape:
    case ID_DIALOG_CLOSE:
      surface_->Close(kEscape);
      break;
    default:
      break;
  }
}

bool CAddContactDlg::OnKeyUp(int virtualKey) {
  if (surface_ != nullptr)
    ReadOutFieldOnFocusKeyRelease(virtualKey, platform_.system, announcer_);
  return false;
}

void CAddContactDlg::EnableSkypeFunctions(bool connected) {
  if (surface_ == nullptr)
    return;
  surface_->Enable(IDC_SEARCH_TEXT, connected);
  surface_->Enable(IDC_SEARCH_BUTTON, connected);
  surface_->Enable(IDC_SEARCH_RESULTS, connected);
  // An empty list leaves nothing to add, so a connection alone does not enable the button;
  // FillResultList enables it once rows are there.
  surface_->Enable(IDC_ADD_CONTACT_BUTTON,
                   connected && surface_->ListRowCount(IDC_SEARCH_RESULTS) > 0);
}

// Everything the chain needs is set before the search goes out: Skype may answer inside the
// send, and a search without hits is then complete before the send returns.
void CAddContactDlg::Search() {
  // The test is on the cleaned text, so input that cleaning reduces to nothing is refused as well.
  const std::string text = CleanSearchText(surface_->Text(IDC_SEARCH_TEXT));
  if (text.empty()) {
    surface_->MessageBox(kEmptySearchText, kSearchErrorCaption, mb::kIconError);
    return;
  }
  hits_.clear();
  detailIndex_ = 0;
  silentTicks_ = 0;
  pingUnanswered_ = false;
  // The old rows stay visible during the new search, but hits_ no longer describes them, so late
  // details must not be written to them.
  listed_ = false;
  awaiting_ = Awaiting::kHits;
  progressDialog_->Begin();
  link_.SearchUsers(text);
  if (surface_ == nullptr)
    return;
  // Replies and timers are still handled while this call blocks. If the window is closed without a
  // timeout, the chain carries on and still fills the list.
  platform_.dialogs.RunModal(*progressDialog_, surface_->Handle());
  if (progressDialog_->timedOut != 0)
    StopSearch();  // the user heard SE001: nothing of this search comes to the list any more
}

// hits_ is kept, but with listed_ still false a late reply cannot reach the list either.
void CAddContactDlg::StopSearch() {
  awaiting_ = Awaiting::kNothing;
  link_.searchDetailRequest.active = 0;
}

void CAddContactDlg::RequestNextDetail() {
  if (awaiting_ != Awaiting::kHits)
    return;  // no search of this window is waiting for its hits
  // The chain works on its own copy, so detailIndex_ stays valid whatever later happens to the
  // link's results.
  hits_.clear();
  for (const std::string& name : link_.searchResults) {
    if (!name.empty())
      hits_.push_back(name);
  }
  progressDialog_->NoteProgress();
  if (hits_.empty()) {
    awaiting_ = Awaiting::kNothing;
    progressDialog_->Finish(0);  // the list keeps what it showed
    return;
  }
  detailIndex_ = 0;
  progressDialog_->ShowHitsDone(0, static_cast<int>(hits_.size()));
  // The time allowed before the first yield is counted from here.
  lastYieldTick_ = platform_.system.TickCount();
  ScheduleNextHit();
}

// The message is consumed even when the chain is not at kNextHit, but then it has no effect.
bool CAddContactDlg::OnAppMessage(unsigned message, std::uintptr_t /*wParam*/,
                                  std::intptr_t /*lParam*/, std::intptr_t& result) {
  if (message != kNextHitMessage)
    return false;
  result = 0;
  if (awaiting_ == Awaiting::kNextHit)
    AskNextHit();
  return true;
}

// Asks about the hit at detailIndex_, or ends the chain when none is left: with three hits,
// indexes 0 to 2 are asked and index 3 fills the list.
void CAddContactDlg::AskNextHit() {
  if (detailIndex_ >= hits_.size()) {
    FillResultList();
    return;
  }
  silentTicks_ = 0;
  pingUnanswered_ = false;
  // Set before the send, since the full name may arrive inside it and would be ignored in any
  // other state.
  awaiting_ = Awaiting::kFullName;
  const std::string name = hits_[detailIndex_];  // a reply inside the send may start a new search
  link_.RequestSearchFullName(name);
}

void CAddContactDlg::OnSearchDetail(const SkypeEvent& event) {
  using namespace skype_event;
  // Only the code and the subject matter here; the value itself is read from link_.searchDetails
  // when the rows are made.
  if (detailIndex_ >= hits_.size() || event.subject != hits_[detailIndex_]) {
    ShowLateDetail(event);
    return;
  }
  const std::string name = hits_[detailIndex_];
  // Each branch calls this before its next request. The answer can come inside that request, and
  // OnSearchDetail must by then already be waiting for it. A repeated full name while the city is
  // awaited matches no branch and is dropped.
  const auto advance = [&](Awaiting next) {
    silentTicks_ = 0;
    pingUnanswered_ = false;
    progressDialog_->NoteProgress();
    awaiting_ = next;
  };
  if (event.code == kSearchFullName && awaiting_ == Awaiting::kFullName) {
    advance(Awaiting::kCountry);
    link_.RequestSearchCountry(name);
  } else if (event.code == kSearchCountry && awaiting_ == Awaiting::kCountry) {
    advance(Awaiting::kCity);
    link_.RequestSearchCity(name);
  } else if (event.code == kSearchCity && awaiting_ == Awaiting::kCity) {
    advance(Awaiting::kLanguage);
    link_.RequestSearchLanguage(name);
  } else if (event.code == kSearchLanguage && awaiting_ == Awaiting::kLanguage) {
    advance(Awaiting::kNextHit);
    HitDone();
  }
}

// The next hit starts from a posted message, after the replies of this one have unwound.
void CAddContactDlg::HitDone() {
  ++detailIndex_;
  // The index has just been raised, so it equals the number of finished hits: after the first of
  // three, the window gets 1 and 3.
  progressDialog_->ShowHitsDone(static_cast<int>(detailIndex_), static_cast<int>(hits_.size()));
  if (surface_ == nullptr) {
    awaiting_ = Awaiting::kNothing;
    return;
  }
  ScheduleNextHit();
}

void CAddContactDlg::ScheduleNextHit() {
  awaiting_ = Awaiting::kNextHit;
  // With lastYieldTick_ at 1000, a hit ending at 1049 posts the message and one ending at 1050
  // takes the timer. Only the timer path renews lastYieldTick_, so posted hits share one
  // allowance.
  if (platform_.system.TickCount() - lastYieldTick_ < kYieldAfterMs)
    surface_->PostToSelf(kNextHitMessage);
  else
    surface_->StartTimer(kNextHitTimer, 1);
}

// silentTicks_ keeps counting, so a Skype that answers PINGs but never sends the detail still runs
// into kHitLimitTicks.
void CAddContactDlg::OnSkypeAlive() {
  pingUnanswered_ = false;
}

void CAddContactDlg::OnTimer(int timerId) {
  if (surface_ != nullptr && timerId == kNextHitTimer) {
    // The timer would repeat, but it is needed for one start only.
    surface_->StopTimer(kNextHitTimer);
    lastYieldTick_ = platform_.system.TickCount();
    if (awaiting_ == Awaiting::kNextHit)
      AskNextHit();
    return;
  }
  if (timerId != kStallTimer)
    return;
  const bool askingDetails = awaiting_ == Awaiting::kFullName || awaiting_ == Awaiting::kCountry ||
                             awaiting_ == Awaiting::kCity || awaiting_ == Awaiting::kLanguage;
  // Waiting for the hit list or for the next hit's turn is not counted as silence about a hit.
  if (!askingDetails) {
    silentTicks_ = 0;
    pingUnanswered_ = false;
    return;
  }
  ++silentTicks_;
  // While the progress window is shown, its own time limit applies instead.
  if (silentTicks_ >= kHitLimitTicks && !progressDialog_->IsShown()) {
    GiveUpHit();
    return;
  }
  // The PING goes out at tick 3. If it is answered, tick 6 sends another; if not, tick 6 gives the
  // hit up.
  if (silentTicks_ % kStallTicks != 0)
    return;
  if (pingUnanswered_) {
    GiveUpHit();  // Skype does not answer at all
    return;
  }
  pingUnanswered_ = true;  // before the send: Skype answers inside it
  link_.CheckSkypeAlive();
}

// What arrived of the hit is shown; a detail that comes later still goes to its row.
void CAddContactDlg::GiveUpHit() {
  link_.searchDetailRequest.active = 0;
  HitDone();
}

// Hits without a stored record still get a row, with each detail shown as not set. The window
// exists here, because OnDestroy takes the chain out of kNextHit.
void CAddContactDlg::FillResultList() {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(hits_.size());
  for (const std::string& name : hits_) {
    const auto found = link_.searchDetails.find(name);
    const UserInfo details = found != link_.searchDetails.end() ? found->second : UserInfo{};
    rows.push_back({name, ShownDetail(details.fullName), ShownDetail(details.country),
                    ShownDetail(details.city), ShownDetail(details.language)});
  }
  awaiting_ = Awaiting::kNothing;
  surface_->ListSetRows(IDC_SEARCH_RESULTS, rows);
  listed_ = true;
  progressDialog_->Finish(static_cast<int>(hits_.size()));
  // EnableSkypeFunctions sets the search button from the connection alone, so its state tells
  // whether Skype is connected now.
  surface_->Enable(IDC_ADD_CONTACT_BUTTON, surface_->IsEnabled(IDC_SEARCH_BUTTON));
}

// A detail about a hit that was given up, arriving once the list shows the hits.
void CAddContactDlg::ShowLateDetail(const SkypeEvent& event) {
  using namespace skype_event;
  if (!listed_ || surface_ == nullptr || event.code < kSearchFullName ||
      event.code > kSearchLanguage)
    return;
  const auto hit = std::find(hits_.begin(), hits_.end(), event.subject);
  const auto details = link_.searchDetails.find(event.subject);
  if (hit == hits_.end() || details == link_.searchDetails.end())
    return;
  const int row = static_cast<int>(hit - hits_.begin());
  // The name in the row is compared too, so that a detail is never written beside another user.
  if (row >= surface_->ListRowCount(IDC_SEARCH_RESULTS) ||
      surface_->ListCell(IDC_SEARCH_RESULTS, row, 0) != event.subject)
    return;
  const UserInfo& info = details->second;
  const std::string* values[] = {&info.fullName, &info.country, &info.city, &info.language};
  // Relies on the four event codes being consecutive in column order: a city reply is 2 above the
  // full name, which gives column 3 and values[2].
  const int column = event.code - kSearchFullName + 1;
  surface_->ListSetCell(IDC_SEARCH_RESULTS, row, column, ShownDetail(*values[column - 1]));
}

void CAddContactDlg::AddContact() {
  const int row = surface_->ListSelection(IDC_SEARCH_RESULTS);
  // Read from the list and not from hits_, because a later search without hits empties hits_ while
  // the old rows stay. No selection gives an empty name and so the same error box.
  const std::string name = row >= 0 ? surface_->ListCell(IDC_SEARCH_RESULTS, row, 0) : "";
  if (name.empty()) {
    surface_->MessageBox(kNoUserChosen, kAddErrorCaption, mb::kIconError);
    return;
  }
  if (name == link_.currentUserHandle) {
    surface_->MessageBox(kAddingSelf, kAddErrorCaption, mb::kIconError);
    return;
  }
  if (std::find(link_.friendList.begin(), link_.friendList.end(), name) != link_.friendList.end()) {
    surface_->MessageBox(name + " " + kAlreadyListed, kAddErrorCaption, mb::kIconError);
    return;
  }
  const int answer =
      surface_->MessageBox(name + " " + kAddQuestion, kAddCaption, mb::kIconQuestion | mb::kYesNo);
  // The window may have been destroyed while the question was open; then no request is sent.
  if (answer != mb::kIdYes || surface_ == nullptr)
    return;
  link_.AddContact(name);
  if (surface_ != nullptr)
    surface_->Close(mb::kIdOk);
}

}  // namespace parlino
