/*
 * Opens and closes the chat log's periods by the settings' switch and names each period's file
 * from its start time; formats and the default pattern are loaded once, and all times come from
 * the injected clock.
 */
#include "core/logs/log_periods.h"

#include "core/platform/clock.h"
#include "core/text/string_table.h"
#include "core/text/time_format.h"
#include "res/resource.h"

namespace tarvo {

std::string LogPeriodPath(const LogSettings& settings, std::string_view defaultPattern,
                          const LocalTime& now) {
  std::string path(LogFolderPart(settings.logFolder));
  path += LogFileName(settings.logFileName.empty() ? defaultPattern : settings.logFileName,
                      settings.logFileExt, now);
  return path;
}

LogPeriods::LogPeriods(LogSettings& settings, IFileSystem& files, const IClock& clock,
                       const IStringTable& strings)
    : m_settings(settings),
      m_clock(clock),
      m_startLineFormat(strings.Load(IDS_LOG_START_LINE)),
      m_endLineFormat(strings.Load(IDS_LOG_END_LINE)),
      m_defaultFileName(strings.Load(IDS_LOG_FILE_NAME)),
      m_file(files) {}

void LogPeriods::Toggle() {
  if (m_settings.logEnabled) End();
  m_settings.logEnabled = !m_settings.logEnabled;
}

void LogPeriods::Start() {
  // One clock reading both names the file and stamps its start line, so the two always agree.
  const LocalTime now = m_clock.Now();
  // An empty pattern is taken as the default, which is kept and saved from then on.
  if (m_settings.logFileName.empty()) m_settings.logFileName = m_defaultFileName;
  m_file.Start(LogPeriodPath(m_settings, m_defaultFileName, now),
               FormatTime(m_startLineFormat, now));
}

void LogPeriods::End() {
  // With no period open there is no end line to write, so a repeated End writes nothing.
  if (!m_file.IsOpen()) return;
  m_file.End(FormatTime(m_endLineFormat, m_clock.Now()));
}

void LogPeriods::OnClockTick() {
  // Cleared so the next chat line reads the clock afresh instead of reusing the last block's time.
  m_blockTime = kNoLineTime;
  m_file.Tick(ToSerialSeconds(m_clock.Now()));
}

}  // namespace tarvo
