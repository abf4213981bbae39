/*
 * Makes a Shift-JIS GUI font when the default GUI font at this DPI is not Shift-JIS. It enumerates
 * the system's Shift-JIS families into a list of unique Shift-JIS names, lets ChooseJapaneseFace
 * pick one, and writes it into the default LOGFONT.
 */
#include "win/app/japanese_font.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "core/shell/japanese_face.h"
#include "win/framework/dpi.h"
#include "win/framework/text_convert.h"

namespace tarvo::win {
namespace {

int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* faces = reinterpret_cast<std::vector<std::string>*>(param);
  std::string face = ToSjis(lf->lfFaceName);
  // One family is listed once for each of its scripts and styles.
  if (std::find(faces->begin(), faces->end(), face) == faces->end()) faces->push_back(face);
  // A nonzero return keeps the enumeration going to the last font.
  return 1;
}

std::vector<std::string> JapaneseFaces() {
  std::vector<std::string> faces;
  LOGFONTW wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  HDC dc = ::GetDC(nullptr);
  ::EnumFontFamiliesExW(dc, &wanted, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ::ReleaseDC(nullptr, dc);
  return faces;
}

}  // namespace

HFONT CreateJapaneseGuiFont(int dpi) {
  LOGFONTW lf = GuiLogFontForDpi(dpi);
  if (lf.lfCharSet == SHIFTJIS_CHARSET) return nullptr;
  const auto face = ChooseJapaneseFace(JapaneseFaces());
  if (!face) return nullptr;
  const std::wstring wide = ToWide(*face);
  std::wmemset(lf.lfFaceName, 0, LF_FACESIZE);
  // At most LF_FACESIZE - 1 characters are copied, so the zeroed buffer keeps its terminator: a
  // 40-character name keeps its first 31.
  std::wmemcpy(lf.lfFaceName, wide.data(), std::min<size_t>(wide.size(), LF_FACESIZE - 1));
  lf.lfCharSet = SHIFTJIS_CHARSET;
  return ::CreateFontIndirectW(&lf);
}

}  // namespace tarvo::win
