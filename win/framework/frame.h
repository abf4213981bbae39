// The frame window: menu, accelerators, control bars along its edges, one client window filling
// the rest, command routing with states, and the message pane of its status bar.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "win/framework/command.h"
#include "win/framework/control_bar.h"
#include "win/framework/dpi.h"
#include "win/framework/window.h"

namespace tarvo {
class IProfile;
class IStringTable;
}  // namespace tarvo

namespace tarvo::win {

class FrameWindow : public Window, public CommandTarget {
 public:
  // The strings give the prompts, tool tips and status texts of the commands.
  explicit FrameWindow(const IStringTable& strings);
  ~FrameWindow() override;

  const IStringTable& Strings() const { return m_strings; }
  // The main window ends the message loop when it is destroyed.
  void SetQuitOnDestroy(bool quit) { m_bQuitOnDestroy = quit; }

  // Creates the window with menu, accelerators and icon of the resource id.
  bool LoadFrame(UINT resourceId, const wchar_t* className, const std::wstring& title,
                 DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);

  // The first showing and later activations of the frame.
  virtual void ActivateFrame(int showCmd);

  // The DPI of the display the frame is on, which its bars and panes are made for.
  int Dpi() const { return m_nDpi; }
  // Puts the window where a stored placement says. The placement is in the pixels of the display
  // it lies on: a change of scaling on the way there makes fonts and bars again but keeps the
  // size, instead of taking the one Windows suggests.
  void PlaceWindow(WINDOWPLACEMENT placement);

  void RecalcLayout();
  void SetClient(HWND client) { m_hClient = client; }

  // Bars.
  void AddBar(ControlBar* bar);
  ControlBar* BarById(UINT id) const;
  void EnableDocking(unsigned sides) { m_nDockSides = sides; }
  void ShowControlBar(ControlBar* bar, bool show);
  void DockControlBar(ControlBar* bar, DockSide side, POINT floatPos = {CW_USEDEFAULT, 0});
  RECT ClientOnScreen() const;
  // Where a bar let go at this screen point goes: the edge near it when both the bar and the
  // frame allow that edge, else floating.
  DockSide DropSide(const ControlBar& bar, POINT screenPt) const;
  // The bar state store: which side, where floating, shown or not, under "<name>-Summary" and
  // "<name>-Bar<n>".
  void SaveBarState(IProfile& profile, const std::string& name) const;
  void LoadBarState(const IProfile& profile, const std::string& name);

  // The message pane.
  void SetMessageText(const std::wstring& text);
  void SetMessageTextSjis(const std::string& sjis);
  void SetMessageTextId(unsigned stringId);
  void ShowPrompt(UINT commandId);
  std::wstring MessageText() const;
  // The message pane's text when nothing else is to be said there.
  virtual void SetIdleMessage();
  // The tool tip of a command (the part of its prompt after the line break).
  std::wstring CommandTip(UINT commandId) const;
  // A menu item's text without its mnemonic, for captions such as a floating bar's.
  std::wstring MenuItemLabel(UINT commandId) const;

  // A subsystem's commands: asked after the frame's own and the active view, in the order
  // added; the application adds its own last.
  void AddCommandOwner(CommandTarget* owner) { m_arrOwners.push_back(owner); }
  // The commands of a window that acts on what has the keyboard focus (an edit's cut and
  // paste): asked before everyone else while the focus is in `window`, after everyone else
  // otherwise (for what it shows wherever the focus is).
  void AddFocusCommandOwner(CommandTarget* owner, const Window* window) {
    m_arrFocusOwners.push_back({owner, window});
  }
  // Commands go through these targets in order: the focus owner that has the focus, the frame's
  // own rows, the active view, the owners in the order added, the focus owners that have not
  // the focus.
  std::vector<CommandTarget*> CommandRoute();
  bool ExecuteCommand(UINT id);

  void SetActiveView(Window* view) { m_pActiveView = view; }
  Window* ActiveView() const { return m_pActiveView; }

  bool PreTranslateMessage(MSG& msg) override;
  void OnIdleUpdate() override;
  // The message is for the frame or one of its child windows, not a window it owns.
  bool OwnsMessage(const MSG& msg) const;

  // Frame commands: showing and hiding bars whose ids are the commands, the key indicators.
  bool OnCommand(UINT id) override;
  bool OnUpdateCommand(UINT id, CommandState& state) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  LRESULT OnCommandMessage(WPARAM wp, LPARAM lp);
  void OnMenuSelect(UINT item, UINT flags, HMENU menu);
  void OnInitMenuPopup(HMENU menu, bool systemMenu);
  void OnSetFocus();
  void OnFinalMessage() override;
  // The window moved to a display of another scaling (or the display's scaling changed): the
  // derived frame makes its fonts and panes again for `dpi` and then calls this, which tells
  // the bars, takes the rectangle Windows suggests (when given) and lays everything out.
  virtual void OnDpiChanged(int dpi, const RECT* suggested);

  // The frame's own commands, declared as rows by the derived frame.
  CommandTable m_commands;
  std::vector<CommandTarget*> m_arrOwners;
  struct FocusOwner {
    CommandTarget* owner;
    const Window* window;
  };
  std::vector<FocusOwner> m_arrFocusOwners;
  HACCEL m_hAccel = nullptr;
  HWND m_hClient = nullptr;
  std::vector<ControlBar*> m_arrBars;
  unsigned m_nDockSides = 0;
  Window* m_pActiveView = nullptr;
  bool m_bMenuOpen = false;
  int m_nDpi = tarvo::kBaseDpi;
  bool m_bPlacing = false;  // inside PlaceWindow

 private:
  friend class ToolBar;
  const IStringTable& m_strings;
  bool m_bQuitOnDestroy = false;
  class FloatFrame;
  std::vector<std::unique_ptr<FloatFrame>> m_arrFloats;
  FloatFrame* FloatFrameOf(ControlBar* bar);
};

}  // namespace tarvo::win
