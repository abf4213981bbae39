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
#include "win/framework/frame_part.h"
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

  // A part of the frame (a subsystem it holds as a member), added once. The order of the parts
  // is the order of everything the frame asks of them: the command route, the owner, the chat
  // font, the settings at the end, the DPI.
  void AddPart(FramePart& part) { m_arrParts.push_back(&part); }
  const std::vector<FramePart*>& Parts() const { return m_arrParts; }
  // Commands go through these targets in order: the parts whose commands act on the focus while
  // it is in their window, the frame's own rows, the other parts, then the parts whose commands
  // act on the focus while it is elsewhere.
  std::vector<CommandTarget*> CommandRoute();
  bool ExecuteCommand(UINT id);

  // The view that last had the focus, which takes it again when the frame gets it. The part
  // that holds the views puts the active one's commands on the route.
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
  // derived frame makes its fonts again for `dpi` and then calls this, which tells the parts
  // and then the bars, takes the rectangle Windows suggests (when given) and lays everything
  // out.
  virtual void OnDpiChanged(int dpi, const RECT* suggested);

  // The frame's own commands, declared as rows by the derived frame.
  CommandTable m_commands;
  std::vector<FramePart*> m_arrParts;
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
