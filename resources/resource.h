// Resource, control and command ids of Parlino, by name. Included by parlino.rc (windres) and by
// the C++ code, so it holds nothing but #define lines.
#pragma once

// The window class of the read-only rich edit fields (rich edit 2.0, wide). The main window's
// Tab read-out compares the focused window's class with this name.
#define RICHEDIT_FIELD_CLASS "RichEdit20W"

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Dialogs.
#define IDD_ABOUTBOX 100
#define IDD_MAIN 102
#define IDD_RINGING 168
#define IDD_HISTORY 169
#define IDD_PARTNER_PICKER 139
#define IDD_CALL_STATUS_LIST 147

// Strings.
#define IDS_ABOUTBOX 101  // "バージョン情報 Parlino(&A)..." in the main window's system menu

// Icons, menus, bitmaps.
#define IDI_PARLINO 128
#define IDR_MAIN_MENU 129
#define IDR_TRAY_MENU 172
#define IDB_PRESENCE_ONLINE 168
#define IDB_PRESENCE_SKYPEME 169
#define IDB_PRESENCE_AWAY 170
#define IDB_PRESENCE_NA 171
#define IDB_PRESENCE_DND 172
#define IDB_PRESENCE_OFFLINE 173
#define IDB_PRESENCE_INVISIBLE 174
#define IDB_MAIN_BACKGROUND 175
#define IDB_DIALOG_BACKGROUND 148
#define IDR_RINGING_MENU 158
#define IDR_HISTORY_MENU 159
#define IDR_CALL_STATUS_LIST_MENU 156
#define IDR_PARTNER_PICKER_MENU 160

// The About item appended to the main window's system menu.
#define IDM_ABOUTBOX 0x0010

// Controls of the main window (dialog 102).
#define IDC_HOLD_BUTTON 1001
#define IDC_VIDEO_BUTTON 1002
#define IDC_CALL_BUTTON 1053
#define IDC_CHOOSE_PARTNER_BUTTON 1117
#define IDC_OWN_PRESENCE_PICTURE 1124
#define IDC_PARTNER_PRESENCE_PICTURE 1125
#define IDC_MAIN_BACKGROUND 1132
#define IDC_LOGIN_NAME 1133
#define IDC_LOGIN_STATE 1134
#define IDC_PARTNER_NAME 1135
#define IDC_PARTNER_STATE 1136
#define IDC_CALL_STATUS 1137
#define IDC_CALL_TIME 1138
#define IDC_LOGIN_NAME_LABEL 1139
#define IDC_LOGIN_STATE_LABEL 1140
#define IDC_PARTNER_NAME_LABEL 1141
#define IDC_PARTNER_STATE_LABEL 1142
#define IDC_CALL_STATUS_LABEL 1143
#define IDC_CALL_TIME_LABEL 1144

// Controls of the incoming call list (168) and the call history (169).
#define IDC_CALL_LIST 1003
#define IDC_CALL_LIST_OK 1044
#define IDC_CALL_LIST_REFUSE 1045
#define IDC_DIALOG_BACKGROUND 1118

// Commands of the incoming call list's menu (158) and the call history's menu (159).
#define ID_FILE_CLOSE 32836
#define ID_VIEW_SORT_ASCENDING 32838
#define ID_VIEW_SORT_DESCENDING 32839
#define ID_RINGING_ANSWER 32868
#define ID_HISTORY_DELETE_ALL 32896
#define ID_HISTORY_DELETE_SELECTED 32898
#define ID_VIEW_HIDE_REPEATS 32907
#define ID_RINGING_REFUSE 32909
// Controls shared by the list dialogs (partner picker, call status list, ...).
#define IDC_DIALOG_LIST 1003
#define IDC_SELECT_BUTTON 1044

// Commands of the list dialogs' menus.
#define ID_DIALOG_CLOSE 32836
#define ID_LIST_SORT_ASCENDING 32838
#define ID_LIST_SORT_DESCENDING 32839

// Commands of the main window's menu (129) and of the tray menu (172).
#define ID_FILE_PROFILE_SETTINGS 32771
#define ID_FILE_EXIT 32772
#define ID_HELP_ABOUT 32773
#define ID_CONTACT_ADD 32780
#define ID_STATUS_OFFLINE 32795
#define ID_STATUS_ONLINE 32796
#define ID_STATUS_AWAY 32798
#define ID_STATUS_NA 32799
#define ID_STATUS_DND 32800
#define ID_STATUS_INVISIBLE 32801
#define ID_VIEW_USE_DISPLAY_NAMES 32803
#define ID_CONTACT_LIST 32804
#define ID_CONFERENCE_CHOOSE_PARTICIPANTS 32817
#define ID_CALL_HOLD 32818
#define ID_CALL_RESUME 32819
#define ID_CALL_START 32822
#define ID_CALL_END 32823
#define ID_HELP_HOMEPAGE 32825
#define ID_HELP_MANUAL 32826
#define ID_CALL_STATUS_LIST 32841
#define ID_HELP_FEEDBACK 32845
#define ID_CONFERENCE_STATUS 32848
#define ID_VIEW_HIDE_OFFLINE 32857
#define ID_SKYPE_START 32861
#define ID_CALL_INCOMING_LIST 32865
#define ID_CONFERENCE_END 32874
#define ID_OPTION_NO_SKYPE_WINDOW 32876
#define ID_CONFERENCE_START 32878
#define ID_VIDEO_START 32889
#define ID_VIDEO_STOP 32890
#define ID_HISTORY_OUTGOING 32893
#define ID_HISTORY_INCOMING 32894
#define ID_OPTION_VIDEO_AUTOSTART 32900
#define ID_CALL_CHOOSE_PARTNER 32903
#define ID_FILE_TRANSFER_OPEN 32911
#define ID_CHAT_OPEN 32918
#define ID_CHAT_CHOOSE_PARTNER 32919
#define ID_OPTION_TASK_TRAY 32925
#define ID_TRAY_OPEN 32929
#define ID_OPTION_STARTUP_SHORTCUT 32938

// The chat window (dialog 171), its menu (161) and its background picture.
#define IDD_CHAT 171
#define IDR_CHAT_MENU 161
#define IDB_CHAT_BACKGROUND 185
#define IDC_CHAT_SEND 1001
#define IDC_CHAT_INPUT 1127
#define IDC_CHAT_LOG 1128
#define IDC_CHAT_MEMBERS 1130
#define IDC_CHAT_LOG_LABEL 1146
#define IDC_CHAT_MEMBERS_LABEL 1147
#define IDC_CHAT_INPUT_LABEL 1148
#define IDC_CHAT_ENTRY_LABEL 1149
#define IDC_CHAT_ENTRY 1150
#define ID_CHAT_WINDOW_PLACEHOLDER 32922
#define ID_CHAT_SAVE_LOG 32933
#define ID_CHAT_MESSAGES_ONLY 32935
#define ID_DIALOG_CLOSE 32836
// Window item k (1..20) of the chat window's "チャット画面(&R)" popup is ID_CHAT_WINDOW_BASE + k.
#define ID_CHAT_WINDOW_BASE 33001

// The debug window (dialog 167).
#define IDD_DEBUG 167
#define IDC_DEBUG_RECEIVED 1004
#define IDC_DEBUG_SENT 1005
#define IDC_DEBUG_OTHER 1007
#define IDC_DEBUG_SAVE 1008
#define IDC_DEBUG_COMMAND 1009
#define IDC_DEBUG_SEND 1010
#define IDC_DEBUG_CLEAR 1011
