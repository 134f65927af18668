#pragma once

#include <string>
#include <string_view>

#include "skype/message_type.h"

namespace parlino {

// How a chat message of a type is logged: as words said (header "<name>の発言"), as an emote
// ("<name>の動作"), as one of the chat's events ("お知らせ", with a sentence that says what
// happened), or not at all (Skype's own bookkeeping).
enum class ChatEntryKind { kSaid, kEmote, kNotice, kHidden };

ChatEntryKind EntryKindOf(ChatMessageType type);

// The sentence of a chat event: actor is "<name> さん" or "自分", body the message's body (a
// topic), users the names the event is about, joined ("A さん、B さん"), or empty.
std::string ChatNoticeText(ChatMessageType type, std::string_view actor, std::string_view body,
                           std::string_view users);

}  // namespace parlino
