// What a reader's automation client names by number: the control pattern, the properties and the
// control type the chat panes' elements answer with.
#pragma once

namespace tarvo::e2e::uia {

inline constexpr int kTextPatternId = 10014;
inline constexpr int kControlTypePropertyId = 30003;
inline constexpr int kNamePropertyId = 30005;
inline constexpr int kDocumentControlTypeId = 50030;

}  // namespace tarvo::e2e::uia
