// Actions that scenarios script and control commands inject: what the other users, the Skype
// user or the test harness do.
#include "skype-sim/core/simulator.h"
#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

// Carries out one action at a time against the simulated world and tells the client what it would
// notice. RunAction updates the state, sends texts through Emit or appends SimActions to out_, and
// returns an empty string on success or the reason for a refusal. Some kinds leave work for later:
// noise schedules its own next tick, and trigger lines wait in a list until RunTriggered parses
// them and feeds them back into RunAction. The kinds that append need out_ to point at a list, and
// the scheduled ones count from now_.
constexpr std::int64_t kNoiseIntervalMs = 1000;
constexpr std::uint64_t kMoodEveryNthNoiseTick = 5;
constexpr int kAttachNotAvailable = 3;
constexpr int kAttachApiAvailable = 0x8001;

}  // namespace

std::string Simulator::RunAction(const Action& action) {
  const std::string handle = action.handles.empty() ? std::string() : action.handles.front();
  // The first handle is looked up once for all kinds. An action without handles passes this check
  // with a null user, so the cases that dereference user depend on the action carrying a handle.
  User* user = handle.empty() ? nullptr : state().FindUser(handle);
  if (!handle.empty() && user == nullptr) {
    return "unknown user '" + handle + "'";
  }
  switch (action.kind) {
    case ActionKind::IncomingCall:
    case ActionKind::IncomingConference: {
      if (state().IsOwn(handle)) {
        return "the own user cannot call in";
      }
      Call& call = NewCall("INCOMING_P2P", user->handle);
      if (action.kind == ActionKind::IncomingConference) {
        // The call's own id marks it as a conference, but no entry is made in conferences.
        // Participants therefore lists the partner and then others, not the legs of a conference
        // placed from here.
        call.confId = call.id;
        call.others.assign(action.handles.begin() + 1, action.handles.end());
      }
      RingIn(call, action.ms);
      return {};
    }
    case ActionKind::CallInSkype:
      return CallFromSkype(*user);
    case ActionKind::Hangup: {
      // A direct partner ends the whole call. LatestCallWith compares the partner alone, so
      // somebody who merely takes part in an incoming conference is looked for in the loop below.
      if (Call* call = LatestCallWith(handle)) {
        Hangup(*call, true);
        return {};
      }
      for (int id : state().activeCalls) {  // a further participant leaves a conference
        std::vector<std::string>& others = state().calls.at(id).others;
        for (auto it = others.begin(); it != others.end(); ++it) {
          if (EqualsNoCase(*it, handle)) {
            // The erase invalidates the iterators of this list, so the case returns at once. No
            // text is sent: the client sees the change when it next asks for
            // CONF_PARTICIPANTS_COUNT or CONF_PARTICIPANT.
            others.erase(it);
            return {};
          }
        }
      }
      return "no call with " + handle;
    }
    case ActionKind::AnswerInSkype:
    case ActionKind::RefuseInSkype: {
      Call* call = LatestCallWith(handle);
      if (call == nullptr || !call->incoming() || call->status != "RINGING") {
        return "no call ringing from " + handle;
      }
      if (action.kind == ActionKind::AnswerInSkype) {
        AnswerHere(*call);
      } else {
        // For a ringing incoming call, byPartner = false makes Hangup report REFUSED; true would
        // report MISSED.
        Hangup(*call, false);
      }
      return {};
    }
    case ActionKind::AfterReply:
      // The word is later compared exactly, case included, with the property GetCall answered,
      // which GetCall has put in upper case.
      afterReply_.emplace_back(action.word, action.text);
      return {};
    case ActionKind::BeforeAnswer:
      beforeAnswer_.emplace_back(action.word, action.text);
      return {};
    case ActionKind::Hold:
    case ActionKind::Resume: {
      Call* call = LatestCallWith(handle);
      // Both act for the remote side. Resume fails when the own side put the call on hold, so the
      // partner cannot undo the client's hold.
      bool done =
          call != nullptr && (action.kind == ActionKind::Hold ? Hold(*call, HoldSide::Remote)
                                                              : Resume(*call, HoldSide::Remote));
      if (!done) {
        return action.kind == ActionKind::Hold ? "no call in progress with " + handle
                                               : "no call held by " + handle;
      }
      return {};
    }
    case ActionKind::Video: {
      Call* call = LatestCallWith(handle);
      if (call == nullptr) {
        return "no call with " + handle;
      }
      call->videoStatus = action.word;
      Emit("CALL " + std::to_string(call->id) + " VIDEO_STATUS " + call->videoStatus);
      return {};
    }
    case ActionKind::Presence:
      // The new presence is stored for any user, since BehaviourFor reads it when a call is
      // placed, but the client is notified for contacts alone.
      user->presence = action.word;
      if (state().IsContact(*user)) {
        Emit("USER " + user->handle + " ONLINESTATUS " + user->presence);
      }
      return {};
    case ActionKind::MuteInSkype:
      state().muted = action.word == "on";
      Emit(state().muted ? "MUTE ON" : "MUTE OFF");
      return {};
    case ActionKind::UserStatus: {
      std::string previous = state().ownStatus;
      state().ownStatus = action.word;
      Emit("USERSTATUS " + state().ownStatus);
      // The connection state is reported just when the status crosses into or out of OFFLINE.
      // ONLINE to AWAY sends USERSTATUS alone; AWAY to OFFLINE sends USERSTATUS and then
      // CONNSTATUS OFFLINE.
      if (action.word == "OFFLINE" && previous != "OFFLINE") {
        Emit("CONNSTATUS OFFLINE");
      } else if (action.word != "OFFLINE" && previous == "OFFLINE") {
        Emit("CONNSTATUS ONLINE");
      }
      return {};
    }
    case ActionKind::Mood:
      user->moodText = action.text;
      if (state().IsContact(*user)) {
        Emit("USER " + user->handle + " MOOD_TEXT " + user->moodText);
      }
      return {};
    case ActionKind::ChatMessage: {
      if (state().IsOwn(handle)) {
        return "the own user's messages are sent with CHATMESSAGE";
      }
      Chat& chat = DialogChatWith(*user, false);
      Receive(NewMessage(chat, *user, action.text));
      return {};
    }
    case ActionKind::ChatEvent: {
      if (state().IsOwn(handle)) {
        return "chat events come from other users";
      }
      Chat& chat = DialogChatWith(*user, false);
      // For these event types the action's text is a list of users, so it goes into the message's
      // users and the body stays empty. For other types the text is the body.
      const bool namesUsers = action.word == "ADDEDMEMBERS" || action.word == "KICKED" ||
                              action.word == "KICKBANNED" || action.word == "CREATEDCHATWITH" ||
                              action.word == "SETROLE";
      ChatMessage& message = NewMessage(chat, *user, namesUsers ? "" : action.text);
      message.type = action.word;
      if (namesUsers) {
        message.users = action.text;
      }
      // Type and users are filled in before Receive reports the message, so a client that asks for
      // them on hearing of it gets the final values.
      Receive(message);
      return {};
    }
    case ActionKind::ChatEdit:
      EditLastMessage(*user, action.text);
      return {};
    case ActionKind::OwnMessage: {
      if (state().IsOwn(handle)) {
        return "own-message names the chat partner";
      }
      // Sent from the own user's other device: Skype reports it as sent.
      Chat& chat = DialogChatWith(*user, false);
      ChatMessage& message = NewMessage(chat, state().own(), action.text);
      // This does not go through Receive, so the message is never reported as RECEIVED and does
      // not advance the count by which Receive leaves out some reports.
      message.status = "SENT";
      Emit("CHAT " + chat.name + " ACTIVITY_TIMESTAMP " + std::to_string(message.timestamp));
      Emit("MESSAGE " + std::to_string(message.id) + " STATUS SENT");
      return {};
    }
    case ActionKind::AuthRequest:
      if (state().IsOwn(handle)) {
        return "the own user asks nobody";
      }
      user->authRequest = action.text;
      Emit("USER " + user->handle + " RECEIVEDAUTHREQUEST " + user->authRequest);
      return {};
    case ActionKind::OpenChat: {
      // The other side opens the dialog chat with the own user; Skype reports it as a dialog.
      if (state().IsOwn(handle)) {
        return "the own user opens chats with CHAT CREATE";
      }
      const Chat& chat = DialogChatWith(*user, false);
      Emit("CHAT " + chat.name + " STATUS " + chat.status);
      return {};
    }
    case ActionKind::Accept:
      // Accepting makes sense for a request that is still pending. A second accept is refused
      // because the first one has already moved the user to authorised.
      if (user->buddyStatus != kBuddyPending) {
        return handle + " has no contact request waiting";
      }
      state().SetBuddyStatus(*user, kBuddyAuthorised);
      Emit("USER " + user->handle + " BUDDYSTATUS 3");
      Emit("USER " + user->handle + " ONLINESTATUS " + user->presence);
      return {};
    case ActionKind::Logout:
      Logout();
      return {};
    case ActionKind::Login:
      // The signal goes to a window that discovered this Skype before. Its status is not 0, so it
      // does not attach the window: attached_ stays false after a logout until the client attaches
      // anew.
      if (loggedOut_ && discovered_) {
        // The client that knew this Skype is told that it can attach again.
        out_->push_back({SimAction::Kind::SignalAttach, {}, kAttachApiAvailable});
      }
      loggedOut_ = false;
      return {};
    case ActionKind::Noise:
      if (action.on && !noise_) {
        // Turning noise on while it is already on starts no second chain of ticks. The new
        // generation number also retires a tick left over from an earlier period: on, off and on
        // again within a second leaves a tick of generation 1 queued, which stops itself when it
        // finds generation 2.
        std::uint64_t generation = ++noiseGeneration_;
        At(now_ + kNoiseIntervalMs, [this, generation] { NoiseTick(generation); });
      }
      noise_ = action.on;
      return {};
    case ActionKind::AttachStatus:
      // The status is kept even when nobody has discovered this Skype or nobody is logged in; in
      // those cases no signal is sent and attached_ does not change.
      attachStatus_ = action.number;
      if (discovered_ && !loggedOut_) {
        out_->push_back({SimAction::Kind::SignalAttach, {}, attachStatus_});
        attached_ = attachStatus_ == 0;
        if (attached_) {
          // The attach signal is already in the list here, so it precedes anything the script
          // adds.
          StartScript();
        }
      }
      return {};
    case ActionKind::Send:
      EmitAsIs(action.text);
      return {};
    case ActionKind::SendReporting: {
      const std::size_t before = out_->size();
      EmitAsIs(action.text);
      // If EmitAsIs added nothing, the last entry belongs to something else, or the list is empty,
      // so the flag is set only when the list has grown.
      if (out_->size() > before)
        out_->back().reportReturn = true;
      return {};
    }
    case ActionKind::Flood: {
      // Presence notices of the contacts in turn, each alternating between two words; the
      // world itself does not change (a measure of the client's cost per text).
      const std::vector<std::string>& contacts = state().contacts();
      if (contacts.empty()) {
        return "flood needs contacts";
      }
      SimAction flood{SimAction::Kind::Flood, {}, 0};
      flood.window = action.window;
      flood.texts.reserve(static_cast<std::size_t>(action.number));
      for (int i = 0; i < action.number; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        // The word changes after each full round of the contacts. With 3 contacts, texts 0 to 2
        // say AWAY, 3 to 5 ONLINE and 6 to 8 AWAY, so each contact's notices alternate.
        const bool away = (n / contacts.size()) % 2 == 0;
        flood.texts.push_back("USER " + contacts[n % contacts.size()] + " ONLINESTATUS " +
                              (away ? "AWAY" : "ONLINE"));
      }
      out_->push_back(std::move(flood));
      return {};
    }
    case ActionKind::Hang:
      // The duration travels in the action's status field, in milliseconds.
      out_->push_back({SimAction::Kind::HangNextCommand, {}, static_cast<int>(action.ms)});
      return {};
    case ActionKind::Drop:
      // Stored in lower case, as dropped_, slowed_ and refused_ all hold lower-case starts of
      // commands.
      dropped_.push_back(AsciiLower(action.text));
      return {};
    case ActionKind::Slow:
      slowed_.push_back({AsciiLower(action.text), action.ms});
      return {};
    case ActionKind::Refuse:
      refused_.push_back(AsciiLower(action.text));
      return {};
    case ActionKind::ShowMainWindow:
      out_->push_back({SimAction::Kind::ShowMainWindow, {}, 0});
      return {};
    case ActionKind::Stop:
      out_->push_back({SimAction::Kind::Stop, {}, 0});
      return {};
  }
  return {};
}

void Simulator::Logout() {
  if (loggedOut_) {
    return;
  }
  // Held items and the final notice go out before attached_ is cleared. The Detach that follows
  // makes the shell forget the client, so a notice queued after it would have nobody to go to.
  ReleaseHeld();
  Emit(habits_.connStatusLogout ? "CONNSTATUS LOGGEDOUT" : "USERSTATUS LOGGEDOUT");
  loggedOut_ = true;
  attached_ = false;
  out_->push_back({SimAction::Kind::Detach, {}, 0});
  // Skype's API is not available while nobody is logged in.
  out_->push_back({SimAction::Kind::SignalAttach, {}, kAttachNotAvailable});
  // A copy is needed because SetCallStatus erases ended calls from activeCalls, which would
  // invalidate an iterator running over the set itself.
  std::vector<int> active(state().activeCalls.begin(), state().activeCalls.end());
  for (int id : active) {
    SetCallStatus(state().calls.at(id), "FINISHED");  // nobody is told: the client is gone
  }
}

// One link in the chain of noise ticks. It ends the chain by returning without scheduling a
// successor, either because noise is off or because a newer chain has replaced it.
void Simulator::NoiseTick(std::uint64_t generation) {
  if (!noise_ || generation != noiseGeneration_) {
    return;
  }
  for (int id : state().activeCalls) {
    const Call& call = state().calls.at(id);
    if (call.status == "INPROGRESS") {
      Emit("CALL " + std::to_string(id) + " DURATION " + std::to_string(DurationSeconds(call)));
    }
  }
  // The counter is not reset when noise is turned off, so the fifth tick is counted across all
  // periods of noise.
  if (++noiseTicks_ % kMoodEveryNthNoiseTick == 0) {
    EmitNoise();
  }
  At(now_ + kNoiseIntervalMs, [this, generation] { NoiseTick(generation); });
}

// Sends at most one unasked-for text: the duration of the first call in progress, or else the
// unchanged mood text of the next contact. noiseContact_ keeps its place between calls, so three
// contacts are named in the order 0, 1, 2, 0. Without calls or contacts nothing is sent.
void Simulator::EmitNoise() {
  for (int id : state().activeCalls) {
    const Call& call = state().calls.at(id);
    if (call.status == "INPROGRESS") {
      Emit("CALL " + std::to_string(id) + " DURATION " + std::to_string(DurationSeconds(call)));
      return;
    }
  }
  const std::vector<std::string>& contacts = state().contacts();
  if (contacts.empty()) {
    return;
  }
  const User* user = state().FindUser(contacts[noiseContact_++ % contacts.size()]);
  Emit("USER " + user->handle + " MOOD_TEXT " + user->moodText);
}

// The actions waiting for this property's answer run now, right behind it, each once.
void Simulator::RunAfterReply(std::string_view property) {
  RunTriggered(afterReply_, property);
}

void Simulator::RunTriggered(std::vector<std::pair<std::string, std::string>>& triggers,
                             std::string_view key) {
  // Matching lines are taken out before any of them runs. An after-reply action run below may
  // append to this same list, which would invalidate the iterators, and a trigger it adds has to
  // wait for the next answer instead of running in this round.
  std::vector<std::string> lines;
  for (auto it = triggers.begin(); it != triggers.end();) {
    if (it->first == key) {
      lines.push_back(it->second);
      it = triggers.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::string& line : lines) {
    std::string error;
    if (std::optional<Action> action = ParseAction(line, state(), error)) {
      // On a successful parse the action's own result replaces error, so parse errors and refusals
      // share the record below. One failing line does not stop the rest.
      error = RunAction(*action);
    }
    if (!error.empty()) {
      Record("TRIGGERED ACTION ERROR ", error);
    }
  }
}

}  // namespace parlino::skypesim
