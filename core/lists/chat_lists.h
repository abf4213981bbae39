// The four chat lists together: what line recognition feeds, and the window actions that touch
// more than one list (the user list's icons, deleting a partner or a user, making a user a
// partner).
#pragma once

#include <string>

#include "core/chat/doc_services.h"
#include "core/lists/handle_list.h"
#include "core/lists/list_kind.h"
#include "core/lists/partner_list.h"
#include "core/lists/user_list.h"

namespace tarvo {

class IIdRegistry;

class ChatLists : public IChatListSink {
 public:
  // The references must outlive the lists.
  ChatLists(IProfile& profile, const IStringTable& strings, const IniFile& customFmt,
            IIdRegistry& registry);

  HandleList& Handles() { return m_handles; }
  UserList& Users() { return m_users; }
  PageList& Pages() { return m_pages; }
  SendList& Sends() { return m_sends; }
  // Writes the handle list's insertion settings and the PAGE and SEND lists' composition
  // settings (the windows' own settings are written as each window closes).
  void SaveSettings() const;
  PartnerList& Partners(PartnerKind kind);

  // A "#Reset...List" macro: the list is emptied.
  void Clear(ChatListKind list);

  // Fed by line recognition.
  void AddHandle(const std::string& handle) override;
  void AddUser(int job, int channel, bool scrambled, const std::string& id,
               const std::string& handle) override;
  void AddIdAndHandle(const std::string& id, const std::string& handle) override;
  void UpdatePagePartner(int job, const std::string& id, const std::string& handle) override;
  void AddPagePartner(int job, const std::string& id, const std::string& handle) override;
  void UpdateSendPartner(const std::string& id, const std::string& handle) override;
  void AddSendPartner(const std::string& id, const std::string& handle) override;

  // User list window.
  int UserImage(int row);
  // A row's marks in words, for a screen reader, which cannot see the icons: the user list's
  // three (registered with the picker, PAGE partner, SEND partner), a partner list's one.
  std::string UserMarksText(int row);
  std::string PartnerMarksText(PartnerKind kind, int row);
  // Delete: the user goes, and so does the PAGE partner on the user's JOB.
  bool DeleteUserRow(int row);
  // "PAGE destination" and "SEND destination" for the user on a row.
  bool MakePartner(PartnerKind kind, int userRow);

  // PAGE and SEND list windows: deleting a partner also drops that user from the user list
  // (by JOB for a PAGE partner, by ID for a SEND partner).
  bool DeletePartnerRow(PartnerKind kind, int row);

 private:
  struct Marks {
    bool registered = false;
    bool paged = false;
    bool sent = false;
  };
  Marks UserMarks(int row);
  std::string MarksText(const Marks& marks) const;

  const IStringTable& m_strings;
  IIdRegistry& m_registry;
  HandleList m_handles;
  UserList m_users;
  PageList m_pages;
  SendList m_sends;
};

}  // namespace tarvo
