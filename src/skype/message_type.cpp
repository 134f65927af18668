/*
 * Maps the type word of a chat message to its enum value, and separates the types that name other
 * users from the rest. Both functions are plain lookups that depend on their argument alone.
 */
#include "skype/message_type.h"

#include <array>
#include <utility>

namespace parlino {

ChatMessageType ParseChatMessageType(std::string_view word) {
  // The size must equal the number of rows: a larger one would add rows with an empty name and
  // type kSaid, and an empty word would then match as something said.
  static constexpr std::array<std::pair<std::string_view, ChatMessageType>, 17> kWords{{
      {"SAID", ChatMessageType::kSaid},
      {"TEXT", ChatMessageType::kSaid},
      {"EMOTED", ChatMessageType::kEmoted},
      {"SETTOPIC", ChatMessageType::kSetTopic},
      {"ADDEDMEMBERS", ChatMessageType::kAddedMembers},
      {"CREATEDCHATWITH", ChatMessageType::kCreatedChatWith},
      {"LEFT", ChatMessageType::kLeft},
      {"KICKED", ChatMessageType::kKicked},
      {"KICKBANNED", ChatMessageType::kKickBanned},
      {"SETROLE", ChatMessageType::kSetRole},
      {"SETOPTIONS", ChatMessageType::kSetOptions},
      {"SETPICTURE", ChatMessageType::kSetPicture},
      {"SETGUIDELINES", ChatMessageType::kSetGuidelines},
      {"JOINEDASAPPLICANT", ChatMessageType::kJoinedAsApplicant},
      {"POSTEDCONTACTS", ChatMessageType::kPostedContacts},
      {"SAWMEMBERS", ChatMessageType::kSawMembers},
      {"GAP_IN_CHAT", ChatMessageType::kGapInChat},
  }};
  for (const auto& [name, type] : kWords) {
    if (word == name)
      return type;
  }
  return ChatMessageType::kUnknown;
}

bool NamesUsers(ChatMessageType type) {
  switch (type) {
    case ChatMessageType::kAddedMembers:
    case ChatMessageType::kCreatedChatWith:
    case ChatMessageType::kKicked:
    case ChatMessageType::kKickBanned:
      return true;
    // A type added to the enum counts as naming nobody until it is listed above.
    default:
      return false;
  }
}

}  // namespace parlino
