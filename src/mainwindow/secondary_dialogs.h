#pragma once

#include <memory>

#include "calls/call_dlg.h"
#include "calls/connecting_dlg.h"
#include "calls/history_dlg.h"
#include "calls/ringing_dlg.h"
#include "calltable/call_table.h"
#include "chat/chat_dlg.h"
#include "conference/conference_dlg.h"
#include "conference/conference_status_dlg.h"
#include "contacts/add_contact_dlg.h"
#include "contacts/contact_list_dlg.h"
#include "contacts/profile_dlg.h"
#include "diagnostics/debug_dlg.h"
#include "speech/speech_history_dlg.h"
#include "speech/speech_settings_dlg.h"

namespace parlino {

struct AppSettings;
class Announcer;
class HistoryWriter;
class MarkedContacts;
struct Platform;
class SkypeLink;
struct SpeechSettings;

// The debug window, the ten secondary dialogs and the two speech windows, owned by the main
// window for the whole run. Members are in the order of construction (the debug window first).
struct SecondaryDialogs {
  std::unique_ptr<CDebugDlg> debug;
  std::unique_ptr<CAddContactDlg> addContact;
  std::unique_ptr<CContactListDlg> contactList;
  std::unique_ptr<CProfileDlg> profile;
  std::unique_ptr<CCallDlg> partnerPicker;
  std::unique_ptr<CHistoryDlg> history;
  std::unique_ptr<CConferenceDlg> conference;
  std::unique_ptr<CConnectingDlg> callStatusList;
  std::unique_ptr<CRingingDlg> incomingCalls;
  std::unique_ptr<CConferenceStatusDlg> conferenceStatus;
  std::unique_ptr<CChatDlg> chat;
  std::unique_ptr<CSpeechSettingsDlg> speechSettings;
  std::unique_ptr<CSpeechHistoryDlg> speechHistory;
};

// Builds the secondary dialogs. The program uses this one as it is; tests derive from it to put
// dialogs of their own in place.
class SecondaryDialogFactory {
 public:
  // What the dialogs are built with.
  struct Inputs {
    Platform& platform;
    SkypeLink& link;
    AppSettings& settings;
    const CallTable& callTable;
    const GroupTable& groupTable;
    Announcer& announcer;
    const SpeechSettings& speechSettings;  // the main window's, in force
    MarkedContacts& markedContacts;
    HistoryWriter& historyWriter;  // the main window's, which queues the call history lines
  };

  virtual ~SecondaryDialogFactory() = default;

  virtual std::unique_ptr<CDebugDlg> MakeDebug(const Inputs& in);
  virtual std::unique_ptr<CAddContactDlg> MakeAddContact(const Inputs& in);
  virtual std::unique_ptr<CContactListDlg> MakeContactList(const Inputs& in);
  virtual std::unique_ptr<CProfileDlg> MakeProfile(const Inputs& in);
  virtual std::unique_ptr<CCallDlg> MakePartnerPicker(const Inputs& in);
  virtual std::unique_ptr<CHistoryDlg> MakeHistory(const Inputs& in);
  virtual std::unique_ptr<CConferenceDlg> MakeConference(const Inputs& in);
  virtual std::unique_ptr<CConnectingDlg> MakeCallStatusList(const Inputs& in);
  virtual std::unique_ptr<CRingingDlg> MakeIncomingCalls(const Inputs& in);
  virtual std::unique_ptr<CConferenceStatusDlg> MakeConferenceStatus(const Inputs& in);
  virtual std::unique_ptr<CChatDlg> MakeChat(const Inputs& in);
  virtual std::unique_ptr<CSpeechSettingsDlg> MakeSpeechSettings(const Inputs& in);
  virtual std::unique_ptr<CSpeechHistoryDlg> MakeSpeechHistory(const Inputs& in);

  // The factory of the real dialogs.
  static SecondaryDialogFactory& Default();
};

}  // namespace parlino
