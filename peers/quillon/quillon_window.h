// The frame window of the Quillon stand-in: answers the picker's operations from its records and
// shows them.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "peers/quillon/options.h"
#include "peers/quillon/record_store.h"

namespace tarvo::win {
class MappedView;
}

namespace tarvo::quillon {

class QuillonWindow {
 public:
  QuillonWindow(const PeerOptions& options, RecordStore& store);
  ~QuillonWindow();
  QuillonWindow(const QuillonWindow&) = delete;
  QuillonWindow& operator=(const QuillonWindow&) = delete;

  bool Create(HINSTANCE instance);

 private:
  static LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  bool CreateFrame();
  void OnCreate(HWND frame);
  void OnSize(int width, int height);
  LRESULT OnOperation(WPARAM code, HANDLE block);
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  void SetHidden(bool hidden);

  // Writes a record into the caller's block, damaged as the tests asked.
  void WriteAnswer(const win::MappedView& view, const PersonalRecord& record);
  void ShowRecords();
  void Log(const std::string& sjisLine);
  void Record(const std::string& line);

  PeerOptions m_options;
  RecordStore& m_store;
  unsigned m_nDelayMs;
  unsigned char m_nDamage;
  bool m_bHidden = false;
  bool m_bCreatingFrame = false;
  HINSTANCE m_hInstance = nullptr;
  HWND m_hWnd = nullptr;      // the picker's frame; null while hidden
  HWND m_hControl = nullptr;  // hidden, lives as long as the process: control channel
  HWND m_hList = nullptr;
  HWND m_hLog = nullptr;
  FILE* m_pRecord = nullptr;
};

}  // namespace tarvo::quillon
