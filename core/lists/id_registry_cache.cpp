/*
 * Wraps another registry and keeps its answers about the running state, registrations and handles
 * for one period of maxAgeMs. Each cached question first calls DropIfOld, which drops an old
 * period and starts a new one at that question. Record questions go straight to the inner
 * registry, and a registration or update drops everything kept before it is passed on.
 */
#include "core/lists/id_registry_cache.h"

#include <utility>

namespace tarvo {

CachedIdRegistry::CachedIdRegistry(IIdRegistry& inner, std::function<std::uint32_t()> now,
                                   std::uint32_t maxAgeMs)
    : m_inner(inner), m_now(std::move(now)), m_nMaxAgeMs(maxAgeMs) {}

void CachedIdRegistry::Forget() {
  m_bFilled = false;
  m_running.reset();
  m_registered.clear();
  m_handles.clear();
}

void CachedIdRegistry::DropIfOld() {
  const std::uint32_t now = m_now();
  // Unsigned difference: right across the counter's wrap.
  if (m_bFilled && now - m_nSince >= m_nMaxAgeMs) Forget();
  // A new period starts at the first question after a drop, not at the moment of the drop.
  if (!m_bFilled) {
    m_bFilled = true;
    m_nSince = now;
  }
}

bool CachedIdRegistry::IsRunning() {
  DropIfOld();
  if (!m_running) m_running = m_inner.IsRunning();
  return *m_running;
}

bool CachedIdRegistry::IsRegistered(const std::string& id) {
  // A picker that is not running registers nobody; asking it row by row would only repeat the
  // search for its window.
  if (!IsRunning()) return false;
  auto it = m_registered.find(id);
  // A false answer is kept too, so an unregistered ID is asked about once per period however many
  // times its row is painted.
  if (it == m_registered.end()) it = m_registered.emplace(id, m_inner.IsRegistered(id)).first;
  return it->second;
}

std::optional<std::string> CachedIdRegistry::LookupHandle(const std::string& id) {
  if (!IsRunning()) return std::nullopt;
  auto it = m_handles.find(id);
  if (it == m_handles.end()) it = m_handles.emplace(id, m_inner.LookupHandle(id)).first;
  return it->second;
}

std::optional<PersonalRecord> CachedIdRegistry::GetFieldCaptions() {
  return m_inner.GetFieldCaptions();
}

std::optional<PersonalRecord> CachedIdRegistry::LookupRecord(const std::string& id) {
  return m_inner.LookupRecord(id);
}

bool CachedIdRegistry::RegisterRecord(const PersonalRecord& record) {
  Forget();
  return m_inner.RegisterRecord(record);
}

bool CachedIdRegistry::UpdateRecord(const PersonalRecord& record) {
  Forget();
  return m_inner.UpdateRecord(record);
}

}  // namespace tarvo
