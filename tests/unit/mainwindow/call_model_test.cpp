// A randomized model test of the call paths. A small model of Skype's side (outgoing calls from
// routing to every final status, incoming calls answered here or elsewhere, missed or refused,
// holds by either side, conferences that ring in) drives the main window with its real secondary
// dialogs through the fake transport. Skype's texts come from inside the send or later, in the
// order Skype sent them; commands it cannot carry out are refused with ERROR replies. Skype's
// habits are on: it repeats status notices, calls are placed in its own window, it answers a call
// at once, fails a call with UNPLACED then FAILED, holds the running call itself when another is
// answered in its window, and refuses some questions about a conference's participants. After
// every step the invariants below are checked, and once a sequence is over and Skype has said
// all it had to, every call Skype holds as live must be in the main window's book. A failing run
// prints its seed and a shortened sequence of steps that still fails.
//
// PARLINO_CALL_MODEL_RUNS=n runs n sequences instead of the usual ones; PARLINO_CALL_MODEL_SEED
// starts from another seed; PARLINO_CALL_MODEL_STEPS=n makes each sequence n steps long (long
// ones keep many calls in the tables, as a day's use does); PARLINO_CALL_MODEL_PEER=ruled limits
// Skype to the statuses and timings the two-party rules list (no ERROR, BUSY or voicemail finals,
// no call that moves on while Parlino still asks about it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calltable/call_probes.h"
#include "calltable/call_state_text.h"
#include "fakes/fake_platform.h"
#include "mainwindow/main_dlg.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino::testing {
namespace {

constexpr WindowHandle kMainWindow = 0x4000;
constexpr WindowHandle kSkypeWindow = 0x7777;
constexpr int kSteps = 60;
constexpr int kDefaultRuns = 1000;
constexpr int kAnswerButton = 1044;
constexpr int kRefuseButton = 1045;

const std::vector<std::string> kContacts = {"alice", "bob", "carol", "dave", "erin"};
// The peer does all a real Skype does: ERROR for a CALL to an unknown name and for a video
// command it cannot carry out, the final statuses no rule of the two-party calls lists (BUSY,
// CANCELLED, the voicemail ones), and calls that end or are answered before the incoming chain
// has asked everything.
bool FullPeer() {
  const char* peer = std::getenv("PARLINO_CALL_MODEL_PEER");
  return peer == nullptr || std::string(peer) != "ruled";
}

const std::vector<std::string> kEveryFinal = {"FINISHED", "FAILED",    "MISSED",   "REFUSED",
                                              "BUSY",     "CANCELLED", "VM_FAILED"};
const std::vector<std::string> kRuledFinals = {"FINISHED", "FAILED", "MISSED", "REFUSED"};
const std::vector<std::string>& kFinals = FullPeer() ? kEveryFinal : kRuledFinals;

bool IsFinal(const std::string& status) {
  return std::find(kEveryFinal.begin(), kEveryFinal.end(), status) != kEveryFinal.end();
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// One call as Skype holds it.
struct ModelCall {
  std::string partner;
  bool incoming = false;
  std::string status;                // Skype's status now
  std::string told{};                // the last status Parlino was told
  bool toldSaid = false;             // whether Parlino was seen to say something of that status
  std::vector<std::string> names{};  // an incoming conference's participants, the caller first
};

// One run of one sequence of steps, from a fresh main window.
class CallWorld {
 public:
  CallWorld() {
    fake.system.existingMutexes.insert("Mutex:Lumivox");
    fake.transport.onNotify = [this](const FakeSkypeTransport::Notice& notice) {
      std::intptr_t result = 0;
      dlg.OnAppMessage(notice.message, notice.owner, fake.transport.InFlightParam(), result);
    };
    fake.transport.onSend = [this](const FakeSkypeTransport::Sent& sent) {
      OnCommand(sent.bytes.substr(0, sent.bytes.find('\0')));
    };
    fake.dialogs.onModal = [this](Dialog& dialog, FakeDialogSurface& window) {
      return OnModal(dialog, window);
    };
    fake.dialogs.ownerSurfaces[kMainWindow] = &surface;
    dlg.OnInit(surface);
    std::intptr_t result = 0;
    dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result);
    Deliver("CURRENTUSERHANDLE taro");
    Deliver("USERSTATUS ONLINE");
    for (const std::string& name : kContacts) {
      dlg.Link()->friends[name].fullName = name + " san";
      dlg.Link()->friends[name].onlineStatus = "ONLINE";
    }
    dlg.Link()->friendList = kContacts;
    // Video starts with every call that goes in progress: ALTER CALL commands go out, and Skype
    // may refuse them late, while a later CALL waits for its answer.
    dlg.Settings()->videoautostart = 1;
    // The link forgets ended calls after the two that ended last, so that a run of sixty steps
    // meets late answers and later events about calls it has forgotten.
    dlg.Link()->endedCallsKept = 2;
  }
  ~CallWorld() { dlg.Shutdown(); }

  // Runs one step chosen by stepSeed; what it finds wrong goes to faults.
  void Step(std::uint32_t stepSeed) {
    step_.seed(stepSeed);
    const int kind = Pick(100);
    if (kind < 22)
      DeliverPosted();
    else if (kind < 32)
      UserCalls();
    else if (kind < 40)
      UserPresses(IDC_CALL_BUTTON);
    else if (kind < 46)
      UserPresses(IDC_HOLD_BUTTON);
    else if (kind < 56)
      UserUsesIncomingList();
    else if (kind < 70)
      PartnerActs();
    else if (kind < 78)
      SomeoneCalls(Pick(4) == 0);
    else if (kind < 86)
      CallerOrSkypeWindowActs();
    else if (kind < 90)
      SkypeWindowHangsUp();
    else if (kind < 93 && FullPeer())
      SkypeWindowCalls();
    else
      TimersRun();
    // The window's message loop, once the step's handlers have returned: what the window posted
    // itself (the texts that came inside a send of the incoming list's, a box) comes now.
    surface.DeliverPosted(dlg);
    CheckInvariants();
  }

  // Skype says all it still had to, the timers run (the poll of active calls among them), and
  // what that brings is said too.
  void Settle() {
    for (int round = 0; round < 3; ++round) {
      for (int n = 0; n < 1000 && !outbox_.empty(); ++n)
        DeliverPosted();
      TimersRun();
    }
    for (int n = 0; n < 1000 && !outbox_.empty(); ++n)
      DeliverPosted();
    surface.DeliverPosted(dlg);
  }

  // Every call Skype holds as live and has told Parlino of is in the book. The book keeps one
  // call per person: a second call with someone whose other call it holds is left to Skype's
  // own window.
  void CheckBookHoldsLiveCalls() {
    for (const auto& [callId, call] : calls_) {
      if (IsFinal(call.status) || call.told.empty() || call.told != call.status)
        continue;
      const std::string& id = callId;  // a lambda may not capture a structured binding here
      const bool inBook = std::any_of(dlg.Book().Calls().begin(), dlg.Book().Calls().end(),
                                      [&](const auto& item) { return item.second.callId == id; });
      const CallEntry* partner = dlg.Book().FindCall(call.partner);
      const bool personTaken = partner != nullptr && HasCallId(partner->callId);
      if (!inBook && !personTaken)
        Fault("call " + id + " (" + call.status + ") is not in the book");
    }
  }

  std::vector<std::string> faults;
  std::vector<std::string> steps;

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(step_); }
  bool Coin() { return Pick(2) == 0; }
  template <typename T>
  const T& PickOf(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
  }

  void Fault(const std::string& what) { faults.push_back(what); }

  // --- Skype's side ---

  // A text Skype sends: now (inside the send or as a notice of its own) or later, but never
  // before a text it sent earlier.
  void Emit(const std::string& text) {
    if (outbox_.empty() && Coin())
      Deliver(text);
    else
      outbox_.push_back(text);
  }

  // Each status change of a call is said at most once: once Parlino said something of a status,
  // the same status told again says nothing (a repeated notice, an end or a hold told as answer
  // and as notice), and no text says anything twice. What a text says is known when it came on
  // its own, not inside a send, and nothing else came while it was handled. (A status first
  // told while Parlino did not know the call yet may be said when its answer tells it again.)
  void Deliver(const std::string& text) {
    const std::vector<std::string> words = Words(text);
    const bool status = words.size() >= 4 && words[0] == "CALL" && words[2] == "STATUS";
    ModelCall* call = nullptr;
    bool repeated = false;
    if (status && calls_.count(words[1]) != 0) {
      call = &calls_[words[1]];
      repeated = call->told == words[3];
      call->told = words[3];
      if (!repeated)
        call->toldSaid = false;
    }
    const bool onItsOwn = sendDepth_ == 0;
    const std::size_t spokenBefore = fake.speech.spoken.size();
    const int delivered = ++deliveries_;
    dlg.OnCopyData(kSkypeWindow, std::string_view(text.c_str(), text.size() + 1));
    if (call == nullptr || !onItsOwn || deliveries_ != delivered)
      return;
    std::vector<std::string> said;
    for (std::size_t i = spokenBefore; i < fake.speech.spoken.size(); ++i) {
      if (fake.speech.spoken[i] != FakeSpeechLibrary::kStop)
        said.push_back(fake.speech.spoken[i]);
    }
    if (repeated && call->toldSaid && !said.empty())
      Fault("\"" + text + "\" told again said \"" + said.front() + "\"");
    call->toldSaid = call->toldSaid || !said.empty();
    std::sort(said.begin(), said.end());
    if (std::adjacent_find(said.begin(), said.end()) != said.end())
      Fault("\"" + text + "\" said \"" + *std::adjacent_find(said.begin(), said.end()) +
            "\" twice");
  }

  void DeliverPosted() {
    if (outbox_.empty())
      return;
    const std::string text = outbox_.front();
    outbox_.pop_front();
    steps.push_back("posted arrives: " + text);
    Deliver(text);
  }

  std::string NewCall(const std::string& partner, bool incoming, const std::string& status) {
    const std::string id = std::to_string(nextId_++);
    calls_[id] = ModelCall{.partner = partner, .incoming = incoming, .status = status};
    return id;
  }

  void SetStatus(const std::string& id, const std::string& status) {
    calls_[id].status = status;
    Emit("CALL " + id + " STATUS " + status);
    if (FullPeer() && Pick(4) == 0)
      Emit("CALL " + id + " STATUS " + status);  // Skype repeats notices
  }

  bool Live(const std::string& id) const {
    const auto call = calls_.find(id);
    return call != calls_.end() && !IsFinal(call->second.status);
  }

  std::vector<std::string> CallsWhere(bool (*test)(const ModelCall&)) const {
    std::vector<std::string> ids;
    for (const auto& [id, call] : calls_) {
      if (test(call))
        ids.push_back(id);
    }
    return ids;
  }

  // What Parlino sends, checked against what it had been told when it sent it, and carried out
  // as Skype would. What Skype still had to send may then reach Parlino inside this send.
  void OnCommand(const std::string& command) {
    ++sendDepth_;
    OnCommandInsideTheSend(command);
    --sendDepth_;
  }

  void OnCommandInsideTheSend(const std::string& command) {
    CarryOut(command);
    if (FullPeer() && Pick(4) == 0 && !outbox_.empty()) {
      const std::string text = outbox_.front();
      outbox_.pop_front();
      steps.push_back("inside \"" + command + "\": " + text);
      Deliver(text);
    }
  }

  void CarryOut(const std::string& command) {
    const std::vector<std::string> w = Words(command);
    if (w.empty())
      return;
    if (w[0] == "CALL" && w.size() >= 2) {
      PlaceCall(command.substr(5));
      return;
    }
    if (w[0] == "GET" && w.size() >= 4 && w[1] == "CALL") {
      AnswerGet(command, w);
      return;
    }
    if (w[0] == "SET" && w.size() >= 5 && w[1] == "CALL" && w[3] == "STATUS") {
      SetCall(command, w[2], w[4]);
      return;
    }
    if (w[0] == "ALTER" && w[1] == "CALL") {
      if (w.size() < 4 || calls_.count(w[2]) == 0)
        Fault("sent \"" + command + "\": no call of that id");
      else if (calls_[w[2]].told != "INPROGRESS")
        Fault("sent \"" + command + "\" to a call told " + calls_[w[2]].told);
      if (FullPeer() && (w.size() < 4 || calls_[w[2]].status != "INPROGRESS" || Coin()))
        Emit("ERROR 559 ALTER CALL: Cannot start video send");
      return;
    }
    if (command == "SEARCH ACTIVECALLS") {
      std::string list;
      for (const auto& [id, call] : calls_) {
        if (!IsFinal(call.status))
          list += (list.empty() ? "" : ", ") + id;
      }
      Emit("CALLS " + list);
    }
  }

  void PlaceCall(const std::string& argument) {
    std::vector<std::string> names;
    std::string rest = argument;
    for (std::size_t comma; (comma = rest.find(", ")) != std::string::npos;
         rest = rest.substr(comma + 2))
      names.push_back(rest.substr(0, comma));
    names.push_back(rest);
    for (const std::string& name : names) {
      if (std::find(kContacts.begin(), kContacts.end(), name) == kContacts.end()) {
        Emit("ERROR 92 CALL: Unrecognised identity");
        return;
      }
    }
    for (const std::string& name : names) {
      const std::string id = NewCall(name, false, "ROUTING");
      if (FullPeer() && Coin())
        Emit("CALL " + id + " STATUS UNPLACED");
      if (FullPeer() && names.size() == 1 && Pick(6) == 0) {
        // Fails before it is placed: no ROUTING at all.
        calls_[id].status = "FAILED";
        Emit("CALL " + id + " STATUS UNPLACED");
        Emit("CALL " + id + " FAILUREREASON 3");
        Emit("CALL " + id + " STATUS FAILED");
        continue;
      }
      SetStatus(id, "ROUTING");
    }
  }

  void AnswerGet(const std::string& command, const std::vector<std::string>& w) {
    const auto found = calls_.find(w[2]);
    if (found == calls_.end()) {
      Fault("sent \"" + command + "\": no call of that id");
      Emit("ERROR 11 Invalid call id");
      return;
    }
    const std::string id = w[2];
    const ModelCall& call = found->second;
    const std::string& what = w[3];
    std::string value;
    if (what == "STATUS") {
      value = call.status;
    } else if (what == "PARTNER_HANDLE") {
      value = call.partner;
    } else if (what == "PARTNER_DISPNAME") {
      value = call.partner + " san";
    } else if (what == "TYPE") {
      value = call.incoming ? "INCOMING_P2P" : "OUTGOING_P2P";
    } else if (what == "CONF_PARTICIPANTS_COUNT") {
      value = std::to_string(call.names.empty() ? 1 : call.names.size());
    } else if (what == "CONF_PARTICIPANT" && w.size() >= 5) {
      const std::size_t k = static_cast<std::size_t>(std::atoi(w[4].c_str()));
      if (k >= call.names.size() || (FullPeer() && Pick(6) == 0)) {
        Emit("ERROR 71 Invalid conference participant NO");
        return;
      }
      const std::string status = call.status == "RINGING" && k == 0 ? "RINGING" : "INPROGRESS";
      Emit("CALL " + id + " CONF_PARTICIPANT " + w[4] + " " + call.names[k] + " INCOMING_P2P " +
           (IsFinal(call.status) ? call.status : status) + " " + call.names[k] + " san");
      return;
    } else if (what == "VIDEO_STATUS") {
      value = "VIDEO_NONE";
    } else if (what == "CONF_ID") {
      value = "0";
    } else {
      Emit("ERROR 13 Invalid PROP");
      return;
    }
    Emit("CALL " + id + " " + what + " " + value);
  }

  void SetCall(const std::string& command, const std::string& id, const std::string& status) {
    const auto found = calls_.find(id);
    if (found == calls_.end()) {
      Fault("sent \"" + command + "\": no call of that id");
      Emit("ERROR 19 Invalid call id");
      return;
    }
    ModelCall& call = found->second;
    const std::string told = call.told;
    if (status == "FINISHED") {
      if (IsFinal(told) || told.empty())
        Fault("sent \"" + command + "\" to a call told " + (told.empty() ? "nothing" : told));
      if (IsFinal(call.status)) {
        Emit("ERROR 24 Cannot hangup inactive call");
        return;
      }
      SetStatus(id, call.incoming && call.status == "RINGING" ? "REFUSED" : "FINISHED");
      return;
    }
    if (status == "ONHOLD") {
      if (IsFinal(told) || told.empty())
        Fault("sent \"" + command + "\" to a call told " + (told.empty() ? "nothing" : told));
      if (call.status != "INPROGRESS") {
        Emit("ERROR 22 Cannot hold this call at the moment");
        return;
      }
      SetStatus(id, "ONHOLD");
      return;
    }
    if (status == "INPROGRESS") {
      const bool ringsHere = call.incoming && told == "RINGING";
      if (!ringsHere && told != "ONHOLD")
        Fault("sent \"" + command + "\" to a call told " + told);
      const bool canAnswer = call.incoming && call.status == "RINGING";
      if (!canAnswer && call.status != "ONHOLD") {
        Emit("ERROR 23 Cannot resume this call at the moment");
        return;
      }
      SetStatus(id, "INPROGRESS");
    }
  }

  // --- Steps of Skype's side ---

  // The partner of an outgoing call: it rings, answers, gives up, is busy, holds, hangs up.
  void PartnerActs() {
    const std::vector<std::string> ids =
        CallsWhere([](const ModelCall& c) { return !c.incoming && !IsFinal(c.status); });
    if (ids.empty())
      return;
    const std::string& id = PickOf(ids);
    const std::string status = calls_[id].status;
    std::string next;
    if (status == "ROUTING")
      next = Pick(4) == 0 ? PickOf(kFinals) : "RINGING";
    else if (status == "RINGING")
      next = Pick(3) == 0 ? PickOf(kFinals) : "INPROGRESS";
    else if (status == "INPROGRESS")
      next = Coin() ? "ONHOLD" : "FINISHED";
    else if (status == "ONHOLD")
      next = Coin() ? "INPROGRESS" : "FINISHED";
    if (next.empty())
      return;
    steps.push_back("partner of call " + id + ": " + next);
    SetStatus(id, next);
  }

  // Whether Parlino has asked all it asks about the incoming call and shows it ringing.
  bool ShownRinging(const std::string& id) const {
    return outbox_.empty() &&
           std::any_of(dlg.Book().Calls().begin(), dlg.Book().Calls().end(), [&](const auto& item) {
             return item.second.callId == id && item.second.state == call_state::kIncoming;
           });
  }

  bool InModelCall(const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& item) {
      return !IsFinal(item.second.status) &&
             (item.second.partner == name ||
              std::find(item.second.names.begin(), item.second.names.end(), name) !=
                  item.second.names.end());
    });
  }

  // A contact with no live call calls this user, alone or with two others in a conference.
  void SomeoneCalls(bool conference) {
    std::vector<std::string> free;
    for (const std::string& name : kContacts) {
      if (!InModelCall(name))
        free.push_back(name);
    }
    if (free.size() < (conference ? 3u : 1u))
      return;
    std::shuffle(free.begin(), free.end(), step_);
    const std::string id = NewCall(free[0], true, "RINGING");
    if (conference)
      calls_[id].names = {free[0], free[1], free[2]};
    steps.push_back((conference ? "conference rings in from " : "call rings in from ") + free[0] +
                    " as " + id);
    Emit("CALL " + id + " STATUS RINGING");
    if (FullPeer() && !conference && Pick(5) == 0) {
      steps.push_back("Skype answers call " + id + " at once");
      HoldTheRunningCallsBut(id);
      SetStatus(id, "INPROGRESS");
    }
  }

  // Skype holds a running call itself when another one is answered in its window.
  void HoldTheRunningCallsBut(const std::string& answered) {
    for (const std::string& id :
         CallsWhere([](const ModelCall& c) { return c.status == "INPROGRESS"; })) {
      if (id != answered)
        SetStatus(id, "ONHOLD");
    }
  }

  // The user places a call in Skype's own window; Skype tells it now or later, also while the
  // user's own CALL still waits for its answer.
  void SkypeWindowCalls() {
    std::vector<std::string> free;
    for (const std::string& name : kContacts) {
      if (!InModelCall(name))
        free.push_back(name);
    }
    if (free.empty())
      return;
    const std::string id = NewCall(PickOf(free), false, "ROUTING");
    steps.push_back("Skype's window calls " + calls_[id].partner + " as " + id);
    SetStatus(id, "ROUTING");
  }

  // A call ringing in: the caller gives up, or it is answered or refused in Skype's own window.
  void CallerOrSkypeWindowActs() {
    std::vector<std::string> ids =
        CallsWhere([](const ModelCall& c) { return c.incoming && c.status == "RINGING"; });
    if (!FullPeer())
      std::erase_if(ids, [&](const std::string& id) { return !ShownRinging(id); });
    if (ids.empty())
      return;
    const std::string& id = PickOf(ids);
    const std::string next = std::vector<std::string>{"MISSED", "INPROGRESS", "REFUSED"}[Pick(3)];
    steps.push_back("ringing call " + id + ": " + next + " elsewhere");
    if (FullPeer() && next == "INPROGRESS")
      HoldTheRunningCallsBut(id);
    SetStatus(id, next);
  }

  // Any live call is ended in Skype's own window.
  void SkypeWindowHangsUp() {
    std::vector<std::string> ids =
        CallsWhere([](const ModelCall& c) { return !IsFinal(c.status) && c.status != "ROUTING"; });
    if (!FullPeer()) {
      std::erase_if(ids, [&](const std::string& id) {
        return calls_[id].incoming && calls_[id].status == "RINGING" && !ShownRinging(id);
      });
    }
    if (ids.empty())
      return;
    const std::string& id = PickOf(ids);
    steps.push_back("call " + id + " hung up in Skype's window");
    SetStatus(id, "FINISHED");
  }

  // --- The user ---

  void UserCalls() {
    if (!surface.IsEnabled(IDC_CHOOSE_PARTNER_BUTTON))
      return;
    std::vector<std::string> names = kContacts;
    if (FullPeer())
      names.push_back("ghost");  // no such Skype name
    // Anyone, also someone whose call rings in unseen or who is in a conference ringing in.
    const std::string& name = PickOf(names);
    steps.push_back("user calls " + name);
    dlg.MakePartnerCurrent(name);
    if (surface.IsEnabled(IDC_CALL_BUTTON) && dlg.callButtonStarts == 1)
      Press(IDC_CALL_BUTTON);
  }

  void UserPresses(int button) {
    if (!surface.IsEnabled(button))
      return;
    steps.push_back("user presses " + surface.Text(button));
    Press(button);
  }

  void Press(int button) {
    surface.messageBoxAnswers = {Coin() ? mb::kIdYes : mb::kIdNo};
    dlg.OnCommand(button, false);
    surface.messageBoxAnswers.clear();
  }

  // The incoming list: its thread shows it when a call rang in; the menu opens it again.
  void UserUsesIncomingList() {
    if (fake.threads.Unfinished() == 0) {
      if (!surface.IsMenuItemEnabled(ID_CALL_INCOMING_LIST))
        return;
      dlg.OnCommand(ID_CALL_INCOMING_LIST, true);
    }
    listAction_ = Pick(3);
    fake.threads.RunThreads();
  }

  int OnModal(Dialog& dialog, FakeDialogSurface& window) {
    if (&dialog != dlg.Dialogs().incomingCalls.get())
      return mb::kIdCancel;
    // Every row is a call that rings, as Parlino was told.
    std::set<std::string> ringing;
    for (const auto& [id, call] : calls_) {
      if (call.incoming && call.told == "RINGING")
        ringing.insert(call.partner + " san");
    }
    const int rows = window.ListRowCount(1003);
    for (int row = 0; row < rows; ++row) {
      if (ringing.count(window.ListCell(1003, row, 0)) == 0)
        Fault("incoming list row \"" + window.ListCell(1003, row, 0) + "\" rings no more");
    }
    if (rows == 0 || listAction_ == 2) {
      steps.push_back("user closes the incoming list");
      return mb::kIdCancel;
    }
    const int row = Pick(rows);
    const int button = listAction_ == 0 ? kAnswerButton : kRefuseButton;
    steps.push_back(std::string("user ") + (button == kAnswerButton ? "answers" : "refuses") +
                    " row " + window.ListCell(1003, row, 0));
    window.ListSelect(1003, row);
    window.messageBoxAnswers = {Coin() ? mb::kIdYes : mb::kIdNo};
    dialog.OnCommand(button, false);
    return mb::kIdCancel;
  }

  void TimersRun() {
    steps.push_back("timers tick");
    for (int id : {1, 3, 4, 15}) {
      if (surface.TimerRunning(id))
        dlg.OnTimer(id);
    }
    std::vector<int> waits;
    for (const auto& [id, period] : surface.timers) {
      if (id >= 20 && id < 52)
        waits.push_back(id);
    }
    for (int id : waits)
      dlg.OnTimer(id);
  }

  // --- Invariants ---

  void CheckInvariants() {
    for (const auto& [key, entry] : dlg.Book().Calls()) {
      const auto call = calls_.find(entry.callId);
      if (call == calls_.end())
        continue;
      const bool active =
          entry.state == call_state::kInProgress || entry.state == call_state::kConnecting ||
          entry.state == call_state::kRinging || entry.state == call_state::kIncoming;
      if (active && IsFinal(call->second.told))
        Fault(key + " still shows state " + std::to_string(entry.state) + " after call " +
              entry.callId + " was told " + call->second.told);
      if (entry.state == call_state::kIncoming && call->second.told == "INPROGRESS")
        Fault(key + " still rings after call " + entry.callId + " was answered");
      // A person's entry holds a call with that person alone (a call from Skype's window routes
      // as the user's own call does).
      if (entry.isConference == 0 && call->second.names.empty() && call->second.partner != key)
        Fault(key + "'s entry holds call " + entry.callId + " with " + call->second.partner);
    }
    const CallEntry& shown = dlg.BookForTests().Open(dlg.currentPartner);
    if (shown.isConference != 0 || dlg.currentPartner == kNoPartner)
      return;
    const std::string status = surface.Text(IDC_CALL_STATUS);
    const int state = shown.state;
    const bool endForm = state >= call_state::kInProgress && state <= call_state::kHeldByPartner;
    const bool pending = dlg.Link()->pendingCall.active == 1;
    if (endForm && !status.starts_with(std::string(CallStateText(state))))
      Fault("status field says " + status + " for state " + std::to_string(state));
    if (endForm && dlg.callButtonStarts != 0)
      Fault("call button in its start form during state " + std::to_string(state));
    if (!endForm && !pending && dlg.callButtonStarts == 0)
      Fault("call button in its end form in state " + std::to_string(state) + " (" + status + ")");
  }

 private:
  std::mt19937 step_;
  std::map<std::string, ModelCall> calls_;
  std::deque<std::string> outbox_;
  int nextId_ = 100;
  int sendDepth_ = 0;   // commands Parlino is sending, one inside another
  int deliveries_ = 0;  // texts delivered so far
  int listAction_ = 0;

 public:
  // Last: the window goes first, while the model it may still send to exists.
  FakePlatform fake;
  FakeDialogSurface surface{kMainWindow};
  CMainDlg dlg{fake.platform};
};

// Runs the steps on a fresh world; the first faults found, or none.
std::vector<std::string> RunSteps(const std::vector<std::uint32_t>& stepSeeds,
                                  std::vector<std::string>* steps = nullptr) {
  CallWorld world;
  for (std::uint32_t seed : stepSeeds) {
    world.Step(seed);
    if (!world.faults.empty())
      break;
  }
  if (world.faults.empty()) {
    world.steps.push_back("Skype says all it had to; the timers run");
    world.Settle();
    world.CheckBookHoldsLiveCalls();
  }
  if (steps != nullptr)
    *steps = world.steps;
  return world.faults;
}

// Leaves out steps while the run still fails: halves first, then single steps.
std::vector<std::uint32_t> Shorten(std::vector<std::uint32_t> seeds) {
  for (std::size_t chunk = seeds.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= seeds.size();) {
      std::vector<std::uint32_t> shorter = seeds;
      shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                    shorter.begin() + static_cast<std::ptrdiff_t>(at + chunk));
      if (!RunSteps(shorter).empty())
        seeds = std::move(shorter);
      else
        at += chunk;
    }
  }
  return seeds;
}

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// The steps of a sequence from its seed, as the runs below make them.
std::vector<std::uint32_t> StepSeeds(std::uint64_t seed, std::size_t stepCount) {
  std::mt19937 make(static_cast<std::uint32_t>(seed));
  std::vector<std::uint32_t> stepSeeds(stepCount);
  for (std::uint32_t& stepSeed : stepSeeds)
    stepSeed = make();
  return stepSeeds;
}

// Full-peer sequences that once failed, each for a fault since mended: a conference ringing in
// presented by the wait for its answers in the entry of the user's own call with its host (9922),
// a participant a refused refresh question left out of the conference's end (49501).
TEST(CallModelTest, SequencesThatOnceFailedStayClean) {
  if (!FullPeer())
    GTEST_SKIP() << "full-peer sequences";
  for (const std::uint64_t seed : {9922u, 49501u}) {
    const std::vector<std::string> faults = RunSteps(StepSeeds(seed, kSteps));
    EXPECT_TRUE(faults.empty()) << "seed " << seed << ": " << ::testing::PrintToString(faults);
  }
}

TEST(CallModelTest, RandomSequencesKeepTheInvariants) {
  const std::uint64_t runs = EnvNumber("PARLINO_CALL_MODEL_RUNS", kDefaultRuns);
  const std::uint64_t firstSeed = EnvNumber("PARLINO_CALL_MODEL_SEED", 1);
  const auto stepCount = static_cast<std::size_t>(EnvNumber("PARLINO_CALL_MODEL_STEPS", kSteps));
  std::uint64_t clean = 0;
  for (std::uint64_t seed = firstSeed; seed < firstSeed + runs; ++seed) {
    const std::vector<std::uint32_t> stepSeeds = StepSeeds(seed, stepCount);
    if (RunSteps(stepSeeds).empty()) {
      ++clean;
      continue;
    }
    const std::vector<std::uint32_t> shortest = Shorten(stepSeeds);
    std::vector<std::string> steps;
    const std::vector<std::string> faults = RunSteps(shortest, &steps);
    std::string report = "seed " + std::to_string(seed) +
                         " (PARLINO_CALL_MODEL_SEED=" + std::to_string(seed) +
                         " PARLINO_CALL_MODEL_RUNS=1), " + std::to_string(shortest.size()) +
                         " of " + std::to_string(stepCount) + " steps still fail:\n";
    for (const std::string& step : steps)
      report += "  " + step + "\n";
    for (const std::string& fault : faults)
      report += "  FAULT: " + fault + "\n";
    ADD_FAILURE() << report;
    break;
  }
  std::cout << clean << " of " << runs << " sequences clean (" << (FullPeer() ? "full" : "ruled")
            << " peer)\n";
}

}  // namespace
}  // namespace parlino::testing
