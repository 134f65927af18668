// The table size query of the test hooks (table_size_query.h).
#include "mainwindow/main_dlg.h"
#include "mainwindow/table_size_query.h"
#include "skype/skype_link.h"

namespace parlino {

std::intptr_t CMainDlg::TableSize(std::size_t index) const {
  const SkypeLink* link = link_.get();
  auto ofLink = [link](auto member) -> std::intptr_t {
    return link == nullptr ? 0 : static_cast<std::intptr_t>((link->*member).size());
  };
  switch (index) {
    case 0:
      return ofLink(&SkypeLink::friends);
    case 1:
      return ofLink(&SkypeLink::friendList);
    case 2:
      return ofLink(&SkypeLink::calls);
    case 3:
      return ofLink(&SkypeLink::incomingCalls);
    case 4:
      return ofLink(&SkypeLink::searchResults);
    case 5:
      return ofLink(&SkypeLink::searchDetails);
    case 6:
      return ofLink(&SkypeLink::profileRequests);
    case 7:
      return ofLink(&SkypeLink::profileUpdates);
    case 8:
      return ofLink(&SkypeLink::userPropertyRequests);
    case 9:
      return ofLink(&SkypeLink::chatMessagesAwaitingReply);
    case 10:
      return static_cast<std::intptr_t>(book_.Calls().size());
    case 11:
      return static_cast<std::intptr_t>(book_.Groups().size());
    case 12:
      return static_cast<std::intptr_t>(book_.Callers().size());
    case 13:  // one record holds a caller's handle and name: the same count as its handles
      return static_cast<std::intptr_t>(book_.Callers().size());
    case 14:
      return static_cast<std::intptr_t>(book_.Chats().CollectingCount());
    case 15:
      return static_cast<std::intptr_t>(textsWaiting_.size());
    case 16:
      return handlingText_ ? 1 : 0;
    case 17:
      return static_cast<std::intptr_t>(finishedCallSweeps_);
    default:
      return -1;
  }
}

}  // namespace parlino
