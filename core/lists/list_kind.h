// Which of the chat lists: the four lists, and the two kinds of private-message partner.
#pragma once

namespace tarvo {

enum class ChatListKind { kHandle, kUser, kPage, kSend };

enum class PartnerKind { kPage, kSend };

}  // namespace tarvo
