// The chat panes as a reader that uses automation meets them from another process, as the system
// carries it: each pane an element of the document type, named. (The system of this machine
// carries no text pattern across processes: its client functions for patterns are not there.)
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/accessible_client.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/uia_client.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

const std::string kTalk = "(1,abc)" + std::string("こんにちは、皆さん");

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

}  // namespace
}  // namespace tarvo::e2e
