/*
 * Owns the handle, user, PAGE and SEND lists and passes line recognition's additions to the
 * matching list. It also carries out window actions that span lists. A user row's marks come from
 * the ID registry and the two partner lists. Deleting a partner removes the matching user, and
 * deleting a user removes the PAGE partner on that user's JOB.
 */
#include "core/lists/chat_lists.h"

#include <utility>

#include "core/lists/id_registry.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {

ChatLists::ChatLists(IProfile& profile, const IStringTable& strings, const IniFile& customFmt,
                     IIdRegistry& registry)
    : m_strings(strings),
      m_registry(registry),
      m_handles(profile, strings),
      m_users(profile, registry),
      m_pages(profile, strings, customFmt, registry),
      m_sends(profile, strings, customFmt, registry) {}

// Only three of the four lists are written; the user list is left out.
void ChatLists::SaveSettings() const {
  m_handles.SaveSettings();
  m_pages.SaveSettings();
  m_sends.SaveSettings();
}

PartnerList& ChatLists::Partners(PartnerKind kind) {
  // Any kind other than kPage falls to the SEND list.
  if (kind == PartnerKind::kPage) return m_pages;
  return m_sends;
}

void ChatLists::Clear(ChatListKind list) {
  switch (list) {
    case ChatListKind::kHandle:
      m_handles.ClearHandles();
      return;
    case ChatListKind::kUser:
      m_users.ClearUsers();
      return;
    case ChatListKind::kPage:
      m_pages.ClearPartners();
      return;
    case ChatListKind::kSend:
      m_sends.ClearPartners();
      return;
  }
}

void ChatLists::AddHandle(const std::string& handle) { m_handles.AddHandle(handle); }

void ChatLists::AddUser(int job, int channel, bool scrambled, const std::string& id,
                        const std::string& handle) {
  m_users.AddUser(job, channel, scrambled, id, handle);
}

void ChatLists::AddIdAndHandle(const std::string& id, const std::string& handle) {
  m_users.AddIdAndHandle(id, handle);
}

void ChatLists::UpdatePagePartner(int job, const std::string& id, const std::string& handle) {
  m_pages.UpdatePartner(job, id, handle);
}

void ChatLists::AddPagePartner(int job, const std::string& id, const std::string& handle) {
  m_pages.AddPartner(job, id, handle);
}

void ChatLists::UpdateSendPartner(const std::string& id, const std::string& handle) {
  m_sends.UpdatePartner(id, handle);
}

void ChatLists::AddSendPartner(const std::string& id, const std::string& handle) {
  m_sends.AddPartner(id, handle);
}

ChatLists::Marks ChatLists::UserMarks(int row) {
  const UserEntry* e = m_users.RowEntry(row);
  if (!e) return {};
  // paged needs a positive JOB, so a user without a JOB never matches a PAGE entry on JOB 0.
  return {m_registry.IsRegistered(e->id), e->job > 0 && m_pages.HasJob(e->job),
          m_sends.HasId(e->id)};
}

int ChatLists::UserImage(int row) {
  const Marks m = UserMarks(row);
  // The image index is derived from the same three marks that UserMarksText puts into words.
  return UserList::ImageIndex(m.registered, m.paged, m.sent);
}

std::string ChatLists::MarksText(const Marks& marks) const {
  // The table fixes the order registered, PAGE, SEND; shown words are joined by single blanks, and
  // no marks give an empty string.
  const std::pair<bool, unsigned> words[] = {{marks.registered, IDS_ACCESS_MARK_REGISTERED},
                                             {marks.paged, IDS_ACCESS_MARK_PAGE},
                                             {marks.sent, IDS_ACCESS_MARK_SEND}};
  std::string out;
  for (const auto& [shown, id] : words) {
    if (!shown) continue;
    if (!out.empty()) out += ' ';
    out += m_strings.Load(id);
  }
  return out;
}

std::string ChatLists::UserMarksText(int row) { return MarksText(UserMarks(row)); }

std::string ChatLists::PartnerMarksText(PartnerKind kind, int row) {
  // A partner list's one icon is the picker's registration.
  return MarksText({.registered = Partners(kind).ImageIndex(row) == 0});
}

bool ChatLists::DeleteUserRow(int row) {
  // An empty result means no user row was removed, and the partner lists are left untouched.
  auto removed = m_users.DeleteRow(row);
  if (!removed) return false;
  // A user without a JOB has no PAGE partner of its own to drop.
  if (removed->job > 0) m_pages.RemoveByJob(removed->job);
  return true;
}

bool ChatLists::MakePartner(PartnerKind kind, int userRow) {
  const UserEntry* e = m_users.RowEntry(userRow);
  if (!e) return false;
  // The user is copied first, so the partner is added from values that no longer point into the
  // user list.
  const UserEntry user = *e;
  // A user listed without a JOB cannot be paged: as a partner it would page JOB 0 and mark
  // every other user without a JOB.
  if (kind == PartnerKind::kPage && user.job <= 0) return false;
  if (kind == PartnerKind::kPage)
    m_pages.AddPartner(user.job, user.id, user.handle);
  else
    m_sends.AddPartner(user.id, user.handle);
  return true;
}

bool ChatLists::DeletePartnerRow(PartnerKind kind, int row) {
  auto removed = Partners(kind).DeleteRow(row);
  if (!removed) return false;
  if (kind == PartnerKind::kPage)
    m_users.RemoveUserByJob(removed->job);
  else
    m_users.RemoveUserById(removed->id);
  return true;
}

}  // namespace tarvo
