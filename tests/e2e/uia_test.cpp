// The chat panes as a reader that uses automation meets them. From another process, as the
// system carries it: each pane an element of the document type, named. Inside the program,
// through the test build's window that asks the pane for its element (the system of this machine
// carries no text pattern across processes): the text of the lines received, moved through by
// line, word and character; the found text the back-scroll pane's selection; the rows' rectangles
// on the screen; the ends of the text and a range of another pane refused.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/accessible_client.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/uia_client.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

const std::string kTalk = "(1,abc)" + std::string("こんにちは、皆さん");
const std::string kWords = "(2,def)the word is here";
const std::string kLast = "(3,ghi)" + std::string("会議は三時から");

// The automation core's own client functions, looked up by name: those that ask a window's
// element for a property across processes.
class NodeClient {
 public:
  NodeClient() : m_core(LoadLibraryW(L"UIAutomationCore.dll")) {
    Find("UiaNodeFromHandle", m_fromHandle);
    Find("UiaGetPropertyValue", m_property);
    Find("UiaNodeRelease", m_release);
  }
  ~NodeClient() {
    if (m_core) FreeLibrary(m_core);
  }
  bool Ready() const { return m_fromHandle && m_property && m_release; }
  // The property's value as text ("<vt> <value>"), or the failure.
  std::string Property(HWND window, int property) const {
    void* node = nullptr;
    HRESULT hr = m_fromHandle(window, &node);
    if (FAILED(hr) || !node) return "no node";
    VARIANT v;
    VariantInit(&v);
    hr = m_property(node, property, &v);
    std::string out = "failed";
    if (SUCCEEDED(hr) && v.vt == VT_I4) out = std::to_string(v.lVal);
    if (SUCCEEDED(hr) && v.vt == VT_BSTR) out = Utf8FromWide(std::wstring_view(v.bstrVal));
    VariantClear(&v);
    m_release(node);
    return out;
  }

 private:
  template <class F>
  void Find(const char* name, F& f) {
    f = m_core ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m_core, name)))
               : nullptr;
  }
  HMODULE m_core;
  HRESULT(WINAPI* m_fromHandle)(HWND, void**) = nullptr;
  HRESULT(WINAPI* m_property)(void*, int, VARIANT*) = nullptr;
  BOOL(WINAPI* m_release)(void*) = nullptr;
};

class Automation : public ChatWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com.Started());
    ChatWindowTest::SetUp();
  }
  ComThread com;
};

TEST_F(Automation, EachPaneIsANamedDocumentToAnotherProcess) {
  DeliverLines({Sj(kTalk)});
  NodeClient client;
  ASSERT_TRUE(client.Ready()) << "no automation client functions";
  EXPECT_EQ(client.Property(parts.livePane, uia::kControlTypePropertyId),
            std::to_string(uia::kDocumentControlTypeId));
  EXPECT_EQ(client.Property(parts.livePane, uia::kNamePropertyId), "チャット");
  EXPECT_EQ(client.Property(parts.backPane, uia::kControlTypePropertyId),
            std::to_string(uia::kDocumentControlTypeId));
  EXPECT_EQ(client.Property(parts.backPane, uia::kNamePropertyId), "ﾊﾞｯｸｽｸﾛｰﾙ");
}

// The report of the test build's automation window, "what<TAB>value" lines in the order made.
using Lines = std::vector<std::pair<std::string, std::string>>;

std::wstring* g_reply = nullptr;

LRESULT CALLBACK ReplyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA && g_reply) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    g_reply->assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    return 1;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class AutomationText : public Automation {
 protected:
  void BeforeStart() override {
    ASSERT_TRUE(folder.UseTestBuild()) << "no test build of the program";
  }
  void SetUp() override {
    Automation::SetUp();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ReplyProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TarvoTestAutomationReply";
    RegisterClassW(&wc);
    reply = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, nullptr);
    ASSERT_TRUE(reply);
  }
  void TearDown() override {
    if (reply) DestroyWindow(reply);
    Automation::TearDown();
  }

  static std::wstring Hex(HWND w) {
    std::wostringstream s;
    s << std::hex << reinterpret_cast<UINT_PTR>(w);
    return s.str();
  }
  // Sends the request to the program's automation window and reads its report (UTF-8).
  Lines Ask(const std::wstring& request) {
    HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"Tarvo95TestAutomation", nullptr);
    EXPECT_TRUE(window) << "the test build's automation window is missing";
    std::wstring text;
    g_reply = &text;
    COPYDATASTRUCT data{};
    data.dwData = reinterpret_cast<ULONG_PTR>(reply);
    data.cbData = static_cast<DWORD>(request.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(request.data());
    DWORD_PTR answered = 0;
    SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(reply),
                        reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000, &answered);
    // The report comes as a message sent to this thread, taken while it looks for messages.
    EXPECT_TRUE(answered && WaitFor([&] {
                  MSG msg;
                  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
                  return !text.empty();
                }))
        << "no report";
    g_reply = nullptr;
    Lines lines;
    std::wistringstream in(text);
    for (std::wstring line; std::getline(in, line);) {
      const std::size_t tab = line.find(L'\t');
      lines.emplace_back(Utf8FromWide(line.substr(0, tab)),
                         tab == std::wstring::npos ? "" : Utf8FromWide(line.substr(tab + 1)));
    }
    return lines;
  }
  static std::vector<std::string> All(const Lines& lines, const std::string& what) {
    std::vector<std::string> out;
    for (const auto& [key, value] : lines)
      if (key == what) out.push_back(value);
    return out;
  }
  static std::string One(const Lines& lines, const std::string& what) {
    const std::vector<std::string> all = All(lines, what);
    return all.empty() ? "(missing)" : all.front();
  }

  HWND reply = nullptr;
};

TEST_F(AutomationText, TheLivePanesTextIsReadByLineWordAndCharacter) {
  DeliverLines({Sj(kTalk), Sj(kWords), Sj(kLast)});
  const Lines read = Ask(L"read " + Hex(parts.livePane));
  ASSERT_EQ(One(read, "element"), "(missing)") << "the live pane gave no element";
  EXPECT_EQ(One(read, "type"), std::to_string(uia::kDocumentControlTypeId));
  EXPECT_EQ(One(read, "document hr"), "00000000");
  // The whole text ends in the lines received, joined by line ends, the Japanese exact.
  const std::string document = One(read, "document");
  const std::string tail = kTalk + "\\r\\n" + kWords + "\\r\\n" + kLast;
  ASSERT_GE(document.size(), tail.size()) << document;
  EXPECT_EQ(document.substr(document.size() - tail.size()), tail);
  EXPECT_EQ(One(read, "first 3").size(), std::min<std::size_t>(3, document.size()));

  // Moving by line gives each line whole with its line end, the last three the lines received.
  const std::vector<std::string> lines = All(read, "line");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{kTalk + "\\r\\n", kWords + "\\r\\n", kLast}));
  // A move past the end stops on the last line; one far before the start on the first.
  EXPECT_EQ(One(read, "past the end"), "0 " + kLast);
  EXPECT_EQ(One(read, "before the start"), std::to_string(lines.size() - 1) + " " + lines.front());
  // A unit the text does not know is the whole text.
  EXPECT_EQ(One(read, "unit 99"), "00000000");
  EXPECT_EQ(One(read, "unit 99 is the document"), "1");
  EXPECT_EQ(One(read, "start before end"), "-1");

  // The last line by word: Latin and Kanji, Hiragana and Kanji again, each a word of its own.
  EXPECT_EQ(All(read, "word"),
            (std::vector<std::string>{"(", "3", ",", "ghi", ")", "会議", "は", "三時", "から"}));
  EXPECT_EQ(One(read, "characters"), "(|3|,|");

  // The live pane takes no selection: none, and it says so.
  EXPECT_EQ(One(read, "supported selection"), "0");
  EXPECT_EQ(One(read, "selection"), "none");
  // The rows in view: one range, ending in the last line.
  const std::string visible = One(read, "visible");
  EXPECT_EQ(visible.rfind("dims 1 type 13 count 1|", 0), 0u) << visible;
  EXPECT_TRUE(visible.ends_with(kLast)) << visible;

  // The last line's one row on the screen: x y width height, inside the pane.
  std::istringstream rects(One(read, "rects"));
  std::string word;
  long vt = 0, x = 0, y = 0, w = 0, h = 0, more = 0;
  rects >> word >> vt >> x >> y >> w >> h;
  EXPECT_EQ(vt, VT_R8);
  EXPECT_FALSE(rects >> more) << "more than one rectangle: " << One(read, "rects");
  const RECT pane = WindowRect(parts.livePane);
  EXPECT_EQ(h, ChatRowHeight());
  EXPECT_GT(w, 0);
  EXPECT_GE(x, pane.left);
  EXPECT_GE(y, pane.top);
  EXPECT_LE(x + w, pane.right);
  EXPECT_LE(y + h, pane.bottom);

  EXPECT_EQ(One(read, "read-only"), "yes");
  EXPECT_EQ(One(read, "font name"), "not supported");
  EXPECT_EQ(One(read, "enclosing is the element"), "1");
}

TEST_F(AutomationText, AFoundTextIsTheBackScrollPanesSelectionAndARangeOfTheOtherPaneIsRefused) {
  DeliverLines({Sj(kTalk), Sj(kWords), Sj(kLast)});
  PressKey('F', {VK_CONTROL, VK_SHIFT});
  HWND bar = GetDlgItem(frame, IDW_FIND_BAR);
  ASSERT_TRUE(WaitFor([&] { return bar && IsWindowVisible(bar); })) << "no find bar";
  TypeText("word");
  Lines read;
  EXPECT_TRUE(WaitFor([&] {
    read = Ask(L"read " + Hex(parts.backPane) + L" " + Hex(parts.livePane));
    return One(read, "selection") == "dims 1 type 13 count 1|word";
  }));
  EXPECT_EQ(One(read, "supported selection"), "1");
  EXPECT_EQ(One(read, "selection"), "dims 1 type 13 count 1|word");
  // The places of one pane's text mean nothing in the other's.
  EXPECT_EQ(One(read, "compare other"), "80070057");
  EXPECT_EQ(One(read, "endpoints other"), "80070057");
  EXPECT_EQ(One(read, "move to other"), "80070057");
}

}  // namespace
}  // namespace tarvo::e2e
