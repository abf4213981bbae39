// Runs the end-to-end tests. Besides GoogleTest's flags it takes the programs under test:
//   --tarvo=PATH --tarvo-test-build=PATH --peer=PATH --quillon=PATH --work=FOLDER
// (Unix paths of the build are accepted)
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/e2e/harness.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tarvo::e2e::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
  auto& paths = tarvo::e2e::TestPaths();
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char* prefix) -> const char* {
      return std::strncmp(a, prefix, std::strlen(prefix)) == 0 ? a + std::strlen(prefix) : nullptr;
    };
    if (const char* v = value("--tarvo=")) paths.tarvoExe = tarvo::e2e::WideFromUtf8(v);
    if (const char* v = value("--tarvo-test-build="))
      paths.tarvoTestBuildExe = tarvo::e2e::WideFromUtf8(v);
    if (const char* v = value("--peer=")) paths.peerExe = tarvo::e2e::WideFromUtf8(v);
    if (const char* v = value("--quillon=")) paths.quillonExe = tarvo::e2e::WideFromUtf8(v);
    if (const char* v = value("--work=")) paths.workRoot = tarvo::e2e::WideFromUtf8(v);
  }
  if (paths.workRoot.empty()) paths.workRoot = L"e2e-work";
  return RUN_ALL_TESTS();
}
