// The command catalogue. Every operation writes what the reply rules will need BEFORE it sends:
// the send is synchronous and Skype may answer from inside it.
#include <string>

#include "skype/skype_link.h"

namespace parlino {
namespace {

std::string Join(std::string_view a, std::string_view b) {
  std::string out(a);
  out += b;
  return out;
}

std::string Join(std::string_view a, std::string_view b, std::string_view c) {
  std::string out(a);
  out += b;
  out += c;
  return out;
}

}  // namespace

// --- Connection and presence ---

void SkypeLink::RequestCurrentUserHandle() {
  Send("GET CURRENTUSERHANDLE");
}

void SkypeLink::RequestUserStatus() {
  Send("GET USERSTATUS");
}

// An empty word sends nothing, so Skype never gets a SET USERSTATUS without a status.
void SkypeLink::SetUserStatus(std::string_view word) {
  if (word.empty())
    return;
  Send(Join("SET USERSTATUS ", word));
}

void SkypeLink::SearchActiveCalls(int mode) {
  // The reply rule ActiveCalls reads this mode to choose its event code, so it must be in place
  // before the send. It stays set afterwards and also applies to later CALLS replies.
  activeCallsMode = mode;
  Send("SEARCH ACTIVECALLS");
}

void SkypeLink::Ping() {
  SendTagged("PING", kShutdownPing);
}

void SkypeLink::CheckSkypeAlive() {
  ++alivePingsAwaited;
  SendTagged("PING", kAlivePing);
}

// --- Contacts and users ---

void SkypeLink::SearchFriends() {
  // Friend lists and search hits both arrive as "USERS ...". FriendList takes such a reply only
  // while this flag is set, and clears it again.
  friendSearchPending = 1;
  Send("SEARCH FRIENDS");
}

void SkypeLink::RequestOnlineStatus(std::string_view handle) {
  Send(Join("GET USER ", handle, " ONLINESTATUS"));
}

// No mark is set here. The FullName rule finds the contact by the handle in the reply, unless the
// user search is waiting for the full name of that same handle.
void SkypeLink::RequestFriendFullName(std::string_view handle) {
  Send(Join("GET USER ", handle, " FULLNAME"));
}

// A new search forgets the details of the previous one.
void SkypeLink::SearchUsers(std::string_view text) {
  userSearchPending = 1;
  searchDetailRequest = {};
  searchDetails.clear();
  userSearchCommand = Join("SEARCH USERS ", ToUtf8(text));
  Send(userSearchCommand);
}

// There is a single mark, so a new request replaces the one before. A late reply to the replaced
// request still fills its row, but it does not clear the mark, because handle and property must
// both match. The property should be one that SearchDetailRefused lists, or a refusal finds no
// field to settle.
void SkypeLink::RequestSearchDetail(std::string_view handle, std::string_view property) {
  searchDetailRequest.active = 1;
  searchDetailRequest.text1 = handle;
  searchDetailRequest.text3 = property;
  Send(Join(Join("GET USER ", handle, " "), property));
}

void SkypeLink::RequestSearchFullName(std::string_view handle) {
  RequestSearchDetail(handle, "FULLNAME");
}

void SkypeLink::RequestSearchCountry(std::string_view handle) {
  RequestSearchDetail(handle, "COUNTRY");
}

void SkypeLink::RequestSearchCity(std::string_view handle) {
  RequestSearchDetail(handle, "CITY");
}

void SkypeLink::RequestSearchLanguage(std::string_view handle) {
  RequestSearchDetail(handle, "LANGUAGE");
}

// The change is confirmed by a BUDDYSTATUS notice: ContactAdded accepts 2 or 3, and only then does
// the handle enter the friend table.
void SkypeLink::AddContact(std::string_view handle) {
  Send(Join("SET USER ", handle, " BUDDYSTATUS 2"));
}

void SkypeLink::RemoveContact(std::string_view handle) {
  Send(Join("SET USER ", handle, " BUDDYSTATUS 1"));
}

// Marks are kept by property, not by user. Asking for CITY of a second user overwrites text1, and
// UserProperty then ignores a late CITY reply about the first one.
void SkypeLink::RequestUserProperty(std::string_view handle, std::string_view property) {
  RequestMark& request = userPropertyRequests[std::string(property)];
  request.active = 1;
  request.text1 = handle;
  request.text3 = property;
  // The counter is shared by the user, own profile and update requests and only grows. A refusal
  // that names no command goes to the active mark with the lowest order in its map: with 4 and 7
  // open, 4 is settled first.
  request.order = ++requestsMarked;
  Send(Join(Join("GET USER ", handle, " "), property));
}

// --- Own profile ---

void SkypeLink::RequestOwnProfile(std::string_view property) {
  // ActiveRequest never matches an empty property, so a mark stored under one could not be settled
  // by a reply.
  if (property.empty())
    return;
  RequestMark& request = profileRequests[std::string(property)];
  request.active = 1;
  // OwnProfileRefused leaves its code and text here. Clearing it first means that any text found
  // later belongs to this request.
  request.text2.clear();
  request.order = ++requestsMarked;
  Send(Join("GET PROFILE ", property));
}

// Updates have their own map, so reading and writing the same property can be open together
// without sharing a mark. OwnProfileSet closes the mark on success; OwnProfileSetRefused closes it
// and stores the reason in text2.
void SkypeLink::SetOwnProfile(std::string_view property, std::string_view value) {
  if (property.empty())
    return;
  RequestMark& update = profileUpdates[std::string(property)];
  update.active = 1;
  update.text2.clear();
  update.text3 = property;
  update.order = ++requestsMarked;
  Send(Join(Join("SET PROFILE ", property, " "), ToUtf8(value)));
}

// --- Calls ---

void SkypeLink::PlaceCall(std::string_view handle) {
  pendingCall.active = 1;
  pendingCall.text1 = handle;
  Send(Join("CALL ", handle));
}

void SkypeLink::PlaceConferenceCall(std::span<const std::string> handles) {
  const std::string first = handles.empty() ? std::string() : handles[0];
  std::string list = first;
  int count = 1;
  conferenceInvitees = {};
  conferenceInvitees[0] = first;
  for (std::size_t i = 1; i < handles.size() && i < kConferenceLegSlots; ++i) {
    if (handles[i].empty())
      break;
    list += ", ";
    list += handles[i];
    conferenceInvitees[i] = handles[i];
    ++count;
  }
  pendingConference.active = 1;
  pendingConference.text1 = first;
  conferenceActive = 1;
  conferenceLegCount = count;
  conferenceLegsSeen = 0;
  Send(Join("CALL ", list));
}

// Indexing creates the entry if the call id is not known yet. The purpose field is one slot per
// call, shared with HoldCall and most of the queries below, so the latest request overwrites what
// was there.
void SkypeLink::EndCall(std::string_view callId, int marker) {
  calls[std::string(callId)].purpose = marker;
  Send(Join("SET CALL ", callId, " STATUS FINISHED"));
}

void SkypeLink::HoldCall(std::string_view callId) {
  calls[std::string(callId)].purpose = purpose::kHoldRequested;
  Send(Join("SET CALL ", callId, " STATUS ONHOLD"));
}

void SkypeLink::ResumeCall(std::string_view callId) {
  Send(Join("SET CALL ", callId, " STATUS INPROGRESS"));
}

void SkypeLink::RequestCallStatus(std::string_view callId) {
  Send(Join("GET CALL ", callId, " STATUS"));
}

void SkypeLink::RequestPartnerHandle(std::string_view callId, int purposeCode) {
  calls[std::string(callId)].handlePurpose = purposeCode;
  SendTagged(Join("GET CALL ", callId, " PARTNER_HANDLE"), kCallQueryTag + purposeCode);
}

void SkypeLink::RequestPartnerDisplayName(std::string_view callId, int purposeCode) {
  calls[std::string(callId)].purpose = purposeCode;
  SendTagged(Join("GET CALL ", callId, " PARTNER_DISPNAME"), kCallQueryTag + purposeCode);
}

void SkypeLink::RequestCallType(std::string_view callId, int purposeCode) {
  calls[std::string(callId)].purpose = purposeCode;
  SendTagged(Join("GET CALL ", callId, " TYPE"), kCallQueryTag + purposeCode);
}

void SkypeLink::RequestParticipantCount(std::string_view callId, int purposeCode) {
  calls[std::string(callId)].purpose = purposeCode;
  SendTagged(Join("GET CALL ", callId, " CONF_PARTICIPANTS_COUNT"), kCallQueryTag + purposeCode);
}

void SkypeLink::RequestParticipant(std::string_view callId, int participant, int purposeCode) {
  calls[std::string(callId)].purpose = purposeCode;
  SendTagged(Join("GET CALL ", callId, " CONF_PARTICIPANT " + std::to_string(participant)),
             kCallQueryTag + purposeCode);
}

void SkypeLink::RequestConferenceId(std::string_view callId, int purposeCode) {
  calls[std::string(callId)].purpose = purposeCode;
  SendTagged(Join("GET CALL ", callId, " CONF_ID"), kCallQueryTag + purposeCode);
}

void SkypeLink::RequestVideoStatus(std::string_view callId, int purposeCode) {
  calls[std::string(callId)].purpose = purposeCode;
  SendTagged(Join("GET CALL ", callId, " VIDEO_STATUS"), kCallQueryTag + purposeCode);
}

void SkypeLink::StartVideo(std::string_view callId) {
  Send(Join("ALTER CALL ", callId, " START_VIDEO_SEND"));
}

void SkypeLink::StopVideo(std::string_view callId) {
  Send(Join("ALTER CALL ", callId, " STOP_VIDEO_SEND"));
}

// --- Chat and file transfer ---

void SkypeLink::CreateChat(std::string_view handle) {
  // Awaited before the send: Skype may answer from inside it.
  if (chatCreatesAwaited.size() >= kChatCreatesAwaited)
    chatCreatesAwaited.pop_front();
  chatCreatesAwaited.emplace_back(handle);
  const std::size_t awaited = chatCreatesAwaited.size();
  if (Send(Join("CHAT CREATE ", handle)) == 0 && chatCreatesAwaited.size() == awaited)
    chatCreatesAwaited.pop_back();  // never reached Skype
}

// Returns 1 when Send reports success and 0 when it does not. The queue keeps at most
// kChatMessagesAwaited messages, the oldest leaving first.
int SkypeLink::SendChatMessage(std::string_view chatName, std::string_view text) {
  std::string wireText = ToUtf8(text);
  const std::string command = Join(Join("CHATMESSAGE ", chatName, " "), wireText);
  // Awaited before the send: Skype may answer from inside it.
  if (chatMessagesAwaitingReply.size() >= kChatMessagesAwaited)
    chatMessagesAwaitingReply.pop_front();
  // The converted text is stored, not the caller's, because ChatMessageRefused rebuilds the
  // command from chat name and text and compares it with the one refused. The command is already
  // built, so wireText can be moved.
  chatMessagesAwaitingReply.push_back({std::string(chatName), std::move(wireText)});
  const std::size_t awaited = chatMessagesAwaitingReply.size();
  if (Send(command) != 0)
    return 1;
  // An unchanged size means no rule took the entry during the failed send, so it is removed here.
  // If the size was 3 and a refusal inside the send made it 2, the entry is already gone and
  // another pop would drop someone else's message.
  if (chatMessagesAwaitingReply.size() == awaited)
    chatMessagesAwaitingReply.pop_back();
  return 0;
}

void SkypeLink::QueryChatMessage(std::string_view messageId, std::string_view property) {
  // Awaited before the send: Skype may answer from inside it.
  if (chatMessageQueries.size() >= kChatMessageQueriesAwaited)
    chatMessageQueries.pop_front();
  // Only the id is queued, so asking for two properties of one message stores it twice.
  // MessageProperty removes one entry per reply.
  chatMessageQueries.emplace_back(messageId);
  const std::size_t awaited = chatMessageQueries.size();
  if (Send(Join(Join("GET CHATMESSAGE ", messageId, " "), property)) != 0)
    return;
  // Equal size alone does not prove that the last entry is this one: during the send one query may
  // have left and another joined. The id is therefore checked as well.
  if (chatMessageQueries.size() == awaited && chatMessageQueries.back() == messageId)
    chatMessageQueries.pop_back();  // never reached Skype
}

void SkypeLink::RequestMessageChatName(std::string_view messageId) {
  QueryChatMessage(messageId, "CHATNAME");
}

void SkypeLink::RequestMessageSender(std::string_view messageId) {
  QueryChatMessage(messageId, "FROM_HANDLE");
}

void SkypeLink::RequestMessageTimestamp(std::string_view messageId) {
  QueryChatMessage(messageId, "TIMESTAMP");
}

// MessageProperty turns the BODY reply into kMessageBody, with the message id and the text.
void SkypeLink::RequestMessageBody(std::string_view messageId) {
  QueryChatMessage(messageId, "BODY");
}

void SkypeLink::RequestMessageType(std::string_view messageId) {
  QueryChatMessage(messageId, "TYPE");
}

void SkypeLink::RequestMessageUsers(std::string_view messageId) {
  QueryChatMessage(messageId, "USERS");
}

void SkypeLink::SearchMissedMessages() {
  missedMessagesSearchPending = 1;
  Send("SEARCH MISSEDCHATMESSAGES");
}

void SkypeLink::AnswerContactRequest(std::string_view handle, bool accept) {
  if (authorizationsAwaited.size() >= kChatCreatesAwaited)
    authorizationsAwaited.pop_front();
  authorizationsAwaited.emplace_back(handle);
  Send(Join(Join("SET USER ", handle, " ISAUTHORIZED "), accept ? "TRUE" : "FALSE"));
}

void SkypeLink::SetMute(bool on) {
  ++muteAnswersAwaited;
  Send(on ? "SET MUTE ON" : "SET MUTE OFF");
}

void SkypeLink::SendDtmf(std::string_view callId, char key) {
  if (dtmfAwaited.size() >= kDtmfAwaited)
    dtmfAwaited.pop_front();
  dtmfAwaited.push_back({std::string(callId), std::string(1, key)});
  Send(Join(Join("SET CALL ", callId, " DTMF "), std::string_view(&key, 1)));
}

void SkypeLink::OpenFileTransfer(std::string_view handle) {
  Send(Join("OPEN FILETRANSFER ", handle));
}

}  // namespace parlino
