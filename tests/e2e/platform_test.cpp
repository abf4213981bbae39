// The Windows implementations of core's interfaces, run for real: the registry, the resources of
// the built program, files with Shift-JIS names, the clock and message boxes; and how the
// framework finds the object of a window.
#include <windows.h>

#include <gtest/gtest.h>
#include <winioctl.h>

#include <algorithm>
#include <climits>
#include <map>
#include <thread>

#include "core/settings/profile.h"
#include "res/resource.h"
#include "tests/e2e/harness.h"
#include "win/framework/text_convert.h"
#include "win/framework/window.h"
#include "win/platform/message_box.h"
#include "win/platform/registry_profile.h"
#include "win/platform/resource_string_table.h"
#include "win/platform/win32_clock.h"
#include "win/platform/win32_file_system.h"

namespace tarvo::e2e {
namespace {

using tarvo::win::RegistryProfile;
using tarvo::win::ResourceStringTable;
using tarvo::win::Win32FileSystem;

// A company key of its own, so the program's real profile is never touched.
const char kCompany[] = "Tarvo95 Platform Test";
// This must be the key RegistryProfile builds under Software from kCompany, as the first test
// checks. SetUp and TearDown delete this whole tree, so each test starts with no values.
const wchar_t kCompanyKey[] = L"Software\\Tarvo95 Platform Test";

class RegistryProfileTest : public ::testing::Test {
 protected:
  // Deleting before the test, as well as after it, also clears what an interrupted run left
  // behind.
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey); }

  // A raw value as the registry holds it, with its type.
  static bool RawValue(const std::string& sectionUtf8, const wchar_t* key, DWORD* type,
                       std::wstring* text) {
    // The profile's section becomes a subkey of the program's key. The section is passed as UTF-8
    // here and widened, which must equal what the profile stores for the matching Shift-JIS name.
    const std::wstring path =
        std::wstring(kCompanyKey) + L"\\Tarvo95\\" + WideFromUtf8(sectionUtf8);
    wchar_t buffer[4096] = {};
    // The size is in bytes, not characters. RRF_RT_ANY accepts every type, so the caller can check
    // the type itself, and RRF_NOEXPAND keeps expandable text as stored.
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), key, RRF_RT_ANY | RRF_NOEXPAND, type, buffer,
                     &size) != ERROR_SUCCESS)
      return false;
    // For a DWORD the buffer holds the number's bytes, not text, so callers pass null for text in
    // that case.
    if (text) *text = buffer;
    return true;
  }
  static void SetRaw(const wchar_t* section, const wchar_t* key, DWORD type, const void* data,
                     DWORD size) {
    const std::wstring path = std::wstring(kCompanyKey) + L"\\Tarvo95\\" + section;
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The write's result is not checked; it only prepares values for the reading checks.
    RegSetValueExW(k, key, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(k);
  }

  // Company and program name; the first test shows the key built from them.
  RegistryProfile m_profile{kCompany, "Tarvo95"};
};

TEST_F(RegistryProfileTest, ValuesRoundTripAndAreStoredAsDwordAndText) {
  EXPECT_EQ(m_profile.KeyPath(), L"Software\\Tarvo95 Platform Test\\Tarvo95");
  // Zero, -1 and both extremes check that a value keeps its sign and full 32 bits through a DWORD
  // in both directions.
  for (int value : {0, -1, 7, INT_MAX, INT_MIN}) {
    ASSERT_TRUE(m_profile.WriteInt("Window", "Back Scroll Height", value));
    EXPECT_EQ(m_profile.GetInt("Window", "Back Scroll Height", 99), value);
  }
  // The backslash-r text must be stored as its two characters. The 5000-byte text ends in a
  // double-byte character, so any cut would show.
  const std::string texts[] = {"", "/EC OFF\\r", Sj("ﾊﾝﾄﾞﾙ＞ＡＬＬ"),
                               std::string(5000, 'x') + Sj("終")};
  for (const std::string& text : texts) {
    ASSERT_TRUE(m_profile.WriteString("Begin & Exit", "Begin Send Text", text));
    EXPECT_EQ(m_profile.GetString("Begin & Exit", "Begin Send Text", "default"), text);
  }

  // Section and key names are Shift-JIS too; the registry holds them and the text as UTF-16.
  ASSERT_TRUE(m_profile.WriteString(Sj("Dialog ﾕｰｻﾞｰﾘｽﾄ"), Sj("名前"), Sj("ｶﾅ漢字")));
  ASSERT_TRUE(m_profile.WriteInt("Font", "Size", -12));
  DWORD type = 0;
  std::wstring stored;
  ASSERT_TRUE(RawValue("Dialog ﾕｰｻﾞｰﾘｽﾄ", WideFromUtf8("名前").c_str(), &type, &stored));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(stored, WideFromUtf8("ｶﾅ漢字"));
  ASSERT_TRUE(RawValue("Font", L"Size", &type, nullptr));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(RegistryProfileTest, MissingOrForeignValuesGiveTheDefault) {
  EXPECT_EQ(m_profile.GetInt("Nowhere", "Size", 5), 5);
  EXPECT_EQ(m_profile.GetString("Nowhere", "Face Name", "def"), "def");

  // Each value below is the wrong type or size for a number, so GetInt must return its default:
  // numeric-looking text, four binary bytes, an eight-byte QWORD, and a DWORD only two bytes long.
  const wchar_t text[] = L"12";
  const BYTE four[4] = {1, 0, 0, 0};
  const unsigned long long wide = 3;
  const BYTE two[2] = {1, 0};
  SetRaw(L"Odd", L"Text", REG_SZ, text, sizeof(text));
  SetRaw(L"Odd", L"Binary", REG_BINARY, four, sizeof(four));
  SetRaw(L"Odd", L"Qword", REG_QWORD, &wide, sizeof(wide));
  SetRaw(L"Odd", L"Short", REG_DWORD, two, sizeof(two));
  DWORD number = 4;
  // A proper DWORD is still not text, so GetString falls back to its default for it.
  SetRaw(L"Odd", L"Number", REG_DWORD, &number, sizeof(number));
  for (const char* key : {"Text", "Binary", "Qword", "Short", "Missing"})
    EXPECT_EQ(m_profile.GetInt("Odd", key, -7), -7) << key;
  EXPECT_EQ(m_profile.GetString("Odd", "Number", "def"), "def");
  EXPECT_EQ(m_profile.GetString("Odd", "Binary", "def"), "def");

  // Text written by another program without its terminator still reads whole.
  const wchar_t bare[] = {L'a', L'b', L'c'};
  // sizeof(bare) is 6 bytes, three UTF-16 units with no terminating zero.
  SetRaw(L"Odd", L"Bare", REG_SZ, bare, sizeof(bare));
  EXPECT_EQ(m_profile.GetString("Odd", "Bare", "def"), "abc");
}

TEST_F(RegistryProfileTest, DeleteValueAndNumberedLists) {
  EXPECT_FALSE(m_profile.DeleteValue("No View", "Handle0"));  // nothing there yet

  WriteNumberedList(m_profile, "No View", "Handle", {Sj("ｱﾘｽ"), "bob", "carol"});
  WriteNumberedList(m_profile, "No View", "Handle", {"dave"});
  // The shorter list cut the old one off after its last entry.
  EXPECT_EQ(ReadNumberedList(m_profile, "No View", "Handle"), std::vector<std::string>{"dave"});

  // DeleteValue reports true only when a value was there: this first delete finds Handle0, and the
  // second one below does not.
  EXPECT_TRUE(m_profile.DeleteValue("No View", "Handle0"));
  EXPECT_EQ(m_profile.GetString("No View", "Handle0", "gone"), "gone");
  EXPECT_FALSE(m_profile.DeleteValue("No View", "Handle0"));
}

// ---- Resources of the built program -----------------------------------------------------------

class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring exe = WindowsPath(TestPaths().tarvoExe);
    // Loaded as data, so none of the program's code runs. If the combined flags are refused, the
    // load is retried with the data-file flag alone, which still allows resource lookups.
    m_module = LoadLibraryExW(exe.c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!m_module) m_module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m_module, nullptr) << Utf8FromWide(exe);
  }
  void TearDown() override {
    if (m_module) FreeLibrary(m_module);
  }
  HMODULE m_module = nullptr;
};

struct TableEntry {
  unsigned id;
  const char* utf8;
};
// The same strings.inc that builds the resource supplies the expected texts here. Redefining STR
// makes each of its entries one TableEntry, so a string added there is checked without changing
// this test.
constexpr TableEntry kStrings[] = {
#define STR(id, text) {id, text},
#include "res/strings.inc"
#undef STR
};

TEST_F(ProgramResources, EveryStringTableEntryLoadsWholeAsShiftJis) {
  ResourceStringTable table(m_module);
  // Expected texts are written in UTF-8 and converted by Sj to Shift-JIS, the form Load returns.
  for (const TableEntry& e : kStrings) EXPECT_EQ(table.Load(e.id), Sj(e.utf8)) << e.id;
  // Entries the table leaves out are empty.
  for (unsigned id : {IDS_HANDLE_SUFFIX, IDS_PAGE_SUFFIX, IDS_PERIODIC_TEXT2, IDS_FKEY_CAPTION_C,
                      IDS_FKEY_CAPTION_F, 1})
    EXPECT_EQ(table.Load(id), "") << id;
  // The two-character escape backslash-r stays two characters.
  EXPECT_EQ(table.Load(IDS_BEGIN_SEND_TEXT), "/EC OFF\\r");
}

TEST(ResourceStringTable, AnEntryLongerThanAShortBufferComesBackWhole) {
  // A copy of the program with one more string block: ids 60000-60015, of which 60001 holds
  // 300 double-byte characters and 60002 holds 1000 ASCII characters.
  const std::wstring root = WindowsPath(TestPaths().workRoot);
  CreateDirectoryW(root.c_str(), nullptr);
  const std::wstring copy = root + L"\\long-strings.exe";
  ASSERT_TRUE(CopyFileW(WindowsPath(TestPaths().tarvoExe).c_str(), copy.c_str(), FALSE));
  const std::wstring kana(300, L'\x3042');
  const std::wstring ascii(1000, L'x');
  std::vector<WORD> block;
  // A string-table block holds 16 slots, each a WORD length in UTF-16 units followed by that many
  // units with no terminator. An empty slot is just a zero length.
  for (int i = 0; i < 16; ++i) {
    const std::wstring& text = i == 1 ? kana : i == 2 ? ascii : std::wstring();
    block.push_back(static_cast<WORD>(text.size()));
    block.insert(block.end(), text.begin(), text.end());
  }
  HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  // Block numbers are id / 16 + 1; 60000 / 16 is 3750, so ids 60000 to 60015 live in block 3751,
  // added here under the Japanese language.
  ASSERT_TRUE(UpdateResourceW(update, RT_STRING, MAKEINTRESOURCEW(60000 / 16 + 1),
                              MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), block.data(),
                              static_cast<DWORD>(block.size() * sizeof(WORD))));
  // FALSE writes the change into the copied file rather than discarding it.
  ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

  HMODULE module = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  ResourceStringTable table(module);
  // 300 characters of two Shift-JIS bytes each make 600 bytes, so a short fixed buffer would cut
  // this entry.
  EXPECT_EQ(table.Load(60001), SjisFromWide(kana));
  EXPECT_EQ(table.Load(60002), std::string(1000, 'x'));
  // 60003 is a present but empty slot of the added block, and it loads as empty.
  EXPECT_EQ(table.Load(60003), "");
  FreeLibrary(module);
  DeleteFileW(copy.c_str());
}

TEST_F(ProgramResources, ToolBarImagesMatchItsButtons) {
  // The resource begins with four WORDs, checked as a leading 1, image width 16, height 15 and the
  // item count. One WORD follows per item, with 0 marking a separator.
  HRSRC res = FindResourceW(m_module, MAKEINTRESOURCEW(IDR_MAINFRAME), MAKEINTRESOURCEW(241));
  ASSERT_NE(res, nullptr);
  const auto* words = static_cast<const WORD*>(LockResource(LoadResource(m_module, res)));
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], 16);
  EXPECT_EQ(words[2], 15);
  const std::vector<WORD> items(words + 4, words + 4 + words[3]);
  const std::vector<WORD> expected = {ID_FILE_LOG,
                                      0,
                                      ID_FILE_UPLOAD,
                                      0,
                                      ID_EDIT_UNDO,
                                      0,
                                      ID_EDIT_CUT,
                                      ID_EDIT_COPY,
                                      ID_EDIT_PASTE,
                                      0,
                                      ID_VIEW_BACKSCROLL,
                                      ID_EDIT_FIND,
                                      0,
                                      ID_VIEW_HANDLE_LIST,
                                      ID_VIEW_USER_LIST,
                                      ID_VIEW_PAGE_LIST,
                                      ID_VIEW_SEND_LIST,
                                      0,
                                      ID_APP_ABOUT,
                                      ID_CONTEXT_HELP};
  EXPECT_EQ(items, expected);

  // One 16 x 15 image per button in the strip.
  HBITMAP strip = static_cast<HBITMAP>(
      LoadImageW(m_module, MAKEINTRESOURCEW(IDB_TOOLBAR), IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(strip, nullptr);
  BITMAP bm{};
  GetObjectW(strip, sizeof(bm), &bm);
  DeleteObject(strip);
  // Separators have no image: 20 items, 6 of them zero, leave 14 buttons, so the strip must be 224
  // pixels wide.
  const auto buttons = std::count_if(expected.begin(), expected.end(), [](WORD id) { return id; });
  EXPECT_EQ(bm.bmWidth, 16 * static_cast<LONG>(buttons));
  EXPECT_EQ(bm.bmHeight, 15);
}

TEST_F(ProgramResources, IconsVersionAndAboutBoxAreThere) {
  for (int size : {32, 16}) {
    HICON icon = static_cast<HICON>(
        LoadImageW(m_module, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(icon);
  }
  // Every id from the first mark icon to the last, inclusive, must load, so the mark icons must
  // keep consecutive ids.
  for (int id = IDI_MARK_REGISTERED; id <= IDI_MARK_ALL; ++id) {
    HICON icon =
        static_cast<HICON>(LoadImageW(m_module, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
    EXPECT_NE(icon, nullptr) << id;
    if (icon) DestroyIcon(icon);
  }
  EXPECT_NE(FindResourceW(m_module, MAKEINTRESOURCEW(IDD_ABOUTBOX), RT_DIALOG), nullptr);
  EXPECT_NE(FindResourceW(m_module, MAKEINTRESOURCEW(IDR_VIEW_CONTEXT), RT_MENU), nullptr);
  EXPECT_NE(FindResourceW(m_module, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);

  // The About box reads these entries of the version resource.
  const std::wstring exe = WindowsPath(TestPaths().tarvoExe);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));
  // Reads a text entry from the language and code page table named in the path. A missing entry
  // gives "(missing)", so the failed comparison shows which entry was absent.
  auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT len = 0;
    std::wstring path = std::wstring(L"\\StringFileInfo\\041104b0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &len))
      return std::string("(missing)");
    return Utf8FromWide(value);
  };
  EXPECT_EQ(text(L"ProductName"), "Tarvo95");
  EXPECT_NE(text(L"LegalCopyright").find("MOSK Free Software"), std::string::npos);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  // The root query gives the fixed-size part; the high word of the product version's high DWORD is
  // the major version.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
  EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), 1);
  DWORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &len));
  // The translation entry must name the same language and code page as the StringFileInfo path
  // used in the lambda above.
  EXPECT_EQ(*translation, static_cast<DWORD>(MAKELONG(0x0411, 1200)));
}

// ---- Files -------------------------------------------------------------------------------------

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::wstring root = WindowsPath(TestPaths().workRoot);
    CreateDirectoryW(root.c_str(), nullptr);
    // A folder name with half-width katakana, so every path the tests pass is a Shift-JIS name
    // that the layer must convert for the wide API.
    m_folder = root + L"\\" + WideFromUtf8("platform ﾌｧｲﾙ");
    CreateDirectoryW(m_folder.c_str(), nullptr);
    // Files left by an earlier run are removed, so the first Append starts from a missing file and
    // exercises creation.
    for (const wchar_t* name : {L"\\held.txt", L"\\big.bin", L"\\whole.txt"})
      DeleteFileW((m_folder + name).c_str());
    DeleteFileW((m_folder + L"\\" + WideFromUtf8("ﾛｸﾞ漢字.log")).c_str());
  }
  // The folder's path as the program holds it.
  std::string SjisPath(const char* utf8Name) const {
    return SjisFromWide(m_folder) + "\\" + Sj(utf8Name);
  }

  std::wstring m_folder;
  Win32FileSystem m_files;
};

TEST_F(FileSystemTest, AppendCreatesThenAddsAllBytesUnderAShiftJisName) {
  const std::string path = SjisPath("ﾛｸﾞ漢字.log");
  // An embedded NUL and a lone Shift-JIS lead byte show that Append writes bytes exactly as given,
  // without converting text or stopping at zero.
  const std::string first = Sj("一行目\r\n") + std::string("\0\x81", 2);
  // 70000 bytes is more than a 16-bit count or a 64 KiB buffer can hold in one go.
  const std::string second(70000, 'z');
  ASSERT_TRUE(m_files.Append(path, first));
  ASSERT_TRUE(m_files.Append(path, second));
  EXPECT_EQ(ReadFileBytes(m_folder + L"\\" + WideFromUtf8("ﾛｸﾞ漢字.log")), first + second);

  // Read back in small pieces through the interface, with its size.
  auto file = m_files.OpenRead(path);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), static_cast<std::int64_t>(first.size() + second.size()));
  std::string back;
  char buffer[4096];
  // Read returns 0 at the end, which ends the loop; the check below requires it to keep returning
  // 0 after that.
  for (std::size_t n; (n = file->Read(buffer, sizeof(buffer))) > 0;) back.append(buffer, n);
  EXPECT_EQ(back, first + second);
  EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 0u);

  // A file held open for reading can still be appended to (a log being watched).
  EXPECT_TRUE(m_files.Append(path, "more"));
}

// The full disk on demand of the fault tests belongs to the program's test build alone.
TEST_F(FileSystemTest, TheShippedLayerHasNoFullDiskSwitch) {
  // The flag file and the variable are set as the test build's switch would read them; this layer
  // must ignore them and write all 9 bytes.
  const std::wstring flag = m_folder + L"\\disk-full.txt";
  ASSERT_TRUE(WriteFileBytes(flag, "0"));
  SetEnvironmentVariableW(L"TARVO_FAULT_DISK_FULL", flag.c_str());
  const std::size_t written = m_files.Append(SjisPath("whole.txt"), "all of it");
  SetEnvironmentVariableW(L"TARVO_FAULT_DISK_FULL", nullptr);
  DeleteFileW(flag.c_str());
  // Append returns the number of bytes written; the other tests use that count as a truth value.
  EXPECT_EQ(written, 9u);
  EXPECT_EQ(ReadFileBytes(m_folder + L"\\whole.txt"), "all of it");
}

TEST_F(FileSystemTest, FailuresAreReportedNotHidden) {
  const std::string folder = SjisFromWide(m_folder);
  const std::string locked = folder + "\\held.txt";
  ASSERT_TRUE(m_files.Append(locked, "keep"));
  // Another program holds the file and shares it with nobody.
  HANDLE holder = CreateFileW((m_folder + L"\\held.txt").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  struct Case {
    const char* what;
    std::string path;
  };
  // Each case must make Append fail: a parent folder that does not exist, a path that is a folder,
  // a file whose holder shares nothing, and an empty name.
  const Case cases[] = {
      {"missing folder", folder + "\\no such folder\\a.log"},
      {"a folder", folder},
      {"file held by another program", locked},
      {"empty name", ""},
  };
  for (const Case& c : cases) EXPECT_FALSE(m_files.Append(c.path, "x")) << c.what;
  // Opening for reading fails as well while the holder keeps the file unshared.
  EXPECT_EQ(m_files.OpenRead(locked), nullptr);
  CloseHandle(holder);
  // The failed appends left the held file's content unchanged.
  EXPECT_EQ(ReadFileBytes(m_folder + L"\\held.txt"), "keep");

  EXPECT_EQ(m_files.OpenRead(folder + "\\missing.txt"), nullptr);
  EXPECT_EQ(m_files.OpenRead(folder), nullptr);  // exists, but does not open as a file
  // Exists is true for a folder and for a file held without sharing, so it answers without opening
  // the file.
  EXPECT_TRUE(m_files.Exists(folder));
  EXPECT_TRUE(m_files.Exists(locked));
  EXPECT_FALSE(m_files.Exists(folder + "\\missing.txt"));
  EXPECT_FALSE(m_files.Exists(""));
}

TEST_F(FileSystemTest, SizeOfAFileBeyondFourGigabytes) {
  const std::wstring name = m_folder + L"\\big.bin";
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Sparse where the file system allows it, so the test costs no disk space.
  DWORD unused = 0;
  // Its result is not checked, so the test also runs where sparse files are not supported.
  DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  LARGE_INTEGER end;
  // 5 GiB + 3 is 5368709123 bytes, beyond 32 bits; a size taken from the low DWORD alone would
  // read 1073741827.
  end.QuadPart = 5LL * 1024 * 1024 * 1024 + 3;
  ASSERT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);

  auto file = m_files.OpenRead(SjisFromWide(name));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), end.QuadPart);
  // The file object is released before the delete, so the file is no longer open when it is
  // removed.
  file.reset();
  DeleteFileW(name.c_str());
}

// ---- Clock -------------------------------------------------------------------------------------

TEST(Win32Clock, DayOfYearAndWeekdayFollowTheCalendar) {
  struct Case {
    WORD year, month, day, weekday;
    int yearDay;
  };
  // yearDay counts from 0 on January 1. In a leap year March 1 is day 31 + 29 = 60, in a common
  // year day 59. A century year not divisible by 400 is common, and one divisible by 400 is leap,
  // so its December 31 is day 365.
  const Case cases[] = {
      {2024, 1, 1, 1, 0},     {2024, 2, 29, 4, 59}, {2024, 3, 1, 5, 60},    {2023, 3, 1, 3, 59},
      {2024, 12, 31, 2, 365}, {2100, 3, 1, 1, 59},  {2000, 12, 31, 0, 365},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st{};
    st.wYear = c.year;
    st.wMonth = c.month;
    st.wDay = c.day;
    st.wDayOfWeek = c.weekday;
    st.wHour = 23;
    st.wMinute = 59;
    st.wSecond = 58;
    const LocalTime t = win::ToLocalTime(st);
    EXPECT_EQ(t.yearDay, c.yearDay) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.weekday, c.weekday);
    // The time of day is packed as hhmmss so one check covers it: 23:59:58 gives 235958.
    EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 235958);
  }

  // The live clock agrees with the core's own calendar arithmetic.
  const LocalTime now = win::Win32Clock().Now();
  // The round trip through serial seconds recomputes weekday and day of year from the date alone,
  // so any difference shows that the clock's fields and the core's calendar disagree.
  const LocalTime again = FromSerialSeconds(ToSerialSeconds(now));
  EXPECT_EQ(now.weekday, again.weekday);
  EXPECT_EQ(now.yearDay, again.yearDay);
}

// ---- Text conversion ---------------------------------------------------------------------------

TEST(TextConvert, TheExactFormRefusesCharactersShiftJisLacksAndLookAlikes) {
  // Text that Shift-JIS can hold converts exactly, and an empty input gives an empty string, not
  // nullopt.
  EXPECT_EQ(win::ToSjisExact(WideFromUtf8("ガンバ ｶﾞﾝﾊﾞ taro～")), Sj("ガンバ ｶﾞﾝﾊﾞ taro～"));
  EXPECT_EQ(win::ToSjisExact(L""), "");
  const struct {
    const char* what;
    std::wstring text;
  } refused[] = {
      {"a Korean syllable", L"taro\uD55C"},
      {"an emoji", L"\U0001F600"},
      {"half an emoji", std::wstring(1, static_cast<wchar_t>(0xD83D))},
      // Characters the platform would give a look-alike for: the text would find what the user
      // did not type.
      {"an accented letter", L"\u00E0"},
      {"the yen sign", L"\u00A5"},
      {"a guillemet", L"\u00AB"},
  };
  // Refusal is signalled by nullopt, which stays distinct from the empty string an empty input
  // gives.
  for (const auto& r : refused) EXPECT_EQ(win::ToSjisExact(r.text), std::nullopt) << r.what;
}

// ---- Message boxes -----------------------------------------------------------------------------

TEST(MessageBoxWithArg, ReplacesEveryPercentOneOnce) {
  struct Case {
    std::string text, arg, expected;
  };
  const Case cases[] = {
      {Sj("ｱｯﾌﾟﾛｰﾄﾞﾌｧｲﾙ %1 が見つかりません。"), Sj("C:\\ﾃﾞｰﾀ\\表.txt"),
       Sj("ｱｯﾌﾟﾛｰﾄﾞﾌｧｲﾙ C:\\ﾃﾞｰﾀ\\表.txt が見つかりません。")},
      {"%1 and %1", "x", "x and x"},
      {"no argument", "x", "no argument"},
      {"%1", "100%1", "100%1"},  // an argument is never expanded again
      {"%", "x", "%"},
      {"%%1", "x", "%x"},
  };
  // Replacement is one left-to-right pass. "%%1" gives "%x" because the first % is plain text and
  // the second starts %1, and an argument that contains %1 is copied in without being scanned
  // again.
  for (const Case& c : cases) EXPECT_EQ(win::ReplaceArg1(c.text, c.arg), c.expected) << c.text;
}

// A string table kept in memory; any id not in the map loads as an empty string.
class FixedStrings : public IStringTable {
 public:
  std::string Load(unsigned id) const override {
    auto it = m_map.find(id);
    return it == m_map.end() ? std::string() : it->second;
  }
  std::map<unsigned, std::string> m_map;
};

// EnumThreadWindows callback that stores the first window of the standard dialog class, which
// message boxes use, and stops the enumeration there.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  if (ClassNameOf(window) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

TEST(MessageBoxWithArg, ShowsTheTextWithTheArgumentAndTheTitle) {
  FixedStrings strings;
  strings.m_map[IDS_APP_TITLE] = "Tarvo95";
  strings.m_map[IDS_UPLOAD_NOT_FOUND] = Sj("ｱｯﾌﾟﾛｰﾄﾞﾌｧｲﾙ %1 が見つかりません。");

  // The box is modal: another thread reads it and presses OK.
  const DWORD self = GetCurrentThreadId();
  std::string seenCaption, seenText;
  // MessageBoxWithArg blocks this thread until the box closes, so a second thread polls this
  // thread's windows to find it. OK is posted, so the reader does not wait on the box's thread.
  std::thread reader([&] {
    HWND box = nullptr;
    WaitFor([&] {
      EnumThreadWindows(self, FindDialog, reinterpret_cast<LPARAM>(&box));
      return box != nullptr;
    });
    // With no box found in time, the reader returns without pressing anything.
    if (!box) return;
    seenCaption = WindowTextSjis(box);
    // The message text is in a static control among others, and only the non-empty ones are
    // collected.
    for (HWND child : Descendants(box)) {
      if (ClassNameOf(child) == L"Static" && !WindowTextSjis(child).empty())
        seenText += WindowTextSjis(child);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  const int result = win::MessageBoxWithArg(nullptr, strings, IDS_UPLOAD_NOT_FOUND,
                                            Sj("C:\\ﾃﾞｰﾀ\\up.txt"), MB_OK | MB_ICONEXCLAMATION);
  reader.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seenCaption, "Tarvo95");
  EXPECT_EQ(seenText, Sj("ｱｯﾌﾟﾛｰﾄﾞﾌｧｲﾙ C:\\ﾃﾞｰﾀ\\up.txt が見つかりません。"));
}

}  // namespace
// A window of ours counts the messages it is given; each message finds its object through the
// window's handle, so a handle must lead to the object exactly while the two belong together.
class ProbeWindow : public tarvo::win::Window {
 public:
  int seen = 0;
  bool ended = false;

 protected:
  // Counts WM_APP and passes every message, that one included, to Default, so the window otherwise
  // behaves as its class does.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_APP) ++seen;
    return Default(msg, wp, lp);
  }
  void OnFinalMessage() override { ended = true; }
};

TEST(FrameworkWindow, AHandleLeadsToItsObjectOnlyWhileTheyBelongTogether) {
  using tarvo::win::Window;
  WNDCLASSEXW wc{};
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TarvoTestProbeWindow";
  ASSERT_TRUE(Window::RegisterWindowClass(wc));
  const RECT r{0, 0, 100, 100};

  // A window of our own class, destroyed by the system.
  ProbeWindow own;
  ASSERT_TRUE(own.CreateEx(0, wc.lpszClassName, L"", WS_POPUP, r, nullptr, 0));
  const HWND ownHandle = own.Hwnd();
  EXPECT_EQ(Window::FromHandle(ownHandle), &own);
  SendMessageW(ownHandle, WM_APP, 0, 0);
  EXPECT_EQ(own.seen, 1);
  // Destroying through the system rather than through the object must still run OnFinalMessage and
  // detach the handle from the object.
  ASSERT_TRUE(DestroyWindow(ownHandle));
  EXPECT_TRUE(own.ended);
  EXPECT_EQ(own.Hwnd(), nullptr);
  EXPECT_EQ(Window::FromHandle(ownHandle), nullptr);

  // A control taken over and given back: it works on, without the object.
  ProbeWindow control;
  const HWND button = CreateWindowW(L"BUTTON", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(control.Subclass(button));
  EXPECT_EQ(Window::FromHandle(button), &control);
  SendMessageW(button, WM_APP, 0, 0);
  // Unsubclass returns the handle it gives back. The second WM_APP reaches the button alone, so
  // seen stays at 1.
  EXPECT_EQ(control.Unsubclass(), button);
  SendMessageW(button, WM_APP, 0, 0);
  EXPECT_EQ(control.seen, 1);
  EXPECT_EQ(Window::FromHandle(button), nullptr);
  EXPECT_TRUE(IsWindow(button));
  DestroyWindow(button);

  // An object that goes first takes its window with it; windows not ours have no object.
  HWND goneHandle = nullptr;
  {
    // Leaving the block runs this object's destructor, which destroys its window, so the handle is
    // no longer valid afterwards.
    ProbeWindow gone;
    ASSERT_TRUE(gone.CreateEx(0, wc.lpszClassName, L"", WS_POPUP, r, nullptr, 0));
    goneHandle = gone.Hwnd();
  }
  EXPECT_FALSE(IsWindow(goneHandle));
  EXPECT_EQ(Window::FromHandle(goneHandle), nullptr);
  // The desktop window was never attached to an object, so it maps to none.
  EXPECT_EQ(Window::FromHandle(GetDesktopWindow()), nullptr);
}

}  // namespace tarvo::e2e
