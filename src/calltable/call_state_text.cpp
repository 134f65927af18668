/*
 * Turns a call state number into fixed Japanese wording through one switch; the returned views
 * point at string literals, so they stay valid for the whole run.
 */
#include "calltable/call_state_text.h"

#include "calltable/call_table.h"

namespace parlino {

std::string_view CallStateText(int state) {
  switch (state) {
    case call_state::kIdle:
      return "停止";
    case call_state::kInProgress:
      return "通話中";
    case call_state::kConnecting:
      return "接続中";
    case call_state::kRinging:
      return "呼出中";
    case call_state::kHeldByUs:
      return "保留";
    case call_state::kHeldByPartner:
      return "相手が応答保留";
    case call_state::kFinished:
      return "通話終了";
    case call_state::kBusy:
      return "話し中";
    case call_state::kIncoming:
      return "着信中";
    // Both states give the same words, so the text alone can't tell 7 from 9.
    case call_state::kFailed:
    case call_state::kMissed:
      return "呼び出し失敗";
    default:
      return "不明";
  }
}

}  // namespace parlino
