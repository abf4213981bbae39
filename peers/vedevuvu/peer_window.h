// The frame window of the VedeVuvu stand-in: the terminal link's far end.
#pragma once

#include <windows.h>

#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "peers/vedevuvu/options.h"

namespace tarvo::peer {

class PeerWindow {
 public:
  explicit PeerWindow(const PeerOptions& options, std::string replayText);
  ~PeerWindow();
  PeerWindow(const PeerWindow&) = delete;
  PeerWindow& operator=(const PeerWindow&) = delete;

  bool Create(HINSTANCE instance);

 private:
  enum class BlockKind { kText, kRaw };

  static LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  bool CreateFrame();
  void OnCreate(HWND frame);
  void OnSize(int width, int height);
  void OnTimer();
  void OnRegister(HWND window);
  void OnUnregister(HWND window);
  void OnSendText(WPARAM length, HANDLE mapping);
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  void OnFlushEcho();

  int Deliver(const std::string& bytes, BlockKind kind);
  int DeliverBadHandle(const std::string& data);
  void SendReceived(HWND window, HANDLE handleInTarget);
  std::vector<HWND> LiveWindows();
  void SetHidden(bool hidden);
  // Stops answering messages for `ms` milliseconds; the message being handled has been answered.
  void Hang(DWORD ms);
  // Stops answering messages until the named event is set; 0 when there is no such event.
  LRESULT HangUntilSet(const std::string& eventName);
  void StartReplay();

  void Record(const char* line);
  // A registration or its end, with the window's handle, into the record and the log pane.
  void RecordWindowEvent(const char* kind, HWND window);
  void RecordBytes(const char* header, const std::string& bytes);
  void Show(const std::string& sjisLine);

  PeerOptions m_options;
  std::string m_strReplay;
  std::size_t m_nReplayPos = 0;
  bool m_bReplayRunning = false;
  bool m_bHidden = false;
  bool m_bCreatingFrame = false;
  bool m_bReady;
  // Set: the next ready query is answered and then the stand-in hangs for this long.
  DWORD m_nHangAfterReadyMs = 0;
  bool m_bEcho;
  std::minstd_rand m_rng;
  HINSTANCE m_hInstance = nullptr;
  HWND m_hWnd = nullptr;      // the terminal's frame; null while hidden
  HWND m_hControl = nullptr;  // hidden, lives as long as the process: control channel, timers
  HWND m_hEdit = nullptr;
  FILE* m_pRecord = nullptr;
  std::vector<HWND> m_arrRegistered;
  std::deque<std::string> m_pendingEcho;
};

}  // namespace tarvo::peer
