// The Quillon stand-in beside Tarvo95: started in the test's folder with a few records, steered
// through its control window, its operations read back from its record file.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "peers/quillon/quillon_protocol.h"
#include "tests/e2e/harness.h"
#include "win/link/quillon_link.h"

namespace tarvo::e2e {

// A control command to the Quillon stand-in's control window; its answer (0 when none came).
inline LRESULT ControlQuillon(HWND control, unsigned long command, std::string_view data) {
  COPYDATASTRUCT cds{};
  cds.dwData = command;
  cds.cbData = static_cast<DWORD>(data.size());
  cds.lpData = const_cast<char*>(data.data());
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(control, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                           20000, &result))
    ADD_FAILURE() << "the Quillon stand-in did not answer control command " << command;
  return static_cast<LRESULT>(result);
}

struct QuillonOpSeen {
  int code = 0;
  long result = 0;
  std::string rest;  // the ID and what follows it
};

class QuillonStandIn {
 public:
  // `records`: the stand-in's records file, UTF-8.
  void Start(const WorkFolder& folder, const std::string& records) {
    const std::wstring exe = folder.File(L"quillon-peer.exe");
    ASSERT_TRUE(CopyFileW(WindowsPath(TestPaths().quillonExe).c_str(), exe.c_str(), FALSE))
        << "the Quillon stand-in was not given (--quillon=PATH)";
    const std::wstring data = folder.File(L"records.txt");
    m_recordPath = folder.File(L"quillon-record.txt");
    ASSERT_TRUE(WriteFileBytes(data, records));
    m_process = Process::Start(
        exe, {L"--data", data, L"--record", m_recordPath, L"--geometry", L"700,40,400,300"},
        folder.Path());
    m_hControl = m_process.WaitForWindow(L"QuillonPeerControl");
    ASSERT_NE(m_hControl, nullptr);
    ASSERT_NE(m_process.WaitForWindow(win::kQuillonClassName), nullptr);
  }

  void Control(unsigned long command, std::string_view data) {
    ControlQuillon(m_hControl, command, data);
  }
  void Hide(bool hide) { Control(quillon::kHide, hide ? "\1" : std::string_view("\0", 1)); }
  void SetDelay(unsigned ms) { Control(quillon::kSetDelay, std::to_string(ms)); }
  void SetDamage(quillon::Damage damage) {
    const char c = static_cast<char>(damage);
    Control(quillon::kSetDamage, std::string_view(&c, 1));
  }
  // Ends the stand-in at once, as a crash would.
  void Kill() {
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, m_process.Id());
    ASSERT_NE(h, nullptr);
    TerminateProcess(h, 9);
    WaitForSingleObject(h, 10000);
    CloseHandle(h);
  }

  std::vector<QuillonOpSeen> Ops() const {
    std::vector<QuillonOpSeen> ops;
    const std::string record = ReadFileBytes(m_recordPath).value_or("");
    std::size_t pos = 0, eol;
    while ((eol = record.find('\n', pos)) != std::string::npos) {
      const std::string line = record.substr(pos, eol - pos);
      pos = eol + 1;
      QuillonOpSeen op;
      int used = 0;
      if (std::sscanf(line.c_str(), "OP %d %ld %n", &op.code, &op.result, &used) < 2) continue;
      op.rest = line.substr(used);
      while (!op.rest.empty() && (op.rest.back() == '\r' || op.rest.back() == ' '))
        op.rest.pop_back();
      ops.push_back(op);
    }
    return ops;
  }
  // The operations other than the questions the lists ask while painting (14 and 15).
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const QuillonOpSeen& op : Ops())
      if (op.code == 10 || op.code == 13) out.push_back(std::to_string(op.code) + " " + op.rest);
    return out;
  }

 private:
  Process m_process;
  HWND m_hControl = nullptr;
  std::wstring m_recordPath;
};

}  // namespace tarvo::e2e
