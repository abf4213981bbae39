// Identifiers of the resource script: menus, dialogs, controls, commands, strings, icons. Shared
// by res/Tarvo95.rc and the C++ sources, so it holds nothing but #define lines the resource
// compiler understands.
#pragma once

// The standard commands, bars, panes and texts that the framework layer knows by number.
#include "res/framework_ids.h"

// ---- Resources named by the main frame -------------------------------------------------------
// Menu, accelerators, tool bar, application icon and document string all use 128.
#define IDR_MAINFRAME 128
// Context menu of the chat view.
#define IDR_VIEW_CONTEXT 500
// Tool bar image strip (14 buttons of 16 x 15), and the same drawn at 150 % (24 x 23) and 200 %
// (32 x 30).
#define IDB_TOOLBAR 128
#define IDB_TOOLBAR_150 6400
#define IDB_TOOLBAR_200 6401

// User list icons (16 x 16, 16 colours, masked): registered / PAGE / SEND combinations.
#define IDI_MARK_REGISTERED 600
#define IDI_MARK_PAGE 601
#define IDI_MARK_REGISTERED_PAGE 602
#define IDI_MARK_SEND 603
#define IDI_MARK_REGISTERED_SEND 604
#define IDI_MARK_PAGE_SEND 605
#define IDI_MARK_ALL 606

// ---- The system's own commands ---------------------------------------------------------------
#define ID_FILE_LOG 40000
#define ID_FILE_UPLOAD 40010
// Opens the log search window.
#define ID_FILE_LOG_SEARCH 40020
#define ID_EDIT_SEND 40100
#define ID_EDIT_TO_INPUT_LINE 40101
// The link under the pointer, or inside or next to the selection: opened, or its address copied.
#define ID_EDIT_OPEN_LINK 40102
#define ID_EDIT_COPY_LINK 40103
// Copies the selection with the time of each of its lines before it.
#define ID_EDIT_COPY_WITH_TIME 40104
#define ID_EDIT_SENTENCE 40110
// Drops the texts that wait for VedeVuvu to answer.
#define ID_EDIT_DROP_WAITING 40120
// Opens the find bar above the input line.
#define ID_EDIT_FIND 40130
#define ID_VIEW_BACKSCROLL 40200
#define ID_VIEW_HANDLE_LIST 40210
#define ID_VIEW_USER_LIST 40211
#define ID_VIEW_PAGE_LIST 40212
#define ID_VIEW_SEND_LIST 40213
// Goes to the oldest watched line not gone to yet, in the back-scroll pane.
#define ID_VIEW_NEXT_WATCH 40230
// Takes the last-read marker away; shows its row in the back-scroll pane.
#define ID_VIEW_MARK_READ 40231
#define ID_VIEW_GOTO_UNREAD 40232
#define ID_SETTINGS_OPTIONS 40300
#define ID_SETTINGS_FONT 40310
#define ID_SETTINGS_FUNCTION_KEYS 40311
// Status bar pane of the line input bar's temporary input (also its string "一時入力").
#define ID_INDICATOR_TEMP_INPUT 41000
// Status bar pane of the watched lines not gone to yet (its string: the text with %1 the count).
#define ID_INDICATOR_WATCH 41010

// ---- Bars of the program's own -----------------------------------------------------------------
#define IDW_LINE_INPUT_BAR 59410    // control id of the line input bar
#define IDW_FUNCTION_KEY_BAR 59411  // control id of the function key bar
// The two chat panes inside the frame's client window (IDW_PANE_FIRST).
#define IDW_BACK_SCROLL_PANE 59649
#define IDW_LIVE_PANE 59650

// ---- Dialog templates and their controls ------------------------------------------------------
// Line input bar.
#define IDD_LINE_INPUT_BAR 1000
#define IDC_INPUT_LINE 1010
// Function key bar (an empty template).
#define IDD_FUNCTION_KEY_BAR 1100
// Function key page, one per bank: caption edits for keys 1..12, then text edits.
#define IDD_PROP_FUNC_KEY 1200
#define IDC_FKEY_CAPTION1 1210  // .. 1221
#define IDC_FKEY_TEXT1 1230     // .. 1241
// Function key count page.
#define IDD_PROP_FUNC_KEY_VIEW 1300
#define IDC_FKEY_COUNT8 1310
#define IDC_FKEY_COUNT10 1311
#define IDC_FKEY_COUNT12 1312

// About box.
#define IDD_ABOUTBOX 2000
#define IDC_ABOUT_PRODUCT 2010
#define IDC_ABOUT_VERSION 2011
#define IDC_ABOUT_COPYRIGHT 2012

// Handle list window; 2120 and 2121 are shared by the list windows and option pages.
#define IDD_HANDLE_LIST 2100
#define IDC_HANDLE_LIST 2110
#define IDC_CLEAR_ALL 2120
#define IDC_DELETE 2121

// User list window.
#define IDD_USER_LIST 2200
#define IDC_USER_LIST 2210
#define IDC_USER_COUNT 2211
#define IDC_ONLY_QUILLON 2220
#define IDC_QUILLON_HANDLE 2221  // also on the PAGE and SEND list windows
#define IDC_EDIT_PERSONAL 2230
#define IDC_MAKE_PAGE_PARTNER 2231
#define IDC_MAKE_SEND_PARTNER 2232

// PAGE and SEND list windows.
#define IDD_PAGE_LIST 2300
#define IDC_PAGE_LIST 2310
#define IDD_SEND_LIST 2800
#define IDC_SEND_LIST 2810

// Short sentences and the helper.
#define IDD_SENTENCE 2400
#define IDC_SENTENCE_LIST 2410
#define IDD_HELPER 2500
#define IDC_HELPER_LIST 2510

// Upload progress.
#define IDD_UPLOAD 2600
#define IDC_UPLOAD_FILE 2610
#define IDC_UPLOAD_PROGRESS 2620
#define IDC_UPLOAD_STATUS 2630

// Personal data: labels 2710..2716, edits 2720..2726 (HANDLE, MEMO1..MEMO6).
#define IDD_PERSONAL_DATA 2700
#define IDC_PD_LABEL_HANDLE 2710
#define IDC_PD_LABEL_MEMO1 2711
#define IDC_PD_LABEL_MEMO2 2712
#define IDC_PD_LABEL_MEMO3 2713
#define IDC_PD_LABEL_MEMO4 2714
#define IDC_PD_LABEL_MEMO5 2715
#define IDC_PD_LABEL_MEMO6 2716
#define IDC_PD_HANDLE 2720
#define IDC_PD_MEMO1 2721
#define IDC_PD_MEMO2 2722
#define IDC_PD_MEMO3 2723
#define IDC_PD_MEMO4 2724
#define IDC_PD_MEMO5 2725
#define IDC_PD_MEMO6 2726
#define IDC_PD_REGIST_DATE 2730
#define IDC_PD_UPDATE_DATE 2731
#define IDC_PD_UPDATE_COUNT 2732

// Option pages.
#define IDD_PROP_BEGIN_EXIT 3000
#define IDC_BEGIN_SEND_TEXT 3010
#define IDC_EXIT_SEND_TEXT 3011

#define IDD_PROP_LOG_FILE 3100
#define IDC_LOG_FILE_NAME 3110
#define IDC_LOG_FILE_EXT 3111
#define IDC_LOG_FOLDER 3120
#define IDC_LOG_FOLDER_BROWSE 3121
#define IDC_LOG_FOLDER_GROUP 3122  // the folder group, whose caption titles the folder chooser
#define IDC_LOG_BACKLOG_LINES 3130
#define IDC_LOG_LINE_TIMES 3140

#define IDD_PROP_HANDLE_LIST 3200
#define IDC_HIDDEN_HANDLES 3210
#define IDC_ADD 3211
#define IDC_PREFIX 3220  // also on the PAGE and SEND pages
#define IDC_SUFFIX 3221  // also on the PAGE and SEND pages
#define IDC_FIXED_HANDLE 3222
#define IDC_COMPLETION_SUFFIX 3223  // what follows a handle completed at the start of the line

#define IDD_PROP_USER_LIST 3300
#define IDC_HIDDEN_IDS 3310

#define IDD_PROP_PAGE_LIST 3400
#define IDD_PROP_SEND_LIST 3800
#define IDC_TOP_SPACE_SEND 3410
#define IDC_SHIFT_SEND 3411
#define IDC_CTRL_SEND 3412
#define IDC_AUTO_SETTING 3420

#define IDD_PROP_HELPER 3500
#define IDC_HELPER_FORMAT0 3510  // .. 3516

#define IDD_PROP_COLOR 3600
#define IDC_COLOR_CATEGORY 3610
#define IDC_COLOR_BUTTON0 3620  // .. 3637
#define IDC_COLOR_BUTTON17 3637
#define IDC_COLOR_SAMPLE 3640
#define IDC_COLOR_DEFAULT 3650

#define IDD_PROP_TIMER 3700
#define IDC_WATCHDOG_MINUTES 3710
#define IDC_WATCHDOG_SPIN 3711
#define IDC_WATCHDOG_ENABLE 3712
#define IDC_WATCHDOG_TEXT 3713
#define IDC_PERIODIC1_MINUTES 3720
#define IDC_PERIODIC1_SPIN 3721
#define IDC_PERIODIC1_ENABLE 3722
#define IDC_PERIODIC1_TEXT 3723
#define IDC_PERIODIC2_MINUTES 3730
#define IDC_PERIODIC2_SPIN 3731
#define IDC_PERIODIC2_ENABLE 3732
#define IDC_PERIODIC2_TEXT 3733

// Entry dialogs for hidden handles and IDs.
// The watch page: the watch words and how the user is told.
#define IDD_PROP_WATCH 3900
#define IDC_WATCH_WORDS 3910
#define IDC_WATCH_PRIVATE 3920
#define IDC_WATCH_TASKBAR 3921
#define IDC_WATCH_SOUND 3922
#define IDC_WATCH_SOUND_FILE 3923
#define IDC_WATCH_SOUND_BROWSE 3924
// The display page: how the chat is shown and taken (how a link is opened).
#define IDD_PROP_DISPLAY 3970
#define IDC_DISPLAY_LINK_OPEN 3971
// Whether the time of each line is shown before it.
#define IDC_DISPLAY_LINE_TIME 3975
#define IDC_DISPLAY_ANNOUNCE 3979
#define IDD_ADD_WATCH_WORD 3950
#define IDC_ADD_WATCH_WORD_TEXT 3960

#define IDD_ADD_HANDLE 4000
#define IDC_ADD_HANDLE_TEXT 4010
#define IDD_ADD_ID 4100
#define IDC_ADD_ID_TEXT 4110

// Find bar: the text looked for, the two ways of matching, older and newer, closing, and what
// was found. IDW_FIND_BAR is the bar's own window id, in the main window and in a log window.
#define IDD_FIND_BAR 6000
#define IDW_FIND_BAR 6001
#define IDC_FIND_TEXT 6010
#define IDC_FIND_MATCH_CASE 6011
#define IDC_FIND_MATCH_WIDTH 6012
#define IDC_FIND_OLDER 6013
#define IDC_FIND_NEWER 6014
#define IDC_FIND_CLOSE 6015
#define IDC_FIND_STATUS 6016

// Custom templates of the common font and folder dialogs (their controls keep the common dialog
// identifiers).
#define IDD_FONT_DIALOG 5000
#define IDD_FOLDER_DIALOG 5100

// The log search window.
#define IDD_LOG_SEARCH 6200
#define IDC_LOGSEARCH_TEXT 6210
#define IDC_LOGSEARCH_MATCH_CASE 6211
#define IDC_LOGSEARCH_MATCH_WIDTH 6212
#define IDC_LOGSEARCH_FIRST 6213
#define IDC_LOGSEARCH_LAST 6214
#define IDC_LOGSEARCH_FOLDER 6215
#define IDC_LOGSEARCH_START 6220
#define IDC_LOGSEARCH_STOP 6221
#define IDC_LOGSEARCH_PROGRESS 6230
#define IDC_LOGSEARCH_STATUS 6231
#define IDC_LOGSEARCH_RESULTS 6240
// The chat view of a log window.
#define IDC_LOG_VIEW 6300

// ---- String table ------------------------------------------------------------------------------
#define IDS_REGISTRY_KEY 50000
#define IDS_UPLOAD_TITLE 50010
#define IDS_OPTIONS_CAPTION 50020
#define IDS_FKEY_SHEET_CAPTION 50030
#define IDS_FKEY_PAGE_TITLE_F 50031  // .. 50034 for banks F, B, C, D

// Function key defaults: key n (1..12) uses base + n - 1.
#define IDS_FKEY_CAPTION_F 50100
#define IDS_FKEY_CAPTION_B 50200
#define IDS_FKEY_CAPTION_C 50300
#define IDS_FKEY_CAPTION_D 50400
#define IDS_FKEY_TEXT_F 50500
#define IDS_FKEY_TEXT_B 50600
#define IDS_FKEY_TEXT_C 50700
#define IDS_FKEY_TEXT_D 50800

// Chat formats (defaults of Custom.fmt).
#define IDS_FMT_MESSAGE 51000
#define IDS_FMT_USER1 51010
#define IDS_FMT_USER2 51011
#define IDS_FMT_USER3 51012
#define IDS_FMT_USER4 51013
#define IDS_FMT_SEND_PAGE1 51020
#define IDS_FMT_SEND_PAGE2 51021
#define IDS_FMT_SEND_SEND 51022
#define IDS_FMT_RECV_PAGE 51030
#define IDS_FMT_RECV_SEND 51031
#define IDS_FMT_TALK 51040
#define IDS_FMT_SCRAMBLE 51050
#define IDS_CMD_PAGE 51100
#define IDS_CMD_SEND 51101

#define IDS_BEGIN_SEND_TEXT 51200
#define IDS_EXIT_SEND_TEXT 51201
#define IDS_HANDLE_PREFIX 51300
#define IDS_HANDLE_SUFFIX 51301  // not in the table: empty
#define IDS_FIXED_HANDLE 51302
#define IDS_PAGE_PREFIX 51400
#define IDS_PAGE_SUFFIX 51401  // not in the table: empty
#define IDS_SEND_PREFIX 51410
#define IDS_SEND_SUFFIX 51411     // not in the table: empty
#define IDS_HELPER_FORMAT0 51500  // .. 51506
#define IDS_WATCHDOG_TEXT 51600
#define IDS_PERIODIC_TEXT1 51601
#define IDS_PERIODIC_TEXT2 51602
#define IDS_LOG_FILE_NAME 51700
#define IDS_LOG_FILE_EXT 51701

// Status texts.
#define IDS_VEDEVUVU_CONNECTED 52000
#define IDS_VEDEVUVU_DISCONNECTED 52001
#define IDS_RECEIVE_BLOCK_CUT 52002
#define IDS_HANDLE_LIST_CLEARED 52010
#define IDS_USER_LIST_CLEARED 52011
#define IDS_PAGE_LIST_CLEARED 52012
#define IDS_SEND_LIST_CLEARED 52013
#define IDS_WATCHDOG_EXPIRED 52020
#define IDS_PERIODIC1_EXPIRED 52021
#define IDS_PERIODIC2_EXPIRED 52022
#define IDS_TIMER_SEND_FAILED 52023
// In a string table of its own in the resource script, beside the line input bar's template.
#define IDS_LOG_WRITE_FAILED 52030
// A typed line the terminal did not take; it stays in the input line.
#define IDS_LINE_NOT_SENT 52040
// Texts waiting for VedeVuvu to answer (%1 = how many), and what became of them.
#define IDS_OUTBOX_WAITING 52041
#define IDS_OUTBOX_GONE 52042
#define IDS_OUTBOX_REFUSED 52043
#define IDS_OUTBOX_DROPPED 52044
#define IDS_OUTBOX_DROP_QUESTION 52045
// A paste of several lines into the input line (%1 = how many lines), and its upload caption.
#define IDS_PASTE_LINES_QUESTION 52050
#define IDS_PASTE_UPLOAD_CAPTION 52051
// Handle completion under way in the input line (%1 = which candidate of how many, "2/5").
#define IDS_COMPLETION_COUNT 52060
#define IDS_LOG_START_LINE 52100
#define IDS_LOG_END_LINE 52101

// What the find bar found (%1 = how many lines match), and its buttons' tool tips.
#define IDS_FIND_LINES 54000
#define IDS_FIND_NO_LINE 54001
#define IDS_FIND_WRAPPED_TO_NEWEST 54002
#define IDS_FIND_WRAPPED_TO_OLDEST 54003
#define IDS_FIND_OLDER_TIP 54010
#define IDS_FIND_NEWER_TIP 54011
#define IDS_FIND_CLOSE_TIP 54012
// The log search: its progress (%1 files searched, %2 files in all, %3 lines found, %4 files
// that could not be read), a result of a file that could not be read (%1: its name), the range
// of days typed wrong, the results' column titles, and the log window's caption (%1: the file).
#define IDS_LOGSEARCH_RUNNING 54100
#define IDS_LOGSEARCH_DONE 54101
#define IDS_LOGSEARCH_NONE 54102
#define IDS_LOGSEARCH_NO_FILES 54103
#define IDS_LOGSEARCH_CANCELLED 54104
#define IDS_LOGSEARCH_FULL 54105
#define IDS_LOGSEARCH_UNREADABLE_COUNT 54106
#define IDS_LOGSEARCH_UNREADABLE_ROW 54107
#define IDS_LOGSEARCH_NO_THREAD 54108
#define IDS_LOGSEARCH_NO_MEMORY 54109
#define IDS_LOGSEARCH_BAD_FIRST 54110
#define IDS_LOGSEARCH_BAD_LAST 54111
#define IDS_LOGSEARCH_REVERSED 54112
#define IDS_LOGSEARCH_COLUMN_DATE 54120
#define IDS_LOGSEARCH_COLUMN_TIME 54121
#define IDS_LOGSEARCH_COLUMN_LINE 54122
#define IDS_LOGSEARCH_DAY_CUE 54123
#define IDS_LOGWINDOW_CAPTION 54130
#define IDS_LOGWINDOW_OPEN_FAILED 54131
// The rule under the lines of today's log shown at start (%1 = how many chat lines it shows).
#define IDS_BACKLOG_RULE 54140

// Message boxes (%1 is replaced).
#define IDS_UPLOAD_NOT_FOUND 53000
#define IDS_UPLOAD_OPEN_FAILED 53001
#define IDS_UPLOAD_RESEND 53002
#define IDS_ID_INPUT_ERROR 53010
#define IDS_ID_NOT_REGISTERED 53020
// A second start whose first one has still no window after a while.
#define IDS_FIRST_START_NO_WINDOW 53030
// The personal data window could not hand an edit to the picker (%1: the ID).
#define IDS_PERSONAL_DATA_NOT_SAVED 53021
// The picker's record of an ID could not be read: the personal data window does not open (%1).
#define IDS_PERSONAL_DATA_NOT_READ 53022
// The help pages are not beside the program (%1: the page looked for).
#define IDS_HELP_NOT_FOUND 53040

// The filter of the watch page's sound file chooser.
#define IDS_WATCH_SOUND_FILTER 54200
// A watch word or a log search text that holds a character Shift-JIS cannot hold.
#define IDS_WATCH_WORD_NOT_SJIS 54210
#define IDS_LOGSEARCH_TEXT_NOT_SJIS 54211
// What a screen reader is told of a burst of new chat lines (%1 = how many).
#define IDS_ANNOUNCE_NEW_LINES 54500
// A link the system could not open (%1: the address).
#define IDS_LINK_OPEN_FAILED 54600
// The display page's choices of how a link is opened, in the order of their stored values.
#define IDS_LINK_OPEN_CTRL_CLICK 54610
#define IDS_LINK_OPEN_DOUBLE_CLICK 54611
#define IDS_LINK_OPEN_BOTH 54612
// The status bar's text for the line under the pointer while times are hidden (%1: its time).
#define IDS_LINE_TIME_STATUS 54700
// The display page's choices of how a line's time is shown, in the order of their stored values.
#define IDS_LINE_TIME_HIDDEN 54710
#define IDS_LINE_TIME_MINUTES 54711
#define IDS_LINE_TIME_SECONDS 54712
// What a screen reader is told of the windows the program draws itself.
#define IDS_ACCESS_PRESS_KEY 54850
// A list row's marks in words.
#define IDS_ACCESS_MARK_REGISTERED 54851
#define IDS_ACCESS_MARK_PAGE 54852
#define IDS_ACCESS_MARK_SEND 54853
// What a screen reader calls the chat panes.
#define IDS_PANE_LIVE_NAME 54800
#define IDS_PANE_BACK_SCROLL_NAME 54801
// The display page's choices of which new lines a screen reader is told of, in the order of their
// stored values.
#define IDS_ANNOUNCE_ALL 54810
#define IDS_ANNOUNCE_FOR_USER 54811
#define IDS_ANNOUNCE_OFF 54812
