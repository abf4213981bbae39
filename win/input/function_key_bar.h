// The function key bar: a row of 8, 10 or 12 drawn keys for F1 to F12 above the input line. A key
// pressed on the keyboard or clicked hands its text, from the bank that Shift and Ctrl choose, to
// the main window. The captions, texts and every decision are the FunctionKeyModel's; the bar
// paints it and forwards keys and the mouse. A screen reader is told the keys the bar shows, each
// a button named by its caption, with its key as the shortcut; its action presses the key.
#pragma once

#include <windows.h>

#include "core/input/function_keys.h"
#include "core/shell/services.h"
#include "win/framework/accessible_base.h"
#include "win/framework/command.h"
#include "win/framework/control_bar.h"
#include "win/framework/frame_part.h"

namespace tarvo {
class IStringTable;
}

class CFunctionKeyBar : public tarvo::win::DialogBar,
                        public tarvo::win::FramePart,
                        private tarvo::win::AccessibleItems {
 public:
  CFunctionKeyBar(tarvo::FunctionKeyModel& model, tarvo::IInputMethod& inputMethod,
                  const tarvo::IStringTable& strings);

  // Bottom-aligned with a border on its top side.
  bool Create(tarvo::win::FrameWindow* frame, UINT id);

  // The key filter the main window runs before dispatching a message; true when used up.
  bool PreTranslateKey(const MSG& msg);

  // The function key sheet's command.
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }
  // The keys' captions are in the chat font.
  void SetChatFont(HFONT font, int dpi) override;
  // After the key mode or the captions changed: the keys laid out and painted again.
  void Refresh();

  int CalcThickness(bool horizontal, int length) override;
  // The keys are laid out again with the gaps of the new DPI; the frame gives the font.
  void OnDpiChanged(int dpi) override;
  // At idle: the bank shown follows Shift and Ctrl.
  void UpdateCommandStates(const std::vector<tarvo::win::CommandTarget*>& route) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void OnPaint();
  void DrawKey(HDC dc, int key);
  void Layout();
  void Apply(const tarvo::FunctionKeyModel::Effect& effect);
  void RepaintKey(int key);
  int FontHeight() const;
  void OnSettings();
  // A click on the key without the mouse: a reader's action.
  void PressKey(int key);

  // The keys shown, in order, are the children.
  int KeyOfChild(int child) const;
  long Role() override;
  std::wstring Name() override;
  int ChildCount() override;
  std::wstring ChildName(int child) override;
  long ChildRole(int child) override;
  long ChildState(int child) override;
  std::optional<RECT> ChildRect(int child) override;
  std::wstring ChildShortcut(int child) override;
  std::wstring ChildAction(int child) override;
  bool DoChildAction(int child) override;

  tarvo::FunctionKeyModel& m_model;
  tarvo::IInputMethod& m_ime;
  const tarvo::IStringTable& m_strings;
  tarvo::win::CommandTable m_commands;
  HFONT m_hFont = nullptr;  // not owned
  tarvo::win::AccessibleAnswer m_access{*this};
};
