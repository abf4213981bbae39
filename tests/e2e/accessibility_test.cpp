// The chat panes as a screen reader meets them from its own process: the pane's accessible object
// got from its window, a list with one item for each line in view named by the line's text and
// described by its kind; the back-scroll pane's selected line and value after a find; and the
// value change the live pane raises for a received line the setting announces, with the pane's
// value the announcement.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// One reference to a COM object, let go at the end.
template <class T>
class Held {
 public:
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (m_p) m_p->Release();
  }
  T** Out() { return &m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

VARIANT Child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// A text the object answered, Shift-JIS; none when it answered none.
std::optional<std::string> Text(HRESULT hr, BSTR text) {
  if (hr != S_OK || !text) return std::nullopt;
  std::string sjis = SjisFromWide(std::wstring_view(text, SysStringLen(text)));
  SysFreeString(text);
  return sjis;
}

struct Pane {
  Held<IAccessible> object;
  HRESULT got = E_FAIL;

  explicit Pane(HWND window) {
    // Taken as the void* it is written as, not through a void** over the held pointer.
    void* answer = nullptr;
    got = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                     &answer);
    *object.Out() = SUCCEEDED(got) ? static_cast<IAccessible*>(answer) : nullptr;
  }
  long Count() const {
    long n = -1;
    return object->get_accChildCount(&n) == S_OK ? n : -1;
  }
  std::optional<std::string> Name(long child) const {
    BSTR s = nullptr;
    const HRESULT hr = object->get_accName(Child(child), &s);
    return Text(hr, s);
  }
  std::optional<std::string> Description(long child) const {
    BSTR s = nullptr;
    const HRESULT hr = object->get_accDescription(Child(child), &s);
    return Text(hr, s);
  }
  std::optional<std::string> Value() const {
    BSTR s = nullptr;
    const HRESULT hr = object->get_accValue(Child(CHILDID_SELF), &s);
    return Text(hr, s);
  }
  long Role(long child) const {
    VARIANT v;
    return object->get_accRole(Child(child), &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
  }
  long State(long child) const {
    VARIANT v;
    return object->get_accState(Child(child), &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
  }
  // The names of the last n children, oldest first.
  std::vector<std::string> LastNames(long n) const {
    std::vector<std::string> names;
    const long count = Count();
    for (long c = std::max(1L, count - n + 1); c <= count; ++c)
      names.push_back(Name(c).value_or("<none>"));
    return names;
  }
};

class Accessibility : public ChatWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    com = true;
    ChatWindowTest::SetUp();
  }
  void TearDown() override {
    ChatWindowTest::TearDown();
    if (com) CoUninitialize();
  }
  bool com = false;
};

const std::string kTalk = Sj("(1,abc)こんにちは、皆さん");
const std::string kPageHeader = Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－");
const std::string kPageMessage = Sj("[PAGE,ﾊﾝﾄﾞﾙ] 会議は三時から");

TEST_F(Accessibility, TheLivePaneIsAListOfTheLinesInViewNamedAndDescribed) {
  DeliverLines({kTalk, kPageHeader, kPageMessage});
  Pane live(parts.livePane);
  ASSERT_EQ(live.got, S_OK) << "no accessible object for the live pane";
  ASSERT_TRUE(live.object);
  EXPECT_EQ(live.Role(CHILDID_SELF), ROLE_SYSTEM_LIST);
  EXPECT_EQ(live.Name(CHILDID_SELF), Sj("チャット"));
  const long count = live.Count();
  ASSERT_GE(count, 3);
  EXPECT_EQ(live.LastNames(3), (std::vector<std::string>{kTalk, kPageHeader, kPageMessage}));
  EXPECT_EQ(live.Description(count - 2), Sj("通常のﾒｯｾｰｼﾞ"));
  // A received PAGE is watched unless the user says otherwise, and the reader hears so.
  EXPECT_EQ(live.Description(count), Sj("受信PAGE、注目"));
  EXPECT_EQ(live.Role(count), ROLE_SYSTEM_LISTITEM);
  EXPECT_TRUE(live.State(count) & STATE_SYSTEM_READONLY);
  EXPECT_FALSE(live.State(count) & STATE_SYSTEM_SELECTED);
  EXPECT_EQ(live.Name(count + 1), std::nullopt) << "no child past the last";

  // The last line's place: one row of the pane, inside it.
  long x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(live.object->accLocation(&x, &y, &w, &h, Child(count)), S_OK);
  const RECT pane = WindowRect(parts.livePane);
  EXPECT_EQ(h, ChatRowHeight());
  EXPECT_GE(y, pane.top);
  EXPECT_LE(y + h, pane.bottom);
  // And the point in it hits that line.
  VARIANT hit;
  ASSERT_EQ(live.object->accHitTest(x + 20, y + h / 2, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, count);

  // One more line: the object answers what the pane shows now.
  DeliverLines({"(2,def)later"});
  EXPECT_EQ(live.LastNames(2), (std::vector<std::string>{kPageMessage, "(2,def)later"}));
}

TEST_F(Accessibility, AFoundLineIsTheSelectedChildOfTheBackScrollPaneAndItsTextTheValue) {
  DeliverLines({kTalk, "(2,def)the word is here", "(3,ghi)nothing"});
  PressKey('F', {VK_CONTROL, VK_SHIFT});
  HWND bar = GetDlgItem(frame, IDW_FIND_BAR);
  ASSERT_TRUE(WaitFor([&] { return bar && IsWindowVisible(bar); })) << "no find bar";
  TypeText("word");
  Pane back(parts.backPane);
  ASSERT_EQ(back.got, S_OK);
  EXPECT_EQ(back.Name(CHILDID_SELF), Sj("ﾊﾞｯｸｽｸﾛｰﾙ"));
  VARIANT selected;
  VariantInit(&selected);
  // The find goes on with each key typed: the line is selected from the first letters on, and
  // the whole word once the last key has been taken.
  EXPECT_TRUE(WaitFor([&] {
    return back.object->get_accSelection(&selected) == S_OK && selected.vt == VT_I4 &&
           back.Value() == "word";
  })) << "no line selected after the find";
  ASSERT_EQ(selected.vt, VT_I4);
  EXPECT_EQ(back.Name(selected.lVal), "(2,def)the word is here");
  EXPECT_TRUE(back.State(selected.lVal) & STATE_SYSTEM_SELECTED);
  EXPECT_EQ(back.Value(), "word");
  // The find bar keeps the keyboard, so no line of the pane has the focus.
  VARIANT focus;
  EXPECT_EQ(back.object->get_accFocus(&focus), S_FALSE);
}

// The value changes the live pane raised, seen by a reader's hook out of the program's process.
std::vector<HWND>* g_valueChanges = nullptr;

void CALLBACK OnValueChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
  if (g_valueChanges && event == EVENT_OBJECT_VALUECHANGE && object == OBJID_CLIENT &&
      child == CHILDID_SELF)
    g_valueChanges->push_back(window);
}

TEST_F(Accessibility, AReceivedPageIsAnnouncedAsTheLivePanesValueAndATalkLineIsNot) {
  std::vector<HWND> changes;
  g_valueChanges = &changes;
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                       OnValueChange, tarvo.Id(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_TRUE(hook) << "no event hook: " << GetLastError();
  Pane live(parts.livePane);
  ASSERT_EQ(live.got, S_OK);

  // Under the default only the PAGE's two lines are told of, together: the talk line before
  // them in the same block is left out.
  ASSERT_EQ(peer.Deliver(kTalk + "\r\n" + kPageHeader + "\r\n" + kPageMessage + "\r\n"), 1);
  EXPECT_TRUE(WaitFor([&] {
    return std::count(changes.begin(), changes.end(), parts.livePane) >= 1;
  })) << "no value change from the live pane";
  EXPECT_EQ(live.Value(), kPageHeader + "\r\n" + kPageMessage);
  UnhookWinEvent(hook);
  g_valueChanges = nullptr;
}

}  // namespace
}  // namespace tarvo::e2e
