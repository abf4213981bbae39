// The short-sentence window: the stock sentences of Sentence.txt beside the program, one of which
// the user picks to send or to put into the input line. Its owner holds the command that opens it.
#pragma once

#include <windows.h>

#include <string>

#include "core/input/sentences.h"
#include "core/shell/services.h"
#include "win/framework/command.h"
#include "win/framework/dialog_chores.h"
#include "win/framework/frame_part.h"
#include "win/framework/persistent_dialog.h"

namespace tarvo {
class IFileSystem;
}

class CSentenceDialog : public CPersistentDialog {
 public:
  CSentenceDialog(HWND parent, tarvo::IProfile& profile, tarvo::IInputMethod& ime,
                  tarvo::IFileSystem& files, std::string path, HFONT font);

  // The sentence chosen at OK.
  std::string m_strSentence;

  // A new chat font while the window is open: the list takes it before the old one is deleted.
  void SetChatFont(HFONT font);

 protected:
  bool OnInitDialog() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;

 private:
  HWND ListBox() const;
  void Layout();
  void OnDestroy();

  tarvo::IProfile& m_profile;
  tarvo::win::InputMethodOff m_imeOff;
  tarvo::win::WindowHelp m_help;
  tarvo::IFileSystem& m_files;
  std::string m_strPath;
  HFONT m_hChatFont;
  tarvo::SentencePicker m_picker;
  bool m_bOpened = false;
};

// Owns the short-sentence command: each showing makes the window anew.
class CSentenceWindow : public tarvo::win::FramePart {
 public:
  struct Services {
    tarvo::IProfile& profile;
    tarvo::IInputMethod& inputMethod;
    tarvo::IFileSystem& files;
    tarvo::ITextOutput& output;
  };
  // exeFolder ends in a path separator; Sentence.txt is looked for there.
  CSentenceWindow(const Services& services, std::string exeFolder);

  void SetOwner(HWND owner) override { m_hOwner = owner; }
  // The font of the list, also while the window is open: the caller deletes the old one next.
  void SetChatFont(HFONT font, int dpi) override;
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }

 private:
  void OnSentence();

  Services m_services;
  std::string m_strPath;
  HWND m_hOwner = nullptr;
  HFONT m_hChatFont = nullptr;
  CSentenceDialog* m_pDialog = nullptr;  // while the window is open
  tarvo::win::CommandTable m_commands;
};
