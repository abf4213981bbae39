#include "core/options/color_page.h"

#include "core/platform/system_colors.h"

namespace tarvo {

const std::array<std::uint32_t, kPaletteSize> kColorPalette = {
    Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(255, 0, 0),     Rgb(0, 128, 0),
    Rgb(0, 255, 0),     Rgb(128, 128, 0),   Rgb(255, 255, 0),   Rgb(0, 0, 128),
    Rgb(0, 0, 255),     Rgb(128, 0, 128),   Rgb(255, 0, 255),   Rgb(0, 128, 128),
    Rgb(0, 255, 255),   Rgb(166, 202, 240), Rgb(128, 128, 128), Rgb(160, 160, 164),
    Rgb(192, 192, 192), Rgb(255, 255, 255),
};

// The texts are the page's own list entries and sample lines, kept here as Shift-JIS bytes.
const std::array<std::string, kColorCategoryCount>& ColorCategoryNames() {
  static const std::array<std::string, kColorCategoryCount> names = {
      "\x92\xCA\x8F\xED\x82\xCC\xD2\xAF\xBE\xB0\xBC\xDE",            // 通常のﾒｯｾｰｼﾞ
      "\x92\xCA\x8F\xED\x82\xCC\xD2\xAF\xBE\xB0\xBC\xDE\x94w\x8Ci",  // 通常のﾒｯｾｰｼﾞ背景
      "\xD5\xB0\xBB\xDE\xB0\x88\xEA\x97\x97",                        // ﾕｰｻﾞｰ一覧
      "\xD5\xB0\xBB\xDE\xB0\x88\xEA\x97\x97\x94w\x8Ci",              // ﾕｰｻﾞｰ一覧背景
      "\x91\x97\x90MPAGE",                                           // 送信PAGE
      "\x91\x97\x90MPAGE\x94w\x8Ci",                                 // 送信PAGE背景
      "\x8E\xF3\x90MPAGE",                                           // 受信PAGE
      "\x8E\xF3\x90MPAGE\x94w\x8Ci",                                 // 受信PAGE背景
      "\x91\x97\x90MSEND",                                           // 送信SEND
      "\x91\x97\x90MSEND\x94w\x8Ci",                                 // 送信SEND背景
      "\x8E\xF3\x90MSEND",                                           // 受信SEND
      "\x8E\xF3\x90MSEND\x94w\x8Ci",                                 // 受信SEND背景
      "\x82\xBB\x82\xCC\x91\xBC\x82\xCC\xD2\xAF\xBE\xB0\xBC\xDE",  // その他のﾒｯｾｰｼﾞ
      "\x82\xBB\x82\xCC\x91\xBC\x82\xCC\xD2\xAF\xBE\xB0\xBC\xDE\x94w\x8Ci",  // その他のﾒｯｾｰｼﾞ背景
      "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x94w\x8Ci",                          // すべての背景
      "\x92\x8D\x96\xDA\x82\xCC\x94w\x8Ci",                                  // 注目の背景
  };
  return names;
}

const std::vector<std::string>& ColorSampleLines(int kind) {
  static const std::vector<std::string> samples[kLineKindCount] = {
      {
          "(1,\xCA\xDD\xC4\xDE\xD9)\x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",  // (1,ﾊﾝﾄﾞﾙ)サンプルです
      },
      {
          " JOB   CH  ID       HANDLE  (Band A)",
          " 123    1  ABC12345 \xCA\xDD\xC4\xDE\xD9",  //  123    1  ABC12345 ﾊﾝﾄﾞﾙ
      },
      {
          "/PAGE 123",
          // [PAGE,ﾊﾝﾄﾞﾙ] サンプルです
          "[PAGE,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
      },
      {
          // － JOB番号123のユーザー(ABC12345)からメッセージです－
          "\x81| JOB\x94\xD4\x8D\x86"
          "123\x82\xCC\x83\x86\x81[\x83U\x81[(ABC12345)\x82\xA9\x82\xE7\x83\x81\x83"
          "b\x83Z\x81[\x83W\x82\xC5\x82\xB7\x81|",
          // [PAGE,ﾊﾝﾄﾞﾙ] サンプルです
          "[PAGE,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
      },
      {
          "/SEND 456",
          // [SEND,ﾊﾝﾄﾞﾙ] サンプルです
          "[SEND,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
      },
      {
          // －DEF67890　のユーザーからのメッセージです－
          "\x81|DEF67890\x81@\x82\xCC\x83\x86\x81[\x83U\x81[\x82\xA9\x82\xE7\x82\xCC\x83\x81\x83"
          "b\x83Z\x81[\x83W\x82\xC5\x82\xB7\x81|",
          // [SEND,ﾊﾝﾄﾞﾙ] サンプルです
          "[SEND,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
      },
      {
          "\x82\xBB\x82\xCC\x91\xBC",  // その他
      },
  };
  static const std::vector<std::string> none;
  return (kind >= 0 && kind < kLineKindCount) ? samples[kind] : none;
}

const std::string& ColorWatchSampleLine() {
  // (1,ﾊﾝﾄﾞﾙ)注目の行です
  static const std::string line =
      "(1,\xCA\xDD\xC4\xDE\xD9)\x92\x8D\x96\xDA\x82\xCC\x8Ds\x82\xC5\x82\xB7";
  return line;
}

bool ColorPageModel::SetCategoryColor(int category, std::uint32_t color) {
  if (category == kWatchBackCategory) {
    m_nWatchBack = color;
    return true;
  }
  if (category >= 0 && category < kColorCount) {
    m_colors[category] = color;
    return true;
  }
  if (category == kAllBackgroundsCategory) {
    for (int i = 1; i < kColorCount; i += 2) m_colors[i] = color;
    return true;
  }
  return false;
}

}  // namespace tarvo
