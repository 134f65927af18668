#pragma once

#include <array>
#include <string_view>

namespace parlino {

// A measuring tool outside the process asks the main window how many entries its tables and
// the link's hold, to see whether any of them only grows over a long run: the message
// kTableSizeQuery, sent with wParam the index of a table in kTableSizeNames, is answered with
// that table's size, and with -1 past the last one. The main window answers it only when the
// test hooks were on at start-up (SystemServices::TestHooksEnabled); otherwise the message is
// left to the default handling like any unknown one.
inline constexpr unsigned kTableSizeQuery = 0x8330;

// clang-format off
inline constexpr std::array<std::string_view, 18> kTableSizeNames = {
    "link_friends",
    "link_friend_list",
    "link_calls",
    "link_incoming_calls",
    "link_search_results",
    "link_search_details",
    "link_profile_requests",
    "link_profile_updates",
    "link_user_property_requests",
    "link_chat_messages_awaiting_reply",
    "call_table",
    "group_table",
    "incoming_callers",
    // One record holds a caller's handle and name, so this counts the same records.
    "incoming_caller_names",
    "chat_messages_collected",
    "texts_waiting",
    // Not tables: how many handlers of Skype's texts the query found on the stack under its own
    // (never more than one), and how many times the tables of the main window were cleared of
    // finished calls so far (it stays flat while a handler never returns).
    "handler_depth",
    "finished_call_sweeps"};
// clang-format on

}  // namespace parlino
