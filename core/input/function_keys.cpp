/*
 * Holds the function key bar's state apart from its window: captions and texts per modifier bank,
 * read from and written to the profile, the key rectangles and the pressed states. Keyboard
 * messages pass FilterKeyMessage on their way to KeyDown and KeyUp. Mouse actions go MouseDown,
 * MouseMove, then MouseUp or CaptureLost while captured. Each action returns an Effect with keys
 * to repaint and, when a press completes, the text for the bank set by the last UpdateModifiers.
 * No key is visible until LayoutKeys has run.
 */
#include "core/input/function_keys.h"

#include <algorithm>

#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr const char* kSection = "Function Key";
// Bank letters in KeyBank order; they name the profile entries and make the caption of last
// resort.
constexpr char kBankLetter[kBankCount] = {'F', 'B', 'C', 'D'};
// The string table's defaults of each bank, in KeyBank order: key k (0..11) is base + k.
constexpr unsigned kCaptionBase[kBankCount] = {IDS_FKEY_CAPTION_F, IDS_FKEY_CAPTION_B,
                                               IDS_FKEY_CAPTION_C, IDS_FKEY_CAPTION_D};
constexpr unsigned kTextBase[kBankCount] = {IDS_FKEY_TEXT_F, IDS_FKEY_TEXT_B, IDS_FKEY_TEXT_C,
                                            IDS_FKEY_TEXT_D};

// Profile entry name: kind "Caption", bank kBankB and key 2 give "Caption B3".
std::string KeyName(const char* kind, int bank, int key) {
  return std::string(kind) + ' ' + kBankLetter[bank] + std::to_string(key + 1);
}

bool ValidKey(int key) { return key >= 0 && key < kFunctionKeyCount; }

}  // namespace

KeyBank BankFor(bool shift, bool ctrl) {
  if (shift && ctrl) return kBankD;
  if (shift) return kBankB;
  if (ctrl) return kBankC;
  return kBankF;
}

// Any mode other than 0 or 1, negative or unknown values included, gives the full 12 keys.
KeyArrangement ArrangementFor(int keyMode) {
  if (keyMode == 0) return {8, 1};
  if (keyMode == 1) return {10, 1};
  return {12, 2};
}

// Trace at 96 DPI, mode 2, width 500: gap 4 and margin 2 leave 500-8-4 = 488; each key takes what
// remains divided by the keys remaining, so keys 0-3 get 40 and keys 4-11 get 41, with gaps before
// keys 4 and 8.
KeyLayout LayoutKeys(int clientWidth, int keyHeight, int keyMode, int dpi) {
  KeyArrangement a = ArrangementFor(keyMode);
  KeyLayout layout;
  const int gap = ScaleForDpi(4, dpi);
  const int margin = ScaleForDpi(2, dpi);
  // A bar narrower than its gaps gets empty keys rather than inverted rectangles.
  int remaining = std::max(0, clientWidth - gap * a.groupGaps - 2 * margin);
  int x = margin;
  const int top = margin;
  const int bottom = keyHeight + margin;
  // Keys per group: 4 in modes 0 and 2, 5 in mode 1.
  const int groupSize = a.keyCount / (a.groupGaps + 1);
  for (int i = 0; i < a.keyCount; ++i) {
    if (i > 0 && i % groupSize == 0) x += gap;
    int w = remaining / (a.keyCount - i);
    layout.rects[i] = Rect{x, top, x + w, bottom};
    layout.visible[i] = true;
    remaining -= w;
    x += w;
  }
  return layout;
}

KeyFilterDecision FilterKeyMessage(KeyEvent event, int fKey, bool hasWindow, bool imeComposing) {
  KeyFilterDecision d;
  if (!hasWindow || imeComposing) return d;
  const bool down = event == KeyEvent::kDown || event == KeyEvent::kSysDown;
  const bool up = event == KeyEvent::kUp || event == KeyEvent::kSysUp;
  if (!down && !up) return d;
  const bool system = event == KeyEvent::kSysDown || event == KeyEvent::kSysUp;
  // Tested before the key's validity so that Alt+F4 always passes on to the window.
  if (system && fKey == kF4) return d;
  if (!ValidKey(fKey)) return d;
  d.action = down ? KeyFilterAction::kPress : KeyFilterAction::kRelease;
  d.key = fKey;
  return d;
}

FunctionKeyModel::FunctionKeyModel(const IProfile& profile, const IStringTable& strings) {
  // Keys defaults to 2, the 12-key mode; each caption and text falls back to its string table
  // entry at base plus key.
  SetKeyMode(profile.GetInt(kSection, "Keys", 2));
  for (int bank = 0; bank < kBankCount; ++bank) {
    for (int key = 0; key < kFunctionKeyCount; ++key) {
      m_arrCaption[bank][key] = profile.GetString(kSection, KeyName("Caption", bank, key),
                                                  strings.Load(kCaptionBase[bank] + key));
      m_arrText[bank][key] = profile.GetString(kSection, KeyName("Text", bank, key),
                                               strings.Load(kTextBase[bank] + key));
    }
  }
}

void FunctionKeyModel::Save(IProfile& profile) const {
  profile.WriteInt(kSection, "Keys", m_nKeyMode);
  for (int bank = 0; bank < kBankCount; ++bank) {
    for (int key = 0; key < kFunctionKeyCount; ++key) {
      profile.WriteString(kSection, KeyName("Caption", bank, key), m_arrCaption[bank][key]);
      profile.WriteString(kSection, KeyName("Text", bank, key), m_arrText[bank][key]);
    }
  }
}

KeyBank FunctionKeyModel::CurrentBank() const { return BankFor(m_bShift, m_bCtrl); }

std::string FunctionKeyModel::GetKeyString(int key, bool forCaption) const {
  if (!ValidKey(key)) return std::string();
  KeyBank bank = CurrentBank();
  const std::string& text = m_arrText[bank][key];
  // Texts are returned as stored, empty ones included; only captions fall back, so an empty
  // Ctrl-bank key 4 with no text shows "C5".
  if (!forCaption) return text;
  const std::string& caption = m_arrCaption[bank][key];
  if (!caption.empty()) return caption;
  if (!text.empty()) return text;
  return kBankLetter[bank] + std::to_string(key + 1);
}

// Only records the mode; rectangles and visibility change at the next LayoutKeys, which reads
// m_nKeyMode.
void FunctionKeyModel::SetKeyMode(int mode) {
  m_nKeyMode = mode;
  KeyArrangement a = ArrangementFor(mode);
  m_nKeyCount = a.keyCount;
  m_nGroupGaps = a.groupGaps;
}

void FunctionKeyModel::LayoutKeys(int clientWidth, int keyHeight, int dpi) {
  KeyLayout layout = tarvo::LayoutKeys(clientWidth, keyHeight, m_nKeyMode, dpi);
  m_rects = layout.rects;
  m_visible = layout.visible;
}

void FunctionKeyModel::SetBank(KeyBank bank,
                               const std::array<std::string, kFunctionKeyCount>& captions,
                               const std::array<std::string, kFunctionKeyCount>& texts) {
  m_arrCaption[bank] = captions;
  m_arrText[bank] = texts;
}

bool FunctionKeyModel::UpdateModifiers(bool shift, bool ctrl) {
  // False when nothing changed, so the caller repaints the bar only when the bank actually
  // switches.
  if (m_bShift == shift && m_bCtrl == ctrl) return false;
  m_bShift = shift;
  m_bCtrl = ctrl;
  return true;
}

FunctionKeyModel::Effect FunctionKeyModel::PreTranslateKey(KeyEvent event, int fKey, bool hasWindow,
                                                           bool imeComposing, bool* consumed) {
  KeyFilterDecision d = FilterKeyMessage(event, fKey, hasWindow, imeComposing);
  *consumed = d.Consumed();
  if (d.action == KeyFilterAction::kPress) return KeyDown(d.key);
  if (d.action == KeyFilterAction::kRelease) return KeyUp(d.key);
  return Effect{};
}

FunctionKeyModel::Effect FunctionKeyModel::KeyDown(int key) {
  Effect e;
  if (!ValidKey(key)) return e;
  m_nCurrentKey = key;
  // Marks the key-down as the bar's so KeyUp sends its text; auto-repeats keep it set.
  m_keyTaken[key] = true;
  // Auto-repeat only arrives here again; the key is already drawn pressed.
  if (!m_pressed[key]) {
    m_pressed[key] = true;
    if (m_visible[key]) e.repaint.push_back(key);
  }
  return e;
}

FunctionKeyModel::Effect FunctionKeyModel::KeyUp(int key) {
  Effect e;
  if (!ValidKey(key)) return e;
  // A hidden key is cleared too: it would otherwise show up stuck pressed once more keys are
  // displayed. Only displayed keys need painting.
  for (int i = 0; i < kFunctionKeyCount; ++i) {
    if (m_pressed[i]) {
      m_pressed[i] = false;
      if (m_visible[i]) e.repaint.push_back(i);
    }
  }
  // Keys beyond the key count are not shown, but their F keys still send.
  if (m_keyTaken[key]) e.send = GetKeyString(key, false);
  m_keyTaken[key] = false;
  return e;
}

bool FunctionKeyModel::MouseDown(int x, int y, Effect* effect) {
  *effect = Effect{};
  for (int i = 0; i < kFunctionKeyCount; ++i) {
    if (m_visible[i] && m_rects[i].Contains(x, y)) {
      m_bCaptured = true;
      m_nCurrentKey = i;
      m_pressed[i] = true;
      effect->repaint.push_back(i);
      return true;
    }
  }
  return false;
}

FunctionKeyModel::Effect FunctionKeyModel::MouseMove(int x, int y) {
  Effect e;
  if (!m_bCaptured) return e;
  // Dragging out of the captured key and back toggles its pressed state, repainting only at each
  // crossing.
  bool inside = m_rects[m_nCurrentKey].Contains(x, y);
  if (inside != m_pressed[m_nCurrentKey]) {
    m_pressed[m_nCurrentKey] = inside;
    e.repaint.push_back(m_nCurrentKey);
  }
  return e;
}

FunctionKeyModel::Effect FunctionKeyModel::CaptureLost() {
  Effect e;
  if (!m_bCaptured) return e;
  m_bCaptured = false;
  // Like a release outside the key: the press is undone and nothing is sent.
  if (m_pressed[m_nCurrentKey]) {
    m_pressed[m_nCurrentKey] = false;
    e.repaint.push_back(m_nCurrentKey);
  }
  return e;
}

FunctionKeyModel::Effect FunctionKeyModel::MouseUp() {
  Effect e;
  if (!m_bCaptured) return e;
  m_bCaptured = false;
  // Text is sent only for a release inside the key; a release outside just ends the capture.
  if (m_pressed[m_nCurrentKey]) {
    m_pressed[m_nCurrentKey] = false;
    e.repaint.push_back(m_nCurrentKey);
    e.send = GetKeyString(m_nCurrentKey, false);
  }
  return e;
}

}  // namespace tarvo
