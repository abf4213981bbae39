// The function key bar without its window: four banks of captions and texts for F1 to F12, the
// key count, the key rectangles, the pressed states and the decisions of the key filter. The
// bar window paints what this model holds and forwards keys and mouse actions to it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/dpi_scale.h"
#include "core/platform/rect.h"

namespace tarvo {

class IProfile;
class IStringTable;

constexpr int kFunctionKeyCount = 12;

// A keyboard message as the key filter sees it. A system key message comes with Alt held (and
// for F10, which opens the menu bar).
enum class KeyEvent { kDown, kUp, kSysDown, kSysUp, kOther };
// The key of a message: an F key by its index, F1 being 0, or kNoFunctionKey for any other key.
constexpr int kNoFunctionKey = -1;
constexpr int kF4 = 3;

// Banks: F no modifier, B Shift, C Ctrl, D Shift and Ctrl.
enum KeyBank : int { kBankF = 0, kBankB = 1, kBankC = 2, kBankD = 3 };
constexpr int kBankCount = 4;
KeyBank BankFor(bool shift, bool ctrl);

// Key count and group gaps of a key mode: 0 gives 8 keys in two groups, 1 gives 10 in two,
// any other value 12 in three.
struct KeyArrangement {
  int keyCount;
  int groupGaps;
};
KeyArrangement ArrangementFor(int keyMode);

// Height of one key for a font of the given character height, and the height the bar asks for
// (its width is the whole frame's), at the window's DPI: the font is made for that DPI already,
// the blank around the caption and the bar's margins are scaled here.
inline int KeyHeight(int fontHeight, int dpi = kBaseDpi) {
  return fontHeight + ScaleForDpi(6, dpi);
}
inline int BarHeight(int fontHeight, int topBorder, int bottomBorder, int dpi = kBaseDpi) {
  return KeyHeight(fontHeight, dpi) + topBorder + bottomBorder + ScaleForDpi(2, dpi);
}

struct KeyLayout {
  std::array<Rect, kFunctionKeyCount> rects{};
  std::array<bool, kFunctionKeyCount> visible{};
};
// The key rectangles for a bar of the given client width: keys of a group touch, the remainder
// of the width goes to the last keys, and each group boundary leaves a 4-pixel gap (at 96 DPI;
// the gaps and margins scale with `dpi`).
KeyLayout LayoutKeys(int clientWidth, int keyHeight, int keyMode, int dpi = kBaseDpi);

// What the key filter does with one message.
enum class KeyFilterAction { kPass, kPress, kRelease };
struct KeyFilterDecision {
  KeyFilterAction action = KeyFilterAction::kPass;
  int key = -1;  // 0 to 11 for kPress and kRelease
  bool Consumed() const { return action != KeyFilterAction::kPass; }
};
// fKey: the F key's index, or kNoFunctionKey. hasWindow: the bar exists. imeComposing: the input
// method is open and holds unconfirmed characters, so the F keys belong to it. Alt+F4 is never
// taken, so it still closes the window; other system key messages of the F keys count as plain
// ones (F10 then sends its text instead of opening the menu bar).
KeyFilterDecision FilterKeyMessage(KeyEvent event, int fKey, bool hasWindow, bool imeComposing);

class FunctionKeyModel {
 public:
  // Reads the section "Function Key"; defaults from the string table.
  FunctionKeyModel(const IProfile& profile, const IStringTable& strings);
  // Writes "Keys" and every caption and text.
  void Save(IProfile& profile) const;

  // The caption (or, when it is empty, the text, or else the bank letter and key number) or the
  // text of a key in the bank chosen by the last-seen modifier states.
  std::string GetKeyString(int key, bool forCaption) const;

  void SetKeyMode(int mode);
  int KeyMode() const { return m_nKeyMode; }
  int KeyCount() const { return m_nKeyCount; }
  void LayoutKeys(int clientWidth, int keyHeight, int dpi = kBaseDpi);
  const Rect& KeyRect(int key) const { return m_rects[key]; }
  bool IsVisible(int key) const { return m_visible[key]; }
  bool IsPressed(int key) const { return m_pressed[key]; }

  // Captions and texts of one bank, for the key pages.
  const std::array<std::string, kFunctionKeyCount>& Captions(KeyBank bank) const {
    return m_arrCaption[bank];
  }
  const std::array<std::string, kFunctionKeyCount>& Texts(KeyBank bank) const {
    return m_arrText[bank];
  }
  void SetBank(KeyBank bank, const std::array<std::string, kFunctionKeyCount>& captions,
               const std::array<std::string, kFunctionKeyCount>& texts);

  // Called with the keyboard's states when the bar is created and at every idle update: true
  // when a modifier changed, so the whole bar is painted with the other bank's captions.
  bool UpdateModifiers(bool shift, bool ctrl);
  KeyBank CurrentBank() const;

  // Result of an action: keys to repaint and, when something is to be sent, the text the frame
  // is given to send (possibly empty, which the frame ignores).
  struct Effect {
    std::vector<int> repaint;
    std::optional<std::string> send;
  };
  // The key filter on a message; consumed tells whether the message goes no further.
  Effect PreTranslateKey(KeyEvent event, int fKey, bool hasWindow, bool imeComposing,
                         bool* consumed);
  Effect KeyDown(int key);
  // Sends only for a key whose key-down the bar took: an F key pressed in another program and
  // released over this one sends nothing.
  Effect KeyUp(int key);

  // Mouse, in bar coordinates. Down returns whether the mouse is to be captured.
  bool MouseDown(int x, int y, Effect* effect);
  Effect MouseMove(int x, int y);
  Effect MouseUp();
  // The mouse was taken away (another window captured it, a dialog opened): the press ends
  // without sending.
  Effect CaptureLost();
  bool Captured() const { return m_bCaptured; }

 private:
  std::array<bool, kFunctionKeyCount> m_pressed{};
  std::array<bool, kFunctionKeyCount> m_keyTaken{};  // key-down seen, key-up not yet
  std::array<bool, kFunctionKeyCount> m_visible{};
  std::array<Rect, kFunctionKeyCount> m_rects{};
  bool m_bShift = false;
  bool m_bCtrl = false;
  int m_nCurrentKey = 0;
  int m_nKeyCount = 12;
  int m_nGroupGaps = 2;
  int m_nKeyMode = 2;
  bool m_bCaptured = false;
  std::array<std::array<std::string, kFunctionKeyCount>, kBankCount> m_arrCaption;
  std::array<std::array<std::string, kFunctionKeyCount>, kBankCount> m_arrText;
};

}  // namespace tarvo
