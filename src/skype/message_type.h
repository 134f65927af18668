#pragma once

#include <string_view>

namespace parlino {

// What a chat message is (GET CHATMESSAGE <id> TYPE): something said, an emote, or one of the
// chat's own events that Skype logs as a message (a topic set, members added or leaving).
enum class ChatMessageType {
  kSaid,  // SAID, and TEXT of the first protocol
  kEmoted,
  kSetTopic,
  kAddedMembers,
  kCreatedChatWith,
  kLeft,
  kKicked,
  kKickBanned,
  kSetRole,
  kSetOptions,
  kSetPicture,
  kSetGuidelines,
  kJoinedAsApplicant,
  kPostedContacts,
  kSawMembers,  // Skype's bookkeeping: nothing to show
  kGapInChat,   // messages Skype could not fetch
  kUnknown,     // UNKNOWN, and any word this program does not know
};

ChatMessageType ParseChatMessageType(std::string_view word);

// Whether the type names other users (GET CHATMESSAGE <id> USERS).
bool NamesUsers(ChatMessageType type);

}  // namespace parlino
