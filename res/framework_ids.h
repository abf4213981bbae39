// Identifiers the framework layer itself acts on: standard commands, the bars and panes it
// creates or updates, and its own texts. res/resource.h includes this, so the resource script
// and every source name them one way. Nothing but #define lines the resource compiler reads.
#pragma once

// ---- Standard commands --------------------------------------------------------------------------
#define ID_FILE_NEW 57600
#define ID_FILE_MRU_FIRST 57616  // recent upload files 1..16
#define ID_FILE_MRU_LAST 57631
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_HELP_FINDER 57667
#define ID_CONTEXT_HELP 57669
#define ID_HELP 57670
#define ID_DEFAULT_HELP 57671

// ---- Status bar indicator panes: their ids are also their strings ------------------------------
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#define ID_INDICATOR_KANA 59142

// ---- Bars and panes ---------------------------------------------------------------------------
#define ID_VIEW_TOOLBAR 59392     // also the tool bar's control id
#define ID_VIEW_STATUS_BAR 59393  // also the status bar's control id
#define IDW_PANE_FIRST 59648      // the frame's client window; the panes inside it follow

// ---- Texts of the framework layer -----------------------------------------------------------
#define IDS_APP_TITLE 57344
#define IDS_IDLE_MESSAGE 57345
#define IDS_HELP_MODE_MESSAGE 57346
// Status prompts of the system menu: the prompt of SC_x is string
// IDS_SC_FIRST + (SC_x - SC_SIZE) / 16, e.g. SC_CLOSE 61190, SC_RESTORE 61202.
#define IDS_SC_FIRST 61184
#define IDS_SC_LAST 61203
#define IDS_ALL_FILES_FILTER 61442
// A file named on the command line that cannot be opened (%1: its name).
#define IDS_FAILED_TO_OPEN_DOCUMENT 61700
